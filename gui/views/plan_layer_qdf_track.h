#pragma once

#include "gui/framework/graphics3d.h"
#include "gui/views/plan_data_query.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Business_Plan
{
class CPlanLayerQdfTrack;
}

namespace Presentation_Graphics3D
{

// The drawing of one QDF-track layer of a plan view: the loaded track in chunks (each compiled
// into a display list), its markers, and where the track is at a given time: the cursor position
// and the distance travelled since an origin time.
class CG3DPlanLayerQdfTrack : public Tools_Graphics3D::CG3DObject
{
  public:
    // Where a time falls in the track: a chunk and the two samples around the time (one sample
    // when the time is a sample's).
    struct S_bracket
    {
        std::size_t chunk = 0;
        uint16_t lower = 0;
        uint16_t upper = 0;
    };

    explicit CG3DPlanLayerQdfTrack(const Business_Plan::CPlanLayerQdfTrack* layer);
    ~CG3DPlanLayerQdfTrack() override;

    // The GL context of the chunks' display lists must be current for these three.
    void P_draw(Tools_Graphics3D::CG3DRenderingContext& context) override;
    // After a change of pen or marker: every chunk compiles again at its next drawing.
    void P_updateStyle();
    void P_clear();

    // Chunks are kept in time order.
    void P_addChunk(std::unique_ptr<Application_Base_View_Plan::_S_trackChunk> chunk);
    std::size_t F_getChunkCount() const { return m_chunks.size(); }
    const Application_Base_View_Plan::_S_trackChunk& F_getChunk(std::size_t index) const
    {
        return *m_chunks[index].chunk;
    }

    // Navigation mode (a drag of the map): lines only, without smoothing nor markers.
    void P_setInteraction(bool interaction) { m_interaction = interaction; }

    void P_setExtent(bool loaded, double xmin, double ymin, double xmax, double ymax);
    bool F_getExtent(double& xmin, double& ymin, double& xmax, double& ymax) const;

    // Moves the cursor to a processing time (100-ns ticks); no cursor when the track has no point
    // at that time.
    void P_setTime(int64_t time);
    // The distance travelled counts from that time on.
    void P_setDistanceOrigin(int64_t time);
    bool F_hasCursor() const { return m_cursorChunk != nullptr; }
    double F_getCursorX() const { return m_cursorX; }
    double F_getCursorY() const { return m_cursorY; }
    double F_getDistanceTravelled() const { return m_distanceTravelled; }
    double F_getDistanceOrigin() const { return m_distanceOrigin; }

    bool F_findBracket(int64_t time, S_bracket& bracket) const;

    const Business_Plan::CPlanLayerQdfTrack* F_getLayer() const { return m_layer; }
    uint16_t F_getStipplePattern() const { return m_stipple; }
    // The stipple of a pen style: 0 draws no line, 0xFFFF a plain one.
    static uint16_t F_stipplePattern(int32_t penStyle);
    static int F_stippleFactor(float penWidth) { return static_cast<int>(penWidth + 0.5f); }

  private:
    struct S_chunk
    {
        std::unique_ptr<Tools_Graphics3D::CG3DCompiledGraphicDelegate> graphic;
        std::unique_ptr<Application_Base_View_Plan::_S_trackChunk> chunk;
    };
    static void P_drawChunk(Tools_Graphics3D::CG3DRenderingContext& context,
                            Tools_Graphics3D::CG3DCompiledGraphicDelegate& graphic, void* data);
    void P_drawMarkers(Tools_Graphics3D::CG3DRenderingContext& context);
    double F_interpolate(const S_bracket& bracket, int64_t time, const std::vector<double>& values) const;

    const Business_Plan::CPlanLayerQdfTrack* m_layer;
    bool m_loaded = false;
    double m_xmin = 0.0;
    double m_ymin = 0.0;
    double m_xmax = 0.0;
    double m_ymax = 0.0;
    uint16_t m_stipple = 0;
    bool m_interaction = false;
    std::vector<S_chunk> m_chunks;
    const Application_Base_View_Plan::_S_trackChunk* m_cursorChunk = nullptr;
    std::size_t m_cursorIndex = 0;
    uint16_t m_cursorLower = 0;
    uint16_t m_cursorUpper = 0;
    double m_cursorX = 0.0;
    double m_cursorY = 0.0;
    double m_distanceTravelled = 0.0;
    double m_distanceOrigin = 0.0;
};

} // namespace Presentation_Graphics3D
