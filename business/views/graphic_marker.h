/*
 * Holds the look of a line's point markers as plain values that are stored and returned unchanged.
 * A default marker has style none, so a size and colours are present before a style is chosen.
 */
#pragma once

#include "business/views/graphic_styles.h"
#include "foundation/business_object.h"

#include <cstdint>

namespace Business_Graphics
{

// How the points of a line are marked: style, line and fill colours (0x00BBGGRR) and size.
class CGraphicMarker : public Business::CBusinessObject
{
  public:
    CGraphicMarker() = default;
    CGraphicMarker(int32_t style, uint32_t lineColour, uint32_t fillColour, float size)
        : m_style(style), m_lineColour(lineColour), m_fillColour(fillColour), m_size(size)
    {
    }

    // The style is a plain integer meant to carry E_markerStyle codes; the setter does not check
    // the range.
    int32_t F_getStyle() const { return m_style; }
    void P_setStyle(int32_t style) { m_style = style; }
    uint32_t F_getLineColour() const { return m_lineColour; }
    void P_setLineColour(uint32_t colour) { m_lineColour = colour; }
    uint32_t F_getFillColour() const { return m_fillColour; }
    void P_setFillColour(uint32_t colour) { m_fillColour = colour; }
    float F_getSize() const { return m_size; }
    void P_setSize(float size) { m_size = size; }

  private:
    int32_t m_style = E_markerNone;
    // Red sits in the low byte: pure red is 0x000000FF and pure blue 0x00FF0000. Zero is black.
    uint32_t m_lineColour = 0;
    uint32_t m_fillColour = 0;
    float m_size = 9.0f;
};

} // namespace Business_Graphics
