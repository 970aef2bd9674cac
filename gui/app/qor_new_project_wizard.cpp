/*
 * Collects the input files, name and folder of a new project in a dialog and builds the project
 * when OK is pressed. The press runs through accept into F_build, which copies the fields into
 * m_inputs, classifies the files by type, picks a way to create the project and lets
 * CNewProjectCompletion finish it. Input that first needs converting ends the press: the
 * converter's result goes into the field, and the next OK starts again from the top. The dialog
 * closes only when F_build returns true, and only then does m_project hold a project.
 */
#include "gui/app/qor_new_project_wizard.h"

#include "business/data_files/data_file_type.h"
#include "business/data_model/adaptor_library.h"
#include "business/project/pelkor_decode_log.h"
#include "foundation/path_list.h"
#include "gui/app/imu_settings_detection.h"
#include "gui/app/project_builders.h"
#include "gui/app/qor_ins_segment_data_chooser_dlg.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/view_processing/gnss_file_filters.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_document.h"
#include "gui/framework/folder_dialog.h"
#include "gui/framework/property_grid_items.h"
#include "platform/format_message.h"
#include "platform/xml_document.h"
#include "storage_xml/files/configuration_log_file.h"
#include "storage_xml/project/project_storage.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace Application_CormalIns
{
namespace fs = std::filesystem;
using Tools_Controls_EditFileName::CEditFileName;

namespace
{
// The empty field is named: the form has six of them.
constexpr const char* c_textEnterValue = "Please enter a value for %1";
// Platform::F_formatMessage puts the first entry of its argument list in place of %1, so a text
// with the marker has to go through that call before it is shown.
constexpr const char* c_textFileNotFound = "File %1 not found";
constexpr const char* c_textInvalidName =
    "Invalid project name. The characters \\/:*?\"<>| are not supported. The "
    "length of the project name and project folder must be less than 260.";
constexpr const char* c_textFolderNotFound = "Folder %1 not found";
constexpr const char* c_textNotAFolder = "The path %1 is not a folder";
constexpr const char* c_textInvalidPath = "Invalid path";
constexpr const char* c_textUnknownType = "The type of the file %1 is unknown";
constexpr const char* c_textOnlyRawLogs = "Only multiple raw post-processing files are supported";
constexpr const char* c_textConversionUnavailable =
    "The conversion of this file is not available in this program yet; convert it to a Qdf data file first.";
// Asked with OK and Cancel; on OK the files go to the raw log decoder although their type was not
// recognized as a raw log.
constexpr const char* c_textUnrecognized =
    "Unrecognized data file format.\n\nIn case of raw data file check that the serial port settings are "
    "correct "
    "(baud rate, parity and stop bits).\n\nDo you want to try to process this file as a raw INS data file?";
constexpr const char* c_textNoInsData =
    "This post-processing file does not contain any INS data, it cannot be "
    "used as the main data file for the project.";
constexpr const char* c_textNotSbf = "The file %1 is not a valid SBF file.";
constexpr const char* c_textOverwrite =
    "A project with the same name already exists in this folder. Do you want to overwrite it?";
constexpr const char* c_textTemplateFailed = "Failed to load the template project: %1";
// Used when the loader returns no project and no exception object either, so there is no message
// to quote.
constexpr const char* c_textTemplateFailedUnknown = "Failed to load the template project: unknown error";
constexpr const char* c_textLogFailed = "Failed to load the configuration file: %1";
constexpr const char* c_textLogFailedUnknown = "Failed to load the configuration file: unknown error";
constexpr const char* c_textWebFailed =
    "Failed to extract data from the WEB MMI configuration file, check this is a valid file.";
constexpr const char* c_textQuellspanFailed =
    "Failed to extract data from the QUELLSPAN configuration file, check this is a valid file.";
constexpr const char* c_textBadConfiguration = "Bad or unsupported configuration file";
constexpr const char* c_textNoImuChannel = "Cannot find a channel with IMU data in the input file";
// Qt splits the filter text at each double semicolon and preselects the first entry, so the
// combined filter belongs at the front. The patterns only narrow the browse dialog: a path can
// also be typed or picked under All files, and F_build decides by the detected type, not by the
// extension.
constexpr const char* c_insFilter =
    "Input data file (*.qdf *.log *.p2 *.p3 *.raw *.txt);;Qdf data file (*.qdf);;Raw "
    "INS post-processing files (*.log *.p2 *.p3 *.raw);;INS decoded files "
    "(*.txt);;All files (*)";
constexpr const char* c_configurationFilter =
    "INS configuration file (*.txt *.conf.xml *.tkprjx);;All files (*)";
constexpr const char* c_additionalFilter = "GPS data file (*.qdf *.txt *.nmea);;Qdf data file (*.qdf);;Text "
                                           "files (*.txt);;NMEA file (*.nmea);;All files (*)";

// The error_code overload does not throw. A path whose state cannot be read, for example for lack
// of rights, counts as not existing, while a folder counts as existing.
bool F_exists(const std::string& path)
{
    std::error_code code;
    return fs::exists(path, code);
}

// The root element's name of an XML file; empty when it does not parse.
std::string F_getRootName(const std::string& path)
{
    Platform::CXmlDocument document;
    std::string error;
    if (!document.F_loadFile(path, error))
        return {};
    return document.F_getRoot().F_getName();
}

// The button is returned unconnected; the caller has to attach the dialog that it opens.
QPushButton* F_addBrowse(QWidget* parent, QHBoxLayout* row)
{
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setFixedWidth(32);
    row->addWidget(button);
    return button;
}
} // namespace

// Each edit gets the dialog as its Qt parent, which deletes it, so the members are plain pointers.
CQorNewProjectWizard::CQorNewProjectWizard(QWidget* parent)
    : QDialog(parent), m_insFiles(new CEditFileName(this)), m_configuration(new CEditFileName(this)),
      m_rover(new CEditFileName(this)), m_additional(new CEditFileName(this)), m_name(new QLineEdit(this)),
      m_folder(new QLineEdit(this))
{
    setObjectName(QStringLiteral("newProjectWizard"));
    setWindowTitle(QStringLiteral("Create a new project"));
    m_rover->setPlaceholderText(QStringLiteral("SBF files logged by a BREXA, or RINEX observation files"));
    m_configuration->setPlaceholderText(
        QStringLiteral("Leave blank first if a RIZEVARCESSING file is provided"));

    auto* form = new QFormLayout;
    // Lays out the edit and its browse button as one form row and hands back the button, so that
    // each call can connect its own way of browsing.
    auto addRow = [this, form](const char* label, QLineEdit* edit) -> QPushButton*
    {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        QPushButton* browse = F_addBrowse(this, row);
        form->addRow(QString::fromLatin1(label), row);
        return browse;
    };
    connect(addRow("INS files:", m_insFiles), &QPushButton::clicked, this, [this] { P_browseInsFiles(); });
    connect(addRow("INS configuration file:", m_configuration), &QPushButton::clicked, this,
            [this] { P_browseFile(m_configuration, c_configurationFilter); });
    connect(addRow("GNSS rover file:", m_rover), &QPushButton::clicked, this,
            [this] { P_browseFile(m_rover, Application_CormalIns_View_Processing::c_roverFileFilter); });
    connect(addRow("Additional data file:", m_additional), &QPushButton::clicked, this,
            [this] { P_browseFile(m_additional, c_additionalFilter); });
    form->addRow(QStringLiteral("Name:"), m_name);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    connect(F_addBrowse(this, folderRow), &QPushButton::clicked, this, [this] { P_browseFolder(); });
    form->addRow(QStringLiteral("Folder:"), folderRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The accept slot is virtual, so this connection reaches the override below, and F_build
    // decides whether the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Done after the layout is filled, since the height is taken from the size hint that the
    // layout gives.
    resize(600, sizeHint().height());

    // Without an application object the commands file in m_settings keeps its default value.
    if (const auto* application = Application_Base::CBaseApplication::F_getInstance())
        m_settings.commandsFile = application->F_getAbsolutePath("defaultDazovCommands.txt");
}

CQorNewProjectWizard::~CQorNewProjectWizard() = default;

// Reads the two fields as they stand now, not m_inputs, so it also works before any OK press. The
// length check and the overwrite question both use this path.
std::string CQorNewProjectWizard::F_getProjectFilePath() const
{
    return CNewProjectCompletion::F_getProjectFilePath(m_folder->text().toStdString(),
                                                       m_name->text().toStdString());
}

// An empty list, as a cancelled browse gives, leaves every field alone.
void CQorNewProjectWizard::P_setChosenInsFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    m_insFiles->setText(QString::fromStdString(Tools::F_joinPathList(paths)));
    m_insFiles->setFocus();
    // Name and folder are proposed together or not at all: if either holds text, neither is
    // touched. For a first file /data/run.1.qdf the name becomes run.1, since only the last
    // extension is cut, and the folder /data.
    if (m_name->text().isEmpty() && m_folder->text().isEmpty())
    {
        const fs::path first(paths.front());
        m_name->setText(QString::fromStdString(first.stem().string()));
        m_folder->setText(QString::fromStdString(first.parent_path().string()));
    }
}

void CQorNewProjectWizard::P_browseInsFiles()
{
    // The present field only sets where the browse dialog starts, at its first path, so the result
    // of the parsing is not needed here.
    std::vector<std::string> current;
    Tools::F_parsePathList(current, m_insFiles->text().toStdString());
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, QString(), current.empty() ? QString() : QString::fromStdString(current[0]),
        QString::fromLatin1(c_insFilter));
    std::vector<std::string> paths;
    for (const QString& path : chosen)
        paths.push_back(path.toStdString());
    P_setChosenInsFiles(paths);
}

void CQorNewProjectWizard::P_browseFile(QLineEdit* edit, const char* filter)
{
    const QString chosen =
        QFileDialog::getOpenFileName(this, QString(), edit->text(), QString::fromLatin1(filter));
    // Cancelling yields an empty string, which must not wipe the path already in the field.
    if (!chosen.isEmpty())
        edit->setText(chosen);
    edit->setFocus();
}

void CQorNewProjectWizard::P_browseFolder()
{
    Tools_UserInterface::CFolderDialog dialog(this, QStringLiteral("Please select a folder for your project"),
                                              m_folder->text());
    // With any other result the folder stays as it was; the focus returns to the field either way.
    if (dialog.F_doModal() == 1)
        m_folder->setText(dialog.F_getPath());
    m_folder->setFocus();
}

// Returns false in every case, so that a check can warn, move the focus and leave in one return
// statement. The message comes first, so the focus is set once the user has closed it.
bool CQorNewProjectWizard::F_fail(const std::string& text, QWidget* focus)
{
    P_showWarning(text);
    if (focus != nullptr)
        focus->setFocus();
    return false;
}

// Copies the fields into m_inputs and m_configurationFile, which the rest of F_build and
// F_createProject read, so it has to run before them. It stops at the first fault with the focus
// on the field concerned, and m_inputs may then be only partly checked.
bool CQorNewProjectWizard::F_checkInputs()
{
    if (!Tools::F_parsePathList(m_inputs.insFiles, m_insFiles->text().toStdString()))
        return F_fail(c_textInvalidPath, m_insFiles);
    m_configurationFile = m_configuration->text().toStdString();
    m_inputs.additionalDataFile = m_additional->text().toStdString();
    m_inputs.gnssRoverFile = m_rover->text().toStdString();
    m_inputs.projectName = m_name->text().toStdString();
    m_inputs.projectFolder = m_folder->text().toStdString();

    if (m_inputs.insFiles.empty())
        return F_fail(Platform::F_formatMessage(c_textEnterValue, {"the INS files"}), m_insFiles);
    for (const std::string& path : m_inputs.insFiles)
    {
        if (!F_exists(path))
            return F_fail(Platform::F_formatMessage(c_textFileNotFound, {path}), m_insFiles);
    }
    // Pairs each optional path with the field to focus when the file is absent. An empty path
    // means that the input was not given and passes.
    const std::pair<const std::string*, QWidget*> optional[] = {{&m_configurationFile, m_configuration},
                                                                {&m_inputs.additionalDataFile, m_additional},
                                                                {&m_inputs.gnssRoverFile, m_rover}};
    for (const auto& [path, edit] : optional)
    {
        if (!path->empty() && !F_exists(*path))
            return F_fail(Platform::F_formatMessage(c_textFileNotFound, {*path}), edit);
    }
    // Tested apart from the characters below, because an empty name contains none of them and
    // would pass that test.
    if (m_inputs.projectName.empty())
        return F_fail(Platform::F_formatMessage(c_textEnterValue, {"the project name"}), m_name);
    if (m_inputs.projectName.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return F_fail(c_textInvalidName, m_name);
    // The error_code overload keeps an unreadable or missing folder from throwing; both cases end
    // in the same message.
    std::error_code code;
    const fs::file_status status = fs::status(m_inputs.projectFolder, code);
    if (code || !fs::exists(status))
        return F_fail(Platform::F_formatMessage(c_textFolderNotFound, {m_inputs.projectFolder}), m_folder);
    if (!fs::is_directory(status))
        return F_fail(Platform::F_formatMessage(c_textNotAFolder, {m_inputs.projectFolder}), m_folder);
    // The whole path built from folder and name is measured. PATH_MAX counts the terminating null
    // character, so a path of exactly that many bytes is already too long.
    if (F_getProjectFilePath().size() >= PATH_MAX)
        return F_fail(c_textInvalidName, m_name);
    return true;
}

// Chooses the source of the project from the configuration file: none gives a blank project, a
// known XML root selects a loader, and otherwise the two builders are tried. Each branch that sets
// failed also shows its own message, so the caller must not warn again. Only the template branch
// fills syncSources; the others leave it as it came in.
std::unique_ptr<Business_Project::CCormalInsProject>
CQorNewProjectWizard::F_createProject(TSensorSources& sensorSources, TSyncSources& syncSources, bool& failed)
{
    failed = false;
    if (m_configurationFile.empty())
    {
        // A decoded file without its log gets the GPS its channels hold, as the log would give it.
        auto project = CNewProjectCompletion::F_createBlankProject();
        Storage_Xml::TLogDataSources sources;
        Storage_Xml::P_addLogGpsOfChannels(
            *project, CImuSettingsDetection::F_getChannelNames(m_inputs.insFiles.front()), sources);
        for (const auto& [sensor, source] : sources)
            sensorSources[sensor] = source;
        return project;
    }
    // A file that is not XML gives an empty name here, matches neither root and so goes on to the
    // builder tests below.
    const std::string root = F_getRootName(m_configurationFile);
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    if (root == "cormalInsProject")
    {
        // The decimal separator comes from the application's adaptor library; without an
        // application or a library it is a point.
        const auto* application = Application_Base::CBaseApplication::F_getInstance();
        const std::string separator = application != nullptr && application->F_getAdaptorLibrary() != nullptr
                                          ? application->F_getAdaptorLibrary()->F_getDecimalSeparator()
                                          : std::string(".");
        Business_Project::CAdaptorLibrary library;
        auto project = Storage_Xml::F_loadProjectFile(error, library, m_configurationFile, separator);
        if (!project)
        {
            failed = true;
            F_fail(error ? Platform::F_formatMessage(c_textTemplateFailed, {error->F_getMessage()})
                         : std::string(c_textTemplateFailedUnknown),
                   m_configuration);
            return nullptr;
        }
        CNewProjectCompletion::P_recordTemplateDataSources(*project, sensorSources, syncSources);
        return project;
    }
    if (root == "configurationLog")
    {
        Storage_Xml::TLogDataSources sources;
        auto project = Storage_Xml::F_loadConfigurationLog(m_configurationFile, sources, error);
        if (!project)
        {
            failed = true;
            F_fail(error ? Platform::F_formatMessage(c_textLogFailed, {error->F_getMessage()})
                         : std::string(c_textLogFailedUnknown),
                   m_configuration);
            return nullptr;
        }
        // An entry for a sensor that is already in sensorSources replaces the earlier one.
        for (const auto& [sensor, source] : sources)
            sensorSources[sensor] = source;
        return project;
    }
    // A builder's sources are kept only when it made a project.
    for (const auto& [test, build, message] :
         {std::tuple{&CProjectBuilders::F_isWebConfigurationFile,
                     &CProjectBuilders::F_buildFromWebConfiguration, c_textWebFailed},
          std::tuple{&CProjectBuilders::F_isQuellspanConfigurationFile,
                     &CProjectBuilders::F_buildFromQuellspanConfiguration, c_textQuellspanFailed}})
    {
        // The first test that recognizes the file settles the format: if its builder then fails,
        // the next one is not tried. The entries of the list must share one tuple type, so a
        // further format needs test and build functions with these same signatures.
        if (!test(m_configurationFile))
            continue;
        TSensorSources built;
        auto project = build(m_configurationFile, built);
        if (!project)
        {
            failed = true;
            F_fail(message, m_configuration);
            return nullptr;
        }
        sensorSources = std::move(built);
        return project;
    }
    failed = true;
    F_fail(c_textBadConfiguration, m_configuration);
    return nullptr;
}

// Runs the whole OK press from the top each time, so a file changed by a conversion is checked
// like any other. The order matters: the types are known before anything is converted, and the
// project is created only once all the inputs have passed.
bool CQorNewProjectWizard::F_build()
{
    // Drops the result of an earlier press first, so that no early return below leaves an old
    // project behind.
    m_project.reset();
    if (!F_checkInputs())
        return false;

    Storage::E_dataFileType mainKind = Storage::E_unknownDataFile;
    for (std::size_t i = 0; i < m_inputs.insFiles.size(); ++i)
    {
        Storage::E_dataFileType kind = Storage::E_unknownDataFile;
        // False from the detector is an error, whereas true with the unknown type is a valid
        // answer, handled below by asking the user.
        if (!Storage::F_detectDataFileType(m_inputs.insFiles[i], kind))
            return F_fail(Platform::F_formatMessage(c_textUnknownType, {m_inputs.insFiles[i]}), m_insFiles);
        if (i == 0)
        {
            mainKind = kind;
            // An unrecognized first file ends the classification: the later files are not looked
            // at, and the whole list goes to the decoder if the user agrees.
            if (kind == Storage::E_unknownDataFile)
                break;
        }
        else if (kind != Storage::E_dollarFramedFile || mainKind != Storage::E_dollarFramedFile)
            return F_fail(c_textOnlyRawLogs, m_insFiles);
    }
    if (mainKind != Storage::E_qdfDataFile)
    {
        // The conversion ends the press: the user checks its outcome and presses OK again.
        const bool known =
            mainKind == Storage::E_dollarFramedFile || mainKind == Storage::E_insTelegramLogFile;
        if (!F_askOkCancel(known ? Platform::F_formatMessage(Application_Base::c_textConvertToQdf,
                                                             {m_inputs.insFiles.front()})
                                 : std::string(c_textUnrecognized)))
            return false;
        // All other types, the unrecognized ones included, go to the raw log decoder.
        if (mainKind == Storage::E_insTelegramLogFile)
            P_convertDecodedText();
        else
            P_decodeRawLogs();
        return false;
    }
    if (!m_inputs.additionalDataFile.empty())
    {
        Storage::E_dataFileType kind = Storage::E_unknownDataFile;
        if (!Storage::F_detectDataFileType(m_inputs.additionalDataFile, kind))
            return F_fail(Platform::F_formatMessage(c_textUnknownType, {m_inputs.additionalDataFile}),
                          m_additional);
        // When m_import is set it takes precedence over the program hook further down, for every
        // type other than Qdf.
        if (kind != Storage::E_qdfDataFile && m_import)
        {
            // Imported or not, the user confirms again with the file the field then shows.
            std::string imported = m_inputs.additionalDataFile;
            // The field takes what the string holds after the call; when the import reports
            // failure, the old path stays.
            if (m_import(imported))
                m_additional->setText(QString::fromStdString(imported));
            m_additional->setFocus();
            return false;
        }
        if (kind != Storage::E_qdfDataFile)
        {
            // Converted or not, the user confirms again with the file the field then shows.
            const bool convertible = kind == Storage::E_gpsNmeaFile || kind == Storage::E_usblNmeaFile ||
                                     kind == Storage::E_gnssProcessedFile || kind == Storage::E_rdiPd6File;
            const auto& convert = F_getProgramHooks().convertDataFile;
            // Only these four types can be converted, and only if the program has installed a
            // converter; otherwise the user has to supply a Qdf file.
            if (!convertible || !convert)
                return F_fail(c_textConversionUnavailable, m_additional);
            const std::string produced = convert(kind, m_inputs.additionalDataFile, this);
            if (!produced.empty())
                m_additional->setText(QString::fromStdString(produced));
            m_additional->setFocus();
            return false;
        }
    }
    if (!m_inputs.gnssRoverFile.empty())
    {
        Storage::E_dataFileType kind = Storage::E_unknownDataFile;
        // The GNSS processing reads an SBF rover or a RINEX one.
        if ((!Storage::F_detectDataFileType(m_inputs.gnssRoverFile, kind) ||
             kind != Storage::E_sbfOrWaterProfileFile) &&
            !Storage::F_isRinexObservationFile(m_inputs.gnssRoverFile))
            return F_fail(Platform::F_formatMessage(c_textNotSbf, {m_inputs.gnssRoverFile}), m_rover);
    }
    // Asked last of all, so the user is not bothered about overwriting while another input is
    // still wrong. Cancel keeps the dialog open with its fields.
    if (F_exists(F_getProjectFilePath()) && !F_askOkCancel(c_textOverwrite))
        return false;

    TSensorSources sensorSources;
    TSyncSources syncSources;
    bool failed = false;
    std::unique_ptr<Business_Project::CCormalInsProject> project =
        F_createProject(sensorSources, syncSources, failed);
    // F_createProject has already told the user why, so nothing more is shown here.
    if (!project)
        return false;
    CNewProjectCompletion completion(m_settings, [this](const std::string& text) { P_appendOutput(text); });
    // The sources gathered while creating the project are handed on here. On failure the local
    // project is destroyed and m_project stays empty.
    if (!completion.F_complete(*project, m_inputs, sensorSources, syncSources))
        return F_fail(c_textNoImuChannel, m_insFiles);
    // Handed over only after the completion succeeded, so a project in m_project is a completed
    // one.
    m_project = std::move(project);
    return true;
}

// Changes only the fields, never m_project: the decoded segment becomes the INS file, and the next
// OK press finds a data file to build from. Each early return leaves the fields as they were.
void CQorNewProjectWizard::P_decodeRawLogs()
{
    const auto& decode = F_getProgramHooks().decodeRawLogs;
    if (!decode)
    {
        P_showWarning(c_textConversionUnavailable);
        return;
    }
    const std::unique_ptr<Business_Processing::CPelkorDecodeLog> log = decode(m_inputs.insFiles, this);
    if (!log)
        return;
    // This refers into the log, which therefore has to live until the end of the method.
    const std::vector<Business_Processing::CPelkorDecodeLog::_S_entry>& entries = log->F_getInsEntries();
    if (entries.empty())
    {
        F_fail(c_textNoInsData, m_insFiles);
        return;
    }
    // A single segment is taken without asking; the chooser opens only for two or more.
    std::size_t chosen = 0;
    if (entries.size() > 1 && !F_chooseSegment(*log, chosen))
        return;
    // Guards the indexing below against a choice outside the list.
    if (chosen >= entries.size())
        return;
    // Written with F_joinPathList even for one path, because F_checkInputs reads the field back
    // with F_parsePathList.
    m_insFiles->setText(QString::fromStdString(Tools::F_joinPathList({entries[chosen].m_dataFile})));
    // A configuration file that the user has entered wins over the one the decoder produced.
    if (m_configuration->text().isEmpty())
        m_configuration->setText(QString::fromStdString(entries[chosen].m_configurationFile));
    m_insFiles->setFocus();
}

// Reached only with a single INS file, since F_build refuses a telegram log within a longer list;
// taking the first path therefore loses nothing.
void CQorNewProjectWizard::P_convertDecodedText()
{
    const auto& convert = F_getProgramHooks().importDecodedText;
    if (!convert)
    {
        P_showWarning(c_textConversionUnavailable);
        return;
    }
    const std::string produced = convert(m_inputs.insFiles.front(), this);
    // An empty path means that nothing was produced, and the field keeps the text file.
    if (produced.empty())
        return;
    m_insFiles->setText(QString::fromStdString(Tools::F_joinPathList({produced})));
    m_insFiles->setFocus();
}

// The index is written only when the dialog is accepted; on cancel it keeps the caller's value and
// false ends the decoding step.
bool CQorNewProjectWizard::F_chooseSegment(const Business_Processing::CPelkorDecodeLog& log,
                                           std::size_t& chosen)
{
    CQorInsSegmentDataChooserDlg dialog(log, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.F_getChosenIndex();
    return true;
}

// While F_build returns false the dialog stays open with its fields, which is how the user gets to
// press OK again after a conversion or a warning.
void CQorNewProjectWizard::accept()
{
    if (F_build())
        QDialog::accept();
}

void CQorNewProjectWizard::P_showWarning(const std::string& text)
{
    QMessageBox::warning(this, QStringLiteral("CORMAL INS"), QString::fromStdString(text));
}

// Only the OK button counts as consent; closing the box in another way gives false.
bool CQorNewProjectWizard::F_askOkCancel(const std::string& text)
{
    return QMessageBox::question(this, QStringLiteral("CORMAL INS"), QString::fromStdString(text),
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// Receives the progress texts of the completion; without an application object they are dropped.
void CQorNewProjectWizard::P_appendOutput(const std::string& text)
{
    if (auto* application = Application_Base::CBaseApplication::F_getInstance())
        application->P_outputText(text);
}
} // namespace Application_CormalIns
