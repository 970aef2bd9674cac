// start_on_input PROGRAM [ARGUMENT...]: waits until its standard input holds a line, or ends, then
// runs the program on it. A test that stops a run sends its stop line before the program starts, so
// the program meets the stop at its first check however fast it would have finished.
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

int main(int argumentCount, char** arguments)
{
    if (argumentCount < 2)
    {
        std::fprintf(stderr, "usage: start_on_input PROGRAM [ARGUMENT...]\n");
        return 126;
    }
    // Nothing is read: the line stays in the pipe for the program. The wait is bounded, so a test
    // that never writes still sees the program run (and end) rather than a child that hangs.
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&input, 1, 120000);
    while (ready < 0 && errno == EINTR);
    ::execv(arguments[1], arguments + 1);
    std::perror("start_on_input");
    return 127;
}
