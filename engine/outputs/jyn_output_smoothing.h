#pragma once

// The output of the smoothing pass: from the merged state of every IMU step it computes the user
// navigation and writes navigation, speed and placeholder heave packets at the output's instants (the
// heave collection fills them after the passes). A step's user navigation is computed only when an
// instant reads it.

#include "engine/outputs/jyn_output.h"
#include "engine/outputs/output_channel_creator.h"
#include "engine/passes/vorna_interface.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_vorna_packets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Application_PelkorIns
{

class CJynOutputSmoothing : public CJynOutput
{
  public:
    CJynOutputSmoothing(const CPelkorInsConfigFile* settings, TNotification& notifier,
                        CVornaInterface& vorna = CVornaInterface::F_getLibrary());

    // The output's channels in the smoothed file, each taking the next id; the heave channel needs
    // only a heave request and a heave slot. The first failure is worded and answers false.
    bool F_createChannels(Storage_Qdf::CQdfFile& file, std::uint16_t& nextChannelId,
                          COutputChannelCreator& creator);

    // One merged step [t1, t2]: the merged states of the step, the slot's merged covariance, the
    // step's events and geoid height. False, worded, when the filter cannot turn them into user
    // data or a packet could not be written.
    bool F_outputSmoothedData(const Business_Processing::CProcessingTime& t1,
                              const Business_Processing::CProcessingTime& t2, const double* mergedStates,
                              const double* mergedCovariance, const std::vector<_S_sensorEvent>& events,
                              double geoidHeight);

    // The last instants that the heave buffers of the output's slot cover (the delayed heave ends one
    // heave delay before the data): the heave channels get no packet after them, since nothing would
    // replace the placeholder. An unusable time sets no limit.
    void P_setHeaveEnds(const Business_Processing::CProcessingTime& delayed,
                        const Business_Processing::CProcessingTime& realTime)
    {
        m_heaveEnd = delayed;
        m_realTimeHeaveEnd = realTime;
    }

    Storage_Qdf::CQdfChannel* F_getNavigationChannel() const { return m_navigation; }
    Storage_Qdf::CQdfChannel* F_getSpeedChannel() const { return m_speed; }
    Storage_Qdf::CQdfChannel* F_getHeaveChannel() const { return m_heave; }
    Storage_Qdf::CQdfChannel* F_getRealTimeHeaveChannel() const { return m_realTimeHeave; }

  private:
    // A kept record with the merged state of its step, until its user values are computed.
    struct _S_step
    {
        _S_outputRecord m_record;
        std::array<double, 15> m_states{};
        std::array<double, 28> m_covariance{};
        double m_geoidHeight = 0.0;
        bool m_pending = false;
    };

    bool F_write(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfFixedSizePacket& packet);
    // The user navigation values and standard deviations of the step's record, when still pending.
    bool F_computeUserData(_S_step& step);

    CVornaInterface& m_vorna;
    std::unique_ptr<_S_step> m_previous;
    std::unique_ptr<_S_step> m_current;
    Storage_Qdf::CQdfChannel* m_navigation = nullptr;
    Storage_Qdf::CQdfChannel* m_speed = nullptr;
    Storage_Qdf::CQdfChannel* m_heave = nullptr;
    Storage_Qdf::CQdfChannel* m_realTimeHeave = nullptr;
    Business_Processing::CProcessingTime m_heaveEnd{Business_Processing::CProcessingTime::E_undefined};
    Business_Processing::CProcessingTime m_realTimeHeaveEnd{
        Business_Processing::CProcessingTime::E_undefined};
    std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2> m_navigationPacket;
    std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1> m_speedPacket;
    std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaHeavePacketV1> m_heavePacket;
    std::unique_ptr<Storage_Qdf_Vorna::CQdfVornaHeavePacketV1> m_realTimeHeavePacket;
};

} // namespace Application_PelkorIns
