// Reading the remote line protocol: the command interpreter's standard-input reader over a pipe
// that carries a single line without a line end (a sender that never ends its line), and one that
// carries many short lines. Both must take time in proportion to the bytes, whatever their shape.
// The argument is the input size in KB.

#include "console/command_interpreter.h"
#include "console/console_output.h"
#include "console/standard_input.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include <unistd.h>

namespace
{

using namespace Application;

// Feeds the bytes through a pipe from a thread of its own and reads every line; answers their count.
std::size_t F_readAll(const std::string& bytes)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return 0;
    std::thread writer(
        [&]
        {
            std::size_t at = 0;
            while (at < bytes.size())
            {
                const ssize_t written = ::write(ends[1], bytes.data() + at, bytes.size() - at);
                if (written <= 0)
                    break;
                at += static_cast<std::size_t>(written);
            }
            ::close(ends[1]);
        });
    std::size_t lines = 0;
    {
        CStandardInput input(ends[0]);
        CConsoleOutput output(-1, -1);
        CCommandInterpreter interpreter(false, output);
        std::string line;
        while (interpreter.F_readLine(input, line))
            ++lines;
    }
    writer.join();
    ::close(ends[0]);
    return lines;
}

void BM_OneLineWithoutEnd(benchmark::State& state)
{
    const std::string bytes(static_cast<std::size_t>(state.range(0)) * 1024, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(F_readAll(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_ShortLines(benchmark::State& state)
{
    std::string bytes;
    while (bytes.size() < static_cast<std::size_t>(state.range(0)) * 1024)
        bytes += "echo progress 42\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(F_readAll(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

} // namespace

BENCHMARK(BM_OneLineWithoutEnd)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLines)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
