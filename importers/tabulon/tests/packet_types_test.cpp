// The packet type table: look-up, and the definitions each entry declares.
#include "importers/tabulon/tabulon_packet_types.h"
#include "importers/tests/importer_test_support.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace Application_Tabulon;

// The table is searched by name and version together, and the result is an index into
// F_getTabulonPacketTypes. Version 4 of a known name and a known name in lower case are both
// misses.
TEST(TabulonPacketTypes, LookUpIsByExactNameAndVersion)
{
    std::size_t index = 0;
    ASSERT_TRUE(F_findTabulonPacketType("InsNav", 3, index));
    EXPECT_STREQ(F_getTabulonPacketTypes()[index].m_name, "InsNav");
    EXPECT_FALSE(F_findTabulonPacketType("InsNav", 4, index));
    EXPECT_FALSE(F_findTabulonPacketType("insimu", 2, index));
    // Separate from index, so that the positions of the long and the short name of the same
    // version can be compared.
    std::size_t shortName = 0;
    ASSERT_TRUE(F_findTabulonPacketType("InsImu", 2, index));
    ASSERT_TRUE(F_findTabulonPacketType("Imu", 2, shortName));
    EXPECT_LT(index, shortName) << "two entries, the long name first";
}

// What the importer relies on for every entry: a builder that declares its definition in an open
// file, the version it is listed under, a fixed size, and a date as the first field.
TEST(TabulonPacketTypes, EveryEntryDeclaresAFixedSizeDefinitionOfItsVersionThatStartsWithADate)
{
    Importer_Test::CTemporaryFolder folder;
    for (const _S_tabulonPacketType& type : F_getTabulonPacketTypes())
    {
        // A new file for each entry, since a builder gives none when the file already holds its
        // packet id; entries that share an id would otherwise fail each other.
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(folder.F_path("types.qdf"), 1));
        const Storage_Qdf::CQdfPacketDef* def = type.m_builder(file);
        ASSERT_NE(def, nullptr) << type.m_name;
        EXPECT_EQ(def->F_getVersion(), type.m_version) << type.m_name;
        EXPECT_TRUE(def->F_isFixedSize()) << type.m_name;
        ASSERT_GT(def->F_getFieldCount(), 0) << type.m_name;
        // The date must be field 0.
        EXPECT_EQ(def->F_getFieldDef(uint16_t{0})->F_getName(), "date") << type.m_name;
        EXPECT_EQ(def->F_getFieldDef(uint16_t{0})->F_getType(), Storage_Qdf::CQdfFieldDef::typeDate);
        // One file holds one definition per packet id.
        EXPECT_EQ(type.m_builder(file), nullptr) << type.m_name;
        // The next entry creates the file under the same path again, so it is closed first.
        file.F_close();
    }
}

// The layouts are judged by the library's own F_checkDefinition of each packet class, so a
// definition written by the importer is one that the class accepts when the file is read.
TEST(TabulonPacketTypes, OlderVersionsHaveTheLayoutsTheReadersKnow)
{
    Importer_Test::CTemporaryFolder folder;
    // Builds the named entry in a new file and gives the definition to the check. The check is a
    // generic parameter because each call passes the static function of another packet class.
    const auto layoutOf = [&](const char* name, uint32_t version, auto check)
    {
        std::size_t index = 0;
        // The lambda returns a value, and the ASSERT macros can only be used where nothing is
        // returned. After a failed look-up index is still 0 and the first entry is checked, but
        // the test has failed already.
        EXPECT_TRUE(F_findTabulonPacketType(name, version, index)) << name;
        Storage_Qdf::CQdfFile file;
        EXPECT_TRUE(file.F_open(folder.F_path("layout.qdf"), 1));
        // The check runs before the file is closed, as the definition was made in that file.
        const bool matches = check(F_getTabulonPacketTypes()[index].m_builder(file));
        file.F_close();
        return matches;
    };
    using namespace Storage_Qdf_Ins;
    using namespace Storage_Qdf_Common;
    EXPECT_TRUE(layoutOf("CommonUtc", 1, &CQdfUtcPacketV1::F_checkDefinition));
    EXPECT_TRUE(layoutOf("Utc", 2, &CQdfUtcPacketV2::F_checkDefinition));
    EXPECT_TRUE(
        layoutOf("CommonAtmosphericPressure", 1, &CQdfAtmosphericPressurePacketV1::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsImu", 2, &CQdfImuPacketV2::F_checkDefinition));
    EXPECT_TRUE(layoutOf("Dvl", 1, &CQdfDvlPacketV1::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsGps", 2, &CQdfGpsPacketV2::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsDepth", 1, &CQdfDepthPacketV1::F_checkDefinition));
    EXPECT_TRUE(layoutOf("Depth", 2, &CQdfDepthPacketV2::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsUsbl", 1, &CQdfUsblPacketV1::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsLbl", 1, &CQdfLblPacketV1::F_checkDefinition));
    EXPECT_TRUE(layoutOf("EMLog", 1, &CQdfEMLogPacketV1::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsDmi", 2, &CQdfDmiPacketV2::F_checkDefinition));
    EXPECT_TRUE(layoutOf("Dmi", 3, &CQdfDmiPacketV3::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsSynchro", 2, &CQdfSynchroPacketV2::F_checkDefinition));
    // One name with two versions: only the version tells this entry from the next one.
    EXPECT_TRUE(layoutOf("InsNav", 2, &CQdfInsNavPacketV2::F_checkDefinition));
    EXPECT_TRUE(layoutOf("InsNav", 3, &CQdfInsNavPacketV3::F_checkDefinition));
}

// Every definition of the navigation filter's family that the QDF library declares is written by
// this importer with the library's fields: one packet id and version, one definition in the suite.
template <class... TPackets> void P_expectTheLibrarysFields(const std::string& folder)
{
    // The first entry of each packet id and version the importer writes.
    std::map<std::pair<std::uint16_t, std::uint32_t>, std::size_t> entries;
    const auto types = F_getTabulonPacketTypes();
    // Entries are tried in table order and emplace keeps what is already there, so of two names
    // for the same id and version the first one stands for both.
    for (std::size_t entry = 0; entry < types.size(); ++entry)
    {
        // The id is known only from a built definition, hence a file for each entry, in which no
        // other definition can be in the way.
        Storage_Qdf::CQdfFile probe;
        ASSERT_TRUE(probe.F_open(folder + "/probe.qdf", 1));
        if (const Storage_Qdf::CQdfPacketDef* def = types[entry].m_builder(probe))
            entries.emplace(std::make_pair(def->F_getId(), def->F_getVersion()), entry);
    }
    // Called once for each packet class of the pack. A failed ASSERT leaves only the call for that
    // class, so the remaining classes are still compared.
    const auto expectSame = [&]<class TPacket>()
    {
        // Names the packet id and version in each failure below, which otherwise would point to
        // the same lines for every class.
        SCOPED_TRACE("definition " + std::to_string(TPacket::kPacketDefId) + " version " +
                     std::to_string(TPacket::kVersion));
        const auto entry = entries.find({TPacket::kPacketDefId, TPacket::kVersion});
        if (entry == entries.end())
            return; // a version the importer does not write
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(folder + "/compare.qdf", 1));
        const Storage_Qdf::CQdfPacketDef* def = types[entry->second].m_builder(file);
        ASSERT_NE(def, nullptr);
        const auto fields = TPacket::F_getFieldLayouts();
        // Must be an ASSERT: the loop indexes fields by the definition's count, and a longer
        // definition would read past the end of the layouts.
        ASSERT_EQ(def->F_getFieldCount(), fields.size()) << types[entry->second].m_name;
        for (std::uint16_t i = 0; i < def->F_getFieldCount(); ++i)
        {
            const Storage_Qdf::CQdfFieldDef* field = def->F_getFieldDef(i);
            EXPECT_EQ(field->F_getName(), fields[i].name);
            EXPECT_EQ(field->F_getType(), fields[i].type) << fields[i].name;
            EXPECT_EQ(field->F_getCount(), fields[i].count) << fields[i].name;
            EXPECT_EQ(field->F_getNature(), fields[i].nature) << fields[i].name;
            // The layout's description member is the text that the definition returns as its unit.
            EXPECT_EQ(field->F_getUnit(), fields[i].description) << fields[i].name;
        }
    };
    (expectSame.template operator()<TPackets>(), ...);
}

TEST(TabulonPacketTypes, TheNavigationFiltersDefinitionsAreTheQdfLibrarys)
{
    Importer_Test::CTemporaryFolder folder;
    using namespace Storage_Qdf_Vorna;
    // The empty name makes F_path give the folder itself, to which the helper appends its own file
    // names.
    P_expectTheLibrarysFields<
        CQdfVornaNavigationPacketV2, CQdfVornaSpeedPacketV1, CQdfVornaHeavePacketV1,
        CQdfVornaRDAlgoStatusPacketV1, CQdfVornaUserAlgoStatusPacketV1, CQdfVornaRDSensorStatusPacketV1,
        CQdfVornaUserSensorStatusPacketV1, CQdfVornaUserSensorMergeStatusPacketV1,
        CQdfVornaRDSensor3dPosStatusPacketV1, CQdfVornaUserSensor3dPosStatusPacketV1,
        CQdfVornaUserSensor3dPosMergeStatusPacketV1, CQdfVornaRDSensor3dSpdStatusPacketV1,
        CQdfVornaUserSensor3dSpdStatusPacketV1, CQdfVornaUserSensor3dSpdMergeStatusPacketV1,
        CQdfVornaRDZuptStatusPacketV1, CQdfVornaUserZuptStatusPacketV1, CQdfVornaUserZuptMergeStatusPacketV1,
        CQdfVornaSigilOutputPacketV1, CQdfVornaSigilCovOutputPacketV1,
        CQdfVornaSpeedSensorCalibrationPacketV1, CQdfVornaFogAccErrorEstimatesPacketV1>(folder.F_path(""));
}
