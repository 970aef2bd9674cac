#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// Dopplin's user-visible texts: the catalogue (ids 0 to 13) and the program's string table (ids 100
// and up), both formatted with the platform's insert syntax ("%1", "%1!d!", "%1!I64u!").
namespace Application_Dopplin
{

// Levels of the messages sent to the job's notifier.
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

namespace MessageId
{
constexpr uint32_t comInitializationFailed = 0;
constexpr uint32_t commandLineSyntax = 2;
constexpr uint32_t inputOpenFailed = 3;
constexpr uint32_t outputOpenFailed = 4;
constexpr uint32_t headerWriteFailed = 5;
constexpr uint32_t headerInitFailed = 6;
constexpr uint32_t antiChronological = 7;
constexpr uint32_t unrecognizedFrame = 8;
constexpr uint32_t badFrame = 9;
constexpr uint32_t waterTrackWriteFailed = 10;
constexpr uint32_t bottomTrackWriteFailed = 11;
constexpr uint32_t noVelocitySentence = 12;
constexpr uint32_t noSentenceFound = 13;
constexpr uint32_t programName = 100;
constexpr uint32_t processCompleted = 115;
constexpr uint32_t bottomTrackCount = 121;
constexpr uint32_t waterTrackCount = 122;
constexpr uint32_t processCanceled = 124;
constexpr uint32_t processAborted = 125;
constexpr uint32_t outputIsInput = 126;
constexpr uint32_t healthLinesSkipped = 140;
constexpr uint32_t nothingImported = 141;
constexpr uint32_t moreLinesRejected = 142;
constexpr uint32_t unknownSentencesPassedOver = 143;
constexpr uint32_t inputCutShort = 144;
constexpr uint32_t lastBottomTrackIncomplete = 145;
constexpr uint32_t inputReadFailed = 146;
constexpr uint32_t inputCut = 149;
constexpr uint32_t outputIsFolder = 130;
constexpr uint32_t staleTemporariesRemoved = 131;
constexpr uint32_t outputWriteFailed = 132;
constexpr uint32_t importStopped = 133;
} // namespace MessageId

} // namespace Application_Dopplin
