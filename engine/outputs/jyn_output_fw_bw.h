#pragma once

// The output of the forward and backward passes: after every IMU step it reads the filter outputs
// into the latest of two kept records and writes one packet per instant of the step and packet kind.
// The user values of a record are computed from its step's filter states only when an instant reads
// them, since most steps between the output instants have none.

#include "engine/outputs/jyn_output.h"
#include "engine/outputs/output_channel_creator.h"
#include "engine/passes/vorna_interface.h"
#include "engine/sensors/jyn_aiding_sensor.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_vorna_packets.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Application_PelkorIns
{

// The filter state of one step, read by the first output of the step and reused by the others.
struct _S_filterStateCache
{
    bool m_filled = false;
    // Whether the user values are functions of these states alone (not for a gyro-stabilised mount,
    // whose user values take the filter's reference values of the step), so that they can be computed
    // at a later step.
    bool m_deferrable = false;
    std::array<double, 15> m_rawNavStates{};
    std::array<double, 28> m_rawCovStates{};
    std::array<double, 34> m_preparedUserData{};
    double m_geoidHeight = 0.0; // read when the output does not use the fast calls
    // Set by the caller for the step of a Kalman cycle whose correction the filter applies whole: the
    // published states get that correction only at the next step, while the covariance already holds
    // it, so the step's states are taken with the correction and its user values from them alone.
    bool m_corrected = false;
    // The states with every correction of the filter in full, read with published states that still
    // fade one in (m_fading): the deviations describe them, not the published ones.
    std::array<double, 15> m_fullyCorrectedNavStates{};
    bool m_fading = false;
};

class CJynOutputFwBw : public CJynOutput
{
  public:
    using TCalibrationMap = std::map<CJynAidingSensor*, Storage_Qdf::CQdfChannel*>;

    // The run's processing mode of a run with the smoothing pass only.
    static constexpr std::int32_t s_smoothingMode = 1;

    CJynOutputFwBw(const CPelkorInsConfigFile* settings, TNotification& notifier,
                   CVornaInterface& vorna = CVornaInterface::F_getLibrary());

    // The output's channels in a pass file (pass 0 forward, 1 backward), each taking the next id
    // (also when its creation fails or the creator makes none); the first failure is worded and
    // answers false.
    bool F_createChannels(Storage_Qdf::CQdfFile& file, std::uint16_t& nextChannelId, std::int32_t pass,
                          std::int32_t processingMode, COutputChannelCreator& creator);

    // After each IMU step: t1 is the earlier and t2 the later step time. False, worded, when the
    // filter's outputs cannot be read or any packet of the step could not be written.
    bool F_outputForwardData(const Business_Processing::CProcessingTime& t1,
                             const Business_Processing::CProcessingTime& t2, _S_filterStateCache& cache,
                             const std::vector<_S_sensorEvent>& events, const TCalibrationMap* calibrations,
                             Storage_Qdf::CQdfChannel* errorChannel,
                             const Business_Processing::CProcessingTime& gnssInstant);
    bool F_outputBackwardData(const Business_Processing::CProcessingTime& t1,
                              const Business_Processing::CProcessingTime& t2, _S_filterStateCache& cache,
                              const std::vector<_S_sensorEvent>& events, const TCalibrationMap* calibrations,
                              Storage_Qdf::CQdfChannel* errorChannel,
                              const Business_Processing::CProcessingTime& gnssInstant);

    // Forgets the records of the steps written so far: the backward pass starts afresh at the end.
    void P_dropRecords()
    {
        m_previous.reset();
        m_current.reset();
    }

    Storage_Qdf::CQdfChannel* F_getHeaveChannel() const { return m_forward.heave; }
    Storage_Qdf::CQdfChannel* F_getRealTimeHeaveChannel() const { return m_forward.realTimeHeave; }
    Storage_Qdf::CQdfChannel* F_getNavigationChannel(bool forward) const
    {
        return forward ? m_forward.navigation : m_backward.navigation;
    }
    Storage_Qdf::CQdfChannel* F_getSpeedChannel(bool forward) const
    {
        return forward ? m_forward.speed : m_backward.speed;
    }

  private:
    struct _S_channels
    {
        Storage_Qdf::CQdfChannel* navigation = nullptr;
        Storage_Qdf::CQdfChannel* speed = nullptr;
        Storage_Qdf::CQdfChannel* heave = nullptr;
        Storage_Qdf::CQdfChannel* realTimeHeave = nullptr;
        std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2> navigationPacket;
        std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1> speedPacket;
        std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaHeavePacketV1> heavePacket;
        std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaHeavePacketV1> realTimeHeavePacket;
    };

    // A kept record with the filter states of its step, until its user values are computed.
    struct _S_step
    {
        _S_outputRecord m_record;
        _S_filterStateCache m_states;
        bool m_pending = false;
    };

    bool F_fail(std::uint32_t id, std::int32_t status);
    bool F_readStep(_S_filterStateCache& cache, bool forward, Storage_Qdf::CQdfChannel* errorChannel);
    // The user navigation values and standard deviations of the step's record, when still pending.
    bool F_computeUserData(_S_step& step);
    bool F_writeStep(bool forward, const TCalibrationMap* calibrations,
                     Storage_Qdf::CQdfChannel* errorChannel);
    // Writes the packet to the channel; a failure is worded with the channel's name.
    bool F_write(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfFixedSizePacket& packet);

    CVornaInterface& m_vorna;
    std::unique_ptr<_S_step> m_previous;
    std::unique_ptr<_S_step> m_current;
    _S_channels m_forward;
    _S_channels m_backward;
};

} // namespace Application_PelkorIns
