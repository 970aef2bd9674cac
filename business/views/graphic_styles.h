#pragma once

#include <array>
#include <cstdint>
#include <string>

// Styles and colours shared by the time views and the plan views. Colours are 32-bit values with
// red in the low byte (0x00BBGGRR).
namespace Business_Graphics
{

enum E_penStyle : int32_t
{
    E_penNone = 0,
    E_penSolid = 1,
    E_penDash = 2,
    E_penDot = 3,
    E_penDashDot = 4,
    E_penDashDotDot = 5,
};

enum E_markerStyle : int32_t
{
    E_markerNone = 0,
    E_markerDiamond = 1,
    E_markerCircle = 2,
    E_markerSquare = 3,
    E_markerX = 4,
    E_markerPlus = 5,
};

enum E_legendPosition : int32_t
{
    E_legendNone = 0,
    E_legendLeft = 1,
    E_legendRight = 2,
};

// Red, green and blue into the 0x00BBGGRR form.
constexpr uint32_t F_rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The six colours given in turn to new curves and plan layers.
inline constexpr std::array<uint32_t, 6> s_palette = {
    F_rgb(0x4F, 0x81, 0xBD), F_rgb(0xC0, 0x50, 0x4D), F_rgb(0x9B, 0xBB, 0x59),
    F_rgb(0x80, 0x64, 0xA2), F_rgb(0x4B, 0xAC, 0xC6), F_rgb(0xF5, 0x96, 0x46),
};

// The palette colour at index and the index moved on by one (modulo the palette size).
uint32_t F_takePaletteColour(uint16_t& index);

// "none", "solid", "dash", "dot", "dashDot", "dashDotDot"; "solid" for any other code.
std::string F_penStyleToText(int32_t style);
// The style of one of those texts in any case; solid for any other text.
E_penStyle F_textToPenStyle(const std::string& text);

} // namespace Business_Graphics
