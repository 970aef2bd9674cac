#pragma once

#include "gui/framework/about_box.h"

#include <vector>

namespace Application_CormalIns
{
// The support team's 24/7 helplines of this build, one per region (EMEA/LATAM, North America, Asia
// Pacific); a region's number is empty when the build gives none.
std::vector<Application_Base::S_helpline> F_getHelplines();
} // namespace Application_CormalIns
