#pragma once

// The packets that the passes write beside the outputs' navigation: the filter's algorithm status,
// the aiding sensors' statuses, the ZUPT status and its forward/backward merge, the processed GNSS
// position, the filter's R&D packets and the SIGIL feedback with its hand-over to the GNSS engine.
//
// One writer serves a run. It keeps the status memory between steps and owns the ZUPT buffer that
// carries the ZUPT statuses of both passes to the smoothing pass. Every failure is worded at level
// error; a false answer means the pass must stop (the processed GNSS position never stops it).
//
// How the passes use it (t0 < t1 are the two ends of the IMU step, whatever the direction):
//   - before the forward pass, with the optimized algorithm and a ZUPT channel: F_openZuptBuffer;
//   - at the start of each pass and of the smoothing pass: P_reset;
//   - when the backward pass starts with a ZUPT buffer: F_getZuptBuffer()->P_setDirection(1);
//   - at each output step of the forward pass (time t1) and of the backward pass (time t0), force
//     set at the pass's last step: F_writeAlgoStatus, F_writeZuptStatus (when the pass file has
//     these channels), F_writeSensorStatuses at the steps that write statuses;
//   - with a smoothing store, at the last Kalman time: F_saveSensorStatusesForSmoothing and, with a
//     ZUPT buffer, F_saveZuptStatusForSmoothing;
//   - with the GNSS engine and a GNSS_PVT channel, at each step: F_writeProcessedGnssPvt with the
//     step's aiding events;
//   - for each R&D channel (the per-sample ones every step, the per-cycle ones at Kalman steps):
//     F_writeVornaPacket;
//   - at SIGIL epochs: F_collectSigilData; when it sets covariance ready: P_fillSigilData;
//   - smoothing pass: F_prepareZuptMerge once, then at each smoothed step F_writeZuptMergeStatus at
//     t1, force set during the last slot.

#include "business/gnss_engine/gnss_engine.h"
#include "business/time/processing_time.h"
#include "engine/gnss/sigil_data_collector.h"
#include "engine/outputs/jyn_output.h"
#include "engine/passes/vorna_interface.h"
#include "engine/readers/jyn_buffered_input.h"
#include "engine/sensors/jyn_aiding_sensor.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_PelkorIns
{

class CPassStatusWriter
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    using TTime = Business_Processing::CProcessingTime;
    using TChannelMap = std::map<CJynAidingSensor*, Storage_Qdf::CQdfChannel*>;

    static constexpr std::int32_t s_forward = 0;
    static constexpr std::int32_t s_backward = 1;
    // The bits of the first algorithm status word that tell a saturation.
    static constexpr std::uint32_t s_saturationMask =
        (1u << 8) | (1u << 9) | (1u << 10) | (1u << 20) | (1u << 21) | (1u << 22);
    // The bit of the first algorithm status word that tells a reset decided for the Kalman cycle.
    static constexpr std::uint32_t s_resetBit = 1u << 14;
    // The bit of the second word that tells the alignment kept the gyrocompass's heading untested.
    static constexpr std::uint32_t s_headingUndecidedBit = 1u << 13;
    // The record of the ZUPT buffer: the six statuses of VORNA_AllZuptStatus, then the time in ticks.
    static constexpr std::size_t s_zuptRecordSize = 32;

    explicit CPassStatusWriter(TNotification& notifier,
                               CVornaInterface& vorna = CVornaInterface::F_getLibrary());
    CPassStatusWriter(const CPassStatusWriter&) = delete;
    CPassStatusWriter& operator=(const CPassStatusWriter&) = delete;

    // Forgets every remembered status, so that the next write of each kind writes.
    void P_reset();

    // The algorithm status, R&D (definition 93) or user (94) by the channel's definition; written
    // when it changed, at the first call after a reset and when forced. In the backward pass a change
    // writes the status that held before it, dated at the previous step.
    bool F_writeAlgoStatus(const TTime& time, Storage_Qdf::CQdfChannel& channel, bool force,
                           std::int32_t pass);
    // Each sensor in use writes its status on its channel; stops at the first failure.
    bool F_writeSensorStatuses(const TTime& time, const TChannelMap& channels);
    // Each sensor keeps its user status for the smoothing pass, except those fed by an atmospheric
    // pressure reader; stops at the first failure.
    bool F_saveSensorStatusesForSmoothing(const TTime& time, const std::vector<CJynAidingSensor*>& sensors);

    // The ZUPT buffer of the run (see CJynBufferedInput); false when it cannot be created.
    bool F_openZuptBuffer(std::int32_t runMode);
    CJynBufferedInput* F_getZuptBuffer() const { return m_zuptBuffer.get(); }
    // Appends the ZUPT statuses at the time to the buffer's current direction; false without a
    // buffer or when the filter or the file fails (not worded: the filter's refusal is a gap).
    bool F_saveZuptStatusForSmoothing(const TTime& time);
    // The ZUPT status: R&D (definition 105) every call, user (106) when it changed.
    bool F_writeZuptStatus(const TTime& time, Storage_Qdf::CQdfChannel& channel, bool force,
                           std::int32_t pass);
    // Before the smoothing pass: readies the buffer for the pairs; false without a buffer and, worded,
    // when the passes kept different numbers of records or the run started from the end.
    bool F_prepareZuptMerge();
    // The merged ZUPT status of the smoothing pass (definition 107) from the next pair of buffered
    // records, when their time is the step's; a pair of another time waits for its step. False when
    // the buffer is exhausted or a write fails.
    bool F_writeZuptMergeStatus(const TTime& time, Storage_Qdf::CQdfChannel& channel, bool force);
    // A pair of buffered records is held or left to read.
    bool F_hasZuptMergeLeft() const
    {
        return m_zuptPairHeld || (m_zuptBuffer && m_zuptBuffer->F_getRemaining() > 0);
    }

    // The position the filter made of the GNSS engine's fix, when the step fed one: an event of the
    // data file that stands for the GNSS engine (gnssEngineFile, the input "internal") on its
    // channel "gnssEngine", or of the shared GNSS engine source; dated at the fix's epoch (the
    // event's time, else the given one). Failures are worded; always true.
    bool F_writeProcessedGnssPvt(const TTime& time, Storage_Qdf::CQdfChannel& channel,
                                 const std::vector<_S_sensorEvent>& events,
                                 const Business_Processing::CQdfDataFile* gnssEngineFile,
                                 VORNA_SensorCode positionCode, VORNA_SensorCode altitudeCode);

    // A filter user packet: the date, then the payload the filter fills for the channel's id.
    bool F_writeVornaPacket(Storage_Qdf::CQdfChannel& channel, Storage_Qdf::CQdfFixedSizePacket& packet,
                            const TTime& time);

    // Collects the SIGIL feedback due at the epochs (ticks): the position record goes into the
    // collector (merged into its last record when full), the covariance into its covariance record,
    // which sets covarianceReady. False when the filter gives nothing.
    bool F_collectSigilData(const TTime& current, const TTime& sigilEpoch, const TTime& covarianceEpoch,
                            bool& covarianceReady, CSigilDataCollector& collector,
                            VORNA_SensorCode positionCode, VORNA_PrepareSigilData& prepared);
    // Hands the collected records to the GNSS engine's buffer (when given, up to its capacity; the
    // covariance in the last record), writes them on the SIGIL channels (when given) and empties the
    // collector. With releaseEngine (the GNSS worker runs a pass and no stop is pending) the engine
    // is then let go on with its next epochs.
    void P_fillSigilData(Business_Processing_Gnss::_S_sigilData* buffer, std::uint32_t capacity,
                         Storage_Qdf::CQdfChannel* sigilChannel, Storage_Qdf::CQdfChannel* covarianceChannel,
                         CSigilDataCollector& collector, bool releaseEngine);

    // Message 51 with the names of the saturations of the new word, or 52 when none is left, when
    // the words differ in a saturation bit.
    static void P_reportSaturations(std::uint32_t previous, std::uint32_t current, const TTime& time,
                                    TNotification& notifier);
    // The names of the saturations of a status word, comma-separated ("speed,acc").
    static std::string F_saturationNames(std::uint32_t word);

    // When the reset bit rises from the previous word to the current one for the end of an alignment
    // phase (or a cause the filter does not give): message 672, at level info. The routine re-basings
    // are the pass tally's.
    void P_reportReset(std::uint32_t previous, std::uint32_t current, const TTime& time);
    // When the heading-undecided bit rises from the previous second word to the current one: message
    // 705, at level warning.
    void P_reportHeadingUndecided(std::uint32_t previous, std::uint32_t current, const TTime& time);

  private:
    // The memory of a change-only status.
    struct _S_statusMemory
    {
        std::array<std::uint32_t, 2> words{};
        TTime time{TTime::E_undefined};
    };
    // Decides a change-only write: true with the status and date to write.
    static bool F_changeOnly(_S_statusMemory& memory, const std::array<std::uint32_t, 2>& current,
                             const TTime& time, bool force, std::int32_t pass,
                             std::array<std::uint32_t, 2>& written, TTime& date);
    bool F_writePacket(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfFixedSizePacket& packet);
    bool F_fail(std::uint32_t id, VORNA_Status status);
    void P_reportUserSaturations(const TTime& time, bool force, std::int32_t pass);

    TNotification& m_notifier;
    CVornaInterface& m_vorna;
    _S_statusMemory m_algoStatus;
    _S_statusMemory m_saturations;
    _S_statusMemory m_zuptStatus;
    _S_statusMemory m_zuptMerge;
    std::unique_ptr<CJynBufferedInput> m_zuptBuffer;
    // The pair read from the ZUPT buffer and not consumed yet.
    bool m_zuptPairHeld = false;
    std::array<std::uint8_t, s_zuptRecordSize> m_zuptForward{};
    std::array<std::uint8_t, s_zuptRecordSize> m_zuptBackward{};
};

} // namespace Application_PelkorIns
