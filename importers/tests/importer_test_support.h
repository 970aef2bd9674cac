#pragma once

// An importer as a real child over real pipes, as the GUI runs it, and the files it works on.

#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Importer_Test
{

class CTemporaryFolder
{
  public:
    CTemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "importer-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_path = ::mkdtemp(name.data()) ? std::string(name.data()) : std::string();
    }
    ~CTemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;
    std::string F_path(const std::string& name) const
    {
        return (std::filesystem::path(m_path) / name).string();
    }
    // Writes the file and answers its path.
    std::string F_write(const std::string& name, const std::string& text) const
    {
        std::ofstream(F_path(name), std::ios::binary) << text;
        return F_path(name);
    }

  private:
    std::string m_path;
};

// A child whose outputs are gathered on threads and whose standard input stays open until the test
// writes to it or ends.
class CChild
{
  public:
    explicit CChild(const std::vector<std::string>& arguments)
    {
        EXPECT_TRUE(m_input.F_create());
        EXPECT_TRUE(m_output.F_create());
        EXPECT_TRUE(m_error.F_create());
        EXPECT_TRUE(m_process.F_start(arguments, false, m_input.F_getReadEnd(), m_output.F_getWriteEnd(),
                                      m_error.F_getWriteEnd()));
        m_input.P_closeReadEnd();
        m_output.P_closeWriteEnd();
        m_error.P_closeWriteEnd();
        m_outputReader = std::thread([this] { P_gather(m_output.F_getReadEnd(), m_outputText); });
        m_errorReader = std::thread([this] { P_gather(m_error.F_getReadEnd(), m_errorText); });
    }
    ~CChild()
    {
        if (m_process.F_isRunning())
            m_process.P_kill();
        m_input.P_closeWriteEnd();
        if (m_outputReader.joinable())
            m_outputReader.join();
        if (m_errorReader.joinable())
            m_errorReader.join();
    }

    void P_send(const std::string& line)
    {
        const std::string text = line + "\n";
        EXPECT_EQ(::write(m_input.F_getWriteEnd(), text.data(), text.size()),
                  static_cast<ssize_t>(text.size()));
    }
    // Waits for the end; answers the exit code (the low byte, as the shell sees it).
    int F_finish()
    {
        Process_Test::P_expectEnd(m_process);
        m_outputReader.join();
        m_errorReader.join();
        return m_process.F_getExitCode();
    }
    const std::string& F_output() const { return m_outputText; }
    const std::string& F_error() const { return m_errorText; }

  private:
    void P_gather(int fd, std::string& text)
    {
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }

    Communication_Process::CProcessPipe m_input;
    Communication_Process::CProcessPipe m_output;
    Communication_Process::CProcessPipe m_error;
    Communication_Process::CProcess m_process;
    std::mutex m_mutex;
    std::string m_outputText;
    std::string m_errorText;
    std::thread m_outputReader;
    std::thread m_errorReader;
};

// Every packet of a channel, read into packets of the class TPacket.
template <class TPacket>
std::vector<TPacket> F_readChannel(Storage_Qdf::CQdfFile& file, const std::string& name)
{
    std::vector<TPacket> packets;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(name);
    if (!channel)
        return packets;
    Storage_Qdf::CQdfFixedSizePacketChannel reader(*channel);
    for (TPacket packet(channel->F_getPacketDef()); reader.F_readNextPacket(packet);)
        packets.push_back(packet);
    return packets;
}

} // namespace Importer_Test
