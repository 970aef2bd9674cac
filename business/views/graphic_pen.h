/*
 * Holds the look of a line as plain values; a default pen is solid, black and 1.0 wide.
 */
#pragma once

#include "business/views/graphic_styles.h"
#include "foundation/business_object.h"

#include <cstdint>

namespace Business_Graphics
{

// How a line is drawn: style, colour (0x00BBGGRR) and width.
class CGraphicPen : public Business::CBusinessObject
{
  public:
    CGraphicPen() = default;
    CGraphicPen(int32_t style, uint32_t colour, float width)
        : m_style(style), m_colour(colour), m_width(width)
    {
    }

    // An integer meant for E_penStyle codes and stored unchecked. F_penStyleToText writes a code
    // outside 0 to 5 as "solid".
    int32_t F_getStyle() const { return m_style; }
    void P_setStyle(int32_t style) { m_style = style; }
    uint32_t F_getColour() const { return m_colour; }
    void P_setColour(uint32_t colour) { m_colour = colour; }
    float F_getWidth() const { return m_width; }
    void P_setWidth(float width) { m_width = width; }

  private:
    int32_t m_style = E_penSolid;
    // Same byte order as F_rgb: F_rgb(0, 255, 0) gives 0x0000FF00, pure green.
    uint32_t m_colour = 0;
    float m_width = 1.0f;
};

} // namespace Business_Graphics
