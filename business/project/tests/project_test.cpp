/*
 * Checks two areas against small QDF files written into a temporary folder: the UTC range that a
 * static call reads from a file, and the lists a project keeps of files, sheets, statistics and
 * values. The range tests build packets with date tags in seconds, write or damage a file, then
 * compare both ends of the range. Expected times are written as F_utcOf(tag - 5), so a tag of 5 s
 * gives F_utcOf(0). The project tests start from an empty project and follow how adding or
 * removing one item changes the other lists.
 */
#include "business/data_model/data_group.h"
#include "business/data_model/data_model_description.h"
#include "business/project/cormal_ins_project.h"
#include "business/tests/qdf_fixture.h"
#include "business/tests/utc_fixture.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/iv_item_measure.h"
#include "business/views/plan_layer_qdf_track.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;
using Business_Project::CCormalInsProject;
using Business_Project::CProject;
using Storage_Qdf::CQdfFieldDef;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;
using namespace QdfFixture;
using namespace UtcFixture;

// Writes QDF files from chosen packets and holds the two ends of the range. GoogleTest builds a
// new fixture for each test, but within one test m_first and m_last are reused from call to call.
class UtcRange : public ::testing::Test
{
  protected:
    std::string F_write(const std::vector<_S_packetDef>& defs, const std::vector<_S_channel>& channels,
                        const std::vector<_S_packet>& packets)
    {
        // The counter gives range0.qdf, range1.qdf and so on, so a test can write several files
        // without one replacing another.
        const std::string path = m_dir.F_path("range" + std::to_string(m_count++) + ".qdf");
        // An ASSERT macro cannot be used in a function that returns a value, so a failed write is
        // recorded here and the test goes on with the path.
        EXPECT_TRUE(F_writeQdf(path, defs, channels, packets));
        return path;
    }
    // Builds the usual three channels, with the UTC definition and the packets made for the same
    // version. utcAfter sets how late the UTC packet comes in the file.
    std::string F_standard(uint32_t version, int count = 10, int utcAfter = 1)
    {
        return F_write({s_nav, F_utcDef(version), s_counter},
                       {{1, "NAV", "", 10}, {2, "UTC", "", 7}, {3, "CNT", "", 9}},
                       F_packets(version, count, utcAfter));
    }

    CTempDir m_dir;
    int m_count = 0;
    CDateTime m_first;
    CDateTime m_last;
};

TEST_F(UtcRange, EveryUtcVersionGivesTheRange)
{
    for (uint32_t version : {1u, 2u, 3u})
    {
        const std::string path = F_standard(version);
        // Stops at a refused file, because the comparisons below could otherwise read the times
        // left by the previous version.
        ASSERT_TRUE(CProject::F_getQdfFileUtcRange(path, m_first, m_last)) << version;
        // The tags run from 1 s to 10 s, so the range must go from F_utcOf(-4) to F_utcOf(5).
        EXPECT_EQ(m_first, F_utcOf(1 - 5)) << version;
        EXPECT_EQ(m_last, F_utcOf(10 - 5)) << version;
    }
}

TEST_F(UtcRange, UntaggedPacketsAreNotCandidates)
{
    // So few packets leave the UTC packet, tagged 5 s, with the latest tag in the file.
    std::vector<_S_packet> packets = F_packets(3, 3);
    // Counter packets now stand at both ends of the file, where a search for the first or last
    // date would meet them before the tagged packets.
    packets.insert(packets.begin(), {3, CPayload().u32(7).u64(1)});
    // If this 99 s value were taken for a date tag, the range would end at F_utcOf(94) and not at
    // F_utcOf(0).
    packets.push_back({3, CPayload().u32(0xFFFFFFFF).u64(99 * s_tick)});
    const std::string path = F_write({s_nav, F_utcDef(3), s_counter},
                                     {{1, "NAV", "", 10}, {2, "UTC", "", 7}, {3, "CNT", "", 9}}, packets);
    ASSERT_TRUE(CProject::F_getQdfFileUtcRange(path, m_first, m_last));
    EXPECT_EQ(m_first, F_utcOf(1 - 5));
    EXPECT_EQ(m_last, F_utcOf(5 - 5)); // the UTC packet is date-tagged too
}

// The first UTC packet damaged (an hour of 25, or a second off by 4 s): the range comes from the UTC
// packets after it, as every program reads the origin.
TEST_F(UtcRange, AFirstUtcPacketDamagedGivesWayToTheOthers)
{
    // An hour of 25 can be rejected on its own, whereas a second that is 4 s off is still a valid
    // time and only disagrees with the later UTC packets.
    for (const bool outOfRange : {true, false})
    {
        SCOPED_TRACE(outOfRange);
        std::vector<_S_packet> packets;
        for (int i = 1; i <= 10; ++i)
        {
            packets.push_back({1, F_navPayload(i * s_tick)});
            // UTC packets follow the odd tags 1, 3, 5, 7 and 9, so four good ones remain after the
            // damaged one.
            if (i % 2 == 1)
            {
                // The UTC time of tag i s: 07:08:04.5 + i s.
                const bool damaged = i == 1;
                // Tag 1 normally gives 5.5 s, and 9.5 s when the second is damaged, which would
                // move the whole range 4 s later. Tag 9 gives 13.5 s, so the minute never has to
                // change.
                const float second = static_cast<float>(4.5 + i + (damaged && !outOfRange ? 4.0 : 0.0));
                packets.push_back({2, CPayload()
                                          .u64(static_cast<uint64_t>(i * s_tick))
                                          .f32(0.0f)
                                          .u16(2024)
                                          .u8(5)
                                          .u8(6)
                                          .u8(damaged && outOfRange ? 25 : 7)
                                          .u8(8)
                                          .f32(second)});
            }
        }
        const std::string path = F_write({s_nav, F_utcDef(3), s_counter},
                                         {{1, "NAV", "", 10}, {2, "UTC", "", 7}, {3, "CNT", "", 9}}, packets);
        ASSERT_TRUE(CProject::F_getQdfFileUtcRange(path, m_first, m_last));
        // Both kinds of damage must give the same range as an undamaged file, including the tag of
        // 1 s that lies before the first good UTC packet.
        EXPECT_EQ(m_first, F_utcOf(1 - 5));
        EXPECT_EQ(m_last, F_utcOf(10 - 5));
    }
}

TEST_F(UtcRange, UtcPacketAfterTheFirstHundredIsNotFound)
{
    // The two calls differ by one packet and fix both sides of the limit: 99 is still found, 100
    // is not. The count of 120 keeps the file longer than the limit in both cases.
    EXPECT_TRUE(CProject::F_getQdfFileUtcRange(F_standard(3, 120, 99), m_first, m_last));
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(F_standard(3, 120, 100), m_first, m_last));
}

TEST_F(UtcRange, RefusedFiles)
{
    // No UTC channel.
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(
        F_write({s_nav}, {{1, "NAV", "", 10}}, {{1, F_navPayload(s_tick)}}), m_first, m_last));
    // A UTC layout of an unknown size for its version.
    EXPECT_FALSE(
        CProject::F_getQdfFileUtcRange(F_write({s_nav, F_utcDef(2)}, {{1, "NAV", "", 10}, {2, "UTC", "", 7}},
                                               {{1, F_navPayload(s_tick)}, {2, F_utcPayload(3, 0)}}),
                                       m_first, m_last));
    // No file at all, and a file that is not QDF.
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(m_dir.F_path("none.qdf"), m_first, m_last));
    // The text is longer than a header, so the refusal has to come from its content and not from a
    // short read.
    const std::string text = m_dir.F_path("text.qdf");
    P_writeText(text, "not a QDF file at all, just some text that is long enough to hold a header........"
                      "......................................................................");
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(text, m_first, m_last));
}

// Rewrites the size of both ends of the packet at index (counting from the data start).
void P_patchSize(const std::string& path, int index, uint32_t headSize, bool trailToo)
{
    Storage_Qdf::CQdfFile file;
    // A failed ASSERT leaves only this helper. The calling test carries on, with a file that has
    // not been patched.
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    // Once the header is read, the file position is the start of the first packet.
    uint64_t position = file.F_getPosition();
    Storage_Qdf::_S_qdfPacketHead head;
    for (int i = 0; i < index; ++i)
    {
        ASSERT_TRUE(file.F_readValidPacketAt(position, head));
        // The size counts the whole packet, head and trail included, so adding it leads to the
        // next head.
        position += head.size;
    }
    ASSERT_TRUE(file.F_readValidPacketAt(position, head));
    // The trail is located from the original size, before the head is overwritten.
    const uint64_t trail = position + head.size - Storage_Qdf::_S_qdfPacketTrail::kSize;
    file.F_close();
    // Opening for both input and output keeps the existing content; output alone would empty the
    // file.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    // The size is written low byte first: 0xFFFFFFF0 becomes F0 FF FF FF.
    const uint8_t bytes[4] = {static_cast<uint8_t>(headSize), static_cast<uint8_t>(headSize >> 8),
                              static_cast<uint8_t>(headSize >> 16), static_cast<uint8_t>(headSize >> 24)};
    // The size field lies 4 bytes into the head, and likewise 4 bytes into the trail.
    out.seekp(static_cast<std::streamoff>(position + 4));
    out.write(reinterpret_cast<const char*>(bytes), 4);
    if (trailToo)
    {
        out.seekp(static_cast<std::streamoff>(trail + 4));
        out.write(reinterpret_cast<const char*>(bytes), 4);
    }
}

TEST_F(UtcRange, DamagedFramesFailAtOnce)
{
    // A head that claims almost 4 GiB: its trail would lie far beyond the end.
    const std::string huge = F_standard(3);
    P_patchSize(huge, 3, 0xFFFFFFF0u, false);
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(huge, m_first, m_last));

    // A size below the frame itself.
    const std::string tiny = F_standard(3);
    P_patchSize(tiny, 2, 12, false);
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(tiny, m_first, m_last));

    // Head and trail agree but do not frame the packet.
    const std::string shifted = F_standard(3);
    // Both sizes now say 50, but the trail still lies where the original size put it, so a reader
    // that goes by 50 looks for it in the wrong place.
    P_patchSize(shifted, 4, 50, true);
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(shifted, m_first, m_last));
}

TEST_F(UtcRange, TruncatedLastPacket)
{
    // Less than a head left: the end of the forward pass.
    const std::string head = F_standard(3, 7);
    // Takes off the last packet of 40 bytes and puts back 19 of them, too few for a head. The
    // packet tagged 7 s is lost and the range ends at 6 s.
    std::filesystem::resize_file(head, std::filesystem::file_size(head) - 40 + 19);
    ASSERT_TRUE(CProject::F_getQdfFileUtcRange(head, m_first, m_last));
    EXPECT_EQ(m_last, F_utcOf(6 - 5));

    // A whole head without its trail: a damaged packet.
    const std::string trail = F_standard(3, 7);
    std::filesystem::resize_file(trail, std::filesystem::file_size(trail) - 5);
    EXPECT_FALSE(CProject::F_getQdfFileUtcRange(trail, m_first, m_last));
}

// The project part through the only concrete kind, with nothing protecting its files.
class Project : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The path is set through a static call and outlives the fixture, so TearDown has to reset
        // it for the tests that follow.
        Business_DataModel::CDataModelDescription::P_setFilePath(m_dir.F_path("none.xml"));
    }
    void TearDown() override { Business_DataModel::CDataModelDescription::P_setFilePath(std::string()); }

    // Writes the smallest useful file: one NAV channel holding a single packet tagged 1 s.
    std::string F_qdf(const std::string& name)
    {
        const std::string path = m_dir.F_path(name);
        EXPECT_TRUE(F_writeQdf(path, {s_nav}, {{1, "NAV", "navigation", 10}}, {{1, F_navPayload(s_tick)}}));
        return path;
    }

    // Members are destroyed in reverse order, so the project goes before the folder that holds its
    // files.
    CTempDir m_dir;
    CCormalInsProject m_project;
};

TEST_F(Project, DataFilesAreAddedOncePerResolvedPath)
{
    const std::string path = F_qdf("a.qdf");
    CQdfDataFile* file = m_project.F_addDataFile(path);
    ASSERT_NE(file, nullptr);
    // Comparing addresses shows that the file refers to the project's own time reference and not
    // to a copy.
    EXPECT_EQ(&file->F_getTimeReference(), &m_project.F_getTimeReference());
    EXPECT_EQ(m_project.F_addDataFile(path), nullptr);

    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process. It is restored before the next ASSERT, so a
    // failure there cannot leave later tests in this folder.
    std::filesystem::current_path(folder);
    // No folder named sub is created here, yet the path must still resolve to the file already
    // added.
    EXPECT_EQ(m_project.F_addDataFile("./sub/../a.qdf"), nullptr);
    EXPECT_EQ(m_project.F_findDataFile("a.qdf"), file);
    CQdfDataFile* other = m_project.F_addDataFile("A.qdf"); // another file on this file system
    std::filesystem::current_path(previous);
    ASSERT_NE(other, nullptr);
    // A relative path is stored in full, so it keeps its meaning after the current folder changes.
    EXPECT_EQ(other->F_getPath(), (folder / "A.qdf").string());

    // The layers are built; a missing file stays in the project without layers.
    EXPECT_NE(m_project.F_getDataModel().F_findLayer(file, "NAV"), nullptr);
    // Only a.qdf and A.qdf count; the two refused additions left nothing behind.
    EXPECT_EQ(m_project.F_getDataFiles().size(), 2u);
    EXPECT_TRUE(m_project.F_hasDataFile(path));

    m_project.P_setDataFileLabel(file, "main");
    EXPECT_EQ(m_project.F_getDataFileLabel(file), "main");
    EXPECT_EQ(m_project.F_getDataFileLabel(other), "");
}

TEST_F(Project, NewGraphicSheetCoversTheDataOrAnHour)
{
    const CProcessingPeriod hour(CProcessingTime(), CProcessingTime(CDateTimeSpan(3600 * s_tick)));
    // With no data file in the project, the sheet falls back to the hour from 0 to 3600 s.
    EXPECT_EQ(m_project.F_addGraphicSheet()->F_getPeriod(), hour);

    CQdfDataFile* file = m_project.F_addDataFile(F_qdf("a.qdf"));
    // Sets the channel period by hand to 10 s up to 10.5 s, a span of half a second.
    file->P_setChannelPeriod("NAV",
                             CProcessingPeriod(CProcessingTime(CDateTimeSpan(10 * s_tick)),
                                               CProcessingTime(CDateTimeSpan(10 * s_tick + s_tick / 2))));
    EXPECT_EQ(m_project.F_addGraphicSheet()->F_getPeriod(), hour); // less than 1 s of data

    const CProcessingPeriod data(CProcessingTime(CDateTimeSpan(10 * s_tick)),
                                 CProcessingTime(CDateTimeSpan(100 * s_tick)));
    file->P_setChannelPeriod("NAV", data);
    // From 10 s to 100 s the data is long enough, and the sheet takes exactly that period.
    EXPECT_EQ(m_project.F_addGraphicSheet()->F_getPeriod(), data);
    EXPECT_EQ(m_project.F_getSheets().size(), 3u);
}

TEST_F(Project, SheetsAreListedOnceAndRemovedFromBothLists)
{
    auto* time = m_project.F_addGraphicSheet();
    auto* plan = m_project.F_addPlanSheet();
    auto* time2 = m_project.F_addGraphicSheet();
    // The common list mixes both kinds of sheet in the order they were added, not grouped by kind.
    EXPECT_EQ(m_project.F_getSheets(), (std::vector<Business_Project::CSheet*>{time, plan, time2}));

    Business_Graphics::C1DGraphicSheet stranger;
    Business_Plan::CPlanSheet strangerPlan;
    EXPECT_FALSE(m_project.F_removeGraphicSheet(&stranger));
    EXPECT_FALSE(m_project.F_removePlanSheet(&strangerPlan));

    auto* graphic = time2->F_addEnumGraphic("m", nullptr, "NAV", "mode", "q", nullptr);
    EXPECT_TRUE(m_project.F_removeGraphic(graphic));
    // The graphic is no longer in any sheet, so the second call has to search by address and
    // report that nothing was found.
    EXPECT_FALSE(m_project.F_removeGraphic(graphic));

    EXPECT_TRUE(m_project.F_removeGraphicSheet(time));
    EXPECT_TRUE(m_project.F_removePlanSheet(plan));
    EXPECT_EQ(m_project.F_getSheets(), (std::vector<Business_Project::CSheet*>{time2}));
    EXPECT_EQ(m_project.F_getGraphicSheets().size(), 1u);
    EXPECT_TRUE(m_project.F_getPlanSheets().empty());
}

// Gives file a one user in every list and file b a user in some of them, so the test sees both
// what must go and what must stay.
TEST_F(Project, RemovingADataFileTakesItOutOfEverything)
{
    CQdfDataFile* a = m_project.F_addDataFile(F_qdf("a.qdf"));
    CQdfDataFile* b = m_project.F_addDataFile(F_qdf("b.qdf"));
    m_project.P_setDataFileLabel(a, "A");
    auto* statA =
        m_project.F_addStatistics(CProcessingTime(), CProcessingTime(), "sa", a, "NAV", "heading", "", 0);
    auto* statB =
        m_project.F_addStatistics(CProcessingTime(), CProcessingTime(), "sb", b, "NAV", "heading", "", 0);
    auto* sheet = m_project.F_addGraphicSheet();
    sheet->F_addMeasureGraphic("h", a, "NAV", "heading", 16, "h", nullptr);
    auto* plan = m_project.F_addPlanSheet();
    plan->F_addQdfTrackLayer(a, "NAV", "latitude", "longitude");
    auto* kept = plan->F_addQdfTrackLayer(b, "NAV", "latitude", "longitude");
    m_project.F_getInstantValues().F_addMeasureItem(a, "NAV", "heading", 16);

    EXPECT_EQ(m_project.F_findStatistics("sa"), statA);
    // Statistics are found by exact name, with upper and lower case kept apart.
    EXPECT_EQ(m_project.F_findStatistics("SA"), nullptr);

    // This file shares the project's time reference but was never added, so removing it must be
    // refused.
    Business_Processing::CQdfDataFile stranger("/x.qdf", CDateTimeSpan(), m_project.F_getTimeReference());
    EXPECT_FALSE(m_project.F_removeDataFile(&stranger));

    ASSERT_TRUE(m_project.F_removeDataFile(a));
    EXPECT_EQ(m_project.F_getDataFiles().size(), 1u);
    EXPECT_EQ(m_project.F_getStatistics().size(), 1u);
    EXPECT_EQ(m_project.F_getStatistics()[0].get(), statB);
    // The sheet itself stays in the project; only its graphic on file a is gone.
    EXPECT_TRUE(sheet->F_getGraphics().empty());
    ASSERT_EQ(plan->F_getLayers().size(), 1u);
    EXPECT_EQ(plan->F_getLayers()[0].get(), kept);
    EXPECT_TRUE(m_project.F_getInstantValues().F_getItems().empty());
    // Each file brought one NAV layer, so the layer of file b is the one left.
    EXPECT_EQ(m_project.F_getDataModel().F_getLayers().size(), 1u);
    EXPECT_EQ(m_project.F_getDataFileLabel(a), "");

    EXPECT_TRUE(m_project.F_removeStatistics(statB));
    EXPECT_FALSE(m_project.F_removeStatistics(statB));
}

TEST_F(Project, GroupsAndSpatialReference)
{
    CQdfDataFile* file = m_project.F_addDataFile(F_qdf("a.qdf"));
    Business_DataModel::CDataLayer* layer = m_project.F_getDataModel().F_findLayer(file, "NAV");
    ASSERT_NE(layer, nullptr);
    Business_DataModel::CDataGroup* group = layer->F_addGroup("all", "all");
    group->F_addMeasure("heading", 1, "heading", "", 16);
    group->F_addGroup("inner", "")->F_addEnum("mode", 1, "quality", "", 2, 0);
    // Repeats the first measure on purpose. Three entries go in, one of them in a nested group,
    // and two items must come out.
    group->F_addMeasure("heading", 1, "heading", "", 16);
    m_project.P_addGroupToInstantValues(*group);
    const auto& items = m_project.F_getInstantValues().F_getItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(m_project.F_getInstantValues().F_findMeasureItem(file, "NAV", "heading", 16), nullptr);
    EXPECT_NE(m_project.F_getInstantValues().F_findEnumItem(file, "NAV", "mode", "quality"), nullptr);

    EXPECT_EQ(m_project.F_getSpatialReference(), nullptr);
    m_project.P_setSpatialReference("UTM 31N", 0, "32631");
    const auto* reference = m_project.F_getSpatialReference();
    ASSERT_NE(reference, nullptr);
    m_project.P_setSpatialReference("WGS 84", 0, "4326");
    // The second call changes the existing object in place, so a pointer obtained earlier stays
    // valid and shows the new name.
    EXPECT_EQ(m_project.F_getSpatialReference(), reference);
    EXPECT_EQ(reference->F_getName(), "WGS 84");
    EXPECT_TRUE(reference->F_isValid());
    // EPSG 32631 is a projected system and 4326 a geographic one, so this also shows that the
    // definition changed along with the name.
    EXPECT_FALSE(reference->F_isProjected());
}

} // namespace
