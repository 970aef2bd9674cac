/*
 * Holds the program's message texts and formats them by id. Callers pass a MessageId constant and
 * the inserts; the lookup and the filling of the inserts are done by the shared catalogue
 * function.
 */
#include "importers/dopplin/dopplin_messages.h"

#include "console/message_catalogue.h"

namespace Application_Dopplin
{
namespace
{

// Ids are matched by value, so the rows need not be in order. Each constant of MessageId has its
// row here, and a new one needs its own. The inserts a caller passes must agree with the row in
// number, order and type: id 142 with 5 and 20 reads "5 more lines rejected (the first 20 are
// reported above)."
constexpr Application::_S_messageText s_texts[] = {
    {0, "COM initialization failed."},
    {2, "command line syntax is not valid!"},
    {3, "failed to open input file: %1"},
    {4, "failed to open the output file %1: %2."},
    {5, "failed to write the header of the output file %1."},
    {6, "failed to initialize the header of the output file %1."},
    {7, "anti-chronological date in channel %1, the packet will be skipped"},
    {8, "unrecognized frame at line %1!d!: %2"},
    {9, "bad frame detected at line %1!d!: %2"},
    {10, "failed to create a DVL water track packet"},
    {11, "failed to create a DVL botoom track packet"},
    {12, "failed to detect BI or WI frames"},
    {13, "failed to identify supported sentences during the scan of the first %1!d! lines"},
    {100, "Dopplin"},
    {115, "process completed. %1!I64u! records accepted, %2!I64u! records rejected."},
    {121, "%1!I64u! packets of bottom track data"},
    {122, "%1!I64u! packets of water track data"},
    {124, "process canceled. %1!I64u! records accepted, %2!I64u! records rejected."},
    // A packet that could not be written ends the conversion before the end of the input.
    {125, "process aborted. %1!I64u! records accepted, %2!I64u! records rejected."},
    {126, "the output file %1 is the input file %2; nothing is written."},
    {130, "the output file %1 is a folder; nothing is written."},
    {131, "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {132, "failed to write the output file %1: %2."},
    {146, "failed to read the input file %1: %2."},
    {149, "the input file %1 was cut while it was read: %2!I64u! of its %3!I64u! bytes were read, "
          "the rest is lost."},
    {133, "the import was stopped: the output file %1 was not written."},
    {140, "%1!I64u! health lines (:HM) skipped"},
    {141, "nothing was imported: no DVL packet was written; the output file %1 was not written."},
    {142, "%1!I64u! more lines rejected (the first %2!u! are reported above)."},
    {143, "%1!I64u! %2 sentences passed over: the importer does not read them, their ensembles are kept "
          "(the first at line %3!u!)."},
    {144, "the input ends inside its line %1!u! ('%2'): the file is cut short."},
    {145, "the last ensemble, from line %1!u!, ends before its :BD: its bottom track is not imported."},
};
// A repeated id stops the build, since a lookup by id could reach just one of the two texts.
static_assert(Application::F_hasDistinctIds(s_texts));

} // namespace

std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts)
{
    return Application::F_formatMessage(s_texts, id, inserts);
}

} // namespace Application_Dopplin
