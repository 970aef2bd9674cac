/*
 * Checks how CDataQuery shares packet positions through CQdfFileCache. A test writes a small file
 * into a temporary folder, opens it as a CQdfFile, lets a query read the first or last packet of a
 * channel and compares the cache entry with the positions the writer reported. Entries belong to a
 * file path and a channel name together. The last test reads no file and covers the abort flag,
 * the descriptive row and the tick formatting.
 */
#include "business/project/qdf_data_file.h"
#include "gui/framework/queries/data_query.h"
#include "qdf/tests/qdf_test_files.h"

#include <gtest/gtest.h>

namespace
{
using Application::CQdfFileCache;
using Application_Base::CDataQuery;
using Business_Processing::CProcessingTimeReference;
using Business_Processing::CQdfDataFile;
using Storage_Qdf::CQdfFile;
using Storage_Qdf::CQdfFilePosition;

// Loads nothing, so that a test calls the packet reads itself and in its own order.
class CReadQuery : public CDataQuery
{
  public:
    using CDataQuery::CDataQuery;
    bool F_load(bool&) override { return true; }
};

class DataQuery : public ::testing::Test
{
  protected:
    DataQuery() : m_dataFile(m_dir.F_file("a.qdf"), {}, m_reference) {}

    // Members are built in declaration order: m_dataFile takes its path from m_dir and keeps
    // company with m_reference, so both must stay declared before it.
    QdfTest::CTempDir m_dir;
    CProcessingTimeReference m_reference;
    CQdfDataFile m_dataFile;
    CQdfFileCache m_cache;
};

TEST_F(DataQuery, FirstQueryFillsTheCacheAndLaterOnesUseIt)
{
    std::vector<std::uint64_t> positions;
    // Packets 0, 2 and 4 go to channel ONE, so its first is at positions[0] and its last at
    // positions[4].
    QdfTest::P_writeTestFile(m_dataFile.F_getPath(), {1, 2, 1, 2, 1}, &positions);
    CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    ASSERT_TRUE(file.F_open(m_dataFile.F_getPath(), 0));
    ASSERT_TRUE(file.F_readHeader());

    CReadQuery first(m_cache, m_dataFile, "ONE");
    ASSERT_TRUE(first.F_readFirstPacket(*file.F_getChannelByName("ONE")));
    ASSERT_TRUE(first.F_readLastPacket(*file.F_getChannelByName("ONE")));
    CQdfFilePosition cached;
    ASSERT_TRUE(m_cache.F_getFirstPacketPosition(m_dataFile.F_getPath(), "ONE", cached));
    EXPECT_EQ(cached.F_get(), positions[0]);
    ASSERT_TRUE(m_cache.F_getLastPacketPosition(m_dataFile.F_getPath(), "ONE", cached));
    EXPECT_EQ(cached.F_get(), positions[4]);

    // A wrong cached first position is taken as it stands: the second query does not search.
    m_cache.P_setFirstPacketPosition(m_dataFile.F_getPath(), "ONE", CQdfFilePosition(positions[2]));
    // A fresh file object, so the channel position checked below comes from the second query's
    // read alone.
    CQdfFile again(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    ASSERT_TRUE(again.F_open(m_dataFile.F_getPath(), 0));
    ASSERT_TRUE(again.F_readHeader());
    CReadQuery second(m_cache, m_dataFile, "ONE");
    Storage_Qdf::CQdfChannel& channel = *again.F_getChannelByName("ONE");
    ASSERT_TRUE(second.F_readFirstPacket(channel));
    // positions[2] also holds a packet of ONE, so the read succeeds; a search would have ended at
    // positions[0].
    EXPECT_EQ(channel.F_getPosition(), positions[2]);

    // Another file with a channel of the same name has entries of its own.
    CQdfDataFile otherFile(m_dir.F_file("b.qdf"), {}, m_reference);
    EXPECT_FALSE(m_cache.F_getFirstPacketPosition(otherFile.F_getPath(), "ONE", cached));
}

TEST_F(DataQuery, AGrownFileMovesTheLastPacket)
{
    std::vector<std::uint64_t> positions;
    QdfTest::P_writeTestFile(m_dataFile.F_getPath(), {1, 2}, &positions);
    CReadQuery query(m_cache, m_dataFile, "ONE");
    {
        // The block destroys this file object before the same path is written again.
        CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
        ASSERT_TRUE(file.F_open(m_dataFile.F_getPath(), 0) && file.F_readHeader());
        ASSERT_TRUE(query.F_readLastPacket(*file.F_getChannelByName("ONE")));
    }
    std::vector<std::uint64_t> grown;
    // The last packet of ONE moves from index 0 to index 2, while the query and the cache stay the
    // same objects.
    QdfTest::P_writeTestFile(m_dataFile.F_getPath(), {1, 2, 1}, &grown);
    CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    ASSERT_TRUE(file.F_open(m_dataFile.F_getPath(), 0) && file.F_readHeader());
    ASSERT_TRUE(query.F_readLastPacket(*file.F_getChannelByName("ONE")));
    CQdfFilePosition cached;
    ASSERT_TRUE(m_cache.F_getLastPacketPosition(m_dataFile.F_getPath(), "ONE", cached));
    EXPECT_EQ(cached.F_get(), grown[2]);
}

TEST_F(DataQuery, AChannelWithoutPacketsStoresNothing)
{
    QdfTest::P_writeTestFile(m_dataFile.F_getPath(), {1, 2});
    CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    ASSERT_TRUE(file.F_open(m_dataFile.F_getPath(), 0) && file.F_readHeader());
    CReadQuery query(m_cache, m_dataFile, "THREE");
    EXPECT_FALSE(query.F_readFirstPacket(*file.F_getChannelByName("THREE")));
    EXPECT_FALSE(query.F_readLastPacket(*file.F_getChannelByName("THREE")));
    CQdfFilePosition cached;
    // A failed read must leave no entry, because later queries take a cached position as it
    // stands.
    EXPECT_FALSE(m_cache.F_getFirstPacketPosition(m_dataFile.F_getPath(), "THREE", cached));
    EXPECT_FALSE(m_cache.F_getLastPacketPosition(m_dataFile.F_getPath(), "THREE", cached));
}

TEST_F(DataQuery, BreakFlagsAndRow)
{
    CReadQuery query(m_cache, m_dataFile, "ONE");
    EXPECT_FALSE(query.F_isBreakRequested());
    query.P_abort();
    EXPECT_TRUE(query.F_isAbortRequested());
    EXPECT_TRUE(query.F_isBreakRequested());
    Application::S_asyncQueryRow row;
    query.P_describe(row);
    EXPECT_EQ(row.file, m_dataFile.F_getPath());
    EXPECT_EQ(row.channel, "ONE");
    // Ten million ticks make one second: 5000000 / 10000000 gives 0.5, written with six decimals.
    EXPECT_EQ(CDataQuery::F_formatTicksAsSeconds(5000000), "0.500000");
    EXPECT_EQ(CDataQuery::F_formatTicksAsSeconds(120000000), "12.000000");
}

} // namespace
