/*
 * Checks how the container is laid out on disk and how its file and channel objects write, link,
 * read back and refuse. Writing tests open with mode 1, declare definitions before the channels
 * that use them, write the header, append packets and close; reading tests open with mode 0 and
 * read the header before they use channels. The expected bytes come from tables built by hand or
 * from a small file written by a shared helper. The last test covers a variant that accepts the
 * same calls but keeps nothing on disk.
 */
#include "qdf/gnss_processed_file.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/tests/qdf_test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace Storage_Qdf;
using namespace QdfTest;

namespace
{

// Builds one packet by hand: a 20-byte head, 12 bytes of payload (a date of 8 and a tag of 4) and
// an 8-byte trail that repeats the channel and the size. The size 40 = 20 + 12 + 8 covers the
// whole packet and is fixed here, so this helper fits only the golden definition. The values back
// and forward are distances in bytes to the channel's neighbouring packets, with 0 for no
// neighbour.
void P_appendPacket(CBytes& bytes, std::uint16_t channel, std::uint32_t index, std::uint32_t back,
                    std::uint32_t forward, std::uint64_t date, const std::string& tag)
{
    bytes.text("$$", 2).u16(channel).u32(40).u32(index).u32(back).u32(forward);
    bytes.u64(date).text(tag, 4);
    bytes.text("!!", 2).u16(channel).u32(40);
}

// The header, channel table and definition of the golden file, built field by field.
CBytes F_goldenTables(std::uint16_t channelCount = 2, std::uint16_t defCount = 1)
{
    CBytes bytes;
    // The part before the tables takes 123 bytes: 3 + 32 + 10 + 64 of text, 10 of date and two
    // 16-bit counts. The offsets patched in HeaderRefusals start from this 123, so a change of
    // width here moves them all.
    bytes.text("QDF", 3).text("QDF golden test", 32).text("1.2.3", 10).text("golden.qdf", 64);
    bytes.u16(2024).u8(5).u8(6).u8(7).u8(8).u32(0x41100000); // 9.0f
    // The counts are written as given, while the records below stay two channels and one
    // definition. A caller can therefore announce more or fewer records than really follow.
    bytes.u16(channelCount).u16(defCount);
    // A channel record takes 2 + 16 + 64 + 2 = 84 bytes, so the second one starts at 207 and the
    // definition at 123 + 168 = 291.
    bytes.u16(1).text("UTC", 16).text("UTC synchronization", 64).u16(7);
    bytes.u16(2).text("AUX", 16).text("Auxiliary", 64).u16(7);
    // Id, version and number of fields take 8 bytes, which puts the first field at 299. Each field
    // record takes 30 + 1 + 4 + 64 + 1 = 100 bytes, so the tables end at 499.
    bytes.u16(7).u32(3).u16(2);
    bytes.text("date", 30).u8(8).u32(1).text("Date, ticks", 64).u8(0);
    bytes.text("tag", 30).u8(3).u32(4).text("Tag", 64).u8(39);
    return bytes;
}

} // namespace

TEST(QdfFile, GoldenBytes)
{
    CTempDir dir;
    const std::string path = dir.F_path("golden.qdf");
    {
        CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        // The definition has to exist before the channels that name it, because F_addChannel
        // refuses an unknown definition id. Both have to be declared before the header, whose
        // bytes include their tables.
        CQdfPacketDef* def = file.F_addPacketDef(7, 3);
        ASSERT_NE(def, nullptr);
        ASSERT_NE(def->F_addField("date", "Date, ticks", 1, CQdfFieldDef::typeDate, 0), nullptr);
        ASSERT_NE(def->F_addField("tag", "Tag", 4, CQdfFieldDef::typeChar, 39), nullptr);
        ASSERT_NE(file.F_addChannel(1, "UTC", "UTC synchronization", 7), nullptr);
        CQdfChannel* aux = file.F_addChannel(2, "AUX", "Auxiliary", 7);
        ASSERT_NE(aux, nullptr);
        _S_qdfHeader header;
        header.P_setCreator("QDF golden test", "1.2.3", "golden.qdf");
        header.P_setCreationDate(2024, 5, 6, 7, 8, 9);
        ASSERT_TRUE(file.F_writeHeader(header));
        EXPECT_EQ(file.F_getDataStartPosition(), 499u);

        CQdfFixedSizePacket packet(*def);
        ASSERT_TRUE(packet.F_setFieldDate(0, Tools_DateTime::CDateTime(1000)));
        std::memcpy(packet.F_getData() + 8, "abcd", 4);
        ASSERT_TRUE(file.F_writePacket(1, packet.F_getData(), packet.F_getSize()));
        ASSERT_TRUE(packet.F_setFieldDate(0, Tools_DateTime::CDateTime(2000)));
        std::memcpy(packet.F_getData() + 8, "efgh", 4);
        // Writing through the channel must give the same bytes as writing through the file with
        // the channel's id.
        ASSERT_TRUE(aux->F_writePacket(packet));
        ASSERT_TRUE(packet.F_setFieldDate(0, Tools_DateTime::CDateTime(3000)));
        std::memcpy(packet.F_getData() + 8, "ijkl", 4);
        // This packet gives the first one its forward link: the distance is known only now, yet
        // the finished file must hold it in the head of a packet written two calls earlier.
        ASSERT_TRUE(file.F_writePacket(1, packet.F_getData(), packet.F_getSize()));
        ASSERT_TRUE(file.F_close());
    }
    CBytes expected = F_goldenTables();
    ASSERT_EQ(expected.size(), 499u);
    // The packets start at 499, 539 and 579. Channel 1 owns the first and the third, hence 579 -
    // 499 = 80 forward in one and 80 back in the other; channel 2 has a single packet, so both its
    // links are 0.
    P_appendPacket(expected, 1, 0, 0, 80, 1000, "abcd");
    P_appendPacket(expected, 2, 0, 0, 0, 2000, "efgh");
    P_appendPacket(expected, 1, 1, 80, 0, 3000, "ijkl");
    EXPECT_EQ(F_readAll(path), expected.bytes());

    // And it reads back: header record, definitions and channels.
    CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    _S_qdfHeader header;
    ASSERT_TRUE(file.F_readHeader(&header));
    EXPECT_EQ(F_getTextField(header.description, sizeof header.description), "QDF golden test");
    EXPECT_EQ(header.year, 2024);
    EXPECT_EQ(header.second, 9.0f);
    EXPECT_EQ(file.F_getPosition(), 499u);
    ASSERT_EQ(file.F_getChannels().size(), 2u);
    EXPECT_EQ(file.F_getChannelByName("AUX")->F_getDescription(), "Auxiliary");
    const CQdfPacketDef* def = file.F_getPacketDef(7);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->F_getVersion(), 3u);
    // The definition's size counts the payload alone, 8 + 4 = 12, without the 28 bytes of head and
    // trail.
    EXPECT_EQ(def->F_getTotalSize(), 12u);
    EXPECT_EQ(def->F_getFieldDef(1)->F_getNature(), 39);
}

// A reader accepts a header only with the magic "QDF", non-zero counts, a complete table and
// consistent definitions and channels.
TEST(QdfFile, HeaderRefusals)
{
    CTempDir dir;
    const std::string path = dir.F_path("header.qdf");
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Each case starts from the golden tables and spoils one thing, so that a refusal points to
    // one rule. The untouched tables are read at the end as the counterpart that must be accepted.
    std::vector<Case> cases;
    {
        auto bytes = F_goldenTables().bytes();
        bytes[1] = 'd';
        cases.push_back({"magic case", bytes});
    }
    cases.push_back({"no channel", F_goldenTables(0, 1).bytes()});
    cases.push_back({"no definition", F_goldenTables(2, 0).bytes()});
    // 60000 channel records of 84 bytes would need about 5 MB, far more than the 499 bytes
    // present.
    cases.push_back({"table beyond the end", F_goldenTables(60000, 1).bytes()});
    {
        auto bytes = F_goldenTables().bytes();
        // Only the last byte goes, the nature of the second field: a field record that is nearly
        // complete still counts as missing.
        bytes.resize(bytes.size() - 1);
        cases.push_back({"short field record", bytes});
    }
    {
        CBytes bytes = F_goldenTables(2, 2);
        // With no fields, these 8 bytes are a complete definition, so the repeated id 7 is what
        // remains to refuse.
        bytes.u16(7).u32(1).u16(0); // a second definition with the same id
        cases.push_back({"duplicate definition", bytes.bytes()});
    }
    {
        auto bytes = F_goldenTables().bytes();
        // Five bytes are copied so that the terminating NUL ends the new name, which then equals
        // the first field's.
        std::memcpy(bytes.data() + 299 + 100, "date", 5); // second field renamed "date"
        cases.push_back({"duplicate field", bytes});
    }
    {
        auto bytes = F_goldenTables().bytes();
        // Ids are little-endian, so changing the low byte at 207 turns channel 2 into a second
        // channel 1.
        bytes[123 + 84] = 1; // second channel id = 1
        cases.push_back({"duplicate channel", bytes});
    }
    {
        auto bytes = F_goldenTables().bytes();
        // The definition id is the last two bytes of the 84-byte record, at offset 82; channel 1
        // now asks for definition 8 while only 7 exists.
        bytes[123 + 82] = 8; // channel of definition 8
        cases.push_back({"unknown definition", bytes});
    }
    {
        auto bytes = F_goldenTables().bytes();
        // The count follows the 30-byte name and the type byte, hence offset 31. The bytes FE FF
        // FF FF read as a signed little-endian number give -2.
        bytes[299 + 31] = 0xFE; // element count of the first field: -2
        bytes[299 + 32] = bytes[299 + 33] = bytes[299 + 34] = 0xFF;
        cases.push_back({"negative count", bytes});
    }
    for (const Case& c : cases)
    {
        P_writeAll(path, c.bytes);
        CQdfFile file;
        // Opening does not look at the content, so it succeeds even for a spoiled file; the checks
        // belong to F_readHeader.
        ASSERT_TRUE(file.F_open(path, 0)) << c.name;
        EXPECT_FALSE(file.F_readHeader()) << c.name;
    }
    P_writeAll(path, F_goldenTables().bytes());
    CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    EXPECT_TRUE(file.F_readHeader());
    EXPECT_EQ(file.F_getDataStartPosition(), 499u);
}

TEST(QdfFile, ChannelAndDefinitionLimits)
{
    CQdfFile file;
    // No definition 5 exists yet, so the channel is refused.
    EXPECT_EQ(file.F_addChannel(1, "X", "", 5), nullptr);
    // Ids 0 to 0xFFFE make 65535 definitions, the largest number the header's 16-bit count can
    // express. The one id left, 0xFFFF, must then be refused; the channels below follow the same
    // limit.
    for (std::uint32_t id = 0; id < 0xFFFF; ++id)
        ASSERT_NE(file.F_addPacketDef(static_cast<std::uint16_t>(id), 1), nullptr);
    EXPECT_EQ(file.F_addPacketDef(0xFFFF, 1), nullptr);
    EXPECT_EQ(file.F_addPacketDef(5, 1), nullptr);
    for (std::uint32_t id = 0; id < 0xFFFF; ++id)
        ASSERT_NE(file.F_addChannel(static_cast<std::uint16_t>(id), "C", "", 5), nullptr);
    EXPECT_EQ(file.F_addChannel(0xFFFF, "C", "", 5), nullptr);
    EXPECT_EQ(file.F_addChannel(1, "C", "", 5), nullptr);

    CQdfFile names;
    ASSERT_NE(names.F_addPacketDef(1, 1), nullptr);
    // Names are cut to 16 characters and descriptions to 64. A name of exactly 16 fills its field
    // without a terminator, so the record's name must be read with its width and not as a C
    // string.
    CQdfChannel* exact = names.F_addChannel(1, "ABCDEFGHIJKLMNOP", std::string(70, 'd'), 1);
    CQdfChannel* longer = names.F_addChannel(2, "ABCDEFGHIJKLMNOPQRS", "", 1);
    ASSERT_TRUE(exact && longer);
    EXPECT_EQ(exact->F_getName(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(std::memcmp(exact->F_getRecord().name, "ABCDEFGHIJKLMNOP", 16), 0); // no NUL
    EXPECT_EQ(longer->F_getName(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(exact->F_getDescription(), std::string(64, 'd'));
    // Definitions declared for writing refuse fields that carry nothing.
    EXPECT_EQ(names.F_getPacketDef(1)->F_addField("empty", "", 0, CQdfFieldDef::typeByte, 0), nullptr);
}

// Three packets on channel 1 and two on channel 2, interleaved: indexes count within the channel,
// the links chain each channel both ways, the last forward link is 0.
TEST(QdfFile, InterleavedChannelsAreLinked)
{
    CTempDir dir;
    const std::string path = dir.F_path("interleaved.qdf");
    std::vector<std::uint64_t> positions;
    // The list gives the channel of each packet in file order, and the packet at place i carries
    // the value i, which is what the readings below compare.
    P_writeTestFile(path, {1, 2, 1, 2, 1}, &positions);

    CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    struct Expected
    {
        std::uint16_t channel;
        std::uint32_t index;
        std::uint64_t previous; // position of the channel's previous packet (0: none)
        std::uint64_t next;     // position of the channel's next packet (0: none)
    };
    // A position of 0 can stand for "none" because the header occupies the start of the file, so
    // no packet begins there.
    const Expected expected[] = {
        {1, 0, 0, positions[2]}, {2, 0, 0, positions[3]}, {1, 1, positions[0], positions[4]},
        {2, 1, positions[1], 0}, {1, 2, positions[2], 0},
    };
    _S_qdfPacketHead head;
    for (std::size_t i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(file.F_readNextPacket(head)) << i;
        // The file's reading stops at the start of the packet it found and does not step over it.
        // The caller moves on by adding head.size, which covers head, payload and trail.
        ASSERT_EQ(file.F_getPosition(), positions[i]);
        EXPECT_EQ(head.channelId, expected[i].channel);
        EXPECT_EQ(head.index, expected[i].index);
        EXPECT_EQ(head.distanceBack, expected[i].previous ? positions[i] - expected[i].previous : 0);
        EXPECT_EQ(head.distanceForward, expected[i].next ? expected[i].next - positions[i] : 0);
        ASSERT_TRUE(file.F_setPosition(positions[i] + head.size));
    }
    // At the end: false, head untouched, position kept.
    head.index = 4242;
    EXPECT_FALSE(file.F_readNextPacket(head));
    EXPECT_EQ(head.index, 4242u);
    EXPECT_EQ(file.F_getPosition(), file.F_getEndPosition());

    // Backwards through all channels, and twice the same packet without moving.
    for (std::size_t i = 5; i-- > 0;)
    {
        // Going backwards needs no such step: each call moves to the start of the packet before
        // the current position, beginning here from the end of the file.
        ASSERT_TRUE(file.F_readPreviousPacket(head));
        EXPECT_EQ(file.F_getPosition(), positions[i]);
    }
    EXPECT_FALSE(file.F_readPreviousPacket(head));
    ASSERT_TRUE(file.F_setPosition(positions[2]));
    ASSERT_TRUE(file.F_readNextPacket(head));
    ASSERT_TRUE(file.F_readNextPacket(head));
    EXPECT_EQ(file.F_getPosition(), positions[2]);

    // Channels both ways; a forward read then a backward read return the same packet.
    CQdfChannel& one = *file.F_getChannel(1);
    EXPECT_EQ(F_readForward(one), (std::vector<std::uint32_t>{0, 2, 4}));
    EXPECT_EQ(F_readBackward(one), (std::vector<std::uint32_t>{4, 2, 0}));
    CQdfChannel& two = *file.F_getChannel(2);
    EXPECT_EQ(F_readForward(two), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(F_readBackward(two), (std::vector<std::uint32_t>{3, 1}));
    EXPECT_TRUE(F_readForward(*file.F_getChannel(3)).empty());

    // Position 0 sends the channel back to its start, so the next read returns its first packet
    // whatever was read before.
    two.P_setPosition(0);
    std::uint8_t buffer[kPayloadSize];
    std::uint32_t count = 0;
    ASSERT_TRUE(two.F_readNextPacket(buffer, sizeof buffer, count));
    ASSERT_TRUE(two.F_readNextPacket(buffer, sizeof buffer, count));
    EXPECT_EQ(F_valueOf(buffer), 3u);
    // Unlike the file, a channel moves past what it reads, so its position lies between packets.
    // After reading 1 and 3 it stands behind 3; turning round therefore returns 3 again, then 1,
    // then nothing.
    ASSERT_TRUE(two.F_readPreviousPacket(buffer, sizeof buffer, count));
    EXPECT_EQ(F_valueOf(buffer), 3u);
    ASSERT_TRUE(two.F_readPreviousPacket(buffer, sizeof buffer, count));
    EXPECT_EQ(F_valueOf(buffer), 1u);
    EXPECT_FALSE(two.F_readPreviousPacket(buffer, sizeof buffer, count));
}

TEST(QdfFile, AWriteTheSystemRefusesKeepsItsReason)
{
    // /dev/full takes no byte: every write the buffer passes on fails as on a full disk.
    CQdfFile file;
    ASSERT_TRUE(file.F_open("/dev/full", 1));
    EXPECT_EQ(file.F_getPath(), "/dev/full");
    P_declareTestLayout(file);
    _S_qdfHeader header;
    header.P_setCreator("test", "1.0", "full.qdf");
    // The result is left unchecked because the header may still fit in the buffer, in which case
    // the refusal shows up only at a later write.
    file.F_writeHeader(header);
    bool refused = false;
    // Packets are written until the buffer has to be passed on; the bound keeps the loop finite if
    // no write is ever refused.
    for (std::uint32_t i = 0; i < 100000 && !refused; ++i)
        refused = !file.F_writePacket(1, F_payload(i).data(), kPayloadSize);
    EXPECT_TRUE(refused);
    EXPECT_EQ(file.F_getWriteError(), ENOSPC);
    // A failed close must report the failure and keep the earlier error number, so that a caller
    // can still ask for the reason afterwards.
    EXPECT_FALSE(file.F_close());
    EXPECT_EQ(file.F_getWriteError(), ENOSPC);

    // The last bytes, held in the buffer until the close, fail there; the next open forgets it.
    CTempDir dir;
    ASSERT_TRUE(file.F_open("/dev/full", 1));
    // Three bytes stay in the buffer, so the write succeeds with no error recorded. A caller who
    // ignores the result of F_close would miss the loss.
    ASSERT_TRUE(file.F_write("QDF", 3));
    EXPECT_EQ(file.F_getWriteError(), 0);
    EXPECT_FALSE(file.F_close());
    EXPECT_EQ(file.F_getWriteError(), ENOSPC);
    P_writeTestFile(dir.F_path("sound.qdf"), {1, 2});
    ASSERT_TRUE(file.F_open(dir.F_path("sound.qdf"), 0));
    EXPECT_EQ(file.F_getWriteError(), 0);
}

TEST(QdfFile, FindFirstPacketOfChannels)
{
    CTempDir dir;
    const std::string path = dir.F_path("first.qdf");
    std::vector<std::uint64_t> positions;
    P_writeTestFile(path, {2, 2, 1, 2}, &positions);
    CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    // A stale position is planted on a channel without packets, to show that the search resets it
    // to 0 instead of leaving it.
    file.F_getChannel(3)->P_setFirstPacketPosition(123);
    ASSERT_TRUE(file.F_findFirstPacketOfChannels());
    EXPECT_EQ(file.F_getChannel(1)->F_getFirstPacketPosition(), positions[2]);
    EXPECT_EQ(file.F_getChannel(2)->F_getFirstPacketPosition(), positions[0]);
    EXPECT_EQ(file.F_getChannel(3)->F_getFirstPacketPosition(), 0u);
    EXPECT_EQ(file.F_getPosition(), file.F_getDataStartPosition());

    std::vector<CQdfChannel*> onlyOne{file.F_getChannel(1)};
    // Channel 2 does have packets, so its position staying 0 shows that a search given a list
    // touches only the channels in it.
    file.F_getChannel(2)->P_setFirstPacketPosition(0);
    ASSERT_TRUE(file.F_findFirstPacketOfChannels(&onlyOne));
    EXPECT_EQ(file.F_getChannel(2)->F_getFirstPacketPosition(), 0u);
}

// A payload rewrite checks the packet and its size before writing: a wrong size leaves the file
// as it was.
TEST(QdfFile, RewritePayloadInPlace)
{
    CTempDir dir;
    const std::string path = dir.F_path("rewrite.qdf");
    std::vector<std::uint64_t> positions;
    P_writeTestFile(path, {1, 2, 1}, &positions);
    const auto before = F_readAll(path);
    const auto replacement = F_payload(77);
    {
        CQdfFile file;
        ASSERT_TRUE(file.F_openForUpdate(path));
        ASSERT_TRUE(file.F_readHeader());
        ASSERT_TRUE(file.F_setPosition(positions[1]));
        EXPECT_FALSE(file.F_rewritePacketPayload(replacement.data(), kPayloadSize - 1));
        EXPECT_FALSE(file.F_rewritePacketPayload(replacement.data(), kPayloadSize + 4));
        // One byte past the start there is no packet head, so even a payload of the right size is
        // refused.
        ASSERT_TRUE(file.F_setPosition(positions[1] + 1));
        EXPECT_FALSE(file.F_rewritePacketPayload(replacement.data(), kPayloadSize));

        CQdfChannel& one = *file.F_getChannel(1);
        std::uint8_t buffer[kPayloadSize];
        std::uint32_t count = 0;
        // The channel's rewrite applies to the packet it read last, so a read has to come first.
        ASSERT_TRUE(one.F_readNextPacket(buffer, sizeof buffer, count));
        EXPECT_FALSE(one.F_rewritePacketPayload(replacement.data(), kPayloadSize + 8));
        EXPECT_FALSE(one.F_rewritePacketPayload(replacement.data(), kPayloadSize - 8));
        ASSERT_TRUE(file.F_close());
    }
    // The comparison comes after the close, so that bytes held in a buffer would also have reached
    // the file.
    EXPECT_EQ(F_readAll(path), before);
    {
        CQdfFile file;
        ASSERT_TRUE(file.F_openForUpdate(path));
        ASSERT_TRUE(file.F_readHeader());
        ASSERT_TRUE(file.F_setPosition(positions[1]));
        ASSERT_TRUE(file.F_rewritePacketPayload(replacement.data(), kPayloadSize));
        EXPECT_EQ(file.F_getPosition(), positions[1]);
        CQdfChannel& one = *file.F_getChannel(1);
        std::uint8_t buffer[kPayloadSize];
        std::uint32_t count = 0;
        ASSERT_TRUE(one.F_readNextPacket(buffer, sizeof buffer, count));
        // The second read makes channel 1's second packet, the third in the file, the target of
        // the rewrite.
        ASSERT_TRUE(one.F_readNextPacket(buffer, sizeof buffer, count));
        const auto other = F_payload(88);
        ASSERT_TRUE(one.F_rewritePacketPayload(other.data(), kPayloadSize));
        ASSERT_TRUE(file.F_close());
    }
    auto expected = before;
    // Only the payload may differ: 20 skips the head, and the links, sizes and trails must stay as
    // they were.
    std::copy(replacement.begin(), replacement.end(),
              expected.begin() + static_cast<long>(positions[1] + 20));
    const auto other = F_payload(88);
    std::copy(other.begin(), other.end(), expected.begin() + static_cast<long>(positions[2] + 20));
    EXPECT_EQ(F_readAll(path), expected);

    // A file opened for reading, or the read-only build, refuses writes.
    CQdfFile reader;
    ASSERT_TRUE(reader.F_open(path, 0));
    ASSERT_TRUE(reader.F_setPosition(positions[1]));
    EXPECT_FALSE(reader.F_rewritePacketPayload(replacement.data(), kPayloadSize));
    EXPECT_FALSE(reader.F_writePacket(1, replacement.data(), kPayloadSize));
    // An object made read-only refuses already when it is opened for writing or updating, whereas
    // the reader above opens normally and refuses each write.
    CQdfFile gui(0, E_qdfFileAccess::readOnly);
    EXPECT_FALSE(gui.F_open(dir.F_path("new.qdf"), 1));
    EXPECT_FALSE(gui.F_openForUpdate(path));
    EXPECT_TRUE(gui.F_open(path, 0));
}

TEST(QdfFile, GnssProcessedFileHasNoDiskFile)
{
    Storage_Qdf_Gnss::CGnssProcessedFile file;
    // The folder does not exist, yet opening reports success: this class accepts the calls of a
    // writer without creating a file, and F_isOpen stays false.
    EXPECT_TRUE(file.F_open("/nonexistent/folder/x.qdf", 1));
    EXPECT_FALSE(file.F_isOpen());
    CQdfPacketDef* def = file.F_addPacketDef(3, 3);
    ASSERT_NE(def, nullptr);
    ASSERT_NE(def->F_addField("date", "", 1, CQdfFieldDef::typeDate, 0), nullptr);
    CQdfChannel* channel = file.F_addChannel(1, "GNSS_PVT", "GNSS positions", 3);
    ASSERT_NE(channel, nullptr);
    _S_qdfHeader header;
    EXPECT_TRUE(file.F_writeHeader(header));
    std::uint8_t payload[8] = {};
    // The packet is accepted but not kept, so both positions remain 0 and the reads below find
    // nothing. A raw F_write, in contrast, reports failure.
    EXPECT_TRUE(channel->F_writePacket(payload, sizeof payload));
    EXPECT_TRUE(file.F_readHeader());
    EXPECT_EQ(file.F_getPosition(), 0u);
    EXPECT_EQ(file.F_getEndPosition(), 0u);
    EXPECT_FALSE(file.F_write(payload, 1));
    std::uint32_t count = 0;
    EXPECT_FALSE(channel->F_readNextPacket(payload, sizeof payload, count));
    EXPECT_FALSE(channel->F_readLastPacket());
    EXPECT_TRUE(file.F_close());
}
