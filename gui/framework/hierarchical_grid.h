#pragma once

// The grid lives in a library of its own, below the framework's dialogs that build on it.
#include "gui/framework/grid/hierarchical_grid.h"
