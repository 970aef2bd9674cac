/*
 * Builds and runs the grid rows of the aiding sensors, which show the project's sensors and send
 * the edits handled here back as user actions instead of writing to the sensors.
 * F_newAidingSensorItem picks the row class; the common base then adds the enabled state, source
 * and mounting rows, and the derived constructor adds its own rows before the period rows. An edit
 * handler first reads the new value from the row, then calls P_update, which puts the stored
 * values back, and then executes the action. Period rows form three groups, operating modes, user
 * deviations and minimum deviations, that grow and shrink with the view's hints. A DVL is one
 * section holding the values its two tracks share, with a row for each track below it.
 */
#include "gui/app/view_processing/qor_itm_sensors.h"

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/minimum_sd.h"
#include "business/processing/operating_mode.h"
#include "business/processing/user_sd.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_itm_processing.h"
#include "gui/app/view_processing/qor_view_processing.h"

namespace Application_CormalIns_View_Processing
{
using Tools_Controls_HierarchicalGrid::CHierarchicalGridControl;
using TInput = CQorItmNumericValueEdit::TInput;
namespace Actions = Application_CormalIns_UserActions;
namespace Code = Business::RuleCode;
namespace Inertial = Business_Inertial;

namespace Sensor_Tables
{
// The position in the list is the meaning: the code below writes and reads index 0 as enabled and
// 1 as disabled, so the entries must keep this order.
const std::vector<std::string> c_enabledDisabled = {"Enabled", "Disabled"};
// The index is passed unchanged to and from the sensor's stored mounting location, so reordering
// the entries would change the meaning of existing projects.
const std::vector<std::string> c_mountingLocations = {"Vehicle", "Gyro-stabilized platform"};
// As with the mounting locations, the index is the stored depth source code itself.
const std::vector<std::string> c_depthSources = {"Automatic", "Pressure", "Depth"};
} // namespace Sensor_Tables

namespace
{
// Looks the parameters up in the project on each call, so no row has to hold a pointer to them.
// Gives null when the item has no project, and callers test for that.
Business_Processing_Ins::CAidingSensorParameters* F_parametersOf(const CQorItmLink& item,
                                                                 const Inertial::CAidingSensor* sensor)
{
    const Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(item);
    return project != nullptr ? project->F_getVornaParameters().F_getAidingSensorParameters(sensor) : nullptr;
}

// Null stands both for a sensor without a data source and for a view without a project; the rows
// are given it either way.
const Business_Processing::CQdfDataSource* F_sourceOf(const CQorViewProcessing* view,
                                                      const Inertial::CAidingSensor* sensor)
{
    const Business_Project::CCormalInsProject* project = view != nullptr ? view->F_getProject() : nullptr;
    return project != nullptr ? project->F_getAidingSensorDataSource(sensor) : nullptr;
}

// The mounting location is a choice only while the project has a gyro-stabilized mount; without a
// view or a project the answer is no.
bool F_hasMount(const CQorViewProcessing* view)
{
    const Business_Project::CCormalInsProject* project = view != nullptr ? view->F_getProject() : nullptr;
    return project != nullptr && project->F_getGyroStabilizedMount() != nullptr;
}

// Turns the untyped object of a hint into a typed, editable period by comparing addresses with the
// entries of the list. The object itself is not read, so one that belongs to another sensor simply
// gives null.
template <class T> T* F_findOwned(const Business::TOwnedList<T>& list, const void* object)
{
    for (const auto& entry : list)
        if (entry.get() == object)
            return entry.get();
    return nullptr;
}

void P_collapse(CHGItem* item)
{
    Qor_Items::P_collapse(item);
}
} // namespace

// ---------------------------------------------------------------------------------------------------
CQorItmAidingSensor::CQorItmAidingSensor(CHierarchicalGridControl* grid, Inertial::CAidingSensor* sensor,
                                         Business_UserInterface_Text::CNumericValueAdaptor* sdAdaptor,
                                         CQorViewProcessing* view, const std::string& kindLabel, bool part)
    : CQorItmCombo(view, F_findOrCreateList(grid, "sensorEnabledDisabled", Sensor_Tables::c_enabledDisabled),
                   kindLabel, 1),
      m_grid(grid), m_sensor(sensor), m_sdAdaptor(sdAdaptor), m_part(part)
{
    // Registered even when the project has no mount yet, because P_followMount fetches the list by
    // name when a mount appears later.
    F_findOrCreateList(grid, "mountingLocation", Sensor_Tables::c_mountingLocations);
    const auto* parameters = F_parametersOf(*this, sensor);
    // A sensor without parameters is shown as disabled.
    P_setCurSel(parameters != nullptr && parameters->F_isEnabled() ? 0 : 1);
    P_setBold(true);
    // A DVL track is built as a part: its label and mounting location belong to the section above
    // it, so m_label and m_mounting stay null here and every use of them has to allow for that.
    if (!part)
    {
        m_label = new CQorItmEdit(view, "Label", sensor->F_getLabel());
        // The limit comes from the project's constant while the text below spells out the number
        // 8, so the two have to be changed together.
        m_label->m_maxLength = static_cast<int>(Business_Project::CCormalInsProject::c_sensorLabelLength);
        m_label->m_maxLengthText = "A sensor label keeps 8 characters at most";
        F_insertChild(m_label);
    }
    // Both rows are given the same source; the first flag makes one show the data file and the
    // other the channel.
    const Business_Processing::CQdfDataSource* source = F_sourceOf(view, sensor);
    m_dataFile = new CQorItmQdfDataSource(view, "Data file", source, true, true);
    m_channel = new CQorItmQdfDataSource(view, "Channel", source, false, true);
    F_insertChild(m_dataFile);
    F_insertChild(m_channel);
    if (!part && F_hasMount(view))
    {
        m_mounting = new CQorItmCombo(view, grid->F_getStringList("mountingLocation"), "Mounting location",
                                      sensor->F_getMountingLocation());
        F_insertChild(m_mounting);
    }
}

Business_Processing_Ins::CAidingSensorParameters* CQorItmAidingSensor::F_getParameters() const
{
    return F_parametersOf(*this, m_sensor);
}

// Called by the derived constructors once their own rows are in, not by the base constructor, as
// the periods would otherwise stand above those rows. The three loops fix the order of the groups,
// which the insert methods below keep with their anchors.
void CQorItmAidingSensor::P_buildPeriodItems()
{
    Business_Processing_Ins::CAidingSensorParameters* parameters = F_getParameters();
    if (parameters == nullptr)
        return;
    CQorViewProcessing* view = F_getView();
    // Collapses the row after it is inserted and widens the group's range. With three modes, first
    // stays on the row of the first mode while last moves on to the third; an empty list leaves
    // the range untouched.
    const auto append = [this](CHGItem* item, S_periodRange& range)
    {
        F_insertChild(item);
        P_collapse(item);
        if (range.first == nullptr)
            range.first = item;
        range.last = item;
    };
    for (const auto& mode : parameters->F_getOperatingModes())
        append(new CQorItmOperatingMode(view, mode.get(), parameters), m_operatingModes);
    for (const auto& sd : parameters->F_getUserSds())
        append(new CQorItmUserSd(view, sd.get(), parameters, m_sdAdaptor), m_userSds);
    for (const auto& sd : parameters->F_getMinimumSds())
        append(new CQorItmMinimumSd(view, sd.get(), parameters, m_sdAdaptor), m_minimumSds);
}

// The fallback place for a period when no earlier period row can serve as anchor. The channel is
// the last fixed row of a DVL track; a kind with further rows of its own must give the last of
// those instead, as the EM log does.
CHGItem* CQorItmAidingSensor::F_getPeriodAnchor() const
{
    return m_channel;
}

// The anchors are listed nearest first: the end of the item's own group, then the ends of the
// groups before it, then the period anchor. The range is passed on by reference so that it can
// take in the new row. The collapse comes after the insertion because rows new in the grid start
// expanded.
CHGItem* CQorItmAidingSensor::F_insertPeriod(CHGItem* item, S_periodRange& range,
                                             const std::vector<CHGItem*>& anchors)
{
    Qor_Items::P_insertPeriodRow(*this, item, range, anchors);
    P_collapse(item);
    return item;
}

// Gives null, and creates no row, when the sensor has no parameters. Modes are the first group, so
// only the end of that group and the fallback row can come before a new one.
CHGItem* CQorItmAidingSensor::F_addOperatingModeItem(Business_Processing_Ins::COperatingMode* period)
{
    Business_Processing_Ins::CAidingSensorParameters* parameters = F_getParameters();
    if (parameters == nullptr)
        return nullptr;
    return F_insertPeriod(new CQorItmOperatingMode(F_getView(), period, parameters), m_operatingModes,
                          {m_operatingModes.last, F_getPeriodAnchor()});
}

bool CQorItmAidingSensor::F_removeOperatingModeItem(const Business_Processing_Ins::COperatingMode* period)
{
    return F_removePeriod(period, m_operatingModes);
}

// A first user deviation goes after the last operating mode if there is one, which keeps the group
// order of P_buildPeriodItems.
CHGItem* CQorItmAidingSensor::F_addUserSdItem(Business_Processing_Ins::CUserSd* period)
{
    Business_Processing_Ins::CAidingSensorParameters* parameters = F_getParameters();
    if (parameters == nullptr)
        return nullptr;
    return F_insertPeriod(new CQorItmUserSd(F_getView(), period, parameters, m_sdAdaptor), m_userSds,
                          {m_userSds.last, m_operatingModes.last, F_getPeriodAnchor()});
}

bool CQorItmAidingSensor::F_removeUserSdItem(const Business_Processing_Ins::CUserSd* period)
{
    return F_removePeriod(period, m_userSds);
}

// The last group needs the longest list of anchors. For a sensor built with two modes and no
// deviations, the ends of both deviation groups offer no row, so the next candidate is the row of
// the second mode.
CHGItem* CQorItmAidingSensor::F_addMinimumSdItem(Business_Processing_Ins::CMinimumSd* period)
{
    Business_Processing_Ins::CAidingSensorParameters* parameters = F_getParameters();
    if (parameters == nullptr)
        return nullptr;
    return F_insertPeriod(new CQorItmMinimumSd(F_getView(), period, parameters, m_sdAdaptor), m_minimumSds,
                          {m_minimumSds.last, m_userSds.last, m_operatingModes.last, F_getPeriodAnchor()});
}

bool CQorItmAidingSensor::F_removeMinimumSdItem(const Business_Processing_Ins::CMinimumSd* period)
{
    return F_removePeriod(period, m_minimumSds);
}

// Searches the sensor's own parameters for the object first, so a period of another sensor gives
// false and the caller can ask the next row. CQorItmDvl relies on this to find the right track.
bool CQorItmAidingSensor::F_addChildFor(int hint, const void* object)
{
    Business_Processing_Ins::CAidingSensorParameters* parameters = F_getParameters();
    if (parameters == nullptr)
        return false;
    switch (hint)
    {
    case CQorViewProcessing::E_hintOperatingModeAdded:
        if (auto* period = F_findOwned(parameters->F_getOperatingModes(), object))
            return F_addOperatingModeItem(period) != nullptr;
        return false;
    case CQorViewProcessing::E_hintUserSdAdded:
        if (auto* period = F_findOwned(parameters->F_getUserSds(), object))
            return F_addUserSdItem(period) != nullptr;
        return false;
    case CQorViewProcessing::E_hintMinimumSdAdded:
        if (auto* period = F_findOwned(parameters->F_getMinimumSds(), object))
            return F_addMinimumSdItem(period) != nullptr;
        return false;
    default:
        return false;
    }
}

// Unlike the adding side, this does not look in the project's lists, since a removed period may
// already be gone from them. The address goes straight to the range of the group the hint names.
bool CQorItmAidingSensor::F_removeChildFor(int hint, const void* object)
{
    switch (hint)
    {
    case CQorViewProcessing::E_hintOperatingModeRemoved:
        return F_removePeriod(object, m_operatingModes);
    case CQorViewProcessing::E_hintUserSdRemoved:
        return F_removePeriod(object, m_userSds);
    case CQorViewProcessing::E_hintMinimumSdRemoved:
        return F_removePeriod(object, m_minimumSds);
    default:
        return false;
    }
}

void CQorItmAidingSensor::P_notifyChanged()
{
    Business_Processing_Ins::CAidingSensorParameters* parameters = F_getParameters();
    // The choice must be read before P_update, which sets the selection back to the stored state.
    // Read afterwards, it would be the old value and the action would change nothing.
    const bool enabled = F_getCurSel() == 0;
    P_update();
    if (parameters != nullptr)
        Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAidingSensorParametersAttributes>(
                                        Qor_Items::F_getDocument(*this), parameters, enabled));
}

void CQorItmAidingSensor::P_notifyChildChanged(CHGItem* child)
{
    // The null test matters: m_label and m_mounting are null when their rows do not exist, and a
    // null child would otherwise match them.
    if (child != nullptr && (child == m_label || child == m_mounting))
    {
        // The action takes label and location together, so the one not edited is passed along too:
        // from its row if there is one, else from the sensor. Both are taken before P_update
        // overwrites the rows.
        const std::string label = m_label != nullptr ? m_label->F_getValueText() : m_sensor->F_getLabel();
        const int32_t location =
            m_mounting != nullptr ? m_mounting->F_getCurSel() : m_sensor->F_getMountingLocation();
        P_update();
        Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAidingSensorAttributes>(
                                        Qor_Items::F_getDocument(*this), m_sensor, label, location));
        return;
    }
    // Gives the derived kind a chance at the rows it added; a false answer means the child is not
    // one of them and the base class deals with it.
    if (F_notifyOwnRow(child))
        return;
    CQorItmCombo::P_notifyChildChanged(child);
}

// Adds or deletes the mounting row as the project's mount comes and goes, and can be called any
// number of times. It tells whether the row exists by m_mounting alone, so that pointer must be
// null once the row is deleted.
void CQorItmAidingSensor::P_followMount()
{
    if (m_part)
        return;
    const bool mount = F_hasMount(F_getView());
    if (mount && m_mounting == nullptr)
    {
        m_mounting = new CQorItmCombo(F_getView(), m_grid->F_getStringList("mountingLocation"),
                                      "Mounting location", m_sensor->F_getMountingLocation());
        // Inserted after the channel rather than appended, because the kind's own rows and the
        // periods already follow. This is the place the constructor gives it as well.
        Qor_Items::P_insertAfter(*this, m_mounting, m_channel);
    }
    else if (!mount)
        Qor_Items::P_deleteRow(m_mounting);
}

// Sets every shown value back from the project and the sensor, which also discards what was just
// typed; handlers therefore copy their input first.
void CQorItmAidingSensor::P_update()
{
    P_updateChildren(*this);
    const auto* parameters = F_getParameters();
    P_setCurSel(parameters != nullptr && parameters->F_isEnabled() ? 0 : 1);
    if (m_label != nullptr)
        m_label->P_setValueText(m_sensor->F_getLabel());
    const Business_Processing::CQdfDataSource* source = F_sourceOf(F_getView(), m_sensor);
    m_dataFile->P_showSource(source);
    m_channel->P_showSource(source);
    if (m_mounting != nullptr)
        m_mounting->P_setCurSel(m_sensor->F_getMountingLocation());
    // A row created here already starts with the stored location, so it does not need the
    // selection set above.
    P_followMount();
    P_updateOwnRows();
}

bool CQorItmAidingSensor::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    // The results are kept in variables instead of being joined in one condition, as a short
    // circuit would leave later rows without their colours.
    const bool children = F_displayChildrenViolations(*this, violations);
    // A rule that concerns the whole source marks both source rows, and a missing label marks the
    // sensor row as well as the label row. For a DVL track m_label is null, so that last entry
    // carries no row.
    const bool common = Qor_Items::F_colourRows(violations, m_sensor,
                                                {{Code::dataSourceUsedTwice, m_dataFile},
                                                 {Code::dataSourceUsedTwice, m_channel},
                                                 {Code::gnssSourceDisabled, m_dataFile},
                                                 {Code::gnssSourceDisabled, m_channel},
                                                 {Code::sensorCountExceeded, this},
                                                 {Code::sensorLabelMissing, this},
                                                 {Code::sensorLabelMissing, m_label}});
    const bool any = children || common;
    // Sets the sensor row in both directions, so the colour goes away once neither the children
    // nor the common rules report anything.
    P_setViolationColour(any ? 1 : 0);
    const bool own = F_displayOwnViolations(violations);
    return any || own;
}

// Only starts the action; the source rows are not touched here and show the new source at the next
// P_update.
void CQorItmAidingSensor::P_dropChannel(const Business_Processing::CQdfDataFile* dataFile,
                                        const std::string& channel)
{
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAidingSensorDataSource>(
                                    Qor_Items::F_getDocument(*this), m_sensor, dataFile, channel));
}

// The read-only state is checked here because clearing comes from a command, not from an edit of a
// row that could refuse it.
bool CQorItmAidingSensor::F_canClearSource() const
{
    return !m_readOnly && F_sourceOf(F_getView(), m_sensor) != nullptr;
}

void CQorItmAidingSensor::P_clearSource()
{
    // The same action as for a drop, with a null data file and an empty channel to say that the
    // sensor has no source.
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAidingSensorDataSource>(
                                    Qor_Items::F_getDocument(*this), m_sensor, nullptr, std::string()));
}

int CQorItmAidingSensor::F_getPopup() const
{
    return m_sensor->F_isKindOf<Inertial::CGps>() ? E_popupGps : E_popupAidingSensor;
}

Tools_Application::CUserAction* CQorItmAidingSensor::F_createRemoveAction()
{
    Application_CormalIns::CQorDocument* document = Qor_Items::F_getDocument(*this);
    // A DVL track needs the DVL's own action, the same one the section uses, so it is tested
    // before the general case.
    if (auto* dvl = dynamic_cast<Inertial::CDvl*>(m_sensor))
        return new Actions::CRemoveDvl(document, dvl);
    return new Actions::CRemoveAidingSensor(document, m_sensor);
}

void CQorItmAidingSensor::P_setReadOnly(bool readOnly)
{
    // Kept in the item as well, since F_canClearSource asks for it later.
    m_readOnly = readOnly;
    // Reaches only the direct children that are edits or combos. The lever arm and misalignment
    // are sections with rows of their own and are switched through m_installations below, so a new
    // installation section must be added to that list.
    for (int index = 0; index < childCount(); ++index)
    {
        auto* row = child(index);
        if (auto* edit = dynamic_cast<CQorItmEdit*>(row))
            edit->m_readOnly = readOnly;
        else if (auto* combo = dynamic_cast<CQorItmCombo*>(row))
            combo->m_readOnly = readOnly;
    }
    for (auto* section : m_installations)
        section->P_setReadOnly(readOnly);
}

// ---------------------------------------------------------------------------------------------------
CQorItmGps::CQorItmGps(Inertial::CGps* sensor, CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmAidingSensor(grid, sensor, Qor_Items::F_findAdaptor(view, "position-sd"), view, "GPS", false),
      m_leverArm(new CQorItmLeverArm(view, "Lever arm", &sensor->F_getLeverArm()))
{
    // The order of these steps is shared by the sensor kinds: own rows, then the list of
    // installation sections, then the periods, which must come last, and finally the registration
    // that links the sensor to this row.
    P_append(m_leverArm);
    P_collapse(m_leverArm);
    m_installations = {m_leverArm};
    P_buildPeriodItems();
    P_register(sensor, this);
}

// The deviations of a range meter are shown with the range adaptor, whereas GPS, USBL and depth
// sensor use the position one.
CQorItmRangeMeter::CQorItmRangeMeter(Inertial::CRangeMeter* sensor, CQorViewProcessing* view,
                                     CHierarchicalGridControl* grid)
    : CQorItmAidingSensor(grid, sensor, Qor_Items::F_findAdaptor(view, "range-sd"), view, "Range meter",
                          false),
      m_leverArm(new CQorItmLeverArm(view, "Lever arm", &sensor->F_getLeverArm()))
{
    P_append(m_leverArm);
    P_collapse(m_leverArm);
    m_installations = {m_leverArm};
    P_buildPeriodItems();
    P_register(sensor, this);
}

CQorItmUsbl::CQorItmUsbl(Inertial::CUsbl* sensor, CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmAidingSensor(grid, sensor, Qor_Items::F_findAdaptor(view, "position-sd"), view, "USBL", false),
      m_transponder(new CQorItmEdit(view, "Transponder code", sensor->F_getTransponderCode())),
      m_leverArm(new CQorItmLeverArm(view, "Lever arm", &sensor->F_getLeverArm()))
{
    m_transponder->m_readOnly = true;
    P_append(m_transponder);
    P_append(m_leverArm);
    P_collapse(m_leverArm);
    m_installations = {m_leverArm};
    P_buildPeriodItems();
    P_register(sensor, this);
}

// The offset is checked with F_checkOptionalInput, not with the F_checkValidInput used for scale
// factors. Offset and source are separate rows but are changed by one action.
CQorItmDepthSensor::CQorItmDepthSensor(Inertial::CDepthSensor* sensor, CQorViewProcessing* view,
                                       CHierarchicalGridControl* grid)
    : CQorItmAidingSensor(grid, sensor, Qor_Items::F_findAdaptor(view, "position-sd"), view, "Depth sensor",
                          false),
      m_depth(sensor), m_leverArm(new CQorItmLeverArm(view, "Lever arm", &sensor->F_getLeverArm())),
      m_offset(Qor_Items::F_newNumericRow(view, "Offset", sensor->F_getDepthOffset(),
                                          Qor_Items::F_findAdaptor(view, "altitude"),
                                          &Business::F_checkOptionalInput, Code::sensorDepthOffsetInvalid)),
      m_source(new CQorItmCombo(view, F_findOrCreateList(grid, "depthSource", Sensor_Tables::c_depthSources),
                                "Source", sensor->F_getDepthSource()))
{
    P_append(m_leverArm);
    P_collapse(m_leverArm);
    P_append(m_offset);
    P_append(m_source);
    m_installations = {m_leverArm};
    P_buildPeriodItems();
    P_register(sensor, this);
}

bool CQorItmDepthSensor::F_notifyOwnRow(CHGItem* child)
{
    // Both rows exist for the whole life of the item, so a null child can match neither and needs
    // no test of its own.
    if (child != m_offset && child != m_source)
        return false;
    // Only the edited row supplies a new value, and the other value comes from the sensor.
    // Changing the source from index 0 to 2, for instance, sends 2 with the stored offset. Both
    // are fixed before P_update resets the rows.
    const TInput offset = Qor_Items::F_inputOf(m_offset, child, m_depth->F_getDepthOffset());
    const int32_t source = child == m_source ? m_source->F_getCurSel() : m_depth->F_getDepthSource();
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeDepthSensorAttributes>(
                                    Qor_Items::F_getDocument(*this), m_depth, offset, source));
    return true;
}

bool CQorItmDepthSensor::F_displayOwnViolations(const Business::TRuleViolationList& violations)
{
    return Qor_Items::F_colourRows(violations, m_depth, {{Code::sensorDepthOffsetInvalid, m_offset}});
}

void CQorItmDepthSensor::P_updateOwnRows()
{
    m_offset->P_showInput(m_depth->F_getDepthOffset());
    m_source->P_setCurSel(m_depth->F_getDepthSource());
}

CQorItmEmLog::CQorItmEmLog(Inertial::CEmLog* sensor, CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmAidingSensor(grid, sensor, Qor_Items::F_findAdaptor(view, "linear-speed-sd"), view, "EM Log",
                          false),
      m_log(sensor),
      m_scaleFactor(Qor_Items::F_newNumericRow(view, "Scale factor", sensor->F_getScaleFactor(),
                                               Qor_Items::F_findAdaptor(view, "scale-factor"),
                                               &Business::F_checkValidInput, Code::sensorScaleFactorInvalid))
{
    auto* leverArm = new CQorItmLeverArm(view, "Lever arm", &sensor->F_getLeverArm());
    auto* misalignment = new CQorItmMisalignment(view, "Misalignment", &sensor->F_getMisalignment());
    P_append(leverArm);
    P_collapse(leverArm);
    P_append(misalignment);
    P_collapse(misalignment);
    P_append(m_scaleFactor);
    // The mode is asked once, when the row is built. Outside expert mode m_bias stays null, and
    // the methods below must allow for it.
    if (CQorViewProcessing::F_isExpertMode())
    {
        m_bias = Qor_Items::F_newNumericRow(view, "Bias", sensor->F_getBias(),
                                            Qor_Items::F_findAdaptor(view, "speed-bias"),
                                            &Business::F_checkValidInput, Code::sensorBiasInvalid);
        P_append(m_bias);
    }
    m_installations = {leverArm, misalignment};
    P_buildPeriodItems();
    P_register(sensor, this);
}

// The bias is the last fixed row when it exists, else the scale factor is; either way the first
// period goes below all fixed rows.
CHGItem* CQorItmEmLog::F_getPeriodAnchor() const
{
    return m_bias != nullptr ? static_cast<CHGItem*>(m_bias) : m_scaleFactor;
}

bool CQorItmEmLog::F_notifyOwnRow(CHGItem* child)
{
    // The null test is needed here, unlike for the depth sensor, because m_bias can be null and
    // would then match a null child.
    if (child == nullptr || (child != m_scaleFactor && child != m_bias))
        return false;
    const TInput scale = Qor_Items::F_inputOf(m_scaleFactor, child, m_log->F_getScaleFactor());
    // Without a bias row the child can only be the scale factor, and the stored bias goes into the
    // action, so editing outside expert mode keeps it.
    const TInput bias = Qor_Items::F_inputOf(m_bias, child, m_log->F_getBias());
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeEmLogAttributes>(
                                    Qor_Items::F_getDocument(*this), m_log, scale, bias));
    return true;
}

bool CQorItmEmLog::F_displayOwnViolations(const Business::TRuleViolationList& violations)
{
    // Outside expert mode the bias entry carries a null row.
    return Qor_Items::F_colourRows(
        violations, m_log,
        {{Code::sensorScaleFactorInvalid, m_scaleFactor}, {Code::sensorBiasInvalid, m_bias}});
}

void CQorItmEmLog::P_updateOwnRows()
{
    m_scaleFactor->P_showInput(m_log->F_getScaleFactor());
    if (m_bias != nullptr)
        m_bias->P_showInput(m_log->F_getBias());
}

CQorItmDmi::CQorItmDmi(Inertial::CDmi* sensor, CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmAidingSensor(grid, sensor, Qor_Items::F_findAdaptor(view, "linear-speed-sd"), view, "DMI",
                          false),
      m_dmi(sensor),
      m_scaleFactor(Qor_Items::F_newNumericRow(view, "Scale factor", sensor->F_getScaleFactor(),
                                               Qor_Items::F_findAdaptor(view, "scale-factor"),
                                               &Business::F_checkValidInput, Code::sensorScaleFactorInvalid))
{
    auto* leverArm = new CQorItmLeverArm(view, "Lever arm", &sensor->F_getLeverArm());
    auto* misalignment = new CQorItmMisalignment(view, "Misalignment", &sensor->F_getMisalignment());
    P_append(leverArm);
    P_collapse(leverArm);
    P_append(misalignment);
    P_collapse(misalignment);
    P_append(m_scaleFactor);
    m_installations = {leverArm, misalignment};
    P_buildPeriodItems();
    P_register(sensor, this);
}

bool CQorItmDmi::F_notifyOwnRow(CHGItem* child)
{
    if (child != m_scaleFactor)
        return false;
    // Taken before P_update, which shows the stored scale factor again.
    const TInput scale = m_scaleFactor->F_getInput();
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeDmiAttributes>(
                                    Qor_Items::F_getDocument(*this), m_dmi, scale));
    return true;
}

bool CQorItmDmi::F_displayOwnViolations(const Business::TRuleViolationList& violations)
{
    return Qor_Items::F_colourRows(violations, m_dmi, {{Code::sensorScaleFactorInvalid, m_scaleFactor}});
}

void CQorItmDmi::P_updateOwnRows()
{
    m_scaleFactor->P_showInput(m_dmi->F_getScaleFactor());
}

// ---------------------------------------------------------------------------------------------------
CQorItmDvlPart::CQorItmDvlPart(CQorViewProcessing* view, const std::string& kindLabel,
                               CHierarchicalGridControl* grid, Inertial::CDvl* dvl)
    : CQorItmAidingSensor(grid, dvl, Qor_Items::F_findAdaptor(view, "linear-speed-sd"), view, kindLabel,
                          true),
      m_dvl(dvl)
{
    // A track adds no rows of its own, so the periods follow the channel directly, which matches
    // the anchor of the base class.
    P_buildPeriodItems();
    P_register(dvl, this);
}

// An update may reach a track alone, yet the label, location and scale factor stand in the section
// above, so they are refreshed from here. P_showShared only sets those rows and does not update
// the tracks, so the call cannot come back here.
void CQorItmDvlPart::P_updateOwnRows()
{
    if (auto* section = dynamic_cast<CQorItmDvl*>(F_getParentItem()))
        section->P_showShared();
}

CQorItmDvl::CQorItmDvl(Inertial::CDvl* dvl, CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmSection(view, "DVL"), m_grid(grid), m_dvl(dvl)
{
    // Sorts the DVL and its partner by track, so the section looks the same whichever of the two
    // it was built from. Given the water track, water is the DVL itself and bottom its partner; a
    // null partner leaves that side without a row.
    Inertial::CDvl* bottom = nullptr;
    Inertial::CDvl* water = nullptr;
    if (dvl->F_getTrack() == Inertial::CDvl::s_trackBottom)
    {
        bottom = dvl;
        water = dvl->F_getPartner();
    }
    else if (dvl->F_getTrack() == Inertial::CDvl::s_trackWater)
    {
        bottom = dvl->F_getPartner();
        water = dvl;
    }
    // The section answers for both tracks, so that either finds the one row of the DVL; registered
    // before the parts, which register under their own track.
    P_register(dvl, this);
    if (dvl->F_getPartner() != nullptr)
        P_register(dvl->F_getPartner(), this);

    F_findOrCreateList(grid, "mountingLocation", Sensor_Tables::c_mountingLocations);
    m_label = new CQorItmEdit(view, "Label", dvl->F_getLabel());
    F_insertChild(m_label);
    if (F_hasMount(view))
    {
        m_mounting = new CQorItmCombo(view, grid->F_getStringList("mountingLocation"), "Mounting location",
                                      dvl->F_getMountingLocation());
        F_insertChild(m_mounting);
    }
    m_leverArm = new CQorItmLeverArm(view, "Lever arm", &dvl->F_getLeverArm());
    F_insertChild(m_leverArm);
    P_collapse(m_leverArm);
    m_misalignment = new CQorItmMisalignment(view, "Misalignment", &dvl->F_getMisalignment());
    F_insertChild(m_misalignment);
    P_collapse(m_misalignment);
    m_scaleFactor = Qor_Items::F_newNumericRow(view, "Scale factor", dvl->F_getScaleFactor(),
                                               Qor_Items::F_findAdaptor(view, "scale-factor"),
                                               &Business::F_checkValidInput, Code::sensorScaleFactorInvalid);
    F_insertChild(m_scaleFactor);
    // Outside expert mode m_speedBias stays null, which P_setReadOnly has to check.
    if (CQorViewProcessing::F_isExpertMode())
    {
        m_speedBias = new CQorItmSpeedBias(view, &dvl->F_getSpeedBias());
        F_insertChild(m_speedBias);
        P_collapse(m_speedBias);
    }
    // The tracks come after the shared rows, bottom first, the order that F_parts and F_firstTrack
    // also use.
    if (bottom != nullptr)
    {
        m_bottom = new CQorItmDvlPart(view, "Bottom track", grid, bottom);
        F_insertChild(m_bottom);
    }
    if (water != nullptr)
    {
        m_water = new CQorItmDvlPart(view, "Water track", grid, water);
        F_insertChild(m_water);
    }
    P_setBold(true);
}

Tools_Application::CUserAction* CQorItmDvl::F_createRemoveAction()
{
    return new Actions::CRemoveDvl(Qor_Items::F_getDocument(*this), F_firstTrack());
}

// Chooses the track whose values stand for the whole DVL. While the bottom row exists it is the
// bottom track; once that row is deleted the water track takes over. The DVL given to the
// constructor is used only when neither row exists.
Inertial::CDvl* CQorItmDvl::F_firstTrack() const
{
    if (m_bottom != nullptr)
        return m_bottom->F_getDvl();
    return m_water != nullptr ? m_water->F_getDvl() : m_dvl;
}

// Returns a separate list, so a caller can collect the tracks before an update or an action and go
// through them afterwards. It may hold two, one or no entries.
std::vector<CQorItmDvlPart*> CQorItmDvl::F_parts() const
{
    std::vector<CQorItmDvlPart*> parts;
    if (m_bottom != nullptr)
        parts.push_back(m_bottom);
    if (m_water != nullptr)
        parts.push_back(m_water);
    return parts;
}

void CQorItmDvl::P_notifyChildChanged(CHGItem* child)
{
    Application_CormalIns::CQorDocument* document = Qor_Items::F_getDocument(*this);
    Inertial::CDvl* first = F_firstTrack();
    // As in the sensor rows, a null child must not match a mounting row that does not exist.
    if (child != nullptr && (child == m_label || child == m_mounting))
    {
        // Label, location and the list of tracks are all taken before P_update puts the stored
        // values back. The local copies also keep the second action from depending on what the
        // rows show after the first.
        const std::string label = m_label->F_getValueText();
        const int32_t location =
            m_mounting != nullptr ? m_mounting->F_getCurSel() : first->F_getMountingLocation();
        const auto parts = F_parts();
        P_update();
        // Both tracks of one DVL carry one label and one location, bottom track first.
        for (CQorItmDvlPart* part : parts)
            Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeAidingSensorAttributes>(
                                            document, part->F_getDvl(), label, location));
        return;
    }
    if (child == m_scaleFactor)
    {
        const TInput scale = m_scaleFactor->F_getInput();
        const auto parts = F_parts();
        P_update();
        // Each track stores its own scale factor, so the value is sent once per track; otherwise
        // the two would differ and the section would show only that of the first.
        for (CQorItmDvlPart* part : parts)
            Qor_Items::F_execute(
                *this, std::make_unique<Actions::CChangeDvlAttributes>(document, part->F_getDvl(), scale));
        return;
    }
    CQorItmSection::P_notifyChildChanged(child);
}

// Shows the values of the first track for both, which is right only as long as each edit is sent
// to both tracks.
void CQorItmDvl::P_showShared()
{
    const Inertial::CDvl* first = F_firstTrack();
    m_label->P_setValueText(first->F_getLabel());
    if (m_mounting != nullptr)
        m_mounting->P_setCurSel(first->F_getMountingLocation());
    m_scaleFactor->P_showInput(first->F_getScaleFactor());
}

void CQorItmDvl::P_followMount()
{
    const bool mount = F_hasMount(F_getView());
    if (mount && m_mounting == nullptr)
    {
        m_mounting = new CQorItmCombo(F_getView(), m_grid->F_getStringList("mountingLocation"),
                                      "Mounting location", F_firstTrack()->F_getMountingLocation());
        // Goes directly below the label, where the constructor puts it, and not at the end, where
        // the track rows stand.
        Qor_Items::P_insertAfter(*this, m_mounting, m_label);
    }
    else if (!mount)
        Qor_Items::P_deleteRow(m_mounting);
}

void CQorItmDvl::P_update()
{
    CQorItmSection::P_update();
    // Comes after the update of the section's children and reads the first track again, so the
    // shared rows follow the remaining track when one has been removed.
    P_showShared();
    P_followMount();
}

bool CQorItmDvl::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    const bool children = CQorItmSection::F_displayRuleViolations(violations);
    // The scale factor is looked up for the first track only, since the section has a single row
    // for it.
    const bool own = Qor_Items::F_colourRows(violations, F_firstTrack(),
                                             {{Code::sensorScaleFactorInvalid, m_scaleFactor}});
    // Only ever adds the colour; without a violation of its own the section keeps what the base
    // class has set.
    if (own)
        P_setViolationColour(1);
    return children || own;
}

void CQorItmDvl::P_setReadOnly(bool readOnly)
{
    m_label->m_readOnly = readOnly;
    if (m_mounting != nullptr)
        m_mounting->m_readOnly = readOnly;
    m_scaleFactor->m_readOnly = readOnly;
    m_leverArm->P_setReadOnly(readOnly);
    m_misalignment->P_setReadOnly(readOnly);
    if (m_speedBias != nullptr)
        m_speedBias->P_setReadOnly(readOnly);
    // The tracks are told separately because they hold their own read-only state, source rows and
    // periods.
    for (CQorItmDvlPart* part : F_parts())
        part->P_setReadOnly(readOnly);
}

// Compares addresses only, so the DVL need not exist any more. One that is not shown here changes
// nothing. F_firstTrack and F_parts depend on the member being null after its row is deleted.
void CQorItmDvl::P_removePartItem(const Inertial::CDvl* dvl)
{
    if (m_bottom != nullptr && m_bottom->F_getDvl() == dvl)
        Qor_Items::P_deleteRow(m_bottom);
    else if (m_water != nullptr && m_water->F_getDvl() == dvl)
        Qor_Items::P_deleteRow(m_water);
}

bool CQorItmDvl::F_addChildFor(int hint, const void* object)
{
    // A period belongs to one track, and the other answers false because it is not in its
    // parameters, so the first true ends the search.
    for (CQorItmDvlPart* part : F_parts())
        if (part->F_addChildFor(hint, object))
            return true;
    return false;
}

bool CQorItmDvl::F_removeChildFor(int hint, const void* object)
{
    if (hint == CQorViewProcessing::E_hintAidingSensorRemoved)
    {
        // The hint's object is the removed track and is used as an address. With two tracks,
        // removing the bottom one returns true because the water row is left; removing that one
        // too returns false, as the section then has no track to show.
        P_removePartItem(static_cast<const Inertial::CDvl*>(object));
        // The row stays while the other track does.
        return m_bottom != nullptr || m_water != nullptr;
    }
    // For the period hints, each track looks among its own rows until one of them reports the
    // removal.
    for (CQorItmDvlPart* part : F_parts())
        if (part->F_removeChildFor(hint, object))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------
CHGItem* F_newAidingSensorItem(CQorViewProcessing& view, const Inertial::CAidingSensor& constSensor)
{
    // The view hands the project's own sensor; its items edit it through actions.
    auto& sensor = const_cast<Inertial::CAidingSensor&>(constSensor);
    // The casts try one concrete kind after another and the first match decides, so a kind derived
    // from another would have to be tested before it.
    CHierarchicalGridControl* grid = view.F_getGrid();
    if (auto* gps = dynamic_cast<Inertial::CGps*>(&sensor))
        return new CQorItmGps(gps, &view, grid);
    // Gives one section for the whole DVL, which registers itself for the partner too. A caller
    // that goes through the sensors should look for an existing row before asking for the second
    // track.
    if (auto* dvl = dynamic_cast<Inertial::CDvl*>(&sensor))
        return new CQorItmDvl(dvl, &view, grid);
    if (auto* depth = dynamic_cast<Inertial::CDepthSensor*>(&sensor))
        return new CQorItmDepthSensor(depth, &view, grid);
    if (auto* range = dynamic_cast<Inertial::CRangeMeter*>(&sensor))
        return new CQorItmRangeMeter(range, &view, grid);
    if (auto* usbl = dynamic_cast<Inertial::CUsbl*>(&sensor))
        return new CQorItmUsbl(usbl, &view, grid);
    if (auto* log = dynamic_cast<Inertial::CEmLog*>(&sensor))
        return new CQorItmEmLog(log, &view, grid);
    if (auto* dmi = dynamic_cast<Inertial::CDmi*>(&sensor))
        return new CQorItmDmi(dmi, &view, grid);
    // A sensor of another kind has no row, so the caller has to expect null; a new kind needs a
    // row class and a test above.
    return nullptr;
}
} // namespace Application_CormalIns_View_Processing
