// file_size_limited BYTES PROGRAM [ARGUMENT...]: runs the program with its files limited to BYTES
// bytes (RLIMIT_FSIZE) and SIGXFSZ at its default action, as under the shell's "ulimit -f": a
// program that does not ignore the signal is killed at its first write beyond the limit, one that
// does sees the write fail with "File too large".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

int main(int argumentCount, char** arguments)
{
    if (argumentCount < 3)
    {
        std::fprintf(stderr, "usage: file_size_limited BYTES PROGRAM [ARGUMENT...]\n");
        return 126;
    }
    const rlim_t limit = std::strtoull(arguments[1], nullptr, 10);
    const struct rlimit bound = {limit, limit};
    // An ignored signal stays ignored across exec: the program must not inherit the tests' own.
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0 || std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR)
    {
        std::perror("file_size_limited");
        return 126;
    }
    ::execv(arguments[2], arguments + 2);
    std::perror("file_size_limited");
    return 127;
}
