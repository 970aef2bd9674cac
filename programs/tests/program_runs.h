#pragma once

// Helpers of the tests that run the suite's programs as their users do: the programs, inputs of
// every kind written here, runs over real pipes that can be killed, and fingerprints of files.

#include "exporters/common/tests/fixtures/exporter_test_support.h"
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "foundation/process.h"
#include "foundation/process_pipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// The fingerprints of the files under their final names in a folder and below it (a temporary's
// are not).
inline std::map<std::string, std::string> F_finalFiles(const std::string& folder)
{
    auto prints = F_snapshot(folder);
    std::erase_if(prints,
                  [](const auto& entry) { return entry.first.find(".partial-") != std::string::npos; });
    return prints;
}

// How many lines of the text begin with the head and hold the part.
inline std::size_t F_countLines(const std::string& text, const std::string& head, const std::string& part)
{
    std::size_t count = 0;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        if (line.rfind(head, 0) == 0 && line.find(part) != std::string::npos)
            ++count;
        begin = end + 1;
    }
    return count;
}

inline bool F_hasLine(const std::string& text, const std::string& head, const std::string& part)
{
    return F_countLines(text, head, part) != 0;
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

// One program's runs as the tests of this folder drive them: a large one (to kill, to stop, to
// fail) and a small one that writes the earlier outputs, both to the same outputs.
struct _S_programCase
{
    std::string m_name;
    // Writes the inputs in the folder.
    std::function<void(const std::string& folder)> m_prepare;
    // The arguments of a run (the program first) over the large input or the small one, its inputs
    // in one folder and its outputs in another (most tests give the same folder).
    std::function<std::vector<std::string>(const std::string& inputs, const std::string& outputs, bool large)>
        m_arguments;
    // The final names of the outputs, in the output folder.
    std::vector<std::string> m_outputs;
    // The temporary that shows the run under way, by its name.
    std::string m_watched;
    // How far it must have grown for the run to be well under way.
    std::uintmax_t m_grown = 128 * 1024;
    // Puts in the output folder what a run reads there (the engine's job, whose results go beside
    // it); none for the other programs.
    std::function<void(const std::string& inputs, const std::string& outputs)> m_prepareOutputs = nullptr;
};

inline std::string F_join(const std::string& folder, const std::string& name)
{
    return (fs::path(folder) / name).string();
}

inline std::vector<_S_programCase> F_programCases()
{
    const auto result = [](const std::string& folder)
    {
        ASSERT_TRUE(F_writeResult(F_join(folder, "large.qdf"), 100000));
        ASSERT_TRUE(F_writeResult(F_join(folder, "small.qdf"), 50));
    };
    const auto input = [](const std::string& folder, bool large, const char* extension)
    { return F_join(folder, std::string(large ? "large" : "small") + extension); };
    return {
        {"Sentrel",
         [](const std::string& folder)
         {
             P_writeNmea(F_join(folder, "large.nmea"), 200000);
             P_writeNmea(F_join(folder, "small.nmea"), 10);
         },
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{SENTREL_PROGRAM, "/remote", input(inputs, large, ".nmea"),
                                             F_join(outputs, "out.qdf")};
         },
         {"out.qdf"},
         ".out.qdf.partial-"},
        {"Dopplin",
         [](const std::string& folder)
         {
             // Long enough to be caught running: the conversion reads some five million lines a
             // second.
             P_writePd6(F_join(folder, "large.pd6"), 20000);
             P_writePd6(F_join(folder, "small.pd6"), 3);
         },
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{DOPPLIN_PROGRAM, "/remote", input(inputs, large, ".pd6"),
                                             F_join(outputs, "out.qdf")};
         },
         {"out.qdf"},
         ".out.qdf.partial-"},
        {"Tabulon",
         [](const std::string& folder)
         {
             P_writeSurvey(F_join(folder, "large.txt"), 50000);
             P_writeSurvey(F_join(folder, "small.txt"), 10);
         },
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{TABULON_PROGRAM,
                                             "/remote",
                                             "/def",
                                             c_data + "/survey.def.xml",
                                             input(inputs, large, ".txt"),
                                             F_join(outputs, "out.qdf")};
         },
         {"out.qdf"},
         ".out.qdf.partial-"},
        {"Templex",
         result,
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{TEMPLEX_PROGRAM,
                                             "/remote",
                                             "/t",
                                             c_data + "/track.tpl.xml",
                                             input(inputs, large, ".qdf"),
                                             F_join(outputs, "out.txt")};
         },
         {"out.txt"},
         ".out.txt.partial-"},
        {"Trajex",
         result,
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{TRAJEX_PROGRAM,
                                             "/remote",
                                             "/a",
                                             "/c",
                                             "demo-nav",
                                             input(inputs, large, ".qdf"),
                                             F_join(outputs, "out.sbet")};
         },
         {"out.sbet", "smrmsg_out.sbet"},
         ".out.sbet.partial-"},
        {"Mapwright",
         result,
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{MAPWRIGHT_PROGRAM,
                                             "/remote",
                                             "/c",
                                             "demo-nav",
                                             "/f",
                                             "GeoJSON",
                                             input(inputs, large, ".qdf"),
                                             F_join(outputs, "out.json")};
         },
         {"out.json"},
         ".out_json.partial-"},
        {"Trackscan",
         [](const std::string& folder)
         {
             ASSERT_TRUE(F_writeResult(F_join(folder, "large.qdf"), 50000));
             ASSERT_TRUE(F_writeResult(F_join(folder, "small.qdf"), 50));
         },
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{TRACKSCAN_PROGRAM, "/remote", input(inputs, large, ".qdf"),
                                             F_join(outputs, "out.html")};
         },
         {"out.html"},
         ".out.html.partial-",
         // The page's head is written before the records are read, its data at the end.
         1},
        {"PelkorDecode",
         [](const std::string& folder)
         {
             ASSERT_TRUE(F_writeRawLog(F_join(folder, "large.log"), 300000));
             ASSERT_TRUE(F_writeRawLog(F_join(folder, "small.log"), 300));
         },
         [=](const std::string& inputs, const std::string& outputs, bool large)
         {
             return std::vector<std::string>{PELKOR_DECODE_PROGRAM,
                                             "/remote",
                                             "/f",
                                             "qdf",
                                             "/decipher",
                                             "no",
                                             "/o",
                                             F_join(outputs, "out.qdf"),
                                             input(inputs, large, ".log")};
         },
         {"out-ins.qdf", "out.log.xml"},
         ".out-ins.qdf.partial-"},
        {"PelkorIns",
         [](const std::string& folder) { ASSERT_TRUE(F_writeMission(folder, 2)); },
         [](const std::string&, const std::string& outputs, bool) {
             return std::vector<std::string>{PELKOR_INS_PROGRAM, "/remote", F_join(outputs, "job.xml")};
         },
         {"result-fw.qdf", "result-bw.qdf", "result.qdf"},
         ".result-fw.qdf.partial-",
         128 * 1024,
         [](const std::string& inputs, const std::string& outputs)
         {
             if (fs::equivalent(inputs, outputs))
                 return;
             // The job names its mission beside it: here it names it where it is.
             std::ifstream in(F_join(inputs, "job.xml"), std::ios::binary);
             std::string job((std::istreambuf_iterator<char>(in)), {});
             const std::string local = "path=\"mission.qdf\"";
             const std::size_t found = job.find(local);
             ASSERT_NE(found, std::string::npos) << job;
             job.replace(found, local.size(), "path=\"" + F_join(inputs, "mission.qdf") + "\"");
             std::ofstream(F_join(outputs, "job.xml"), std::ios::binary) << job;
         }},
    };
}

inline void PrintTo(const _S_programCase& c, std::ostream* out)
{
    *out << c.m_name;
}

// The runs' working data (the engine's pass files) goes to a temporary folder of the test while it
// lives.
class CTemporaryFolderOfChildren
{
  public:
    explicit CTemporaryFolderOfChildren(const std::string& folder)
    {
        if (const char* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~CTemporaryFolderOfChildren()
    {
        if (m_previous.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_previous.c_str(), 1);
    }
    CTemporaryFolderOfChildren(const CTemporaryFolderOfChildren&) = delete;
    CTemporaryFolderOfChildren& operator=(const CTemporaryFolderOfChildren&) = delete;

  private:
    std::string m_previous;
};

// The folders of one test's runs in a scratch folder: the runs' own folder and the folder of their
// working data, TMPDIR of the children while the object lives.
class CRunFolders
{
  public:
    explicit CRunFolders(const std::string& scratchName)
        : m_scratch(scratchName), m_run(F_made(m_scratch.F_path("run"))),
          m_temporary(F_made(m_scratch.F_path("tmp"))), m_children(m_temporary)
    {
    }

    const std::string& F_run() const { return m_run; }
    const std::string& F_temporary() const { return m_temporary; }
    // Another folder of the scratch folder, made.
    std::string F_folder(const std::string& name) const { return F_made(m_scratch.F_path(name)); }

  private:
    static std::string F_made(const std::string& folder)
    {
        fs::create_directories(folder);
        return folder;
    }

    Exporters_Test::CScratchFolder m_scratch;
    std::string m_run;
    std::string m_temporary;
    CTemporaryFolderOfChildren m_children;
};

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
    // A command line on the child's standard input ("stop", as the GUI's Stop sends it).
    void P_sendLine(const std::string& line)
    {
        EXPECT_TRUE(Communication_Process::CProcessPipe::F_writeAll(m_input.F_getWriteEnd(), line + "\n"));
    }
    // The end of the child's standard input.
    void P_closeInput() { m_input.P_closeWriteEnd(); }
    // SIGINT, as Ctrl-C at the child's console does.
    void P_interrupt() { P_signal(SIGINT); }
    // A signal to the child (SIGTERM as kill sends it, SIGHUP of a closed terminal).
    void P_signal(int signal)
    {
        if (m_process.F_isRunning())
            ::kill(m_process.F_getProcessId(), signal);
    }
    pid_t F_getProcessId() const { return m_process.F_getProcessId(); }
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

// The earlier outputs of a test: the case's inputs written in inputs, what it reads in outputs
// put there, and its small run into outputs (a fatal failure when any of that fails).
inline void P_writeEarlierOutputs(const _S_programCase& c, const std::string& inputs,
                                  const std::string& outputs)
{
    c.m_prepare(inputs);
    if (::testing::Test::HasFatalFailure())
        return;
    if (c.m_prepareOutputs)
        c.m_prepareOutputs(inputs, outputs);
    if (::testing::Test::HasFatalFailure())
        return;
    CRunningChild earlier(c.m_arguments(inputs, outputs, false));
    ASSERT_EQ(earlier.F_finish(), 0) << earlier.F_text();
}

} // namespace Programs_Test
