#pragma once

#include "business/processing/aiding_sensor_parameters.h"
#include "business/sensors/aiding_sensor.h"
#include "business/sensors/three_axis_values.h"
#include "business/time/processing_time.h"
#include "engine/readers/jyn_buffered_input.h"
#include "engine/sensors/jyn_external_data_feeder.h"
#include "engine/sensors/jyn_speed_sensor_calibration.h"
#include "engine/shell/user_period_manager.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"
#include "vorna/vorna.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorIns
{

// Builds a filter sensor code from its four characters, the first in the most significant byte.
constexpr VORNA_SensorCode F_sensorCode(const char (&text)[5])
{
    return static_cast<VORNA_SensorCode>(
        (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])));
}

// The counters of the adapters' instance numbers: one per class of adapter, two for the DVL (one per
// track), each numbering the adapters of a run from 0.
enum class E_adapterCounter
{
    gps,
    dvlBottomTrack,
    dvlWaterTrack,
    depthSensor,
    rangeMeter,
    usbl,
    emLog,
    dmi,
    genericSpeedSensor,
    atmosphericPressure,
    count
};

// The counter's next instance number.
std::uint32_t F_takeAdapterInstance(E_adapterCounter counter);
// Sets every counter back to 0; a run does it before it builds its adapters.
void P_resetAdapterInstances();

// An aiding sensor fed to the filter under one to three sensor codes: its installation, the
// settings pushed before each measurement, its status packets and the statuses kept for the merge.
class CJynAidingSensor : public CJynExternalDataFeeder
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    static constexpr std::size_t c_maxCodes = 3;

    ~CJynAidingSensor() override;

    bool F_openPassBuffer(std::int32_t runMode);
    virtual void P_getLabel(std::string& label) const = 0;
    // Whether the filter holds one measurement of the sensor at a time: a later one handed over
    // before a Kalman cycle replaces it.
    virtual bool F_holdsOneMeasurement() const { return false; }
    bool F_writeStatus(Storage_Qdf::CQdfChannel& channel, const Business_Processing::CProcessingTime& time);
    bool F_bufferUserStatus(const Business_Processing::CProcessingTime& time);
    bool F_writeMergeStatus(Storage_Qdf::CQdfChannel& channel,
                            const Business_Processing::CProcessingTime& time);
    bool F_switchBuffer(std::int32_t value);
    bool F_flushBuffer();
    virtual bool F_writeForwardCalibration(Storage_Qdf::CQdfChannel&,
                                           const Business_Processing::CProcessingTime&)
    {
        return false;
    }
    virtual bool F_writeBackwardCalibration(Storage_Qdf::CQdfChannel&,
                                            const Business_Processing::CProcessingTime&)
    {
        return false;
    }
    // The calibration periods of the pass that gave no estimate of the sensor's installation, for a
    // sensor whose calibration the filter makes.
    virtual std::vector<CJynSpeedSensorCalibration::_S_unmade> F_takeUnmadeCalibrations() { return {}; }
    bool F_loadMinimumSd();
    // The user periods of the sensor's parameters, each given to the codes its axis tag names: for a
    // single code every tag; for a position and an altitude the horizontal (1) or vertical (2) tag,
    // else both; for three speeds the x (3), y (4) or z (5) tag, else all three.
    void P_setUserPeriods(const Business_Processing_Ins::CAidingSensorParameters& parameters);
    bool F_hasStatusOutput() const { return m_statusOutput; }
    CJynBufferedInput* F_getPassBuffer() const { return m_passBuffer.get(); }
    // A stored pair of statuses is held or left to read for the smoothing pass.
    bool F_hasMergeStatusLeft() const
    {
        return m_forward.time.F_isUsable() || (m_passBuffer && m_passBuffer->F_getRemaining() > 0);
    }
    const Business_Inertial::CAidingSensor& F_getSensor() const { return m_sensor; }
    // The codes chosen by F_configure, in code order.
    const std::vector<VORNA_SensorCode>& F_getCodes() const { return m_codes; }
    // The statuses the filter reports for the codes after its last Kalman cycle, in code order (0,
    // nothing pending, for a code it does not answer for).
    std::vector<std::int32_t> F_getCycleStatuses() const;
    // For a sensor whose measurements of one cycle are weighed each under a code of its own: the
    // status of each code fed since the last call, which forgets them. Empty for the others, whose
    // cycle statuses give one verdict.
    virtual std::vector<std::int32_t> F_takeMeasurementStatuses() { return {}; }
    // How many of the leading codes carry what makes a measurement taken: a fix whose horizontal part
    // the filter left out was not taken for its altitude alone.
    virtual std::size_t F_getDecidingCodes() const { return m_codes.size(); }
    // Whether a taken measurement tells the filter anything of the horizontal motion (and so of the
    // heading): a depth or a pressure does not.
    virtual bool F_aidsHorizontally() const { return true; }
    double F_getDefaultMinimumSd(std::size_t index) const { return m_defaultMinimumSd[index]; }

  protected:
    // Packet ids of the R&D, user and merged statuses of this class of sensor.
    struct _S_statusIds
    {
        std::uint16_t rd;
        std::uint16_t user;
        std::uint16_t merge;
    };

    CJynAidingSensor(TNotification& notifier, const Business_Inertial::CAidingSensor& sensor, bool passBuffer,
                     std::size_t codeCount, _S_statusIds ids, bool statusOutput = true);

    void P_setCodes(std::vector<VORNA_SensorCode> codes) { m_codes = std::move(codes); }
    // The merge calls per code, in this order of code indexes.
    void P_setMergeOrder(std::vector<std::size_t> order) { m_mergeOrder = std::move(order); }

    // One merged status word from the two passes' words; false when it cannot be had.
    virtual bool F_mergeStatus(std::int32_t forward, std::int32_t backward, std::int32_t& merged);

    // Installation steps; false on failure, worded when the filter refused.
    bool F_tooMany();
    bool F_installLeverArm(VORNA_SensorCode code);
    bool F_installMountingLocation(VORNA_SensorCode code, bool gyroMount);
    bool F_installSpeedSensorParameters(VORNA_SensorCode code, const double (&anglesDegrees)[3],
                                        double scaleFactor);
    bool F_installSpeedParameters(VORNA_SensorCode code,
                                  const Business_Installation::CThreeAxisValues& angles,
                                  const Business_Installation::CThreeAxisValues::TInput& scaleFactor);
    bool F_installBias(VORNA_SensorCode code, const double (&bias)[3]);

    // What the user periods make of the current record for the code of that index: the period's
    // mode unless it is -1, else the record's; the period's standard deviation (kind 1) or the
    // record's times its factor (kind 2), else the record's; the period's minimum standard deviation
    // when enabled, else the code's default.
    std::int32_t F_getOperatingMode(std::size_t index, std::int32_t recordMode);
    float F_getStandardDeviation(std::size_t index, float recordSd);
    double F_getStandardDeviation(std::size_t index, double recordSd);
    // The user-SD period in force for the code of that index; none without one.
    const Business_Processing_Ins::CUserSd* F_findUserSd(std::size_t index);
    double F_getMinimumSd(std::size_t index);

    // The minimum standard deviation and the operating mode in force at the record, written only
    // when they differ from the filter's.
    bool F_pushMinimumSd(VORNA_SensorCode code, double value);
    bool F_pushOperatingMode(VORNA_SensorCode code, std::int32_t mode);
    // A filter failure worded with the status text.
    bool F_fail(std::uint32_t id, VORNA_Status status);
    bool F_fail(const char* prefix, VORNA_Status status);
    bool F_failWithSensor(std::uint32_t id, VORNA_Status status);

    TNotification& m_notifier;

  private:
    struct _S_statusPair
    {
        std::array<std::int32_t, c_maxCodes> status{};
        Business_Processing::CProcessingTime time = Business_Processing::CProcessingTime::F_invalid();
    };

    bool F_readStatuses(bool user, std::array<std::int32_t, c_maxCodes>& statuses);
    bool F_writeStatusPacket(Storage_Qdf::CQdfChannel& channel,
                             const Business_Processing::CProcessingTime& time,
                             const std::array<std::int32_t, c_maxCodes>& statuses);
    std::size_t F_recordSize() const { return 4 * m_codeCount + 8; }
    void P_unpack(const std::uint8_t* record, _S_statusPair& pair) const;
    void P_clearPairs();

    const Business_Inertial::CAidingSensor& m_sensor;
    std::unique_ptr<CJynBufferedInput> m_passBuffer;
    bool m_statusOutput;
    std::size_t m_codeCount;
    _S_statusIds m_ids;
    std::vector<VORNA_SensorCode> m_codes;
    std::vector<std::size_t> m_mergeOrder;
    std::array<double, c_maxCodes> m_defaultMinimumSd{};
    _S_statusPair m_forward;
    _S_statusPair m_backward;
    template <class T> using TManagers = std::array<Business_Processing::CUserPeriodManager<T>, c_maxCodes>;
    TManagers<Business_Processing_Ins::COperatingMode> m_operatingModes;
    TManagers<Business_Processing_Ins::CUserSd> m_userSds;
    TManagers<Business_Processing_Ins::CMinimumSd> m_minimumSds;
};

} // namespace Application_PelkorIns
