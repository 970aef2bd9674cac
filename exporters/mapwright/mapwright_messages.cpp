/*
 * Holds the table of user-visible texts and turns an id with its inserts into the text shown. The
 * ids are those that MessageId names in the header, and the worker passes them through its P_send,
 * which calls F_formatMessage here. The loss warnings take their wording from the QDF library, so
 * that it is kept in one place; the table gives them ids only.
 */
#include "exporters/mapwright/mapwright_messages.h"

#include "console/message_catalogue.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_utc_origin.h"

namespace Application_Mapwright
{

namespace
{

// An id here has to agree with its constant in MessageId, as nothing but the number links the two.
// %1 and %2 stand for the inserts in the order the caller lists them, and a suffix such as !I64u!
// gives the number's format. Id 9 with the insert Nav reads "cannot find the channel Nav in the
// input file." The ids 60 to 63 and 64 to 66 are runs: MessageId names just the first of each, so
// their entries must follow the order of the enum they belong to.
constexpr Application::_S_messageText s_texts[] = {
    {0, "COM initialization failed."},
    {3, "command line syntax is not valid."},
    {4, "failed to open input file %1: %2."},
    {5, "failed to read header data of the file %1."},
    {6, "failed to create the output file %1: %2."},
    {7, "failed to read packet data"},
    {8, "failed to check packet data"},
    {9, "cannot find the channel %1 in the input file."},
    {10, "packet definition is missing in the input file."},
    {11, "cannot find a latitude field in the channel %1."},
    {12, "cannot find the field %1 in the channel."},
    {13, "the field %1 cannot be used to extract positioning data."},
    {14, "cannot find a longitude field."},
    {15, "no altitude or depth field found, positioning will be only available in 2D."},
    {16, "data can be only extracted from fixed size packet's channel."},
    {17, "cannot find the date field at the beginning of the packet."},
    {18, "this version of UTC packet is not supported (version %1!u!)."},
    {19, "no valid UTC data has been found in the first %1!d! packets of the input file. Time field will be "
         "empty."},
    {20, "failed to load the output driver %1: GDAL has no driver of that name that writes vector files."},
    {21, "cannot access output file, check that the file is not locked by another application."},
    {22, "failed to create output layer."},
    {23, "position standard deviation field are missing."},
    {24, "position cross variance field are missing."},
    {25, "the value of the /from argument is lower than the timestamp of the first data in the channel."},
    {26, "the value of the /from argument is greater than the timestamp of the last data in the channel."},
    {27, "the value of the /to argument is lower than the timestamp of the first data in the channel."},
    {28, "the value of the /to argument is greater than the timestamp of the last data in the channel."},
    {29, "the output file %1 is the input file %2, it is not replaced."},
    {30, "%1!u! point(s) with a latitude beyond 90 degrees or a value that is not a number were skipped, "
         "the first at file time %2 s."},
    {31, "failed to write the point %1!u! to the output file: %2"},
    {32, "failed to create the field %1 of the output layer: %2"},
    {33, "the export did not complete: the output file %1 was not written."},
    {34, "the export was stopped: the output file %1 was not written."},
    {35, "failed to complete the output file: %1"},
    {36, "the output file %1 is a folder, it is not replaced."},
    {37, "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {38, "failed to write the output file %1: %2."},
    {39, "no point of the channel lies in the window of /from and /to: nothing is written, the "
         "output file %1 is kept as it was."},
    {40, "the format %1 cannot be written: %2."},
    {41, "GDAL cannot read back what the format %1 wrote: %2."},
    {42, "the format %1 does not keep the trajectory: of %2!I64u! points written, %3!I64u! read back, which "
         "differ by up to %4 m in plan and %5 m in height (1 mm is allowed)."},
    {43, "the format %1 does not keep the trajectory: read back %2!I64u! of %3!I64u! points."},
    {44,
     "the channel %1 holds no point to export: nothing is written, the output file %2 is kept as it was."},
    {45, "the output file %1 is being written by another run%2: it is not replaced."},
    {46, "the output file %1 cannot be reserved for this run (%2): a run on the same output at the same time "
         "could mix its files with these."},
    {47, "the format %1 does not keep the attributes: of %2!I64u! points written, %3!I64u! read back with "
         "other attributes, the first at %4."},
    {60, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutShort)},
    {61, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damaged)},
    {62, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damagedElsewhere)},
    {63, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutBeforeFirstPacket)},
    {64, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::damaged)},
    {65, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::disagreeing)},
    {66, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::beyondReach)},
    {100, "Mapwright"},
};
// Two entries with one id would leave one of the texts out of reach; the check turns such a slip
// into a failed build. It does not compare the table with MessageId, so a new constant needs its
// entry added by hand.
static_assert(Application::F_hasDistinctIds(s_texts));

} // namespace

// The caller must list as many inserts as the text has places, in the same order: id 4 needs the
// input path, then the system's reason.
std::string F_formatMessage(std::uint32_t id, const TMessageInserts& inserts)
{
    // The shared formatter does the lookup in the table, including the substitute text for an id
    // that has no entry.
    return Application::F_formatMessage(s_texts, id, inserts);
}

} // namespace Application_Mapwright
