#pragma once

#include "platform/temporary_file.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Application_Base_Export
{

// The earlier files of the outputs a child run is going to write, held through the run so that a
// run that does not end with its outputs leaves them as they were, and one that does replaces them
// whole. Each is held under a second name in a locked folder of this process beside it (a
// temporary that the programs' clean-up of abandoned temporaries leaves alone while the GUI runs).
class CEarlierOutputs
{
  public:
    enum class E_mode
    {
        // The program writes beside its outputs and replaces them only at its successful end (the
        // suite's own programs): the earlier files stay in place, the second name is a hard link
        // (a copy where the file system has none), to put back a file that such a run replaced
        // anyway.
        inPlace,
        // A program that may write over its outputs as it goes: the earlier files are moved aside
        // for the run, so that what it leaves under their names is its own.
        setAside,
    };

    CEarlierOutputs() = default;
    CEarlierOutputs(const CEarlierOutputs&) = delete;
    CEarlierOutputs& operator=(const CEarlierOutputs&) = delete;

    // Before a run: holds the outputs that exist (regular files, a link followed).
    void P_hold(const std::vector<std::string>& outputs, E_mode mode);
    // After a run that made its outputs: what was held goes, and so does an earlier output that the
    // run did not write again, which the user agreed to have overwritten.
    void P_release();
    // After a run that did not: every earlier output is back as it was, and a file the run left
    // where there was none is removed. Answers the outputs, as P_hold was given them, that are their
    // earlier files now; a file that could not be put back is named with the reason in failures.
    std::vector<std::string> F_restore(std::vector<std::string>& failures);

  private:
    struct S_output
    {
        // The output as the run names it, and its file (a link followed).
        std::string name;
        std::string path;
        // The second name; empty when the output had no earlier file, or it could not be held.
        std::string held;
        bool existed = false;
        dev_t device = 0;
        ino_t inode = 0;
    };

    // Whether the output's file is still the one held (its program did not replace it).
    static bool F_isUnchanged(const S_output& output);

    E_mode m_mode = E_mode::inPlace;
    std::vector<S_output> m_outputs;
    // The folders of second names, by the folder of the outputs they hold.
    std::map<std::string, std::unique_ptr<Platform::CTemporaryFile>> m_folders;
};

} // namespace Application_Base_Export
