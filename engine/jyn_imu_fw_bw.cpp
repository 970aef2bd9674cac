/*
 * Keeps four modes of the VORNA filter (ZUPT, calibration, altitude, navigation) in line with the
 * user's periods and the live records. The constructor collects the periods, and F_initialize then
 * sets the fallbacks, so it has to run before the F_apply methods. Each of those looks up the
 * period at m_time, derives a target, reads the filter's current mode and writes only if the two
 * differ. They answer false when a filter call they check has failed.
 */
#include "engine/jyn_imu_fw_bw.h"

#include "engine/pelkor_ins_messages.h"
#include "vorna/vorna.h"

namespace Application_PelkorIns
{

namespace
{
// Reading and writing a mode have separate message numbers, so a report tells which of the two
// calls failed.
constexpr std::uint32_t c_zuptGetFailed = 558;
constexpr std::uint32_t c_zuptSetFailed = 559;
constexpr std::uint32_t c_altitudeGetFailed = 560;
constexpr std::uint32_t c_altitudeSetFailed = 561;
constexpr std::uint32_t c_calibrationGetFailed = 618;
constexpr std::uint32_t c_calibrationSetFailed = 619;
constexpr std::uint32_t c_navigationGetFailed = 630;
constexpr std::uint32_t c_navigationSetFailed = 631;
} // namespace

CJynImuFwBw::CJynImuFwBw(TNotification& notifier, const TFilter& filter) : m_notifier(notifier)
{
    for (const auto& period : filter.F_getZupts())
        m_zupts.F_addUserPeriod(*period);
    // The qualified call takes the list of the base class, even if TFilter has a member of the
    // same name.
    for (const auto& period : filter.TFilter::TBase::F_getCalibrationModes())
        m_calibrations.F_addUserPeriod(*period);
    for (const auto& period : filter.TFilter::TBase::F_getAltitudeModes())
        m_altitudes.F_addUserPeriod(*period);
    for (const auto& period : filter.F_getNavigationModes())
        m_navigations.F_addUserPeriod(*period);
}

std::int32_t CJynImuFwBw::F_getDefaultZuptMode(std::int32_t equipmentType, std::int32_t application)
{
    // Only these equipment types have entries, all with the same row over the applications.
    static constexpr std::int32_t s_row[7] = {3, 0, 0, 5, 0, 9, 9};
    // Keeps the index inside the seven entries of the row. Type 13 with application 3 gives 5;
    // application 7, or a type without an entry such as 1, gives 0.
    if (application < 0 || application > 6)
        return 0;
    switch (equipmentType)
    {
    case 13:
    case 14:
    case 15:
    case 18:
    case 30:
        return s_row[application];
    default:
        return 0;
    }
}

bool CJynImuFwBw::F_initialize(std::int32_t equipmentType, std::int32_t application)
{
    m_defaultZuptMode = F_getDefaultZuptMode(equipmentType, application);
    // For the listed types the ZUPT mode of a live record is ignored. Type 30 is not among them,
    // so it has a default row and still follows the live records.
    switch (equipmentType)
    {
    case 1:
    case 2:
    case 13:
    case 14:
    case 15:
    case 18:
        m_liveZupt = false;
        break;
    default:
        m_liveZupt = true;
    }
    // Read before any F_applyAltitudeMode has changed it, because this is the mode to return to
    // outside the periods.
    const VORNA_Status status = VORNA_GetAltitudeMode(&m_initialAltitudeMode);
    return status == 0 || F_fail(c_altitudeGetFailed, status);
}

// Answers false in every case, so callers can report and leave in one statement.
bool CJynImuFwBw::F_fail(std::uint32_t id, std::int32_t status)
{
    m_notifier.P_onMessage(E_error, F_formatMessage(id, {F_getVornaStatusText(status)}));
    return false;
}

bool CJynImuFwBw::F_applyZuptMode()
{
    const auto* period = m_zupts.F_findUserPeriod(m_time);
    std::int32_t target = m_defaultZuptMode;
    // A period with a mode of its own wins over the live record, which wins over the default. A
    // period set to live counts as no period. Type 13 with application 3 and no period gets 5,
    // whatever the live record says.
    if (period && period->F_getMode() != ::Business_Processing_Ins::CZupt::s_modeLive)
        target = period->F_getMode();
    else if (m_liveRecord && m_liveZupt)
        target = m_liveRecord->zuptMode;
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetZUPTMode(&current);
    if (status != 0)
        return F_fail(c_zuptGetFailed, status);
    if (m_compatibility)
    {
        std::int32_t navigation = 0;
        if (VORNA_GetNavMode(&navigation) != 0)
            return false;
        // The filter's mode before this record's change decides.
        const std::int32_t wantedNavigation = current == 5 ? 1 : current == 7 || current == 8 ? 2 : 0;
        // A navigation mode that is already set is left alone. From 0, a current ZUPT mode of 5
        // leads to 1, and 7 or 8 to 2.
        if (navigation == 0 && wantedNavigation != 0)
        {
            std::int32_t vehicle = 0;
            VORNA_GetVehicleType(&vehicle);
            bool failed = vehicle != 1 && VORNA_SetVehicleType(1) != 0;
            // The call stands on the left of the ||, so the navigation mode is set even when
            // setting the vehicle type failed.
            failed = VORNA_SetNavMode(wantedNavigation) != 0 || failed;
            if (failed)
                return false;
        }
    }
    if (target != current && (status = VORNA_SetZUPTMode(target)) != 0)
        return F_fail(c_zuptSetFailed, status);
    return true;
}

bool CJynImuFwBw::F_applyCalibrationMode()
{
    const auto* period = m_calibrations.F_findUserPeriod(m_time);
    // Outside the periods the target is 0, so an instruction given by a period is withdrawn once
    // it has ended.
    const std::int32_t target = period ? period->F_getMode() : 0;
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetDisplacementSsrCalibInstruction(&current);
    if (status != 0)
        return F_fail(c_calibrationGetFailed, status);
    if (target != current && (status = VORNA_SetDisplacementSsrCalibInstruction(target)) != 0)
        return F_fail(c_calibrationSetFailed, status);
    return true;
}

bool CJynImuFwBw::F_applyAltitudeMode()
{
    const auto* period = m_altitudes.F_findUserPeriod(m_time);
    // Same precedence as for ZUPT, except that live records count for all equipment types.
    std::int32_t target = m_initialAltitudeMode;
    if (period && period->F_getMode() != ::Business_Processing_Ins::CAltitudeMode::s_modeLive)
        target = period->F_getMode();
    else if (m_liveRecord)
        target = m_liveRecord->altitudeMode;
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetAltitudeMode(&current);
    if (status != 0)
        return F_fail(c_altitudeGetFailed, status);
    if (target != current && (status = VORNA_SetAltitudeMode(target)) != 0)
        return F_fail(c_altitudeSetFailed, status);
    return true;
}

bool CJynImuFwBw::F_applyNavigationMode()
{
    const auto* period = m_navigations.F_findUserPeriod(m_time);
    // Unlike the other modes there is no fallback: without a period the filter keeps its mode,
    // including one that F_applyZuptMode has set for compatibility.
    if (!period)
        return true;
    const std::int32_t target = period->F_getMode();
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetNavMode(&current);
    if (status != 0)
        return F_fail(c_navigationGetFailed, status);
    if (target != current && (status = VORNA_SetNavMode(target)) != 0)
        return F_fail(c_navigationSetFailed, status);
    return true;
}

} // namespace Application_PelkorIns
