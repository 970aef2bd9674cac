#pragma once

#include <string>

namespace Business
{

// The path that the project's data-file lookups compare: a relative path is joined to the current
// directory (backslashes taken as separators, as in paths written on Windows) and its dot segments
// resolved; an absolute path is returned unchanged.
std::string F_resolveDataFilePath(const std::string& path);

// F_resolveDataFilePath with the dot segments of an absolute path resolved too.
std::string F_canonicalDataFilePath(const std::string& path);

} // namespace Business
