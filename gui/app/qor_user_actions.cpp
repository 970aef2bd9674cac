/*
 * Adds parts to the project and removes them on the user's command: sensors, processing periods,
 * outputs, base stations and water profile definitions. An F_do takes the project from the
 * document, makes its change and ends with F_commit, which marks the document as changed and tells
 * the views what happened through a hint and a pointer. A result of false means that nothing was
 * committed. Numbers the user still has to enter start blank, and new periods start open. The
 * target, sensor, output or path an action works on is read from its members, so these must be set
 * before F_do.
 */
#include "gui/app/qor_user_actions.h"

#include "business/project/cormal_ins_project.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "gui/app/qor_document.h"
#include "gui/app/water_profile_summary_query.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace Application_CormalIns_UserActions
{
namespace
{
using Business_Processing::CProcessingTime;
using Business_Processing::CUserProcessingPeriod;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;

constexpr const char* c_altitudeModeCreationFailed = "Altitude mode period creation failed";
constexpr const char* c_zuptCreationFailed = "ZUPT period creation failed";
constexpr const char* c_baseStationCreationFailed = "Base station creation failed";
constexpr const char* c_outputCreationFailed = "Output parameters creation failed";
constexpr const char* c_outputRateCreationFailed = "Output rate creation failed";
constexpr const char* c_synchronizedOutputCreationFailed = "Synchronized output creation failed";
constexpr const char* c_operatingModeCreationFailed = "Operating mode creation failed";
constexpr const char* c_userSdCreationFailed = "User sd creation failed";
constexpr const char* c_minimumSdCreationFailed = "Minimum sd creation failed";
constexpr const char* c_waterProfileReferenced =
    "Water profile definition creation failed. This data file is already referenced in the project.";
constexpr const char* c_calibrationModeCreationFailed = "Calibration mode creation failed";
constexpr const char* c_waterProfileNotValid = "This water profile is not valid.";

// The axis code of a period that holds for every axis of its sensor.
constexpr int32_t c_allAxes = 0;
// Labels from "output-999" on are taken without looking for a free one.
constexpr uint16_t c_lastSearchedLabel = 1000;
// Belongs to no project: the count carries on from one project to the next until
// P_resetLabelCounter sets it back.
uint16_t g_outputLabelCounter = 1;

// Typed by nobody yet: set, empty, not valid, so the check reports it until the user types it.
TInput F_blank()
{
    return TInput(std::string());
}

// An open bound: not set, valid, undefined.
CUserProcessingPeriod F_openPeriod()
{
    const CUserProcessingPeriod::TTimeInput open{CProcessingTime(CProcessingTime::E_undefined)};
    return CUserProcessingPeriod(open, open);
}

// Takes any type with these three setters; here it serves lever arms, misalignments and the DVL's
// speed bias.
template <class TValues> void P_setBlank(TValues& values)
{
    values.P_setXv1(F_blank());
    values.P_setXv2(F_blank());
    values.P_setXv3(F_blank());
}

// The new sensor with enabled processing parameters, appended to the project; it is labelled with the
// stem and the first free number, as the projects made from a configuration are ("gps1").
template <class TSensor>
TSensor* F_addSensor(Business_Project::CCormalInsProject& project, const std::string& label)
{
    auto sensor = std::make_unique<TSensor>();
    sensor->P_setLabel(label);
    // The plain pointer is taken before the move, because the unique pointer is empty afterwards.
    // The move hands over ownership and leaves the sensor at its address, so the pointer stays
    // good for the parameters and the caller while the project holds the sensor.
    TSensor* added = sensor.get();
    auto parameters = std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(added);
    // The sensor goes in first, so the parameters handed over next refer to one the project
    // already holds.
    project.P_addAidingSensor(std::move(sensor));
    project.F_getVornaParameters().F_setAidingSensorParameters(std::move(parameters));
    return added;
}

// Blanks the fields that the EM log, the DMI and the DVL have in common; the caller blanks what
// only its own sensor has.
template <class TSpeedSensor> void P_setSpeedSensorBlank(TSpeedSensor& sensor)
{
    P_setBlank(sensor.F_getLeverArm());
    P_setBlank(sensor.F_getMisalignment());
    sensor.P_setScaleFactor(F_blank());
}

// Compares addresses and never reads through sensor, so it can be asked about a pointer whose
// object may already be gone. Null gives false.
bool F_isProjectSensor(const Business_Project::CCormalInsProject& project,
                       const Business_Inertial::CAidingSensor* sensor)
{
    const auto& sensors = project.F_getAidingSensors();
    return sensor != nullptr && std::any_of(sensors.begin(), sensors.end(),
                                            [sensor](const auto& held) { return held.get() == sensor; });
}
} // namespace

CQorUserAction::CQorUserAction(Application_CormalIns::CQorDocument* document)
    : CUserAction(document), m_qorDocument(document)
{
}

// No document and a document without a project give the same null, so callers need one test.
Business_Project::CCormalInsProject* CQorUserAction::F_getProject() const
{
    return m_qorDocument != nullptr ? m_qorDocument->F_getCormalInsProject() : nullptr;
}

// Both flags are set before the views are told, so a view that reads them while updating sees the
// new state. The document is used without a test: callers come here only after F_getProject
// returned a project, which proves there is a document. The result is true so that an F_do can end
// with this call.
bool CQorUserAction::F_commit(int hint, const void* object) const
{
    m_qorDocument->P_setModified(true);
    m_qorDocument->P_setProcessingChanged(true);
    m_qorDocument->P_updateAllViews(hint, object);
    return true;
}

void CQorUserAction::P_warn(const std::string& text) const
{
    m_qorDocument->P_showMessage(text);
}

bool CAddGps::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CGps* sensor =
        F_addSensor<Business_Inertial::CGps>(*project, project->F_newSensorLabel("gps"));
    // Blanked before the commit, since the views are told inside F_commit and would otherwise meet
    // the sensor with its initial lever arm.
    P_setBlank(sensor->F_getLeverArm());
    return F_commit(E_hintAidingSensorAdded, sensor);
}

bool CAddDepthSensor::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CDepthSensor* sensor =
        F_addSensor<Business_Inertial::CDepthSensor>(*project, project->F_newSensorLabel("depth"));
    P_setBlank(sensor->F_getLeverArm());
    return F_commit(E_hintAidingSensorAdded, sensor);
}

bool CAddRangeMeter::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CRangeMeter* sensor =
        F_addSensor<Business_Inertial::CRangeMeter>(*project, project->F_newSensorLabel("range"));
    P_setBlank(sensor->F_getLeverArm());
    return F_commit(E_hintAidingSensorAdded, sensor);
}

bool CAddUsbl::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CUsbl* sensor =
        F_addSensor<Business_Inertial::CUsbl>(*project, project->F_newSensorLabel("usbl"));
    P_setBlank(sensor->F_getLeverArm());
    sensor->P_setTransponderCode(std::string());
    return F_commit(E_hintAidingSensorAdded, sensor);
}

bool CAddEmLog::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CEmLog* sensor =
        F_addSensor<Business_Inertial::CEmLog>(*project, project->F_newSensorLabel("em-log"));
    P_setSpeedSensorBlank(*sensor);
    // The EM log has a single bias, so it is set apart from the shared speed sensor fields; the
    // DVL has three speed bias values instead.
    sensor->P_setBias(F_blank());
    return F_commit(E_hintAidingSensorAdded, sensor);
}

bool CAddDmi::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CDmi* sensor =
        F_addSensor<Business_Inertial::CDmi>(*project, project->F_newSensorLabel("dmi"));
    P_setSpeedSensorBlank(*sensor);
    return F_commit(E_hintAidingSensorAdded, sensor);
}

// One DVL is held as two sensors, one for the bottom track and one for the water track, linked as
// partners. CRemoveDvl takes the pair away together.
bool CAddDvl::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CDvl* tracks[2] = {};
    // The two halves of one DVL share its label.
    const std::string label = project->F_newSensorLabel("dvl");
    // The label must be fixed before this loop: once the first half is in the project its number
    // is no longer free, and a second request would give the halves different labels.
    for (const int32_t track :
         {Business_Inertial::CDvl::s_trackBottom, Business_Inertial::CDvl::s_trackWater})
    {
        Business_Inertial::CDvl* sensor = F_addSensor<Business_Inertial::CDvl>(*project, label);
        sensor->P_setTrack(track);
        P_setSpeedSensorBlank(*sensor);
        P_setBlank(sensor->F_getSpeedBias());
        // Bottom goes to slot 0 and water to slot 1 whatever order the loop runs in, so the notice
        // below carries the bottom track.
        tracks[track == Business_Inertial::CDvl::s_trackBottom ? 0 : 1] = sensor;
    }
    // The link needs both halves, so it follows the loop. The views get one notice for the two
    // sensors and reach the water track as the partner of the bottom one.
    tracks[0]->P_linkWith(tracks[1]);
    return F_commit(E_hintAidingSensorAdded, tracks[0]);
}

// A null period means none was created: the user is told and nothing is committed. Otherwise the
// bounds are opened before the commit, so that the views meet the period as it will stay.
bool CAddAltitudeMode::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CAltitudeMode* period = project->F_getVornaParameters().F_newAltitudeMode();
    if (period == nullptr)
    {
        P_warn(c_altitudeModeCreationFailed);
        return false;
    }
    period->P_setPeriod(F_openPeriod());
    return F_commit(E_hintAltitudeModeAdded, period);
}

bool CAddCalibrationMode::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CCalibrationMode* period =
        project->F_getVornaParameters().F_newCalibrationMode();
    if (period == nullptr)
    {
        P_warn(c_calibrationModeCreationFailed);
        return false;
    }
    period->P_setPeriod(F_openPeriod());
    return F_commit(E_hintCalibrationModeAdded, period);
}

// A refused ZUPT period is reported to the user, while a missing project ends the action without a
// message.
bool CAddZupt::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CZupt* period = project->F_getVornaParameters().F_newZupt();
    if (period == nullptr)
    {
        P_warn(c_zuptCreationFailed);
        return false;
    }
    period->P_setPeriod(F_openPeriod());
    return F_commit(E_hintZuptAdded, period);
}

namespace
{
// Null covers three cases at once: no project, no sensor chosen, or no parameters found for the
// sensor. The callers then end without a message.
Business_Processing_Ins::CAidingSensorParameters*
F_findSensorParameters(const Business_Project::CCormalInsProject* project,
                       const Business_Inertial::CAidingSensor* sensor)
{
    return project != nullptr && sensor != nullptr
               ? project->F_getVornaParameters().F_getAidingSensorParameters(sensor)
               : nullptr;
}
} // namespace

// The period is added to one sensor's parameters, not to the project as a whole, hence the lookup
// by m_sensor. It starts valid for all axes and without bounds.
bool CAddOperatingMode::F_do()
{
    Business_Processing_Ins::CAidingSensorParameters* parameters =
        F_findSensorParameters(F_getProject(), m_sensor);
    if (parameters == nullptr)
        return false;
    Business_Processing_Ins::COperatingMode* period =
        parameters->F_addOperatingMode(c_allAxes, F_openPeriod());
    if (period == nullptr)
    {
        P_warn(c_operatingModeCreationFailed);
        return false;
    }
    return F_commit(E_hintOperatingModeAdded, period);
}

bool CAddUserSd::F_do()
{
    Business_Processing_Ins::CAidingSensorParameters* parameters =
        F_findSensorParameters(F_getProject(), m_sensor);
    if (parameters == nullptr)
        return false;
    Business_Processing_Ins::CUserSd* period = parameters->F_addUserSd(c_allAxes, F_openPeriod());
    if (period == nullptr)
    {
        P_warn(c_userSdCreationFailed);
        return false;
    }
    // Unlike an operating mode, a user sd needs a number, so it starts blank and the check reports
    // it until one is typed.
    period->P_setValue(F_blank());
    return F_commit(E_hintUserSdAdded, period);
}

bool CAddMinimumSd::F_do()
{
    Business_Processing_Ins::CAidingSensorParameters* parameters =
        F_findSensorParameters(F_getProject(), m_sensor);
    if (parameters == nullptr)
        return false;
    Business_Processing_Ins::CMinimumSd* period = parameters->F_addMinimumSd(c_allAxes, F_openPeriod());
    if (period == nullptr)
    {
        P_warn(c_minimumSdCreationFailed);
        return false;
    }
    period->P_setValue(F_blank());
    return F_commit(E_hintMinimumSdAdded, period);
}

// The next search starts again at output-01; labels in use are still skipped within the searched
// range.
void CAddOutputParameters::P_resetLabelCounter()
{
    g_outputLabelCounter = 1;
}

bool CAddOutputParameters::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    // Room for the longest label the 16-bit counter can give: output-65535 has 12 characters, plus
    // the terminating zero.
    char label[16];
    // Number 999 raises the counter to 1000, which ends the loop before F_findOutput is asked, so
    // from there on a label already in use can reach F_addOutput.
    do
    {
        // The counter moves on before the test, so a later call continues after the number taken
        // here. With output-01 in use and the counter at 1, the first turn rejects output-01 and
        // the second takes output-02, leaving the counter at 3.
        const unsigned number = g_outputLabelCounter++;
        std::snprintf(label, sizeof label, "output-%02u", number);
    } while (g_outputLabelCounter < c_lastSearchedLabel && project->F_findOutput(label) != nullptr);
    Business_Processing_Ins::COutputParameters* output = project->F_addOutput(label);
    if (output == nullptr)
    {
        P_warn(c_outputCreationFailed);
        return false;
    }
    P_setBlank(output->F_getLeverArm());
    P_setBlank(output->F_getMisalignment());
    return F_commit(E_hintOutputAdded, output);
}

bool CAddOutputRate::F_do()
{
    // The project is tested for but not used: the rate is added through m_output, while the commit
    // relies on a document being there.
    if (F_getProject() == nullptr || m_output == nullptr)
        return false;
    Business_Processing_Ins::COutputRate* period = m_output->F_addOutputRate(F_openPeriod(), F_blank());
    if (period == nullptr)
    {
        P_warn(c_outputRateCreationFailed);
        return false;
    }
    return F_commit(E_hintOutputRateAdded, period);
}

bool CAddSynchronizedOutput::F_do()
{
    if (F_getProject() == nullptr || m_output == nullptr)
        return false;
    Business_Processing_Ins::CSynchronizedOutput* period =
        m_output->F_addSynchronizedOutput(F_openPeriod(), nullptr, std::string(), std::string());
    if (period == nullptr)
    {
        P_warn(c_synchronizedOutputCreationFailed);
        return false;
    }
    return F_commit(E_hintSynchronizedOutputAdded, period);
}

bool CAddBaseStation::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    Business_Gnss::CBaseStation* station =
        project != nullptr ? project->F_getGnssParameters().F_addBaseStation() : nullptr;
    if (station == nullptr)
    {
        P_warn(c_baseStationCreationFailed);
        return false;
    }
    // The data file is optional. It is assigned before the commit, so the views learn of the
    // station with its file in place.
    if (!m_dataFilePath.empty())
        project->F_getGnssParameters().P_setBaseStationDataFile(station, m_dataFilePath);
    return F_commit(E_hintBaseStationAdded, station);
}

bool CAddWaterProfileDefinition::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Application_CormalIns::_S_waterProfileSummary summary;
    // The file is read before the project is touched, so a bad one changes nothing. It must hold
    // exactly one profile, and that one must have a label: with 0 or 2 profiles the action stops
    // with a message.
    if (!Application_CormalIns::F_readWaterProfileSummary(m_path, summary) || summary.count != 1 ||
        !summary.labelled)
    {
        P_warn(c_waterProfileNotValid);
        return false;
    }
    Business_Processing_Ins::CWaterProfileDefinition* definition =
        project->F_getVornaParameters().F_getWater().F_addWaterProfileDefinition(m_path);
    if (definition == nullptr)
    {
        P_warn(c_waterProfileReferenced);
        return false;
    }
    // Read from the database, not typed: not set, valid.
    definition->P_setLabel(summary.label);
    definition->P_setDateTime(Business_Processing_Ins::CWaterProfileDefinition::TDateInput(summary.dateTime));
    definition->P_setLatitude(TInput(summary.latitude));
    definition->P_setLongitude(TInput(summary.longitude));
    return F_commit(E_hintWaterProfileAdded, definition);
}

bool CRemoveAltitudeMode::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr || !project->F_getVornaParameters().F_removeAltitudeMode(m_target))
        return false;
    // The pointer names an object that has just been removed. Views can compare it with what they
    // hold, but must not count on reading through it.
    return F_commit(E_hintAltitudeModeRemoved, m_target);
}

bool CRemoveCalibrationMode::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr || !project->F_getVornaParameters().F_removeCalibrationMode(m_target))
        return false;
    return F_commit(E_hintCalibrationModeRemoved, m_target);
}

bool CRemoveZupt::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr || !project->F_getVornaParameters().F_removeZupt(m_target))
        return false;
    return F_commit(E_hintZuptRemoved, m_target);
}

// The owner is read from the target itself, so the action needs no sensor. The tests run from left
// to right: the null tests guard the dereferences after them, and the removal comes last.
bool CRemoveOperatingMode::F_do()
{
    if (F_getProject() == nullptr || m_target == nullptr || m_target->F_getOwner() == nullptr ||
        !m_target->F_getOwner()->F_removeOperatingMode(m_target))
        return false;
    return F_commit(E_hintOperatingModeRemoved, m_target);
}

bool CRemoveUserSd::F_do()
{
    if (F_getProject() == nullptr || m_target == nullptr || m_target->F_getOwner() == nullptr ||
        !m_target->F_getOwner()->F_removeUserSd(m_target))
        return false;
    return F_commit(E_hintUserSdRemoved, m_target);
}

bool CRemoveMinimumSd::F_do()
{
    if (F_getProject() == nullptr || m_target == nullptr || m_target->F_getOwner() == nullptr ||
        !m_target->F_getOwner()->F_removeMinimumSd(m_target))
        return false;
    return F_commit(E_hintMinimumSdRemoved, m_target);
}

// Removing an output does not turn back the label counter, so its number is not offered again
// until the counter is reset.
bool CRemoveOutputParameters::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr || !project->F_removeOutput(m_target))
        return false;
    return F_commit(E_hintOutputRemoved, m_target);
}

bool CRemoveOutputRate::F_do()
{
    if (F_getProject() == nullptr || m_target == nullptr || m_target->F_getOwner() == nullptr ||
        !m_target->F_getOwner()->F_removeOutputRate(m_target))
        return false;
    return F_commit(E_hintOutputRateRemoved, m_target);
}

bool CRemoveSynchronizedOutput::F_do()
{
    if (F_getProject() == nullptr || m_target == nullptr || m_target->F_getOwner() == nullptr ||
        !m_target->F_getOwner()->F_removeSynchronizedOutput(m_target))
        return false;
    return F_commit(E_hintSynchronizedOutputRemoved, m_target);
}

// Removes one sensor and looks at no partner; a DVL pair goes through CRemoveDvl.
bool CRemoveAidingSensor::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr || !project->F_removeAidingSensor(m_target))
        return false;
    return F_commit(E_hintAidingSensorRemoved, m_target);
}

bool CRemoveDvl::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    // This comes before m_target is read: a null, or a sensor that the project no longer holds, is
    // turned away by its address alone.
    if (project == nullptr || !F_isProjectSensor(*project, m_target))
        return false;
    // Fetched now, because m_target may no longer be readable after its removal.
    const Business_Inertial::CDvl* partner = m_target->F_getPartner();
    // Both tracks go or neither: a partner the project does not hold leaves the pair untouched.
    if (partner != nullptr && !F_isProjectSensor(*project, partner))
        return false;
    if (!project->F_removeAidingSensor(m_target))
        return false;
    // The views are told about the first track while its partner is still in the project, and the
    // partner gets a notice of its own, whereas adding a DVL sends one notice for both.
    F_commit(E_hintAidingSensorRemoved, m_target);
    if (partner == nullptr)
        return true;
    project->F_removeAidingSensor(partner);
    return F_commit(E_hintAidingSensorRemoved, partner);
}

// The GNSS parameters hold the base stations, so they look for the target; when they remove
// nothing, no view is told.
bool CRemoveBaseStation::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr || !project->F_getGnssParameters().F_removeBaseStation(m_target))
        return false;
    return F_commit(E_hintBaseStationRemoved, m_target);
}

// Ends without a message when nothing is removed, unlike the adding action, which reports a
// refused file.
bool CRemoveWaterProfileDefinition::F_do()
{
    Business_Project::CCormalInsProject* project = F_getProject();
    if (project == nullptr ||
        !project->F_getVornaParameters().F_getWater().F_removeWaterProfileDefinition(m_target))
        return false;
    return F_commit(E_hintWaterProfileRemoved, m_target);
}
} // namespace Application_CormalIns_UserActions
