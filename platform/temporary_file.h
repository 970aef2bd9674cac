#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

// The owner, group and mode of the file an output replaces, which its new content keeps.
struct _S_earlierFile
{
    bool m_known = false;
    std::uint32_t m_mode = 0;
    std::uint32_t m_owner = 0;
    std::uint32_t m_group = 0;
};

// A file (or a folder) of this process that stands for an output until the output is complete, or
// holds the working data of a run. Its name says whose it is, "<base>.partial-<process id>-<six
// characters>" (the base cut short where the whole would pass the folder's limit of a name's
// length), and the process holds an exclusive lock (flock) on it for as long as the object
// lives, so that a later run can tell one that its owner abandoned (killed, crashed) from one in use
// (F_removeStaleTemporaries). The object removes it unless it was committed.
class CTemporaryFile
{
  public:
    enum class E_kind
    {
        file,
        folder,
        // A file that the run reads back before its end (a pass of the engine): a device cannot
        // give its data back and is refused.
        readBackFile,
    };

    CTemporaryFile() = default;
    ~CTemporaryFile();
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    // Creates an empty file, or folder, in the final path's folder, named after the final path
    // (".<name>.partial-...", a folder's with the name's dots as '_'): renamed over it by F_commit. A file
    // that replaces another keeps its mode, and its owner and group where this process may set them (a
    // folder's files each keep the one they replace, a new one the final path's); a new one gets the mode of
    // any new file of the user (0666 under the umask). A final path that is a link is written through: the
    // temporary goes beside the file it names. A device (/dev/null) cannot be replaced: it is written
    // directly, and F_commit has nothing to do. A pipe (a FIFO), and a device for a folder, are written in
    // the temporary folder (F_getTemporaryFolder) and F_commit copies the file, or the folder's one file of
    // the final path's name, into it: a pipe is opened for writing only, and its reader waited for until a
    // stop (P_setPipeCopiesStopped). A link that leads nowhere (dangling, a loop) is refused. False with the
    // system's text of the failure in error.
    bool F_createFor(const std::string& finalPath, std::string& error, E_kind kind = E_kind::file);
    // Creates an empty file, or folder, "<prefix>.partial-..." in a folder, open to this user only:
    // working data that is never committed.
    bool F_createIn(const std::string& folder, const std::string& prefix, std::string& error,
                    E_kind kind = E_kind::file);

    bool F_isCreated() const { return !m_path.empty(); }
    // The file, or the folder.
    const std::string& F_getPath() const { return m_path; }
    // For a folder: the path inside it that stands for the final path (the same file name); for a
    // file, the file.
    const std::string& F_getTemporaryPath() const { return m_innerPath; }
    const std::string& F_getFinalPath() const { return m_finalPath; }
    // Another final path in the same folder (an output named only once its run knows how many
    // files it writes).
    void P_setFinalPath(const std::string& finalPath);

    // Commits the written data to the disk (every file of a folder).
    bool F_sync(std::string& error) const;
    // Gives the temporary its final name, replacing a file of that name (a folder: moves each of its
    // files into the final path's folder under its own name, then removes the folder), and commits
    // the folder's new entry. No sync of the data: call F_sync first, or F_commit.
    bool F_rename(std::string& error);
    // F_sync, then F_rename.
    bool F_commit(std::string& error);
    // Removes the temporary (a folder with everything in it) and lets its lock go.
    void P_remove();

    // The final path that a path written inside a temporary of F_createFor stands for (a writer's
    // error names the file it wrote); other paths unchanged.
    static std::string F_finalPathOf(const std::string& path);

  private:
    bool F_create(const std::string& folder, const std::string& base, E_kind kind, bool shared,
                  std::string& error);
    void P_unlock();

    E_kind m_kind = E_kind::file;
    int m_lock = -1;
    std::string m_path;
    std::string m_innerPath;
    std::string m_finalPath;
    // Where F_rename puts the temporary: the final path, or the file its link names.
    std::string m_target;
    // The final path is written directly (a device, a pipe).
    bool m_direct = false;
    // The final path is a pipe, or a device for a folder: the file, or the folder's file, is copied
    // into it.
    bool m_streamed = false;
    // What the file replaced at m_target was.
    _S_earlierFile m_earlier;
};

// What F_removeStaleTemporaries removed.
struct _S_staleTemporaries
{
    std::uint64_t m_count = 0; // files and folders
    std::uint64_t m_bytes = 0; // the size of their files
};

// Removes from each folder the temporaries of CTemporaryFile whose owner no longer runs (nobody
// holds their lock), and answers what went. Only entries of this user, of the temporaries' names,
// are looked at; a missing folder is passed over.
_S_staleTemporaries F_removeStaleTemporaries(const std::vector<std::string>& folders);

// Stops the copies of finished outputs into pipes (CTemporaryFile::F_rename), or lets them go on: a
// stopped copy, waiting for the pipe's reader or for room in the pipe, fails within a tenth of a
// second. For the whole process, so that a console program's stop reaches the copy of its job's
// thread.
void P_setPipeCopiesStopped(bool stopped);

// The folder of temporary files: TMPDIR when set, else /tmp; empty when that is no folder.
std::string F_getTemporaryFolder();

} // namespace Platform
