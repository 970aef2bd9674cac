#include "foundation/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Communication_Process
{

namespace
{

// Spawn settings released on every path out of F_start.
class CSpawnSetup
{
  public:
    CSpawnSetup()
    {
        m_actionsReady = posix_spawn_file_actions_init(&m_actions) == 0;
        m_attributesReady = posix_spawnattr_init(&m_attributes) == 0;
    }
    ~CSpawnSetup()
    {
        if (m_actionsReady)
            posix_spawn_file_actions_destroy(&m_actions);
        if (m_attributesReady)
            posix_spawnattr_destroy(&m_attributes);
        for (int fd : m_temporaries)
            ::close(fd);
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;

    bool F_isReady() const { return m_actionsReady && m_attributesReady; }

    // A descriptor below 3 would be overwritten by an earlier duplication: move it up first.
    int F_safeDescriptor(int fd)
    {
        if (fd < 0 || fd > 2)
            return fd;
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (copy >= 0)
            m_temporaries.push_back(copy);
        return copy;
    }

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;

  private:
    bool m_actionsReady = false;
    bool m_attributesReady = false;
    std::vector<int> m_temporaries;
};

} // namespace

CProcess::~CProcess()
{
    CProcess::P_close();
}

bool CProcess::F_start(const std::vector<std::string>& arguments, bool /*show*/, int standardInput,
                       int standardOutput, int standardError)
{
    m_startError = EINVAL;
    if (arguments.empty() || arguments.front().empty())
        return false;
    CSpawnSetup setup;
    if (!setup.F_isReady())
        return false;

    const int given[3] = {setup.F_safeDescriptor(standardInput), setup.F_safeDescriptor(standardOutput),
                          setup.F_safeDescriptor(standardError)};
    const int requested[3] = {standardInput, standardOutput, standardError};
    for (int target = 0; target < 3; ++target)
    {
        if (requested[target] < 0)
            continue;
        if (given[target] < 0 ||
            posix_spawn_file_actions_adddup2(&setup.m_actions, given[target], target) != 0)
            return false;
    }

    // The child starts with default signal handling and no blocked signal, whatever this thread uses.
    sigset_t noSignals;
    sigset_t allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(&setup.m_attributes, &noSignals);
    posix_spawnattr_setsigdefault(&setup.m_attributes, &allSignals);
    posix_spawnattr_setpgroup(&setup.m_attributes, 0);
    posix_spawnattr_setflags(&setup.m_attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid != 0)
    {
        m_startError = EBUSY;
        return false;
    }
    pid_t pid = 0;
    if (const int error =
            posix_spawn(&pid, argv[0], &setup.m_actions, &setup.m_attributes, argv.data(), environ);
        error != 0)
    {
        m_startError = error;
        return false;
    }
    m_startError = 0;
    m_pid = pid;
    m_ended = false;
    m_exitCode = c_stillActive;
    m_signal = 0;
    return true;
}

int CProcess::F_getStartError() const
{
    return m_startError;
}

void CProcess::P_close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid != 0 && !m_ended)
        F_reapLocked(false);
    m_pid = 0;
}

bool CProcess::F_isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid == 0 || m_ended)
        return false;
    return !F_reapLocked(false);
}

void CProcess::P_kill()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pid != 0 && !m_ended && !F_reapLocked(false))
        {
            ::kill(m_pid, SIGKILL);
            F_reapLocked(true);
        }
    }
    P_close();
}

int CProcess::F_getExitCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid != 0 && !m_ended)
        F_reapLocked(false);
    return m_exitCode;
}

int CProcess::F_getTerminationSignal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid != 0 && !m_ended)
        F_reapLocked(false);
    return m_signal;
}

pid_t CProcess::F_getProcessId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pid;
}

bool CProcess::F_reapLocked(bool wait) const
{
    int status = 0;
    while (true)
    {
        const pid_t result = ::waitpid(m_pid, &status, wait ? 0 : WNOHANG);
        if (result == m_pid)
        {
            P_recordStatusLocked(status);
            return true;
        }
        if (result == 0)
            return false;
        if (errno == EINTR)
            continue;
        // Someone else collected the child: its end is known, its status is not.
        m_ended = true;
        m_exitCode = -1;
        m_signal = 0;
        return true;
    }
}

void CProcess::P_recordStatusLocked(int status) const
{
    m_ended = true;
    if (WIFSIGNALED(status))
    {
        m_signal = WTERMSIG(status);
        m_exitCode = 128 + m_signal;
    }
    else
    {
        m_signal = 0;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

} // namespace Communication_Process
