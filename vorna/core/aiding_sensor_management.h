// Aiding-sensor management, the first stage of every Kalman cycle: decides for every aiding sensor in
// which mode the measurement stage treats its measurement in this cycle (standard-deviation floors
// and ceilings, the GNSS fix-quality filter, position outages, the RTK rejection counter, the GPS
// modes, the position-sensor priority, the derived speed entries, the LBL channels and their gate)
// and runs the displacement calibration of the first speed sensor or of the odometer.
#ifndef VORNA_CORE_AIDING_SENSOR_MANAGEMENT_H
#define VORNA_CORE_AIDING_SENSOR_MANAGEMENT_H

#include "vorna/core/aiding_records.h"

struct VornaState;

// One cycle on the two records: reads the sensors and configuration words of the input record and
// rewrites its mode tables, kinds, factors and calibration outputs.
void vorna_manageAidingSensors(AidingPersistentRecord& record, KalmanInputRecord& input);

// The management on the library state: fills the record's management part from the state, runs the
// management and writes its results back. The Kalman cycle calls it first.
void vorna_updateSensorStatuses(VornaState& state);

// Euclidean length of a 3-vector, scaled against overflow.
double vorna_scaledAbs(const double* v);
// Great-circle distance (m) between two positions (rad) on the sphere of the equatorial radius.
double vorna_distanceBetweenPositions(double latitudeA, double longitudeA, double latitudeB,
                                      double longitudeB);

#endif  // VORNA_CORE_AIDING_SENSOR_MANAGEMENT_H
