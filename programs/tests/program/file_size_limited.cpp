// file_size_limited BYTES PROGRAM [ARGUMENT...]: runs the program with its files limited to BYTES
// bytes (RLIMIT_FSIZE) and SIGXFSZ ignored, so that a write beyond the limit fails with "File too
// large" as on a file system that holds no larger file. The tests that need a failing write use it
// where they cannot mount a small file system.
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
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
    {
        std::perror("file_size_limited");
        return 126;
    }
    ::execv(arguments[2], arguments + 2);
    std::perror("file_size_limited");
    return 127;
}
