#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// Mapwright's user-visible texts, formatted with the platform's insert syntax.
namespace Application_Mapwright
{

using TMessageInserts = std::vector<Platform::CMessageArg>;

// The text of the id with its inserts; an id without a text gives "Error message not defined
// (message id=<id>)".
std::string F_formatMessage(std::uint32_t id, const TMessageInserts& inserts = {});

namespace MessageId
{
constexpr std::uint32_t comInitializationFailed = 0;
constexpr std::uint32_t commandLineSyntax = 3;
constexpr std::uint32_t inputOpenFailed = 4;
constexpr std::uint32_t inputHeaderFailed = 5;
constexpr std::uint32_t outputCreateFailed = 6;
constexpr std::uint32_t packetReadFailed = 7;
constexpr std::uint32_t packetCheckFailed = 8;
constexpr std::uint32_t channelMissing = 9;
constexpr std::uint32_t packetDefinitionMissing = 10;
constexpr std::uint32_t latitudeMissing = 11;
constexpr std::uint32_t namedFieldMissing = 12;
constexpr std::uint32_t fieldUnusable = 13;
constexpr std::uint32_t longitudeMissing = 14;
constexpr std::uint32_t altitudeMissing = 15;
constexpr std::uint32_t variableSizeChannel = 16;
constexpr std::uint32_t dateFieldMissing = 17;
constexpr std::uint32_t utcVersionUnsupported = 18;
constexpr std::uint32_t utcNotFound = 19;
constexpr std::uint32_t driverMissing = 20;
constexpr std::uint32_t outputLocked = 21;
constexpr std::uint32_t layerCreateFailed = 22;
constexpr std::uint32_t positionSdMissing = 23;
constexpr std::uint32_t positionCvMissing = 24;
constexpr std::uint32_t fromBeforeFirst = 25;
constexpr std::uint32_t fromAfterLast = 26;
constexpr std::uint32_t toBeforeFirst = 27;
constexpr std::uint32_t toAfterLast = 28;
constexpr std::uint32_t outputIsInput = 29;
constexpr std::uint32_t pointsSkipped = 30;
constexpr std::uint32_t pointWriteFailed = 31;
constexpr std::uint32_t fieldCreateFailed = 32;
constexpr std::uint32_t outputNotWritten = 33;
constexpr std::uint32_t exportStopped = 34;
constexpr std::uint32_t outputCloseFailed = 35;
constexpr std::uint32_t outputIsFolder = 36;
constexpr std::uint32_t staleTemporariesRemoved = 37;
constexpr std::uint32_t outputCommitFailed = 38;
// 60 to 63: the warnings on lost input data, in the order of Storage_Qdf::E_qdfLossWarning.
constexpr std::uint32_t windowEmpty = 39;
constexpr std::uint32_t formatRefused = 40;
constexpr std::uint32_t readBackFailed = 41;
constexpr std::uint32_t readBackDiffers = 42;
constexpr std::uint32_t readBackShort = 43;
constexpr std::uint32_t noRecord = 44;
constexpr std::uint32_t outputBusy = 45;
constexpr std::uint32_t outputNotReserved = 46;
constexpr std::uint32_t readBackOtherAttributes = 47;
constexpr std::uint32_t inputLosses = 60;
// 64 to 66: the warnings on the UTC packets passed over, in the order of
// Storage_Qdf_Common::E_utcLossWarning.
constexpr std::uint32_t utcLosses = 64;
constexpr std::uint32_t programName = 100;
} // namespace MessageId

} // namespace Application_Mapwright
