/*
 * Checks how a packet definition lays out its fields and how a fixed-size packet stores values by
 * that layout. Adding fields to a definition accumulates offsets and a total; a packet built from
 * it takes its size from that total and reaches its bytes through field indexes. A field of count
 * -1 ends the fixed layout, and packets on such a definition hold no bytes. Definitions are filled
 * before packets are built on them, and a packet refers back to its definition, so the definition
 * has to outlive it.
 */
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_packet_def.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Storage_Qdf;

namespace
{

// The navigation packet's first four fields: offsets 0, 8, 20, 24 and total 32.
void P_addNavigationStart(CQdfPacketDef& def)
{
    // Widths are 8, 12, 4 and 8 bytes, so the running sum gives 0, 8, 20, 24 and ends at 32. A
    // failing ASSERT returns from this helper only; the calling test carries on with a shorter
    // definition.
    ASSERT_NE(def.F_addField("date", "Date of validity", 1, CQdfFieldDef::typeDate, 0), nullptr);
    ASSERT_NE(def.F_addField("userLabel", "Associated sensor", 12, CQdfFieldDef::typeChar, 0), nullptr);
    ASSERT_NE(def.F_addField("userData", "Associated sensor data", 1, CQdfFieldDef::typeDword, 0), nullptr);
    ASSERT_NE(def.F_addField("latitude", "Latitude, decimal degree", 1, CQdfFieldDef::typeDouble, 1),
              nullptr);
}

} // namespace

TEST(QdfPacketDef, OffsetsTotalAndFixedSize)
{
    CQdfPacketDef def(90, 2);
    P_addNavigationStart(def);
    EXPECT_EQ(def.F_getFieldOffsets(), (std::vector<std::uint32_t>{0, 8, 20, 24}));
    EXPECT_EQ(def.F_getTotalSize(), 32u);
    EXPECT_TRUE(def.F_isFixedSize());
    // A name already present is refused with null, and the refused field leaves the count at 4.
    EXPECT_EQ(def.F_addField("latitude", "again", 1, CQdfFieldDef::typeDouble, 1), nullptr);
    EXPECT_EQ(def.F_getFieldCount(), 4);
    std::uint16_t index = 0;
    ASSERT_TRUE(def.F_getFieldIndex("userData", index));
    EXPECT_EQ(index, 2);
    // Name lookup is case-sensitive.
    EXPECT_FALSE(def.F_getFieldIndex("userdata", index));
    EXPECT_EQ(def.F_getFieldDef("latitude")->F_getUnit(), "Latitude, decimal degree");

    // The copy recomputes the same layout.
    CQdfPacketDef copy(def);
    EXPECT_EQ(copy.F_getFieldOffsets(), def.F_getFieldOffsets());
    EXPECT_EQ(copy.F_getTotalSize(), 32u);
    EXPECT_EQ(copy.F_getFieldDef(3)->F_getName(), "latitude");

    // A variable field ends the fixed layout: no total, no offset for it or later fields.
    ASSERT_NE(def.F_addField("samples", "variable", -1, CQdfFieldDef::typeFloat, 0), nullptr);
    // A byte field has a known width, but its offset depends on the length of the variable field
    // before it. The definition therefore holds six fields while the offset list stays at four
    // entries.
    ASSERT_NE(def.F_addField("after", "", 1, CQdfFieldDef::typeByte, 0), nullptr);
    EXPECT_FALSE(def.F_isFixedSize());
    EXPECT_EQ(def.F_getTotalSize(), 0u);
    EXPECT_EQ(def.F_getFieldOffsets().size(), 4u);
    CQdfFixedSizePacket packet(def);
    EXPECT_EQ(packet.F_getData(), nullptr);
    EXPECT_EQ(packet.F_getSize(), 0u);
    double value = 0;
    // Field 3 still has its offset 24, yet the read fails because the packet has no bytes at all.
    EXPECT_FALSE(packet.F_getFieldDouble(3, value));
}

// A field of byte size 0 adds nothing, so later fields keep their offsets and the total covers
// them; a definition declared for writing refuses such a field. Counts below -1 and totals that no
// packet could carry are refused.
TEST(QdfPacketDef, EmptyAndOversizedFields)
{
    // The date fills bytes 0 to 7. A count of 0 and the unknown type 9 both come to zero bytes, so
    // the next fields also start at 8, and the 4-byte float brings the total to 12.
    CQdfPacketDef read(1, 1);
    ASSERT_NE(read.F_addField("date", "", 1, CQdfFieldDef::typeDate, 0), nullptr);
    ASSERT_NE(read.F_addField("nothing", "", 0, CQdfFieldDef::typeDouble, 0), nullptr);
    ASSERT_NE(read.F_addField("unknownType", "", 4, 9, 0), nullptr);
    ASSERT_NE(read.F_addField("value", "", 1, CQdfFieldDef::typeFloat, 0), nullptr);
    EXPECT_EQ(read.F_getFieldOffsets(), (std::vector<std::uint32_t>{0, 8, 8, 8}));
    EXPECT_EQ(read.F_getTotalSize(), 12u);

    CQdfPacketDef written(1, 1);
    written.P_setRefuseEmptyFields(true);
    EXPECT_EQ(written.F_addField("nothing", "", 0, CQdfFieldDef::typeDouble, 0), nullptr);
    EXPECT_EQ(written.F_addField("unknownType", "", 1, 9, 0), nullptr);
    // A variable field also reports a byte size of 0, so the refusal has to tell count -1 apart
    // from a truly empty field. It is the one field counted below.
    EXPECT_NE(written.F_addField("variable", "", -1, CQdfFieldDef::typeDouble, 0), nullptr);
    EXPECT_EQ(written.F_getFieldCount(), 1);

    CQdfPacketDef hostile(2, 1);
    EXPECT_EQ(hostile.F_addField("negative", "", -2, CQdfFieldDef::typeByte, 0), nullptr);
    ASSERT_NE(hostile.F_addField("huge", "", 0x7FFFFFFF, CQdfFieldDef::typeByte, 0), nullptr);
    // The sum would be 0xFFFFFFFE: it still fits 32 bits but exceeds the payload limit, so a check
    // for overflow alone would let it through.
    EXPECT_EQ(hostile.F_addField("huge2", "", 0x7FFFFFFF, CQdfFieldDef::typeByte, 0), nullptr);
    // 0x7FFFFFFF + 0x7FFFFFE4 = 0xFFFFFFE3, exactly the limit: with the 28 bytes that frame a
    // payload, the packet size reaches 0xFFFFFFFF, the largest 32-bit value. One more byte is
    // refused.
    ASSERT_NE(hostile.F_addField("fits", "", 0x7FFFFFE4, CQdfFieldDef::typeByte, 0), nullptr);
    EXPECT_EQ(hostile.F_getTotalSize(), kQdfMaxPayloadSize);
    EXPECT_EQ(hostile.F_addField("over", "", 1, CQdfFieldDef::typeByte, 0), nullptr);
}

TEST(QdfPacketDef, NamesAreCutToTheirWidths)
{
    CQdfPacketDef def(1, 1);
    const std::string longName(40, 'n');
    // Names are cut to 30 characters and units to 64. The cut comes before the duplicate check, so
    // two long names that differ only after character 30 collide.
    CQdfFieldDef* field = def.F_addField(longName, std::string(70, 'd'), 1, CQdfFieldDef::typeByte, 0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->F_getName(), std::string(30, 'n'));
    EXPECT_EQ(field->F_getUnit(), std::string(64, 'd'));
    // The same name cut to the same 30 characters is a duplicate.
    EXPECT_EQ(def.F_addField(std::string(35, 'n'), "", 1, CQdfFieldDef::typeByte, 0), nullptr);
}

TEST(QdfFieldDef, TypeAndNatureNames)
{
    EXPECT_EQ(CQdfFieldDef::F_getTypeName(0), "byte");
    EXPECT_EQ(CQdfFieldDef::F_getTypeName(8), "date");
    // A type or nature without a name is given as its number in text.
    EXPECT_EQ(CQdfFieldDef::F_getTypeName(9), "9");
    EXPECT_EQ(CQdfFieldDef::F_getNatureName(11), "temperature");
    EXPECT_EQ(CQdfFieldDef::F_getNatureName(39), "string");
    EXPECT_EQ(CQdfFieldDef::F_getNatureName(40), "40");

    struct Case
    {
        const char* text;
        bool ok;
        int nature;
    };
    // Text is matched as an exact, case-sensitive name or read as a decimal number with
    // surrounding blanks and a plus sign allowed. A number needs no name (45 passes), but it must
    // fit in 8 bits and leave no trailing characters.
    const Case cases[] = {
        {"temperature", true, 11}, {" 45 ", true, 45},   {"\t+7", true, 7}, {"speed", false, 0},
        {"Temperature", false, 0}, {"", false, 0},       {"300", false, 0}, {"-1", false, 0},
        {"12x", false, 0},         {"string", true, 39},
    };
    for (const Case& c : cases)
    {
        std::uint8_t nature = 255;
        EXPECT_EQ(CQdfFieldDef::F_getNatureFromName(c.text, nature), c.ok) << c.text;
        // The output is compared only on success; its content after a failure is not part of what
        // is checked.
        if (c.ok)
        {
            EXPECT_EQ(nature, c.nature) << c.text;
        }
    }
    EXPECT_EQ(CQdfFieldDef(std::string("x"), "", 3, CQdfFieldDef::typeDouble, 0).F_getByteSize(), 24u);
    EXPECT_EQ(CQdfFieldDef(std::string("x"), "", -1, CQdfFieldDef::typeDouble, 0).F_getByteSize(), 0u);
}

TEST(QdfFixedSizePacket, TypedAccessByFieldIndex)
{
    CQdfPacketDef def(90, 2);
    P_addNavigationStart(def);
    ASSERT_NE(def.F_addField("word", "", 1, CQdfFieldDef::typeWord, 0), nullptr);
    ASSERT_NE(def.F_addField("float", "", 1, CQdfFieldDef::typeFloat, 0), nullptr);
    CQdfFixedSizePacket packet(def);
    // 32 bytes from the first four fields, then a word at 32 and a float at 34, with no padding
    // between fields: 32 + 2 + 4 = 38.
    ASSERT_EQ(packet.F_getSize(), 38u);

    ASSERT_TRUE(packet.F_setFieldDate(0, Tools_DateTime::CDateTime(0x0102030405060708ull)));
    // Field 1 is 12 characters wide; the byte setter writes the one at its offset, 8.
    ASSERT_TRUE(packet.F_setFieldByte(1, 'A'));
    ASSERT_TRUE(packet.F_setFieldDword(2, 0xA1B2C3D4u));
    ASSERT_TRUE(packet.F_setFieldDouble(3, 1.5));
    ASSERT_TRUE(packet.F_setFieldWord(4, 0xBEEF));
    ASSERT_TRUE(packet.F_setFieldFloat(5, -2.25f));
    EXPECT_FALSE(packet.F_setFieldDouble(6, 1.0));

    const std::uint8_t* data = packet.F_getData();
    const std::uint8_t expectedDate[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(data, expectedDate, 8), 0);
    EXPECT_EQ(data[8], 'A');
    const std::uint8_t expectedDword[4] = {0xD4, 0xC3, 0xB2, 0xA1};
    EXPECT_EQ(std::memcmp(data + 20, expectedDword, 4), 0);
    const std::uint8_t expectedDouble[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}; // 1.5 little-endian
    EXPECT_EQ(std::memcmp(data + 24, expectedDouble, 8), 0);
    EXPECT_EQ(data[32], 0xEF);
    EXPECT_EQ(data[33], 0xBE);

    Tools_DateTime::CDateTime date;
    ASSERT_TRUE(packet.F_getDate(date));
    EXPECT_TRUE(date.F_isValid());
    EXPECT_EQ(date.F_getTicks(), 0x0102030405060708ull);
    double latitude = 0;
    ASSERT_TRUE(packet.F_getFieldDouble(3, latitude));
    EXPECT_EQ(latitude, 1.5);
    float value = 0;
    ASSERT_TRUE(packet.F_getFieldFloat(5, value));
    EXPECT_EQ(value, -2.25f);
    std::uint16_t word = 0;
    ASSERT_TRUE(packet.F_getFieldWord(4, word));
    EXPECT_EQ(word, 0xBEEF);
    std::uint32_t dword = 0;
    ASSERT_TRUE(packet.F_getFieldDword(2, dword));
    EXPECT_EQ(dword, 0xA1B2C3D4u);

    // Index 4 of the 32-byte definition does not exist: nothing is read or written.
    CQdfPacketDef small(90, 2);
    P_addNavigationStart(small);
    CQdfFixedSizePacket smallPacket(small);
    // The 7 is a marker: a failed read has to leave the caller's variable as it was.
    latitude = 7;
    EXPECT_FALSE(smallPacket.F_getFieldDouble(4, latitude));
    EXPECT_EQ(latitude, 7);

    // A field whose width runs past the payload (a word read of a 1-byte field at the end).
    CQdfPacketDef tail(3, 1);
    ASSERT_NE(tail.F_addField("date", "", 1, CQdfFieldDef::typeDate, 0), nullptr);
    ASSERT_NE(tail.F_addField("flag", "", 1, CQdfFieldDef::typeByte, 0), nullptr);
    CQdfFixedSizePacket tailPacket(tail);
    // The payload is 9 bytes and the flag sits at offset 8, so a word would need bytes 8 and 9 and
    // is refused, while a single byte fits.
    EXPECT_FALSE(tailPacket.F_getFieldWord(1, word));
    EXPECT_TRUE(tailPacket.F_setFieldByte(1, 1));

    CQdfFixedSizePacket copy(packet);
    EXPECT_EQ(std::memcmp(copy.F_getData(), packet.F_getData(), packet.F_getSize()), 0);
    EXPECT_NE(copy.F_getData(), packet.F_getData());
}

// Packets small enough to hold their bytes themselves and packets that need a block of their own
// start zeroed, and copy and assign between each other with their own bytes.
TEST(QdfFixedSizePacket, CopiesBetweenSmallAndLargePackets)
{
    // The definition is held by pointer, so its address stays the same when it is returned;
    // packets keep referring to that address. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    const auto makeDef = [](std::int32_t bytes)
    {
        auto def = std::make_unique<CQdfPacketDef>(7, 1);
        EXPECT_NE(def->F_addField("date", "", 1, CQdfFieldDef::typeDate, 0), nullptr);
        EXPECT_NE(def->F_addField("payload", "", bytes, CQdfFieldDef::typeByte, 0), nullptr);
        return def;
    };
    // With the 8-byte date in front, the totals are 16 and 408 bytes.
    const auto small = makeDef(8);
    const auto large = makeDef(400);
    CQdfPacketDef variable(8, 1);
    ASSERT_NE(variable.F_addField("samples", "", -1, CQdfFieldDef::typeFloat, 0), nullptr);
    const auto filled = [](const CQdfPacketDef& def, std::uint8_t seed)
    {
        CQdfFixedSizePacket packet(def);
        EXPECT_EQ(packet.F_getSize(), def.F_getTotalSize());
        for (std::uint32_t i = 0; i < packet.F_getSize(); ++i)
            EXPECT_EQ(packet.F_getData()[i], 0) << i;
        // The pattern wraps at 256: with seed 3, byte 252 is 255 and byte 253 is 0.
        for (std::uint32_t i = 0; i < packet.F_getSize(); ++i)
            packet.F_getData()[i] = static_cast<std::uint8_t>(seed + i);
        return packet;
    };
    const auto sameBytes = [](const CQdfFixedSizePacket& a, const CQdfFixedSizePacket& b)
    {
        // Equal bytes at different addresses; two packets sharing one block would fail here.
        return a.F_getSize() == b.F_getSize() && a.F_getData() != b.F_getData() &&
               std::memcmp(a.F_getData(), b.F_getData(), a.F_getSize()) == 0;
    };
    // Runs the four pairs 16 to 16, 16 to 408, 408 to 16 and 408 to 408, so assignment has to
    // grow, shrink and reuse storage. The target is filled from seed 50 and the source from 3, so
    // stale target bytes would show.
    for (const CQdfPacketDef* from : {small.get(), large.get()})
        for (const CQdfPacketDef* to : {small.get(), large.get()})
        {
            const CQdfFixedSizePacket source = filled(*from, 3);
            CQdfFixedSizePacket copied(source);
            EXPECT_TRUE(sameBytes(copied, source));
            CQdfFixedSizePacket assigned = filled(*to, 50);
            assigned = source;
            EXPECT_TRUE(sameBytes(assigned, source))
                << from->F_getTotalSize() << " to " << to->F_getTotalSize();
            // Assignment takes over the definition as well as the bytes; otherwise field offsets
            // would belong to another layout.
            EXPECT_EQ(&assigned.F_getPacketDef(), from);
            // The copies own their bytes: changing one leaves the others.
            assigned.F_getData()[0] ^= 0xFF;
            EXPECT_TRUE(sameBytes(copied, source));
            // Self-assignment has to keep the changed content: the first byte was 3, became 252
            // through the XOR, and is still 252 afterwards. Releasing the block before copying
            // from it would lose it.
            CQdfFixedSizePacket& self = assigned;
            assigned = self;
            EXPECT_EQ(assigned.F_getData()[0], static_cast<std::uint8_t>(source.F_getData()[0] ^ 0xFF));
        }
    // A definition of variable size gives no bytes, and passes that on.
    CQdfFixedSizePacket none(variable);
    EXPECT_EQ(none.F_getData(), nullptr);
    EXPECT_EQ(none.F_getSize(), 0u);
    // Assigning a packet without bytes over one of 408 drops them: the pointer becomes null and
    // the size 0.
    CQdfFixedSizePacket assigned = filled(*large, 1);
    assigned = none;
    EXPECT_EQ(assigned.F_getData(), nullptr);
    EXPECT_EQ(assigned.F_getSize(), 0u);
}
