#pragma once

// The common base of the engine's outputs: the output's configuration, the key of a data source,
// and the list of output instants of one IMU step that the derived outputs write.

#include "business/processing/output_parameters.h"
#include "business/processing/output_rate.h"
#include "business/processing/synchronized_output.h"
#include "business/project/qdf_data_source.h"
#include "business/time/processing_time.h"
#include "engine/shell/user_period_manager.h"
#include "foundation/business_object.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "foundation/process_interfaces.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorIns_Configuration
{
class CPelkorInsConfigFile;
}

namespace Storage_Qdf_Vorna
{
class CQdfVornaNavigationPacketV2;
class CQdfVornaSpeedPacketV1;
class CQdfVornaHeavePacketV1;
class CQdfVornaFogAccErrorEstimatesPacketV1;
} // namespace Storage_Qdf_Vorna

namespace Application_PelkorIns
{

using Application_PelkorIns_Configuration::CPelkorInsConfigFile;

// One instant at which an output writes a packet: grid instants have no label and user datum 0.
struct _S_outputInstant
{
    Business_Processing::CProcessingTime m_time;
    std::string m_label;
    int32_t m_userData = 0;
};

// An aiding measurement used in a step, as the pass drivers hand it to the outputs.
struct _S_sensorEvent
{
    Business_Processing::CProcessingTime m_time;
    const Business_Processing::CQdfDataSource* m_dataSource = nullptr;
    std::string m_key; // F_makeDataSourceKey of the data source
    int32_t m_userData = 0;
};

// The filter outputs of one step, in the filter library's units.
struct _S_outputRecord
{
    Business_Processing::CProcessingTime m_time{Business_Processing::CProcessingTime::E_undefined};
    // Latitude, longitude (rad), ellipsoid and orthometric heights, north, east and vertical speeds,
    // heading, roll, pitch (rad), forward, left and up speeds, speed and course (rad) over ground.
    std::array<double, 15> m_navigation{};
    // Northing, easting, height, the three speeds', heading, roll, pitch sd, the northing-easting
    // crossvariance, the forward, left and up speeds' sd, two unused values.
    std::array<double, 15> m_stdDev{};
    // Heave, surge, sway, their speeds, one unused value.
    std::array<double, 7> m_heave{};
    std::array<double, 7> m_realTimeHeave{};
    // X1, X2, X3 values, then their standard deviations.
    std::array<double, 6> m_gyroBias{};
    std::array<double, 6> m_gyroScaleFactor{};
    std::array<double, 6> m_accBias{};
    std::array<double, 6> m_accScaleFactor{};
};

class CJynOutput : public Business::CBusinessObject
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    using TRateManager = Business_Processing::CUserPeriodManager<Business_Processing_Ins::COutputRate>;
    using TSyncManager =
        Business_Processing::CUserPeriodManager<Business_Processing_Ins::CSynchronizedOutput>;

    // The pass whose step builds the instant list: each treats events and the GNSS-engine instant
    // in its own way.
    enum class E_pass
    {
        E_forward,
        E_backward,
        E_smoothing
    };

    // No heave computation assigned.
    static constexpr int32_t s_noHeaveSlot = 4;
    // The output's heave request: none, the delayed heave, or the delayed and the real-time heave.
    static constexpr int32_t s_heaveOff = 0;
    static constexpr int32_t s_heaveOn = 1;
    static constexpr int32_t s_heaveBoth = 2;

    // The settings may be absent (the fast calls then stay on).
    CJynOutput(const CPelkorInsConfigFile* settings, TNotification& notifier);
    CJynOutput(const CJynOutput&) = delete;
    CJynOutput& operator=(const CJynOutput&) = delete;
    ~CJynOutput() override = default;

    // Copies the parameters' lever arm, misalignment, rates and synchronised outputs and reads the
    // filter's IMU period. False on a rate without a valid value (no message) or when the filter's
    // init parameters cannot be read (message 585).
    bool F_configure(const Business_Processing_Ins::COutputParameters& parameters, int32_t heaveSlot);

    // "%08X.%s": the data file's identifier and the channel name.
    static std::string F_makeDataSourceKey(const Business_Processing::CQdfDataSource& dataSource);
    // Both valid and a earlier than b.
    static bool F_isEarlier(const Business_Processing::CProcessingTime& a,
                            const Business_Processing::CProcessingTime& b);
    // The sampling period of an IMU frequency in hertz (invalid for a frequency of zero or less).
    static Tools_DateTime::CDateTimeSpan F_imuPeriodOfFrequency(int32_t frequency);

    // The packet fillers: first is the record with the earlier time and second the later one,
    // either may be absent. The values of a record at the instant, else the records interpolated
    // at it (angles on the circle); false, writing nothing, when neither applies or the packet is not
    // of its layout's size.
    static bool F_fillNavigationPacket(const _S_outputRecord* first, const _S_outputRecord* second,
                                       const Business_Processing::CProcessingTime& instant,
                                       Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet);
    static bool F_fillSpeedPacket(const _S_outputRecord* first, const _S_outputRecord* second,
                                  const Business_Processing::CProcessingTime& instant,
                                  Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1& packet);
    // True when at least one of the packets given was filled.
    static bool F_fillHeavePackets(const _S_outputRecord* first, const _S_outputRecord* second,
                                   const Business_Processing::CProcessingTime& instant,
                                   Storage_Qdf_Vorna::CQdfVornaHeavePacketV1* heave,
                                   Storage_Qdf_Vorna::CQdfVornaHeavePacketV1* realTimeHeave);
    static bool F_fillFogAccErrorPacket(const _S_outputRecord* first, const _S_outputRecord* second,
                                        const Business_Processing::CProcessingTime& instant,
                                        Storage_Qdf_Vorna::CQdfVornaFogAccErrorEstimatesPacketV1& packet);
    // The records the fillers read for the instant: the one at the instant, else both when both are
    // given, else none.
    static void F_recordsReadAt(const _S_outputRecord* first, const _S_outputRecord* second,
                                const Business_Processing::CProcessingTime& instant, bool& readsFirst,
                                bool& readsSecond);

    // The origin date of the processing time reference; invalid when the run uses elapsed time.
    void P_setOriginDate(const Tools_DateTime::CDateTime& origin) { m_originDate = origin; }
    const Tools_DateTime::CDateTime& F_getOriginDate() const { return m_originDate; }

    // The instants of the step [t1, t2] (t1 < t2 whatever the direction of the pass), grid instants
    // first then the events' instants, sorted by time with equal times in insertion order. The
    // GNSS-engine instant is undefined in passes that have none.
    void P_buildInstantList(const Business_Processing::CProcessingTime& t1,
                            const Business_Processing::CProcessingTime& t2,
                            const std::vector<_S_sensorEvent>& events, E_pass pass,
                            const Business_Processing::CProcessingTime& gnssInstant);
    // Adds the grid instants of the step. A step far longer than the IMU period (an IMU date damaged
    // in a way its reading cannot tell) gets none: no IMU record lies between its ends to interpolate
    // the navigation from, and its grid would grow with the span whatever the memory. The first such
    // step is warned.
    void P_addGridInstants(const Business_Processing::CProcessingTime& t1,
                           const Business_Processing::CProcessingTime& t2);
    // A step of the IMU period's so many times, or longer, gets no grid instant.
    static constexpr int64_t s_longestInterpolatedStep = 1000;
    // Whether a step got no grid instant for its length.
    bool F_hasLeftOutInstants() const { return m_leftOutInstants; }
    // Adds the events' instants of the step.
    void P_addEventInstants(const Business_Processing::CProcessingTime& t1,
                            const Business_Processing::CProcessingTime& t2,
                            const std::vector<_S_sensorEvent>& events, E_pass pass,
                            const Business_Processing::CProcessingTime& gnssInstant);
    void P_sortInstants();
    void P_clearInstants() { m_instants.clear(); }
    const std::vector<_S_outputInstant>& F_getInstants() const { return m_instants; }

    const Business_Processing_Ins::COutputParameters* F_getParameters() const { return m_parameters; }
    const std::array<double, 3>& F_getLeverArm() const { return m_leverArm; }
    const std::array<double, 3>& F_getMisalignment() const { return m_misalignment; }
    const Tools_DateTime::CDateTimeSpan& F_getImuPeriod() const { return m_imuPeriod; }
    int32_t F_getHeaveSlot() const { return m_heaveSlot; }
    int32_t F_getHeaveRequest() const { return m_heaveRequest; }
    bool F_useFastCalls() const { return m_fastCalls; }

  protected:
    TNotification& F_getNotifier() const { return m_notifier; }

  private:
    // The label of a synchronised output: its own, or its data source's channel when it has none.
    static std::string F_labelOf(const Business_Processing_Ins::CSynchronizedOutput& output);
    // The first synchronised output on the GNSS engine in force at g, walking the keys in order.
    const Business_Processing_Ins::CSynchronizedOutput*
    F_findGnssEngineOutput(const Business_Processing::CProcessingTime& g);

    const CPelkorInsConfigFile* m_settings;
    TNotification& m_notifier;
    bool m_fastCalls = true;
    const Business_Processing_Ins::COutputParameters* m_parameters = nullptr;
    std::array<double, 3> m_leverArm{};
    std::array<double, 3> m_misalignment{};
    TRateManager m_rates;
    std::map<std::string, std::unique_ptr<TSyncManager>> m_synchronisedOutputs;
    Tools_DateTime::CDateTimeSpan m_imuPeriod;
    int32_t m_heaveSlot = s_noHeaveSlot;
    int32_t m_heaveRequest = s_heaveOff;
    Tools_DateTime::CDateTime m_originDate{0, Tools_DateTime::CDateTime::E_invalid};
    std::vector<_S_outputInstant> m_instants;
    bool m_leftOutInstants = false;
};

} // namespace Application_PelkorIns
