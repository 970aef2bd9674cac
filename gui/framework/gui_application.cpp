/*
 * Sets up the application object, places dialogs as they open and turns termination signals into
 * an orderly quit. The object filters its own events, which in Qt lets it see those of the other
 * GUI-thread objects before they do; eventFilter uses this to place dialogs and close splashes.
 * Signals take another path: the handler writes to a pipe, and a socket notifier on its read end
 * calls quit from the event loop.
 */
#include "gui/framework/gui_application.h"

#include "gui/framework/command_icons.h"
#include "gui/framework/dialogs/message_box_dialog.h"
#include "gui/framework/dialogs/wheel_focus_guard.h"
#include "gui/framework/splash_wnd.h"

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Application
{
namespace
{
// The signal handler only writes one byte; the event loop reads it on the GUI thread.
int g_signalPipe[2] = {-1, -1};

// Limited to write, which may be called from a signal handler. If the pipe is full the write fails
// at once, which loses nothing: unread bytes already stand for a request to quit.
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
    Tools_Application::P_setUpIconTheme();
    installEventFilter(this);
}

CGuiApplication::~CGuiApplication() = default;

namespace
{
// What the window manager's title bar and borders take around a window, roughly.
constexpr int c_decorationWidth = 16;
constexpr int c_decorationHeight = 48;
} // namespace

void CGuiApplication::P_placeDialog(QWidget& dialog)
{
    const QWidget* owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : dialog.screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QSize room(std::max(1, available.width() - c_decorationWidth),
                     std::max(1, available.height() - c_decorationHeight));
    // The minimum size wins over the room, so a dialog with a large minimum may still exceed it.
    // On a free area of 1920 by 1040 at the origin the room is 1904 by 992; a dialog of 2000 by
    // 1100 with a small minimum shrinks to that and is moved to 8, 24.
    const QSize size = dialog.size().boundedTo(room).expandedTo(dialog.minimumSize());
    if (size != dialog.size())
        dialog.resize(size);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    // The title bar stays on the screen when the dialog is taller than the room.
    const int left = std::clamp(placed.left(), available.left(),
                                std::max(available.left(), available.right() - size.width()));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int top =
        std::clamp(placed.top(), available.top() + c_decorationHeight / 2,
                   std::max(available.top() + c_decorationHeight / 2, available.bottom() - size.height()));
    dialog.move(left, top);
}

bool CGuiApplication::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; skipping them keeps the dialog where the user put it.
    if (event->type() == QEvent::Show && !event->spontaneous())
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && dialog->isWindow())
            P_placeDialog(*dialog);
        // A message is read at once: the splash, kept in front of everything else, gives way to it.
        if (qobject_cast<QMessageBox*>(watched) != nullptr ||
            dynamic_cast<Application_Base::CMessageBoxDialog*>(watched) != nullptr)
            P_closeSplashes();
    }
    return QApplication::eventFilter(watched, event);
}

void CGuiApplication::P_closeSplashes()
{
    for (QWidget* window : topLevelWidgets())
    {
        auto* splash = qobject_cast<Tools_Application::CSplashWnd*>(window);
        if (splash == nullptr || !splash->isVisible())
            continue;
        // Closed without raising the main window over the message.
        splash->P_setMainWindow(nullptr);
        splash->close();
    }
}

void CGuiApplication::P_quitOnTerminationSignals()
{
    // A read end that is already open means an earlier call did the setup. If the pipe cannot be
    // made, no handler is installed and the signals keep their former effect.
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this,
            [](QSocketDescriptor descriptor)
            {
                char byte = 0;
                // Empties the pipe, or the notifier would fire again for the bytes left over. The
                // read end does not block, so the loop ends when nothing is left.
                while (::read(static_cast<int>(descriptor), &byte, 1) > 0)
                {
                }
                QCoreApplication::quit();
            });
    // Installed last, so that the handler finds an open pipe and a notifier listening to it.
    struct sigaction action = {};
    action.sa_handler = F_onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
} // namespace Application
