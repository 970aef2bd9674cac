#pragma once

#include "vorna/vorna.h"

namespace Application_PelkorIns
{

// The filter library's entry points that the initialisation and the passes call, one member per
// entry point and of the same name, so that a run can be checked against a recording stand-in. The
// default forwards every call to the library.
class CVornaInterface
{
  public:
    CVornaInterface() = default;
    CVornaInterface(const CVornaInterface&) = delete;
    CVornaInterface& operator=(const CVornaInterface&) = delete;
    virtual ~CVornaInterface() = default;

    // The instance that calls the library.
    static CVornaInterface& F_getLibrary();

    virtual VORNA_Status VORNA_PreInitialize();
    virtual VORNA_Status VORNA_InitializeInitStructure(VORNA_InitStructure* init, int32_t equipmentType);
    virtual VORNA_Status VORNA_InitializeExtendedInitStructure(VORNA_ExtendedInitStructure* extended);
    virtual VORNA_Status VORNA_PrepareSigilDataInitialize(VORNA_PrepareSigilData* data);
    virtual VORNA_Status VORNA_SetVehicleType(int32_t type);
    virtual VORNA_Status VORNA_SetGeoidHeight(double height);
    virtual VORNA_Status VORNA_SetCurrentParameters(double sigma, double time, double distance);
    virtual VORNA_Status VORNA_Initialize(VORNA_InitStructure* init, VORNA_ExtendedInitStructure* extended);
    virtual int32_t VORNA_SetAdvancedParameterValue(const char* key, const double* value);
    virtual VORNA_Status VORNA_PostInitialize();
    virtual VORNA_Status VORNA_SetRoughBodyMisalignment(int32_t code);
    virtual VORNA_Status VORNA_SetFineBodyMisalignment(const SensorAngles* angles);
    virtual VORNA_Status VORNA_SetCenterOfGravity(double xv1, double xv2, double xv3);
    virtual VORNA_Status VORNA_SetHeaveLeverArm(int32_t index, double xv1, double xv2, double xv3);
    virtual VORNA_Status VORNA_SetHeaveComputation(int32_t enabled);
    virtual VORNA_Status VORNA_SetWaterDensity(double density);
    virtual VORNA_Status VORNA_SetDepthCalculationMode(VORNA_SensorCode mode);
    virtual VORNA_Status VORNA_SetEnableDensityProfileInterpolation(int32_t enable);
    // The IMU feed's frequency and batch length.
    virtual VORNA_Status VORNA_GetInitParameters(VORNA_InitStructure* init);
    virtual uint16_t VORNA_GetKalmanImuCount();
    // What the outputs read after every IMU step.
    virtual VORNA_Status VORNA_GetRawNavStates(double* states);
    virtual VORNA_Status VORNA_GetRawCovStates(double* covariance);
    virtual VORNA_Status VORNA_GetPrepareUserData(double* data);
    // 1 when the filter runs for a gyro-stabilised mount: the user data then read its reference values.
    virtual VORNA_Status VORNA_GetVornaAlgoType(int32_t* type);
    virtual VORNA_Status VORNA_GetUserNavData(const double* leverArm, const double* misalignment,
                                              double geoidHeight, const double* rawNavStates, double* out);
    virtual VORNA_Status VORNA_GetUserNavDataFast(const double* leverArm, const double* misalignment,
                                                  const double* rawNavStates, const double* preparedUserData,
                                                  double* out);
    virtual VORNA_Status VORNA_GetUserStdDevData(const double* misalignment, const double* rawCovStates,
                                                 const double* rawNavStates, double* out);
    virtual VORNA_Status VORNA_GetUserStdDevDataFast(const double* misalignment, const double* rawCovStates,
                                                     const double* preparedUserData,
                                                     const double* rawNavStates, double* out);
    virtual VORNA_Status VORNA_GetGyroBiasNavData(double* data);
    virtual VORNA_Status VORNA_GetGyroSfNavData(double* data);
    virtual VORNA_Status VORNA_GetAccBiasNavData(double* data);
    virtual VORNA_Status VORNA_GetAccSfNavData(double* data);
    // What the passes keep for the smoothing.
    virtual VORNA_Status VORNA_FwdBwdGetCovMatrix(double* covariance);
    virtual VORNA_Status VORNA_FwdBwdGetPriorCovMatrix(double* covariance);
    virtual VORNA_Status VORNA_FwdBwdGetStates(double* states);
    virtual VORNA_Status VORNA_GetGeoidHeight(double* height);
    // The speed-sensor calibration estimates of the first bottom-track DVL and of the DMI: heading
    // and pitch misalignment (rad), scale factor, and their three standard deviations.
    virtual VORNA_Status VORNA_GetSpdSsrCalibNavData(double* estimates);
    virtual VORNA_Status VORNA_GetVarPos1DSsrCalibNavData(double* estimates);
    // The heave of a slot, delayed (seven values) and real-time (six values).
    virtual VORNA_Status VORNA_GetDelayedHeave(int32_t slot, double* heave);
    virtual VORNA_Status VORNA_GetRealTimeHeave(int32_t slot, double* heave);
    virtual VORNA_Status VORNA_GetDelayedHeaveDelay(int16_t* samples);
    virtual VORNA_Status VORNA_GetDisplacementSsrCalibMode(int32_t* mode);
    virtual VORNA_Status VORNA_GetDisplacementSsrCalibInstruction(int32_t* instruction);
    // What the status, ZUPT, position and R&D writers read.
    virtual VORNA_Status VORNA_GetVornaAlgoStatus(int32_t* first, int32_t* second);
    virtual VORNA_Status VORNA_GetHeadingHypothesisOutcome(int32_t* outcome, double* startHeading,
                                                           double* headingSd);
    // Five words (the library's layout); the writers use the first three.
    virtual VORNA_Status VORNA_GetVornaUserAlgoStatus(int32_t* status);
    // Why the reset in force was decided (VORNA_RESET_*).
    virtual VORNA_Status VORNA_GetResetCause(int32_t* cause);
    virtual VORNA_Status VORNA_GetSensorStatus(VORNA_SensorCode code, int32_t* status);
    virtual VORNA_Status VORNA_GetAllZuptStatus(VORNA_AllZuptStatus* status);
    virtual VORNA_Status VORNA_GetZuptStarterStatus(int32_t* status);
    virtual VORNA_Status VORNA_FwdBwdMergeZuptStatus(int32_t forward, int32_t backward, int32_t* out);
    virtual VORNA_Status VORNA_GetSensorPosition(VORNA_SensorCode code, VORNA_PositionRecord* record);
    virtual VORNA_Status VORNA_GetSensorAltitude(VORNA_SensorCode code, VORNA_AltitudeRecord* record);
    virtual int32_t VORNA_GetUserChannelCount();
    virtual int32_t VORNA_GetChannelDef(uint32_t index, VORNA_ChannelDef* out);
    virtual int32_t VORNA_GetPacketDef(int32_t packetId, VORNA_PacketDef* out);
    virtual int32_t VORNA_GetFieldDef(int32_t packetId, uint32_t fieldIndex, VORNA_FieldDef* out);
    virtual int32_t VORNA_GetPacket(int32_t channelId, void* payload, int32_t size);
    // The SIGIL feedback at the GNSS sensor's antenna and what the filter prepares for it.
    virtual VORNA_Status VORNA_GetPrepareSigilData(VORNA_PrepareSigilData* data);
    virtual VORNA_Status VORNA_GetAllSigilOutput(VORNA_SensorCode sensor, const double* rawNavStates,
                                                 const double* preparedUserData,
                                                 const VORNA_PrepareSigilData* prepared, double t,
                                                 double tPosition, double tCovariance,
                                                 VORNA_SigilOutput* position,
                                                 VORNA_SigilCovOutput* covariance);
    // The passes: one IMU step, one Kalman cycle, the turn of the filter for the backward pass and
    // the merge of one time slot of both passes.
    virtual VORNA_Status VORNA_ImuProcess(const double* angleIncrement, const double* velocityIncrement,
                                          int32_t flag);
    virtual VORNA_Status VORNA_KalmanProcess();
    virtual VORNA_Status VORNA_InitBwdStpFwdBwdMode();
    virtual VORNA_Status VORNA_FwdBwdMergeOneTimeSlot(const double* forwardStates,
                                                      const double* backwardStates,
                                                      const double* forwardCovariance,
                                                      const double* backwardCovariance, double* mergedStates,
                                                      double* mergeCovariance);
    virtual VORNA_Status
    VORNA_FwdBwdMergeTimeSlotSamples(const double* forwardStates, const double* backwardStates,
                                     const double* forwardCovariance, const double* backwardCovariance,
                                     const double* forwardEndCovariance, const double* backwardEndCovariance,
                                     double* mergedStates, double* sampleCovariances);
};

} // namespace Application_PelkorIns
