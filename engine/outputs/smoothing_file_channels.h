#pragma once

// The smoothed result file: the smoothing outputs' channels, UTC, the merged status channel of
// every aiding sensor, the merged ZUPT status and the filter's user channels of the smoothing, then
// the header and the first UTC packet.

#include "engine/outputs/jyn_output_smoothing.h"
#include "engine/outputs/output_channel_creator.h"
#include "engine/outputs/pass_file_channels.h"
#include "engine/sensors/jyn_aiding_sensor.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorIns
{

struct _S_smoothingFileChannels
{
    Storage_Qdf::CQdfChannel* m_utc = nullptr;
    Storage_Qdf::CQdfChannel* m_zuptStatus = nullptr;
    std::map<CJynAidingSensor*, Storage_Qdf::CQdfChannel*> m_status;
    // The filter's user channels of the smoothing set (the R&D option).
    _S_vornaChannels m_vorna;
};

// Creates the file at path (replacing one there) with identifiers from 0 on; an aiding sensor gets
// its merged status channel whether it is in use or not. With the R&D option (rdVorna given), the
// definitions of the filter's user channels of the smoothing set follow the others and their
// channels come last. None, worded, when a step fails; a file that failed after its creation stays
// on disk, closed.
std::unique_ptr<Storage_Qdf::CQdfFile>
F_createSmoothingFile(const std::string& path, const _S_resultFileIdentity& identity,
                      const std::vector<CJynOutputSmoothing*>& outputs,
                      const std::vector<CJynAidingSensor*>& sensors, bool zuptStatus,
                      COutputChannelCreator& creator,
                      Communication_Interface::IRizevarcessorNotification& notifier,
                      _S_smoothingFileChannels& channels, CVornaInterface* rdVorna = nullptr);

} // namespace Application_PelkorIns
