#pragma once

#include <string>
#include <vector>

namespace Tools
{

// Fills the list from a text of paths separated by blanks or tabs; a path holding blanks is written
// between double quotes. The list is emptied first. Fails on an unclosed quote, a double quote inside an
// unquoted path, any of * < > ? | in a path, or a path that is not usable (empty, holding a NUL, or not
// shorter than PATH_MAX); the list then holds the paths accepted before the failure. A blank text gives
// true and an empty list.
bool F_parsePathList(std::vector<std::string>& list, const std::string& text);

// The inverse: the paths joined with one blank, each path that holds a blank or a tab put in double
// quotes.
std::string F_joinPathList(const std::vector<std::string>& list);

} // namespace Tools
