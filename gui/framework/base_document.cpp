#include "gui/framework/base_document.h"

#include "business/1d_graphic_sheet.h"
#include "business/adaptor_library.h"
#include "business/data_files/data_file_type.h"
#include "business/data_model.h"
#include "business/plan_sheet.h"
#include "business/processing_period.h"
#include "business/project.h"
#include "business/qdf_data_file.h"
#include "gui/framework/base_user_actions.h"
#include "platform/format_message.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <cstdio>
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
    for (const auto& [sheet, bound] : sheetViews)
    {
        if (bound == view)
            return nullptr;
    }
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
    TSheet* sheet = addSheet();
    if (sheet == nullptr)
        return nullptr;
    char title[64];
    std::snprintf(title, sizeof(title), namePattern, static_cast<int>(sheets.size()));
    sheet->P_setTitle(title);
    sheetViews[sheet] = view;
    return sheet;
}
} // namespace

CBaseDocument::CBaseDocument()
{
    if (CBaseApplication* application = F_getApplication())
        application->P_addDocument(this);
}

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

bool CBaseDocument::OnOpenDocument(const std::string&)
{
    DeleteContents();
    m_currentTime = Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined);
    return true;
}

void CBaseDocument::P_removeView(const QObject* view)
{
    for (auto entry = m_sheetViews.begin(); entry != m_sheetViews.end();)
        entry = entry->second == view ? m_sheetViews.erase(entry) : std::next(entry);
}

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

void CBaseDocument::P_updateAllViews(int hint, const void* object)
{
    emit viewsUpdateRequested(hint, object);
}

void CBaseDocument::P_clearChannelPeriods(Business_Processing::CQdfDataFile& dataFile)
{
    std::vector<std::string> channels;
    for (const auto& [channel, period] : dataFile.F_getChannelPeriods())
        channels.push_back(channel);
    // An unusable period removes the channel's entry.
    for (const std::string& channel : channels)
        dataFile.P_setChannelPeriod(channel, Business_Processing::CProcessingPeriod(false));
}

void CBaseDocument::P_onDataFileChanged(const std::string& path, int kind)
{
    Business_Project::CProject* project = F_getProject();
    Business_Processing::CQdfDataFile* dataFile = project ? project->F_findDataFile(path) : nullptr;
    if (dataFile == nullptr)
        return;
    CBaseApplication* application = F_getApplication();
    const std::string filePath = dataFile->F_getPath();
    Business_DataModel::CDataModel& model = project->F_getDataModel();
    if (kind < 0 || kind > 3)
    {
        P_updateAllViews(E_hintDataFileRefreshEnded, dataFile);
        return;
    }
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

void CBaseDocument::P_onChannelWithData(const std::string& path, const std::string& channel)
{
    Business_Project::CProject* project = F_getProject();
    Business_Processing::CQdfDataFile* dataFile = project ? project->F_findDataFile(path) : nullptr;
    if (dataFile == nullptr)
        return;
    project->F_getDataModel().P_markLayer(dataFile, channel);
    P_updateAllViews(E_hintChannelHoldsData, dataFile);
}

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

    const double scale = static_cast<double>(F_getRawMeasurementScale());
    int32_t kind = 0;
    if (nature == "rawFogMeasurement")
    {
        kind = scale == 0.0 ? CAdaptorLibrary::E_rawFogMeasurement : CAdaptorLibrary::E_angularSpeed;
        if (scale != 0.0)
            multiplier = scale * 0.017453292519943295 / 3600000.0;
    }
    else if (nature == "rawAccMeasurement")
    {
        kind = scale == 0.0 ? CAdaptorLibrary::E_rawAccMeasurement : CAdaptorLibrary::E_linearAcceleration;
        if (scale != 0.0)
            multiplier = scale / 10000000.0;
    }
    else if (nature == "fogMeasurement")
    {
        kind = scale != 0.0 ? CAdaptorLibrary::E_angularSpeed : CAdaptorLibrary::E_rawFogMeasurement;
        multiplier = scale != 0.0 ? scale : 206264806.24709636;
    }
    else if (nature == "accMeasurement")
    {
        kind = scale != 0.0 ? CAdaptorLibrary::E_linearAcceleration : CAdaptorLibrary::E_rawAccMeasurement;
        multiplier = scale != 0.0 ? scale : 10000000.0;
    }
    else
    {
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
constexpr const char* c_textUnknownType = "The type of the file %1 is unknown";
constexpr const char* c_textRawLogNotSupported = "The post-processing file type is not supported here.";
constexpr const char* c_textDecodedNotSupported = "The INS decoded file type is not supported here.";
constexpr const char* c_textSbfNotSupported = "The Septentrio binary file type is not supported here.";
constexpr const char* c_textInconsistentTimes =
    "Data times from added file not consistent with project IMU times! Do you want to continue?";
} // namespace

void CBaseDocument::P_showMessage(const std::string& text)
{
    QMessageBox::warning(QApplication::activeWindow(), QString(), QString::fromStdString(text));
}

bool CBaseDocument::F_askOkCancel(const std::string& text)
{
    return QMessageBox::question(QApplication::activeWindow(), QString(), QString::fromStdString(text),
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool CBaseDocument::F_importDataFile(std::string& path)
{
    Storage::E_dataFileType type = Storage::E_unknownDataFile;
    if (!Storage::F_detectDataFileType(path, type))
    {
        P_showMessage(Platform::F_formatMessage(c_textUnknownType, {path}));
        return false;
    }
    switch (type)
    {
    case Storage::E_qdfDataFile:
        return true;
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
        return F_convertDataFile(type, path);
    }
}

void CBaseDocument::P_addDataFile(const std::string& path, const std::string& label)
{
    std::string prepared = path;
    if (!F_importDataFile(prepared))
        return;
    if (Business_Project::CProject* project = F_getProject())
    {
        bool covered = true;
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

void CBaseDocument::P_changeSheet(Business_Plan::CPlanSheet* sheet, const std::string& title)
{
    F_doUserAction(new Application_Base_UserActions::CChangeSheet(this, sheet, title));
}

void CBaseDocument::P_changeDataFileLabel(Business_Processing::CQdfDataFile* dataFile,
                                          const std::string& label)
{
    F_doUserAction(new Application_Base_UserActions::CChangeDataFileLabel(this, dataFile, label));
}

void CBaseDocument::P_changeStatistics(Business_Project::CStatistics* statistics, const std::string& title)
{
    F_doUserAction(new Application_Base_UserActions::CChangeStatistics(this, statistics, title));
}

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

bool CBaseDocument::F_changePlanSheetView(Business_Plan::CPlanSheet* sheet, double scale, double easting,
                                          double northing)
{
    return F_doUserAction(
        new Application_Base_UserActions::CChangePlanSheetView(this, sheet, scale, easting, northing));
}
} // namespace Application_Base
