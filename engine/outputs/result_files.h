#pragma once

// The names of a run's result files and the rewriting of the backward file in time order.

#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Application_PelkorIns
{

// Which result files a run writes. Algorithm 0 "basic", 1 "optimized", 2 "gyrocompass"; direction 0
// "forward", 1 "backward".
struct _S_resultFilePlan
{
    std::string m_forwardPath;             // the forward pass's file; empty when it writes none
    bool m_backwardTemporary = false;      // the backward pass writes a temporary file
    std::string m_backwardDestination;     // where that file goes in time order; empty without one
    std::string m_smoothingPath;           // empty unless the algorithm is "optimized"
    std::vector<std::string> m_staleNames; // earlier results under this run's names
};

// P the output path, B it without its extension E: the forward file is P ("basic" forward,
// "gyrocompass") or B-fw E ("optimized" with an intermediate trajectory); the backward file goes to
// P ("basic" backward) or B-bw E ("optimized" with an intermediate trajectory); the smoothing file
// is P. P, B-fw E and B-bw E are the stale names.
_S_resultFilePlan F_planResultFiles(const std::string& outputPath, std::int32_t algorithm,
                                    std::int32_t direction, bool intermediateTrajectory);

// Deletes the stale names that exist and are not among the files written; answers those that
// could not be deleted or are folders (which are never deleted).
std::vector<std::string> F_deleteStaleResults(const _S_resultFilePlan& plan,
                                              const std::vector<std::string>& written);

// The header of a result file: the program's description and version, the file's name without its
// folder (at most 63 characters) and the creation time, local, to the second (marked unknown when
// created is invalid).
void P_fillResultHeader(Storage_Qdf::_S_qdfHeader& header, const std::string& description,
                        const std::string& version, const std::string& path,
                        const Tools_DateTime::CDateTime& created);

// The first packet of a result file, on its UTC channel (definition 7 version 3): date 0, latency 0
// and the calendar fields of origin, which the file's dates count from; year 65535, the other fields
// 255 and the second -1 when origin is unset or has no calendar fields.
bool F_writeFirstUtcPacket(Storage_Qdf::CQdfChannel& channel, const Tools_DateTime::CDateTime& origin);

// Rewrites source, whose packets after the first lie in decreasing time, into destination: same
// header record, definitions and channels, the first packet first, then the others in reverse
// order. progress receives a percentage every 500 ms; stopRequested is asked after each packet.
// False when a file cannot be opened or created, a read or write fails, a frame does not match
// (head "$$" / trail "!!" with equal channel and size) or a stop was requested; writeError, when
// given, receives the system's error number of a write to the destination that failed (0 for the
// other failures). The source is deleted in every case; a destination that failed stays on disk,
// closed.
bool F_reverseBackwardFile(const std::string& source, const std::string& destination,
                           std::uint32_t flushSeconds, const std::function<bool()>& stopRequested,
                           const std::function<void(std::int32_t)>& progress, int* writeError = nullptr);

// Tells that the file of channel did not take a packet: message 593 with the channel's name, then,
// when the system refused the write (a full disk, a file-size limit), the file under the name it
// is written for, with the system's reason.
void P_reportChannelWriteFailure(Communication_Interface::IRizevarcessorNotification& notifier,
                                 const Storage_Qdf::CQdfChannel& channel);

} // namespace Application_PelkorIns
