/*
 * Exports one navigation channel of a QDF file as SBET records, with an optional accuracy file
 * beside them. F_export runs F_exportFiles and turns its result into a closing message.
 * F_exportFiles loads the settings, maps the channel's fields, finds the UTC origin, reserves the
 * outputs and lets F_writeRecords loop over the packets. These stages share m_settings, m_channel,
 * m_fields and m_utcOrigin, so their order matters. Output goes to temporary names until the final
 * commit, which is why an early return leaves earlier files untouched.
 */
#include "exporters/trajex/trajex_worker_thread.h"

#include "exporters/common/output_lock.h"
#include "exporters/common/packet_selection.h"
#include "exporters/common/utc_origin_search.h"
#include "exporters/trajex/sbet_accuracy_file.h"
#include "exporters/trajex/sbet_file.h"
#include "exporters/trajex/sbet_record.h"
#include "exporters/trajex/trajex_messages.h"
#include "platform/output_file_set.h"
#include "platform/output_paths.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_layout_packet.h"

#include <cerrno>
#include <cmath>
#include <filesystem>

namespace Application_Trajex
{

using Application_Exporters::CExporterChannelReader;
using Application_Exporters::E_exportResult;
using Application_Exporters::F_isDateField;
using Application_Exporters::F_natureOf;
using Application_Exporters::F_qualifies;
using Application_Exporters::F_secondsText;
namespace Nature = Storage_Qdf;

namespace
{

// Message levels for P_send. An error accompanies a failed export; warnings and infos leave the
// decision to the result code.
constexpr int c_info = 0;
constexpr int c_warning = 1;
constexpr int c_error = 2;

// On Linux /proc/self/exe links to the running binary, so the path depends neither on the working
// directory nor on how the program was called. The error_code overload reports a failed read
// without throwing, and the result is then an empty string.
std::string F_programPath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

// Altitude and immersion both serve as a height; F_extractNavigation flips the sign of the second.
bool F_isHeight(std::uint8_t nature)
{
    return nature == Nature::natureAltitude || nature == Nature::natureImmersion;
}

// A record written only of numbers: a value that is not one would reach the SBET as a "nan".
bool F_isSound(const _S_navigation& values)
{
    if (!Application_Exporters::F_isSoundPosition(values.latitude, values.longitude, values.height))
        return false;
    // The deviations count too: a single NaN among them drops the whole packet, its SBET record
    // included. The date is not tested here, because F_writeRecords has a fallback for a date it
    // cannot use.
    for (const double value :
         {values.positionSd1, values.positionSd2, values.heightSd, values.heading, values.roll, values.pitch,
          values.headingSd, values.rollSd, values.pitchSd, values.speedNorth, values.speedEast,
          values.speedUp, values.speedNorthSd, values.speedEastSd, values.speedUpSd})
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

// Only the default settings path is worked out here. The file is read at each export, so
// P_setSettingsPath can still replace the path before a run.
CTrajexWorkerThread::CTrajexWorkerThread(Communication_Interface::IExporterNotification& notifier)
    : CExporterWorkerThread(notifier),
      m_settingsPath(Application_Trajex_Configuration::CTrajexConfigFile::F_pathForProgram(F_programPath()))
{
}

CTrajexWorkerThread::~CTrajexWorkerThread()
{
    // Has to happen in this destructor: the thread runs the F_export override and uses this
    // class's members, which are gone by the time the base destructor runs.
    P_stopAndJoin();
}

void CTrajexWorkerThread::P_send(int level, std::uint32_t id,
                                 const std::vector<Platform::CMessageArg>& inserts)
{
    P_sendMessage(level, F_formatMessage(id, inserts));
}

// Maps fields by position as well as by nature. After the latitude the expected order is
// longitude, height, an optional second height, an optional position deviation block, heading,
// roll, pitch, optional attitude deviations, the three speeds and their optional deviations. A
// missing position or height ends the export; a missing attitude, speed or deviation is only
// reported.
bool CTrajexWorkerThread::F_selectChannel(Storage_Qdf::CQdfFile& file)
{
    // Clears the slots of an earlier selection, which would otherwise survive for optional fields
    // this channel lacks.
    m_fields = _S_trajexFields();
    m_channel = file.F_getChannelByName(m_parameters.channel);
    if (!m_channel)
    {
        P_send(c_error, MessageId::channelMissing, {m_parameters.channel});
        return false;
    }
    // Tested before the definition is bound to a reference below, where a missing one could no
    // longer be reported.
    if (!file.F_getPacketDef(m_channel->F_getPacketDefId()))
    {
        P_send(c_error, MessageId::packetDefinitionMissing, {m_parameters.channel});
        return false;
    }
    const Storage_Qdf::CQdfPacketDef& def = m_channel->F_getPacketDef();
    // The field offsets are taken once and reused for each packet, which works only if all packets
    // have the same layout.
    if (!def.F_isFixedSize())
    {
        P_send(c_error, MessageId::variableSizeChannel);
        return false;
    }
    if (def.F_getFieldCount() < 2 || !F_isDateField(def, 0))
    {
        P_send(c_error, MessageId::dateFieldMissing);
        return false;
    }
    m_fields.date.F_take(def, 0);
    const bool accuracy = m_parameters.accuracyFile;
    // The qualification comes first, so a slot stays as it was when the field at that index has
    // another nature. Callers pass indices past the last field, and F_qualifies has to refuse
    // those.
    const auto take = [&def](_S_trajexFields::TField& slot, std::uint32_t index, std::uint8_t nature)
    { return F_qualifies(def, index, nature) && slot.F_take(def, static_cast<std::uint16_t>(index)); };

    // The first qualifying latitude wins. If there is none, the index ends equal to the field
    // count and the take below fails.
    std::uint32_t latitude = 0;
    while (latitude < def.F_getFieldCount() && !F_qualifies(def, latitude, Nature::natureLatitude))
        ++latitude;
    if (!take(m_fields.latitude, latitude, Nature::natureLatitude))
    {
        P_send(c_error, MessageId::latitudeMissing, {m_parameters.channel});
        return false;
    }
    // The longitude must follow the latitude directly. The end of the definition is tested apart,
    // since the other message needs a field whose name it can quote.
    const std::uint32_t longitude = latitude + 1;
    if (longitude >= def.F_getFieldCount())
    {
        P_send(c_error, MessageId::longitudeMissing);
        return false;
    }
    if (!take(m_fields.longitude, longitude, Nature::natureLongitude))
    {
        P_send(c_error, MessageId::fieldUnusable,
               {def.F_getFieldDef(static_cast<std::uint16_t>(longitude))->F_getName()});
        return false;
    }
    // Altitude is tried first, then immersion. The slot's nature later tells F_extractNavigation
    // which one it holds.
    const std::uint32_t height = latitude + 2;
    if (!take(m_fields.height, height, Nature::natureAltitude) &&
        !take(m_fields.height, height, Nature::natureImmersion))
    {
        P_send(c_error, MessageId::heightMissing);
        return false;
    }

    // From here i is a cursor over optional blocks. Example with date 0, latitude 1, longitude 2,
    // height 3: i starts at 4; a position deviation block moves it to 8, so heading, roll and
    // pitch are fields 8 to 10.
    std::uint32_t i = height + 1;
    bool block = F_qualifies(def, i, Nature::naturePositionSd);
    if (!block && F_isHeight(F_natureOf(def, i)))
    {
        // A second height (the orthometric one after the ellipsoid height).
        if (m_settings && m_settings->m_general.m_useOrthometricHeight.F_getBool())
            m_fields.height.F_take(def, static_cast<std::uint16_t>(i));
        // The second height is stepped over whether or not the setting selects it; otherwise the
        // fields after it would be looked for one place too early.
        ++i;
        block = F_qualifies(def, i, Nature::naturePositionSd);
    }
    if (block)
    {
        // Records that the channel has the block, even when no accuracy file was asked for and its
        // slots stay unfilled.
        m_fields.hasPositionSd = true;
        if (accuracy)
        {
            take(m_fields.positionSd1, i, Nature::naturePositionSd);
            take(m_fields.positionSd2, i + 1, Nature::naturePositionSd);
            take(m_fields.heightSd, i + 2, Nature::natureAltitudeSd);
        }
        // The block spans four fields although three at most are read. A step of three would look
        // for the heading in the fourth.
        i += 4;
    }
    else if (accuracy)
        P_send(c_warning, MessageId::positionSdMissing);

    // Each attitude field is looked for at its own fixed place, so a missing heading does not
    // shift roll or pitch.
    if (!take(m_fields.heading, i, Nature::natureAttitude))
        P_send(c_info, MessageId::headingMissing);
    if (!take(m_fields.roll, i + 1, Nature::natureAttitude))
        P_send(c_info, MessageId::rollMissing);
    if (!take(m_fields.pitch, i + 2, Nature::natureAttitude))
        P_send(c_info, MessageId::pitchMissing);
    if (F_qualifies(def, i + 3, Nature::natureAttitudeSd))
    {
        m_fields.hasAttitudeSd = true;
        if (accuracy)
        {
            take(m_fields.headingSd, i + 3, Nature::natureAttitudeSd);
            take(m_fields.rollSd, i + 4, Nature::natureAttitudeSd);
            take(m_fields.pitchSd, i + 5, Nature::natureAttitudeSd);
        }
        // Lets the speed offsets below serve both layouts. Continuing the example, i goes from 8
        // to 11 and the north speed is field 14; without attitude deviations i stays 8 and it is
        // field 11.
        i += 3;
    }
    else if (accuracy)
        P_send(c_info, MessageId::attitudeSdMissing);

    if (!take(m_fields.speedNorth, i + 3, Nature::natureLinearSpeed))
        P_send(c_info, MessageId::speedNorthMissing);
    if (!take(m_fields.speedEast, i + 4, Nature::natureLinearSpeed))
        P_send(c_info, MessageId::speedEastMissing);
    if (!take(m_fields.speedUp, i + 5, Nature::natureLinearSpeed))
        P_send(c_info, MessageId::speedUpMissing);
    // Last optional block, so the cursor need not move past it.
    if (F_qualifies(def, i + 6, Nature::natureLinearSpeedSd))
    {
        m_fields.hasSpeedSd = true;
        if (accuracy)
        {
            take(m_fields.speedNorthSd, i + 6, Nature::natureLinearSpeedSd);
            take(m_fields.speedEastSd, i + 7, Nature::natureLinearSpeedSd);
            take(m_fields.speedUpSd, i + 8, Nature::natureLinearSpeedSd);
        }
    }
    else if (accuracy)
        P_send(c_info, MessageId::speedSdMissing);
    return true;
}

// Reads through the slots filled by F_selectChannel, which must have succeeded for the same
// channel. Angles remain in degrees here; F_writeRecords converts them for the files.
_S_navigation CTrajexWorkerThread::F_extractNavigation(const std::vector<std::uint8_t>& payload) const
{
    _S_navigation values;
    const std::uint32_t dateOffset = m_fields.date.offset;
    // The date is a 64-bit little-endian tick count. A payload too short to hold it leaves the
    // date as constructed.
    if (dateOffset + 8 <= payload.size())
        values.date.P_setTicks(
            static_cast<std::int64_t>(Storage_Qdf::F_getLe64(payload.data() + dateOffset)));
    values.latitude = m_fields.latitude.F_read(payload);
    values.longitude = Application_Exporters::F_normalizeLongitude(m_fields.longitude.F_read(payload));
    values.height = m_fields.height.F_read(payload);
    // Immersion grows downwards while the exported height grows upwards: a depth of 25 m becomes
    // -25.
    if (m_fields.height.nature == Nature::natureImmersion)
        values.height = -values.height;
    values.positionSd1 = m_fields.positionSd1.F_read(payload);
    values.positionSd2 = m_fields.positionSd2.F_read(payload);
    values.heightSd = m_fields.heightSd.F_read(payload);
    values.heading = m_fields.heading.F_read(payload);
    values.roll = m_fields.roll.F_read(payload);
    values.pitch = m_fields.pitch.F_read(payload);
    values.headingSd = m_fields.headingSd.F_read(payload);
    values.rollSd = m_fields.rollSd.F_read(payload);
    values.pitchSd = m_fields.pitchSd.F_read(payload);
    values.speedNorth = m_fields.speedNorth.F_read(payload);
    values.speedEast = m_fields.speedEast.F_read(payload);
    values.speedUp = m_fields.speedUp.F_read(payload);
    values.speedNorthSd = m_fields.speedNorthSd.F_read(payload);
    values.speedEastSd = m_fields.speedEastSd.F_read(payload);
    values.speedUpSd = m_fields.speedUpSd.F_read(payload);
    return values;
}

// Hands the shared search this exporter's message ids and stop test. On false, result is what the
// export must return; on true it may still be incomplete, which the caller has to remember. The
// packet limit comes from m_settings, so the settings must be loaded first.
bool CTrajexWorkerThread::F_findUtcOrigin(Storage_Qdf::CQdfFile& file, E_exportResult& result)
{
    const Application_Exporters::_S_utcOriginReport report{
        MessageId::utcVersionUnsupported, MessageId::packetCheckFailed, MessageId::utcNotFound,
        MessageId::utcLosses,
        [this](int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts)
        { P_send(level, id, inserts); }};
    return Application_Exporters::F_findUtcOrigin(
        file, m_parameters.utcOrigin, m_settings->m_general.m_utcSearch.m_maxPacketCount,
        [this] { return F_isStopSignalled(); }, report, m_utcOrigin, result);
}

// Adds the closing message for results that leave no output. A failure has already been explained
// by an error message, so its closing line is only an info. Succeeded and incomplete results add
// nothing.
E_exportResult CTrajexWorkerThread::F_export()
{
    const E_exportResult result = F_exportFiles();
    if (result == E_exportResult::failed)
        P_send(c_info, MessageId::outputNotWritten, {m_parameters.outputPath});
    else if (result == E_exportResult::stopped)
        P_send(c_warning, MessageId::exportStopped, {m_parameters.outputPath});
    else if (result == E_exportResult::emptyWindow)
        P_send(c_warning, MessageId::windowEmpty, {m_parameters.outputPath});
    else if (result == E_exportResult::noRecord)
        P_send(c_warning, MessageId::noRecord, {m_parameters.channel, m_parameters.outputPath});
    return result;
}

E_exportResult CTrajexWorkerThread::F_exportFiles()
{
    // A new object for each run, so no setting of the previous export carries over.
    m_settings = std::make_unique<Application_Trajex_Configuration::CTrajexConfigFile>();
    m_settings->F_load(m_settingsPath);
    const std::string& input = m_parameters.inputPath;
    const std::string& output = m_parameters.outputPath;

    Storage_Qdf::CQdfFile file;
    // Cleared so that the message cannot quote an error left by an earlier call.
    errno = 0;
    if (!file.F_open(input, 0))
    {
        P_send(c_error, MessageId::inputOpenFailed, {input, Platform::F_systemErrorText(errno)});
        return E_exportResult::failed;
    }
    if (!file.F_readHeader())
    {
        P_send(c_error, MessageId::inputHeaderFailed, {input});
        return E_exportResult::failed;
    }
    if (!F_selectChannel(file))
        return E_exportResult::failed;
    E_exportResult result = E_exportResult::failed;
    if (!F_findUtcOrigin(file, result))
        return result;
    // Dates taken from what is left of the UTC packets, or from none of them.
    const bool utcLost = result == E_exportResult::incomplete;

    // Worked out in any case, but it joins the outputs only when the accuracy file is requested.
    const std::string accuracyPath = Storage_Sbet::F_accuracyPath(output, m_parameters.accuracyNaming);
    const std::vector<std::string> outputs =
        m_parameters.accuracyFile ? std::vector{output, accuracyPath} : std::vector{output};
    // The settings file is listed with the inputs, so an output path that names it is refused as
    // well.
    if (!F_checkOutputs(outputs, {input, m_settingsPath}))
        return E_exportResult::failed;
    // The SBET and its accuracy file are one set: another run on the same output meanwhile is refused.
    Platform::CFileLock lock;
    // The lock is a local of the whole function and is declared before the file set, so it lasts
    // beyond the commit and is destroyed after the set.
    if (!Application_Exporters::F_reserveOutput(
            lock, output, MessageId::outputBusy, MessageId::outputNotReserved,
            [this](int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts)
            { P_send(level, id, inserts); }))
        return E_exportResult::failed;

    // Both files are written under temporary names and take their final names together at the end.
    Platform::COutputFileSet outputFiles;
    // Declared after outputFiles, so on an early return both writers are destroyed before the set
    // that manages their temporary files.
    Storage_Sbet::CSbetFile sbet;
    Storage_Sbet::CSbetAccuracyFile accuracy;
    std::string error;
    Platform::CFileException exception;
    // An empty name means the reservation failed and error holds the reason; F_create is then not
    // called. If the creation itself fails, the reason comes from the exception object instead.
    const std::string sbetPath = outputFiles.F_reserve(output, error);
    if (sbetPath.empty() || !sbet.F_create(sbetPath, exception))
    {
        P_send(c_error, MessageId::outputCreateFailed,
               {output, error.empty() ? Platform::F_systemErrorText(exception.F_getOsError()) : error});
        return E_exportResult::failed;
    }
    if (m_parameters.accuracyFile)
    {
        const std::string accuracyTemporary = outputFiles.F_reserve(accuracyPath, error);
        if (accuracyTemporary.empty() || !accuracy.F_create(accuracyTemporary, exception))
        {
            P_send(c_error, MessageId::accuracyCreateFailed,
                   {accuracyPath,
                    error.empty() ? Platform::F_systemErrorText(exception.F_getOsError()) : error});
            return E_exportResult::failed;
        }
    }

    CExporterChannelReader reader(*m_channel);
    // The seek can take long in a big file, hence the stop test passed to it.
    switch (reader.F_seekFirstPacket([this] { return F_isStopSignalled(); }))
    {
    case CExporterChannelReader::E_seekResult::found:
        result = F_writeRecords(file, reader, sbet, m_parameters.accuracyFile ? &accuracy : nullptr);
        break;
    case CExporterChannelReader::E_seekResult::none:
    case CExporterChannelReader::E_seekResult::cutShort:
        // Without a first packet nothing is written. The result only tells whether a requested
        // window or the channel itself is the likely reason, which picks the closing message.
        result = Application_Exporters::F_hasWindow(m_parameters.selection) ? E_exportResult::emptyWindow
                                                                            : E_exportResult::noRecord;
        break;
    case CExporterChannelReader::E_seekResult::stopped:
        result = E_exportResult::stopped;
        break;
    }
    // The reported losses can change the result, so this comes before the test that decides on the
    // commit.
    result = Application_Exporters::F_reportExportLosses(
        result, reader, input, m_parameters.selection.timeOffset, MessageId::inputLosses,
        [this](int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts)
        { P_send(level, id, inserts); });
    // Lowers only a full success. A failed, stopped or empty export keeps its own result.
    if (utcLost && result == E_exportResult::succeeded)
        result = E_exportResult::incomplete;

    if (Application_Exporters::F_hasOutput(result))
    {
        try
        {
            // Closed explicitly, because an error in the last writes must turn the result into a
            // failure before the files take their final names.
            sbet.Close();
            if (m_parameters.accuracyFile)
                accuracy.Close();
        }
        catch (const Platform::CFileException& failure)
        {
            // The exception names the temporary file; the user is shown the final path.
            P_send(c_error, MessageId::outputWriteFailed,
                   {Platform::CTemporaryFile::F_finalPathOf(failure.F_getFileName()),
                    Platform::F_systemErrorText(failure.F_getOsError())});
            result = E_exportResult::failed;
        }
    }
    std::string failedPath;
    // Reached with both files closed. Any failure above has already changed the result, so the
    // files at the final paths are replaced only by finished ones.
    if (Application_Exporters::F_hasOutput(result) && !outputFiles.F_commit(failedPath, error))
    {
        P_send(c_error, MessageId::outputWriteFailed, {failedPath, error});
        result = E_exportResult::failed;
    }
    return result;
}

bool CTrajexWorkerThread::F_checkOutputs(const std::vector<std::string>& outputs,
                                         const std::vector<std::string>& inputs)
{
    return Platform::F_prepareOutputs(
        outputs, inputs, {},
        {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
        [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
        { P_send(level, id, inserts); });
}

// Writes one SBET record for each selected packet with sound values, and one accuracy record when
// accuracy is not null. Nothing is committed here; the returned result decides that in
// F_exportFiles.
E_exportResult CTrajexWorkerThread::F_writeRecords(Storage_Qdf::CQdfFile& file,
                                                   CExporterChannelReader& reader,
                                                   Storage_Sbet::CSbetFile& sbet,
                                                   Storage_Sbet::CSbetAccuracyFile* accuracy)
{
    // Holds state across the loop: the questions about /from and /to further down rest on the
    // dates it has seen.
    Application_Exporters::CPacketSelection selection(m_parameters.selection);
    const std::uint64_t end = file.F_getEndPosition();
    std::uint64_t skipped = 0;
    std::uint64_t written = 0;
    Tools_DateTime::CDateTimeSpan firstSkipped;
    bool utcDateReported = false;
    E_exportResult result = E_exportResult::succeeded;
    for (;;)
    {
        if (F_isStopSignalled())
            return E_exportResult::stopped;
        // The end of the channel, or of a file cut short (said with the losses after the export).
        if (reader.F_readNextPacket() != CExporterChannelReader::E_readResult::packet)
            break;
        const _S_navigation values = F_extractNavigation(reader.F_getPayload());
        // The time offset is applied before the selection, so /from and /to are compared with
        // shifted times. The same shifted date feeds the record time and the skipped-packet
        // message.
        const Tools_DateTime::CDateTimeSpan date = selection.F_shift(values.date);
        // Tested before the soundness check, so bad packets outside the selection are not counted
        // as skipped.
        if (selection.F_select(date))
        {
            if (!F_isSound(values))
            {
                // Reducing such a latitude would turn it into a real but wrong one.
                if (skipped++ == 0)
                    firstSkipped = date;
            }
            else
            {
                double time = 0;
                const Tools_DateTime::CDateTime utcDate = m_utcOrigin + date;
                // Falls back to the file's own time when the packet date is invalid or no UTC date
                // can be formed from it, as without an origin.
                if (!date.F_isValid() ||
                    !Storage_Sbet::F_timeOfDate(utcDate, m_parameters.timeReference, time))
                {
                    // Sent once per export, not per packet. Without any origin it stays silent,
                    // since the origin search has its own message for that case.
                    if (!utcDateReported && m_utcOrigin.F_isValid())
                        P_send(c_warning, MessageId::utcDateMissing);
                    utcDateReported = true;
                    time = Storage_Sbet::F_timeOfFileDate(date, m_parameters.timeReference);
                }
                const double toRadians = Storage_Sbet::c_pi / 180.0;
                // Takes the attitude in degrees as read, unlike the record below, which stores
                // radians.
                const std::array<double, 3> velocity =
                    Storage_Sbet::F_velocityComponents(values.heading, values.roll, values.pitch,
                                                       values.speedNorth, values.speedEast, values.speedUp);
                try
                {
                    // Pitch changes sign: 2 degrees is written as about -0.0349 rad. The seven
                    // zeros complete the 17 values of an SBET record with quantities this export
                    // does not read.
                    sbet.P_writeRecord({time, values.latitude * toRadians, values.longitude * toRadians,
                                        values.height, velocity[0], velocity[1], velocity[2],
                                        values.roll * toRadians, -values.pitch * toRadians,
                                        values.heading * toRadians, 0, 0, 0, 0, 0, 0, 0});
                    // Shares the time of the SBET record, so the two files can be matched. Angular
                    // deviations go from degrees to minutes of arc, 0.02 becoming 1.2, and in the
                    // order roll, pitch, heading, whereas the channel starts with heading.
                    if (accuracy)
                        accuracy->P_writeRecord({time, values.positionSd1, values.positionSd2,
                                                 values.heightSd, values.speedNorthSd, values.speedEastSd,
                                                 values.speedUpSd, values.rollSd * 60.0,
                                                 values.pitchSd * 60.0, values.headingSd * 60.0});
                    // Counted only after both writes, so a packet whose accuracy record failed is
                    // not included.
                    ++written;
                }
                catch (const Platform::CFileException& failure)
                {
                    P_send(c_error, MessageId::outputWriteFailed,
                           {Platform::CTemporaryFile::F_finalPathOf(failure.F_getFileName()),
                            Platform::F_systemErrorText(failure.F_getOsError())});
                    result = E_exportResult::failed;
                    // Leaves the packet loop, not just the handler. The warnings below are still
                    // sent before the failure is returned.
                    break;
                }
            }
        }
        // Also called for packets that were not selected, so progress moves on while the loop is
        // still ahead of the window.
        P_reportProgress(reader.F_getPacketPosition(), end);
    }
    if (selection.F_isFromBeforeFirst())
        P_send(c_warning, MessageId::fromBeforeFirst);
    if (selection.F_isFromAfterLast())
        P_send(c_warning, MessageId::fromAfterLast);
    if (selection.F_isToBeforeFirst())
        P_send(c_warning, MessageId::toBeforeFirst);
    if (selection.F_isToAfterLast())
        P_send(c_warning, MessageId::toAfterLast);
    // Only the number of skipped packets and the time of the first are reported, which keeps a
    // long bad stretch to one message.
    if (skipped > 0)
        P_send(c_warning, MessageId::positionsSkipped,
               {static_cast<unsigned long long>(skipped), F_secondsText(firstSkipped)});
    if (result != E_exportResult::succeeded)
        return result;
    // Files of no record would replace the earlier ones.
    if (selection.F_isWindowEmpty())
        return E_exportResult::emptyWindow;
    // Reached when the window held packets but none could be written: with 5 selected and all 5
    // unsound, the earlier files stay. The empty window is tested first because it also leaves
    // written at 0.
    if (written == 0)
        return E_exportResult::noRecord;
    // With 100 packets selected and 3 skipped, 97 records are written and the result is
    // incomplete.
    return skipped > 0 ? E_exportResult::incomplete : E_exportResult::succeeded;
}

} // namespace Application_Trajex
