/*
 * Turns the output's path into the name of one lock file and tries to take it. Only a lock that
 * another run holds stops the caller.
 */
#include "exporters/common/output_lock.h"

#include <filesystem>

namespace Application_Exporters
{

bool F_reserveOutput(
    Platform::CFileLock& lock, const std::string& output, std::uint32_t busyId, std::uint32_t notReservedId,
    const std::function<void(int, std::uint32_t, const std::vector<Platform::CMessageArg>&)>& send)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    fs::path path = fs::weakly_canonical(output, failure);
    if (failure || path.filename().empty())
        path = output;
    const fs::file_status status = fs::status(path, failure);
    // A folder is no regular file either and gets no lock. An output that does not exist yet goes
    // on to the lock below.
    if (!failure && fs::exists(status) && !fs::is_regular_file(status))
        return true;
    std::string error;
    switch (lock.F_acquire((path.parent_path() / ("." + path.filename().string() + ".lock")).string(), error))
    {
    case Platform::CFileLock::E_result::acquired:
        return true;
    case Platform::CFileLock::E_result::busy:
    {
        const pid_t holder = lock.F_getHolder();
        // Without a positive process number the second insert is empty, so the message still gets
        // both of its inserts.
        send(2, busyId, {output, holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()});
        return false;
    }
    case Platform::CFileLock::E_result::failed:
        break;
    }
    send(1, notReservedId, {output, error});
    return true;
}

} // namespace Application_Exporters
