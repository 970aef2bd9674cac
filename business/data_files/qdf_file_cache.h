#pragma once

#include "business/data_files/avl_tree.h"
#include "foundation/date_time_span.h"
#include "qdf/qdf_file_position.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Application
{

// What the GUI has learnt about its QDF files, per file and channel: where the first and the last
// packet lie, and which packet index belongs to which packet date (a time index that keeps at most
// 2000 dates once it has been searched). Loader threads and the GUI thread use one cache together:
// each table has its own lock, taken for the whole of one operation, and no operation takes two.
class CQdfFileCache
{
  public:
    using T_timeIndex = Tools_DateTime::CAVLTree<>;

    static constexpr uint32_t TIME_INDEX_MAXIMUM_COUNT = 2000;
    static constexpr uint32_t TIME_INDEX_DROP_COUNT = 100;
    // Every key holds the path from this character on.
    static constexpr std::size_t PATH_POSITION = 19;

    CQdfFileCache() = default;
    CQdfFileCache(const CQdfFileCache&) = delete;
    CQdfFileCache& operator=(const CQdfFileCache&) = delete;
    virtual ~CQdfFileCache();

    bool F_getFirstPacketPosition(const std::string& path, const std::string& channel,
                                  Storage_Qdf::CQdfFilePosition& position) const;
    void P_setFirstPacketPosition(const std::string& path, const std::string& channel,
                                  const Storage_Qdf::CQdfFilePosition& position);
    bool F_getLastPacketPosition(const std::string& path, const std::string& channel,
                                 Storage_Qdf::CQdfFilePosition& position) const;
    void P_setLastPacketPosition(const std::string& path, const std::string& channel,
                                 const Storage_Qdf::CQdfFilePosition& position);

    // Packet dates are file times: spans of ticks from the file's time origin.
    //
    // Looks the date up in the channel's time index (bounding it, and creating it empty when there is
    // none). True for a known date: its packet index in indexBefore, both dates invalid. Otherwise
    // false, with the nearest known dates below and above and their indexes; a date that does not
    // exist comes back invalid (its index 0). An invalid date knows nothing.
    bool F_findTimeBracket(const std::string& path, const std::string& channel,
                           const Tools_DateTime::CDateTimeSpan& date, uint32_t& indexBefore,
                           Tools_DateTime::CDateTimeSpan& dateBefore, uint32_t& indexAfter,
                           Tools_DateTime::CDateTimeSpan& dateAfter);
    // Records a packet date with its index in the channel (an invalid date is not recorded).
    void P_addTimePosition(const std::string& path, const std::string& channel, uint32_t packetIndex,
                           const Tools_DateTime::CDateTimeSpan& date);

    // How F_findPacketAtOrBefore ends.
    enum class E_search
    {
        found,  // index holds the packet
        failed, // a packet could not be read, or the one read is not between the bounds (damage)
        stopped // stop asked to give up
    };
    // The last packet of the channel dated at or before date, searched from firstIndex to before
    // lastIndex (a date before the first packet's gives firstIndex, one at or after the last's the
    // index before lastIndex): the time index narrows the range, then a bisection reads packets
    // through readAt(index, packetDate, readIndex) -> bool (readIndex: the index of the packet
    // actually read) and records their dates. stop() -> bool is asked before each read.
    template <class T_readAt, class T_stop>
    E_search F_findPacketAtOrBefore(const std::string& path, const std::string& channel, int64_t date,
                                    uint32_t firstIndex, uint32_t lastIndex, T_readAt&& readAt, T_stop&& stop,
                                    uint32_t& index)
    {
        uint32_t lower = 0;
        uint32_t upper = 0;
        Tools_DateTime::CDateTimeSpan before;
        Tools_DateTime::CDateTimeSpan after;
        if (F_findTimeBracket(path, channel, Tools_DateTime::CDateTimeSpan(date), lower, before, upper,
                              after))
            upper = lower;
        else
        {
            if (!before.F_isValid())
                lower = firstIndex;
            if (!after.F_isValid())
                upper = lastIndex;
        }
        while (upper > lower + 1)
        {
            if (stop())
                return E_search::stopped;
            const uint32_t middle = static_cast<uint32_t>((static_cast<uint64_t>(lower) + upper) / 2);
            int64_t packetDate = 0;
            uint32_t readIndex = 0;
            if (!readAt(middle, packetDate, readIndex) || readIndex <= lower || readIndex >= upper)
                return E_search::failed;
            P_addTimePosition(path, channel, middle, Tools_DateTime::CDateTimeSpan(packetDate));
            if (packetDate > date)
                upper = middle;
            else
                lower = middle;
        }
        index = lower;
        return E_search::found;
    }

    // Drop every entry of the file (exact, case-sensitive path).
    void P_removeFirstPacketPositions(const std::string& path);
    void P_removeLastPacketPositions(const std::string& path);
    void P_removeTimeIndexes(const std::string& path);

    // The channel's name padded with blanks to 16 characters, " - ", then the path.
    static std::string F_makeKey(const std::string& path, const std::string& channel);

    // The number of dates in the channel's time index; false when it has none.
    bool F_getTimeIndexCount(const std::string& path, const std::string& channel, uint32_t& count) const;
    // A copy-free look at one time index under its lock, for diagnostics and tests.
    template <class F>
    bool F_visitTimeIndex(const std::string& path, const std::string& channel, F visitor) const
    {
        std::lock_guard<std::mutex> lock(m_timeIndexLock);
        const auto found = m_timeIndexes.find(F_makeKey(path, channel));
        if (found == m_timeIndexes.end())
            return false;
        visitor(*found->second);
        return true;
    }

  private:
    using T_positions = std::map<std::string, Storage_Qdf::CQdfFilePosition>;

    static bool F_getPosition(std::mutex& lock, const T_positions& table, const std::string& key,
                              Storage_Qdf::CQdfFilePosition& position);
    static void P_removeFile(std::mutex& lock, T_positions& table, const std::string& path);
    static bool F_keyHoldsPath(const std::string& key, const std::string& path);

    mutable std::mutex m_firstPositionLock;
    T_positions m_firstPositions;
    mutable std::mutex m_lastPositionLock;
    T_positions m_lastPositions;
    mutable std::mutex m_timeIndexLock;
    std::map<std::string, std::unique_ptr<T_timeIndex>> m_timeIndexes;
};

} // namespace Application
