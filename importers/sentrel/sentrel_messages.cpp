/*
 * Holds the importer's message texts in one table and formats them by id. The worker and the
 * manager pass an id and its inserts, and the finished text goes to the notifier or into the run
 * summary. Inserts are matched by position, so a text and the calls that use it have to change
 * together.
 */
#include "importers/sentrel/sentrel_messages.h"

#include "console/message_catalogue.h"

namespace Application_Sentrel
{
namespace
{

// %1 stands for the first insert, %2 for the second; a plain one is text, while !I64u!, !u! and
// !d! mark a 64-bit unsigned, an unsigned and a signed number. The callers cast their counts to
// match, for example to unsigned long long for !I64u!. With 12 and 3, processComplete reads
// "process complete. 12 records accepted, 3 records rejected."
constexpr Application::_S_messageText s_messages[] = {
    {MessageId::commandLineSyntax, "command line syntax is not valid!"},
    {MessageId::inputOpenFailed, "failed to open input file."},
    {MessageId::outputOpenFailed, "failed to open the output file %1: %2."},
    {MessageId::comInitializationFailed, "COM initialization failed."},
    {MessageId::processComplete, "process complete. %1!I64u! records accepted, %2!I64u! records rejected."},
    {MessageId::beaconPackets, "%1!I64u! packets for beacon %2!u!."},
    {MessageId::antiChronological,
     "anti-chronological telegram date in channel %1, the packet will be skipped."},
    {MessageId::headerInitializationFailed, "failed to initialize output file header data %1"},
    {MessageId::headerWriteFailed, "failed to write the header of the output file %1"},
    {MessageId::noSupportedSentence,
     "failed to identify supported sentences during the scan of the first %1!d! lines"},
    {MessageId::outputWriteFailed, "failed to write the output file %1: %2."},
    {MessageId::inputReadFailed, "failed to read the input file %1: %2."},
    {MessageId::outputIsInput, "the output file %1 is the input file %2; nothing is written."},
    {MessageId::startFailed, "failed to start the import."},
    {MessageId::processStopped, "process stopped. %1!I64u! records accepted, %2!I64u! records rejected."},
    {MessageId::unexpectedError, "the import failed on an unexpected error: %1"},
    {MessageId::lineRejected, "line %1!I64u! rejected: %2"},
    {MessageId::moreLinesRejected, "%1!I64u! more lines rejected (the first %2!u! are reported above)."},
    {MessageId::unrecognisedSentences, "%1!I64u! %2 sentences not recognised, not imported."},
    {MessageId::nothingImported,
     "nothing was imported: not one line of the input was accepted; the output file %1 was not written."},
    {MessageId::voidFixesPassedOver,
     "%1!I64u! void RMC fixes (status V: the receiver had no position) passed over, not imported."},
    {MessageId::courseOrSpeedNotGiven,
     "%1!I64u! RMC fixes without a course and %2!I64u! without a speed over ground (a receiver at rest "
     "leaves them empty) imported, their course and speed not given (NaN)."},
    {MessageId::binaryBeforeSentences,
     "%1!I64u! lines held other bytes before their sentence (a receiver's binary messages, a sentence "
     "cut short): they were passed over and the sentence after them read from its '$'."},
    {MessageId::sentencesNotScanned,
     "%1!I64u! %2 sentences not imported: none was among the first %3!d! lines, which decide the "
     "output's channels (setting framesToDetectVersion)."},
    {MessageId::inputCut, "the input file %1 was cut while it was read: %2!I64u! of its %3!I64u! bytes "
                          "were read, the rest is lost."},
    {MessageId::outputIsFolder, "the output file %1 is a folder; nothing is written."},
    {MessageId::staleTemporariesRemoved,
     "%1!I64u! temporary files left by interrupted runs were removed, %2!I64u! bytes freed."},
    {MessageId::importStopped, "the import was stopped: the output file %1 was not written."},
};
// Stops the build when two rows share an id, since a lookup by id could then not tell their texts
// apart.
static_assert(Application::F_hasDistinctIds(s_messages));

} // namespace

// Binds the shared formatter to this importer's table, so callers need only the id and the inserts
// in the order of their numbers.
std::string F_formatMessage(uint32_t id, const TMessageInserts& inserts)
{
    return Application::F_formatMessage(s_messages, id, inserts);
}

} // namespace Application_Sentrel
