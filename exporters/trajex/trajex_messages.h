#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// Trajex's user-visible texts, formatted with the platform's insert syntax.
namespace Application_Trajex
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
constexpr std::uint32_t accuracyCreateFailed = 7;
constexpr std::uint32_t outputWriteFailed = 8;
constexpr std::uint32_t packetReadFailed = 9;
constexpr std::uint32_t packetCheckFailed = 10;
constexpr std::uint32_t channelMissing = 11;
constexpr std::uint32_t packetDefinitionMissing = 12;
constexpr std::uint32_t fieldUnusable = 13;
constexpr std::uint32_t latitudeMissing = 14;
constexpr std::uint32_t longitudeMissing = 15;
constexpr std::uint32_t heightMissing = 16;
constexpr std::uint32_t positionSdMissing = 17;
constexpr std::uint32_t headingMissing = 18;
constexpr std::uint32_t rollMissing = 19;
constexpr std::uint32_t pitchMissing = 20;
constexpr std::uint32_t speedNorthMissing = 21;
constexpr std::uint32_t speedEastMissing = 22;
constexpr std::uint32_t speedUpMissing = 23;
constexpr std::uint32_t dateFieldMissing = 24;
constexpr std::uint32_t attitudeSdMissing = 25;
constexpr std::uint32_t speedSdMissing = 26;
constexpr std::uint32_t variableSizeChannel = 27;
constexpr std::uint32_t utcVersionUnsupported = 28;
constexpr std::uint32_t utcNotFound = 29;
constexpr std::uint32_t utcDateMissing = 30;
constexpr std::uint32_t fromBeforeFirst = 31;
constexpr std::uint32_t fromAfterLast = 32;
constexpr std::uint32_t toBeforeFirst = 33;
constexpr std::uint32_t toAfterLast = 34;
constexpr std::uint32_t outputIsInput = 35;
constexpr std::uint32_t positionsSkipped = 36;
constexpr std::uint32_t outputNotWritten = 37;
constexpr std::uint32_t exportStopped = 38;
constexpr std::uint32_t outputIsFolder = 39;
constexpr std::uint32_t staleTemporariesRemoved = 40;
// 60 to 63: the warnings on lost input data, in the order of Storage_Qdf::E_qdfLossWarning.
constexpr std::uint32_t windowEmpty = 41;
constexpr std::uint32_t noRecord = 42;
constexpr std::uint32_t outputBusy = 43;
constexpr std::uint32_t outputNotReserved = 44;
constexpr std::uint32_t inputLosses = 60;
// 64 to 66: the warnings on the UTC packets passed over, in the order of
// Storage_Qdf_Common::E_utcLossWarning.
constexpr std::uint32_t utcLosses = 64;
constexpr std::uint32_t programName = 100;
} // namespace MessageId

} // namespace Application_Trajex
