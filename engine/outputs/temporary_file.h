#pragma once

#include "platform/temporary_file.h"

#include <memory>

namespace Application_PelkorIns
{

// A new empty file of the run in the temporary folder, "<prefix>.partial-<process id>-<unique>",
// readable by this user only and owned by this process while the object lives (it is deleted with
// the object; the temporaries of a killed run are removed by the next run). None when none could be
// made.
std::unique_ptr<Platform::CTemporaryFile> F_makeTemporaryFile(const char* prefix);

} // namespace Application_PelkorIns
