#pragma once

#include "gui/framework/panel_frames.h"

#include <string>

namespace Application_Base_Configuration
{
class CBaseConfigFile;
}

namespace Application_Base
{
class CPanelOutput;

// The main window of a project application: panes with views, the output pane and the
// appearance chosen in the settings.
class CBaseProjectMainFrame : public Tools_Application::CPanelMainFrameWnd
{
    Q_OBJECT

  public:
    // settings may be none (defaults then apply); when given it must outlive the frame.
    explicit CBaseProjectMainFrame(Application_Base_Configuration::CBaseConfigFile* settings,
                                   QWidget* parent = nullptr);

    void P_appendOutputText(const std::string& text);
    CPanelOutput& F_getOutputPane() const { return *m_output; }
    // 0 standard, 1 blue, 2 black, 3 silver, 4 aqua.
    unsigned F_getAppearance() const { return m_appearance; }
    // Applies the style and stores it in the settings.
    void P_setAppearance(unsigned appearance);

  private:
    Application_Base_Configuration::CBaseConfigFile* m_settings;
    CPanelOutput* m_output;
    unsigned m_appearance = 4;
};
} // namespace Application_Base
