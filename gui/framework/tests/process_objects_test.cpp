#include "gui/framework/process_objects.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using namespace Application_Base;

TEST(ProcessObjects, GisFormatsAndFixedValues)
{
    const auto& formats = F_getGisOutputFormats();
    ASSERT_EQ(formats.size(), 9u);
    EXPECT_STREQ(formats.front().driver, "ESRI Shapefile");
    EXPECT_STREQ(formats.back().extension, ".dgn");
    EXPECT_EQ(formats[6].stringId, 6202u);

    // The installed library offers a subset, in the table's order; the common formats are there.
    const auto available = F_getAvailableGisOutputFormats();
    std::size_t position = 0;
    for (const SGisOutputFormat& format : available)
    {
        while (position < formats.size() && std::string(formats[position].driver) != format.driver)
            ++position;
        EXPECT_LT(position, formats.size()) << format.driver;
    }
    ASSERT_GE(available.size(), 2u);
    EXPECT_STREQ(available[0].driver, "ESRI Shapefile");

    EXPECT_EQ(F_getGnssEngineDataSource().F_getChannelLabel(), "gnssEngine");
    EXPECT_EQ(F_getGnssEngineDataSource().F_getDataFile(), nullptr);
    EXPECT_TRUE(F_getZeroTimeSpan().F_isValid());
    EXPECT_EQ(F_getZeroTimeSpan().F_getTicks(), 0);
    EXPECT_TRUE(F_getReleaseDate().F_isValid());
    EXPECT_EQ(F_getReleaseDate().F_getYear(), 2020);
}
} // namespace
