#pragma once

#include "platform/file_lock.h"
#include "platform/format_message.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Application_Exporters
{

// Takes the lock of an output for the length of one run, so that two runs on the same output (and
// the files that go with it, an SBET's accuracy file, a shapefile's parts) cannot mix their files:
// the lock file ".<name>.lock" beside the output, the same for every spelling of its path, links
// followed. A device or a pipe is written directly: nothing to take.
//
// Another run holding it: message busyId (level 2) with the output and " (process N)", and false.
// A lock file that cannot be made: message notReservedId (level 1) with the output and the system's
// text, and the run goes on unguarded (a folder that cannot be written fails it soon after).
bool F_reserveOutput(
    Platform::CFileLock& lock, const std::string& output, std::uint32_t busyId, std::uint32_t notReservedId,
    const std::function<void(int, std::uint32_t, const std::vector<Platform::CMessageArg>&)>& send);

} // namespace Application_Exporters
