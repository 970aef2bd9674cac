#pragma once

// The property-grid rows live with the grid, below the framework's dialogs that build on them.
#include "gui/framework/grid/property_grid_items.h"
