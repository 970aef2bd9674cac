#pragma once

// The export dialogs' settings sections are the GUI framework's.
#include "gui/framework/base_cnf_dialogs.h"
