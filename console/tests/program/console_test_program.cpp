// A console program of the exporter kind, built only for the tests: its job sends one message per
// text argument, then reports progress step by step, honours "stop" and Ctrl-C, and ends the
// command loop when the job is over. With /throw, the job throws an exception of that text after
// its messages, and the loop goes on until "quit" or the end of the input.
//
//   console_test_program [/remote] [/autostart on|off] [/version] [/steps N] [/interval MS]
//                        [/level N] [/stderr TEXT] [/throw TEXT] [text...]
#include "console/console_app.h"
#include "foundation/text_conversion.h"
#include "foundation/thread.h"
#include "platform/event.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Communication_Interface::IExporterNotification;

struct _S_jobSettings
{
    std::vector<std::string> m_texts;
    uint32_t m_steps = 4;
    uint32_t m_intervalMs = 20;
    int32_t m_level = 0;
    std::string m_errorText;
    std::string m_exceptionText;
};

class CTestWorker : public Tools::CThread
{
  public:
    CTestWorker(IExporterNotification& notification, const _S_jobSettings& settings)
        : m_notification(notification), m_settings(settings)
    {
    }
    ~CTestWorker() override { P_stopAndJoin(); }

    int Run() override
    {
        if (!m_settings.m_errorText.empty())
            Application::CConsoleApp::F_getApp()->F_getOutput().P_writeError(m_settings.m_errorText + "\n");
        for (const std::string& text : m_settings.m_texts)
            m_notification.P_onMessage(m_settings.m_level, text);
        if (!m_settings.m_exceptionText.empty())
            throw std::runtime_error(m_settings.m_exceptionText);
        int exitCode = 0;
        for (uint32_t step = 1; step <= m_settings.m_steps; ++step)
        {
            if (m_stop.F_wait(std::chrono::milliseconds(m_settings.m_intervalMs)) || F_isStopRequested())
            {
                m_notification.P_onMessage(1, "stopped by user");
                exitCode = 3;
                break;
            }
            m_notification.P_onProgress(100.0F * static_cast<float>(step) /
                                        static_cast<float>(m_settings.m_steps));
        }
        if (exitCode == 0)
            m_notification.P_onMessage(0, "job done");
        Application::CConsoleApp::F_getApp()->P_endCommandLoop();
        return exitCode;
    }

  protected:
    void P_requestStop() override { m_stop.P_set(); }

  private:
    IExporterNotification& m_notification;
    const _S_jobSettings& m_settings;
    Platform::CEvent m_stop{true, false};
};

class CTestManager : public Communication_Interface::IExporter
{
  public:
    CTestManager(IExporterNotification& notification, const _S_jobSettings& settings)
        : m_worker(notification, settings)
    {
    }
    ~CTestManager() override { m_worker.F_stopAndWait(std::chrono::seconds(30)); }

    int F_start() override
    {
        if (m_worker.F_isRunning())
            return 0;
        m_worker.F_start();
        return 0;
    }
    int F_stop() override
    {
        m_worker.F_stop();
        return 0;
    }
    // Stops the job if it still runs and answers its exit code once it has ended.
    int F_finish()
    {
        m_worker.F_stopAndWait(std::chrono::seconds(30));
        return m_worker.F_getExitCode();
    }

  private:
    CTestWorker m_worker;
};

class CTestApp : public Application::CConsoleApp
{
  public:
    using CConsoleApp::CConsoleApp;

    int F_run() override
    {
        if (!F_parseCommandLine())
        {
            P_printError("command line syntax is not valid.");
            return 2;
        }
        auto notifier = F_createNotifier<Communication_Interface::E_jobKind::exporter>();
        int exitCode = 0;
        {
            CTestManager manager(*notifier, m_settings);
            // Ctrl-C stops the job; the program ends with it.
            P_installInterruptHandler([&manager] { manager.F_stop(); });
            F_runCommandLoop(manager);
            exitCode = manager.F_finish();
        }
        return exitCode == Tools::CThread::STILL_RUNNING ? 0 : exitCode;
    }

  private:
    bool F_parseCommandLine()
    {
        std::vector<std::string> arguments(F_getArguments().begin() + 1, F_getArguments().end());
        if (!F_readStandardOptions(arguments))
            return false;
        for (std::size_t n = 0; n < arguments.size(); ++n)
        {
            const std::string& argument = arguments[n];
            const bool hasValue = n + 1 < arguments.size();
            if (argument == "/steps" || argument == "/interval" || argument == "/level" ||
                argument == "/stderr" || argument == "/throw")
            {
                if (!hasValue)
                    return false;
                const std::string& value = arguments[++n];
                if (argument == "/stderr")
                    m_settings.m_errorText = value;
                else if (argument == "/throw")
                    m_settings.m_exceptionText = value;
                else if (argument == "/level"
                             ? !Tools::F_textToInt(value, m_settings.m_level)
                             : !Tools::F_textToUInt(value, argument == "/steps" ? m_settings.m_steps
                                                                                : m_settings.m_intervalMs))
                    return false;
            }
            else
            {
                // Anything else, an absolute path included, is a text of the job.
                m_settings.m_texts.push_back(argument);
            }
        }
        return m_settings.m_steps > 0;
    }

    _S_jobSettings m_settings;
};

} // namespace

int main(int argc, char** argv)
{
    CTestApp application(argc, argv);
    return application.F_run();
}
