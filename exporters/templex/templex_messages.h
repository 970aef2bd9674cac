#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// The template exporter's catalogue of messages, formatted with the platform's insert syntax.
namespace Application_Templex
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
constexpr uint32_t unknownFileOfDataSource = 4;
constexpr uint32_t outputIsInput = 5;
constexpr uint32_t duplicatedFileIdentifier = 6;
constexpr uint32_t invalidUtcOrigin = 7;
constexpr uint32_t invalidFileIdentifier = 8;
constexpr uint32_t invalidChannelLabel = 9;
constexpr uint32_t invalidTimeOffset = 10;
constexpr uint32_t invalidDataSourceIdentifier = 11;
constexpr uint32_t duplicatedDataSource = 12;
constexpr uint32_t mainReserved = 13;
constexpr uint32_t unknownOffsetFile = 14;
constexpr uint32_t unknownOriginFile = 15;
constexpr uint32_t parameterUndefined = 16;
constexpr uint32_t openFailed = 17;
constexpr uint32_t headerFailed = 18;
constexpr uint32_t utcSearchFailed = 19;
constexpr uint32_t utcOriginDiffers = 20;
constexpr uint32_t utcOriginMissing = 21;
constexpr uint32_t channelMissing = 22;
constexpr uint32_t channelNotFixed = 23;
constexpr uint32_t firstFieldNotDate = 24;
constexpr uint32_t sourceFieldInvalid = 25;
constexpr uint32_t coordinateFieldInvalid = 26;
constexpr uint32_t filterFieldInvalid = 27;
constexpr uint32_t parameterTypeUnsupported = 28;
constexpr uint32_t parameterValueUnreadable = 29;
constexpr uint32_t parameterUnused = 30;
constexpr uint32_t templateLoadFailed = 31;
constexpr uint32_t templateLoadUnknown = 32;
constexpr uint32_t templateRecordCount = 33;
constexpr uint32_t templateInvalid = 34;
constexpr uint32_t templateValidationUnknown = 35;
constexpr uint32_t spatialReferenceInvalid = 36;
constexpr uint32_t transformationNotCreated = 37;
constexpr uint32_t transformationFailed = 38;
constexpr uint32_t filterFailed = 39;
constexpr uint32_t outputNotCreated = 40;
constexpr uint32_t exportFailed = 41;
constexpr uint32_t exportStopped = 42;
constexpr uint32_t windowEmpty = 43;
constexpr uint32_t noRecord = 44;
constexpr uint32_t recordsSkipped = 45;
// 60 to 63: the warnings on lost input data, in the order of Storage_Qdf::E_qdfLossWarning.
constexpr uint32_t inputLosses = 60;
// 64 to 66: the warnings on the UTC packets passed over, in the order of
// Storage_Qdf_Common::E_utcLossWarning.
constexpr uint32_t utcLosses = 64;
constexpr uint32_t outputIsFolder = 50;
constexpr uint32_t staleTemporariesRemoved = 51;
} // namespace MessageId

} // namespace Application_Templex
