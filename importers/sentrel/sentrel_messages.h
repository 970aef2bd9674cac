#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// The texts of the NMEA importer, formatted with the platform's insert syntax.
namespace Application_Sentrel
{

enum E_messageLevel : int
{
    E_info = 0,
    E_warning = 1,
    E_error = 2
};

using TMessageInserts = std::vector<Platform::CMessageArg>;

namespace MessageId
{
constexpr uint32_t commandLineSyntax = 103;
constexpr uint32_t inputOpenFailed = 110;
constexpr uint32_t outputOpenFailed = 112;
constexpr uint32_t comInitializationFailed = 114;
constexpr uint32_t processComplete = 115;
constexpr uint32_t beaconPackets = 116;
constexpr uint32_t antiChronological = 117;
constexpr uint32_t headerInitializationFailed = 118;
constexpr uint32_t headerWriteFailed = 119;
constexpr uint32_t noSupportedSentence = 120;
constexpr uint32_t outputWriteFailed = 121;
constexpr uint32_t inputReadFailed = 122;
constexpr uint32_t outputIsInput = 123;
constexpr uint32_t startFailed = 124;
constexpr uint32_t processStopped = 125;
constexpr uint32_t unexpectedError = 126;
constexpr uint32_t lineRejected = 140;
constexpr uint32_t moreLinesRejected = 141;
constexpr uint32_t unrecognisedSentences = 142;
constexpr uint32_t nothingImported = 143;
constexpr uint32_t voidFixesPassedOver = 144;
constexpr uint32_t courseOrSpeedNotGiven = 145;
constexpr uint32_t binaryBeforeSentences = 146;
constexpr uint32_t sentencesNotScanned = 147;
constexpr uint32_t inputCut = 148;
constexpr uint32_t outputIsFolder = 130;
constexpr uint32_t staleTemporariesRemoved = 131;
constexpr uint32_t importStopped = 132;
} // namespace MessageId

// The text of the id with its inserts; an id without a text gives
// "Error message not defined (message id=<id>)".
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts = {});

} // namespace Application_Sentrel
