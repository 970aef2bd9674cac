#pragma once

#include <string>

namespace Business_Processing_Gnss
{

// Answers whether the file could be opened; found is set when its first 8192 bytes hold three
// chained SBF blocks (sync "$@", lengths of at least 8 and multiples of 4).
bool F_isSbfFile(const std::string& path, bool& found);

// Answers whether the file starts with a RINEX header line of the given type ('O' observations,
// 'N' navigation; any navigation type matches 'N').
bool F_isRinexFile(const std::string& path, char type);

} // namespace Business_Processing_Gnss
