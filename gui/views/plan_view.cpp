/*
 * Shows a plan sheet's tracks in a GL child window and keeps them in step with the document.
 * P_rebuild makes one graphic for each track layer and starts a background query for it;
 * P_onQueryLoaded moves the result into the graphic. Pans and zooms don't move the window
 * themselves: they change the sheet through the document, and P_onUpdate refits the window and
 * restarts the queries when the sheet's view hint comes in. The sheet, the queries and the track
 * extents use absolute projected coordinates, while the scene and the window extent are relative
 * to m_originX and m_originY. Code that crosses between the two must add or subtract that origin.
 */
#include "gui/views/plan_view.h"

#include "gui/views/mini_tool_bar.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_cnf_views.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_user_actions.h"
#include "gui/framework/dialogs/base_time_scale_dlg.h"
#include "gui/framework/view_user_actions.h"
#include "gui/views/plan_layer_panel.h"
#include "gui/views/plan_user_actions.h"
#include "gui/views/variables_view.h"

#include <GeographicLib/Geodesic.hpp>
#include <ogr_spatialref.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QOpenGLFunctions_1_1>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Application_Base_View_Plan
{

using Presentation_Graphics3D::CG3DPlanLayerQdfTrack;

namespace
{
constexpr const char* c_wgs84 = "+proj=longlat +ellps=WGS84 +datum=WGS84 +no_defs";
constexpr const char* c_defaultName = "WGS84 / World mercator";
constexpr const char* c_defaultDefinition =
    "+proj=merc +lon_0=0 +k=1 +x_0=0 +y_0=0 +ellps=WGS84 +datum=WGS84 +units=m +no_defs";
// Colours here hold red in the low byte, the layout that F_fromArgb gives. The second highlight
// serves when the background already has the first one's colour.
constexpr uint32_t c_dropHighlight = 210 | (228u << 8) | (250u << 16);
constexpr uint32_t c_dropHighlightOther = 245 | (250u << 8) | (255u << 16);
constexpr uint8_t c_natureLatitude = 1;
constexpr uint8_t c_natureLongitude = 2;

// A settings colour 0xAARRGGBB as 0x00BBGGRR.
uint32_t F_fromArgb(uint32_t argb)
{
    // 0xFF102030 becomes 0x00302010: red and blue change places, green stays, and the alpha byte
    // is dropped.
    return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

// A geographic reference is refused along with a missing or invalid one, since the view's
// resolution and distances need projected coordinates.
bool F_isUsableReference(const Business_Positioning::CSpatialReference* reference)
{
    return reference && reference->F_isValid() && reference->F_isProjected();
}
} // namespace

CBaseViewPlan::CBaseViewPlan(Application_Base::CBaseDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_window(*this, this)
{
    // Tells Qt not to clear the widget before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_window.setGeometry(rect());
    // The keyboard goes to the drawing window, where the tools take it.
    setFocusProxy(&m_window);
    // A stand-by extent of 5000 by 5000 units around zero, until P_applySheetView fits the sheet's
    // own.
    m_window.P_fitExtent(-2500.0, 2500.0, -2500.0, 2500.0);
    // The formatter comes before the panel, which keeps its bare pointer, and both come before
    // P_sizePanel, which measures text with one and sizes the other.
    m_formatter = std::make_unique<CG3DTextFormaterBitmap>(QApplication::font());
    m_panel = std::make_unique<Presentation_Graphics3D::CG3DMapPositionPanel>(m_formatter.get());
    P_readSettings();
    P_sizePanel();
    if (m_document)
        connect(m_document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { P_onUpdate(hint, object); });
}

// The order matters. Queries are cut off from the view while it is still whole, then the graphics
// are deleted with the GL context current, which needs m_window alive. Leaving the graphics to the
// members' own destruction would free their display lists without that context.
CBaseViewPlan::~CBaseViewPlan()
{
    P_setVariablesView(nullptr);
    if (m_layerPanel)
        m_layerPanel->P_removeLayerGrid(this);
    P_withdrawAllQueries();
    P_withContext(
        [this]
        {
            m_drawOrder.clear();
            m_layerMap.clear();
        });
    P_destroyTransformations();
    if (m_document)
        m_document->P_removeView(this);
}

void CBaseViewPlan::P_onActivateView(bool active)
{
    if (m_layerPanel && m_sheet)
    {
        if (active)
            m_layerPanel->P_showLayerGrid(this);
        else
            m_layerPanel->P_hideLayerGrid(this);
    }
    // An unusable view hides its drawing window, so the focus isn't sent there.
    if (active && m_usable)
        m_window.setFocus();
}

// The function runs in any case; before the window has a context it simply runs without one being
// made current. Since doneCurrent leaves no context current afterwards, this must not be called
// from within drawing code, which would lose its context halfway through a frame.
template <typename F> void CBaseViewPlan::P_withContext(F&& function)
{
    // Display lists are deleted in the context that made them.
    const bool current = m_window.F_hasContext() && m_window.context();
    if (current)
        m_window.makeCurrent();
    function();
    if (current)
        m_window.doneCurrent();
}

// When there is no application or no plan settings, the members keep the colours and cursor size
// they have, and the background is still handed to the window.
void CBaseViewPlan::P_readSettings()
{
    const Application_Base::CBaseApplication* application =
        Application_Base::CBaseApplication::F_getInstance();
    const Application_Base_Configuration::CBaseConfigFile* settings =
        application ? application->F_getSettings() : nullptr;
    if (settings && settings->viewPlan)
    {
        const Application_Base_Configuration::CBaseCnfViewPlan& plan = *settings->viewPlan;
        m_background = F_fromArgb(plan.backgroundColor->F_getColor());
        m_scaleWhite = F_fromArgb(plan.mapScale->whitePadColor->F_getColor());
        m_scaleBlack = F_fromArgb(plan.mapScale->blackPadColor->F_getColor());
        m_scaleText = F_fromArgb(plan.mapScale->textColor->F_getColor());
        m_timeCursorSize = plan.timeCursor->size->F_getInt();
        m_measureLine = F_fromArgb(plan.mesure->lineColor->F_getColor());
        m_measureDisk = F_fromArgb(plan.mesure->diskColor->F_getColor());
    }
    m_window.P_setClearColour(m_background);
}

void CBaseViewPlan::P_onSettingsChanged()
{
    P_readSettings();
    // A measure in progress holds its own copies of the colours, so they are renewed here. The
    // scale bar needs no such step because P_drawOverlay builds it anew from the members at each
    // draw.
    if (m_measure)
    {
        m_measure->m_lineColour = m_measureLine;
        m_measure->m_circleColour = m_measureDisk;
    }
    P_sizePanel();
    P_layoutPanel();
    m_window.update();
    update();
}

const Business_Project::CAdaptorLibrary& CBaseViewPlan::F_getAdaptors() const
{
    const Application_Base::CBaseApplication* application =
        Application_Base::CBaseApplication::F_getInstance();
    if (application && application->F_getAdaptorLibrary())
        return *application->F_getAdaptorLibrary();
    // Built on the first call that finds no library, and kept for the rest of the program, so the
    // reference returned stays valid.
    static const Business_Project::CAdaptorLibrary s_defaults;
    return s_defaults;
}

// Sizes the panel from a long specimen number instead of the current text, so the box keeps its
// width while the pointer moves. It reads the sheet's position type, so it must run again when
// that or the sheet changes, and before P_layoutPanel, which places the panel by the size found
// here.
void CBaseViewPlan::P_sizePanel()
{
    const Business_Project::CAdaptorLibrary& adaptors = F_getAdaptors();
    std::string text;
    if (m_sheet && m_sheet->F_getPositionType() == Business_Plan::E_positionProjected)
    {
        adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_projectedCoordinates)
            ->F_format(987345678.1234568, text);
        text = "N: " + text;
    }
    else
    {
        adaptors.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor().F_format(115.01234567890124, text);
        text = "Lon: " + text;
    }
    int width = 0;
    int height = 0;
    m_formatter->P_measure(text, width, height);
    // Two columns with 15 per cent to spare: a specimen 120 pixels wide gives 276. A text height
    // of 12 gives a line height of 21.
    m_panel->m_width = m_panel->m_contentWidth = static_cast<int32_t>(width * 2 * 1.15);
    m_panel->m_lineHeight = static_cast<int32_t>(height * 1.75);
    // The content height follows from the number of lines shown. Code that shows or hides a line
    // has to repeat this step and then call P_layoutPanel, or the box keeps its old height and
    // place.
    m_panel->m_contentHeight = m_panel->m_lineHeight * m_panel->F_getLineCount();
}

// Fits the drawing window to the widget and anchors the panel to a top corner. This has to be
// repeated when the panel's height changes, because its y is counted from the bottom.
void CBaseViewPlan::P_layoutPanel()
{
    m_window.setGeometry(rect());
    if (!m_sheet || m_sheet->F_getPositionPanelPlacement() == Business_Plan::E_panelNone)
        return;
    const int w = width();
    const int h = height();
    const int panelWidth = m_panel->m_contentWidth + m_panel->m_prefixWidth;
    m_panel->m_x =
        m_sheet->F_getPositionPanelPlacement() == Business_Plan::E_panelLeft ? 10 : w - panelWidth - 26;
    // The box is drawn 16 pixels higher than its content, so 26 leaves a gap of 10. In a window
    // 600 high with a content of 15, y is 559 and the box ends at 590. The right placement uses 26
    // in the same way.
    m_panel->m_y = h - m_panel->m_contentHeight - 26;
}

void CBaseViewPlan::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    P_layoutPanel();
}

void CBaseViewPlan::paintEvent(QPaintEvent*)
{
    // Seen only while the drawing window is hidden.
    QPainter painter(this);
    // Unpacks the stored colour with red in the low byte.
    const uint32_t c = m_background;
    painter.fillRect(rect(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    painter.setFont(QApplication::font());
    painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, c_unusableText);
}

void CBaseViewPlan::P_initialUpdate(Business_Plan::CPlanSheet* sheet)
{
    // A view opened without a sheet asks the document for one. Without a document the sheet stays
    // null, and P_rebuild then leaves the drawing window hidden.
    if (!sheet && m_document)
        sheet = m_document->F_addPlanViewSheet(this);
    m_sheet = sheet;
    P_sizePanel();
    P_layoutPanel();
    P_rebuild();
    update();
}

// Returns a copy taken under the lock, because m_utm is shared with the queries given to the
// loader thread. A pointer into it would outlive the lock.
Business_Positioning::CSpatialReference CBaseViewPlan::F_getAutomaticReference() const
{
    std::lock_guard<std::mutex> guard(m_utm->lock);
    return m_utm->reference;
}

// The pointer returned is either the caller's own copy or the project's reference, so the copy
// must live as long as the pointer is used. The result is null when the sheet isn't automatic and
// there is no project or the project has no reference.
const Business_Positioning::CSpatialReference*
CBaseViewPlan::F_getReferenceInUse(Business_Positioning::CSpatialReference& copy) const
{
    if (m_sheet && m_sheet->F_isAutomaticProjection())
    {
        copy = F_getAutomaticReference();
        return &copy;
    }
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    return project ? project->F_getSpatialReference() : nullptr;
}

void CBaseViewPlan::P_destroyTransformations()
{
    OGRCoordinateTransformation::DestroyCT(m_toGeographic);
    OGRCoordinateTransformation::DestroyCT(m_fromGeographic);
    // Cleared so that F_toGeographic finds no transformation instead of a deleted one, and so that
    // a second call has nothing left to delete.
    m_toGeographic = nullptr;
    m_fromGeographic = nullptr;
}

// Builds the pair of transformations between the reference in use and WGS84 longitude and
// latitude. It always drops the old pair first, so a failure leaves none, and the position panel
// and the measure then fall back to projected coordinates.
void CBaseViewPlan::P_updateTransformations()
{
    P_destroyTransformations();
    if (!m_sheet)
        return;
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    if (project && !project->F_getSpatialReference())
        project->P_setSpatialReference(c_defaultName, Business_Positioning::E_proj4, c_defaultDefinition);
    Business_Positioning::CSpatialReference copy;
    const Business_Positioning::CSpatialReference* reference = F_getReferenceInUse(copy);
    if (!F_isUsableReference(reference))
    {
        // With an automatic projection m_utm may hold no usable reference yet. The flag makes
        // P_onQueryLoaded try again after a query has come back.
        m_referencePending = true;
        return;
    }
    OGRSpatialReference projected;
    OGRSpatialReference geographic;
    if (reference->F_exportToOgr(projected) && geographic.importFromProj4(c_wgs84) == OGRERR_NONE)
    {
        // Without the traditional order, GDAL 3 follows the axis order of the reference's
        // authority, which may put latitude first. F_toGeographic reads the first value as
        // longitude and relies on this.
        projected.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        m_toGeographic = OGRCreateCoordinateTransformation(&projected, &geographic);
        m_fromGeographic = OGRCreateCoordinateTransformation(&geographic, &projected);
    }
    m_usable = true;
}

// Starts the view over: queries are retired, graphics deleted, origin and projection forgotten,
// then each is made again from the sheet. It also serves to empty the view, since a null sheet
// stops it once the window is hidden.
void CBaseViewPlan::P_rebuild()
{
    // Loads made for the former graphics, origin or projection are of no use any more.
    while (!m_activeQueries.empty())
        P_cancelQuery(m_activeQueries.front());
    // The old origin belongs to the former projection. The next centre or the first loaded point
    // sets a new one, and since the graphics are deleted as well, nothing is left that was shifted
    // by the old one.
    m_originSet = false;
    m_usable = false;
    P_withContext(
        [this]
        {
            m_drawOrder.clear();
            m_layerMap.clear();
        });
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    // Remembered so that a later view hint can be told apart: a different flag means a new
    // projection and a full rebuild, an equal one just a moved view.
    if (m_sheet)
        m_builtAutomaticUtm = m_sheet->F_isAutomaticProjection();
    // A missing reference becomes the default one on the way.
    P_updateTransformations();
    // Overrides what P_updateTransformations set. The project's own reference decides, even for an
    // automatic sheet, so that a sheet whose zone isn't known yet is still shown and gets its
    // queries started.
    m_usable = m_sheet && project && F_isUsableReference(project->F_getSpatialReference());
    m_window.setVisible(m_usable);
    if (!m_usable)
    {
        update();
        return;
    }
    // Comes before the layers so that a sheet with a centre makes that centre the origin.
    // Otherwise the first loaded point becomes the origin.
    P_applySheetView();
    for (const auto& layer : m_sheet->F_getLayers())
        P_addLayer(layer.get());
    m_window.update();
}

// Fits the window to the sheet's centre and resolution, the latter in map units per pixel. With
// 800 pixels, a resolution of 2 and a first centre at easting 500000, the origin becomes 500000,
// cx becomes 0 and the window spans -800 to 800. Without a centre nothing changes, and the first
// loaded track sets one.
void CBaseViewPlan::P_applySheetView()
{
    if (!m_usable || !m_sheet || !m_sheet->F_isCentreSet() || width() <= 0 || height() <= 0)
        return;
    const double r = m_sheet->F_getResolution();
    const double w = width() * r;
    const double h = height() * r;
    double cx = m_sheet->F_getCentreEasting();
    double cy = m_sheet->F_getCentreNorthing();
    P_applyOrigin(cx, cy);
    m_window.P_fitExtent(cx - w / 2.0, cx + w / 2.0, cy - h / 2.0, cy + h / 2.0);
}

// Layers of other kinds get no graphic and no query. m_layerMap owns the graphic, m_drawOrder
// holds bare pointers in drawing order, and the two must be changed together.
void CBaseViewPlan::P_addLayer(Business_Plan::CPlanLayer* layer)
{
    auto* track = dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer);
    if (!track)
        return;
    auto graphic = std::make_unique<CG3DPlanLayerQdfTrack>(track);
    m_drawOrder.push_back(graphic.get());
    m_layerMap[layer] = std::move(graphic);
    P_startLayerQuery(layer);
}

void CBaseViewPlan::P_removeLayerGraphic(const Business_Plan::CPlanLayer* layer)
{
    const auto found = m_layerMap.find(layer);
    if (found == m_layerMap.end())
        return;
    // Taken out of the drawing order before the map deletes it, so that no dangling pointer is
    // left to be drawn. The deletion itself needs the context, for the display lists.
    m_drawOrder.erase(std::remove(m_drawOrder.begin(), m_drawOrder.end(), found->second.get()),
                      m_drawOrder.end());
    P_withContext([&] { m_layerMap.erase(found); });
}

CG3DPlanLayerQdfTrack* CBaseViewPlan::F_getGraphic(const Business_Plan::CPlanLayer* layer) const
{
    const auto found = m_layerMap.find(layer);
    return found == m_layerMap.end() ? nullptr : found->second.get();
}

void CBaseViewPlan::P_notifyQueries()
{
    if (m_document)
        m_document->P_updateAllViews(Application_Base::E_hintQueryManager, nullptr);
}

void CBaseViewPlan::P_cancelQuery(CBaseViewPlanDataQuery* query)
{
    // A retired query is cancelled and kept until the loader reports it; its result, should it
    // finish first, is dropped (it was made for another window, resolution or projection).
    const int state = query->F_getState();
    // The loader is asked to cancel only a query that is still waiting or running. Other views
    // hear of it when the loader accepts.
    if (m_document &&
        (state == Application::CAsyncQuery::pending || state == Application::CAsyncQuery::processing) &&
        m_document->F_getQueryManager().F_getLoaderThread().F_cancelQuery(query))
        P_notifyQueries();
    m_activeQueries.erase(std::remove(m_activeQueries.begin(), m_activeQueries.end(), query),
                          m_activeQueries.end());
    // The query now waits on this list until P_onQueryLoaded, P_onQueryCanceled or
    // P_withdrawAllQueries disposes of it. Being off the active list is what marks its result as
    // superseded.
    m_obsoleteQueries.push_back(query);
}

void CBaseViewPlan::P_retireLayerQueries(const Business_Plan::CPlanLayer* layer)
{
    // A copy, because P_cancelQuery erases from m_activeQueries and would invalidate the
    // iteration.
    const std::vector<CBaseViewPlanDataQuery*> active = m_activeQueries;
    for (CBaseViewPlanDataQuery* query : active)
        if (query->F_getLayer() == layer)
            P_cancelQuery(query);
}

// Replaces whatever load the layer has, so a layer has at most one active query. The old one is
// retired before the checks, which means that a layer without a data file loses its load too and
// gets no new one.
void CBaseViewPlan::P_startLayerQuery(Business_Plan::CPlanLayer* layer)
{
    P_retireLayerQueries(layer);
    auto* track = dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer);
    if (!track || !track->F_getDataFile() || !m_sheet || !m_document)
        return;
    S_planQueryRequest request;
    request.layer = track;
    request.start = m_sheet->F_getPeriod().F_getStart();
    request.end = m_sheet->F_getPeriod().F_getEnd();
    request.resolution = m_sheet->F_getResolution();
    // The clip box is the visible rectangle in absolute coordinates, with no origin taken off.
    // With a centre at 1000, a resolution of 2 and 800 pixels it runs from 200 to 1800. A sheet
    // without a centre asks for no clipping, since there is no window to clip to yet.
    if (m_sheet->F_isCentreSet())
    {
        const double r = m_sheet->F_getResolution();
        request.clipSet = true;
        request.clipXmin = m_sheet->F_getCentreEasting() - r * width() / 2.0;
        request.clipXmax = m_sheet->F_getCentreEasting() + r * width() / 2.0;
        request.clipYmin = m_sheet->F_getCentreNorthing() - r * height() / 2.0;
        request.clipYmax = m_sheet->F_getCentreNorthing() + r * height() / 2.0;
    }
    request.automaticUtm = m_sheet->F_isAutomaticProjection();
    // Shares the object rather than copying it, so the view and its queries look at the same
    // automatic reference under its lock.
    request.utm = m_utm;
    if (Business_Project::CProject* project = m_document->F_getProject())
        if (const Business_Positioning::CSpatialReference* reference = project->F_getSpatialReference())
            request.projectReference = *reference;
    auto* query = new CBaseViewPlanDataQuery(m_document->F_getQdfFileCache(), this, *track->F_getDataFile(),
                                             std::move(request));
    m_document->F_getQueryManager().F_getLoaderThread().P_addQuery(query);
    P_notifyQueries();
    m_activeQueries.push_back(query);
}

// Loads the visible part of each drawn layer afresh. The present graphics stay on screen
// meanwhile, because P_onQueryLoaded clears one only when its new result arrives.
void CBaseViewPlan::P_restartQueries()
{
    while (!m_activeQueries.empty())
        P_cancelQuery(m_activeQueries.front());
    if (!m_sheet)
        return;
    for (const auto& layer : m_sheet->F_getLayers())
        if (dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer.get()) && m_layerMap.count(layer.get()))
            P_startLayerQuery(layer.get());
}

// Drops both lists for good, unlike P_cancelQuery, which waits for the loader's report. Used where
// the view or its sheet is about to go, and no report may reach the view afterwards.
void CBaseViewPlan::P_withdrawAllQueries()
{
    bool removed = false;
    for (std::vector<CBaseViewPlanDataQuery*>* list : {&m_activeQueries, &m_obsoleteQueries})
    {
        for (CBaseViewPlanDataQuery* query : *list)
        {
            // A completion delivered later finds a query that no longer knows the view.
            query->P_setClient(nullptr);
            // When the loader answers true the query isn't deleted here; otherwise the view still
            // owns it and deletes it.
            if (m_document && m_document->F_getQueryManager().F_getLoaderThread().F_removeQuery(query))
                removed = true;
            else
                delete query;
        }
        list->clear();
    }
    if (removed)
        P_notifyQueries();
}

// Takes ownership of the query, so each way out deletes it. An active result replaces the layer's
// graphic, may give the sheet its first view, and finishes what was waiting for data: the
// transformations and a requested "view all".
void CBaseViewPlan::P_onQueryLoaded(CBaseViewPlanDataQuery* query)
{
    std::unique_ptr<CBaseViewPlanDataQuery> owned(query);
    const auto active = std::find(m_activeQueries.begin(), m_activeQueries.end(), query);
    if (active == m_activeQueries.end())
    {
        // Superseded: nothing of it is drawn.
        m_obsoleteQueries.erase(std::remove(m_obsoleteQueries.begin(), m_obsoleteQueries.end(), query),
                                m_obsoleteQueries.end());
        return;
    }
    m_activeQueries.erase(active);
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    const bool hasExtent = query->F_getExtent(xmin, ymin, xmax, ymax);
    if (CG3DPlanLayerQdfTrack* graphic = F_getGraphic(query->F_getLayer()))
    {
        // The old lines go first, in the context that holds their display lists. This happens even
        // when the result has no chunk, so a layer with nothing in the window ends up empty.
        P_withContext([&] { graphic->P_clear(); });
        while (std::unique_ptr<_S_trackChunk> chunk = query->F_popChunk())
        {
            if (chunk->count > 0)
            {
                // Shifts the points first, because this call may be the one that sets the origin.
                // The chunk's bounds must then move by the same origin, or they would no longer
                // enclose its points.
                P_applyOriginToPoints(chunk->x, chunk->y, chunk->count);
                chunk->xmin -= m_originX;
                chunk->xmax -= m_originX;
                chunk->ymin -= m_originY;
                chunk->ymax -= m_originY;
            }
            graphic->P_addChunk(std::move(chunk));
        }
        // The extent stays in absolute coordinates, unlike the chunks, since F_frameExtent
        // computes the sheet's centre from it.
        graphic->P_setExtent(hasExtent, xmin, ymin, xmax, ymax);
        // New points don't know the current time yet; without this the cursor would be missing
        // until the time next changes.
        if (m_document && m_document->F_getCurrentTime().F_isUsable())
            graphic->P_setTime(m_document->F_getCurrentTime().F_getElapsedTime().F_getTicks());
        m_window.update();
    }
    // Framed whole, as "view all" does: from its width alone, a track taller than wide would
    // leave the window at the top and bottom, and one of any shape would run under the scale bar.
    if (m_sheet && !m_sheet->F_isCentreSet() && hasExtent && xmin < xmax && ymin < ymax && width() > 0 &&
        m_document)
        F_frameExtent(xmin, ymin, xmax, ymax);
    owned.reset();
    if (m_referencePending)
    {
        P_updateTransformations();
        m_referencePending = false;
    }
    if (m_fitAfterResult)
    {
        // Cleared before framing, so that loads which follow from the new view don't frame it
        // again.
        m_fitAfterResult = false;
        P_viewAll();
    }
}

// The query may be on either list, according to whether the view retired it or it was cancelled
// elsewhere. It is deleted here in both cases and must not be used by the caller afterwards.
void CBaseViewPlan::P_onQueryCanceled(CBaseViewPlanDataQuery* query)
{
    m_activeQueries.erase(std::remove(m_activeQueries.begin(), m_activeQueries.end(), query),
                          m_activeQueries.end());
    m_obsoleteQueries.erase(std::remove(m_obsoleteQueries.begin(), m_obsoleteQueries.end(), query),
                            m_obsoleteQueries.end());
    delete query;
    m_window.update();
}

// Takes absolute projected coordinates and gives degrees. It fails when there is no
// transformation, when the point can't be transformed and when the result isn't finite; callers
// must not use the outputs then.
bool CBaseViewPlan::F_toGeographic(double x, double y, double& longitude, double& latitude) const
{
    if (!m_toGeographic)
        return false;
    double px = x;
    double py = y;
    int success = 0;
    if (!m_toGeographic->Transform(1, &px, &py, nullptr, nullptr, &success) || !success)
        return false;
    longitude = px;
    latitude = py;
    return std::isfinite(px) && std::isfinite(py);
}

// Gives scene coordinates, relative to the origin, because the window's extent is. Callers that
// need absolute ones add the origin themselves.
bool CBaseViewPlan::F_pixelToWorld(const QPoint& point, double& x, double& y) const
{
    const CBaseViewPlanOpenGlWnd::S_extent& extent = m_window.F_getExtent();
    const int w = m_window.width();
    const int h = m_window.height();
    if (!extent.valid || w <= 0 || h <= 0)
        return false;
    x = extent.xmin + (extent.xmax - extent.xmin) * point.x() / w;
    // Qt counts y downwards, the map upwards. In a window 400 high that shows 0 to 800, pixel row
    // 100 lies at 800 * 300 / 400 = 600.
    y = extent.ymin + (extent.ymax - extent.ymin) * (h - point.y()) / h;
    return true;
}

// The first position to come through becomes the origin and turns into (0, 0). Small numbers
// matter because GL commonly works in single precision, where neighbouring values near 5 000 000
// are 0.5 apart.
void CBaseViewPlan::P_applyOrigin(double& x, double& y)
{
    if (!m_originSet)
    {
        m_originX = x;
        m_originY = y;
        m_originSet = true;
    }
    x -= m_originX;
    y -= m_originY;
}

// Does the same for a chunk: with no origin set, its first point becomes the origin. Both vectors
// must hold at least count values, and values beyond count stay unshifted. An empty chunk must not
// touch x[0], hence the early return.
void CBaseViewPlan::P_applyOriginToPoints(std::vector<double>& x, std::vector<double>& y, std::size_t count)
{
    if (count == 0)
        return;
    if (!m_originSet)
    {
        m_originX = x[0];
        m_originY = y[0];
        m_originSet = true;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        x[i] -= m_originX;
        y[i] -= m_originY;
    }
}

// The offset is how far the picture moves, in pixels with y downwards, so the centre goes the
// other way in x. At a resolution of 2, a drag of 100 to the right takes 200 off the easting, and
// one of 100 downwards adds 200 to the northing.
bool CBaseViewPlan::F_panView(int dx, int dy)
{
    if (!m_usable || !m_sheet || !m_sheet->F_isCentreSet() || !m_document)
        return false;
    const double r = m_sheet->F_getResolution();
    return m_document->F_changePlanSheetView(m_sheet, r, m_sheet->F_getCentreEasting() - dx * r,
                                             m_sheet->F_getCentreNorthing() + dy * r);
}

// Zooms so that the map position under the point stays there. With 800 pixels, a resolution of 1
// and a centre at 0, pixel 600 is at 200; a factor of 2 gives -100 to 300, hence a centre of 100
// and a resolution of 0.5, and 200 is still at pixel 600.
void CBaseViewPlan::P_zoomAt(const QPoint& point, double factor)
{
    if (!m_usable || !m_sheet || !m_sheet->F_isCentreSet() || !m_document || factor <= 0.0 || width() <= 0 ||
        height() <= 0)
        return;
    const double r = m_sheet->F_getResolution();
    const double w = width();
    const double h = height();
    const double xmin = m_sheet->F_getCentreEasting() - w * r / 2.0;
    const double xmax = m_sheet->F_getCentreEasting() + w * r / 2.0;
    const double ymin = m_sheet->F_getCentreNorthing() - h * r / 2.0;
    const double ymax = m_sheet->F_getCentreNorthing() + h * r / 2.0;
    const double px = xmin + point.x() * r;
    const double py = ymin + (h - point.y()) * r;
    const double x0 = px - (px - xmin) / factor;
    const double x1 = px + (xmax - px) / factor;
    const double y0 = py - (py - ymin) / factor;
    const double y1 = py + (ymax - py) / factor;
    // One resolution serves both axes: width and height are divided by the same factor, so the
    // width alone gives it.
    m_document->F_changePlanSheetView(m_sheet, (x1 - x0) / w, (x0 + x1) / 2.0, (y0 + y1) / 2.0);
}

// Joins the extents of the graphics that have one. When none has, it answers false and leaves the
// outputs as they were.
bool CBaseViewPlan::F_getDataExtent(double& xmin, double& ymin, double& xmax, double& ymax) const
{
    bool found = false;
    for (const auto& [layer, graphic] : m_layerMap)
    {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!graphic->F_getExtent(x0, y0, x1, y1))
            continue;
        if (!found)
        {
            xmin = x0;
            ymin = y0;
            xmax = x1;
            ymax = y1;
            found = true;
            continue;
        }
        xmin = std::min(xmin, x0);
        ymin = std::min(ymin, y0);
        xmax = std::max(xmax, x1);
        ymax = std::max(ymax, y1);
    }
    return found;
}

// Gives the heights at the top and bottom that framing keeps free of data. With a content height
// of 30 and a line height of 15, top is 60 and bottom 37; an overlay that isn't placed takes
// nothing.
void CBaseViewPlan::P_getOverlayBands(int& top, int& bottom) const
{
    // The position panel hangs from the top (26 pixels below its lower edge), the scale bar stands
    // 10 pixels above the bottom with its 8-pixel bar under its text.
    top = m_sheet && m_sheet->F_getPositionPanelPlacement() != Business_Plan::E_panelNone
              ? m_panel->m_contentHeight + 26 + 4
              : 0;
    bottom = m_sheet && m_sheet->F_getScalePlacement() != Business_Plan::E_panelNone
                 ? 10 + 8 + m_panel->m_lineHeight + 4
                 : 0;
    // A window too low for both keeps them out of the reckoning rather than framing on nothing.
    if (height() - top - bottom < height() / 2)
        top = bottom = 0;
}

bool CBaseViewPlan::F_frameExtent(double xmin, double ymin, double xmax, double ymax)
{
    if (!m_sheet || !m_document || width() <= 0 || height() <= 0)
        return false;
    int top = 0;
    int bottom = 0;
    P_getOverlayBands(top, bottom);
    // Five per cent of margin, and the coarser of the two resolutions so that both directions fit.
    // For 1000 by 2000 units in 800 by 600 pixels with bands of 60 and 37, rx is 1.31 and ry is
    // 2100 / 503 = 4.17, so 4.17 is used. The centre then moves north by 11.5 pixels, about 48
    // units, which puts the data lower, clear of the panel.
    const double rx = std::fabs(xmax - xmin) * 1.05 / width();
    const double ry = std::fabs(ymax - ymin) * 1.05 / (height() - top - bottom);
    const double resolution = std::max(rx, ry);
    // The extent's middle at the middle of the band between the panel and the scale bar.
    const double cy = (ymin + ymax) / 2.0 - (bottom - top) / 2.0 * resolution;
    return m_document->F_changePlanSheetView(m_sheet, resolution, (xmin + xmax) / 2.0, cy);
}

void CBaseViewPlan::P_viewAll()
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (!m_usable || !F_getDataExtent(xmin, ymin, xmax, ymax))
        return;
    F_frameExtent(xmin, ymin, xmax, ymax);
}

// Answers false for a layer that has no graphic or no loaded extent, as well as when the sheet's
// view can't be changed.
bool CBaseViewPlan::F_zoomToLayer(const Business_Plan::CPlanLayer* layer)
{
    const CG3DPlanLayerQdfTrack* graphic = F_getGraphic(layer);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (!graphic || !m_usable || !graphic->F_getExtent(xmin, ymin, xmax, ymax))
        return false;
    return F_frameExtent(xmin, ymin, xmax, ymax);
}

void CBaseViewPlan::P_onSheetViewChanged()
{
    P_applySheetView();
    // Every query depends on the visible window and the resolution.
    P_restartQueries();
}

void CBaseViewPlan::P_finishPan(const QPoint& offset, bool cancel)
{
    // Interaction ends before the view is changed, so the next frame is drawn without it.
    m_window.m_interaction = false;
    m_window.update();
    // A completed pan is written to the sheet. A cancelled one changes nothing there, so the
    // window is simply fitted to the sheet's view again.
    if (!cancel)
        F_panView(offset.x(), offset.y());
    else
        P_applySheetView();
}

// Takes absolute coordinates. A WGS84 panel falls back to the projected form when the point can't
// be transformed, so the user still gets a position.
void CBaseViewPlan::P_setPanelPosition(double x, double y)
{
    const Business_Project::CAdaptorLibrary& adaptors = F_getAdaptors();
    double longitude = 0.0;
    double latitude = 0.0;
    const bool projected = m_sheet && m_sheet->F_getPositionType() == Business_Plan::E_positionProjected;
    bool changed = false;
    if (projected || !F_toGeographic(x, y, longitude, latitude))
    {
        Business_Positioning::CSpatialReference copy;
        const Business_Positioning::CSpatialReference* reference = F_getReferenceInUse(copy);
        const std::string label = (reference ? reference->F_getName() : std::string()) + ": ";
        int w = 0;
        int h = 0;
        m_formatter->P_measure(label, w, h);
        // The order is northing, then easting, hence y before x. The label's width is enlarged by
        // 30 per cent to leave a gap before the first column: 100 pixels become 130.
        changed = m_panel->F_setProjectedPosition(
            *adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_projectedCoordinates), y, x, label,
            static_cast<int>(1.3 * w));
    }
    else
        changed = m_panel->F_setGeographicPosition(
            adaptors.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor(),
            adaptors.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor(), latitude, longitude);
    if (changed)
        m_window.update();
}

void CBaseViewPlan::P_showPointerPosition(double x, double y)
{
    // While the panel follows the time cursor, P_drawScene writes the position, and the pointer
    // must not overwrite it.
    if (m_timeCursorPositionShown || !m_usable)
        return;
    P_setPanelPosition(x, y);
}

// Takes absolute coordinates and gives the distance and the azimuth in degrees clockwise from
// north. When either end can't be transformed, it measures in the plane of the projection instead.
void CBaseViewPlan::P_measureBetween(double x0, double y0, double x1, double y1, double& distance,
                                     double& azimuth) const
{
    double lon0 = 0, lat0 = 0, lon1 = 0, lat1 = 0;
    if (F_toGeographic(x0, y0, lon0, lat0) && F_toGeographic(x1, y1, lon1, lat1))
    {
        // On the ellipsoid: projected metres are not ground metres away from the projection's
        // standard lines (Mercator stretches them by 1/cos(latitude)).
        double azimuth2 = 0.0;
        GeographicLib::Geodesic::WGS84().Inverse(lat0, lon0, lat1, lon1, distance, azimuth, azimuth2);
        // Coincident points have no direction; zero keeps the panel from showing an arbitrary one.
        if (distance == 0.0)
            azimuth = 0.0;
    }
    else
    {
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        distance = std::sqrt(dx * dx + dy * dy);
        // atan2 counts anticlockwise from east, so it is taken from 90: due east gives 90 and due
        // north 0.
        azimuth = 90.0 - std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    }
    // Brings the azimuth into the range above -90 up to 270. South-west comes from the geodesic as
    // -135 and becomes 225; due west, -90, becomes 270.
    if (azimuth <= -90.0)
        azimuth += 360.0;
    if (azimuth > 270.0)
        azimuth -= 360.0;
}

// Begins a new measure at the pointed place and replaces an earlier one. The line on screen is
// kept in scene coordinates, but the start of the segment is kept in absolute ones, because
// P_measureBetween needs those for the transformation.
void CBaseViewPlan::P_startMeasure(const QPoint& point)
{
    double x = 0.0;
    double y = 0.0;
    if (!m_usable || !m_sheet || !F_pixelToWorld(point, x, y))
        return;
    m_measure = std::make_unique<Presentation_Graphics3D::CG3DMesure>();
    // Two equal points: the first is fixed, the last follows the pointer. P_moveMeasure relies on
    // there being a last point to overwrite.
    m_measure->m_points = {{x, y}, {x, y}};
    m_measure->m_centreX = x;
    m_measure->m_centreY = y;
    m_measure->m_radius = 0.0;
    m_measure->m_lineColour = m_measureLine;
    m_measure->m_circleColour = m_measureDisk;
    m_panel->m_measureShown = true;
    m_panel->m_contentHeight = m_panel->m_lineHeight * m_panel->F_getLineCount();
    P_layoutPanel();
    m_measureOriginX = x + (m_originSet ? m_originX : 0.0);
    m_measureOriginY = y + (m_originSet ? m_originY : 0.0);
    m_measureCumulative = 0.0;
    m_measureTotal = m_measureSegment = m_measureBearing = 0.0;
    const Business_Project::CAdaptorLibrary& adaptors = F_getAdaptors();
    // Replaces the text of an earlier measure, which the panel would otherwise show until the
    // first move.
    m_panel->F_setMeasure(*adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance),
                          *adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_genericAngle), 0.0, 0.0,
                          0.0);
    m_window.update();
}

void CBaseViewPlan::P_moveMeasure(const QPoint& point)
{
    double x = 0.0;
    double y = 0.0;
    if (!m_measure || !F_pixelToWorld(point, x, y))
        return;
    m_measure->m_points.back() = {x, y};
    // The radius is in scene units, as the disc is drawn, so it can differ from the ground
    // distance written in the panel.
    m_measure->m_radius = std::hypot(x - m_measure->m_centreX, y - m_measure->m_centreY);
    const double ax = x + (m_originSet ? m_originX : 0.0);
    const double ay = y + (m_originSet ? m_originY : 0.0);
    P_measureBetween(m_measureOriginX, m_measureOriginY, ax, ay, m_measureSegment, m_measureBearing);
    // The total is a preview: the running segment is added to the finished ones without changing
    // m_measureCumulative, so repeated moves don't add up.
    m_measureTotal = m_measureCumulative + m_measureSegment;
    const Business_Project::CAdaptorLibrary& adaptors = F_getAdaptors();
    m_panel->F_setMeasure(*adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance),
                          *adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_genericAngle),
                          m_measureTotal, m_measureSegment, m_measureBearing);
    m_window.update();
}

void CBaseViewPlan::P_addMeasureVertex(const QPoint& point)
{
    double x = 0.0;
    double y = 0.0;
    if (!m_measure || !F_pixelToWorld(point, x, y))
        return;
    // The moving end becomes a fixed vertex, and a copy of it becomes the new moving end. The disc
    // restarts there with no radius.
    m_measure->m_points.back() = {x, y};
    m_measure->m_points.emplace_back(x, y);
    m_measure->m_centreX = x;
    m_measure->m_centreY = y;
    m_measure->m_radius = 0.0;
    const double ax = x + (m_originSet ? m_originX : 0.0);
    const double ay = y + (m_originSet ? m_originY : 0.0);
    double segment = 0.0;
    double bearing = 0.0;
    // The segment is measured before m_measureOriginX and m_measureOriginY move to the new vertex.
    // After segments of 100 and 50 the cumulative length is 150, and the panel shows 150 with a
    // zero segment and bearing.
    P_measureBetween(m_measureOriginX, m_measureOriginY, ax, ay, segment, bearing);
    m_measureCumulative += segment;
    m_measureOriginX = ax;
    m_measureOriginY = ay;
    m_measureTotal = m_measureCumulative;
    m_measureSegment = 0.0;
    m_measureBearing = 0.0;
    const Business_Project::CAdaptorLibrary& adaptors = F_getAdaptors();
    m_panel->F_setMeasure(*adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance),
                          *adaptors.F_getAdaptor(Business_Project::CAdaptorLibrary::E_genericAngle),
                          m_measureCumulative, 0.0, 0.0);
    m_window.update();
}

void CBaseViewPlan::P_endMeasureDrag()
{
    // Just the disc disappears; the line and the figures stay until P_clearMeasure or a new
    // measure.
    if (m_measure)
        m_measure->m_circleShown = false;
    m_window.update();
}

void CBaseViewPlan::P_clearMeasure()
{
    m_measure.reset();
    m_panel->m_measureShown = false;
    m_panel->m_contentHeight = m_panel->m_lineHeight * m_panel->F_getLineCount();
    P_layoutPanel();
    m_window.update();
}

// Draws in two passes: the visible tracks in scene coordinates, then a marker of fixed pixel size
// on each track that has a cursor. Markers come last so that no track covers them.
void CBaseViewPlan::P_drawScene(Tools_Graphics3D::CG3DRenderingContext& context)
{
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    std::vector<CG3DPlanLayerQdfTrack*> drawn;
    for (CG3DPlanLayerQdfTrack* graphic : m_drawOrder)
    {
        if (!graphic->F_getLayer() || !graphic->F_getLayer()->F_isVisible())
            continue;
        graphic->P_setInteraction(m_window.m_interaction);
        graphic->P_draw(context);
        drawn.push_back(graphic);
    }
    if (drawn.empty())
        return;
    S_glProjection projection;
    // Captured while the scene's matrices are still in place. The pixel overlay opened below is
    // for window coordinates, and the cursor positions could not be converted with its matrices.
    projection.P_capture(gl);
    bool changed = false;
    {
        CGlPixelOverlay overlay(gl);
        gl.glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
        gl.glDisable(GL_LINE_STIPPLE);
        gl.glLineWidth(1.0f);
        gl.glColor3ub(196, 64, 64);
        const double s = m_timeCursorSize;
        for (CG3DPlanLayerQdfTrack* graphic : drawn)
        {
            if (!graphic->F_hasCursor())
                continue;
            double px = 0.0;
            double py = 0.0;
            if (projection.F_toWindow(graphic->F_getCursorX(), graphic->F_getCursorY(), px, py))
            {
                gl.glBegin(GL_LINE_LOOP);
                gl.glVertex2d(px - s, py - s);
                gl.glVertex2d(px + s, py - s);
                gl.glVertex2d(px + s, py + s);
                gl.glVertex2d(px - s, py + s);
                gl.glEnd();
                gl.glBegin(GL_LINES);
                gl.glVertex2d(px - s, py);
                gl.glVertex2d(px + s, py);
                gl.glVertex2d(px, py - s);
                gl.glVertex2d(px, py + s);
                gl.glEnd();
            }
            if (m_distanceTravelledShown)
                changed |= m_panel->F_setDistanceTravelled(
                    *F_getAdaptors().F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance),
                    graphic->F_getDistanceTravelled());
            // The cursor is in scene coordinates, so the origin is added back for the panel.
            if (m_timeCursorPositionShown && m_usable)
                P_setPanelPosition(graphic->F_getCursorX() + m_originX, graphic->F_getCursorY() + m_originY);
        }
        gl.glPopAttrib();
    }
    if (changed)
        m_window.update();
}

// Works out the bar for the present window, and answers false when the sheet has none placed, has
// no centre, or the window is too small. The width limit of 320 matches the target length, which
// is never under 300 pixels.
bool CBaseViewPlan::F_getScaleBar(Presentation_Graphics3D::S_scaleBar& bar) const
{
    const CBaseViewPlanOpenGlWnd::S_extent& extent = m_window.F_getExtent();
    const int w = m_window.width();
    const int h = m_window.height();
    if (!m_sheet || m_sheet->F_getScalePlacement() == Business_Plan::E_panelNone ||
        !m_sheet->F_isCentreSet() || !extent.valid || !(extent.xmax > extent.xmin) || w <= 320 || h <= 50)
        return false;
    // Projected metres are ground metres only on the projection's standard lines (Mercator
    // stretches them by 1/cos(latitude)): the bar takes the ground distance across its own length
    // at the window's centre, as the measure tool would give it there.
    const double span = extent.xmax - extent.xmin;
    // Half the target length in map units. For 1000 pixels that show 10000 units the target is 300
    // pixels, or 3000 units, and half is 1500.
    const double half = std::max(w / 5.0, 300.0) * span / w / 2.0;
    const double cx = (extent.xmin + extent.xmax) / 2.0 + (m_originSet ? m_originX : 0.0);
    const double cy = (extent.ymin + extent.ymax) / 2.0 + (m_originSet ? m_originY : 0.0);
    double ground = 0.0;
    double azimuth = 0.0;
    P_measureBetween(cx - half, cy, cx + half, cy, ground, azimuth);
    // Scales the span by ground over map distance. Where 3000 map units cover 1500 metres, a span
    // of 10000 becomes 5000. If no ground distance can be had, the map span is used as it is.
    const double groundSpan = ground > 0.0 && std::isfinite(ground) ? span * ground / (2.0 * half) : span;
    return Presentation_Graphics3D::F_computeScaleBar(groundSpan, w, bar);
}

void CBaseViewPlan::P_drawOverlay(Tools_Graphics3D::CG3DRenderingContext& context)
{
    // The measure goes before the panel and the scale bar, which therefore stay readable on top of
    // it.
    if (m_measure)
        m_measure->P_draw(context);
    // The panel shows once it has a position to tell (the pointer's or the cursor's), never as an
    // empty box over the track.
    if (m_sheet && m_sheet->F_getPositionPanelPlacement() != Business_Plan::E_panelNone &&
        (!m_panel->m_firstColumn.empty() || m_panel->m_measureShown || m_panel->m_distanceShown))
        m_panel->P_draw(context);
    const int w = m_window.width();
    Presentation_Graphics3D::S_scaleBar bar;
    if (F_getScaleBar(bar))
    {
        Presentation_Graphics3D::CG3DMapScale scale(m_formatter.get(), bar.pixels, bar.value, bar.unit);
        // The far label is centred on the bar's end, so the right placement leaves 20 pixels
        // beyond the bar for the half that sticks out.
        scale.m_x = m_sheet->F_getScalePlacement() == Business_Plan::E_panelLeft ? 10 : w - bar.pixels - 20;
        scale.m_y = 10;
        scale.m_firstColour = m_scaleWhite;
        scale.m_secondColour = m_scaleBlack;
        scale.m_textColour = m_scaleText;
        scale.P_draw(context);
    }
}

// The pointer must be a CPlanLayer passed as void. The grid is given only for a layer of this
// view's sheet, because the hints reach each view connected to the document.
CBaseViewPlanGridControl* CBaseViewPlan::F_getLayerGrid(const void* layer) const
{
    const auto* planLayer = static_cast<const Business_Plan::CPlanLayer*>(layer);
    if (!m_layerPanel || !m_sheet || !planLayer || planLayer->F_getOwner() != m_sheet)
        return nullptr;
    return m_layerPanel->F_getGrid(this);
}

// Carries out the document's hints. What the object points to depends on the hint, and the casts
// from void can't check it: the sender must pass exactly the type that the case names.
void CBaseViewPlan::P_onUpdate(int hint, const void* object)
{
    using enum Application_Base::E_updateHint;
    switch (hint)
    {
    case E_hintRebuild:
        P_rebuild();
        break;
    case E_hintDataFileAboutToBeRemoved:
        if (m_layerPanel)
            m_layerPanel->P_removeDataFileItems(
                static_cast<const Business_Processing::CQdfDataFile*>(object));
        if (m_sheet)
            for (const auto& layer : m_sheet->F_getLayers())
                if (auto* track = dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer.get());
                    track && track->F_getDataFile() == object)
                {
                    // The load is retired before the graphic goes, so a result that still arrives
                    // counts as superseded. The layer itself stays on the sheet and still names
                    // the file at this moment.
                    P_retireLayerQueries(track);
                    P_removeLayerGraphic(track);
                }
        m_window.update();
        break;
    case E_hintDataFileReloaded:
    case E_hintDataFilePath:
        // A file read again (back at its place, given a new one, grown) is drawn again by its layers.
        if (m_sheet)
            for (const auto& layer : m_sheet->F_getLayers())
                if (auto* track = dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer.get());
                    track && track->F_getDataFile() == object && m_layerMap.count(layer.get()))
                    P_startLayerQuery(layer.get());
        break;
    case E_hintDataFileTimeOffset:
    case E_hintChannelTimeOffset:
    case E_hintUtcOriginFound:
    case E_hintTimeReference:
        P_restartQueries();
        break;
    case E_hintPlanSheetAboutToBeRemoved:
        if (object == m_sheet)
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            // Queries hold the sheet's layers, so they are withdrawn while those still exist. The
            // sheet pointer is cleared next, which makes P_rebuild empty the view and hide the
            // window.
            P_withdrawAllQueries();
            if (m_layerPanel)
                m_layerPanel->P_removeLayerGrid(this);
            m_sheet = nullptr;
            P_rebuild();
        }
        break;
    case E_hintPlanLayerOrder:
        if (CBaseViewPlanGridControl* grid = F_getLayerGrid(object))
            grid->P_moveLayerItem(static_cast<const Business_Plan::CPlanLayer*>(object));
        if (m_sheet && m_usable)
        {
            // Just the order is taken from the sheet again; the graphics and their loaded points
            // are reused, so no query is needed.
            m_drawOrder.clear();
            for (const auto& layer : m_sheet->F_getLayers())
                if (CG3DPlanLayerQdfTrack* graphic = F_getGraphic(layer.get()))
                    m_drawOrder.push_back(graphic);
        }
        m_window.update();
        break;
    case E_hintPlanLayerAdded:
    {
        const auto* layer = static_cast<const Business_Plan::CPlanLayer*>(object);
        if (CBaseViewPlanGridControl* grid = F_getLayerGrid(object))
            grid->P_addLayerItem(const_cast<Business_Plan::CPlanLayer*>(layer));
        // An unusable view skips this, since P_rebuild adds the sheet's layers once the view
        // becomes usable.
        if (m_usable && layer && layer->F_getOwner() == m_sheet)
            P_addLayer(const_cast<Business_Plan::CPlanLayer*>(layer));
        break;
    }
    case E_hintPlanLayer:
        if (CBaseViewPlanGridControl* grid = F_getLayerGrid(object))
            grid->P_refreshLayerItem(static_cast<const Business_Plan::CPlanLayer*>(object));
        // A change of style works on the points already loaded. It runs in the context because the
        // display lists may have to be renewed.
        if (CG3DPlanLayerQdfTrack* graphic =
                F_getGraphic(static_cast<const Business_Plan::CPlanLayer*>(object)))
            P_withContext([&] { graphic->P_updateStyle(); });
        m_window.update();
        break;
    case E_hintPlanLayerAboutToBeRemoved:
    {
        const auto* layer = static_cast<const Business_Plan::CPlanLayer*>(object);
        if (CBaseViewPlanGridControl* grid = F_getLayerGrid(object))
            grid->P_removeLayerItem(layer);
        // The layer is still alive here, which the lookups by its pointer depend on; afterwards
        // neither a query nor a graphic of it is active in the view.
        P_retireLayerQueries(layer);
        P_removeLayerGraphic(layer);
        m_window.update();
        break;
    }
    case E_hintPlanSheetTimeScale:
        if (object == m_sheet)
            P_restartQueries();
        break;
    case E_hintPlanSheetPlacement:
    case E_hintPlanSheetPosition:
        if (object == m_sheet)
        {
            P_sizePanel();
            P_layoutPanel();
            m_window.update();
        }
        break;
    case E_hintPlanSheetView:
        if (object == m_sheet && m_sheet)
        {
            if (m_sheet->F_isAutomaticProjection() != m_builtAutomaticUtm)
            {
                // The projection itself changed: everything is drawn anew and framed on the data.
                m_fitAfterResult = true;
                P_rebuild();
            }
            else
                P_onSheetViewChanged();
        }
        break;
    case E_hintTimeCursor:
    {
        if (!m_document)
            break;
        const Business_Processing::CProcessingTime& time = m_document->F_getCurrentTime();
        // The lowest int64 stands for no usable time, so that the graphics are also told when the
        // cursor goes away.
        const int64_t ticks =
            time.F_isUsable() ? time.F_getElapsedTime().F_getTicks() : std::numeric_limits<int64_t>::min();
        for (CG3DPlanLayerQdfTrack* graphic : m_drawOrder)
            graphic->P_setTime(ticks);
        m_window.update();
        break;
    }
    case E_hintSpatialReference:
        m_fitAfterResult = true;
        P_rebuild();
        break;
    case E_hintDistanceOrigin:
        // Hidden tracks keep their former distance origin, as just the visible ones are given the
        // new one.
        if (const auto* time = static_cast<const Business_Processing::CProcessingTime*>(object);
            time && time->F_isUsable())
            for (CG3DPlanLayerQdfTrack* graphic : m_drawOrder)
                if (graphic->F_getLayer() && graphic->F_getLayer()->F_isVisible())
                    graphic->P_setDistanceOrigin(time->F_getElapsedTime().F_getTicks());
        m_window.update();
        break;
    default:
        break;
    }
}

// Menu and mini tool bar both ask here. A command that isn't named counts as enabled, so one that
// depends on the view's state needs a case of its own.
bool CBaseViewPlan::F_isCommandEnabled(int command) const
{
    switch (command)
    {
    case E_cmdRefresh:
        return m_usable && m_sheet && !m_sheet->F_getLayers().empty();
    case E_cmdTimeScale:
    case E_cmdCopy:
        return m_sheet && m_usable;
    case E_cmdScaleNone:
    case E_cmdScaleNone + 1:
    case E_cmdScaleRight:
    case E_cmdPositionNone:
    case E_cmdPositionNone + 1:
    case E_cmdPositionRight:
    case E_cmdPositionWgs84:
    case E_cmdPositionProjected:
    case E_cmdAutomaticUtm:
        return m_sheet != nullptr;
    case E_cmdCurrentTool:
        return qobject_cast<const Application_Base::CBaseProjectMainFrame*>(window()) != nullptr &&
               F_getCurrentToolCommand() != 0;
    default:
        // Of the whole range of tool numbers, just navigation and measure exist in this view.
        if (command >= E_cmdToolFirst && command <= E_cmdToolLast)
            return command == CBaseViewPlanOpenGlWnd::E_toolNavigation ||
                   command == CBaseViewPlanOpenGlWnd::E_toolMesure;
        return true;
    }
}

bool CBaseViewPlan::F_isCommandChecked(int command) const
{
    if (command >= E_cmdToolFirst && command <= E_cmdToolLast)
        return m_window.F_getCurrentTool() == command;
    if (!m_sheet)
        return false;
    // Placement commands are numbered in the order of the placement values, so the difference is
    // the placement: E_cmdScaleNone + 1 is the left one. P_onCommand relies on the same order.
    if (command >= E_cmdScaleNone && command <= E_cmdScaleRight)
        return m_sheet->F_getScalePlacement() == command - E_cmdScaleNone;
    if (command >= E_cmdPositionNone && command <= E_cmdPositionRight)
        return m_sheet->F_getPositionPanelPlacement() == command - E_cmdPositionNone;
    switch (command)
    {
    case E_cmdPositionWgs84:
        return m_sheet->F_getPositionType() == Business_Plan::E_positionWgs84;
    case E_cmdPositionProjected:
        return m_sheet->F_getPositionType() == Business_Plan::E_positionProjected;
    case E_cmdAutomaticUtm:
        return m_sheet->F_isAutomaticProjection();
    case E_cmdDistanceTravelled:
        return m_distanceTravelledShown;
    case E_cmdTimeCursorPosition:
        return m_timeCursorPositionShown;
    default:
        return false;
    }
}

// Start and end serve as input and output, and keep their values when the dialog is cancelled.
bool CBaseViewPlan::F_runTimeScaleDialog(Business_Processing::CProcessingTime& start,
                                         Business_Processing::CProcessingTime& end)
{
    Application_Base::CBaseTimeScaleDlg dialog(this, F_getAdaptors().F_getProcessingTimeAdaptor(), false);
    dialog.m_minimum = start;
    dialog.m_maximum = end;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    start = dialog.m_minimum;
    end = dialog.m_maximum;
    return true;
}

// Runs a command from the menu, the mini tool bar or elsewhere. Changes to the sheet go through
// the document, while the distance, cursor and tool switches belong to this view alone.
void CBaseViewPlan::P_onCommand(int command)
{
    const int w = width();
    const int h = height();
    const QPoint centre(w / 2, h / 2);
    const bool viewDefined = m_usable && m_sheet && m_sheet->F_isCentreSet();
    switch (command)
    {
    case E_cmdRefresh:
        P_restartQueries();
        return;
    case E_cmdScrollLeft:
    case E_cmdScrollRight:
        if (viewDefined)
        {
            m_window.setFocus();
            // Scrolling left moves the picture right by a quarter of the width: at 800 pixels the
            // offset is 200, and the centre goes west by 200 pixels' worth.
            F_panView(command == E_cmdScrollLeft ? w / 4 : -w / 4, 0);
        }
        return;
    case E_cmdScrollUp:
    case E_cmdScrollDown:
        if (viewDefined)
            F_panView(0, command == E_cmdScrollUp ? h / 4 : -h / 4);
        return;
    case E_cmdHorizontalZoomIn:
    case E_cmdVerticalZoomIn:
        // The map has one resolution for both axes, so the horizontal and vertical commands do the
        // same. The factor for zooming out is 1 / 1.5, rounded, so one step in and one out come
        // back to almost the same view.
        if (viewDefined)
            P_zoomAt(centre, 1.5);
        return;
    case E_cmdHorizontalZoomOut:
    case E_cmdVerticalZoomOut:
        if (viewDefined)
            P_zoomAt(centre, 0.6666667);
        return;
    case E_cmdTimeScale:
    {
        if (!m_sheet || !m_usable || !m_document)
            return;
        const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
        Business_Processing::CProcessingTime start = period.F_getStart();
        Business_Processing::CProcessingTime end = period.F_getEnd();
        // A period may be open at either end. The dialog is given definite times instead, and they
        // reach the sheet only if the user accepts.
        if (start.F_isUndefined() || !start.F_isValid())
            start = Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(0));
        if (end.F_isUndefined() || !end.F_isValid())
            end = Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(36000000000));
        if (F_runTimeScaleDialog(start, end))
        {
            Business_Processing::CProcessingPeriod changed;
            changed.P_setStart(start);
            changed.P_setEnd(end);
            m_document->P_changePlanSheetTimeScale(m_sheet, changed);
        }
        m_window.setFocus();
        return;
    }
    case E_cmdCopy:
        if (m_sheet && m_usable)
            QApplication::clipboard()->setImage(m_window.grabFramebuffer());
        return;
    case E_cmdViewAll:
        P_viewAll();
        return;
    case E_cmdAutomaticUtm:
        // A user action: the sheet changes and the document is marked modified.
        if (m_sheet && m_document)
            m_document->F_doUserAction(
                std::make_unique<Application_Base_UserActions::CChangePlanSheetAutomaticUtm>(
                    m_document, m_sheet, !m_sheet->F_isAutomaticProjection()));
        return;
    case E_cmdPositionWgs84:
    case E_cmdPositionProjected:
        if (m_sheet && m_document)
            m_document->P_changePlanSheetPosition(m_sheet, command - E_cmdPositionWgs84);
        return;
    case E_cmdDistanceTravelled:
        m_distanceTravelledShown = !m_distanceTravelledShown;
        m_panel->m_distanceShown = m_distanceTravelledShown;
        m_panel->m_contentHeight = m_panel->m_lineHeight * m_panel->F_getLineCount();
        // Sets a zero text to begin with, so the new line isn't empty or out of date before
        // P_drawScene writes the cursor's distance.
        m_panel->F_setDistanceTravelled(
            *F_getAdaptors().F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance), 0.0);
        P_layoutPanel();
        m_window.update();
        return;
    case E_cmdTimeCursorPosition:
        m_timeCursorPositionShown = !m_timeCursorPositionShown;
        m_window.update();
        return;
    default:
        break;
    }
    if (command >= E_cmdScaleNone && command <= E_cmdScaleRight && m_sheet && m_document)
        m_document->P_changePlanSheetScalePlacement(m_sheet, command - E_cmdScaleNone);
    else if (command >= E_cmdPositionNone && command <= E_cmdPositionRight && m_sheet && m_document)
        m_document->P_changePlanSheetPositionPlacement(m_sheet, command - E_cmdPositionNone);
    else if (command >= E_cmdToolFirst && command <= E_cmdToolLast)
    {
        // Leaving the measure tool drops the measure and its panel line. Choosing the same tool
        // again keeps them.
        if (m_window.F_getCurrentTool() == CBaseViewPlanOpenGlWnd::E_toolMesure &&
            command != CBaseViewPlanOpenGlWnd::E_toolMesure)
            P_clearMeasure();
        m_window.setFocus();
        m_window.P_selectTool(command);
        // The frame is told only if the window really took the tool, so its display can't name one
        // that isn't in use.
        if (auto* frame = qobject_cast<Application_Base::CBaseProjectMainFrame*>(window());
            frame && m_window.F_getCurrentTool() == command)
            frame->P_showCurrentTool(command);
    }
}

const std::vector<int>& CBaseViewPlan::F_getMiniToolBarCommands()
{
    // 35019 and 35020 are the time plots' view-all buttons of the ribbon; they do nothing here.
    static const std::vector<int> commands = {
        E_cmdCurrentTool,      35019,         35020,           E_cmdScrollLeft,
        E_cmdScrollRight,      E_cmdScrollUp, E_cmdScrollDown, E_cmdHorizontalZoomIn,
        E_cmdHorizontalZoomOut};
    return commands;
}

QToolBar* CBaseViewPlan::F_createMiniToolBar(QWidget* parent)
{
    static const std::map<int, const char*> texts = {{E_cmdCurrentTool, "Tool"},
                                                     {CBaseViewPlanOpenGlWnd::E_toolNavigation, "Navigation"},
                                                     {CBaseViewPlanOpenGlWnd::E_toolMesure, "Measure"},
                                                     {E_cmdScrollLeft, "Scroll left"},
                                                     {E_cmdScrollRight, "Scroll right"},
                                                     {E_cmdScrollUp, "Scroll up"},
                                                     {E_cmdScrollDown, "Scroll down"},
                                                     {E_cmdHorizontalZoomIn, "Zoom in"},
                                                     {E_cmdHorizontalZoomOut, "Zoom out"}};
    std::vector<Application_Base_Views::S_miniToolBarButton> buttons;
    for (int command : F_getMiniToolBarCommands())
    {
        // The tool button alone carries alternatives to choose from; the others stand for a single
        // command.
        if (command == E_cmdCurrentTool)
            buttons.push_back(
                {command, {CBaseViewPlanOpenGlWnd::E_toolNavigation, CBaseViewPlanOpenGlWnd::E_toolMesure}});
        else
            buttons.push_back({command, {}});
    }
    Application_Base_Views::S_miniToolBarCommands commands;
    // The two foreign numbers are ruled out by name, because F_isCommandEnabled answers true for
    // commands it doesn't know.
    commands.isEnabled = [this](int command)
    { return command != 35019 && command != 35020 && F_isCommandEnabled(command); };
    commands.isCheckable = [](int command) { return command >= E_cmdToolFirst && command <= E_cmdToolLast; };
    commands.isChecked = [this](int command) { return F_isCommandChecked(command); };
    commands.run = [this](int command) { P_onCommand(command); };
    return Application_Base_Views::F_createMiniToolBar(*this, buttons, texts, commands, parent);
}

// Builds the menu anew at each request, so the enabled and checked states are those of the moment.
void CBaseViewPlan::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const auto add = [&](QMenu& into, int command, const char* text)
    {
        QAction* action = into.addAction(QString::fromUtf8(text));
        action->setEnabled(F_isCommandEnabled(command));
        action->setCheckable(true);
        action->setChecked(F_isCommandChecked(command));
        connect(action, &QAction::triggered, this, [this, command] { P_onCommand(command); });
    };
    add(menu, E_cmdRefresh, "&Refresh");
    QMenu* position = menu.addMenu("Position placement");
    add(*position, E_cmdPositionNone, "None");
    add(*position, E_cmdPositionNone + 1, "Left");
    add(*position, E_cmdPositionRight, "Right");
    QMenu* mode = menu.addMenu("Position");
    add(*mode, E_cmdPositionWgs84, "WGS84");
    add(*mode, E_cmdPositionProjected, "Projected");
    QMenu* scale = menu.addMenu("Scale placement");
    add(*scale, E_cmdScaleNone, "None");
    add(*scale, E_cmdScaleNone + 1, "Left");
    add(*scale, E_cmdScaleRight, "Right");
    add(menu, E_cmdTimeScale, "&Time scale");
    add(menu, E_cmdViewAll, "View &all");
    add(menu, E_cmdCopy, "Copy to clipboard");
    add(menu, E_cmdAutomaticUtm, "Use automatic UTM projection");
    add(menu, E_cmdDistanceTravelled, "Distance traveled");
    add(menu, E_cmdTimeCursorPosition, "Time cursor position");
    QPoint at = event->globalPos();
    // From the keyboard the event's position says nothing about the pointer, so the menu opens
    // near the widget's upper left corner.
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = mapToGlobal(QPoint(5, 5));
    // Declared outside the block so that the tool bar lives until the menu has closed.
    std::unique_ptr<QToolBar> mini;
    if (Application_Base_Views::F_hasRibbon(*this))
    {
        mini.reset(F_createMiniToolBar(nullptr));
        Application_Base_Views::P_showAbove(*mini, at);
    }
    menu.exec(at);
}

bool CBaseViewPlan::F_findPair(const void* object, int kind, S_pair& pair)
{
    // An adjacent latitude then longitude in one list of fields, the first one met depth first; a
    // dragged field must be one of the two.
    const auto pairIn = [&](const auto& self, const Business_DataModel::CDataChildren::TChildren& children,
                            const Business_DataModel::CDataMeasureDef* wanted) -> bool
    {
        // The lambda receives itself as its first argument so that it can call itself for nested
        // groups.
        const Business_DataModel::CDataMeasureDef* previous = nullptr;
        for (const auto& child : children)
        {
            const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(child.get());
            if (previous && measure && previous->F_getNature() == c_natureLatitude &&
                measure->F_getNature() == c_natureLongitude &&
                (!wanted || wanted == previous || wanted == measure))
            {
                pair.latitude = previous;
                pair.longitude = measure;
                return true;
            }
            // Null when the child isn't a field, so a group between latitude and longitude breaks
            // the pair. In a list of latitude, longitude and depth, a dragged longitude finds the
            // pair, while a dragged depth finds none.
            previous = measure;
            if (const auto* group = dynamic_cast<const Business_DataModel::CDataGroup*>(child.get());
                group && !wanted && self(self, group->F_getChildren(), nullptr))
                return true;
        }
        return false;
    };
    if (!object)
        return false;
    if (kind == E_dropLayer)
        return pairIn(pairIn, static_cast<const Business_DataModel::CDataLayer*>(object)->F_getChildren(),
                      nullptr);
    if (kind == E_dropGroup)
        return pairIn(pairIn, static_cast<const Business_DataModel::CDataGroup*>(object)->F_getChildren(),
                      nullptr);
    if (kind == E_dropMeasure)
    {
        const auto* measure = static_cast<const Business_DataModel::CDataMeasureDef*>(object);
        // A dragged field is matched with its neighbours in its own group, or directly in the
        // layer when it has no group. Nested groups aren't searched then, because they can't hold
        // the field.
        if (const Business_DataModel::CDataGroup* group = measure->F_getParent())
            return pairIn(pairIn, group->F_getChildren(), measure);
        return measure->F_getLayer() && pairIn(pairIn, measure->F_getLayer()->F_getChildren(), measure);
    }
    return false;
}

std::string CBaseViewPlan::F_getPairRefusal(const S_pair& pair) const
{
    // An empty answer means that the pair can be drawn. These checks come first because the code
    // below uses the sheet and the latitude's layer without testing them again.
    if (!m_sheet || !pair.latitude || !pair.longitude || !pair.latitude->F_getLayer())
        return "The plan view has no sheet to draw on";
    if (!m_usable)
        return "The plan view needs a projected spatial reference for the project";
    // A track counts as already shown when file, channel and both field names agree. The same
    // channel with another pair of fields is accepted.
    const Business_DataModel::CDataLayer& layer = *pair.latitude->F_getLayer();
    for (const auto& existing : m_sheet->F_getLayers())
        if (const auto* track = dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(existing.get()))
            if (track->F_getDataFile() == layer.F_getDataFile() &&
                track->F_getChannel() == layer.F_getName() &&
                track->F_getLatitudeField() == pair.latitude->F_getPacketFieldName() &&
                track->F_getLongitudeField() == pair.longitude->F_getPacketFieldName())
                return "The plan view already shows this track";
    return {};
}

bool CBaseViewPlan::F_canDrop(const QPoint&, const void* object, int kind) const
{
    S_pair pair;
    return F_findPair(object, kind, pair) && F_getPairRefusal(pair).empty();
}

// Answers an empty text exactly when F_canDrop answers true, since both look for the pair and then
// ask F_getPairRefusal.
std::string CBaseViewPlan::F_getDropRefusal(const QPoint&, const void* object, int kind) const
{
    S_pair pair;
    if (!F_findPair(object, kind, pair))
        return kind == E_dropMeasure ? "A track needs a latitude field next to a longitude field"
                                     : "The plan view draws latitude and longitude: this item has neither";
    return F_getPairRefusal(pair);
}

void CBaseViewPlan::P_dragOver(const QPoint&, const void*, int)
{
    // Shows the drop highlight through the clear colour and leaves m_background alone, so
    // P_dragLeave can put the real background back.
    m_window.P_setClearColour(m_background == c_dropHighlight ? c_dropHighlightOther : c_dropHighlight);
}

void CBaseViewPlan::P_dragLeave()
{
    m_window.P_setClearColour(m_background);
}

bool CBaseViewPlan::F_drop(const QPoint&, const void* object, int kind)
{
    S_pair pair;
    // Checked again at the drop itself. An empty refusal also guarantees the sheet and the
    // latitude's layer that are used below.
    if (!F_findPair(object, kind, pair) || !F_getPairRefusal(pair).empty() || !m_document)
        return false;
    // The first track of an empty view is framed whole once it is loaded.
    const bool empty =
        std::none_of(m_sheet->F_getLayers().begin(), m_sheet->F_getLayers().end(),
                     [](const auto& layer)
                     { return dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(layer.get()); });
    // Taken after the count above, which has to look at the sheet before the action adds the new
    // layer.
    const Business_DataModel::CDataLayer& layer = *pair.latitude->F_getLayer();
    m_document->F_doUserAction(std::make_unique<Application_Base_UserActions::CAddPlanLayerQdfTrack>(
        m_document, m_sheet, layer.F_getDataFile(), layer.F_getName(), pair.latitude->F_getPacketFieldName(),
        pair.longitude->F_getPacketFieldName()));
    if (empty)
        m_fitAfterResult = true;
    return true;
}

int CBaseViewPlan::F_getCurrentToolCommand() const
{
    // Zero means that the current tool isn't one of the two the button offers, and
    // F_isCommandEnabled then disables it.
    const int tool = m_window.F_getCurrentTool();
    return tool == CBaseViewPlanOpenGlWnd::E_toolNavigation || tool == CBaseViewPlanOpenGlWnd::E_toolMesure
               ? tool
               : 0;
}

// The field or layer and its kind as the view's own drop operations take them.
std::pair<const void*, int> CBaseViewPlan::F_getDropField(const Business::CBusinessObject* object) const
{
    if (const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(object))
        return {measure, E_dropMeasure};
    if (const auto* group = dynamic_cast<const Business_DataModel::CDataGroup*>(object))
        return {group, E_dropGroup};
    if (const auto* layer = dynamic_cast<const Business_DataModel::CDataLayer*>(object))
        return {layer, E_dropLayer};
    // F_findPair knows no pair for this kind, so such an object is refused at the drop.
    return {object, E_dropOther};
}

} // namespace Application_Base_View_Plan
