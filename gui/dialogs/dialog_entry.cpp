/*
 * Connects the program to its import, export and tool dialogs: it turns the open project into the
 * plain file, channel and field records the dialogs choose from, builds the dialog asked for, and
 * runs it modally. The caller supplies an environment record with borrowed settings, adaptors and
 * the program folder; without settings no dialog is built. Export and tool runs first check that
 * the external program is there, then collect the files, find the preselected one by path,
 * construct the dialog, set it up and open it before exec. Dialog messages reach the application
 * through sinks that look it up on each call. A separation result flows back into the document,
 * where it is either added or reloaded.
 */
#include "gui/dialogs/dialog_entry.h"

#include "business/data_files/data_file_type.h"
#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "gui/dialogs/export_dialogs.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/dialogs/kml_export_dlg.h"
#include "gui/dialogs/tool_diff_dlg.h"
#include "gui/dialogs/water_profile_editor_dlg.h"
#include "gui/dialogs/water_profile_import_dlg.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/base_document.h"
#include "qdf/qdf_layout_packet.h"

#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace Application_Base_Dialogs
{
namespace
{
using Application_Base_Export::S_exportChannel;
using Application_Base_Export::S_exportDataFile;
using Application_Base_Export::S_exportField;

// Maps the stored nature code of a measure to the exporters' own enumeration. Only the four
// position natures are told apart; every other code, including one not known here, becomes other
// instead of failing.
S_exportField::E_nature F_nature(uint8_t nature)
{
    switch (nature)
    {
    case Storage_Qdf::natureLatitude:
        return S_exportField::E_nature::latitude;
    case Storage_Qdf::natureLongitude:
        return S_exportField::E_nature::longitude;
    case Storage_Qdf::natureAltitude:
        return S_exportField::E_nature::altitude;
    case Storage_Qdf::natureImmersion:
        return S_exportField::E_nature::immersion;
    default:
        return S_exportField::E_nature::other;
    }
}

// Fills the part that measures and enumerations share. The nature and the enumerated flag stay at
// their defaults, so the caller sets whichever applies after this returns.
S_exportField F_field(const Business_DataModel::CDataFieldDef& definition)
{
    S_exportField field;
    field.name = definition.F_getPacketFieldName();
    field.label = definition.F_getDisplayLabel();
    // Walks from the field outwards, so the groups are listed innermost first: a field in group B,
    // itself inside group A, gets B, then A. A field without a parent gets an empty list.
    for (const Business_DataModel::CDataGroup* group = definition.F_getParent(); group != nullptr;
         group = group->F_getParent())
        field.groups.push_back(group->F_getDisplayLabel());
    return field;
}

// Appends the enumerations found at any depth below these children, in tree order, to what the
// vector already holds. Children that are neither a group nor an enumeration are passed over,
// since F_fields takes the measures from the layer's own list.
void P_collectEnums(const Business_DataModel::CDataChildren::TChildren& children,
                    std::vector<S_exportField>& enums)
{
    for (const auto& child : children)
    {
        if (const auto* group = dynamic_cast<const Business_DataModel::CDataGroup*>(child.get()))
            P_collectEnums(group->F_getChildren(), enums);
        else if (const auto* enumeration = dynamic_cast<const Business_DataModel::CDataEnumDef*>(child.get()))
        {
            S_exportField field = F_field(*enumeration);
            field.enumerated = true;
            enums.push_back(std::move(field));
        }
    }
}

// The measures sit at their packet field indexes (a position triple is three consecutive indexes);
// a gap holds a nameless field that matches nothing, and the enumerations follow.
std::vector<S_exportField> F_fields(const Business_DataModel::CDataLayer& layer)
{
    // Sorted by index, so the last key gives the size of the table built below.
    std::map<uint16_t, const Business_DataModel::CDataMeasureDef*> byIndex;
    std::vector<S_exportField> extra;
    // emplace leaves an existing entry alone, so the first measure with an index keeps that
    // position and any later one with the same index goes to the extra list instead of being lost.
    for (const Business_DataModel::CDataMeasureDef* measure : layer.F_getMeasures())
        if (!byIndex.emplace(measure->F_getPacketFieldIndex(), measure).second)
        {
            S_exportField field = F_field(*measure);
            field.nature = F_nature(measure->F_getNature());
            extra.push_back(std::move(field));
        }
    std::vector<S_exportField> fields;
    if (!byIndex.empty())
    {
        // One slot more than the highest index: measures at 0, 1, 2 and 5 give six slots, of which
        // 3 and 4 stay nameless. The slots must not be compacted, because a field's position in
        // the vector is its packet index. The empty check above keeps rbegin valid.
        fields.resize(static_cast<std::size_t>(byIndex.rbegin()->first) + 1);
        for (const auto& [index, measure] : byIndex)
        {
            fields[index] = F_field(*measure);
            fields[index].nature = F_nature(measure->F_getNature());
        }
    }
    // Placed after the indexed ones so that they never sit between the fields of a triple.
    for (S_exportField& field : extra)
    {
        // A field here no longer stands at its packet index, so its position says nothing about
        // its neighbours. With the nature other it cannot be taken for the latitude, longitude or
        // altitude of a triple.
        field.nature = S_exportField::E_nature::other;
        fields.push_back(std::move(field));
    }
    // Runs last because it appends: enumerations put in earlier would shift the measures away from
    // their indexes.
    P_collectEnums(layer.F_getChildren(), fields);
    return fields;
}

// yyyy-mm-ddThh:mm:ss.sss (milliseconds truncated); empty for a file without a valid origin.
std::string F_utcOrigin(const Business_Processing::CQdfDataFile& file)
{
    // Filled by the last test of the condition below, which is reached only when an origin is
    // given and valid; the fields are read only after all three tests have passed.
    Tools_DateTime::_S_calendarFields fields;
    if (!file.F_isUtcOriginGiven() || !file.F_getUtcOrigin().F_isValid() ||
        !file.F_getUtcOrigin().F_getCalendarFields(fields))
        return {};
    char text[32];
    // Dividing by 10000 turns sub-second ticks into milliseconds, which makes a tick 100 ns. The
    // integer division drops the rest: 1239999 ticks print as .123, and 9999999 as .999, so the
    // value never rounds up into the next second.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03u", fields.year, fields.month,
                  fields.day, fields.hour, fields.minute, fields.second, fields.subSecondTicks / 10000U);
    return text;
}

// Finds a file by exact comparison of the path text, without normalising it. A path spelled
// differently from the one the project holds is therefore not found, and with equal paths the
// first file wins.
std::optional<std::size_t> F_fileIndex(const std::vector<S_exportDataFile>& files, const std::string& path)
{
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].path == path)
            return i;
    return std::nullopt;
}

// Wraps one of the application's output methods, given as a member pointer, in a callable the
// dialogs can keep. This lets the export, tool and import dialogs share the code while each family
// writes through its own method.
Application_Base_Export::T_outputSink
F_sink(void (Application_Base::CBaseApplication::*output)(int, const std::string&))
{
    return [output](int level, const std::string& text)
    {
        // The instance is looked up for each message and not captured, so the sink holds no
        // pointer to the application; a message that arrives when there is none is dropped.
        if (Application_Base::CBaseApplication* application =
                Application_Base::CBaseApplication::F_getInstance())
            (application->*output)(level, text);
    };
}
} // namespace

// Without an application the record keeps its defaults: null settings, null adaptors and an empty
// folder. The functions below take null settings as the sign that no dialog can be built, so
// callers can pass the record on without testing it first.
S_dialogEnvironment F_applicationEnvironment()
{
    S_dialogEnvironment environment;
    if (const Application_Base::CBaseApplication* application =
            Application_Base::CBaseApplication::F_getInstance())
    {
        environment.settings = application->F_getSettings();
        environment.adaptors = application->F_getAdaptorLibrary();
        environment.programFolder = application->F_getProgramFolder();
    }
    return environment;
}

// Builds a fresh snapshot on each call. The names, offsets and fields are stored in the records,
// but source and layer are plain pointers into the project and its data model, so the records must
// not be used after the objects they point to are gone.
std::vector<S_exportDataFile> F_exportDataFiles(const Business_Project::CProject& project)
{
    std::vector<S_exportDataFile> files;
    const Business_DataModel::CDataModel& model = project.F_getDataModel();
    for (const auto& dataFile : project.F_getDataFiles())
    {
        S_exportDataFile file;
        file.path = dataFile->F_getPath();
        file.timeOffset = dataFile->F_getTimeOffset().F_getSeconds();
        file.utcOrigin = F_utcOrigin(*dataFile);
        file.source = dataFile.get();
        // A file declares channels it may hold no packet of (a decoded log declares every channel
        // its INS can send): once the analysis has found the channels with data, only those are
        // offered; before it has found any, every channel is.
        const bool found =
            std::any_of(model.F_getLayers().begin(), model.F_getLayers().end(),
                        [&](const auto& layer)
                        { return layer->F_getDataFile() == dataFile.get() && layer->F_isMarked(); });
        for (const auto& layer : model.F_getLayers())
        {
            // Layers of all files sit in one list in the model, so those of other files are
            // skipped here by comparing the data file's address.
            if (layer->F_getDataFile() != dataFile.get() || (found && !layer->F_isMarked()))
                continue;
            S_exportChannel channel;
            channel.name = layer->F_getName();
            channel.displayName = layer->F_getDisplayName();
            channel.fields = F_fields(*layer);
            // The offset is looked up by the channel's name, so the name must have been set before
            // this line.
            channel.timeOffset = dataFile->F_getChannelTimeOffset(channel.name).F_getSeconds();
            channel.layer = layer.get();
            file.channels.push_back(std::move(channel));
        }
        // The dialogs offer the files of the project's channels: a file whose channels did not read
        // is not offered.
        if (!file.channels.empty())
            files.push_back(std::move(file));
    }
    return files;
}

std::unique_ptr<Application_Base_Export::CExportDlg>
F_createExportDialog(const S_dialogEnvironment& environment, const Business_Project::CProject& project,
                     E_exportDialog kind, const std::string& dataFilePath, const std::string& channel,
                     const std::string& latitudeField, QWidget* parent)
{
    using namespace Application_Base_Export;
    // Tested before anything else because the setup below reads members of the settings. An empty
    // result tells F_runExportDialog that there is nothing to run.
    if (environment.settings == nullptr)
        return nullptr;
    std::vector<S_exportDataFile> files = F_exportDataFiles(project);
    // The index has to be found before the switch, since each case moves the file list into the
    // dialog and leaves nothing here to search. A path that is not in the list, for example that
    // of a file without channels, ends the call.
    const std::optional<std::size_t> index = F_fileIndex(files, dataFilePath);
    if (!index)
        return nullptr;
    std::unique_ptr<CExportDlg> dialog;
    // Each enumerator has a case that sets the dialog, and the calls after the switch rely on it.
    // A new enumerator needs a case here and one in F_programKey. Only the first two kinds take
    // the latitude field, and the report takes no channel either.
    switch (kind)
    {
    case E_exportDialog::gis:
        dialog = std::make_unique<CExportGisDlg>(std::move(files), *index, channel, latitudeField, parent);
        break;
    case E_exportDialog::kml:
        dialog = std::make_unique<CExportKmlDlg>(std::move(files), *index, channel, latitudeField, parent);
        break;
    case E_exportDialog::sbet:
        dialog = std::make_unique<CExportSbetDlg>(std::move(files), *index, channel, parent);
        break;
    case E_exportDialog::text:
        dialog = std::make_unique<CExportTxtDlg>(std::move(files), *index, channel, parent);
        break;
    case E_exportDialog::userTemplate:
        dialog = std::make_unique<CExportUdtDlg>(std::move(files), *index, channel, parent);
        break;
    case E_exportDialog::report:
        dialog = std::make_unique<CTrackscanDlg>(std::move(files), *index, parent);
        break;
    }
    dialog->P_setGuiFolder(environment.programFolder);
    dialog->P_setSettings(environment.settings->exportDialog);
    dialog->P_setProcessSettings(environment.settings->process);
    dialog->P_setAdaptorLibrary(environment.adaptors);
    dialog->P_setOutputSink(F_sink(&Application_Base::CBaseApplication::P_outputExporterMessage));
    dialog->P_setStatusSink(
        [](const std::string& text)
        {
            if (Application_Base::CBaseApplication* application =
                    Application_Base::CBaseApplication::F_getInstance())
                application->P_showStatusText(text);
        });
    // Opened after every setter, so whatever it prepares can use the folder, settings, adaptors
    // and sinks. A setter added later belongs above this call.
    dialog->P_open();
    return dialog;
}

// Returns a pointer to a member of the process settings, not a program name. The name is read only
// when the key is applied to a settings object, so a changed setting takes effect at the next
// check.
Application_Base_Export::T_programKey F_programKey(E_exportDialog kind)
{
    using Application_Base_Configuration::CBaseCnfProcess;
    switch (kind)
    {
    case E_exportDialog::gis:
        return &CBaseCnfProcess::mapwright;
    case E_exportDialog::kml:
        return &CBaseCnfProcess::earthpin;
    case E_exportDialog::sbet:
        return &CBaseCnfProcess::trajex;
    case E_exportDialog::text:
        return &CBaseCnfProcess::scribant;
    case E_exportDialog::userTemplate:
        return &CBaseCnfProcess::templex;
    // The report leaves the switch and takes the key returned after it, which also gives the
    // function a result on every path.
    case E_exportDialog::report:
        break;
    }
    return &CBaseCnfProcess::trackscan;
}

Application_Base_Export::T_programKey F_programKey(E_toolDialog kind)
{
    using Application_Base_Configuration::CBaseCnfProcess;
    return kind == E_toolDialog::difference ? &CBaseCnfProcess::twinmark : &CBaseCnfProcess::twintrack;
}

std::string F_unavailableText(const S_dialogEnvironment& environment,
                              Application_Base_Export::T_programKey key)
{
    // An empty text means no objection to callers, so missing settings pass this check and are
    // dealt with elsewhere: F_createExportDialog returns none for them, and F_runToolDialog tests
    // them before it asks.
    if (environment.settings == nullptr || environment.settings->process == nullptr)
        return {};
    return Application_Base_Configuration::F_unavailableToolText(*(environment.settings->process->*key),
                                                                 environment.programFolder);
}

namespace
{
// A dialog whose program is missing is not opened: the user is told which program it needs.
bool F_refuseUnavailable(const S_dialogEnvironment& environment, Application_Base_Export::T_programKey key,
                         QWidget* parent)
{
    const std::string text = F_unavailableText(environment, key);
    if (text.empty())
        return false;
    QMessageBox::warning(parent, QStringLiteral("CORMAL INS"), QString::fromStdString(text));
    return true;
}
} // namespace

bool F_runExportDialog(const S_dialogEnvironment& environment, const Business_Project::CProject& project,
                       E_exportDialog kind, const std::string& dataFilePath, const std::string& channel,
                       const std::string& latitudeField, QWidget* parent)
{
    // Checked before the dialog is built, so a missing program costs no walk through the project's
    // layers and the user sees the message instead of a dialog that could not do its work.
    if (F_refuseUnavailable(environment, F_programKey(kind), parent))
        return false;
    std::unique_ptr<Application_Base_Export::CExportDlg> dialog =
        F_createExportDialog(environment, project, kind, dataFilePath, channel, latitudeField, parent);
    if (!dialog)
        return false;
    // How the dialog was closed is not looked at: true means that it was shown, not that an export
    // was made.
    dialog->exec();
    return true;
}

// The candidate is tested against the project's data files, not against the disk. For a project
// file line4.prj in /survey the first proposal is /survey/line4-diff-01.qdf, and if the project
// holds that one, /survey/line4-diff-02.qdf. When all 99 numbers are taken the result is empty, as
// it is without a project path.
std::string F_proposeSeparationTarget(const Business_Project::CProject& project,
                                      const std::string& projectFilePath)
{
    if (projectFilePath.empty())
        return {};
    const std::filesystem::path projectFile(projectFilePath);
    for (int number = 1; number < 100; ++number)
    {
        // The suffix has 12 characters and a terminator, which fits as long as the number keeps to
        // two digits; a higher loop limit has to be weighed against this size.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-diff-%02d.qdf", number);
        // stem drops only the last extension, so a project file named a.b.prj gives a name that
        // starts with a.b.
        const std::string candidate =
            (projectFile.parent_path() / (projectFile.stem().string() + suffix)).string();
        if (!project.F_hasDataFile(candidate))
            return candidate;
    }
    return {};
}

void P_takeSeparationResult(Application_Base::CBaseDocument& document, const std::string& path,
                            const std::string& label)
{
    // Fetched from the document at the time of the result. Without a project there is nothing to
    // join, and the result is left where the run wrote it.
    Business_Project::CProject* project = document.F_getProject();
    if (project == nullptr)
        return;
    Business_Processing::CQdfDataFile* existing = project->F_findDataFile(path);
    if (existing == nullptr)
    {
        document.P_addDataFile(path, label);
        return;
    }
    // The run rewrote a file of the project: what was known of its old contents goes.
    const std::string stored = existing->F_getPath();
    Application::CQdfFileCache& cache = document.F_getQdfFileCache();
    // The three caches are emptied before the refresh, so that nothing read during it can come
    // from positions or time indexes of the old contents. The label follows once the file has been
    // reloaded.
    cache.P_removeFirstPacketPositions(stored);
    cache.P_removeLastPacketPositions(stored);
    cache.P_removeTimeIndexes(stored);
    document.P_refreshDataFile(*existing);
    document.P_changeDataFileLabel(existing, label);
}

// Leaves the right side and the project file path empty, so the tool opens with nothing
// preselected on the right and, for a separation, with no proposed target.
bool F_runToolDialog(const S_dialogEnvironment& environment, Application_Base::CBaseDocument& document,
                     E_toolDialog kind, const std::string& dataFilePath, const std::string& channel,
                     QWidget* parent)
{
    S_toolSides sides;
    sides.leftDataFile = dataFilePath;
    sides.leftChannel = channel;
    return F_runToolDialog(environment, document, kind, sides, parent);
}

bool F_runToolDialog(const S_dialogEnvironment& environment, Application_Base::CBaseDocument& document,
                     E_toolDialog kind, const S_toolSides& sides, QWidget* parent)
{
    using namespace Application_Base_Tool;
    Business_Project::CProject* project = document.F_getProject();
    // The order matters: the check for the program comes last, so its message appears only when a
    // project and settings are there and the tool could otherwise have run.
    if (project == nullptr || environment.settings == nullptr ||
        F_refuseUnavailable(environment, F_programKey(kind), parent))
        return false;
    std::vector<S_exportDataFile> files = F_exportDataFiles(*project);
    // Unlike in F_createExportDialog, a file that is not found does not end the call: the empty
    // optional goes to the dialog, which opens without a preselected file on that side.
    const std::optional<std::size_t> left = F_fileIndex(files, sides.leftDataFile);
    std::unique_ptr<CToolDlg> dialog;
    if (kind == E_toolDialog::difference)
        dialog = std::make_unique<CToolDiffDlg>(std::move(files), left, sides.leftChannel, parent);
    else
    {
        // Looked up before the list is moved into the dialog on the next line. The difference tool
        // has no use for the right side, so this is done in this branch only.
        const std::optional<std::size_t> right = F_fileIndex(files, sides.rightDataFile);
        auto separation = std::make_unique<CToolNavDiffDlg>(std::move(files), left, sides.leftChannel, right,
                                                            sides.rightChannel, parent);
        separation->P_setTargetPath(F_proposeSeparationTarget(*project, sides.projectFilePath));
        // The document is captured by reference. This holds because the dialog is local to this
        // call and is destroyed before it returns, while the caller's document lives on.
        separation->P_setOnResult([&document](const std::string& path, const std::string& label)
                                  { P_takeSeparationResult(document, path, label); });
        // The target and the result handler are set while the pointer still has its concrete type;
        // after this move separation is null and only the base interface is left.
        dialog = std::move(separation);
    }
    dialog->P_setGuiFolder(environment.programFolder);
    dialog->P_setSettings(environment.settings->toolDialog);
    dialog->P_setProcessSettings(environment.settings->process);
    dialog->P_setAdaptorLibrary(environment.adaptors);
    dialog->P_setOutputSink(F_sink(&Application_Base::CBaseApplication::P_outputToolMessage));
    dialog->P_open();
    dialog->exec();
    return true;
}

std::unique_ptr<Application_Base_Import::CImportDlg>
F_createImportDialog(const S_dialogEnvironment& environment, E_importDialog kind,
                     const std::vector<std::string>& inputs, QWidget* parent,
                     const std::string& definitionPath)
{
    using namespace Application_Base_Import;
    // The inputs must not be empty because most cases below take inputs.front(), which is
    // undefined on an empty vector.
    if (environment.settings == nullptr || inputs.empty())
        return nullptr;
    Application_Base_Configuration::CBaseConfigFile& settings = *environment.settings;
    // Null when the environment has no adaptors. The two dialogs that take a date adaptor are then
    // simply not given one, so the pointer is tested before each use.
    const Business_UserInterface_Text::CDateTimeAdaptor* dates =
        environment.adaptors != nullptr
            ? &environment.adaptors->F_getProcessingTimeAdaptor().F_getDateAdaptor()
            : nullptr;
    std::unique_ptr<CImportDlg> dialog;
    switch (kind)
    {
    // The only kind that receives the whole list of inputs; the others work on the first and
    // ignore the rest.
    case E_importDialog::rawLog:
    {
        auto decoding = std::make_unique<CImportRizeVarcessingDlg>(inputs, settings, parent);
        if (dates != nullptr)
            decoding->P_setDateAdaptor(*dates);
        dialog = std::move(decoding);
        break;
    }
    case E_importDialog::gpsNmea:
        dialog = std::make_unique<CImportGpsNmeaDlg>(inputs.front(), settings, parent);
        break;
    case E_importDialog::usblPtsag:
        dialog = std::make_unique<CImportUsblPtsagDlg>(inputs.front(), settings, parent);
        break;
    case E_importDialog::genericText:
    {
        // Kept under its own type until the definition is set, then moved to the base pointer. An
        // empty definition path skips the call, so the dialog keeps its own choice.
        auto text = std::make_unique<CImportGenericTextDlg>(inputs.front(), settings, parent);
        if (!definitionPath.empty())
            text->P_setDefinitionPath(definitionPath);
        dialog = std::move(text);
        break;
    }
    case E_importDialog::pd6Rdi:
        dialog = std::make_unique<CImportPd6RdiDlg>(inputs.front(), settings, parent);
        break;
    case E_importDialog::grafnav:
        dialog = std::make_unique<CImportGrafnavDlg>(inputs.front(), settings, parent);
        break;
    case E_importDialog::insDecoded:
        dialog = std::make_unique<CImportInsDecodedDlg>(inputs.front(), settings, parent);
        break;
    case E_importDialog::waterProfile:
    {
        auto profile = std::make_unique<CImportWaterProfileDlg>(inputs.front(), settings, parent);
        if (dates != nullptr)
            profile->P_setDateAdaptor(*dates);
        if (!definitionPath.empty())
            profile->P_setDefinitionPath(definitionPath);
        dialog = std::move(profile);
        break;
    }
    }
    dialog->P_setGuiFolder(environment.programFolder);
    dialog->P_setOutputSink(F_sink(&Application_Base::CBaseApplication::P_outputImporterMessage));
    dialog->P_open();
    return dialog;
}

// None covers two cases the caller cannot tell apart: the dialog was not built, or it ended
// without success. A caller that needs more than the path uses F_createImportDialog and keeps the
// dialog.
std::optional<std::string> F_runImportDialog(const S_dialogEnvironment& environment, E_importDialog kind,
                                             const std::vector<std::string>& inputs, QWidget* parent,
                                             const std::string& definitionPath)
{
    using Application_Base_Import::CImportDlg;
    const std::unique_ptr<CImportDlg> dialog =
        F_createImportDialog(environment, kind, inputs, parent, definitionPath);
    if (!dialog)
        return std::nullopt;
    dialog->exec();
    // The outcome is read from the dialog and not from exec's return value, so the way the window
    // was closed does not decide whether there is a converted file.
    if (dialog->F_outcome() != CImportDlg::E_outcome::succeeded)
        return std::nullopt;
    return dialog->F_targetPath();
}

// Only four import kinds can be reached from a detected type. Raw logs, generic text, decoded INS
// and water-profile files are never returned, so a caller has to choose those kinds itself.
std::optional<E_importDialog> F_importDialogOfFileType(int fileType)
{
    switch (fileType)
    {
    case Storage::E_gpsNmeaFile:
        return E_importDialog::gpsNmea;
    case Storage::E_usblNmeaFile:
        return E_importDialog::usblPtsag;
    case Storage::E_gnssProcessedFile:
        return E_importDialog::grafnav;
    case Storage::E_rdiPd6File:
        return E_importDialog::pd6Rdi;
    default:
        return std::nullopt;
    }
}

void P_runWaterProfileEditor(const S_dialogEnvironment& environment, QWidget* parent)
{
    if (environment.settings == nullptr)
        return;
    // Lives on the stack, as exec blocks until the editor is closed and nothing is read from it
    // afterwards. The adaptors are passed on as they are, null included.
    Application_Base_Import::CWaterProfileDefinitionEditorDlg dialog(*environment.settings, parent,
                                                                     environment.adaptors);
    dialog.P_open();
    dialog.exec();
}

} // namespace Application_Base_Dialogs
