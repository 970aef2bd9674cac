/*
 * Completes a project read from an engine parameters file before it is saved: the user can correct
 * the data file paths, the GNSS files, and the project's name and folder. The constructor builds
 * the form, and P_fillLists adds the rows, each tied by a raw pointer to an object of the project.
 * Browsing changes only the texts in the dialog. OK runs accept(), then F_apply, which first calls
 * F_checkInputs and only then writes the texts into the caller's project. That project must
 * therefore outlive the dialog and keep the listed objects while it is open.
 */
#include "gui/app/qor_new_from_xml_parameters_file_dlg.h"

#include "business/processing/output_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/base_station.h"
#include "gui/app/imu_settings_detection.h"
#include "gui/app/new_project_completion.h"
#include "gui/app/view_processing/gnss_file_filters.h"
#include "gui/framework/folder_dialog.h"
#include "gui/framework/property_grid_items.h"
#include "platform/format_message.h"
#include "platform/xml_document.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <filesystem>

namespace Application_CormalIns
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* c_textFileNotFound = "File %1 not found";
// The empty field is named: the dialog has several of them.
constexpr const char* c_textEnterValue = "Please enter a value for %1";
constexpr const char* c_textInvalidName =
    "Invalid project name. The characters \\/:*?\"<>| are not supported. The "
    "length of the project name and project folder must be less than 260.";
constexpr const char* c_textFolderNotFound = "Folder %1 not found";
constexpr const char* c_textNotAFolder = "The path %1 is not a folder";
constexpr const char* c_textOverwrite =
    "A project with the same name already exists in this folder. Do you want to overwrite it?";
constexpr const char* c_textNoFileInformation =
    "Failed to find input data file information. The PelkorIns xml parameters files is not valid.";
constexpr const char* c_textNoImuChannel = "Cannot find a channel with IMU data in the input file %1";
constexpr const char* c_dataFileFilter = "CORMAL INS data file (*.qdf);;All files (*)";
constexpr const char* c_baseStationFilter = Application_CormalIns_View_Processing::c_baseStationFileFilter;
constexpr const char* c_roverFilter = Application_CormalIns_View_Processing::c_roverFileFilter;
constexpr const char* c_parametersSuffix = "-parameters";
// With this algorithm value, and an output that asks for intermediate trajectories, F_apply adds
// the two stage files.
constexpr int32_t c_optimizedAlgorithm = 1;
// Item data role, used on column 0, that holds the untyped pointer to the row's project object.
// Data file rows hold a CQdfDataFile and station rows a CBaseStation, so the cast in F_apply must
// match the list it reads.
constexpr int c_itemRole = Qt::UserRole;

// Uses the overload that does not throw: a path that cannot be examined counts as not existing.
bool F_exists(const std::string& path)
{
    std::error_code code;
    return fs::exists(path, code);
}

// Makes a path absolute, taking a relative one from the given folder. With the folder /data/job,
// "../raw/a.qdf" becomes /data/raw/a.qdf when no symbolic link is involved. An absolute path is
// only tidied as text, with its links left unresolved.
std::string F_resolve(const fs::path& folder, const std::string& path)
{
    const fs::path file(path);
    if (file.is_absolute())
        return file.lexically_normal().string();
    std::error_code code;
    // Accepts a file that does not exist yet: the existing part is resolved on disk and the rest
    // is normalised as text. When the disk lookup fails, the plain joined path serves instead.
    const fs::path joined = fs::weakly_canonical(folder / file, code);
    return code ? (folder / file).lexically_normal().string() : joined.string();
}

QTreeWidget* F_makeList(QWidget* parent, const QString& first)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({first, QStringLiteral("Path")});
    list->setColumnWidth(0, 60);
    list->setColumnWidth(1, 340);
    return list;
}
} // namespace

// Keeps the project by reference and makes the parameters path absolute at once, so a later change
// of the working directory does not matter. The two lists stay empty until P_fillLists is called.
CQorNewFromXmlParametersFileDlg::CQorNewFromXmlParametersFileDlg(const std::string& parametersFilePath,
                                                                 Business_Project::CCormalInsProject& project,
                                                                 QWidget* parent)
    : QDialog(parent), m_parametersFilePath(F_resolve(fs::current_path(), parametersFilePath)),
      m_project(project), m_dataFiles(F_makeList(this, QStringLiteral("Identifier"))),
      m_baseStations(F_makeList(this, QStringLiteral("Site id"))),
      m_gnssGroup(new QGroupBox(QStringLiteral("GNSS files"), this)),
      m_rover(new Tools_Controls_EditFileName::CEditFileName(this)), m_name(new QLineEdit(this)),
      m_folder(new QLineEdit(this))
{
    setObjectName(QStringLiteral("newFromXmlParametersFile"));
    setWindowTitle(QStringLiteral("New project from Xml parameters"));
    const fs::path parameters(m_parametersFilePath);
    std::string name = parameters.stem().string();
    const std::string suffix = c_parametersSuffix;
    // Proposes the parameters file's name without its ending: "survey-parameters.xml" has the stem
    // "survey-parameters" and gives "survey". The strict comparison of sizes keeps a stem that is
    // nothing but the suffix, which would otherwise leave an empty name.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    m_name->setText(QString::fromStdString(name));
    m_folder->setText(QString::fromStdString(parameters.parent_path().string()));
    m_rover->setText(QString::fromStdString(m_project.F_getGnssParameters().F_getRoverDataFile()));

    auto* dataGroup = new QGroupBox(QStringLiteral("Data files"), this);
    auto* dataLayout = new QHBoxLayout(dataGroup);
    dataLayout->addWidget(m_dataFiles);
    auto* dataBrowse = new QPushButton(QStringLiteral("..."), dataGroup);
    dataLayout->addWidget(dataBrowse, 0, Qt::AlignTop);

    auto* gnssLayout = new QFormLayout(m_gnssGroup);
    auto* roverRow = new QHBoxLayout;
    roverRow->addWidget(m_rover);
    auto* roverBrowse = new QPushButton(QStringLiteral("..."), m_gnssGroup);
    roverRow->addWidget(roverBrowse);
    gnssLayout->addRow(QStringLiteral("GNSS rover file:"), roverRow);
    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(m_baseStations);
    auto* stationBrowse = new QPushButton(QStringLiteral("..."), m_gnssGroup);
    stationRow->addWidget(stationBrowse, 0, Qt::AlignTop);
    gnssLayout->addRow(stationRow);

    auto* projectGroup = new QGroupBox(QStringLiteral("Project"), this);
    auto* projectLayout = new QFormLayout(projectGroup);
    projectLayout->addRow(QStringLiteral("Name:"), m_name);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    auto* folderBrowse = new QPushButton(QStringLiteral("..."), projectGroup);
    folderRow->addWidget(folderBrowse);
    projectLayout->addRow(QStringLiteral("Folder:"), folderRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The call is virtual and reaches the accept() below, so OK closes the dialog only after
    // F_apply succeeded.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataGroup);
    layout->addWidget(m_gnssGroup);
    layout->addWidget(projectGroup);
    layout->addWidget(buttons);

    // Each browse button works on the one selected row of its list, so it is enabled only while
    // there is one.
    auto enable = [dataBrowse, stationBrowse, this]
    {
        dataBrowse->setEnabled(m_dataFiles->selectedItems().size() == 1);
        stationBrowse->setEnabled(m_baseStations->selectedItems().size() == 1);
    };
    connect(m_dataFiles, &QTreeWidget::itemSelectionChanged, this, enable);
    connect(m_baseStations, &QTreeWidget::itemSelectionChanged, this, enable);
    connect(dataBrowse, &QPushButton::clicked, this, [this] { P_browseRow(m_dataFiles, c_dataFileFilter); });
    connect(m_dataFiles, &QTreeWidget::itemActivated, this,
            [this] { P_browseRow(m_dataFiles, c_dataFileFilter); });
    connect(stationBrowse, &QPushButton::clicked, this,
            [this] { P_browseRow(m_baseStations, c_baseStationFilter); });
    connect(m_baseStations, &QTreeWidget::itemActivated, this,
            [this] { P_browseRow(m_baseStations, c_baseStationFilter); });
    connect(roverBrowse, &QPushButton::clicked, this,
            [this]
            {
                const QString chosen = QFileDialog::getOpenFileName(this, QString(), m_rover->text(),
                                                                    QString::fromLatin1(c_roverFilter));
                // An empty string means that the file dialog was cancelled; the field then keeps
                // its text.
                if (!chosen.isEmpty())
                    m_rover->setText(chosen);
                m_rover->setFocus();
            });
    connect(folderBrowse, &QPushButton::clicked, this,
            [this]
            {
                Tools_UserInterface::CFolderDialog dialog(
                    this, QStringLiteral("Please select a folder for your project"), m_folder->text());
                if (dialog.F_doModal() == 1)
                    m_folder->setText(dialog.F_getPath());
                m_folder->setFocus();
            });
    // No selection signal has come yet, so the buttons get their first state here.
    enable();
    // Decided once, at construction: the project's GNSS setting has to be in place before the
    // dialog is made.
    m_gnssGroup->setVisible(F_isGnssEnabled());
}

bool CQorNewFromXmlParametersFileDlg::F_isGnssEnabled() const
{
    return m_project.F_getGnssParameters().F_isEnabled();
}

void CQorNewFromXmlParametersFileDlg::P_fillLists()
{
    P_fillDataFileList();
    P_fillBaseStationList();
}

// Reads the parameters file a second time, because the identifiers and the order of the rows come
// from its XML, while the file objects come from the project. Rows follow the inputFile elements,
// then the single outputFile.
void CQorNewFromXmlParametersFileDlg::P_fillDataFileList()
{
    m_dataFiles->clear();
    // -1 matches no row, so without a recognised output F_checkInputs requires every listed file
    // to exist.
    m_outputRow = -1;
    const fs::path folder = fs::path(m_parametersFilePath).parent_path();
    Platform::CXmlDocument document;
    std::string error;
    bool complete = document.F_loadFile(m_parametersFilePath, error) &&
                    document.F_getRoot().F_getName() == "pelkorInsParameters";
    // Adds a row for one file element. It fails when an attribute is missing or when the project
    // holds no data file at the resolved path: "raw/ins.qdf" in /data/job/run.xml is looked up as
    // /data/job/raw/ins.qdf.
    auto addRow = [this, &folder](const Platform::CXmlElement& element) -> bool
    {
        std::string id;
        std::string path;
        if (!element.F_getAttribute("id", id) || !element.F_getAttribute("path", path))
            return false;
        Business_Processing::CQdfDataFile* file = m_project.F_findDataFile(F_resolve(folder, path));
        if (file == nullptr)
            return false;
        auto* row = new QTreeWidgetItem(
            m_dataFiles, {QString::fromStdString(id), QString::fromStdString(file->F_getPath())});
        row->setData(0, c_itemRole, QVariant::fromValue(static_cast<void*>(file)));
        return true;
    };
    if (complete)
    {
        const Platform::CXmlElement root = document.F_getRoot();
        for (const Platform::CXmlElement& input : root.F_getChildren("inputFile"))
        {
            if (!addRow(input))
            {
                complete = false;
                break;
            }
        }
        const std::vector<Platform::CXmlElement> outputs = root.F_getChildren("outputFile");
        if (complete)
        {
            // Exactly one output is accepted. It is added after the inputs, so it is the last row:
            // two inputs take rows 0 and 1, and the output gets 3 - 1 = 2.
            complete = outputs.size() == 1 && addRow(outputs.front());
            if (complete)
                m_outputRow = m_dataFiles->topLevelItemCount() - 1;
        }
    }
    // One warning covers an unreadable file, another root element, a bad file entry and a wrong
    // number of outputs. The rows added before the failure stay in the list.
    if (!complete)
        P_showWarning(c_textNoFileInformation);
}

// Unlike the data files, the stations come from the project alone. With GNSS processing off the
// list stays empty, in line with the hidden group.
void CQorNewFromXmlParametersFileDlg::P_fillBaseStationList()
{
    m_baseStations->clear();
    if (!F_isGnssEnabled())
        return;
    const auto& gnss = m_project.F_getGnssParameters();
    for (const auto& station : gnss.F_getBaseStations())
    {
        auto* row = new QTreeWidgetItem(
            m_baseStations, {QString::fromStdString(station->F_getId()),
                             QString::fromStdString(gnss.F_getBaseStationDataFile(station.get()))});
        row->setData(0, c_itemRole, QVariant::fromValue(static_cast<void*>(station.get())));
    }
}

// Serves both the browse button and the activation of a row, and works on the selected row in
// either case. The new path goes into column 1 only; the project receives it in F_apply.
void CQorNewFromXmlParametersFileDlg::P_browseRow(QTreeWidget* list, const char* filter)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.size() != 1)
        return;
    const QString chosen =
        QFileDialog::getOpenFileName(this, QString(), selected.front()->text(1), QString::fromLatin1(filter));
    if (!chosen.isEmpty())
        selected.front()->setText(1, chosen);
}

std::string CQorNewFromXmlParametersFileDlg::F_getProjectFilePath() const
{
    return CNewProjectCompletion::F_getProjectFilePath(m_folder->text().toStdString(),
                                                       m_name->text().toStdString());
}

// Shows the reason, puts the focus on the field to correct when one is given, and returns false so
// that a check can end with "return F_fail(...)".
bool CQorNewFromXmlParametersFileDlg::F_fail(const std::string& text, QWidget* focus)
{
    P_showWarning(text);
    if (focus != nullptr)
        focus->setFocus();
    return false;
}

// Stops at the first problem, so the user gets one message at a time. It changes nothing in the
// project.
bool CQorNewFromXmlParametersFileDlg::F_checkInputs()
{
    for (int row = 0; row < m_dataFiles->topLevelItemCount(); ++row)
    {
        const std::string path = m_dataFiles->topLevelItem(row)->text(1).toStdString();
        // The output row is left out because the engine has yet to write that file.
        if (row != m_outputRow && !F_exists(path))
            return F_fail(Platform::F_formatMessage(c_textFileNotFound, {path}), m_dataFiles);
    }
    const std::string rover = m_rover->text().toStdString();
    // An empty rover field is accepted; a path that was entered must exist.
    if (F_isGnssEnabled() && !rover.empty() && !F_exists(rover))
        return F_fail(Platform::F_formatMessage(c_textFileNotFound, {rover}), m_rover);
    const std::string name = m_name->text().toStdString();
    if (name.empty())
        return F_fail(Platform::F_formatMessage(c_textEnterValue, {"the project name"}), m_name);
    // The set includes both path separators, so the name cannot lead into another folder: "leg/2"
    // is refused as much as "leg:2".
    if (name.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return F_fail(c_textInvalidName, m_name);
    const std::string folder = m_folder->text().toStdString();
    std::error_code code;
    // One query serves both tests below, and errors come back in the code instead of as an
    // exception. An empty folder field ends as not found.
    const fs::file_status status = fs::status(folder, code);
    if (code || !fs::exists(status))
        return F_fail(Platform::F_formatMessage(c_textFolderNotFound, {folder}), m_folder);
    if (!fs::is_directory(status))
        return F_fail(Platform::F_formatMessage(c_textNotAFolder, {folder}), m_folder);
    if (F_getProjectFilePath().size() >= PATH_MAX)
        return F_fail(c_textInvalidName, m_name);
    return true;
}

// Carries the dialog's content into the project. The order matters: checks and the overwrite
// question come first, then the file paths, and after them the INS data source, which is looked up
// by the new path.
bool CQorNewFromXmlParametersFileDlg::F_apply()
{
    if (!F_checkInputs())
        return false;
    // Asked only when a file already stands at the project path. Cancel returns to the dialog with
    // the project untouched.
    if (F_exists(F_getProjectFilePath()) && !F_askOkCancel(c_textOverwrite))
        return false;
    std::string mainPath;
    for (int row = 0; row < m_dataFiles->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = m_dataFiles->topLevelItem(row);
        auto* file =
            static_cast<Business_Processing::CQdfDataFile*>(item->data(0, c_itemRole).value<void*>());
        file->P_setPath(item->text(1).toStdString());
        // Row 0, the first input listed, serves as the main data file. Its path is read back from
        // the object, so the search below uses the form the project holds.
        if (row == 0)
            mainPath = file->F_getPath();
    }
    auto& gnss = m_project.F_getGnssParameters();
    if (F_isGnssEnabled())
    {
        gnss.P_setRoverDataFile(m_rover->text().toStdString());
        for (int row = 0; row < m_baseStations->topLevelItemCount(); ++row)
        {
            QTreeWidgetItem* item = m_baseStations->topLevelItem(row);
            gnss.P_setBaseStationDataFile(
                static_cast<const Business_Gnss::CBaseStation*>(item->data(0, c_itemRole).value<void*>()),
                item->text(1).toStdString());
        }
    }
    // A data source that the project already has is kept. Otherwise the IMU channel is searched
    // for in the main file itself, and without one OK is refused and the dialog stays open.
    if (m_project.F_getInsDataSource() == nullptr && !mainPath.empty())
    {
        std::string channel;
        if (!CImuSettingsDetection::F_findImuChannel(mainPath, channel))
            return F_fail(Platform::F_formatMessage(c_textNoImuChannel, {mainPath}), m_dataFiles);
        m_project.F_setInsDataSource(m_project.F_findDataFile(mainPath), channel);
    }
    const Business_Processing::CQdfDataFile* result = m_project.F_getResultFile();
    bool intermediate = false;
    // One output with an intermediate trajectory is enough.
    for (const auto& output : m_project.F_getOutputs())
        intermediate = intermediate || output->F_isIntermediateTrajectory();
    if (m_project.F_getVornaParameters().F_getAlgorithm() == c_optimizedAlgorithm && result != nullptr &&
        intermediate)
    {
        const fs::path resultPath(result->F_getPath());
        // The stage files lie beside the result and keep its extension: /job/run.qdf gives
        // /job/run-fw.qdf and /job/run-bw.qdf.
        for (const char* suffix : {"-fw", "-bw"})
        {
            fs::path path = resultPath;
            path.replace_extension();
            const std::string stagePath = path.string() + suffix + resultPath.extension().string();
            // A path the project already holds is neither added again nor assigned here as a stage
            // result.
            if (m_project.F_hasDataFile(stagePath))
                continue;
            const Business_Processing::CQdfDataFile* added = m_project.F_addDataFile(stagePath);
            // Only a file that the project really took in may be named as a stage result.
            if (added == nullptr || !m_project.F_isProjectDataFile(added))
                continue;
            // The character after the hyphen tells the stages apart: 'f' in "-fw", 'b' in "-bw".
            // Another suffix in the loop would fall to the backward side.
            if (suffix[1] == 'f')
                m_project.P_setForwardResultFile(added);
            else
                m_project.P_setBackwardResultFile(added);
        }
    }
    return true;
}

// After a refusal the dialog stays open with everything the user entered.
void CQorNewFromXmlParametersFileDlg::accept()
{
    if (F_apply())
        QDialog::accept();
}

void CQorNewFromXmlParametersFileDlg::P_showWarning(const std::string& text)
{
    QMessageBox::warning(this, QStringLiteral("CORMAL INS"), QString::fromStdString(text));
}

// True for OK alone; closing the box with Escape counts as Cancel.
bool CQorNewFromXmlParametersFileDlg::F_askOkCancel(const std::string& text)
{
    return QMessageBox::question(this, QStringLiteral("CORMAL INS"), QString::fromStdString(text),
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}
} // namespace Application_CormalIns
