/*
 * Keeps the loaded track as a time-ordered list of chunks, draws it and answers where the track is
 * at a given time. P_addChunk pairs the samples with a compiled graphic whose callback,
 * P_drawChunk, emits the lines; P_draw sets the pen state and replays those graphics, then draws
 * markers directly. P_setTime and P_setDistanceOrigin both locate a time through F_findBracket and
 * read values through F_interpolate. The cursor found by one P_setTime is the starting point of
 * the next search, so whatever changes the chunk list must reset it. A new distance origin shows
 * in the distance travelled only from the next P_setTime on.
 */
#include "gui/views/plan_layer_qdf_track.h"

#include "business/views/graphic_styles.h"
#include "business/views/plan_layer_qdf_track.h"
#include "gui/views/plan_gl.h"

#include <QOpenGLFunctions_1_1>

#include <algorithm>
#include <cmath>

namespace Presentation_Graphics3D
{

using Application_Base_View_Plan::_S_trackChunk;

// The layer is not owned and is read again at drawing time, so it must outlive this object. Null
// is accepted: the pattern is then the solid one and P_draw returns at once.
CG3DPlanLayerQdfTrack::CG3DPlanLayerQdfTrack(const Business_Plan::CPlanLayerQdfTrack* layer) : m_layer(layer)
{
    m_stipple = F_stipplePattern(layer ? layer->F_getPen().F_getStyle() : Business_Graphics::E_penSolid);
}

CG3DPlanLayerQdfTrack::~CG3DPlanLayerQdfTrack() = default;

// OpenGL reads the pattern from the lowest bit up, so each line starts with a gap. 0xFF18, for
// example, gives 3 off, 2 on, 3 off, 8 on, before the factor stretches it.
uint16_t CG3DPlanLayerQdfTrack::F_stipplePattern(int32_t penStyle)
{
    switch (penStyle)
    {
    case Business_Graphics::E_penNone:
        return 0;
    case Business_Graphics::E_penDash:
        return 0xF0F0;
    case Business_Graphics::E_penDot:
        return 0xCCCC;
    case Business_Graphics::E_penDashDot:
        return 0xFF18;
    case Business_Graphics::E_penDashDotDot:
        return 0xFCCC;
    default:
        return 0xFFFF;
    }
}

// The stipple is cached, so a changed pen style shows only after this call, whereas P_draw reads
// width and colour from the layer each time. Samples and cursor stay as they are.
void CG3DPlanLayerQdfTrack::P_updateStyle()
{
    m_stipple = F_stipplePattern(m_layer ? m_layer->F_getPen().F_getStyle() : Business_Graphics::E_penSolid);
    // A compiled graphic keeps its list for its life: a new one compiles anew.
    for (S_chunk& chunk : m_chunks)
    {
        auto graphic = std::make_unique<Tools_Graphics3D::CG3DCompiledGraphicDelegate>();
        graphic->m_callback = &CG3DPlanLayerQdfTrack::P_drawChunk;
        graphic->m_data = chunk.chunk.get();
        chunk.graphic = std::move(graphic);
    }
}

void CG3DPlanLayerQdfTrack::P_clear()
{
    m_chunks.clear();
    // The cursor points into a chunk just destroyed, and F_findBracket would dereference it.
    m_cursorChunk = nullptr;
    m_cursorIndex = 0;
    m_cursorLower = 0;
    m_cursorUpper = 0;
}

void CG3DPlanLayerQdfTrack::P_addChunk(std::unique_ptr<_S_trackChunk> chunk)
{
    if (!chunk || chunk->count == 0)
        return;
    S_chunk entry;
    entry.graphic = std::make_unique<Tools_Graphics3D::CG3DCompiledGraphicDelegate>();
    entry.graphic->m_callback = &CG3DPlanLayerQdfTrack::P_drawChunk;
    // Taken before the move below, which empties the parameter. The samples stay at the same heap
    // address when the vector shifts or grows, so this raw pointer holds as long as the entry
    // does.
    entry.graphic->m_data = chunk.get();
    entry.chunk = std::move(chunk);
    // After the last chunk that does not start later.
    const int64_t start = entry.chunk->time.front();
    // With chunks starting at 100 and 200, a new one starting at 150 goes between them, and
    // another starting at 200 goes last.
    const auto position =
        std::upper_bound(m_chunks.begin(), m_chunks.end(), start,
                         [](int64_t t, const S_chunk& c) { return t < c.chunk->time.front(); });
    m_chunks.insert(position, std::move(entry));
    // The cursor index may have moved.
    m_cursorChunk = nullptr;
}

void CG3DPlanLayerQdfTrack::P_setExtent(bool loaded, double xmin, double ymin, double xmax, double ymax)
{
    m_loaded = loaded;
    m_xmin = xmin;
    m_ymin = ymin;
    m_xmax = xmax;
    m_ymax = ymax;
}

bool CG3DPlanLayerQdfTrack::F_getExtent(double& xmin, double& ymin, double& xmax, double& ymax) const
{
    if (!m_loaded)
        return false;
    xmin = m_xmin;
    ymin = m_ymin;
    xmax = m_xmax;
    ymax = m_ymax;
    return true;
}

// Needs ascending times within a chunk. Both ends of a chunk count as inside; a time before, after
// or between chunks returns false and leaves the bracket untouched.
bool CG3DPlanLayerQdfTrack::F_findBracket(int64_t t, S_bracket& bracket) const
{
    const _S_trackChunk* chunk = nullptr;
    std::size_t lower = 0;
    std::size_t upper = 0;
    if (m_cursorChunk && m_cursorChunk->count > 0 && t >= m_cursorChunk->time.front() &&
        t <= m_cursorChunk->time[m_cursorChunk->count - 1])
    {
        // Nearby times start from the previous bracket.
        chunk = m_cursorChunk;
        bracket.chunk = m_cursorIndex;
        lower = 0;
        upper = chunk->count - 1u;
        if (m_cursorLower < chunk->count && m_cursorUpper < chunk->count)
        {
            // The old bracket splits the chunk in three: before it, after it or within it, and
            // only that part is searched.
            if (t < chunk->time[m_cursorLower])
                upper = m_cursorLower;
            else if (t > chunk->time[m_cursorUpper])
                lower = m_cursorUpper;
            else
            {
                lower = m_cursorLower;
                upper = m_cursorUpper;
            }
        }
    }
    else
    {
        // Where chunks share a time, the earliest in the list wins, unless the cursor's chunk
        // already covered it.
        for (std::size_t index = 0; index < m_chunks.size(); ++index)
        {
            const _S_trackChunk& candidate = *m_chunks[index].chunk;
            if (candidate.count > 0 && t >= candidate.time.front() &&
                t <= candidate.time[candidate.count - 1])
            {
                chunk = &candidate;
                bracket.chunk = index;
                lower = 0;
                upper = candidate.count - 1u;
                break;
            }
        }
        if (!chunk)
            return false;
    }
    const std::vector<int64_t>& times = chunk->time;
    const std::size_t count = chunk->count;
    for (;;)
    {
        // Throughout the loop, times[lower] <= t <= times[upper].
        if (upper == lower || upper == lower + 1)
        {
            // A time at either sample is that sample's.
            if (times[lower] == t)
                upper = lower;
            else if (times[upper] == t)
                lower = upper;
            break;
        }
        if (times[lower] == t)
        {
            upper = lower;
            break;
        }
        if (times[upper] == t)
        {
            lower = upper;
            break;
        }
        // The neighbours of both ends are tried before halving, so a small step in time ends
        // quickly. For times 0, 10, 20, 30, 40 and t = 25, no neighbour fits at first, the middle
        // makes lower 2, then the next sample, 30, makes upper 3.
        if (lower < count - 1 && times[lower + 1] >= t)
        {
            upper = lower + 1;
            if (times[upper] == t)
                lower = upper;
        }
        else if (upper >= 1 && times[upper - 1] <= t)
        {
            lower = upper - 1;
            if (times[lower] == t)
                upper = lower;
        }
        else
        {
            const std::size_t middle = (lower + upper) / 2;
            if (times[middle] < t)
                lower = middle;
            else
                upper = middle;
        }
    }
    // The indices are kept in 16 bits, which limits a chunk to 65536 samples.
    bracket.lower = static_cast<uint16_t>(lower);
    bracket.upper = static_cast<uint16_t>(upper);
    return true;
}

// The values must be an array of the bracket's own chunk. With samples 40 at time 1000 and 80 at
// 2000, time 1250 gives 40 + 250 * 40 / 1000 = 50.
double CG3DPlanLayerQdfTrack::F_interpolate(const S_bracket& bracket, int64_t t,
                                            const std::vector<double>& values) const
{
    const _S_trackChunk& chunk = *m_chunks[bracket.chunk].chunk;
    const double low = values[bracket.lower];
    if (bracket.lower == bracket.upper)
        return low;
    const int64_t t0 = chunk.time[bracket.lower];
    const int64_t t1 = chunk.time[bracket.upper];
    if (t1 == t0)
        return low;
    return low + static_cast<double>(t - t0) * (values[bracket.upper] - low) / static_cast<double>(t1 - t0);
}

void CG3DPlanLayerQdfTrack::P_setTime(int64_t t)
{
    S_bracket bracket;
    if (F_findBracket(t, bracket))
    {
        const _S_trackChunk& chunk = *m_chunks[bracket.chunk].chunk;
        m_cursorChunk = &chunk;
        m_cursorIndex = bracket.chunk;
        m_cursorLower = bracket.lower;
        m_cursorUpper = bracket.upper;
        m_cursorX = F_interpolate(bracket, t, chunk.x);
        m_cursorY = F_interpolate(bracket, t, chunk.y);
        // The chunks' distances run on along the whole track: the origin may lie in any chunk.
        m_distanceTravelled = F_interpolate(bracket, t, chunk.distance) - m_distanceOrigin;
        return;
    }
    m_cursorChunk = nullptr;
    m_cursorIndex = 0;
    m_cursorLower = 0;
    m_cursorUpper = 0;
    m_cursorX = 0.0;
    m_cursorY = 0.0;
    m_distanceTravelled = 0.0;
}

void CG3DPlanLayerQdfTrack::P_setDistanceOrigin(int64_t t)
{
    S_bracket bracket;
    // A time outside the track sets the origin to 0, so the chunks' own distances are then
    // reported unchanged.
    m_distanceOrigin =
        F_findBracket(t, bracket) ? F_interpolate(bracket, t, m_chunks[bracket.chunk].chunk->distance) : 0.0;
}

void CG3DPlanLayerQdfTrack::P_drawChunk(Tools_Graphics3D::CG3DRenderingContext& context,
                                        Tools_Graphics3D::CG3DCompiledGraphicDelegate& /*graphic*/,
                                        void* data)
{
    // The list holds the lines only; the layer sets the pen before replaying it.
    const auto* chunk = static_cast<const _S_trackChunk*>(data);
    QOpenGLFunctions_1_1* gl = context.m_gl;
    if (!gl || !chunk || chunk->count < 2)
        return;
    gl->glBegin(GL_LINE_STRIP);
    for (std::size_t i = 0; i < chunk->count; ++i)
    {
        // A segment start breaks the strip, leaving a gap in the line: five samples with a start
        // at index 3 draw 0-1-2 and 3-4. Index 0 is skipped because its strip is already open.
        if (i > 0 && chunk->segmentStart[i])
        {
            gl->glEnd();
            gl->glBegin(GL_LINE_STRIP);
        }
        gl->glVertex2d(chunk->x[i], chunk->y[i]);
    }
    gl->glEnd();
}

void CG3DPlanLayerQdfTrack::P_draw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    QOpenGLFunctions_1_1* gl = context.m_gl;
    if (!gl || !m_layer)
        return;
    const Business_Graphics::CGraphicPen& pen = m_layer->F_getPen();
    if (m_stipple != 0)
    {
        gl->glPushAttrib(GL_HINT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
        gl->glLineWidth(std::max(1.0f, pen.F_getWidth()));
        if (m_stipple != 0xFFFF)
        {
            gl->glEnable(GL_LINE_STIPPLE);
            // The factor follows the pen width so that dashes grow with the line; a width of 0.3
            // rounds to 0 and is raised to 1.
            gl->glLineStipple(std::max(1, F_stippleFactor(pen.F_getWidth())), m_stipple);
        }
        if (!m_interaction)
        {
            gl->glEnable(GL_LINE_SMOOTH);
            gl->glEnable(GL_BLEND);
            gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl->glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        }
        Application_Base_View_Plan::P_glColour(*gl, pen.F_getColour(), 1.0);
        for (S_chunk& chunk : m_chunks)
            chunk.graphic->P_draw(context);
        gl->glPopAttrib();
    }
    // Markers do not depend on the stipple: a pen without a line still shows them.
    if (!m_interaction && m_layer->F_getMarker().F_getStyle() != Business_Graphics::E_markerNone)
        P_drawMarkers(context);
}

// P_draw has already checked the GL functions and the layer, which are used here unchecked.
// Markers are placed in window coordinates, so their size does not follow the map's zoom. A chunk
// of one sample, which has no line, still gets its marker.
void CG3DPlanLayerQdfTrack::P_drawMarkers(Tools_Graphics3D::CG3DRenderingContext& context)
{
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    const Business_Graphics::CGraphicMarker& marker = m_layer->F_getMarker();
    Application_Base_View_Plan::S_glProjection projection;
    projection.P_capture(gl);
    Application_Base_View_Plan::CGlPixelOverlay overlay(gl);
    gl.glPushAttrib(GL_HINT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
                    GL_CURRENT_BIT);
    gl.glEnable(GL_LINE_SMOOTH);
    gl.glEnable(GL_POLYGON_SMOOTH);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.glLineWidth(1.0f);
    const double h = marker.F_getSize() / 2.0;
    const int32_t style = marker.F_getStyle();
    for (const S_chunk& entry : m_chunks)
    {
        const _S_trackChunk& chunk = *entry.chunk;
        for (std::size_t i = 0; i < chunk.count; ++i)
        {
            double px = 0.0;
            double py = 0.0;
            if (!projection.F_toWindow(chunk.x[i], chunk.y[i], px, py))
                continue;
            Application_Base_View_Plan::P_drawMarkerShape(gl, style, px, py, h, marker.F_getFillColour(),
                                                          marker.F_getLineColour());
        }
    }
    gl.glPopAttrib();
}

} // namespace Presentation_Graphics3D
