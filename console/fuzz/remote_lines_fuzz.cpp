// Feeds arbitrary bytes to a console program's standard input in remote mode, as the GUI's pipe
// does: the line reader (line ends, the length limit, zero bytes, input that ends mid-line), the
// word rules of each line and the command table. Nothing may crash, leak or hang.

#include "console/command_interpreter.h"
#include "console/console_output.h"
#include "console/standard_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A memory file read from its start: every byte arrives, then the end of the input.
    static const int input = ::memfd_create("remote-lines", MFD_CLOEXEC);
    static const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (input < 0 || ::ftruncate(input, 0) != 0 || ::lseek(input, 0, SEEK_SET) != 0)
        return 0;
    if (size > 0 && ::pwrite(input, data, size, 0) != static_cast<ssize_t>(size))
        return 0;

    Application::CConsoleOutput output(nowhere, nowhere);
    Application::CStandardInput standardInput(input);
    Application::CCommandInterpreter interpreter(false, output);
    // "call" would open the files the input names: here it only counts its words.
    std::size_t words = 0;
    interpreter.P_addCommand("call", "",
                             [&](const std::vector<std::string>& line)
                             {
                                 words += line.size();
                                 return 0;
                             });
    interpreter.P_addCommand("start", "",
                             [&](const std::vector<std::string>& line)
                             {
                                 words += line.size();
                                 return 0;
                             });
    interpreter.F_runCommands(standardInput);
    return 0;
}
