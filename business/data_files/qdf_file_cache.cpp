/*
 * Remembers packet positions and packet dates of QDF files in three tables, all keyed by a string
 * made of channel and path. Positions are simply stored and fetched, while dates go into one
 * search tree per key, which answers with the nearest known neighbours of a date. Lookups by
 * channel use the full key; removal by file compares just the path part of each key. The public
 * methods build the key and then work on a table under that table's own mutex.
 */
#include "business/data_files/qdf_file_cache.h"

namespace Application
{

using Tools_DateTime::CDateTimeSpan;

namespace
{

// Marks a bracket side that has no known date; callers test its validity, not its ticks.
const CDateTimeSpan c_noDate(0, CDateTimeSpan::E_invalid);

} // namespace

CQdfFileCache::~CQdfFileCache()
{
    {
        std::lock_guard<std::mutex> lock(m_firstPositionLock);
        m_firstPositions.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_lastPositionLock);
        m_lastPositions.clear();
    }
    std::lock_guard<std::mutex> lock(m_timeIndexLock);
    m_timeIndexes.clear();
}

// The padding gives the path a fixed place: "Imu" gets 13 blanks, and with the 3 characters of " -
// " the path starts at 19, which is PATH_POSITION.
std::string CQdfFileCache::F_makeKey(const std::string& path, const std::string& channel)
{
    std::string key = channel;
    if (key.size() < 16)
        key.append(16 - key.size(), ' ');
    key += " - ";
    key += path;
    return key;
}

bool CQdfFileCache::F_keyHoldsPath(const std::string& key, const std::string& path)
{
    // The size test must come first, because compare throws when the start lies beyond the end of
    // the string. Comparing up to the end demands the whole path, so "a.qdf" does not match a key
    // for "a.qdf2".
    return key.size() >= PATH_POSITION && key.compare(PATH_POSITION, std::string::npos, path) == 0;
}

// The position is copied out while the lock is held, so no reference into the table escapes. On a
// miss the output stays as it was.
bool CQdfFileCache::F_getPosition(std::mutex& lock, const T_positions& table, const std::string& key,
                                  Storage_Qdf::CQdfFilePosition& position)
{
    std::lock_guard<std::mutex> guard(lock);
    const auto found = table.find(key);
    if (found == table.end())
        return false;
    position = found->second;
    return true;
}

// Entries of all channels can match, so the whole table is walked instead of looking up one key.
void CQdfFileCache::P_removeFile(std::mutex& lock, T_positions& table, const std::string& path)
{
    std::lock_guard<std::mutex> guard(lock);
    std::erase_if(table, [&](const auto& entry) { return F_keyHoldsPath(entry.first, path); });
}

bool CQdfFileCache::F_getFirstPacketPosition(const std::string& path, const std::string& channel,
                                             Storage_Qdf::CQdfFilePosition& position) const
{
    return F_getPosition(m_firstPositionLock, m_firstPositions, F_makeKey(path, channel), position);
}

void CQdfFileCache::P_setFirstPacketPosition(const std::string& path, const std::string& channel,
                                             const Storage_Qdf::CQdfFilePosition& position)
{
    // The key is built before the lock is taken, which keeps string work out of the locked part.
    const std::string key = F_makeKey(path, channel);
    std::lock_guard<std::mutex> lock(m_firstPositionLock);
    m_firstPositions.insert_or_assign(key, position);
}

bool CQdfFileCache::F_getLastPacketPosition(const std::string& path, const std::string& channel,
                                            Storage_Qdf::CQdfFilePosition& position) const
{
    return F_getPosition(m_lastPositionLock, m_lastPositions, F_makeKey(path, channel), position);
}

void CQdfFileCache::P_setLastPacketPosition(const std::string& path, const std::string& channel,
                                            const Storage_Qdf::CQdfFilePosition& position)
{
    const std::string key = F_makeKey(path, channel);
    std::lock_guard<std::mutex> lock(m_lastPositionLock);
    m_lastPositions.insert_or_assign(key, position);
}

bool CQdfFileCache::F_findTimeBracket(const std::string& path, const std::string& channel,
                                      const CDateTimeSpan& date, uint32_t& indexBefore,
                                      CDateTimeSpan& dateBefore, uint32_t& indexAfter,
                                      CDateTimeSpan& dateAfter)
{
    const std::string key = F_makeKey(path, channel);
    // The outputs are reset first, so each case below sets only the sides it knows and the others
    // stay invalid with index 0.
    indexBefore = indexAfter = 0;
    dateBefore = dateAfter = c_noDate;

    std::lock_guard<std::mutex> lock(m_timeIndexLock);
    // operator[] adds a null pointer for a new key; it has to be filled before the lock is
    // released, since F_visitTimeIndex dereferences every entry it finds.
    std::unique_ptr<T_timeIndex>& index = m_timeIndexes[key];
    if (!index)
        index = std::make_unique<T_timeIndex>();
    // The bounds are set here on each search and not in P_addTimePosition, so an index that has
    // only been filled is not yet limited.
    index->P_setBounded(true);
    index->P_setMaximumCount(TIME_INDEX_MAXIMUM_COUNT);
    index->P_setDropCount(TIME_INDEX_DROP_COUNT);

    CDateTimeSpan lowerKey, upperKey;
    uint32_t lowerValue = 0, upperValue = 0;
    switch (index->F_findBracket(date, lowerKey, lowerValue, upperKey, upperValue))
    {
    // Both dates stay invalid on an exact hit; the true result tells the caller that indexBefore
    // is the answer.
    case T_timeIndex::E_exact:
        indexBefore = lowerValue;
        return true;
    case T_timeIndex::E_lowerAndUpper:
        indexBefore = lowerValue;
        dateBefore = lowerKey;
        indexAfter = upperValue;
        dateAfter = upperKey;
        return false;
    case T_timeIndex::E_lowerOnly:
        indexBefore = lowerValue;
        dateBefore = lowerKey;
        return false;
    case T_timeIndex::E_upperOnly:
        indexAfter = upperValue;
        dateAfter = upperKey;
        return false;
    default:
        return false;
    }
}

void CQdfFileCache::P_addTimePosition(const std::string& path, const std::string& channel,
                                      uint32_t packetIndex, const CDateTimeSpan& date)
{
    const std::string key = F_makeKey(path, channel);
    std::lock_guard<std::mutex> lock(m_timeIndexLock);
    std::unique_ptr<T_timeIndex>& index = m_timeIndexes[key];
    if (!index)
        index = std::make_unique<T_timeIndex>();
    index->P_insert(date, packetIndex);
}

void CQdfFileCache::P_removeFirstPacketPositions(const std::string& path)
{
    P_removeFile(m_firstPositionLock, m_firstPositions, path);
}

void CQdfFileCache::P_removeLastPacketPositions(const std::string& path)
{
    P_removeFile(m_lastPositionLock, m_lastPositions, path);
}

void CQdfFileCache::P_removeTimeIndexes(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_timeIndexLock);
    // Erasing an entry also destroys its tree. Visitors run under the same lock, so a tree cannot
    // vanish while one is looking at it.
    std::erase_if(m_timeIndexes, [&](const auto& entry) { return F_keyHoldsPath(entry.first, path); });
}

bool CQdfFileCache::F_getTimeIndexCount(const std::string& path, const std::string& channel,
                                        uint32_t& count) const
{
    // The lambda runs under the time index lock, which is not recursive, so it must not call back
    // into a method that takes it. Without an index, count is left unchanged.
    return F_visitTimeIndex(path, channel, [&](const T_timeIndex& index) { count = index.F_getCount(); });
}

} // namespace Application
