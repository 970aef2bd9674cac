#pragma once

#include "platform/format_message.h"
#include "platform/temporary_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform
{

// The system's text of an error number; 0 (a failure that left no number) reads "unknown error".
std::string F_systemErrorText(int error);

// The longest file name the folder takes (NAME_MAX where the system does not say).
std::size_t F_getNameMax(const std::string& folder);
// The start of the text no longer than size bytes, never cut inside a UTF-8 character.
std::string F_cutText(const std::string& text, std::size_t size);

// True when both paths name one file: the same device and inode when both exist (through any link),
// else the same absolute path once normalised, with the links of its existing part followed.
bool F_isSameFile(const std::string& first, const std::string& second);

// Why a run may not write its outputs.
struct _S_outputPathFault
{
    enum E_kind
    {
        none,
        outputIsInput,  // m_output is the same file as m_input
        outputIsFolder, // m_output names an existing folder (an empty one included)
    };
    E_kind m_kind = none;
    std::string m_output;
    std::string m_input;

    explicit operator bool() const { return m_kind != none; }
};

// The running program's own files, which no output may replace: its executable and the data files
// installed beside it, which are the files named after the program ("<program>.conf.xml",
// "<program>.template.html"...) and the schemas and style sheets (".xsd", ".xsl"). Empty when the
// program's path cannot be found.
std::vector<std::string> F_getProgramOwnFiles();

// Checks every file a run will write (derived names included) against every file it reads and the
// program's own files (F_getProgramOwnFiles), before anything is written: the first output that is
// one of the inputs, or else one of the own files, or else the first that is a folder. Empty paths
// are passed over.
_S_outputPathFault F_checkOutputPaths(const std::vector<std::string>& outputs,
                                      const std::vector<std::string>& inputs);

// The start of a run's writing: the check of F_checkOutputPaths, then, only when the outputs may
// be written, the removal of the stale temporaries (F_removeStaleTemporaries) of the outputs' folders
// (the temporary folder for an output that is a pipe) and of the other folders given (the temporary
// folder of a program that keeps data there).
struct _S_outputPreparation
{
    _S_outputPathFault m_fault;
    _S_staleTemporaries m_removed;
};
_S_outputPreparation F_prepareOutputs(const std::vector<std::string>& outputs,
                                      const std::vector<std::string>& inputs,
                                      const std::vector<std::string>& otherFolders = {});

// The ids of a program's catalogue for what F_prepareOutputs finds.
struct _S_outputMessageIds
{
    std::uint32_t m_outputIsInput;           // error; inserts: the output, the input
    std::uint32_t m_outputIsFolder;          // error; insert: the output
    std::uint32_t m_staleTemporariesRemoved; // info; inserts: how many, their bytes
};
using TMessageArgs = std::vector<CMessageArg>;
// A program's sending of a catalogue message at a level (0 info, 2 error).
using TOutputMessageSink = std::function<void(int level, std::uint32_t id, const TMessageArgs& inserts)>;

// F_prepareOutputs with its findings sent through the program's catalogue; true when the outputs
// may be written.
bool F_prepareOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                      const std::vector<std::string>& otherFolders, const _S_outputMessageIds& ids,
                      const TOutputMessageSink& send);

} // namespace Platform
