// Packet selection and coordinates.
#include "exporters/common/exporter_options.h"
#include "exporters/common/navigation_field.h"
#include "exporters/common/packet_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Application_Exporters;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr std::int64_t c_second = 10000000;

// Feeds packets dated 0, 1, 2... seconds through shift and selection as an export would, and
// returns the indexes of those kept.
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
    // Counting starts at the window's first packet: 2 s has number 0, so numbers 0, 3 and 6 are
    // the packets at 2, 5 and 8 s. The upper bound itself is inside.
    EXPECT_EQ(F_selected(parameters, 12), (std::vector<int>{2, 5, 8}));

    // The offset shifts the dates before the window applies.
    parameters.decimation = 0;
    parameters.timeOffset = CDateTimeSpan(5 * c_second);
    // Packets 0 to 3 are shifted to 5 to 8 s; packet 4 lands on 9 s, beyond the upper bound.
    EXPECT_EQ(F_selected(parameters, 10), (std::vector<int>{0, 1, 2, 3}));
}

TEST(PacketSelectionTest, BoundsAreJudgedAgainstTheFirstAndLastDates)
{
    // Both bounds lie one second before the first date, so every packet is refused, yet the
    // refused dates still serve the four bound tests.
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
    // The window still ends at -1 s, so the packet below can pass only because its date is
    // invalid.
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
        // Whole turns of 360 are taken off or added: 540 gives 180 and 725 gives 5. Both ends of
        // the range, 180 and -180, stay as they are.
        double out;
    } longitudes[] = {{190, -170}, {180, 180}, {-180, -180}, {540, 180}, {-190, 170}, {725, 5}, {12.5, 12.5}};
    for (const auto& c : longitudes)
        EXPECT_DOUBLE_EQ(F_normalizeLongitude(c.in), c.out) << c.in;
    // At this size neighbouring doubles lie far more than 360 apart, so only the range of the
    // result is checked, not its value.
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
    // This is -1.9 ticks, and the expected -1 shows that the fraction is cut towards zero;
    // rounding would give -2.
    EXPECT_TRUE(F_parseSeconds("-0.00000019", span));
    EXPECT_EQ(span.F_getTicks(), -1);
    // A number that parses but whose ticks do not fit in 64 bits is refused, like text that is no
    // number.
    EXPECT_FALSE(F_parseSeconds("1e300", span));
    EXPECT_FALSE(F_parseSeconds("ten", span));

    Tools_DateTime::CDateTime date;
    ASSERT_TRUE(F_parseUtcOrigin("2021-01-15T09:30:15.500", date));
    EXPECT_EQ(F_formatIsoDate(date), "2021-01-15T09:30:15.500");
    EXPECT_FALSE(F_parseUtcOrigin("15/01/2021", date));
}

} // namespace
