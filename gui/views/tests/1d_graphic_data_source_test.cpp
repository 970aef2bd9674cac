/*
 * Checks the path from stored packets to plotted points. Packets are built on a shared test
 * definition and moved into a dataset, which gives them its own copy of that definition. A data
 * source then looks up one field by name, places the packet's date on the period as a position
 * from 0 to 100 and multiplies the value by a factor. The enum source instead cuts a group of bits
 * out of an integer field and turns it into the index of a literal.
 */
#include "gui/views/1d_graphic_data_source.h"
#include "gui/views/1d_graphic_dataset.h"
#include "gui/views/tests/view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Presentation_Graphics::C1DGraphicDataset;
using Presentation_Graphics::C1DGraphicDataSource;
using Presentation_Graphics::C1DGraphicDataSourceEnum;
using Storage_Qdf::CQdfFieldDef;
using Storage_Qdf::CQdfFixedSizePacket;
using ViewTest::c_second;
using ViewTest::F_time;

// A definition of a date and one field of each integer type, a float and a double.
struct S_definition
{
    // The order of these calls sets the field indexes the tests use: 0 is the packet's date, 1 to
    // 3 are the unsigned integers, 4 to 6 the signed ones of the same widths, 7 and 8 the
    // floating-point fields and 9 a second date. Inserting a field in the middle would shift every
    // index after it.
    S_definition() : def(5, 1)
    {
        def.F_addField("date", "", 1, CQdfFieldDef::typeDate, 0);
        def.F_addField("byte", "", 1, CQdfFieldDef::typeByte, 0);
        def.F_addField("word", "", 1, CQdfFieldDef::typeWord, 0);
        def.F_addField("dword", "", 1, CQdfFieldDef::typeDword, 0);
        def.F_addField("char", "", 1, CQdfFieldDef::typeChar, 0);
        def.F_addField("short", "", 1, CQdfFieldDef::typeShort, 0);
        def.F_addField("int", "", 1, CQdfFieldDef::typeInt, 0);
        def.F_addField("float", "", 1, CQdfFieldDef::typeFloat, 0);
        def.F_addField("double", "", 1, CQdfFieldDef::typeDouble, 0);
        def.F_addField("stamp", "", 1, CQdfFieldDef::typeDate, 0);
    }
    // Only the date in field 0 is filled in; a test sets the other fields it reads.
    std::unique_ptr<CQdfFixedSizePacket> F_packet(int64_t ticks) const
    {
        auto packet = std::make_unique<CQdfFixedSizePacket>(def);
        packet->F_setFieldDate(0, Tools_DateTime::CDateTime(static_cast<uint64_t>(ticks)));
        return packet;
    }
    Storage_Qdf::CQdfPacketDef def;
};

// Takes the packets out of the caller's vector, which is empty afterwards, so a test must reach
// them through the dataset from then on.
std::unique_ptr<C1DGraphicDataset> F_dataset(C1DGraphicDataset::T_packets& packets,
                                             const std::string* grouping = nullptr, int32_t value = 0)
{
    auto dataset = std::make_unique<C1DGraphicDataset>(
        "NAV", F_time(100), nullptr, F_time(0), Tools_DateTime::CDateTimeSpan(c_second), grouping, value);
    C1DGraphicDataset::T_definitionMap definitions;
    dataset->P_setValuePackets(packets, definitions);
    return dataset;
}

TEST(FieldValue, EveryTypeReadsWithItsSignedness)
{
    S_definition definition;
    auto packet = definition.F_packet(0);
    // All bits are set in each integer, and the signed fields are written through the same setters
    // as the unsigned ones. Only the field's type can then tell 255 from -1 when it is read back.
    packet->F_setFieldByte(1, 0xFF);
    packet->F_setFieldWord(2, 0xFFFF);
    packet->F_setFieldDword(3, 0xFFFFFFFFu);
    packet->F_setFieldByte(4, 0xFF);
    packet->F_setFieldWord(5, 0xFFFF);
    packet->F_setFieldDword(6, 0xFFFFFFFFu);
    packet->F_setFieldFloat(7, 1.5f);
    packet->F_setFieldDouble(8, -2.25);
    // A date is read as a number of seconds, so 25 * c_second ticks give 25.0.
    packet->F_setFieldDate(9, Tools_DateTime::CDateTime(static_cast<uint64_t>(25 * c_second)));
    const std::vector<std::pair<uint16_t, double>> expected = {{1, 255.0}, {2, 65535.0}, {3, 4294967295.0},
                                                               {4, -1.0},  {5, -1.0},    {6, -1.0},
                                                               {7, 1.5},   {8, -2.25},   {9, 25.0}};
    for (const auto& [index, value] : expected)
    {
        double read = 0.0;
        EXPECT_TRUE(Presentation_Graphics::F_getFieldValue(*packet, index, read)) << index;
        EXPECT_EQ(read, value) << index;
    }
    double read = 0.0;
    // The definition has ten fields, 0 to 9, so index 10 is the first one out of range.
    EXPECT_FALSE(Presentation_Graphics::F_getFieldValue(*packet, 10, read));
    uint32_t raw = 0;
    // The raw reading is widened with its sign: the single byte 0xFF of the char field fills all
    // 32 bits. A float field is refused, as it holds no integer.
    EXPECT_TRUE(Application_Base_View_InstantValues::F_readIntegerField(*packet, 4, raw));
    EXPECT_EQ(raw, 0xFFFFFFFFu);
    EXPECT_FALSE(Application_Base_View_InstantValues::F_readIntegerField(*packet, 7, raw));
}

TEST(Dataset, DefinitionsUsersAndGrouping)
{
    S_definition definition;
    C1DGraphicDataset::T_packets packets;
    packets.push_back(definition.F_packet(c_second));
    packets.back()->F_setFieldDouble(8, 4.5);
    packets.push_back(definition.F_packet(2 * c_second));
    auto dataset = F_dataset(packets);
    EXPECT_TRUE(packets.empty());
    // Two packets of one definition share one copy, and no longer depend on the original.
    EXPECT_EQ(dataset->F_getDefinitionCount(), 1u);
    EXPECT_NE(&dataset->F_getValuePackets()[0]->F_getPacketDef(), &definition.def);
    EXPECT_EQ(&dataset->F_getValuePackets()[0]->F_getPacketDef(),
              &dataset->F_getValuePackets()[1]->F_getPacketDef());
    double value = 0.0;
    // The value must still be found through the copied definition, so the copy has to keep the
    // field layout.
    ASSERT_TRUE(Presentation_Graphics::F_getFieldValue(*dataset->F_getValuePackets()[0], 8, value));
    EXPECT_EQ(value, 4.5);
    EXPECT_FALSE(dataset->F_hasExtremum());

    auto* portlet = reinterpret_cast<Presentation_Graphics::C1DGraphicPortlet*>(dataset.get());
    dataset->P_addUser(portlet);
    EXPECT_TRUE(dataset->F_isUsed());
    dataset->P_releaseUser(portlet);
    // One more release than there were additions: the count stays at 0 and does not go negative,
    // so a later addition would not be cancelled out.
    dataset->P_releaseUser(portlet);
    EXPECT_FALSE(dataset->F_isUsed());
    EXPECT_EQ(dataset->F_getUseCount(portlet), 0);

    const std::string empty;
    C1DGraphicDataset::T_packets none;
    // A grouping value counts only together with a field name. With a null or empty name the 7 is
    // dropped and 0 is reported.
    EXPECT_EQ(F_dataset(none, &empty, 7)->F_getGroupingValue(), 0);
    EXPECT_EQ(F_dataset(none, nullptr, 7)->F_getGroupingValue(), 0);
    const std::string mode = "mode";
    EXPECT_EQ(F_dataset(none, &mode, 7)->F_getGroupingValue(), 7);
    EXPECT_FALSE(F_dataset(none)->F_hasExtremum());
}

TEST(DataSource, PlacesDatesOnThePeriodAndScalesValues)
{
    S_definition definition;
    C1DGraphicDataset::T_packets packets;
    packets.push_back(definition.F_packet(30 * c_second));
    packets.back()->F_setFieldWord(2, 65535);
    packets.back()->F_setFieldDate(9, Tools_DateTime::CDateTime(static_cast<uint64_t>(3 * c_second)));
    auto dataset = F_dataset(packets);
    // Period [10 s, 110 s], file time + 5 s offset + 5 s drag shift.
    C1DGraphicDataSource source(F_time(10), F_time(110), dataset.get(),
                                Tools_DateTime::CDateTimeSpan(5 * c_second),
                                Tools_DateTime::CDateTimeSpan(5 * c_second), "word", 2.0);
    double x = 0, y = 0;
    ASSERT_TRUE(source.F_getPoint(0, x, y));
    // The packet's 30 s plus both shifts make 40 s, which is 30 s into a period of 100 s, hence
    // position 30. The value is 65535 times the factor 2.
    EXPECT_DOUBLE_EQ(x, 30.0);
    EXPECT_EQ(y, 131070.0);
    // The dataset's bucket of 1 s is one hundredth of the period, so it is 1 wide on the same
    // scale of 0 to 100.
    EXPECT_DOUBLE_EQ(source.F_getBucketWidth(), 1.0);
    EXPECT_FALSE(source.F_getPoint(1, x, y));
    EXPECT_FALSE(source.F_hasExtremum());

    C1DGraphicDataSource stamp(F_time(10), F_time(110), dataset.get(), {}, {}, "stamp", 3.0);
    ASSERT_TRUE(stamp.F_getPoint(0, x, y));
    // A date used as a value is turned into seconds before the factor applies: 3 s times 3.
    EXPECT_EQ(y, 9.0);
    // An unknown field name does not stop the source from being built; it shows only when a point
    // is asked for.
    C1DGraphicDataSource missing(F_time(10), F_time(110), dataset.get(), {}, {}, "nothing", 1.0);
    EXPECT_FALSE(missing.F_getPoint(0, x, y));

    // An empty period places nothing rather than divide by zero.
    C1DGraphicDataSource empty(F_time(10), F_time(10), dataset.get(), {}, {}, "word", 1.0);
    EXPECT_FALSE(empty.F_getPoint(0, x, y));
    EXPECT_EQ(empty.F_getBucketWidth(), 0.0);
}

TEST(DataSourceEnum, BitsLiteralsAndNearestLiterals)
{
    S_definition definition;
    // Maps a raw value to its index. The gaps between 1, 3 and 7 are what the nearest-literal
    // cases below need.
    const C1DGraphicDataSourceEnum::T_literalMap literals = {{1, 0}, {3, 1}, {7, 2}};
    // No dataset is given, since extracting bits and looking up literals work on the raw number
    // alone.
    const auto source = [&](uint16_t bits, uint16_t start, int32_t otherwise)
    {
        return C1DGraphicDataSourceEnum(F_time(100), F_time(0), nullptr, "int", bits, start, literals,
                                        otherwise, {}, {});
    };

    // Dropping the two lowest bits of 110100 leaves 1101, and the mask of four bits keeps all of
    // it: 13.
    EXPECT_EQ(source(4, 2, -1).F_extract(0b110100), 13u);
    // Bit counts of 32 and start bits past the field have no undefined shift.
    EXPECT_EQ(source(32, 0, -1).F_extract(0xDEADBEEFu), 0xDEADBEEFu);
    // A count above 32 acts like 32, a start at bit 32 leaves nothing, and a group running past
    // the top bit is filled with zeros: 0xDEADBEEF from bit 4 gives 0x0DEADBEE.
    EXPECT_EQ(source(40, 0, -1).F_extract(0xDEADBEEFu), 0xDEADBEEFu);
    EXPECT_EQ(source(8, 32, -1).F_extract(0xDEADBEEFu), 0u);
    EXPECT_EQ(source(32, 4, -1).F_extract(0xDEADBEEFu), 0x0DEADBEEu);

    const C1DGraphicDataSourceEnum plain = source(8, 0, -1);
    EXPECT_EQ(plain.F_getLiteralIndex(3), 1);
    // 5 is not in the map, so the index passed as the last argument comes back: -1 here and 2 in
    // the next check.
    EXPECT_EQ(plain.F_getLiteralIndex(5), -1);
    EXPECT_EQ(source(8, 0, 2).F_getLiteralIndex(5), 2);
    // Each entry is raw value, upward and expected index. Going up from 2 reaches 3, and going
    // down from 6 also reaches 3. With nothing further in the chosen direction the end literal is
    // used: 9 upward gives 7 at index 2, and 0 downward gives 1 at index 0. An exact match ignores
    // the direction.
    const std::vector<std::tuple<uint32_t, bool, int32_t>> nearest = {
        {2, true, 1}, {6, false, 1}, {9, true, 2}, {0, false, 0}, {3, true, 1}, {3, false, 1}};
    for (const auto& [raw, upward, index] : nearest)
        EXPECT_EQ(plain.F_getNearestLiteralIndex(raw, upward), index) << raw << upward;
    const C1DGraphicDataSourceEnum bare(F_time(100), F_time(0), nullptr, "int", 8, 0, {}, -1, {}, {});
    // With no literals there is nothing to snap to, and the raw value itself is returned.
    EXPECT_EQ(bare.F_getNearestLiteralIndex(9, true), 9);

    // A value with no literal lies far outside the chronogram.
    C1DGraphicDataset::T_packets packets;
    packets.push_back(definition.F_packet(50 * c_second));
    packets.back()->F_setFieldDword(6, 5);
    auto dataset = F_dataset(packets);
    const C1DGraphicDataSourceEnum drawn(F_time(100), F_time(0), dataset.get(), "int", 8, 0, literals, -1, {},
                                         {});
    double x = 0, y = 0;
    ASSERT_TRUE(drawn.F_getPoint(0, x, y));
    // The missing index -1 is drawn as an unsigned 32-bit number, 4294967295. The point is still
    // reported as present, so callers cannot rely on the return value to detect a missing literal.
    EXPECT_EQ(y, 4294967295.0);
    EXPECT_DOUBLE_EQ(x, 50.0);
}

} // namespace
