/*
 * Keeps a document window's title in step with the sheet its view shows, and turns the rename
 * command and the closing of the window into changes of the project. The sheet is looked up
 * through the document by the view widget at each use, so no sheet pointer is kept between calls.
 * A title hint from the document makes the frame read its title again.
 */
#include "gui/framework/base_sheet_child_frame.h"

#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_document.h"
#include "gui/framework/dialogs/base_window_title_dlg.h"
#include "gui/framework/queries/update_hints.h"

namespace Application_Base
{
CBaseSheetChildFrame::CBaseSheetChildFrame(CBaseDocument* document, QWidget* view, QWidget* parent)
    : CBaseProjectChildFrame(document, view, parent), m_baseDocument(document)
{
    // The frame is the context object of the connection, so Qt drops the connection with the frame
    // and the lambda cannot run on a destroyed one. The hint's object is ignored: the frame
    // rereads its own title whichever sheet was renamed.
    if (m_baseDocument != nullptr)
        connect(m_baseDocument, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void*)
                {
                    if (hint == Application_Base::E_hintSheetTitle)
                        P_refreshTitle();
                });
    P_refreshTitle();
}

Business_Graphics::C1DGraphicSheet* CBaseSheetChildFrame::F_getTimeSheet() const
{
    return m_baseDocument != nullptr ? m_baseDocument->F_getViewTimeSheet(widget()) : nullptr;
}

Business_Plan::CPlanSheet* CBaseSheetChildFrame::F_getPlanSheet() const
{
    return m_baseDocument != nullptr ? m_baseDocument->F_getViewPlanSheet(widget()) : nullptr;
}

void CBaseSheetChildFrame::P_refreshTitle()
{
    QString title;
    if (const Business_Graphics::C1DGraphicSheet* sheet = F_getTimeSheet())
        title = QString::fromStdString(sheet->F_getTitle());
    else if (const Business_Plan::CPlanSheet* sheet = F_getPlanSheet())
        title = QString::fromStdString(sheet->F_getTitle());
    else if (m_baseDocument != nullptr)
        title = m_baseDocument->objectName();
    // A hint for another sheet's title ends up here too; the comparison then leaves the window
    // untouched.
    if (title != windowTitle())
        setWindowTitle(title);
}

// The string is both the dialog's first text and its result. It is written on OK alone, so Cancel
// leaves the caller's title as it was.
bool CBaseSheetChildFrame::F_askTitle(std::string& title)
{
    CBaseWindowTitleDlg dialog(this);
    dialog.m_title = title;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    title = dialog.m_title;
    return true;
}

void CBaseSheetChildFrame::P_onChangeTitle()
{
    Business_Graphics::C1DGraphicSheet* timeSheet = F_getTimeSheet();
    Business_Plan::CPlanSheet* planSheet = timeSheet == nullptr ? F_getPlanSheet() : nullptr;
    if (timeSheet == nullptr && planSheet == nullptr)
        return;
    std::string title = timeSheet != nullptr ? timeSheet->F_getTitle() : planSheet->F_getTitle();
    if (!F_askTitle(title))
        return;
    // Both lookups give none without a document, so a sheet found above proves that m_baseDocument
    // is set.
    if (timeSheet != nullptr)
        m_baseDocument->P_changeSheet(timeSheet, title);
    else
        m_baseDocument->P_changeSheet(planSheet, title);
    P_refreshTitle();
}

bool CBaseSheetChildFrame::F_onCommand(int command)
{
    if (command != c_commandChangeTitle)
        return false;
    // The command counts as handled even when the view has no sheet or the dialog is cancelled.
    P_onChangeTitle();
    return true;
}

bool CBaseSheetChildFrame::F_getCommandState(int command, bool& enabled, bool& checked) const
{
    if (command != c_commandChangeTitle)
        return false;
    // The same condition under which P_onChangeTitle goes on to its dialog; keep the two in step.
    enabled = F_getTimeSheet() != nullptr || F_getPlanSheet() != nullptr;
    checked = false;
    return true;
}

void CBaseSheetChildFrame::P_onClosing(bool lastFrame)
{
    // The last frame keeps its sheet: the project is saved with it.
    if (lastFrame || m_baseDocument == nullptr)
        return;
    bool anotherSheetFrame = false;
    // qobject_cast gives null for a frame of another class, so siblings that show no sheet do not
    // count as another sheet frame.
    for (const CPanelChildFrameWnd* frame : F_getSiblingFrames())
        anotherSheetFrame = anotherSheetFrame || qobject_cast<const CBaseSheetChildFrame*>(frame) != nullptr;
    if (!anotherSheetFrame)
        return;
    if (Business_Graphics::C1DGraphicSheet* sheet = F_getTimeSheet())
        m_baseDocument->P_removeGraphicSheet(sheet);
    else if (Business_Plan::CPlanSheet* sheet = F_getPlanSheet())
        m_baseDocument->P_removePlanSheet(sheet);
}
} // namespace Application_Base
