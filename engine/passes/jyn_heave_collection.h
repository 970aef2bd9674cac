#pragma once

// The delayed heave is known only some time after the step it belongs to, so the outputs write their
// heave packets without it during the passes and the run rewrites them afterwards, in place, from
// the heave buffers that the forward pass filled.

#include "engine/outputs/jyn_output_fw_bw.h"
#include "engine/passes/jyn_heave_buffer.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorIns
{

// The two heave buffers of a heave slot; either may be absent.
struct _S_heaveBuffers
{
    std::unique_ptr<CJynHeaveBuffer> m_delayed;
    std::unique_ptr<CJynHeaveBuffer> m_realTime;
};
// Heave slot (0 to 3) -> its buffers.
using THeaveBufferMap = std::map<std::int32_t, _S_heaveBuffers>;

// An output whose heave channels the collection rewrites: its label, its heave slot and its "-hea"
// and "-hrt" channels (none when it has not that channel).
struct _S_heaveTarget
{
    std::string m_label;
    std::int32_t m_heaveSlot = CJynOutput::s_noHeaveSlot;
    Storage_Qdf::CQdfChannel* m_heave = nullptr;
    Storage_Qdf::CQdfChannel* m_realTimeHeave = nullptr;
};

// The target of a pass output: its label, slot and forward-file heave channels.
_S_heaveTarget F_heaveTargetOf(const CJynOutputFwBw& output);

// Rewrites the heave values of every packet of the channel, in file order, with the buffer's records
// interpolated to the packet's date: a record of that date gives its values; a packet before the
// first record gets zeros; one after the last record is left as written (the buffer ends one heave
// delay before the data), and their count is told at level information. Delayed: message 206, else
// 232, with the label. The file's position is restored at the end, also after a failure. True
// without a channel; false when a rewrite fails.
bool F_collectHeave(Storage_Qdf::CQdfChannel* channel, CJynHeaveBuffer& buffer, bool delayed,
                    const std::string& label, Communication_Interface::IRizevarcessorNotification& notifier);

// After the passes, while the result files are open: each target whose slot has buffers takes its
// delayed heave on its "-hea" channel and, for the optimized algorithm (its targets are the
// smoothing outputs), its real-time heave on "-hrt"; the slot's buffers are then freed and its entry
// removed. The basic (0) and gyrocompass (2) algorithms take the pass outputs and leave "-hrt" with
// the real-time heave written during the pass. Stops at the first failure; any other algorithm
// answers true at once.
bool F_integrateHeave(std::int32_t algorithm, const std::vector<_S_heaveTarget>& targets,
                      THeaveBufferMap& buffers,
                      Communication_Interface::IRizevarcessorNotification& notifier);

} // namespace Application_PelkorIns
