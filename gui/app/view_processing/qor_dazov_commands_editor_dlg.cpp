/*
 * Shows a modal plain-text editor for a block of commands and hands back the edited text only when
 * the user accepts. The constructor stores the text and P_build creates the widgets, then takes
 * size, font and help document from the settings, or from built-in defaults when there are none.
 * Child widgets are placed by hand in P_layout, which runs again on each resize. Closing goes
 * through done(), which writes the window size back to the same settings object that P_build read.
 */
#include "gui/app/view_processing/qor_dazov_commands_editor_dlg.h"

#include "gui/app/cormal_ins_application.h"
#include "gui/framework/cormal_ins_config_file.h"
#include "gui/framework/dialogs/message_box_title.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace Application_CormalIns
{
namespace
{
using Application_CormalIns_Configuration::CCormalInsCnfDazovCommandsEditor;

constexpr int c_margin = 7;
constexpr int c_defaultWidth = 602;
constexpr int c_defaultHeight = 458;
constexpr const char* c_defaultFace = "Consolas";
constexpr const char* c_defaultHelp = "Doc/DAZOV-v1.1.0 Command Line Interface Reference Guide.pdf";

// Returns null when the running application is not a CCormalInsApplication or has no settings yet;
// the dialog then works with its defaults and stores nothing.
CCormalInsCnfDazovCommandsEditor* F_applicationSettings()
{
    auto* application =
        dynamic_cast<CCormalInsApplication*>(Application_Base::CBaseApplication::F_getInstance());
    if (application == nullptr || application->F_getCormalInsSettings() == nullptr)
        return nullptr;
    return application->F_getCormalInsSettings()->dazovCommandsEditor;
}

std::string F_applicationFolder()
{
    const auto* application = Application_Base::CBaseApplication::F_getInstance();
    return application != nullptr ? application->F_getProgramFolder() : std::string();
}
} // namespace

CDazovCommandsEditorDlg::CDazovCommandsEditorDlg(const std::string& text, QWidget* parent)
    : CDazovCommandsEditorDlg(text, parent, F_applicationSettings(), F_applicationFolder())
{
}

// The settings pointer may be null. Otherwise it is used again in done(), so the object must
// outlive the dialog.
CDazovCommandsEditorDlg::CDazovCommandsEditorDlg(const std::string& text, QWidget* parent,
                                                 CCormalInsCnfDazovCommandsEditor* settings,
                                                 std::string programFolder)
    : QDialog(parent), m_settings(settings), m_programFolder(std::move(programFolder)), m_text(text)
{
    P_build();
}

void CDazovCommandsEditorDlg::P_build()
{
    setWindowTitle(QString::fromUtf8(c_caption));
    setModal(true);

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("commandsEdit"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setPlainText(QString::fromStdString(m_text));
    m_help = new QPushButton(QStringLiteral("Online help"), this);
    m_help->setObjectName(QStringLiteral("onlineHelpButton"));
    m_help->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // Return belongs to the text: no button is the default one.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { P_onHelp(); });

    int width = c_defaultWidth;
    int height = c_defaultHeight;
    std::string face = c_defaultFace;
    std::string help = c_defaultHelp;
    // The section's members are dereferenced unchecked, so a non-null section must have all four
    // of them set.
    if (m_settings != nullptr)
    {
        width = m_settings->width->F_getInt();
        height = m_settings->height->F_getInt();
        face = m_settings->font->F_getString();
        help = m_settings->helpFileName->F_getString();
    }
    // One bad dimension discards both: a stored 800 x 0 opens as 602 x 458, not 800 x 458.
    if (width <= 0 || height <= 0)
    {
        width = c_defaultWidth;
        height = c_defaultHeight;
    }
    resize(width, height);

    if (face.size() > c_maxFaceLength)
        face.resize(c_maxFaceLength);
    // A fixed-pitch face at the size and style of the menu font.
    const QFont menu = QApplication::font("QMenu");
    QFont font(QString::fromStdString(face));
    // The hint steers Qt to a typewriter-like substitute when the configured face is not
    // installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A QFont is sized in points or in pixels and reports -1 for the other, so the unit the menu
    // font uses is the one copied.
    if (menu.pointSizeF() > 0)
        font.setPointSizeF(menu.pointSizeF());
    else if (menu.pixelSize() > 0)
        font.setPixelSize(menu.pixelSize());
    font.setWeight(menu.weight());
    font.setItalic(menu.italic());
    m_edit->setFont(font);

    // A relative help name is resolved against the program folder, not the current directory; an
    // absolute one is kept as it is.
    std::filesystem::path path(help);
    if (!help.empty() && path.is_relative() && !m_programFolder.empty())
        path = std::filesystem::path(m_programFolder) / path;
    std::error_code code;
    // The weak form accepts a path whose last parts do not exist. With the error code it reports
    // failure without throwing, and the path is then only normalised as text.
    const auto canonical = std::filesystem::weakly_canonical(path, code);
    m_helpPath = (code ? path.lexically_normal() : canonical).string();
    m_help->setEnabled(!help.empty() && std::filesystem::is_regular_file(m_helpPath, code));

    P_layout();
}

// Runs on every show: the caret goes to the end of the text, ready for appending commands.
void CDazovCommandsEditorDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
    QTextCursor cursor = m_edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void CDazovCommandsEditorDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    P_layout();
}

void CDazovCommandsEditorDlg::P_layout()
{
    // A resize event can only be laid out once the widgets exist.
    if (m_edit == nullptr)
        return;
    const QSize button = m_ok->sizeHint().expandedTo(m_cancel->sizeHint()).expandedTo(m_help->sizeHint());
    // With a 602 x 458 window and buttons 24 high, buttonTop is 458 - 7 - 24 = 427 and the editor
    // is 588 x 413, ending 7 pixels above the buttons. The max() calls keep a tiny window from
    // giving negative sizes.
    const int buttonTop = height() - c_margin - button.height();
    m_edit->setGeometry(c_margin, c_margin, std::max(0, width() - 2 * c_margin),
                        std::max(0, buttonTop - 2 * c_margin));
    m_help->setGeometry(c_margin, buttonTop, m_help->sizeHint().width(), button.height());
    const int cancelLeft = width() - c_margin - button.width();
    m_cancel->setGeometry(cancelLeft, buttonTop, button.width(), button.height());
    m_ok->setGeometry(cancelLeft - c_margin - button.width(), buttonTop, button.width(), button.height());
    update();
}

void CDazovCommandsEditorDlg::P_onHelp()
{
    std::error_code code;
    // The button was enabled from a check made at construction; the file may have gone since, and
    // then the click does nothing.
    if (!std::filesystem::is_regular_file(m_helpPath, code))
        return;
    if (!F_openDocument(m_helpPath))
        P_showWarning(c_helpFailed);
}

bool CDazovCommandsEditorDlg::F_openDocument(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void CDazovCommandsEditorDlg::P_showWarning(const std::string& text)
{
    QMessageBox::warning(this, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                         QString::fromStdString(text));
}

// OK, Cancel and Escape all end here, so the size is remembered even on cancel, while m_text keeps
// its earlier value unless the result is Accepted.
void CDazovCommandsEditorDlg::done(int result)
{
    if (m_settings != nullptr)
    {
        m_settings->width->F_setInt(width());
        m_settings->height->F_setInt(height());
    }
    if (result == QDialog::Accepted)
        m_text = m_edit->toPlainText().toStdString();
    QDialog::done(result);
}
} // namespace Application_CormalIns
