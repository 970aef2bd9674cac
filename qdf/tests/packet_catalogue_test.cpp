// The packet catalogue: every class that declares its definition, declared into one file, written
// with known values, read back by another file object.

#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_nmea_packets.h"
#include "qdf/qdf_usbl_packets.h"
#include "qdf/qdf_vorna_packets.h"
#include "qdf/tests/qdf_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace
{

using namespace Storage_Qdf_Common;
using namespace Storage_Qdf_Haldor;
using namespace Storage_Qdf_Ins;
using namespace Storage_Qdf_Nmea;
using namespace Storage_Qdf_Usbl;
using namespace Storage_Qdf_Vorna;

// A class of the catalogue with the payload size its definition must have.
template <class TPacket, std::uint32_t kSize> struct _S_entry
{
    using TPacketClass = TPacket;
    static constexpr std::uint32_t kExpectedSize = kSize;
};

using TCatalogue = std::tuple<
    _S_entry<CQdfUtcPacketV3, 22>, _S_entry<CQdfTidePacketV1, 12>, _S_entry<CQdfSoundVelocityPacketV1, 20>,
    _S_entry<CQdfImuPacketV3, 40>, _S_entry<CQdfDvlPacketV2, 49>, _S_entry<CQdfEMLogPacketV2, 21>,
    _S_entry<CQdfGpsPacketV3, 54>, _S_entry<CQdfDepthPacketV3, 26>, _S_entry<CQdfUsblPacketV2, 51>,
    _S_entry<CQdfLblPacketV2, 47>, _S_entry<CQdfDmiPacketV4, 25>, _S_entry<CQdfSynchroPacketV3, 16>,
    _S_entry<CQdfInsNavPacketV4, 88>, _S_entry<CQdfTemperaturePacketV1, 40>,
    _S_entry<CQdfPlatformOrientationPacketV1, 20>, _S_entry<CQdfSystemTimePacketV1, 33>,
    _S_entry<CQdfKalmanStatePacketV1, 80>, _S_entry<CQdfEarthGravitationalModelPacketV1, 36>,
    _S_entry<CQdfHexapodPacketV1, 40>, _S_entry<CQdfManualSpeedPacketV1, 16>, _S_entry<CQdfVtgPacketV1, 27>,
    _S_entry<CQdfOrvikVehiclePacketV1, 40>, _S_entry<CQdfMagnetometerPacketV1, 30>,
    _S_entry<CQdfGenericAttitudePacketV1, 38>, _S_entry<CQdfLogBookPacketV1, 44>,
    _S_entry<CQdfStatusPacketV1, 13>, _S_entry<CQdfHaldorStartOfRecurrencePacketV1, 12>,
    _S_entry<CQdfHaldorSlamHaldorPositionPacketV1, 45>, _S_entry<CQdfHaldorSlamBeaconPositionPacketV1, 47>,
    _S_entry<CQdfHaldorTravelTimePacketV1, 25>, _S_entry<CQdfHaldorRangePacketV1, 45>,
    _S_entry<CQdfHaldorExternalPositionPacketV1, 38>, _S_entry<CQdfHaldorExternalDepthPacketV1, 18>,
    _S_entry<CQdfHaldorExternalSpeedPacketV1, 34>, _S_entry<CQdfHaldorDistancePacketV1, 27>,
    _S_entry<CQdfUsblNavigationPacketV1, 84>, _S_entry<CQdfUsblDetectionPacketV1, 77>,
    _S_entry<CQdfUsblBeaconPositionPacketV1, 54>, _S_entry<CQdfVornaNavigationPacketV2, 112>,
    _S_entry<CQdfVornaSpeedPacketV1, 56>, _S_entry<CQdfVornaHeavePacketV1, 48>,
    _S_entry<CQdfVornaRDAlgoStatusPacketV1, 16>, _S_entry<CQdfVornaUserAlgoStatusPacketV1, 12>,
    _S_entry<CQdfVornaRDSensorStatusPacketV1, 9>, _S_entry<CQdfVornaUserSensorStatusPacketV1, 9>,
    _S_entry<CQdfVornaUserSensorMergeStatusPacketV1, 9>, _S_entry<CQdfVornaRDSensor3dPosStatusPacketV1, 10>,
    _S_entry<CQdfVornaUserSensor3dPosStatusPacketV1, 10>,
    _S_entry<CQdfVornaUserSensor3dPosMergeStatusPacketV1, 10>,
    _S_entry<CQdfVornaRDSensor3dSpdStatusPacketV1, 11>, _S_entry<CQdfVornaUserSensor3dSpdStatusPacketV1, 11>,
    _S_entry<CQdfVornaUserSensor3dSpdMergeStatusPacketV1, 11>, _S_entry<CQdfVornaRDZuptStatusPacketV1, 14>,
    _S_entry<CQdfVornaUserZuptStatusPacketV1, 10>, _S_entry<CQdfVornaUserZuptMergeStatusPacketV1, 11>,
    _S_entry<CQdfVornaSigilOutputPacketV1, 82>, _S_entry<CQdfVornaSigilCovOutputPacketV1, 154>,
    _S_entry<CQdfVornaSpeedSensorCalibrationPacketV1, 33>,
    _S_entry<CQdfVornaFogAccErrorEstimatesPacketV1, 104>, _S_entry<CQdfNmeaPKSELPacketV1, 54>,
    _S_entry<CQdfNmeaGPRMCPacketV1, 38>, _S_entry<CQdfNmeaPKEON_ECHO_ATTPacketV1, 36>,
    _S_entry<CQdfNmeaPKEON_ECHO_POSPacketV1, 40>, _S_entry<CQdfNmeaPKEON_ECHO_SPDPacketV1, 20>,
    _S_entry<CQdfNmeaPTSAGPacketV1, 40>, _S_entry<CQdfNmeaPKEON_PPC_DETECPacketV1, 118>,
    _S_entry<CQdfNmeaPKEON_DBG_PTLBLPacketV1, 40>>;

// A distinct value per (class, field) of the field's value type; texts fill their whole width.
template <class TValue> TValue F_sample(int seed, std::int32_t count)
{
    if constexpr (std::is_same_v<TValue, std::string>)
    {
        std::string text;
        for (std::int32_t i = 0; i < count; ++i)
            text += static_cast<char>('A' + (seed + i) % 26);
        return text;
    }
    else if constexpr (std::is_same_v<TValue, Tools_DateTime::CDateTime>)
        return Tools_DateTime::CDateTime(0x01D9000000000000ull + static_cast<std::uint64_t>(seed) * 12345);
    else if constexpr (std::is_floating_point_v<TValue>)
        return static_cast<TValue>(seed) * static_cast<TValue>(-1.125) + static_cast<TValue>(0.0625);
    else if constexpr (std::is_signed_v<TValue>)
        return static_cast<TValue>(-seed);
    else
        return static_cast<TValue>(0x9A7B3C00u + static_cast<std::uint32_t>(seed) * 7u);
}

int F_seed(int classIndex, std::size_t fieldIndex)
{
    return classIndex * 64 + static_cast<int>(fieldIndex) + 1;
}

template <class TPacket, std::size_t kIndex> void P_fillField(TPacket& packet, int classIndex)
{
    using TValue = typename TPacket::template TValue<kIndex>;
    EXPECT_TRUE(packet.template F_setValue<kIndex>(
        F_sample<TValue>(F_seed(classIndex, kIndex), TPacket::kFields[kIndex].count)))
        << TPacket::kFields[kIndex].name;
}

template <class TPacket, std::size_t... kIndexes>
void P_fill(TPacket& packet, int classIndex, std::index_sequence<kIndexes...>)
{
    (P_fillField<TPacket, kIndexes>(packet, classIndex), ...);
}

template <class TPacket, std::size_t kIndex> void P_expectField(const TPacket& packet, int classIndex)
{
    using TValue = typename TPacket::template TValue<kIndex>;
    TValue value{};
    ASSERT_TRUE(packet.template F_getValue<kIndex>(value)) << TPacket::kFields[kIndex].name;
    EXPECT_TRUE(value == F_sample<TValue>(F_seed(classIndex, kIndex), TPacket::kFields[kIndex].count))
        << TPacket::kFields[kIndex].name;
}

template <class TPacket, std::size_t... kIndexes>
void P_expectValues(const TPacket& packet, int classIndex, std::index_sequence<kIndexes...>)
{
    (P_expectField<TPacket, kIndexes>(packet, classIndex), ...);
}

// The definition read back is the table: names, descriptions, natures, types and counts.
template <class TPacket> void P_expectDefinition(const Storage_Qdf::CQdfPacketDef& packetDef)
{
    ASSERT_EQ(packetDef.F_getFieldCount(), TPacket::F_getLayoutFieldCount());
    for (std::uint16_t i = 0; i < packetDef.F_getFieldCount(); ++i)
    {
        const Storage_Qdf::CQdfFieldDef* field = packetDef.F_getFieldDef(i);
        const Storage_Qdf::_S_qdfFieldLayout& layout = TPacket::kFields[i];
        EXPECT_EQ(field->F_getName(), layout.name);
        EXPECT_EQ(field->F_getUnit(), layout.description);
        EXPECT_EQ(field->F_getType(), layout.type);
        EXPECT_EQ(field->F_getCount(), layout.count);
        EXPECT_EQ(field->F_getNature(), layout.nature) << layout.name;
    }
}

std::string F_traceOf(std::uint16_t id, std::uint32_t version)
{
    return "definition " + std::to_string(id) + " version " + std::to_string(version);
}

template <class TEntry> void P_declareAndWrite(Storage_Qdf::CQdfFile& file, int classIndex)
{
    using TPacket = typename TEntry::TPacketClass;
    SCOPED_TRACE(F_traceOf(TPacket::kPacketDefId, TPacket::kVersion));
    Storage_Qdf::CQdfPacketDef* packetDef = TPacket::F_createPacketDef(file);
    ASSERT_NE(packetDef, nullptr);
    EXPECT_EQ(packetDef->F_getId(), TPacket::kPacketDefId);
    EXPECT_EQ(packetDef->F_getVersion(), TPacket::kVersion);
    EXPECT_TRUE(TPacket::F_checkDefinition(packetDef));
    EXPECT_TRUE(packetDef->F_isFixedSize());
    EXPECT_EQ(packetDef->F_getTotalSize(), TEntry::kExpectedSize);
    EXPECT_EQ(TPacket::F_getPayloadSize(), TEntry::kExpectedSize);
    ASSERT_NE(file.F_addChannel(static_cast<std::uint16_t>(classIndex + 1), "C" + std::to_string(classIndex),
                                "channel of " + F_traceOf(TPacket::kPacketDefId, TPacket::kVersion),
                                TPacket::kPacketDefId),
              nullptr);
}

template <class TEntry> void P_writePacket(Storage_Qdf::CQdfFile& file, int classIndex)
{
    using TPacket = typename TEntry::TPacketClass;
    SCOPED_TRACE(F_traceOf(TPacket::kPacketDefId, TPacket::kVersion));
    TPacket packet(*file.F_getPacketDef(TPacket::kPacketDefId));
    P_fill(packet, classIndex, std::make_index_sequence<TPacket::F_getLayoutFieldCount()>());
    EXPECT_TRUE(file.F_getChannel(static_cast<std::uint16_t>(classIndex + 1))->F_writePacket(packet));
}

template <class TEntry> void P_readBack(Storage_Qdf::CQdfFile& file, int classIndex)
{
    using TPacket = typename TEntry::TPacketClass;
    SCOPED_TRACE(F_traceOf(TPacket::kPacketDefId, TPacket::kVersion));
    Storage_Qdf::CQdfChannel* channel = file.F_getChannel(static_cast<std::uint16_t>(classIndex + 1));
    ASSERT_NE(channel, nullptr);
    const Storage_Qdf::CQdfPacketDef& packetDef = channel->F_getPacketDef();
    EXPECT_EQ(packetDef.F_getId(), TPacket::kPacketDefId);
    EXPECT_EQ(packetDef.F_getVersion(), TPacket::kVersion);
    EXPECT_TRUE(TPacket::F_checkDefinition(&packetDef));
    P_expectDefinition<TPacket>(packetDef);
    TPacket packet(packetDef);
    Storage_Qdf::CQdfFixedSizePacketChannel reader(*channel);
    ASSERT_TRUE(reader.F_readNextPacket(packet));
    P_expectValues(packet, classIndex, std::make_index_sequence<TPacket::F_getLayoutFieldCount()>());
}

template <std::size_t... kIndexes> void P_forEachClass(std::index_sequence<kIndexes...>, auto step)
{
    (step.template operator()<std::tuple_element_t<kIndexes, TCatalogue>>(static_cast<int>(kIndexes)), ...);
}

void P_forEachClass(auto step)
{
    P_forEachClass(std::make_index_sequence<std::tuple_size_v<TCatalogue>>(), step);
}

TEST(PacketCatalogue, EveryClassDeclaresChecksWritesAndReadsBackItsLayout)
{
    QdfTest::CTempDir folder;
    const std::string path = folder.F_file("catalogue.qdf");
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        P_forEachClass([&file]<class TEntry>(int index) { P_declareAndWrite<TEntry>(file, index); });
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("test", "1.0", "catalogue.qdf");
        ASSERT_TRUE(file.F_writeHeader(header));
        P_forEachClass([&file]<class TEntry>(int index) { P_writePacket<TEntry>(file, index); });
        ASSERT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    ASSERT_EQ(file.F_getPacketDefs().size(), std::tuple_size_v<TCatalogue>);
    P_forEachClass([&file]<class TEntry>(int index) { P_readBack<TEntry>(file, index); });
}

TEST(PacketCatalogue, DescriptionOfSixtyFourCharactersIsStoredWithoutNulAndReadBackWhole)
{
    const std::string description = "Standard deviation on speed in the north direction, meter/second";
    ASSERT_EQ(description.size(), 64u);
    std::uint16_t index = 0;
    QdfTest::CTempDir folder;
    const std::string path = folder.F_file("speed.qdf");
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        Storage_Qdf::CQdfPacketDef* packetDef = CQdfHaldorExternalSpeedPacketV1::F_createPacketDef(file);
        ASSERT_NE(packetDef, nullptr);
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
    const std::size_t record = 123 + 84 + 8 + 100 * static_cast<std::size_t>(index);
    ASSERT_GE(bytes.size(), record + 100);
    EXPECT_EQ(std::string(bytes.begin() + record + 35, bytes.begin() + record + 99), description);
    EXPECT_EQ(bytes[record + 99], Storage_Qdf::natureLinearSpeed);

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
    Storage_Qdf::CQdfFile file;
    ASSERT_NE(CQdfGpsPacketV3::F_createPacketDef(file), nullptr);
    EXPECT_EQ(CQdfGpsPacketV3::F_createPacketDef(file), nullptr);
    EXPECT_EQ(file.F_getPacketDefs().size(), 1u);
    EXPECT_EQ(file.F_getPacketDefs()[0]->F_getFieldCount(), 12);
}

} // namespace
