#pragma once

#include "business/data_files/qdf_file_cache.h"
#include "business/processing_time.h"
#include "gui/framework/base_application.h"
#include "gui/framework/document_ex.h"

#include <cstdint>
#include <map>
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
// The document of a project in the GUI: binds the project's sheets to the views that show them,
// caches QDF packet positions and takes the background findings about the project's data files.
// The derived document supplies the project.
class CBaseDocument : public Tools_Application::CDocumentEx, public IDataFileEventTarget
{
    Q_OBJECT

  public:
    // The second argument of the update of every view.
    enum E_hint
    {
        E_hintChannelHoldsData = 4,
        E_hintDataFileReloaded = 5,
        E_hintDataFileRefreshEnded = 6,
        E_hintQueryManager = 39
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
    // A view left the document: its sheet is free again.
    void P_removeView(const QObject* view);
    // The first sheet no view shows yet, or a new one named "time view %d" / "plan view %d"; none
    // when the view is bound already or there is no project.
    Business_Graphics::C1DGraphicSheet* F_addTimeViewSheet(const QObject* view);
    Business_Plan::CPlanSheet* F_addPlanViewSheet(const QObject* view);
    const QObject* F_getSheetView(const void* sheet) const;

    void P_onDataFileChanged(const std::string& path, int kind) override;
    void P_onChannelWithData(const std::string& path, const std::string& channel) override;
    void P_setChannelTimeRange(const std::string& path, const std::string& channel,
                               const Tools_DateTime::CDateTimeSpan& first,
                               const Tools_DateTime::CDateTimeSpan& last) override;
    void P_onDataFileUtcTime(const std::string&, const std::string&, const Tools_DateTime::CDateTimeSpan&,
                             const Tools_DateTime::CDateTime&) override
    {
    }
    void P_onDataFileAnalysisEnded(const std::string&) override {}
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

    // Asks every view to update; object is the changed business object (or none).
    void P_updateAllViews(int hint, const void* object);

    // A warning of the document or of one of its actions; tests replace it.
    virtual void P_showMessage(const std::string& text);
    // A question with OK and Cancel; true for OK.
    virtual bool F_askOkCancel(const std::string& text);

    // The factories of the common edits: each builds its action and executes it.
    void P_addDataFile(const std::string& path, const std::string& label);
    // Prepares a file for the project: a QDF file as it is, a kind the program converts through
    // its import dialog (the path becomes the converted file), any other refused with a message.
    bool F_importDataFile(std::string& path);
    void P_removeGraphicSheet(Business_Graphics::C1DGraphicSheet* sheet);
    void P_changeGraphicSheetTimeScale(Business_Graphics::C1DGraphicSheet* sheet,
                                       const Business_Processing::CProcessingPeriod& period);
    void P_changeSheet(Business_Graphics::C1DGraphicSheet* sheet, const std::string& title);
    void P_changeSheet(Business_Plan::CPlanSheet* sheet, const std::string& title);
    void P_changeDataFileLabel(Business_Processing::CQdfDataFile* dataFile, const std::string& label);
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

  protected:
    virtual void P_refreshViews() { emit viewsRefreshRequested(); }
    // Converts a file of a kind that has an import dialog; the base has none yet and refuses.
    virtual bool F_convertDataFile(int /*type*/, std::string& /*path*/) { return false; }
    // The library the values are shown with: the application's.
    virtual Business_Project::CAdaptorLibrary* F_getAdaptorLibrary() const;

  private:
    void P_clearChannelPeriods(Business_Processing::CQdfDataFile& dataFile);

    std::map<const void*, const QObject*> m_sheetViews;
    Application::CQdfFileCache m_qdfCache;
    Business_Processing::CProcessingTime m_currentTime{Business_Processing::CProcessingTime::E_undefined};
};
} // namespace Application_Base
