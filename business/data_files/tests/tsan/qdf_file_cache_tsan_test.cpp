// Runs under ThreadSanitizer: loader threads and a "GUI" thread use one cache together.
#include "business/data_files/qdf_file_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Application::CQdfFileCache;
using Tools_DateTime::CDateTimeSpan;

// Each loader works on its own path and channel pair: t = 0 and 1 take UTC of file0 and file1, t =
// 2 and 3 take INS_NAV of the same two files. The threads so meet inside the shared cache, not on
// one index.
TEST(QdfFileCacheThreads, LoadersAndTheGuiThreadShareTheCache)
{
    CQdfFileCache cache;
    std::atomic<bool> stop{false};
    constexpr int c_loaders = 4;
    constexpr uint32_t c_packets = 3000;

    std::vector<std::thread> loaders;
    for (int t = 0; t < c_loaders; ++t)
        loaders.emplace_back(
            [&cache, t]
            {
                const std::string path = "/data/file" + std::to_string(t % 2) + ".qdf";
                const std::string channel = t < 2 ? "UTC" : "INS_NAV";
                for (uint32_t i = 0; i < c_packets; ++i)
                {
                    // 7919 and 3000 share no factor, so i runs through each value from 0 to 2999
                    // once, out of order: i = 1 gives 1919 and the date 1019190. Insertions so
                    // land in the middle of an index as well as at its end.
                    const CDateTimeSpan date(1000000 + 10ull * ((i * 7919u) % c_packets));
                    uint32_t before = 0, after = 0;
                    CDateTimeSpan dateBefore, dateAfter;
                    if (!cache.F_findTimeBracket(path, channel, date, before, dateBefore, after, dateAfter))
                        cache.P_addTimePosition(path, channel, (i * 7919u) % c_packets, date);
                    if (i % 100 == 0)
                    {
                        cache.P_setFirstPacketPosition(path, channel, i);
                        cache.P_setLastPacketPosition(path, channel, i + 1);
                    }
                }
            });

    std::thread gui(
        [&cache, &stop]
        {
            uint64_t reads = 0;
            while (!stop.load())
            {
                // The results are ignored on purpose, because a position may not be set yet or may
                // just have been removed.
                Storage_Qdf::CQdfFilePosition position;
                cache.F_getFirstPacketPosition("/data/file0.qdf", "UTC", position);
                cache.F_getLastPacketPosition("/data/file1.qdf", "INS_NAV", position);
                uint32_t count = 0;
                cache.F_getTimeIndexCount("/data/file1.qdf", "UTC", count);
                if (++reads % 64 == 0)
                {
                    // The user closes a file now and then.
                    cache.P_removeTimeIndexes("/data/file1.qdf");
                    cache.P_removeFirstPacketPositions("/data/file1.qdf");
                    cache.P_removeLastPacketPositions("/data/file0.qdf");
                }
            }
        });

    for (std::thread& loader : loaders)
        loader.join();
    // The flag is set after the loaders have ended, so the reads and removals go on during the
    // whole load.
    stop.store(true);
    gui.join();

    uint32_t count = 0;
    // The time index of file0 is the one to check, since the GUI thread removes that of file1.
    ASSERT_TRUE(cache.F_getTimeIndexCount("/data/file0.qdf", "UTC", count));
    EXPECT_LE(count, CQdfFileCache::TIME_INDEX_MAXIMUM_COUNT);
    EXPECT_TRUE(cache.F_visitTimeIndex("/data/file0.qdf", "UTC",
                                       [](const CQdfFileCache::T_timeIndex& index)
                                       { EXPECT_TRUE(index.F_isConsistent()); }));
}

} // namespace
