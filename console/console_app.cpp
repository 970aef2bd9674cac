#include "console/console_app.h"

#include "foundation/process_line.h"
#include "foundation/version_info.h"
#include "platform/temporary_file.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <pthread.h>

namespace Application
{

namespace
{

// The signals that end a run as a stop does: Ctrl-C, kill's default, the closed terminal, Ctrl-\.
constexpr int c_stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::string F_escaped(const std::string& text)
{
    return Communication_Process::CProcessLine::F_escapeControls(text);
}

} // namespace

std::atomic<CConsoleApp*> CConsoleApp::s_application{nullptr};

CConsoleApp::CConsoleApp(int argumentCount, const char* const* arguments)
    : CConsoleApp(argumentCount, arguments, 0, CConsoleOutput::F_standard())
{
    // A write beyond the file-size limit (ulimit -f) fails with "File too large", which the
    // program reports, instead of killing it halfway; a pipe whose reader went away likewise fails
    // the write ("Broken pipe").
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

CConsoleApp::CConsoleApp(int argumentCount, const char* const* arguments, int inputFd, CConsoleOutput& output)
    : m_output(output), m_standardInput(inputFd)
{
    for (int n = 0; n < argumentCount && arguments != nullptr; ++n)
        m_arguments.emplace_back(arguments[n] != nullptr ? arguments[n] : "");
    s_application = this;
}

CConsoleApp::~CConsoleApp()
{
    // The handlers stay: a stop that comes while the program ends, its job over, changes nothing of
    // its result (left to the default action, it would end the program as killed).
    CConsoleApp* self = this;
    s_application.compare_exchange_strong(self, nullptr);
}

void CConsoleApp::P_installInterruptHandler(std::function<void()> handler)
{
    m_standardInput.P_setInterruptHandler(
        [handler = std::move(handler)]
        {
            // A job whose output waits for a pipe's reader stops waiting too.
            Platform::P_setPipeCopiesStopped(true);
            if (handler)
                handler();
        });
    struct sigaction action = {};
    action.sa_handler = &CConsoleApp::P_onInterruptSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : c_stopSignals)
    {
        ::sigaction(signal, &action, nullptr);
        sigaddset(&stops, signal);
    }
    // A program started with the stop signals held (console/program) lets them through now: one that
    // came meanwhile reaches the handler.
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

void CConsoleApp::P_onInterruptSignal(int /*signal*/)
{
    // Only async-signal-safe work here: one write to a pipe.
    if (CConsoleApp* application = s_application.load())
        application->m_standardInput.P_interrupt();
}

void CConsoleApp::P_stopPipeCopies()
{
    Platform::P_setPipeCopiesStopped(true);
}

CConsoleApp* CConsoleApp::F_getApp()
{
    return s_application;
}

int CConsoleApp::F_run()
{
    return c_exitSuccess;
}

int CConsoleApp::F_findArgument(const std::string& text) const
{
    const auto found = std::find(m_arguments.begin(), m_arguments.end(), text);
    return found == m_arguments.end() ? -1 : static_cast<int>(found - m_arguments.begin());
}

void CConsoleApp::P_removeArgument(int index)
{
    if (index >= 0 && index < static_cast<int>(m_arguments.size()))
        m_arguments.erase(m_arguments.begin() + index);
}

void CConsoleApp::P_printError(const std::string& text)
{
    m_output.P_writeError(F_escaped(text) + "\n");
}

void CConsoleApp::P_printCommandLineError(const std::string& message, const std::string& reason)
{
    m_output.P_writeError(F_escaped(message) + "\n" + F_escaped(reason) + "\n");
}

std::string CConsoleApp::F_fileArgumentsError(const std::vector<std::string>& left,
                                              const std::string& expected)
{
    // An absolute path and an option both begin with '/': an unknown option, one given twice or
    // without its value is listed among the names.
    std::string given;
    for (const std::string& argument : left)
        given += (given.empty() ? "'" : ", '") + argument + "'";
    return expected + " expected, " +
           (left.empty() ? std::string("none given") : std::to_string(left.size()) + " given: " + given);
}

std::string CConsoleApp::F_optionValueError(const std::string& option, const std::string& expected,
                                            const std::string* given)
{
    return option + ": " + expected + " expected, " +
           (given ? "not '" + *given + "'" : std::string("none given"));
}

void CConsoleApp::P_printVersion()
{
    CVersionInfo version;
    version.P_load();
    m_output.P_writeOutput(
        "\nFile description: " + version.F_getFileDescription() +
        "\nFile version: " + version.F_getFileVersion() + "\nBuild number: " + version.F_getBuildNumber() +
        "\nReleased: " + version.F_getBuildReleaseDate() + "\nProduct: " + version.F_getProductName() +
        "\nProduct version: " + version.F_getProductVersion() +
        "\nCopyright: " + version.F_getLegalCopyright() + "\n\n");
}

bool CConsoleApp::F_readStandardOptions(std::vector<std::string>& arguments)
{
    const auto find = [&arguments](const char* option)
    { return std::find(arguments.begin(), arguments.end(), option); };

    if (auto remote = find("/remote"); remote != arguments.end())
    {
        m_remote = true;
        arguments.erase(remote);
    }
    if (auto autostart = find("/autostart"); autostart != arguments.end())
    {
        const auto value = autostart + 1;
        std::string word = value != arguments.end() ? *value : std::string();
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (word != "on" && word != "off")
        {
            m_standardOptionError =
                F_optionValueError("/autostart", "on or off", value != arguments.end() ? &*value : nullptr);
            return false;
        }
        m_autostart = word == "on";
        arguments.erase(autostart, value + 1);
    }
    if (auto version = find("/version"); version != arguments.end())
    {
        arguments.erase(version);
        P_printVersion();
    }
    return true;
}

} // namespace Application
