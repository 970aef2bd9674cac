/*
 * Turns what the user and the data files on disk ask of an open project into changes of that
 * project, and tells the views about them. Most edits are wrapped in a user action and passed to
 * F_doUserAction, while changes that follow a data file act directly on the data model, the packet
 * cache and the analysis. Views are not called for an update: they hear viewsUpdateRequested with
 * a hint and an object. m_sheetViews ties a sheet to the view that shows it and decides which
 * sheet a new frame gets. The application, the main frame and the project are looked up when
 * needed and may be absent.
 */
#include "gui/framework/base_document.h"

#include "business/data_files/data_file_type.h"
#include "business/data_files/generic_text_file_detector.h"
#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/text_formats/generic_text_definition.h"
#include "business/time/processing_period.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_user_actions.h"
#include "gui/framework/dialog_size_keeper.h"
#include "gui/framework/dialogs/base_file_type_select_dlg.h"
#include "gui/framework/dialogs/base_spatial_reference_dlg.h"
#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/settings_lists.h"
#include "platform/format_message.h"
#include "storage_xml/files/generic_text_definition_file.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace Application_Base
{
namespace
{
using Business_Project::CAdaptorLibrary;

CBaseApplication* F_getApplication()
{
    return CBaseApplication::F_getInstance();
}

// Binds the first unbound sheet of the list to the view, or a new one made by addSheet.
template <class TSheet, class TAdd>
TSheet* F_bindSheet(std::map<const void*, const QObject*>& sheetViews, const QObject* view,
                    const Business::TOwnedList<TSheet>& sheets, TAdd addSheet, const char* namePattern)
{
    // A view shows one sheet at most: a view that is already bound gets null and not a second
    // sheet. The map holds time and plan sheets together, so a binding of either kind counts.
    for (const auto& [sheet, bound] : sheetViews)
    {
        if (bound == view)
            return nullptr;
    }
    // Sheets are taken in list order, which is how the frames opened for a loaded project get its
    // sheets one after another. An empty entry ends the search.
    for (const std::unique_ptr<TSheet>& sheet : sheets)
    {
        if (!sheet)
            break;
        if (sheetViews.count(sheet.get()) == 0)
        {
            sheetViews[sheet.get()] = view;
            return sheet.get();
        }
    }
    // No free sheet was found, so one is made for this view.
    TSheet* sheet = addSheet();
    if (sheet == nullptr)
        return nullptr;
    char title[64];
    // The size is read after the addition: with two time sheets before it, the new one becomes
    // "time view 3". An int has at most 11 characters, so the title fits the buffer.
    std::snprintf(title, sizeof(title), namePattern, static_cast<int>(sheets.size()));
    sheet->P_setTitle(title);
    sheetViews[sheet] = view;
    return sheet;
}
} // namespace

CBaseDocument::CBaseDocument() : m_queryManager(std::make_unique<Application::CAsyncQueryManager>())
{
    // The query manager calls back through a plain function and an untyped pointer, so this
    // document travels as the void* that P_onQueriesNotified casts back. The pointer must have
    // been a CBaseDocument* when it was stored, or that cast would give a wrong address.
    m_queryManager->m_listeners.emplace_back(&CBaseDocument::P_onQueriesNotified, this);
    // The derived part of the object does not exist yet at this point: the application gets a
    // pointer it may keep, but a virtual call made through it now would end in this class and not
    // in the derived one.
    if (CBaseApplication* application = F_getApplication())
        application->P_addDocument(this);
}

// Undoes the registration of the constructor. This also covers a document that refused to open:
// the template drops it before adopting it, and it leaves the application's list here.
CBaseDocument::~CBaseDocument()
{
    if (CBaseApplication* application = F_getApplication())
        application->P_removeDocument(this);
}

bool CBaseDocument::OnNewDocument()
{
    DeleteContents();
    m_currentTime = Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined);
    return true;
}

// The path is not used here. This only brings the document into its empty state and reports
// success, so reading the file is left to a derived class.
bool CBaseDocument::OnOpenDocument(const std::string&)
{
    DeleteContents();
    m_currentTime = Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined);
    return true;
}

void CBaseDocument::P_onQueriesNotified(void* document)
{
    static_cast<CBaseDocument*>(document)->P_updateAllViews(E_hintQueryManager, nullptr);
}

// The order matters. A pending edit is committed while the project still exists, then the panels
// let go of this document, then the sheet bindings are dropped, and the base class closes the
// document last. The keys of m_sheetViews are bare sheet addresses, which mean nothing once the
// sheets are gone.
bool CBaseDocument::OnCloseDocument()
{
    // The pane's edit belongs to the project about to go.
    emit pendingEditsCommitRequested();
    if (CBaseProjectMainFrame* frame = CBaseProjectMainFrame::F_find())
    {
        if (Tools_Application::CPanelWithView* pane = frame->F_getTimeSynchroPane())
        {
            // The pane may be showing another document, whose edit is not this one's to commit.
            if (pane->F_getViewDocument() == this)
                CBaseProjectMainFrame::P_commitPendingEdit(pane->F_getCurrentView());
            pane->hide();
        }
        frame->F_detachPanels(*this);
    }
    m_sheetViews.clear();
    return CDocumentEx::OnCloseDocument();
}

// Makes the sheet of this view free again, so that the next new view of the same kind can bind it.
// Erasing an entry yields the one after it, which keeps the loop valid; a view without a sheet
// changes nothing.
void CBaseDocument::P_removeView(const QObject* view)
{
    for (auto entry = m_sheetViews.begin(); entry != m_sheetViews.end();)
        entry = entry->second == view ? m_sheetViews.erase(entry) : std::next(entry);
}

// Binds the view to the first time sheet that has none and adds a sheet to the project only when
// no free one is found. Null without a project, when the view already has a sheet, or when the
// project adds none.
Business_Graphics::C1DGraphicSheet* CBaseDocument::F_addTimeViewSheet(const QObject* view)
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr)
        return nullptr;
    return F_bindSheet(
        m_sheetViews, view, project->F_getGraphicSheets(), [project] { return project->F_addGraphicSheet(); },
        "time view %d");
}

Business_Plan::CPlanSheet* CBaseDocument::F_addPlanViewSheet(const QObject* view)
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr)
        return nullptr;
    return F_bindSheet(
        m_sheetViews, view, project->F_getPlanSheets(), [project] { return project->F_addPlanSheet(); },
        "plan view %d");
}

const QObject* CBaseDocument::F_getSheetView(const void* sheet) const
{
    const auto found = m_sheetViews.find(sheet);
    return found == m_sheetViews.end() ? nullptr : found->second;
}

// The reverse of F_getSheetView. It walks the project's own time sheets because the keys of
// m_sheetViews have lost their type; a plan view passed here therefore gives null. The check for a
// null view is needed: F_getSheetView gives null for an unbound sheet, so a null view would
// otherwise match the first free sheet.
Business_Graphics::C1DGraphicSheet* CBaseDocument::F_getViewTimeSheet(const QObject* view) const
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr || view == nullptr)
        return nullptr;
    for (const auto& sheet : project->F_getGraphicSheets())
    {
        if (sheet && F_getSheetView(sheet.get()) == view)
            return sheet.get();
    }
    return nullptr;
}

Business_Plan::CPlanSheet* CBaseDocument::F_getViewPlanSheet(const QObject* view) const
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr || view == nullptr)
        return nullptr;
    for (const auto& sheet : project->F_getPlanSheets())
    {
        if (sheet && F_getSheetView(sheet.get()) == view)
            return sheet.get();
    }
    return nullptr;
}

// The object arrives at the receivers as an untyped pointer, so the hint alone tells them what to
// cast it to. The data file hints sent in this class carry the CQdfDataFile, and
// E_hintQueryManager carries null.
void CBaseDocument::P_updateAllViews(int hint, const void* object)
{
    emit viewsUpdateRequested(hint, object);
}

// The names are collected first, because removing an entry while walking the periods could
// invalidate the iterator.
void CBaseDocument::P_clearChannelPeriods(Business_Processing::CQdfDataFile& dataFile)
{
    std::vector<std::string> channels;
    for (const auto& [channel, period] : dataFile.F_getChannelPeriods())
        channels.push_back(channel);
    // An unusable period removes the channel's entry.
    for (const std::string& channel : channels)
        dataFile.P_setChannelPeriod(channel, Business_Processing::CProcessingPeriod(false));
}

// Brings the project in line with a data file that changed on disk. Kind 0, a file that appeared,
// reloads it and forgets its channel periods. Kind 1 keeps the periods and drops only the cached
// last packet positions. Kinds 2 and 3 drop all of these along with the first positions and the
// time indexes; after kind 3, a missing file, the analysis also stays stopped. A path that is not
// in the project is ignored.
void CBaseDocument::P_onDataFileChanged(const std::string& path, int kind)
{
    Business_Project::CProject* project = F_getProject();
    Business_Processing::CQdfDataFile* dataFile = project ? project->F_findDataFile(path) : nullptr;
    if (dataFile == nullptr)
        return;
    CBaseApplication* application = F_getApplication();
    const std::string filePath = dataFile->F_getPath();
    Business_DataModel::CDataModel& model = project->F_getDataModel();
    // Another kind changes nothing, but the end of the refresh is announced here too, as it is
    // after the known kinds.
    if (kind < 0 || kind > 3)
    {
        P_updateAllViews(E_hintDataFileRefreshEnded, dataFile);
        return;
    }
    // The analysis stops before the model and the cache change, and starts again only when both
    // are up to date.
    if (application != nullptr)
        application->P_stopDataFileAnalysis(filePath);
    bool reloaded = false;
    switch (kind)
    {
    case 0:
        reloaded = model.F_reloadDataFile(*dataFile);
        P_clearChannelPeriods(*dataFile);
        break;
    case 1:
        m_qdfCache.P_removeLastPacketPositions(filePath);
        // A file the model has marked keeps its loaded data. Only an unmarked one is reloaded, and
        // E_hintDataFileReloaded follows only if that reload succeeds.
        if (!model.F_isFileMarked(dataFile))
            reloaded = model.F_reloadDataFile(*dataFile);
        break;
    default:
        reloaded = model.F_reloadDataFile(*dataFile);
        m_qdfCache.P_removeFirstPacketPositions(filePath);
        m_qdfCache.P_removeLastPacketPositions(filePath);
        m_qdfCache.P_removeTimeIndexes(filePath);
        P_clearChannelPeriods(*dataFile);
        break;
    }
    if (reloaded)
        P_updateAllViews(E_hintDataFileReloaded, dataFile);
    // A missing file is not analysed again until it comes back.
    if (kind != 3 && application != nullptr)
        application->P_startDataFileAnalysis(filePath);
    P_updateAllViews(E_hintDataFileRefreshEnded, dataFile);
}

// The same cycle on request, for a file the caller already holds: stop the analysis, reload,
// forget the channel periods, tell the views, start the analysis again. The file must belong to
// this document's project, whose data model does the reload.
void CBaseDocument::P_refreshDataFile(Business_Processing::CQdfDataFile& dataFile)
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr)
        return;
    CBaseApplication* application = F_getApplication();
    if (application != nullptr)
        application->P_stopDataFileAnalysis(dataFile.F_getPath());
    project->F_getDataModel().F_reloadDataFile(dataFile);
    P_clearChannelPeriods(dataFile);
    P_updateAllViews(E_hintDataFileReloaded, &dataFile);
    if (application != nullptr)
        application->P_startDataFileAnalysis(dataFile.F_getPath());
    P_updateAllViews(E_hintDataFileRefreshEnded, &dataFile);
}

void CBaseDocument::P_onDataFileAnalysisEnded(const std::string& path)
{
    // An analysis can end after its file has left the project; the lookup then finds nothing and
    // no hint is sent.
    Business_Project::CProject* project = F_getProject();
    if (Business_Processing::CQdfDataFile* dataFile = project ? project->F_findDataFile(path) : nullptr)
        P_updateAllViews(E_hintDataFileAnalysed, dataFile);
}

void CBaseDocument::P_onChannelWithData(const std::string& path, const std::string& channel)
{
    Business_Project::CProject* project = F_getProject();
    Business_Processing::CQdfDataFile* dataFile = project ? project->F_findDataFile(path) : nullptr;
    if (dataFile == nullptr)
        return;
    // Marked before the hint goes out, so that views reading the model in response already find
    // the channel marked.
    project->F_getDataModel().P_markLayer(dataFile, channel);
    P_updateAllViews(E_hintChannelHoldsData, dataFile);
}

// Records the time span of a channel's data, after converting both ends from the file's time to
// processing time. The conversion gets the channel as well as the file. If either end cannot be
// converted, the former period stays as it was, so a period is not stored half converted. Equal
// ends are accepted and give a period of a single instant.
void CBaseDocument::P_setChannelTimeRange(const std::string& path, const std::string& channel,
                                          const Tools_DateTime::CDateTimeSpan& first,
                                          const Tools_DateTime::CDateTimeSpan& last)
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr || !first.F_isValid() || !last.F_isValid() || first > last)
        return;
    Business_Processing::CQdfDataFile* dataFile = project->F_findDataFile(path);
    if (dataFile == nullptr)
        return;
    Business_Processing::CProcessingTime start;
    Business_Processing::CProcessingTime end;
    if (!dataFile->F_toProcessingTime(Business_Processing::CProcessingTime(first), &channel, start) ||
        !dataFile->F_toProcessingTime(Business_Processing::CProcessingTime(last), &channel, end))
    {
        return;
    }
    dataFile->P_setChannelPeriod(channel, Business_Processing::CProcessingPeriod(start, end));
}

CAdaptorLibrary* CBaseDocument::F_getAdaptorLibrary() const
{
    CBaseApplication* application = F_getApplication();
    return application ? application->F_getAdaptorLibrary() : nullptr;
}

// Finds the adaptor that presents values of this nature, and the factor to apply to them first.
// The factor is 1.0 unless one of the four measurement natures below changes it, and it is set
// even when the result is null. Null means no project, no library or a nature that is not known
// here, so callers must test for it.
Business_UserInterface_Text::CNumericValueAdaptor* CBaseDocument::F_getValueAdaptor(const std::string& nature,
                                                                                    double& multiplier) const
{
    multiplier = 1.0;
    CAdaptorLibrary* library = F_getAdaptorLibrary();
    if (F_getProject() == nullptr || library == nullptr)
        return nullptr;
    if (nature == "latitude")
        return &library->F_getGeographicPositionAdaptor().F_getLatitudeAdaptor();
    if (nature == "longitude")
        return &library->F_getGeographicPositionAdaptor().F_getLongitudeAdaptor();

    // This scale decides the unit of the measurement natures. With a scale, raw and other
    // measurements both become an angular speed or a linear acceleration. With a scale of zero
    // that conversion is not possible, so raw values pass unchanged and the others are turned into
    // raw units. In both cases the two natures of one sensor end up with the same adaptor and can
    // be compared.
    const double scale = static_cast<double>(F_getRawMeasurementScale());
    int32_t kind = 0;
    if (nature == "rawFogMeasurement")
    {
        kind = scale == 0.0 ? CAdaptorLibrary::E_rawFogMeasurement : CAdaptorLibrary::E_angularSpeed;
        // A scale of 2 gives 2 * 0.017453292519943295 / 3600000, about 9.7e-9.
        if (scale != 0.0)
            multiplier = scale * 0.017453292519943295 / 3600000.0;
    }
    else if (nature == "rawAccMeasurement")
    {
        kind = scale == 0.0 ? CAdaptorLibrary::E_rawAccMeasurement : CAdaptorLibrary::E_linearAcceleration;
        // A scale of 2 gives 2 / 10000000, which is 2e-7.
        if (scale != 0.0)
            multiplier = scale / 10000000.0;
    }
    else if (nature == "fogMeasurement")
    {
        kind = scale != 0.0 ? CAdaptorLibrary::E_angularSpeed : CAdaptorLibrary::E_rawFogMeasurement;
        // 206264806.247 is 3600000 / 0.017453292519943295, the inverse of the raw factor above at
        // a scale of 1. The 10000000.0 of the accelerations is the inverse of theirs in the same
        // way. If one constant of a pair changes, the other must follow.
        multiplier = scale != 0.0 ? scale : 206264806.24709636;
    }
    else if (nature == "accMeasurement")
    {
        kind = scale != 0.0 ? CAdaptorLibrary::E_linearAcceleration : CAdaptorLibrary::E_rawAccMeasurement;
        multiplier = scale != 0.0 ? scale : 10000000.0;
    }
    else
    {
        // Built on the first call and kept for later ones. Several natures share an adaptor:
        // immersion uses that of the altitude, and the names ending in Sd use that of a plain
        // quantity. The multiplier stays 1.0 for everything in this table.
        static const std::unordered_map<std::string, int32_t> kinds = {
            {"positionSd", CAdaptorLibrary::E_distance},
            {"distance", CAdaptorLibrary::E_distance},
            {"distanceSd", CAdaptorLibrary::E_distance},
            {"positionCv", CAdaptorLibrary::E_crossVariance},
            {"linearSpeed", CAdaptorLibrary::E_linearSpeed},
            {"linearSpeedSd", CAdaptorLibrary::E_linearSpeed},
            {"linearAcceleration", CAdaptorLibrary::E_linearAcceleration},
            {"linearAccelerationSd", CAdaptorLibrary::E_linearAcceleration},
            {"angularSpeed", CAdaptorLibrary::E_angularSpeed},
            {"angularSpeedSd", CAdaptorLibrary::E_angularSpeed},
            {"soundVelocity", CAdaptorLibrary::E_soundVelocity},
            {"altitude", CAdaptorLibrary::E_altitude},
            {"immersion", CAdaptorLibrary::E_altitude},
            {"altitudeSd", CAdaptorLibrary::E_altitude},
            {"attitude", CAdaptorLibrary::E_attitude},
            {"attitudeSd", CAdaptorLibrary::E_attitude},
            {"scaleFactor", CAdaptorLibrary::E_scaleFactor},
            {"timeDrift", CAdaptorLibrary::E_timeDrift},
            {"travelTime", CAdaptorLibrary::E_travelTime},
            {"travelTimeSd", CAdaptorLibrary::E_travelTime},
            {"phase", CAdaptorLibrary::E_phase},
            {"signalToNoiseRatio", CAdaptorLibrary::E_signalToNoiseRatio},
            {"range", CAdaptorLibrary::E_range},
            {"rangeSd", CAdaptorLibrary::E_range},
            {"pressure", CAdaptorLibrary::E_pressure},
        };
        const auto found = kinds.find(nature);
        if (found == kinds.end())
            return nullptr;
        kind = found->second;
    }
    return library->F_getAdaptor(kind);
}

namespace
{
constexpr const char* c_textAlsoDelete = "Do you want to also delete the file on the disk ?";
constexpr const char* c_textReallyDelete =
    "The file is going to be removed from the disk. Do you really want to continue?";
// F_formatMessage puts the file's path in place of %1.
constexpr const char* c_textRelocatedTwice =
    "The file %1 is already a data file of the project: a file is added to a project once.";
constexpr const char* c_textUnknownType = "The type of the file %1 is unknown";
constexpr const char* c_textRawLogNotSupported = "The post-processing file type is not supported here.";
constexpr const char* c_textDecodedNotSupported = "The INS decoded file type is not supported here.";
constexpr const char* c_textSbfNotSupported = "The Septentrio binary file type is not supported here.";
constexpr const char* c_textInconsistentTimes =
    "Data times from added file not consistent with project IMU times! Do you want to continue?";
} // namespace

// Returns only when the user has closed the box, so the caller's next step waits for that. The
// text is taken as UTF-8, which matters for paths with accented letters.
void CBaseDocument::P_showMessage(const std::string& text)
{
    QMessageBox::warning(QApplication::activeWindow(),
                         QString::fromLatin1(Application_Base::c_messageBoxTitle),
                         QString::fromStdString(text));
}

// Only an explicit Ok gives true; closing the box in another way counts as a refusal.
bool CBaseDocument::F_askOkCancel(const std::string& text)
{
    return QMessageBox::question(
               QApplication::activeWindow(), QString::fromLatin1(Application_Base::c_messageBoxTitle),
               QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

CBaseDocument::E_answer CBaseDocument::F_askYesNoCancel(const std::string& text)
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow());
    switch (box.exec())
    {
    case QMessageBox::Yes:
        return E_answer::E_yes;
    case QMessageBox::No:
        return E_answer::E_no;
    // Escape and the window's close button also end here, since Qt reports them as the Cancel
    // button. Doubt thus leads to the answer that changes nothing.
    default:
        return E_answer::E_cancel;
    }
}

// Both arguments go in as the dialog's preset and come out as the user's choice. When the dialog
// is refused they keep their values, and false tells the caller to stop.
bool CBaseDocument::F_selectFileType(int& type, bool& genericText)
{
    CBaseFileTypeSelectDlg dialog(QApplication::activeWindow());
    dialog.m_typeCode = type;
    dialog.m_genericText = genericText;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    type = dialog.m_typeCode;
    genericText = dialog.m_genericText;
    return true;
}

// Tries the generic text definitions listed in the settings on this file and gives the path of the
// one that fits, or none. Without an application or its settings there is no list to try.
std::optional<std::string> CBaseDocument::F_findGenericTextDefinition(const std::string& path) const
{
    const CBaseApplication* application = F_getApplication();
    if (application == nullptr || application->F_getSettings() == nullptr)
        return std::nullopt;
    // The loader's exception lives and ends inside the lambda, so a definition that does not load
    // is not reported to the user from here.
    Storage::CGenericTextFileDetector detector(
        [](const std::string& definitionPath)
        {
            std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
            return Storage_Xml::F_loadGenericTextDefinition(definitionPath, exception);
        });
    // The listed paths are made absolute first, so the search does not depend on the current
    // directory.
    const auto& definitions = *application->F_getSettings()->genericTextDefinitions;
    for (std::size_t i = 0; i < definitions.F_getCount(); ++i)
        detector.P_addDefinitionFile(
            application->F_getAbsolutePath(definitions.F_getItem(i).path->F_getText()));
    std::string found;
    if (!detector.F_findDefinition(path, found))
        return std::nullopt;
    return found;
}

// Prepares a file for being added to the project; true means that the caller may go on with path.
// The conversions take path by reference, so it may name another file afterwards. A file
// recognised as QDF passes without a question. For the others the user confirms or changes the
// detected type, and the switch works on that choice and not on the detection.
bool CBaseDocument::F_importDataFile(std::string& path)
{
    Storage::E_dataFileType detected = Storage::E_unknownDataFile;
    if (!Storage::F_detectDataFileType(path, detected))
    {
        P_showMessage(Platform::F_formatMessage(c_textUnknownType, {path}));
        return false;
    }
    int type = detected;
    std::optional<std::string> definition;
    // Definitions are tried only on a file whose type was not recognised. A match presets the
    // generic choice in the dialog that follows.
    if (type == Storage::E_unknownDataFile)
        definition = F_findGenericTextDefinition(path);
    bool genericText = definition.has_value();
    if (type != Storage::E_qdfDataFile && !F_selectFileType(type, genericText))
        return false;
    switch (type)
    {
    case Storage::E_unknownDataFile:
        // The user may choose the generic kind for a file that no definition fits: still unknown.
        if (genericText && definition)
            return F_importGenericText(*definition, path);
        break;
    case Storage::E_qdfDataFile:
        return true;
    case Storage::E_gpsNmeaFile:
    case Storage::E_usblNmeaFile:
    case Storage::E_gnssProcessedFile:
    case Storage::E_rdiPd6File:
        // The conversion runs only after Ok; a refusal gives false just as a failed conversion
        // does.
        return F_askOkCancel(Platform::F_formatMessage(c_textConvertToQdf, {path})) &&
               F_convertDataFile(type, path);
    case Storage::E_dollarFramedFile:
        P_showMessage(c_textRawLogNotSupported);
        return false;
    case Storage::E_insTelegramLogFile:
        P_showMessage(c_textDecodedNotSupported);
        return false;
    case Storage::E_sbfOrWaterProfileFile:
        P_showMessage(c_textSbfNotSupported);
        return false;
    default:
        break;
    }
    // Reached by a file that stayed unknown after the dialog and by a type that has no case above.
    P_showMessage(Platform::F_formatMessage(c_textUnknownType, {path}));
    return false;
}

// Cancel at either question leaves the project and the disk as they are. No removes the file from
// the project only, and Yes needs a second confirmation before the action is told to delete from
// the disk as well. When the file is not on the disk, it is removed from the project without a
// question.
bool CBaseDocument::F_removeDataFile(Business_Processing::CQdfDataFile* dataFile)
{
    if (dataFile == nullptr)
        return false;
    bool deleteFromDisk = false;
    std::error_code code;
    // The overload with an error code does not throw; if the check itself fails, the file is
    // treated like one that is not there.
    if (std::filesystem::exists(dataFile->F_getPath(), code))
    {
        switch (F_askYesNoCancel(c_textAlsoDelete))
        {
        case E_answer::E_cancel:
            return false;
        case E_answer::E_yes:
            if (!F_askOkCancel(c_textReallyDelete))
                return false;
            deleteFromDisk = true;
            break;
        case E_answer::E_no:
            break;
        }
    }
    return F_doUserAction(new Application_Base_UserActions::CRemoveDataFile(this, dataFile, deleteFromDisk));
}

// This method and the similar ones below only build an action from their arguments and pass it to
// F_doUserAction. The change itself belongs in the action class, not here, so that it takes the
// same way as the other edits. The void methods drop the result, so their callers do not learn
// whether the action went through.
void CBaseDocument::P_changeFileTimeSynchro(Business_Processing::CQdfDataFile* dataFile,
                                            const std::string& dataSourceName,
                                            const Tools_DateTime::CDateTimeSpan& offset)
{
    F_doUserAction(
        new Application_Base_UserActions::CChangeFileTimeSynchro(this, dataFile, dataSourceName, offset));
}

void CBaseDocument::P_changeVerticalScale(Business_Graphics::C1DGraphicMeasure* graphic, double minimum,
                                          double maximum)
{
    F_doUserAction(new Application_Base_UserActions::CChangeVerticalScale(this, graphic, minimum, maximum));
}

void CBaseDocument::P_changeLegendPlacement(Business_Graphics::C1DGraphicSheet* sheet, int32_t placement)
{
    F_doUserAction(new Application_Base_UserActions::CChangeLegendPlacement(this, sheet, placement));
}

bool CBaseDocument::F_addInstantValueGroup(const Business_DataModel::CDataGroup* group)
{
    return F_doUserAction(new Application_Base_UserActions::CAddInstantValueGroup(this, group));
}

bool CBaseDocument::F_editSpatialReference()
{
    return F_doUserAction(new Application_Base_UserActions::CChangeSpatialReference(this));
}

// False means the dialog was refused, and chosen is then left as it was. True with an empty chosen
// is a real answer: the user accepted the dialog without defining a reference. Callers must keep
// these two cases apart.
bool CBaseDocument::F_chooseSpatialReference(const Business_Positioning::CSpatialReference* current,
                                             std::optional<Business_Positioning::CSpatialReference>& chosen)
{
    CBaseApplication* application = F_getApplication();
    Application_Base_Configuration::CBaseConfigFile* settings =
        application != nullptr ? application->F_getSettings() : nullptr;
    // Without settings the recent list lives for this dialog only.
    CRecentSpatialReferenceList scratch;
    // Both lists are declared before the dialog, which works on one of them by reference. Locals
    // are destroyed in reverse order, so the list outlives the dialog; moving it below would break
    // that.
    std::unique_ptr<CSettingsRecentSpatialReferenceList> stored;
    if (settings != nullptr)
        stored = std::make_unique<CSettingsRecentSpatialReferenceList>(*settings->spatialReferenceDialog);
    IRecentSpatialReferenceList& recent =
        stored ? static_cast<IRecentSpatialReferenceList&>(*stored) : scratch;
    CBaseSpatialReferenceDlg dialog(current, recent, QApplication::activeWindow());
    // The dialog takes its stored size when shown and stores its size when it goes (a child of it).
    if (settings != nullptr)
        new Application_Base_Configuration::CDialogSizeKeeper(
            dialog, *settings->spatialReferenceDialog->width, *settings->spatialReferenceDialog->height);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    if (dialog.m_define)
        chosen.emplace(dialog.m_name, dialog.m_syntax, dialog.m_definition);
    else
        chosen.reset();
    return true;
}

// True says that the command belongs to this class and not that something changed: editing the
// spatial reference gives true even when the user cancels. A new command needs a case here and an
// entry in F_hasCommand and F_isCommandEnabled, which test the same identifiers.
bool CBaseDocument::F_onCommand(int command)
{
    switch (command)
    {
    case E_commandEchoInstantValues:
        P_onEchoInstantValues();
        return true;
    case E_commandNewTimeView:
        P_onNewTimeView();
        return true;
    case E_commandNewPlanView:
        P_onNewPlanView();
        return true;
    case E_commandEditSpatialReference:
        F_editSpatialReference();
        return true;
    default:
        return false;
    }
}

bool CBaseDocument::F_hasCommand(int command)
{
    return command == E_commandEchoInstantValues || command == E_commandNewTimeView ||
           command == E_commandNewPlanView || command == E_commandEditSpatialReference;
}

bool CBaseDocument::F_isCommandEnabled(int command) const
{
    switch (command)
    {
    case E_commandNewTimeView:
    case E_commandNewPlanView:
    {
        const CBaseProjectMainFrame* frame = CBaseProjectMainFrame::F_find();
        // Both commands for a new view are offered only while a sheet frame is active; the other
        // two do not depend on the frames.
        return frame != nullptr && frame->F_getActiveChildFrame() != nullptr;
    }
    case E_commandEchoInstantValues:
    case E_commandEditSpatialReference:
        return true;
    default:
        return false;
    }
}

// Only the echo command carries a check mark. Its state is read from the settings on each call, so
// there is no second flag here to keep in step, and the documents of the program show the same
// state.
bool CBaseDocument::F_isCommandChecked(int command) const
{
    if (command != E_commandEchoInstantValues)
        return false;
    const CBaseApplication* application = F_getApplication();
    return application != nullptr && application->F_getSettings() != nullptr &&
           application->F_getSettings()->view1D->echo->visible->F_getBool();
}

void CBaseDocument::P_onEchoInstantValues()
{
    CBaseApplication* application = F_getApplication();
    if (application == nullptr || application->F_getSettings() == nullptr)
        return;
    Application_Base_Configuration::CXmlConfigValue& visible =
        *application->F_getSettings()->view1D->echo->visible;
    // The setting is flipped before the signal goes out, so a receiver that reads the setting and
    // one that uses the argument get the same value: from true, both see false.
    visible.F_setBool(!visible.F_getBool());
    emit echoInstantValuesChanged(visible.F_getBool());
}

void CBaseDocument::P_onNewTimeView()
{
    P_onNewView(false);
}

void CBaseDocument::P_onNewPlanView()
{
    P_onNewView(true);
}

// The sheet comes first and the frame second. In the other order, the view of the new frame could
// find no free sheet and make one of its own in F_bindSheet, and the sheet added here would be
// left without a view. If the project adds no sheet, it is not marked modified and no frame opens.
void CBaseDocument::P_onNewView(bool plan)
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    char title[64];
    bool added = false;
    if (plan)
    {
        if (Business_Plan::CPlanSheet* sheet = project->F_addPlanSheet())
        {
            std::snprintf(title, sizeof(title), "plan view %d",
                          static_cast<int>(project->F_getPlanSheets().size()));
            sheet->P_setTitle(title);
            added = true;
        }
    }
    else if (Business_Graphics::C1DGraphicSheet* sheet = project->F_addGraphicSheet())
    {
        std::snprintf(title, sizeof(title), "time view %d",
                      static_cast<int>(project->F_getGraphicSheets().size()));
        sheet->P_setTitle(title);
        added = true;
    }
    // Qt stacks override cursors, so each one set needs its restore. A return added between the
    // two calls would leave the wait cursor on.
    QGuiApplication::restoreOverrideCursor();
    // The new sheet is saved with the project: until then the project is modified.
    if (added)
        P_setModified(true);
    // The new frame's view binds the new sheet as the first one without a view.
    if (added)
        P_openSheetFrame(plan);
}

void CBaseDocument::P_addDataFile(const std::string& path, const std::string& label)
{
    // The import may put another path here, so a copy is used. From here on prepared names the
    // file to add, while path is only what the user picked.
    std::string prepared = path;
    if (!F_importDataFile(prepared))
        return;
    if (Business_Project::CProject* project = F_getProject())
    {
        bool covered = true;
        // The question is asked only when the project could make the comparison (true returned)
        // and found the file not covered. Without a result from the comparison, the file is added
        // without a question.
        if (project->F_isCoveredByInsData(prepared, covered) && !covered &&
            !F_askOkCancel(c_textInconsistentTimes))
            return;
    }
    F_doUserAction(new Application_Base_UserActions::CAddDataFile(this, prepared, label));
}

void CBaseDocument::P_removeGraphicSheet(Business_Graphics::C1DGraphicSheet* sheet)
{
    F_doUserAction(new Application_Base_UserActions::CRemoveGraphicSheet(this, sheet));
}

void CBaseDocument::P_changeGraphicSheetTimeScale(Business_Graphics::C1DGraphicSheet* sheet,
                                                  const Business_Processing::CProcessingPeriod& period)
{
    F_doUserAction(new Application_Base_UserActions::CChangeGraphicSheetTimeScale(this, sheet, period));
}

void CBaseDocument::P_changeSheet(Business_Graphics::C1DGraphicSheet* sheet, const std::string& title)
{
    F_doUserAction(new Application_Base_UserActions::CChangeSheet(this, sheet, title));
}

// The same action class serves both kinds of sheet; the type of the pointer selects the overload
// here and the constructor there.
void CBaseDocument::P_changeSheet(Business_Plan::CPlanSheet* sheet, const std::string& title)
{
    F_doUserAction(new Application_Base_UserActions::CChangeSheet(this, sheet, title));
}

void CBaseDocument::P_changeDataFileLabel(Business_Processing::CQdfDataFile* dataFile,
                                          const std::string& label)
{
    F_doUserAction(new Application_Base_UserActions::CChangeDataFileLabel(this, dataFile, label));
}

// Points a data file of the project at another place. This is done directly and not as a user
// action, so it has to mark the project modified and tell the views itself. False means that
// nothing changed: no project, an empty or unchanged path, or a path that the project already
// uses.
bool CBaseDocument::F_relocateDataFile(Business_Processing::CQdfDataFile& dataFile, const std::string& path)
{
    Business_Project::CProject* project = F_getProject();
    if (project == nullptr || path.empty() || path == dataFile.F_getPath())
        return false;
    if (project->F_findDataFile(path) != nullptr)
    {
        P_showMessage(Platform::F_formatMessage(c_textRelocatedTwice, {path}));
        return false;
    }
    CBaseApplication* application = F_getApplication();
    // A copy, because P_setPath below replaces the path, and the analysis and the watch are still
    // known under the former one.
    const std::string former = dataFile.F_getPath();
    if (application != nullptr)
    {
        application->P_stopDataFileAnalysis(former);
        application->P_unwatchDataFile(former);
    }
    // The path must be set before the last step: P_onDataFileChanged looks the file up by its path
    // and would find nothing under the new one. That call also stops and restarts the analysis, so
    // it is not started here.
    dataFile.P_setPath(path);
    if (application != nullptr)
        application->P_watchDataFile(path);
    P_setModified(true);
    P_updateAllViews(E_hintDataFilePath, &dataFile);
    // Read at its new place as a file that appeared.
    P_onDataFileChanged(path, 0);
    return true;
}

void CBaseDocument::P_changeStatistics(Business_Project::CStatistics* statistics, const std::string& title)
{
    F_doUserAction(new Application_Base_UserActions::CChangeStatistics(this, statistics, title));
}

// The four layer moves share one action and differ only in its last argument: 0 forward, 1
// backward, 2 to the front, 3 to the back. The numbers must agree with those CChangePlanLayerOrder
// expects.
void CBaseDocument::P_moveLayerForward(Business_Plan::CPlanLayer* layer)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanLayerOrder(this, layer, 0));
}

void CBaseDocument::P_moveLayerBackward(Business_Plan::CPlanLayer* layer)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanLayerOrder(this, layer, 1));
}

void CBaseDocument::P_moveLayerToFront(Business_Plan::CPlanLayer* layer)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanLayerOrder(this, layer, 2));
}

void CBaseDocument::P_moveLayerToBack(Business_Plan::CPlanLayer* layer)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanLayerOrder(this, layer, 3));
}

// Visibility and name travel in one action, so a caller that changes only one of them must pass
// the current value of the other.
void CBaseDocument::P_changePlanLayer(Business_Plan::CPlanLayer* layer, bool visible, const std::string& name)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanLayer(this, layer, visible, name));
}

void CBaseDocument::P_removePlanSheet(Business_Plan::CPlanSheet* sheet)
{
    F_doUserAction(new Application_Base_UserActions::CRemovePlanSheet(this, sheet));
}

void CBaseDocument::P_changePlanSheetTimeScale(Business_Plan::CPlanSheet* sheet,
                                               const Business_Processing::CProcessingPeriod& period)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanSheetTimeScale(this, sheet, period));
}

void CBaseDocument::P_changePlanSheetScalePlacement(Business_Plan::CPlanSheet* sheet, int32_t placement)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanSheetScalePlacement(this, sheet, placement));
}

void CBaseDocument::P_changePlanSheetPositionPlacement(Business_Plan::CPlanSheet* sheet, int32_t placement)
{
    F_doUserAction(
        new Application_Base_UserActions::CChangePlanSheetPositionPlacement(this, sheet, placement));
}

void CBaseDocument::P_changePlanSheetPosition(Business_Plan::CPlanSheet* sheet, int32_t position)
{
    F_doUserAction(new Application_Base_UserActions::CChangePlanSheetPosition(this, sheet, position));
}

// Scale, easting and northing go into a single action, so the view does not pass through a state
// with only some of them changed. Unlike most plan sheet methods above, this one hands the result
// of F_doUserAction back to the caller.
bool CBaseDocument::F_changePlanSheetView(Business_Plan::CPlanSheet* sheet, double scale, double easting,
                                          double northing)
{
    return F_doUserAction(
        new Application_Base_UserActions::CChangePlanSheetView(this, sheet, scale, easting, northing));
}
} // namespace Application_Base
