/*
 * Holds the texts of the exporter's messages, each under a number, and builds a finished message
 * from a number and its inserts. The table is fixed at compile time, and the one function here
 * hands it to the formatter shared by the console programs. Callers such as the command line
 * parser name a message by its id and supply the values, so wording can change here without
 * touching them, as long as the placeholders keep their meaning.
 */
#include "exporters/templex/templex_messages.h"

#include "console/message_catalogue.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_utc_origin.h"

namespace Application_Templex
{
namespace
{

// Entries are found by id, not by position, so gaps in the numbers do no harm. A placeholder's
// number is the place of its insert, not its place in the sentence: in 25 the inserts "speed",
// "gps", "main" read "the field gps.speed of the file main". Forms such as %1!u! and %1!I64u! mark
// numbers. A text split over several literals is joined as it stands, so the space at each break
// must stay. Entries 60 to 66 take their wording from the QDF reading code, through functions that
// must work at compile time.
constexpr Application::_S_messageText s_texts[] = {
    {3, "command line syntax is not valid."},
    {4, "unknown file identifier %1 for the data source %2."},
    {5, "the output file %1 is the input file %2; nothing is written."},
    {6, "the file identifier %1 is duplicated on the command line."},
    {7, "the UTC origin %1 is invalid."},
    {8, "invalid file identifier '%1'."},
    {9, "the channel label %1 is invalid."},
    {10, "the time offset for the file %1 is invalid."},
    {11, "invalid data source identifier '%1'."},
    {12, "the data source identifier %1 is duplicated on the command line."},
    {13, "the 'main' file id is reserved, it can'b be used in the /if option."},
    {14, "the file identifier %1 is unknown, the time offset will not be applied."},
    {15, "the file identifier %1 is unknown, the UTC origin will not be applied."},
    {16, "the value of the parameter %1 must be defined from the command line."},
    {17, "failed to open input file %1: %2."},
    {18, "failed to read header data of the file %1."},
    {19, "failed to access data during UTC synchro detection in file %1."},
    {20,
     "the UTC synchronization information is different between file content and parameters for the file %1. "
     "The parameters value will be used."},
    {21, "missing UTC synchronization data for the file %1. The UTC time origin is fixed to today 00:00:00."},
    {22, "the channel %1 is missing in the file %2."},
    {23, "the size of the channel %1 of the file %2 is not fixed. Variable size channel are not supported."},
    {24, "the first field of the channel %1 of the file %2 is not a date."},
    {25, "the field %2.%1 of the file %3 is not correct. Please check this field exists and has a size equal "
         "to 1."},
    {26, "the field %2.%1 of the file %3 is not correct. Please check this field exists, has a size equal to "
         "1 and "
         "has type float or double."},
    {27,
     "the field %2.%1 of the file %3 can not be used to perform filtering against the value of the parameter "
     "$%4. Please check this field exists, has a size equal to 1 and has the type of the parameter."},
    {28, "the type of the parameter %1 is not supported."},
    {29, "failed to read the value for the parameter %1."},
    {30, "the parameter %1 is defined but not used."},
    {31, "failed to load the template file: %1."},
    {32, "failed to load the template file: unknown error."},
    {33, "the template file should contains one record definition only."},
    {34, "failed to validate the template file: %1."},
    {35, "failed to validate the template file, unknown error."},
    {36, "error while parsing spatial reference '%1'."},
    {37, "failed to create the coordinate transformation from %1 to %2."},
    {38, "failed to apply the coordinate transformation from %1 to %2."},
    {39, "failed to apply the filter using the parameter %1."},
    {40, "failed to create the output file %1."},
    {41, "failed to write the output file %1: %2."},
    {42, "the export was stopped: the output file %1 was not written."},
    {43, "no record of the primary data source lies in the window of /from and /to: nothing is written, "
         "the output file %1 is kept as it was."},
    {44, "no record of the primary data source is left to export: nothing is written, the output file %1 is "
         "kept as it was."},
    {45,
     "%1!u! record(s) with a latitude beyond 90 degrees or a value that is not a number were skipped, the "
     "first at file time %2 s."},
    {50, "the output file %1 is a folder; nothing is written."},
    {51, "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {60, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutShort)},
    {61, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damaged)},
    {62, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::damagedElsewhere)},
    {63, Storage_Qdf::F_lossWarningText(Storage_Qdf::E_qdfLossWarning::cutBeforeFirstPacket)},
    {64, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::damaged)},
    {65, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::disagreeing)},
    {66, Storage_Qdf_Common::F_utcLossWarningText(Storage_Qdf_Common::E_utcLossWarning::beyondReach)},
};
// A number used twice stops the build here; otherwise two texts would compete for the same id.
static_assert(Application::F_hasDistinctIds(s_texts));

} // namespace

// Binds the shared formatter to this table, which is not visible outside this source. Inserts must
// follow the order that the text's placeholder numbers expect: id 4 with "cam" and "video" gives
// "unknown file identifier cam for the data source video."
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts)
{
    return Application::F_formatMessage(s_texts, id, inserts);
}

} // namespace Application_Templex
