// The small program of a console program whose libraries take long to load (GDAL and the hundred
// libraries it needs: some 50 ms): it holds the stop signals (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT),
// loads the program proper, a module beside it or in the library folder, and runs it. A stop that
// comes while the module loads waits for the program's own handlers, which the console framework
// installs before it lets the signals through; a program linked with those libraries could run none
// of its code before they were loaded, and such a stop would end it at once, unsaid.
//
// Built for each such program with PROGRAM_NAME, PROGRAM_MODULE (the module's file name),
// SUITE_INSTALL_LIBDIR, and the module's paths in the build and the installation (for a program
// copied or linked elsewhere); the module's entry point is SUITE_RunProgram(argc, argv).
#include <csignal>
#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    sigset_t stops;
    sigemptyset(&stops);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&stops, stop);
    sigprocmask(SIG_BLOCK, &stops, nullptr);

    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
    folder = folder.substr(0, folder.rfind('/') + 1);
    std::string error;
    for (const std::string& candidate :
         {folder + PROGRAM_MODULE, folder + "../" SUITE_INSTALL_LIBDIR "/" PROGRAM_MODULE,
          std::string(PROGRAM_MODULE_INSTALLED), std::string(PROGRAM_MODULE_BUILT)})
    {
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
        {
            const char* reason = ::dlerror();
            if (error.empty() || ::access(candidate.c_str(), F_OK) == 0)
                error = reason != nullptr ? reason : candidate;
            continue;
        }
        using TRun = int (*)(int, char**);
        if (const auto run = reinterpret_cast<TRun>(::dlsym(module, "SUITE_RunProgram")))
            return run(argc, argv);
        error = candidate + ": no entry point SUITE_RunProgram";
    }
    std::fprintf(stderr, "Error : MFC initialisation failed\n%s: %s\n", PROGRAM_NAME, error.c_str());
    return 1;
}
