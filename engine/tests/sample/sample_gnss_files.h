#pragma once

// The GNSS receivers of the sample mission as RINEX 3.04 files: a rover whose antenna is where the
// mission's GPS fixes put it, a static base station about 3 km away, and the broadcast ephemerides
// of a nominal 30-satellite GPS constellation from which both receivers' observations are computed
// (satellite position at the transmission time, the earth's rotation during the signal's flight,
// satellite and receiver clocks). Dual-frequency GPS at 1 Hz: code, carrier phase, Doppler and
// signal strength on L1 C/A and L2 P(Y), with white noise (code decimetres, phase millimetres) and
// integer ambiguities that hold for a satellite's pass. The troposphere delays them by its
// hydrostatic part exactly as RTKLIB's relative positioning takes it off (Saastamoinen zenith delay,
// Niell mapping); there is no ionosphere, which over this baseline the double differences would
// cancel.
//
// The rover has no observations in the mission's GNSS outages and locks on again with new
// ambiguities after them, the loss of lock flagged.

#include "engine/tests/sample/sample_mission.h"

#include <string>

namespace Engine_Sample
{

struct _S_ecef
{
    double x = 0.0, y = 0.0, z = 0.0; // m, earth-centred earth-fixed (WGS84)
};

// The earth-centred position of a point given in latitude and longitude (radians) and ellipsoidal
// height (m).
_S_ecef F_ecef(double latitude, double longitude, double height);

// GPS minus UTC in 2026.
inline constexpr int c_gpsLeapSeconds = 18;

// The GPS time of the file's time 0: seconds since 1980-01-06 00:00:00, and its week and seconds of
// the week.
double F_gpsSecondsOfFileStart();
int F_gpsWeekOfFileStart();
double F_gpsTimeOfWeekOfFileStart();

// The base station's antenna, as its file's header gives it.
_S_ecef F_baseStationPosition();

// The rover's antenna at the file's time t.
_S_ecef F_roverAntennaPosition(const _S_missionSettings& settings, double t);

// The receivers' clock offsets at the file's time t, seconds: the epoch a receiver tags t was
// observed at t minus the offset.
double F_roverClockOffset(double t);
double F_baseClockOffset(double t);

// The files' names in their folder: the ephemerides sit beside the rover's observations under the
// same stem, where GNSS software looks for them.
inline constexpr const char* c_roverObservationFile = "rover.obs";
inline constexpr const char* c_baseObservationFile = "base.obs";
inline constexpr const char* c_navigationFile = "rover.nav";

// Writes the three files of the mission into the folder (made when missing); answers an empty
// string or what failed.
std::string F_writeGnssReceiverFiles(const _S_missionSettings& settings, const std::string& folder);

} // namespace Engine_Sample
