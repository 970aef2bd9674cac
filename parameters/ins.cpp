/*
 * Checks the fine misalignment of the INS and turns its stored type and frame numbers into engine
 * keywords. The keyword methods share one lookup and differ in the table they give it.
 */
#include "parameters/ins.h"

#include "parameters/engine_keywords.h"
#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

bool CIns::F_check(const Business::_S_checkOptions&, Business::TRuleViolationList& violations) const
{
    return F_checkMisalignmentOf(F_getFineMisalignment(), *this, violations);
}

std::string CIns::F_getEquipmentTypeKeyword(int32_t type)
{
    // The lookup has a fallback, so a number without a keyword, say 99, comes back as "unknown-99"
    // and not as an empty string or a failure.
    return F_keywordOrUnknown(CodeSpaces::s_equipment.m_engineNames, type);
}

std::string CIns::F_getAccelerometerTypeKeyword(int32_t type)
{
    return F_keywordOrUnknown(CodeSpaces::s_accelerometer.m_engineNames, type);
}

std::string CIns::F_getGyroTypeKeyword(int32_t type)
{
    return F_keywordOrUnknown(EngineKeywords::s_gyroType, type);
}

std::string CIns::F_getFrameKeyword(int32_t frame)
{
    return F_keywordOrUnknown(EngineKeywords::s_frame, frame);
}

std::string CIns::F_getVehicleTypeKeyword(int32_t type)
{
    return F_keywordOrUnknown(CodeSpaces::s_vehicleType.m_engineNames, type);
}

} // namespace PelkorIns::Business_Inertial
