/*
 * Carries out the edits of a time-plot sheet as action objects. Each constructor stores the target
 * and the new values; F_do checks them, changes the business object and reports the change through
 * F_done with a hint and the object concerned. An edit whose target is missing answers false
 * before a change is made or a hint is sent. The pointers are held without ownership, so graphics,
 * curves and definitions must live until F_do has run. F_getCurveStyle and CChangeCurve work as a
 * pair: a caller can read a whole style, alter part of it and hand it back.
 */
#include "gui/views/view_1d_user_actions.h"

#include "business/1d_curve.h"
#include "business/1d_graphic_measure.h"
#include "business/1d_graphic_sheet.h"
#include "business/data_enum_def.h"
#include "business/data_layer.h"
#include "business/data_measure_def.h"
#include "gui/framework/base_document.h"

namespace Application_Base_UserActions
{

CChangeGraphicHeight::CChangeGraphicHeight(Application_Base::CBaseDocument* document,
                                           Business_Graphics::C1DGraphic* graphic, uint32_t height)
    : CBaseUserAction(document), m_graphic(graphic), m_height(height)
{
}

bool CChangeGraphicHeight::F_do()
{
    if (!m_graphic)
        return false;
    m_graphic->P_setHeight(m_height);
    return F_done(E_hintGraphicHeight, m_graphic);
}

CRemoveGraphic::CRemoveGraphic(Application_Base::CBaseDocument* document,
                               Business_Graphics::C1DGraphic* graphic)
    : CBaseUserAction(document), m_graphic(graphic)
{
}

bool CRemoveGraphic::F_do()
{
    Business_Graphics::C1DGraphicSheet* sheet = m_graphic ? m_graphic->F_getOwner() : nullptr;
    if (!sheet)
        return false;
    // The graphic must still be in its owner's list before anything is announced. The test
    // compares addresses, so a graphic with equal content but another address does not count.
    bool found = false;
    for (const auto& graphic : sheet->F_getGraphics())
        found = found || graphic.get() == m_graphic;
    if (!found)
        return false;
    // The hint carries the pointer while it still points to a live graphic. The action's answer is
    // that of the removal below, not that of F_done.
    F_done(E_hintGraphicRemoved, m_graphic);
    return sheet->F_removeGraphic(m_graphic);
}

CRemoveCurve::CRemoveCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve)
    : CBaseUserAction(document), m_curve(curve)
{
}

// Works in the same order as CRemoveGraphic: the curve is announced first and then removed,
// because the hint hands out its address.
bool CRemoveCurve::F_do()
{
    Business_Graphics::C1DGraphicMeasure* graphic = m_curve ? m_curve->F_getOwner() : nullptr;
    if (!graphic)
        return false;
    F_done(E_hintCurveRemoved, m_curve);
    return graphic->F_removeCurve(m_curve);
}

CAdd1DCurve::CAdd1DCurve(Application_Base::CBaseDocument* document,
                         Business_Graphics::C1DGraphicMeasure* graphic,
                         const Business_DataModel::CDataMeasureDef* definition)
    : CBaseUserAction(document), m_graphic(graphic), m_definition(definition)
{
}

bool CAdd1DCurve::F_do()
{
    // The layer supplies the data file and layer names the curve is bound to, so a definition
    // without a layer is refused.
    if (!m_graphic || !m_definition || !m_definition->F_getLayer())
        return false;
    const Business_DataModel::CDataLayer* layer = m_definition->F_getLayer();
    Business_Graphics::C1DCurve* curve = m_graphic->F_addCurve(
        layer->F_getDataFile(), layer->F_getName(), m_definition->F_getPacketFieldName(),
        m_definition->F_getDisplayLabel(), m_definition->F_getNature());
    // A null curve means nothing was added; F_done is then skipped and no hint goes out.
    return curve && F_done(E_hintCurveAdded, curve);
}

CAdd1DGraphicMeasure::CAdd1DGraphicMeasure(Application_Base::CBaseDocument* document,
                                           Business_Graphics::C1DGraphicSheet* sheet,
                                           const Business_DataModel::CDataMeasureDef* definition,
                                           const Business_Graphics::C1DGraphic* before)
    : CBaseUserAction(document), m_sheet(sheet), m_definition(definition), m_before(before)
{
}

bool CAdd1DGraphicMeasure::F_do()
{
    if (!m_sheet || !m_definition || !m_definition->F_getLayer())
        return false;
    const Business_DataModel::CDataLayer* layer = m_definition->F_getLayer();
    // The display label goes in twice, as the first and as the next to last argument, with the
    // data file, layer, field and nature between them.
    Business_Graphics::C1DGraphicMeasure* graphic = m_sheet->F_addMeasureGraphic(
        m_definition->F_getDisplayLabel(), layer->F_getDataFile(), layer->F_getName(),
        m_definition->F_getPacketFieldName(), m_definition->F_getNature(), m_definition->F_getDisplayLabel(),
        m_before);
    return graphic && F_done(E_hintGraphicAdded, graphic);
}

CAdd1DGraphicEnum::CAdd1DGraphicEnum(Application_Base::CBaseDocument* document,
                                     Business_Graphics::C1DGraphicSheet* sheet,
                                     const Business_DataModel::CDataEnumDef* definition,
                                     const Business_Graphics::C1DGraphic* before)
    : CBaseUserAction(document), m_sheet(sheet), m_definition(definition), m_before(before)
{
}

bool CAdd1DGraphicEnum::F_do()
{
    if (!m_sheet || !m_definition || !m_definition->F_getLayer())
        return false;
    const Business_DataModel::CDataLayer* layer = m_definition->F_getLayer();
    // Unlike a measure, an enumeration passes its definition's name in place of a nature and a
    // second label.
    Business_Graphics::C1DGraphicEnum* graphic = m_sheet->F_addEnumGraphic(
        m_definition->F_getDisplayLabel(), layer->F_getDataFile(), layer->F_getName(),
        m_definition->F_getPacketFieldName(), m_definition->F_getName(), m_before);
    return graphic && F_done(E_hintGraphicAdded, graphic);
}

S_curveStyle F_getCurveStyle(const Business_Graphics::C1DCurve& curve)
{
    S_curveStyle style;
    style.label = curve.F_getLabel();
    style.colour = curve.F_getPen().F_getColour();
    style.lineStyle = curve.F_getPen().F_getStyle();
    style.lineWidth = curve.F_getPen().F_getWidth();
    style.markerStyle = curve.F_getMarker().F_getStyle();
    style.markerSize = curve.F_getMarker().F_getSize();
    style.markerLineColour = curve.F_getMarker().F_getLineColour();
    style.markerFillColour = curve.F_getMarker().F_getFillColour();
    return style;
}

CChangeCurve::CChangeCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve,
                           const S_curveStyle& style)
    : CBaseUserAction(document), m_curve(curve), m_style(style)
{
}

bool CChangeCurve::F_do()
{
    // Everything is checked before the first setter, so a refused style leaves the curve wholly
    // unchanged. The sizes are tested as "not greater than zero" because a NaN fails every
    // comparison and is refused that way, where a "<= 0" test would let it through.
    if (!m_curve || m_style.lineStyle < 0 || m_style.lineStyle > 5 || m_style.markerStyle < 0 ||
        m_style.markerStyle > 5 || !(m_style.lineWidth > 0.0f) || !(m_style.markerSize > 0.0f))
        return false;
    m_curve->P_setLabel(m_style.label);
    m_curve->F_getPen().P_setColour(m_style.colour);
    m_curve->F_getPen().P_setStyle(m_style.lineStyle);
    m_curve->F_getPen().P_setWidth(m_style.lineWidth);
    m_curve->F_getMarker().P_setStyle(m_style.markerStyle);
    m_curve->F_getMarker().P_setSize(m_style.markerSize);
    m_curve->F_getMarker().P_setLineColour(m_style.markerLineColour);
    m_curve->F_getMarker().P_setFillColour(m_style.markerFillColour);
    return F_done(E_hintCurveChanged, m_curve);
}

} // namespace Application_Base_UserActions
