#pragma once

// Arguments that the benchmarks take beside Google Benchmark's own.

#include <cstring>

// --tmpdir=DIR or --tmpdir DIR, taken out of the arguments; none when not given.
inline const char* F_takeFolderArgument(int& argc, char** argv)
{
    const char* folder = nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--tmpdir=", 9) == 0)
            folder = argv[i] + 9;
        else if (std::strcmp(argv[i], "--tmpdir") == 0 && i + 1 < argc)
            folder = argv[++i];
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return folder;
}
