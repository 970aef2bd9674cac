#pragma once

// Outputs that are no plain file, for the tests of every program that writes one: a device, a FIFO
// that the test reads, a link to an earlier output, a link that leads nowhere and a loop of links.
// Header only: each program's test runs its program on every case and checks what became of it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Platform_Test
{

struct _S_specialOutput
{
    const char* name;
    std::string path;
    // The run must fail (exit code 2) naming this reason, and leave the path as it was.
    std::string refusal;
};

// The cases, made in folder (created when missing): "device" (/dev/null), "fifo" (folder/pipe), "link"
// (folder/link, to folder/target, which holds "earlier"), "dangling" and "loop".
inline std::vector<_S_specialOutput> F_makeSpecialOutputs(const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path base(folder);
    std::error_code error;
    fs::create_directories(base, error);
    ::mkfifo((base / "pipe").c_str(), 0600);
    {
        const int fd = ::open((base / "target").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            [[maybe_unused]] const ssize_t written = ::write(fd, "earlier", 7);
            ::close(fd);
        }
    }
    fs::create_symlink(base / "target", base / "link", error);
    fs::create_symlink(base / "missing" / "nothing", base / "dangling", error);
    fs::create_symlink(base / "loop-b", base / "loop-a", error);
    fs::create_symlink(base / "loop-a", base / "loop-b", error);
    return {
        {"device", "/dev/null", ""},
        {"fifo", (base / "pipe").string(), ""},
        {"link", (base / "link").string(), ""},
        {"dangling", (base / "dangling").string(), "the link leads nowhere (No such file or directory)"},
        {"loop", (base / "loop-a").string(), "the link leads nowhere (Too many levels of symbolic links)"},
    };
}

// Reads a FIFO to its end on a thread of its own while a program writes it. F_finish releases a
// reader that no writer ever came to, and answers what was read.
class CFifoReader
{
  public:
    explicit CFifoReader(std::string path) : m_path(std::move(path))
    {
        m_thread = std::thread(
            [this]
            {
                const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    return;
                char buffer[4096];
                ssize_t got = 0;
                while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
                    m_text.append(buffer, static_cast<std::size_t>(got));
                ::close(fd);
            });
    }
    ~CFifoReader() { F_finish(); }
    CFifoReader(const CFifoReader&) = delete;
    CFifoReader& operator=(const CFifoReader&) = delete;

    // Call once the writer has ended.
    const std::string& F_finish()
    {
        if (m_thread.joinable())
        {
            // A writer's open that ends at once releases a reader still waiting for one.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            m_thread.join();
        }
        return m_text;
    }

  private:
    std::string m_path;
    std::string m_text;
    std::thread m_thread;
};

// What a run of the program under test gave.
struct _S_specialRun
{
    int exitCode = 0;
    std::string output;
};

// Runs the program on every case made in folder: a refused case must end with exit code 2 and the
// output hold refusedAs followed by the reason; the others must end with 0, and checkWritten is
// given what the FIFO and the link's file received. No case's path may change its kind.
inline void P_checkSpecialOutputs(const std::string& folder,
                                  const std::function<_S_specialRun(const std::string& path)>& run,
                                  const std::function<std::string(const std::string& path)>& refusedAs,
                                  const std::function<void(const std::string& written)>& checkWritten)
{
    for (const _S_specialOutput& output : F_makeSpecialOutputs(folder))
    {
        SCOPED_TRACE(output.name);
        const bool fifo = output.name == std::string("fifo");
        std::unique_ptr<CFifoReader> reader;
        if (fifo)
            reader = std::make_unique<CFifoReader>(output.path);
        const auto before = std::filesystem::symlink_status(output.path).type();
        const _S_specialRun result = run(output.path);
        EXPECT_EQ(std::filesystem::symlink_status(output.path).type(), before);
        if (!output.refusal.empty())
        {
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_NE(result.output.find(refusedAs(output.path) + output.refusal), std::string::npos)
                << result.output;
            continue;
        }
        EXPECT_EQ(result.exitCode, 0) << result.output;
        if (fifo)
            checkWritten(reader->F_finish());
        else if (output.name == std::string("link"))
        {
            std::ifstream target(std::filesystem::path(folder) / "target", std::ios::binary);
            checkWritten(std::string(std::istreambuf_iterator<char>(target), {}));
        }
    }
}

} // namespace Platform_Test
