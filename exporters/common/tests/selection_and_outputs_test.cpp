// Packet selection, coordinates and the output files that never replace the input.
#include "exporters/common/exporter_options.h"
#include "exporters/common/navigation_field.h"
#include "exporters/common/output_files.h"
#include "exporters/common/packet_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace Application_Exporters;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr std::int64_t c_second = 10000000;

std::vector<int> F_selected(const _S_selectionParameters& parameters, int count)
{
    CPacketSelection selection(parameters);
    std::vector<int> selected;
    for (int i = 0; i < count; ++i)
        if (selection.F_select(selection.F_shift(CDateTimeSpan(i * c_second))))
            selected.push_back(i);
    return selected;
}

TEST(PacketSelectionTest, DecimationKeepsTheFirstPacketOfTheWindowThenOneInN)
{
    _S_selectionParameters parameters;
    parameters.decimation = 3;
    EXPECT_EQ(F_selected(parameters, 10), (std::vector<int>{0, 3, 6, 9}));

    parameters.from = CDateTimeSpan(2 * c_second);
    parameters.to = CDateTimeSpan(8 * c_second);
    EXPECT_EQ(F_selected(parameters, 12), (std::vector<int>{2, 5, 8}));

    // The offset shifts the dates before the window applies.
    parameters.decimation = 0;
    parameters.timeOffset = CDateTimeSpan(5 * c_second);
    EXPECT_EQ(F_selected(parameters, 10), (std::vector<int>{0, 1, 2, 3}));
}

TEST(PacketSelectionTest, BoundsAreJudgedAgainstTheFirstAndLastDates)
{
    _S_selectionParameters parameters;
    parameters.from = CDateTimeSpan(-c_second);
    parameters.to = CDateTimeSpan(-c_second);
    CPacketSelection selection(parameters);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(selection.F_select(CDateTimeSpan(i * c_second)));
    EXPECT_TRUE(selection.F_isFromBeforeFirst());
    EXPECT_FALSE(selection.F_isFromAfterLast());
    EXPECT_TRUE(selection.F_isToBeforeFirst());
    EXPECT_FALSE(selection.F_isToAfterLast());

    // An offset that overflows gives an invalid date, which the window lets through.
    parameters.timeOffset = CDateTimeSpan(std::numeric_limits<std::int64_t>::max());
    CPacketSelection shifted(parameters);
    const CDateTimeSpan date = shifted.F_shift(CDateTimeSpan(c_second));
    EXPECT_FALSE(date.F_isValid());
    EXPECT_TRUE(shifted.F_select(date));
}

TEST(CoordinatesTest, LongitudesTurnIntoRangeAndLatitudesAreJudged)
{
    const struct
    {
        double in;
        double out;
    } longitudes[] = {{190, -170}, {180, 180}, {-180, -180}, {540, 180}, {-190, 170}, {725, 5}, {12.5, 12.5}};
    for (const auto& c : longitudes)
        EXPECT_DOUBLE_EQ(F_normalizeLongitude(c.in), c.out) << c.in;
    const double huge = F_normalizeLongitude(1e300);
    EXPECT_TRUE(huge >= -180 && huge <= 180);
    EXPECT_TRUE(std::isnan(F_normalizeLongitude(std::nan(""))));

    EXPECT_TRUE(F_isLatitudeInRange(90));
    EXPECT_TRUE(F_isLatitudeInRange(-90));
    EXPECT_FALSE(F_isLatitudeInRange(95));
    EXPECT_FALSE(F_isLatitudeInRange(-90.5));
    EXPECT_FALSE(F_isLatitudeInRange(std::nan("")));
    EXPECT_FALSE(F_isLatitudeInRange(std::numeric_limits<double>::infinity()));
}

TEST(OptionsTest, SecondsAndUtcOrigins)
{
    CDateTimeSpan span;
    EXPECT_TRUE(F_parseSeconds("1e2", span));
    EXPECT_EQ(span.F_getTicks(), 1000000000);
    EXPECT_TRUE(F_parseSeconds("-0.00000019", span));
    EXPECT_EQ(span.F_getTicks(), -1);
    EXPECT_FALSE(F_parseSeconds("1e300", span));
    EXPECT_FALSE(F_parseSeconds("ten", span));

    Tools_DateTime::CDateTime date;
    ASSERT_TRUE(F_parseUtcOrigin("2021-01-15T09:30:15.500", date));
    EXPECT_EQ(F_formatIsoDate(date), "2021-01-15T09:30:15.500");
    EXPECT_FALSE(F_parseUtcOrigin("15/01/2021", date));
}

class OutputFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("exporters_outputs_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string F_write(const std::string& name, const std::string& text)
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path) << text;
        return path;
    }
    static std::string F_read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t F_entryCount() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_folder), {}));
    }

    std::filesystem::path m_folder;
};

TEST_F(OutputFilesTest, TheSameFileIsRecognisedThroughLinks)
{
    const std::string input = F_write("input.qdf", "data");
    const std::string other = F_write("other.qdf", "data");
    std::filesystem::create_hard_link(input, m_folder / "hard.qdf");
    std::filesystem::create_symlink(input, m_folder / "soft.qdf");
    EXPECT_TRUE(F_isSameExistingFile(input, input));
    EXPECT_TRUE(F_isSameExistingFile(input, (m_folder / "hard.qdf").string()));
    EXPECT_TRUE(F_isSameExistingFile((m_folder / "soft.qdf").string(), input));
    EXPECT_FALSE(F_isSameExistingFile(input, other));
    EXPECT_FALSE(F_isSameExistingFile(input, (m_folder / "missing").string()));
}

TEST_F(OutputFilesTest, ATemporaryFileReplacesTheOutputOnlyWhenCommitted)
{
    const std::string output = F_write("out.sbet", "old");
    std::string error;
    {
        CTemporaryOutputFile file;
        ASSERT_TRUE(file.F_create(output, error)) << error;
        std::ofstream(file.F_getTemporaryPath()) << "new";
        // Not committed: the old output stays and the temporary file goes.
    }
    EXPECT_EQ(F_read(output), "old");
    EXPECT_EQ(F_entryCount(), 1u);

    CTemporaryOutputFile file;
    ASSERT_TRUE(file.F_create(output, error));
    std::ofstream(file.F_getTemporaryPath()) << "new";
    ASSERT_TRUE(file.F_commit(error)) << error;
    EXPECT_EQ(F_read(output), "new");
    EXPECT_EQ(F_entryCount(), 1u);
    EXPECT_EQ(std::filesystem::status(output).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);

    CTemporaryOutputFile nowhere;
    EXPECT_FALSE(nowhere.F_create((m_folder / "no/such/folder/out").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(OutputFilesTest, ATemporaryFolderMovesEveryFileIntoPlace)
{
    F_write("track.shp", "old");
    const std::string output = (m_folder / "track.shp").string();
    std::string error;
    CTemporaryOutputFolder folder;
    ASSERT_TRUE(folder.F_create(output, error)) << error;
    EXPECT_EQ(std::filesystem::path(folder.F_getTemporaryPath()).filename(), "track.shp");
    std::ofstream(folder.F_getTemporaryPath()) << "new";
    std::ofstream(std::filesystem::path(folder.F_getTemporaryPath()).replace_extension(".dbf")) << "table";
    ASSERT_TRUE(folder.F_commit(error)) << error;
    EXPECT_EQ(F_read(output), "new");
    EXPECT_EQ(F_read((m_folder / "track.dbf").string()), "table");
    EXPECT_EQ(F_entryCount(), 2u);
}

} // namespace
