#pragma once

#include <string>

namespace Application_PelkorIns
{

// Creates a new empty file of a unique name with that prefix in the temporary folder and answers
// its path; empty when none could be made.
std::string F_makeTemporaryFile(const char* prefix);

} // namespace Application_PelkorIns
