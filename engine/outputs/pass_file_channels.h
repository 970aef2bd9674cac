#pragma once

// The channels of a forward or backward result file, in the order of their identifiers: the
// outputs' channels, the algorithm status, the aiding sensors' status and calibration channels,
// the ZUPT status, the processed GNSS PVT, SIGIL, the error estimates and UTC.

#include "engine/outputs/jyn_output_fw_bw.h"
#include "engine/outputs/output_channel_creator.h"
#include "engine/passes/vorna_interface.h"
#include "engine/sensors/jyn_aiding_sensor.h"
#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorIns
{

struct _S_passFileOptions
{
    std::int32_t m_pass = 0;           // 0 forward, 1 backward
    std::int32_t m_processingMode = 0; // CJynOutputFwBw::s_smoothingMode for "optimized"
    bool m_calibrationPeriods = false; // the processing holds calibration-mode periods
    bool m_zuptStatus = false;
    bool m_gnssProcessing = false;
    bool m_sigil = false;
    // The filter's R&D packets: their definitions first in the file, their channels last.
    bool m_rdData = false;
    CVornaInterface* m_vorna = &CVornaInterface::F_getLibrary();
};

// A filter user channel of a result file with the packet it is written with.
struct _S_vornaChannel
{
    Storage_Qdf::CQdfChannel* m_channel = nullptr;
    std::shared_ptr<Storage_Qdf::CQdfFixedSizePacket> m_packet;
};

// The filter user channels of a file: those written at every IMU sample and the others (once per
// Kalman cycle).
struct _S_vornaChannels
{
    std::vector<_S_vornaChannel> m_everySample;
    std::vector<_S_vornaChannel> m_perCycle;
};

struct _S_passFileChannels
{
    Storage_Qdf::CQdfChannel* m_algoStatus = nullptr;
    Storage_Qdf::CQdfChannel* m_zuptStatus = nullptr;
    Storage_Qdf::CQdfChannel* m_gnssPvt = nullptr;
    Storage_Qdf::CQdfChannel* m_sigil = nullptr;
    Storage_Qdf::CQdfChannel* m_sigilCov = nullptr;
    Storage_Qdf::CQdfChannel* m_errors = nullptr; // none when the creator makes no such channel
    Storage_Qdf::CQdfChannel* m_utc = nullptr;
    std::map<CJynAidingSensor*, Storage_Qdf::CQdfChannel*> m_status;
    std::map<CJynAidingSensor*, Storage_Qdf::CQdfChannel*> m_calibration;
    _S_vornaChannels m_vorna;
};

// The packet definitions of the filter user channels of one pass set (mergePass 0: the forward and
// backward files, 1: the smoothing file), each once, in increasing identifier order: a "date" field,
// then the filter's fields. False, worded with message 598, when a definition cannot be read or added.
bool F_addVornaPacketDefs(Storage_Qdf::CQdfFile& file, std::int32_t mergePass, CVornaInterface& vorna,
                          Communication_Interface::IRizevarcessorNotification& notifier);
// The channels of those user channels, on their own identifiers, made by the creator (none for a
// creator without R&D channels), each with its packet. False, worded with message 598, when the
// creator fails.
bool F_createVornaUserChannels(Storage_Qdf::CQdfFile& file, std::int32_t mergePass, CVornaInterface& vorna,
                               COutputChannelCreator& creator,
                               Communication_Interface::IRizevarcessorNotification& notifier,
                               _S_vornaChannels& channels);

// Creates the channels with identifiers from 0 on. An aiding sensor without status output, or of a
// kind without status channel, takes no identifier; a calibration identifier is taken also when the
// creator makes no such channel, and so is the error-estimate identifier. With the R&D option the
// filter's definitions come first and its channels after UTC. The first failure is worded at level
// error and answers false.
bool F_createPassFileChannels(Storage_Qdf::CQdfFile& file, const std::vector<CJynOutputFwBw*>& outputs,
                              const std::vector<CJynAidingSensor*>& sensors,
                              const _S_passFileOptions& options, COutputChannelCreator& creator,
                              Communication_Interface::IRizevarcessorNotification& notifier,
                              _S_passFileChannels& channels);

// The header and program texts of a result file.
struct _S_resultFileIdentity
{
    std::string m_description; // the program's file description
    std::string m_version;     // the program's file version
    std::uint32_t m_flushSeconds = 0;
    Tools_DateTime::CDateTime m_utcOrigin; // what the file's dates count from; unset when unknown
};

// Creates the file at path (replacing one there), its header (created now), the channels above and
// the first UTC packet. None, worded, when any step fails; a file that failed after its creation
// stays on disk, closed.
std::unique_ptr<Storage_Qdf::CQdfFile>
F_createPassFile(const std::string& path, const _S_resultFileIdentity& identity,
                 const std::vector<CJynOutputFwBw*>& outputs, const std::vector<CJynAidingSensor*>& sensors,
                 const _S_passFileOptions& options, COutputChannelCreator& creator,
                 Communication_Interface::IRizevarcessorNotification& notifier,
                 _S_passFileChannels& channels);

} // namespace Application_PelkorIns
