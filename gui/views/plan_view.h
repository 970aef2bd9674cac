#pragma once

#include "business/project/spatial_reference.h"
#include "gui/views/plan_data_query.h"
#include "gui/views/plan_gl.h"
#include "gui/views/plan_interactors.h"
#include "gui/views/plan_layer_qdf_track.h"
#include "gui/views/plan_overlays.h"
#include "gui/views/variables_view_drop_target.h"

#include <QPoint>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class OGRCoordinateTransformation;

namespace Application_Base
{
class CBaseDocument;
}
namespace Business_Plan
{
class CPlanLayer;
class CPlanSheet;
} // namespace Business_Plan
namespace Business_Project
{
class CAdaptorLibrary;
}
namespace Application_Base_View_Variables
{
class CViewVariables;
}

namespace Business_DataModel
{
class CDataMeasureDef;
class CDataLayer;
} // namespace Business_DataModel

class QToolBar;

namespace Application_Base_View_Plan
{

class CBasePanelViewPlanMgr;
class CBaseViewPlanGridControl;

// The plan view: one plan sheet as a map of its QDF tracks in a projected system, with a scale
// bar, a position panel, the time cursor on each track and the measure tool. Tracks load off the
// GUI thread, one query per layer; every change of the sheet is a user action of the document.
class CBaseViewPlan : public QWidget,
                      public IPlanDataQueryClient,
                      public Application_Base_View_Variables::CFieldDropTarget
{
    Q_OBJECT

  public:
    enum E_command
    {
        E_cmdRefresh = 35010,
        E_cmdScrollLeft = 35011,
        E_cmdScrollRight = 35012,
        E_cmdScrollUp = 35013,
        E_cmdScrollDown = 35014,
        E_cmdHorizontalZoomIn = 35015,
        E_cmdHorizontalZoomOut = 35016,
        E_cmdVerticalZoomIn = 35017,
        E_cmdVerticalZoomOut = 35018,
        E_cmdCurrentTool = 35030,
        E_cmdToolFirst = 35031,
        E_cmdToolLast = 35037,
        E_cmdTimeScale = 35694,
        E_cmdScaleNone = 35695,
        E_cmdScaleRight = 35697,
        E_cmdPositionNone = 35698,
        E_cmdPositionRight = 35700,
        E_cmdCopy = 35701,
        E_cmdViewAll = 35703,
        E_cmdAutomaticUtm = 35704,
        E_cmdPositionWgs84 = 35705,
        E_cmdPositionProjected = 35706,
        E_cmdDistanceTravelled = 35707,
        E_cmdTimeCursorPosition = 35708,
    };
    enum E_dropKind
    {
        E_dropOther = c_dropOther,
        E_dropMeasure = 1,
        E_dropGroup = 2,
        E_dropLayer = 3
    };
    // The message shown when the view cannot draw.
    static constexpr const char* c_unusableText =
        "To display data in this view you must select a valid projected coordinate system as spatial "
        "reference for this project.";

    explicit CBaseViewPlan(Application_Base::CBaseDocument* document, QWidget* parent = nullptr);
    ~CBaseViewPlan() override;

    // Takes the document's next plan sheet (or the given one) and builds the view.
    void P_initialUpdate(Business_Plan::CPlanSheet* sheet = nullptr);
    void P_onUpdate(int hint, const void* object);
    void P_onSettingsChanged();

    Business_Plan::CPlanSheet* F_getSheet() const { return m_sheet; }
    Application_Base::CBaseDocument* F_getDocument() const { return m_document; }
    // The main frame's "Plan manager" pane, which lists the layers of the active plan view.
    void P_setLayerPanel(CBasePanelViewPlanMgr* panel) { m_layerPanel = panel; }
    // The view became active (its layers show in the pane) or lost the activation.
    void P_onActivateView(bool active);
    bool F_isUsable() const { return m_usable; }
    CBaseViewPlanOpenGlWnd& F_getWindow() { return m_window; }
    bool F_getDataExtent(double& xmin, double& ymin, double& xmax, double& ymax) const;
    Presentation_Graphics3D::CG3DPlanLayerQdfTrack*
    F_getGraphic(const Business_Plan::CPlanLayer* layer) const;
    const std::vector<Presentation_Graphics3D::CG3DPlanLayerQdfTrack*>& F_getDrawOrder() const
    {
        return m_drawOrder;
    }
    const std::vector<CBaseViewPlanDataQuery*>& F_getActiveQueries() const { return m_activeQueries; }
    const std::vector<CBaseViewPlanDataQuery*>& F_getObsoleteQueries() const { return m_obsoleteQueries; }
    Business_Positioning::CSpatialReference F_getAutomaticReference() const;
    bool F_hasOrigin() const { return m_originSet; }
    double F_getOriginX() const { return m_originX; }
    double F_getOriginY() const { return m_originY; }

    // Building and loading.
    void P_rebuild();
    void P_updateTransformations();
    void P_addLayer(Business_Plan::CPlanLayer* layer);
    void P_removeLayerGraphic(const Business_Plan::CPlanLayer* layer);
    void P_startLayerQuery(Business_Plan::CPlanLayer* layer);
    void P_retireLayerQueries(const Business_Plan::CPlanLayer* layer);
    void P_restartQueries();
    void P_onQueryLoaded(CBaseViewPlanDataQuery* query) override;
    void P_onQueryCanceled(CBaseViewPlanDataQuery* query) override;

    // Coordinates.
    bool F_toGeographic(double x, double y, double& longitude, double& latitude) const;
    bool F_pixelToWorld(const QPoint& point, double& x, double& y) const;
    void P_applyOrigin(double& x, double& y);
    void P_applyOriginToPoints(std::vector<double>& x, std::vector<double>& y, std::size_t count);

    // View changes, through the document.
    bool F_panView(int dx, int dy);
    void P_zoomAt(const QPoint& point, double factor);
    void P_viewAll();
    // The sheet's view that shows the extent whole (absolute coordinates, 5 % to spare) between the
    // position panel at the top and the scale bar at the bottom; false when none was set.
    bool F_frameExtent(double xmin, double ymin, double xmax, double ymax);
    // The heights (pixels) that the panel and the scale bar take at the top and the bottom.
    void P_getOverlayBands(int& top, int& bottom) const;
    bool F_zoomToLayer(const Business_Plan::CPlanLayer* layer);
    void P_finishPan(const QPoint& offset, bool cancel);
    void P_showPointerPosition(double x, double y);

    // The measure tool, at window points.
    void P_startMeasure(const QPoint& point);
    void P_moveMeasure(const QPoint& point);
    void P_addMeasureVertex(const QPoint& point);
    void P_endMeasureDrag();
    const Presentation_Graphics3D::CG3DMesure* F_getMeasure() const { return m_measure.get(); }
    double F_getMeasureTotal() const { return m_measureTotal; }
    double F_getMeasureSegment() const { return m_measureSegment; }
    double F_getMeasureBearing() const { return m_measureBearing; }
    const Presentation_Graphics3D::CG3DMapPositionPanel& F_getPanel() const { return *m_panel; }
    // The geodesic distance (m) and the azimuth (degrees, -90 to 270, 0 north, 90 east) between two
    // absolute projected positions; the plane ones when they do not convert to geographic.
    void P_measureBetween(double x0, double y0, double x1, double y1, double& distance,
                          double& azimuth) const;

    // Commands.
    bool F_isCommandEnabled(int command) const;
    bool F_isCommandChecked(int command) const;
    void P_onCommand(int command);
    // The mini tool bar that opens with the context menu in a frame with a ribbon; the caller owns it.
    static const std::vector<int>& F_getMiniToolBarCommands();
    QToolBar* F_createMiniToolBar(QWidget* parent);
    // The time-scale dialog, which tests replace: false on Cancel.
    virtual bool F_runTimeScaleDialog(Business_Processing::CProcessingTime& start,
                                      Business_Processing::CProcessingTime& end);

    // The tool command the main frame's tool button shows (35031 or 35036); 0 for none.
    int F_getCurrentToolCommand() const;

    // Variables dragged from the variables view: a measure field, a group or a data layer, whose
    // latitude and longitude give a track.
    using CFieldDropTarget::F_canDrop;
    using CFieldDropTarget::F_drop;
    using CFieldDropTarget::P_dragOver;
    bool F_canDrop(const QPoint& point, const void* object, int kind) const override;
    void P_dragOver(const QPoint& point, const void* object, int kind) override;
    void P_dragLeave() override;
    bool F_drop(const QPoint& point, const void* object, int kind) override;
    std::string F_getDropRefusal(const QPoint& point, const void* object, int kind) const override;
    QWidget* F_getWnd() override { return this; }

    // The scale bar of the window as it is now, in ground metres at the window's centre (what the
    // measure tool gives across it there); false when none is drawn.
    bool F_getScaleBar(Presentation_Graphics3D::S_scaleBar& bar) const;

    // Scene drawing and overlays, in the window's context.
    void P_drawScene(Tools_Graphics3D::CG3DRenderingContext& context);
    void P_drawOverlay(Tools_Graphics3D::CG3DRenderingContext& context);
    void P_layoutPanel();
    // The view's window extent of the sheet's view.
    void P_applySheetView();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    std::pair<const void*, int> F_getDropField(const Business::CBusinessObject* object) const override;

  private:
    struct S_pair
    {
        const Business_DataModel::CDataMeasureDef* latitude = nullptr;
        const Business_DataModel::CDataMeasureDef* longitude = nullptr;
    };
    // The pane's grid of this view when the layer is on its sheet.
    CBaseViewPlanGridControl* F_getLayerGrid(const void* layer) const;
    static bool F_findPair(const void* object, int kind, S_pair& pair);
    // Empty when the pair can be dropped, else why not.
    std::string F_getPairRefusal(const S_pair& pair) const;
    const Business_Positioning::CSpatialReference*
    F_getReferenceInUse(Business_Positioning::CSpatialReference& copy) const;
    const Business_Project::CAdaptorLibrary& F_getAdaptors() const;
    void P_setPanelPosition(double x, double y);
    void P_sizePanel();
    void P_readSettings();
    void P_cancelQuery(CBaseViewPlanDataQuery* query);
    void P_withdrawAllQueries();
    void P_onSheetViewChanged();
    void P_clearMeasure();
    void P_destroyTransformations();
    void P_notifyQueries();
    template <typename F> void P_withContext(F&& function);

    Application_Base::CBaseDocument* m_document;
    CBasePanelViewPlanMgr* m_layerPanel = nullptr;
    Business_Plan::CPlanSheet* m_sheet = nullptr;
    CBaseViewPlanOpenGlWnd m_window;
    bool m_originSet = false;
    double m_originX = 0.0;
    double m_originY = 0.0;
    bool m_usable = false;
    bool m_fitAfterResult = false;
    bool m_referencePending = false;
    // The sheet's automatic-UTM flag the view was built with.
    bool m_builtAutomaticUtm = false;
    std::shared_ptr<S_automaticUtm> m_utm = std::make_shared<S_automaticUtm>();
    OGRCoordinateTransformation* m_toGeographic = nullptr;
    OGRCoordinateTransformation* m_fromGeographic = nullptr;
    std::map<const Business_Plan::CPlanLayer*,
             std::unique_ptr<Presentation_Graphics3D::CG3DPlanLayerQdfTrack>>
        m_layerMap;
    std::vector<Presentation_Graphics3D::CG3DPlanLayerQdfTrack*> m_drawOrder;
    std::vector<CBaseViewPlanDataQuery*> m_activeQueries;
    std::vector<CBaseViewPlanDataQuery*> m_obsoleteQueries;
    std::unique_ptr<CG3DTextFormaterBitmap> m_formatter;
    std::unique_ptr<Presentation_Graphics3D::CG3DMapPositionPanel> m_panel;
    std::unique_ptr<Presentation_Graphics3D::CG3DMesure> m_measure;
    double m_measureOriginX = 0.0;
    double m_measureOriginY = 0.0;
    double m_measureCumulative = 0.0;
    double m_measureTotal = 0.0;
    double m_measureSegment = 0.0;
    double m_measureBearing = 0.0;
    bool m_distanceTravelledShown = false;
    bool m_timeCursorPositionShown = false;
    uint32_t m_background = 224 | (224u << 8) | (224u << 16);
    uint32_t m_scaleWhite = 0xFFFFFF;
    uint32_t m_scaleBlack = 0;
    uint32_t m_scaleText = 0;
    int m_timeCursorSize = 5;
    uint32_t m_measureLine = 255 | (128u << 8) | (128u << 16);
    uint32_t m_measureDisk = 128 | (128u << 8) | (255u << 16);
};

} // namespace Application_Base_View_Plan
