/*
 * Registers the display and printing settings with their defaults, and turns some of them into
 * numbers the views can use: time-plot buckets, a bounded plan scale and a page layout in pixels.
 * Settings can be edited by hand, so the calculations accept reversed limits, NaN and huge values.
 * Page layout reads the margins, converts each from centimetres at the resolution of its axis,
 * then takes what is left of the page.
 */
#include "gui/framework/base_cnf_views.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Application_Base_Configuration
{
CBaseCnfCursor::CBaseCnfCursor(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "cursor"),
      color(&P_addItem<CXmlConfigValue>(*this, "color", "FFd40000")),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "1.0"))
{
}

CBaseCnfEcho::CBaseCnfEcho(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "echo"), visible(&P_addItem<CXmlConfigValue>(*this, "visible", "true")),
      color(&P_addItem<CXmlConfigValue>(*this, "color", "FF007f00")),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "1.0")),
      size(&P_addItem<CXmlConfigValue>(*this, "size", "5.0"))
{
}

CBaseCnfChronogram::CBaseCnfChronogram(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "chronogram"),
      color(&P_addItem<CXmlConfigValue>(*this, "color", "FF808080")),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "1.0")),
      undefinedDataColor(&P_addItem<CXmlConfigValue>(*this, "undefinedDataColor", "FFFF8C00"))
{
}

// The nested sections get this as their parent while this constructor is still running, so they
// must not count on members declared after them being set. By default the zoom and unzoom factors
// are reciprocals: 0.5 times 2.0 gives 1.
CBaseCnfView1D::CBaseCnfView1D(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "view1D"),
      drawCurve(&P_addItem<CXmlConfigValue>(*this, "drawCurve", "false")),
      extremumTransparency(&P_addItem<CXmlConfigValue>(*this, "extremumTransparency", "200")),
      collectExtremum(&P_addItem<CXmlConfigValue>(*this, "collectExtremum", "true")),
      barWidth(&P_addItem<CXmlConfigValue>(*this, "barWidth", "1")),
      autoRefresh(&P_addItem<CXmlConfigValue>(*this, "autoRefresh", "true")),
      verticalScrollFactor(&P_addItem<CXmlConfigValue>(*this, "verticalScrollFactor", "0.25")),
      verticalZoomFactor(&P_addItem<CXmlConfigValue>(*this, "verticalZoomFactor", "0.5")),
      verticalUnzoomFactor(&P_addItem<CXmlConfigValue>(*this, "verticalUnzoomFactor", "2.0")),
      horizontalScrollFactor(&P_addItem<CXmlConfigValue>(*this, "horizontalScrollFactor", "0.25")),
      horizontalZoomFactor(&P_addItem<CXmlConfigValue>(*this, "horizontalZoomFactor", "0.5")),
      horizontalUnzoomFactor(&P_addItem<CXmlConfigValue>(*this, "horizontalUnzoomFactor", "2.0")),
      cursor(&P_addItem<CBaseCnfCursor>(file, this)), echo(&P_addItem<CBaseCnfEcho>(file, this)),
      chronogram(&P_addItem<CBaseCnfChronogram>(file, this))
{
}

CBaseCnfMapScale::CBaseCnfMapScale(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "mapScale"),
      whitePadColor(&P_addItem<CXmlConfigValue>(*this, "whitePadColor", "FFFFFFFF")),
      blackPadColor(&P_addItem<CXmlConfigValue>(*this, "blackPadColor", "FF005092")),
      textColor(&P_addItem<CXmlConfigValue>(*this, "textColor", "FF005092"))
{
}

CBaseCnfMesure::CBaseCnfMesure(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "mesure"),
      lineColor(&P_addItem<CXmlConfigValue>(*this, "lineColor", "FFFF8080")),
      diskColor(&P_addItem<CXmlConfigValue>(*this, "diskColor", "FF8080FF"))
{
}

CBaseCnfGraticule::CBaseCnfGraticule(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "graticule"),
      lineColor(&P_addItem<CXmlConfigValue>(*this, "lineColor", "FF87888A"))
{
}

CBaseCnfTimeCursor::CBaseCnfTimeCursor(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "timeCursor"),
      color(&P_addItem<CXmlConfigValue>(*this, "color", "FFd40000")),
      size(&P_addItem<CXmlConfigValue>(*this, "size", "5"))
{
}

// minScale and maxScale are the limits F_clampPlanScale applies, so by default a scale of 60000
// comes back as 50000.
CBaseCnfViewPlan::CBaseCnfViewPlan(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "viewPlan"),
      backgroundColor(&P_addItem<CXmlConfigValue>(*this, "backgroundColor", "FFE0E0E0")),
      minScale(&P_addItem<CXmlConfigValue>(*this, "minScale", "0.0001")),
      maxScale(&P_addItem<CXmlConfigValue>(*this, "maxScale", "50000")),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "170")),
      mapScale(&P_addItem<CBaseCnfMapScale>(file, this)), mesure(&P_addItem<CBaseCnfMesure>(file, this)),
      graticule(&P_addItem<CBaseCnfGraticule>(file, this)),
      timeCursor(&P_addItem<CBaseCnfTimeCursor>(file, this))
{
}

// The four margins are read as centimetres by F_getPrintLayout, as is the spacing in the section
// below.
CBaseCnfMargins::CBaseCnfMargins(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "margins"), left(&P_addItem<CXmlConfigValue>(*this, "left", "2.0")),
      right(&P_addItem<CXmlConfigValue>(*this, "right", "2.0")),
      top(&P_addItem<CXmlConfigValue>(*this, "top", "2.0")),
      bottom(&P_addItem<CXmlConfigValue>(*this, "bottom", "2.0"))
{
}

CBaseCnfPrinting::CBaseCnfPrinting(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "printing"),
      verticalSpacing(&P_addItem<CXmlConfigValue>(*this, "verticalSpacing", "0.5")),
      margins(&P_addItem<CBaseCnfMargins>(file, this))
{
}

CBaseCnfInstantValues::CBaseCnfInstantValues(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "instantValues"),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "170"))
{
}

CBaseCnfStatistics::CBaseCnfStatistics(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "statistics"),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "170"))
{
}

CBaseCnfFileTimeSynchro::CBaseCnfFileTimeSynchro(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "fileTimeSynchro"),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "100")),
      badParameterColor(&P_addItem<CXmlConfigValue>(*this, "badParameterColor", "FF780000"))
{
}

STimePlotBuckets F_getTimePlotBuckets(int32_t width, int32_t barWidth, double span)
{
    STimePlotBuckets buckets;
    // A zero or negative bar width counts as 1, which also keeps the divisions below from dividing
    // by zero.
    barWidth = std::max<int32_t>(barWidth, 1);
    // Leaves before width is used as a divisor; the caller gets the buckets as STimePlotBuckets
    // builds them by default.
    if (width <= 0)
        return buckets;
    // Nearest whole number with a half going down: the largest n with n - 1/2 < width / barWidth.
    const int64_t twice = 2 * static_cast<int64_t>(width);
    // Whole-number form of that rule: (2n - 1) * barWidth < 2 * width. Width 5 with bars of 2 is
    // 2.5 and gives 11 / 4 = 2; width 11 with bars of 3 gives 24 / 6 = 4. The 64-bit terms keep
    // the doubling from overflowing.
    int64_t count = (twice + barWidth - 1) / (2 * static_cast<int64_t>(barWidth));
    // Bars wider than the plot would give 0 or 1; at least two buckets are kept, which also
    // protects the division by count.
    count = std::max<int64_t>(count, 2);
    buckets.count = static_cast<int32_t>(count);
    // The share of the width that whole bars leave over, negative when rounding up makes them
    // reach past the edge. Width 100 with bars of 3 gives 33 bars and 0.01 unused, so a span of
    // 100 gives a step of 99 / 33 = 3. The step thus equals span * barWidth / width, whatever the
    // rounding of count.
    const double unused = static_cast<double>(width - count * barWidth) / width;
    buckets.step = span * (1.0 - unused) / static_cast<double>(count);
    return buckets;
}

double F_clampPlanScale(const CBaseCnfViewPlan& viewPlan, double scale)
{
    const double minimum = viewPlan.minScale->F_getDouble();
    const double maximum = viewPlan.maxScale->F_getDouble();
    // NaN compares false with both limits, so std::clamp would hand it back unchanged; the
    // configured minScale is answered instead.
    if (std::isnan(scale))
        return minimum;
    // A hand-edited pair in the wrong order must not make std::clamp undefined.
    return std::clamp(scale, std::min(minimum, maximum), std::max(minimum, maximum));
}

int32_t F_centimetresToPixels(double centimetres, double pixelsPerInch)
{
    // An inch is 2.54 centimetres: 2.0 cm at 96 pixels per inch gives 75.59, which the cast below
    // cuts to 75.
    const double pixels = centimetres * pixelsPerInch / 2.54;
    // A hand-edited "nan" or "1e300" must not reach an undefined conversion.
    if (std::isnan(pixels))
        return 0;
    // The clamp has to come before the cast, since converting a double outside the int32_t range
    // is undefined. Both limits are exact as doubles, so 1e300 ends at the largest int32_t.
    // Negative lengths stay negative.
    return static_cast<int32_t>(std::clamp(pixels, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

SPrintLayout F_getPrintLayout(const CBaseCnfPrinting& printing, double dpiX, double dpiY, int32_t pageWidth,
                              int32_t pageHeight)
{
    // The values are matched by position: left, right, top, bottom, spacing. They are doubles
    // throughout, so the compiler would not notice two of them swapped.
    return F_getPrintLayout(
        SPrintMargins{printing.margins->left->F_getDouble(), printing.margins->right->F_getDouble(),
                      printing.margins->top->F_getDouble(), printing.margins->bottom->F_getDouble(),
                      printing.verticalSpacing->F_getDouble()},
        dpiX, dpiY, pageWidth, pageHeight);
}

// The horizontal margins use dpiX, the vertical ones and the spacing dpiY, so a printer with
// unequal resolutions still gets true lengths. The page size must be in the same pixels, because
// the converted margins are subtracted from it.
SPrintLayout F_getPrintLayout(const SPrintMargins& margins, double dpiX, double dpiY, int32_t pageWidth,
                              int32_t pageHeight)
{
    SPrintLayout layout;
    layout.left = F_centimetresToPixels(margins.left, dpiX);
    layout.right = F_centimetresToPixels(margins.right, dpiX);
    layout.top = F_centimetresToPixels(margins.top, dpiY);
    layout.bottom = F_centimetresToPixels(margins.bottom, dpiY);
    layout.spacing = F_centimetresToPixels(margins.spacing, dpiY);
    // In 64 bits: two large margins must not overflow.
    const auto remaining = [](int32_t page, int32_t first, int32_t second)
    {
        const int64_t left = int64_t{page} - first - second;
        // Margins larger than the page leave 0, not a negative size: a page of 100 with 75 on both
        // sides gives -50, then 0. The upper limit matters for negative margins, which enlarge the
        // area and could pass the int32_t range.
        return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
    };
    layout.width = remaining(pageWidth, layout.left, layout.right);
    // The spacing is not taken off here: height covers the whole area between the top and bottom
    // margins, and whoever places several items in it has to allow for layout.spacing.
    layout.height = remaining(pageHeight, layout.top, layout.bottom);
    return layout;
}
} // namespace Application_Base_Configuration
