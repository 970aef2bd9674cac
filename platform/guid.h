#pragma once

#include <string>

namespace Platform
{

// A fresh random 128-bit identifier in the usual 8-4-4-4-12 hexadecimal form (version 4 layout).
std::string F_newGuidText();

} // namespace Platform
