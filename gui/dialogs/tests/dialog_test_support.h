#pragma once

#include "foundation/process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

namespace Dialogs_Test
{

// A fresh folder of a unique name under the temporary folder, removed with the object (tests run in
// parallel processes).
class CScratchFolder
{
  public:
    explicit CScratchFolder(const std::string& name)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("gui_dialogs_" + name + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch folder");
        m_path = pattern;
    }
    ~CScratchFolder() { std::filesystem::remove_all(m_path); }
    std::string F_path(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

inline std::string F_readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
