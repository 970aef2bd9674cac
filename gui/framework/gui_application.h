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
};
} // namespace Application
