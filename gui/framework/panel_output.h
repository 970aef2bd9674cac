#pragma once

#include "gui/framework/auto_hide_panes.h"

#include <string>

class QAction;
class QToolBar;

namespace Tools_Controls_Scintilla
{
class CScintillaCtrl;
}

namespace Application_Base
{
// The docking pane in which the GUI writes the messages of the programs it runs: a read-only text
// under a tool bar with clear and save.
class CPanelOutput : public Tools_Application::CDockingPane
{
    Q_OBJECT

  public:
    explicit CPanelOutput(QWidget* parent = nullptr);

    // Appends at the end and keeps the last line in view; the user cannot type into the pane.
    void P_appendText(const std::string& text);
    void P_clear();
    // Writes the whole text to the file; false with the reason when it cannot be written.
    bool F_saveTo(const std::string& path, std::string& error) const;

    Tools_Controls_Scintilla::CScintillaCtrl& F_getTextControl() const { return *m_text; }
    QAction* F_getClearAction() const { return m_clear; }
    QAction* F_getSaveAction() const { return m_save; }
    QAction* F_getCopyAction() const { return m_copy; }

  private:
    void P_save();

    QToolBar* m_toolBar;
    Tools_Controls_Scintilla::CScintillaCtrl* m_text;
    QAction* m_clear;
    QAction* m_save;
    QAction* m_copy;
};
} // namespace Application_Base
