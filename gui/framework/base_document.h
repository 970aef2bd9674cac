#pragma once

#include "business/data_files/qdf_file_cache.h"
#include "business/project/spatial_reference.h"
#include "business/time/processing_time.h"
#include "gui/framework/base_application.h"
#include "gui/framework/document_ex.h"
#include "gui/framework/queries/async_query_manager.h"
#include "gui/framework/queries/update_hints.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QObject;

namespace Business_Project
{
class CAdaptorLibrary;
class CProject;
} // namespace Business_Project
namespace Business_Processing
{
class CQdfDataFile;
class CProcessingPeriod;
} // namespace Business_Processing
namespace Business_Project
{
class CStatistics;
}
namespace Business_Graphics
{
class C1DGraphicSheet;
class C1DGraphicMeasure;
} // namespace Business_Graphics
namespace Business_DataModel
{
class CDataGroup;
}

namespace Business_Plan
{
class CPlanSheet;
class CPlanLayer;
} // namespace Business_Plan
namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}

namespace Application_Base
{
// The question asked before a file that is not a QDF file is converted (%1: the file).
inline constexpr const char* c_textConvertToQdf =
    "You must convert this file (%1) to the Qdf data file format "
    "before using it. Do you want to start the conversion?";

// The document of a project in the GUI: binds the project's sheets to the views that show them,
// caches QDF packet positions and takes the background findings about the project's data files.
// The derived document supplies the project.
class CBaseDocument : public Tools_Application::CDocumentEx, public IDataFileEventTarget
{
    Q_OBJECT

  public:
    // The document's commands.
    enum E_command
    {
        E_commandEchoInstantValues = 35058,
        E_commandNewTimeView = 35610,
        E_commandNewPlanView = 35611,
        E_commandEditSpatialReference = 35651
    };
    enum class E_answer
    {
        E_yes,
        E_no,
        E_cancel
    };

    CBaseDocument();
    ~CBaseDocument() override;

    virtual Business_Project::CProject* F_getProject() const { return nullptr; }
    // The raw-measurement scale of the project's FOG and accelerometer measurements; 0 when the
    // project keeps them raw.
    virtual uint32_t F_getRawMeasurementScale() const { return 0; }
    virtual bool F_isTimeOffsetChangeable(const Business_Processing::CQdfDataFile*, const std::string&) const
    {
        return true;
    }

    // New and opened documents start without a current time.
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    // Commits a pending edit of the time-synchronisation pane and hides it, detaches the document's
    // views from the main frame's panes, then empties the document.
    bool OnCloseDocument() override;
    // A view left the document: its sheet is free again.
    void P_removeView(const QObject* view);
    // A sheet left the project: no view stays bound to it.
    void P_forgetSheet(const void* sheet) { m_sheetViews.erase(sheet); }
    // The first sheet no view shows yet, or a new one named "time view %d" / "plan view %d"; none
    // when the view is bound already or there is no project.
    Business_Graphics::C1DGraphicSheet* F_addTimeViewSheet(const QObject* view);
    Business_Plan::CPlanSheet* F_addPlanViewSheet(const QObject* view);
    const QObject* F_getSheetView(const void* sheet) const;
    // The sheet bound to the view, or none.
    Business_Graphics::C1DGraphicSheet* F_getViewTimeSheet(const QObject* view) const;
    Business_Plan::CPlanSheet* F_getViewPlanSheet(const QObject* view) const;

    void P_onDataFileChanged(const std::string& path, int kind) override;
    void P_onChannelWithData(const std::string& path, const std::string& channel) override;
    void P_setChannelTimeRange(const std::string& path, const std::string& channel,
                               const Tools_DateTime::CDateTimeSpan& first,
                               const Tools_DateTime::CDateTimeSpan& last) override;
    void P_onDataFileUtcTime(const std::string&, const std::string&, const Tools_DateTime::CDateTimeSpan&,
                             const Tools_DateTime::CDateTime&) override
    {
    }
    void P_onDataFileAnalysisEnded(const std::string& path) override;
    void P_onDrawingSettingsChanged() override { P_refreshViews(); }
    // The views' "refresh contents" command on one data file.
    void P_refreshDataFile(Business_Processing::CQdfDataFile& dataFile);

    // The adaptor that shows values of a QDF field nature, with the multiplier to apply first; none
    // without a project and for natures shown as they are.
    Business_UserInterface_Text::CNumericValueAdaptor* F_getValueAdaptor(const std::string& nature,
                                                                         double& multiplier) const;

    const Business_Processing::CProcessingTime& F_getCurrentTime() const { return m_currentTime; }
    void P_setCurrentTime(const Business_Processing::CProcessingTime& time) { m_currentTime = time; }
    Application::CQdfFileCache& F_getQdfFileCache() { return m_qdfCache; }
    Application::CAsyncQueryManager& F_getQueryManager() { return *m_queryManager; }

    // The commands of the document: false for a command it does not handle.
    bool F_onCommand(int command);
    // Whether the command is one of the document's (the others travel on to the panes' views).
    static bool F_hasCommand(int command);
    bool F_isCommandEnabled(int command) const;
    bool F_isCommandChecked(int command) const;
    // 35058: inverts view1D/echo/visible and hands it to the time plots.
    void P_onEchoInstantValues();
    // 35610 and 35611: a new sheet named "time view %d" / "plan view %d", shown in a new frame.
    void P_onNewTimeView();
    void P_onNewPlanView();

    // Asks every view to update; object is the changed business object (or none).
    void P_updateAllViews(int hint, const void* object);

    // A warning of the document or of one of its actions; tests replace it.
    virtual void P_showMessage(const std::string& text);
    // A question with OK and Cancel; true for OK.
    virtual bool F_askOkCancel(const std::string& text);
    // A question with Yes, No and Cancel (information icon).
    virtual E_answer F_askYesNoCancel(const std::string& text);

    // The factories of the common edits: each builds its action and executes it.
    void P_addDataFile(const std::string& path, const std::string& label);
    // Prepares a file for the project: a QDF file as it is, a kind the program converts through
    // its import dialog (the path becomes the converted file), any other refused with a message.
    bool F_importDataFile(std::string& path);
    // Asks whether the file is to be deleted from the disk too (when it is there); false on Cancel
    // or when the removal is refused.
    bool F_removeDataFile(Business_Processing::CQdfDataFile* dataFile);
    void P_changeFileTimeSynchro(Business_Processing::CQdfDataFile* dataFile,
                                 const std::string& dataSourceName,
                                 const Tools_DateTime::CDateTimeSpan& offset);
    void P_changeVerticalScale(Business_Graphics::C1DGraphicMeasure* graphic, double minimum, double maximum);
    void P_changeLegendPlacement(Business_Graphics::C1DGraphicSheet* sheet, int32_t placement);
    bool F_addInstantValueGroup(const Business_DataModel::CDataGroup* group);
    // 35651.
    bool F_editSpatialReference();
    // Runs the spatial-reference dialog on the current reference; false on Cancel. chosen is empty
    // when the user removed the reference.
    virtual bool F_chooseSpatialReference(const Business_Positioning::CSpatialReference* current,
                                          std::optional<Business_Positioning::CSpatialReference>& chosen);
    void P_removeGraphicSheet(Business_Graphics::C1DGraphicSheet* sheet);
    void P_changeGraphicSheetTimeScale(Business_Graphics::C1DGraphicSheet* sheet,
                                       const Business_Processing::CProcessingPeriod& period);
    void P_changeSheet(Business_Graphics::C1DGraphicSheet* sheet, const std::string& title);
    void P_changeSheet(Business_Plan::CPlanSheet* sheet, const std::string& title);
    void P_changeDataFileLabel(Business_Processing::CQdfDataFile* dataFile, const std::string& label);
    // A data file the project names at a place where it no longer is, given its new place: read
    // there and drawn again by every view. False, with the reason said, when the place is refused.
    bool F_relocateDataFile(Business_Processing::CQdfDataFile& dataFile, const std::string& path);
    void P_changeStatistics(Business_Project::CStatistics* statistics, const std::string& title);
    void P_moveLayerForward(Business_Plan::CPlanLayer* layer);
    void P_moveLayerBackward(Business_Plan::CPlanLayer* layer);
    void P_moveLayerToFront(Business_Plan::CPlanLayer* layer);
    void P_moveLayerToBack(Business_Plan::CPlanLayer* layer);
    void P_changePlanLayer(Business_Plan::CPlanLayer* layer, bool visible, const std::string& name);
    void P_removePlanSheet(Business_Plan::CPlanSheet* sheet);
    void P_changePlanSheetTimeScale(Business_Plan::CPlanSheet* sheet,
                                    const Business_Processing::CProcessingPeriod& period);
    void P_changePlanSheetScalePlacement(Business_Plan::CPlanSheet* sheet, int32_t placement);
    void P_changePlanSheetPositionPlacement(Business_Plan::CPlanSheet* sheet, int32_t placement);
    void P_changePlanSheetPosition(Business_Plan::CPlanSheet* sheet, int32_t position);
    bool F_changePlanSheetView(Business_Plan::CPlanSheet* sheet, double scale, double easting,
                               double northing);

  signals:
    void viewsUpdateRequested(int hint, const void* object);
    void viewsRefreshRequested();
    // The time plots show (or stop showing) the echo of the instant values.
    void echoInstantValuesChanged(bool visible);
    // A pending in-place edit of a view of the document is to be committed now.
    void pendingEditsCommitRequested();
    // A new frame on the document with a time-plot (plan false) or a plan view; the frame's owner
    // answers it (the base has no view classes of its own).
    void sheetFrameRequested(bool plan);

  protected:
    virtual void P_refreshViews() { emit viewsRefreshRequested(); }
    // Converts a file of a kind that has an import dialog (the user agreed to the conversion); the
    // base has none and refuses.
    virtual bool F_convertDataFile(int /*type*/, std::string& /*path*/) { return false; }
    // Imports a generic-text file with the definition it fits; the base has no import dialog.
    virtual bool F_importGenericText(const std::string& /*definitionPath*/, std::string& /*path*/)
    {
        return false;
    }
    // Confirms the kind of a file before its conversion (the file-type dialog); false on Cancel.
    virtual bool F_selectFileType(int& type, bool& genericText);
    // The first generic-text definition of the settings that the file fits (paths made absolute).
    virtual std::optional<std::string> F_findGenericTextDefinition(const std::string& path) const;
    // Opens a frame on the document for a new sheet; the base asks whoever owns the frames.
    virtual void P_openSheetFrame(bool plan) { emit sheetFrameRequested(plan); }
    // The library the values are shown with: the application's.
    virtual Business_Project::CAdaptorLibrary* F_getAdaptorLibrary() const;

  private:
    void P_clearChannelPeriods(Business_Processing::CQdfDataFile& dataFile);

    void P_onNewView(bool plan);
    static void P_onQueriesNotified(void* document);

    std::map<const void*, const QObject*> m_sheetViews;
    Application::CQdfFileCache m_qdfCache;
    // After the cache: destroyed first, so its loader (joined then) never reads a freed cache.
    std::unique_ptr<Application::CAsyncQueryManager> m_queryManager;
    Business_Processing::CProcessingTime m_currentTime{Business_Processing::CProcessingTime::E_undefined};
};
} // namespace Application_Base
