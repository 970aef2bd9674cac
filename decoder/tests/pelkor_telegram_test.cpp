/*
 * Checks the path of a raw frame through validation, dispatch and decoding, mostly on frames that
 * the builder makes and seals in memory. Table-driven tests run over the rows of the whole
 * telegram table, while the others pin down single offsets, checksum values, flags and handler
 * calls with hand-chosen bytes. A recording parser stands in for a real consumer and keeps the
 * calls it received, so the tests can see which handler ran and with what arguments. Angle
 * wrapping is tested separately at the end.
 */
#include "decoder/angle_normalization.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_parser.h"
#include "decoder/pelkor_records.h"
#include "pelkor_frame_builder.h"
#include "pelkor_telegram_rows.h"
#include "recording_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

namespace P = Communication_Protocol_Pelkor;
using PelkorTest::CRecordingParser;
using PelkorTest::E_trailer;
using PelkorTest::F_buildFrame;

using _S_row = PelkorTest::_S_telegramRow;

// Every row, one per entry of the telegram table.
std::vector<_S_row> F_allRows()
{
    // A row missing from the macro list would otherwise just go untested. The comparison is an
    // EXPECT because ASSERT macros return without a value and so cannot be used in a function that
    // returns one.
    std::vector<_S_row> rows = PelkorTest::F_getTelegramRows();
    std::size_t count = 0;
    P::F_getTelegramTable(count);
    EXPECT_EQ(rows.size(), count);
    return rows;
}

// Turns the flags into one string in a fixed order, so that a single comparison covers the set
// flags and the clear ones alike. Each word brings a trailing space and the last one is cut:
// "unsupported sizeError " has 22 characters, of which 21 are kept.
std::string F_describe(const P::_S_frameCheck& check)
{
    std::string text;
    text += check.unsupported ? "unsupported " : "";
    text += check.unknownId ? "unknownId " : "";
    text += check.unknownVersion ? "unknownVersion " : "";
    text += check.checksumError ? "checksumError " : "";
    text += check.sizeError ? "sizeError " : "";
    return text.empty() ? "none" : text.substr(0, text.size() - 1);
}

TEST(PelkorTelegrams, TableHasEveryKnownPairInHandlerOrder)
{
    std::size_t count = 0;
    const P::_S_telegramInfo* table = P::F_getTelegramTable(count);
    // An ASSERT, because the fixed positions read below, up to table[120], exist only with the
    // full count.
    ASSERT_EQ(count, 121u);
    int generationDependent = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_EQ(table[i].index, i);
        // Compares addresses, not contents: the lookup must answer the very entry of this table,
        // which also shows that no earlier entry claims the same id and version.
        EXPECT_EQ(P::F_findTelegram(table[i].id, table[i].version), &table[i]) << table[i].name;
        generationDependent += table[i].checksum == P::E_checksum::byGeneration;
    }
    EXPECT_EQ(generationDependent, 13);
    EXPECT_STREQ(table[0].name, "InsFogAcc");
    EXPECT_STREQ(table[24].name, "InsGpsV13");
    EXPECT_STREQ(table[120].name, "HaldorTideV01");
    // An unused id and an unused version of a used id both find nothing, but id 0 is found under
    // any version byte, here 0xEE.
    EXPECT_EQ(P::F_findTelegram(11, 0x10), nullptr);
    EXPECT_EQ(P::F_findTelegram(12, 0x11), nullptr);
    EXPECT_EQ(P::F_findTelegram(0, 0xEE), &table[0]);
}

// Every telegram: a built frame validates with its checksum variant and reaches its own handler,
// which decodes the values it was built from; a broken trailer, a wrong size and a length byte that
// disagrees are refused.
TEST(PelkorTelegrams, EveryTelegramValidatesDispatchesAndDecodes)
{
    for (const _S_row& row : F_allRows())
    {
        const P::_S_telegramInfo& info = *row.info;
        SCOPED_TRACE(info.name);
        const bool byGeneration = info.checksum == P::E_checksum::byGeneration;
        // Both generations are tried for every telegram. The trailer changes between them only for
        // the byGeneration kind; the others must pass with the same trailer under either.
        for (int generation : {P::insGenerationII, P::insGenerationIII})
        {
            SCOPED_TRACE(generation);
            const std::vector<std::uint8_t> frame =
                row.build(PelkorTest::F_validTrailer(info.checksum, generation));
            P::_S_frameCheck check;
            ASSERT_TRUE(P::F_validateFrame(generation, frame.data(), frame.size(), check))
                << F_describe(check);
            EXPECT_EQ(check.id, info.id);
            EXPECT_EQ(check.version, info.version);
            EXPECT_EQ(check.lengthByte, frame.size());

            CRecordingParser parser;
            // The position arrives as two 32-bit halves, the low one first. Halves with distinct
            // digits would show a swap: the handler must see 0x0123456789ABCDEF.
            EXPECT_TRUE(parser.F_parse(frame.data(), frame.size(), 0x89ABCDEFu, 0x01234567u));
            ASSERT_EQ(parser.m_calls.size(), 1u);
            EXPECT_EQ(parser.m_calls[0].handler, info.name);
            EXPECT_EQ(parser.m_calls[0].position, 0x0123456789ABCDEFull);
            EXPECT_EQ(row.firstDifference(frame.data()), "");
            if (row.hasDecoder)
            {
                std::vector<std::uint8_t> altered = frame;
                // The last payload byte, just before the two trailer bytes. Changing one bit there
                // must be noticed, which proves that the comparison above can fail and that the
                // layout reaches the end of the payload. The trailer need not be renewed, as the
                // row's check does not look at it.
                altered[frame.size() - 3] ^= 0x01;
                EXPECT_NE(row.firstDifference(altered.data()), "");
            }

            std::vector<std::uint8_t> broken = frame;
            // The two sums differ by 256 for each byte from 0x80 up, so they share their low byte.
            // One more than the unsigned sum changes that low byte and therefore matches neither
            // variant, whichever the telegram uses.
            PelkorTest::P_sealFrame(broken, E_trailer::broken);
            EXPECT_FALSE(P::F_validateFrame(generation, broken.data(), broken.size(), check));
            EXPECT_EQ(F_describe(check), "checksumError");

            // The trailer of the other variant is refused unless both sums agree.
            const E_trailer other =
                PelkorTest::F_validTrailer(info.checksum, generation) == E_trailer::signedSum
                    ? E_trailer::unsignedSum
                    : E_trailer::signedSum;
            std::vector<std::uint8_t> otherVariant = frame;
            PelkorTest::P_sealFrame(otherVariant, other);
            // The sums agree only when no summed byte is 0x80 or more: at most 253 bytes are
            // summed in a frame of up to 255, too few for the differences of 256 to add up to
            // 65536. Such a frame is valid under both variants, so there is nothing to refuse.
            if (otherVariant != frame)
            {
                EXPECT_FALSE(P::F_validateFrame(generation, otherVariant.data(), otherVariant.size(), check));
            }
        }

        const std::vector<std::uint8_t> frame = row.build(PelkorTest::F_validTrailer(info.checksum));
        P::_S_frameCheck check;
        // With the generation unknown, a telegram whose variant depends on it cannot be judged and
        // must be refused as unsupported, not as a checksum error. The others do not need the
        // generation and still pass.
        EXPECT_EQ(P::F_validateFrame(P::insGenerationUnknown, frame.data(), frame.size(), check),
                  !byGeneration);
        if (byGeneration)
        {
            EXPECT_EQ(F_describe(check), "unsupported");
        }

        if (info.size != 0)
        {
            // One byte too many, with a consistent length byte and a good sum.
            std::vector<std::uint8_t> longer(frame.begin(), frame.end() - 2);
            // The old trailer has been cut off, so this byte extends the payload and two zeros
            // make room for the new trailer. With the length byte and the sum both right, only the
            // telegram's fixed size can cause the refusal, which the two flags below confirm.
            longer.push_back(0x55);
            longer.insert(longer.end(), {0, 0});
            longer[1] = static_cast<std::uint8_t>(longer.size());
            PelkorTest::P_sealFrame(longer, PelkorTest::F_validTrailer(info.checksum));
            EXPECT_FALSE(P::F_validateFrame(P::insGenerationII, longer.data(), longer.size(), check));
            EXPECT_TRUE(check.sizeError);
            EXPECT_FALSE(check.checksumError);
        }
        // A length byte that disagrees with the frame's length.
        std::vector<std::uint8_t> lying = frame;
        // The length byte is part of the sum, so the frame is sealed again afterwards; otherwise
        // the checksum would be wrong as well. This also runs for the telegram of variable size,
        // whose length byte must still match the frame.
        lying[1] = static_cast<std::uint8_t>(lying[1] + 1);
        PelkorTest::P_sealFrame(lying, PelkorTest::F_validTrailer(info.checksum));
        EXPECT_FALSE(P::F_validateFrame(P::insGenerationII, lying.data(), lying.size(), check));
        EXPECT_TRUE(check.sizeError);
    }
}

// The inline validation decides a passing frame itself: it must answer, and fill check, exactly as
// the full check does, for good frames and for every damage one changed byte or length makes.
TEST(PelkorTelegrams, InlineValidationAgreesWithTheFullCheck)
{
    // Returns an assertion result instead of asserting inside, so that the caller's ASSERT stops
    // the test and its message names the generation and both sets of flags.
    const auto sameAnswer = [](const std::vector<std::uint8_t>& frame)
    {
        for (int generation : {-1, 0, 1, 2, 3, 7})
        {
            P::_S_frameCheck fast;
            P::_S_frameCheck full;
            // Each check starts with a different stale flag. If either function left its own flag
            // uncleared, the descriptions would differ, whereas the same stale flag in both could
            // go unnoticed.
            fast.checksumError = true;
            full.unknownId = true;
            const bool fastAnswer = P::F_validateFrame(generation, frame.data(), frame.size(), fast);
            const bool fullAnswer = P::F_checkFrame(generation, frame.data(), frame.size(), full);
            if (fastAnswer != fullAnswer || F_describe(fast) != F_describe(full) || fast.id != full.id ||
                fast.version != full.version || fast.lengthByte != full.lengthByte)
                return ::testing::AssertionFailure() << "generation " << generation << ": "
                                                     << F_describe(fast) << " against " << F_describe(full);
        }
        return ::testing::AssertionSuccess();
    };
    int passed = 0;
    for (const _S_row& row : F_allRows())
    {
        SCOPED_TRACE(row.info->name);
        for (E_trailer trailer : {E_trailer::unsignedSum, E_trailer::signedSum})
        {
            const std::vector<std::uint8_t> frame = row.build(trailer);
            ASSERT_TRUE(sameAnswer(frame));
            P::_S_frameCheck check;
            // Counts the undamaged frames that pass as generation III. Without the lower bound at
            // the end, the two functions could agree merely by refusing everything. Most rows
            // contribute one of their two trailers, and both where the sums agree.
            passed += P::F_validateFrame(P::insGenerationIII, frame.data(), frame.size(), check);
            for (std::size_t at = 0; at < frame.size(); ++at)
            {
                // 0x01 moves either sum by one. 0x80 changes a byte's sign, so the two sums move
                // by 128 in opposite directions. Since each position is hit, the header and the
                // trailer are damaged as well as the payload.
                for (std::uint8_t change : {0x01, 0x80})
                {
                    std::vector<std::uint8_t> damaged = frame;
                    damaged[at] ^= change;
                    ASSERT_TRUE(sameAnswer(damaged)) << "byte " << at;
                }
            }
            // Two lengths below the six bytes of header and trailer, then one byte missing and one
            // zero byte extra. The length byte keeps its old value, so it disagrees with the new
            // size.
            for (std::size_t length : {std::size_t{0}, std::size_t{5}, frame.size() - 1, frame.size() + 1})
            {
                std::vector<std::uint8_t> resized = frame;
                resized.resize(length, 0);
                ASSERT_TRUE(sameAnswer(resized)) << "length " << length;
            }
        }
    }
    EXPECT_GT(passed, 100);
    EXPECT_TRUE(sameAnswer({}));
    P::_S_frameCheck check;
    // A null pointer with a plausible length must be refused without being read.
    EXPECT_FALSE(P::F_validateFrame(P::insGenerationII, nullptr, 43, check));
}

TEST(PelkorTelegrams, FogAccTakesAnyEquipmentByte)
{
    // Byte 3 of this telegram is equipment data, not a version, so the sample is given 0x10 there.
    // Validation must still accept the frame and report version 0, while the decoder hands over
    // the byte as it came.
    P::_S_insFogAcc record = PelkorTest::F_sampleRecord<P::_S_insFogAcc>(0, 0x10);
    const std::vector<std::uint8_t> frame = F_buildFrame(record, E_trailer::unsignedSum);
    ASSERT_EQ(frame.size(), 58u);
    P::_S_frameCheck check;
    EXPECT_TRUE(P::F_validateFrame(P::insGenerationIII, frame.data(), frame.size(), check));
    EXPECT_EQ(check.version, 0);
    CRecordingParser parser;
    parser.F_parse(frame.data(), frame.size(), 0, 0);
    ASSERT_EQ(parser.m_calls.size(), 1u);
    EXPECT_EQ(parser.m_calls[0].handler, "InsFogAcc");
    P::_S_insFogAcc decoded;
    P::P_decodeInsFogAcc(frame.data(), decoded);
    EXPECT_EQ(decoded.equipmentType, 0x10);
}

// Offsets checked against hand-placed bytes, independently of the layout tables.
TEST(PelkorTelegrams, DecodersReadTheDocumentedOffsets)
{
    {
        // Payload indexes are written as frame offset minus 4, since the builder adds the four
        // header bytes itself; the minus 6 in the size also leaves out the trailer. Untouched
        // bytes are zero, so fog1 reads 3F 80 00 00, which is 1.0f, and sensorStatus reads 12 00
        // 00 34.
        std::vector<std::uint8_t> payload(41 - 6, 0);
        payload[10 - 4] = 0x7E;                         // keyIndex
        payload[11 - 4] = 0x3F, payload[12 - 4] = 0x80; // fog1 = 1.0f
        payload[35 - 4] = 0x12, payload[38 - 4] = 0x34; // sensorStatus
        const std::vector<std::uint8_t> frame = F_buildFrame(17, 0x20, payload, E_trailer::unsignedSum);
        P::_S_insImu2V20 record;
        ASSERT_TRUE(P::F_decodeFrame(frame.data(), frame.size(), record));
        EXPECT_EQ(record.keyIndex, 0x7E);
        EXPECT_EQ(record.fog1, 1.0f);
        EXPECT_EQ(record.sensorStatus, 0x12000034u);
    }
    {
        std::vector<std::uint8_t> payload(42 - 6, 0);
        // The key takes two bytes here, against one for keyIndex in the case before, so fog1
        // starts one byte later, at 12. C0 00 00 00 is -2.0f.
        payload[10 - 4] = 0xAB, payload[11 - 4] = 0xCD; // key
        payload[12 - 4] = 0xC0;                         // fog1 = -2.0f
        const std::vector<std::uint8_t> frame = F_buildFrame(17, 0x11, payload, E_trailer::unsignedSum);
        P::_S_insImu2V11 record;
        ASSERT_TRUE(P::F_decodeFrame(frame.data(), frame.size(), record));
        EXPECT_EQ(record.key, 0xABCD);
        EXPECT_EQ(record.fog1, -2.0f);
    }
    {
        std::vector<std::uint8_t> payload(43 - 6, 0);
        const char code[] = "TP-01234";
        for (int i = 0; i < 8; ++i)
            payload[8 - 4 + i] = static_cast<std::uint8_t>(code[i]);
        payload[40 - 4] = 3; // rejection
        const std::vector<std::uint8_t> frame = F_buildFrame(8, 0x13, payload, E_trailer::unsignedSum);
        P::_S_insLblV13 record;
        ASSERT_TRUE(P::F_decodeFrame(frame.data(), frame.size(), record));
        // The eight characters fill the field with no terminating zero, so the length must be
        // given when making a string of them.
        EXPECT_EQ(std::string(record.tpCode, 8), "TP-01234");
        EXPECT_EQ(record.rejection, 3);
    }
    {
        std::vector<std::uint8_t> payload(219 - 6, 0);
        payload[216 - 4] = 0x5A;                      // antennaSvSource
        // FF FE read big-endian as a signed 16-bit number is -2; an unsigned read would give
        // 65534.
        payload[4 - 4] = 0xFF, payload[5 - 4] = 0xFE; // beaconId = -2
        const std::vector<std::uint8_t> frame = F_buildFrame(0x86, 0x01, payload, E_trailer::unsignedSum);
        P::_S_usblDetectionV01 record;
        ASSERT_TRUE(P::F_decodeFrame(frame.data(), frame.size(), record));
        EXPECT_EQ(record.antennaSvSource, 0x5A);
        EXPECT_EQ(record.beaconId, -2);
        // The decoded checksum is the trailer as stored, high byte first, in the last two of the
        // 219 bytes.
        EXPECT_EQ(record.checksum, (frame[217] << 8) | frame[218]);
    }
    {
        // Usbl 0x10 shares the layout of Gps 0x10: mode in place of gpsMode, latency of altitude.
        std::vector<std::uint8_t> payload(23 - 6, 0);
        // Latitude reads 80 00 00 00, the lowest 32-bit value, so a lost sign or a wrong byte
        // order would show. Altitude reads 41 20 00 00, which is 10.0f.
        payload[8 - 4] = 4;
        payload[9 - 4] = 0x80;                          // latitude INT32_MIN
        payload[17 - 4] = 0x41, payload[18 - 4] = 0x20; // 10.0f
        for (std::uint8_t id : {2, 4})
        {
            const std::vector<std::uint8_t> frame = F_buildFrame(id, 0x10, payload, E_trailer::unsignedSum);
            P::_S_insGpsV10 record;
            ASSERT_TRUE(P::F_decodeFrame(frame.data(), frame.size(), record));
            EXPECT_EQ(record.gpsMode, 4);
            EXPECT_EQ(record.latitude, INT32_MIN);
            EXPECT_EQ(record.altitude, 10.0f);
        }
    }
    P::_S_insGpsV10 record;
    // Ten bytes, with a length byte that says so, for a layout of 23: the decoder must refuse them
    // rather than read past the end of the array.
    const std::uint8_t shortFrame[10] = {P::c_syncByte, 10, 2, 0x10};
    EXPECT_FALSE(P::F_decodeFrame(shortFrame, sizeof shortFrame, record));
}

// Ids 7 and 13 carry the same versions 0x12 to 0x15 as id 2. Their table entries must agree with
// it in size and checksum kind, so changing one of the three calls for changing the others.
TEST(PelkorTelegrams, GpsTwinsDecodeLikeGps)
{
    for (std::uint8_t version : {0x12, 0x13, 0x14, 0x15})
    {
        const std::vector<std::uint8_t> gps = F_buildFrame(
            2, version, std::vector<std::uint8_t>(P::F_findTelegram(2, version)->size - 6u, 0x9C),
            E_trailer::unsignedSum);
        for (std::uint8_t id : {7, 13})
        {
            std::vector<std::uint8_t> twin = gps;
            twin[2] = id;
            PelkorTest::P_sealFrame(twin, E_trailer::unsignedSum);
            ASSERT_NE(P::F_findTelegram(id, version), nullptr);
            EXPECT_EQ(P::F_findTelegram(id, version)->size, gps.size());
            EXPECT_EQ(P::F_findTelegram(id, version)->checksum, P::F_findTelegram(2, version)->checksum);
        }
    }
}

TEST(PelkorTelegrams, ChecksumVariantsOnEdgeFrames)
{
    // LogBT 0x11 sealed with the unsigned sum: generation II only.
    std::vector<std::uint8_t> logBt =
        F_buildFrame(1, 0x11, std::vector<std::uint8_t>(44, 0xC8), E_trailer::unsignedSum);
    P::_S_frameCheck check;
    EXPECT_TRUE(P::F_validateFrame(P::insGenerationII, logBt.data(), logBt.size(), check));
    EXPECT_FALSE(P::F_validateFrame(P::insGenerationIII, logBt.data(), logBt.size(), check));
    EXPECT_EQ(F_describe(check), "checksumError");
    EXPECT_FALSE(P::F_validateFrame(P::insGenerationUnknown, logBt.data(), logBt.size(), check));
    EXPECT_EQ(F_describe(check), "unsupported");
    EXPECT_FALSE(P::F_validateFrame(P::insGenerationUnknownReported, logBt.data(), logBt.size(), check));
    EXPECT_EQ(F_describe(check), "unsupported");
    // With bytes below 0x80 only, both sums agree and every generation but unknown accepts it.
    logBt = F_buildFrame(1, 0x11, std::vector<std::uint8_t>(44, 0x11), E_trailer::unsignedSum);
    EXPECT_TRUE(P::F_validateFrame(P::insGenerationIII, logBt.data(), logBt.size(), check));

    // Imu 0x00 is always signed.
    const std::vector<std::uint8_t> imu =
        F_buildFrame(12, 0x00, std::vector<std::uint8_t>(81, 0xF0), E_trailer::signedSum);
    EXPECT_TRUE(P::F_validateFrame(P::insGenerationII, imu.data(), imu.size(), check));
    // The same bytes sum to 19575 unsigned, 0x4C77, where the signed trailer is 0xFB77. Generation
    // II does not make the unsigned one acceptable, as this telegram's variant is fixed.
    const std::vector<std::uint8_t> imuUnsigned =
        F_buildFrame(12, 0x00, std::vector<std::uint8_t>(81, 0xF0), E_trailer::unsignedSum);
    EXPECT_FALSE(P::F_validateFrame(P::insGenerationII, imuUnsigned.data(), imuUnsigned.size(), check));

    // A negative signed sum compares its two's-complement low 16 bits: 81 bytes of 0xF0 (-16) and
    // the header "$" 87 12 0 (36 + 87 + 12 + 0) give -1161, 0xFB77.
    EXPECT_EQ(P::F_sumSignedBytes(imu.data(), imu.size()), 0xFB77);
    EXPECT_EQ(imu[85], 0xFB);
    EXPECT_EQ(imu[86], 0x77);

    // The configuration telegram validates at any length.
    for (std::size_t length : {6u, 7u, 100u, 255u})
    {
        const std::vector<std::uint8_t> frame =
            F_buildFrame(20, 0x10, std::vector<std::uint8_t>(length - 6, 0xEE), E_trailer::unsignedSum);
        EXPECT_TRUE(P::F_validateFrame(P::insGenerationUnknown, frame.data(), frame.size(), check)) << length;
    }
}

// The word-wise sums against a byte-by-byte reference, for every length and bytes on both sides
// of 0x7F.
TEST(PelkorTelegrams, ChecksumsMatchTheirDefinitionAtEveryLength)
{
    // Longer than any frame on purpose: from 258 summed bytes on, the total can pass 0xFFFF, so
    // the sums must also be right after wrapping to 16 bits.
    std::vector<std::uint8_t> bytes(600);
    std::uint32_t seed = 12345;
    for (std::uint8_t& byte : bytes)
    {
        // A fixed seed gives the same bytes on each run, and unsigned arithmetic wraps without
        // undefined behaviour. The bytes come from bits 16 to 23, as the lowest bits of such a
        // generator repeat after a few steps.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    for (std::size_t length = 0; length <= bytes.size(); ++length)
    {
        // A copy of exactly the length, so that a read past it is caught.
        const std::vector<std::uint8_t> frame(bytes.begin(),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(length));
        int unsignedSum = 0;
        int signedSum = 0;
        // The two trailer bytes are not summed. Written as i + 2 < length because length - 2 would
        // wrap to a huge number for lengths 0 and 1, where the sum must be 0.
        for (std::size_t i = 0; i + 2 < length; ++i)
        {
            unsignedSum += frame[i];
            signedSum += static_cast<std::int8_t>(frame[i]);
        }
        ASSERT_EQ(P::F_sumBytes(frame.data(), frame.size()), unsignedSum & 0xFFFF) << length;
        // The mask gives the two's-complement low 16 bits of a negative sum: -1161 becomes 0xFB77.
        ASSERT_EQ(P::F_sumSignedBytes(frame.data(), frame.size()), signedSum & 0xFFFF) << length;
    }
}

TEST(PelkorTelegrams, RejectedFramesAndTheirFlags)
{
    struct _S_case
    {
        const char* name;
        std::vector<std::uint8_t> frame;
        const char* flags;
        int id;
        int version;
    };
    const std::vector<std::uint8_t> depth =
        F_buildFrame(3, 0x10, std::vector<std::uint8_t>(8, 1), E_trailer::unsignedSum);
    std::vector<std::uint8_t> noSync = depth;
    noSync[0] = '#';
    std::vector<std::uint8_t> unknownIdWrongLength =
        F_buildFrame(11, 0x10, {1, 2, 3}, E_trailer::unsignedSum);
    // Changed after sealing, so the sum is off too. The expected flags have sizeError but no
    // checksumError: without a table entry there is no variant to check the sum against.
    unknownIdWrongLength[1] = 40;
    // The flags say how far a frame got. One that is too short or lacks "$" sets none and leaves
    // id and version 0, so only the false answer tells of the refusal. An unknown id also counts
    // as an unknown version, but not the other way round. The last case shows that unsupported and
    // sizeError can be set together.
    const _S_case cases[] = {
        {"five bytes", {P::c_syncByte, 5, 3, 0x10, 0}, "none", 0, 0},
        {"no sync byte", noSync, "none", 0, 0},
        {"unknown id", F_buildFrame(11, 0x10, {1, 2, 3}, E_trailer::unsignedSum),
         "unsupported unknownId unknownVersion", 11, 0x10},
        {"unknown id, length byte off", unknownIdWrongLength,
         "unsupported unknownId unknownVersion sizeError", 11, 0x10},
        {"unknown version", F_buildFrame(3, 0x14, std::vector<std::uint8_t>(8, 1), E_trailer::unsignedSum),
         "unsupported unknownVersion", 3, 0x14},
        {"short depth", F_buildFrame(3, 0x10, std::vector<std::uint8_t>(7, 1), E_trailer::unsignedSum),
         "sizeError", 3, 0x10},
        {"generation pair, unknown generation, wrong size",
         F_buildFrame(3, 0x11, std::vector<std::uint8_t>(3, 1), E_trailer::unsignedSum),
         "unsupported sizeError", 3, 0x11},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        P::_S_frameCheck check;
        check.checksumError = true; // every flag is cleared on entry
        // The generation is unknown throughout, which is what makes the last case unsupported: its
        // id and version are in the table, but its checksum variant depends on the generation.
        EXPECT_FALSE(
            P::F_validateFrame(P::insGenerationUnknown, testCase.frame.data(), testCase.frame.size(), check));
        EXPECT_EQ(F_describe(check), testCase.flags);
        EXPECT_EQ(check.id, testCase.id);
        EXPECT_EQ(check.version, testCase.version);
    }
}

TEST(PelkorTelegrams, InsGenerationOfTelegrams)
{
    // The return value and the generation are separate answers. True with insGenerationUnknown
    // means that the pair is recognised but does not settle the generation; false means that it is
    // not recognised for this purpose, even if the telegram table knows it, as with 0x86 and 0x01.
    struct _S_case
    {
        std::uint8_t id;
        std::uint8_t version;
        bool known;
        P::E_insGeneration generation;
    };
    const _S_case cases[] = {
        {0, 0x42, true, P::insGenerationII},        {1, 0x10, true, P::insGenerationII},
        {2, 0x11, true, P::insGenerationII},        {10, 0x10, true, P::insGenerationII},
        {6, 0x13, true, P::insGenerationIII},       {5, 0x12, true, P::insGenerationIII},
        {12, 0x00, true, P::insGenerationIII},      {44, 0x10, true, P::insGenerationIII},
        {1, 0x11, true, P::insGenerationUnknown},   {17, 0x20, true, P::insGenerationUnknown},
        {5, 0x13, true, P::insGenerationUnknown},   {7, 0x12, false, P::insGenerationUnknown},
        {18, 0x22, false, P::insGenerationUnknown}, {0x86, 0x01, false, P::insGenerationUnknown},
        {11, 0x10, false, P::insGenerationUnknown},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(::testing::Message() << int(testCase.id) << "/" << int(testCase.version));
        // Two payload bytes make a frame of eight, whatever the telegram's real size, so the
        // answer has to come from the id and version alone.
        const std::vector<std::uint8_t> frame =
            F_buildFrame(testCase.id, testCase.version, {1, 2}, E_trailer::unsignedSum);
        // Starts from a value that no case expects, so a call that answers true without setting
        // the generation is caught.
        P::E_insGeneration generation = P::insGenerationUnknownReported;
        EXPECT_EQ(P::F_getInsGeneration(frame.data(), frame.size(), generation), testCase.known);
        if (testCase.known)
        {
            EXPECT_EQ(generation, testCase.generation);
        }
    }
    const std::uint8_t tooShort[5] = {P::c_syncByte, 5, 0, 0, 0};
    P::E_insGeneration generation = P::insGenerationUnknown;
    EXPECT_FALSE(P::F_getInsGeneration(tooShort, sizeof tooShort, generation));
}

TEST(PelkorTelegrams, ConfigurationFields)
{
    struct _S_case
    {
        std::uint8_t field;
        std::size_t valueSize;
    };
    const _S_case cases[] = {{0, 1},  {29, 1}, {42, 1},  {33, 2},  {16, 4}, {30, 5},
                             {21, 7}, {23, 8}, {31, 16}, {35, 26}, {1, 12}, {41, 12}};
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(int(testCase.field));
        // The field number comes first, at frame offset 4, and its value follows from offset 5.
        // Field 33, with a value of two bytes, makes a payload of three and a frame of nine.
        std::vector<std::uint8_t> payload(1 + testCase.valueSize, 0x5C);
        payload[0] = testCase.field;
        const std::vector<std::uint8_t> frame = F_buildFrame(20, 0x10, payload, E_trailer::unsignedSum);
        P::_S_insConfigurationField field;
        ASSERT_TRUE(P::F_decodeConfigurationField(frame.data(), frame.size(), field));
        EXPECT_EQ(field.fieldNumber, testCase.field);
        EXPECT_EQ(field.valueSize, testCase.valueSize);
        // The value points into the frame and is not a copy, so the frame's buffer must outlive
        // the field.
        EXPECT_EQ(field.value, frame.data() + 5);
        // One byte short of its value: refused.
        const std::vector<std::uint8_t> shorter = F_buildFrame(
            20, 0x10, std::vector<std::uint8_t>(payload.begin(), payload.end() - 1), E_trailer::unsignedSum);
        EXPECT_FALSE(P::F_decodeConfigurationField(shorter.data(), shorter.size(), field));
    }
    const std::vector<std::uint8_t> unknownField = F_buildFrame(20, 0x10, {43, 1}, E_trailer::unsignedSum);
    P::_S_insConfigurationField field;
    EXPECT_FALSE(P::F_decodeConfigurationField(unknownField.data(), unknownField.size(), field));
    // A size of 0 stands for an unknown field number; the known ones listed above have at least
    // one byte.
    EXPECT_EQ(P::F_getConfigurationValueSize(43), 0u);
}

TEST(PelkorParser, DispatchEdges)
{
    CRecordingParser parser;
    const std::uint8_t three[3] = {P::c_syncByte, 3, 0};
    // Too short to hold the four header bytes: parsing answers false and calls no handler, not
    // even the one for unknown telegrams.
    EXPECT_FALSE(parser.F_parse(three, 3, 0, 0));
    EXPECT_TRUE(parser.m_calls.empty());

    std::vector<std::uint8_t> huge(300, 0);
    // Longer than a length byte can express. No handler is called either, but here the answer is
    // true.
    EXPECT_TRUE(parser.F_parse(huge.data(), huge.size(), 0, 0));
    EXPECT_TRUE(parser.m_calls.empty());

    // A handler that leaves the flag false: F_onUnhandledTelegram gets the frame and its length,
    // and its answer wins.
    parser.m_handle = false;
    parser.m_result = false;
    const std::vector<std::uint8_t> imu =
        F_buildFrame(12, 0x10, std::vector<std::uint8_t>(37, 0), E_trailer::unsignedSum);
    EXPECT_FALSE(parser.F_parse(imu.data(), imu.size(), 7, 0));
    // Both calls are recorded, first the telegram's own handler and then the fallback, in that
    // order. The length is 37 + 6 = 43.
    ASSERT_EQ(parser.m_calls.size(), 2u);
    EXPECT_EQ(parser.m_calls[0].handler, "InsImuV10");
    EXPECT_EQ(parser.m_calls[1].handler, "Unhandled");
    EXPECT_EQ(parser.m_calls[1].length, 43u);
    EXPECT_EQ(parser.m_calls[1].position, 7u);

    // No handler for the pair, or a frame whose length is not its telegram's size: unknown.
    parser.m_calls.clear();
    parser.m_result = true;
    const std::vector<std::uint8_t> unknown = F_buildFrame(11, 0x10, {1}, E_trailer::unsignedSum);
    // The first 20 bytes of a valid frame of 43. Id and version are still those of a known
    // telegram, so only the length can send it to the unknown handler, which is told the real 20
    // bytes.
    const std::vector<std::uint8_t> shortImu(imu.begin(), imu.begin() + 20);
    EXPECT_TRUE(parser.F_parse(unknown.data(), unknown.size(), 0, 0));
    EXPECT_TRUE(parser.F_parse(shortImu.data(), shortImu.size(), 0, 0));
    ASSERT_EQ(parser.m_calls.size(), 2u);
    EXPECT_EQ(parser.m_calls[0].handler, "Unknown");
    EXPECT_EQ(parser.m_calls[1].handler, "Unknown");
    EXPECT_EQ(parser.m_calls[1].length, 20u);

    // The configuration telegram's handler receives the length.
    parser.m_calls.clear();
    parser.m_handle = true;
    // Field 30 has a value of five bytes, and the 5 after it is the first of them, not a length.
    // Six payload bytes make a frame of 12, the length that the handler must be given.
    const std::vector<std::uint8_t> configuration =
        F_buildFrame(20, 0x10, {30, 5, 0, 0, 0, 0}, E_trailer::unsignedSum);
    EXPECT_TRUE(parser.F_parse(configuration.data(), configuration.size(), 0, 0));
    ASSERT_EQ(parser.m_calls.size(), 1u);
    EXPECT_EQ(parser.m_calls[0].handler, "InsOrvikConfigurationV10");
    EXPECT_EQ(parser.m_calls[0].length, 12u);

    // The base parser handles nothing and goes on.
    P::CPelkorParser base;
    EXPECT_TRUE(base.F_parse(imu.data(), imu.size(), 0, 0));
    EXPECT_TRUE(base.F_parse(unknown.data(), unknown.size(), 0, 0));
}

TEST(PelkorAngles, Normalisation)
{
    struct _S_case
    {
        double in;
        double to360;
        double to180;
    };
    // The first range is 0 up to but not including 360, the second -180 up to but not including
    // 180, so 180 itself becomes -180. For -721, two full turns leave -1, which is 359 in the
    // first range. 1e7 is 27777 turns and 280 degrees, or -80, and is still exact as a float.
    const _S_case cases[] = {
        {-30, 330, -30},   {725, 5, 5},       {360, 0, 0},    {190, 190, -170},
        {-180, 180, -180}, {180, 180, -180},  {719, 359, -1}, {-721, 359, -1},
        {900, 180, 180},   {-900, 180, -180}, {0, 0, 0},      {1e7, 280, -80},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.in);
        float angle360 = static_cast<float>(testCase.in);
        Application_PelkorDecode::P_normalizeAngle360(angle360);
        EXPECT_FLOAT_EQ(angle360, static_cast<float>(testCase.to360));
        double angle180 = testCase.in;
        Application_PelkorDecode::P_normalizeAngle180(angle180);
        EXPECT_DOUBLE_EQ(angle180, testCase.to180);
        float angle180f = static_cast<float>(testCase.in);
        Application_PelkorDecode::P_normalizeAngle180(angle180f);
        EXPECT_FLOAT_EQ(angle180f, static_cast<float>(testCase.to180));
    }
    // The function that returns its result must keep the same half-open range as those that change
    // their argument: -540 plus one turn is -180 and stays there.
    EXPECT_DOUBLE_EQ(P::F_wrapAngle180(190.0), -170.0);
    EXPECT_DOUBLE_EQ(P::F_wrapAngle180(-540.0), -180.0);
    EXPECT_DOUBLE_EQ(P::F_wrapAngle180(180.0), -180.0);
    // Values a subtraction loop would never bring down, and non-finite ones, answer at once.
    EXPECT_DOUBLE_EQ(P::F_wrapAngle180(3.6e20), 0.0);
    EXPECT_TRUE(std::isinf(P::F_wrapAngle180(INFINITY)));
    EXPECT_TRUE(std::isnan(P::F_wrapAngle180(NAN)));
}

} // namespace
