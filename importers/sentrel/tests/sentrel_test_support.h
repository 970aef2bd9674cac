#pragma once

// Helpers of the importer's tests: sentences with their checksums, a scratch folder, and the
// importer run as a real child over real pipes.

#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Sentrel_Test
{

// "$" + body + "*" + the checksum of the body.
inline std::string F_sentence(const std::string& body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "*%02X", sum);
    return "$" + body + suffix;
}

// A fresh folder, removed with its content at the end of the test, that writes NMEA lines.
class CScratch : public Test_Support::CTemporaryFolder
{
  public:
    // Writes the lines, each ended by CR LF.
    std::string F_writeLines(const std::string& name, const std::vector<std::string>& lines) const
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return F_write(name, text);
    }
};

// The result of one run of the program.
struct _S_result
{
    int exitCode = -100;
    std::string output;
    std::string error;
};

// Runs the program with the arguments; its standard input stays open (as under the GUI) until it
// ends, unless input is given, which is written and then closed (or left open).
inline _S_result F_run(const std::vector<std::string>& arguments, const std::string* input = nullptr,
                       bool closeInput = true)
{
    using Communication_Process::CProcessPipe;
    CProcessPipe in;
    CProcessPipe out;
    CProcessPipe err;
    EXPECT_TRUE(in.F_create() && out.F_create() && err.F_create());
    std::vector<std::string> command = {SENTREL_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Communication_Process::CProcess process;
    EXPECT_TRUE(process.F_start(command, false, in.F_getReadEnd(), out.F_getWriteEnd(), err.F_getWriteEnd()));
    in.P_closeReadEnd();
    out.P_closeWriteEnd();
    err.P_closeWriteEnd();
    _S_result result;
    const auto gather = [](int fd, std::string& text)
    {
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    };
    std::thread outputReader(gather, out.F_getReadEnd(), std::ref(result.output));
    std::thread errorReader(gather, err.F_getReadEnd(), std::ref(result.error));
    if (input)
    {
        if (::write(in.F_getWriteEnd(), input->data(), input->size()) < 0)
            ADD_FAILURE() << "the child's input could not be written";
        if (closeInput)
            in.P_closeWriteEnd();
    }
    Process_Test::P_expectEnd(process);
    in.P_closeWriteEnd();
    outputReader.join();
    errorReader.join();
    result.exitCode = process.F_getExitCode();
    return result;
}

} // namespace Sentrel_Test
