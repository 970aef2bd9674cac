#pragma once

// The GNSS engine's position for a simulated mission's truth at one epoch, as a kit hands it over:
// a fixed solution of 2 cm horizontally and 4 cm vertically, dated t seconds after start.
#include "business/gnss_engine/gnss_engine.h"
#include "engine/tests/sample/sample_mission.h"

#include <cmath>
#include <cstdint>

namespace Engine_Test
{

inline Business_Processing_Gnss::_S_pvtData F_truthFix(const Engine_Sample::_S_missionSettings& mission,
                                                       double t, const Tools_DateTime::CDateTime& start)
{
    constexpr double degree = 0.017453292519943295;
    const Engine_Sample::_S_truth truth = Engine_Sample::F_truthAt(mission, t);
    Business_Processing_Gnss::_S_pvtData pvt;
    pvt.latitude = truth.latitude * degree;
    pvt.longitude = truth.longitude * degree;
    pvt.altitude = truth.height;
    pvt.latitudeSd = pvt.longitudeSd = 0.02F;
    pvt.altitudeSd = 0.04F;
    pvt.valid = 1;
    pvt.pvtAvailable = 1;
    pvt.gnssMode = 4;
    pvt.date = start + Tools_DateTime::CDateTimeSpan(static_cast<std::int64_t>(std::llround(t * 1.0e7)));
    return pvt;
}

} // namespace Engine_Test
