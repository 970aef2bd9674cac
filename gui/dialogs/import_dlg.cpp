/*
 * Takes an import from the building of its dialog to the end of the converter that does the work.
 * P_open lets the derived kind set its defaults and lay out its items. A start goes through
 * F_prepareRun, which checks the target, asks before overwriting and gets the argument list from
 * the kind. Once the child has ended, P_onRunEnd judges by its exit and by the presence of a
 * result whether to accept the dialog or keep it open. m_targetPath links these steps: first a
 * default, then the checked text, which the creator reads after acceptance.
 */
#include "gui/dialogs/import_dlg.h"

#include "gui/dialogs/export_command.h"
#include "gui/dialogs/import_command.h"
#include "gui/framework/base_config_file.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <filesystem>
#include <unistd.h>

namespace Application_Base_Import
{
namespace fs = std::filesystem;

CImportDlg::CImportDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                       QWidget* parent)
    : CImportDlg(std::vector<std::string>{std::move(input)}, settings, parent)
{
}

// The settings are held by reference and written to by the destructor, so they must outlive the
// dialog.
CImportDlg::CImportDlg(std::vector<std::string> inputs,
                       Application_Base_Configuration::CBaseConfigFile& settings, QWidget* parent)
    : CChildDlg(parent), m_inputs(std::move(inputs)), m_settings(settings),
      m_guiFolder(QCoreApplication::applicationDirPath().toStdString())
{
    setWindowTitle("Import data");
    // The import frame ends itself after a run that made its result; after any other end it stays
    // open with the user's choices, for another try or Cancel.
    F_closeAtEndItem()->setChecked(false);
    F_closeAtEndItem()->hide();
    F_addCancelButton();
}

// The size is stored however the dialog was ended, Cancel included; P_initialize applies it to the
// next one.
CImportDlg::~CImportDlg()
{
    F_importSettings().width->F_setInt(width());
    F_importSettings().height->F_setInt(height());
}

Application_Base_Configuration::CBaseCnfImportDialog& CImportDlg::F_importSettings() const
{
    return *m_settings.importDialog;
}

// These steps call virtual methods, which would not reach the derived kinds from the constructor;
// hence a separate call. P_initialize comes first because the items are filled from the values it
// sets.
void CImportDlg::P_open()
{
    P_initialize();
    P_fillProperties();
    P_endGroups();
    // The name column of every group is as wide as the settings say.
    const int nameWidth = F_importSettings().firstColumnWidth->F_getInt();
    // The search goes through all nested widgets, so the forms inside the groups are found. A row
    // without a label widget is passed over.
    for (QFormLayout* form : findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole); label && label->widget())
                label->widget()->setMinimumWidth(nameWidth);
    P_fitToContent();
}

void CImportDlg::P_initialize()
{
    resize(F_importSettings().width->F_getInt(), F_importSettings().height->F_getInt());
    // With no input the target stays empty, and F_validate refuses to start until one is typed.
    if (!m_inputs.empty())
        m_targetPath = F_getDefaultTarget(m_inputs.front());
}

std::string CImportDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    return F_importTarget(sourcePath, ".qdf");
}

void CImportDlg::P_fillProperties()
{
    QFormLayout* general = F_addGroup("General", "");
    m_source = new QLineEdit(QString::fromStdString(F_sourceText(m_inputs)));
    m_source->setReadOnly(true);
    m_source->setToolTip("File(s) containing the data to be imported.");
    general->addRow("Source", m_source);

    auto* targetRow = new QWidget;
    auto* targetLayout = new QHBoxLayout(targetRow);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    m_target = new QLineEdit(QString::fromStdString(m_targetPath));
    m_target->setToolTip("Destination file.");
    auto* browse = new QToolButton;
    browse->setText("...");
    targetLayout->addWidget(m_target, 1);
    targetLayout->addWidget(browse);
    general->addRow("Target", targetRow);
    connect(browse, &QToolButton::clicked, this,
            [this]
            {
                const QString chosen = QFileDialog::getSaveFileName(this, QString(), m_target->text());
                // A cancelled file dialog returns an empty string, which must not wipe the target
                // already entered.
                if (!chosen.isEmpty())
                    m_target->setText(chosen);
            });
}

QFormLayout* CImportDlg::F_addKindGroup(const QString& title, const QString& description)
{
    m_kindGroup = F_addGroup(title, description);
    return m_kindGroup;
}

// m_targetPath changes only after every check has passed; a refused text stays in the item but is
// not taken over.
bool CImportDlg::F_validate()
{
    if (m_source->text().isEmpty())
        return F_refuse(m_source, "Source file must be specified.");
    const std::string target = m_target->text().trimmed().toStdString();
    if (target.empty())
        return F_refuse(m_target, "Target file must be specified.");
    std::error_code error;
    // A bare name such as "out.qdf" has an empty parent path and is refused; "/data/out.qdf" needs
    // "/data" to be a folder. The error code keeps a failed lookup from throwing: it counts as no
    // folder.
    const fs::path folder = fs::path(target).parent_path();
    if (folder.empty() || !fs::is_directory(folder, error))
        return F_refuse(m_target, "Target folder must exist.");
    // The run replaces its target: it must not be one of the inputs.
    for (const std::string& input : m_inputs)
        if (F_sameFile(input, target))
            return F_refuse(m_target, "The target file must not be a source file.");
    m_targetPath = target;
    return true;
}

bool CImportDlg::F_targetExists(const std::string& target)
{
    std::error_code error;
    return fs::is_regular_file(target, error);
}

std::optional<std::string> CImportDlg::F_program(const Application::CXmlConfigValue& key)
{
    const std::string name = key.F_getString();
    const std::string program = Application_Base_Export::F_programPath(m_guiFolder, name);
    std::error_code error;
    // The regular-file test is needed beside access(), because X_OK also succeeds on a folder that
    // may be entered.
    if (name.empty() || !fs::is_regular_file(program, error) || ::access(program.c_str(), X_OK) != 0)
    {
        P_warn(QString::fromStdString("The converter \"" + name + "\" cannot be found (" + program +
                                      ").\n\nIt is not part of this installation, or its file name in the "
                                      "process settings (\"" +
                                      key.F_getName() + "\") is wrong."));
        return std::nullopt;
    }
    return program;
}

// F_validate has to run first, since it sets the m_targetPath that the overwrite question and the
// arguments use. F_beforeStart runs only when the user has agreed and the arguments exist. An
// empty result at any step cancels the start.
std::optional<std::vector<std::string>> CImportDlg::F_prepareRun(std::vector<std::string>& files)
{
    if (!F_validate())
        return std::nullopt;
    if (F_targetExists(m_targetPath) &&
        !F_confirm("The target file already exists, this file will be overwritten.", false))
        return std::nullopt;
    std::optional<std::vector<std::string>> arguments = F_getArguments();
    if (!arguments || !F_beforeStart())
        return std::nullopt;
    files = F_outputFiles();
    m_outcome = E_outcome::none;
    return arguments;
}

void CImportDlg::P_onRunEnd(const S_childEnd& end)
{
    // Cleared before P_afterEnd, which is where a kind may set it again through P_setEndReported.
    m_endReported = false;
    // Must precede F_resultExists: a kind may load its result here, as the raw-log dialog does,
    // whose result is the report it has read.
    P_afterEnd(end);
    const bool kept = end.F_incomplete() && F_keepsIncompleteOutput();
    // Tested before the stop count, so a run that still ended well with its result is accepted
    // even if a stop was asked for.
    if ((end.F_succeeded() || kept) && F_resultExists())
    {
        if (kept)
            P_warn("The import went to its end, but part of its input could not be read: the output holds "
                   "the rest. Please check the output panel for the data lost.");
        m_outcome = E_outcome::succeeded;
        accept();
        return;
    }
    // A run that did not end with its output leaves the earlier file of the target as it was.
    const bool earlier = !F_keptEarlierOutputs().empty();
    if (F_stopCount() > 0)
    {
        m_outcome = E_outcome::stopped;
        P_warn(earlier ? "The import was stopped before its end: its output was discarded, the earlier file "
                         "is kept."
                       : "The import was stopped before its end: its output was discarded.");
    }
    else
    {
        m_outcome = E_outcome::failed;
        // The cases go from clean end without output, through input read but wholly refused, to
        // plain failure. Nothing is said when the kind has already given its own reason.
        if (!m_endReported)
            P_warn(end.F_succeeded() || kept
                       ? "The converter ended without writing its output. Please check the output "
                         "panel for more details."
                   : end.F_incomplete()
                       ? (earlier ? "The converter read its whole input and accepted none of it: the earlier "
                                    "file is kept. Please check the output panel for the reasons."
                                  : "The converter read its whole input and accepted none of it. Please "
                                    "check the output panel for the reasons.")
                   : earlier ? "The import failed: the earlier file is kept. Please check the output panel "
                               "for more details."
                             : "The import failed. Please check the output panel for more details.");
    }
    P_announceKeptEarlier();
    // The dialog stays open with the choices as they were, to change them and start again.
}

} // namespace Application_Base_Import
