#include "gui/framework/gui_application.h"

#include "gui/framework/dialogs/wheel_focus_guard.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Application
{
namespace
{
// The signal handler only writes one byte; the event loop reads it on the GUI thread.
int g_signalPipe[2] = {-1, -1};

void F_onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}
} // namespace

CGuiApplication::CGuiApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Morvane"));
    setApplicationName(QStringLiteral("CormalIns"));
    Tools_Controls::P_installWheelFocusGuard();
}

CGuiApplication::~CGuiApplication() = default;

void CGuiApplication::P_quitOnTerminationSignals()
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this,
            [](QSocketDescriptor descriptor)
            {
                char byte = 0;
                while (::read(static_cast<int>(descriptor), &byte, 1) > 0)
                {
                }
                QCoreApplication::quit();
            });
    struct sigaction action = {};
    action.sa_handler = F_onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
} // namespace Application
