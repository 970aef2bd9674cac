/*
 * Checks a run's output paths before anything is written and clears leftovers of earlier runs.
 * F_prepareOutputs first has F_checkOutputPaths compare the outputs with the inputs and the
 * program's own files through CFileIdentity, and removes stale temporaries only when no fault was
 * found. A second overload turns the result into messages for a caller's sink. The file also holds
 * small helpers for error texts, name length limits and cutting text.
 */
#include "platform/output_paths.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
    // Follows links as far as the path exists, which lets an output not yet made be compared. If
    // that fails, the absolute path is still tidied, by its text alone.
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

// pathconf gives -1 both on an error and when there is no limit; NAME_MAX stands in for either. An
// empty folder means the current one.
std::size_t F_getNameMax(const std::string& folder)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// Cuts to at most size bytes without splitting a UTF-8 character. The byte looked at is the first
// one dropped: while it is a continuation byte, the cut moves back. For the bytes 61 C3 A9 and
// size 2, A9 moves the cut to 1, where C3 starts a character, and "a" remains.
std::string F_cutText(const std::string& text, std::size_t size)
{
    if (text.size() <= size)
        return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return text.substr(0, size);
}

namespace
{

// What F_isSameFile compares of one path: its device and inode when it exists, else its normalised
// form, made once however many paths it is compared with.
class CFileIdentity
{
  public:
    explicit CFileIdentity(const std::string& path) : m_path(path)
    {
        struct stat status = {};
        // stat follows symbolic links, so a link and its target get the same identity. The answer
        // is taken once, here, and does not notice later changes on the disk.
        m_exists = !path.empty() && ::stat(path.c_str(), &status) == 0;
        m_device = status.st_dev;
        m_inode = status.st_ino;
    }
    const std::string& F_path() const { return m_path; }
    bool F_isSame(CFileIdentity& other)
    {
        // An empty path stands for no file and matches nothing, not even another empty path.
        if (m_path.empty() || other.m_path.empty())
            return false;
        // Device and inode also catch hard links, which have different paths for the same file.
        if (m_exists && other.m_exists)
            return m_device == other.m_device && m_inode == other.m_inode;
        // Reached when at least one of the two does not exist, so only the paths can be compared:
        // "out/../a.txt" and "a.txt" are then equal if out is no link leading elsewhere.
        return F_normalisedPath() == other.F_normalisedPath();
    }

  private:
    // Made on first need and kept, since most comparisons of existing files do without it; this is
    // why F_isSame is not const.
    const fs::path& F_normalisedPath()
    {
        if (!m_normalisedMade)
        {
            m_normalised = F_normalised(m_path);
            m_normalisedMade = true;
        }
        return m_normalised;
    }

    std::string m_path;
    bool m_exists = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    fs::path m_normalised;
    bool m_normalisedMade = false;
};

std::vector<CFileIdentity> F_identities(const std::vector<std::string>& paths)
{
    return std::vector<CFileIdentity>(paths.begin(), paths.end());
}

} // namespace

bool F_isSameFile(const std::string& first, const std::string& second)
{
    CFileIdentity other(second);
    return CFileIdentity(first).F_isSame(other);
}

// Lists the running executable and, from its folder, the regular files named after it plus a dot
// and more, or ending in .xsd or .xsl. For a program "tool", "tool.cfg" is listed but "toolbox" is
// not. The list is empty when the executable's path cannot be read.
std::vector<std::string> F_getProgramOwnFiles()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return {};
    std::vector<std::string> files{program.string()};
    const std::string prefix = program.filename().string() + ".";
    for (fs::directory_iterator entry(program.parent_path(), error), end; !error && entry != end;
         entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        const std::string extension = entry->path().extension().string();
        if ((name.compare(0, prefix.size(), prefix) == 0 || extension == ".xsd" || extension == ".xsl") &&
            entry->is_regular_file(error))
            files.push_back(entry->path().string());
        // An error from is_regular_file concerns one entry only; left set, it would end the loop.
        error.clear();
    }
    return files;
}

_S_outputPathFault F_checkOutputPaths(const std::vector<std::string>& outputs,
                                      const std::vector<std::string>& inputs)
{
    _S_outputPathFault fault;
    std::vector<CFileIdentity> written = F_identities(outputs);
    std::vector<CFileIdentity> read = F_identities(inputs);
    // The first round compares with the inputs, the second with the program's own files, so
    // m_input may name a file the caller did not pass. The output identities serve both rounds and
    // keep their normalised paths.
    for (bool own : {false, true})
    {
        if (own)
            read = F_identities(F_getProgramOwnFiles());
        for (CFileIdentity& output : written)
            for (CFileIdentity& input : read)
                if (output.F_isSame(input))
                {
                    fault.m_kind = _S_outputPathFault::outputIsInput;
                    fault.m_output = output.F_path();
                    fault.m_input = input.F_path();
                    return fault;
                }
    }
    // Folders are looked for only after both rounds, so a clash with an input is reported first.
    // An output that does not exist passes.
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

// Nothing is removed when the paths have a fault; the caller gets the fault with no removal done.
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
            // A bare file name has no parent path, and its temporary lies in the current folder.
            folders.push_back(folder.empty() ? std::string(".") : folder.string());
            // A pipe's output is made in the temporary folder: a killed run's is left there.
            struct stat status = {};
            if (::stat(output.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
                folders.push_back(F_getTemporaryFolder());
        }
    folders.insert(folders.end(), otherFolders.begin(), otherFolders.end());
    preparation.m_removed = F_removeStaleTemporaries(folders);
    return preparation;
}

// Returns false after sending the fault's message, and the run should then not write its outputs.
// The inserts follow a fixed order that the message texts must match: output before input, and
// count before bytes.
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
    // Silent when nothing was removed. The casts select the unsigned long long constructor of the
    // message argument.
    if (preparation.m_removed.m_count > 0)
        send(c_info, ids.m_staleTemporariesRemoved,
             {static_cast<unsigned long long>(preparation.m_removed.m_count),
              static_cast<unsigned long long>(preparation.m_removed.m_bytes)});
    return true;
}

} // namespace Platform
