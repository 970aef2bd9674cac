#include "decoder/pelkor_decode_worker_thread.h"

#include "console/console_app.h"
#include "decoder/program_path.h"

namespace Application_PelkorDecode
{

CPelkorDecodeWorkerThread::CPelkorDecodeWorkerThread(TNotification& notifier) : m_notifier(notifier) {}

CPelkorDecodeWorkerThread::~CPelkorDecodeWorkerThread()
{
    P_stopAndJoin();
}

std::string CPelkorDecodeWorkerThread::F_getSettingsPath() const
{
    const std::string program = F_getProgramPath();
    return program.empty() ? std::string() : program + ".conf.xml";
}

bool CPelkorDecodeWorkerThread::InitInstance()
{
    m_settings = std::make_unique<TSettings>();
    const std::string path = F_getSettingsPath();
    if (!path.empty())
        m_settings->F_load(path);
    return true;
}

bool CPelkorDecodeWorkerThread::F_start()
{
    if (F_isRunning())
        return false;
    m_stopEvent.P_reset();
    return CThread::F_start();
}

bool CPelkorDecodeWorkerThread::F_stop()
{
    return CThread::F_stop();
}

void CPelkorDecodeWorkerThread::P_sendMessage(int level, uint32_t id, const TMessageInserts& inserts)
{
    m_notifier.P_onMessage(level, F_formatMessage(id, inserts));
}

E_decodingResult CPelkorDecodeWorkerThread::F_decode()
{
    P_sendMessage(E_error, MessageId::featureNotImplemented, {"decoding worker"});
    return E_decodingResult::failed;
}

int CPelkorDecodeWorkerThread::Run()
{
    E_decodingResult result = E_decodingResult::failed;
    try
    {
        result = F_decode();
    }
    catch (const std::exception& exception)
    {
        m_notifier.P_onMessage(E_error, exception.what());
    }
    catch (...)
    {
        m_notifier.P_onMessage(E_error, "unexpected error");
    }
    m_settings.reset();
    m_runResult = result;
    m_notifier.P_onProgress(100.0F);
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
    return 0;
}

} // namespace Application_PelkorDecode
