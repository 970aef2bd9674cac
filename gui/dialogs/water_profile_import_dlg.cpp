/*
 * Builds the settings group for importing a water profile, checks the entries and turns them into
 * the argument vector of the import program. The combo box and m_optionPaths run in parallel:
 * option 0 opens the definition editor, option 1 is a path of the user's own, and the later ones
 * are registered definitions. F_validate copies the widgets into members, and F_beforeStart and
 * F_getArguments work from those members, so a successful validation has to come first.
 * F_beforeStart offers to register a definition that the settings do not know yet.
 */
#include "gui/dialogs/water_profile_import_dlg.h"

#include "foundation/latitude_longitude_adaptor.h"
#include "gui/dialogs/export_command.h"
#include "gui/dialogs/import_command.h"
#include "gui/dialogs/water_profile_editor_dlg.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/dialogs/base_template_definition_dlg.h"
#include "gui/framework/dialogs/message_box_title.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

#include <filesystem>

namespace Application_Base_Import
{
namespace
{
// These two texts double as reserved labels: options are looked up by their text, so
// F_registerDefinition refuses both.
constexpr const char* c_wizardOption = "Definition file wizard...";
constexpr const char* c_userOption = "User defined";
} // namespace

CImportWaterProfileDlg::CImportWaterProfileDlg(std::string input,
                                               Application_Base_Configuration::CBaseConfigFile& settings,
                                               QWidget* parent)
    : CImportDlg(std::move(input), settings, parent)
{
    // Set up like the adaptor in F_getArguments, so that the date is read and handed on in the
    // same form.
    m_dateAdaptor.P_initIso(3);
}

std::string CImportWaterProfileDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    return F_importTarget(sourcePath, ".db");
}

// The result is a position in the settings' list, or -1, and not an option of the combo box, which
// starts with two fixed entries and leaves out repeated labels.
int CImportWaterProfileDlg::F_findRegisteredDefinition(const std::string& path) const
{
    return Application_Base_Configuration::F_findWaterProfileDefinition(*F_settings().waterProfileDefinitions,
                                                                        path, F_guiFolder());
}

bool CImportWaterProfileDlg::F_addOption(const std::string& label, const std::string& path)
{
    // A label already offered (the two fixed options included) is not offered twice, and its path
    // is not taken either, so that the option paths stay in step with the options.
    if (m_definition->findText(QString::fromStdString(label)) >= 0)
        return false;
    // Both lists grow together: the first label added after the two fixed options becomes option
    // 2, with its path in m_optionPaths[2].
    m_definition->addItem(QString::fromStdString(label));
    m_optionPaths.push_back(path);
    return true;
}

void CImportWaterProfileDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    QFormLayout* group =
        F_addKindGroup("Water profile import", "Settings for the import of water profile files.");
    m_definition = new QComboBox;
    m_definition->setToolTip("Select the definition file to be used to do the conversion.");
    m_definition->addItems({c_wizardOption, c_userOption});
    // Placeholders for the two fixed options. Entry 1 later holds the user's own path; entry 0
    // stays empty.
    m_optionPaths = {std::string(), std::string()};
    m_selected = -1;
    const auto& definitions = *F_settings().waterProfileDefinitions;
    for (std::size_t i = 0; i < definitions.F_getCount(); ++i)
    {
        const auto& entry = definitions.F_getItem(i);
        const std::string label =
            Application_Base_Configuration::F_getDefinitionLabel(entry.label->F_getString(), i, true);
        const std::string path =
            Application_Base_Configuration::F_getDefinitionPath(entry.path->F_getString(), F_guiFolder());
        // F_addOption comes first in the condition so that the option is added even when no
        // definition was chosen before. The new option is the last one, hence count() - 1. A
        // definition whose label was already offered cannot be selected here.
        if (F_addOption(label, path) && !m_definitionPath.empty() &&
            F_findRegisteredDefinition(m_definitionPath) == static_cast<int>(i))
            m_selected = m_definition->count() - 1;
    }
    // No offered option stands for the earlier definition, so its path, which may be empty, goes
    // to "User defined".
    if (m_selected == -1)
    {
        m_selected = 1;
        m_optionPaths[1] = m_definitionPath;
    }
    m_definition->setCurrentIndex(m_selected);
    group->addRow("Definition", m_definition);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_path = new QLineEdit(QString::fromStdString(m_optionPaths[static_cast<std::size_t>(m_selected)]));
    m_path->setToolTip("Path to the definition file.");
    // The path of a registered definition is shown but not editable.
    m_path->setEnabled(m_selected == 1);
    auto* browse = new QToolButton;
    browse->setText("...");
    layout->addWidget(m_path, 1);
    layout->addWidget(browse);
    group->addRow("Path", row);
    connect(browse, &QToolButton::clicked, this,
            [this]
            {
                // The button stays enabled for registered definitions, so the click itself has to
                // be ignored.
                if (!m_path->isEnabled())
                    return;
                const QString chosen = QFileDialog::getOpenFileName(
                    this, QString(), m_path->text(),
                    "Water Profile Definition files (*.wpd);;Xml files (*.xml);;All files (*)");
                if (!chosen.isEmpty())
                {
                    m_path->setText(chosen);
                    // setText does not emit textEdited, so the handler below would miss this path;
                    // it is stored here.
                    m_optionPaths[1] = chosen.toStdString();
                }
            });
    // textEdited reports typing only. Showing a registered path with setText therefore does not
    // overwrite the user's own path in entry 1.
    connect(m_path, &QLineEdit::textEdited, this,
            [this](const QString& text)
            {
                if (m_definition->currentIndex() == 1)
                    m_optionPaths[1] = text.toStdString();
            });

    m_label = new QLineEdit;
    m_label->setToolTip("User defined label to identify the profile");
    group->addRow("Label", m_label);
    m_date = new QLineEdit;
    m_date->setToolTip("Validity date and time of this profile");
    group->addRow("Date time", m_date);
    m_latitude = new QLineEdit;
    m_latitude->setToolTip("Geographical latitude of the profile (WGS84)");
    group->addRow("Latitude", m_latitude);
    m_longitude = new QLineEdit;
    m_longitude->setToolTip("Geographical longitudde of the profile (WGS84)");
    group->addRow("Longitude", m_longitude);
    // Connected last: adding the first items makes option 0 current, which would otherwise open
    // the editor in the middle of the build, before m_path exists.
    connect(m_definition, &QComboBox::currentIndexChanged, this,
            &CImportWaterProfileDlg::P_onDefinitionChanged);
}

void CImportWaterProfileDlg::P_onDefinitionChanged(int index)
{
    // Coming back to option 1 brings back the user's last path, because entry 1 keeps it while
    // another option is shown.
    if (index >= 1 && static_cast<std::size_t>(index) < m_optionPaths.size())
        m_path->setText(QString::fromStdString(m_optionPaths[static_cast<std::size_t>(index)]));
    else if (index == 0)
    {
        // Blocks until the editor is closed. The editor starts from the path of the option chosen
        // before, as m_path has not changed yet, and previews the first input. If it ends without
        // a path, the choice becomes "User defined" with an empty path.
        const std::string edited = F_runEditor(F_inputs().front(), m_path->text().toStdString());
        const int registered = edited.empty() ? -1 : F_findRegisteredDefinition(edited);
        // Changing the index below would call this method again; with the signal blocked, the path
        // row is updated by hand instead.
        QSignalBlocker blocker(m_definition);
        // A registered definition is chosen by its option (when it is offered), any other as the user's.
        int option = 1;
        if (registered >= 0)
        {
            const auto& entry =
                F_settings().waterProfileDefinitions->F_getItem(static_cast<std::size_t>(registered));
            const int found = m_definition->findText(
                QString::fromStdString(Application_Base_Configuration::F_getDefinitionLabel(
                    entry.label->F_getString(), static_cast<std::size_t>(registered), true)));
            // Options 0 and 1 are the fixed ones and -1 means not found; in these cases the
            // definition is treated as the user's own.
            if (found >= 2)
                option = found;
        }
        m_definition->setCurrentIndex(option);
        if (option == 1)
            m_optionPaths[1] = edited;
        m_path->setText(QString::fromStdString(edited));
    }
    m_path->setEnabled(m_definition->currentIndex() == 1);
}

// Stops at the first entry refused. Members are set as their checks pass, so after a refusal some
// may already hold the new entries; they belong together only when the result is true.
bool CImportWaterProfileDlg::F_validate()
{
    if (!CImportDlg::F_validate())
        return false;
    const int option = m_definition->currentIndex();
    // Covers an empty selection, -1, and the wizard option, 0, which is an action and not a
    // definition.
    if (option <= 0)
        return F_refuse(m_definition, "The definition is mandatory");
    if (option >= m_definition->count())
        return false;
    const std::string path = m_path->text().toStdString();
    std::error_code error;
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // file.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return F_refuse(m_path, "The file must exist");
    m_definitionPath = path;
    m_selected = option;
    m_labelText = m_label->text().toStdString();
    Tools_DateTime::CDateTime validity;
    // Text that parses must also give a valid date, so both are tested before m_validity is
    // replaced.
    if (!m_dateAdaptor.F_parse(m_date->text().trimmed().toStdString(), validity) || !validity.F_isValid())
        return F_refuse(m_date, "Invalid data");
    m_validity = validity;
    const Business_UserInterface_Text::CLatitudeLongitudeAdaptor latitude(true);
    const Business_UserInterface_Text::CLatitudeLongitudeAdaptor longitude(false);
    // The limits themselves are accepted: 90 and -90 pass, 90.5 is refused. The longitude below
    // works the same way with 180.
    if (!latitude.F_parse(m_latitude->text().trimmed().toStdString(), m_latitudeValue) ||
        m_latitudeValue < -90.0 || m_latitudeValue > 90.0)
        return F_refuse(m_latitude, "Invalid data");
    if (!longitude.F_parse(m_longitude->text().trimmed().toStdString(), m_longitudeValue) ||
        m_longitudeValue < -180.0 || m_longitudeValue > 180.0)
        return F_refuse(m_longitude, "Invalid data");
    return true;
}

// A registered definition goes on without a question. Otherwise Yes goes on only if the
// registration succeeds, No goes on with the file unregistered, and Cancel holds the import back.
bool CImportWaterProfileDlg::F_beforeStart()
{
    if (F_findRegisteredDefinition(m_definitionPath) != -1)
        return true;
    switch (
        F_askYesNoCancel("Do you want to register this new water definition profile into the application?"))
    {
    case 0:
        return F_registerDefinition(m_definitionPath);
    case 1:
        return true;
    default:
        return false;
    }
}

bool CImportWaterProfileDlg::F_registerDefinition(const std::string& path)
{
    std::string label;
    std::string file = path;
    // Starts with an empty label and the validated path; the user may change both, so the code
    // below uses file and not path.
    if (!F_askLabelAndPath(label, file))
        return false;
    if (label == c_wizardOption || label == c_userOption)
    {
        P_warn("This label is already used by the dialog, please choose another one.");
        return false;
    }
    auto& definitions = *F_settings().waterProfileDefinitions;
    // Asks before an entry with the same label is replaced. A refusal returns before the settings
    // are changed.
    for (std::size_t i = 0; i < definitions.F_getCount(); ++i)
        if (definitions.F_getItem(i).label->F_getText() == label &&
            !F_confirm(QString::fromStdString("A water profile definition is already registered as \"" +
                                              label + "\" (" + definitions.F_getItem(i).path->F_getString() +
                                              ").\n\nDo you want to replace it?"),
                       false))
            return false;
    const int index =
        Application_Base_Configuration::F_addWaterProfileDefinition(definitions, label, file, F_guiFolder());
    // A negative index means that nothing was registered; F_beforeStart passes the false on.
    if (index < 0)
        return false;
    F_addOption(
        Application_Base_Configuration::F_getDefinitionLabel(label, static_cast<std::size_t>(index), true),
        definitions.F_getItem(static_cast<std::size_t>(index)).path->F_getString());
    return true;
}

std::optional<std::vector<std::string>> CImportWaterProfileDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->salinor);
    // Without a program there is no command to build, and the empty result says so to the caller.
    if (!program)
        return std::nullopt;
    std::vector<std::string> arguments = {*program, "/remote", "/def", m_definitionPath};
    // The label is optional. When it is empty its switch is left out too, so that the next switch
    // is not read as the label.
    if (!m_labelText.empty())
        arguments.insert(arguments.end(), {"/label", m_labelText});
    Business_UserInterface_Text::CDateTimeAdaptor iso;
    iso.P_initIso(3);
    std::string date;
    iso.F_format(m_validity, date, 3);
    // The input and the target come last and without switches, in that order; only the first input
    // is used.
    arguments.insert(arguments.end(),
                     {"/date", date, "/lat", Application_Base_Export::F_fixed(m_latitudeValue, 10), "/lon",
                      Application_Base_Export::F_fixed(m_longitudeValue, 10), F_inputs().front(),
                      F_targetPath()});
    return arguments;
}

std::string CImportWaterProfileDlg::F_runEditor(const std::string& previewPath,
                                                const std::string& definitionPath)
{
    CWaterProfileDefinitionEditorDlg editor(F_settings(), this);
    // Both paths are set before P_open, which reads them while it builds the editor.
    editor.P_setPreviewPath(previewPath);
    editor.P_setDefinitionPath(definitionPath);
    editor.P_open();
    editor.exec();
    // The result of exec does not matter; what counts is the path the editor ends with. A Save as
    // there changes it, and New without a later save leaves it empty.
    return editor.F_definitionPath();
}

int CImportWaterProfileDlg::F_askYesNoCancel(const QString& text)
{
    const auto answer = QMessageBox::question(this, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                                              text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Closing the box without an answer counts as Cancel and gives 2, which makes F_beforeStart
    // return false.
    return answer == QMessageBox::Yes ? 0 : answer == QMessageBox::No ? 1 : 2;
}

bool CImportWaterProfileDlg::F_askLabelAndPath(std::string& label, std::string& path)
{
    // The label is the user's to give: the dialog refuses an empty one, and a path that is no file.
    Application_Base::CBaseTemplateDefinitionDlg dialog(this);
    dialog.m_label = label;
    dialog.m_path = path;
    dialog.m_labelEditable = true;
    // The arguments carry the initial values in and the answers out; on Cancel they keep what the
    // caller put in.
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    label = dialog.m_label;
    path = dialog.m_path;
    return true;
}

} // namespace Application_Base_Import
