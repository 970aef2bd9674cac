// ConfigurationState: the scalar settings of the Set exports and the flags derived from the init
// structures.
//
// Two kinds of members:
// - run settings, cleared by the whole-state initialisation and given their defaults there;
// - kept settings (vorna_copyKeptConfiguration lists them), which keep the last value set from one run
//   to the next within the process. A new member is a run setting unless it is added to that list.
#ifndef VORNA_CONFIGURATION_STATE_H
#define VORNA_CONFIGURATION_STATE_H

#include <cstdint>

inline constexpr int kComputationalOptionCount = 6;
// Internal codes of the set-up words.
inline constexpr std::int32_t kSetupDefault = 1;  // "dflt"
inline constexpr std::int32_t kSetupUser = 2;     // "user"
inline constexpr std::int32_t kSetupNone = 5;     // "none"

struct ConfigurationState {
  // --- kept settings -----------------------------------------------------------------------------
  std::uint8_t computationalOptions[kComputationalOptionCount];
  std::int32_t minimumSdSetup;
  std::int32_t maximumSdSetup;
  std::int32_t positionPrioritySetup;
  std::int32_t gnssQualitySetup;
  std::int32_t rejectionThresholdSetup;
  std::int32_t positionSensorPriority;  // internal 1, 2 or 15
  std::int32_t systemTypeInternal;      // 1 + system type for 1..5, else 1; 7 at load (read back as 0)
  std::int32_t applicationInternal;     // 2 for application type 1, else 1
  double inconsistencyCoefficient;
  double attenuationThreshold;
  double currentParameters[3];
  double bodyQuat[4];
  double vehicleQuat[4];
  double adapterPlateQuat[4];
  double basePlateQuat[4];
  double platformOrientationQuat[4];
  std::int32_t roughBodyMisalignment;
  double fineBodyMisalignment[3];  // heading, roll, pitch
  double bodyLeverArm[3];
  std::int32_t gnssMode;
  std::int32_t internalSensorFrameFlag;  // 1 when the init structure's internalSensorFrame is 0
  std::int32_t emulationMode;
  std::int32_t vehicleType;
  std::int32_t navigationMode;
  std::int32_t zuptModeInternal;
  double smoothingFactor;
  double timeDirection;  // +IMU period forwards, -IMU period backwards
  std::int32_t imuPreCorrectionEnabled;
  // Time bases of the run, set by VORNA_Initialize.
  std::int32_t imuRate;               // Hz
  double imuPeriod;                   // s
  double frameUpdatePeriod;           // s
  double kalmanPeriod;                // s
  double signedFrameUpdatePeriod;     // negative backwards
  double signedKalmanPeriod;          // negative backwards
  std::uint16_t frameUpdateImuCount;  // Nf
  std::uint16_t kalmanImuCount;       // NK, what VORNA_GetKalmanImuCount returns

  // --- run settings ------------------------------------------------------------------------------
  std::int32_t systemTypeRequested;  // the model given to VORNA_InitializeInitStructure
  std::int32_t systemModel;          // the model stored by the model table
  std::int32_t noiseClassClass;      // class chosen by the init structure's noiseClass
  std::int32_t imuKindClass;         // class chosen by the init structure's imuKind
  std::int32_t diagonalCovarianceOnly;
  std::int32_t alignmentState;
  std::int32_t restoreAttitude;
  double constantAlignmentDuration;  // s
  std::int32_t headingKnown;
  std::int32_t platformMountFlag;  // 1: gyro-stabilised-mount algorithm
  std::int32_t backwardRun;
  std::int32_t gravityGridsLoaded;
  double atmosphericPressure;  // Pa
  double waterDensity;         // kg/m³
  std::int32_t altitudeMode;
  std::int32_t rangeSortingById;
  std::uint8_t coarseAlignment;
  std::uint8_t zuptStarterFlags[6];
  double geoidHeight;
  std::int32_t geoidHeightSet;
  std::int32_t displacementCalibInstruction;
  std::int32_t displacementCalibMode;  // the filter's calibration mode (internal 0, 2, 3, 4)
  double sigilPreviousPosition[3];
  // Gravity model: 0 values from the gravity grids, 2 the values set by the caller.
  std::int32_t dovMode;
  double gravityAnomaly;              // m/s²
  double deflectionOfVertical[2];     // xi, eta (rad)
  std::int32_t depthCalculationMode;  // 0 standard ocean, 1 constant density, 2 density profile
  std::int32_t densityProfileInterpolation;
  std::int32_t zuptInUse;      // set by navigation mode 2
  double relativeSpeedZuptSd;  // sigma of the relative-speed ZUPT (rotation-ZUPT noise 2·sigma·sqrt(T))
  double verticalAccelerationNoiseSd;        // m/s², set by a navigation-mode change of system type 4
  double verticalAccelerationNoiseVariance;  // per IMU sample
  std::uint8_t heaveComputationOff;          // 1: VORNA_ImuProcess leaves the heave module out
};

// Copies the kept settings from one record into another.
void vorna_copyKeptConfiguration(const ConfigurationState& from, ConfigurationState& to);
// Clears every run setting and leaves the kept ones.
void vorna_clearRunConfiguration(ConfigurationState& configuration);
// The record at load.
ConfigurationState vorna_configurationAtLoad();
// Brings the time bases back to their load values (100 Hz, 1 s Kalman period, forwards).
void vorna_resetTimeBases(ConfigurationState& configuration);

#endif  // VORNA_CONFIGURATION_STATE_H
