#pragma once

#include "gui/framework/base_cnf_views.h"

#include <cstdint>

namespace Application_Base_Configuration
{
class CBaseCnfView1D;
class CBaseCnfPrinting;
} // namespace Application_Base_Configuration

namespace Application_Base_View_1D
{

// The "view1D" and "printing" values the time plots read, with the settings' defaults.
struct S_view1DSettings
{
    bool drawCurve = false;
    uint8_t extremumTransparency = 200;
    bool collectExtremum = true;
    int32_t barWidth = 1;
    bool autoRefresh = true;
    double verticalScrollFactor = 0.25;
    double verticalZoomFactor = 0.5;
    double verticalUnzoomFactor = 2.0;
    double horizontalScrollFactor = 0.25;
    double horizontalZoomFactor = 0.5;
    double horizontalUnzoomFactor = 2.0;
    uint32_t cursorColor = 0xFFd40000;
    float cursorWidth = 1.0f;
    bool echoVisible = true;
    uint32_t echoColor = 0xFF007f00;
    float echoWidth = 1.0f;
    double echoSize = 5.0;
    uint32_t chronogramColor = 0xFF808080;
    float chronogramWidth = 1.0f;
    uint32_t undefinedDataColor = 0xFFFF8C00;
    // Printing, centimetres.
    double printSpacing = 0.5;
    double marginLeft = 2.0;
    double marginRight = 2.0;
    double marginTop = 2.0;
    double marginBottom = 2.0;
};

// The values of the settings sections (the transparency keeps its low byte).
S_view1DSettings F_readView1DSettings(const Application_Base_Configuration::CBaseCnfView1D& view1D,
                                      const Application_Base_Configuration::CBaseCnfPrinting* printing);

// Where the sheet goes on a page of that size and resolution, the margins and spacing being the
// settings' centimetres (the same layout as the framework's for the printing section).
Application_Base_Configuration::SPrintLayout F_getPrintLayout(const S_view1DSettings& settings, double dpiX,
                                                              double dpiY, int32_t pageWidth,
                                                              int32_t pageHeight);

} // namespace Application_Base_View_1D
