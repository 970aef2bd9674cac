/*
 * Checks a cache keyed by a file path and a second string such as "UTC". It keeps first packet
 * positions, last packet positions and time indexes in separate tables, each with its own removal.
 * A time index maps dates to packet indexes: adding fills it, a bracket query returns the
 * neighbours of a date, and the packet search uses it to avoid reads. Querying also has an effect
 * on the index, because it creates a missing one and makes its size limited from then on.
 */
#include "business/data_files/qdf_file_cache.h"

#include <gtest/gtest.h>

namespace
{

using Application::CQdfFileCache;
using Tools_DateTime::CDateTimeSpan;

const std::string c_path = "C:\\data\\a.qdf";

TEST(QdfFileCache, KeysAndRemovalByPath)
{
    // The second string is padded to 16 characters and " - " adds 3, so the path starts at 19 for
    // short names, which is what PATH_POSITION must equal.
    EXPECT_EQ(CQdfFileCache::F_makeKey(c_path, "UTC"), "UTC" + std::string(13, ' ') + " - " + c_path);
    EXPECT_EQ(CQdfFileCache::F_makeKey(c_path, "UTC").find(c_path), CQdfFileCache::PATH_POSITION);

    CQdfFileCache cache;
    cache.P_setFirstPacketPosition(c_path, "UTC", 100);
    cache.P_setFirstPacketPosition(c_path, "UTC", 120); // replaces
    cache.P_setFirstPacketPosition(c_path, "GNSS_PVT", 130);
    cache.P_setFirstPacketPosition("/other.qdf", "UTC", 140);
    cache.P_setLastPacketPosition(c_path, "UTC", 900);
    cache.P_addTimePosition(c_path, "UTC", 1, CDateTimeSpan(1000));

    Storage_Qdf::CQdfFilePosition position;
    ASSERT_TRUE(cache.F_getFirstPacketPosition(c_path, "UTC", position));
    EXPECT_EQ(position.F_get(), 120u);
    // The second string compares with case, too, and a last position stored under "UTC" is not
    // found under another name.
    EXPECT_FALSE(cache.F_getFirstPacketPosition(c_path, "utc", position));
    EXPECT_FALSE(cache.F_getLastPacketPosition(c_path, "GNSS_PVT", position));

    // Paths compare exactly: the lower-case path removes nothing.
    cache.P_removeFirstPacketPositions("c:\\data\\a.qdf");
    EXPECT_TRUE(cache.F_getFirstPacketPosition(c_path, "UTC", position));
    // One call removes the entries of this path under both names, while the other path keeps its
    // own.
    cache.P_removeFirstPacketPositions(c_path);
    EXPECT_FALSE(cache.F_getFirstPacketPosition(c_path, "UTC", position));
    EXPECT_FALSE(cache.F_getFirstPacketPosition(c_path, "GNSS_PVT", position));
    EXPECT_TRUE(cache.F_getFirstPacketPosition("/other.qdf", "UTC", position));
    // Each table is removed on its own.
    EXPECT_TRUE(cache.F_getLastPacketPosition(c_path, "UTC", position));
    uint32_t count = 0;
    EXPECT_TRUE(cache.F_getTimeIndexCount(c_path, "UTC", count));
    cache.P_removeLastPacketPositions(c_path);
    cache.P_removeTimeIndexes(c_path);
    EXPECT_FALSE(cache.F_getLastPacketPosition(c_path, "UTC", position));
    EXPECT_FALSE(cache.F_getTimeIndexCount(c_path, "UTC", count));
}

TEST(QdfFileCache, TimeBrackets)
{
    CQdfFileCache cache;
    // The values and valid dates set here would survive a call that leaves its outputs alone; the
    // checks below show that the dates are made invalid.
    uint32_t before = 77, after = 77;
    CDateTimeSpan dateBefore(5), dateAfter(5);
    EXPECT_FALSE(
        cache.F_findTimeBracket(c_path, "UTC", CDateTimeSpan(1000), before, dateBefore, after, dateAfter));
    EXPECT_FALSE(dateBefore.F_isValid());
    EXPECT_FALSE(dateAfter.F_isValid());
    uint32_t count = 99;
    ASSERT_TRUE(cache.F_getTimeIndexCount(c_path, "UTC", count)); // an empty index is left behind
    EXPECT_EQ(count, 0u);

    const CDateTimeSpan t1(1000), t2(2000), t3(3000);
    cache.P_addTimePosition(c_path, "UTC", 10, t1);
    cache.P_addTimePosition(c_path, "UTC", 20, t2);
    cache.P_addTimePosition(c_path, "UTC", 30, t3);
    cache.P_addTimePosition(c_path, "UTC", 99,
                            CDateTimeSpan(0, CDateTimeSpan::E_invalid)); // not a date: ignored

    // False means no exact hit, not that nothing was found: the outputs still hold the neighbours,
    // here 2000 and 3000 around 2500.
    ASSERT_FALSE(
        cache.F_findTimeBracket(c_path, "UTC", CDateTimeSpan(2500), before, dateBefore, after, dateAfter));
    EXPECT_EQ(before, 20u);
    EXPECT_EQ(dateBefore, t2);
    EXPECT_EQ(after, 30u);
    EXPECT_EQ(dateAfter, t3);

    // On an exact hit, before carries the packet index and both dates are invalid, so a caller
    // must look at the return value first.
    ASSERT_TRUE(cache.F_findTimeBracket(c_path, "UTC", t2, before, dateBefore, after, dateAfter));
    EXPECT_EQ(before, 20u);
    EXPECT_FALSE(dateBefore.F_isValid());
    EXPECT_FALSE(dateAfter.F_isValid());

    // No entry lies before 500, which only the invalid dateBefore tells. The value of before
    // should not be used then.
    ASSERT_FALSE(
        cache.F_findTimeBracket(c_path, "UTC", CDateTimeSpan(500), before, dateBefore, after, dateAfter));
    EXPECT_FALSE(dateBefore.F_isValid());
    EXPECT_EQ(after, 10u);
    EXPECT_EQ(dateAfter, t1);

    // File times before the origin order as well; an invalid date knows nothing.
    cache.P_addTimePosition(c_path, "UTC", 5, CDateTimeSpan(-500));
    ASSERT_FALSE(
        cache.F_findTimeBracket(c_path, "UTC", CDateTimeSpan(-400), before, dateBefore, after, dateAfter));
    EXPECT_EQ(before, 5u);
    EXPECT_EQ(dateBefore, CDateTimeSpan(-500));
    EXPECT_EQ(dateAfter, t1);
    // The number equals a stored date, but the invalid status prevents a hit.
    EXPECT_FALSE(cache.F_findTimeBracket(c_path, "UTC", CDateTimeSpan(2000, CDateTimeSpan::E_invalid), before,
                                         dateBefore, after, dateAfter));
    EXPECT_FALSE(dateBefore.F_isValid());
    EXPECT_FALSE(dateAfter.F_isValid());

    cache.P_addTimePosition(c_path, "UTC", 21, t2); // the same date again: one entry, the new index
    ASSERT_TRUE(cache.F_findTimeBracket(c_path, "UTC", t2, before, dateBefore, after, dateAfter));
    EXPECT_EQ(before, 21u);
    ASSERT_TRUE(cache.F_getTimeIndexCount(c_path, "UTC", count));
    // The four dates are -500, 1000, 2000 and 3000. Neither the invalid date nor the repeated one
    // added an entry.
    EXPECT_EQ(count, 4u);
}

// The search for the last packet at or before a date over a channel of packets i dated 10 * i,
// 0 to 100: its answers, the reads the time index saves once it knows dates, and the ends.
TEST(QdfFileCache, FindsThePacketAtOrBeforeADate)
{
    CQdfFileCache cache;
    int reads = 0;
    // Reports the date of the packet asked for and its own index, and counts the calls. The
    // separate readIndex lets a read land on a different packet, which the elsewhere reader below
    // makes use of.
    const auto readAt = [&reads](uint32_t index, int64_t& date, uint32_t& readIndex)
    {
        ++reads;
        date = 10 * static_cast<int64_t>(index);
        readIndex = index;
        return true;
    };
    const auto never = [] { return false; };
    // The upper bound 100 is exclusive, so a date past the end gives 99. A date before the first
    // packet gives 0 even though that packet is later. For 555 the packets around it are dated 550
    // and 560, hence 55.
    const struct
    {
        int64_t date;
        uint32_t index;
    } cases[] = {{555, 55}, {550, 55}, {549, 54}, {3, 0}, {-5, 0}, {999, 99}, {2000, 99}};
    // The cases share one cache, so later searches also run on dates learned by earlier ones.
    for (const auto& test : cases)
    {
        // Lies outside the bounds, so an index that was never set cannot pass for an answer.
        uint32_t index = 12345;
        EXPECT_EQ(cache.F_findPacketAtOrBefore(c_path, "IMU", test.date, 0, 100, readAt, never, index),
                  CQdfFileCache::E_search::found)
            << test.date;
        EXPECT_EQ(index, test.index) << test.date;
    }
    // A date met before is answered from the index without reading.
    reads = 0;
    uint32_t index = 0;
    EXPECT_EQ(cache.F_findPacketAtOrBefore(c_path, "IMU", 550, 0, 100, readAt, never, index),
              CQdfFileCache::E_search::found);
    EXPECT_EQ(index, 55u);
    EXPECT_EQ(reads, 0);

    // A read that fails, or meets a packet outside the bounds, is damage; a stop ends the search.
    const auto failing = [](uint32_t, int64_t&, uint32_t&) { return false; };
    const auto elsewhere = [](uint32_t, int64_t& date, uint32_t& readIndex)
    {
        date = 0;
        readIndex = 0;
        return true;
    };
    // The first cache may already know the dates around 555 and answer without reading, in which
    // case the failing readers would not be called.
    CQdfFileCache fresh;
    EXPECT_EQ(fresh.F_findPacketAtOrBefore(c_path, "IMU", 555, 0, 100, failing, never, index),
              CQdfFileCache::E_search::failed);
    EXPECT_EQ(fresh.F_findPacketAtOrBefore(c_path, "IMU", 555, 0, 100, elsewhere, never, index),
              CQdfFileCache::E_search::failed);
    // The reader works here, so only the stop callback can account for the result.
    EXPECT_EQ(fresh.F_findPacketAtOrBefore(
                  c_path, "IMU", 555, 0, 100, readAt, [] { return true; }, index),
              CQdfFileCache::E_search::stopped);
}

TEST(QdfFileCache, SearchedIndexesKeepAtMost2000Dates)
{
    CQdfFileCache cache;
    // This index is filled without ever being searched, and it keeps all its entries.
    for (uint32_t i = 0; i < 2500; ++i)
        cache.P_addTimePosition(c_path, "NEVER_SEARCHED", i, CDateTimeSpan(1000 + i));
    uint32_t count = 0;
    ASSERT_TRUE(cache.F_getTimeIndexCount(c_path, "NEVER_SEARCHED", count));
    EXPECT_EQ(count, 2500u);

    uint32_t before = 0, after = 0;
    CDateTimeSpan dateBefore, dateAfter;
    // The result does not matter: this search creates the index and marks it as searched before
    // anything is added.
    cache.F_findTimeBracket(c_path, "UTC", CDateTimeSpan(1), before, dateBefore, after, dateAfter);
    for (uint32_t i = 0; i < 1999; ++i)
        cache.P_addTimePosition(c_path, "UTC", i, CDateTimeSpan(1000 + i));
    ASSERT_TRUE(cache.F_getTimeIndexCount(c_path, "UTC", count));
    EXPECT_EQ(count, 1999u);
    // The 2000th entry triggers the trimming, which drops 100 at once: 2000 - 100 = 1900. Up to
    // 1999 nothing is removed.
    cache.P_addTimePosition(c_path, "UTC", 1999, CDateTimeSpan(1000 + 1999));
    ASSERT_TRUE(cache.F_getTimeIndexCount(c_path, "UTC", count));
    EXPECT_EQ(count, 1900u);
    // The 100 oldest went.
    ASSERT_FALSE(
        cache.F_findTimeBracket(c_path, "UTC", CDateTimeSpan(1050), before, dateBefore, after, dateAfter));
    // The dates 1000 to 1099 are gone, so 1050 has no neighbour before it, and the first one left
    // is 1100 with index 100.
    EXPECT_FALSE(dateBefore.F_isValid());
    EXPECT_EQ(dateAfter, CDateTimeSpan(1100));
    EXPECT_EQ(after, 100u);
}

} // namespace
