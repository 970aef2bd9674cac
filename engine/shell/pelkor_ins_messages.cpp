/*
 * Turns a message number and its inserts into the text shown to the user. A number is looked up
 * first in the constant table of this file, then, for the rule violations, in the catalogue of the
 * parameter model, and at last gets a text made from the number alone. Two small helpers turn a
 * floating-point value and a status of the filter library into words that can serve as inserts. No
 * function here keeps anything between calls; the table is fixed when the program is built.
 */
#include "engine/shell/pelkor_ins_messages.h"

#include "parameters/pelkor_ins_message_catalogue.h"

#include "console/message_catalogue.h"
#include "qdf/qdf_checked_channel_reader.h"

#include <cstdio>

namespace Application_PelkorIns
{
namespace
{

// The catalogue (0 to 53) and the string table (100 and up). The rule
// violation texts 9000 to 9069 belong to the parameter model's catalogue, which is shared.
constexpr Application::_S_messageText s_texts[] = {
    {0, "COM initialization failed."},
    {2, "Error : command line syntax is not valid!"},
    {3, "failed to load the parameter file."},
    {4, "the parameter check failed."},
    {5, "failed to open input file: %1."},
    {6, "failed to read header of input file %1."},
    {7, "failed to access data during utc synchro detection in file %1."},
    {8, "the utc synchronization information is different between file content and parameters for the file "
        "%1. The parameters value will be used."},
    {9, "missing utc synchronization data for the file %1. The utc time origin is fixed to today 00:00:00."},
    {10, "/ephemeris option reserved for future use."},
    {11, "/clock option reserved for future use."},
    {12, "processing using VORNA version %1."},
    {13, "the default equipment type is changed by the user to '%1.'"},
    {14, "the default system type is changed by the user to '%1.'"},
    {15, "the default vehicle type is changed by the user to '%1.'"},
    {16, "the default application type is changed by the user to '%1.'"},
    {17, "the default accelerometer type is changed by the user to '%1.'"},
    {18, "the default fog type is changed by the user to '%1.'"},
    {19, "the default saturation type is changed by the user to '%1.'"},
    {20, "the default alignment mode is changed by the user to '%1.'"},
    {22,
     "sensors of type '%1' are not supported. The aiding sensor '%2' will not be used during processing."},
    {23, "the source for IMU data has been automatically set to %1.%2."},
    {24, "the data source for sensor '%1' of type '%2' has been automatically set to %3.%4."},
    {25, "the source for gyro-stabilized platform data has been automatically set to %1.%2."},
    {26, "%1!d! missing IMU frame(s) detected at processing time = %2 s."},
    {27, "the source for live data has been automatically set to %1.%2."},
    {28, "starting processing (%1!u! Hz) at %2..."},
    {29, "processing completed in %1"},
    {30, "processing aborted after %1"},
    {33, "unable to start GNSS engine. Out of memory!"},
    {34, "not all base stations data were inserted."},
    {35, "unable to prepare rover file for processing"},
    {36, "DMI sensor used with system mode %1."},
    {39, "GNSS PVT calcultation error, %1."},
    {40, "time inconsistency between INS and GNSS files. Please check the files."},
    {41, "restarting insertion using RTCM version 2."},
    {42, "reference insertion failed : %1."},
    {43, "failed to automatically get the initial position."},
    {44, "not enough IMU data to start the processing."},
    {45, "more than %1!d! IMU frames are missing in the data file, the processing cannot continue."},
    {46, "GNSS command '%1' failed. Response of the engine '%2'"},
    {47, "Unable to read data from sensor '%1'. Please set the transponder code"},
    {49, "VORNA API version %1!d!."},
    {50, "%1: saturation detected"},
    {51, "%1: current saturations: %2"},
    {52, "%1: end of all saturations"},
    {53, "outOfStraightness option is enabled"},
    {100, "PelkorIns"},
    {200, "Navigation data for output '%1'"},
    {201, "User speed data for output '%1'"},
    {202, "Heave data for output '%1'"},
    {203, "    performing forward pass..."},
    {204, "    performing backward pass..."},
    {205, "    performing smoothing pass..."},
    {206, "    collecting heave data to output '%1'"},
    {207, "%1-sst"},
    {208, "Sensor status for sensor '%1'"},
    {209, "starting GNSS files merge"},
    {210, "GNSS files merge completed in %1."},
    {211, "GNSS files merge aborted after %1."},
    {212, "starting GNSS engine..."},
    {213, "GNSS engine started."},
    {214, "unable to start GNSS engine: %1"},
    {215, "stopping GNSS engine..."},
    {216, "GNSS engine stopped."},
    {218, "processing using GNSS engine version %1!d!.%2!d!.%3!d!"},
    {219, "initial position automatically set ( %1, %2, %3 m, sensor %4 )"},
    {220, "GNSS Close Coupling is disabled. Loose coupling used."},
    {221, "loading GNSS files..."},
    {222, "GNSS files loaded."},
    {223, "preparing rover file for processing"},
    {224, "rover file ready to process"},
    {225, "    switching backward data..."},
    {226, "%1-cal"},
    {228, "reference insertion canceled by the user"},
    {231, "RT Heave data for output '%1'"},
    {232, "    integrating real time heave to output '%1'."},
    {501, "the VORNA processing library is not compatible with this version of the software."},
    {502, "unsupported IMU frequency (%1!d! Hz). This application can only process IMU data sampled at 50 "
          "Hz, 100 Hz ou 200 Hz."},
    {503, "bad initial position."},
    {504, "the initial position is missing."},
    {505, "bad initial attitude."},
    {506, "bad initial speed."},
    {507, "bad initial speed standard deviation."},
    {508, "unsupported internal sensor frame (%1)."},
    {509, "failed to initialize VORNA (%1)."},
    {510, "bad smoothing time (should be positive or null and less than the period of the calls to the "
          "kalman filter."},
    {511, "failed to set VORNA rough misalignment (%1)."},
    {512, "failed to set VORNA fine misalignment (%1)."},
    {516, "failed to set VORNA cog lever arm (%1)."},
    {517,
     "heave calculation will not be performed for output %1. Heave can be monitored on 4 outputs maximum."},
    {518, "failed to set VORNA heave lever arm (%1)."},
    {519, "maximum number of sensor of type '%1' exceeded."},
    {520, "failed to set VORNA lever arm for sensor '%2' of type '%1' (%3)."},
    {521, "failed to set VORNA mounting location for sensor '%2' of type '%1' (%3)."},
    {522, "failed to set VORNA misalignment and scale factor for sensor '%2' of type '%1' (%3)."},
    {523, "failed to set VORNA bias for sensor '%2' of type '%1' (%3)."},
    {524, "failed to set VORNA current parameters (%1)."},
    {527, "failed to find a valid source for IMU data."},
    {528, "impossible to load IMU data using the channel '%1' of the file '%2'. The data structure may be "
          "not compatible."},
    {529, "failed to read data for the sensor '%1'. Sensors of class '%2' may not be supported."},
    {530, "the sensor '%1' of type '%2' is not compatible with the channel '%3' of the file '%4' or, the "
          "channel may not exists."},
    {531, "failed to find a valid data source for sensor '%1' of type '%2'."},
    {532, "failed to find a valid source for gyro-stabilized platform data."},
    {533, "failed to read for gyro-stabilized platform data using the channel '%1' of the file '%2'. The "
          "data structure may be not compatible."},
    {534, "data source %1.%2 is used by more than one sensor."},
    {535, "failed to detect IMU frequency."},
    {536, "bad IMU frequency detected (%1!d! Hz), the data set may be corrupted."},
    {537, "failed to retrieve working frequencies from VORNA (%1)."},
    {538, "data access failed: %1."},
    {539, "the processing period is too short."},
    {540, "failed to reverse VORNA algorithm from forward to backward (%1)."},
    {541, "failed to process IMU data using VORNA (%1)."},
    {542, "VORNA kalman filtering failed (%1)."},
    {543, "failed to get VORNA covariance matrix (%1)."},
    {544, "failed to get VORNA state vector (%1)."},
    {545, "failed to create a temporary file name."},
    {546, "failed to create smoothing data file: %1."},
    {547, "failed to store information into the smoothing data file: %1."},
    {548, "failed to read information from the smoothing data file: %1."},
    {549, "failed to smooth data using VORNA (%1)."},
    {550, "failed to get VORNA sensor operating mode (%1)."},
    {551, "failed to set VORNA sensor operating mode (%1)."},
    {558, "failed to get VORNA ZUPT mode (%1)."},
    {559, "failed to set VORNA ZUPT mode (%1)."},
    {560, "failed to get VORNA altitude mode (%1)."},
    {561, "failed to set VORNA altitude mode (%1)."},
    {562, "failed to find a valid source for live data."},
    {563, "failed to initialise the reader for live data using the channel '%1' of the file '%2'. The data "
          "structure may be not compatible."},
    {564, "feature not implemented: %1"},
    {565, "failed to initialise the reader for synchronized output using the channel '%1' of the file '%2'."},
    {566, "failed to prepare outputs. At least one output should be defined in the parameter file."},
    {567, "failed to create the navigation channel for output %1."},
    {568, "failed to create the user speed channel for output %1."},
    {569, "failed to create the heave channel for output %1."},
    {570, "failed to create the algorithm status channel."},
    {571, "failed to create the ZUPT fake sensors status channel."},
    {572, "failed to create the UTC synchronisation channel."},
    {573, "failed to open output file '%1'."},
    {574, "failed to get VORNA raw navigation states (%1)."},
    {575, "failed to get VORNA raw crossvariance states (%1)."},
    {576, "failed to get VORNA prepared data (%1)."},
    {577, "failed to get VORNA navigation result in fast mode (%1)."},
    {578, "failed to get VORNA navigation result (%1)."},
    {579, "failed to get VORNA geoid height (%1)."},
    {580, "failed to get VORNA crossvariance result (%1)."},
    {581, "failed to collect starting date from the IMU data, check the IMU input file consistency."},
    {582, "failed to collect ending date from the IMU data, check the IMU input file consistency."},
    {583,
     "the processing period is not consistent. The end time should be strictly greater than the begin time."},
    {584, "inconsistency of number of calls to the kalman filter between forward and backward stage. Please "
          "submit your data set to the Morvane support team."},
    {585, "failed to get VORNA init parameters (%1)."},
    {586, "failed to read VORNA algorithm status (%1)."},
    {587, "failed to get VORNA real-time heave result (%1)."},
    {588, "failed to get VORNA tessel heave result (%1)."},
    {591, "failed to create the channel for the aiding sensor %1."},
    {592, "failed to get VORNA sensor status (%1)."},
    {593, "failed to write packet to output channel %1."},
    {594, "failed to get VORNA sensor minimum sd (%1)."},
    {595, "failed to set VORNA sensor minimum sd (%1)."},
    {596, "failed to load the VORNA library '%1'."},
    {597, "the file identifier %1 specified on the command line is not defined into the parameters file."},
    {598, "failed to prepare packet definition for R&D output."},
    {599, "failed to write packet for R&D output in channel %1."},
    {600, "failed to post-initialize VORNA (%1)."},
    {601, "failed to set VORNA advanced parameter '%2' (%1)."},
    {602, "failed to validate the parameter file, unknown error. Please check the validity of the schema "
          "definition."},
    {603, "failed to validate the parameter file: %1"},
    {604, "failed to create the processed GNSS-PVT channel."},
    {605, "failed to retrieve sensor position."},
    {606, "failed to retrieve sensor altitude."},
    {607, "failed to retrieve sensor geoidal separation."},
    {608, "The GNSS engine is missing: %1"},
    {611, "failed to create SIGIL channels."},
    {612, "failed to load gnss rover file: '%1' "},
    {613, "failed to load gnss base station file: '%1' "},
    {617, "no gps sensor set to GNSS rizevarcessed data: GNSS engine disabled."},
    {618, "failed to get VORNA calibration mode (%1)."},
    {619, "failed to set VORNA calibration mode (%1)."},
    {623, "failed to get internal sensor data (%1)."},
    {624, "the equipment %1 has no default ZUPT mode for the system '%2': outside the ZUPT periods of the "
          "job, the run applies no ZUPT mode%3."},
    {626, "GNSS init command failed."},
    {628, "failed to create the real time heave channel for output %1."},
    {629, "    Water density profile %1 loaded in memory slot %2. (simulation time %3)"},
    {630, "failed to get VORNA navigation mode (%1)."},
    {631, "failed to set VORNA navigation mode (%1)."},
    {640, "failed to read the water density profile of the database '%1': %2."},
    {641,
     "missing utc synchronization data for the file %1. Give the utc origin of the file in the parameters."},
    {642, "the transponder code '%1' of the sensor '%2' is not a transponder number (0 to 65535)."},
    {643, "failed to get the VORNA API version (%1)."},
    {644, "failed to load the water density profile of the database '%1' into VORNA (%2)."},
    {645, "bad fine misalignment of the INS."},
    {646, "bad centre of gravity lever arm for the heave calculation."},
    {647, "bad heave lever arm for output %1."},
    {648, "failed to set the VORNA water model (%1)."},
    {649,
     "    %1!u! heave packets of output '%2' lie after the end of the delayed heave and keep their values."},
    {650,
     "    the delayed heave of output '%1' ends %2 s before its navigation (the filter knows the heave of "
     "an instant %2 s later): the smoothed file has no heave packet in the last %2 s."},
    {660, "the IMU file %1 is cut short: its IMU channel goes on beyond the end of the file (%2 bytes), so "
          "the IMU data after %3 s are lost and the processing ends there."},
    {661, "the IMU data of %1 end at %2 s, before the end of the processing period at %3 s: the last %4 s "
          "of the period are not processed."},
    {662, "the IMU data of %1 end at %2 s, before the data of %3 (channel %4), which go on to %5 s: their "
          "last %6 s are not processed."},
    {670, "    %1, %2: %3!u! measurements offered, %4!u! taken, %5!u! rejected, %6!u! not used."},
    {671, "%1, %2: the filter rejected %3!u! of %4!u! measurements from %5 to %6. The model of the sensor or "
          "of the IMU may be too optimistic: check %7."},
    {672,
     "%1: navigation reset (%2): the filter folds its corrections into its uncorrected inertial "
     "position, altitude, velocity, attitude and IMU biases, which leaves the corrected navigation where "
     "it was."},
    {673, "the output '%1' has no output rate and no synchronized output: it will hold no navigation "
          "packet."},
    {674, "bad initial conditions: the %1 (%2) cannot be negative."},
    {675, "bad standard deviation of the sensor '%1' of type '%2': the %3 (%4) cannot be negative."},
    {676, "the sensor '%1' of type '%2' gives a negative %3 standard deviation (%4 m) at %5: the measurement "
          "cannot be used."},
    {677,
     "the sensor '%1' of type '%2' takes its data from the GNSS engine, which this run does not give it."},
    {678, "failed to merge the forward and backward statuses of the sensor '%1' (%2)."},
    {680, "the output file %1 is the input file %2; nothing is written."},
    {681, "the output file %1 is a folder; nothing is written."},
    {682, "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {683, "failed to write the output file %1: %2."},
    {684, "the processing of %1 was stopped: its results were not written, the earlier ones are as they "
          "were."},
    {685, "the earlier result file %1, which this run did not write, could not be removed: it is not a "
          "result of this run."},
    {690, "the output '%1' has the output rate %2 s: the time between two of its navigation packets must be "
          "positive, 0.0000001 s at least."},
    {691,
     "the output '%1' has the output rate %2 s, longer than the processing period (%3 s): it would hold no "
     "navigation packet at that rate."},
    {692, "the output files of %1 are being written by another run%2: this run stops and writes nothing."},
    {693,
     "the output files of %1 cannot be reserved for this run (%2): another run on the same outputs would "
     "not be refused."},
    {694, "the advanced parameter %1 has no effect in this run: the filter does not estimate the %2 (their "
          "state group is off)."},
    {695,
     "    %1, %2: %3!u! of the measurements not used lay outside the filter's navigation history, which "
     "starts afresh with the pass and of which a navigation reset keeps only its own instant: the filter "
     "could not weigh them."},
    {696,
     "    %1, %2: %3!u! measurements, the first at %4, were offered after the pass's last Kalman cycle: the "
     "filter never weighed them."},
    {697, "    %1, %2: %3!u! measurements between %4 and %5 lay %6 the IMU step that read them and were not "
          "offered: %7."},
    {698,
     "    %1, %2: %3!u! measurements at %4, the instant that ends the pass, were not offered: each IMU step "
     "offers those of its own interval, which leaves that instant to a step after the last."},
    {699,
     "    %1, %2: %3!u! measurements, the first at %4, were replaced by a later one before a Kalman cycle "
     "weighed them: the filter holds one measurement of the sensor at a time."},
    {700,
     "    %1, %2: %3!u! measurements, the first at %4, had no verdict: the Kalman cycle that followed each "
     "reported no measurement of the sensor."},
    {705, "%1: the measurements of the alignment could not tell its heading hypotheses apart: the filter "
          "goes on with the heading of its gyrocompass, which no fix has confirmed."},
    {710, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutShort)},
    {711, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damaged)},
    {712, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damagedElsewhere)},
    {713, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutBeforeFirstPacket)},
    {714, "the output '%1' writes none of its navigation instants between %2 s and %3 s: the IMU records "
          "there follow each other %4 s apart, far more than the IMU period (a damaged date), and the "
          "navigation between them could only be made up."},
    {715, "no GNSS epoch of the rover file %1 (%2 to %3 UTC) falls in the processing period (%4 to %5 UTC, "
          "the IMU data of %6): the GNSS files belong to another mission or another day. Nothing is "
          "processed."},
    {716, "%1 gives no %2 in the processing period, from %3 s to %4 s: its channel %5 of the file %6 %7 "
          "(a file of another mission or another day?); the run goes on without it."},
    {717,
     "the heading hypotheses of the alignment ended %1 s into the data, its measurements having chosen "
     "a start heading of %2 deg (standard deviation %3 deg): the forward pass starts again from the start "
     "of the data with that heading, so that no part of it is navigated on a hypothesis."},
    {718,
     "the heading hypotheses of the alignment ended %1 s into the data with every horizontal fix refused "
     "by the job, none weighed: nothing told the heading they settled on, which the forward pass "
     "keeps. Check the sensors' operating modes and standard deviations, and the GNSS quality filter "
     "(QualFilter.GNSS1) against the fixes' quality%2."},
    {725,
     "the input file %1 holds %3 of its channel %2, from %4 s to %5 s, whose values no sensor gives (not "
     "a number, or beyond any such sensor's range: damaged values in sound packets): they are left out "
     "of the run%6."},
    {726, "the first position of the data comes %1 s after their start: the filter takes it at the start "
          "with a horizontal standard deviation of %2 m, the way the vehicle may have gone in between."},
    {727, "%1, %2: the filter rejected or left without a verdict %3!u! of the %4!u! measurements offered, "
          "from %5 to %6 (%7!u! rejected, %8!u! not used, %9!u! without a verdict): the pass's solution is "
          "not borne out by the sensor. Its start (position, heading) may be wrong, or the model of the "
          "sensor or of the IMU too optimistic: check %10."},
    {728, "%1: the filter's navigation was saturated (%2) in %3!u! Kalman cycles, from %4 to %5: the pass's "
          "solution left the limits of the filter's model there and is not borne out. Its start (position, "
          "heading) or the IMU data (a damaged value within the sensor's range) may be wrong."},
    {729,
     "the calibration period from %1 s to %2 s ('%3'): the filter calibrates the first bottom-track "
     "DVL, or else the odometer, of which the job has neither, and cannot calibrate %4. The period is left "
     "out: every sensor stays in the navigation with the installation its parameters give."},
    {730,
     "the navigation mode '%1' of the parameters is not one the navigation filter runs (None, Traveling, "
     "Firing, Firing on the move, Aero). Nothing is processed."},
    {731, "the input file %1 holds %3 of its channel %2 dated before the file's origin, from %4 s to %5 s, "
          "for which no processing time stands: left out of the run%6."},
    {732,
     "%1, %2: the calibration period from %3 s to %4 s ('%5') gave no estimate of the sensor's scale "
     "factor and misalignment (a 'fine' period waits for the filter's heading to be known within 0.1 deg; "
     "'coarse' and 'auto' for displacements longer than their own uncertainty): the sensor keeps the "
     "installation its parameters give, and was left out of the navigation while the period asked."},
    {740, "the folder of the run's working files %1 cannot hold them: %2. Set TMPDIR to a folder where "
          "files can be written."},
    {741, "the transponder code %1 of the %2 '%3' names no beacon of its channel %4 of the file %5: there is "
          "no fix of it to process. Check the code, or disable the sensor."},
    {760, "    %1: %2!u! navigation resets from %3 to %4 (routine re-basing: the uncorrected inertial %5 had "
          "drifted %6 from the corrected one): each time the filter folds its corrections into its "
          "uncorrected inertial position, altitude, velocity, attitude and IMU biases, which leaves the "
          "corrected navigation where it was."},
    {761, "the first record of the channel %2 of the input file %1, at %3 s, lies %4 from what the records "
          "that follow it give, far beyond its standard deviation of %5 (a damaged value within its "
          "sensor's range): it is left out of the run, which starts from those that follow."},
    {762,
     "initial speed automatically set ( north %1 m/s, east %2 m/s, standard deviation %3 m/s, sensor %4, "
     "fixes at %5 s and %6 s ): the vehicle was moving at the start."},
    {8000, "Invalid path"},
    {8001, "Wrong label"},
};
// A number used twice in the table stops the build here, since a lookup could give only one of its
// two texts. The check can run at build time because the table is constexpr, which also means that
// F_lossWarningText, used for 710 to 713, must stay constexpr. When a text is edited, its inserts
// go by number and not by place: 520 names the sensor with %2 and its type with %1, so a reworded
// sentence must keep each number with its meaning. A mark such as !d!, !u! or !I64u! also fixes
// the kind of value the caller has to pass.
static_assert(Application::F_hasDistinctIds(s_texts));

} // namespace

// Looks in the table of this file only, so a rule violation such as 9000 is not found here
// although F_formatMessage has a text for it. The text comes back raw, with its insert marks still
// in place: 573 gives "failed to open output file '%1'." and not the name of a file. Null stands
// for a number without an entry, for example 1 or 21, which the table skips, so a caller has to
// test the result before using it.
const char* F_findMessageText(uint32_t id)
{
    // The qualified name is needed: without it the call would have to be resolved among the
    // functions of this namespace, where the one of the same name takes the number alone.
    return Application::F_findMessageText(s_texts, id);
}

// Fills the caller's string and returns a reference to that same string, so the call can be used
// directly as an expression. The three sources are tried in a fixed order, and the first that
// knows the number ends the search. Whatever the string held before is replaced on every path,
// also for an unknown number, so nothing of an earlier message remains and the caller need not
// clear it. No error is reported for an unknown number; it shows only in the wording of the
// result.
std::string& F_formatMessage(std::string& text, uint32_t id, const TMessageInserts& inserts)
{
    // The table of this file comes first, so an entry added here with a number from 9000 to 9069
    // would hide the rule text of the same number in the shared catalogue. The static_assert would
    // not notice it, as it sees this table only. A stored text that is empty would still count as
    // found, because the test is on the pointer and not on the length.
    if (const char* stored = F_findMessageText(id))
    {
        // The inserts are put in place of their marks. For 28, "starting processing (%1!u! Hz) at
        // %2...", the inserts 200 and "10:00:00" give "starting processing (200 Hz) at
        // 10:00:00...". The leading blanks of texts such as 203 are part of the message and indent
        // it under the line before. The formatted text is complete before it is assigned, so the
        // old content of the string is still there while the formatting runs.
        text = Platform::F_formatMessage(stored, inserts);
        return text;
    }
    // Both ends belong to the range: 9000 and 9069 are asked of the parameter model, while 8999
    // and 9070 go straight to the undefined message. If that catalogue grows beyond 9069, this
    // limit has to grow with it, or the new rules would be shown as undefined although they have a
    // text.
    if (id >= 9000 && id <= 9069)
    {
        // The text is held in a string of its own for the whole block, so it stays valid through
        // the test and the formatting below. Unlike the lookup in the table, this one shows a
        // missing text by an empty string and not by a null pointer, hence the different test that
        // follows.
        const std::string rule = PelkorIns::CPelkorInsMessageCatalogue::F_getText(id);
        // Lying in the range does not prove that a rule has a text. For a number without one the
        // block is left and the undefined message is used, so the user sees the number and not a
        // blank line.
        if (!rule.empty())
        {
            // The rule texts go through the same formatting as those of the table, so their
            // inserts follow the same numbering and the caller passes them in the same way for
            // both sources.
            text = Platform::F_formatMessage(rule, inserts);
            return text;
        }
    }
    // Reached in two cases: the number is in neither range nor table, for example 1, or it is a
    // rule number whose text is empty. Only the number is passed on, so the inserts do not appear
    // in the result; a caller who finds values missing from a message should first check that its
    // number has an entry.
    text = Application::F_formatUndefinedMessage(id);
    return text;
}

// The form for callers that have no string to reuse. It adds no rule of its own: the order of the
// sources and the handling of unknown numbers are those of the form above, so a change made there
// holds for both.
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts)
{
    std::string text;
    // The call picks the other overload, because its first argument is a string, and gets back a
    // reference to the local one. As this function returns by value, the result is copied out
    // before the local string ends. Changing the return type to a reference would leave the caller
    // with a string that no longer exists.
    return F_formatMessage(text, id, inserts);
}

// Gives at most six significant digits and drops trailing zeros: 0.5 gives "0.5", 100.0 gives
// "100" and 48.8566123 gives "48.8566". Values from a million up, or below 0.0001, take the
// exponent form: 1234567 gives "1.23457e+06" and 0.00001 gives "1e-05". The text is therefore
// meant for reading; turning it back into a number can lose digits. The decimal sign follows the C
// locale in force, and a value that is not finite comes out as a word such as "inf" or "nan".
std::string F_numberText(double value)
{
    // Room to spare for this format: a sign, six digits with their point and an exponent of three
    // digits, as in "-1.23457e+308", take 13 characters and the closing null one more. A format
    // with more digits, or "%f", which writes large values out in full, would need this size
    // worked out again.
    char text[32];
    // The size passed is that of the whole array, closing null included. This works because text
    // is an array in this scope; for a pointer, sizeof would give the size of the pointer. The
    // return value is not needed, as the longest result fits.
    std::snprintf(text, sizeof text, "%g", value);
    // The return type makes a std::string from the characters up to the closing null, so the
    // caller gets its own copy and not a pointer to the local array.
    return text;
}

// The words are short enough to stand in the parentheses that many texts of the table end with:
// status 3 as the insert of 509 gives "failed to initialize VORNA (bad initialization).". Each
// result is a string literal, which lives as long as the program, so the caller may keep the
// pointer and must not free it.
const char* F_getVornaStatusText(int32_t status)
{
    // Each case returns at once, so none falls through to the next. A new status needs only its
    // own case here; until it has one, it is reported by the words of the default.
    switch (status)
    {
    case 0:
        return "ok";
    case 1:
        return "error";
    case 2:
        return "bad parameter";
    case 3:
        return "bad initialization";
    // Takes every other value, negative ones included, since the status is signed: both 4 and -1
    // give "unknown status". The function thus returns a text for any input and its result needs
    // no test for null, unlike that of F_findMessageText. The value itself is not part of the
    // words, so a caller that wants it in the message has to add it.
    default:
        return "unknown status";
    }
}

} // namespace Application_PelkorIns
