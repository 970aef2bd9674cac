/*
 * Shows the graphics of a sheet as a vertical stack of frames, keeps the stack in step with the
 * document, and turns wheel, menu, drag and drop input into document edits. Document hints reach
 * OnUpdate, which adds, drops or refreshes frames; the datasets they draw are loaded by queries
 * per data file and channel and handed over in P_onQueryLoaded. The view owns both frames and
 * datasets, and a dataset lives as long as a frame uses it. Drags run through begin, move and end
 * calls. Client points exclude the scroll offset, content points include it.
 */
#include "gui/views/view_1d.h"

#include "gui/views/mini_tool_bar.h"
#include "gui/views/tooltip_ctrl.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/iv_item.h"
#include "business/views/iv_settings.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/curve_grouped_action.h"
#include "gui/framework/dialogs/base_time_scale_dlg.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/queries/async_query_manager.h"
#include "gui/framework/view_user_actions.h"
#include "gui/views/1d_graphic_data_source.h"
#include "gui/views/1d_graphic_dataset.h"
#include "gui/views/1d_graphic_enum_portlet.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/variables_view.h"
#include "gui/views/vertical_scale_dlg.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace Application_Base_View_1D
{

using Presentation_Graphics::C1DGraphicDataset;
using Presentation_Graphics::C1DGraphicEnumPortlet;
using Presentation_Graphics::C1DGraphicMeasurePortlet;
using Presentation_Graphics::C1DGraphicPortlet;

namespace
{
// Pixels left around and between the frames. Three frames need four gaps, so 40 pixels of the
// view's height are not theirs to share.
constexpr int32_t c_gap = 10;
constexpr int32_t c_lineStep = 12;
constexpr int32_t c_minimumMeasureHeight = 80;
// One notch of the wheel zooms by this factor, as in the plan view.
constexpr double c_wheelZoomFactor = 1.2;
// The last index of c_natureTitles, whose 35 entries are addressed by nature number from 0 to 34.
// F_natureTitle tests against this constant and not against the array's size, so the two must
// change together, and a title inserted in the middle would shift the names of the natures after
// it.
constexpr uint8_t c_lastTitledNature = 34;

const char* const c_natureTitles[] = {"No units",
                                      "Latitude",
                                      "Longitude",
                                      "Position SD",
                                      "Position CV",
                                      "Linear speed",
                                      "Linear speed SD",
                                      "Linear acceleration",
                                      "Linear acceleration SD",
                                      "Angular speed",
                                      "Angular speed SD",
                                      "Temperature",
                                      "Sound velocity",
                                      "Altitude",
                                      "Immersion",
                                      "Altitude SD",
                                      "Attitude",
                                      "Attitude SD",
                                      "Distance",
                                      "Distance SD",
                                      "Time length",
                                      "Scale factor",
                                      "Enum",
                                      "Time drift",
                                      "Raw fog measurement",
                                      "Raw acc measurement",
                                      "Travel time",
                                      "Travel time SD",
                                      "Phase",
                                      "Signal to noise ratio",
                                      "Range",
                                      "Range SD",
                                      "Pressure",
                                      "Fog measurement",
                                      "Acc measurement"};

Tools_DateTime::CDateTimeSpan F_spanOfSeconds(double seconds)
{
    Tools_DateTime::CDateTimeSpan span;
    span.P_setSeconds(seconds);
    return span;
}

double F_seconds(const Business_Processing::CProcessingTime& time)
{
    return time.F_getElapsedTime().F_getSeconds();
}

// A period counts as defined when both of its ends are usable. Callers test this before they take
// ticks or seconds from the ends to zoom, centre or reload.
bool F_isDefined(const Business_Processing::CProcessingPeriod& period)
{
    return period.F_getStart().F_isUsable() && period.F_getEnd().F_isUsable();
}

std::string F_natureTitle(uint8_t nature)
{
    if (nature <= c_lastTitledNature)
        return c_natureTitles[nature];
    return "Unsupported nature " + std::to_string(nature);
}

// Builds the rectangle between two drag corners whichever way the pointer went. A QRect made from
// two points includes both, so its width is one more than the distance: x from 30 back to 10 gives
// left 10 and width 21. This is why the drag code takes width() - 1 as the dragged distance and
// left() + width() - 1 as the right edge.
QRect F_normalised(const QPoint& a, const QPoint& b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}
} // namespace

// A null timeAdaptor is replaced by the view's own one, so m_timeAdaptor can be dereferenced
// without a test. The document and the query manager may be null; P_requestChannel needs both, so
// such a view loads nothing.
CView1D::CView1D(Application_Base::CBaseDocument* document, Application::CAsyncQueryManager* queries,
                 const S_view1DSettings& settings,
                 const Business_Project::CProcessingTimeAdaptor* timeAdaptor, QWidget* parent)
    : CInteractorWnd(parent), m_document(document), m_queries(queries), m_settings(settings),
      m_timeAdaptor(timeAdaptor ? timeAdaptor : &m_ownTimeAdaptor), m_selectInteractor(*this),
      m_panInteractor(*this), m_zoomInteractor(*this), m_timeSynchroInteractor(*this),
      m_statisticsInteractor(*this), m_scrollBar(new QScrollBar(Qt::Vertical, this)),
      m_autoRefresh(settings.autoRefresh)
{
    m_toolTip = new Presentation::CToolTipCtrl(this);
    Tools_Plot2D::P_setCurveSmoothing(settings.drawCurve);
    Tools_Plot2D::P_setEnvelopeOpacity(settings.extremumTransparency);
    setFocusPolicy(Qt::StrongFocus);
    // Without mouse tracking Qt sends move events only while a button is held, and hovering with
    // no button pressed would go unnoticed.
    setMouseTracking(true);
    // Qt does not clear the background of a widget with this attribute, so paintEvent has to fill
    // the whole rectangle itself before it draws the frames.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scrollBar->setSingleStep(c_lineStep);
    m_scrollBar->hide();
    // The legend entries move with the scroll, and their tips with them.
    connect(m_scrollBar, &QScrollBar::valueChanged, this,
            [this](int)
            {
                for (const auto& portlet : m_portlets)
                    if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
                        measure->P_updateTooltipRects();
                update();
            });
    // Updates arrive as a hint number and an untyped pointer; OnUpdate decides from the number
    // what the pointer refers to.
    if (m_document)
        connect(m_document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { OnUpdate(hint, object); });
    P_setInteractor(&m_selectInteractor);
}

// The order matters. The variables view is left and the queries lose their client first, so that
// neither calls into a view that is half gone. The drags hold raw frame pointers and go before the
// frames, and the document forgets the view last.
CView1D::~CView1D()
{
    P_setVariablesView(nullptr);
    P_removeAllQueries();
    m_zoomDrag.reset();
    m_panDrag.reset();
    m_timeSynchroDrag.reset();
    m_statisticsDrag.reset();
    P_setInteractor(nullptr);
    m_portletMap.clear();
    // The frames go before the datasets, each releasing its uses.
    m_portlets.clear();
    m_datasets.clear();
    if (m_document)
        m_document->P_removeView(this);
}

// Lets go of the pending and the cancelled queries alike. Each first loses its client, so that it
// can no longer report here. If the loader thread answers that it removed the query, the view
// leaves the object alone; otherwise, and when there is no manager, the view deletes it. The other
// views are told once after the loop, however many queries were removed.
void CView1D::P_removeAllQueries()
{
    bool removed = false;
    for (std::vector<CView1DDataQuery*>* list : {&m_pending, &m_cancelled})
    {
        for (CView1DDataQuery* query : *list)
        {
            query->P_setClient(nullptr);
            if (m_queries && m_queries->F_getLoaderThread().F_removeQuery(query))
                removed = true;
            else
                delete query;
        }
        list->clear();
    }
    if (removed && m_document)
        m_document->P_updateAllViews(Application_Base::E_hintQueryManager, nullptr);
}

Business_DataModel::CDataModel* CView1D::F_getDataModel() const
{
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    return project ? &project->F_getDataModel() : nullptr;
}

// A sink, when one is set, replaces the application's message output instead of adding to it. With
// neither a sink nor an application instance the text is dropped.
void CView1D::P_warn(const std::string& text)
{
    if (m_warningSink)
    {
        m_warningSink(text);
        return;
    }
    if (Application_Base::CBaseApplication* application = Application_Base::CBaseApplication::F_getInstance())
        application->P_outputToolMessage(1, text);
}

// ---------------------------------------------------------------------------------------------
// Binding and hints

void CView1D::P_initialUpdate()
{
    // A sheet given earlier through P_setSheet is kept, and a second call does not ask the
    // document for another one.
    if (m_document && !m_sheet)
        m_sheet = m_document->F_addTimeViewSheet(this);
    P_clearState();
    P_rebuildPortlets();
    update();
}

// The queries go first because they were asked for the old sheet's period and frames; a late
// answer would otherwise be installed in the new stack.
void CView1D::P_setSheet(Business_Graphics::C1DGraphicSheet* sheet)
{
    P_removeAllQueries();
    m_sheet = sheet;
    P_clearState();
    P_rebuildPortlets();
    update();
}

// Forgets the raw frame pointers without telling the frames, so no highlight or selection is
// undone here. That fits its callers, which destroy the whole stack right afterwards. To drop one
// frame from a living stack, P_removeGraphicPortlet clears the pointers one by one.
void CView1D::P_clearState()
{
    m_insertionShown = false;
    m_insertionFrame = nullptr;
    m_dropTarget = nullptr;
    m_selected = nullptr;
    m_zoomDrag.reset();
    m_panDrag.reset();
    m_timeSynchroDrag.reset();
    m_statisticsDrag.reset();
    m_splitDrag.reset();
}

// The comparison with m_autoRefresh must come before the member is overwritten: data are reloaded
// only when automatic refresh goes from off to on.
void CView1D::P_onSettingsChanged(const S_view1DSettings& settings)
{
    const bool refresh = settings.autoRefresh != m_autoRefresh && settings.autoRefresh;
    m_autoRefresh = settings.autoRefresh;
    // Stored before P_refresh runs, because the new queries read the bar width and the extremum
    // option from m_settings.
    m_settings = settings;
    if (refresh)
        P_refresh();
    for (auto& portlet : m_portlets)
        if (auto* chronogram = dynamic_cast<C1DGraphicEnumPortlet*>(portlet.get()))
            chronogram->P_applyChronogramStyle(settings);
    update();
}

// Tells the frames that the file's times have shifted, then loads again what is held of the file,
// or of one channel when a name is given. A null channel stands for every channel of the file that
// has a dataset.
void CView1D::P_reloadFile(const Business_Processing::CQdfDataFile* dataFile, const std::string* channel)
{
    for (auto& portlet : m_portlets)
        portlet->P_onTimeOffsetChanged(dataFile);
    update();
    if (m_portlets.empty() || !m_sheet || !F_isDefined(m_sheet->F_getPeriod()))
        return;
    // A set, because the layers of a grouped channel are separate datasets of one channel: five
    // layers still ask for one query.
    std::set<std::string> channels;
    for (const auto& dataset : m_datasets)
        if (dataset->F_getDataFile() == dataFile && (!channel || dataset->F_getChannelName() == *channel))
            channels.insert(dataset->F_getChannelName());
    for (const std::string& name : channels)
    {
        // The cancellation has to come first, since P_requestChannel does nothing for a channel
        // that already has a pending query, and that query was made with the old offset.
        P_cancelChannelQueries(dataFile, name);
        P_requestChannel(dataFile, name);
    }
}

// The type behind object depends on the hint: a data file, a graphic, a curve, a curve group or a
// sheet. The casts are unchecked, so whoever sends a hint must pass the type its case expects, and
// a new case has to keep to the same agreement.
void CView1D::OnUpdate(int hint, const void* object)
{
    using enum Application_Base::E_updateHint;
    // Compares by order, not by name: every hint numbered up to E_hintRebuild rebuilds the whole
    // stack, so the position of a new value in the enumeration decides whether it ends up here.
    if (hint <= E_hintRebuild || hint == E_hintTimeReference)
    {
        P_rebuildPortlets();
        update();
        return;
    }
    switch (hint)
    {
    case E_hintDataFileAboutToBeRemoved:
        P_onDataFileAboutToBeRemoved(static_cast<const Business_Processing::CQdfDataFile*>(object));
        break;
    case E_hintDataFileRefreshEnded:
        if (m_autoRefresh)
            P_onDataFileRefreshEnded(static_cast<const Business_Processing::CQdfDataFile*>(object));
        break;
    case E_hintDataFileTimeOffset:
    case E_hintUtcOriginFound:
        P_reloadFile(static_cast<const Business_Processing::CQdfDataFile*>(object), nullptr);
        break;
    case E_hintGraphicAdded:
        P_addGraphicPortlet(const_cast<Business_Graphics::C1DGraphic*>(
            static_cast<const Business_Graphics::C1DGraphic*>(object)));
        update();
        break;
    case E_hintCurveAdded:
        P_onCurveAdded(const_cast<Business_Graphics::C1DCurve*>(
            static_cast<const Business_Graphics::C1DCurve*>(object)));
        break;
    case E_hintCurveGroupAdded:
    case E_hintHiddenValuesShown:
        P_onCurveGroupAdded(const_cast<Business_Graphics::C1DCurveGroup*>(
            static_cast<const Business_Graphics::C1DCurveGroup*>(object)));
        break;
    case E_hintTimePlotSheetAboutToBeRemoved:
        if (object == m_sheet)
            P_onSheetAboutToBeRemoved();
        break;
    case E_hintSheetTimeScale:
        if (object == m_sheet)
        {
            for (auto& portlet : m_portlets)
                portlet->P_onPeriodChanged();
            update();
        }
        // Asks only for channels whose data miss a part of the period or whose resolution is off
        // by 10 percent or more, so a small move or zoom inside the loaded data costs no query.
        P_checkDatasets();
        break;
    case E_hintVerticalScale:
        // F_getPortlet gives null for a graphic that has no frame here, and the cast passes null
        // on, so hints about another sheet's graphics end without effect.
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(
                F_getPortlet(static_cast<const Business_Graphics::C1DGraphic*>(object))))
        {
            measure->P_restoreVerticalRange();
            update();
            // New bounds can have longer or shorter labels, which changes the axis width the
            // frames must share.
            P_alignScaleWidths();
        }
        break;
    case E_hintGraphicHeight:
    {
        // The graphic's share of the view changed: every frame's height follows.
        if (F_getPortlet(static_cast<const Business_Graphics::C1DGraphic*>(object)))
        {
            P_layoutFrames();
            update();
        }
        break;
    }
    case E_hintGraphicAboutToBeRemoved:
        P_removeGraphicPortlet(static_cast<const Business_Graphics::C1DGraphic*>(object));
        break;
    case E_hintCurveAboutToBeRemoved:
        P_onCurveAboutToBeRemoved(const_cast<Business_Graphics::C1DCurve*>(
            static_cast<const Business_Graphics::C1DCurve*>(object)));
        break;
    case E_hintCurveChanged:
        P_onCurveChanged(const_cast<Business_Graphics::C1DCurve*>(
            static_cast<const Business_Graphics::C1DCurve*>(object)));
        break;
    case E_hintLegendPlacement:
        // The second test keeps a null object from matching a view that has no sheet.
        if (object == m_sheet && m_sheet)
            P_onLegendPlacement();
        break;
    case E_hintChannelTimeOffset:
    {
        // The object names the data file; the channel's datasets are asked again.
        const auto* dataFile = static_cast<const Business_Processing::CQdfDataFile*>(object);
        P_reloadFile(dataFile, nullptr);
        break;
    }
    case E_hintInstantValueRemoved:
        P_onInstantValueRemoved();
        break;
    case E_hintTimeCursor:
        P_onTimeCursor(object);
        break;
    default:
        break;
    }
}

void CView1D::P_onDataFileAboutToBeRemoved(const Business_Processing::CQdfDataFile* dataFile)
{
    // The frames to drop are collected first, because P_removeGraphicPortlet erases from
    // m_portlets and would break the loop that is walking it.
    std::vector<const Business_Graphics::C1DGraphic*> removed;
    for (auto& portlet : m_portlets)
    {
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
        {
            // A measure frame stays as long as one of its curves comes from another file; it then
            // loses just the curves of the file that goes. A chronogram draws a single file and
            // channel, so it goes as a whole.
            bool other = false;
            for (Business_Graphics::C1DCurve* curve : measure->F_getMeasureGraphic()->F_getCurves())
                if (curve->F_getDataFile() == dataFile)
                    measure->P_removeCurve(curve);
                else
                    other = true;
            if (!other)
                removed.push_back(portlet->F_getGraphic());
        }
        else if (auto* chronogram = dynamic_cast<C1DGraphicEnumPortlet*>(portlet.get()))
        {
            if (chronogram->F_getEnumGraphic()->F_getDataFile() == dataFile)
                removed.push_back(portlet->F_getGraphic());
        }
    }
    for (const Business_Graphics::C1DGraphic* graphic : removed)
        P_removeGraphicPortlet(graphic);
    P_releaseUnusedDatasets();
    P_alignScaleWidths();
    update();
}

void CView1D::P_onDataFileRefreshEnded(const Business_Processing::CQdfDataFile* dataFile)
{
    // Several curves, perhaps in several frames, can draw the same channel; the set reduces them
    // to one request. The data already shown stay in place until the new ones arrive.
    std::set<std::string> channels;
    for (auto& portlet : m_portlets)
    {
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
        {
            for (Business_Graphics::C1DCurve* curve : measure->F_getMeasureGraphic()->F_getCurves())
                if (curve->F_getDataFile() == dataFile)
                    channels.insert(curve->F_getChannel());
        }
        else if (auto* chronogram = dynamic_cast<C1DGraphicEnumPortlet*>(portlet.get()))
            if (chronogram->F_getEnumGraphic()->F_getDataFile() == dataFile)
                channels.insert(chronogram->F_getEnumGraphic()->F_getChannel());
    }
    for (const std::string& channel : channels)
        P_requestChannel(dataFile, channel);
}

// Gives the curve its data at once when they are already held, and otherwise asks for the channel.
// A grouped curve looks for the dataset of its own layer, an ungrouped one for the channel's
// dataset without grouping. Curves made while a dataset is being installed also come through here,
// which is why P_installDataset stores the dataset before it adds them.
void CView1D::P_onCurveAdded(Business_Graphics::C1DCurve* curve)
{
    auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(F_getPortlet(curve->F_getOwner()));
    if (!measure)
        return;
    measure->P_addCurve(curve);
    C1DGraphicDataset* dataset =
        curve->F_getGroupingField().empty()
            ? F_findDataset(curve->F_getDataFile(), curve->F_getChannel())
            : F_findLayerDataset(curve->F_getDataFile(), curve->F_getChannel(), curve->F_getGroupingField(),
                                 curve->F_getGroupingValue());
    if (dataset)
        measure->P_attachDataset(dataset);
    else
        P_requestChannel(curve->F_getDataFile(), curve->F_getChannel());
    P_alignScaleWidths();
    update();
}

// Makes one curve for each loaded layer of the group's channel: datasets with grouping values 1, 2
// and 5 lead to three curves. It also serves the hint that hidden values are shown again, where
// the values that still have a curve are skipped by P_addGroupedCurve.
void CView1D::P_onCurveGroupAdded(Business_Graphics::C1DCurveGroup* group)
{
    if (!m_document || !group)
        return;
    bool loaded = false;
    // The values are gathered before any curve is added, because each addition is a user action
    // whose hints come back into this view while m_datasets would still be being walked.
    std::vector<int32_t> values;
    for (const auto& dataset : m_datasets)
    {
        if (dataset->F_getDataFile() != group->F_getDataFile() ||
            dataset->F_getChannelName() != group->F_getChannel())
            continue;
        loaded = true;
        if (dataset->F_getGroupingField() == group->F_getGroupingField())
            values.push_back(dataset->F_getGroupingValue());
    }
    for (int32_t value : values)
        P_addGroupedCurve(group, value);
    // With nothing loaded the request brings the layers later, and P_installDataset then makes the
    // curves.
    if (!loaded)
        P_requestChannel(group->F_getDataFile(), group->F_getChannel());
}

// Expects a document; both callers have tested it.
void CView1D::P_addGroupedCurve(Business_Graphics::C1DCurveGroup* group, int32_t value)
{
    // A value that has its curve, or that the user hid, gets none: the action would refuse it.
    const auto& hidden = group->F_getHiddenGroupingValues();
    if (std::find(hidden.begin(), hidden.end(), value) != hidden.end())
        return;
    for (const auto& curve : group->F_getCurves())
        if (curve->F_getGroupingValue() == value)
            return;
    // An edit of the project like any other: labelled, the project marked modified, the new curve
    // brought to the views by its hint.
    m_document->F_doUserAction(
        new Application_Base_UserActions::CAdd1DCurveGrouped(m_document, group, value));
}

// m_sheet becomes null before the frames go, so nothing called from here can reach the dying
// sheet. The datasets lose their uses with the frames and are released after them.
void CView1D::P_onSheetAboutToBeRemoved()
{
    P_removeAllQueries();
    m_sheet = nullptr;
    P_clearState();
    m_portletMap.clear();
    m_portlets.clear();
    P_releaseUnusedDatasets();
    P_updateScrollRange();
    update();
}

void CView1D::P_onCurveAboutToBeRemoved(Business_Graphics::C1DCurve* curve)
{
    if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(F_getPortlet(curve->F_getOwner())))
    {
        measure->P_removeCurve(curve);
        P_alignScaleWidths();
        update();
    }
    P_cancelUnusedQueries();
}

void CView1D::P_onCurveChanged(Business_Graphics::C1DCurve* curve)
{
    if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(F_getPortlet(curve->F_getOwner())))
    {
        measure->P_updateCurve(curve);
        measure->P_requestRepaint();
        P_alignScaleWidths();
    }
}

// Showing or hiding the legend changes the plot's width, and with it the time one bar covers, so
// the loaded resolution is checked again afterwards.
void CView1D::P_onLegendPlacement()
{
    for (auto& portlet : m_portlets)
        if (portlet->F_getLegendPlacement() != m_sheet->F_getLegend())
        {
            portlet->P_setLegendPlacement(m_sheet->F_getLegend());
            portlet->P_applyLegendPlacement();
        }
    P_checkDatasets();
    P_alignScaleWidths();
    update();
}

void CView1D::P_onInstantValueRemoved()
{
    // Echo marks of curves whose field no longer has an instant value go.
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    if (!project)
        return;
    const auto& items = project->F_getInstantValues().F_getItems();
    for (auto& portlet : m_portlets)
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
            if (measure->F_dropEchoPoints(
                    [&](const Business_Graphics::C1DCurve* curve)
                    {
                        // Answers whether the curve still has an instant value, which takes the
                        // same file, channel and field; two fields of one channel are told apart.
                        return std::any_of(items.begin(), items.end(),
                                           [curve](const auto& item)
                                           {
                                               return item->F_getDataFile() == curve->F_getDataFile() &&
                                                      item->F_getChannel() == curve->F_getChannel() &&
                                                      item->F_getField() == curve->F_getField();
                                           });
                    }))
                measure->P_requestRepaint();
}

// Moves the time cursor in each frame. A null object means no more than that; with an object, the
// sheet's period is also moved when the cursor lies outside it, so that the cursor ends up in the
// middle with the duration unchanged.
void CView1D::P_onTimeCursor(const void* object)
{
    if (!m_document)
        return;
    const Business_Processing::CProcessingTime cursor = m_document->F_getCurrentTime();
    for (auto& portlet : m_portlets)
        portlet->P_setCursorTime(cursor);
    update();
    if (!object || !cursor.F_isUsable() || m_portlets.empty() || !m_sheet ||
        !F_isDefined(m_sheet->F_getPeriod()))
        return;
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    // A cursor exactly on either end counts as inside, so the period stays put.
    if (!(cursor < period.F_getStart()) && !(cursor > period.F_getEnd()))
        return;
    const Tools_DateTime::CDateTimeSpan duration =
        period.F_getEnd().F_getElapsedTime() - period.F_getStart().F_getElapsedTime();
    // With a period of 0 to 100 s and the cursor at 130 s, half is 50 s and the shift is 130 - (0
    // + 50) = 80 s, which gives 80 to 180 s with the cursor in its middle.
    const Tools_DateTime::CDateTimeSpan half(duration.F_getTicks() / 2);
    const Tools_DateTime::CDateTimeSpan shift =
        cursor.F_getElapsedTime() - (period.F_getStart().F_getElapsedTime() + half);
    Business_Processing::CProcessingPeriod moved = period;
    moved += shift;
    m_document->P_changeGraphicSheetTimeScale(m_sheet, moved);
}

// ---------------------------------------------------------------------------------------------
// Frames and layout

int32_t CView1D::F_getClientWidth() const
{
    // Uses the flag and the bar's size hint, not its visibility, so the width is right even before
    // the bar has been shown or laid out.
    return width() - (m_scrollEnabled ? m_scrollBar->sizeHint().width() : 0);
}

int32_t CView1D::F_getClientHeight() const
{
    return height();
}

int32_t CView1D::F_getScrollY() const
{
    return m_scrollEnabled ? m_scrollBar->value() : 0;
}

void CView1D::P_setScrollY(int32_t y)
{
    m_scrollBar->setValue(y);
}

bool CView1D::F_isScrollBarEnabled() const
{
    return m_scrollEnabled;
}

void CView1D::P_getScrollPosition(int32_t& x, int32_t& y)
{
    x = 0;
    y = F_getScrollY();
}

// Frame rectangles are content coordinates, and update() wants client ones, hence the subtraction
// of the scroll offset. The area begins a pixel outside the frame and is three larger than it, so
// that what is drawn on the outline is repainted too.
void CView1D::P_invalidatePortlet(Presentation::CPortlet* portlet)
{
    if (!portlet)
        return;
    const Presentation::S_rect& rect = portlet->F_getRect();
    update(QRect(rect.left - 1, rect.top - 1 - F_getScrollY(), rect.F_width() + 3, rect.F_height() + 3));
}

// Null means that the graphic has no frame in this view, as for one on another sheet; the hint
// handlers rely on that answer.
C1DGraphicPortlet* CView1D::F_getPortlet(const Business_Graphics::C1DGraphic* graphic) const
{
    const auto found = m_portletMap.find(graphic);
    return found == m_portletMap.end() ? nullptr : found->second;
}

// Throws the whole stack away and builds it again in the sheet's order. The raw pointers are
// cleared before the frames they refer to. Destroying the frames ends the uses of the datasets, so
// these are released as well and the new frames ask for their data again.
void CView1D::P_rebuildPortlets()
{
    m_splitDrag.reset();
    m_insertionShown = false;
    m_insertionFrame = nullptr;
    m_dropTarget = nullptr;
    m_selected = nullptr;
    m_portletMap.clear();
    m_portlets.clear();
    P_releaseUnusedDatasets();
    if (m_sheet)
        for (const auto& graphic : m_sheet->F_getGraphics())
            P_addGraphicPortlet(graphic.get());
    // P_addGraphicPortlet selects each frame it makes, so the last one would stay selected after a
    // rebuild.
    P_setSelectedPortlet(nullptr);
    P_updateScrollRange();
}

// Makes the frame for one graphic, puts it at its place in the stack and finds or requests its
// data. A graphic of another sheet is ignored, and so is one that already has a frame, which makes
// a repeated hint harmless. A graphic that is neither a measure nor an enumeration one gets no
// frame.
void CView1D::P_addGraphicPortlet(Business_Graphics::C1DGraphic* graphic)
{
    if (!m_document || !m_document->F_getProject() || !m_sheet || !graphic ||
        graphic->F_getOwner() != m_sheet || m_portletMap.count(graphic))
        return;
    // The frame's place and height come from the layout once it is in the list.
    const Presentation::S_rect rect{c_gap, c_gap, F_getClientWidth() - c_gap,
                                    c_gap + static_cast<int32_t>(graphic->F_getHeight())};
    // The next graphic of the sheet that has a frame.
    C1DGraphicPortlet* next = nullptr;
    // Keeps m_portlets in the order of the sheet. With graphics A, B and C on the sheet and frames
    // for A and C, adding B finds C as the next framed graphic, and B is inserted before it. When
    // no later graphic has a frame, the new one goes to the end.
    bool after = false;
    for (const auto& other : m_sheet->F_getGraphics())
    {
        if (other.get() == graphic)
            after = true;
        else if (after && m_portletMap.count(other.get()))
        {
            next = m_portletMap[other.get()];
            break;
        }
    }
    Business_DataModel::CDataModel* dataModel = F_getDataModel();
    std::unique_ptr<C1DGraphicPortlet> portlet;
    if (auto* measure = dynamic_cast<Business_Graphics::C1DGraphicMeasure*>(graphic))
    {
        // F_getValueAdaptor takes this as its second argument, and the value it leaves there goes
        // to the frame together with the adaptor.
        double multiplier = 1.0;
        const Business_UserInterface_Text::CNumericValueAdaptor* adaptor = m_document->F_getValueAdaptor(
            Storage_Qdf::CQdfFieldDef::F_getNatureName(measure->F_getNature()), multiplier);
        auto created = std::make_unique<C1DGraphicMeasurePortlet>(m_timeAdaptor, this, measure, dataModel,
                                                                  adaptor, rect, multiplier, m_settings);
        created->P_setTitle(F_natureTitle(measure->F_getNature()));
        portlet = std::move(created);
    }
    else if (auto* enumeration = dynamic_cast<Business_Graphics::C1DGraphicEnum*>(graphic))
    {
        auto created = std::make_unique<C1DGraphicEnumPortlet>(m_timeAdaptor, this, enumeration, dataModel,
                                                               rect, m_settings);
        created->P_setTitle(graphic->F_getTitle());
        portlet = std::move(created);
    }
    if (!portlet)
        return;
    portlet->P_setLegendPlacement(m_sheet->F_getLegend());
    portlet->P_setEchoVisible(m_settings.echoVisible);
    portlet->P_setRect(rect);
    portlet->P_applyLegendPlacement();
    portlet->P_setCursorTime(m_document->F_getCurrentTime());
    C1DGraphicPortlet* created = portlet.get();
    if (next)
    {
        const auto position = std::find_if(m_portlets.begin(), m_portlets.end(),
                                           [next](const auto& held) { return held.get() == next; });
        m_portlets.insert(position, std::move(portlet));
    }
    else
        m_portlets.push_back(std::move(portlet));
    m_portletMap[graphic] = created;
    P_setSelectedPortlet(created);
    // The layout has to come before the data requests below, because F_getBucketWidth derives the
    // resolution to load from the first frame's width.
    P_layoutFrames();

    // The data of the new frame.
    if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(created))
    {
        // A group without curves has nothing below that would ask for its data. Its channel is
        // requested here, and the layers that come back give the group its curves in
        // P_installDataset.
        for (const auto& group : measure->F_getMeasureGraphic()->F_getCurveGroups())
            if (group->F_getCurves().empty())
                P_requestChannel(group->F_getDataFile(), group->F_getChannel());
        for (Business_Graphics::C1DCurve* curve : measure->F_getMeasureGraphic()->F_getCurves())
        {
            if (!curve->F_getGroupingField().empty())
            {
                if (C1DGraphicDataset* dataset =
                        F_findLayerDataset(curve->F_getDataFile(), curve->F_getChannel(),
                                           curve->F_getGroupingField(), curve->F_getGroupingValue()))
                    measure->P_attachDataset(dataset);
            }
            else if (C1DGraphicDataset* dataset =
                         F_findDataset(curve->F_getDataFile(), curve->F_getChannel()))
                measure->P_attachDataset(dataset);
            else
                P_requestChannel(curve->F_getDataFile(), curve->F_getChannel());
        }
    }
    else if (auto* chronogram = dynamic_cast<C1DGraphicEnumPortlet*>(created))
    {
        const Business_Graphics::C1DGraphicEnum* enumeration = chronogram->F_getEnumGraphic();
        if (C1DGraphicDataset* dataset =
                F_findDataset(enumeration->F_getDataFile(), enumeration->F_getChannel()))
            chronogram->P_attachDataset(dataset);
        else
            P_requestChannel(enumeration->F_getDataFile(), enumeration->F_getChannel());
    }
    P_alignScaleWidths();
}

// Drops one frame and everything that refers to it. The pointers must be cleared before the erase
// destroys the frame, since painting, drags and commands follow them without asking whether the
// frame still exists.
void CView1D::P_removeGraphicPortlet(const Business_Graphics::C1DGraphic* graphic)
{
    const auto found = m_portletMap.find(graphic);
    if (found == m_portletMap.end())
        return;
    C1DGraphicPortlet* portlet = found->second;
    m_portletMap.erase(found);
    if (m_insertionFrame == portlet)
        m_insertionFrame = nullptr;
    if (m_dropTarget == portlet)
        m_dropTarget = nullptr;
    if (m_selected == portlet)
        m_selected = nullptr;
    // Takes the address of the frame pointer of each running drag, or null where there is none. A
    // drag on the frame being removed ends without an edit, and the other tools' drags are reset
    // with it.
    for (auto* drag : {m_panDrag ? &m_panDrag->frame : nullptr, m_zoomDrag ? &m_zoomDrag->frame : nullptr,
                       m_statisticsDrag ? &m_statisticsDrag->frame : nullptr,
                       m_timeSynchroDrag ? &m_timeSynchroDrag->frame : nullptr})
        if (drag && *drag == portlet)
        {
            m_panDrag.reset();
            m_zoomDrag.reset();
            m_statisticsDrag.reset();
            m_timeSynchroDrag.reset();
            break;
        }
    if (m_splitDrag && (m_splitDrag->above == portlet || m_splitDrag->below == portlet))
        m_splitDrag.reset();
    std::erase_if(m_portlets, [portlet](const auto& held) { return held.get() == portlet; });
    update();
    // The remaining frames share the freed height. Datasets and queries are looked at after the
    // erase because both tests ask who still uses the data, and the removed frame must no longer
    // count.
    P_layoutFrames();
    P_releaseUnusedDatasets();
    P_alignScaleWidths();
    P_cancelUnusedQueries();
}

// Keeps one frame selected at most. Leaving a measure frame also clears the curve chosen in its
// legend, because the curve commands act on the selected curve of the selected frame and no stale
// choice should come back with it.
void CView1D::P_setSelectedPortlet(C1DGraphicPortlet* portlet)
{
    if (portlet == m_selected)
        return;
    if (m_selected)
    {
        m_selected->P_setSelected(false);
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(m_selected))
            measure->P_clearLegendSelection();
    }
    m_selected = portlet;
    if (m_selected)
        m_selected->P_setSelected(true);
}

int32_t CView1D::F_getMinimumHeight(const C1DGraphicPortlet& portlet)
{
    // A chronogram shows all its rows; a measure plot keeps its title, some curve and its time axis.
    return dynamic_cast<const C1DGraphicEnumPortlet*>(&portlet) ? portlet.F_getPreferredHeight()
                                                                : c_minimumMeasureHeight;
}

// Divides the height left by the gaps in proportion to the graphics' stored heights. In a view 330
// high, two measure frames share 330 - 30 = 300 pixels: stored heights of 100 and 200 give 100 and
// 200. Stored heights of 1 and 5 would give 50 and 250; 50 is under the minimum of 80, so the
// first frame takes 80 and a second pass gives the other 220.
std::vector<int32_t> CView1D::F_shareHeights() const
{
    const std::size_t count = m_portlets.size();
    std::vector<int32_t> heights(count, 0);
    if (count == 0)
        return heights;
    const int32_t available = F_getClientHeight() - c_gap * static_cast<int32_t>(count + 1);
    // A graphic of no height (a chronogram as high as it needs) keeps its minimum.
    std::vector<bool> atMinimum(count, false);
    for (std::size_t i = 0; i < count; ++i)
        atMinimum[i] = m_portlets[i]->F_getGraphic()->F_getHeight() == 0;
    // The graphics' heights are the shares; a frame whose share falls below its minimum takes its
    // minimum, and the others share what is left, until every share holds.
    for (bool settled = false; !settled;)
    {
        // A further pass happens only when the last one moved a frame to its minimum, and a frame
        // does not leave that state, so the loop ends after at most one more pass than there are
        // frames.
        settled = true;
        int64_t rest = available;
        int64_t weights = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (atMinimum[i])
                rest -= F_getMinimumHeight(*m_portlets[i]);
            else
                weights += std::max<uint32_t>(1, m_portlets[i]->F_getGraphic()->F_getHeight());
        }
        int64_t cumulated = 0;
        int64_t previous = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            const int32_t minimum = F_getMinimumHeight(*m_portlets[i]);
            if (atMinimum[i])
            {
                heights[i] = minimum;
                continue;
            }
            // Rounded on the running sum, so that the shares add up to what is left exactly.
            cumulated += std::max<uint32_t>(1, m_portlets[i]->F_getGraphic()->F_getHeight());
            // Each height is the difference of two rounded running sums, so no pixel is lost.
            // Minimums aside, three equal weights sharing 100 reach 33, 67 and 100, which makes
            // heights of 33, 34 and 33. When the minimums leave nothing to share, the result is 0
            // and the frame falls back to its own minimum; the stack then outgrows the view and
            // scrolls.
            const int64_t upTo = rest > 0 && weights > 0 ? (rest * cumulated + weights / 2) / weights : 0;
            heights[i] = static_cast<int32_t>(upTo - previous);
            previous = upTo;
            if (heights[i] < minimum)
            {
                atMinimum[i] = true;
                settled = false;
            }
        }
    }
    if (m_splitDrag)
    {
        const auto index = [this](const C1DGraphicPortlet* frame)
        {
            // A frame that is not in the list gives an index equal to count, which the test below
            // refuses.
            return static_cast<std::size_t>(std::find_if(m_portlets.begin(), m_portlets.end(),
                                                         [frame](const auto& held)
                                                         { return held.get() == frame; }) -
                                            m_portlets.begin());
        };
        const std::size_t above = index(m_splitDrag->above);
        const std::size_t below = index(m_splitDrag->below);
        if (above < count && below < count)
        {
            // The drag moves height from one frame to the other, neither going under its minimum.
            const int32_t lowest = F_getMinimumHeight(*m_portlets[above]) - heights[above];
            const int32_t highest = heights[below] - F_getMinimumHeight(*m_portlets[below]);
            // std::clamp requires its lower bound not to exceed the upper one. With two frames of
            // 150 and a minimum of 80 the bounds are -70 and 70, so a drag of 100 is cut to 70 and
            // gives 220 and 80.
            if (lowest <= highest)
            {
                const int32_t delta = std::clamp(m_splitDrag->delta, lowest, highest);
                heights[above] += delta;
                heights[below] -= delta;
            }
        }
    }
    return heights;
}

// Stacks the frames from the top with one gap around each: heights of 100 and 200 give 10 to 110
// and 120 to 320. The scroll range depends on the resulting heights and is therefore updated last.
void CView1D::P_layoutFrames()
{
    const std::vector<int32_t> heights = F_shareHeights();
    int32_t top = c_gap;
    for (std::size_t i = 0; i < m_portlets.size(); ++i)
    {
        const Presentation::S_rect rect{c_gap, top, F_getClientWidth() - c_gap, top + heights[i]};
        // A frame whose rectangle did not change is not set again.
        if (!(rect == m_portlets[i]->F_getRect()))
            m_portlets[i]->P_setRect(rect);
        top = rect.bottom + c_gap;
    }
    P_updateScrollRange();
}

void CView1D::P_resizePortlet(C1DGraphicPortlet* portlet, int32_t, int32_t)
{
    // A frame's height is its share of the view: the layout gives every frame its own again.
    if (portlet)
        P_layoutFrames();
}

void CView1D::P_restack()
{
    P_layoutFrames();
}

C1DGraphicPortlet* CView1D::F_getSplitterAt(const QPoint& point) const
{
    const QPoint content = F_toContent(point);
    // Testing i + 1 also handles an empty list, where size() - 1 would wrap round to a huge
    // unsigned number. The last frame has no splitter under it.
    for (std::size_t i = 0; i + 1 < m_portlets.size(); ++i)
    {
        const Presentation::S_rect& above = m_portlets[i]->F_getRect();
        const Presentation::S_rect& below = m_portlets[i + 1]->F_getRect();
        // The gap between two frames and two pixels into each.
        if (content.x() >= above.left - 2 && content.x() <= above.right + 2 &&
            content.y() >= above.bottom - 2 && content.y() <= below.top + 2)
            return m_portlets[i].get();
    }
    return nullptr;
}

// Starts moving the border under the point, if there is one. Nothing is stored in the graphics
// yet: F_shareHeights applies the drag on top of their shares until P_endSplit decides.
bool CView1D::F_beginSplit(const QPoint& point)
{
    C1DGraphicPortlet* above = F_getSplitterAt(point);
    if (!above)
        return false;
    const auto found = std::find_if(m_portlets.begin(), m_portlets.end(),
                                    [above](const auto& held) { return held.get() == above; });
    m_splitDrag = std::make_unique<S_splitDrag>();
    m_splitDrag->above = above;
    // F_getSplitterAt does not return the last frame, so a following one exists.
    m_splitDrag->below = (found + 1)->get();
    m_splitDrag->start = F_toContent(point).y();
    return true;
}

void CView1D::P_splitTo(const QPoint& point)
{
    if (!m_splitDrag)
        return;
    // The distance is taken from the start of the drag, not from the last move. A pointer that
    // went beyond a frame's minimum therefore has to come back to the border before the border
    // moves again.
    m_splitDrag->delta = F_toContent(point).y() - m_splitDrag->start;
    P_layoutFrames();
    update();
}

// Ends the drag, and either puts the old heights back or stores the new ratio in the two graphics
// through user actions.
void CView1D::P_endSplit(bool keep)
{
    if (!m_splitDrag)
        return;
    // A copy is kept and the member cleared first, so that any layout run from here on uses the
    // stored shares alone. The frames still have their dragged rectangles until then, and the
    // calculation below reads them.
    const S_splitDrag drag = *m_splitDrag;
    m_splitDrag.reset();
    if (!keep || !m_document)
    {
        P_layoutFrames();
        update();
        return;
    }
    // The two graphics keep the sum of their shares and take the ratio their frames were dragged to,
    // so that every other frame keeps its height.
    auto* above = const_cast<Business_Graphics::C1DGraphic*>(drag.above->F_getGraphic());
    auto* below = const_cast<Business_Graphics::C1DGraphic*>(drag.below->F_getGraphic());
    const int64_t shares = static_cast<int64_t>(std::max<uint32_t>(1, above->F_getHeight())) +
                           std::max<uint32_t>(1, below->F_getHeight());
    // Both pixel heights are read before any action is done, since the first action already brings
    // a hint that lays the frames out again.
    const int64_t aboveHeight = drag.above->F_getRect().F_height();
    const int64_t pixels = aboveHeight + drag.below->F_getRect().F_height();
    if (pixels <= 0 || shares < 2)
    {
        P_layoutFrames();
        update();
        return;
    }
    // With stored shares of 100 and 300 and both frames dragged to 200 pixels, the upper one gets
    // (400 * 200 + 200) / 400 = 200 and the lower one the other 200. The limits keep both at 1 or
    // more, because a stored height of 0 means a frame pinned to its minimum.
    const int64_t aboveShare =
        std::clamp<int64_t>((shares * aboveHeight + pixels / 2) / pixels, 1, shares - 1);
    const int64_t belowShare = shares - aboveShare;
    using Application_Base_UserActions::CChangeGraphicHeight;
    if (aboveShare != above->F_getHeight())
        m_document->F_doUserAction(
            new CChangeGraphicHeight(m_document, above, static_cast<int32_t>(aboveShare)));
    if (belowShare != below->F_getHeight())
        m_document->F_doUserAction(
            new CChangeGraphicHeight(m_document, below, static_cast<int32_t>(belowShare)));
    P_layoutFrames();
    update();
}

// Gives the frames one axis width and one legend width, the widest that any of them needs, so that
// their plots start and end at the same x. F_getTimeAt depends on this when it reads the time of
// any point from the first frame.
void CView1D::P_alignScaleWidths()
{
    int32_t widest = 0;
    int32_t legend = C1DGraphicPortlet::c_legendWidth;
    for (const auto& portlet : m_portlets)
    {
        widest = std::max(widest, portlet->F_getVerticalAxisWidth());
        legend = std::max(legend, portlet->F_getPreferredLegendWidth());
    }
    // The legend grows with its longest line up to a quarter of the frame; the plot keeps the rest.
    legend =
        std::min(legend, std::max(C1DGraphicPortlet::c_legendWidth, (F_getClientWidth() - 2 * c_gap) / 4));
    bool legendChanged = false;
    for (auto& portlet : m_portlets)
        if (portlet->F_getAxisWidthSetting() != widest || portlet->F_getLegendWidth() != legend)
        {
            legendChanged = legendChanged || portlet->F_getLegendWidth() != legend;
            portlet->P_setVerticalAxisWidth(widest);
            portlet->P_setLegendWidth(legend);
            portlet->P_relayout();
        }
    // A wider or narrower legend changes the plot's width, which the loaded resolution follows.
    if (legendChanged)
    {
        update();
        P_checkDatasets();
    }
}

// Adds up the frames and gaps, turns the scroll bar on or off and sets its range. It must follow
// any change to the frames or to the view's size.
void CView1D::P_updateScrollRange()
{
    int32_t total = 0;
    for (const auto& portlet : m_portlets)
        total += portlet->F_getRect().F_height() + c_gap;
    if (!m_portlets.empty())
        total += c_gap;
    m_scrollTotal = total;
    const int32_t clientHeight = F_getClientHeight();
    const bool wasEnabled = m_scrollEnabled;
    // The comparison is strict: frames of 100 and 200 with their gaps need 330 pixels, which a
    // view 330 high shows without a bar.
    m_scrollEnabled = clientHeight < total;
    if (m_scrollEnabled)
    {
        m_scrollBar->setEnabled(true);
        m_scrollBar->setRange(0, std::max(0, total - clientHeight));
        m_scrollBar->setPageStep(clientHeight);
        m_scrollBar->setVisible(true);
    }
    else
    {
        m_scrollBar->setRange(0, 0);
        m_scrollBar->setPageStep(0);
        m_scrollBar->setValue(0);
        m_scrollBar->setEnabled(false);
        m_scrollBar->setVisible(false);
    }
    m_scrollBar->setGeometry(width() - m_scrollBar->sizeHint().width(), 0, m_scrollBar->sizeHint().width(),
                             height());
    // The frames were laid out for the former client width. Only their right edges are moved; the
    // heights and the total stay as they are, so the bar is not switched back by its own
    // appearance.
    if (wasEnabled != m_scrollEnabled)
    {
        // The client width changed: the frames follow it.
        for (auto& portlet : m_portlets)
        {
            Presentation::S_rect rect = portlet->F_getRect();
            rect.right = F_getClientWidth() - c_gap;
            portlet->P_setRect(rect);
        }
    }
}

// The choice is also kept in m_settings, from which P_addGraphicPortlet gives it to frames made
// later.
void CView1D::P_setEchoInstantValues(bool echo)
{
    m_settings.echoVisible = echo;
    for (auto& portlet : m_portlets)
        if (dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
            portlet->P_setEchoVisible(echo);
    update();
}

void CView1D::P_echoInstantValue(const Business_Processing::CQdfDataFile* dataFile,
                                 const std::string& channel, const std::string& field,
                                 const Tools_DateTime::CDateTimeSpan& time, double value)
{
    for (auto& portlet : m_portlets)
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
            measure->P_setEchoPoint(field, dataFile, channel, time, value);
}

// The layout comes first, because the check of the datasets measures the resolution on the new
// plot width.
void CView1D::resizeEvent(QResizeEvent* event)
{
    CInteractorWnd::resizeEvent(event);
    P_layoutFrames();
    P_checkDatasets();
    P_alignScaleWidths();
}

void CView1D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // From here the painter works in content coordinates, the ones the frames' rectangles are in.
    painter.translate(0, -F_getScrollY());
    for (auto& portlet : m_portlets)
        portlet->P_paint(painter);
    if (m_insertionShown)
    {
        // Half a gap below the frame above, or half a gap from the top when the drop would come
        // before the first frame: a frame ending at 110 puts the line at 115.
        const int32_t y = m_insertionFrame ? m_insertionFrame->F_getRect().bottom + 5 : 5;
        QPen pen(QColor::fromRgba(0xFF64AFFA), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(5, y, F_getClientWidth() - 5, y);
    }
    // The drag bands are kept in client coordinates, so the scroll translation must be taken off
    // before they are drawn.
    painter.resetTransform();
    const auto drawBand =
        [&](const S_rectangleDrag& drag, uint32_t penColor, Qt::PenStyle style, int width, uint32_t hatch)
    {
        const QRect band = F_normalised(drag.start, drag.far);
        painter.fillRect(band, QColor::fromRgba(0x80C8C8C8));
        painter.fillRect(band, QBrush(QColor::fromRgba(hatch), Qt::FDiagPattern));
        painter.setPen(QPen(QColor::fromRgba(penColor), width, style));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band);
    };
    if (m_zoomDrag)
        drawBand(*m_zoomDrag, 0xFF6496C8, Qt::DashLine, 2, 0x806496C8);
    if (m_statisticsDrag)
        drawBand(*m_statisticsDrag, 0xFFC86496, Qt::SolidLine, 1, 0x80C86496);
}

// A plain wheel zooms the time around the pointer, Ctrl zooms the values, and Shift zooms the time
// around the middle of the period by the factors of the settings. The event is accepted in every
// case, so it does not go on to a parent widget.
void CView1D::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Some systems turn a wheel with a modifier into a sideways one.
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    const QPoint point = event->position().toPoint();
    // Qt reports 120 for one notch of a common wheel. The fraction is kept, so a finer device that
    // sends 60 zooms by half a notch.
    const double notches = delta / 120.0;
    if (event->modifiers() & Qt::ShiftModifier)
        P_onCommand(delta > 0 ? E_cmdHorizontalZoomIn : E_cmdHorizontalZoomOut);
    else if (event->modifiers() & Qt::ControlModifier)
        F_zoomValuesAt(point, notches);
    else
        F_zoomTimeAt(point, notches);
}

// Scales the period around the time under the pointer. With 0 to 120 s, the pointer at 30 s and
// one notch forward, the factor is 1 / 1.2: the start becomes 30 - 25 = 5 s and the end 30 + 75 =
// 105 s, so 30 s is still a quarter of the way across. The result tells whether a new period was
// asked for.
bool CView1D::F_zoomTimeAt(const QPoint& point, double notches)
{
    if (m_portlets.empty() || !m_sheet || !m_document || !F_isDefined(m_sheet->F_getPeriod()))
        return false;
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    const int64_t start = period.F_getStart().F_getElapsedTime().F_getTicks();
    const int64_t end = period.F_getEnd().F_getElapsedTime().F_getTicks();
    // The time under the pointer stays where it is; off the plots, the period's middle does.
    Business_Processing::CProcessingTime pointed;
    const int64_t t =
        F_getTimeAt(point, pointed) ? pointed.F_getElapsedTime().F_getTicks() : start + (end - start) / 2;
    // The exponent is negated so that turning forward keeps less than the whole range and turning
    // back more than it.
    const double kept = std::pow(c_wheelZoomFactor, -notches);
    const int64_t zoomedStart = t - std::llround(kept * static_cast<double>(t - start));
    const int64_t zoomedEnd = t + std::llround(kept * static_cast<double>(end - t));
    // A period that would shrink below a millisecond, or not change at all, is left as it is.
    if (zoomedEnd - zoomedStart < Tools_DateTime::c_ticksPerSecond / 1000 ||
        (zoomedStart == start && zoomedEnd == end))
        return false;
    Business_Processing::CProcessingPeriod zoomed = period;
    zoomed.P_setStart(Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(zoomedStart)));
    zoomed.P_setEnd(Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(zoomedEnd)));
    P_changeTimeScale(zoomed);
    return true;
}

// Scales the value axis of one measure graphic around the value under the pointer and stores the
// new range as an edit. It returns false when there is no measure frame to act on or when the
// range did not move.
bool CView1D::F_zoomValuesAt(const QPoint& point, double notches)
{
    // The measure graphic under the pointer, else the selected one.
    auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(F_getPortletAt(point, 0));
    if (!measure)
        measure = F_selectedMeasure();
    if (!measure || !m_document)
        return false;
    QPoint content = F_toContent(point);
    // The pointer may be over an axis, over the legend or outside the selected frame; the nearest
    // point of the plot then serves as the centre.
    if (!measure->F_isInPlottingArea(content.x(), content.y()))
        measure->P_clampToPlottingArea(content);
    const double minimum = measure->F_getValueMinimum();
    const double maximum = measure->F_getValueMaximum();
    measure->P_zoomAtPoint(content, std::pow(c_wheelZoomFactor, -notches));
    // The range is compared before and after, so that a zoom without effect leaves no empty edit
    // in the project.
    if (measure->F_getValueMinimum() == minimum && measure->F_getValueMaximum() == maximum)
        return false;
    P_changeVerticalScale(*measure);
    update();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Data loading

C1DGraphicDataset* CView1D::F_findDataset(const Business_Processing::CQdfDataFile* dataFile,
                                          const std::string& channel) const
{
    // The empty grouping field tells the channel's plain dataset from its layers, which have the
    // same file and channel name. A match on those two alone could give a curve the data of one
    // layer.
    for (const auto& dataset : m_datasets)
        if (dataset->F_getDataFile() == dataFile && dataset->F_getChannelName() == channel &&
            dataset->F_getGroupingField().empty())
            return dataset.get();
    return nullptr;
}

C1DGraphicDataset* CView1D::F_findLayerDataset(const Business_Processing::CQdfDataFile* dataFile,
                                               const std::string& channel, const std::string& layerField,
                                               int32_t layerValue) const
{
    for (const auto& dataset : m_datasets)
        if (dataset->F_getDataFile() == dataFile && dataset->F_getChannelName() == channel &&
            dataset->F_getGroupingField() == layerField && dataset->F_getGroupingValue() == layerValue)
            return dataset.get();
    return nullptr;
}

// The field a channel is split by is the first of its layer's grouping measures; further ones are
// not looked at. An empty name means no grouping and is passed to the query as it is.
std::string CView1D::F_getLayerFieldName(const Business_Processing::CQdfDataFile* dataFile,
                                         const std::string& channel) const
{
    const Business_DataModel::CDataModel* model = F_getDataModel();
    const Business_DataModel::CDataLayer* layer = model ? model->F_findLayer(dataFile, channel) : nullptr;
    if (!layer || layer->F_getGroupingMeasures().empty())
        return std::string();
    return layer->F_getGroupingMeasures().front()->F_getPacketFieldName();
}

// The time covered by one bar of the plot, which is the resolution the queries load at. With a
// frame 1000 wide, an axis of 57 and a legend of 140, the plot has 1000 - 57 - 3 - 140 = 800
// pixels; bars 2 wide over 400 s then give 400 * 2 / 800 = 1 s. The first frame stands for the
// others, since their widths are aligned.
Tools_DateTime::CDateTimeSpan CView1D::F_getBucketWidth() const
{
    if (m_portlets.empty() || !m_sheet)
        return Tools_DateTime::CDateTimeSpan();
    const int32_t barWidth = std::max(1, m_settings.barWidth);
    const C1DGraphicPortlet& first = *m_portlets.front();
    const Presentation::S_rect client = first.F_getClientRect();
    int32_t plotWidth = client.F_width() - first.F_getAxisWidthSetting() - 3;
    // Placement 0 is no legend, matching the command offset used in F_isCommandChecked.
    if (first.F_getLegendPlacement() != 0)
        plotWidth -= first.F_getLegendWidth();
    // A plot squeezed below one pixel still loads at one pixel's resolution.
    plotWidth = std::max(1, plotWidth);
    const double duration = m_sheet->F_getPeriod().F_getDuration();
    return F_spanOfSeconds(duration * barWidth / plotWidth);
}

// Asks the loader for one channel over the sheet's period at the current resolution. Callers may
// ask for a channel once per curve: a pending query for the same file and channel makes the call
// do nothing but refresh the loading marks.
void CView1D::P_requestChannel(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel)
{
    const bool pending =
        std::any_of(m_pending.begin(), m_pending.end(),
                    [&](const CView1DDataQuery* query)
                    { return &query->F_getDataFile() == dataFile && query->F_getChannelName() == channel; });
    const Tools_DateTime::CDateTimeSpan bucket = F_getBucketWidth();
    // Nothing to load: no manager, no file, or a period that gives no bucket.
    if (!pending && m_sheet && m_queries && m_document && dataFile && bucket.F_isValid() &&
        bucket.F_getTicks() > 0)
    {
        auto query = std::make_unique<CView1DDataQuery>(
            m_document->F_getQdfFileCache(), this, *dataFile, channel, F_getLayerFieldName(dataFile, channel),
            m_sheet->F_getPeriod().F_getStart(), m_sheet->F_getPeriod().F_getEnd(), bucket,
            m_settings.collectExtremum);
        // Only a query that no manager holds yet is handed over. The view keeps the pointer in
        // m_pending until P_onQueryLoaded or P_onQueryCanceled; in any other state the unique_ptr
        // deletes it here.
        if (query->F_getState() == Application::CAsyncQuery::unmanaged)
        {
            m_queries->F_getLoaderThread().P_addQuery(query.get());
            m_pending.push_back(query.release());
            m_document->P_updateAllViews(Application_Base::E_hintQueryManager, nullptr);
        }
    }
    P_updateLoadingMarks();
}

// Moves the query from the pending to the cancelled list without deleting it, because the loader
// may still be working on it. The object is freed when its end is reported; a result that arrives
// in spite of the cancellation is recognised by its list and dropped.
void CView1D::P_cancelQuery(CView1DDataQuery* query)
{
    const int state = query->F_getState();
    if ((state == Application::CAsyncQuery::pending || state == Application::CAsyncQuery::processing) &&
        m_queries && m_queries->F_getLoaderThread().F_cancelQuery(query) && m_document)
        m_document->P_updateAllViews(Application_Base::E_hintQueryManager, nullptr);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), query), m_pending.end());
    m_cancelled.push_back(query);
}

void CView1D::P_cancelChannelQueries(const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& channel)
{
    // Works on a copy, since P_cancelQuery erases from m_pending.
    const std::vector<CView1DDataQuery*> pending = m_pending;
    for (CView1DDataQuery* query : pending)
        if (&query->F_getDataFile() == dataFile && query->F_getChannelName() == channel)
            P_cancelQuery(query);
}

// Cancels the queries for channels that no remaining frame draws. It has to run after the frame or
// curve that needed them has been dealt with.
void CView1D::P_cancelUnusedQueries()
{
    const std::vector<CView1DDataQuery*> pending = m_pending;
    for (CView1DDataQuery* query : pending)
    {
        const bool used = std::any_of(m_portlets.begin(), m_portlets.end(),
                                      [&](const auto& portlet) {
                                          return portlet->F_getGraphic()->F_usesChannel(
                                              &query->F_getDataFile(), query->F_getChannelName());
                                      });
        if (!used)
            P_cancelQuery(query);
    }
}

// Deletes each dataset that no frame has marked as used. A new dataset must therefore be attached
// before this runs, and a plain pointer to a dataset must not be kept across the call.
void CView1D::P_releaseUnusedDatasets()
{
    m_datasets.erase(std::remove_if(m_datasets.begin(), m_datasets.end(),
                                    [](const std::unique_ptr<C1DGraphicDataset>& dataset)
                                    { return !dataset->F_isUsed(); }),
                     m_datasets.end());
}

// Finds the channels whose data no longer suit what is shown and loads them again: those that
// start after the period, those that end before it and those whose bucket differs too much. The
// old data stay on screen until the new ones are installed.
void CView1D::P_checkDatasets()
{
    if (m_portlets.empty() || !m_sheet || !F_isDefined(m_sheet->F_getPeriod()))
        return;
    const Tools_DateTime::CDateTimeSpan bucket = F_getBucketWidth();
    // A zero bucket (an empty period) gives no measure of how far a dataset is off.
    if (!bucket.F_isValid() || bucket.F_getTicks() <= 0)
        return;
    const double b = static_cast<double>(bucket.F_getTicks());
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    std::set<std::pair<const Business_Processing::CQdfDataFile*, std::string>> again;
    for (const auto& dataset : m_datasets)
    {
        const bool startLate =
            dataset->F_getPeriodStart().F_isUsable() && dataset->F_getPeriodStart() > period.F_getStart();
        const bool endEarly =
            dataset->F_getPeriodEnd().F_isUsable() && dataset->F_getPeriodEnd() < period.F_getEnd();
        // The deviation is relative to the bucket wanted now. Data loaded at 1 s while 1.2 s is
        // wanted are 16.7 percent off and are loaded again; with 1.05 s wanted they are 4.8
        // percent off and stay.
        const double off =
            std::fabs((static_cast<double>(dataset->F_getBucketDuration().F_getTicks()) - b) / b) * 100.0;
        if (startLate || endEarly || off >= 10.0)
            again.emplace(dataset->F_getDataFile(), dataset->F_getChannelName());
    }
    // The set names a channel once even if several of its layers are off. Its pending query was
    // made for an older period or resolution and would block the new request, so it is cancelled
    // first.
    for (const auto& [dataFile, channel] : again)
    {
        P_cancelChannelQueries(dataFile, channel);
        P_requestChannel(dataFile, channel);
    }
}

// Takes the finished query over and frees it at the end. The data are used only if the query was
// still pending. A failure releases what the frames held of the channel; a partial read shows what
// was read and marks the frames with a warning.
void CView1D::P_onQueryLoaded(CView1DDataQuery* query, bool success)
{
    std::unique_ptr<CView1DDataQuery> owned(query);
    bool cancelled = false;
    const auto pending = std::find(m_pending.begin(), m_pending.end(), query);
    if (pending != m_pending.end())
        m_pending.erase(pending);
    else
    {
        // Not pending any more means that the view cancelled it while the loader was at work, so
        // its result belongs to an older request and is thrown away.
        m_cancelled.erase(std::remove(m_cancelled.begin(), m_cancelled.end(), query), m_cancelled.end());
        cancelled = true;
    }
    if (!cancelled)
    {
        const Business_Processing::CQdfDataFile* dataFile = &query->F_getDataFile();
        const std::string channel = query->F_getChannelName();
        if (success)
        {
            // A complete read passes an empty text, which clears the warning left by an earlier
            // partial one.
            const std::string warning = query->F_isPartial() ? "Read error: the data stop early" : "";
            P_setChannelWarning(dataFile, channel, warning);
            if (query->F_isPartial())
                P_warn("Failed to read the whole of channel " + channel + " of " + dataFile->F_getPath() +
                       ": the data shown stop at the read error.");
            // Moves the dataset out of the query, so that it outlives the query's deletion below.
            if (query->F_getDataset())
                P_installDataset(std::move(query->F_getDataset()));
            for (auto& layer : query->F_getLayerDatasets())
                P_installDataset(std::move(layer));
            query->F_getLayerDatasets().clear();
        }
        else
            P_onChannelFailed(dataFile, channel);
    }
    owned.reset();
    P_updateLoadingMarks();
    update();
}

// Called for a query that ended without a result. It is erased from both lists, as it may have
// been cancelled by this view or by someone else, and it must not be used after this.
void CView1D::P_onQueryCanceled(CView1DDataQuery* query)
{
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), query), m_pending.end());
    m_cancelled.erase(std::remove(m_cancelled.begin(), m_cancelled.end(), query), m_cancelled.end());
    delete query;
    P_updateLoadingMarks();
}

void CView1D::P_setChannelWarning(const Business_Processing::CQdfDataFile* dataFile,
                                  const std::string& channel, const std::string& warning)
{
    for (auto& portlet : m_portlets)
        if (portlet->F_getGraphic()->F_usesChannel(dataFile, channel) && portlet->F_getWarning() != warning)
        {
            portlet->P_setWarning(warning);
            portlet->P_requestRepaint();
        }
}

// Hands a loaded dataset to the frames in four steps: store it, give the matching groups a curve
// for its value, attach it to the frames, then delete the datasets that are left without a user.
void CView1D::P_installDataset(std::unique_ptr<C1DGraphicDataset> owned)
{
    if (!owned)
        return;
    C1DGraphicDataset* dataset = owned.get();
    // Stored before the curves are added: their hint leads to P_onCurveAdded, which looks for the
    // layer in m_datasets and would ask for the channel again if it were missing.
    m_datasets.push_back(std::move(owned));
    if (!dataset->F_getGroupingField().empty() && m_document)
    {
        const int32_t value = dataset->F_getGroupingValue();
        // The groups are collected first, because adding a curve comes back into the view through
        // hints while the frames and their graphics would still be being walked.
        std::vector<Business_Graphics::C1DCurveGroup*> groups;
        for (auto& portlet : m_portlets)
            if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
                for (const auto& group : measure->F_getMeasureGraphic()->F_getCurveGroups())
                    if (group->F_getDataFile() == dataset->F_getDataFile() &&
                        group->F_getChannel() == dataset->F_getChannelName() &&
                        group->F_getGroupingField() == dataset->F_getGroupingField())
                        groups.push_back(group.get());
        for (Business_Graphics::C1DCurveGroup* group : groups)
            P_addGroupedCurve(group, value);
    }
    for (auto& portlet : m_portlets)
    {
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
        {
            // The portlet matches the dataset against each of its curves.
            for (Business_Graphics::C1DCurve* curve : measure->F_getMeasureGraphic()->F_getCurves())
                if (curve->F_getDataFile() == dataset->F_getDataFile() &&
                    curve->F_getChannel() == dataset->F_getChannelName())
                {
                    measure->P_attachDataset(dataset);
                    // One call serves the whole frame, so the first curve of the channel is
                    // enough.
                    break;
                }
        }
        else if (auto* chronogram = dynamic_cast<C1DGraphicEnumPortlet*>(portlet.get()))
            chronogram->P_attachDataset(dataset);
    }
    // This may delete the new dataset too, when no frame took it, so the pointer is not used after
    // this line.
    P_releaseUnusedDatasets();
    P_alignScaleWidths();
    P_restack();
    P_updateScrollRange();
}

// The frames give up the data they held of the channel, so a failed load leaves them empty of it
// instead of showing an earlier state. The release comes before the clean-up, which keeps datasets
// still in use.
void CView1D::P_onChannelFailed(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel)
{
    for (auto& portlet : m_portlets)
        if (portlet->F_getGraphic()->F_usesChannel(dataFile, channel))
            portlet->P_releaseChannel(dataFile, channel);
    P_releaseUnusedDatasets();
    P_alignScaleWidths();
    P_restack();
    P_updateScrollRange();
}

// Works the mark of each frame out from m_pending alone, so cancelled queries do not count as
// loading. It must be called after each change of that list; a frame is repainted only when its
// mark changes.
void CView1D::P_updateLoadingMarks()
{
    for (auto& portlet : m_portlets)
    {
        const bool loading = std::any_of(m_pending.begin(), m_pending.end(),
                                         [&](const CView1DDataQuery* query) {
                                             return portlet->F_getGraphic()->F_usesChannel(
                                                 &query->F_getDataFile(), query->F_getChannelName());
                                         });
        if (loading != portlet->F_isLoading())
        {
            portlet->P_setLoading(loading);
            portlet->P_requestRepaint();
        }
    }
}

// The pending queries have to be cancelled first, since P_requestChannel would otherwise find them
// and ask for nothing. Two curves on one channel still lead to one query, because the second
// request finds the first one pending.
void CView1D::P_refresh()
{
    const std::vector<CView1DDataQuery*> pending = m_pending;
    for (CView1DDataQuery* query : pending)
        P_cancelQuery(query);
    for (auto& portlet : m_portlets)
    {
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
        {
            for (Business_Graphics::C1DCurve* curve : measure->F_getMeasureGraphic()->F_getCurves())
                P_requestChannel(curve->F_getDataFile(), curve->F_getChannel());
        }
        else if (auto* chronogram = dynamic_cast<C1DGraphicEnumPortlet*>(portlet.get()))
            P_requestChannel(chronogram->F_getEnumGraphic()->F_getDataFile(),
                             chronogram->F_getEnumGraphic()->F_getChannel());
    }
}

// ---------------------------------------------------------------------------------------------
// Points

C1DGraphicPortlet* CView1D::F_getPortletAt(const QPoint& point, int32_t margin) const
{
    const QPoint content = F_toContent(point);
    for (const auto& portlet : m_portlets)
        if (portlet->F_getRect().F_grown(margin).F_contains(content.x(), content.y()))
            return portlet.get();
    return nullptr;
}

// Turns a client point into one relative to the frame's area inside its margins. For a frame at
// left 10 with a left margin of 5, content x 60 becomes 45.
QPoint CView1D::F_toFrame(const C1DGraphicPortlet& frame, const QPoint& point) const
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    frame.P_getMargins(left, top, right, bottom);
    const QPoint content = F_toContent(point);
    return {content.x() - frame.F_getRect().left - left, content.y() - frame.F_getRect().top - top};
}

// The time comes from the first frame, whichever frame is under the pointer, because the plots
// show the same period and are aligned. A time that was found is also remembered in
// m_lastPointedTime, which the zero distance command sends out; a failure leaves the remembered
// one alone.
bool CView1D::F_getTimeAt(const QPoint& point, Business_Processing::CProcessingTime& time)
{
    if (m_portlets.empty())
        return false;
    const C1DGraphicPortlet& first = *m_portlets.front();
    if (!first.F_timeAtPosition(F_toFrame(first, point), time))
        return false;
    m_lastPointedTime = time;
    return true;
}

void CView1D::P_hoverAt(const QPoint& point)
{
    for (auto& portlet : m_portlets)
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
        {
            // A frame that had a hover is called even when the pointer is no longer on its legend,
            // so that it can end the highlight; the others are called only for a point on the
            // legend.
            const bool had = measure->F_hasHover();
            const QPoint local = F_toFrame(*measure, point);
            if (had || measure->F_getPlot().F_hitTest(QPointF(local)) & Tools_Plot2D::CPlot2D::E_hitLegend)
                measure->P_hoverLegend(QPointF(local));
        }
}

void CView1D::P_endHover()
{
    for (auto& portlet : m_portlets)
        if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(portlet.get()))
            measure->P_endHover();
}

// The capture is a flag of the view; no mouse grab is made here. P_releaseCapture uses it to tell
// the interactor once.
void CView1D::P_setCapture()
{
    m_captured = true;
}

void CView1D::P_releaseCapture()
{
    if (!m_captured)
        return;
    // Cleared before the interactor is told, so that a release it makes in turn returns at once
    // instead of calling it again.
    m_captured = false;
    if (Tools_Application::CInteractor* interactor = F_getInteractor())
    {
        bool handled = false;
        interactor->P_onCaptureChanged(this, handled);
    }
}

// ---------------------------------------------------------------------------------------------
// Drags

bool CView1D::F_beginPan(const QPoint& point)
{
    // Starts a pan when the point is inside a plot, and keeps the period and the value range as
    // they are, so that P_endPan can put them back. A chronogram has no value range, and its saved
    // bounds stay 0.
    C1DGraphicPortlet* frame = F_getPortletAt(point, 0);
    const QPoint content = F_toContent(point);
    if (!frame || !m_sheet || !frame->F_isInPlottingArea(content.x(), content.y()))
        return false;
    if (!m_panDrag)
        m_panDrag = std::make_unique<S_panDrag>();
    m_panDrag->frame = frame;
    m_panDrag->savedPeriod = m_sheet->F_getPeriod();
    m_panDrag->start = m_panDrag->last = point;
    m_panDrag->savedMinimum = m_panDrag->savedMaximum = 0.0;
    if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(frame))
    {
        m_panDrag->savedMinimum = measure->F_getValueMinimum();
        m_panDrag->savedMaximum = measure->F_getValueMaximum();
    }
    return true;
}

// Pans by the step since the last move, unlike the split and time offset drags, which measure from
// their start. The panned frame changes the period, the others are told to follow, and the
// document's edit waits for P_endPan.
void CView1D::P_panTo(const QPoint& point)
{
    if (!m_panDrag)
        return;
    const QPoint delta = point - m_panDrag->last;
    m_panDrag->frame->P_pan(delta.x(), delta.y());
    for (auto& portlet : m_portlets)
        portlet->P_onPeriodChanged();
    update();
    m_panDrag->last = point;
}

// Ends the pan with the range it has reached, or with the saved one when restore is set. In both
// cases the range goes to the document.
void CView1D::P_endPan(bool restore)
{
    if (!m_panDrag)
        return;
    // Taken out of the member first, so that a call coming back through a hint or a loss of
    // capture finds no pan to end a second time.
    std::unique_ptr<S_panDrag> drag = std::move(m_panDrag);
    if (m_sheet)
    {
        const Business_Processing::CProcessingPeriod period =
            restore ? drag->savedPeriod : m_sheet->F_getPeriod();
        if (restore)
            m_sheet->P_setPeriod(drag->savedPeriod);
        P_changeTimeScale(period);
    }
    if (auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(drag->frame))
    {
        if (restore)
            measure->F_setValueRange(drag->savedMinimum, drag->savedMaximum);
        P_changeVerticalScale(*measure);
    }
    for (auto& portlet : m_portlets)
        portlet->P_onPeriodChanged();
    update();
}

void CView1D::P_changeTimeScale(const Business_Processing::CProcessingPeriod& period)
{
    if (m_document && m_sheet)
        m_document->P_changeGraphicSheetTimeScale(m_sheet, period);
}

// Stores the range the frame already shows in its graphic. The caller therefore changes the frame
// first and calls this afterwards.
void CView1D::P_changeVerticalScale(C1DGraphicMeasurePortlet& frame)
{
    if (m_document)
        m_document->F_doUserAction(new Application_Base_UserActions::CChangeVerticalScale(
            m_document, frame.F_getMeasureGraphic(), frame.F_getValueMinimum(), frame.F_getValueMaximum()));
}

// Starts the zoom band in client coordinates, where paintEvent draws it. A frame under the point
// that is hit outside its plot, on an axis or a legend, starts nothing.
bool CView1D::F_beginZoom(const QPoint& point)
{
    C1DGraphicPortlet* frame = F_getPortletAt(point, 0);
    const QPoint content = F_toContent(point);
    if (!frame || !frame->F_isInPlottingArea(content.x(), content.y()))
        return false;
    if (!m_zoomDrag)
        m_zoomDrag = std::make_unique<S_rectangleDrag>();
    m_zoomDrag->frame = frame;
    m_zoomDrag->start = m_zoomDrag->far = point;
    return true;
}

void CView1D::P_zoomTo(const QPoint& point)
{
    if (!m_zoomDrag)
        return;
    // The limits of the plot are content coordinates, so the point is converted, held inside the
    // plot and converted back. The band cannot leave the frame it began in.
    QPoint content = F_toContent(point);
    if (!m_zoomDrag->frame->F_isInPlottingArea(content.x(), content.y()))
        m_zoomDrag->frame->P_clampToPlottingArea(content);
    m_zoomDrag->far = F_toClient(content);
}

void CView1D::P_cancelZoom()
{
    if (!m_zoomDrag)
        return;
    m_zoomDrag.reset();
    update();
}

// A dragged band zooms to the times and values it covers; a band without extent in either
// direction counts as a click and zooms around that point by the factors of the settings. On a
// chronogram just the time changes.
void CView1D::P_endZoom(const QPoint& point)
{
    if (!m_zoomDrag)
        return;
    P_zoomTo(point);
    std::unique_ptr<S_rectangleDrag> drag = std::move(m_zoomDrag);
    const QRect band = F_normalised(drag->start, drag->far);
    // The frames measure in content coordinates, while F_getTimeAt takes client ones, so both
    // forms of the band are needed.
    const QRect content = band.translated(0, F_getScrollY());
    const bool click = band.width() - 1 < 1 || band.height() - 1 < 1;
    const double f = m_settings.horizontalZoomFactor;
    auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(drag->frame);
    if (click)
    {
        Business_Processing::CProcessingTime t;
        if (m_sheet && F_getTimeAt(band.topLeft(), t) && F_isDefined(m_sheet->F_getPeriod()))
        {
            const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
            Business_Processing::CProcessingPeriod zoomed = period;
            // With a factor of 0.5, a period of 0 to 100 s and a click at 20 s, the start becomes
            // 20 - 10 = 10 s and the end 20 + 40 = 60 s. The clicked time stays a fifth of the way
            // across.
            zoomed.P_setStart(t - F_spanOfSeconds(f * (F_seconds(t) - F_seconds(period.F_getStart()))));
            zoomed.P_setEnd(t + F_spanOfSeconds(f * (F_seconds(period.F_getEnd()) - F_seconds(t))));
            P_changeTimeScale(zoomed);
        }
        if (measure)
        {
            measure->P_zoomAtPoint(content.topLeft(), 0.5);
            measure->P_zoomAtPoint(content.topLeft(), m_settings.verticalZoomFactor);
        }
    }
    else
    {
        Business_Processing::CProcessingTime t1;
        Business_Processing::CProcessingTime t2;
        if (F_getTimeAt(band.topLeft(), t1) &&
            F_getTimeAt(QPoint(band.left() + band.width() - 1, band.top()), t2))
        {
            // F_normalised has ordered the corners, so the left edge gives the start and the right
            // one the end even for a band drawn from right to left.
            Business_Processing::CProcessingPeriod zoomed;
            zoomed.P_setStart(t1);
            zoomed.P_setEnd(t2);
            P_changeTimeScale(zoomed);
        }
        if (measure)
            measure->P_zoomToRect({content.left(), content.top(), content.left() + content.width() - 1,
                                   content.top() + content.height() - 1});
    }
    if (measure)
        P_changeVerticalScale(*measure);
    update();
}

// Starts shifting a data file, or one of its channels, along the time axis. The callback names
// what is to be shifted; an empty channel stands for the file's own offset. Without a target no
// drag begins.
bool CView1D::F_beginTimeSynchro(const QPoint& point)
{
    C1DGraphicPortlet* frame = F_getPortletAt(point, 0);
    const QPoint content = F_toContent(point);
    if (!frame || !frame->F_isInPlottingArea(content.x(), content.y()) || !m_timeSynchroTarget)
        return false;
    const Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    if (!m_timeSynchroTarget(dataFile, channel) || !dataFile)
        return false;
    if (!m_timeSynchroDrag)
        m_timeSynchroDrag = std::make_unique<S_timeSynchroDrag>();
    m_timeSynchroDrag->frame = frame;
    m_timeSynchroDrag->dataFile = dataFile;
    m_timeSynchroDrag->channel = channel;
    m_timeSynchroDrag->savedOffset =
        channel.empty() ? dataFile->F_getTimeOffset() : dataFile->F_getChannelTimeOffset(channel);
    m_timeSynchroDrag->start = m_timeSynchroDrag->last = point;
    return true;
}

// Shifts the drawing by pixels and shows the offset this would give, while the file itself keeps
// its offset until the drag ends. The distance is measured from the start, so the moves do not add
// up rounding errors.
void CView1D::P_timeSynchroTo(const QPoint& point)
{
    if (!m_timeSynchroDrag)
        return;
    const int32_t dx = point.x() - m_timeSynchroDrag->start.x();
    for (auto& portlet : m_portlets)
        portlet->F_setDragShift(m_timeSynchroDrag->dataFile, m_timeSynchroDrag->channel, dx);
    update();
    m_timeSynchroDrag->last = point;
    const Tools_DateTime::CDateTimeSpan span = m_timeSynchroDrag->frame->F_pixelsToSpan(dx);
    if (span.F_isValid() && m_showTimeSynchroOffset)
        m_showTimeSynchroOffset(m_timeSynchroDrag->savedOffset + span);
}

// Takes the pixel shift off and shows the saved offset again before it looks at cancel, so both
// ways out leave the frames undisplaced. A completed drag then stores the new offset through the
// document.
void CView1D::P_endTimeSynchro(const QPoint& point, bool cancel)
{
    if (!m_timeSynchroDrag)
        return;
    std::unique_ptr<S_timeSynchroDrag> drag = std::move(m_timeSynchroDrag);
    for (auto& portlet : m_portlets)
        portlet->F_setDragShift(drag->dataFile, drag->channel, 0);
    if (m_showTimeSynchroOffset)
        m_showTimeSynchroOffset(drag->savedOffset);
    update();
    if (cancel)
        return;
    const Tools_DateTime::CDateTimeSpan span = drag->frame->F_pixelsToSpan(point.x() - drag->start.x());
    if (!span.F_isValid() || !m_document)
        return;
    auto* dataFile = const_cast<Business_Processing::CQdfDataFile*>(drag->dataFile);
    // Read again and not taken from the saved value, so an offset changed during the drag is added
    // to and not overwritten. With 2 s now and a drag worth 5 s, the new offset is 7 s.
    const Tools_DateTime::CDateTimeSpan current =
        drag->channel.empty() ? dataFile->F_getTimeOffset() : dataFile->F_getChannelTimeOffset(drag->channel);
    const Tools_DateTime::CDateTimeSpan offset = current + span;
    if (!offset.F_isValid())
        return;
    // An edit of the project like any other: the document marks itself modified, the file keeps
    // the offset when it is saved, and the action's hint makes the views reload the file.
    m_document->P_changeFileTimeSynchro(dataFile, drag->channel, offset);
}

// Starts a band over the full height of a measure plot: the top and bottom of the frame are held
// inside the plotting area, so the pointer chooses times only.
bool CView1D::F_beginStatistics(const QPoint& point)
{
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(F_getPortletAt(point, 0));
    const QPoint content = F_toContent(point);
    if (!frame || !frame->F_isInPlottingArea(content.x(), content.y()))
        return false;
    QPoint top(content.x(), frame->F_getRect().top);
    QPoint bottom(content.x(), frame->F_getRect().bottom);
    frame->P_clampToPlottingArea(top);
    frame->P_clampToPlottingArea(bottom);
    if (!m_statisticsDrag)
        m_statisticsDrag = std::make_unique<S_rectangleDrag>();
    m_statisticsDrag->frame = frame;
    m_statisticsDrag->start = F_toClient(top);
    m_statisticsDrag->far = F_toClient(bottom);
    return true;
}

void CView1D::P_statisticsTo(const QPoint& point)
{
    if (!m_statisticsDrag)
        return;
    // The x of a client point needs no conversion, because the view scrolls only vertically; the y
    // comes from the frame and is a content value already.
    QPoint far(point.x(), m_statisticsDrag->frame->F_getRect().bottom);
    m_statisticsDrag->frame->P_clampToPlottingArea(far);
    m_statisticsDrag->far = F_toClient(far);
}

void CView1D::P_cancelStatistics()
{
    if (!m_statisticsDrag)
        return;
    m_statisticsDrag.reset();
    update();
}

// Builds a name for the statistics from the field's label, or the field's own name when the data
// model does not know it. A grouped curve adds its layer, as in "Speed (Beam = 3)". If used says
// that the name is taken, a number follows: "Speed (Beam = 3) 01", then 02 and so on. An empty
// used skips the test.
std::string CView1D::F_makeStatisticsLabel(const Business_Graphics::C1DCurve& curve,
                                           const std::function<bool(const std::string&)>& used) const
{
    const Business_DataModel::CDataModel* model = F_getDataModel();
    const auto labelOf = [&](const std::string& field)
    {
        const Business_DataModel::CDataMeasureDef* measure =
            model ? model->F_findMeasure(curve.F_getDataFile(), curve.F_getChannel(), field) : nullptr;
        return measure ? measure->F_getDisplayLabel() : field;
    };
    std::string label = labelOf(curve.F_getField());
    if (!curve.F_getGroupingField().empty())
        label += " (" + labelOf(curve.F_getGroupingField()) + " = " +
                 std::to_string(curve.F_getGroupingValue()) + ")";
    if (!used || !used(label))
        return label;
    for (int number = 1; number < 1000000; ++number)
    {
        char suffix[16];
        // The highest number has six digits, so with the space and the end mark it takes 8 of the
        // 16 characters.
        std::snprintf(suffix, sizeof suffix, " %02d", number);
        if (!used(label + suffix))
            return label + suffix;
    }
    return label;
}

// Turns the band into a request with a period, a curve and a free label, and gives it to the
// dialog callback. A band of no width, or one whose ends give no time, ends quietly.
void CView1D::P_endStatistics(const QPoint& point)
{
    if (!m_statisticsDrag)
        return;
    P_statisticsTo(point);
    std::unique_ptr<S_rectangleDrag> drag = std::move(m_statisticsDrag);
    update();
    const QRect band = F_normalised(drag->start, drag->far);
    Business_Processing::CProcessingTime t1;
    Business_Processing::CProcessingTime t2;
    if (band.width() - 1 < 1 || !F_getTimeAt(band.topLeft(), t1) ||
        !F_getTimeAt(QPoint(band.left() + band.width() - 1, band.top()), t2))
        return;
    auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(drag->frame);
    Business_Graphics::C1DCurve* curve = measure ? measure->F_getSelectedCurve() : nullptr;
    // Without a curve chosen in the legend, the graphic's first one is measured.
    if (!curve && measure && !measure->F_getMeasureGraphic()->F_getCurves().empty())
        curve = measure->F_getMeasureGraphic()->F_getCurves().front();
    if (!curve)
        return;
    S_statisticsRequest request;
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    request.label = F_makeStatisticsLabel(*curve, [project](const std::string& label)
                                          { return project && project->F_findStatistics(label) != nullptr; });
    request.period.P_setStart(t1);
    request.period.P_setEnd(t2);
    request.dataFile = curve->F_getDataFile();
    request.channel = curve->F_getChannel();
    request.field = curve->F_getField();
    request.groupingField = curve->F_getGroupingField();
    request.groupingValue = curve->F_getGroupingValue();
    if (m_statisticsDialog)
        m_statisticsDialog(request);
}

// Breaks off whatever tool is active and returns to the selection tool. Each of the end and cancel
// calls returns at once if its drag is not running or has already been ended by the loss of
// capture, so calling them all is no problem.
void CView1D::P_abortDrag()
{
    Tools_Application::CInteractor* current = F_getInteractor();
    if (current == &m_selectInteractor || !current)
        return;
    // The interactor's capture loss breaks its drag off without changing anything.
    P_releaseCapture();
    P_endPan(true);
    P_cancelZoom();
    P_endTimeSynchro(QPoint(0, 0), true);
    P_cancelStatistics();
    P_setCurrentInteractor(&m_selectInteractor);
}

// ---------------------------------------------------------------------------------------------
// Commands

C1DGraphicMeasurePortlet* CView1D::F_selectedMeasure() const
{
    return dynamic_cast<C1DGraphicMeasurePortlet*>(m_selected);
}

// Null unless the selected curve is one of a group, which its grouping field tells.
Business_Graphics::C1DCurveGroup* CView1D::F_selectedCurveGroup() const
{
    const C1DGraphicMeasurePortlet* measure = F_selectedMeasure();
    const Business_Graphics::C1DCurve* curve = measure ? measure->F_getSelectedCurve() : nullptr;
    if (!curve || curve->F_getGroupingField().empty())
        return nullptr;
    return measure->F_getMeasureGraphic()->F_findCurve(curve);
}

void CView1D::P_setCurrentInteractor(CView1DInteractor* interactor)
{
    if (interactor != F_getInteractor())
        P_setInteractor(interactor);
}

CView1DInteractor* CView1D::F_getCurrentInteractor() const
{
    return dynamic_cast<CView1DInteractor*>(F_getInteractor());
}

// Decides what the menu and the mini tool bar offer. Commands that act on a frame need a selected
// one, and those that change a curve need a curve chosen in its legend.
bool CView1D::F_isCommandEnabled(int command) const
{
    switch (command)
    {
    case E_cmdDelete:
    case E_cmdCopyGraph:
    case 35027:
    case E_cmdZeroDistance:
        return m_selected != nullptr;
    case E_cmdRefresh:
    case E_cmdLegendNone:
    case E_cmdLegendLeft:
    case E_cmdLegendRight:
        return !m_portlets.empty();
    case E_cmdHorizontalViewAll:
        return m_sheet && m_sheet->F_getDataPeriod().F_getStart().F_isUsable() &&
               m_sheet->F_getDataPeriod().F_getEnd().F_isUsable();
    case E_cmdVerticalViewAll:
    case E_cmdVerticalScale:
        return F_selectedMeasure() != nullptr;
    case E_cmdCopyData:
    {
        const C1DGraphicMeasurePortlet* measure = F_selectedMeasure();
        return measure &&
               (measure->F_getSelectedCurve() || !measure->F_getMeasureGraphic()->F_getCurves().empty());
    }
    case E_cmdLineColour:
    case E_cmdMarkerLineColour:
    case E_cmdMarkerFillColour:
        return F_selectedMeasure() && F_selectedMeasure()->F_getSelectedCurve();
    case E_cmdShowHiddenValues:
    {
        const Business_Graphics::C1DCurveGroup* group = F_selectedCurveGroup();
        return group && !group->F_getHiddenGroupingValues().empty();
    }
    case E_cmdTimeSynchroTool:
    {
        const Business_Processing::CQdfDataFile* dataFile = nullptr;
        std::string channel;
        // The names the callback fills in are not used here; what counts is whether there is a
        // target.
        return m_timeSynchroTarget && m_timeSynchroTarget(dataFile, channel) && dataFile;
    }
    case E_cmdCurrentTool:
        return qobject_cast<const Application_Base::CBaseProjectMainFrame*>(window()) != nullptr &&
               F_getCurrentToolCommand() != 0;
    case E_cmdMeasureTool:
        // The time plots have no measure tool.
        return false;
    case E_cmdPrintPreview:
        return !m_portlets.empty();
    default:
        if ((command >= E_cmdLineStyleNone && command <= E_cmdLineStyleLast) ||
            (command >= E_cmdLineWidth1 && command <= E_cmdLineWidth5) ||
            (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast) ||
            (command >= E_cmdMarkerSizeSmallest && command <= E_cmdMarkerSizeLargest))
            return F_selectedMeasure() && F_selectedMeasure()->F_getSelectedCurve();
        // A command without a case of its own is enabled, so a new one that needs a selection has
        // to be added above.
        return true;
    }
}

// Finds the tool by comparing the active interactor's address with the view's own interactors; 0
// means that none of them is active.
int CView1D::F_getCurrentToolCommand() const
{
    const CView1DInteractor* current = F_getCurrentInteractor();
    const std::pair<int, const CView1DInteractor*> tools[] = {
        {E_cmdSelectTool, &m_selectInteractor},
        {E_cmdPanTool, &m_panInteractor},
        {E_cmdZoomTool, &m_zoomInteractor},
        {E_cmdTimeSynchroTool, &m_timeSynchroInteractor},
        {E_cmdStatisticsTool, &m_statisticsInteractor}};
    for (const auto& [tool, interactor] : tools)
        if (current && current == interactor)
            return tool;
    return 0;
}

// The field and its kind as the view's own drop operations take them.
std::pair<const void*, int> CView1D::F_getDropField(const Business::CBusinessObject* object) const
{
    // The pointer is converted to void from the derived type, and F_dropPlace and F_drop cast it
    // back to that same type. Passing on the base pointer could give a wrong address after that
    // cast, so the kind and the pointer's type have to be kept in step.
    if (const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(object))
        return {measure, E_dropMeasure};
    if (const auto* enumeration = dynamic_cast<const Business_DataModel::CDataEnumDef*>(object))
        return {enumeration, E_dropEnum};
    return {object, E_dropOther};
}

// Tells which entries show a check mark: the sheet's legend placement, the active tool, and the
// style of the selected curve. The style commands are numbered in order, so their distance from
// the first one is the style's value.
bool CView1D::F_isCommandChecked(int command) const
{
    if (command >= E_cmdLegendNone && command <= E_cmdLegendRight)
        return m_sheet && m_sheet->F_getLegend() == command - E_cmdLegendNone;
    const CView1DInteractor* current = F_getCurrentInteractor();
    const std::pair<int, const CView1DInteractor*> tools[] = {
        {E_cmdSelectTool, &m_selectInteractor},
        {E_cmdPanTool, &m_panInteractor},
        {E_cmdZoomTool, &m_zoomInteractor},
        {E_cmdTimeSynchroTool, &m_timeSynchroInteractor},
        {E_cmdStatisticsTool, &m_statisticsInteractor}};
    for (const auto& [tool, interactor] : tools)
        if (command == tool)
            return current == interactor;
    const C1DGraphicMeasurePortlet* measure = F_selectedMeasure();
    const Business_Graphics::C1DCurve* curve = measure ? measure->F_getSelectedCurve() : nullptr;
    if (!curve)
        return false;
    if (command >= E_cmdLineStyleNone && command <= E_cmdLineStyleLast)
        return command == curve->F_getPen().F_getStyle() + E_cmdLineStyleNone;
    // Turns the width back into a step: 1 gives 0, the first command, and 2 gives int(1.5) = 1,
    // the second. P_changeCurve does the reverse by adding 1.
    if (command >= E_cmdLineWidth1 && command <= E_cmdLineWidth5)
        return command == E_cmdLineWidth1 + static_cast<int>(curve->F_getPen().F_getWidth() - 0.5f);
    if (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast)
        return command == curve->F_getMarker().F_getStyle() + E_cmdMarkerNone;
    // Marker sizes go up in twos from 5, so the third size command stands for 9. P_changeCurve
    // uses the same formula, and the two must stay alike for the check mark to be right.
    if (command >= E_cmdMarkerSizeSmallest && command <= E_cmdMarkerSizeLargest)
        return curve->F_getMarker().F_getSize() ==
               static_cast<float>(5 + 2 * (command - E_cmdMarkerSizeSmallest));
    return false;
}

// Changes one property of the selected curve. P_onCommand sends whatever it has no case for here,
// so a command outside the known ranges ends without an edit.
void CView1D::P_changeCurve(int command)
{
    C1DGraphicMeasurePortlet* measure = F_selectedMeasure();
    Business_Graphics::C1DCurve* curve = measure ? measure->F_getSelectedCurve() : nullptr;
    if (!curve || !m_document)
        return;
    // Starts from the curve's whole present style, so that the properties the command does not
    // name are written back unchanged.
    Application_Base_UserActions::S_curveStyle style = Application_Base_UserActions::F_getCurveStyle(*curve);
    if (command == E_cmdLineColour || command == E_cmdMarkerLineColour || command == E_cmdMarkerFillColour)
    {
        uint32_t colour = 0;
        // Without a source for the colour, or when it gives none, the curve keeps its colour and
        // no edit is made.
        if (!m_ribbonColour || !m_ribbonColour(command, colour))
            return;
        (command == E_cmdLineColour         ? style.colour
         : command == E_cmdMarkerLineColour ? style.markerLineColour
                                            : style.markerFillColour) = colour;
    }
    else if (command >= E_cmdLineStyleNone && command <= E_cmdLineStyleLast)
        style.lineStyle = command - E_cmdLineStyleNone;
    else if (command >= E_cmdLineWidth1 && command <= E_cmdLineWidth5)
        style.lineWidth = static_cast<float>(command - E_cmdLineWidth1 + 1);
    else if (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast)
        style.markerStyle = command - E_cmdMarkerNone;
    else if (command >= E_cmdMarkerSizeSmallest && command <= E_cmdMarkerSizeLargest)
        style.markerSize = static_cast<float>(5 + 2 * (command - E_cmdMarkerSizeSmallest));
    else
        return;
    m_document->F_doUserAction(new Application_Base_UserActions::CChangeCurve(m_document, curve, style));
}

// The full menu belongs to the selected frame. A click on another frame or between the frames
// gives the default one, which offers just the legend placement.
int CView1D::F_getContextMenuKind(const QPoint& point) const
{
    C1DGraphicPortlet* frame = F_getPortletAt(point, 0);
    if (!frame || frame != m_selected)
        return E_menuDefault;
    if (const auto* measure = dynamic_cast<const C1DGraphicMeasurePortlet*>(frame))
        return measure->F_getSelectedCurve() ? E_menuMeasureCurve : E_menuMeasure;
    return E_menuEnum;
}

// Lists the entries of a menu in order; a 0 stands for a separator, which contextMenuEvent draws.
// Any other number needs a text in the table there.
std::vector<int> CView1D::F_getMenuCommands(int kind)
{
    const std::vector<int> legends = {E_cmdLegendNone, E_cmdLegendLeft, E_cmdLegendRight};
    std::vector<int> commands;
    const auto add = [&commands](std::initializer_list<int> items)
    { commands.insert(commands.end(), items); };
    if (kind == E_menuDefault)
        return legends;
    add({E_cmdRefresh, 0, E_cmdLegendNone, E_cmdLegendLeft, E_cmdLegendRight, E_cmdCopyGraph, E_cmdCopyData,
         E_cmdTimeScale});
    if (kind == E_menuEnum)
    {
        add({0, E_cmdDelete});
        return commands;
    }
    add({E_cmdVerticalScale});
    if (kind == E_menuMeasure)
        add({0, E_cmdZeroDistance, 0, E_cmdDelete});
    else
        add({0, E_cmdShowHiddenValues, E_cmdDelete});
    return commands;
}

std::string CView1D::F_getToolTipAt(const QPoint& point) const
{
    return m_toolTip ? m_toolTip->F_getTextAt(point) : std::string();
}

bool CView1D::event(QEvent* event)
{
    // Child events arrive while the view is still being built, before its tooltip control.
    if (m_toolTip && m_toolTip->F_relayEvent(event))
        return true;
    return CInteractorWnd::event(event);
}

const std::vector<int>& CView1D::F_getMiniToolBarCommands()
{
    static const std::vector<int> commands = {
        E_cmdCurrentTool,       E_cmdHorizontalViewAll, E_cmdVerticalViewAll, E_cmdScrollLeft,
        E_cmdScrollRight,       E_cmdScrollUp,          E_cmdScrollDown,      E_cmdHorizontalZoomIn,
        E_cmdHorizontalZoomOut, E_cmdVerticalZoomIn,    E_cmdVerticalZoomOut, E_cmdLineColour,
        E_cmdMarkerStyleCurrent};
    return commands;
}

QToolBar* CView1D::F_createMiniToolBar(QWidget* parent)
{
    static const std::map<int, const char*> texts = {{E_cmdCurrentTool, "Tool"},
                                                     {E_cmdSelectTool, "Select"},
                                                     {E_cmdPanTool, "Pan"},
                                                     {E_cmdZoomTool, "Zoom"},
                                                     {E_cmdTimeSynchroTool, "Time synchronization"},
                                                     {E_cmdStatisticsTool, "Statistics"},
                                                     {E_cmdHorizontalViewAll, "Horizontal view all"},
                                                     {E_cmdVerticalViewAll, "Vertical view all"},
                                                     {E_cmdScrollLeft, "Scroll left"},
                                                     {E_cmdScrollRight, "Scroll right"},
                                                     {E_cmdScrollUp, "Scroll up"},
                                                     {E_cmdScrollDown, "Scroll down"},
                                                     {E_cmdHorizontalZoomIn, "Horizontal zoom in"},
                                                     {E_cmdHorizontalZoomOut, "Horizontal zoom out"},
                                                     {E_cmdVerticalZoomIn, "Vertical zoom in"},
                                                     {E_cmdVerticalZoomOut, "Vertical zoom out"},
                                                     {E_cmdLineColour, "Line style"},
                                                     {E_cmdMarkerStyleCurrent, "Marker style"}};
    std::vector<Application_Base_Views::S_miniToolBarButton> buttons;
    // A button with a range of commands drops them down, while one with an empty list runs its own
    // command.
    for (int command : F_getMiniToolBarCommands())
    {
        // The two gallery buttons have no command of their own: they drop down their choices.
        if (command == E_cmdCurrentTool)
            buttons.push_back(
                {command, Application_Base_Views::F_commandRange(E_cmdSelectTool, E_cmdStatisticsTool)});
        else if (command == E_cmdMarkerStyleCurrent)
            buttons.push_back(
                {command, Application_Base_Views::F_commandRange(E_cmdMarkerNone, E_cmdMarkerLast)});
        else
            buttons.push_back({command, {}});
    }
    // The functions hold a pointer to this view, so the bar must not be used after the view is
    // gone. The context menu keeps its bar in a unique_ptr for as long as the menu is open.
    Application_Base_Views::S_miniToolBarCommands commands;
    commands.isEnabled = [this](int command) { return F_isCommandEnabled(command); };
    commands.isCheckable = [](int command)
    { return command >= E_cmdSelectTool && command <= E_cmdStatisticsTool; };
    commands.isChecked = [this](int command) { return F_isCommandChecked(command); };
    commands.run = [this](int command) { P_onCommand(command); };
    return Application_Base_Views::F_createMiniToolBar(*this, buttons, texts, commands, parent);
}

// Copies the three colours of the selected curve to the ribbon. False means that the view is not
// in a project main frame or that no curve is selected, and the ribbon then keeps what it shows.
bool CView1D::F_updateRibbonMarkerStyle()
{
    auto* frame = qobject_cast<Application_Base::CBaseProjectMainFrame*>(window());
    const C1DGraphicMeasurePortlet* measure = F_selectedMeasure();
    const Business_Graphics::C1DCurve* curve = measure ? measure->F_getSelectedCurve() : nullptr;
    if (!frame || !curve)
        return false;
    frame->P_setLineColor(curve->F_getPen().F_getColour());
    frame->P_setMarkerLineColor(curve->F_getMarker().F_getLineColour());
    frame->P_setMarkerFillColor(curve->F_getMarker().F_getFillColour());
    return true;
}

void CView1D::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint point = event->pos();
    // From the keyboard the menu opens near the top-left corner.
    if (event->reason() == QContextMenuEvent::Keyboard)
        point = QPoint(5, 5);
    static const std::map<int, const char*> texts = {{E_cmdRefresh, "&Refresh"},
                                                     {E_cmdLegendNone, "None"},
                                                     {E_cmdLegendLeft, "Left"},
                                                     {E_cmdLegendRight, "Right"},
                                                     {E_cmdCopyGraph, "&Copy graph to clipboard"},
                                                     {E_cmdCopyData, "Copy &data to clipboard"},
                                                     {E_cmdTimeScale, "&Time scale"},
                                                     {E_cmdVerticalScale, "&Vertical scale"},
                                                     {E_cmdZeroDistance, "&Set zero distance traveled"},
                                                     {E_cmdShowHiddenValues, "Sho&w hidden values"},
                                                     {E_cmdDelete, "&Remove"}};
    QMenu menu(this);
    QMenu* legends = nullptr;
    for (int command : F_getMenuCommands(F_getContextMenuKind(point)))
    {
        if (command == 0)
        {
            menu.addSeparator();
            continue;
        }
        QMenu* target = &menu;
        if (command >= E_cmdLegendNone && command <= E_cmdLegendRight)
        {
            // Made at the first legend entry, so the submenu stands where the legend commands
            // begin in the list.
            if (!legends)
                legends = menu.addMenu(QStringLiteral("Graph legends"));
            target = legends;
        }
        // at() throws for a command that has no text, so an addition to F_getMenuCommands needs
        // its line in the table as well.
        QAction* action = target->addAction(QString::fromUtf8(texts.at(command)));
        action->setEnabled(F_isCommandEnabled(command));
        action->setCheckable(command >= E_cmdLegendNone && command <= E_cmdLegendRight);
        action->setChecked(F_isCommandChecked(command));
        connect(action, &QAction::triggered, this, [this, command] { P_onCommand(command); });
    }
    // In a project main frame with a ribbon the mini tool bar opens with the menu, just above it.
    std::unique_ptr<QToolBar> mini;
    // The bar has no parent, so the unique_ptr is what deletes it. exec() below returns when the
    // menu closes, and the bar goes with the end of this method.
    if (Application_Base_Views::F_hasRibbon(*this))
    {
        mini.reset(F_createMiniToolBar(nullptr));
        Application_Base_Views::P_showAbove(*mini, mapToGlobal(point));
    }
    menu.exec(mapToGlobal(point));
}

// The single entry for the commands of the menu, the mini tool bar and the wheel with Shift.
// Conditions are tested again here, because a command need not have gone through
// F_isCommandEnabled first.
void CView1D::P_onCommand(int command)
{
    setFocus();
    // A copy, so that the zoom and scroll work from the period at the time of the call while the
    // document changes the sheet's own.
    const Business_Processing::CProcessingPeriod period =
        m_sheet ? m_sheet->F_getPeriod() : Business_Processing::CProcessingPeriod();
    C1DGraphicMeasurePortlet* measure = F_selectedMeasure();
    switch (command)
    {
    case E_cmdDelete:
        if (m_document && m_selected)
            P_deleteSelection(measure);
        break;
    case E_cmdShowHiddenValues:
        if (m_document)
            if (Business_Graphics::C1DCurveGroup* group = F_selectedCurveGroup())
                m_document->F_doUserAction(
                    new Application_Base_UserActions::CShowHiddenValues(m_document, group));
        break;
    case E_cmdRefresh:
        P_refresh();
        break;
    case E_cmdScrollLeft:
    case E_cmdScrollRight:
        if (!m_portlets.empty() && m_sheet)
            P_scrollTime(command == E_cmdScrollLeft, period);
        break;
    case E_cmdScrollUp:
    case E_cmdScrollDown:
        if (measure)
        {
            // A factor of 0.25 on a range of 0 to 10 shifts it by 2.5: up shows 2.5 to 12.5 and
            // down shows -2.5 to 7.5.
            double shift = m_settings.verticalScrollFactor *
                           (measure->F_getValueMaximum() - measure->F_getValueMinimum());
            if (command == E_cmdScrollDown)
                shift = -shift;
            measure->F_setValueRange(measure->F_getValueMinimum() + shift,
                                     measure->F_getValueMaximum() + shift);
            P_changeVerticalScale(*measure);
        }
        break;
    case E_cmdHorizontalZoomIn:
    case E_cmdHorizontalZoomOut:
        if (!m_portlets.empty() && m_sheet && F_isDefined(period))
            P_zoomTime(command == E_cmdHorizontalZoomIn, period);
        break;
    case E_cmdVerticalZoomIn:
    case E_cmdVerticalZoomOut:
        if (measure)
        {
            measure->P_zoomVertical(command == E_cmdVerticalZoomIn ? m_settings.verticalZoomFactor
                                                                   : m_settings.verticalUnzoomFactor);
            P_changeVerticalScale(*measure);
        }
        break;
    case E_cmdHorizontalViewAll:
        // The period of the data, not the one shown, which may be a small part of it.
        if (m_sheet && F_isDefined(m_sheet->F_getDataPeriod()))
            P_changeTimeScale(m_sheet->F_getDataPeriod());
        break;
    case E_cmdVerticalViewAll:
        if (measure)
        {
            measure->P_autoRange();
            P_changeVerticalScale(*measure);
        }
        break;
    case E_cmdCopyGraph:
        P_copyGraph();
        break;
    case E_cmdCopyData:
        P_copyData();
        break;
    case E_cmdPrintPreview:
        if (!m_portlets.empty())
        {
            QPrintPreviewDialog dialog(this);
            P_attachPrintPreview(dialog);
            dialog.exec();
        }
        break;
    case E_cmdLegendNone:
    case E_cmdLegendLeft:
    case E_cmdLegendRight:
        if (m_sheet && m_document)
            m_document->F_doUserAction(new Application_Base_UserActions::CChangeLegendPlacement(
                m_document, m_sheet, command - E_cmdLegendNone));
        break;
    case E_cmdVerticalScale:
        if (measure && m_verticalScaleDialog)
        {
            double minimum = 0.0;
            double maximum = 0.0;
            // No edit is made when the dialog is left without a range or when the frame does not
            // accept the one given.
            if (m_verticalScaleDialog(minimum, maximum, *measure) &&
                measure->F_setValueRange(minimum, maximum))
                P_changeVerticalScale(*measure);
        }
        break;
    case E_cmdTimeScale:
        if (m_selected && m_sheet)
            P_chooseTimeScale();
        break;
    case E_cmdZeroDistance:
        if (m_document)
            m_document->P_updateAllViews(Application_Base::E_hintDistanceOrigin, &m_lastPointedTime);
        break;
    case E_cmdSelectTool:
        P_setCurrentInteractor(&m_selectInteractor);
        break;
    case E_cmdPanTool:
        P_setCurrentInteractor(&m_panInteractor);
        break;
    case E_cmdZoomTool:
        P_setCurrentInteractor(&m_zoomInteractor);
        break;
    case E_cmdTimeSynchroTool:
        // This tool needs a file or channel to shift, unlike the other tools, which can be chosen
        // at any time.
        if (F_isCommandEnabled(E_cmdTimeSynchroTool))
            P_setCurrentInteractor(&m_timeSynchroInteractor);
        break;
    case E_cmdStatisticsTool:
        P_setCurrentInteractor(&m_statisticsInteractor);
        break;
    default:
        P_changeCurve(command);
        break;
    }
    // Comes after the command has done its work, since it shows a tool or marker style only if
    // that is now the current one.
    P_showCurrentGallery(command);
}

// Removes the curve chosen in the legend if there is one, and otherwise the whole graphic. Expects
// a document and a selected frame, which P_onCommand has tested.
void CView1D::P_deleteSelection(C1DGraphicMeasurePortlet* measure)
{
    if (measure && measure->F_getSelectedCurve())
    {
        Business_Graphics::C1DCurve* curve = measure->F_getSelectedCurve();
        Business_Graphics::C1DCurveGroup* group = curve->F_getGroupingField().empty()
                                                      ? nullptr
                                                      : measure->F_getMeasureGraphic()->F_findCurve(curve);
        // The group and the value are read before the action removes the curve. If other curves
        // remain in the group, the value is noted as hidden, so that P_addGroupedCurve does not
        // bring the curve back with the next load. If this was the group's last curve, the group
        // is not touched again.
        const bool hide = group && group->F_getCurves().size() > 1;
        const int32_t value = curve->F_getGroupingValue();
        if (m_document->F_doUserAction(new Application_Base_UserActions::CRemoveCurve(m_document, curve)) &&
            hide)
            group->P_hideGroupingValue(value);
    }
    else
        m_document->F_doUserAction(new Application_Base_UserActions::CRemoveGraphic(
            m_document, const_cast<Business_Graphics::C1DGraphic*>(m_selected->F_getGraphic())));
}

// Moves the period by a part of its duration: with a factor of 0.25, a period of 100 s moves by 25
// s and keeps its length.
void CView1D::P_scrollTime(bool left, const Business_Processing::CProcessingPeriod& period)
{
    Business_Processing::CProcessingPeriod moved = period;
    const Tools_DateTime::CDateTimeSpan shift =
        F_spanOfSeconds(m_settings.horizontalScrollFactor * period.F_getDuration());
    if (left)
        moved += Tools_DateTime::CDateTimeSpan(-shift.F_getTicks(), shift.F_getStatus());
    else
        moved += shift;
    P_changeTimeScale(moved);
}

// Scales the period around its middle. For 0 to 100 s and a factor of 0.5 the centre is 50 s and
// the result 25 to 75 s; a factor above 1 widens it.
void CView1D::P_zoomTime(bool in, const Business_Processing::CProcessingPeriod& period)
{
    const double d = period.F_getDuration();
    const double f = in ? m_settings.horizontalZoomFactor : m_settings.horizontalUnzoomFactor;
    const Business_Processing::CProcessingTime centre = period.F_getStart() + F_spanOfSeconds(d / 2.0);
    Business_Processing::CProcessingPeriod zoomed = period;
    zoomed.P_setStart(centre - F_spanOfSeconds(f * d / 2.0));
    zoomed.P_setEnd(centre + F_spanOfSeconds(f * d / 2.0));
    P_changeTimeScale(zoomed);
}

// A callback, when one is set, takes the place of the dialog and edits the period directly. The
// bounds of a refused dialog are copied too, but the period is then not used. Expects a sheet,
// which the caller has tested.
void CView1D::P_chooseTimeScale()
{
    Business_Processing::CProcessingPeriod chosen = m_sheet->F_getPeriod();
    bool accepted = false;
    if (m_timeScaleDialog)
        accepted = m_timeScaleDialog(chosen);
    else
    {
        Application_Base::CBaseTimeScaleDlg dialog(this, *m_timeAdaptor, false);
        dialog.m_minimum = chosen.F_getStart();
        dialog.m_maximum = chosen.F_getEnd();
        accepted = dialog.DoModal() == QDialog::Accepted;
        chosen.P_setStart(dialog.m_minimum);
        chosen.P_setEnd(dialog.m_maximum);
    }
    if (accepted)
        P_changeTimeScale(chosen);
}

void CView1D::P_showCurrentGallery(int command)
{
    // The frame's gallery buttons show the tool and the marker style now current.
    if (auto* frame = qobject_cast<Application_Base::CBaseProjectMainFrame*>(window()))
    {
        // The check keeps a refused command from changing the buttons, such as a tool that had no
        // target or a marker style without a curve.
        if (command >= E_cmdSelectTool && command <= E_cmdStatisticsTool && F_isCommandChecked(command))
            frame->P_showCurrentTool(command);
        else if (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast && F_isCommandChecked(command))
            frame->P_showCurrentMarkerStyle(command);
    }
}

// ---------------------------------------------------------------------------------------------
// Printing and clipboard

std::vector<CView1D::S_printedPageInfo> CView1D::F_paginate(const std::vector<double>& heights, double hc,
                                                            double s)
{
    // Fills the pages from the top, and starts a new one when the next frame and its spacing no
    // longer fit. With pages of 100, a spacing of 10 and heights of 40, 50, 30, 120 and 20, the
    // first page takes 40 and 50, which use exactly 100. The others get a page each: 30 because
    // 140 would be needed, 120 because it fills a page, and 20 because it follows such a page.
    std::vector<S_printedPageInfo> pages;
    double used = 0.0;
    std::size_t count = 0;
    for (std::size_t index = 0; index < heights.size(); ++index)
    {
        const double k = heights[index];
        if (count == 0 || k >= hc || hc < s + used + k)
        {
            pages.push_back({index, index});
            // A frame as high as the page or higher stands alone: leaving count at 0 makes the
            // next frame open a page.
            const bool full = k >= hc;
            used = full ? 0.0 : k;
            count = full ? 0 : 1;
            continue;
        }
        pages.back().last = index;
        used += s + k;
        ++count;
    }
    return pages;
}

// The preview emits this signal whenever it needs the pages again, so P_print must be able to run
// several times and leave the frames as it found them.
void CView1D::P_attachPrintPreview(QPrintPreviewDialog& dialog)
{
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer)
            {
                if (printer)
                    P_print(*printer);
            });
}

// Prints the frames at the full width of the layout, spread over pages by F_paginate. Each frame
// is painted by the same code as on the screen, with selection, highlight and cursor switched off
// for the time and set back afterwards.
void CView1D::P_print(QPagedPaintDevice& device)
{
    const Application_Base_Configuration::SPrintLayout layout = F_getPrintLayout(
        m_settings, device.logicalDpiX(), device.logicalDpiY(), device.width(), device.height());
    const int left = layout.left;
    const int top = layout.top;
    const double wc = layout.width;
    const double hc = layout.height;
    const int spacing = layout.spacing;
    // The negated comparisons also refuse a size that is not a number.
    if (m_portlets.empty() || !(wc > 0.0) || !(hc > 0.0))
        return;
    std::vector<double> heights;
    for (const auto& portlet : m_portlets)
        heights.push_back(portlet->F_getRect().F_height() * wc / std::max(1, portlet->F_getRect().F_width()));
    const std::vector<S_printedPageInfo> pages = F_paginate(heights, hc, spacing);
    QPainter painter(&device);
    for (std::size_t page = 0; page < pages.size(); ++page)
    {
        // The first page is there once the painter has begun, so only the following ones are asked
        // for.
        if (page > 0)
            device.newPage();
        // One limit for the pagination and the drawing: the page's content ends at top + hc.
        double y = top;
        for (std::size_t index = pages[page].first; index <= pages[page].last; ++index)
        {
            C1DGraphicPortlet& portlet = *m_portlets[index];
            const bool selected = portlet.F_isSelected();
            const bool highlighted = portlet.F_isDropHighlighted();
            const bool cursor = portlet.F_isCursorVisible();
            portlet.P_setSelected(false);
            portlet.P_setDropHighlight(false);
            portlet.P_setCursorVisible(false);
            portlet.P_setPrintMode(true);
            const Presentation::S_rect rect = portlet.F_getRect();
            // The scale counts one pixel more than the rectangle's width, so that the line on its
            // far edge still falls within the page.
            double f = wc / (rect.F_width() + 1);
            double h = f * (rect.F_height() + 1);
            const double room = top + hc - y;
            // A frame too high for what is left is scaled down in both directions and keeps its
            // proportions: 500 in a room of 400 is drawn at 0.8 of its scale, and narrower than
            // the page.
            if (h > room && h != 0.0)
            {
                f *= room / h;
                h = f * (rect.F_height() + 1);
            }
            painter.save();
            // The transformations act on the drawing from the last to the first: the frame's
            // corner goes to the origin, is scaled there, and is then moved to its place on the
            // page.
            painter.translate(left, y);
            painter.scale(f, f);
            painter.translate(-rect.left, -rect.top);
            portlet.P_paint(painter);
            painter.restore();
            // In doubles: a spacing at the pixel range's end must not overflow.
            y += std::floor(h) + spacing;
            portlet.P_setPrintMode(false);
            portlet.P_setCursorVisible(cursor);
            portlet.P_setSelected(selected);
            portlet.P_setDropHighlight(highlighted);
        }
    }
}

// Puts the selected frame on the clipboard in three forms drawn by the same function: a bitmap, a
// PDF and an SVG. The cursor is left out, and the frame's print mode is ended after the last
// drawing.
void CView1D::P_copyGraph()
{
    if (!m_selected)
        return;
    C1DGraphicPortlet& portlet = *m_selected;
    const Presentation::S_rect rect = portlet.F_getRect();
    const bool cursor = portlet.F_isCursorVisible();
    portlet.P_setCursorVisible(false);
    portlet.P_setPrintMode(true);
    // One pixel more on each side than the frame, matched by the shift of 1 in draw, so that lines
    // on the outline are not cut.
    const QSize size(rect.F_width() + 2, rect.F_height() + 2);
    const auto draw = [&](QPainter& painter)
    {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(1 - rect.left, 1 - rect.top);
        portlet.P_paint(painter);
    };
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // Each drawing has its own block because the output is finished only when its painter
        // ends. The painter is declared last and so destroyed first, before the device and the
        // buffer it writes through; the bytes are complete after the closing brace.
        QPainter painter(&image);
        draw(painter);
    }
    // Beside the picture, the same drawing as a one-page PDF and as SVG keeps its vector quality
    // where it is pasted (one pixel a point); Linux has no metafile to put there.
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(QString::fromStdString(portlet.F_getTitle()));
        QPainter painter(&generator);
        draw(painter);
    }
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one unit of the drawing is one point, and the page size given in
        // points below then fits the frame's pixels.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
        QPainter painter(&writer);
        draw(painter);
    }
    portlet.P_setPrintMode(false);
    portlet.P_setCursorVisible(cursor);
    if (QClipboard* clipboard = QApplication::clipboard())
    {
        auto* data = new QMimeData;
        data->setImageData(image);
        data->setData(QStringLiteral("application/pdf"), pdf);
        data->setData(QStringLiteral("image/svg+xml"), svg);
        // The clipboard takes ownership of the data object, so it is not deleted here.
        clipboard->setMimeData(data);
    }
    else
        P_warn("Failed to open clipboard");
}

// Writes the data of the selected curve, or of the graphic's first one, as lines of tab-separated
// columns with a heading. It returns false when no data are loaded, when the packets do not begin
// with a date or when a value cannot be read; text is then left as it was.
bool CView1D::F_getCopyDataText(std::string& text) const
{
    const C1DGraphicMeasurePortlet* measure = F_selectedMeasure();
    if (!measure)
        return false;
    Business_Graphics::C1DCurve* curve = measure->F_getSelectedCurve();
    if (!curve && !measure->F_getMeasureGraphic()->F_getCurves().empty())
        curve = measure->F_getMeasureGraphic()->F_getCurves().front();
    if (!curve)
        return false;
    const auto held = measure->F_getDatasetMap().find(curve);
    const C1DGraphicDataset* dataset = held == measure->F_getDatasetMap().end() ? nullptr : held->second;
    if (!dataset || dataset->F_getValuePackets().empty() || !dataset->F_getValuePackets().front())
        return false;
    // Both factors apply to each number written: a stored 2.5 with a frame factor of 2 and a curve
    // scale of 3 appears as 15.
    const double factor = measure->F_getFactor() * curve->F_getScaleFactor();
    const Storage_Qdf::CQdfPacketDef& definition = dataset->F_getValuePackets().front()->F_getPacketDef();
    const Storage_Qdf::CQdfFieldDef* first = definition.F_getFieldDef(static_cast<uint16_t>(0));
    uint16_t field = 0;
    // The first field must be the date, because the time of each line is taken from the packet's
    // date. The curve's field is looked up once here, and its index serves for all the packets.
    if (!first || first->F_getType() != Storage_Qdf::CQdfFieldDef::typeDate ||
        !definition.F_getFieldIndex(curve->F_getField(), field))
        return false;
    const auto* physical =
        dynamic_cast<const Business_UserInterface_Text::CPhysicalValueAdaptor*>(measure->F_getAdaptor());
    const Business_UserInterface_Text::CNumericValueAdaptor* writer =
        physical ? physical : measure->F_getAdaptor();
    const bool extrema = dataset->F_hasExtremum();
    const auto value = [&](const Storage_Qdf::CQdfFixedSizePacket* packet, std::string& out)
    {
        // Tells two cases apart: a packet that is missing or cannot be read stops the copy, while
        // a value that is not finite gives an empty cell and the line goes on.
        double number = 0.0;
        if (!packet || !Presentation_Graphics::F_getFieldValue(*packet, field, number))
            return false;
        // A value not given leaves its cell empty.
        out.clear();
        if (std::isfinite(number * factor))
            writer->F_format(number * factor, out);
        return true;
    };
    std::string result = "timestamp\tvalue\tcount";
    if (extrema)
        result += "\tmin\tmax";
    result += "\r\n";
    for (std::size_t index = 0; index < dataset->F_getValuePackets().size(); ++index)
    {
        const Storage_Qdf::CQdfFixedSizePacket* packet = dataset->F_getValuePackets()[index].get();
        Tools_DateTime::CDateTime date;
        if (!packet || !packet->F_getDate(date))
            return false;
        Business_Processing::CProcessingTime fileTime(
            Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(date.F_getTicks())));
        // The packet holds the file's own time. The data file turns it into processing time for
        // the curve's channel; without a file the time is written as stored.
        Business_Processing::CProcessingTime time = fileTime;
        if (curve->F_getDataFile())
            curve->F_getDataFile()->F_toProcessingTime(fileTime, &curve->F_getChannel(), time);
        std::string stamp;
        m_timeAdaptor->P_format(time, stamp);
        std::string shown;
        if (!value(packet, shown))
            return false;
        result += stamp + "\t" + shown + "\t" +
                  std::to_string(index < dataset->F_getCounts().size() ? dataset->F_getCounts()[index] : 0);
        if (extrema)
        {
            std::string low;
            std::string high;
            // The minimum and maximum packets are read at the index of the value packet, so a
            // dataset with extrema has to hold one of each for every value.
            if (!value(dataset->F_getMinimumPackets()[index].get(), low) ||
                !value(dataset->F_getMaximumPackets()[index].get(), high))
                return false;
            result += "\t" + low + "\t" + high;
        }
        result += "\r\n";
    }
    // Handed over at the end, so a failure on a late line does not leave half a table with the
    // caller.
    text = std::move(result);
    return true;
}

void CView1D::P_copyData()
{
    std::string text;
    // When there is nothing to copy, the clipboard keeps what it had.
    if (!F_getCopyDataText(text))
        return;
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
    else
        P_warn("Failed to open clipboard");
}

// ---------------------------------------------------------------------------------------------
// Variables drop

CView1D::S_position CView1D::F_positionOf(const QPoint& point) const
{
    // Places the point by height alone, so the margins left and right of a frame count as the
    // frame. With frames at 10 to 110 and 120 to 320, a y of 50 is over the first, 115 lies
    // between the two, and 330 has the last one above and nothing below.
    S_position position;
    const int32_t y = point.y() + F_getScrollY();
    C1DGraphicPortlet* previous = nullptr;
    for (const auto& portlet : m_portlets)
    {
        const Presentation::S_rect& rect = portlet->F_getRect();
        if (rect.top <= y && y <= rect.bottom)
        {
            position.over = portlet.get();
            return position;
        }
        if (y < rect.top)
        {
            position.below = portlet.get();
            position.above = previous;
            return position;
        }
        previous = portlet.get();
    }
    position.above = previous;
    return position;
}

// Tells whether the frame already draws the field, comparing the file, the channel and the field
// name.
bool CView1D::F_drawsField(const C1DGraphicMeasurePortlet& frame,
                           const Business_DataModel::CDataMeasureDef& definition)
{
    const Business_DataModel::CDataLayer* layer = definition.F_getLayer();
    if (!layer)
        return false;
    const std::string& field = definition.F_getPacketFieldName();
    for (const Business_Graphics::C1DCurve* curve : frame.F_getMeasureGraphic()->F_getCurves())
        if (curve->F_getDataFile() == layer->F_getDataFile() && curve->F_getChannel() == layer->F_getName() &&
            curve->F_getField() == field)
            return true;
    // Groups are looked at as well as curves, because a group whose data are not loaded yet has no
    // curve to be found.
    for (const auto& group : frame.F_getMeasureGraphic()->F_getCurveGroups())
        if (group->F_getDataFile() == layer->F_getDataFile() && group->F_getChannel() == layer->F_getName() &&
            group->F_getField() == field)
            return true;
    return false;
}

namespace
{
// Altitude and immersion count as the same kind.
bool F_sameNature(uint8_t a, uint8_t b)
{
    // These are the places of Altitude and Immersion in c_natureTitles; fields of the two may
    // share a graphic.
    return a == b || (a == 13 && b == 14) || (a == 14 && b == 13);
}
} // namespace

bool CView1D::F_acceptsField(const C1DGraphicPortlet* frame,
                             const Business_DataModel::CDataMeasureDef& definition) const
{
    // A null frame gives a null measure, so the answer for no frame is false.
    const auto* measure = dynamic_cast<const C1DGraphicMeasurePortlet*>(frame);
    if (!m_sheet || !measure || !definition.F_getLayer())
        return false;
    return F_sameNature(measure->F_getMeasureGraphic()->F_getNature(), definition.F_getNature()) &&
           !F_drawsField(*measure, definition);
}

// Decides what a drop at the point would do. The test, the refusal text, the display during the
// drag and the drop itself all ask here, so what is shown is what happens. The answer is a frame
// that takes a curve, a new graphic or a refusal; without a sheet it is empty. The object may be
// cast to a measure field only when the kind is E_dropMeasure.
CView1D::S_dropPlace CView1D::F_dropPlace(const QPoint& point, const void* object, int kind) const
{
    S_dropPlace place;
    if (!m_sheet)
        return place;
    if (kind != E_dropMeasure && kind != E_dropEnum)
    {
        place.refusal = "The time plot takes fields: open the channel and drag one of its fields";
        return place;
    }
    const S_position position = F_positionOf(point);
    if (!position.over)
    {
        // Between two frames, or before or after them all, the field gets a graphic of its own at
        // that place.
        place.newGraphic = true;
        place.after = position.above;
        place.before = position.below;
        return place;
    }
    if (kind == E_dropMeasure)
    {
        const auto& definition = *static_cast<const Business_DataModel::CDataMeasureDef*>(object);
        const auto* measure = dynamic_cast<const C1DGraphicMeasurePortlet*>(position.over);
        if (measure && definition.F_getLayer() &&
            F_sameNature(measure->F_getMeasureGraphic()->F_getNature(), definition.F_getNature()))
        {
            // Tested after the nature, so a field that is refused here belongs in this graphic and
            // is already there; it does not become a second graphic.
            if (F_drawsField(*measure, definition))
            {
                place.refusal = "This graph already draws " + definition.F_getDisplayLabel();
                return place;
            }
            place.curveOf = position.over;
            return place;
        }
    }
    // A field the frame under the pointer cannot draw gets a graphic of its own below the last one:
    // a view filled by one graphic has no gap to drop it in.
    place.newGraphic = true;
    // The place before stays null, which makes F_drop ask for a graphic with none to follow it,
    // while after puts the insertion line under the last frame.
    place.after = m_portlets.empty() ? nullptr : m_portlets.back().get();
    return place;
}

bool CView1D::F_canDrop(const QPoint& point, const void* object, int kind) const
{
    const S_dropPlace place = F_dropPlace(point, object, kind);
    return place.curveOf != nullptr || place.newGraphic;
}

std::string CView1D::F_getDropRefusal(const QPoint& point, const void* object, int kind) const
{
    return F_dropPlace(point, object, kind).refusal;
}

// One frame at most is lit: the old one is switched off before the new one is remembered.
void CView1D::P_setDropTarget(C1DGraphicPortlet* frame)
{
    if (m_dropTarget == frame)
        return;
    if (m_dropTarget)
        m_dropTarget->P_setDropHighlight(false);
    m_dropTarget = frame;
    if (m_dropTarget)
        m_dropTarget->P_setDropHighlight(true);
}

// Shown with a null frame means the line above the first frame, not no line. A repaint is asked
// for only when the line appears, disappears or moves, because this runs at each move of the drag.
void CView1D::P_showInsertion(bool shown, C1DGraphicPortlet* above)
{
    if (shown != m_insertionShown || (shown && above != m_insertionFrame))
        update();
    m_insertionShown = shown;
    m_insertionFrame = shown ? above : nullptr;
}

void CView1D::P_dragOver(const QPoint& point, const void* object, int kind)
{
    const S_dropPlace place = F_dropPlace(point, object, kind);
    if (place.curveOf)
    {
        P_showInsertion(false, nullptr);
        // Only a field of exactly the graphic's nature lights the frame up.
        const auto* measure = dynamic_cast<C1DGraphicMeasurePortlet*>(place.curveOf);
        const auto* definition = static_cast<const Business_DataModel::CDataMeasureDef*>(object);
        // A drop of the related nature, altitude on immersion or the reverse, is accepted without
        // the light. The cast of object holds because curveOf is set for measure fields alone.
        if (measure->F_getMeasureGraphic()->F_getNature() == definition->F_getNature())
        {
            // Going straight from one frame to another, the first move puts the old light out and
            // the next one lights the new frame.
            if (m_dropTarget && m_dropTarget != place.curveOf)
                P_setDropTarget(nullptr);
            else if (!m_dropTarget)
                P_setDropTarget(place.curveOf);
        }
        else
            P_setDropTarget(nullptr);
        return;
    }
    P_showInsertion(place.newGraphic, place.after);
    P_setDropTarget(nullptr);
}

void CView1D::P_dragLeave()
{
    P_showInsertion(false, nullptr);
    P_setDropTarget(nullptr);
}

// Carries the drop out as a user action: a curve in the frame under the pointer, or a new graphic
// of the field's type at the place found. The place is worked out afresh from the point, so it
// does not depend on an earlier P_dragOver.
bool CView1D::F_drop(const QPoint& point, const void* object, int kind)
{
    if (!m_sheet || !m_document)
        return false;
    const S_dropPlace place = F_dropPlace(point, object, kind);
    Tools_Application::CUserAction* action = nullptr;
    if (place.curveOf)
        action = new Application_Base_UserActions::CAdd1DCurve(
            m_document, static_cast<C1DGraphicMeasurePortlet*>(place.curveOf)->F_getMeasureGraphic(),
            static_cast<const Business_DataModel::CDataMeasureDef*>(object));
    else if (!place.newGraphic)
        return false;
    else
    {
        // The new graphic goes before that of the frame below the point; null means that there is
        // no such frame.
        const Business_Graphics::C1DGraphic* before = place.before ? place.before->F_getGraphic() : nullptr;
        if (kind == E_dropMeasure)
            action = new Application_Base_UserActions::CAdd1DGraphicMeasure(
                m_document, m_sheet, static_cast<const Business_DataModel::CDataMeasureDef*>(object), before);
        else
            action = new Application_Base_UserActions::CAdd1DGraphicEnum(
                m_document, m_sheet, static_cast<const Business_DataModel::CDataEnumDef*>(object), before);
    }
    // The marks are taken off before the action runs, since its hints can change the stack of
    // frames. The frames in place are not used after this.
    P_dragLeave();
    m_document->F_doUserAction(action);
    setFocus();
    return true;
}

} // namespace Application_Base_View_1D
