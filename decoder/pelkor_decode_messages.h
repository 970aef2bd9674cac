#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// The decoder's user-visible texts, addressed by number and formatted with the platform's insert
// syntax ("%1", "%1!d!", "%1!lu!", "%1!I64u!", "%2!02X!"). Every part of the decoder takes its
// messages from here.
namespace Application_PelkorDecode
{

// Levels of the messages sent to the run's notifier.
enum E_messageLevel : int
{
    E_info = 0,
    E_warning = 1,
    E_error = 2
};

using TMessageInserts = std::vector<Platform::CMessageArg>;

// The text of the id with its inserts filled. An id without a text gives "Error message not
// defined (message id=<id>)".
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts = {});

// The stored text of an id without its inserts filled; null when the id has none.
const char* F_findMessageText(uint32_t id);

// Ids of the texts that the shell, the raw-log reading and the QDF generation raise by name.
namespace MessageId
{
constexpr uint32_t comInitializationFailed = 0;
constexpr uint32_t commandLineSyntax = 7;
constexpr uint32_t commandLineUtcDate = 8;
constexpr uint32_t commandLineMissingFrames = 9;
constexpr uint32_t timeSynchronisationNotCollected = 14;
constexpr uint32_t inputFileMissing = 15;
constexpr uint32_t insGenerationNotDetected = 23;
constexpr uint32_t imuTelegramKindChanged = 29;
constexpr uint32_t configurationLogNotCreated = 76;
constexpr uint32_t reportNotSaved = 82;
constexpr uint32_t packetDateInconsistent = 84;
constexpr uint32_t packetDateAntiChronological = 85;
constexpr uint32_t packetDateDuplicated = 86;
constexpr uint32_t featureNotImplemented = 111;
constexpr uint32_t packetWriteFailed = 112;
constexpr uint32_t implausibleDecipheredValues = 120;
constexpr uint32_t insNotIdentified = 121;
constexpr uint32_t nothingWritten = 122;
constexpr uint32_t morePacketWritesFailed = 113;
constexpr uint32_t outputIsInput = 130;
constexpr uint32_t outputIsFolder = 131;
constexpr uint32_t staleTemporariesRemoved = 132;
constexpr uint32_t outputWriteFailed = 133;
constexpr uint32_t decodingStopped = 135;
constexpr uint32_t protectedWithoutDeciphering = 136;
constexpr uint32_t inputCutWhileRead = 137;
constexpr uint32_t imuDateDamaged = 138;
} // namespace MessageId

} // namespace Application_PelkorDecode
