/*
 * Shows the water settings as a combo row whose child rows depend on the chosen method, followed
 * by one section for each water profile definition. A user edit takes the same path in both
 * classes: the new values are collected from the edited row and the model, P_update puts the rows
 * back to the stored values, and an undoable-style action object is executed with the collected
 * set. The model is therefore not written directly by these rows. Hints about added and removed
 * profiles reach F_addChildFor and F_removeChildFor, which keep the profile sections in step with
 * the model.
 */
#include "gui/app/view_processing/qor_itm_water.h"

#include "business/data_model/adaptor_library.h"
#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "business/sensors/water_parameters.h"
#include "business/sensors/water_profile_definition.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_view_processing.h"

namespace Application_CormalIns_View_Processing
{
using Business_Processing_Ins::CWaterParameters;
using Tools_Controls_HierarchicalGrid::CHierarchicalGridControl;
namespace Actions = Application_CormalIns_UserActions;
namespace Code = Business::RuleCode;

namespace Water_Tables
{
// The position in this list is the method number itself: the constructor passes F_getMethod() as
// the selection and P_notifyChanged stores F_getCurSel() as the method. Reordering the texts would
// change what a choice means.
const std::vector<std::string> c_methods = {"Standard ocean", "Average density", "Density profile"};
// Here too the index is the stored value, exchanged unchanged with F_getProfileSelection().
const std::vector<std::string> c_selections = {"Time", "Location"};
} // namespace Water_Tables

CQorItmWaterParameters::CQorItmWaterParameters(CWaterParameters* water, CQorViewProcessing* view,
                                               CHierarchicalGridControl* grid)
    : CQorItmCombo(view, F_findOrCreateList(grid, "waterMethod", Water_Tables::c_methods), "Water",
                   water->F_getMethod()),
      m_water(water), m_grid(grid)
{
    // Both lists must exist on the grid before P_followMethod runs, because it fetches them by
    // name when it creates the selection and interpolation rows.
    F_findOrCreateList(grid, "waterProfileSelection", Water_Tables::c_selections);
    F_findOrCreateList(grid, "yesNo", {"Yes", "No"});
    P_setBold(true);
    P_followMethod();
    // Profiles are added after the method's own rows, whatever the method is; they do not depend
    // on the density profile method being chosen.
    for (const auto& definition : water->F_getProfileDefinitions())
        P_addProfileDefinitionItem(definition.get());
    P_register(water, this);
}

// Creates or deletes the method's rows so that they match the model, not the combo. A null row
// pointer means that the row is not shown, so repeated calls leave existing rows alone. With the
// average density method only the density row is present; with a density profile chosen by time,
// the selection and interpolation rows are.
void CQorItmWaterParameters::P_followMethod()
{
    CQorViewProcessing* view = F_getView();
    const int32_t method = m_water->F_getMethod();
    if (method == CWaterParameters::s_methodDensityProfile)
    {
        if (m_selection == nullptr)
        {
            m_selection = new CQorItmCombo(view, m_grid->F_getStringList("waterProfileSelection"),
                                           "Profile selection", m_water->F_getProfileSelection());
            Qor_Items::P_insertAfter(*this, m_selection, nullptr);
        }
    }
    else
        Qor_Items::P_deleteRow(m_selection);

    // This condition includes the one for the selection row, so m_selection is set whenever it
    // serves as the anchor below.
    if (method == CWaterParameters::s_methodDensityProfile &&
        m_water->F_getProfileSelection() == CWaterParameters::s_selectionByTime)
    {
        if (m_interpolate == nullptr)
        {
            m_interpolate = new CQorItmCombo(view, m_grid->F_getStringList("yesNo"), "Interpolate profiles",
                                             m_water->F_isInterpolateProfiles() ? 0 : 1);
            Qor_Items::P_insertAfter(*this, m_interpolate, m_selection);
        }
    }
    else
        Qor_Items::P_deleteRow(m_interpolate);

    if (method == CWaterParameters::s_methodAverageDensity)
    {
        if (m_density == nullptr)
        {
            m_density = Qor_Items::F_newNumericRow(
                view, "Average density", m_water->F_getDensity(), Qor_Items::F_findAdaptor(view, "density"),
                &Business::F_checkOptionalInput, Code::waterDensityInvalid);
            Qor_Items::P_insertAfter(*this, m_density, nullptr);
        }
    }
    else
        Qor_Items::P_deleteRow(m_density);
}

void CQorItmWaterParameters::P_notifyChanged()
{
    // The choice is read before P_update, which sets the combo back to the stored method. If the
    // model holds 0 and the user picks 2, attributes.method becomes 2, the combo returns to 0, and
    // the action is then run with 2.
    Actions::_S_waterAttributes attributes;
    attributes.method = F_getCurSel();
    attributes.profileSelection = m_water->F_getProfileSelection();
    attributes.interpolateProfiles = m_water->F_isInterpolateProfiles();
    attributes.averageDensity = m_water->F_getDensity();
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeWaterParametersAttributes>(
                                    Qor_Items::F_getDocument(*this), attributes));
}

void CQorItmWaterParameters::P_notifyChildChanged(CHGItem* child)
{
    // The null test is needed because absent rows are null pointers too: without it a null child
    // would match a row that is not shown and be taken for an edit.
    if (child == nullptr || (child != m_density && child != m_selection && child != m_interpolate))
    {
        CQorItmCombo::P_notifyChildChanged(child);
        return;
    }
    Actions::_S_waterAttributes attributes;
    attributes.method = m_water->F_getMethod();
    attributes.profileSelection =
        child == m_selection ? m_selection->F_getCurSel() : m_water->F_getProfileSelection();
    // Index 0 of the list is "Yes", so a selection of 0 gives true and 1 gives false; the
    // constructor call and P_update use the reverse mapping.
    attributes.interpolateProfiles =
        child == m_interpolate ? m_interpolate->F_getCurSel() == 0 : m_water->F_isInterpolateProfiles();
    attributes.averageDensity = Qor_Items::F_inputOf(m_density, child, m_water->F_getDensity());
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeWaterParametersAttributes>(
                                    Qor_Items::F_getDocument(*this), attributes));
}

void CQorItmWaterParameters::P_update()
{
    P_updateChildren(*this);
    // Rows may appear or disappear here, which is why each optional row is tested for null
    // afterwards.
    P_followMethod();
    P_setCurSel(m_water->F_getMethod());
    if (m_selection != nullptr)
        m_selection->P_setCurSel(m_water->F_getProfileSelection());
    if (m_interpolate != nullptr)
        m_interpolate->P_setCurSel(m_water->F_isInterpolateProfiles() ? 0 : 1);
    if (m_density != nullptr)
        m_density->P_showInput(m_water->F_getDensity());
}

bool CQorItmWaterParameters::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    // Both results are computed before they are combined. Joining the calls directly with || would
    // skip colouring this item's own rows whenever a child had a violation.
    const bool children = F_displayChildrenViolations(*this, violations);
    const bool own = Qor_Items::F_colourRows(
        violations, m_water, {{Code::waterDensityInvalid, m_density}, {Code::waterProfileMissing, this}});
    const bool any = children || own;
    // Set in both cases, so an earlier mark goes away once neither the children nor the own rows
    // report a violation.
    P_setViolationColour(any ? 1 : 0);
    return any;
}

std::vector<CQorItmWaterProfileDefinition*> CQorItmWaterParameters::F_getDefinitionItems() const
{
    std::vector<CQorItmWaterProfileDefinition*> items;
    for (int index = 0; index < childCount(); ++index)
        if (auto* item = dynamic_cast<CQorItmWaterProfileDefinition*>(child(index)))
            items.push_back(item);
    return items;
}

CQorItmWaterProfileDefinition* CQorItmWaterParameters::P_addProfileDefinitionItem(
    Business_Processing_Ins::CWaterProfileDefinition* definition)
{
    auto* item = new CQorItmWaterProfileDefinition(definition, F_getView());
    F_insertChild(item);
    Qor_Items::P_collapse(item);
    // m_first and m_last bound the profile sections; both are null when there are none, and with a
    // single section both point to it.
    m_last = item;
    if (m_first == nullptr)
        m_first = item;
    return item;
}

// Matches the definition by address only and does not read through the pointer. An unknown
// definition changes nothing.
void CQorItmWaterParameters::P_removeProfileDefinitionItem(
    const Business_Processing_Ins::CWaterProfileDefinition* definition)
{
    if (m_first == nullptr)
        return;
    const int first = indexOfChild(m_first);
    const int last = indexOfChild(m_last);
    for (int index = first; index >= 0 && index <= last; ++index)
    {
        auto* item = dynamic_cast<CQorItmWaterProfileDefinition*>(child(index));
        if (item == nullptr || item->F_getDefinition() != definition)
            continue;
        // The bounds are moved before the row is detached, while its neighbours still have the
        // indices index + 1 and index - 1. With sections at 2, 3 and 4, removing the one at 2
        // makes the one at 3 the first; removing a middle one leaves both bounds as they are.
        if (m_first == m_last)
            m_first = m_last = nullptr;
        else if (item == m_first)
            m_first = dynamic_cast<CQorItmWaterProfileDefinition*>(child(index + 1));
        else if (item == m_last)
            m_last = dynamic_cast<CQorItmWaterProfileDefinition*>(child(index - 1));
        // The row is detached from its parent before it is deleted.
        removeChild(item);
        delete item;
        return;
    }
}

bool CQorItmWaterParameters::F_addChildFor(int hint, const void* object)
{
    if (hint != CQorViewProcessing::E_hintWaterProfileAdded)
        return false;
    // The object is looked up among this water's own definitions, so one that belongs elsewhere
    // yields false, and the row gets the non-const pointer that the hint does not offer.
    for (const auto& definition : m_water->F_getProfileDefinitions())
        if (definition.get() == object)
            return P_addProfileDefinitionItem(definition.get()) != nullptr;
    return false;
}

bool CQorItmWaterParameters::F_removeChildFor(int hint, const void* object)
{
    if (hint != CQorViewProcessing::E_hintWaterProfileRemoved)
        return false;
    // The removal returns nothing, so comparing the counts tells whether a section really went.
    const std::size_t before = F_getDefinitionItems().size();
    P_removeProfileDefinitionItem(
        static_cast<const Business_Processing_Ins::CWaterProfileDefinition*>(object));
    return F_getDefinitionItems().size() != before;
}

// ---------------------------------------------------------------------------------------------------
namespace
{
// Gives null when there is no view or no library. The adaptor belongs to the library side, so the
// rows must not delete it.
Business_UserInterface_Text::CDateTimeAdaptor* F_dateAdaptor(const CQorViewProcessing* view)
{
    Business_Project::CAdaptorLibrary* library = view != nullptr ? view->F_getAdaptorLibrary() : nullptr;
    return library != nullptr ? &library->F_getProcessingTimeAdaptor().F_getDateAdaptor() : nullptr;
}
} // namespace

CQorItmWaterProfileDefinition::CQorItmWaterProfileDefinition(
    Business_Processing_Ins::CWaterProfileDefinition* definition, CQorViewProcessing* view)
    : CQorItmSection(view, "Water profile"), m_definition(definition)
{
    m_path = new CQorItmPathEdit(view, "Data file", definition->F_getPath(), std::string(), false);
    // The data file names the profile: shown, never changed here.
    m_path->m_readOnly = true;
    m_label = new CQorItmEdit(view, "Label", definition->F_getLabel());
    m_dateTime = new CQorItmDateTimeValueEdit(view, definition->F_getDateTime(), F_dateAdaptor(view));
    m_latitude = Qor_Items::F_newNumericRow(view, "Latitude", definition->F_getLatitude(),
                                            Qor_Items::F_latitudeAdaptor(view), &Business::F_checkValidInput,
                                            Code::waterProfileLatitudeInvalid);
    m_longitude = Qor_Items::F_newNumericRow(
        view, "Longitude", definition->F_getLongitude(), Qor_Items::F_longitudeAdaptor(view),
        &Business::F_checkValidInput, Code::waterProfileLongitudeInvalid);
    F_insertChild(m_path);
    F_insertChild(m_label);
    F_insertChild(m_dateTime);
    F_insertChild(m_latitude);
    F_insertChild(m_longitude);
    P_register(definition, this);
}

Tools_Application::CUserAction* CQorItmWaterProfileDefinition::F_createRemoveAction()
{
    return new Actions::CRemoveWaterProfileDefinition(Qor_Items::F_getDocument(*this), m_definition);
}

void CQorItmWaterProfileDefinition::P_notifyChildChanged(CHGItem* child)
{
    // The path row is left out on purpose of the list of edits handled here; a notification from
    // it goes to the base class.
    if (child == nullptr ||
        (child != m_label && child != m_dateTime && child != m_latitude && child != m_longitude))
    {
        CQorItmSection::P_notifyChildChanged(child);
        return;
    }
    // The action takes the full set of values, so every field except the edited one is copied from
    // the definition. After a label edit, for example, only the label comes from its row. All of
    // this must be read before P_update overwrites the rows.
    Actions::_S_waterProfileAttributes attributes;
    attributes.path = m_definition->F_getPath();
    attributes.label = child == m_label ? m_label->F_getValueText() : m_definition->F_getLabel();
    attributes.dateTime = child == m_dateTime ? m_dateTime->F_getInput() : m_definition->F_getDateTime();
    attributes.latitude = Qor_Items::F_inputOf(m_latitude, child, m_definition->F_getLatitude());
    attributes.longitude = Qor_Items::F_inputOf(m_longitude, child, m_definition->F_getLongitude());
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeWaterProfileDefinitionAttributes>(
                                    Qor_Items::F_getDocument(*this), m_definition, attributes));
}

void CQorItmWaterProfileDefinition::P_update()
{
    CQorItmSection::P_update();
    m_path->P_setValueText(m_definition->F_getPath());
    m_label->P_setValueText(m_definition->F_getLabel());
    m_dateTime->P_showInput(m_definition->F_getDateTime());
    m_latitude->P_showInput(m_definition->F_getLatitude());
    m_longitude->P_showInput(m_definition->F_getLongitude());
}

bool CQorItmWaterProfileDefinition::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    const bool children = CQorItmSection::F_displayRuleViolations(violations);
    const bool own = Qor_Items::F_colourRows(violations, m_definition,
                                             {{Code::waterProfileDateInvalid, m_dateTime},
                                              {Code::waterProfileLatitudeInvalid, m_latitude},
                                              {Code::waterProfileLongitudeInvalid, m_longitude}});
    // The colour is only ever set here, not cleared, so a mark made by the base call for the
    // children is kept when the own rows have no violation.
    if (own)
        P_setViolationColour(1);
    return children || own;
}
} // namespace Application_CormalIns_View_Processing
