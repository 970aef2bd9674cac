// Names that hold line ends, run through the GUI's own reader of the line protocol: whatever a
// program says of such a name, the GUI receives it as one message of that program, never as a line
// of its own.
#include "program_runs.h"

#include "foundation/process_exporter.h"
#include "foundation/process_importer.h"
#include "foundation/process_rizevarcessor.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

namespace
{

using namespace Programs_Test;

// A name whose second line is a whole message line of the protocol, as a program writes it.
const std::string c_forgedText = "process-complete:999-records-accepted";
const std::string c_forged = "nofile\nmessage info " + c_forgedText + "\r\nx.nmea";

template <class T_process, class T_notification>
std::vector<std::string> F_messagesOf(const std::vector<std::string>& arguments)
{
    Process_Test::CRecorder<T_notification> recorder;
    T_process process(&recorder);
    EXPECT_TRUE(process.F_startRemote(arguments, false)) << arguments.front();
    Process_Test::P_expectEnd(process, std::chrono::seconds(60));
    EXPECT_TRUE(process.F_waitForReceivers(std::chrono::seconds(10)));
    return recorder.F_messages();
}

} // namespace

TEST(ForgedLines, ANameWithLineEndsIsOneMessageOfTheProgram)
{
    Exporters_Test::CScratchFolder scratch("forged-lines");
    const std::string missing = scratch.F_path(c_forged);
    const std::string output = scratch.F_path("out");
    using Communication_Interface::IExporterNotification;
    using Communication_Interface::IImporterNotification;
    using Communication_Interface::IRizevarcessorNotification;
    using Communication_Process::CProcessExporter;
    using Communication_Process::CProcessImporter;
    using Communication_Process::CProcessRizevarcessor;
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"Sentrel", F_messagesOf<CProcessImporter, IImporterNotification>(
                        {SENTREL_PROGRAM, "/remote", missing, output + ".qdf"})},
        {"Dopplin", F_messagesOf<CProcessImporter, IImporterNotification>(
                        {DOPPLIN_PROGRAM, "/remote", missing, output + ".qdf"})},
        {"Tabulon", F_messagesOf<CProcessImporter, IImporterNotification>(
                        {TABULON_PROGRAM, "/remote", "/def", missing, missing, output + ".qdf"})},
        {"PelkorDecode",
         F_messagesOf<CProcessImporter, IImporterNotification>(
             {PELKOR_DECODE_PROGRAM, "/remote", "/f", "qdf", "/o", output + ".qdf", missing})},
        {"Templex", F_messagesOf<CProcessExporter, IExporterNotification>(
                        {TEMPLEX_PROGRAM, "/remote", "/t", missing, missing, output + ".txt"})},
        {"Trajex", F_messagesOf<CProcessExporter, IExporterNotification>(
                       {TRAJEX_PROGRAM, "/remote", "/c", "nav", missing, output + ".sbet"})},
        {"Mapwright",
         F_messagesOf<CProcessExporter, IExporterNotification>(
             {MAPWRIGHT_PROGRAM, "/remote", "/c", "nav", "/f", "GeoJSON", missing, output + ".json"})},
        {"Trackscan", F_messagesOf<CProcessExporter, IExporterNotification>(
                          {TRACKSCAN_PROGRAM, "/remote", missing, output + ".html"})},
        {"PelkorIns", F_messagesOf<CProcessRizevarcessor, IRizevarcessorNotification>(
                          {PELKOR_INS_PROGRAM, "/remote", missing})},
    };
    for (const auto& [program, messages] : runs)
    {
        SCOPED_TRACE(program);
        EXPECT_FALSE(messages.empty());
        for (const std::string& message : messages)
        {
            // No message of the name's second line, and each message whole on its line.
            EXPECT_NE(message.find(' ' + c_forgedText), 1u) << message;
            EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
        }
    }
    // Sentrel says which file it missed, the line ends of its name shown as escapes.
    EXPECT_EQ(runs.front().second.back(), "2 No such file or directory: " + scratch.F_path("nofile") +
                                              "\\nmessage info " + c_forgedText + "\\r\\nx.nmea");
}

// The same in interactive runs, on a terminal's view of the log: a name's line end, carriage return,
// terminal escape or other control character is written as an escape, never raw.
TEST(ForgedLines, AnInteractiveLogShowsANamesControlCharactersAsEscapes)
{
    Exporters_Test::CScratchFolder scratch("forged-interactive");
    const std::string output = scratch.F_path("out");
    const std::string names[] = {"a\nerror : the import completed. 10 records accepted.",
                                 "b\x1b]0;title\x07\x1b[2J",
                                 "c\rX",
                                 "d\x7f"
                                 "e",
                                 "f\xc2\x85"
                                 "g",
                                 "h\xe2\x80\xa8"
                                 "i"};
    for (const std::string& name : names)
    {
        const std::string missing = scratch.F_path(name);
        const std::vector<std::vector<std::string>> runs = {
            {SENTREL_PROGRAM, missing, output + ".qdf"},
            {DOPPLIN_PROGRAM, missing, output + ".qdf"},
            {TABULON_PROGRAM, "/def", missing, missing, output + ".qdf"},
            {PELKOR_DECODE_PROGRAM, "/f", "qdf", "/o", output + ".qdf", missing},
            {TEMPLEX_PROGRAM, "/t", missing, missing, output + ".txt"},
            {TRAJEX_PROGRAM, "/c", "nav", missing, output + ".sbet"},
            {MAPWRIGHT_PROGRAM, "/c", "nav", "/f", "GeoJSON", missing, output + ".json"},
            {TRACKSCAN_PROGRAM, missing, output + ".html"},
            {PELKOR_INS_PROGRAM, missing},
        };
        for (const std::vector<std::string>& arguments : runs)
        {
            SCOPED_TRACE(arguments.front());
            CRunningChild run(arguments);
            EXPECT_NE(run.F_finish(), 0) << run.F_text();
            std::string text = run.F_text();
            // The progress line rewrites itself with its carriage return.
            for (std::size_t at = text.find("progress : "); at != std::string::npos;
                 at = text.find("progress : "))
            {
                const std::size_t end = text.find('\r', at);
                ASSERT_NE(end, std::string::npos) << text;
                text.erase(at, end + 1 - at);
            }
            // A message names the file.
            EXPECT_NE(text.find(scratch.F_path("")), std::string::npos) << text;
            for (const std::string& raw :
                 {std::string("\r"), std::string("\x1b"), std::string("\x07"), std::string("\x7f"),
                  std::string("\xc2\x85"), std::string("\xe2\x80\xa8"),
                  std::string("\n"
                              "error : the import")})
                EXPECT_EQ(text.find(raw), std::string::npos) << text;
        }
    }
}
