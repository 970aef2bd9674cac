/*
 * Wraps a Scintilla text control in a docking pane that code can write to but the user cannot. The
 * text control is the only store of the messages: appending and clearing change it directly, and
 * saving reads the whole text back from it. The Save button goes through P_save, which asks for a
 * path and reports a failure, while F_saveTo does the writing without any dialog and can be called
 * on its own.
 */
#include "gui/framework/panel_output.h"

#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/scintilla_ctrl.h"

#include <QAction>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Application_Base
{
namespace
{
constexpr const char* c_textSaveFilter = "Text file (*.txt);;Log file (*.log);;All files (*)";
}

CPanelOutput::CPanelOutput(QWidget* parent)
    : CDockingPane(QStringLiteral("Output"), parent), m_toolBar(new QToolBar),
      m_text(new Tools_Controls_Scintilla::CScintillaCtrl)
{
    // QMainWindow::saveState and restoreState identify a dock by its object name, so changing this
    // string loses the pane's place in layouts already stored.
    setObjectName(QStringLiteral("outputPane"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_clear = m_toolBar->addAction(QStringLiteral("Clear"), this, &CPanelOutput::P_clear);
    m_save = m_toolBar->addAction(QStringLiteral("Save"), this, &CPanelOutput::P_save);
    m_copy = new QAction(QStringLiteral("Copy"), this);
    m_copy->setShortcut(QKeySequence::Copy);
    // Starts disabled because nothing is selected yet; copyAvailable then switches it with the
    // selection.
    m_copy->setEnabled(false);
    connect(m_copy, &QAction::triggered, m_text, &QsciScintilla::copy);
    connect(m_text, &QsciScintilla::copyAvailable, m_copy, &QAction::setEnabled);
    // Copy has no tool bar button, and a shortcut works only once its action belongs to a widget.
    m_text->addAction(m_copy);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_text);
    P_setContent(content);

    m_text->P_setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString());
    m_text->setReadOnly(true);
    m_text->setTabWidth(4);
    setFocusProxy(m_text);
}

void CPanelOutput::P_appendText(const std::string& text)
{
    // Scintilla refuses changes made by code too while it is read-only, so the lock is lifted just
    // for the append.
    m_text->setReadOnly(false);
    m_text->P_appendText(text);
    m_text->setReadOnly(true);
    const int lines = m_text->lines();
    m_text->setCursorPosition(lines > 0 ? lines - 1 : 0, 0);
    m_text->ensureLineVisible(lines > 0 ? lines - 1 : 0);
}

void CPanelOutput::P_clear()
{
    m_text->setReadOnly(false);
    m_text->P_clearText();
    m_text->setReadOnly(true);
}

bool CPanelOutput::F_saveTo(const std::string& path, std::string& error) const
{
    const std::string text = m_text->F_getText();
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (file == nullptr)
    {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept before fclose, which may overwrite errno. The file is closed even after a short write,
    // and a failing close counts as a failed save since buffered data may reach the disk only
    // then.
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        error = std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}

void CPanelOutput::P_save()
{
    QString selected;
    QString path = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                QString::fromLatin1(c_textSaveFilter), &selected);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    std::string error;
    if (!F_saveTo(path.toStdString(), error))
        QMessageBox::warning(this, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                             QString::fromStdString(path.toStdString() + ": " + error));
}
} // namespace Application_Base
