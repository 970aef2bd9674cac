/*
 * Holds the importer's message texts by id and fills their inserts. A caller passes an id from
 * MessageId with a list of values, and F_formatMessage has the shared formatter find the id in the
 * one table and build the text. An id in the header and its row here must be changed together.
 */
#include "importers/tabulon/tabulon_messages.h"

#include "console/message_catalogue.h"

namespace Application_Tabulon
{
namespace
{

// The number after "%" is the position in the caller's insert list, not in the sentence. Message
// 13 with {"unknown", "depth"} reads "field depth is missing for record unknown.", and message 7
// takes the version first and the name second. A mark such as "!u!" or "!I64u!" stands for an
// unsigned number of 32 or 64 bits, so the caller's value has to suit it.
constexpr Application::_S_messageText s_texts[] = {
    {0, "COM initialization failed."},
    {3, "command line syntax is not valid."},
    {4, "failed to open input file %1."},
    {5, "failed to identify the file using the first line: %1."},
    {6, "failed to load the definition file: %1."},
    {7, "unsupported packet definition %2 version %1!u!."},
    {8, "record definition is missing."},
    {9, "channel %1 is missing in the output file."},
    {10, "channel %1 is not a fixed size channel."},
    {11, "the first field of the channel %1 is not a date."},
    {12, "array field not supported (%1.%2)."},
    {13, "field %2 is missing for record %1."},
    {14, "bad constant (%1 = %2)."},
    {15, "not a variable field (value=%1)."},
    {16, "undefined variable $%1."},
    {17, "anti-chronological record in channel %1, the record will be skipped."},
    {18, "process completed. %1!I64u! records accepted, %2!I64u! records rejected."},
    {19, "UTC channel is missing, UTC synchronization data will not be included in the output file."},
    {20, "failed to initialise UTC synchronisation data."},
    {21, "failed to write UTC synchronisation data."},
    {22, "failed to validate the definition file: %1."},
    {23, "failed to validate the definition file, unknown error."},
    {24, "failed to create the output file %1."},
    {25, "failed to initialize packet definition %2 version %1!u! in the output file."},
    {26, "failed to create channel %1 in the output file."},
    {27, "failed to write the header of the output file %1."},
    {28, "the output file %1 is the input file %2; nothing is written."},
    {30, "the output file %1 is a folder; nothing is written."},
    {31, "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {32, "failed to write the output file %1: %2."},
    {33, "the import was stopped: the output file %1 was not written."},
    {34, "process stopped. %1!I64u! records accepted, %2!I64u! records rejected."},
    {40, "line %1!I64u! rejected: %2"},
    {41, "%1!I64u! more lines rejected (the first %2!u! are reported above)."},
    {42, "nothing was imported: not one line of the input was accepted; the output file %1 was not written."},
    {43, "failed to read the input file %1: %2."},
    {47, "the input file %1 was cut while it was read: %2!I64u! of its %3!I64u! bytes were read, "
         "the rest is lost."},
    {100, "Tabulon"},
    {110, "unknown error"},
};
// Two rows with one id stop the build here, as an id must lead to a single text.
static_assert(Application::F_hasDistinctIds(s_texts));

} // namespace

std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts)
{
    return Application::F_formatMessage(s_texts, id, inserts);
}

} // namespace Application_Tabulon
