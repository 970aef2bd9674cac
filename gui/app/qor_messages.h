/*
 * Holds, as compile-time constants, the wording of the application's questions, warnings and run
 * reports, together with the default spatial reference. The constants are inline, so the header
 * can go into many source files and still give one definition of each. Inserts are numbered by
 * position, so a reworded text must keep each number with its meaning. Texts without an insert can
 * be shown as they stand.
 */
#pragma once

// The texts the processing application shows; "%1" marks an insert.
namespace Application_CormalIns_Text
{
inline constexpr const char* c_stopProcessingFirst =
    "You must stop the processing before doing this operation";
inline constexpr const char* c_temporaryNameFailed = "Failed to create temporary file name";
// Takes the reason as %1, while the next text is complete in itself for a failure that gives no
// reason. The same pairing returns below for saving and loading the project, loading the
// parameters and loading the report.
inline constexpr const char* c_parametersSaveFailed = "Failed to save the parameters file: %1";
inline constexpr const char* c_parametersSaveFailedUnknown =
    "Failed to save the parameters file: unknown error";
// This is a question, so it needs a box that returns an answer; the price of a yes follows after
// the blank line.
inline constexpr const char* c_processFrozen =
    "The INS process seems to be freezed, do you want to terminate the process ?\n\nIf you terminate the "
    "process the process data may be corrupted.";
inline constexpr const char* c_cannotStartProcess = "An error has occurred (cannot start the process).";
inline constexpr const char* c_parametersNotValid =
    "The processing parameters are not valid. Please correct it to perform this action.";
inline constexpr const char* c_saveBeforeProcessing =
    "You must save your changes before starting the processing. Do you want to save the project?";
// The text names its buttons, so the box must offer Yes and No. Yes keeps the project's name and
// gives up the current result; No leads to a prompt for another project file. Other buttons would
// need another text.
inline constexpr const char* c_resultExistsSaveBeforeProcessing =
    "A result file already exists and the project must be saved before running the new processing. Do you "
    "want to overwrite the current result or do you want to start the processing with a new file "
    "name?\n\nClick on 'Yes' to overwrite the current result or click on 'No' to be prompted for a new "
    "project file name.";
inline constexpr const char* c_projectSaveFailed = "Failed to save the project: %1";
inline constexpr const char* c_projectSaveFailedUnknown = "Failed to save the project: unknown error";
inline constexpr const char* c_projectLoadFailed = "Failed to load the project: %1";
inline constexpr const char* c_mergeNewUnits =
    "This file contains new units, would you like to merge the content of this file with you preferences?";
inline constexpr const char* c_projectLoadFailedUnknown = "Failed to load the project: unknown error";
inline constexpr const char* c_parametersLoadFailed = "Error while loading the parameters file: %1\n\nPlease "
                                                      "check this file is a valid PelkorIns xml parameters "
                                                      "file.";
inline constexpr const char* c_parametersLoadFailedUnknown =
    "Error while loading the parameters file: unknown error.\n\nPlease check this file is a valid PelkorIns "
    "xml "
    "parameters file.";
inline constexpr const char* c_defaultSpatialReferenceName = "WGS84 / World mercator";
inline constexpr int c_proj4Syntax = 2;
// A PROJ definition: Mercator on the WGS84 ellipsoid, central meridian 0, scale 1 at the equator,
// no false easting or northing, metres. A point on the equator at longitude 1 degree gets x =
// 6378137 * pi / 180, about 111319 m, and y = 0. It is the ellipsoidal form, so its northings
// differ from those of the spherical Mercator used by web maps.
inline constexpr const char* c_defaultSpatialReference =
    "+proj=merc +lon_0=0 +k=1 +x_0=0 +y_0=0 +ellps=WGS84 +datum=WGS84 +units=m +no_defs";
// %1 is the whole command line, set on a line of its own so that the user can compare it with the
// configuration entry.
inline constexpr const char* c_qkvLaunchFailed = "Failed to launch the QKV. Please check the qkvMmi entry in "
                                                 "the application configuration file.\n\nCommand "
                                                 "line:\n%1";
inline constexpr const char* c_qkvReportLoadFailed = "Failed to load the report: %1";
inline constexpr const char* c_qkvReportLoadFailedUnknown = "Failed to load the report: unknown error";
// The framework's question before a modified project goes; %1 is its file (or its title).
inline constexpr const char* c_saveChanges = "Save changes to %1?";
// This text and the next give the same warning in two layouts, here in two paragraphs and there on
// one line. A change of wording belongs in both.
inline constexpr const char* c_missingUtc =
    "Missing UTC synchronization data in the file %1.\n\nThe use of this file may be hazardous.";
inline constexpr const char* c_missingUtcNote =
    "Missing UTC synchronization data in the file %1. The use of this file may be hazardous.";
inline constexpr const char* c_userGuideFailed =
    "Error while opening the user guide.\n\nPlease check that Adobe reader is installed on your workstation.";
// The support team's address, shown in the About box and used by the support request.
inline constexpr const char* c_supportAddress = "support@morvane.example";
// While the user's version check runs, and when one runs already.
inline constexpr const char* c_checkingVersion = "Checking for a new version at %1...";
inline constexpr const char* c_versionCheckRunning = "A check for a new version is running already.";
// Word for word the same as c_mergeNewUnits, so the two have to be reworded together.
inline constexpr const char* c_newUnitsMerge =
    "This file contains new units, would you like to merge the content of this file with you preferences?";
inline constexpr const char* c_imuDetectionFailedNew =
    "Failed to detect IMU settings from the data file (logging frequency, equipment type and reference "
    "frame). Check that the main datafile is not corrupted.\n\nThis operation cannot be completed.";
// Differs from the text for a new project in one point: a project being opened can name a data
// file that has gone, so the user is also told to check that it exists.
inline constexpr const char* c_imuDetectionFailedOpen =
    "Failed to detect IMU settings from the data file (logging frequency, equipment type and reference "
    "frame). Check that the main datafile is existing and not corrupted.\n\nThis operation cannot be "
    "completed.";
// Quotes the labels the user has to follow (Properties, Locate...), so it must change when they
// do.
inline constexpr const char* c_dataFileMissingAtOpening =
    "The data file %1 is missing: nothing of it can be shown or processed until it is back. Put it back, "
    "or give its new place in the file's properties (Properties, Locate...).";
inline constexpr const char* c_firmwareTooOld =
    "The IMU data have been acquired with a too old INS firmware version. It will not be possible to process "
    "it.";
// A warning about accuracy, not a refusal: unlike the firmware text above, it does not rule the
// processing out.
inline constexpr const char* c_durakTypesUndefined =
    "The type of equipment is DURAK but the gyro and accelerometer types are not defined, it could affect "
    "the "
    "accuracy of the processing.\r\n\r\nTo avoid this situation please create your project with the "
    "configuration file (.conf.xml) extracted from the raw RIZEVARCESSING data.";
inline constexpr const char* c_imuFrequencyNotDetected = "Failed to detect IMU frequency.";
// The insert is in the notation of the Windows FormatMessage function, where !d! makes it a
// decimal integer and a bare %1 is a string. A rate of 200 is meant to read "(200 Hz)".
inline constexpr const char* c_badImuFrequency =
    "Bad IMU frequency detected (%1!d! Hz), the data set may be corrupted.";

// The end of a run, as the output pane reports it.
inline constexpr const char* c_runSucceeded = "The processing ended successfully.";
// %1 is an exit code, which describes a run only when no signal ended it; c_runCrashed takes the
// signal number instead.
inline constexpr const char* c_runFailed = "The processing failed (exit code %1).";
// The wording for a run that SRunEnd::F_incomplete describes: the results stand. It points to "the
// warnings above", so it has to be appended after the engine's own warnings and in the same pane.
inline constexpr const char* c_runIncomplete =
    "The processing ended, but input data were lost on the way (damaged or cut input files): the result "
    "files hold what the rest gave. See the warnings above for what was lost.";
inline constexpr const char* c_runStopped = "The processing was stopped.";
inline constexpr const char* c_runCrashed = "The processing engine ended abnormally (signal %1).";
// A failed run whose initial position was to be found in the data, in a project without a sensor that
// gives positions; %1 the channel, %2 its data file.
inline constexpr const char* c_noPositionSensor =
    "The initial position is found automatically in the fixes of a GPS or a USBL, and the project has "
    "none: add one on the Processing parameters tab (Inertial aiding sensors), or give the initial "
    "position under Initial conditions.";
inline constexpr const char* c_positionChannelOffered = "The channel %1 of %2 holds positions.";
// The engine's message when it finds no initial position in the data.
inline constexpr const char* c_engineInitialPositionNotFound =
    "failed to automatically get the initial position";
// Holds only once the files set aside are back in place; c_resultRestoreFailed is the text for one
// that is not.
inline constexpr const char* c_previousResultsKept = "The previous result files are kept.";
// In this text and the next, %1 is the result file and %2 the reason.
inline constexpr const char* c_resultSetAsideFailed =
    "The previous result file %1 could not be set aside: %2";
inline constexpr const char* c_resultRestoreFailed = "The previous result file %1 could not be restored: %2";
// The inserts are the file, the destination and the reason, in that order. %1 stands twice, so
// both places must be filled: the end of the text tells the user that the project still refers to
// the old file.
inline constexpr const char* c_resultCopyFailed =
    "The result file %1 could not be copied to %2 (%3); the project keeps naming %1.";
} // namespace Application_CormalIns_Text
