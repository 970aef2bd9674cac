#pragma once

#include "gui/framework/panel_frames.h"

#include <string>

namespace Business_Graphics
{
class C1DGraphicSheet;
}
namespace Business_Plan
{
class CPlanSheet;
}

namespace Application_Base
{
class CBaseDocument;

// The child frame of a project document.
class CBaseProjectChildFrame : public Tools_Application::CPanelChildFrameWnd
{
    Q_OBJECT

  public:
    using CPanelChildFrameWnd::CPanelChildFrameWnd;
};

// The frame of one time-plot or plan sheet: it carries the sheet's title, and closing it while
// another sheet frame of the document stays removes its sheet from the project.
class CBaseSheetChildFrame : public CBaseProjectChildFrame, public Tools_Application::ICommandTarget
{
    Q_OBJECT

  public:
    static constexpr int c_commandChangeTitle = 35612;

    CBaseSheetChildFrame(CBaseDocument* document, QWidget* view, QWidget* parent = nullptr);

    // The sheet the frame's view is bound to, or none.
    Business_Graphics::C1DGraphicSheet* F_getTimeSheet() const;
    Business_Plan::CPlanSheet* F_getPlanSheet() const;
    // The sheet's title, or the document's when the view has no sheet.
    void P_refreshTitle();
    // 35612: the window-title dialog on the sheet's title; OK renames the sheet.
    void P_onChangeTitle();

    bool F_onCommand(int command) override;
    bool F_getCommandState(int command, bool& enabled, bool& checked) const override;

  protected:
    void P_onClosing(bool lastFrame) override;
    // Runs the window-title dialog; false on Cancel. Tests replace it.
    virtual bool F_askTitle(std::string& title);

  private:
    CBaseDocument* m_baseDocument;
};
} // namespace Application_Base
