#pragma once

// Helpers of the tests that run the suite's programs as their users do: the programs, inputs of
// every kind written here, runs over real pipes that can be killed, and fingerprints of files.

#include "exporters/common/tests/fixtures/exporter_test_support.h"
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "foundation/process.h"
#include "foundation/process_pipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Programs_Test
{

namespace fs = std::filesystem;

const std::string c_data = TEST_DATA_DIR;

// The settings file of a program: its path with ".conf.xml".
inline std::string F_settingsOf(const std::string& program)
{
    return program + ".conf.xml";
}

// A file beside a program (its template, its schemas).
inline std::string F_besideProgram(const std::string& program, const std::string& name)
{
    return (fs::path(program).parent_path() / name).string();
}

// The content of a file as one fingerprint (FNV-1a), "absent" for a path that names no file.
inline std::string F_fingerprint(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || fs::is_directory(path))
        return "absent";
    std::uint64_t hash = 14695981039346656037ull;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
        if (!in)
            break;
    }
    return std::to_string(hash) + "/" + std::to_string(fs::file_size(path));
}

// The fingerprints of the files given and of every file under the folder.
inline std::map<std::string, std::string> F_snapshot(const std::string& folder,
                                                     const std::vector<std::string>& files = {})
{
    std::map<std::string, std::string> prints;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            prints[entry.path().string()] = F_fingerprint(entry.path().string());
    for (const std::string& file : files)
        prints[file] = F_fingerprint(file);
    return prints;
}

// The entries of a folder that are temporaries of a run (".<name>.partial-<pid>-<unique>").
inline std::vector<std::string> F_partials(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".partial-") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

// NMEA: count RMC fixes 0.1 s apart.
inline void P_writeNmea(const std::string& path, std::size_t count)
{
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < count; ++i)
    {
        const double seconds = 3600.0 + 0.1 * static_cast<double>(i);
        char body[128];
        std::snprintf(body, sizeof body, "GPRMC,%02d%02d%05.2f,A,4807.038,N,01131.000,E,1,2,070321,,",
                      static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60) % 60,
                      seconds - 60.0 * static_cast<int>(seconds / 60));
        unsigned sum = 0;
        for (const char* c = body; *c != '\0'; ++c)
            sum ^= static_cast<unsigned char>(*c);
        char line[160];
        std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
        out << line;
    }
}

// PD6: count ensembles 1 s apart, each with water and bottom track.
inline void P_writePd6(const std::string& path, std::size_t count)
{
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t seconds = 9 * 3600 + i;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2101%02zu%02zu%02zu%02zu00", 15 + seconds / 86400,
                      seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        out << ":SA,+02.50,-01.25,123.45\r\n:TS," << stamp
            << ",35.0,+12.5,   5.0,1500.0,   0\r\n:WI,-123,456,-7,32768,A\r\n:WS,1,2,3,A\r\n:WE,1,2,3,A\r\n"
               ":WD,1,2,3,4,5\r\n:BI,100,200,-30,5,A\r\n:BS,1,2,3,A\r\n:BE,1,2,3,A\r\n"
               ":BD,10.5,-3.2,0.1,12.34,0.5\r\n";
    }
}

// The survey log of tests/data/survey.def.xml: count GNSS fixes 0.1 s apart.
inline void P_writeSurvey(const std::string& path, std::size_t count)
{
    std::ofstream out(path, std::ios::binary);
    out << "SURVEY LOG V1\n";
    for (std::size_t i = 0; i < count; ++i)
    {
        const double seconds = 13 * 3600.0 + 0.1 * static_cast<double>(i);
        char line[128];
        std::snprintf(line, sizeof line, "GPS;2021/09/22;%02d:%02d:%04.1f;43.25;-5.5;22.5;4\n",
                      static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60) % 60,
                      seconds - 60.0 * static_cast<int>(seconds / 60));
        out << line;
    }
}

// The demo mission's smoothed result with count positions at 10 Hz (channel "demo-nav").
inline bool F_writeResult(const std::string& path, std::size_t count)
{
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 1, 15, 9, 30, 15, 5000000);
    return Exporters_Test::F_writeSmoothedResult(path, Exporters_Test::F_demoTrajectory(count), origin);
}

// A raw log of the INS: a configuration cycle, then frames IMU frames at 100 Hz.
inline bool F_writeRawLog(const std::string& path, std::size_t frames)
{
    return Exporters_Test::F_runChild({PELKOR_FIXTURE_LOG_PROGRAM, path, std::to_string(frames)}).exitCode ==
           0;
}

// The simulated mission of the engine (job.xml, mission.qdf) in folder, minutes long.
inline bool F_writeMission(const std::string& folder, int minutes)
{
    return Exporters_Test::F_runChild({MAKE_SAMPLE_MISSION_PROGRAM, folder, std::to_string(minutes)},
                                      std::chrono::seconds(120))
               .exitCode == 0;
}

// A program run as a child over pipes, its standard input open until it ends (the decoder and the
// engine end their run at the end of their input), that a test can kill halfway.
class CRunningChild
{
  public:
    explicit CRunningChild(const std::vector<std::string>& arguments)
    {
        if (!m_input.F_create() || !m_output.F_create())
        {
            ADD_FAILURE() << "no pipes";
            return;
        }
        if (!m_process.F_start(arguments, false, m_input.F_getReadEnd(), m_output.F_getWriteEnd(),
                               m_output.F_getWriteEnd()))
        {
            ADD_FAILURE() << "the child did not start: " << arguments.front();
            return;
        }
        m_input.P_closeReadEnd();
        m_output.P_closeWriteEnd();
        m_reader = std::thread(
            [this]
            {
                char buffer[512];
                ssize_t got = 0;
                while ((got = ::read(m_output.F_getReadEnd(), buffer, sizeof buffer)) > 0)
                    m_text.append(buffer, static_cast<std::size_t>(got));
            });
    }
    ~CRunningChild()
    {
        if (m_process.F_isRunning())
            m_process.P_kill();
        if (m_reader.joinable())
            m_reader.join();
    }
    CRunningChild(const CRunningChild&) = delete;
    CRunningChild& operator=(const CRunningChild&) = delete;

    bool F_isRunning() const { return m_process.F_isRunning(); }
    // SIGKILL, as a user's kill -9 or the GUI's termination does.
    void P_kill() { m_process.P_kill(); }
    // Waits for the end (killing the child after the bound); the exit code, 128 + signal when killed.
    int F_finish(std::chrono::seconds bound = std::chrono::seconds(120))
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (m_process.F_isRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (m_process.F_isRunning())
        {
            ADD_FAILURE() << "the child did not end by itself and was killed";
            m_process.P_kill();
        }
        if (m_reader.joinable())
            m_reader.join();
        m_input.P_closeWriteEnd();
        return m_process.F_getExitCode();
    }
    // What the child wrote to its standard output and error, once it has ended.
    const std::string& F_text() const { return m_text; }

  private:
    Communication_Process::CProcessPipe m_input;
    Communication_Process::CProcessPipe m_output;
    Communication_Process::CProcess m_process;
    std::thread m_reader;
    std::string m_text;
};

// Waits until a temporary of the run in folder, accepted by the filter, holds at least minimum bytes
// (a folder: a file in it does); its path, or empty when the child ended first or the bound passed.
inline std::string F_waitForGrowth(const CRunningChild& child, const std::string& folder,
                                   std::uintmax_t minimum,
                                   const std::function<bool(const std::string&)>& accepted,
                                   std::chrono::seconds bound = std::chrono::seconds(120))
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (child.F_isRunning() && std::chrono::steady_clock::now() < deadline)
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
        {
            const std::string name = entry.path().filename().string();
            if (!accepted(name))
                continue;
            std::uintmax_t size = 0;
            if (entry.is_directory(error))
            {
                for (const auto& inner : fs::directory_iterator(entry.path(), error))
                {
                    const std::uintmax_t innerSize = inner.file_size(error);
                    if (!error)
                        size = std::max(size, innerSize);
                }
            }
            else
            {
                size = entry.file_size(error);
            }
            if (!error && size >= minimum)
                return entry.path().string();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

} // namespace Programs_Test
