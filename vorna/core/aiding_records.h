// The two records that the aiding-data preparation of every IMU sample and the aiding-sensor management
// of every Kalman cycle share: the Kalman input record (the sensors' data and the configuration words
// as the Kalman step sees them) and the persistent record of both stages.
//
// Sensors are addressed by their slot (1 to 99). The ten altitude slots are the altitude sensors in
// their index order: gpa1, gpa2, mgpa, two slots without a code (8, 10), usa1 to usa3, dpt1, dpt2.
#ifndef VORNA_CORE_AIDING_RECORDS_H
#define VORNA_CORE_AIDING_RECORDS_H

#include <cstdint>

inline constexpr int kAidingAltitudeSlotCount = 10;
inline constexpr int kZeroUpdateKindCount = 6;  // slots 52 to 57
inline constexpr int kFirstZeroUpdateSlot = 52;
inline constexpr int kManagedPositionCount = 8;
inline constexpr int kManagedGnssCount = 5;
inline constexpr int kManagedSpeedCount = 23;  // slots 11 to 33
inline constexpr int kFirstSpeedSlot = 11;
inline constexpr int kManagedRangeCount = 10;  // slots 40 to 49
inline constexpr int kDerivedSpeedCount = 7;   // slots 92 to 98
inline constexpr int kAidingSlotTableSize = 100;

// Sensor modes of the management (and of the altitude slots' status words).
enum AidingSensorMode : std::int32_t {
  kSensorUsable = 0,
  kSensorUsableInflated = 1,  // kept with inflated noise when it fails the rejection test
  kSensorOff = 2,
  kSensorNotThisCycle = 3,
  kSensorRejected = 4,  // by a standard-deviation or priority rule
};

// Slot statuses written by the measurement stage that the stages read back (previous cycle).
inline constexpr std::int32_t kStatusAccepted = 1;
inline constexpr std::int32_t kStatusRejected = 2;
inline constexpr std::int32_t kStatusWeighted = 3;
inline constexpr std::int32_t kStatusAcceptedWide = 4;
inline bool vorna_statusWasUsed(std::int32_t status) {
  return status == kStatusAccepted || status == kStatusWeighted || status == kStatusAcceptedWide;
}

// Configuration of one zero-update kind.
struct ZeroUpdateKind {
  std::int32_t mode;  // 0, 1, 2
  std::uint8_t attitudeTest;
  std::uint8_t positionTest;
  double sd[3];
};

// One altitude slot as the preparation sees it.
struct AltitudeSlot {
  std::int32_t kindCode;    // its sensor slot: 2, 4, 6, 8, 10, 35, 37, 39, 50, 51
  std::int32_t typeWord;    // quality word given with the measurement
  std::int32_t status;      // AidingSensorMode
  std::int32_t modeWord;    // the measurement stage's status of the previous cycle
  std::int32_t sensorMode;  // "alti" 0, "pres" 1, "auto" 2, off 3
  double value;             // m (or Pa before the depth conversion)
  double sd;
  double minimumSd;
  double maximumSd;
  double time;   // time argument, s
  double bound;  // the standard deviation after its floor
  double leverArm[3];
  std::uint8_t pending;
  std::uint8_t keep;
  std::uint8_t subtractAtmosphere;
  std::uint8_t use;
  std::uint8_t exclusion;
  std::uint8_t converted;
  std::uint8_t delayOption;
  std::uint8_t testSwitch;  // accepted as an altitude source without tests
  // Delayed data of the last Kalman cycle.
  double attitudeAtMeasurement[4];
  double altitudeAtMeasurement;
  std::uint8_t delayedValid;
  // Held for the Kalman cycle.
  double heldValue;
  double heldBound;
  double heldTime;
  std::uint8_t held;
};

// Position sensors in management order: slots 1, 3, 5, 7, 9 (GNSS), 34, 36, 38 (USBL).
struct ManagedPosition {
  double sd[3];
  std::int32_t quality;
  std::int32_t mode;
  std::int32_t operatingMode;
  double minimumSd;
  double maximumSd;
  std::uint8_t restore;
  std::uint8_t pending;
};

// Speed entries of slots 11 to 33.
struct ManagedSpeed {
  double value;
  double sd;
  double timeOffset;
  std::int32_t mode;
  std::int32_t operatingMode;
  double minimumSd;
  double maximumSd;
  double misalignment[4];
  std::uint8_t pending;
};

// LBL ranges of slots 40 to 49 (measurement m) and the channels they are placed on.
struct ManagedRange {
  double beaconId;
  double beacon[4];  // latitude, longitude, altitude, range
  double sd;
  double time;
  std::int32_t mode;
  std::int32_t operatingMode;
  double minimumSd;
  double maximumSd;
  std::uint8_t pending;
};

struct ManagedOdometer {
  double distance;
  double sd;
  double time;
  std::int32_t mode;
  double maximumSd;
  std::uint8_t pending;
};

// Inputs and outputs of the displacement calibration.
struct DisplacementCalibrationIo {
  std::int32_t instruction;      // 0 none, 1 and 2 calibrate, 3 calibrate from filter state 4, 4 end
  std::uint8_t odometerSource;   // the configured source is the odometer (slot 91)
  double sensorDisplacement[3];  // d_s
  double insDisplacement[3];     // d_i
  double varianceA;
  double varianceB;
  std::uint8_t ready;
  double position[2];  // current latitude, longitude (rad)
  double speed;        // the odometer's speed, or the vehicle speed (m/s)
  std::uint8_t pendingParameters;
  std::uint8_t installParameters;           // output: install the pending parameters now
  std::uint8_t calibrationBlocksEstimated;  // one of blocks 4, 5, 14, 15
  double configuredMisalignment[2][4];      // the first speed sensor's two quaternions
  double misalignment[2][4];                // outputs: the speed sensor's (or [0] the odometer's)
  double scaleFactor[3];
  double odometerMisalignment[4];
  double odometerScaleFactor;
  double initialSd[3];     // scale factor, two misalignment positions
  std::uint8_t estimated;  // output: the misalignment and scale factors were estimated in this cycle
  double relativeSd;       // output: σ_rel of that estimate
  // Outputs.
  std::uint8_t complete;
  std::uint8_t calibrating;
  std::uint8_t kalmanRefinement;  // the filter estimates the calibration blocks from now on
  std::uint8_t moved;
  std::int32_t type;
  double speedSd;  // s_v
  double travel;
  std::uint8_t travelValid;
};

// The Kalman input record.
struct KalmanInputRecord {
  // Configuration words.
  std::int32_t filterState;    // the alignment state 0 to 4
  std::int32_t algorithmType;  // 1: the gyro-stabilised-mount algorithm
  std::int32_t altitudeMode;   // 0 to 4
  std::int32_t sensorCheckWord;
  std::int32_t positionForm;  // 1 or 5
  std::uint8_t startupAiding;
  std::uint8_t startupWindowOpen;
  std::uint8_t altitudeFixOption;
  std::uint8_t altitudeFromSpeed;
  std::int32_t speedSensorSlot;  // the reference speed sensor, 91 for the odometer
  double kalmanPeriod;           // T_K, s
  double imuPeriod;              // dt, s
  double atmosphericPressure;    // Pa
  double waterDensity;           // kg/m³
  std::uint8_t sensorPermission[5][10];
  double configuredReferenceSd;  // V outside the altitude modes 1 to 4
  double altitudeVariance;       // of the filter, m²
  double altitudeVarianceRate;   // growth per second, m²/s
  double minimumAltitudeVariance;
  double stateSd1;  // σ1 of the combined source deviation
  double noiseA;    // σa, σb of the altitude from speed and the dead reckoning
  double noiseB;
  double commonTimeOffset;      // added to the times of the shifted altitude kinds
  double altitudeHoldVariance;  // variance setting of the altitude-hold noise
  double watchedSetting;        // c of the watched setting
  double watchedGain;           // g of the watched setting
  // Zero-update kinds and the availability of every slot (1 when its data is to be used).
  ZeroUpdateKind zeroUpdate[kZeroUpdateKindCount];
  double zeroUpdateVelocityThreshold;  // τA set by a kind's configuration (0: the default)
  double zeroUpdatePositionThreshold;  // τB likewise
  std::int16_t availability[kAidingSlotTableSize];
  std::int32_t previousStatus[kAidingSlotTableSize];  // the measurement stage's status of the last cycle
  // Navigation solution published at the end of the previous sample, and the cycle quaternion Q.
  double positionQuat[4];
  double attitudeQuat[4];
  double velocity[3];
  double altitude;
  double horizontalVelocity[3];
  double cycleQuat[4];
  double curvature[9];
  double altitudeErrorState;     // m
  double attitudeErrorState[3];  // deg
  // Altitude slots.
  AltitudeSlot altitudeSlots[kAidingAltitudeSlotCount];
  // Results of the preparation.
  std::int32_t selectedSlots[4];  // the list in use, -1 after its end
  double referenceSd;             // V
  double weight;                  // W
  double floorSd;
  std::uint8_t altitudeFixRecent;
  std::uint8_t altitudeFromSpeedInUse;
  double altitudeFromSpeedValue;
  std::uint8_t velocityReferenceAvailable;
  std::int32_t kindStatus[kAidingSlotTableSize];
  std::int32_t kindStatus2[kAidingSlotTableSize];
  double deadReckonedLatitude;
  double deadReckonedLongitude;
  double deadReckonedAltitude;
  double displacement[3];           // R(qk)·uk integrated
  double referenceDisplacement[3];  // the reference velocity integrated
  double varianceSums[2];
  double bodyRate[3];        // rad/s, of the previous sample, while a calibration runs
  double sensorLeverArm[3];  // m, of the calibrated sensor
  // Management inputs and mode tables (written back by the management).
  ManagedPosition positions[kManagedPositionCount];
  ManagedSpeed speeds[kManagedSpeedCount];
  std::int32_t derivedSpeedMode[kDerivedSpeedCount];
  std::uint8_t derivedSpeedPending[kDerivedSpeedCount];
  ManagedRange ranges[kManagedRangeCount];
  ManagedOdometer odometer;
  std::int32_t gnssQualitySetup;  // 1 default, 2 user, 5 none
  std::uint8_t gnssQualityTable[kManagedGnssCount][10];
  std::int32_t gpsMode;
  std::int32_t prioritySetup;  // 2: user
  std::int32_t priorityValue;  // stored 1, 2 or 15
  double positionVariance[2];  // P(1,1), P(2,2) of the horizontal position states (rad²)
  double minimumPositionVariance;
  std::uint8_t rangeSortingById;
  double speedCheckVariance;  // the variance of the three-axis rule
  std::int32_t rejectionKind[kManagedPositionCount];
  std::int32_t attenuationKind[kManagedPositionCount];
  double inflation[2];  // k1, k2
  double block8InitialSd[2];
  double block8SourceSd;
  // Latches of the IMU step.
  std::uint8_t latchSlot9;
  double latchSlot9Values[2];
  std::uint8_t latchSlot7Off;
  std::uint8_t latchGnssOff;
  std::uint8_t latchSpeed11And12Off;
  std::uint8_t latchSpeedGroupOff;
  std::uint8_t latchSpeed30Off;
  std::uint8_t lateralLatch;
  std::uint8_t constraintLatch;
  double constraintValue;
  DisplacementCalibrationIo calibration;
};

// The LBL channel table of the management.
struct LblChannelTable {
  double beaconId[kManagedRangeCount];
  double freeChannel[kManagedRangeCount];
  double age[kManagedRangeCount];
  double newBeacon[kManagedRangeCount];
  std::int32_t channelOfRange[kManagedRangeCount];
};

// The persistent record of both stages.
struct AidingPersistentRecord {
  // --- preparation ---
  std::uint8_t firstCallStillness;  // 0 until the first call has run (the record starts at zero)
  std::uint8_t firstCallStatus;
  std::uint8_t firstCallDeadReckoning;
  std::uint8_t firstCallVertical;
  double ringA[5][4];
  double ringACount;
  double ringB[6][4];
  double ringBCount;
  double scale;
  std::uint8_t attitudeStillPrevious;
  std::uint8_t zeroUpdateFlag;
  std::uint8_t latchFlag;
  std::uint8_t pendingDetection;
  std::uint8_t automaticZeroUpdate;  // the ZUPT starter
  double lastAttitudeMeasure;        // E of ring A
  double lastPositionMeasure;        // E of ring B
  std::int32_t attitudeStill;        // V: 0, 1, 2 not tested
  std::int32_t positionStill;        // e
  double heldValue[kAidingAltitudeSlotCount];
  double heldBound[kAidingAltitudeSlotCount];
  double heldTime[kAidingAltitudeSlotCount];
  std::uint8_t heldFlag[kAidingAltitudeSlotCount];
  std::int32_t resolvedModes[kZeroUpdateKindCount];
  double resolvedTriples[kZeroUpdateKindCount][3];
  // Set when this cycle's last derived velocity vector comes from the odometer's distance rather than
  // from a speed entry.
  std::uint8_t odometerVelocityVector;
  std::uint8_t velocityReceived[2][3];
  std::uint8_t otherReceived;
  double altitudeFixTimer;
  double altitudeModeTimer;
  double altitudeSpeedTimer;
  std::int32_t savedTypeWord[5];
  std::uint16_t reenableCounter[5];
  std::uint8_t mode3Latch;
  std::uint8_t mode3Marks[4];
  std::int32_t slotStatus[kAidingAltitudeSlotCount];
  double previousReferenceSd;
  double altitudeEstimate;
  double altitudeEstimateRate;
  // Dead reckoning.
  double deadReckoningQuat[4];
  double deadReckoningAltitude;
  double referenceVelocity[3];
  double referenceVariance[3];
  std::uint8_t referenceReceived[3];
  double transportSum[3];
  std::uint8_t deadReckoningStarted;
  // Vertical channel and altitude sources.
  std::uint16_t selectedSource;
  double selectedValue;
  double selectedSd;
  double sourceTimers[2];
  double referenceAltitude;    // R
  double referenceAltitudeSd;  // S
  std::uint8_t takeReferenceNext;
  double sourceWeight[kAidingAltitudeSlotCount];
  double lastAcceptance[kAidingAltitudeSlotCount];  // time of the last acceptance, s
  double acceptedD[kAidingAltitudeSlotCount];
  double acceptedH[kAidingAltitudeSlotCount];
  std::uint8_t everAccepted[kAidingAltitudeSlotCount];
  double elapsedTime;  // s, counted by the preparation
  double gains[3];     // k_i, k_v, k_h
  double processNoise[2];
  std::uint32_t kalmanCounter;
  double watchedPrevious;
  double watchedValues[8];
  double watchedMarker;
  double altitudeHoldReference;
  double altitudeHoldNoise;
  // --- management ---
  std::uint8_t firstCallPosition;
  std::uint8_t firstCallLbl;
  double fixTimer;       // T_fix
  double lostTimer;      // T_lost
  double priorityTimer;  // T_pri
  std::uint8_t outageFlag;
  std::uint8_t rtkOnlyLatch;
  std::int32_t previousQuality[kManagedGnssCount];
  std::uint16_t rejectionCounter[kManagedGnssCount];
  LblChannelTable lbl;
  double lblGate;  // T_LBL
  double earthRadiusSquared;
  // Calibration record.
  std::uint8_t calibrationFirstCall;
  double calibrationStartMisalignment[2][4];
  double calibrationStartPosition[2];
  double calibrationPreviousPosition[2];
  std::uint16_t calibrationSampleCount;
  double calibrationInverseCount;
  double calibrationSpeedSum;
  double calibrationSpeedSquareSum;
  std::uint16_t calibrationSamples;
  std::int32_t previousInstruction;
  std::uint8_t calibrationUsed;
  std::uint8_t calibrationIntegrating;  // the displacements integrate for a calibration
  double calibrationInsDisplacementSd;  // m, the INS displacement's deviation since the start
};

// The start values: everything zero but the LBL channel table's free markers and ages (1.0, every
// channel free), the gate factors, the altitude-fix timer and the scale.
void vorna_initAidingPersistentRecord(AidingPersistentRecord& record);

#endif  // VORNA_CORE_AIDING_RECORDS_H
