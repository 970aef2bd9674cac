#pragma once

// The tool dialogs' settings sections are the GUI framework's.
#include "gui/framework/base_cnf_dialogs.h"

namespace Application_Base_Configuration
{

// The join keyword's index (0 any, 1 left, 2 right, 3 both); another word reads as the default's.
int F_readJoin(const CXmlConfigValue& value);
const char* F_joinKeyword(int join);

} // namespace Application_Base_Configuration
