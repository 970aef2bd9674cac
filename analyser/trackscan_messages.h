#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// The analyser's catalogue of messages, formatted with the platform's insert syntax.
namespace Application_Trackscan
{

enum E_messageLevel : int
{
    E_info = 0,
    E_warning = 1,
    E_error = 2
};

using TMessageInserts = std::vector<Platform::CMessageArg>;

// The text of the id with its inserts; an id without a text gives "Error message not defined
// (message id=<id>)".
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts = {});

namespace MessageId
{
constexpr uint32_t commandLineSyntax = 3;
constexpr uint32_t outputIsInput = 5;
constexpr uint32_t unknownOffsetFile = 14;
constexpr uint32_t unknownOriginFile = 15;
constexpr uint32_t openFailed = 17;
constexpr uint32_t templateNotFound = 18;
constexpr uint32_t headerFailed = 19;
constexpr uint32_t utcSearchFailed = 20;
constexpr uint32_t utcOriginDiffers = 21;
constexpr uint32_t utcOriginMissing = 22;
constexpr uint32_t channelMissing = 23;
constexpr uint32_t channelNotFixed = 24;
constexpr uint32_t firstFieldNotDate = 25;
constexpr uint32_t fieldInvalid = 26;
constexpr uint32_t outputNotCreated = 41;
constexpr uint32_t noNavigation = 42;
constexpr uint32_t reportIncomplete = 43;
constexpr uint32_t outputWriteFailed = 44;
constexpr uint32_t analysisStopped = 45;
constexpr uint32_t windowEmpty = 46;
constexpr uint32_t imuUnmeasurable = 47;
// 60 to 63: the warnings on lost input data, in the order of Storage_Qdf::E_qdfLossWarning.
constexpr uint32_t inputLosses = 60;
// 64 to 66: the warnings on the UTC packets passed over, in the order of
// Storage_Qdf_Common::E_utcLossWarning.
constexpr uint32_t utcLosses = 64;
constexpr uint32_t outputIsFolder = 50;
constexpr uint32_t staleTemporariesRemoved = 51;
} // namespace MessageId

} // namespace Application_Trackscan
