#pragma once

// The exit codes of the suite's console programs; each program returns those its runs can end with.
namespace Application
{

// The run completed, or none was started (a program whose stop ends the job cleanly returns it too).
inline constexpr int c_exitSuccess = 0;
// The command line was refused, after the usage text; 255 to the shell.
inline constexpr int c_exitCommandLine = -1;
// The run failed (a missing input included).
inline constexpr int c_exitFailed = 2;
// The run was stopped.
inline constexpr int c_exitStopped = 3;
// The run went to its end but lost input data on the way, each loss warned; an importer that read
// its whole input and accepted nothing.
inline constexpr int c_exitIncomplete = 4;

} // namespace Application
