#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// Tabulon's user-visible texts: the catalogue (ids 0 to 28) and the program's string table (ids 100
// and up), formatted with the platform's insert syntax ("%1", "%1!u!", "%1!I64u!").
namespace Application_Tabulon
{

enum E_messageLevel : int
{
    E_info = 0,
    E_warning = 1,
    E_error = 2
};

using TMessageInserts = std::vector<Platform::CMessageArg>;

// The text of the id with its inserts filled; an id without a text gives "Error message not defined
// (message id=<id>)".
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts = {});

namespace MessageId
{
constexpr uint32_t comInitializationFailed = 0;
constexpr uint32_t commandLineSyntax = 3;
constexpr uint32_t inputOpenFailed = 4;
constexpr uint32_t tagLineMismatch = 5;
constexpr uint32_t definitionLoadFailed = 6;
constexpr uint32_t unsupportedPacketDef = 7;
constexpr uint32_t recordDefinitionMissing = 8;
constexpr uint32_t channelMissing = 9;
constexpr uint32_t channelNotFixedSize = 10;
constexpr uint32_t firstFieldNotDate = 11;
constexpr uint32_t arrayFieldNotSupported = 12;
constexpr uint32_t fieldMissing = 13;
constexpr uint32_t badConstant = 14;
constexpr uint32_t notAVariableField = 15;
constexpr uint32_t undefinedVariable = 16;
constexpr uint32_t antiChronological = 17;
constexpr uint32_t processCompleted = 18;
constexpr uint32_t utcChannelMissing = 19;
constexpr uint32_t utcInitFailed = 20;
constexpr uint32_t utcWriteFailed = 21;
constexpr uint32_t definitionInvalid = 22;
constexpr uint32_t definitionInvalidUnknown = 23;
constexpr uint32_t outputCreateFailed = 24;
constexpr uint32_t packetDefInitFailed = 25;
constexpr uint32_t channelCreateFailed = 26;
constexpr uint32_t headerWriteFailed = 27;
constexpr uint32_t outputIsInput = 28;
constexpr uint32_t lineRejected = 40;
constexpr uint32_t moreLinesRejected = 41;
constexpr uint32_t nothingImported = 42;
constexpr uint32_t inputReadFailed = 43;
constexpr uint32_t inputCut = 47;
constexpr uint32_t outputIsFolder = 30;
constexpr uint32_t staleTemporariesRemoved = 31;
constexpr uint32_t outputWriteFailed = 32;
constexpr uint32_t importStopped = 33;
constexpr uint32_t processStopped = 34;
constexpr uint32_t programName = 100;
constexpr uint32_t unknownError = 110;
} // namespace MessageId

} // namespace Application_Tabulon
