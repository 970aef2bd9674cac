/*
 * Public C interface of the navigation filter library (libvorna.so).
 *
 * The library holds one filter run at a time in a single process-wide state block; every entry point
 * works on that one instance and none is re-entrant: call them all from one thread.
 *
 * Records crossing this interface are little-endian, with 32-bit signed integers, 64-bit IEEE doubles
 * and natural alignment; their sizes and field offsets are fixed (checked below at compile time).
 * Angles are radians, lengths metres, speeds m/s, times seconds unless a field says otherwise.
 *
 * Order of one run: VORNA_PreInitialize; VORNA_InitializeInitStructure,
 * VORNA_InitializeExtendedInitStructure, VORNA_PrepareSigilDataInitialize; the caller completes the
 * records; VORNA_Initialize; VORNA_PostInitialize; processing; VORNA_Terminate.
 *
 * This header is plain C so that any client can use it.
 */
#ifndef VORNA_VORNA_H
#define VORNA_VORNA_H

#include <stddef.h>
#include <stdint.h>

#if defined(VORNA_BUILDING_LIBRARY)
#define VORNA_API __attribute__((visibility("default")))
#else
#define VORNA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result of every entry point that reports a status. */
typedef int32_t VORNA_Status;
enum {
  VORNA_STATUS_OK = 0,
  VORNA_STATUS_ERROR = 1,
  VORNA_STATUS_BAD_PARAMETER = 2,
  VORNA_STATUS_BAD_INITIALIZATION = 3
};

/* Four ASCII characters, the first in the most significant byte ("gps1" is 0x67707331). */
typedef int32_t VORNA_SensorCode;

/* Start values of a run (160 bytes). Filled by VORNA_InitializeInitStructure, completed by the
 * caller and given to VORNA_Initialize, which may write alignmentState back. */
typedef struct VORNA_InitStructure {
  int32_t imuRate;                /* Hz: 1, 10, 50, 100, 200; anything else counts as 100 */
  int32_t reserved1;              /* stored and returned only */
  int32_t systemModel;            /* the model given to VORNA_InitializeInitStructure */
  int32_t systemType;             /* 0..5, scale of VORNA_SetSystType */
  int32_t applicationType;        /* 0 or 1, scale of VORNA_SetAppliType */
  int32_t imuKind;                /* chooses the IMU-kind noise class */
  int32_t noiseClass;             /* chooses the system noise class */
  int32_t vehicleType;            /* 0..3, for the vehicle limits */
  int32_t altitudeMode;           /* for the vehicle limits */
  double latitude;                /* rad */
  double longitude;               /* rad */
  double altitude;                /* m; the geoid height is added before use */
  double heading;                 /* rad; the wander angle is added before use */
  double roll;                    /* rad, about the body x axis */
  double pitch;                   /* rad, about the body y axis */
  double velocity[3];             /* m/s */
  double wanderAngle;             /* rad */
  int32_t alignmentState;         /* 0..4; 4 means no alignment phase */
  double smoothingFactor;         /* used when smoothingDisabled is 0 */
  int32_t internalSensorFrame;    /* 0 or 1 */
  int32_t reserved2;              /* stored and returned only */
  int32_t backwardRun;            /* low byte non-zero: backward run */
  int32_t smoothingDisabled;      /* non-zero: smoothing factor 1.0 */
  int32_t diagonalCovarianceOnly; /* 1: the merge uses covariance diagonals only */
  int32_t platformMount;          /* 0, or 1 for the gyro-stabilised mount */
} VORNA_InitStructure;

/* Initial uncertainties and state switches of a run (456 bytes). */
typedef struct VORNA_ExtendedInitStructure {
  double horizontalPositionSd; /* m */
  double altitudeSd;           /* m */
  double velocitySd[3];        /* m/s */
  double levelSd;              /* rad, roll and pitch */
  double headingSd;            /* rad */
  double extraSd1;
  double extraSd2;
  int32_t headingAlignment; /* 1: the heading must be aligned */
  double extraValue;
  double errorStateSeeds[9];
  double errorStateBlockA[12];
  double errorStateBlockB[12];
  int32_t stateGroupSwitches[23]; /* 1: the optional state group is estimated */
  int32_t restoreAttitudeMode;    /* 1: restore-attitude mode */
  int32_t imuPreCorrection;       /* 1: coning/sculling pre-correction of the IMU samples */
} VORNA_ExtendedInitStructure;

/* Parameters of one ZUPT kind (48 bytes). */
typedef struct VORNA_ZuptDescriptor {
  int32_t mode;
  double noiseSd;
  int32_t useVelocityNoise;
  double velocityNoise;
  int32_t usePositionNoise;
  double positionNoise;
} VORNA_ZuptDescriptor;

/* Inertial data prepared for the GNSS feedback (288 bytes). VORNA_PrepareSigilDataInitialize clears it
 * but for the IMU period; VORNA_GetPrepareSigilData refreshes everything before block208 and value280
 * from the filter, and the SIGIL outputs keep their own values in block208. */
typedef struct VORNA_PrepareSigilData {
  double vector0[3];   /* 0: the filter keeps nothing for these blocks */
  double block24[9];   /* 0 */
  double block96[9];   /* 0 */
  double vector168[3]; /* 0 */
  double imuPeriod;    /* s; once refreshed, signed: negative in a backward run */
  int32_t flag;        /* its low byte: 1 while the heading variance of the last Kalman cycle is below
                          (1 deg)², else 0 */
  double block208[9];
  double value280; /* the speed noise ratio of the last Kalman cycle, 1 to 100 (0 before the first):
                      the covariance outputs weigh the previous epoch's displacement covariance by
                      (1 - dt / value280)² */
} VORNA_PrepareSigilData;

/* Library version: minor in the high byte and major in the low byte of the first field. */
typedef struct VORNA_BaseVersion {
  uint16_t majorMinor; /* 5890: 2.23 */
  uint8_t patch;       /* 3 */
} VORNA_BaseVersion;

/* Versions. */
VORNA_API const char* VORNA_GetVornaVersion(void);
VORNA_API VORNA_Status VORNA_GetApiVersion(int32_t* version);
VORNA_API VORNA_Status VORNA_GetBaseVersion(VORNA_BaseVersion* version);

/* Init structures. */
VORNA_API VORNA_Status VORNA_InitializeInitStructure(VORNA_InitStructure* init, int32_t systemModel);
VORNA_API VORNA_Status VORNA_InitializeExtendedInitStructure(VORNA_ExtendedInitStructure* extended);
VORNA_API VORNA_Status VORNA_InitializeZuptDescriptor(VORNA_ZuptDescriptor* descriptor);
VORNA_API VORNA_Status VORNA_PrepareSigilDataInitialize(VORNA_PrepareSigilData* data);

/* Life cycle. */
VORNA_API VORNA_Status VORNA_PreInitialize(void);
VORNA_API VORNA_Status VORNA_Initialize(VORNA_InitStructure* init, VORNA_ExtendedInitStructure* extended);
VORNA_API VORNA_Status VORNA_Terminate(void);
VORNA_API VORNA_Status VORNA_GetInitParameters(VORNA_InitStructure* init);
VORNA_API VORNA_Status VORNA_GetExtendedInitStructure(VORNA_ExtendedInitStructure* extended);
VORNA_API VORNA_Status VORNA_SaveVornaConfig(void);
VORNA_API VORNA_Status VORNA_RestoreVornaConfig(void);
VORNA_API uint16_t VORNA_GetKalmanImuCount(void);
VORNA_API VORNA_Status VORNA_SetEmulationMode(int32_t mode);

/* Processing. One IMU sample (body frame: rad and m/s increments over the sample, in time order; the
 * backward pass gives them negated, last sample first); flag's low byte is 1 for a missed sample.
 * Returns 1 when either pointer is null (the sample is not processed), else 0. */
VORNA_API VORNA_Status VORNA_ImuProcess(const double* angleIncrement, const double* velocityIncrement,
                                        int32_t flag);

/* One Kalman cycle, once the IMU step has closed it (every VORNA_GetKalmanImuCount samples). Returns 0. */
VORNA_API VORNA_Status VORNA_KalmanProcess(void);

/* The uncorrected inertial solution (80 bytes; the field at offset 24 is not written). */
typedef struct VORNA_InertialNavData {
  double latitude;  /* rad */
  double longitude; /* rad */
  double altitude;  /* m */
  double unused;
  double north; /* m/s */
  double east;
  double up;
  double heading; /* rad */
  double roll;
  double pitch;
} VORNA_InertialNavData;

/* The custom outputs of the published sample (28 doubles and a byte): polar and transverse coordinates
 * of the corrected solution and the distance it travelled from the IMU step, their standard deviations
 * from the last Kalman cycle. The transverse frame is the computation frame turned a quarter turn about
 * its x axis. Values that no stage of this library computes are 0. */
typedef struct VORNA_CustomOutput {
  double polarX; /* rad: −ρ·cos(longitude), ρ the colatitude stretched by 0.994·(d + d³/12 + d⁵/20) */
  double polarY;                  /* rad: ρ·sin(longitude) */
  double transverseLatitude;      /* rad */
  double transverseLongitude;     /* rad */
  double transverseAzimuthOffset; /* rad */
  double polarHeading;            /* rad, 0 to 2π: the heading in the transverse frame */
  double yawRate;                 /* rad/s: the rate of the polar heading */
  double transverseVelocity[2];   /* m/s: along and across the transverse meridian */
  double stepRates[3];            /* 0 */
  double speedNorm;               /* 0 */
  double distance[3];             /* m north, east, up: travelled since the heading variance first fell
                                     below (0.1 deg)² */
  double transversePositionSd[2]; /* m */
  double transverseVelocitySd[2]; /* m/s */
  double polarHeadingSd;          /* rad */
  double spare[7];                /* 0 */
  uint8_t distanceStarted;        /* 1 once the distance counts */
} VORNA_CustomOutput;

/* A null pointer gives status 2. */
VORNA_API VORNA_Status VORNA_GetCustomOutput(VORNA_CustomOutput* out);

/* State and outputs of the filter; the output pointers are not checked. Each returns 0.
 * Raw navigation states (15 doubles): position quaternion q_Geo,v, altitude (m), velocity in the
 * computation frame (m/s), attitude quaternion q_bv, body rotation rate (rad/s). Raw covariance states
 * (28 doubles): horizontal position and azimuth block (rad², 3 x 3 column by column), altitude variance
 * (m²), velocity block ((m/s)²), attitude block (rad²). Prepared user data: 31 doubles. */
VORNA_API VORNA_Status VORNA_GetRawNavStates(double* states);
VORNA_API VORNA_Status VORNA_FwdBwdGetStates(double* states);
/* The 10 x 10 covariance of the ten base error states. */
VORNA_API VORNA_Status VORNA_FwdBwdGetCovMatrix(double* covariance);
/* The same block as the last Kalman cycle predicted it, before its measurements: the solution's
 * covariance at the end of the cycle it closed (the current block when that cycle ran no filter). */
VORNA_API VORNA_Status VORNA_FwdBwdGetPriorCovMatrix(double* covariance);
VORNA_API VORNA_Status VORNA_FwdBwdMergeSsrStatus(int32_t forward, int32_t backward, int32_t* out);
VORNA_API VORNA_Status VORNA_FwdBwdMergeZuptStatus(int32_t forward, int32_t backward, int32_t* out);
VORNA_API VORNA_Status VORNA_GetRawCovStates(double* covariance);
/* Gyro bias, gyro scale factor and accelerometer bias blocks, 9 doubles each. */
VORNA_API VORNA_Status VORNA_GetExtendedRawCovStates(double* covariance);
VORNA_API VORNA_Status VORNA_GetPrepareUserData(double* data);
VORNA_API VORNA_Status VORNA_GetGravity(double* gravity);
VORNA_API VORNA_Status VORNA_GetInertialNavData(VORNA_InertialNavData* data);
/* Three estimates and three standard deviations: physical units (Nav) or the filter's state units (Kf:
 * 0.01 deg/h, ppm, 1e-5 m/s²). */
VORNA_API VORNA_Status VORNA_GetGyroBiasNavData(double* data);
VORNA_API VORNA_Status VORNA_GetGyroSfNavData(double* data);
VORNA_API VORNA_Status VORNA_GetAccBiasNavData(double* data);
VORNA_API VORNA_Status VORNA_GetAccSfNavData(double* data);
VORNA_API VORNA_Status VORNA_GetGyroBiasKfData(double* data);
VORNA_API VORNA_Status VORNA_GetGyroSfKfData(double* data);
VORNA_API VORNA_Status VORNA_GetAccBiasKfData(double* data);
VORNA_API VORNA_Status VORNA_GetAccSfKfData(double* data);
/* The ten base error states and their standard deviations (state units). */
/* Speed-sensor (and 1-D displacement-sensor) calibration: 6 doubles, heading misalignment, pitch
 * misalignment (rad), scale factor, and their standard deviations (the heading one is pi outside the fine
 * calibration, mode 3). The estimates hold their values while no calibration instruction 1 to 3 runs.
 * Kf: 10 doubles, the five calibration states (the two misalignment states, then three from the start of
 * the scale-factor group) and five state standard deviations (three from the start of the scale-factor
 * group, then the two misalignment states), in the state units. */
VORNA_API VORNA_Status VORNA_GetSpdSsrCalibNavData(double* data);
VORNA_API VORNA_Status VORNA_GetVarPos1DSsrCalibNavData(double* data);
VORNA_API VORNA_Status VORNA_GetSpdSsrCalibKfData(double* data);
VORNA_API VORNA_Status VORNA_GetBasicKfStatesData(double* data);
/* Sea current: north and east estimates (m/s) and their standard deviations; Kf: the states themselves. */
VORNA_API VORNA_Status VORNA_GetCurrentEstNavData(double* data);
VORNA_API VORNA_Status VORNA_GetCurrentEstKfData(double* data);
/* A speed-sensor vector in the geographic frame (north, east, up): the vector turned back through the
 * sensor's misalignment and the conjugates of the two given quaternions. */
VORNA_API VORNA_Status VORNA_GetDvlSpeedGeoFrame(const double* speed, VORNA_SensorCode code, const double* a,
                                                 const double* b, double* out);
VORNA_API VORNA_Status VORNA_GetConstantAlnInfo(double* remaining, int32_t* running);
/* The gyro-stabilised-mount reference selection: its alignment flag (1 from the 900th Kalman cycle on)
 * and its state (1 no GNSS reference, 2 speed reference, 3 GNSS reference; 0 for anything else). Both
 * return the value itself, not a status. */
VORNA_API uint8_t VORNA_GetGyrocompassAlignmentFlag(void);
VORNA_API int32_t VORNA_GetGyrocompassState(void);
/* First word: alignment state (bits 0-2), altitude mode (bits 4-6), then the validity guard of the
 * last sample against the vehicle's limits: 0x100 speed above the vehicle's maximum (41.66 m/s at sea,
 * 100 m/s on land), 0x200 and 0x400000 angular increment above its limit, 0x400 a value that is not
 * finite, 0x100000 altitude above its limit, 0x200000 velocity increment above its limit; 0x800
 * emulation mode, 0x1000/0x2000 displacement calibration instruction, 0x4000 a reset decided for the
 * Kalman cycle in progress (VORNA_GetResetCause says why), 0x8000 calibration converged, 0x10000 and
 * 0x20000 the restore-attitude window and its failed check. Second word: 0x1 coarse alignment, 0x100
 * inside the Kalman step, 0x800 shock detected, 0x1000 shock mode, 0x2000 the heading hypotheses of the
 * alignment ended on the main filter's heading, the gyrocompass's, the fixes having told none apart. */
VORNA_API VORNA_Status VORNA_GetVornaAlgoStatus(int32_t* first, int32_t* second);
/* The heading hypotheses of a run that started without its heading. outcome: 0 the run started without
 * them, 1 they are still running, 2 the fixes chose one, 3 they ended on the main filter's heading, the
 * fixes having told none apart. startHeading: the heading (rad) where the navigation started (the
 * initialisation's, or the levelling's) with every heading correction the filter has applied since, that
 * is the heading it now gives to its start; headingSd: the
 * standard deviation of its heading now (rad). */
VORNA_API VORNA_Status VORNA_GetHeadingHypothesisOutcome(int32_t* outcome, double* startHeading,
                                                         double* headingSd);
/* Five words: alignment running, a speed, angular-increment or non-finite saturation (the bits 0x100,
 * 0x200, 0x400 of the first algorithm status word), altitude mode, two further filter flags. */
VORNA_API VORNA_Status VORNA_GetVornaUserAlgoStatus(int32_t* status);
/* Why the reset of the Kalman cycle in progress was decided, 0 without a reset. A reset folds the
 * filter's error estimate into the position, altitude, velocity, attitude and IMU biases. */
enum {
  VORNA_RESET_NONE = 0,
  VORNA_RESET_ALIGNMENT_PHASE = 1, /* the alignment advanced a phase */
  /* The limits below apply to the estimated errors of the open-loop strapdown solution, that is to the
     corrections the filter applies to it, not to the errors of the corrected navigation. */
  VORNA_RESET_HEADING = 2,  /* heading correction above 60 degrees */
  VORNA_RESET_ATTITUDE = 3, /* attitude correction above 60 degrees */
  VORNA_RESET_SPEED = 4,    /* horizontal speed correction above 10 m/s */
  VORNA_RESET_POSITION = 5  /* horizontal position correction above 1 m */
};
VORNA_API VORNA_Status VORNA_GetResetCause(int32_t* cause);

/* User outputs at an output point: a lever arm (3 doubles, body frame forward/left/up, m; null: the IMU
 * point) and an output misalignment (heading, roll, pitch offsets, rad; null: none).
 * Navigation (15 doubles): latitude, longitude [0, 2 pi), ellipsoidal and geoidal altitude (m), north,
 * east, up speed (m/s), heading [0, 2 pi), roll, pitch (rad), forward, left, up speed of the output frame,
 * speed over ground (m/s), course over ground (rad, [0, 2 pi)).
 * Standard deviations (15 doubles): latitude, longitude, altitude (m), north, east, up speed (m/s),
 * heading, roll, pitch (rad), latitude-longitude covariance (m²), forward, left, up speed, speed over
 * ground (m/s), course over ground (rad; pi when the course is undefined). */
VORNA_API VORNA_Status VORNA_GetUserNavData(const double* leverArm, const double* misalignment,
                                            double geoidHeight, const double* rawNavStates, double* out);
VORNA_API VORNA_Status VORNA_GetUserNavDataFast(const double* leverArm, const double* misalignment,
                                                const double* rawNavStates, const double* preparedUserData,
                                                double* out);
VORNA_API VORNA_Status VORNA_GetUserStdDevData(const double* misalignment, const double* rawCovStates,
                                               const double* rawNavStates, double* out);
VORNA_API VORNA_Status VORNA_GetUserStdDevDataFast(const double* misalignment, const double* rawCovStates,
                                                   const double* preparedUserData, const double* rawNavStates,
                                                   double* out);

/* Entry points that accept any arguments, do nothing and return 0. */
#ifdef __cplusplus
VORNA_API VORNA_Status VORNA_PostInitialize(...);
VORNA_API VORNA_Status VORNA_SetBeaconPosition(...);
VORNA_API VORNA_Status VORNA_GetBeaconPosition(...);
VORNA_API VORNA_Status VORNA_SetCelerity(...);
VORNA_API VORNA_Status VORNA_GetCelerity(...);
VORNA_API VORNA_Status VORNA_SetExtSensorRefFrame(...);
VORNA_API VORNA_Status VORNA_GetExtSensorRefFrame(...);
#else
VORNA_API VORNA_Status VORNA_PostInitialize();
VORNA_API VORNA_Status VORNA_SetBeaconPosition();
VORNA_API VORNA_Status VORNA_GetBeaconPosition();
VORNA_API VORNA_Status VORNA_SetCelerity();
VORNA_API VORNA_Status VORNA_GetCelerity();
VORNA_API VORNA_Status VORNA_SetExtSensorRefFrame();
VORNA_API VORNA_Status VORNA_GetExtSensorRefFrame();
#endif

/* Angles of a mounting (rad): a record becomes the quaternion Qzyx(yaw = -heading, pitch, roll). */
typedef struct SensorAngles {
  double heading;
  double roll;
  double pitch;
} SensorAngles;

/* Mounting angles (rad) and scale factor of a speed sensor. */
typedef struct SpeedSensorParameters {
  double heading;
  double roll;
  double pitch;
  double scaleFactor;
} SpeedSensorParameters;

/* A water-density profile: its time (s) and `count` levels of three doubles each: salinity,
 * temperature (deg C), pressure (Pa). */
typedef struct VORNA_DensityProfileRecord {
  double profileTime;
  const double* levels;
} VORNA_DensityProfileRecord;

/* Aiding-sensor configuration, keyed by sensor code. A code that an entry point does not accept (an
 * unknown code, or one of another sensor kind) gives status 2 and changes nothing; so does a null
 * pointer. Vectors are three doubles. */
VORNA_API VORNA_Status VORNA_SetSensorLeverArm(VORNA_SensorCode code, const double* leverArm);
VORNA_API VORNA_Status VORNA_GetSensorLeverArm(VORNA_SensorCode code, double* leverArm);
VORNA_API VORNA_Status VORNA_SetSensorBias(VORNA_SensorCode code, const double* bias);
VORNA_API VORNA_Status VORNA_GetSensorBias(VORNA_SensorCode code, double* bias);
VORNA_API VORNA_Status VORNA_SetSensorOffset(VORNA_SensorCode code, double offset);
VORNA_API VORNA_Status VORNA_GetSensorOffset(VORNA_SensorCode code, double* offset);
VORNA_API VORNA_Status VORNA_SetSsrMisalignment(VORNA_SensorCode code, double heading, double roll,
                                                double pitch);
VORNA_API VORNA_Status VORNA_GetSsrMisalignment(VORNA_SensorCode code, SensorAngles* angles);
VORNA_API VORNA_Status VORNA_SetSsrScaleFactor(VORNA_SensorCode code, double scaleFactor);
VORNA_API VORNA_Status VORNA_GetSsrScaleFactor(VORNA_SensorCode code, double* scaleFactor);
/* Either pointer may be null; the calibration instruction (0 to 4) is accepted for "dv1x" and "odo1". */
VORNA_API VORNA_Status VORNA_SetSpeedSsrParam(VORNA_SensorCode code, const SpeedSensorParameters* parameters,
                                              const int32_t* calibrationInstruction);
VORNA_API VORNA_Status VORNA_GetSpeedSsrParam(VORNA_SensorCode code, SpeedSensorParameters* parameters,
                                              int32_t* calibrationInstruction);
/* Mounting angles of a speed sensor relative to the IMU from both rough codes and fine angles; stores
 * nothing. */
VORNA_API VORNA_Status VORNA_ComputeSpeedSsrParam(const int32_t* imuRoughCode,
                                                  const SensorAngles* imuFineAngles,
                                                  const SensorAngles* extraRotation,
                                                  const int32_t* sensorRoughCode,
                                                  const SensorAngles* sensorFineAngles, SensorAngles* result);
VORNA_API VORNA_Status VORNA_SetSensorOpMode(VORNA_SensorCode code, int32_t mode);
VORNA_API VORNA_Status VORNA_GetSensorOpMode(VORNA_SensorCode code, int32_t* mode);
/* Standard-deviation limits: `which` 1 reads the default table, anything else the user table. The
 * set-up codes are "dflt", "user" and "none". */
VORNA_API VORNA_Status VORNA_SetSensorMinimumSd(VORNA_SensorCode code, double sd);
VORNA_API VORNA_Status VORNA_GetSensorMinimumSd(VORNA_SensorCode code, int32_t which, double* sd);
VORNA_API VORNA_Status VORNA_SetupSensorMinimumSd(VORNA_SensorCode setup);
VORNA_API VORNA_Status VORNA_GetSensorMinimumSdSetup(VORNA_SensorCode* setup);
VORNA_API VORNA_Status VORNA_SetSensorMaximumSd(VORNA_SensorCode code, double sd);
VORNA_API VORNA_Status VORNA_GetSensorMaximumSd(VORNA_SensorCode code, int32_t which, double* sd);
VORNA_API VORNA_Status VORNA_SetupSensorMaximumSd(VORNA_SensorCode setup);
VORNA_API VORNA_Status VORNA_GetSensorMaximumSdSetup(VORNA_SensorCode* setup);
VORNA_API VORNA_Status VORNA_SetRejectionThreshold(VORNA_SensorCode code, double threshold);
VORNA_API VORNA_Status VORNA_GetRejectionThreshold(VORNA_SensorCode code, int32_t which, double* threshold);
VORNA_API VORNA_Status VORNA_SetupRejectionThreshold(VORNA_SensorCode setup);
VORNA_API VORNA_Status VORNA_GetRejectionThresholdSetup(VORNA_SensorCode* setup);
VORNA_API VORNA_Status VORNA_SetAttenuationThreshold(double threshold);
VORNA_API VORNA_Status VORNA_GetAttenuationThreshold(double* threshold);
/* Position-sensor priority 0, 1 or 14. */
VORNA_API VORNA_Status VORNA_SetPosSsrPriority(int32_t priority);
VORNA_API VORNA_Status VORNA_GetPosSsrPriority(int32_t which, int32_t* priority);
VORNA_API VORNA_Status VORNA_SetupPosSsrPriority(VORNA_SensorCode setup);
VORNA_API VORNA_Status VORNA_GetPosSsrPrioritySetup(VORNA_SensorCode* setup);
/* GNSS quality filter of a position sensor: bits 1 to 5 of the mask (0x3E all set). */
VORNA_API VORNA_Status VORNA_SetGnssQualFilter(VORNA_SensorCode code, int32_t mask);
VORNA_API VORNA_Status VORNA_GetGnssQualFilter(VORNA_SensorCode code, int32_t which, uint8_t* mask);
VORNA_API VORNA_Status VORNA_SetupGnssQualFilter(VORNA_SensorCode setup);
VORNA_API VORNA_Status VORNA_GetGnssQualFilterSetup(VORNA_SensorCode* setup);

/* Configuration parameters of a run. */
VORNA_API VORNA_Status VORNA_SetSystType(int32_t systemType);
VORNA_API VORNA_Status VORNA_GetSystType(int32_t* systemType);
VORNA_API VORNA_Status VORNA_SetAppliType(int32_t applicationType);
VORNA_API VORNA_Status VORNA_GetAppliType(int32_t* applicationType);
VORNA_API VORNA_Status VORNA_SetGPSMode(int32_t mode);
VORNA_API VORNA_Status VORNA_GetGPSMode(int32_t* mode);
VORNA_API VORNA_Status VORNA_SetIntSsrFrame(int32_t frame);
VORNA_API VORNA_Status VORNA_GetIntSsrFrame(int32_t* frame);
VORNA_API VORNA_Status VORNA_SetSmoothingTime(double time);
VORNA_API VORNA_Status VORNA_GetSmoothingTime(double* time);
VORNA_API VORNA_Status VORNA_SetInconsistentCoefficient(double coefficient);
VORNA_API VORNA_Status VORNA_GetInconsistentCoefficient(double* coefficient);
VORNA_API VORNA_Status VORNA_SetVornaAlgoType(int32_t type);
VORNA_API VORNA_Status VORNA_GetVornaAlgoType(int32_t* type);
/* Options 0 to 5; setting 0, 2 or 4 sets the option after it as well. */
VORNA_API VORNA_Status VORNA_SetComputationalOption(int32_t option, int32_t value);
VORNA_API VORNA_Status VORNA_GetComputationalOption(int32_t option, int32_t* value);
VORNA_API VORNA_Status VORNA_SetGeoidHeight(double height);
VORNA_API VORNA_Status VORNA_GetGeoidHeight(double* height);
VORNA_API VORNA_Status VORNA_SetCurrentParameters(double sigma, double time, double distance);
VORNA_API VORNA_Status VORNA_GetCurrentParameters(double* sigma, double* time, double* distance);
VORNA_API VORNA_Status VORNA_SetDOVSensorOpMode(int32_t mode);
VORNA_API VORNA_Status VORNA_GetDOVSensorOpMode(int32_t* mode);
VORNA_API VORNA_Status VORNA_SetGravityAnormalityAndDeflection(double anomaly, double xi, double eta);
VORNA_API VORNA_Status VORNA_GetGravityAnormalityAndDeflection(double* anomaly, double* xi, double* eta);
VORNA_API VORNA_Status VORNA_SetWaterDensity(double density);
VORNA_API VORNA_Status VORNA_GetWaterDensity(double* density);
VORNA_API VORNA_Status VORNA_SetAtmosphericPressure(double pressure);
VORNA_API VORNA_Status VORNA_GetAtmosphericPressure(double* pressure);
/* Linear interpolation between (t0, p0) and (t1, p1); equal times give status 2. */
VORNA_API VORNA_Status VORNA_InterpolateAtmosphericPressure(double t0, double p0, double t1, double p1,
                                                            double t, double* pressure);
/* "stdo" standard ocean, "avrd" constant density, "denp" density profile. */
VORNA_API VORNA_Status VORNA_SetDepthCalculationMode(VORNA_SensorCode mode);
VORNA_API VORNA_Status VORNA_GetDepthCalculationMode(VORNA_SensorCode* mode);
VORNA_API VORNA_Status VORNA_SetEnableDensityProfileInterpolation(int32_t enable);
VORNA_API VORNA_Status VORNA_GetEnableDensityProfileInterpolation(int32_t* enable);
/* Keeps a copy of the profile (resampled to 1000 levels when longer). */
VORNA_API VORNA_Status VORNA_LoadDensityProfile(int32_t count, const VORNA_DensityProfileRecord* profile);
VORNA_API VORNA_Status VORNA_UnloadDensityProfile(void);
VORNA_API VORNA_Status VORNA_SetDisplacementSsrCalibInstruction(int32_t instruction);
VORNA_API VORNA_Status VORNA_GetDisplacementSsrCalibInstruction(int32_t* instruction);
VORNA_API VORNA_Status VORNA_GetDisplacementSsrCalibMode(int32_t* mode);
VORNA_API VORNA_Status VORNA_GetHeadingStdThresholdForNavigation(double* thresholdDegrees);
VORNA_API VORNA_Status VORNA_GetDelayedHeaveDelay(int16_t* samples);

/* Mounting of the IMU. */
VORNA_API VORNA_Status VORNA_SetRoughBodyMisalignment(int32_t code);
VORNA_API VORNA_Status VORNA_GetRoughBodyMisalignment(int32_t* code);
VORNA_API VORNA_Status VORNA_SetFineBodyMisalignment(const SensorAngles* angles);
VORNA_API VORNA_Status VORNA_GetFineBodyMisalignment(SensorAngles* angles);
VORNA_API VORNA_Status VORNA_GetBodyMisalignment(SensorAngles* angles);
VORNA_API VORNA_Status VORNA_SetVehicleMisalignment(const SensorAngles* angles);
VORNA_API VORNA_Status VORNA_GetVehicleMisalignment(SensorAngles* angles);
VORNA_API VORNA_Status VORNA_SetAdapterPlateMisalignment(const SensorAngles* angles);
VORNA_API VORNA_Status VORNA_GetAdapterPlateMisalignment(SensorAngles* angles);
VORNA_API VORNA_Status VORNA_SetBasePlateMisalignment(const SensorAngles* angles);
VORNA_API VORNA_Status VORNA_GetBasePlateMisalignment(SensorAngles* angles);
VORNA_API VORNA_Status VORNA_SetSensorPlateformOrientation(const SensorAngles* angles);
VORNA_API VORNA_Status VORNA_GetSensorPlateformOrientation(SensorAngles* angles);
VORNA_API VORNA_Status VORNA_SetBodyLeverArm(const double* leverArm);
VORNA_API VORNA_Status VORNA_GetBodyLeverArm(double* leverArm);

/* Navigation, vehicle, ZUPT and altitude modes. */
VORNA_API VORNA_Status VORNA_SetNavMode(int32_t mode);
VORNA_API VORNA_Status VORNA_GetNavMode(int32_t* mode);
VORNA_API VORNA_Status VORNA_SetVehicleType(int32_t type);
VORNA_API VORNA_Status VORNA_GetVehicleType(int32_t* type);
/* The IMU saturation limits of the validity guard, the larger of its altitude modes': the angular rate
 * (rad/s) and the specific force (m/s²) that an IMU sample, divided by the IMU period, may not exceed. */
VORNA_API VORNA_Status VORNA_GetImuSaturationLimits(double* angularRate, double* specificForce);
VORNA_API VORNA_Status VORNA_SetZUPTMode(int32_t mode);
VORNA_API VORNA_Status VORNA_GetZUPTMode(int32_t* mode);
VORNA_API VORNA_Status VORNA_SetAltitudeMode(int32_t mode);
VORNA_API VORNA_Status VORNA_GetAltitudeMode(int32_t* mode);
/* One ZUPT kind: "zupt", "trzu", "rozu", "pozu" or "rszu". */
VORNA_API VORNA_Status VORNA_SetZUPTParameters(VORNA_ZuptDescriptor descriptor, VORNA_SensorCode code);
VORNA_API VORNA_Status VORNA_GetZUPTParameters(VORNA_ZuptDescriptor* descriptor, VORNA_SensorCode code);

/* Aiding measurements, stored until the next Kalman step. Doubles unless marked; offsets in bytes. */

/* A position fix (64 bytes). */
typedef struct VORNA_PositionRecord {
  double latitude;   /* 0: rad */
  double longitude;  /* 8: rad */
  double sdNorth;    /* 16: m */
  double sdEast;     /* 24: m */
  double covariance; /* 32: m², north-east */
  double time;       /* 40: s, time argument of the fix (-1: the Kalman epoch) */
  double reserved;   /* 48: not read */
  int32_t quality;   /* 56: fix quality (4: RTK fixed, 5: RTK float) */
} VORNA_PositionRecord;

/* A one-axis speed (24 bytes). */
typedef struct VORNA_SpeedRecord {
  double speedValue; /* 0: m/s */
  double speedAux1;  /* 8: standard deviation, m/s */
  double speedAux2;  /* 16: time argument, s */
} VORNA_SpeedRecord;

/* A range to a beacon (56 bytes). */
typedef struct VORNA_RangeRecord {
  double beaconId;        /* 0: identifier of the beacon */
  double beaconLatitude;  /* 8: rad */
  double beaconLongitude; /* 16: rad */
  double beaconAltitude;  /* 24: m */
  double range;           /* 32: m */
  double sd;              /* 40: m */
  double time;            /* 48: time argument, s */
} VORNA_RangeRecord;

/* An altitude, a depth as negative altitude, or a pressure (56 bytes). */
typedef struct VORNA_AltitudeRecord {
  double altitude; /* 0: m, or Pa for a depth sensor that delivers pressure */
  double sd;       /* 8: m */
  double value3;   /* 16 */
  uint8_t flagA;   /* 24: 1 keeps a measured altitude (the sensor's data are valid) */
  uint8_t padA[3];
  uint8_t flagB; /* 28: 1 subtracts the atmospheric pressure from a pressure */
  uint8_t padB[3];
  double time;     /* 32: time argument, s */
  int32_t quality; /* 40: type word (GNSS fix quality) */
  int32_t padQuality;
  double sharedTime; /* 48: s, one value for all altitude sensors */
} VORNA_AltitudeRecord;

/* A travelled distance (24 bytes). */
typedef struct VORNA_DistanceRecord {
  double distance; /* 0: m */
  double sd;       /* 8: m */
  double time;     /* 16: time argument, s */
} VORNA_DistanceRecord;

/* Usable flags of the five ZUPT kinds and the ZUPT starter flag. */
typedef struct VORNA_AllZuptStatus {
  int32_t speed;
  int32_t transverse;
  int32_t rotation;
  int32_t position;
  int32_t relativeSpeed;
  int32_t starter;
} VORNA_AllZuptStatus;

/* Measurement inputs. A null record, a code of another kind, an unknown code and a standard deviation
 * that is NaN or negative give status 2 and store nothing. A range is kept under its own beacon code. */
VORNA_API VORNA_Status VORNA_SetSensorPosition(VORNA_SensorCode code, const VORNA_PositionRecord* record);
VORNA_API VORNA_Status VORNA_GetSensorPosition(VORNA_SensorCode code, VORNA_PositionRecord* record);
/* flag 1 is accepted for "mspd" only: a speed along the heading, turned into the body x axis. */
VORNA_API VORNA_Status VORNA_SetSensorSpeed(VORNA_SensorCode code, const VORNA_SpeedRecord* record,
                                            int32_t flag);
VORNA_API VORNA_Status VORNA_GetSensorSpeed(VORNA_SensorCode code, VORNA_SpeedRecord* record);
VORNA_API VORNA_Status VORNA_SetSensorRange(VORNA_SensorCode code, const VORNA_RangeRecord* record);
/* Writes every field but beaconId. */
VORNA_API VORNA_Status VORNA_GetSensorRange(VORNA_SensorCode code, VORNA_RangeRecord* record);
VORNA_API VORNA_Status VORNA_SetRangeSortingByID(int32_t sorting);
VORNA_API VORNA_Status VORNA_GetRangeSortingByID(int32_t* sorting);
VORNA_API VORNA_Status VORNA_SetSensorAltitude(VORNA_SensorCode code, const VORNA_AltitudeRecord* record);
VORNA_API VORNA_Status VORNA_GetSensorAltitude(VORNA_SensorCode code, VORNA_AltitudeRecord* record);
/* "alti", "pres" or "auto" (any other code switches the sensor's altitude use off). */
VORNA_API VORNA_Status VORNA_SetAltitudeSensorMode(VORNA_SensorCode code, VORNA_SensorCode mode);
VORNA_API VORNA_Status VORNA_GetAltitudeSensorMode(VORNA_SensorCode code, VORNA_SensorCode* mode);
/* What the filter made of the sensor's last measurement: "alti", "pres" or "none". */
VORNA_API VORNA_Status VORNA_GetAltitudeSensorModeUsed(VORNA_SensorCode code, VORNA_SensorCode* mode);
/* The code is not read: there is one distance sensor ("odo1"). */
VORNA_API VORNA_Status VORNA_SetSensorDistance(VORNA_SensorCode code, const VORNA_DistanceRecord* record);
VORNA_API VORNA_Status VORNA_GetSensorDistance(VORNA_SensorCode code, VORNA_DistanceRecord* record);
/* Asks the next Kalman step to reset the position ("gps1", "gps2", "gps3", "mgps") or the altitude
 * ("gpa1", "gpa2", "mgpa") from the sensor's next measurement. */
VORNA_API VORNA_Status VORNA_ResetPositionUsingExternalSensor(VORNA_SensorCode code);
VORNA_API VORNA_Status VORNA_ResetAltitudeUsingExternalSensor(VORNA_SensorCode code);
/* Status of a sensor in the last Kalman step: 0 not used, 1 accepted, 2 accepted with inflated noise,
 * 3 rejected, 4 accepted by the wide test, 5 to 10 the further codes of the filter. */
VORNA_API VORNA_Status VORNA_GetSensorStatus(VORNA_SensorCode code, int32_t* status);
/* The status reduced for a user: 0 not used, 2 accepted (1 or 2 above), 1 any other use. */
VORNA_API VORNA_Status VORNA_GetUserSensorStatus(VORNA_SensorCode code, int32_t* status);
VORNA_API VORNA_Status VORNA_GetAllZuptStatus(VORNA_AllZuptStatus* status);
VORNA_API VORNA_Status VORNA_GetZuptStarterStatus(int32_t* status);

/* Tuning by name ("SECTION.name"): 0 for a known key (also when its value was out of range and
 * ignored), 2 for an unknown key, or the status of the setting the key forwards to. */
VORNA_API int32_t VORNA_SetAdvancedParameterValue(const char* key, const double* value);

/* Forward/backward smoothing. States are 15 doubles per IMU sample: position quaternion q_Geo,v (4),
 * altitude (m), velocity in the computation frame (3, m/s), attitude quaternion q_bv (4), body rotation
 * rate (3, rad/s); a time slot is VORNA_GetKalmanImuCount samples in time order (at most 2400).
 * Covariances are the 10 x 10 base-state covariances (100 doubles): the forward one at the slot's first
 * sample, the backward one at its last. The merge writes the slot's smoothed states and 28 covariance
 * values; it returns 4 when its work store cannot be reserved, 2 for a null pointer or a slot
 * length it cannot hold, and 1 when the slot combines both solutions and a covariance or their
 * information sum is singular (the outputs are then not written). */
VORNA_API VORNA_Status VORNA_FwdBwdMergeOneTimeSlot(const double* forwardStates, const double* backwardStates,
                                                    const double* forwardCovariance,
                                                    const double* backwardCovariance, double* mergedStates,
                                                    double* mergeCovariance);
/* The same merge with each solution's covariance also where its propagation over the slot ends (the
 * forward one after the slot's last sample, the backward one before its first, as the Kalman cycles
 * closing the slot predicted them): every sample is merged with both solutions' covariances at that
 * sample, and sampleCovariances receives 28 values per sample. */
VORNA_API VORNA_Status VORNA_FwdBwdMergeTimeSlotSamples(
    const double* forwardStates, const double* backwardStates, const double* forwardCovariance,
    const double* backwardCovariance, const double* forwardEndCovariance, const double* backwardEndCovariance,
    double* mergedStates, double* sampleCovariances);
/* Restarts the library for the backward pass from the last forward navigation state, with the forward
 * run's configuration; returns the status of the re-initialisation. */
VORNA_API VORNA_Status VORNA_InitBwdStpFwdBwdMode(void);

/* Heave module. Its geometry (body frame, m) can be set once VORNA_Initialize has set the module up
 * (status 3 before): the centre of gravity and the lever arms of points 0 to 3 (other indexes are
 * ignored; point 4 is the IMU itself). Records of points 0 to 4 (other points: status 2): real-time
 * heave, surge, sway and their rates (6 doubles); delayed heave and delayed real-time heave (7 doubles:
 * value at 0, rate at 3, standard-deviation field at 6). The status is 8 while the heave is not valid
 * yet, else 0. */
VORNA_API VORNA_Status VORNA_SetCenterOfGravity(const double* centre);
VORNA_API VORNA_Status VORNA_GetCenterOfGravity(double* centre);
VORNA_API VORNA_Status VORNA_SetHeaveLeverArm(int32_t index, const double* leverArm);
VORNA_API VORNA_Status VORNA_GetHeaveLeverArm(int32_t index, double* leverArm);
VORNA_API VORNA_Status VORNA_GetRealTimeHeave(int32_t point, double* values);
VORNA_API VORNA_Status VORNA_GetDelayedHeave(int32_t point, double* values);
VORNA_API VORNA_Status VORNA_GetRealTimeHeave_Delayed(int32_t point, double* values);
VORNA_API VORNA_Status VORNA_GetHeaveStatus(int32_t* status);
/* Whether VORNA_ImuProcess steps the heave module (1, the default after VORNA_PreInitialize) or leaves
 * it and its records as they are (0): a caller that reads no heave saves the module's work, which
 * nothing else of the filter uses. Other values: status 2. */
VORNA_API VORNA_Status VORNA_SetHeaveComputation(int32_t enabled);
VORNA_API VORNA_Status VORNA_GetHeaveComputation(int32_t* enabled);

/* Extrapolates a user navigation record over a short span without running the filter. Records are
 * arrays of doubles: navigation (the first 80 bytes of the user navigation record: latitude, longitude,
 * ellipsoidal height, geoid height (not read), north, east, up velocity, heading, roll, pitch), the
 * 15-value navigation state record, the prepared user data (31 values) and the extended user
 * navigation record. Only the nine navigation fields and offsets 72-88, 336-352, 368-392 of the
 * extended output are written; the misalignment triple may be null. The published heave records are
 * extrapolated over incrementPeriod. Returns 0. */
VORNA_API int32_t VORNA_FastUpdate(const double* angleIncrement, const double* velocityIncrement,
                                   double incrementPeriod, double span, const double* navigation,
                                   const double* stateRecord, const double* preparedUserData,
                                   double* navigationOut, const double* misalignment, const double* extended,
                                   double* extendedOut);

/* WGS84 conversions (stateless; safe to call at any time). Earth-centred X at longitude 0, Y at 90 deg
 * east, Z to the north pole. A null output pointer gives status 2. */
VORNA_API VORNA_Status VORNA_LLAToECEF(double latitude, double longitude, double height, double* x, double* y,
                                       double* z);
VORNA_API VORNA_Status VORNA_ECEFToLLA(double x, double y, double z, double* latitude, double* longitude,
                                       double* height);

/* Small position differences (rad) and north/east distances (m) on the sphere of radius 6378137 m,
 * the east scale taken at the latitude of the library's current position. A null output pointer gives
 * status 2; east distances at a pole have no longitude difference (status 1, outputs unchanged). */
VORNA_API VORNA_Status VORNA_ComputePostionRadToMeters(double deltaLatitude, double deltaLongitude,
                                                       double* north, double* east);
VORNA_API VORNA_Status VORNA_ComputePostionMetersToRad(double north, double east, double* deltaLatitude,
                                                       double* deltaLongitude);

/* User channels: the self-describing packets the engine declares in its result files (19 channels).
 * Names and descriptions are zero-padded ISO-8859-1 text. Field types and natures are the QDF
 * format's codes. A user packet is an 8-byte date, written by the caller, then the payload of its
 * fields in field order, packed without padding. */
typedef struct VORNA_ChannelDef {
  int32_t channelId;      /* the id VORNA_GetPacket takes */
  int32_t everyImuSample; /* 1: written at every IMU sample; 0: once per Kalman cycle */
  char name[16];
  char description[64];
  int32_t packetId;
  int32_t mergePass; /* 1: output of the smoothing pass; 0: of the forward and backward passes */
} VORNA_ChannelDef;

typedef struct VORNA_PacketDef {
  int32_t packetId;
  int32_t version;
  int32_t fieldCount;
} VORNA_PacketDef;

typedef struct VORNA_FieldDef {
  char name[30];
  uint16_t type; /* 0 byte, 3 char, 6 float, 7 double */
  int32_t count; /* always 1 */
  char description[64];
  int32_t nature;
} VORNA_FieldDef;

/* The lookups read constant tables and may be called at any time. Each answers 1 and copies the
 * definition, or 0 leaving out untouched: a channel index from 0 to 18; a packet id of which only
 * the low 16 bits count; a field index of which only the low 16 bits count. */
VORNA_API int32_t VORNA_GetUserChannelCount(void);
VORNA_API int32_t VORNA_GetChannelDef(uint32_t index, VORNA_ChannelDef* out);
VORNA_API int32_t VORNA_GetPacketDef(int32_t packetId, VORNA_PacketDef* out);
VORNA_API int32_t VORNA_GetFieldDef(int32_t packetId, uint32_t fieldIndex, VORNA_FieldDef* out);

/* Standard deviation of the gyro bias along its most uncertain axis (rad/s, from the last Kalman
 * cycle) when computational option 3 is 1, else 0. A null pointer gives status 2. */
VORNA_API VORNA_Status VORNA_GetPolarBiasStdDev(double* out);

/* Fills the payload of a user channel (the bytes after the 8-byte date) from the current state; only
 * the low 16 bits of channelId count. Answers 1 when filled, 0 for an unknown channel or a size other
 * than the channel's payload size, and then writes nothing. Every byte of a filled payload is written:
 * a value the library does not have is 0 (channels 521 and 523 are all zeros while their computational
 * option, 0 or 1, is off). */
VORNA_API int32_t VORNA_GetPacket(int32_t channelId, void* payload, int32_t size);

/* Extended navigation at an output point (lever arm and misalignment as for VORNA_GetUserNavData, null
 * for none): 52 doubles, accelerations (m/s²), rotation rates (rad/s) and rotation accelerations
 * (rad/s²) in the geographic frame (north, east, up) and the output frame (forward, left, up): raw 0-5,
 * compensated 6-11, fully compensated 12-17; raw rate 18-23, compensated rate 24-29, fully compensated
 * rate 30-35, its rotation acceleration 36-41; heading, roll, pitch rates 42-44; minus the vertical
 * earth-relative frame rate 45; output attitude quaternion (geographic to output) 46-49; tilt angle 50
 * (computational option 4, else 0); yaw 51. userNavData: the record of VORNA_GetUserNavData for the same
 * point (roll and pitch are read). */
VORNA_API VORNA_Status VORNA_GetUserExtendedNavData(const double* leverArm, const double* misalignment,
                                                    const double* rawNavStates, const double* userNavData,
                                                    double* out);
/* 21 doubles: fully compensated acceleration F, L, U 0-2, rate 3-5, attitude 6-8 (rad), rotation
 * acceleration 9-11, geographic attitude 12-14 (rad), heading, roll, pitch rates 15-17, yaw rate 18,
 * tilt 19 (computational option 5, else 0), yaw 20. unused is not read. */
VORNA_API VORNA_Status VORNA_GetUserExtendedNavDataStdDev(const double* leverArm, const double* misalignment,
                                                          const double* rawNavStates,
                                                          const double* rawCovStates,
                                                          const double* userNavData, const void* unused,
                                                          double* out);

/* Heave, surge and sway accelerations of an output point (m/s²) and their rates (m/s³), surge along the
 * horizontal heading, sway to its left, heave up: 6 doubles. userNavData gives heading, roll and pitch.
 * Six zeros while computational option 0 (values) or 1 (standard deviations) is off. */
VORNA_API VORNA_Status VORNA_GetExtendedHeaveData(const double* leverArm, const double* userNavData,
                                                  double* out);
VORNA_API VORNA_Status VORNA_GetExtendedHeaveDataStdDev(const double* leverArm, const double* misalignment,
                                                        const double* userNavData, double* out);

/* GNSS feedback at the antenna of a GNSS sensor, earth-centred earth-fixed (X to longitude 0, Y to 90°
 * east, Z to the north pole). status: 6 when the prepared record's flag byte is 1, else 0; 7 on an
 * epoch of the all-in-one output; 0x8000 added while the sensor's measurements are being rejected. */
typedef struct VORNA_SigilOutput {
  int32_t valid; /* 1 when filled */
  int32_t status;
  double reserved;        /* 0 */
  double position[3];     /* m */
  double velocity[3];     /* m/s */
  double displacement[3]; /* m, since the previous output */
  double spare[2];        /* 0 */
} VORNA_SigilOutput;

/* Three groups of six: position, velocity, displacement, each σZ, σX, σY (m, m/s, m) and the
 * correlations XZ, YZ, XY; a group whose variances are not all positive is six zeros. */
typedef struct VORNA_SigilCovOutput {
  int32_t valid;
  int32_t status;
  double reserved;
  double groups[18];
} VORNA_SigilCovOutput;

/* Refreshes the prepared record from the filter (see VORNA_PrepareSigilData); block208 is left as it
 * is. A null pointer gives status 2. */
VORNA_API VORNA_Status VORNA_GetPrepareSigilData(VORNA_PrepareSigilData* data);
/* The lever arm of sensor (status 2 for a code without one, nothing written). */
VORNA_API VORNA_Status VORNA_GetSigilOutput(VORNA_SensorCode sensor, const double* rawNavStates,
                                            const double* preparedUserData,
                                            const VORNA_PrepareSigilData* prepared, VORNA_SigilOutput* out);
VORNA_API VORNA_Status VORNA_GetSigilCovOutput(const double* rawNavStates, const double* rawCovStates,
                                               const VORNA_PrepareSigilData* prepared,
                                               VORNA_SigilCovOutput* out);
/* t: time of the IMU sample, tPosition and tCovariance: the next epochs (s). Records not due are
 * cleared (valid 0). */
VORNA_API VORNA_Status VORNA_GetAllSigilOutput(VORNA_SensorCode sensor, const double* rawNavStates,
                                               const double* preparedUserData,
                                               const VORNA_PrepareSigilData* prepared, double t,
                                               double tPosition, double tCovariance,
                                               VORNA_SigilOutput* position, VORNA_SigilCovOutput* covariance);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The layouts are part of the interface. */
#ifdef __cplusplus
#define VORNA_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define VORNA_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif
VORNA_STATIC_ASSERT(sizeof(VORNA_InitStructure) == 160, "VORNA_InitStructure size");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, altitudeMode) == 32, "altitudeMode offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, latitude) == 40, "latitude offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, velocity) == 88, "velocity offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, wanderAngle) == 112, "wanderAngle offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, alignmentState) == 120, "alignmentState offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, smoothingFactor) == 128, "smoothingFactor offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, internalSensorFrame) == 136, "internalSensorFrame offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, backwardRun) == 144, "backwardRun offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InitStructure, platformMount) == 156, "platformMount offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_ExtendedInitStructure) == 456, "VORNA_ExtendedInitStructure size");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, levelSd) == 40, "levelSd offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, headingAlignment) == 72, "headingAlignment offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, extraValue) == 80, "extraValue offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, errorStateSeeds) == 88, "errorStateSeeds offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, errorStateBlockA) == 160,
                    "errorStateBlockA offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, errorStateBlockB) == 256,
                    "errorStateBlockB offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, stateGroupSwitches) == 352,
                    "stateGroupSwitches offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, restoreAttitudeMode) == 444,
                    "restoreAttitudeMode offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ExtendedInitStructure, imuPreCorrection) == 448,
                    "imuPreCorrection offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_ZuptDescriptor) == 48, "VORNA_ZuptDescriptor size");
VORNA_STATIC_ASSERT(offsetof(VORNA_ZuptDescriptor, noiseSd) == 8, "noiseSd offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ZuptDescriptor, velocityNoise) == 24, "velocityNoise offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_ZuptDescriptor, positionNoise) == 40, "positionNoise offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_PrepareSigilData) == 288, "VORNA_PrepareSigilData size");
VORNA_STATIC_ASSERT(offsetof(VORNA_PrepareSigilData, block24) == 24, "block24 offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_PrepareSigilData, block96) == 96, "block96 offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_PrepareSigilData, vector168) == 168, "vector168 offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_PrepareSigilData, imuPeriod) == 192, "imuPeriod offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_PrepareSigilData, flag) == 200, "flag offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_PrepareSigilData, block208) == 208, "block208 offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_PrepareSigilData, value280) == 280, "value280 offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_SigilOutput) == 104, "VORNA_SigilOutput size");
VORNA_STATIC_ASSERT(offsetof(VORNA_SigilOutput, position) == 16, "SIGIL position offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_SigilCovOutput) == 160, "VORNA_SigilCovOutput size");
VORNA_STATIC_ASSERT(offsetof(VORNA_BaseVersion, patch) == 2, "patch offset");
VORNA_STATIC_ASSERT(sizeof(SensorAngles) == 24, "SensorAngles size");
VORNA_STATIC_ASSERT(sizeof(SpeedSensorParameters) == 32, "SpeedSensorParameters size");
VORNA_STATIC_ASSERT(offsetof(VORNA_DensityProfileRecord, levels) == 8, "levels offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_PositionRecord) == 64, "VORNA_PositionRecord size");
VORNA_STATIC_ASSERT(offsetof(VORNA_PositionRecord, time) == 40, "position time offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_PositionRecord, quality) == 56, "position quality offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_SpeedRecord) == 24, "VORNA_SpeedRecord size");
VORNA_STATIC_ASSERT(sizeof(VORNA_RangeRecord) == 56, "VORNA_RangeRecord size");
VORNA_STATIC_ASSERT(offsetof(VORNA_RangeRecord, range) == 32, "range offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_RangeRecord, time) == 48, "range time offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_AltitudeRecord) == 56, "VORNA_AltitudeRecord size");
VORNA_STATIC_ASSERT(offsetof(VORNA_AltitudeRecord, flagA) == 24, "flagA offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_AltitudeRecord, flagB) == 28, "flagB offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_AltitudeRecord, time) == 32, "altitude time offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_AltitudeRecord, quality) == 40, "altitude quality offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_AltitudeRecord, sharedTime) == 48, "sharedTime offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_DistanceRecord) == 24, "VORNA_DistanceRecord size");
VORNA_STATIC_ASSERT(sizeof(VORNA_AllZuptStatus) == 24, "VORNA_AllZuptStatus size");
VORNA_STATIC_ASSERT(sizeof(VORNA_ChannelDef) == 96, "VORNA_ChannelDef size");
VORNA_STATIC_ASSERT(offsetof(VORNA_ChannelDef, packetId) == 88, "channel packetId offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_PacketDef) == 12, "VORNA_PacketDef size");
VORNA_STATIC_ASSERT(sizeof(VORNA_FieldDef) == 104, "VORNA_FieldDef size");
VORNA_STATIC_ASSERT(offsetof(VORNA_FieldDef, count) == 32, "field count offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_FieldDef, nature) == 100, "field nature offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_CustomOutput, distance) == 104, "custom distance offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_CustomOutput, polarHeadingSd) == 160, "custom heading SD offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_CustomOutput, distanceStarted) == 224, "custom byte offset");
VORNA_STATIC_ASSERT(sizeof(VORNA_InertialNavData) == 80, "VORNA_InertialNavData size");
VORNA_STATIC_ASSERT(offsetof(VORNA_InertialNavData, north) == 32, "north offset");
VORNA_STATIC_ASSERT(offsetof(VORNA_InertialNavData, pitch) == 72, "pitch offset");
#undef VORNA_STATIC_ASSERT

#endif /* VORNA_VORNA_H */
