#include "gui/framework/gui_application.h"

namespace Application
{
CGuiApplication::CGuiApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Morvane"));
    setApplicationName(QStringLiteral("CormalIns"));
}

CGuiApplication::~CGuiApplication() = default;
} // namespace Application
