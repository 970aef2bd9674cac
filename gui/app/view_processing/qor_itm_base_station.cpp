/*
 * Shows one base station as an editable grid row with child rows and turns edits into user actions
 * on the document. The station object is the reference: an edit handler reads the typed value,
 * calls P_update to put the rows back to the station's present state, then executes an action that
 * carries the new values. P_update also makes or removes the latitude, longitude, altitude and
 * frame rows as the position switches between automatic and user defined. F_displayRuleViolations
 * colours the rows from a violation list, and P_setViolationColour brings the site ID hint back
 * when the colour is cleared.
 */
#include "gui/app/view_processing/qor_itm_base_station.h"

#include "business/processing/dazov_processing_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "business/sensors/base_station.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_view_processing.h"

namespace Application_CormalIns_View_Processing
{
namespace Actions = Application_CormalIns_UserActions;
namespace Code = Business::RuleCode;

namespace Base_Station_Tables
{
// The position in this list is the station's kind: F_getKind is used directly as the combo
// selection, so kind 1 reads "Custom". Reordering the entries would relabel existing stations.
const std::vector<std::string> c_types = {"Public", "Custom"};
const std::vector<std::string> c_positions = {"Automatic", "User defined"};
} // namespace Base_Station_Tables

CQorItmBaseStation::CQorItmBaseStation(Business_Gnss::CBaseStation* station, CQorViewProcessing* view,
                                       Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid)
    : CQorItmEdit(view, "Base station", station->F_getId()), m_station(station)
{
    P_setBold(true);
    P_setPlaceholder(Base_Station_Tables::c_siteIdHint);
    auto* types = F_findOrCreateList(grid, "baseStationType", Base_Station_Tables::c_types);
    auto* positions = F_findOrCreateList(grid, "baseStationPositionType", Base_Station_Tables::c_positions);
    m_type = new CQorItmCombo(view, types, "Type", station->F_getKind());
    m_label = new CQorItmEdit(view, "Label", station->F_getLabel());
    m_dataFile = new CQorItmPathEdit(view, "Data file", F_dataFile(), c_baseStationFileFilter, false);
    m_position = new CQorItmCombo(view, positions, "Position", station->F_isPositionGiven() ? 1 : 0);
    F_insertChild(m_type);
    F_insertChild(m_label);
    F_insertChild(m_dataFile);
    F_insertChild(m_position);
    if (station->F_isPositionGiven())
        P_createPositionRows();
    P_register(station, this);
}

// The path is looked up in the project's GNSS parameters by station pointer, not read from the
// station. Without a project the result is an empty string. The constructor body already calls
// this, so m_station has to be set in the initializer list.
std::string CQorItmBaseStation::F_dataFile() const
{
    const Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(*this);
    return project != nullptr ? project->F_getGnssParameters().F_getBaseStationDataFile(m_station)
                              : std::string();
}

// Expects m_values and m_frame to be null, because the pointers are overwritten without deleting
// earlier rows. The constructor runs this at most once, and P_update tests m_values[0] first.
void CQorItmBaseStation::P_createPositionRows()
{
    CQorViewProcessing* view = F_getView();
    m_values[0] = Qor_Items::F_newNumericRow(view, "Latitude", m_station->F_getLatitude(),
                                             Qor_Items::F_latitudeAdaptor(view), &Business::F_checkValidInput,
                                             Code::baseStationLatitudeInvalid);
    m_values[1] = Qor_Items::F_newNumericRow(view, "Longitude", m_station->F_getLongitude(),
                                             Qor_Items::F_longitudeAdaptor(view),
                                             &Business::F_checkValidInput, Code::baseStationLongitudeInvalid);
    m_values[2] = Qor_Items::F_newNumericRow(view, "Altitude", m_station->F_getAltitude(),
                                             Qor_Items::F_findAdaptor(view, "altitude"),
                                             &Business::F_checkValidInput, Code::baseStationAltitudeInvalid);
    m_frame = new CQorItmEdit(view, "Coordinate reference frame", m_station->F_getReferenceFrame());
    for (auto* row : m_values)
        m_position->F_insertChild(row);
    m_position->F_insertChild(m_frame);
}

Tools_Application::CUserAction* CQorItmBaseStation::F_createRemoveAction()
{
    return new Actions::CRemoveBaseStation(Qor_Items::F_getDocument(*this), m_station);
}

bool CQorItmBaseStation::F_getSbfFile(std::string& path, bool& rover) const
{
    path = F_dataFile();
    rover = false;
    return true;
}

void CQorItmBaseStation::P_setViolationColour(int flag)
{
    CQorItmEdit::P_setViolationColour(flag);
    // The grid's default colour covers the hint's grey: an empty site ID shows it again.
    if (flag == 0)
        P_setPlaceholder(Base_Station_Tables::c_siteIdHint);
}

void CQorItmBaseStation::P_deletePositionRows()
{
    // Iterates by reference so that P_deleteRow is given the member pointer itself and not a copy.
    // P_update takes a null m_values[0] as the sign that the rows are gone; a stale pointer would
    // make it write into a deleted row.
    for (auto*& row : m_values)
        Qor_Items::P_deleteRow(row);
    Qor_Items::P_deleteRow(m_frame);
}

void CQorItmBaseStation::P_notifyChanged()
{
    Actions::_S_baseStationAttributes attributes;
    attributes.kind = m_station->F_getKind();
    attributes.siteId = F_getValueText();
    attributes.label = m_station->F_getLabel();
    attributes.positionGiven = m_station->F_isPositionGiven();
    m_station->P_getPosition(attributes.latitude, attributes.longitude, attributes.altitude,
                             attributes.referenceFrame);
    // Has to follow F_getValueText, since P_update writes the station's present ID back into the
    // row. If the station is "A" and the user types "B", the attributes hold "B" while the row
    // returns to "A" until the station itself has changed.
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeBaseStationAttributes>(
                                    Qor_Items::F_getDocument(*this), m_station, attributes));
}

void CQorItmBaseStation::P_notifyChildChanged(CHGItem* child)
{
    Application_CormalIns::CQorDocument* document = Qor_Items::F_getDocument(*this);
    if (child == m_dataFile)
    {
        const std::string path = m_dataFile->F_getValueText();
        P_update();
        Qor_Items::F_execute(
            *this, std::make_unique<Actions::CChangeBaseStationDataFile>(document, m_station, path));
        return;
    }
    const bool value =
        child != nullptr && (child == m_values[0] || child == m_values[1] || child == m_values[2]);
    if (child != m_type && child != m_label && child != m_position && child != m_frame && !value)
    {
        CQorItmEdit::P_notifyChildChanged(child);
        return;
    }
    Actions::_S_baseStationAttributes attributes;
    attributes.kind = child == m_type ? m_type->F_getCurSel() : m_station->F_getKind();
    attributes.siteId = m_station->F_getId();
    attributes.label = child == m_label ? m_label->F_getValueText() : m_station->F_getLabel();
    attributes.positionGiven =
        child == m_position ? m_position->F_getCurSel() == 1 : m_station->F_isPositionGiven();
    // Fills the coordinates and the frame from the station before the edited one is put in below.
    // Called later, it would overwrite the typed value.
    m_station->P_getPosition(attributes.latitude, attributes.longitude, attributes.altitude,
                             attributes.referenceFrame);
    attributes.latitude = Qor_Items::F_inputOf(m_values[0], child, attributes.latitude);
    attributes.longitude = Qor_Items::F_inputOf(m_values[1], child, attributes.longitude);
    attributes.altitude = Qor_Items::F_inputOf(m_values[2], child, attributes.altitude);
    if (child == m_frame)
        attributes.referenceFrame = m_frame->F_getValueText();
    // Resets the rows to the station's state now that the input is in attributes. Choosing "User
    // defined" creates no value rows at this point, because the station still reports an automatic
    // position until the action has run.
    P_update();
    Qor_Items::F_execute(
        *this, std::make_unique<Actions::CChangeBaseStationAttributes>(document, m_station, attributes));
}

void CQorItmBaseStation::P_update()
{
    P_updateChildren(*this);
    // m_values[0] stands for all four position rows, which are created and deleted together. If
    // neither branch applies, the rows already match the station and stay.
    if (m_station->F_isPositionGiven() && m_values[0] == nullptr)
        P_createPositionRows();
    else if (!m_station->F_isPositionGiven() && m_values[0] != nullptr)
        P_deletePositionRows();
    m_type->P_setCurSel(m_station->F_getKind());
    m_label->P_setValueText(m_station->F_getLabel());
    m_dataFile->P_setValueText(F_dataFile());
    m_position->P_setCurSel(m_station->F_isPositionGiven() ? 1 : 0);
    if (m_values[0] != nullptr)
    {
        m_values[0]->P_showInput(m_station->F_getLatitude());
        m_values[1]->P_showInput(m_station->F_getLongitude());
        m_values[2]->P_showInput(m_station->F_getAltitude());
        m_frame->P_setValueText(m_station->F_getReferenceFrame());
    }
    P_setValueText(m_station->F_getId());
}

bool CQorItmBaseStation::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    // Both results are stored before they are combined, so a violation found in a child does not
    // short-circuit the colouring of the station's own entries.
    const bool children = F_displayChildrenViolations(*this, violations);
    // A bad coordinate marks two rows, its value row and the position row above it, so it also
    // shows when the position is folded. The value entries are null while the position is
    // automatic.
    const bool own = Qor_Items::F_colourRows(violations, m_station,
                                             {{Code::baseStationSiteIdInvalid, this},
                                              {Code::baseStationSiteIdNotUnique, this},
                                              {Code::baseStationLatitudeInvalid, m_values[0]},
                                              {Code::baseStationLatitudeInvalid, m_position},
                                              {Code::baseStationLongitudeInvalid, m_values[1]},
                                              {Code::baseStationLongitudeInvalid, m_position},
                                              {Code::baseStationAltitudeInvalid, m_values[2]},
                                              {Code::baseStationAltitudeInvalid, m_position},
                                              {Code::baseStationDataFileMissing, m_dataFile}});
    const bool any = children || own;
    P_setViolationColour(any ? 1 : 0);
    return any;
}
} // namespace Application_CormalIns_View_Processing
