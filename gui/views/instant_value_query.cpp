/*
 * Finds the stored packet of one channel that is dated closest to a requested time and keeps a
 * copy of it for a client. The constructor fixes the path and the time in file ticks, F_load opens
 * a file object of its own, and F_search narrows two bounds until F_answerWith copies the chosen
 * packet into m_result. The shared cache supplies end positions and time brackets and is fed with
 * what the search learns. P_onProcessed or P_onCanceled reports last, after which the query may no
 * longer exist.
 */
#include "gui/views/instant_value_query.h"

#include "business/project/qdf_data_file.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <algorithm>
#include <cstring>

namespace Application_Base_View_InstantValues
{

namespace
{
// The date is the 64-bit little-endian number at the offset of field 0. All eight bytes must be
// present: with an offset of 4, a packet of 11 bytes is refused and one of 12 is read. On failure
// ticks keeps its earlier value.
bool F_readDateTicks(const Storage_Qdf::CQdfFixedSizePacket& packet, int64_t& ticks)
{
    uint32_t offset = 0;
    if (!packet.F_getPacketDef().F_getFieldOffset(0, offset) || packet.F_getSize() < offset + 8 ||
        !packet.F_getData())
        return false;
    ticks = static_cast<int64_t>(Storage_Qdf::F_getLe64(packet.F_getData() + offset));
    return true;
}
} // namespace

CViewInstantValuesData::CViewInstantValuesData(const Storage_Qdf::CQdfFixedSizePacket& packet)
    : m_definition(std::make_unique<Storage_Qdf::CQdfPacketDef>(packet.F_getPacketDef())),
      m_packet(std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(*m_definition))
{
    // The smaller size bounds the copy, so neither buffer is overrun.
    const uint32_t size = std::min(packet.F_getSize(), m_packet->F_getSize());
    if (size > 0 && m_packet->F_getData() && packet.F_getData())
        std::memcpy(m_packet->F_getData(), packet.F_getData(), size);
}

bool CViewInstantValuesData::F_getDateTicks(int64_t& ticks) const
{
    return F_readDateTicks(*m_packet, ticks);
}

CViewInstantValuesDataQuery::CViewInstantValuesDataQuery(Application::CQdfFileCache& cache,
                                                         IViewInstantValuesQueryClient* client,
                                                         const Business_Processing::CQdfDataFile& dataFile,
                                                         const std::string& channelName,
                                                         const Business_Processing::CProcessingTime& time)
    : CDataQuery(cache, dataFile, channelName), m_client(client), m_time(time), m_path(dataFile.F_getPath())
{
    Business_Processing::CProcessingTime fileTime;
    // An unusable time skips the conversion. m_fileTicks is filled either way, but F_load tests
    // m_fileTimeValid before it searches.
    m_fileTimeValid =
        time.F_isUsable() && dataFile.F_toFileTime(time, &channelName, fileTime) && fileTime.F_isUsable();
    m_fileTicks = fileTime.F_getElapsedTime().F_getTicks();
}

CViewInstantValuesDataQuery::~CViewInstantValuesDataQuery() = default;

void CViewInstantValuesDataQuery::P_describe(Application::S_asyncQueryRow& row) const
{
    CDataQuery::P_describe(row);
    row.from = F_formatTicksAsSeconds(m_time.F_getElapsedTime().F_getTicks());
}

bool CViewInstantValuesDataQuery::F_load(bool& canceled)
{
    canceled = false;
    m_readCount = 0;
    // A packet left by an earlier load must not pass for the answer of this one.
    m_result.reset();
    // The file is opened, read and closed on this thread alone; cancelling and withdrawing only
    // raise the flags the search polls.
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    bool result = false;
    if (m_fileTimeValid && file.F_open(m_path, 0) && file.F_readHeader())
    {
        if (Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(F_getChannelName()))
            result = F_search(*channel, canceled);
    }
    file.F_close();
    // A cancelled search also returns true, so success needs the canceled flag as well.
    m_success = result && !canceled;
    return result;
}

// Reads at the channel's current position, so a seek must come first. The key is taken from the
// packet head, which lets callers check where they landed. The buffer is overwritten by each read,
// and a failed attempt counts too.
bool CViewInstantValuesDataQuery::F_readAt(Storage_Qdf::CQdfChannel& channel,
                                           Storage_Qdf::CQdfFixedSizePacket& buffer, S_bound& bound)
{
    Storage_Qdf::_S_qdfPacketHead head;
    uint32_t read = 0;
    const uint32_t size = buffer.F_getSize();
    ++m_readCount;
    if (size == 0 || !channel.F_readNextPacket(buffer.F_getData(), size, read, &head) || read != size)
        return false;
    bound.key = head.index;
    return F_readDateTicks(buffer, bound.ticks);
}

bool CViewInstantValuesDataQuery::F_seekEnd(Storage_Qdf::CQdfChannel& channel, bool first)
{
    // As the data query's own readers, on the path taken at construction: the data file object is
    // the GUI thread's, and its path may change while the load runs.
    const std::string& name = F_getChannelName();
    Storage_Qdf::CQdfFilePosition cached;
    if (first)
    {
        const bool known = m_cache.F_getFirstPacketPosition(m_path, name, cached);
        if (known)
            channel.P_setFirstPacketPosition(cached.F_get());
        const bool found = channel.F_readFirstPacket();
        if (found && !known)
            m_cache.P_setFirstPacketPosition(m_path, name,
                                             Storage_Qdf::CQdfFilePosition(channel.F_getPosition()));
        return found;
    }
    // Unlike the first position, the cached last one is never given to the channel, which looks
    // for its last packet itself. A position that has moved since is recorded anew.
    const bool known = m_cache.F_getLastPacketPosition(m_path, name, cached);
    const bool found = channel.F_readLastPacket();
    if (found && (!known || cached.F_get() != channel.F_getPosition()))
        m_cache.P_setLastPacketPosition(m_path, name, Storage_Qdf::CQdfFilePosition(channel.F_getPosition()));
    return found;
}

bool CViewInstantValuesDataQuery::F_answerWith(Storage_Qdf::CQdfChannel& channel,
                                               Storage_Qdf::CQdfFixedSizePacket& buffer, uint32_t key)
{
    S_bound found;
    // The packet is read again because the shared buffer holds whichever one was read last, not
    // necessarily the chosen one. A seek that lands on another key fails the load instead of
    // giving a wrong answer.
    if (!channel.F_seekPacket(key) || !F_readAt(channel, buffer, found) || found.key != key)
        return false;
    m_result = std::make_unique<CViewInstantValuesData>(buffer);
    return true;
}

bool CViewInstantValuesDataQuery::F_search(Storage_Qdf::CQdfChannel& channel, bool& canceled)
{
    const Storage_Qdf::CQdfPacketDef& definition = channel.F_getPacketDef();
    if (!definition.F_isFixedSize() || definition.F_getTotalSize() == 0)
        return false;
    Storage_Qdf::CQdfFixedSizePacket buffer(definition);
    const int64_t t = m_fileTicks;

    S_bound first;
    S_bound last;
    if (!F_seekEnd(channel, true) || !F_readAt(channel, buffer, first))
        return false;
    if (!F_seekEnd(channel, false) || !F_readAt(channel, buffer, last))
        return false;
    if (t > last.ticks || t < first.ticks)
        return true;
    // Exact hits on an end leave here, so the search below starts with first.ticks < t <
    // last.ticks.
    if (t == first.ticks)
        return F_answerWith(channel, buffer, first.key);
    if (t == last.ticks)
        return F_answerWith(channel, buffer, last.key);

    S_bound lo = first;
    S_bound hi = last;
    const std::string& name = F_getChannelName();
    uint32_t indexBefore = 0;
    uint32_t indexAfter = 0;
    Tools_DateTime::CDateTimeSpan dateBefore;
    Tools_DateTime::CDateTimeSpan dateAfter;
    // A true return settles the answer at indexBefore without bisection. Otherwise the valid dates
    // it filled in may still tighten the bounds.
    if (m_cache.F_findTimeBracket(m_path, name, Tools_DateTime::CDateTimeSpan(t), indexBefore, dateBefore,
                                  indexAfter, dateAfter))
        return F_answerWith(channel, buffer, indexBefore);
    // Only bounds that lie inside the channel's ends narrow the search (the index may be older than
    // the file).
    if (dateBefore.F_isValid() && indexBefore > lo.key && indexBefore < hi.key &&
        dateBefore.F_getTicks() <= t)
        lo = {indexBefore, dateBefore.F_getTicks()};
    // Tested against the lo just set, so the two bounds cannot cross.
    if (dateAfter.F_isValid() && indexAfter > lo.key && indexAfter < hi.key && dateAfter.F_getTicks() >= t)
        hi = {indexAfter, dateAfter.F_getTicks()};

    // Each pass keeps lo.ticks <= t <= hi.ticks. With keys 0 and 10, ticks of ten times the key
    // and t = 34, the probes are 5 (hi), 2 (lo), 3 (lo) and 4 (hi); the keys are then neighbours
    // and the loop ends.
    while (lo.key + 1 < hi.key && t != lo.ticks && t != hi.ticks)
    {
        if (F_isBreakRequested())
        {
            canceled = true;
            return true;
        }
        // The sum needs 64 bits: keys of 3,000,000,000 and 4,000,000,000 would wrap in 32 and put
        // the middle outside the bounds.
        const uint32_t middle = static_cast<uint32_t>((static_cast<uint64_t>(lo.key) + hi.key) / 2);
        S_bound probe;
        if (!channel.F_seekPacket(middle) || !F_readAt(channel, buffer, probe))
            return false;
        // A damaged or unordered file: the packet met is not the one between the bounds.
        if (probe.key <= lo.key || probe.key >= hi.key)
            return false;
        m_cache.P_addTimePosition(m_path, name, probe.key, Tools_DateTime::CDateTimeSpan(probe.ticks));
        if (t >= probe.ticks)
            lo = probe;
        else
            hi = probe;
    }
    uint32_t chosen = 0;
    if (t == lo.ticks)
        chosen = lo.key;
    else if (t == hi.ticks)
        chosen = hi.key;
    else
    {
        // Differences taken unsigned: lo <= t <= hi here, and a span of the whole range must not overflow.
        const uint64_t below = static_cast<uint64_t>(t) - static_cast<uint64_t>(lo.ticks);
        const uint64_t above = static_cast<uint64_t>(hi.ticks) - static_cast<uint64_t>(t);
        // With lo at 100 and hi at 110, a time of 105 gives 5 and 5 and takes lo; 106 gives 6 and
        // 4 and takes hi.
        chosen = below <= above ? lo.key : hi.key; // a tie goes to the earlier packet
    }
    return F_answerWith(channel, buffer, chosen);
}

void CViewInstantValuesDataQuery::P_onProcessed(bool success)
{
    m_success = m_success && success;
    // The client may delete the query: nothing of it is touched afterwards.
    if (m_client)
        m_client->P_onQueryLoaded(this);
}

void CViewInstantValuesDataQuery::P_onCanceled()
{
    // The view's handler deletes the query, so nothing may follow this call.
    if (m_client)
        m_client->P_onQueryCanceled(this);
}

} // namespace Application_Base_View_InstantValues
