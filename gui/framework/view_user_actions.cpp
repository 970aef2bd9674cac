/*
 * Carries out the edits made from the views: an F_do method checks what it works on, changes the
 * project's objects and tells the document's views. Additions and changes alter the object first,
 * then end in F_done with a hint and the object concerned. Removals of graphics, curves,
 * statistics and plan layers confirm that the object is still held, send an about-to-be-removed
 * hint, remove it and then set the modified flag. An instant value is instead removed first and
 * announced afterwards by its address. A refusal answers false, in some actions with a message and
 * in others silently.
 */
#include "gui/framework/view_user_actions.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "business/views/1d_graphic.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/graphic_marker.h"
#include "business/views/graphic_pen.h"
#include "business/views/iv_item.h"
#include "business/views/iv_item_enum.h"
#include "business/views/iv_item_measure.h"
#include "business/views/iv_settings.h"
#include "business/views/plan_layer.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "business/views/statistics.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_document.h"

#include <algorithm>
#include <filesystem>

namespace Application_Base_UserActions
{
using enum Application_Base::E_updateHint;

namespace
{
// Whether the graphic is one of its sheet's, in a sheet of the project.
bool F_isInProject(const Business_Project::CProject& project, const Business_Graphics::C1DGraphic* graphic)
{
    // Only addresses are compared and the graphic is never dereferenced, so a pointer to a graphic
    // that has left the project can be passed in and is simply not found.
    for (const auto& sheet : project.F_getGraphicSheets())
        for (const auto& candidate : sheet->F_getGraphics())
            if (candidate.get() == graphic)
                return true;
    return false;
}
} // namespace

// Construction stores the pointers unchecked; the checks wait for F_do, which sees the project as
// it is when the edit runs.
CRemoveGraphic::CRemoveGraphic(Application_Base::CBaseDocument* document,
                               Business_Graphics::C1DGraphic* graphic)
    : CBaseUserAction(document), m_graphic(graphic)
{
}

bool CRemoveGraphic::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    // The null test must come first, as F_isInProject takes the project by reference.
    if (project == nullptr || !F_isInProject(*project, m_graphic))
    {
        document.P_showMessage("Graphic deletion failed");
        return false;
    }
    // The views are told while the graphic still exists, so they can let go of it; once
    // F_removeGraphic has succeeded the pointer must not be used again.
    document.P_updateAllViews(E_hintGraphicAboutToBeRemoved, m_graphic);
    if (!project->F_removeGraphic(m_graphic))
    {
        document.P_showMessage("Graphic deletion failed");
        return false;
    }
    // Set only after the removal succeeded, so a failed one does not mark the project as changed.
    // The views had their hint before, and no second one is sent here.
    document.P_setModified(true);
    return true;
}

CRemoveCurve::CRemoveCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve)
    : CBaseUserAction(document), m_curve(curve)
{
}

bool CRemoveCurve::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    // The owner is read through the curve itself, so unlike the graphic in CRemoveGraphic the
    // curve must be null or still alive when F_do runs.
    Business_Graphics::C1DGraphicMeasure* graphic = m_curve != nullptr ? m_curve->F_getOwner() : nullptr;
    // Having an owner is not enough: the owner must also list the curve, otherwise the size test
    // below would judge a graphic by curves that do not include this one.
    const bool held = graphic != nullptr &&
                      std::find(graphic->F_getCurves().begin(), graphic->F_getCurves().end(), m_curve) !=
                          graphic->F_getCurves().end();
    // F_isInProject runs last, once the graphic is known to be non-null. It ties the curve to this
    // document's project and not merely to some graphic.
    if (project == nullptr || !held || !F_isInProject(*project, graphic))
    {
        document.P_showMessage("Curve deletion failed");
        return false;
    }
    // With three curves, one is removed and the graphic stays; with one, the project removes the
    // whole graphic. The test must precede any removal, because the count decides which hint the
    // views get.
    if (graphic->F_getCurves().size() == 1)
    {
        // Only the graphic's hint is sent in this branch, so a view that keeps curve pointers has
        // to drop those of the graphic's curves on this hint too.
        document.P_updateAllViews(E_hintGraphicAboutToBeRemoved, graphic);
        if (!project->F_removeGraphic(graphic))
        {
            document.P_showMessage("Graphic deletion failed");
            return false;
        }
    }
    else
    {
        // The hint carries the curve, so it has to go out before F_removeCurve, after which
        // m_curve is no longer to be relied on.
        document.P_updateAllViews(E_hintCurveAboutToBeRemoved, m_curve);
        if (!graphic->F_removeCurve(m_curve))
        {
            document.P_showMessage("Curve deletion failed");
            return false;
        }
    }
    document.P_setModified(true);
    return true;
}

CRemoveStatistics::CRemoveStatistics(Application_Base::CBaseDocument* document,
                                     Business_Project::CStatistics* statistics)
    : CBaseUserAction(document), m_statistics(statistics)
{
}

bool CRemoveStatistics::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    // A null project short-circuits the search, so held also proves that project can be used
    // below. The search compares addresses and does not read the statistics object.
    const bool held = project != nullptr &&
                      std::any_of(project->F_getStatistics().begin(), project->F_getStatistics().end(),
                                  [this](const auto& item) { return item.get() == m_statistics; });
    if (!held)
    {
        document.P_showMessage("Graphic deletion failed");
        return false;
    }
    // Sent before the removal for the same reason as with a graphic: the pointer handed to the
    // views must still refer to a live object.
    document.P_updateAllViews(E_hintStatisticsAboutToBeRemoved, m_statistics);
    if (!project->F_removeStatistics(m_statistics))
    {
        document.P_showMessage("Graphic deletion failed");
        return false;
    }
    document.P_setModified(true);
    return true;
}

CChangeGraphicHeight::CChangeGraphicHeight(Application_Base::CBaseDocument* document,
                                           Business_Graphics::C1DGraphic* graphic, int32_t height)
    : CBaseUserAction(document), m_graphic(graphic), m_height(height)
{
}

bool CChangeGraphicHeight::F_do()
{
    // The sign is tested before the cast: a height of -1 would otherwise become 4294967295 as a
    // uint32_t. The refusal is silent.
    if (m_graphic == nullptr || m_height <= 0)
        return false;
    m_graphic->P_setHeight(static_cast<uint32_t>(m_height));
    return F_done(E_hintGraphicHeight, m_graphic);
}

CAdd1DCurve::CAdd1DCurve(Application_Base::CBaseDocument* document,
                         Business_Graphics::C1DGraphicMeasure* graphic,
                         const Business_DataModel::CDataMeasureDef* measure)
    : CBaseUserAction(document), m_graphic(graphic), m_measure(measure)
{
}

bool CAdd1DCurve::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    // A null measure gives a null layer, so the one test on layer below covers both a missing
    // measure and a measure without a layer.
    const Business_DataModel::CDataLayer* layer = m_measure != nullptr ? m_measure->F_getLayer() : nullptr;
    if (m_graphic == nullptr || layer == nullptr)
    {
        document.P_showMessage("Curve creation failed");
        return false;
    }
    // Curves name the packet's fields, as the duplicate check compares them.
    const std::string grouping = layer->F_getGroupingMeasures().empty()
                                     ? std::string()
                                     : layer->F_getGroupingMeasures().front()->F_getPacketFieldName();
    // Generic because curves and curve groups are compared alike: data file, channel and field
    // together identify what is drawn. The same field name from another file or channel is
    // therefore no duplicate.
    const auto same = [&](const auto& drawn)
    {
        return drawn.F_getDataFile() == layer->F_getDataFile() &&
               drawn.F_getChannel() == layer->F_getName() &&
               drawn.F_getField() == m_measure->F_getPacketFieldName();
    };
    // Only the kind about to be created is searched: plain curves without a grouping field, groups
    // with one. The search has to precede the creation, or the new curve would match itself.
    if (grouping.empty()
            ? std::any_of(m_graphic->F_getCurves().begin(), m_graphic->F_getCurves().end(),
                          [&](const Business_Graphics::C1DCurve* curve) { return same(*curve); })
            : std::any_of(m_graphic->F_getCurveGroups().begin(), m_graphic->F_getCurveGroups().end(),
                          [&](const auto& group) { return same(*group); }))
        return false;
    // The label joins the display names, while the lookup keys passed along with it are the raw
    // channel and field names. A layer shown as Nav with a field shown as Speed gives "Nav -
    // Speed".
    const std::string label = layer->F_getDisplayName() + " - " + m_measure->F_getDisplayLabel();
    // An empty grouping name stands for no grouping. When a layer has several grouping measures,
    // only the first one is used.
    if (grouping.empty())
    {
        Business_Graphics::C1DCurve* curve =
            m_graphic->F_addCurve(layer->F_getDataFile(), layer->F_getName(),
                                  m_measure->F_getPacketFieldName(), label, m_measure->F_getNature());
        if (curve == nullptr)
        {
            document.P_showMessage("Curve creation failed");
            return false;
        }
        return F_done(E_hintCurveAdded, curve);
    }
    Business_Graphics::C1DCurveGroup* group = m_graphic->F_addCurveGroup(
        layer->F_getDataFile(), layer->F_getName(), m_measure->F_getPacketFieldName(), grouping, label,
        m_measure->F_getNature());
    if (group == nullptr)
    {
        document.P_showMessage("Curve creation failed");
        return false;
    }
    // A group has its own hint, so the views receive a C1DCurveGroup here and a C1DCurve in the
    // branch above; a handler must not mix up the two types.
    return F_done(E_hintCurveGroupAdded, group);
}

CAdd1DGraphicMeasure::CAdd1DGraphicMeasure(Application_Base::CBaseDocument* document,
                                           Business_Graphics::C1DGraphicSheet* sheet,
                                           const Business_DataModel::CDataMeasureDef* measure,
                                           const Business_Graphics::C1DGraphic* before)
    : CBaseUserAction(document), m_sheet(sheet), m_measure(measure), m_before(before)
{
}

bool CAdd1DGraphicMeasure::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    const Business_DataModel::CDataLayer* layer = m_measure != nullptr ? m_measure->F_getLayer() : nullptr;
    if (m_sheet == nullptr || layer == nullptr)
    {
        document.P_showMessage("Graphic creation failed");
        return false;
    }
    const std::string label = layer->F_getDisplayName() + " - " + m_measure->F_getDisplayLabel();
    // The overload is chosen by whether the layer has grouping measures; front() is evaluated only
    // in the branch where the list is not empty. Both calls pass the same label and insertion
    // point.
    Business_Graphics::C1DGraphicMeasure* graphic =
        layer->F_getGroupingMeasures().empty()
            ? m_sheet->F_addMeasureGraphic("", layer->F_getDataFile(), layer->F_getName(),
                                           m_measure->F_getPacketFieldName(), m_measure->F_getNature(), label,
                                           m_before)
            : m_sheet->F_addMeasureGraphic("", layer->F_getDataFile(), layer->F_getName(),
                                           m_measure->F_getPacketFieldName(),
                                           layer->F_getGroupingMeasures().front()->F_getPacketFieldName(),
                                           m_measure->F_getNature(), label, m_before);
    // Nothing has been announced at this point, so a failed creation leaves the views without any
    // hint to act on.
    if (graphic == nullptr)
    {
        document.P_showMessage("Graphic creation failed");
        return false;
    }
    return F_done(E_hintGraphicAdded, graphic);
}

CAddPlanLayerQdfTrack::CAddPlanLayerQdfTrack(Application_Base::CBaseDocument* document,
                                             Business_Plan::CPlanSheet* sheet,
                                             const Business_Processing::CQdfDataFile* dataFile,
                                             std::string layerName, std::string latitudeField,
                                             std::string longitudeField)
    : CBaseUserAction(document), m_sheet(sheet), m_dataFile(dataFile), m_layerName(std::move(layerName)),
      m_latitudeField(std::move(latitudeField)), m_longitudeField(std::move(longitudeField))
{
}

bool CAddPlanLayerQdfTrack::F_do()
{
    // A missing sheet and a refused layer both end as a null layer, and both are answered false
    // without a message.
    Business_Plan::CPlanLayerQdfTrack* layer =
        m_sheet != nullptr
            ? m_sheet->F_addQdfTrackLayer(m_dataFile, m_layerName, m_latitudeField, m_longitudeField)
            : nullptr;
    if (layer == nullptr)
        return false;
    // The raw channel name is the fallback; it is replaced by the display name only when the
    // project's data model knows the layer.
    std::string channel = m_layerName;
    std::string file;
    if (const Business_Project::CProject* project = F_getBaseDocument()->F_getProject())
    {
        if (const Business_DataModel::CDataLayer* model =
                project->F_getDataModel().F_findLayer(m_dataFile, m_layerName))
            channel = model->F_getDisplayName();
        file = project->F_getDataFileLabel(m_dataFile);
        // Without a label in the project the bare file name serves: a path of /data/run1.qdf gives
        // run1.qdf. The data file may be null here, hence the test before its path is read.
        if (file.empty() && m_dataFile != nullptr)
            file = std::filesystem::path(m_dataFile->F_getPath()).filename().string();
    }
    // The label is set before F_done, so views that react to the hint already find the final text.
    layer->P_setLabel(channel + " - " + file);
    return F_done(E_hintPlanLayerAdded, layer);
}

// The pen and the marker are copied on construction, so the caller's objects may change or go away
// before F_do runs.
CChangePlanLayerQdfTrack::CChangePlanLayerQdfTrack(Application_Base::CBaseDocument* document,
                                                   Business_Plan::CPlanLayerQdfTrack* layer,
                                                   const Business_Graphics::CGraphicPen& pen,
                                                   const Business_Graphics::CGraphicMarker& marker)
    : CBaseUserAction(document), m_layer(layer), m_pen(std::make_unique<Business_Graphics::CGraphicPen>(pen)),
      m_marker(std::make_unique<Business_Graphics::CGraphicMarker>(marker))
{
}

// Defined here because the header only forward-declares the pen and marker classes, and unique_ptr
// needs their full definitions to delete them. Defaulting it in the header would fail to compile
// wherever those are not included.
CChangePlanLayerQdfTrack::~CChangePlanLayerQdfTrack() = default;

bool CChangePlanLayerQdfTrack::F_do()
{
    if (m_layer == nullptr)
        return false;
    // The values are assigned into the layer's own pen and marker; the layer takes no pointer to
    // the action's copies, which die with the action.
    m_layer->F_getPen() = *m_pen;
    m_layer->F_getMarker() = *m_marker;
    return F_done(E_hintPlanLayer, m_layer);
}

CRemovePlanLayer::CRemovePlanLayer(Application_Base::CBaseDocument* document,
                                   Business_Plan::CPlanLayer* layer)
    : CBaseUserAction(document), m_layer(layer)
{
}

bool CRemovePlanLayer::F_do()
{
    // Read through the layer, which must therefore be null or still alive. The owner is then asked
    // whether it really lists the layer.
    Business_Plan::CPlanSheet* sheet = m_layer != nullptr ? m_layer->F_getOwner() : nullptr;
    const bool held =
        sheet != nullptr && std::any_of(sheet->F_getLayers().begin(), sheet->F_getLayers().end(),
                                        [this](const auto& layer) { return layer.get() == m_layer; });
    if (!held)
        return false;
    // Sent only after the membership test and before F_removeLayer, while the layer can still be
    // read by the views.
    F_getBaseDocument()->P_updateAllViews(E_hintPlanLayerAboutToBeRemoved, m_layer);
    if (!sheet->F_removeLayer(m_layer))
        return false;
    F_getBaseDocument()->P_setModified(true);
    return true;
}

CAddInstantValueMeasure::CAddInstantValueMeasure(Application_Base::CBaseDocument* document,
                                                 const Business_Processing::CQdfDataFile* dataFile,
                                                 std::string layerName, std::string fieldName, uint8_t nature)
    : CBaseUserAction(document), m_dataFile(dataFile), m_layerName(std::move(layerName)),
      m_fieldName(std::move(fieldName)), m_nature(nature)
{
}

bool CAddInstantValueMeasure::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    // Without a project no item is created and the hint goes out with a null object, so a view
    // handling it has to accept null.
    if (project == nullptr)
        return F_done(E_hintInstantValueAdded, nullptr);
    Business_InstantValues::CIVItem* item =
        project->F_getInstantValues().F_addMeasureItem(m_dataFile, m_layerName, m_fieldName, m_nature);
    if (item == nullptr)
    {
        document.P_showMessage("Instant value creation failed");
        return false;
    }
    return F_done(E_hintInstantValueAdded, item);
}

CRemoveInstantValue::CRemoveInstantValue(Application_Base::CBaseDocument* document,
                                         Business_InstantValues::CIVItem* item)
    : CBaseUserAction(document), m_item(item)
{
}

bool CRemoveInstantValue::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    const void* key = m_item;
    // Removal comes before the hint here, the reverse of the other removals. Without a project the
    // removal is skipped and the hint is still sent.
    if (project != nullptr && !project->F_getInstantValues().F_removeItem(m_item))
    {
        document.P_showMessage("Instant value deletion failed");
        return false;
    }
    // The item is gone by now, so the action drops its pointer; the address survives only in key,
    // which has to be saved before this line. Being a const void*, it cannot be dereferenced by
    // mistake.
    m_item = nullptr;
    return F_done(E_hintInstantValueRemoved, key);
}

CAdd1DGraphicEnum::CAdd1DGraphicEnum(Application_Base::CBaseDocument* document,
                                     Business_Graphics::C1DGraphicSheet* sheet,
                                     const Business_DataModel::CDataEnumDef* enumeration,
                                     const Business_Graphics::C1DGraphic* before)
    : CBaseUserAction(document), m_sheet(sheet), m_enumeration(enumeration), m_before(before)
{
}

bool CAdd1DGraphicEnum::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    // As with a measure, a null layer stands for a missing definition or one without a layer, and
    // m_enumeration may be used freely after the test.
    const Business_DataModel::CDataLayer* layer =
        m_enumeration != nullptr ? m_enumeration->F_getLayer() : nullptr;
    if (m_sheet == nullptr || layer == nullptr)
    {
        document.P_showMessage("Graphic creation failed");
        return false;
    }
    // Two different names are passed on: the packet field that holds the values and the name of
    // the enumeration itself. Both are plain strings, so swapping them would go unnoticed by the
    // compiler.
    Business_Graphics::C1DGraphicEnum* graphic = m_sheet->F_addEnumGraphic(
        layer->F_getDisplayName() + " - " + m_enumeration->F_getDisplayLabel(), layer->F_getDataFile(),
        layer->F_getName(), m_enumeration->F_getPacketFieldName(), m_enumeration->F_getName(), m_before);
    if (graphic == nullptr)
    {
        document.P_showMessage("Graphic creation failed");
        return false;
    }
    return F_done(E_hintGraphicAdded, graphic);
}

// The counterpart of CChangeCurve::F_do: what is read here is written back there. To change one
// attribute, take this style, alter one member and pass it on, and the others keep their values. A
// new attribute has to be added in both places.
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

// Packs the loose values into a style by position, so their order must follow the members of
// S_curveStyle. Exchanging two of the colours would still compile and would only show on the
// screen.
CChangeCurve::CChangeCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve,
                           std::string label, uint32_t lineColour, int32_t lineStyle, float lineWidth,
                           int32_t markerStyle, float markerSize, uint32_t markerLineColour,
                           uint32_t markerFillColour)
    : CChangeCurve(document, curve,
                   S_curveStyle{std::move(label), lineColour, lineStyle, lineWidth, markerStyle, markerSize,
                                markerLineColour, markerFillColour})
{
}

bool CChangeCurve::F_do()
{
    // Everything is tested before the first setter, so a refused style leaves the curve untouched
    // rather than half changed. Style 5 passes and 6 is refused. Writing !(x > 0) instead of x <=
    // 0 also catches NaN, for which both comparisons are false.
    if (m_curve == nullptr || m_style.lineStyle < 0 || m_style.lineStyle > 5 || m_style.markerStyle < 0 ||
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
    // One hint is sent after all the setters, so the views never react to a partly applied style.
    return F_done(E_hintCurveChanged, m_curve);
}

CAddInstantValueEnum::CAddInstantValueEnum(Application_Base::CBaseDocument* document,
                                           const Business_Processing::CQdfDataFile* dataFile,
                                           std::string layerName, std::string enumName, std::string fieldName)
    : CBaseUserAction(document), m_dataFile(dataFile), m_layerName(std::move(layerName)),
      m_enumName(std::move(enumName)), m_fieldName(std::move(fieldName))
{
}

bool CAddInstantValueEnum::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    if (project == nullptr)
        return F_done(E_hintInstantValueAdded, nullptr);
    // The field name goes before the enumeration name here, the opposite of the constructor's
    // order; with both being strings, a mix-up would compile.
    Business_InstantValues::CIVItemEnum* item =
        project->F_getInstantValues().F_addEnumItem(m_dataFile, m_layerName, m_fieldName, m_enumName);
    if (item == nullptr)
    {
        document.P_showMessage("Instant value creation failed");
        return false;
    }
    return F_done(E_hintInstantValueAdded, item);
}

CShowHiddenValues::CShowHiddenValues(Application_Base::CBaseDocument* document,
                                     Business_Graphics::C1DCurveGroup* group)
    : CBaseUserAction(document), m_group(group)
{
}

bool CShowHiddenValues::F_do()
{
    if (m_group == nullptr)
        return false;
    // Saved before F_redo clears the list, as F_undo has no other record of what was hidden. With
    // nothing hidden this stays empty, F_redo returns at once and the action still answers true.
    m_shown = m_group->F_getHiddenGroupingValues();
    F_redo();
    return true;
}

void CShowHiddenValues::F_undo()
{
    if (m_group == nullptr)
        return;
    // A snapshot taken before hiding; comparing against it afterwards tells whether anything
    // really changed, since the group may decline a value.
    const std::vector<int32_t> before = m_group->F_getHiddenGroupingValues();
    for (int32_t value : m_shown)
        m_group->P_hideGroupingValue(value);
    // If 3 and 7 were shown and a curve now draws 7, only 3 is hidden again; the list goes from
    // empty to {3} and the views are told. If both were declined the lists are equal and no hint
    // is sent.
    if (m_group->F_getHiddenGroupingValues() != before)
        F_done(E_hintHiddenValuesShown, m_group);
}

void CShowHiddenValues::F_redo()
{
    // An empty list means there is nothing to show, so F_done is not reached and repeated calls
    // have no further effect.
    if (m_group == nullptr || m_group->F_getHiddenGroupingValues().empty())
        return;
    // Clears the group's whole list instead of walking m_shown, so m_shown stays as F_do recorded
    // it and serves any later F_undo.
    m_group->P_clearHiddenGroupingValues();
    F_done(E_hintHiddenValuesShown, m_group);
}

} // namespace Application_Base_UserActions
