#pragma once

#include <cstddef>
#include <string>

namespace Business
{

// A label that may reach the engine: 1 to maxLength characters, letters, digits, hyphens and
// underscores only (the whole text must match).
bool F_isValidLabel(const std::string& label, std::size_t maxLength);

} // namespace Business
