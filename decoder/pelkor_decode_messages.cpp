/*
 * Holds the decoder's message texts in one constant table and answers two requests on it: the raw
 * text of an id, or the text with its placeholders filled in. Both hand the table to the shared
 * catalogue functions of the Application namespace, which do the searching and formatting, so only
 * the wording and the ids belong here. The table is fixed at compile time and nothing changes it
 * while the program runs, so the two functions share no changing state and need no set-up or order
 * of calls. Callers know a message by its id alone, so an id must keep its meaning.
 */
#include "decoder/pelkor_decode_messages.h"

#include "console/message_catalogue.h"

namespace Application_PelkorDecode
{

namespace
{

// 111 and up: a step still to be built, the write failures of the QDF
// outputs, which are reported rather than lost, and the checks and commits of the outputs.
constexpr Application::_S_messageText s_texts[] = {
    {0, "COM initialization failed."},
    {3, "the /skip argument value is larger than the total size of the input file(s)."},
    {4, "the /stop argument value is larger than the total size of the input file(s)."},
    {5, "error while skipping the first part of the file, the skip value is greater than the file size."},
    {6, "byte skipping value is greater than the number of byte to stop at."},
    {7, "command line syntax is not valid."},
    {8, "command line syntax is not valid, wrong utc date."},
    {9, "command line syntax is not valid, wrong IMU missing frame count."},
    {10, "sorting input files..."},
    {11, "failed to sort the input file list."},
    {12, "failed to find the crypto method after scanning %1!lu! frames."},
    {13, "failed to open input file %1: %2."},
    {14, "failed to collect absolute time synchronization in the input file %1."},
    {15, "file %1 does not exist."},
    {16, "INS generation cannot be discriminated using this file. Please contact Morvane to get support."},
    {17, "error while collecting the total input file(s) size: %1."},
    {18, "error while skipping the first part of the file, process will be aborted."},
    {19, "failed to read data from the input file: %1."},
    {20, "bad frame read at byte offset %1!I64u!."},
    {21, "failed to synchronize again on the next valid frame."},
    {22, "next frame detected, %1!I64u! bytes skipped."},
    {23, "failed to detect the INS generation."},
    {24, "unsupported telegram id (%1!d!) at byte offset %2!I64u!."},
    {25, "unsupported telegram version (id=%1!d!, ver=%2!d!) at byte offset %3!I64u!."},
    {26, "checksum error at byte offset %1!I64u!."},
    {27, "bad telegram size (id=%1!d!, ver=%2!d!, size=%3!d!) at byte offset %4!I64u!."},
    {28, "bad telegram at byte offset %1!I64u!. Please contact Morvane to get support."},
    {29, "the IMU data should be encoded using the same telegram type and version into the whole file."},
    {30, "unsupported telegram at byte offset %1!I64u!."},
    {31, "invalid configuration parameters. Unsupported interrogation mode (%1!d!) for beacon %2!d!."},
    {32, "invalid configuration parameters. Two beacons share the same codes (beacon %1!d!)."},
    {33, "beacon ID %1!d!' affected to identifier %2!d!."},
    {34, "unsupported beacon type %1!d!."},
    {35, "unsupported usage %1!d!."},
    {36, "unsupported depth source %1!d!."},
    {37, "bad timestamp for USBL telegram at byte offset %1!I64u!."},
    {38, "failed to write UTC synchronization information."},
    {39, "the USBL navigation information is too old, it will be lost."},
    {40, "the USBL detection information is too old, it will be lost."},
    {41, "the USBL beacon position information is too old, it will be lost."},
    {42, "unsupported relay mode %1!d!."},
    {43, "the contents of the USBL beacon characteristics telegram is not valid, it will be skipped (byte "
         "offset %1!I64u!)."},
    {44, "the contents of the USBL svp telegram is not valid, it will be skipped (byte offset %1!I64u!)."},
    {45, "the content of the HALDOR svp interface telegram is not valid, it will be skipped (byte offset "
         "%1!I64u!)."},
    {46, "the content of the HALDOR beacon configuration telegram is not valid, it will be skipped (byte "
         "offset %1!I64u!)."},
    {47, "bad timestamp for HALDOR telegram at byte offset %1!I64u!."},
    {48, "bad UTC timestamp for HALDOR telegram at byte offset %1!I64u!."},
    {49, "invalid configuration parameters. Unsupported interrogation mode (%1!d!) for haldor acoustic "
         "channel %2!d!."},
    {50, "bad size for the INS configuration telegram at byte offset %1!I64u!."},
    {51, "unsupported INS configuration telegram field ID (%1!d!) at byte offset %2!I64u!."},
    {52, "unsupported event id for event marker (id = %1!d!), the event will be skipped."},
    {53, "this file version is not supported, please upgrade the firmware of your INS (UTC telegram version "
         "0x10)."},
    {54, "unsuported beacon ID in USBL telegram (%1!d!). Data will be assigned to Beacon 0."},
    {55, "unsupported value for the auto-tracking field (%1!d!)."},
    {56, "unsupported value for the verbose mode field (%1!d!)."},
    {57, "unsupported value for the synchro mode field (%1!d!)."},
    {58, "unsupported value for the direct cycle use mode field (%1!d!)."},
    {59, "unsupported value for the HALDOR interrogation mode field (%1!d!)."},
    {60, "unsupported tide compensation method (%1!d!)."},
    {61, "the content of the HALDOR tide prediction telegram is not valid, it will be skipped (byte offset "
         "%1!I64u!)."},
    {62, "the HALDOR is not the sender of the direct range (sender id: %1!d!, receiver id: %2!d!), the "
         "telegram will be skipped (byte offset %3!I64u!)."},
    {63,
     "bad HALDOR acoustic channel identifier (%1!d!), the telegram will be skipped (byte offset %2!I64u!)."},
    {64, "unsupported INS telegram (id: %1!d!, version: 0x%2!02X!), the process cannot continue. Please "
         "contact Morvane to get an updated version of this application."},
    {65, "unsupported INS telegram (id: unknown, version: unknown), the process cannot continue. Please "
         "contact Morvane to get an updated version of this application."},
    {66, "no deciphering key detected in this RIZEVARCESSING file after scanning %1!I64u! IMU telegrams. "
         "Check this file is an encrypted file."},
    {67, "the telegram HALDOR svp pressure version 1 is not supported, the data is skipped."},
    {68, "the telegram HALDOR svp pressure version 2 is not supported, the data is skipped."},
    {69, "unsuported DVL ID in log BT or log WT telegram (%1!d!). Data will be assigned to sensor #1."},
    {70, "error while creating a temporary file name."},
    {71, "error while opening a temporary file: %1."},
    {72, "error while writing to a temporary file: %1."},
    {73, "error while deleting a temporary file: %1."},
    {74, "error while reading to a temporary file: %1."},
    {75, "error while swapping of temporary file: %1."},
    {76,
     "initialization of the configuration document failed (%1), configuration data will not be available."},
    {77, "failed to store the current configuration (%1), configuration data could be partial."},
    {78, "failed to save the configuration file (%1), configuration data will not be available."},
    {79, "an error occurs during the initialization of the USBL data file, USBL data will not be available."},
    {80,
     "an error occurs during the initialization of the HALDOR data file, HALDOR data will not be available."},
    {81, "an error occurs during the initialization of the INS data file, INS data will not be available."},
    {82, "failed to save the report file %1."},
    {83, "%1!u! telegram ignored because of missing beacon configuration."},
    {84, "inconsistent telegram date in channel %1, the packet will be skipped."},
    {85, "anti-chronological telegram date in channel %1, the packet will be skipped."},
    {86, "duplicated telegram date in channel %1, the packet will be skipped."},
    {87, "century is missing in the UTC date, assuming 21th."},
    {88,
     "suspicious UTC data will not be used for clock drift compensation (simulation time %1, utc time %2)."},
    {89, "the date is absent from UTC synchronization data. Assuming start of recording "
         "%3!02d!/%2!02d!/%1!04d!."},
    {90, "no UTC date and time has been found in the previous data segment. Assuming start of recording "
         "%3!02d!/%2!02d!/%1!04d! at midnight."},
    {91, "repeated IMU telegram (same time, same frame counter) at byte offset %1!I64u!. The telegram will "
         "be skipped."},
    {92, "incoherent IMU timestamp at byte offset %1!I64u!. A new output file will be produced."},
    {93, "more than %1!d! consecutives IMU frames are missing at byte offset %2!I64u!. A new output file "
         "will be produced."},
    {94, "cannot find required information (equipment type, IMU frequency or INS generation) after scanning "
         "%1!lu! frames."},
    {95, "this data segment is too short to retrieve the whole configuration information of the INS device."},
    {96, "this data segment does not contain any configuration data, you will have to provide an external "
         "configuration file manually."},
    {97, "bad frame timestamping, the frame will be skipped (%1). Byte offset %2!I64u!"},
    {98, "IMU data frequency is %1!u! Hz."},
    {100, "this IMU data frequency is not supported by this tool."},
    {101, "this IMU data frequency is not supported by this tool."},
    {102, "failed to assign a beacon id for the LBL transponder code '%1'."},
    {103, "the LBL beacon id %1!d! is assigned to the transponder code '%2'."},
    {104, "missing key block telegram at byte offset %1!I64u!, cannot decipher the IMU data."},
    {105, "the drift of the INS clock will be compensated using the UTC synchronization data."},
    {106, "the drift of the INS clock will not be compensated."},
    {107, "INS synchronization method is '%1'."},
    {108, "failed to create the output file %1: %2."},
    {109, "failed to initialize the header of the output file %1."},
    {110, "failed to write the header of the output file %1."},
    {111, "feature not implemented: %1"},
    {112, "failed to write packet to output channel %1."},
    {113, "%1!u! more packets could not be written to output channel %2."},
    {115, "%1!I64u! protected IMU telegrams could not be deciphered and were left out."},
    {116, "no cipher key is set (the value cipherKey of section ins of the decoder's settings): the "
          "protected IMU telegrams cannot be deciphered."},
    {117, "the input file %1 is empty: it holds no telegram."},
    {118, "the input ends inside a frame at byte offset %1!I64u!: its last %2!I64u! bytes are lost."},
    {119, "%1!I64u! input bytes were passed over without being decoded, in %2!u! span(s)."},
    {120, "the IMU telegrams deciphered with the cipher key of the decoder's settings hold values that no "
          "IMU measures (%1!u! of the first %2!u! telegrams of the run at byte offset %3!I64u!, a sensor "
          "value of %4 among them): the key is not the one the log was enciphered with. Nothing is "
          "written."},
    {121, "no data of the INS was decoded: its IMU telegrams were never identified; the output files of %1 "
          "were not written."},
    {122, "the decoding wrote no data file: the output files of %1 were not written, the earlier ones are "
          "kept."},
    {130, "the output file %1 is the input file %2; nothing is written."},
    {131, "the output file %1 is a folder; nothing is written."},
    {132, "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {133, "failed to write the output file %1: %2."},
    {134, "the cipher key of the decoder's settings (the value cipherKey of section ins) is not 32 "
          "hexadecimal digits: the protected IMU telegrams cannot be deciphered."},
    {135, "the decoding was stopped: the output files of %1 were not written."},
    {136, "the IMU telegrams of this log are protected and deciphering is off (/decipher no): they cannot "
          "be decoded."},
    {137, "the input file %1 was cut while it was read: it held %2!I64u! bytes when it was opened, "
          "%3!I64u! could be read."},
    {138, "the IMU telegram at byte offset %1!I64u! was left out: its date breaks the time line of the "
          "telegrams on both sides of it (a damaged date)."},
};
// The table is constexpr, so this check runs in the compiler and a repeated id stops the build
// instead of leaving two texts to compete for one number. Only the ids have to differ: 100 and 101
// carry the same text. Gaps are allowed, as between 98 and 100 or 122 and 130, so an id is not an
// index into the array: the entry for id 3 is the second one, at index 1. Id 0 is a real message
// and cannot stand for "no message". Placeholders are not compared with what callers pass, so a
// changed text needs its callers checked too.
static_assert(Application::F_hasDistinctIds(s_texts));

} // namespace

// Gives the text as it stands in the table, placeholders included: id 26 gives "checksum error at
// byte offset %1!I64u!." with the marker still in it. It suits a caller that needs the wording
// itself or wants to know about an id; a text meant for the user goes through F_formatMessage,
// which takes the values as well. The result is a plain pointer rather than a string of the
// caller's own, so it must not be freed or written through. What comes back for an id that is not
// in the table is decided by the catalogue function, not here.
const char* F_findMessageText(uint32_t id)
{
    // The function called has the same name but lives in Application and takes the table as an
    // extra first argument; this one only binds the decoder's table to it. The table has internal
    // linkage through the unnamed namespace, so code in other source files reaches the texts
    // through these two functions and cannot name the array. No entry count is passed or kept
    // beside the array, so a new message needs just its line in the table, with an unused id, and
    // no other change here.
    return Application::F_findMessageText(s_texts, id);
}

// Inserts are matched by number, not by where they appear in the text. Message 89 prints
// "%3!02d!/%2!02d!/%1!04d!", so the inserts 2021, 3, 9, given as year, month, day, come out as
// "09/03/2021". The part between exclamation marks is a printf format: d is a signed number, I64u
// an unsigned 64-bit one, and 02X two hexadecimal digits, so version 16 in message 64 reads 0x10.
// A bare %1, as in message 15, stands for a text. Whoever reorders or adds placeholders must
// change the order of the inserts at each place that reports the message.
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts)
{
    // Uses the same table as F_findMessageText, so the raw and the filled-in wording of an id
    // cannot drift apart. The inserts go through untouched: neither their number nor their kind is
    // looked at here, and the text of the entry decides how many are wanted. Message 119 wants
    // two, and with 300 and 2 it reads "300 input bytes were passed over without being decoded, in
    // 2 span(s)."; message 21 wants none. The result is a string of the caller's own, which stays
    // valid however long it is kept and whatever is formatted next.
    return Application::F_formatMessage(s_texts, id, inserts);
}

} // namespace Application_PelkorDecode
