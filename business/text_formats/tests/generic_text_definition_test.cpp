/*
 * Checks the rules for building text definitions in memory, without reading a data file. Channels,
 * records, columns and fields are added through calls that return a pointer to the new item, or
 * null when the name is taken or the kind of record does not fit. The last test covers the
 * starting values of the WPD definition and write access to its columns.
 */
#include "business/sensors/wpd_definition.h"
#include "business/text_formats/generic_text_definition.h"

#include <gtest/gtest.h>

namespace
{

using namespace Business_DataIO;

TEST(GenericTextDefinition, DefaultsAndChannels)
{
    CGenericTextDefinition definition;
    EXPECT_FALSE(definition.F_hasTagLine());
    EXPECT_EQ(definition.F_getColumnSeparator(), "\t");
    EXPECT_EQ(definition.F_getRecordSeparator(), "\r\n");
    definition.P_setTagLine("#CTD v2");
    EXPECT_TRUE(definition.F_hasTagLine());
    definition.P_setTagLine("");
    EXPECT_FALSE(definition.F_hasTagLine());

    EXPECT_NE(definition.F_addChannel("GPS", "positions", "gps", 3), nullptr);
    // The name alone decides: another description does not make it a new channel. The refused call
    // adds nothing, so three calls leave two channels.
    EXPECT_EQ(definition.F_addChannel("GPS", "again", "gps", 3), nullptr);
    EXPECT_NE(definition.F_addChannel("gps", "case differs", "gps", 3), nullptr);
    EXPECT_EQ(definition.F_getChannels().size(), 2u);
    EXPECT_EQ(definition.F_findChannel("GPS")->F_getVersion(), 3);
}

TEST(GenericTextDefinition, EitherOneUntaggedRecordOrTaggedOnes)
{
    CGenericTextDefinition untagged;
    const CGenericTextChannelDefinition& channel = *untagged.F_addChannel("A", "", "depth", 1);
    EXPECT_TRUE(untagged.F_areRecordsTagged()); // no record yet
    // The first record settles the mode. After an untagged one, neither a second untagged record
    // nor a tagged one is accepted.
    ASSERT_NE(untagged.F_addRecord(channel), nullptr);
    EXPECT_FALSE(untagged.F_areRecordsTagged());
    EXPECT_EQ(untagged.F_addRecord(channel), nullptr);
    EXPECT_EQ(untagged.F_addRecord("T1", channel), nullptr);

    CGenericTextDefinition tagged;
    const CGenericTextChannelDefinition& other = *tagged.F_addChannel("B", "", "depth", 1);
    ASSERT_NE(tagged.F_addRecord("T1", other), nullptr);
    EXPECT_EQ(tagged.F_addRecord(other), nullptr);
    EXPECT_EQ(tagged.F_addRecord("T1", other), nullptr);
    // Both records use the same channel; only the tag has to be unique.
    CGenericTextRecordDefinition* second = tagged.F_addRecord("T2", other);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tagged.F_findRecord("T2"), second);
    EXPECT_EQ(tagged.F_findRecord("t2"), nullptr);
    EXPECT_TRUE(tagged.F_areRecordsTagged());

    CGenericTextColumnDefinition* column = second->F_addColumn("depth", CValue::E_float);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->F_getMultiplier(), 1.0);
    EXPECT_EQ(column->F_getDivisor(), 1.0);
    EXPECT_EQ(column->F_getOffset(), 0.0);
    // A different type does not make a repeated column name acceptable, while a difference in case
    // does.
    EXPECT_EQ(second->F_addColumn("depth", CValue::E_int), nullptr);
    EXPECT_NE(second->F_addColumn("Depth", CValue::E_int), nullptr);
    // Columns and fields are checked for duplicates separately, so a field may share the name of a
    // column.
    EXPECT_NE(second->F_addField("depth", "depth * 2"), nullptr);
    EXPECT_EQ(second->F_addField("depth", "x"), nullptr);
    EXPECT_EQ(second->F_getColumns().size(), 2u);
    // The pointer from the first F_addColumn must still be the stored column after "Depth" was
    // added.
    EXPECT_EQ(second->F_findColumn("depth"), column);

    CValue::E_type type{};
    EXPECT_TRUE(CGenericTextColumnDefinition::F_typeFromName("string", type));
    EXPECT_EQ(type, CValue::E_string);
    EXPECT_FALSE(CGenericTextColumnDefinition::F_typeFromName("date", type));
    EXPECT_STREQ(CGenericTextColumnDefinition::F_typeName(CValue::E_float), "float");
    // A type without a text name gives an empty string rather than null, which would fail this
    // comparison.
    EXPECT_STREQ(CGenericTextColumnDefinition::F_typeName(CValue::E_uint64), "");
}

TEST(WpdDefinition, Defaults)
{
    CWpdDefinition definition;
    EXPECT_EQ(definition.F_getLinesToSkip(), 0);
    // The default is two characters, a backslash and a "t", whereas the generic definition above
    // starts with a real tab.
    EXPECT_EQ(definition.F_getColumnSeparator(), "\\t");
    EXPECT_EQ(definition.F_getColumnSeparator().size(), 2u);
    // The cast relies on the quantities being numbered from 0 without gaps up to QUANTITY_COUNT.
    for (int32_t q = 0; q < CWpdDefinition::QUANTITY_COUNT; ++q)
    {
        const auto& column = definition.F_getColumn(static_cast<CWpdDefinition::E_quantity>(q));
        EXPECT_EQ(column.m_index, -1);
        EXPECT_EQ(column.m_multiplier, 1.0);
        EXPECT_EQ(column.m_divisor, 1.0);
        EXPECT_EQ(column.m_offset, 0.0);
    }
    // F_getColumn must return a reference to the stored column; with a copy, the next line would
    // still read -1.
    definition.F_getColumn(CWpdDefinition::E_speedOfSound).m_index = 3;
    EXPECT_EQ(definition.F_getColumn(CWpdDefinition::E_speedOfSound).m_index, 3);
    EXPECT_STREQ(CWpdDefinition::F_quantityName(CWpdDefinition::E_speedOfSound), "speedOfSound");
}

} // namespace
