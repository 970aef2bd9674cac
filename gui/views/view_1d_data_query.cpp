/*
 * Loads the packets of one file channel over a time window and reduces them to equal-width buckets
 * for a one-dimensional graphic. F_load checks the request, opens the file and lets F_readChannel
 * locate the window and pass its packets through P_accumulate, once for the whole channel and once
 * for the layer value they carry. An accumulator holds one open bucket, which P_open starts and
 * P_flush moves to its lists; F_build then turns those lists into datasets. Bucket centres, window
 * limits and the list of real fields are members that F_readChannel sets before the first packet
 * is accumulated. The client hears of the outcome through P_onProcessed or P_onCanceled.
 */
#include "gui/views/view_1d_data_query.h"

#include "business/project/qdf_data_file.h"
#include "gui/views/1d_graphic_data_source.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Application_Base_View_1D
{

namespace
{
// P_updateExtrema folds fields of this nature bit by bit instead of comparing their values.
constexpr uint8_t c_natureEnum = 22;
// A layer field must have a nature no greater than this; with any other field no layers are built.
constexpr uint8_t c_lastLayerNature = 5;

// The date at field 0 of a payload, when the payload holds it.
bool F_readDate(const Storage_Qdf::CQdfFixedSizePacket& packet, int64_t& date)
{
    uint32_t offset = 0;
    if (!packet.F_getPacketDef().F_getFieldOffset(0, offset) || packet.F_getSize() < offset + 8 ||
        !packet.F_getData())
        return false;
    date = static_cast<int64_t>(Storage_Qdf::F_getLe64(packet.F_getData() + offset));
    return true;
}

// Counterpart of F_readDate: a payload too short for the date is left unchanged.
void P_writeDate(Storage_Qdf::CQdfFixedSizePacket& packet, int64_t date)
{
    uint32_t offset = 0;
    if (packet.F_getPacketDef().F_getFieldOffset(0, offset) && packet.F_getSize() >= offset + 8 &&
        packet.F_getData())
        Storage_Qdf::P_putLe64(packet.F_getData() + offset, static_cast<uint64_t>(date));
}

// Reads the channel's next packet into the packet's buffer; false for a missing packet, one of
// another size, or one too short for its date.
bool F_readPacket(Storage_Qdf::CQdfChannel& channel, Storage_Qdf::CQdfFixedSizePacket& packet,
                  Storage_Qdf::_S_qdfPacketHead& head, int64_t& date)
{
    // The packet's own buffer is the target, so each successful read overwrites the packet read
    // before; whatever must outlive the next read has to be copied.
    const uint32_t size = packet.F_getSize();
    uint32_t read = 0;
    if (size == 0 || !channel.F_readNextPacket(packet.F_getData(), size, read, &head) || read != size)
        return false;
    return F_readDate(packet, date);
}

// A float or double field as a double; false for another type.
bool F_readReal(const Storage_Qdf::CQdfFixedSizePacket& packet, uint16_t index, double& value)
{
    const Storage_Qdf::CQdfFieldDef* field = packet.F_getPacketDef().F_getFieldDef(index);
    if (field && field->F_getType() == Storage_Qdf::CQdfFieldDef::typeFloat)
    {
        float single = 0.0f;
        if (!packet.F_getFieldFloat(index, single))
            return false;
        value = single;
        return true;
    }
    return field && field->F_getType() == Storage_Qdf::CQdfFieldDef::typeDouble &&
           packet.F_getFieldDouble(index, value);
}

// Copies the bytes of a float or double field, so that the value is kept exactly.
void P_copyReal(const Storage_Qdf::CQdfFixedSizePacket& from, Storage_Qdf::CQdfFixedSizePacket& to,
                uint16_t index)
{
    // The caller passes indexes from m_realFields, so a field that is not a float can be taken for
    // a double here.
    const Storage_Qdf::CQdfFieldDef* field = from.F_getPacketDef().F_getFieldDef(index);
    if (field && field->F_getType() == Storage_Qdf::CQdfFieldDef::typeFloat)
    {
        float single = 0.0f;
        if (from.F_getFieldFloat(index, single))
            to.F_setFieldFloat(index, single);
    }
    else
    {
        double value = 0.0;
        if (from.F_getFieldDouble(index, value))
            to.F_setFieldDouble(index, value);
    }
}

// Widens the range low to high by one value. Bitwise, low keeps the bits set in all values and
// high the bits set in at least one: 6 followed by 3 gives low 2 and high 7. The inputs are taken
// by value, so a caller may name the same variables as inputs and outputs.
template <typename T> void P_fold(T low, T high, T value, T& newLow, T& newHigh, bool bitwise)
{
    if (bitwise)
    {
        newLow = static_cast<T>(low & value);
        newHigh = static_cast<T>(high | value);
    }
    else
    {
        newLow = value < low ? value : low;
        newHigh = value > high ? value : high;
    }
}
} // namespace

CView1DDataQuery::CView1DDataQuery(Application::CQdfFileCache& cache, IView1DDataQueryClient* client,
                                   const Business_Processing::CQdfDataFile& dataFile,
                                   const std::string& channelName, const std::string& layerFieldName,
                                   const Business_Processing::CProcessingTime& start,
                                   const Business_Processing::CProcessingTime& end,
                                   const Tools_DateTime::CDateTimeSpan& bucketWidth, bool extrema)
    : CDataQuery(cache, dataFile, channelName), m_client(client), m_layerFieldName(layerFieldName),
      m_start(start), m_end(end), m_bucketWidth(bucketWidth), m_extrema(extrema)
{
    // The window is converted to the file's own time once, here. The tick members have a meaning
    // only while m_fileTimesValid is true, which F_readChannel checks before it computes with
    // them.
    Business_Processing::CProcessingTime fileStart;
    Business_Processing::CProcessingTime fileEnd;
    m_fileTimesValid = dataFile.F_toFileTime(start, &channelName, fileStart) &&
                       dataFile.F_toFileTime(end, &channelName, fileEnd);
    m_fileStartTicks = fileStart.F_getElapsedTime().F_getTicks();
    m_fileEndTicks = fileEnd.F_getElapsedTime().F_getTicks();
}

CView1DDataQuery::~CView1DDataQuery() = default;

void CView1DDataQuery::P_describe(Application::S_asyncQueryRow& row) const
{
    CDataQuery::P_describe(row);
    row.from = F_formatTicksAsSeconds(m_start.F_getElapsedTime().F_getTicks());
    row.to = F_formatTicksAsSeconds(m_end.F_getElapsedTime().F_getTicks());
}

// Division rounded down, where C++ rounds towards zero. With width 10, offset -3 gives 0 and is
// corrected to -1, while -10 divides evenly and stays -1. Without the correction, times just
// before the origin would share bucket 0 with those just after it. The width must not be zero.
int64_t CView1DDataQuery::F_bucketIndex(int64_t t, int64_t origin, int64_t width)
{
    const int64_t offset = t - origin;
    int64_t index = offset / width;
    if (offset % width != 0 && offset < 0)
        --index;
    return index;
}

// Returns true once the channel has been found, even if the read was cancelled, stopped early or
// met no packet in the window; a caller has to look at canceled and at the datasets as well.
bool CView1DDataQuery::F_load(bool& canceled)
{
    canceled = false;
    // The positive width is a precondition for the divisions in F_readChannel and F_bucketIndex.
    if (!m_start.F_isUsable() || !m_end.F_isUsable() || !m_bucketWidth.F_isValid() || !(m_start < m_end) ||
        m_bucketWidth.F_getTicks() <= 0)
        return false;
    m_file = std::make_unique<Storage_Qdf::CQdfFile>(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    bool result = false;
    if (m_file->F_open(F_getPath(), 0) && m_file->F_readHeader())
    {
        if (Storage_Qdf::CQdfChannel* channel = m_file->F_getChannelByName(F_getChannelName()))
        {
            result = true;
            // A cancelled read builds no datasets, though accumulators may already hold closed
            // buckets.
            if (F_readChannel(*channel) == E_readCanceled)
                canceled = true;
            else
            {
                if (m_all)
                    m_dataset = F_build(*m_all, nullptr, 0);
                // Layer values beyond the limit are present in the map with a null accumulator and
                // yield no dataset.
                for (auto& [value, accumulator] : m_layers)
                    if (accumulator)
                        m_layerDatasets.push_back(F_build(*accumulator, &m_layerFieldName, value));
            }
        }
    }
    m_file->F_close();
    m_file.reset();
    return result;
}

// Makes a dataset from the closed buckets of an accumulator, so P_flush must have run for the last
// bucket to be included. A null layerField stands for the dataset of the whole channel.
std::unique_ptr<Presentation_Graphics::C1DGraphicDataset>
CView1DDataQuery::F_build(_S_bucketAccumulator& accumulator, const std::string* layerField,
                          uint32_t layerValue) const
{
    auto dataset = std::make_unique<Presentation_Graphics::C1DGraphicDataset>(
        F_getChannelName(), m_end, &F_getDataFile(), m_start, m_bucketWidth, layerField,
        static_cast<int32_t>(layerValue));
    // One map of definitions is passed with all the packet lists of this dataset.
    Presentation_Graphics::C1DGraphicDataset::T_definitionMap definitions;
    dataset->P_setValuePackets(accumulator.nearestList, definitions);
    dataset->P_setCounts(accumulator.countList);
    if (m_extrema)
    {
        dataset->P_setMinimumPackets(accumulator.minimumList, definitions);
        dataset->P_setMaximumPackets(accumulator.maximumList, definitions);
    }
    return dataset;
}

// Fills m_all and m_layers from the channel. E_readDone also covers an unusable definition, a
// window without data and a failed read; in the last case, once the window is known to hold data,
// m_partial is set.
CView1DDataQuery::E_read CView1DDataQuery::F_readChannel(Storage_Qdf::CQdfChannel& channel)
{
    m_width = m_bucketWidth.F_getTicks();
    const int64_t half = m_width / 2;
    const Storage_Qdf::CQdfPacketDef& definition = channel.F_getPacketDef();

    bool layered = false;
    uint16_t layerIndex = 0;
    if (!m_layerFieldName.empty() && definition.F_getFieldIndex(m_layerFieldName, layerIndex))
    {
        const Storage_Qdf::CQdfFieldDef* field = definition.F_getFieldDef(layerIndex);
        layered = field && field->F_getCount() == 1 && field->F_getNature() <= c_lastLayerNature;
    }

    // Field 0 is the date, so the search starts at 1. The positions in this list are also those in
    // realDistances and m_given.
    m_realFields.clear();
    for (uint16_t index = 1; index < definition.F_getFieldCount(); ++index)
        if (const Storage_Qdf::CQdfFieldDef* field = definition.F_getFieldDef(index))
            if (field->F_getType() == Storage_Qdf::CQdfFieldDef::typeFloat ||
                field->F_getType() == Storage_Qdf::CQdfFieldDef::typeDouble)
                m_realFields.push_back(index);

    const std::string& name = F_getChannelName();
    if (!m_fileTimesValid)
        return E_readDone;
    const int64_t s = m_fileStartTicks;
    const int64_t e = m_fileEndTicks;
    // Rounds the end to the nearest bucket centre, then widens the window by half a bucket on both
    // sides. With start 100, end 147 and width 10, the rounded end is 100 + 10 * (52 / 10) = 150
    // and the window runs from 95 to 155; bucket 0 is centred on 100.
    const int64_t roundedEnd = s + m_width * ((e - s + half) / m_width);
    m_fileStart = s;
    m_windowStart = s - half;
    m_windowEnd = roundedEnd + half;

    if (!definition.F_isFixedSize() || definition.F_getTotalSize() == 0)
        return E_readDone;
    Storage_Qdf::CQdfFixedSizePacket packet(definition);
    Storage_Qdf::_S_qdfPacketHead head;
    int64_t firstDate = 0;
    int64_t lastDate = 0;
    // The first and last packets are read just for their dates and indexes: the dates tell whether
    // the channel meets the window at all, the indexes bound the search below.
    if (!F_readFirstPacket(channel) || !F_readPacket(channel, packet, head, firstDate))
        return E_readDone;
    const uint32_t firstIndex = head.index;
    if (!F_readLastPacket(channel) || !F_readPacket(channel, packet, head, lastDate))
        return E_readDone;
    const uint32_t lastIndex = head.index;
    if (!(m_windowStart < lastDate && firstDate < m_windowEnd))
        return E_readDone;

    const std::string& path = F_getPath();
    // Reading the last packet has moved the channel to its end, so it must be positioned again
    // before the main loop, on the first packet or on the one the search finds.
    if (firstDate >= m_windowStart)
    {
        if (!F_readFirstPacket(channel))
        {
            m_partial = true;
            return E_readDone;
        }
    }
    else
    {
        uint32_t lower = 0;
        // Gives the search the date of a packet, along with the index from the head actually read.
        // It shares the packet buffer and head with the main loop, which reads both anew.
        const auto readAt = [&](uint32_t index, int64_t& date, uint32_t& readIndex)
        {
            if (!channel.F_seekPacket(index) || !F_readPacket(channel, packet, head, date))
                return false;
            readIndex = head.index;
            return true;
        };
        // The search asks for a packet at or before the window start, so the main loop may begin
        // with a packet of a negative bucket index.
        const auto search = m_cache.F_findPacketAtOrBefore(
            path, name, m_windowStart, firstIndex, lastIndex, readAt, [this] { return F_isBreakRequested(); },
            lower);
        if (search == Application::CQdfFileCache::E_search::stopped)
            return E_readCanceled;
        if (search == Application::CQdfFileCache::E_search::failed)
        {
            m_partial = true;
            return E_readDone;
        }
        if (!channel.F_seekPacket(lower))
        {
            m_partial = true;
            return E_readDone;
        }
    }

    // Null until the first packet; P_accumulate then creates the accumulator and sets this
    // pointer.
    _S_bucketAccumulator* all = m_all.get();
    for (;;)
    {
        if (F_isBreakRequested())
            return E_readCanceled;
        int64_t t = 0;
        if (!F_readPacket(channel, packet, head, t))
        {
            // Buckets already closed are kept; the open ones are not, since they may miss packets.
            m_partial = true;
            return E_readDone;
        }
        const int64_t k = F_bucketIndex(t, m_windowStart, m_width);
        // The packet is accumulated before its date is tested against the window end, so the first
        // packet at or past the end is still included and may open a bucket beyond the window.
        P_accumulate(all, m_all, packet, t, k);
        if (layered)
        {
            // A packet whose layer field cannot be read counts towards layer 0.
            uint32_t value = 0;
            if (!Application_Base_View_InstantValues::F_readIntegerField(packet, layerIndex, value))
                value = 0;
            auto found = m_layers.find(value);
            if (found == m_layers.end())
            {
                // Only the first values met get data.
                std::size_t held = m_layers.size();
                // The size is taken before the insertion, so exactly the first c_maximumLayerCount
                // values get an accumulator. Later values are stored with null, which lets their
                // next packets be found and skipped.
                found = m_layers.emplace(value, nullptr).first;
                if (held < c_maximumLayerCount)
                    found->second = std::make_unique<_S_bucketAccumulator>();
            }
            if (found->second)
            {
                // An accumulator just created has counted no packet yet; passing null makes
                // P_accumulate treat this packet as its first instead of comparing bucket indexes.
                _S_bucketAccumulator* layer = found->second->totalCount == 0 ? nullptr : found->second.get();
                P_accumulate(layer, found->second, packet, t, k);
            }
        }
        if (t >= m_windowEnd || head.distanceForward == 0)
            break;
    }
    // A bucket is otherwise closed only when a packet of another bucket arrives, so the last one
    // open in each accumulator has to be flushed here.
    if (m_all)
        P_flush(*m_all);
    for (auto& [value, accumulator] : m_layers)
        if (accumulator)
            P_flush(*accumulator);
    return E_readDone;
}

// Starts a bucket with its first packet. Any bucket still open must have been flushed, since its
// packets are replaced here.
void CView1DDataQuery::P_open(_S_bucketAccumulator& accumulator,
                              const Storage_Qdf::CQdfFixedSizePacket& packet, int64_t k) const
{
    accumulator.bucketCount = 1;
    accumulator.bucketIndex = k;
    // The index counts from half a bucket before the start, so the centre falls on a whole
    // multiple of the width: with start 100 and width 10, bucket 3 covers 125 up to but not
    // including 135 and is centred on 130.
    accumulator.bucketCentre = k * m_width + m_fileStart;
    accumulator.nearest = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(packet);
    int64_t date = 0;
    F_readDate(packet, date);
    const int64_t distance = std::llabs(date - accumulator.bucketCentre);
    accumulator.realDistances.resize(m_realFields.size());
    for (std::size_t i = 0; i < m_realFields.size(); ++i)
    {
        double value = 0.0;
        // INT64_MAX marks a field for which the bucket has no finite value yet, so any finite
        // value that follows is nearer.
        accumulator.realDistances[i] =
            F_readReal(packet, m_realFields[i], value) && std::isfinite(value) ? distance : INT64_MAX;
    }
    if (m_extrema)
    {
        // Both extremes start as copies of the first packet and carry the bucket centre as their
        // date. P_updateExtrema leaves field 0 alone, so that date stays.
        accumulator.minimum = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(packet);
        accumulator.maximum = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(packet);
        P_writeDate(*accumulator.minimum, accumulator.bucketCentre);
        P_writeDate(*accumulator.maximum, accumulator.bucketCentre);
    }
}

// Adds a packet to the open bucket or, when the index differs, closes that bucket and opens
// another. Only the open bucket is compared: a packet returning to an earlier index would start a
// second bucket with that index, so packets are expected in time order.
void CView1DDataQuery::P_accumulate(_S_bucketAccumulator*& accumulator,
                                    std::unique_ptr<_S_bucketAccumulator>& storage,
                                    const Storage_Qdf::CQdfFixedSizePacket& packet, int64_t t, int64_t k)
{
    if (!accumulator)
    {
        if (!storage)
            storage = std::make_unique<_S_bucketAccumulator>();
        accumulator = storage.get();
        accumulator->totalCount = 1;
        P_open(*accumulator, packet, k);
        return;
    }
    ++accumulator->totalCount;
    if (accumulator->nearest && k == accumulator->bucketIndex)
    {
        ++accumulator->bucketCount;
        P_foldNearest(*accumulator, packet, t);
        if (accumulator->minimum && accumulator->maximum)
            P_updateExtrema(*accumulator->minimum, *accumulator->maximum, packet);
        return;
    }
    P_flush(*accumulator);
    P_open(*accumulator, packet, k);
}

// Keeps the packet nearest to the bucket centre, but tracks each real field separately. With
// centre 130, a packet at 127 holding 5 gives way to one at 131 holding NaN, yet the 5 is copied
// back with distance 3. A packet at 132 holding 7 is not nearer than 131, but its distance 2 beats
// 3, so the 7 replaces the 5.
void CView1DDataQuery::P_foldNearest(_S_bucketAccumulator& accumulator,
                                     const Storage_Qdf::CQdfFixedSizePacket& packet, int64_t t) const
{
    Storage_Qdf::CQdfFixedSizePacket& nearest = *accumulator.nearest;
    int64_t nearestDate = 0;
    F_readDate(nearest, nearestDate);
    const int64_t distance = std::llabs(t - accumulator.bucketCentre);
    // At equal distance the earlier packet stays. Fields that are neither float nor double come
    // from the nearest packet alone.
    const bool nearer = distance < std::llabs(nearestDate - accumulator.bucketCentre);
    // Scratch member reused between calls; the loop below overwrites every entry, so nothing
    // carries over from the previous packet.
    std::vector<bool>& given = m_given;
    given.resize(m_realFields.size());
    bool keep = false;
    for (std::size_t i = 0; i < m_realFields.size(); ++i)
    {
        double value = 0.0;
        given[i] = F_readReal(packet, m_realFields[i], value) && std::isfinite(value);
        // The former packet is needed only if this one lacks a finite value that the bucket
        // already holds; otherwise the copy is spared.
        keep = keep || (!given[i] && accumulator.realDistances[i] != INT64_MAX);
    }
    // A nearer packet becomes the nearest one but keeps the values given before where it gives
    // none; a value given moves into the nearest packet when it lies nearer than the one held.
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> former;
    if (nearer && keep)
        former = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(nearest);
    if (nearer)
        nearest = packet;
    for (std::size_t i = 0; i < m_realFields.size(); ++i)
    {
        // A held value never lies nearer than the nearest packet itself, so a nearer packet wins
        // for each finite value it gives. Those values arrived with the whole packet, and just the
        // distance needs updating.
        if (given[i] && distance < accumulator.realDistances[i])
        {
            if (!nearer)
                P_copyReal(packet, nearest, m_realFields[i]);
            accumulator.realDistances[i] = distance;
        }
        else if (former)
            P_copyReal(*former, nearest, m_realFields[i]);
    }
}

// Moves the open bucket to the lists and leaves its pointers null, so a second call adds nothing.
// Count and nearest packet are appended together, which keeps countList and nearestList aligned by
// position.
void CView1DDataQuery::P_flush(_S_bucketAccumulator& accumulator)
{
    if (accumulator.minimum)
        accumulator.minimumList.push_back(std::move(accumulator.minimum));
    if (accumulator.maximum)
        accumulator.maximumList.push_back(std::move(accumulator.maximum));
    if (accumulator.nearest)
    {
        accumulator.countList.push_back(accumulator.bucketCount);
        accumulator.nearestList.push_back(std::move(accumulator.nearest));
    }
    accumulator.bucketCount = 0;
}

// Widens the extremes field by field, so one minimum packet can combine values from several
// packets. A field that cannot be read from all three packets is left as it was.
void CView1DDataQuery::P_updateExtrema(Storage_Qdf::CQdfFixedSizePacket& minimum,
                                       Storage_Qdf::CQdfFixedSizePacket& maximum,
                                       const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    using Storage_Qdf::CQdfFieldDef;
    const Storage_Qdf::CQdfPacketDef& definition = packet.F_getPacketDef();
    for (uint16_t index = 1; index < definition.F_getFieldCount(); ++index)
    {
        const CQdfFieldDef* field = definition.F_getFieldDef(index);
        const bool bitwise = field->F_getNature() == c_natureEnum;
        switch (field->F_getType())
        {
        case CQdfFieldDef::typeByte:
        case CQdfFieldDef::typeChar:
        {
            uint8_t low = 0, high = 0, value = 0;
            if (!minimum.F_getFieldByte(index, low) || !maximum.F_getFieldByte(index, high) ||
                !packet.F_getFieldByte(index, value))
                break;
            // The byte is read unsigned, so a signed field must be converted before comparing:
            // 0xFF is -1 and belongs below 1, not above it. Bitwise folding works on the unsigned
            // bits. The word and dword cases follow the same rule.
            if (field->F_getType() == CQdfFieldDef::typeChar && !bitwise)
            {
                int8_t newLow = 0, newHigh = 0;
                P_fold(static_cast<int8_t>(low), static_cast<int8_t>(high), static_cast<int8_t>(value),
                       newLow, newHigh, false);
                low = static_cast<uint8_t>(newLow);
                high = static_cast<uint8_t>(newHigh);
            }
            else
                P_fold(low, high, value, low, high, bitwise);
            minimum.F_setFieldByte(index, low);
            maximum.F_setFieldByte(index, high);
            break;
        }
        case CQdfFieldDef::typeWord:
        case CQdfFieldDef::typeShort:
        {
            uint16_t low = 0, high = 0, value = 0;
            if (!minimum.F_getFieldWord(index, low) || !maximum.F_getFieldWord(index, high) ||
                !packet.F_getFieldWord(index, value))
                break;
            if (field->F_getType() == CQdfFieldDef::typeShort && !bitwise)
            {
                int16_t newLow = 0, newHigh = 0;
                P_fold(static_cast<int16_t>(low), static_cast<int16_t>(high), static_cast<int16_t>(value),
                       newLow, newHigh, false);
                low = static_cast<uint16_t>(newLow);
                high = static_cast<uint16_t>(newHigh);
            }
            else
                P_fold(low, high, value, low, high, bitwise);
            minimum.F_setFieldWord(index, low);
            maximum.F_setFieldWord(index, high);
            break;
        }
        case CQdfFieldDef::typeDword:
        case CQdfFieldDef::typeInt:
        {
            uint32_t low = 0, high = 0, value = 0;
            if (!minimum.F_getFieldDword(index, low) || !maximum.F_getFieldDword(index, high) ||
                !packet.F_getFieldDword(index, value))
                break;
            if (field->F_getType() == CQdfFieldDef::typeInt && !bitwise)
            {
                int32_t newLow = 0, newHigh = 0;
                P_fold(static_cast<int32_t>(low), static_cast<int32_t>(high), static_cast<int32_t>(value),
                       newLow, newHigh, false);
                low = static_cast<uint32_t>(newLow);
                high = static_cast<uint32_t>(newHigh);
            }
            else
                P_fold(low, high, value, low, high, bitwise);
            minimum.F_setFieldDword(index, low);
            maximum.F_setFieldDword(index, high);
            break;
        }
        case CQdfFieldDef::typeFloat:
        {
            float low = 0, high = 0, value = 0;
            if (!minimum.F_getFieldFloat(index, low) || !maximum.F_getFieldFloat(index, high) ||
                !packet.F_getFieldFloat(index, value) || !std::isfinite(value))
                break;
            // The first packet may have left NaN or an infinity in the extremes. A comparison with
            // NaN is false, so without the finite test it would never be replaced; with it, NaN
            // followed by 4 makes both extremes 4.
            if (value < low || !std::isfinite(low))
                minimum.F_setFieldFloat(index, value);
            if (value > high || !std::isfinite(high))
                maximum.F_setFieldFloat(index, value);
            break;
        }
        case CQdfFieldDef::typeDouble:
        {
            double low = 0, high = 0, value = 0;
            if (!minimum.F_getFieldDouble(index, low) || !maximum.F_getFieldDouble(index, high) ||
                !packet.F_getFieldDouble(index, value) || !std::isfinite(value))
                break;
            if (value < low || !std::isfinite(low))
                minimum.F_setFieldDouble(index, value);
            if (value > high || !std::isfinite(high))
                maximum.F_setFieldDouble(index, value);
            break;
        }
        case CQdfFieldDef::typeDate:
        {
            Tools_DateTime::CDateTime low, high, value;
            if (!minimum.F_getFieldDate(index, low) || !maximum.F_getFieldDate(index, high) ||
                !packet.F_getFieldDate(index, value))
                break;
            if (value.F_getTicks() < low.F_getTicks())
                minimum.F_setFieldDate(index, value);
            if (value.F_getTicks() > high.F_getTicks())
                maximum.F_setFieldDate(index, value);
            break;
        }
        // Fields of other types keep the value of the bucket's first packet in both extremes.
        default:
            break;
        }
    }
}

void CView1DDataQuery::P_onProcessed(bool success)
{
    // The client may delete the query: nothing of it is touched afterwards.
    if (m_client)
        m_client->P_onQueryLoaded(this, success);
}

// A query without a client ends silently, here as in P_onProcessed.
void CView1DDataQuery::P_onCanceled()
{
    if (m_client)
        m_client->P_onQueryCanceled(this);
}

} // namespace Application_Base_View_1D
