/*
 * Turns the paths, offsets and origins of one run into open QDF files with a common time base, and
 * hands channels of those files to a data engine. The order of calls matters: P_createDataFiles
 * fills the map of data files, F_openDataFiles opens what that map holds, F_synchronizeUtc settles
 * each origin, and F_getChannelReader then derives time shifts from the result. Both maps share
 * the file identifier as key, so a data file and its open file are found by the same string.
 * Problems go out through P_report, while the return value says only whether to go on.
 */
#include "business/data_io/udt_input_files.h"

#include "business/time/processing_time.h"
#include "platform/output_paths.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_packet_def.h"
#include "qdf/qdf_utc_origin.h"

#include <cerrno>
#include <charconv>
#include <filesystem>

namespace Business_DataIO
{

namespace
{

using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

constexpr uint8_t c_typeDate = 8;

} // namespace

CUdtInputFiles::CUdtInputFiles(TReport report, TStopTest stopTest)
    : m_report(std::move(report)), m_stopTest(std::move(stopTest))
{
}

// The engine's channels belong to these files, so an engine that reads them must be finished
// before this object goes.
CUdtInputFiles::~CUdtInputFiles()
{
    for (auto& [identifier, file] : m_openFiles)
        file->F_close();
}

// An empty report function is allowed: findings are then dropped and the return values stay the
// same.
void CUdtInputFiles::P_report(E_finding finding, const std::vector<std::string>& inserts) const
{
    if (m_report)
        m_report(finding, inserts);
}

std::string CUdtInputFiles::F_absolutePath(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Each failure falls back to the best path known so far: the path as given, or the absolute
    // one with "." and ".." removed by text alone. With /work as current folder, "data/../a.qdf"
    // becomes "/work/a.qdf" if no links are involved. The file itself need not exist.
    if (error)
        return path;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal().string() : canonical.string();
}

void CUdtInputFiles::P_createDataFiles(const std::string& inputPath, const TPaths& additionalFiles,
                                       const TTimeOffsets& timeOffsets, const TUtcOrigins& utcOrigins)
{
    m_dataFiles.clear();
    m_dataFiles[c_mainIdentifier] = std::make_unique<Business_Processing::CQdfDataFile>(
        F_absolutePath(inputPath), CDateTimeSpan(), m_timeReference);
    for (const auto& [identifier, path] : additionalFiles)
        m_dataFiles[identifier] = std::make_unique<Business_Processing::CQdfDataFile>(
            F_absolutePath(path), CDateTimeSpan(), m_timeReference);
    // Only the first dot splits the key: "main.Nav.1" gives the file "main" and the label "Nav.1",
    // so labels may contain dots but identifiers with an offset may not. Without a dot, substr
    // takes the whole key and the offset applies to the file. The map's sorting puts "main" before
    // "main.Nav.1", so a file's own offset is set before those of its channels.
    for (const auto& [key, offset] : timeOffsets)
    {
        const std::size_t dot = key.find('.');
        const std::string identifier = key.substr(0, dot);
        Business_Processing::CQdfDataFile* dataFile = F_findDataFile(identifier);
        if (dataFile == nullptr)
        {
            P_report(E_finding::unknownOffsetFile, {identifier});
            continue;
        }
        if (dot == std::string::npos)
            dataFile->P_setTimeOffset(offset);
        else
            dataFile->P_setChannelTimeOffset(offset, key.substr(dot + 1));
    }
    for (const auto& [identifier, origin] : utcOrigins)
    {
        Business_Processing::CQdfDataFile* dataFile = F_findDataFile(identifier);
        if (dataFile == nullptr)
        {
            P_report(E_finding::unknownOriginFile, {identifier});
            continue;
        }
        dataFile->P_setUtcOrigin(origin);
        dataFile->P_setUtcOriginGiven(true);
    }
}

bool CUdtInputFiles::F_openDataFiles()
{
    for (const auto& [identifier, dataFile] : m_dataFiles)
    {
        auto file = std::make_unique<Storage_Qdf::CQdfFile>();
        // Cleared so that the reason reported below cannot be left over from an earlier call.
        errno = 0;
        if (!file->F_open(dataFile->F_getPath(), 0))
        {
            P_report(E_finding::openFailed, {dataFile->F_getPath(), Platform::F_systemErrorText(errno)});
            return false;
        }
        if (!file->F_readHeader())
        {
            P_report(E_finding::headerFailed, {dataFile->F_getPath()});
            file->F_close();
            return false;
        }
        // Only files whose header was read get here. After a later failure the files already
        // entered stay open until the destructor closes them.
        m_openFiles[identifier] = std::move(file);
    }
    return true;
}

// Needs F_openDataFiles first, because a data file without an open file counts as a failed search.
// A false without a finding of failure means that the stop test ended the work.
bool CUdtInputFiles::F_synchronizeUtc(uint32_t maxPacketCount)
{
    for (const auto& [identifier, dataFile] : m_dataFiles)
    {
        if (m_stopTest && m_stopTest())
            return false;
        Storage_Qdf::CQdfFile* file = F_findOpenFile(identifier);
        CDateTime found;
        Storage_Qdf_Common::_S_utcSearchReport passed;
        if (file == nullptr ||
            !Storage_Qdf_Common::F_searchUtcOrigin(*file, maxPacketCount, m_stopTest, found, &passed))
        {
            // A stopped search also returns false, so the stop test is asked again to keep a
            // cancelled run from being reported as unreadable packets.
            if (m_stopTest && m_stopTest())
                return false;
            P_report(E_finding::utcSearchFailed, {dataFile->F_getPath()});
            return false;
        }
        // The finding is computed by offset: kind 0 gives utcPacketsDamaged, 1
        // utcPacketsDisagreeing, 2 utcPacketsBeyondReach. The last three enumerators must
        // therefore stay adjacent and in the order of the warning kinds.
        for (const Storage_Qdf_Common::_S_utcLossWarning& warning :
             Storage_Qdf_Common::F_describeUtcLosses(dataFile->F_getPath(), maxPacketCount, passed))
            P_report(static_cast<E_finding>(static_cast<int>(E_finding::utcPacketsDamaged) +
                                            static_cast<int>(warning.kind)),
                     warning.inserts);
        if (found.F_isValid())
        {
            // An origin already set wins over a different one in the file. If both are equal, the
            // origin no longer counts as given, since the file itself carries it. If the file has
            // none, a given origin stays without any report.
            if (!dataFile->F_getUtcOrigin().F_isValid() || dataFile->F_getUtcOrigin() == found)
            {
                dataFile->P_setUtcOrigin(found);
                dataFile->P_setUtcOriginGiven(false);
            }
            else
                P_report(E_finding::utcOriginDiffers, {dataFile->F_getPath()});
        }
        else if (!dataFile->F_getUtcOrigin().F_isValid())
        {
            const CDateTime now(CDateTime::E_localNow);
            const uint64_t day = static_cast<uint64_t>(CDateTime::TICKS_PER_DAY);
            // Subtracting the remainder of a day leaves midnight: 2 days and 5 hours of ticks
            // become 2 days. An invalid clock reading is passed on unchanged.
            dataFile->P_setUtcOrigin(now.F_isValid() ? CDateTime(now.F_getTicks() - now.F_getTicks() % day)
                                                     : now);
            dataFile->P_setUtcOriginGiven(false);
            P_report(E_finding::utcOriginMissing, {dataFile->F_getPath()});
        }
    }
    // Done after the loop because identifiers sort freely around "main", and its origin is final
    // only once its own turn has passed.
    if (const Business_Processing::CQdfDataFile* main = F_findDataFile(c_mainIdentifier))
        m_timeReference.P_setOrigin(main->F_getUtcOrigin());
    return true;
}

// An unknown or unopened file gives null without a report. The checks before opening match the
// engine's own conditions, so that each refusal can be reported with its reason.
Storage_Qdf::CQdfChannel* CUdtInputFiles::F_getChannelReader(CUdtDataEngine& engine,
                                                             const std::string& fileIdentifier,
                                                             const std::string& label)
{
    Business_Processing::CQdfDataFile* dataFile = F_findDataFile(fileIdentifier);
    Storage_Qdf::CQdfFile* file = F_findOpenFile(fileIdentifier);
    if (dataFile == nullptr || file == nullptr)
        return nullptr;
    // An existing reader keeps the shift it was opened with; offsets or origins changed later do
    // not reach it.
    if (Storage_Qdf::CQdfChannel* existing = engine.F_findChannelReader(*file, label))
        return existing;
    Storage_Qdf::CQdfChannel* channel = file->F_getChannelByName(label);
    if (channel == nullptr)
    {
        P_report(E_finding::channelMissing, {label, dataFile->F_getPath()});
        return nullptr;
    }
    const Storage_Qdf::CQdfPacketDef& packetDef = channel->F_getPacketDef();
    if (!packetDef.F_isFixedSize())
    {
        P_report(E_finding::channelNotFixed, {label, dataFile->F_getPath()});
        return nullptr;
    }
    const Storage_Qdf::CQdfFieldDef* first =
        packetDef.F_getFieldCount() > 0 ? packetDef.F_getFieldDef(uint16_t{0}) : nullptr;
    if (first == nullptr || first->F_getType() != c_typeDate || first->F_getCount() != 1)
    {
        P_report(E_finding::firstFieldNotDate, {label, dataFile->F_getPath()});
        return nullptr;
    }
    Business_Processing::CProcessingTime zero;
    Business_Processing::CProcessingTime shift;
    // A failed conversion does not refuse the channel: the reader is opened with an invalid shift,
    // which F_describeLosses counts as 0.
    if (!dataFile->F_toProcessingTime(zero, &label, shift))
        shift = Business_Processing::CProcessingTime::F_invalid();
    return engine.F_openChannelReader(*channel, shift.F_getElapsedTime());
}

Business_Processing::CQdfDataFile* CUdtInputFiles::F_findDataFile(const std::string& identifier) const
{
    const auto found = m_dataFiles.find(identifier);
    return found == m_dataFiles.end() ? nullptr : found->second.get();
}

Storage_Qdf::CQdfFile* CUdtInputFiles::F_findOpenFile(const std::string& identifier) const
{
    const auto found = m_openFiles.find(identifier);
    return found == m_openFiles.end() ? nullptr : found->second.get();
}

std::vector<Storage_Qdf::_S_qdfLossWarning>
CUdtInputFiles::F_describeLosses(const CUdtDataEngine& engine) const
{
    std::vector<Storage_Qdf::_S_qdfLossWarning> warnings;
    const std::vector<CUdtDataEngine::_S_channelReading> readings = engine.F_getChannelReadings();
    for (const auto& [identifier, dataFile] : m_dataFiles)
    {
        const Storage_Qdf::CQdfFile* file = F_findOpenFile(identifier);
        std::vector<Storage_Qdf::_S_qdfCheckedReading> ofFile;
        // Readings are matched to files by address, so the engine must have been filled from this
        // object's open files; readings of other files are left out.
        for (const CUdtDataEngine::_S_channelReading& reading : readings)
            if (&reading.m_reading->F_getChannel().F_getFile() == file)
                ofFile.push_back(
                    {reading.m_reading, reading.m_shift.F_isValid() ? reading.m_shift.F_getTicks() : 0});
        for (Storage_Qdf::_S_qdfLossWarning& warning :
             Storage_Qdf::F_describeLosses(dataFile->F_getPath(), ofFile))
            warnings.push_back(std::move(warning));
    }
    return warnings;
}

} // namespace Business_DataIO
