#include "engine/passes/vorna_interface.h"

namespace Application_PelkorIns
{

CVornaInterface& CVornaInterface::F_getLibrary()
{
    static CVornaInterface library;
    return library;
}

VORNA_Status CVornaInterface::VORNA_PreInitialize()
{
    return ::VORNA_PreInitialize();
}

VORNA_Status CVornaInterface::VORNA_InitializeInitStructure(VORNA_InitStructure* init, int32_t equipmentType)
{
    return ::VORNA_InitializeInitStructure(init, equipmentType);
}

VORNA_Status CVornaInterface::VORNA_InitializeExtendedInitStructure(VORNA_ExtendedInitStructure* extended)
{
    return ::VORNA_InitializeExtendedInitStructure(extended);
}

VORNA_Status CVornaInterface::VORNA_PrepareSigilDataInitialize(VORNA_PrepareSigilData* data)
{
    return ::VORNA_PrepareSigilDataInitialize(data);
}

VORNA_Status CVornaInterface::VORNA_SetVehicleType(int32_t type)
{
    return ::VORNA_SetVehicleType(type);
}

VORNA_Status CVornaInterface::VORNA_SetGeoidHeight(double height)
{
    return ::VORNA_SetGeoidHeight(height);
}

VORNA_Status CVornaInterface::VORNA_SetCurrentParameters(double sigma, double time, double distance)
{
    return ::VORNA_SetCurrentParameters(sigma, time, distance);
}

VORNA_Status CVornaInterface::VORNA_Initialize(VORNA_InitStructure* init,
                                               VORNA_ExtendedInitStructure* extended)
{
    return ::VORNA_Initialize(init, extended);
}

int32_t CVornaInterface::VORNA_SetAdvancedParameterValue(const char* key, const double* value)
{
    return ::VORNA_SetAdvancedParameterValue(key, value);
}

VORNA_Status CVornaInterface::VORNA_PostInitialize()
{
    return ::VORNA_PostInitialize();
}

VORNA_Status CVornaInterface::VORNA_SetRoughBodyMisalignment(int32_t code)
{
    return ::VORNA_SetRoughBodyMisalignment(code);
}

VORNA_Status CVornaInterface::VORNA_SetFineBodyMisalignment(const SensorAngles* angles)
{
    return ::VORNA_SetFineBodyMisalignment(angles);
}

VORNA_Status CVornaInterface::VORNA_SetCenterOfGravity(double xv1, double xv2, double xv3)
{
    const double centre[3] = {xv1, xv2, xv3};
    return ::VORNA_SetCenterOfGravity(centre);
}

VORNA_Status CVornaInterface::VORNA_SetHeaveLeverArm(int32_t index, double xv1, double xv2, double xv3)
{
    const double leverArm[3] = {xv1, xv2, xv3};
    return ::VORNA_SetHeaveLeverArm(index, leverArm);
}

VORNA_Status CVornaInterface::VORNA_SetHeaveComputation(int32_t enabled)
{
    return ::VORNA_SetHeaveComputation(enabled);
}

VORNA_Status CVornaInterface::VORNA_SetWaterDensity(double density)
{
    return ::VORNA_SetWaterDensity(density);
}

VORNA_Status CVornaInterface::VORNA_SetDepthCalculationMode(VORNA_SensorCode mode)
{
    return ::VORNA_SetDepthCalculationMode(mode);
}

VORNA_Status CVornaInterface::VORNA_SetEnableDensityProfileInterpolation(int32_t enable)
{
    return ::VORNA_SetEnableDensityProfileInterpolation(enable);
}

VORNA_Status CVornaInterface::VORNA_FwdBwdGetCovMatrix(double* covariance)
{
    return ::VORNA_FwdBwdGetCovMatrix(covariance);
}

VORNA_Status CVornaInterface::VORNA_FwdBwdGetPriorCovMatrix(double* covariance)
{
    return ::VORNA_FwdBwdGetPriorCovMatrix(covariance);
}

VORNA_Status CVornaInterface::VORNA_FwdBwdGetStates(double* states)
{
    return ::VORNA_FwdBwdGetStates(states);
}

VORNA_Status CVornaInterface::VORNA_GetVornaAlgoType(int32_t* type)
{
    return ::VORNA_GetVornaAlgoType(type);
}

VORNA_Status CVornaInterface::VORNA_GetGeoidHeight(double* height)
{
    return ::VORNA_GetGeoidHeight(height);
}

VORNA_Status CVornaInterface::VORNA_GetSpdSsrCalibNavData(double* data)
{
    return ::VORNA_GetSpdSsrCalibNavData(data);
}

VORNA_Status CVornaInterface::VORNA_GetVarPos1DSsrCalibNavData(double* data)
{
    return ::VORNA_GetVarPos1DSsrCalibNavData(data);
}

VORNA_Status CVornaInterface::VORNA_GetDelayedHeave(int32_t slot, double* heave)
{
    return ::VORNA_GetDelayedHeave(slot, heave);
}

VORNA_Status CVornaInterface::VORNA_GetRealTimeHeave(int32_t slot, double* heave)
{
    // The library writes six values; the seventh stays as the caller set it.
    return ::VORNA_GetRealTimeHeave(slot, heave);
}

VORNA_Status CVornaInterface::VORNA_GetDelayedHeaveDelay(int16_t* samples)
{
    return ::VORNA_GetDelayedHeaveDelay(samples);
}

VORNA_Status CVornaInterface::VORNA_GetDisplacementSsrCalibMode(int32_t* mode)
{
    return ::VORNA_GetDisplacementSsrCalibMode(mode);
}

VORNA_Status CVornaInterface::VORNA_GetDisplacementSsrCalibInstruction(int32_t* instruction)
{
    return ::VORNA_GetDisplacementSsrCalibInstruction(instruction);
}

VORNA_Status CVornaInterface::VORNA_GetInitParameters(VORNA_InitStructure* init)
{
    return ::VORNA_GetInitParameters(init);
}

uint16_t CVornaInterface::VORNA_GetKalmanImuCount()
{
    return ::VORNA_GetKalmanImuCount();
}

VORNA_Status CVornaInterface::VORNA_GetRawNavStates(double* states)
{
    return ::VORNA_GetRawNavStates(states);
}

VORNA_Status CVornaInterface::VORNA_GetRawCovStates(double* covariance)
{
    return ::VORNA_GetRawCovStates(covariance);
}

VORNA_Status CVornaInterface::VORNA_GetPrepareUserData(double* data)
{
    return ::VORNA_GetPrepareUserData(data);
}

VORNA_Status CVornaInterface::VORNA_GetUserNavData(const double* leverArm, const double* misalignment,
                                                   double geoidHeight, const double* rawNavStates,
                                                   double* out)
{
    return ::VORNA_GetUserNavData(leverArm, misalignment, geoidHeight, rawNavStates, out);
}

VORNA_Status CVornaInterface::VORNA_GetUserNavDataFast(const double* leverArm, const double* misalignment,
                                                       const double* rawNavStates,
                                                       const double* preparedUserData, double* out)
{
    return ::VORNA_GetUserNavDataFast(leverArm, misalignment, rawNavStates, preparedUserData, out);
}

VORNA_Status CVornaInterface::VORNA_GetUserStdDevData(const double* misalignment, const double* rawCovStates,
                                                      const double* rawNavStates, double* out)
{
    return ::VORNA_GetUserStdDevData(misalignment, rawCovStates, rawNavStates, out);
}

VORNA_Status CVornaInterface::VORNA_GetUserStdDevDataFast(const double* misalignment,
                                                          const double* rawCovStates,
                                                          const double* preparedUserData,
                                                          const double* rawNavStates, double* out)
{
    return ::VORNA_GetUserStdDevDataFast(misalignment, rawCovStates, preparedUserData, rawNavStates, out);
}

VORNA_Status CVornaInterface::VORNA_GetGyroBiasNavData(double* data)
{
    return ::VORNA_GetGyroBiasNavData(data);
}

VORNA_Status CVornaInterface::VORNA_GetGyroSfNavData(double* data)
{
    return ::VORNA_GetGyroSfNavData(data);
}

VORNA_Status CVornaInterface::VORNA_GetAccBiasNavData(double* data)
{
    return ::VORNA_GetAccBiasNavData(data);
}

VORNA_Status CVornaInterface::VORNA_GetAccSfNavData(double* data)
{
    return ::VORNA_GetAccSfNavData(data);
}

VORNA_Status CVornaInterface::VORNA_GetVornaAlgoStatus(int32_t* first, int32_t* second)
{
    return ::VORNA_GetVornaAlgoStatus(first, second);
}

VORNA_Status CVornaInterface::VORNA_GetHeadingHypothesisOutcome(int32_t* outcome, double* startHeading,
                                                                double* headingSd)
{
    return ::VORNA_GetHeadingHypothesisOutcome(outcome, startHeading, headingSd);
}

VORNA_Status CVornaInterface::VORNA_GetVornaUserAlgoStatus(int32_t* status)
{
    return ::VORNA_GetVornaUserAlgoStatus(status);
}

VORNA_Status CVornaInterface::VORNA_GetResetCause(int32_t* cause)
{
    return ::VORNA_GetResetCause(cause);
}

VORNA_Status CVornaInterface::VORNA_GetSensorStatus(VORNA_SensorCode code, int32_t* status)
{
    return ::VORNA_GetSensorStatus(code, status);
}

VORNA_Status CVornaInterface::VORNA_GetAllZuptStatus(VORNA_AllZuptStatus* status)
{
    return ::VORNA_GetAllZuptStatus(status);
}

VORNA_Status CVornaInterface::VORNA_GetZuptStarterStatus(int32_t* status)
{
    return ::VORNA_GetZuptStarterStatus(status);
}

VORNA_Status CVornaInterface::VORNA_FwdBwdMergeZuptStatus(int32_t forward, int32_t backward, int32_t* out)
{
    return ::VORNA_FwdBwdMergeZuptStatus(forward, backward, out);
}

VORNA_Status CVornaInterface::VORNA_GetSensorPosition(VORNA_SensorCode code, VORNA_PositionRecord* record)
{
    return ::VORNA_GetSensorPosition(code, record);
}

VORNA_Status CVornaInterface::VORNA_GetSensorAltitude(VORNA_SensorCode code, VORNA_AltitudeRecord* record)
{
    return ::VORNA_GetSensorAltitude(code, record);
}

int32_t CVornaInterface::VORNA_GetUserChannelCount()
{
    return ::VORNA_GetUserChannelCount();
}

int32_t CVornaInterface::VORNA_GetChannelDef(uint32_t index, VORNA_ChannelDef* out)
{
    return ::VORNA_GetChannelDef(index, out);
}

int32_t CVornaInterface::VORNA_GetPacketDef(int32_t packetId, VORNA_PacketDef* out)
{
    return ::VORNA_GetPacketDef(packetId, out);
}

int32_t CVornaInterface::VORNA_GetFieldDef(int32_t packetId, uint32_t fieldIndex, VORNA_FieldDef* out)
{
    return ::VORNA_GetFieldDef(packetId, fieldIndex, out);
}

int32_t CVornaInterface::VORNA_GetPacket(int32_t channelId, void* payload, int32_t size)
{
    return ::VORNA_GetPacket(channelId, payload, size);
}

VORNA_Status CVornaInterface::VORNA_GetPrepareSigilData(VORNA_PrepareSigilData* data)
{
    return ::VORNA_GetPrepareSigilData(data);
}

VORNA_Status CVornaInterface::VORNA_GetAllSigilOutput(VORNA_SensorCode sensor, const double* rawNavStates,
                                                      const double* preparedUserData,
                                                      const VORNA_PrepareSigilData* prepared, double t,
                                                      double tPosition, double tCovariance,
                                                      VORNA_SigilOutput* position,
                                                      VORNA_SigilCovOutput* covariance)
{
    return ::VORNA_GetAllSigilOutput(sensor, rawNavStates, preparedUserData, prepared, t, tPosition,
                                     tCovariance, position, covariance);
}

VORNA_Status CVornaInterface::VORNA_ImuProcess(const double* angleIncrement, const double* velocityIncrement,
                                               int32_t flag)
{
    return ::VORNA_ImuProcess(angleIncrement, velocityIncrement, flag);
}

VORNA_Status CVornaInterface::VORNA_KalmanProcess()
{
    return ::VORNA_KalmanProcess();
}

VORNA_Status CVornaInterface::VORNA_InitBwdStpFwdBwdMode()
{
    return ::VORNA_InitBwdStpFwdBwdMode();
}

VORNA_Status CVornaInterface::VORNA_FwdBwdMergeOneTimeSlot(const double* forwardStates,
                                                           const double* backwardStates,
                                                           const double* forwardCovariance,
                                                           const double* backwardCovariance,
                                                           double* mergedStates, double* mergeCovariance)
{
    return ::VORNA_FwdBwdMergeOneTimeSlot(forwardStates, backwardStates, forwardCovariance,
                                          backwardCovariance, mergedStates, mergeCovariance);
}

VORNA_Status CVornaInterface::VORNA_FwdBwdMergeTimeSlotSamples(
    const double* forwardStates, const double* backwardStates, const double* forwardCovariance,
    const double* backwardCovariance, const double* forwardEndCovariance, const double* backwardEndCovariance,
    double* mergedStates, double* sampleCovariances)
{
    return ::VORNA_FwdBwdMergeTimeSlotSamples(forwardStates, backwardStates, forwardCovariance,
                                              backwardCovariance, forwardEndCovariance, backwardEndCovariance,
                                              mergedStates, sampleCovariances);
}

} // namespace Application_PelkorIns
