#include "gui/framework/process_objects.h"

#include "foundation/version_info.h"

#include <gdal.h>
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

    // The installed library offers a subset, in the table's order, each format under the name the
    // library gives its writer; a setting with the table's own name finds it.
    const auto available = F_getAvailableGisOutputFormats();
    const SGisOutputFormat* previous = nullptr;
    for (const SGisOutputFormat& format : available)
    {
        const SGisOutputFormat* row = F_findGisOutputFormat(formats, format.driver);
        ASSERT_NE(row, nullptr) << format.driver;
        EXPECT_TRUE(previous == nullptr || row > previous) << format.driver;
        EXPECT_EQ(F_findGisOutputFormat(available, row->driver), &format) << row->driver;
        previous = row;
    }
    ASSERT_GE(available.size(), 2u);
    EXPECT_STREQ(available[0].driver, "ESRI Shapefile");
    EXPECT_EQ(F_findGisOutputFormat(formats, "esri shapefile"), nullptr);
    // A format whose file cannot keep the trajectory to a millimetre is not offered.
    EXPECT_EQ(F_findGisOutputFormat(available, "DGN"), nullptr);
    // Debian's GDAL names the GMT writer "OGR_GMT" ("GMT" is a raster format there).
    if (const SGisOutputFormat* gmt = F_findGisOutputFormat(available, "GMT"))
    {
        EXPECT_STREQ(gmt->driver, GDALGetDriverByName("OGR_GMT") != nullptr ? "OGR_GMT" : "GMT");
    }

    EXPECT_EQ(F_getGnssEngineDataSource().F_getChannelLabel(), "gnssEngine");
    EXPECT_EQ(F_getGnssEngineDataSource().F_getDataFile(), nullptr);
    EXPECT_TRUE(F_getZeroTimeSpan().F_isValid());
    EXPECT_EQ(F_getZeroTimeSpan().F_getTicks(), 0);
    // The build's own date, not one fixed in the code.
    Application::CVersionInfo version;
    version.P_load();
    EXPECT_EQ(F_getReleaseDate(),
              Application::CVersionInfo::F_parseReleaseDate(version.F_getBuildReleaseDate()));
}
} // namespace
