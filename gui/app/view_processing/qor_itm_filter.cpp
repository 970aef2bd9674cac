/*
 * Builds the grid section that shows and edits the INS processing parameters, with its nested
 * sections and its rows for altitude modes, calibration modes and ZUPTs. Edits follow one path:
 * read the input, call P_update to restore the rows from the model, then execute an action holding
 * the new values. Sections for current modeling, atmospheric pressure and water depend on the
 * project's sensors, and P_followSensors adds or drops them on update. View hints reach
 * F_addChildFor and F_removeChildFor, which insert or remove single rows. Advanced parameters
 * combine definitions from a settings file with the values held by the project.
 */
#include "gui/app/view_processing/qor_itm_filter.h"

#include "business/processing/altitude_mode.h"
#include "business/processing/atmospheric_pressure_parameters.h"
#include "business/processing/calibration_mode.h"
#include "business/processing/vorna_adv_parameter_group_def.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/processing/zupt.h"
#include "business/project/cormal_ins_project.h"
#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "business/sensors/current_modeling.h"
#include "business/time/processing_period.h"
#include "foundation/date_time_span_adaptor.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_itm_processing.h"
#include "gui/app/view_processing/qor_itm_water.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/files/vorna_advanced_parameters_file.h"

#include <cmath>

namespace Application_CormalIns_View_Processing
{
using Tools_Controls_HierarchicalGrid::CHGItmSection;
using Tools_Controls_HierarchicalGrid::CHierarchicalGridControl;
using TInput = CQorItmNumericValueEdit::TInput;
namespace Actions = Application_CormalIns_UserActions;
namespace Code = Business::RuleCode;

namespace Filter_Tables
{
// The position in the list is the value that F_getAlgorithm returns and that the combo selection
// is written back as, so the order must not change.
const std::vector<std::string> c_algorithms = {"Basic", "Optimized", "Gyrocompass"};
const std::vector<std::string> c_systems = {"Default", "Maritime", "Hydro", "Land", "Air"};
// The position here is the mode plus one, because the modes start at -1: "Live" is mode -1,
// "Stabilized" is 0 and "None" is 5. The combo code adds one when it shows a mode and subtracts
// one when it reads the selection.
const std::vector<std::string> c_altitudeModes = {"Live",  "Stabilized", "GPS", "Depth",
                                                  "Hydro", "USBL",       "None"};
// Unlike the altitude modes, the position equals the mode without an offset, from "None" at 0 to
// "Check" at 4.
const std::vector<std::string> c_calibrationModes = {"None", "Auto", "Coarse", "Fine", "Check"};

std::string F_durationText(double seconds)
{
    // The span is built from an integer count of 1e7 units per second, that is steps of 100
    // nanoseconds: 1.5 seconds becomes 15000000. Rounding rather than truncating keeps a value
    // just below a whole step, as floating point can produce, from losing that step.
    const Tools_DateTime::CDateTimeSpan span(static_cast<int64_t>(std::llround(seconds * 1e7)));
    Business_UserInterface_Text::CDateTimeSpanAdaptor adaptor;
    adaptor.P_setMode(Business_UserInterface_Text::CDateTimeSpanAdaptor::E_dayHourMinuteSecond);
    std::string text;
    adaptor.F_format(span, text, 3);
    return text;
}
} // namespace Filter_Tables

namespace
{
// The survey mode's violation has no name among the rule codes.
constexpr uint32_t c_surveyModeInvalid = 13;

// Reads one bound of a period row. The changed row is passed on so that the item can tell which
// bound was edited; callers use this twice, for the start and for the end, and get a complete
// period even if just one bound, or the mode, was touched.
CQorItmUserProcessingPeriod::TTimeInput F_timeOf(const CQorItmUserProcessingPeriod& item,
                                                 const CHGItem* changed, bool from)
{
    return from ? item.F_getFrom(changed) : item.F_getTo(changed);
}
} // namespace

// ---------------------------------------------------------------------------------------------------
CQorItmAltitudeMode::CQorItmAltitudeMode(Business_Processing_Ins::CAltitudeMode* period,
                                         CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmUserProcessingPeriod(view, period, "Altitude mode"), m_altitudeMode(period)
{
    auto* list = F_findOrCreateList(grid, "altitudeModeRd", Filter_Tables::c_altitudeModes);
    m_mode = new CQorItmCombo(view, list, "Mode", period->F_getMode() + 1);
    // Index 0 puts the mode above the rows the base class has already added.
    insertChild(0, m_mode);
    P_register(period, this);
}

void CQorItmAltitudeMode::P_notifyChildChanged(CHGItem* child)
{
    // Handles the mode row and the period rows together, because one action carries the mode and
    // both bounds. A change in another row belongs to the base class.
    if (child != m_mode && !F_isPeriodRow(child))
    {
        CQorItmUserProcessingPeriod::P_notifyChildChanged(child);
        return;
    }
    // Turns the list position back into a mode: selecting "GPS" gives position 2 and so mode 1. If
    // a time row was edited, the mode is taken from the model and needs no shift.
    const int32_t mode = child == m_mode ? m_mode->F_getCurSel() - 1 : m_altitudeMode->F_getMode();
    const Actions::_S_periodInput bounds{F_timeOf(*this, child, true), F_timeOf(*this, child, false)};
    // Mode and bounds must be read before this call, as it writes the model's values back into the
    // rows. The action is then the one step that changes the model.
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAltitudeModeAttributes>(
                                    Qor_Items::F_getDocument(*this), m_altitudeMode, mode, bounds));
}

Tools_Application::CUserAction* CQorItmAltitudeMode::F_createRemoveAction()
{
    return new Actions::CRemoveAltitudeMode(Qor_Items::F_getDocument(*this), m_altitudeMode);
}

void CQorItmAltitudeMode::P_update()
{
    CQorItmUserProcessingPeriod::P_update();
    // Applies the same shift by one as the constructor; without it mode -1 would ask for a
    // selection of -1.
    m_mode->P_setCurSel(m_altitudeMode->F_getMode() + 1);
}

CQorItmCalibrationMode::CQorItmCalibrationMode(Business_Processing_Ins::CCalibrationMode* period,
                                               CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmUserProcessingPeriod(view, period, "Calibration mode"), m_calibrationMode(period)
{
    auto* list = F_findOrCreateList(grid, "calibrationMode", Filter_Tables::c_calibrationModes);
    m_mode = new CQorItmCombo(view, list, "Mode", period->F_getMode());
    insertChild(0, m_mode);
    P_register(period, this);
}

void CQorItmCalibrationMode::P_notifyChildChanged(CHGItem* child)
{
    if (child != m_mode && !F_isPeriodRow(child))
    {
        CQorItmUserProcessingPeriod::P_notifyChildChanged(child);
        return;
    }
    // The selection is used as the mode directly, since this list has no offset. As with the
    // altitude mode, it is read before P_update resets the combo.
    const int32_t mode = child == m_mode ? m_mode->F_getCurSel() : m_calibrationMode->F_getMode();
    const Actions::_S_periodInput bounds{F_timeOf(*this, child, true), F_timeOf(*this, child, false)};
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeCalibrationModeAttributes>(
                                    Qor_Items::F_getDocument(*this), m_calibrationMode, mode, bounds));
}

Tools_Application::CUserAction* CQorItmCalibrationMode::F_createRemoveAction()
{
    return new Actions::CRemoveCalibrationMode(Qor_Items::F_getDocument(*this), m_calibrationMode);
}

void CQorItmCalibrationMode::P_update()
{
    CQorItmUserProcessingPeriod::P_update();
    m_mode->P_setCurSel(m_calibrationMode->F_getMode());
}

// Changes the period from bounds supplied by the caller instead of from edited rows. The mode is
// sent along unchanged from the model because the action sets mode and period together, and no
// typed input has to be saved or reset first.
void CQorItmCalibrationMode::P_setPeriod(const TTimeInput& from, const TTimeInput& to)
{
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeCalibrationModeAttributes>(
                                    Qor_Items::F_getDocument(*this), m_calibrationMode,
                                    m_calibrationMode->F_getMode(), Actions::_S_periodInput{from, to}));
}

// ---------------------------------------------------------------------------------------------------
CQorItmCurrentModeling::CQorItmCurrentModeling(Business_Processing_Ins::CCurrentModeling* modeling,
                                               CQorViewProcessing* view)
    : CQorItmSection(view, "Current modeling"), m_modeling(modeling)
{
    // Each row is tied to a rule code here, and F_displayRuleViolations maps the same code back to
    // the row. The order amplitude, time, distance is fixed: the other methods address the rows by
    // index.
    m_rows[0] = Qor_Items::F_newNumericRow(view, "Amplitude", modeling->F_getAmplitude(),
                                           Qor_Items::F_findAdaptor(view, "linear-speed"),
                                           &Business::F_checkOptionalInput, Code::currentAmplitudeInvalid);
    m_rows[1] = Qor_Items::F_newNumericRow(view, "Time", modeling->F_getTime(),
                                           Qor_Items::F_findAdaptor(view, "duration"),
                                           &Business::F_checkOptionalInput, Code::currentTimeInvalid);
    m_rows[2] = Qor_Items::F_newNumericRow(view, "Distance", modeling->F_getDistance(),
                                           Qor_Items::F_findAdaptor(view, "distance"),
                                           &Business::F_checkOptionalInput, Code::currentDistanceInvalid);
    for (auto* row : m_rows)
        F_insertChild(row);
    P_register(modeling, this);
}

void CQorItmCurrentModeling::P_notifyChildChanged(CHGItem* child)
{
    if (child != m_rows[0] && child != m_rows[1] && child != m_rows[2])
    {
        CQorItmSection::P_notifyChildChanged(child);
        return;
    }
    // The action takes all three values at once. The edited row supplies its input and the other
    // two fall back to the model, so a change of "Time" leaves amplitude and distance as they
    // were.
    Actions::_S_currentModeling modeling;
    modeling.amplitude = Qor_Items::F_inputOf(m_rows[0], child, m_modeling->F_getAmplitude());
    modeling.time = Qor_Items::F_inputOf(m_rows[1], child, m_modeling->F_getTime());
    modeling.distance = Qor_Items::F_inputOf(m_rows[2], child, m_modeling->F_getDistance());
    // Comes after the three F_inputOf calls, because P_showInput replaces what was typed with the
    // model's values.
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeCurrentModelingAttributes>(
                                    Qor_Items::F_getDocument(*this), modeling));
}

void CQorItmCurrentModeling::P_update()
{
    CQorItmSection::P_update();
    m_rows[0]->P_showInput(m_modeling->F_getAmplitude());
    m_rows[1]->P_showInput(m_modeling->F_getTime());
    m_rows[2]->P_showInput(m_modeling->F_getDistance());
}

bool CQorItmCurrentModeling::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    const bool children = CQorItmSection::F_displayRuleViolations(violations);
    // Evaluated even if the child rows have already reported a violation, so that every affected
    // row gets its colour. The base class runs first, which leaves the colour set below as the
    // last one applied to this section.
    const bool own = Qor_Items::F_colourRows(violations, m_modeling,
                                             {{Code::currentAmplitudeInvalid, m_rows[0]},
                                              {Code::currentTimeInvalid, m_rows[1]},
                                              {Code::currentDistanceInvalid, m_rows[2]}});
    if (own)
        P_setViolationColour(1);
    return children || own;
}

// ---------------------------------------------------------------------------------------------------
CQorItmAtmosphericPressureParameters::CQorItmAtmosphericPressureParameters(
    Business_Processing_Ins::CAtmosphericPressureParameters* parameters, CQorViewProcessing* view)
    : CQorItmSection(view, "Atmospheric pressure"), m_parameters(parameters)
{
    m_defaultValue = Qor_Items::F_newNumericRow(
        view, "Default value", parameters->F_getDefaultValue(), Qor_Items::F_findAdaptor(view, "pressure"),
        &Business::F_checkOptionalInput, Code::pressureDefaultInvalid);
    // The view may be null, and so may the project or its data source. In each case the two source
    // rows are built with a null source.
    const Business_Project::CCormalInsProject* project = view != nullptr ? view->F_getProject() : nullptr;
    const Business_Processing::CQdfDataSource* source =
        project != nullptr ? project->F_getAtmosphericPressureDataSource() : nullptr;
    // Both rows present the same data source, one its file and the other its channel, so they have
    // to be created and refreshed as a pair.
    m_dataFile = new CQorItmQdfDataSource(view, "Datafile", source, true, false);
    m_channel = new CQorItmQdfDataSource(view, "Channel", source, false, false);
    F_insertChild(m_defaultValue);
    F_insertChild(m_dataFile);
    F_insertChild(m_channel);
    P_register(parameters, this);
}

// Assigns a new source in one action with file and channel together. The rows are not touched
// here; P_update shows the new source once the project holds it.
void CQorItmAtmosphericPressureParameters::P_dropChannel(const Business_Processing::CQdfDataFile* dataFile,
                                                         const std::string& channel)
{
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAtmosphericPressureDataSource>(
                                    Qor_Items::F_getDocument(*this), dataFile, channel));
}

// True only if there is a project and it has a pressure source, so there is something for
// P_clearSource to remove.
bool CQorItmAtmosphericPressureParameters::F_canClearSource() const
{
    const Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(*this);
    return project != nullptr && project->F_getAtmosphericPressureDataSource() != nullptr;
}

void CQorItmAtmosphericPressureParameters::P_clearSource()
{
    // A null data file is how the change action is told to drop the source; it is the same action
    // that P_dropChannel uses to set one.
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAtmosphericPressureDataSource>(
                                    Qor_Items::F_getDocument(*this), nullptr, std::string()));
}

void CQorItmAtmosphericPressureParameters::P_notifyChildChanged(CHGItem* child)
{
    // The default value is the one row whose edit is handled here. Changes of file and channel
    // come through P_dropChannel and P_clearSource instead, so their rows go to the base class.
    if (child != m_defaultValue)
    {
        CQorItmSection::P_notifyChildChanged(child);
        return;
    }
    // Copied before P_update, which puts the model's default value back into the row.
    const TInput value = m_defaultValue->F_getInput();
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAtmosphericPressureParametersAttributes>(
                                    Qor_Items::F_getDocument(*this), value));
}

void CQorItmAtmosphericPressureParameters::P_update()
{
    CQorItmSection::P_update();
    m_defaultValue->P_showInput(m_parameters->F_getDefaultValue());
    const Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(*this);
    // Fetched from the project again on each update and not kept as a member, because the source
    // belongs to the project and can be replaced or cleared between updates.
    const Business_Processing::CQdfDataSource* source =
        project != nullptr ? project->F_getAtmosphericPressureDataSource() : nullptr;
    m_dataFile->P_showSource(source);
    m_channel->P_showSource(source);
}

bool CQorItmAtmosphericPressureParameters::F_displayRuleViolations(
    const Business::TRuleViolationList& violations)
{
    const bool children = CQorItmSection::F_displayRuleViolations(violations);
    // A source that is used twice marks both the file and the channel row, since the two together
    // name it.
    const bool own = Qor_Items::F_colourRows(violations, m_parameters,
                                             {{Code::pressureDefaultInvalid, m_defaultValue},
                                              {Code::dataSourceUsedTwice, m_dataFile},
                                              {Code::dataSourceUsedTwice, m_channel}});
    if (own)
        P_setViolationColour(1);
    return children || own;
}

// ---------------------------------------------------------------------------------------------------
CQorItmVornaAdvancedParameter::CQorItmVornaAdvancedParameter(CQorViewProcessing* view,
                                                             const std::string& label, std::string name)
    : CQorItmEdit(view, label.empty() ? name : label, std::string()), m_name(std::move(name))
{
}

// ---------------------------------------------------------------------------------------------------
CQorItmVornaProcessingParameters::CQorItmVornaProcessingParameters(
    Business_Processing_Ins::CVornaProcessingParameters* parameters, CQorViewProcessing* view,
    CHierarchicalGridControl* grid)
    : CQorItmSection(view, "INS processing parameters"), m_parameters(parameters), m_grid(grid)
{
    // These rows show list positions that equal the model's values, so no conversion is needed
    // here or in P_update.
    auto* algorithms = F_findOrCreateList(grid, "algorithm", Filter_Tables::c_algorithms);
    auto* systems = F_findOrCreateList(grid, "system", Filter_Tables::c_systems);
    m_algorithm = new CQorItmCombo(view, algorithms, "Algorithm", parameters->F_getAlgorithm());
    m_from = new CQorItmProcessingTimeEdit(view, "From", parameters->F_getProcessingPeriod().F_getFrom());
    m_to = new CQorItmProcessingTimeEdit(view, "To", parameters->F_getProcessingPeriod().F_getTo());
    m_system = new CQorItmCombo(view, systems, "Survey mode", parameters->F_getSystem());
    F_insertChild(m_algorithm);
    F_insertChild(m_from);
    F_insertChild(m_to);
    F_insertChild(m_system);

    Application_CormalIns::CQorDocument* document = view != nullptr ? view->F_getDocument() : nullptr;
    // Filled by F_getMainDataFilePeriod. If there is no document or the call returns false, the
    // IMU section is left out and m_imuBegin and m_imuEnd stay as they were, which is why P_update
    // tests them for null.
    Business_Processing::CProcessingPeriod imu;
    if (document != nullptr && document->F_getMainDataFilePeriod(imu))
    {
        using TTime = CQorItmProcessingTimeEdit::TInput;
        auto* section = new CHGItmSection("IMU data set");
        F_insertChild(section);
        // Kept as members because P_update refreshes these two times later on; the duration does
        // not depend on how the times are displayed and needs no pointer.
        auto* begin = m_imuBegin =
            new CQorItmProcessingTimeEdit(view, "Begin time", TTime(imu.F_getStart()), true);
        auto* end = m_imuEnd = new CQorItmProcessingTimeEdit(view, "End time", TTime(imu.F_getEnd()), true);
        begin->P_setAbsolute(true);
        end->P_setAbsolute(true);
        auto* duration =
            new CQorItmEdit(view, "Duration", Filter_Tables::F_durationText(imu.F_getDuration()));
        duration->m_readOnly = true;
        section->F_insertChild(begin);
        section->F_insertChild(end);
        section->F_insertChild(duration);
    }

    // Created in every case, unlike the three sections that follow. That makes it the last
    // fallback when a later row needs something to be inserted after.
    m_initialConditions = new CQorItmInitialConditions(&parameters->F_getInitialConditions(), view, grid);
    F_insertChild(m_initialConditions);
    Qor_Items::P_collapse(m_initialConditions);
    const Business_Project::CCormalInsProject* project = view != nullptr ? view->F_getProject() : nullptr;
    if (project != nullptr && project->F_hasWaterSpeedSensor())
    {
        m_currentModeling = new CQorItmCurrentModeling(&parameters->F_getCurrentModeling(), view);
        F_insertChild(m_currentModeling);
        Qor_Items::P_collapse(m_currentModeling);
    }
    if (project != nullptr && project->F_hasDepthSensor())
    {
        m_pressure = new CQorItmAtmosphericPressureParameters(&parameters->F_getAtmosphericPressure(), view);
        F_insertChild(m_pressure);
        Qor_Items::P_collapse(m_pressure);
    }
    // Asks the project and the parameters, so a water section can appear without a depth sensor.
    // F_needsWater reads m_parameters, which the initializer list has already set.
    if (F_needsWater())
    {
        m_water = new CQorItmWaterParameters(&parameters->F_getWater(), view, grid);
        F_insertChild(m_water);
        Qor_Items::P_collapse(m_water);
    }

    // Appends a period row folded and unselected and records it in its group's range. The first
    // row appended sets both first and last, and later ones move only last: after three rows,
    // first is row one and last is row three. F_insertPeriodItem later uses last to place new rows
    // behind the group.
    const auto appendPeriod = [this](CHGItem* item, S_periodRange& range)
    {
        F_insertChild(item);
        Qor_Items::P_collapse(item);
        item->setSelected(false);
        if (range.first == nullptr)
            range.first = item;
        range.last = item;
    };
    for (const auto& mode : parameters->F_getAltitudeModes())
        appendPeriod(new CQorItmAltitudeMode(mode.get(), view, grid), m_altitudeModes);
    for (const auto& mode : parameters->F_getCalibrationModes())
        appendPeriod(new CQorItmCalibrationMode(mode.get(), view, grid), m_calibrationModes);
    for (const auto& zupt : parameters->F_getZupts())
        appendPeriod(new CQorItmZupt(view, zupt.get()), m_zupts);

    // Outside expert mode m_advanced stays null and the map of advanced rows stays empty.
    if (CQorViewProcessing::F_isExpertMode())
        P_buildAdvancedSection();
    P_register(parameters, this);
}

// Water rows are wanted with a depth sensor, or if water profiles are already defined. Removing
// the sensor therefore does not hide existing profiles. Without a project the answer is false.
bool CQorItmVornaProcessingParameters::F_needsWater() const
{
    const Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(*this);
    return project != nullptr &&
           (project->F_hasDepthSensor() || !m_parameters->F_getWater().F_getProfileDefinitions().empty());
}

void CQorItmVornaProcessingParameters::P_notifyChildChanged(CHGItem* child)
{
    if (child == m_algorithm || child == m_from || child == m_to || child == m_system)
    {
        // A reference to the model, not a copy, so it has to be read before the action runs. The
        // action sets the whole attribute group, which is why fields without a row here, such as
        // saturation or smoothing time, are copied over as well.
        const auto& current = *m_parameters;
        Actions::_S_vornaAttributes attributes;
        attributes.algorithm = child == m_algorithm ? m_algorithm->F_getCurSel() : current.F_getAlgorithm();
        attributes.initialDirection = current.F_getInitialDirection();
        attributes.system = child == m_system ? m_system->F_getCurSel() : current.F_getSystem();
        attributes.application = current.F_getApplication();
        attributes.saturation = current.F_getSaturation();
        attributes.smoothingTime = current.F_getSmoothingTime();
        attributes.alignmentMode = current.F_getAlignmentMode();
        attributes.processingPeriod.from =
            child == m_from ? m_from->F_getInput() : current.F_getProcessingPeriod().F_getFrom();
        attributes.processingPeriod.to =
            child == m_to ? m_to->F_getInput() : current.F_getProcessingPeriod().F_getTo();
        // All input is in attributes by now; this call puts the combos and times back to the
        // model's values.
        P_update();
        Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeVornaProcessingParametersAttributes>(
                                        Qor_Items::F_getDocument(*this), attributes));
        return;
    }
    // The cast gives null for other row types. The descendant test then limits this branch to rows
    // that really sit under this section's advanced parameters, at whatever subgroup depth.
    auto* advanced = dynamic_cast<CQorItmVornaAdvancedParameter*>(child);
    if (advanced != nullptr && m_advanced != nullptr && advanced->F_isDescendantOf(m_advanced))
    {
        // Name and value are copied as strings before P_update, so the action does not depend on
        // the row any more.
        const std::string name = advanced->F_getName();
        const std::string value = advanced->F_getValueText();
        P_update();
        Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeVornaAdvancedParameter>(
                                        Qor_Items::F_getDocument(*this), name, value));
        return;
    }
    CQorItmSection::P_notifyChildChanged(child);
}

void CQorItmVornaProcessingParameters::P_update()
{
    CQorItmSection::P_update();
    m_algorithm->P_setCurSel(m_parameters->F_getAlgorithm());
    m_from->P_showInput(m_parameters->F_getProcessingPeriod().F_getFrom());
    m_to->P_showInput(m_parameters->F_getProcessingPeriod().F_getTo());
    m_system->P_setCurSel(m_parameters->F_getSystem());
    // A UTC origin found after the rows were made turns the IMU period into dates, as a project opened
    // with its origin shows it.
    for (CQorItmProcessingTimeEdit* imu : {m_imuBegin, m_imuEnd})
        if (imu != nullptr)
            imu->P_update();
    // Runs as part of each update, so that sensors added to or removed from the project make their
    // sections appear or vanish without rebuilding the whole row.
    P_followSensors();
}

// Compares the project's sensors with the sections that exist and adds or deletes the difference.
// The order current modeling, pressure, water matters: each new section is placed after the
// nearest one before it, so the earlier pointers must be up to date first. With a depth sensor but
// no water speed sensor, pressure goes after the initial conditions and water after pressure.
void CQorItmVornaProcessingParameters::P_followSensors()
{
    const Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(*this);
    if (project == nullptr)
        return;
    CQorViewProcessing* view = F_getView();
    if (project->F_hasWaterSpeedSensor() && m_currentModeling == nullptr)
    {
        m_currentModeling = new CQorItmCurrentModeling(&m_parameters->F_getCurrentModeling(), view);
        Qor_Items::P_insertAfter(*this, m_currentModeling, m_initialConditions);
        // A section that appears later is opened, whereas the constructor folds the ones it finds
        // at the start.
        Qor_Items::P_expand(m_currentModeling);
    }
    else if (!project->F_hasWaterSpeedSensor())
        Qor_Items::P_deleteRow(m_currentModeling);

    if (project->F_hasDepthSensor() && m_pressure == nullptr)
    {
        m_pressure =
            new CQorItmAtmosphericPressureParameters(&m_parameters->F_getAtmosphericPressure(), view);
        // The cast gives both arms of the conditional a common type; the two section classes are
        // different types that meet only in their base.
        Qor_Items::P_insertAfter(*this, m_pressure,
                                 m_currentModeling != nullptr ? static_cast<CHGItem*>(m_currentModeling)
                                                              : m_initialConditions);
        Qor_Items::P_expand(m_pressure);
    }
    else if (!project->F_hasDepthSensor())
        Qor_Items::P_deleteRow(m_pressure);

    // Tests the wider condition of F_needsWater, so the section goes away only when there is
    // neither a depth sensor nor a profile definition.
    if (F_needsWater() && m_water == nullptr)
    {
        // Picks the closest existing section above: pressure, else current modeling, else the
        // initial conditions, which exist in every case.
        CHGItem* after = m_pressure != nullptr          ? static_cast<CHGItem*>(m_pressure)
                         : m_currentModeling != nullptr ? static_cast<CHGItem*>(m_currentModeling)
                                                        : m_initialConditions;
        m_water = new CQorItmWaterParameters(&m_parameters->F_getWater(), view, m_grid);
        Qor_Items::P_insertAfter(*this, m_water, after);
        Qor_Items::P_expand(m_water);
    }
    else if (!F_needsWater())
        Qor_Items::P_deleteRow(m_water);
}

bool CQorItmVornaProcessingParameters::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    const bool children = CQorItmSection::F_displayRuleViolations(violations);
    // A start later than the end marks both times, because either may be the wrong one. The codes
    // are matched for m_parameters; violations of the nested sections come from the base class
    // call above.
    const bool own = Qor_Items::F_colourRows(violations, m_parameters,
                                             {{Code::periodFromInvalid, m_from},
                                              {Code::periodToInvalid, m_to},
                                              {Code::periodFromAfterTo, m_from},
                                              {Code::periodFromAfterTo, m_to},
                                              {c_surveyModeInvalid, m_system}});
    if (own)
        P_setViolationColour(1);
    return children || own;
}

// Inserts the row and hands the same pointer back. Callers pass a newly created row, so their
// result is not null, and F_addChildFor reports success from it.
CHGItem* CQorItmVornaProcessingParameters::F_insertPeriodItem(CHGItem* item, S_periodRange& range,
                                                              const std::vector<CHGItem*>& anchors)
{
    Qor_Items::P_insertPeriodRow(*this, item, range, anchors);
    return item;
}

CHGItem* CQorItmVornaProcessingParameters::F_addAltitudeMode(Business_Processing_Ins::CAltitudeMode* period)
{
    // The anchors are listed by preference, with the end of the row's own group first. Entries may
    // be null when that group or section does not exist; m_initialConditions closes the list
    // because it is set for the lifetime of this row.
    return F_insertPeriodItem(
        new CQorItmAltitudeMode(period, F_getView(), m_grid), m_altitudeModes,
        {m_altitudeModes.last, m_water, m_pressure, m_currentModeling, m_initialConditions});
}

bool CQorItmVornaProcessingParameters::F_removeAltitudeMode(
    const Business_Processing_Ins::CAltitudeMode* period)
{
    return F_removePeriodItem(period, m_altitudeModes);
}

CHGItem*
CQorItmVornaProcessingParameters::F_addCalibrationMode(Business_Processing_Ins::CCalibrationMode* period)
{
    return F_insertPeriodItem(
        new CQorItmCalibrationMode(period, F_getView(), m_grid), m_calibrationModes,
        {m_calibrationModes.last, m_water, m_pressure, m_currentModeling, m_initialConditions});
}

bool CQorItmVornaProcessingParameters::F_removeCalibrationMode(
    const Business_Processing_Ins::CCalibrationMode* period)
{
    return F_removePeriodItem(period, m_calibrationModes);
}

CHGItem* CQorItmVornaProcessingParameters::F_addZupt(Business_Processing_Ins::CZupt* period)
{
    // Here the ends of the altitude and calibration groups also serve as anchors, so the first
    // ZUPT is placed behind existing period rows when there are any.
    return F_insertPeriodItem(new CQorItmZupt(F_getView(), period), m_zupts,
                              {m_zupts.last, m_altitudeModes.last, m_calibrationModes.last, m_water,
                               m_pressure, m_currentModeling, m_initialConditions});
}

bool CQorItmVornaProcessingParameters::F_removeZupt(const Business_Processing_Ins::CZupt* period)
{
    return F_removePeriodItem(period, m_zupts);
}

namespace
{
// Searches by address and returns the list's own typed pointer. This avoids casting the untyped
// hint object: a pointer that is not in the list gives null, and no row is made for it.
template <class T> T* F_findOwned(const Business::TOwnedList<T>& list, const void* object)
{
    for (const auto& entry : list)
        if (entry.get() == object)
            return entry.get();
    return nullptr;
}
} // namespace

// Turns a view hint into a new row. The hint decides what object points to: a period that must be
// in the matching model list, or for an advanced parameter a std::string with its name. False
// means that the hint is not for this section or its object was not found.
bool CQorItmVornaProcessingParameters::F_addChildFor(int hint, const void* object)
{
    switch (hint)
    {
    case CQorViewProcessing::E_hintAltitudeModeAdded:
        if (auto* mode = F_findOwned(m_parameters->F_getAltitudeModes(), object))
            return F_addAltitudeMode(mode) != nullptr;
        return false;
    case CQorViewProcessing::E_hintCalibrationModeAdded:
        if (auto* mode = F_findOwned(m_parameters->F_getCalibrationModes(), object))
            return F_addCalibrationMode(mode) != nullptr;
        return false;
    case CQorViewProcessing::E_hintZuptAdded:
        if (auto* zupt = F_findOwned(m_parameters->F_getZupts(), object))
            return F_addZupt(zupt) != nullptr;
        return false;
    case CQorViewProcessing::E_hintAdvancedParameter:
        if (object == nullptr)
            return false;
        // The cast relies on the sender passing a std::string with this hint; only null is
        // checked. True is returned even if no row comes of it, for instance outside expert mode.
        P_showAdvancedParameter(*static_cast<const std::string*>(object));
        return true;
    default:
        return false;
    }
}

// Counterpart of F_addChildFor. The object is passed on untyped and is not searched for in the
// model lists, since a removed period need not be there any longer.
bool CQorItmVornaProcessingParameters::F_removeChildFor(int hint, const void* object)
{
    switch (hint)
    {
    case CQorViewProcessing::E_hintAltitudeModeRemoved:
        return F_removePeriodItem(object, m_altitudeModes);
    case CQorViewProcessing::E_hintCalibrationModeRemoved:
        return F_removePeriodItem(object, m_calibrationModes);
    case CQorViewProcessing::E_hintZuptRemoved:
        return F_removePeriodItem(object, m_zupts);
    default:
        return false;
    }
}

CQorItmVornaAdvancedParameter*
CQorItmVornaProcessingParameters::F_findAdvancedParameter(const std::string& name) const
{
    const auto found = m_advancedItems.find(name);
    return found != m_advancedItems.end() ? found->second : nullptr;
}

CQorItmVornaAdvancedParameter*
CQorItmVornaProcessingParameters::F_addAdvancedParameter(CHGItmSection* section, const std::string& label,
                                                         const std::string& name)
{
    // A definition that repeats a name is shown once.
    if (m_advancedItems.count(name) != 0)
        return nullptr;
    auto* item = new CQorItmVornaAdvancedParameter(F_getView(), label, name);
    section->F_insertChild(item);
    // Entering the row in the map is what lets later calls find it by name, whichever subsection
    // it sits in. Names are therefore unique across all groups, not just within one.
    m_advancedItems[name] = item;
    return item;
}

// Adds a group's own parameters first and then descends into its subgroups, each in a section of
// its own. Null results for repeated names are ignored, so the first place a name occurs in this
// walk keeps the row.
void CQorItmVornaProcessingParameters::P_addAdvancedGroup(
    CHGItmSection* section, const Business_Processing_Ins::CVornaAdvParameterGroupDef& group)
{
    for (const auto& definition : group.F_getParameterDefs())
        F_addAdvancedParameter(section, definition->F_getLabel(), definition->F_getName());
    for (const auto& subGroup : group.F_getGroups())
    {
        auto* subSection = new CHGItmSection(subGroup->F_getLabel());
        section->F_insertChild(subSection);
        Qor_Items::P_collapse(section);
        section->setSelected(false);
        P_addAdvancedGroup(subSection, *subGroup);
    }
}

void CQorItmVornaProcessingParameters::P_buildAdvancedSection()
{
    // The advanced parameters' definitions (groups, names, ranges) from the file the settings name.
    std::unique_ptr<Business_Processing_Ins::CVornaAdvParameterGroupDef> definitions;
    auto* application = dynamic_cast<Application_CormalIns::CCormalInsApplication*>(
        Application_Base::CBaseApplication::F_getInstance());
    if (application != nullptr && application->F_getCormalInsSettings() != nullptr)
    {
        const std::string setting =
            application->F_getCormalInsSettings()->viewProcessing->advancedVornaParameters->F_getString();
        if (!setting.empty())
        {
            std::unique_ptr<Storage_Xml::CStorageXmlException> error;
            // A missing or invalid file leaves the section to the project's own values.
            definitions = Storage_Xml::F_loadVornaAdvancedParametersSpecification(
                application->F_getAbsolutePath(setting), error);
        }
    }
    std::vector<std::string> names;
    m_parameters->P_getAdvancedParameterNames(names);
    // An empty definition counts as none. With no project values either, the method returns before
    // creating the section and m_advanced stays null, so P_showAdvancedParameter can try again
    // later.
    const bool hasDefinitions = definitions != nullptr && (!definitions->F_getParameterDefs().empty() ||
                                                           !definitions->F_getGroups().empty());
    if (!hasDefinitions && names.empty())
        return;
    m_advanced = new CHGItmSection("VORNA advanced parameters");
    // Definitions go in first to give rows their labels and groups. The loop below then fills in
    // the project's values and adds a row at the top level for each name that has a value but no
    // definition.
    if (definitions != nullptr)
        P_addAdvancedGroup(m_advanced, *definitions);
    for (const auto& name : names)
    {
        std::string value;
        if (!m_parameters->F_getAdvancedParameter(name, value))
            continue;
        CQorItmVornaAdvancedParameter* item = F_findAdvancedParameter(name);
        if (item == nullptr)
            item = F_addAdvancedParameter(m_advanced, std::string(), name);
        // The item is not null here: F_addAdvancedParameter refuses only names already in the map,
        // and the search just before found none.
        item->P_setValueText(value);
    }
    F_insertChild(m_advanced);
    Qor_Items::P_collapse(m_advanced);
}

// Shows one parameter's current value. An existing row is refreshed whatever the mode, but new
// rows are made only in expert mode. If the section does not exist yet, it is built as a whole,
// which picks up this parameter along with the project's other values.
void CQorItmVornaProcessingParameters::P_showAdvancedParameter(const std::string& name)
{
    if (CQorItmVornaAdvancedParameter* item = F_findAdvancedParameter(name))
    {
        std::string value;
        if (m_parameters->F_getAdvancedParameter(name, value))
            item->P_setValueText(value);
        return;
    }
    if (!CQorViewProcessing::F_isExpertMode())
        return;
    if (m_advanced == nullptr)
    {
        P_buildAdvancedSection();
        return;
    }
    CQorItmVornaAdvancedParameter* item = F_addAdvancedParameter(m_advanced, std::string(), name);
    std::string value;
    if (item != nullptr && m_parameters->F_getAdvancedParameter(name, value))
        item->P_setValueText(value);
}

// Entry point for creating the section. It returns null without a project, so the caller has to
// test the result; otherwise the row refers to parameters owned by that project and must not
// outlive them.
CHGItem* F_newFilterItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmVornaProcessingParameters(&project->F_getVornaParameters(), &view,
                                                                     view.F_getGrid())
                              : nullptr;
}
} // namespace Application_CormalIns_View_Processing
