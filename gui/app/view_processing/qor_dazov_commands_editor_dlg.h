#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace Application_CormalIns_Configuration
{
class CCormalInsCnfDazovCommandsEditor;
}

namespace Application_CormalIns
{
// The editor of the GNSS engine's additional commands: a plain multi-line text with a link to the
// engine's command reference. Its size is kept in the settings from one opening to the next.
class CDazovCommandsEditorDlg : public QDialog
{
    Q_OBJECT

  public:
    static constexpr const char* c_caption = "DAZOV Commands editor";
    static constexpr const char* c_helpFailed = "Error while opening the online help.\n\nPlease check that "
                                                "Adobe reader is installed on your workstation.";
    // The longest font face name taken from the settings.
    static constexpr std::size_t c_maxFaceLength = 31;

    // The settings and the program folder come from the running application; without one, the
    // defaults are used and nothing is stored.
    CDazovCommandsEditorDlg(const std::string& text, QWidget* parent);
    CDazovCommandsEditorDlg(const std::string& text, QWidget* parent,
                            Application_CormalIns_Configuration::CCormalInsCnfDazovCommandsEditor* settings,
                            std::string programFolder);

    // The edited text; on OK, the text of the editor.
    const std::string& F_getText() const { return m_text; }
    // The reference guide's path: the setting, joined to the program folder when relative.
    const std::string& F_getHelpPath() const { return m_helpPath; }

    QPlainTextEdit* F_getEdit() const { return m_edit; }
    QPushButton* F_getHelpButton() const { return m_help; }

    void done(int result) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Opens the reference guide with the desktop's viewer; false when that failed. Tests replace it.
    virtual bool F_openDocument(const std::string& path);
    virtual void P_showWarning(const std::string& text);

  private:
    void P_build();
    void P_layout();
    void P_onHelp();

    Application_CormalIns_Configuration::CCormalInsCnfDazovCommandsEditor* m_settings;
    std::string m_programFolder;
    std::string m_text;
    std::string m_helpPath;
    QPlainTextEdit* m_edit = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
} // namespace Application_CormalIns
