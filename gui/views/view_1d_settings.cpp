/*
 * Copies the configuration of the time plot, and the print margins when there are any, into a
 * plain S_view1DSettings. The same structure later supplies the margins from which the print
 * layout of a page is computed.
 */
#include "gui/views/view_1d_settings.h"

#include "gui/framework/base_cnf_views.h"

#include <algorithm>
#include <limits>

namespace Application_Base_View_1D
{

// The values are a snapshot: a later change of the configuration shows only after another call.
// The nodes are followed without a null check, so view1D must be fully built; printing alone may
// be null.
S_view1DSettings F_readView1DSettings(const Application_Base_Configuration::CBaseCnfView1D& view1D,
                                      const Application_Base_Configuration::CBaseCnfPrinting* printing)
{
    S_view1DSettings settings;
    settings.drawCurve = view1D.drawCurve->F_getBool();
    // Only the low byte is kept, so 200 stays 200 while 256 becomes 0.
    settings.extremumTransparency = static_cast<uint8_t>(view1D.extremumTransparency->F_getUInt() & 0xFFu);
    settings.collectExtremum = view1D.collectExtremum->F_getBool();
    settings.barWidth = view1D.barWidth->F_getInt();
    settings.autoRefresh = view1D.autoRefresh->F_getBool();
    // The scroll and zoom factors are taken over as configured, with no range check here.
    settings.verticalScrollFactor = view1D.verticalScrollFactor->F_getDouble();
    settings.verticalZoomFactor = view1D.verticalZoomFactor->F_getDouble();
    settings.verticalUnzoomFactor = view1D.verticalUnzoomFactor->F_getDouble();
    settings.horizontalScrollFactor = view1D.horizontalScrollFactor->F_getDouble();
    settings.horizontalZoomFactor = view1D.horizontalZoomFactor->F_getDouble();
    settings.horizontalUnzoomFactor = view1D.horizontalUnzoomFactor->F_getDouble();
    settings.cursorColor = view1D.cursor->color->F_getColor();
    settings.cursorWidth = view1D.cursor->width->F_getFloat();
    settings.echoVisible = view1D.echo->visible->F_getBool();
    settings.echoColor = view1D.echo->color->F_getColor();
    settings.echoWidth = view1D.echo->width->F_getFloat();
    settings.echoSize = view1D.echo->size->F_getDouble();
    settings.chronogramColor = view1D.chronogram->color->F_getColor();
    settings.chronogramWidth = view1D.chronogram->width->F_getFloat();
    settings.undefinedDataColor = view1D.chronogram->undefinedDataColor->F_getColor();
    // Without a printing configuration the spacing and margins keep the values S_view1DSettings
    // starts with.
    if (printing)
    {
        settings.printSpacing = printing->verticalSpacing->F_getDouble();
        settings.marginLeft = printing->margins->left->F_getDouble();
        settings.marginRight = printing->margins->right->F_getDouble();
        settings.marginTop = printing->margins->top->F_getDouble();
        settings.marginBottom = printing->margins->bottom->F_getDouble();
    }
    return settings;
}

// Hands the resolution and page size on unchanged; the settings contribute just the four margins
// and the spacing.
Application_Base_Configuration::SPrintLayout F_getPrintLayout(const S_view1DSettings& settings, double dpiX,
                                                              double dpiY, int32_t pageWidth,
                                                              int32_t pageHeight)
{
    // The initialiser goes by position, so the order left, right, top, bottom, spacing must match
    // the members of SPrintMargins.
    return Application_Base_Configuration::F_getPrintLayout(
        Application_Base_Configuration::SPrintMargins{settings.marginLeft, settings.marginRight,
                                                      settings.marginTop, settings.marginBottom,
                                                      settings.printSpacing},
        dpiX, dpiY, pageWidth, pageHeight);
}

} // namespace Application_Base_View_1D
