#pragma once

#include "gui/framework/graphics3d.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}
namespace Application_Base_View_Plan
{
class CG3DTextFormaterBitmap;
}

namespace Presentation_Graphics3D
{

// The panel in a corner of the plan view: a position line, and when shown a measure line and a
// distance-travelled line. Draws in window pixels.
class CG3DMapPositionPanel : public Tools_Graphics3D::CG3DObject
{
  public:
    explicit CG3DMapPositionPanel(const Application_Base_View_Plan::CG3DTextFormaterBitmap* formatter);
    void P_draw(Tools_Graphics3D::CG3DRenderingContext& context) override;

    // Each setter answers whether a text changed. Latitude and longitude in degrees.
    bool F_setGeographicPosition(const Business_UserInterface_Text::CNumericValueAdaptor& latitudeAdaptor,
                                 const Business_UserInterface_Text::CNumericValueAdaptor& longitudeAdaptor,
                                 double latitude, double longitude);
    bool F_setProjectedPosition(const Business_UserInterface_Text::CNumericValueAdaptor& adaptor,
                                double northing, double easting, const std::string& label, int labelWidth);
    bool F_setMeasure(const Business_UserInterface_Text::CNumericValueAdaptor& lengthAdaptor,
                      const Business_UserInterface_Text::CNumericValueAdaptor& angleAdaptor, double total,
                      double segment, double azimuth);
    bool F_setDistanceTravelled(const Business_UserInterface_Text::CNumericValueAdaptor& adaptor,
                                double distance);

    // The number of lines shown.
    int F_getLineCount() const { return 1 + (m_measureShown ? 1 : 0) + (m_distanceShown ? 1 : 0); }

    const Application_Base_View_Plan::CG3DTextFormaterBitmap* m_formatter;
    int32_t m_x = 10;
    int32_t m_y = 10;
    int32_t m_width = 220;
    int32_t m_lineHeight = 15;
    bool m_measureShown = false;
    int32_t m_contentWidth = 220;
    int32_t m_contentHeight = 15;
    uint32_t m_textColour = 0 | (82u << 8) | (146u << 16);
    uint32_t m_backgroundColour = 0xFFFFFF;
    std::string m_firstColumn;
    std::string m_secondColumn;
    std::string m_measureText;
    std::string m_distanceText;
    std::string m_prefix;
    int32_t m_prefixWidth = 0;
    bool m_distanceShown = false;
};

// The black and white scale bar with its length written at its ends.
class CG3DMapScale : public Tools_Graphics3D::CG3DObject
{
  public:
    CG3DMapScale(const Application_Base_View_Plan::CG3DTextFormaterBitmap* formatter, int32_t length,
                 int32_t value, std::string unit)
        : m_formatter(formatter), m_length(length), m_value(value), m_unit(std::move(unit))
    {
    }
    void P_draw(Tools_Graphics3D::CG3DRenderingContext& context) override;

    const Application_Base_View_Plan::CG3DTextFormaterBitmap* m_formatter;
    int32_t m_length;
    int32_t m_value;
    std::string m_unit;
    int32_t m_x = 0;
    int32_t m_y = 0;
    uint32_t m_firstColour = 0xFFFFFF;
    uint32_t m_secondColour = 0;
    uint32_t m_textColour = 0;
};

// The round length of a scale bar for a displayed width: its length in pixels, the value written
// and its unit. False when the width or the span gives no bar.
struct S_scaleBar
{
    double length = 0.0;
    int32_t pixels = 0;
    int32_t value = 0;
    std::string unit;
};
bool F_computeScaleBar(double span, int32_t width, S_scaleBar& bar);

// The measure tool's polyline and the disc of the segment being drawn, in scene coordinates.
class CG3DMesure : public Tools_Graphics3D::CG3DObject
{
  public:
    CG3DMesure() : m_points(2, {0.0, 0.0}) {}
    void P_draw(Tools_Graphics3D::CG3DRenderingContext& context) override;

    std::vector<std::pair<double, double>> m_points;
    double m_radius = 0.0;
    double m_centreX = 0.0;
    double m_centreY = 0.0;
    bool m_circleShown = true;
    uint32_t m_lineColour = 255 | (128u << 8) | (128u << 16);
    uint32_t m_circleColour = 128 | (128u << 8) | (255u << 16);
};

} // namespace Presentation_Graphics3D
