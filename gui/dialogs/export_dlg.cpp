/*
 * Frames a dialog that exports one project data file through an exporter run as a child, with
 * helpers that find position fields in a channel and offer the data files as a form row. P_open
 * restores the settings and then builds the rows from them, so the setters have to be called
 * before it. At the start of a run F_prepareRun checks the items, which brings m_dataFile,
 * m_targetPath and the two period bounds up to date, and only then asks the kind for its
 * arguments. P_onRunEnd tells the outcome from the child's end state and the presence of the
 * target. An m_dataFile equal to the number of records stands for no source.
 */
#include "gui/dialogs/export_dlg.h"

#include "business/project/qdf_data_file.h"
#include "gui/framework/desktop_open.h"
#include "gui/framework/dialogs/qdf_data_file_chooser_dlg.h"
#include "gui/framework/grid/hg_field_control.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <thread>

namespace Application_Base_Export
{
namespace
{
// A folder or other non-regular entry of that name counts as no file. The error_code overload
// makes a path that can't be examined answer false instead of throwing.
bool F_fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
} // namespace

// The test i + 2 < size keeps the look-ahead inside the list and, unlike size - 2, doesn't wrap
// for lists shorter than two. With latitude, longitude, altitude, latitude, longitude, immersion
// the result is 0 and 3.
std::vector<std::size_t> F_positionCandidates(const std::vector<S_exportField>& fields)
{
    using E = S_exportField::E_nature;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i + 2 < fields.size(); ++i)
        if (fields[i].nature == E::latitude && fields[i + 1].nature == E::longitude &&
            (fields[i + 2].nature == E::altitude || fields[i + 2].nature == E::immersion))
            candidates.push_back(i);
    return candidates;
}

bool F_isPlaceable(const std::vector<S_exportField>& fields)
{
    using E = S_exportField::E_nature;
    // "Automatic" takes the first latitude and the field after it as the longitude; a height after
    // them is optional (the points are then 2D).
    const auto latitude = std::find_if(
        fields.begin(), fields.end(), [](const S_exportField& field) { return field.nature == E::latitude; });
    // The first test looks only at the first latitude, and the second accepts a later whole
    // triple. Latitude, other, latitude, longitude is therefore refused, while the same list with
    // an altitude after it is accepted through index 2.
    return (latitude != fields.end() && latitude + 1 != fields.end() && latitude[1].nature == E::longitude) ||
           !F_positionCandidates(fields).empty();
}

// The index must come from F_positionCandidates for the same fields, as the two fields after it
// are read without a bounds check. Groups "A" and "B" over fields "Lat", "Lon", "Alt" give a tab,
// then "A / B / Lat, Lon, Alt".
std::string F_positionLabel(const std::vector<S_exportField>& fields, std::size_t latitude)
{
    std::string label = "\t";
    for (const std::string& group : fields[latitude].groups)
        label += group + " / ";
    return label + fields[latitude].label + ", " + fields[latitude + 1].label + ", " +
           fields[latitude + 2].label;
}

Tools_Controls_HierarchicalGrid::CHGFieldControl* F_addDataFileRow(QFormLayout* form, const QString& label,
                                                                   const QString& description,
                                                                   const std::vector<S_exportDataFile>& files,
                                                                   std::optional<std::size_t> select,
                                                                   const std::function<void()>& told)
{
    auto* item = new Application_Base::CMFCPropertyGridPropertyQdfDataFile(label.toStdString());
    for (const S_exportDataFile& file : files)
        item->F_addDataFile(file.source);
    // The selection is made before the signal is connected below, so told isn't called for the
    // initial choice. An index past the end selects nothing here.
    if (select && *select < files.size())
        item->F_selectDataFile(files[*select].source);
    auto* row = new Tools_Controls_HierarchicalGrid::CHGFieldControl(item);
    row->setToolTip(description);
    form->addRow(label, row);
    // The row is also the context object of the connection, so the callback is dropped together
    // with the row.
    if (told)
        QObject::connect(row, &Tools_Controls_HierarchicalGrid::CHGFieldControl::valueChanged, row, told);
    return row;
}

// Null for a null row, and also for a row whose field item is of another type.
Application_Base::CMFCPropertyGridPropertyQdfDataFile*
F_dataFileItem(const Tools_Controls_HierarchicalGrid::CHGFieldControl* row)
{
    return row != nullptr
               ? dynamic_cast<Application_Base::CMFCPropertyGridPropertyQdfDataFile*>(row->F_getFieldItem())
               : nullptr;
}

// Records are matched by the address of their project data file, not by path. A record without a
// source can't match, because a null selection ends the search before it starts.
std::optional<std::size_t> F_chosenDataFile(const Tools_Controls_HierarchicalGrid::CHGFieldControl* row,
                                            const std::vector<S_exportDataFile>& files)
{
    const auto* item = F_dataFileItem(row);
    const Business_Processing::CQdfDataFile* chosen = item != nullptr ? item->F_getSelection() : nullptr;
    for (std::size_t i = 0; chosen != nullptr && i < files.size(); ++i)
        if (files[i].source == chosen)
            return i;
    return std::nullopt;
}

// The rows are left to P_open; only the option that exists for every kind is made here. Index 0
// puts it ahead of the options already in that layout.
CExportDlg::CExportDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile,
                       std::string defaultExtension, QWidget* parent)
    : CChildDlg(parent), m_dataFiles(std::move(dataFiles)), m_dataFile(dataFile),
      m_defaultExtension(std::move(defaultExtension))
{
    setWindowTitle("Export data");
    m_openAtEnd = new QCheckBox("Open the target file at the end of process", this);
    m_openAtEnd->setChecked(true);
    F_optionsLayout()->insertWidget(0, m_openAtEnd);
}

// The two end options and the size are saved however the dialog is left, even if no run was
// started; the period is saved by F_validate instead. The settings object must outlive the dialog,
// since it is written here.
CExportDlg::~CExportDlg()
{
    if (m_settings != nullptr)
    {
        if (m_openAtEndSetting != nullptr)
            m_openAtEndSetting->F_setBool(m_openAtEnd->isChecked());
        m_settings->closeAtEnd->F_setBool(F_closeAtEndItem()->isChecked());
        m_settings->width->F_setInt(width());
        m_settings->height->F_setInt(height());
    }
}

// The order matters: P_fillProperties shows the target and bounds that P_initialize works out, and
// the size can be fitted only once the groups exist.
void CExportDlg::P_open()
{
    P_initialize();
    P_fillProperties();
    P_endGroups();
    // The kept size may be smaller than the kind's groups need: they show whole, as far as the
    // screen allows.
    P_fitToContent();
}

void CExportDlg::P_initialize()
{
    if (m_settings != nullptr)
    {
        resize(m_settings->width->F_getInt(), m_settings->height->F_getInt());
        // Chosen here, where the kind's override answers; the destructor can no longer ask it.
        m_openAtEndSetting = F_openAtEndSetting();
        m_openAtEnd->setChecked(m_openAtEndSetting->F_getBool());
        F_closeAtEndItem()->setChecked(m_settings->closeAtEnd->F_getBool());
        // This replaces a folder given through P_setTargetFolder, which therefore holds only when
        // there are no settings. It has to precede the default target below, which is built from
        // it.
        m_targetFolder = m_settings->targetFolder->F_getText();
        // A bound that no longer parses opens as empty.
        if (!F_parseProcessingTime(m_adaptors, QString::fromStdString(m_settings->from->F_getText()),
                                   m_fromTime))
            m_fromTime.reset();
        if (!F_parseProcessingTime(m_adaptors, QString::fromStdString(m_settings->to->F_getText()), m_toTime))
            m_toTime.reset();
    }
    if (const S_exportDataFile* file = F_dataFile())
        m_targetPath = F_getDefaultTarget(file->path);
}

Application_Base_Configuration::CXmlConfigValue* CExportDlg::F_openAtEndSetting() const
{
    return m_settings != nullptr ? m_settings->openAtEnd : nullptr;
}

// Both the first target and the one set after a change of source come from here, so an override
// changes the two alike.
std::string CExportDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    return F_defaultTarget(sourcePath, m_targetFolder, m_defaultExtension);
}

void CExportDlg::P_fillProperties()
{
    QFormLayout* general = F_addGroup("General", "");
    m_source = F_addDataFileRow(
        general, "Source", "File containing the data to be exported.", m_dataFiles, m_dataFile,
        [this]
        {
            // Without a selection the index becomes the record count, which F_dataFile answers
            // with null; the target text then stays as it was. m_target is created after this row,
            // which is fine because the callback runs only on a later change.
            m_dataFile = F_chosenDataFile(m_source, m_dataFiles).value_or(m_dataFiles.size());
            if (const S_exportDataFile* file = F_dataFile())
                m_target->setText(QString::fromStdString(F_getDefaultTarget(file->path)));
            P_onSourceChanged();
        });
    m_target = new QLineEdit(QString::fromStdString(m_targetPath));
    m_target->setToolTip("Destination file.");
    general->addRow("Target", m_target);

    QFormLayout* period = F_addGroup("Period", "Restrict export to a defined period.");
    m_from = new QLineEdit(F_showProcessingTime(m_adaptors, m_fromTime));
    m_to = new QLineEdit(F_showProcessingTime(m_adaptors, m_toTime));
    period->addRow("From", m_from);
    period->addRow("To", m_to);
}

// The pointer leads into m_dataFiles and holds as long as that vector isn't changed.
const S_exportDataFile* CExportDlg::F_dataFile() const
{
    return m_dataFile < m_dataFiles.size() ? &m_dataFiles[m_dataFile] : nullptr;
}

std::string CExportDlg::F_program(T_programKey key) const
{
    return F_toolProgram(m_process, key, m_guiFolder);
}

// Checks run in the order of the form and stop at the first refusal. Members are updated along the
// way, so a refused call may already have changed m_dataFile, m_targetPath or a bound.
bool CExportDlg::F_validate()
{
    const std::optional<std::size_t> source = F_chosenDataFile(m_source, m_dataFiles);
    if (!source)
        return F_refuse(m_source, "Source file must be specified.");
    m_dataFile = *source;
    const std::string target = m_target->text().trimmed().toStdString();
    if (target.empty())
        return F_refuse(m_target, "Target file must be specified.");
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // A bare name such as "out.txt" has an empty parent path, which is_directory would reject; it
    // means the current folder.
    if (folder.empty())
        folder = ".";
    if (!std::filesystem::is_directory(folder, error))
        return F_refuse(m_target, "Target folder must exist.");
    m_targetPath = target;
    // The target is never one of the inputs: the run replaces it.
    for (const S_exportDataFile& file : m_dataFiles)
        if (std::filesystem::equivalent(file.path, target, error))
            return F_refuse(m_target, "The target file must not be a source file.");
    if (!F_parseProcessingTime(m_adaptors, m_from->text(), m_fromTime))
        return F_refuse(m_from, "Invalid processing time.");
    if (!F_parseProcessingTime(m_adaptors, m_to->text(), m_toTime))
        return F_refuse(m_to, "Invalid processing time.");
    // Reached only when both bounds parsed. The text is kept as typed, to be parsed again at the
    // next opening, and an absent bound is kept as empty text.
    if (m_settings != nullptr)
    {
        m_settings->from->F_setText(m_fromTime ? m_from->text().trimmed().toStdString() : "");
        m_settings->to->F_setText(m_toTime ? m_to->text().trimmed().toStdString() : "");
    }
    return true;
}

// Uses the bounds last parsed by F_validate, so it belongs after that call. An absent bound stays
// unset in the result, and the others are given in seconds.
std::optional<S_period> CExportDlg::F_filePeriod(const std::string* channel)
{
    const S_exportDataFile* file = F_dataFile();
    S_period period;
    const std::pair<const std::optional<Business_Processing::CProcessingTime>*, QLineEdit*> bounds[] = {
        {&m_fromTime, m_from}, {&m_toTime, m_to}};
    for (const auto& [bound, item] : bounds)
    {
        if (!*bound)
            continue;
        // Starts as the processing time itself, so that a record without a project data file
        // passes the bound on unconverted.
        Business_Processing::CProcessingTime fileTime = **bound;
        if (file != nullptr && file->source != nullptr &&
            !file->source->F_toFileTime(**bound, channel, fileTime))
        {
            F_refuse(item, "Invalid processing time.");
            return std::nullopt;
        }
        (bound == &m_fromTime ? period.from : period.to) = fileTime.F_getElapsedTime().F_getSeconds();
    }
    return period;
}

// Validation comes first because the overwrite question needs the fresh m_targetPath. The output
// list is filled only when there are arguments, so a refused or cancelled run leaves it untouched.
std::optional<std::vector<std::string>> CExportDlg::F_prepareRun(std::vector<std::string>& files)
{
    if (!F_validate())
        return std::nullopt;
    if (F_fileExists(m_targetPath) &&
        !F_confirm("The target file already exists, this file will be overwritten.", false))
        return std::nullopt;
    std::optional<std::vector<std::string>> arguments = F_getArguments();
    if (arguments)
        files = F_outputFiles(m_targetPath);
    return arguments;
}

void CExportDlg::P_onRunEnd(const S_childEnd& end)
{
    // An exit status alone isn't enough: the target must also be there. A run that lost data still
    // counts as having written.
    const bool wrote = (end.F_succeeded() || end.F_incomplete()) && F_fileExists(m_targetPath);
    const std::string target = m_targetPath;
    const std::string run = std::string("The ") + F_runName();
    // A run that did not end with its target leaves the earlier file of that name as it was.
    const std::vector<std::string>& kept = F_keptEarlierOutputs();
    const bool earlier = std::find(kept.begin(), kept.end(), target) != kept.end();
    const std::string keptText = earlier ? ", the earlier file is kept" : "";
    // A stop is tested before failure, so a run the user ended isn't reported as failed.
    // Announcements use 0 for a complete run, 1 for a stopped or incomplete one and 2 for a
    // failure or a missing target.
    if (end.F_stopped())
    {
        // What a stopped run leaves is not the export asked for: nothing is opened.
        P_announce(1, run + " was stopped before its end: " + target + " was not written" + keptText + ".");
        P_warn(QString::fromStdString(run + " was stopped before its end: the target file was not written" +
                                      keptText + "."));
    }
    else if (!end.F_succeeded() && !end.F_incomplete())
    {
        P_announce(2, run + " failed: " + target + " was not written" + keptText + ".");
        P_warn(earlier ? "The export did not complete: the earlier target file is kept. Please check the "
                         "output panel for more details."
                       : "The export did not complete. Please check the output panel for more details.");
    }
    else if (!wrote)
    {
        P_announce(2, run + " ended without its target file: " + target + ".");
        P_warn("The target file does not exist. Please check the output panel for more details.");
    }
    else if (end.F_incomplete())
    {
        P_announce(1, run + " went to its end with data lost: " + target + " holds the rest.");
        P_warn("The export went to its end, but part of the source could not be read: the target "
               "file holds the rest. Please check the output panel for the data lost.");
    }
    else
        P_announce(0, run + " is complete: " + target + ".");
    // An incomplete export is opened too, after its warning. The handler is looked up first so
    // that a missing application gets its own message, apart from a failed opening.
    if (wrote && m_openAtEnd->isChecked())
    {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(m_targetPath));
        if (!Tools_Application::F_hasDesktopHandler(url))
            P_warn("There is no application associated with this type of extension.");
        else if (!QDesktopServices::openUrl(url))
            P_warn("Failed to open the target file.");
    }
}

} // namespace Application_Base_Export
