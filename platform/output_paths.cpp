#include "platform/output_paths.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace Platform
{

namespace fs = std::filesystem;

namespace
{

// The absolute path without "." and ".." steps, with the links of its existing part followed.
fs::path F_normalised(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error)
        absolute = fs::path(path);
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return (error ? absolute : resolved).lexically_normal();
}

} // namespace

std::string F_systemErrorText(int error)
{
    if (error == 0)
        return "unknown error";
    char buffer[256];
    // The GNU form answers the text, which may or may not be the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

bool F_isSameFile(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return false;
    struct stat a = {};
    struct stat b = {};
    const bool firstExists = ::stat(first.c_str(), &a) == 0;
    const bool secondExists = ::stat(second.c_str(), &b) == 0;
    if (firstExists && secondExists)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return F_normalised(first) == F_normalised(second);
}

_S_outputPathFault F_checkOutputPaths(const std::vector<std::string>& outputs,
                                      const std::vector<std::string>& inputs)
{
    _S_outputPathFault fault;
    for (const std::string& output : outputs)
        for (const std::string& input : inputs)
            if (F_isSameFile(output, input))
            {
                fault.m_kind = _S_outputPathFault::outputIsInput;
                fault.m_output = output;
                fault.m_input = input;
                return fault;
            }
    for (const std::string& output : outputs)
    {
        struct stat status = {};
        if (!output.empty() && ::stat(output.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        {
            fault.m_kind = _S_outputPathFault::outputIsFolder;
            fault.m_output = output;
            return fault;
        }
    }
    return fault;
}

_S_outputPreparation F_prepareOutputs(const std::vector<std::string>& outputs,
                                      const std::vector<std::string>& inputs,
                                      const std::vector<std::string>& otherFolders)
{
    _S_outputPreparation preparation;
    preparation.m_fault = F_checkOutputPaths(outputs, inputs);
    if (preparation.m_fault)
        return preparation;
    std::vector<std::string> folders;
    for (const std::string& output : outputs)
        if (!output.empty())
        {
            const fs::path folder = fs::path(output).parent_path();
            folders.push_back(folder.empty() ? std::string(".") : folder.string());
        }
    folders.insert(folders.end(), otherFolders.begin(), otherFolders.end());
    preparation.m_removed = F_removeStaleTemporaries(folders);
    return preparation;
}

bool F_prepareOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                      const std::vector<std::string>& otherFolders, const _S_outputMessageIds& ids,
                      const TOutputMessageSink& send)
{
    constexpr int c_info = 0;
    constexpr int c_error = 2;
    const _S_outputPreparation preparation = F_prepareOutputs(outputs, inputs, otherFolders);
    const _S_outputPathFault& fault = preparation.m_fault;
    if (fault.m_kind == _S_outputPathFault::outputIsInput)
        send(c_error, ids.m_outputIsInput, {fault.m_output, fault.m_input});
    else if (fault.m_kind == _S_outputPathFault::outputIsFolder)
        send(c_error, ids.m_outputIsFolder, {fault.m_output});
    if (fault)
        return false;
    if (preparation.m_removed.m_count > 0)
        send(c_info, ids.m_staleTemporariesRemoved,
             {static_cast<unsigned long long>(preparation.m_removed.m_count),
              static_cast<unsigned long long>(preparation.m_removed.m_bytes)});
    return true;
}

} // namespace Platform
