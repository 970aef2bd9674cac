/*
 * Keeps the export's user-visible texts in one compile-time table and turns an id with its inserts
 * into a finished message. F_formatMessage hands the table to the shared formatter, which does the
 * lookup and the substitution, so nothing here holds state or depends on call order. The worker
 * thread reaches these texts through its P_send, with ids named in the MessageId namespace. A
 * text's insert numbers and the argument lists at the call sites form a contract that the table
 * itself does not check.
 */
#include "exporters/trajex/trajex_messages.h"

#include "console/message_catalogue.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_utc_origin.h"

namespace Application_Trajex
{

namespace
{

// Each id must match its constant in MessageId, since callers know a text only by that number. %1
// and %2 take the caller's inserts by position, and a suffix such as !u! or !I64u! gives the
// number format: for id 11, the insert "NAV" gives "cannot find the channel NAV in the input
// file.". In id 43 the second insert follows "run" directly, so it has to bring its own leading
// space. Ids 60 to 63 and 64 to 66 must stay contiguous and in enum order, because callers pass
// only the first id of each group.
constexpr Application::_S_messageText s_texts[] = {
    {0, "COM initialization failed."},
    {3, "command line syntax is not valid."},
    {4, "failed to open input file %1: %2."},
    {5, "failed to read header data of the file %1."},
    {6, "failed to create the output file %1: %2."},
    {7, "failed to create the output accuracy file %1: %2."},
    {8, "failed to write the output file %1: %2."},
    {9, "failed to read packet data"},
    {10, "failed to check packet data"},
    {11, "cannot find the channel %1 in the input file."},
    {12, "packet definition %1 is missing in the input file."},
    {13, "the field %1 cannot be used to extract positioning data."},
    {14, "cannot find a latitude field in the channel %1."},
    {15, "cannot find a longitude field."},
    // An SBET record has no form without a height: the export ends here.
    {16, "no altitude or depth field found after the longitude field, the trajectory cannot be exported "
         "without a height."},
    {17, "position standard deviation field are missing."},
    {18, "cannot find a heading field."},
    {19, "cannot find a roll field."},
    {20, "cannot find a pitch field."},
    {21, "cannot find a speed north field."},
    {22, "cannot find a speed east field."},
    {23, "cannot find a speed up field."},
    {24, "cannot find the date field at the beginning of the packet."},
    {25, "attitude standard deviation field are missing. Standard deviation on attitude will not be "
         "available in the output file."},
    {26, "speed standard deviation field are missing. Standard deviation on speed will not be available in "
         "the output file."},
    {27, "data can be only extracted from fixed size packet's channel."},
    {28, "this version of UTC packet is not supported (version %1!u!)."},
    // The SBET time field cannot stay empty: the records take the file's own time.
    {29, "no valid UTC data has been found in the first %1!d! packets of the input file. Internal time will "
         "be used."},
    {30, "bad or missing UTC date/time. Internal time will be used."},
    {31, "the value of the /from argument is lower than the timestamp of the first data in the channel."},
    {32, "the value of the /from argument is greater than the timestamp of the last data in the channel."},
    {33, "the value of the /to argument is lower than the timestamp of the first data in the channel."},
    {34, "the value of the /to argument is greater than the timestamp of the last data in the channel."},
    {35, "the output file %1 is the input file %2, it is not replaced."},
    {36, "%1!u! packet(s) with a latitude beyond 90 degrees or a value that is not a number were skipped, "
         "the first at file time %2 s."},
    {37, "the export did not complete: the output file %1 was not written."},
    {38, "the export was stopped: the output file %1 was not written."},
    {39, "the output file %1 is a folder, it is not replaced."},
    {40, "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {41, "no record of the channel lies in the window of /from and /to: nothing is written, the "
         "output file %1 is kept as it was."},
    {42,
     "the channel %1 holds no record to export: nothing is written, the output file %2 is kept as it was."},
    {43, "the output file %1 is being written by another run%2: it is not replaced."},
    {44, "the output file %1 cannot be reserved for this run (%2): a run on the same output at the same time "
         "could mix its files with these."},
    {60, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutShort)},
    {61, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damaged)},
    {62, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damagedElsewhere)},
    {63, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutBeforeFirstPacket)},
    {64, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::damaged)},
    {65, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::disagreeing)},
    {66, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::beyondReach)},
    {100, "Trajex"},
};
// Stops the build when two entries share an id, as happens easily when a line is copied to add a
// message. It does not compare the table with the MessageId constants, so a new text needs both
// places edited.
static_assert(Application::F_hasDistinctIds(s_texts));

} // namespace

// The inserts are matched by position, so the first element of the vector replaces %1. Texts
// without inserts can rely on the empty default.
std::string F_formatMessage(std::uint32_t id, const TMessageInserts& inserts)
{
    return Application::F_formatMessage(s_texts, id, inserts);
}

} // namespace Application_Trajex
