// The packet catalogue: every class that declares its definition, declared into one file, written
// with known values, read back by another file object.

#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/tests/packet_catalogue.h"
#include "qdf/tests/qdf_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace QdfCatalogueTest;
using Storage_Qdf_Haldor::CQdfHaldorExternalSpeedPacketV1;
using Storage_Qdf_Ins::CQdfGpsPacketV3;

// Every class once, the families in the order of their definition ids; a class's position gives
// its channel and the seeds of its values.
const std::vector<_S_class>& F_catalogue()
{
    // Built on the first call and kept until the program ends, so the returned reference and the
    // indexes into it stay valid.
    static const std::vector<_S_class> classes = []
    {
        std::vector<_S_class> all;
        // The order here fixes each class's index: the families start at 0, 12, 26, 38 and 59.
        for (auto family : {&F_commonAndInsSensorClasses, &F_insNavigationClasses, &F_haldorAndUsblClasses,
                            &F_vornaClasses, &F_nmeaClasses})
            for (const _S_class& packetClass : family())
                all.push_back(packetClass);
        return all;
    }();
    return classes;
}

// Leaves 64 seeds to a class, so seeds stay distinct while no class has more than 64 fields. Field
// 2 of class 6 gets 6 * 64 + 2 + 1 = 387, which F_sample turns into -435.3125 for a double. The 1
// keeps the first seed off zero, whose signed sample would equal a zeroed field.
int F_seed(std::size_t classIndex, std::size_t fieldIndex)
{
    return static_cast<int>(classIndex) * 64 + static_cast<int>(fieldIndex) + 1;
}

// Declaring, writing and reading back all take the id from here, so they reach the same channel.
// Index 0 gives channel 1.
std::uint16_t F_channelId(std::size_t classIndex)
{
    return static_cast<std::uint16_t>(classIndex + 1);
}

// The checks run in loops, so a failed line alone would not tell which class it concerns; this
// text does.
std::string F_traceOf(const _S_class& packetClass)
{
    return "definition " + std::to_string(packetClass.id) + " version " + std::to_string(packetClass.version);
}

// The definition read back is the table: names, descriptions, natures, types and counts.
void P_expectDefinition(const _S_class& packetClass, const Storage_Qdf::CQdfPacketDef& packetDef)
{
    // Guards the loop, which indexes the class's table with the positions of the stored
    // definition. On a mismatch only this function is left.
    ASSERT_EQ(packetDef.F_getFieldCount(), packetClass.fields.size());
    for (std::uint16_t i = 0; i < packetDef.F_getFieldCount(); ++i)
    {
        const Storage_Qdf::CQdfFieldDef* field = packetDef.F_getFieldDef(i);
        const Storage_Qdf::_S_qdfFieldLayout& layout = packetClass.fields[i];
        EXPECT_EQ(field->F_getName(), layout.name);
        // What the layout calls its description is what the definition returns as the unit.
        EXPECT_EQ(field->F_getUnit(), layout.description);
        EXPECT_EQ(field->F_getType(), layout.type);
        EXPECT_EQ(field->F_getCount(), layout.count);
        EXPECT_EQ(field->F_getNature(), layout.nature) << layout.name;
    }
}

// Adds the class's definition to the file and then a channel that refers to it by id, so the
// definition has to come first. Both must precede the header, which stores them.
void P_declare(Storage_Qdf::CQdfFile& file, const _S_class& packetClass, std::size_t classIndex)
{
    SCOPED_TRACE(F_traceOf(packetClass));
    Storage_Qdf::CQdfPacketDef* packetDef = packetClass.createPacketDef(file);
    ASSERT_NE(packetDef, nullptr);
    EXPECT_EQ(packetDef->F_getId(), packetClass.id);
    EXPECT_EQ(packetDef->F_getVersion(), packetClass.version);
    EXPECT_TRUE(packetClass.checkDefinition(packetDef));
    EXPECT_TRUE(packetDef->F_isFixedSize());
    // The number from the catalogue is held against the size the definition adds up at run time
    // and, on the next line, against the size the class computes from its table.
    EXPECT_EQ(packetDef->F_getTotalSize(), packetClass.expectedSize);
    EXPECT_EQ(packetClass.payloadSize, packetClass.expectedSize);
    ASSERT_NE(file.F_addChannel(F_channelId(classIndex), "C" + std::to_string(classIndex),
                                "channel of " + F_traceOf(packetClass), packetClass.id),
              nullptr);
}

// Writes one packet to the class's channel. The packet is a local of P_withPacket with the
// concrete type, which the writers rely on when they cast the base reference back; it is gone once
// the lambda returns.
void P_write(Storage_Qdf::CQdfFile& file, const _S_class& packetClass, std::size_t classIndex)
{
    SCOPED_TRACE(F_traceOf(packetClass));
    packetClass.withPacket(*file.F_getPacketDef(packetClass.id),
                           [&](Storage_Qdf::CQdfFixedSizePacket& packet)
                           {
                               for (std::size_t i = 0; i < packetClass.fields.size(); ++i)
                                   EXPECT_TRUE(packetClass.writers[i](packet, F_seed(classIndex, i)))
                                       << packetClass.fields[i].name;
                               EXPECT_TRUE(file.F_getChannel(F_channelId(classIndex))->F_writePacket(packet));
                           });
}

// Everything checked here comes from the file: the definition is reached through the channel, and
// the packet is built over that definition rather than over one made by the class.
void P_readBack(Storage_Qdf::CQdfFile& file, const _S_class& packetClass, std::size_t classIndex)
{
    SCOPED_TRACE(F_traceOf(packetClass));
    Storage_Qdf::CQdfChannel* channel = file.F_getChannel(F_channelId(classIndex));
    ASSERT_NE(channel, nullptr);
    const Storage_Qdf::CQdfPacketDef& packetDef = channel->F_getPacketDef();
    EXPECT_EQ(packetDef.F_getId(), packetClass.id);
    EXPECT_EQ(packetDef.F_getVersion(), packetClass.version);
    EXPECT_TRUE(packetClass.checkDefinition(&packetDef));
    P_expectDefinition(packetClass, packetDef);
    packetClass.withPacket(packetDef,
                           [&](Storage_Qdf::CQdfFixedSizePacket& packet)
                           {
                               Storage_Qdf::CQdfFixedSizePacketChannel reader(*channel);
                               // Without a packet the field checks would only compare leftover
                               // bytes, so the lambda ends here.
                               ASSERT_TRUE(reader.F_readNextPacket(packet));
                               for (std::size_t i = 0; i < packetClass.fields.size(); ++i)
                               {
                                   // The seed is the one P_write used, so the reader can compute
                                   // the expected value again without any stored copy.
                                   const E_fieldRead read =
                                       packetClass.readers[i](packet, F_seed(classIndex, i));
                                   EXPECT_TRUE(read == E_fieldRead::equal)
                                       << packetClass.fields[i].name
                                       << (read == E_fieldRead::unread ? ": not read" : ": another value");
                               }
                           });
}

TEST(PacketCatalogue, EveryClassDeclaresChecksWritesAndReadsBackItsLayout)
{
    const std::vector<_S_class>& catalogue = F_catalogue();
    QdfTest::CTempDir folder;
    const std::string path = folder.F_path("catalogue.qdf");
    {
        // The block ends the writing object's life before the same path is opened for reading.
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        for (std::size_t i = 0; i < catalogue.size(); ++i)
            P_declare(file, catalogue[i], i);
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("test", "1.0", "catalogue.qdf");
        // Written once all the channels and definitions are declared, and before the first packet.
        ASSERT_TRUE(file.F_writeHeader(header));
        for (std::size_t i = 0; i < catalogue.size(); ++i)
            P_write(file, catalogue[i], i);
        ASSERT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    // P_readBack looks only at the channels it expects, so a surplus definition would show up
    // nowhere but here.
    ASSERT_EQ(file.F_getPacketDefs().size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        P_readBack(file, catalogue[i], i);
}

TEST(PacketCatalogue, DescriptionOfSixtyFourCharactersIsStoredWithoutNulAndReadBackWhole)
{
    // Fills the 64-byte description exactly, which leaves no room for a terminating NUL.
    const std::string description = "Standard deviation on speed in the north direction, meter/second";
    ASSERT_EQ(description.size(), 64u);
    std::uint16_t index = 0;
    QdfTest::CTempDir folder;
    const std::string path = folder.F_path("speed.qdf");
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        Storage_Qdf::CQdfPacketDef* packetDef = CQdfHaldorExternalSpeedPacketV1::F_createPacketDef(file);
        ASSERT_NE(packetDef, nullptr);
        // The position is looked up by name, so the byte offsets below follow the field if it
        // moves within the definition.
        ASSERT_TRUE(packetDef->F_getFieldIndex("speedNorthSd", index));
        ASSERT_NE(file.F_addChannel(1, "SPEED", "external speed", packetDef->F_getId()), nullptr);
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("test", "1.0", "speed.qdf");
        ASSERT_TRUE(file.F_writeHeader(header));
        ASSERT_TRUE(file.F_close());
    }

    // Header, one channel record, the definition head, then 100-byte field records whose
    // description lies at 35 and the nature at 99.
    const std::vector<std::uint8_t> bytes = QdfTest::F_readAll(path);
    // The fixed parts add up to 215, which holds for a single channel only, as a second one would
    // add another 84 bytes. With index 3 the record would start at 515, its description would fill
    // 550 to 613 and its nature would lie at 614.
    const std::size_t record = 123 + 84 + 8 + 100 * static_cast<std::size_t>(index);
    // Must hold before the iterators below are formed, since a shorter file would put them past
    // the end.
    ASSERT_GE(bytes.size(), record + 100);
    EXPECT_EQ(std::string(bytes.begin() + record + 35, bytes.begin() + record + 99), description);
    EXPECT_EQ(bytes[record + 99], Storage_Qdf::natureLinearSpeed);

    // The bytes are right on disk; now the reader has to stop at 64 characters although no NUL
    // ends them.
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    const Storage_Qdf::CQdfPacketDef* packetDef =
        file.F_getPacketDef(CQdfHaldorExternalSpeedPacketV1::kPacketDefId);
    ASSERT_NE(packetDef, nullptr);
    EXPECT_EQ(packetDef->F_getFieldDef("speedNorthSd")->F_getUnit(), description);
    // The field after it starts with its own name, not with the end of the long description.
    EXPECT_EQ(packetDef->F_getFieldDef(static_cast<std::uint16_t>(index + 1))->F_getName(), "speedEastSd");
}

TEST(PacketCatalogue, SecondDeclarationOfAClassInOneFileIsRefused)
{
    // The file is never opened: definitions are held by the object, so refusing a duplicate needs
    // no disk.
    Storage_Qdf::CQdfFile file;
    ASSERT_NE(CQdfGpsPacketV3::F_createPacketDef(file), nullptr);
    EXPECT_EQ(CQdfGpsPacketV3::F_createPacketDef(file), nullptr);
    EXPECT_EQ(file.F_getPacketDefs().size(), 1u);
    // The first definition keeps its twelve fields; the refused call neither replaced it nor added
    // to it.
    EXPECT_EQ(file.F_getPacketDefs()[0]->F_getFieldCount(), 12);
}

} // namespace
