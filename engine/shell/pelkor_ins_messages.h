#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <string>
#include <vector>

// The engine's user-visible texts: the catalogue (ids 0 to 53) and the program's string table
// (ids 100 and up), both formatted with the platform's insert syntax ("%1", "%1!d!", "%1!u!").
namespace Application_PelkorIns
{

// Levels of the messages sent to the job's notifier.
enum E_messageLevel : int
{
    E_info = 0,
    E_warning = 1,
    E_error = 2
};

using TMessageInserts = std::vector<Platform::CMessageArg>;

// The text of the id with its inserts filled, written to text and answered. An id without a text
// gives "Error message not defined (message id=<id>)".
std::string& F_formatMessage(std::string& text, uint32_t id, const TMessageInserts& inserts = {});
// The same, answered by value.
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts = {});

// The text of a filter-library status: "ok", "error", "bad parameter", "bad initialization",
// "unknown status" for any other value.
const char* F_getVornaStatusText(int32_t status);

// A number as a message shows it ("%g": 0.1, -1, 1e+308).
std::string F_numberText(double value);

// The stored text of an id without its inserts filled; null when the id has none.
const char* F_findMessageText(uint32_t id);

// Ids of the texts that the engine's shell and run raise.
namespace MessageId
{
constexpr uint32_t comInitializationFailed = 0;
constexpr uint32_t commandLineSyntax = 2;
constexpr uint32_t parameterFileLoadFailed = 3;
constexpr uint32_t parameterCheckFailed = 4;
constexpr uint32_t inputFileOpenFailed = 5;
constexpr uint32_t inputFileHeaderFailed = 6;
constexpr uint32_t utcSearchFailed = 7;
constexpr uint32_t utcOriginDiffers = 8;
constexpr uint32_t ephemerisReserved = 10;
constexpr uint32_t clockReserved = 11;
constexpr uint32_t vornaVersion = 12;
constexpr uint32_t unsupportedSensorClass = 22;
constexpr uint32_t imuSourceChosen = 23;
constexpr uint32_t sensorSourceChosen = 24;
constexpr uint32_t mountSourceChosen = 25;
constexpr uint32_t liveDataSourceChosen = 27;
constexpr uint32_t processingStarting = 28;
constexpr uint32_t processingCompleted = 29;
constexpr uint32_t processingAborted = 30;
constexpr uint32_t roverFileNotPrepared = 35;
constexpr uint32_t gnssTimeInconsistency = 40;
constexpr uint32_t outOfStraightnessEnabled = 53;
constexpr uint32_t programName = 100;
constexpr uint32_t loadingGnssFiles = 221;
constexpr uint32_t gnssFilesLoaded = 222;
constexpr uint32_t preparingRoverFile = 223;
constexpr uint32_t roverFileReady = 224;
constexpr uint32_t switchingBackwardData = 225;
constexpr uint32_t vornaIncompatible = 501;
constexpr uint32_t imuFrequencyUnsupported = 502;
constexpr uint32_t imuSourceMissing = 527;
constexpr uint32_t imuSourceIncompatible = 528;
constexpr uint32_t sensorClassUnsupported = 529;
constexpr uint32_t sensorSourceIncompatible = 530;
constexpr uint32_t sensorSourceMissing = 531;
constexpr uint32_t mountSourceMissing = 532;
constexpr uint32_t mountSourceIncompatible = 533;
constexpr uint32_t sourceShared = 534;
constexpr uint32_t imuFrequencyNotDetected = 535;
constexpr uint32_t imuFrequencyBad = 536;
// A read of an input that failed, with the file and what the system tells of it.
constexpr uint32_t dataAccessFailed = 538;
constexpr uint32_t vornaCovarianceFailed = 543;
constexpr uint32_t vornaStatesFailed = 544;
constexpr uint32_t temporaryNameFailed = 545;
constexpr uint32_t smoothingFileCreationFailed = 546;
constexpr uint32_t smoothingFileWriteFailed = 547;
constexpr uint32_t smoothingFileReadFailed = 548;
constexpr uint32_t vornaGeoidHeightFailed = 579;
constexpr uint32_t smoothingSlotCountsDiffer = 584;
constexpr uint32_t liveDataSourceMissing = 562;
constexpr uint32_t liveDataSourceIncompatible = 563;
constexpr uint32_t featureNotImplemented = 564;
constexpr uint32_t synchronizedOutputSourceIncompatible = 565;
constexpr uint32_t imuStartDateMissing = 581;
constexpr uint32_t imuEndDateMissing = 582;
constexpr uint32_t processingPeriodInconsistent = 583;
constexpr uint32_t vornaLibraryLoadFailed = 596;
constexpr uint32_t unknownFileIdentifier = 597;
constexpr uint32_t schemaUnknownError = 602;
constexpr uint32_t schemaError = 603;
constexpr uint32_t gnssEngineMissing = 608;
constexpr uint32_t noGnssEngineSensor = 617;
constexpr uint32_t noDefaultZuptStatus = 624;
constexpr uint32_t densityProfileLoaded = 629;
constexpr uint32_t densityProfileUnreadable = 640;
constexpr uint32_t utcOriginMissing = 641;
constexpr uint32_t transponderCodeTooLarge = 642;
constexpr uint32_t vornaApiVersionFailed = 643;
constexpr uint32_t densityProfileLoadFailed = 644;
constexpr uint32_t fineMisalignmentInvalid = 645;
constexpr uint32_t cogLeverArmInvalid = 646;
constexpr uint32_t heaveLeverArmInvalid = 647;
constexpr uint32_t waterModelRefused = 648;
constexpr uint32_t delayedHeaveEnds = 650;
constexpr uint32_t measurementCounts = 670;
constexpr uint32_t measurementsMostlyRejected = 671;
constexpr uint32_t navigationReset = 672;
constexpr uint32_t headingHypothesesUndecided = 705;
constexpr uint32_t outputWithoutInstants = 673;
constexpr uint32_t negativeInitialAccuracy = 674;
constexpr uint32_t negativeSensorSd = 675;
constexpr uint32_t negativeRecordSd = 676;
constexpr uint32_t gnssEngineSourceRefused = 677;
constexpr uint32_t mergeStatusFailed = 678;
constexpr uint32_t measurementsBeforeHistory = 695;
constexpr uint32_t measurementsUnweighed = 696;
constexpr uint32_t measurementsBehindStep = 697;
constexpr uint32_t measurementsAtPassEnd = 698;
constexpr uint32_t measurementsReplaced = 699;
constexpr uint32_t measurementsWithoutVerdict = 700;
constexpr uint32_t vornaInitParametersFailed = 585;
constexpr uint32_t sensorLimitExceeded = 519;
constexpr uint32_t sensorLeverArmFailed = 520;
constexpr uint32_t sensorMountingFailed = 521;
constexpr uint32_t sensorSpeedParametersFailed = 522;
constexpr uint32_t sensorBiasFailed = 523;
constexpr uint32_t sensorOpModeGetFailed = 550;
constexpr uint32_t sensorOpModeSetFailed = 551;
constexpr uint32_t sensorStatusFailed = 592;
constexpr uint32_t channelWriteFailed = 593;
constexpr uint32_t sensorMinimumSdGetFailed = 594;
constexpr uint32_t sensorMinimumSdSetFailed = 595;
constexpr uint32_t imuFileCutShort = 660;
constexpr uint32_t imuEndsBeforePeriod = 661;
constexpr uint32_t imuEndsBeforeInputs = 662;
constexpr uint32_t outputIsInput = 680;
constexpr uint32_t outputIsFolder = 681;
constexpr uint32_t staleTemporariesRemoved = 682;
constexpr uint32_t resultWriteFailed = 683;
constexpr uint32_t processingStopped = 684;
constexpr uint32_t staleResultKept = 685;
constexpr uint32_t outputRateNotPositive = 690;
constexpr uint32_t outputRateBeyondPeriod = 691;
constexpr uint32_t outputsInUse = 692;
constexpr uint32_t outputsNotReserved = 693;
constexpr uint32_t advancedParameterWithoutEffect = 694;
// The QDF library's four warnings on what the checked reading of an input file lost, from this id
// in the order of Storage_Qdf::E_qdfLossWarning.
constexpr uint32_t inputLosses = 710;
constexpr uint32_t outputStepTooLong = 714;
constexpr uint32_t gnssEpochsOutsidePeriod = 715;
constexpr uint32_t sensorWithoutData = 716;
constexpr uint32_t startHeadingTold = 717;
constexpr uint32_t headingChosenWithoutFixes = 718;
constexpr uint32_t inputValuesDamaged = 725;
constexpr uint32_t latePositionWidened = 726;
constexpr uint32_t passMostlyNotTaken = 727;
constexpr uint32_t passSaturated = 728;
constexpr uint32_t calibrationWithoutDvl = 729;
constexpr uint32_t calibrationNotMade = 732;
constexpr uint32_t navigationModeUnsupported = 730;
constexpr uint32_t inputDatedBeforeOrigin = 731;
constexpr uint32_t temporaryFolderUnusable = 740;
constexpr uint32_t transponderWithoutFix = 741;
constexpr uint32_t routineRebasings = 760;
constexpr uint32_t firstRecordDamaged = 761;
constexpr uint32_t startSpeedFromFixes = 762;
} // namespace MessageId

} // namespace Application_PelkorIns
