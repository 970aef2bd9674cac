#pragma once

#include "foundation/process.h"
#include "platform/tests/support/temporary_folder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

namespace Dialogs_Test
{

// A fresh folder of a unique name under the temporary folder, removed with the object (tests run in
// parallel processes).
class CScratchFolder : public Test_Support::CTemporaryFolder
{
  public:
    explicit CScratchFolder(const std::string& name) : CTemporaryFolder("gui_dialogs_" + name) {}
};

inline std::string F_readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every entry of a folder (the hidden ones included) with the bytes of a file, "(folder)" for a
// folder.
inline std::map<std::string, std::string> F_contents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        contents[entry.path().filename().string()] =
            entry.is_regular_file() ? F_readFile(entry.path().string()) : "(folder)";
    return contents;
}

// Writes the demo mission's result file (channel "demo-nav") of count points.
inline bool F_writeDemoResult(const std::string& path, int count)
{
    Communication_Process::CProcess writer;
    if (!writer.F_start({DEMO_RESULT_PROGRAM, path, std::to_string(count)}, false))
        return false;
    while (writer.F_isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return writer.F_getExitCode() == 0;
}

} // namespace Dialogs_Test
