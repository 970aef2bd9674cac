#pragma once

#include <string>

// The paths the decoder derives from its own file and from its output path.
namespace Application_PelkorDecode
{

// The running program's path and its folder; empty when they cannot be found.
std::string F_getProgramPath();
std::string F_getProgramFolder();

// The extension of the path with its dot: from the last "." of the last path element; empty when
// that element has none.
std::string F_getPathExtension(const std::string& path);
// The path without that extension.
std::string F_removePathExtension(const std::string& path);

} // namespace Application_PelkorDecode
