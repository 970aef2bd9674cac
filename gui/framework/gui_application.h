#pragma once

#include <QApplication>

namespace Application
{
// The layer of the GUI's application class chain over the toolkit's application; the GUI's base
// application derives from it.
class CGuiApplication : public QApplication
{
    Q_OBJECT

  public:
    CGuiApplication(int& argc, char** argv);
    ~CGuiApplication() override;

    // Ends the event loop, as the exit command does, when SIGTERM or SIGINT arrives (a session that
    // logs out), so that the program saves and shuts down through its ordinary path.
    void P_quitOnTerminationSignals();

    // Where a dialog opens: centred on the screen that holds its owner window (the dialog's own
    // screen without one), no larger than that screen's free area leaves room for, and wholly on it.
    static void P_placeDialog(QWidget& dialog);

  protected:
    // Closes the start-up splash at once, if it shows.
    void P_closeSplashes();
    // Every dialog is placed as P_placeDialog says whenever it is shown; a message box closes the
    // splash.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
} // namespace Application
