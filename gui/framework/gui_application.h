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
};
} // namespace Application
