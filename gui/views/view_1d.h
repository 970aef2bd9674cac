#pragma once

#include "business/time/processing_period.h"
#include "business/time/processing_time.h"
#include "business/time/processing_time_adaptor.h"
#include "gui/framework/interactor.h"
#include "gui/views/portlet.h"
#include "gui/views/variables_view_drop_target.h"
#include "gui/views/view_1d_data_query.h"
#include "gui/views/view_1d_interactors.h"
#include "gui/views/view_1d_settings.h"

#include <QPoint>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrintPreviewDialog;
class QScrollBar;

namespace Application
{
class CAsyncQueryManager;
}
namespace Application_Base
{
class CBaseDocument;
}
namespace Business_Graphics
{
class C1DCurve;
class C1DCurveGroup;
class C1DGraphic;
class C1DGraphicSheet;
} // namespace Business_Graphics
namespace Business_DataModel
{
class CDataMeasureDef;
class CDataModel;
} // namespace Business_DataModel
namespace Presentation_Graphics
{
class C1DGraphicDataset;
class C1DGraphicMeasurePortlet;
class C1DGraphicPortlet;
} // namespace Presentation_Graphics

namespace Application_Base_View_Variables
{
class CViewVariables;
}

namespace Application_Base_View_1D
{

// The time-plot view: one time sheet as a vertical stack of graphic frames, each drawn by its
// portlet over the sheet's period, with the data of every channel loaded off the GUI thread,
// decimated to the plot's width and shared between the frames that draw it.
class CView1D : public Tools_Application::CInteractorView,
                public Presentation::IPortletContainer,
                public IView1DDataQueryClient,
                public Application_Base_View_Variables::CFieldDropTarget
{
    Q_OBJECT

  public:
    enum E_command
    {
        E_cmdDelete = 35000,
        E_cmdRefresh = 35010,
        E_cmdScrollLeft = 35011,
        E_cmdScrollRight = 35012,
        E_cmdScrollUp = 35013,
        E_cmdScrollDown = 35014,
        E_cmdHorizontalZoomIn = 35015,
        E_cmdHorizontalZoomOut = 35016,
        E_cmdVerticalZoomIn = 35017,
        E_cmdVerticalZoomOut = 35018,
        E_cmdHorizontalViewAll = 35019,
        E_cmdVerticalViewAll = 35020,
        E_cmdCopyGraph = 35022,
        E_cmdCopyData = 35023,
        E_cmdLegendNone = 35024,
        E_cmdLegendLeft = 35025,
        E_cmdLegendRight = 35026,
        E_cmdVerticalScale = 35028,
        E_cmdZeroDistance = 35029,
        E_cmdSelectTool = 35031,
        E_cmdPanTool = 35032,
        E_cmdZoomTool = 35033,
        E_cmdTimeSynchroTool = 35034,
        E_cmdStatisticsTool = 35035,
        E_cmdLineColour = 35040,
        E_cmdLineStyleNone = 35041,
        E_cmdLineStyleLast = 35046,
        E_cmdLineWidth1 = 35050,
        E_cmdLineWidth5 = 35054,
        E_cmdMarkerStyleCurrent = 35580,
        E_cmdMarkerNone = 35581,
        E_cmdMarkerLast = 35586,
        E_cmdMarkerSizeSmallest = 35590,
        E_cmdMarkerSizeLargest = 35594,
        E_cmdMarkerLineColour = 35600,
        E_cmdMarkerFillColour = 35601,
        E_cmdShowHiddenValues = 35620,
        E_cmdTimeScale = 35027,
        // The ribbon's tool button: its state shows the current tool.
        E_cmdCurrentTool = 35030,
        E_cmdPrintPreview = 57609,
        E_cmdMeasureTool = 35036,
    };
    // The context menus: 0 default, 1 measure graphic, 2 measure graphic with a selected curve,
    // 3 enumerated graphic.
    enum E_menu
    {
        E_menuDefault = 0,
        E_menuMeasure = 1,
        E_menuMeasureCurve = 2,
        E_menuEnum = 3
    };

    struct S_panDrag
    {
        Presentation_Graphics::C1DGraphicPortlet* frame = nullptr;
        Business_Processing::CProcessingPeriod savedPeriod;
        QPoint start;
        QPoint last;
        double savedMinimum = 0.0;
        double savedMaximum = 0.0;
    };
    struct S_rectangleDrag
    {
        Presentation_Graphics::C1DGraphicPortlet* frame = nullptr;
        QPoint start;
        QPoint far;
    };
    struct S_timeSynchroDrag
    {
        Presentation_Graphics::C1DGraphicPortlet* frame = nullptr;
        const Business_Processing::CQdfDataFile* dataFile = nullptr;
        std::string channel;
        Tools_DateTime::CDateTimeSpan savedOffset;
        QPoint start;
        QPoint last;
    };
    // What the statistics tool hands on when a band is released.
    struct S_statisticsRequest
    {
        std::string label;
        Business_Processing::CProcessingPeriod period;
        const Business_Processing::CQdfDataFile* dataFile = nullptr;
        std::string channel;
        std::string field;
        std::string groupingField;
        int32_t groupingValue = 0;
    };
    // The gap between two frames is a splitter: its drag moves height from one of the two frames to
    // the other, their sum kept.
    struct S_splitDrag
    {
        Presentation_Graphics::C1DGraphicPortlet* above = nullptr;
        Presentation_Graphics::C1DGraphicPortlet* below = nullptr;
        // Content y of the press, and how far the gap has been dragged from it.
        int32_t start = 0;
        int32_t delta = 0;
    };
    struct S_printedPageInfo
    {
        std::size_t first = 0;
        std::size_t last = 0;
    };

    // queries may be none: the view then loads nothing. timeAdaptor may be none: the view's own
    // (elapsed time) is used.
    CView1D(Application_Base::CBaseDocument* document, Application::CAsyncQueryManager* queries,
            const S_view1DSettings& settings, const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
            QWidget* parent = nullptr);
    ~CView1D() override;

    // Binds the view to the document's first sheet no view shows, then builds the frames.
    void P_initialUpdate();
    // Shows that sheet (tests and hosts that bind sheets themselves).
    void P_setSheet(Business_Graphics::C1DGraphicSheet* sheet);
    Business_Graphics::C1DGraphicSheet* F_getSheet() const { return m_sheet; }
    void OnUpdate(int hint, const void* object);
    void P_onSettingsChanged(const S_view1DSettings& settings);

    // IPortletContainer
    void P_invalidatePortlet(Presentation::CPortlet* portlet) override;
    Presentation::CToolTipCtrl* F_getToolTip() override { return m_toolTip; }
    void P_getScrollPosition(int32_t& x, int32_t& y) override;
    QWidget* F_getWindowHandle() override { return this; }

    // Frames and layout.
    const std::vector<std::unique_ptr<Presentation_Graphics::C1DGraphicPortlet>>& F_getPortlets() const
    {
        return m_portlets;
    }
    Presentation_Graphics::C1DGraphicPortlet*
    F_getPortlet(const Business_Graphics::C1DGraphic* graphic) const;
    void P_rebuildPortlets();
    void P_addGraphicPortlet(Business_Graphics::C1DGraphic* graphic);
    void P_removeGraphicPortlet(const Business_Graphics::C1DGraphic* graphic);
    void P_setSelectedPortlet(Presentation_Graphics::C1DGraphicPortlet* portlet);
    Presentation_Graphics::C1DGraphicPortlet* F_getSelectedPortlet() const { return m_selected; }
    void P_resizePortlet(Presentation_Graphics::C1DGraphicPortlet* portlet, int32_t width, int32_t height);
    // The frames share the view's height by their graphics' heights, each frame at least its minimum;
    // only when the minimums do not fit does the view scroll.
    void P_layoutFrames();
    // The heights the frames get, in list order.
    std::vector<int32_t> F_shareHeights() const;
    static int32_t F_getMinimumHeight(const Presentation_Graphics::C1DGraphicPortlet& portlet);
    // Every frame's value scale, and every legend, as wide as the widest needs.
    void P_alignScaleWidths();
    void P_updateScrollRange();
    void P_restack();
    // The frame above the splitter under a client point; null off every splitter.
    Presentation_Graphics::C1DGraphicPortlet* F_getSplitterAt(const QPoint& point) const;
    bool F_beginSplit(const QPoint& point);
    void P_splitTo(const QPoint& point);
    // keep: the two graphics take the heights they were dragged to (two user actions); else the
    // frames go back.
    void P_endSplit(bool keep);
    const S_splitDrag* F_getSplitDrag() const { return m_splitDrag.get(); }
    // The wheel's zooms (notches: wheel turns, positive away from the user, which zooms in). The time
    // under the pointer keeps its place; the value under the pointer, in the measure graphic under it
    // (else the selected one), too. False when nothing changed.
    bool F_zoomTimeAt(const QPoint& point, double notches);
    bool F_zoomValuesAt(const QPoint& point, double notches);
    int32_t F_getClientWidth() const;
    int32_t F_getClientHeight() const;
    int32_t F_getScrollY() const;
    void P_setScrollY(int32_t y);
    // Total height of the stack and whether the bar is on, with its range and page.
    int32_t F_getScrollTotal() const { return m_scrollTotal; }
    bool F_isScrollBarEnabled() const;
    void P_setEchoInstantValues(bool echo);
    void P_echoInstantValue(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                            const std::string& field, const Tools_DateTime::CDateTimeSpan& time,
                            double value);

    // Data loading.
    Presentation_Graphics::C1DGraphicDataset* F_findDataset(const Business_Processing::CQdfDataFile* dataFile,
                                                            const std::string& channel) const;
    Presentation_Graphics::C1DGraphicDataset*
    F_findLayerDataset(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                       const std::string& layerField, int32_t layerValue) const;
    void P_requestChannel(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel);
    void P_cancelChannelQueries(const Business_Processing::CQdfDataFile* dataFile,
                                const std::string& channel);
    void P_cancelUnusedQueries();
    void P_releaseUnusedDatasets();
    void P_checkDatasets();
    // A span of 0 when there is nothing to load for (no frame, no sheet, an empty period).
    Tools_DateTime::CDateTimeSpan F_getBucketWidth() const;
    void P_onQueryLoaded(CView1DDataQuery* query, bool success) override;
    void P_onQueryCanceled(CView1DDataQuery* query) override;
    void P_installDataset(std::unique_ptr<Presentation_Graphics::C1DGraphicDataset> dataset);
    void P_onChannelFailed(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel);
    void P_updateLoadingMarks();
    void P_refresh();
    const std::vector<std::unique_ptr<Presentation_Graphics::C1DGraphicDataset>>& F_getDatasets() const
    {
        return m_datasets;
    }
    const std::vector<CView1DDataQuery*>& F_getPendingQueries() const { return m_pending; }
    const std::vector<CView1DDataQuery*>& F_getCancelledQueries() const { return m_cancelled; }

    // Points are client coordinates.
    Presentation_Graphics::C1DGraphicPortlet* F_getPortletAt(const QPoint& point, int32_t margin) const;
    bool F_getTimeAt(const QPoint& point, Business_Processing::CProcessingTime& time);
    const Business_Processing::CProcessingTime& F_getLastPointedTime() const { return m_lastPointedTime; }
    void P_hoverAt(const QPoint& point);
    void P_endHover();
    // Content coordinates of a client point and back.
    QPoint F_toContent(const QPoint& point) const { return {point.x(), point.y() + F_getScrollY()}; }
    QPoint F_toClient(const QPoint& point) const { return {point.x(), point.y() - F_getScrollY()}; }
    // The point in the frame's own coordinates (left, top and margins taken off).
    QPoint F_toFrame(const Presentation_Graphics::C1DGraphicPortlet& frame, const QPoint& point) const;

    // Drags.
    bool F_beginPan(const QPoint& point);
    void P_panTo(const QPoint& point);
    void P_endPan(bool restore);
    bool F_beginZoom(const QPoint& point);
    void P_zoomTo(const QPoint& point);
    void P_endZoom(const QPoint& point);
    // Ends a zoom drag without zooming (Escape, capture lost).
    void P_cancelZoom();
    bool F_beginTimeSynchro(const QPoint& point);
    void P_timeSynchroTo(const QPoint& point);
    void P_endTimeSynchro(const QPoint& point, bool cancel);
    bool F_beginStatistics(const QPoint& point);
    void P_statisticsTo(const QPoint& point);
    void P_endStatistics(const QPoint& point);
    void P_cancelStatistics();
    // Breaks off the current tool's drag (nothing is changed) and makes the selection tool current.
    void P_abortDrag();
    const S_panDrag* F_getPanDrag() const { return m_panDrag.get(); }
    const S_rectangleDrag* F_getZoomDrag() const { return m_zoomDrag.get(); }
    const S_rectangleDrag* F_getStatisticsDrag() const { return m_statisticsDrag.get(); }
    const S_timeSynchroDrag* F_getTimeSynchroDrag() const { return m_timeSynchroDrag.get(); }
    // The label of statistics of the curve, numbered past the labels already used.
    std::string F_makeStatisticsLabel(const Business_Graphics::C1DCurve& curve,
                                      const std::function<bool(const std::string&)>& used) const;

    // The mouse capture as the interactors see it; releasing it tells the current interactor.
    void P_setCapture();
    void P_releaseCapture();
    bool F_hasCapture() const { return m_captured; }

    // Commands.
    bool F_isCommandEnabled(int command) const;
    // The radio items: legend placement, current tool and the selected curve's attributes.
    bool F_isCommandChecked(int command) const;
    void P_onCommand(int command);
    int F_getContextMenuKind(const QPoint& point) const;
    // The tooltip of the legend entry under a client point; empty when there is none.
    std::string F_getToolTipAt(const QPoint& point) const;
    // The commands of a menu, in order; 0 stands for a separator.
    static std::vector<int> F_getMenuCommands(int kind);
    void P_setCurrentInteractor(CView1DInteractor* interactor);
    CView1DInteractor* F_getCurrentInteractor() const;
    CView1DInteractorSelect& F_getSelectInteractor() { return m_selectInteractor; }
    CView1DInteractorPan& F_getPanInteractor() { return m_panInteractor; }
    CView1DInteractorZoom& F_getZoomInteractor() { return m_zoomInteractor; }
    CView1DInteractorTimeSynchronization& F_getTimeSynchroInteractor() { return m_timeSynchroInteractor; }
    CView1DInteractorStatistics& F_getStatisticsInteractor() { return m_statisticsInteractor; }

    // Printing and clipboard.
    // The pages of frames of the given heights (scaled to the content width) on pages of content
    // height hc with spacing s between two frames.
    static std::vector<S_printedPageInfo> F_paginate(const std::vector<double>& heights, double hc, double s);
    void P_print(QPagedPaintDevice& device);
    // The dialog previews the printed pages (command 57609 runs one modally).
    void P_attachPrintPreview(QPrintPreviewDialog& dialog);
    // The tab-separated text of the selected measure frame's curve; false when nothing is copied.
    bool F_getCopyDataText(std::string& text) const;
    void P_copyData();
    void P_copyGraph();

    // Variables drop (client points).
    bool F_acceptsField(const Presentation_Graphics::C1DGraphicPortlet* frame,
                        const Business_DataModel::CDataMeasureDef& definition) const;
    // The same for the objects dragged from the variables view (measure and enumerated fields); the
    // view leaves the variables view it registered with when destroyed.
    using CFieldDropTarget::F_canDrop;
    using CFieldDropTarget::F_drop;
    using CFieldDropTarget::P_dragOver;
    bool F_canDrop(const QPoint& point, const void* object, int kind) const override;
    void P_dragOver(const QPoint& point, const void* object, int kind) override;
    void P_dragLeave() override;
    bool F_drop(const QPoint& point, const void* object, int kind) override;
    std::string F_getDropRefusal(const QPoint& point, const void* object, int kind) const override;
    QWidget* F_getWnd() override { return this; }
    // The command of the current tool (35031 to 35035) that the ribbon's tool button shows; 0 when
    // none of the five tools is current.
    int F_getCurrentToolCommand() const;
    // The commands of the mini tool bar that opens with the context menu in a project main frame.
    static const std::vector<int>& F_getMiniToolBarCommands();
    // One button per command, with the ribbon's picture and text when the ribbon has a button whose
    // action's data is that command; the tool (35030) and marker-style (35580) buttons drop down
    // their choices. Each button sends its command to the view.
    QToolBar* F_createMiniToolBar(QWidget* parent);
    // The update of the marker-style gallery (35580): the selected curve's line colour and marker
    // colours go into the main frame's ribbon colour buttons. False when it does not apply.
    bool F_updateRibbonMarkerStyle();
    enum E_dropKind
    {
        E_dropOther = c_dropOther,
        E_dropMeasure = 1,
        E_dropEnum = 2
    };
    bool F_isInsertionMarkShown() const { return m_insertionShown; }
    Presentation_Graphics::C1DGraphicPortlet* F_getInsertionFrame() const { return m_insertionFrame; }
    Presentation_Graphics::C1DGraphicPortlet* F_getDropTarget() const { return m_dropTarget; }

    // Hooks of the hosting frame; each may stay empty.
    std::function<void(const std::string&)> m_warningSink;
    std::function<bool(const Business_Processing::CQdfDataFile*&, std::string&)> m_timeSynchroTarget;
    std::function<void(const Tools_DateTime::CDateTimeSpan&)> m_showTimeSynchroOffset;
    std::function<bool(S_statisticsRequest&)> m_statisticsDialog;
    std::function<bool(double&, double&, Presentation_Graphics::C1DGraphicMeasurePortlet&)>
        m_verticalScaleDialog;
    std::function<bool(Business_Processing::CProcessingPeriod&)> m_timeScaleDialog;
    // The colour of the ribbon's colour button of that command; false when there is none.
    std::function<bool(int, uint32_t&)> m_ribbonColour;

    const S_view1DSettings& F_getSettings() const { return m_settings; }
    Application_Base::CBaseDocument* F_getDocument() const { return m_document; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tooltips: the curve of the legend entry under the mouse.
    bool event(QEvent* event) override;
    std::pair<const void*, int> F_getDropField(const Business::CBusinessObject* object) const override;

  private:
    struct S_position
    {
        Presentation_Graphics::C1DGraphicPortlet* over = nullptr;
        Presentation_Graphics::C1DGraphicPortlet* above = nullptr;
        Presentation_Graphics::C1DGraphicPortlet* below = nullptr;
    };
    S_position F_positionOf(const QPoint& point) const;
    // Where a dragged field lands: a curve of a measure frame, or a new graphic before a frame (at
    // the end of the sheet without one); nowhere, with the reason, when it is refused.
    struct S_dropPlace
    {
        Presentation_Graphics::C1DGraphicPortlet* curveOf = nullptr;
        bool newGraphic = false;
        // The frame the insertion mark follows (none: at the top), and the one the graphic goes before.
        Presentation_Graphics::C1DGraphicPortlet* after = nullptr;
        Presentation_Graphics::C1DGraphicPortlet* before = nullptr;
        std::string refusal;
    };
    S_dropPlace F_dropPlace(const QPoint& point, const void* object, int kind) const;
    // Whether a curve or a curve group of the measure frame draws the field already.
    static bool F_drawsField(const Presentation_Graphics::C1DGraphicMeasurePortlet& frame,
                             const Business_DataModel::CDataMeasureDef& definition);
    Business_DataModel::CDataModel* F_getDataModel() const;
    std::string F_getLayerFieldName(const Business_Processing::CQdfDataFile* dataFile,
                                    const std::string& channel) const;
    void P_cancelQuery(CView1DDataQuery* query);
    void P_removeAllQueries();
    void P_clearState();
    void P_setDropTarget(Presentation_Graphics::C1DGraphicPortlet* frame);
    void P_showInsertion(bool shown, Presentation_Graphics::C1DGraphicPortlet* above);
    void P_changeVerticalScale(Presentation_Graphics::C1DGraphicMeasurePortlet& frame);
    void P_changeTimeScale(const Business_Processing::CProcessingPeriod& period);
    void P_warn(const std::string& text);
    void P_setChannelWarning(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                             const std::string& warning);
    Presentation_Graphics::C1DGraphicMeasurePortlet* F_selectedMeasure() const;
    // The group of the selected curve, when it has a grouping field; else null.
    Business_Graphics::C1DCurveGroup* F_selectedCurveGroup() const;
    // The steps of OnUpdate, one for each hint whose handling takes more than a few lines.
    void P_onDataFileAboutToBeRemoved(const Business_Processing::CQdfDataFile* dataFile);
    void P_onDataFileRefreshEnded(const Business_Processing::CQdfDataFile* dataFile);
    void P_onCurveAdded(Business_Graphics::C1DCurve* curve);
    void P_onCurveGroupAdded(Business_Graphics::C1DCurveGroup* group);
    // The curve of one grouping value, through the grouped-curve action, unless the group has it or
    // hides it.
    void P_addGroupedCurve(Business_Graphics::C1DCurveGroup* group, int32_t value);
    void P_onSheetAboutToBeRemoved();
    void P_onCurveAboutToBeRemoved(Business_Graphics::C1DCurve* curve);
    void P_onCurveChanged(Business_Graphics::C1DCurve* curve);
    void P_onLegendPlacement();
    void P_onInstantValueRemoved();
    // The steps of P_onCommand that take more than a few lines.
    void P_deleteSelection(Presentation_Graphics::C1DGraphicMeasurePortlet* measure);
    void P_scrollTime(bool left, const Business_Processing::CProcessingPeriod& period);
    void P_zoomTime(bool in, const Business_Processing::CProcessingPeriod& period);
    void P_chooseTimeScale();
    void P_showCurrentGallery(int command);
    void P_onTimeCursor(const void* object);
    void P_changeCurve(int command);
    void P_reloadFile(const Business_Processing::CQdfDataFile* dataFile, const std::string* channel);

    // A child of the view; first, so that it is null before any child widget sends an event.
    Presentation::CToolTipCtrl* m_toolTip = nullptr;
    Application_Base::CBaseDocument* m_document;
    Application::CAsyncQueryManager* m_queries;
    S_view1DSettings m_settings;
    Business_Project::CProcessingTimeAdaptor m_ownTimeAdaptor;
    const Business_Project::CProcessingTimeAdaptor* m_timeAdaptor;
    Business_Graphics::C1DGraphicSheet* m_sheet = nullptr;
    std::vector<std::unique_ptr<Presentation_Graphics::C1DGraphicPortlet>> m_portlets;
    std::map<const Business_Graphics::C1DGraphic*, Presentation_Graphics::C1DGraphicPortlet*> m_portletMap;
    bool m_insertionShown = false;
    Presentation_Graphics::C1DGraphicPortlet* m_insertionFrame = nullptr;
    Presentation_Graphics::C1DGraphicPortlet* m_dropTarget = nullptr;
    Presentation_Graphics::C1DGraphicPortlet* m_selected = nullptr;
    std::vector<std::unique_ptr<Presentation_Graphics::C1DGraphicDataset>> m_datasets;
    std::vector<CView1DDataQuery*> m_pending;
    std::vector<CView1DDataQuery*> m_cancelled;
    std::unique_ptr<S_rectangleDrag> m_zoomDrag;
    std::unique_ptr<S_panDrag> m_panDrag;
    std::unique_ptr<S_timeSynchroDrag> m_timeSynchroDrag;
    std::unique_ptr<S_rectangleDrag> m_statisticsDrag;
    std::unique_ptr<S_splitDrag> m_splitDrag;
    CView1DInteractorSelect m_selectInteractor;
    CView1DInteractorPan m_panInteractor;
    CView1DInteractorZoom m_zoomInteractor;
    CView1DInteractorTimeSynchronization m_timeSynchroInteractor;
    CView1DInteractorStatistics m_statisticsInteractor;
    Business_Processing::CProcessingTime m_lastPointedTime{Business_Processing::CProcessingTime::E_undefined};
    QScrollBar* m_scrollBar;
    int32_t m_scrollTotal = 0;
    bool m_scrollEnabled = false;
    bool m_captured = false;
    bool m_autoRefresh = true;
};

} // namespace Application_Base_View_1D
