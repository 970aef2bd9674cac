/*
 * A user action that adds one curve to a curve group for a given value of the group's grouping
 * field. The constructor only records the group and the value; F_do creates the curve, labels it
 * and reports it through F_done with the curve-added hint. If no curve results, it shows a message
 * and returns false without reaching F_done.
 */
#include "gui/framework/curve_grouped_action.h"

#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "gui/framework/base_document.h"

#include <string>

namespace Application_Base_UserActions
{
namespace
{
std::string F_curveLabel(const std::string& field, int32_t value, const std::string& group)
{
    // Field "Channel", value 3 and group "Noise" give "Channel = 3 Noise".
    return field + " = " + std::to_string(value) + " " + group;
}
} // namespace

CAdd1DCurveGrouped::CAdd1DCurveGrouped(Application_Base::CBaseDocument* document,
                                       Business_Graphics::C1DCurveGroup* group, int32_t groupingValue)
    : CBaseUserAction(document), m_group(group), m_groupingValue(groupingValue)
{
}

bool CAdd1DCurveGrouped::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    // A null group counts as a failed creation, so past the check below both the group and the
    // curve can be used.
    Business_Graphics::C1DCurve* curve = m_group != nullptr ? m_group->F_addCurve(m_groupingValue) : nullptr;
    if (curve == nullptr)
    {
        document.P_showMessage("Curve creation failed");
        return false;
    }
    std::string label;
    if (const Business_Project::CProject* project = document.F_getProject())
    {
        // The data model supplies the measure's display label in place of the raw field name. An
        // empty grouping field names no measure, so the search is skipped.
        const Business_DataModel::CDataMeasureDef* measure =
            m_group->F_getGroupingField().empty()
                ? nullptr
                : project->F_getDataModel().F_findMeasure(m_group->F_getDataFile(), m_group->F_getChannel(),
                                                          m_group->F_getGroupingField());
        if (measure != nullptr)
            label = F_curveLabel(measure->F_getDisplayLabel(), m_groupingValue, m_group->F_getLabel());
    }
    else
        label = F_curveLabel(m_group->F_getGroupingField(), m_groupingValue, m_group->F_getLabel());
    // The label is set before F_done, so whatever handles the hint finds the curve already named.
    curve->P_setLabel(label);
    return F_done(Application_Base::E_hintCurveAdded, curve);
}
} // namespace Application_Base_UserActions
