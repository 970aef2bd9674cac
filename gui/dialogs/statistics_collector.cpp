/*
 * Computes the statistics of one numeric field of a QDF channel over a period, for two user
 * actions: one adds a statistics item to the project, the other recomputes an existing item. Both
 * actions open the file and find the field with F_findField, then let F_collect read the packets
 * and store the figures in the item, and finally set the median, which travels apart from the
 * other figures in m_median. F_collect reads the channel's first and last packets, moves the
 * cursor to the start of the period and makes one forward pass. The channel, its cursor, the
 * packet buffer and the packet head are shared by these steps, so their order matters. Packet
 * positions are looked up in and written back to the document's file cache, which spares searches
 * in later runs.
 */
#include "gui/dialogs/statistics_collector.h"

#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/statistics.h"
#include "gui/framework/base_document.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace Application_Base
{
// Null means that the file could not be opened; F_findField tests for it before asking for a
// channel. Otherwise the caller owns the opened file.
std::unique_ptr<Storage_Qdf::CQdfFile> F_openQdfFile(const Business_Processing::CQdfDataFile& dataFile)
{
    auto file = std::make_unique<Storage_Qdf::CQdfFile>();
    if (!file->F_open(dataFile.F_getPath(), 0))
        return nullptr;
    // A header that does not read leaves no channel to be found.
    file->F_readHeader();
    return file;
}
} // namespace Application_Base

namespace Application_Base_UserActions
{
namespace
{
using Storage_Qdf::CQdfFieldDef;
using Tools_DateTime::CDateTimeSpan;

constexpr const char* c_textFailed = "Failed to collect data.";
constexpr const char* c_textNoData = "No data during this period.";

// A processing time as file time of the channel, in ticks; none when it does not convert.
std::optional<int64_t> F_fileTicks(const Business_Processing::CQdfDataFile& dataFile,
                                   const std::string& channel,
                                   const Business_Processing::CProcessingTime& time)
{
    Business_Processing::CProcessingTime fileTime;
    // The checks run in this order so that an unusable time is not converted and a failed
    // conversion is not read. F_collect treats a missing result as an open bound: that side of the
    // period is then not limited.
    if (!time.F_isUsable() || !dataFile.F_toFileTime(time, &channel, fileTime) || !fileTime.F_isValid())
        return std::nullopt;
    return fileTime.F_getElapsedTime().F_getTicks();
}

// The payload of the packet at the cursor, which moves past it, and its date in ticks. Without a
// packet (the channel's end) answers none; a packet that does not fill the definition, or has no
// date, is a read error.
enum class E_read
{
    packet,
    end,
    error
};
// Fills head as well, from which callers take the packet's index and its distance to the next one.
// F_readChannelSpan needs a packet and fails on the end too, while F_readPeriodValues takes the
// end as the normal close of its pass.
E_read F_readPacket(Storage_Qdf::CQdfChannel& channel, Storage_Qdf::CQdfFixedSizePacket& packet,
                    int64_t& ticks, Storage_Qdf::_S_qdfPacketHead& head)
{
    uint32_t read = 0;
    if (!channel.F_readNextPacket(packet.F_getData(), packet.F_getSize(), read, &head))
        return E_read::end;
    Tools_DateTime::CDateTime date;
    // Field 0 is read as the packet's date. The size is compared first, because a short read would
    // leave part of the buffer holding the previous packet.
    if (read != packet.F_getSize() || !packet.F_getFieldDate(0, date))
        return E_read::error;
    ticks = static_cast<int64_t>(date.F_getTicks());
    return E_read::packet;
}

// The comparison is strict, so a period of zero length is refused just as a reversed one.
bool F_periodUsable(const Business_Processing::CProcessingTime& start,
                    const Business_Processing::CProcessingTime& end)
{
    return start.F_isUsable() && end.F_isUsable() && start < end;
}
} // namespace

// Used by both actions when the item stores fewer values than it counted.
std::string CStatisticsCollector::F_keptValuesText(uint32_t count, uint32_t kept)
{
    return "The period holds " + std::to_string(count) +
           " values: the figures cover them all, the histogram " + "and the robust figures only the first " +
           std::to_string(kept) + ".";
}

// Places the cursor on the channel's first packet, so that the next F_readPacket returns that
// packet. A cached position is handed to the channel before reading.
bool CStatisticsCollector::F_readFirstPacket(const Business_Processing::CQdfDataFile& dataFile,
                                             const std::string& channelName,
                                             Storage_Qdf::CQdfChannel& channel,
                                             Storage_Qdf::_S_qdfPacketHead& head)
{
    Application::CQdfFileCache& cache = F_getBaseDocument()->F_getQdfFileCache();
    Storage_Qdf::CQdfFilePosition position;
    const bool cached = cache.F_getFirstPacketPosition(dataFile.F_getPath(), channelName, position);
    if (cached)
        channel.P_setFirstPacketPosition(position);
    const bool read = channel.F_readFirstPacket(&head);
    // Writes back when nothing was cached or when the channel found the packet elsewhere than the
    // cache said, which corrects a stale entry. A failed read leaves the cache as it was.
    if (read && (!cached || position.F_get() != channel.F_getFirstPacketPosition()))
        cache.P_setFirstPacketPosition(dataFile.F_getPath(), channelName, channel.F_getFirstPacketPosition());
    return read;
}

// Places the cursor on the last packet, to be read by the next F_readPacket. Here the cached
// position is not passed to the channel; it serves to tell whether the cache needs the new one.
bool CStatisticsCollector::F_readLastPacket(const Business_Processing::CQdfDataFile& dataFile,
                                            const std::string& channelName, Storage_Qdf::CQdfChannel& channel,
                                            Storage_Qdf::_S_qdfPacketHead& head)
{
    Application::CQdfFileCache& cache = F_getBaseDocument()->F_getQdfFileCache();
    Storage_Qdf::CQdfFilePosition position;
    const bool cached = cache.F_getLastPacketPosition(dataFile.F_getPath(), channelName, position);
    const bool read = channel.F_readLastPacket(&head);
    if (read && (!cached || position.F_get() != channel.F_getLastPacketPosition()))
        cache.P_setLastPacketPosition(dataFile.F_getPath(), channelName, channel.F_getLastPacketPosition());
    return read;
}

// Reads the field by its type code and widens it to double. False means that the packet did not
// give the field or that the type is not a numeric one handled here; F_readPeriodValues then gives
// up the whole collection.
bool CStatisticsCollector::F_getFieldValue(const Storage_Qdf::CQdfFixedSizePacket& packet,
                                           uint16_t fieldIndex, double& value, uint8_t typeCode)
{
    switch (typeCode)
    {
    case CQdfFieldDef::typeByte:
    case CQdfFieldDef::typeChar:
    {
        uint8_t raw = 0;
        if (!packet.F_getFieldByte(fieldIndex, raw))
            return false;
        // Both types share the raw byte and differ in its sign: 0xFF gives 255 as typeByte and -1
        // as typeChar.
        value = typeCode == CQdfFieldDef::typeByte ? raw : static_cast<int8_t>(raw);
        return true;
    }
    case CQdfFieldDef::typeWord:
    case CQdfFieldDef::typeShort:
    {
        uint16_t raw = 0;
        if (!packet.F_getFieldWord(fieldIndex, raw))
            return false;
        // The same for two bytes: 0xFFFF gives 65535 as typeWord and -1 as typeShort.
        value = typeCode == CQdfFieldDef::typeWord ? raw : static_cast<int16_t>(raw);
        return true;
    }
    case CQdfFieldDef::typeDword:
    case CQdfFieldDef::typeInt:
    {
        uint32_t raw = 0;
        if (!packet.F_getFieldDword(fieldIndex, raw))
            return false;
        // The cast to double is needed in the first branch. With a plain uint32_t there, the
        // conditional would bring both branches to unsigned, and a typeInt of -1 would come out as
        // 4294967295.
        value = typeCode == CQdfFieldDef::typeDword ? static_cast<double>(raw) : static_cast<int32_t>(raw);
        return true;
    }
    case CQdfFieldDef::typeFloat:
    {
        float raw = 0.0F;
        if (!packet.F_getFieldFloat(fieldIndex, raw))
            return false;
        // The widening is exact, and a NaN stays a NaN, so P_add can still count it as not given.
        value = raw;
        return true;
    }
    case CQdfFieldDef::typeDouble:
        return packet.F_getFieldDouble(fieldIndex, value);
    case CQdfFieldDef::typeDate:
    {
        Tools_DateTime::CDateTime date;
        if (!packet.F_getFieldDate(fieldIndex, date))
            return false;
        const auto ticks = static_cast<int64_t>(date.F_getTicks());
        // Whole units of 10000000 ticks and the remainder are converted apart, because a tick
        // count above 2^53 would already be rounded on conversion to double. For example, 15000000
        // ticks give 1 + 0.5 = 1.5.
        value = static_cast<double>(ticks / 10000000) + static_cast<double>(ticks % 10000000) / 1e7;
        return true;
    }
    default:
        return false;
    }
}

// The channel's first and last packets: their dates in ticks and their indexes.
struct CStatisticsCollector::_S_channelSpan
{
    int64_t firstTime = 0;
    int64_t lastTime = 0;
    uint32_t firstIndex = 0;
    uint32_t lastIndex = 0;
};

// The figures of the values taken so far, every value given counting in every figure (Welford for
// mean and deviation); a value not given (not a finite number, as a course left empty by a receiver
// at rest) is only counted apart.
struct CStatisticsCollector::_S_figures
{
    // The finite values in reading order, eight bytes each. All are held until the end of the
    // pass, because the median needs them all and the item takes the first of them.
    std::vector<double> values;
    uint64_t notGiven = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    // The sum of squared deviations from the current mean; P_storeFigures turns it into the
    // standard deviation.
    double squares = 0.0;

    void P_add(double value)
    {
        // Must come before the value is stored: one NaN would spoil the mean and the squares for
        // good.
        if (!std::isfinite(value))
        {
            ++notGiven;
            return;
        }
        values.push_back(value);
        const double n = static_cast<double>(values.size());
        // The first value sets the extremes, since their initial zeros are not data: for 5 and 7
        // the minimum must be 5. With the mean equal to the value, the delta below is zero and the
        // squares stay zero.
        if (values.size() == 1)
            minimum = maximum = mean = value;
        else
        {
            if (value < minimum)
                minimum = value;
            if (value > maximum)
                maximum = value;
        }
        const double delta = value - mean;
        mean += delta / n;
        // Multiplies the deviation from the old mean by that from the new one, so the two lines
        // above must keep their order. For 2, 4, 6 the mean goes 2, 3, 4 and the squares 0, 2, 8.
        squares += delta * (value - mean);
    }
};

namespace
{
// Grouping only by a one-byte field of a plain nature; any other covers all packets.
std::optional<uint16_t> F_groupingField(const Storage_Qdf::CQdfPacketDef& definition,
                                        const std::string& groupingFieldName)
{
    std::optional<uint16_t> grouping;
    uint16_t groupingIndex = 0;
    if (!groupingFieldName.empty() && definition.F_getFieldIndex(groupingFieldName, groupingIndex))
        if (const CQdfFieldDef* field = definition.F_getFieldDef(groupingIndex))
            if (field->F_getCount() == 1 &&
                (field->F_getType() == CQdfFieldDef::typeByte ||
                 field->F_getType() == CQdfFieldDef::typeChar) &&
                field->F_getNature() <= 5)
                grouping = groupingIndex;
    return grouping;
}
} // namespace

// Returns true also when the period holds no value; callers tell that case by the item's count.
// The item is written at the very end, so a false return means this method has not touched it.
bool CStatisticsCollector::F_collect(const Business_Processing::CQdfDataFile& dataFile,
                                     const std::string& channelName, uint16_t fieldIndex, uint8_t typeCode,
                                     const std::string& groupingFieldName, int32_t groupingValue,
                                     const Business_Processing::CProcessingTime& start,
                                     const Business_Processing::CProcessingTime& end,
                                     Storage_Qdf::CQdfChannel& channel,
                                     Business_Project::CStatistics& statistics)
{
    const Storage_Qdf::CQdfPacketDef& definition = channel.F_getPacketDef();
    // Refuses type codes beyond the date before any packet is read; F_getFieldValue still rejects
    // whatever it does not handle.
    if (typeCode > CQdfFieldDef::typeDate)
        return false;
    const std::optional<uint16_t> grouping = F_groupingField(definition, groupingFieldName);

    // Times are converted by the name the channel itself gives, while the cache is keyed by the
    // name the caller passed.
    const std::string fileChannel = channel.F_getName();
    const std::optional<int64_t> from = F_fileTicks(dataFile, fileChannel, start);
    const std::optional<int64_t> to = F_fileTicks(dataFile, fileChannel, end);
    // Must precede the packet below, which is built from the definition and whose size is what
    // F_readPacket expects of each packet.
    if (!definition.F_isFixedSize())
        return false;
    Storage_Qdf::CQdfFixedSizePacket packet(definition);

    Storage_Qdf::_S_qdfPacketHead head;
    _S_channelSpan span;
    if (!F_readChannelSpan(dataFile, channelName, channel, packet, head, span))
        return false;
    // The period must overlap the channel. With packets from 100 to 200, a start at 200 or later
    // or an end at 100 or earlier is refused, and the callers report a failure.
    if ((from && *from >= span.lastTime) || (to && *to <= span.firstTime))
        return false;
    // Reading the span left the cursor past the last packet, so it has to be moved back before the
    // pass.
    if (!F_seekPeriodStart(dataFile, channelName, channel, packet, head, from, span))
        return false;

    _S_figures figures;
    if (!F_readPeriodValues(channel, packet, head, fieldIndex, typeCode, grouping, groupingValue, from, to,
                            figures))
        return false;
    P_storeFigures(figures, statistics);
    return true;
}

// Each positioning call is followed at once by F_readPacket, which fills head with the index taken
// here. The last packet comes second, so head and packet hold its data on return.
bool CStatisticsCollector::F_readChannelSpan(const Business_Processing::CQdfDataFile& dataFile,
                                             const std::string& channelName,
                                             Storage_Qdf::CQdfChannel& channel,
                                             Storage_Qdf::CQdfFixedSizePacket& packet,
                                             Storage_Qdf::_S_qdfPacketHead& head, _S_channelSpan& span)
{
    if (!F_readFirstPacket(dataFile, channelName, channel, head) ||
        F_readPacket(channel, packet, span.firstTime, head) != E_read::packet)
        return false;
    span.firstIndex = head.index;
    if (!F_readLastPacket(dataFile, channelName, channel, head) ||
        F_readPacket(channel, packet, span.lastTime, head) != E_read::packet)
        return false;
    span.lastIndex = head.index;
    return true;
}

bool CStatisticsCollector::F_seekPeriodStart(const Business_Processing::CQdfDataFile& dataFile,
                                             const std::string& channelName,
                                             Storage_Qdf::CQdfChannel& channel,
                                             Storage_Qdf::CQdfFixedSizePacket& packet,
                                             Storage_Qdf::_S_qdfPacketHead& head, std::optional<int64_t> from,
                                             const _S_channelSpan& span)
{
    // Reading begins at the last packet at or before the start, or at the channel's first.
    Application::CQdfFileCache& cache = F_getBaseDocument()->F_getQdfFileCache();
    const std::string& path = dataFile.F_getPath();
    // An open start, or one no later than the first packet, needs no search. Past this line the
    // start lies between the first and last dates, since F_collect refused a start at or after the
    // last one.
    if (!from || *from <= span.firstTime)
        return F_readFirstPacket(dataFile, channelName, channel, head);
    // A packet met at another index than the one sought is damage.
    const auto readAt = [&](uint32_t index, int64_t& time, uint32_t& readIndex)
    {
        // The head is compared last because F_readPacket is what fills it.
        if (!channel.F_seekPacket(index) || F_readPacket(channel, packet, time, head) != E_read::packet ||
            head.index != index)
            return false;
        readIndex = head.index;
        return true;
    };
    uint32_t lower = 0;
    // The search reads packets through readAt and leaves the cursor wherever its last probe ended,
    // hence the final seek. With packets at 100, 110 and 120 and a start of 115, lower is the
    // packet at 110, which the pass then skips as too early.
    return cache.F_findPacketAtOrBefore(
               path, channelName, *from, span.firstIndex, span.lastIndex, readAt, [] { return false; },
               lower) == Application::CQdfFileCache::E_search::found &&
           channel.F_seekPacket(lower);
}

bool CStatisticsCollector::F_readPeriodValues(Storage_Qdf::CQdfChannel& channel,
                                              Storage_Qdf::CQdfFixedSizePacket& packet,
                                              Storage_Qdf::_S_qdfPacketHead& head, uint16_t fieldIndex,
                                              uint8_t typeCode, std::optional<uint16_t> grouping,
                                              int32_t groupingValue, std::optional<int64_t> from,
                                              std::optional<int64_t> to, _S_figures& figures)
{
    // One pass from the cursor to the period's end.
    for (;;)
    {
        int64_t time = 0;
        const E_read read = F_readPacket(channel, packet, time, head);
        if (read == E_read::end)
            break;
        if (read == E_read::error)
            return false;
        // Both bounds are inclusive, and a missing bound excludes nothing.
        bool skip = (from && time < *from) || (to && time > *to);
        if (!skip && grouping)
        {
            uint8_t group = 0;
            // The group is compared as its raw byte, 0 to 255, so a grouping value outside that
            // range matches no packet. A packet whose group cannot be read is skipped rather than
            // taken as an error.
            skip = !packet.F_getFieldByte(*grouping, group) || group != static_cast<uint32_t>(groupingValue);
        }
        if (!skip)
        {
            double value = 0.0;
            // A field that cannot be read ends the collection, unlike a value that reads but is
            // not finite, which P_add counts as not given.
            if (!F_getFieldValue(packet, fieldIndex, value, typeCode))
                return false;
            figures.P_add(value);
        }
        // Tested after the packet was used, so a packet exactly at the end still counts. For a
        // period of 100 to 200 and packets at 90, 100, 200 and 210, the first is skipped, the next
        // two are taken and the last is not read. A forward distance of zero marks the last packet
        // of the channel.
        if ((to && time >= *to) || head.distanceForward == 0)
            break;
    }
    return true;
}

// Reorders figures.values while selecting the median, so the figures are not to be used for
// anything in reading order afterwards.
void CStatisticsCollector::P_storeFigures(_S_figures& figures, Business_Project::CStatistics& statistics)
{
    std::vector<double>& values = figures.values;
    // The item counts in 32 bits, so larger counts are held at the maximum instead of wrapping
    // round.
    const auto count = static_cast<uint32_t>(std::min<std::size_t>(values.size(), UINT32_MAX));
    const auto notGiven = static_cast<uint32_t>(std::min<uint64_t>(figures.notGiven, UINT32_MAX));
    // Without values there is no middle element to select. The number of values not given is still
    // recorded, and the median is reset so that none from an earlier run remains.
    if (count == 0)
    {
        statistics.P_clearValues();
        statistics.P_setNotGivenCount(notGiven);
        m_median = 0.0;
        return;
    }
    // The item keeps the first values of the period in their order, taken before the selection
    // below reorders them.
    const uint32_t kept = std::min(count, Business_Project::CStatistics::s_bufferCapacity);
    // The buffer has the full capacity even when fewer values are kept; make_unique sets the
    // unused rest to zero.
    auto array = std::make_unique<double[]>(Business_Project::CStatistics::s_bufferCapacity);
    std::copy_n(values.begin(), kept, array.get());
    {
        // The median of every value, in the item's total order (a NaN cannot break the selection).
        const auto order = [](double a, double b) { return std::strong_order(a, b) < 0; };
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        // Puts in the middle the element a full sort would put there, with none greater before it,
        // in linear time on average.
        std::nth_element(values.begin(), middle, values.end(), order);
        m_median = *middle;
        if (values.size() % 2 == 0)
            m_median = (*std::max_element(values.begin(), middle, order) + m_median) / 2.0;
    }
    statistics.P_setValues(std::move(array), kept);
    statistics.P_setCount(count);
    statistics.P_setNotGivenCount(notGiven);
    statistics.P_setMin(figures.minimum);
    statistics.P_setMax(figures.maximum);
    statistics.P_setMean(figures.mean);
    // The sample deviation, dividing by one less than the count: squares of 8 from 2, 4, 6 give
    // the root of 8 / 2, which is 2. A single value would divide zero by zero, so it gets 0.
    statistics.P_setSd(count >= 2 ? std::sqrt(figures.squares / (count - 1)) : 0.0);
}

// Hands the file to the caller together with the channel, because the channel was obtained from it
// and the file has to stay open while the channel is read. On success the item has also received
// the nature of the field.
bool CStatisticsCollector::F_findField(const Business_Processing::CQdfDataFile& dataFile,
                                       const std::string& channelName, const std::string& fieldName,
                                       Business_Project::CStatistics& statistics,
                                       std::unique_ptr<Storage_Qdf::CQdfFile>& file,
                                       Storage_Qdf::CQdfChannel*& channel, uint16_t& fieldIndex,
                                       uint8_t& typeCode)
{
    file = Application_Base::F_openQdfFile(dataFile);
    channel = file != nullptr ? file->F_getChannelByName(channelName) : nullptr;
    if (channel == nullptr || !channel->F_getPacketDef().F_getFieldIndex(fieldName, fieldIndex))
        return false;
    const CQdfFieldDef* field = channel->F_getPacketDef().F_getFieldDef(fieldIndex);
    if (field == nullptr)
        return false;
    typeCode = field->F_getType();
    statistics.P_setNature(field->F_getNature());
    return true;
}

CAddStatistics::CAddStatistics(std::string label, const Business_Processing::CProcessingTime& start,
                               const Business_Processing::CProcessingTime& end,
                               Application_Base::CBaseDocument* document,
                               Business_Processing::CQdfDataFile* dataFile, std::string channelName,
                               std::string fieldName, std::string groupingFieldName, int32_t groupingValue)
    : CStatisticsCollector(document), m_label(std::move(label)), m_dataFile(dataFile),
      m_channelName(std::move(channelName)), m_fieldName(std::move(fieldName)),
      m_groupingFieldName(std::move(groupingFieldName)), m_groupingValue(groupingValue), m_start(start),
      m_end(end)
{
}

// Adds the item first, since the figures are collected straight into it, and removes it again if
// the collection fails or finds no value.
bool CAddStatistics::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    if (project == nullptr || m_dataFile == nullptr || !F_periodUsable(m_start, m_end))
    {
        document.P_showMessage(c_textFailed);
        return false;
    }
    Business_Project::CStatistics* statistics =
        project->F_addStatistics(m_start, m_end, m_label, m_dataFile, m_channelName, m_fieldName,
                                 m_groupingFieldName, m_groupingValue);
    if (statistics == nullptr)
    {
        document.P_showMessage(c_textFailed);
        return false;
    }
    std::unique_ptr<Storage_Qdf::CQdfFile> file;
    Storage_Qdf::CQdfChannel* channel = nullptr;
    // The channel is dereferenced in the second call, which the && reaches after F_findField has
    // found it.
    bool collected = F_findField(*m_dataFile, m_channelName, m_fieldName, *statistics, file, channel,
                                 m_fieldIndex, m_typeCode) &&
                     F_collect(*m_dataFile, m_channelName, m_fieldIndex, m_typeCode, m_groupingFieldName,
                               m_groupingValue, m_start, m_end, *channel, *statistics);
    // The channel came from this file and must not be used past this point.
    file.reset();
    if (collected && statistics->F_getCount() > 0)
    {
        statistics->P_computeMedian();
        // Set after P_computeMedian so that the median of all values has the last word; the item
        // itself may hold just the first of them.
        statistics->P_setMedian(m_median);
        if (statistics->F_getStoredValueCount() < statistics->F_getCount())
            document.P_showMessage(
                F_keptValuesText(statistics->F_getCount(), statistics->F_getStoredValueCount()));
        return F_done(Application_Base::E_hintStatisticsAdded, statistics);
    }
    document.P_showMessage(collected ? c_textNoData : c_textFailed);
    // The item leaves the project here, so the pointer must not be used afterwards.
    project->F_removeStatistics(statistics);
    return false;
}

CUpdateStatistics::CUpdateStatistics(Application_Base::CBaseDocument* document,
                                     Business_Project::CStatistics* statistics)
    : CStatisticsCollector(document), m_statistics(statistics)
{
}

// Recomputes the item in place from its own period, channel, field and grouping. The item must
// exist, as its pointer is dereferenced at once. Unlike adding, a period without data is a valid
// result: the item stays, empty, and the action succeeds.
bool CUpdateStatistics::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CStatistics& statistics = *m_statistics;
    const Business_Processing::CQdfDataFile* dataFile = statistics.F_getDataFile();
    std::unique_ptr<Storage_Qdf::CQdfFile> file;
    Storage_Qdf::CQdfChannel* channel = nullptr;
    uint16_t fieldIndex = 0;
    uint8_t typeCode = 0;
    // A failure before the clearing keeps the item's previous figures.
    if (dataFile == nullptr || !F_periodUsable(statistics.F_getFrom(), statistics.F_getTo()) ||
        !F_findField(*dataFile, statistics.F_getChannel(), statistics.F_getField(), statistics, file, channel,
                     fieldIndex, typeCode))
    {
        document.P_showMessage(c_textFailed);
        return false;
    }
    statistics.P_clearValues();
    const bool collected = F_collect(*dataFile, statistics.F_getChannel(), fieldIndex, typeCode,
                                     statistics.F_getGroupingField(), statistics.F_getGroupingValue(),
                                     statistics.F_getFrom(), statistics.F_getTo(), *channel, statistics);
    file.reset();
    if (!collected)
    {
        statistics.P_clearValues();
        document.P_showMessage(c_textFailed);
        return false;
    }
    // An item without values keeps its cleared state; m_median is then 0 and is not passed on.
    if (statistics.F_getCount() > 0)
    {
        statistics.P_computeMedian();
        statistics.P_setMedian(m_median);
    }
    // Announced before the messages and also for an empty result, since the earlier figures are
    // gone in either case.
    F_done(Application_Base::E_hintStatisticsChanged, &statistics);
    if (statistics.F_getCount() == 0)
        document.P_showMessage(c_textNoData);
    else if (statistics.F_getStoredValueCount() < statistics.F_getCount())
        document.P_showMessage(F_keptValuesText(statistics.F_getCount(), statistics.F_getStoredValueCount()));
    return true;
}

} // namespace Application_Base_UserActions
