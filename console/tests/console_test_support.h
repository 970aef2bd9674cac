#pragma once

#include "console/standard_input.h"
#include "console/tests/captured_console.h"

#include <chrono>
#include <future>

namespace Console_Test
{

// Runs a command loop on a thread; a loop that does not end within the bound is woken through its
// input and reported as a failure, so a test never hangs.
template <class T_loop>
bool F_runBounded(Application::CStandardInput& input, T_loop loop,
                  std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    auto done = std::async(std::launch::async, loop);
    if (done.wait_for(bound) == std::future_status::ready)
        return true;
    input.P_wakeUp();
    done.wait();
    return false;
}

} // namespace Console_Test
