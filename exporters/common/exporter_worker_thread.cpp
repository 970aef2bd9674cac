/*
 * Runs an export on a worker thread and turns its end into a stored result, a last progress report
 * and an exit code. Run calls the derived class's F_export and stores the result before it
 * notifies anyone, so code that reacts to progress 100 or to the end of the command loop already
 * reads the final F_getResult. F_stop only signals; the export has to test F_isStopSignalled
 * itself to end early.
 */
#include "exporters/common/exporter_worker_thread.h"

#include "console/console_app.h"

#include <exception>
#include <thread>

namespace Application_Exporters
{

CExporterWorkerThread::CExporterWorkerThread(Communication_Interface::IExporterNotification& notifier)
    : m_notifier(notifier)
{
}

int CExporterWorkerThread::Run()
{
    m_stopEvent.P_reset();
    m_result = E_exportResult::none;
    m_lastProgress = std::chrono::steady_clock::now();
    // An exception skips the assignment from F_export, so this starting value makes the run count
    // as failed.
    E_exportResult result = E_exportResult::failed;
    try
    {
        result = F_export();
    }
    catch (const std::exception& exception)
    {
        m_notifier.P_onMessage(2, exception.what());
    }
    catch (...)
    {
        m_notifier.P_onMessage(2, "the export ended by an unknown error.");
    }
    m_result = result;
    m_notifier.P_onProgress(100.0F);
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
    return F_exitCodeOf(result);
}

bool CExporterWorkerThread::F_stop()
{
    if (F_isRunning())
    {
        m_stopEvent.P_set();
        std::this_thread::yield();
    }
    return CThread::F_stop();
}

int CExporterWorkerThread::F_exitCodeOf(E_exportResult result)
{
    switch (result)
    {
    case E_exportResult::failed:
        return Application::c_exitFailed;
    case E_exportResult::stopped:
        return Application::c_exitStopped;
    case E_exportResult::incomplete:
    case E_exportResult::emptyWindow:
    case E_exportResult::noRecord:
        return Application::c_exitIncomplete;
    case E_exportResult::none:
    case E_exportResult::succeeded:
        break;
    }
    return Application::c_exitSuccess;
}

void CExporterWorkerThread::P_reportProgress(std::uint64_t position, std::uint64_t end)
{
    const auto now = std::chrono::steady_clock::now();
    // Calls that come too early leave m_lastProgress as it is, so the interval counts from the
    // last report sent, or from the start of the run. An end of 0 would divide by zero.
    if (now - m_lastProgress <= std::chrono::milliseconds(1000) || end == 0)
        return;
    m_lastProgress = now;
    m_notifier.P_onProgress(
        static_cast<float>(static_cast<double>(position) * 100.0 / static_cast<double>(end)));
}

} // namespace Application_Exporters
