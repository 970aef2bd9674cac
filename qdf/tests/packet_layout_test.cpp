// Definition checks of the packet classes, their fixed-offset accessors and the filter's status names.

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_usbl_packets.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Storage_Qdf_Common;
using namespace Storage_Qdf_Ins;
using Storage_Qdf::_S_qdfFieldLayout;
using Storage_Qdf::CQdfFieldDef;
using Storage_Qdf::CQdfPacketDef;

using TFields = std::vector<_S_qdfFieldLayout>;

// Copies the class's table into a vector, so that a test can change, drop or add fields without
// touching the class.
template <class TPacket> TFields F_fieldsOf()
{
    const auto layout = TPacket::F_getFieldLayouts();
    return TFields(layout.begin(), layout.end());
}

// A definition as another tool might write it: its own id, field names and descriptions.
std::unique_ptr<CQdfPacketDef> F_definition(const TFields& fields, std::uint16_t id = 200)
{
    // Only types and counts come from the layout; names become f0, f1 and so on, and the nature is
    // 0. A check that accepts such a definition therefore cannot depend on names, descriptions or
    // natures.
    auto packetDef = std::make_unique<CQdfPacketDef>(id, 1);
    for (std::size_t i = 0; i < fields.size(); ++i)
        packetDef->F_addField("f" + std::to_string(i), "field", fields[i].count, fields[i].type, 0);
    return packetDef;
}

// Carries the class's own id instead of the default 200, but still the made-up field names and
// version 1.
template <class TPacket> std::unique_ptr<CQdfPacketDef> F_definitionOf()
{
    return F_definition(F_fieldsOf<TPacket>(), TPacket::kPacketDefId);
}

// Holds what the loops need of a class without its type, so classes of different types fit in one
// vector.
struct _S_layoutCase
{
    std::string name;
    // The class's static F_checkDefinition, called with a definition built from fields or from a
    // changed copy of them.
    bool (*check)(const CQdfPacketDef*);
    TFields fields;
    // Computed by the class from its table, whereas expectedSize is the number typed in the test;
    // comparing the two catches a table changed by mistake.
    std::uint32_t payloadSize;
    std::uint32_t expectedSize;
};

// A class's check and layout, named by its definition id and version.
template <class TPacket> _S_layoutCase F_case(std::uint32_t expectedSize)
{
    return {"definition " + std::to_string(TPacket::kPacketDefId) + " version " +
                std::to_string(TPacket::kVersion),
            &TPacket::F_checkDefinition, F_fieldsOf<TPacket>(), TPacket::F_getPayloadSize(), expectedSize};
}

// The layouts known by their types only: each accepts a definition of its layout, whatever its id.
TEST(PacketLayout, TypeOnlyLayoutsHaveTheirSizesAndAcceptTheirOwnLayout)
{
    // Versions of one kind may share a size, as both depth layouts do with 21 bytes, or differ, as
    // the UTC ones do with 23 and 31.
    const std::vector<_S_layoutCase> cases = {
        F_case<CQdfImuPacketV2>(40),     F_case<CQdfDvlPacketV1>(49),
        F_case<CQdfEMLogPacketV1>(21),   F_case<CQdfGpsPacketV2>(55),
        F_case<CQdfDepthPacketV1>(21),   F_case<CQdfDepthPacketV2>(21),
        F_case<CQdfUsblPacketV1>(53),    F_case<CQdfLblPacketV1>(43),
        F_case<CQdfUtcPacketV1>(23),     F_case<CQdfUtcPacketV2>(31),
        F_case<CQdfDmiPacketV2>(29),     F_case<CQdfDmiPacketV3>(29),
        F_case<CQdfSynchroPacketV2>(17), F_case<CQdfInsNavPacketV2>(64),
        F_case<CQdfInsNavPacketV3>(76),  F_case<CQdfAtmosphericPressurePacketV1>(12),
    };
    for (const _S_layoutCase& layoutCase : cases)
    {
        SCOPED_TRACE(layoutCase.name);
        EXPECT_EQ(layoutCase.payloadSize, layoutCase.expectedSize);
        // Takes the default id 200 for every class, so an accepting check cannot be relying on the
        // id.
        const auto packetDef = F_definition(layoutCase.fields);
        EXPECT_EQ(packetDef->F_getTotalSize(), layoutCase.expectedSize);
        EXPECT_TRUE(layoutCase.check(packetDef.get()));
        // A null definition is refused rather than dereferenced, so callers may pass on a failed
        // lookup.
        EXPECT_FALSE(layoutCase.check(nullptr));
    }
}

// The definitions built here all say version 1, whichever class they come from, so acceptance
// rests on the fields and not on the version number.
TEST(PacketLayout, OlderVersionsAcceptTheLayoutsTheyShare)
{
    EXPECT_TRUE(CQdfDvlPacketV1::F_checkDefinition(F_definitionOf<CQdfDvlPacketV2>().get()));
    EXPECT_TRUE(CQdfEMLogPacketV1::F_checkDefinition(F_definitionOf<CQdfEMLogPacketV2>().get()));
    EXPECT_TRUE(CQdfDepthPacketV2::F_checkDefinition(F_definitionOf<CQdfDepthPacketV1>().get()));
    EXPECT_TRUE(CQdfDmiPacketV3::F_checkDefinition(F_definitionOf<CQdfDmiPacketV2>().get()));
    // Same field count, other types.
    EXPECT_FALSE(CQdfImuPacketV2::F_checkDefinition(F_definitionOf<CQdfImuPacketV3>().get()));
    // Both IMU layouts take 40 bytes, so comparing sizes would not separate them; the field types
    // do, in both directions.
    EXPECT_FALSE(CQdfImuPacketV3::F_checkDefinition(F_definitionOf<CQdfImuPacketV2>().get()));
    EXPECT_FALSE(CQdfDepthPacketV3::F_checkDefinition(F_definitionOf<CQdfDepthPacketV1>().get()));
}

// One change to an accepted layout makes the check refuse it.
TEST(PacketLayout, DefinitionWithOneFieldChangedMissingOrAddedIsRefused)
{
    // A named change applied in place to a copy of a class's fields; the name goes into the
    // failure trace.
    struct _S_mutation
    {
        const char* name;
        std::function<void(TFields&)> apply;
    };
    // Every change here must really alter every class listed below, because a layout left as it
    // was would be accepted and fail the test.
    const std::vector<_S_mutation> mutations = {
        {"first field not a date", [](TFields& f) { f[0].type = CQdfFieldDef::typeDouble; }},
        {"a float field as int",
         [](TFields& f)
         {
             // Changes the first float and stops, so one field differs. A class without a float
             // would come out unchanged and so cannot join the list below.
             for (auto& field : f)
                 if (field.type == CQdfFieldDef::typeFloat)
                 {
                     field.type = CQdfFieldDef::typeInt;
                     break;
                 }
         }},
        {"last field of another type",
         [](TFields& f)
         {
             // A word becomes a short and anything else becomes a word, so the type changes
             // whatever the class ends with. Always choosing word would leave a layout that
             // already ends in one untouched.
             f.back().type =
                 f.back().type == CQdfFieldDef::typeWord ? CQdfFieldDef::typeShort : CQdfFieldDef::typeWord;
         }},
        {"second field missing", [](TFields& f) { f.erase(f.begin() + 1); }},
        {"last field missing", [](TFields& f) { f.pop_back(); }},
        {"a field more", [](TFields& f) { f.push_back(f.back()); }},
        {"last field of count 2", [](TFields& f) { f.back().count = 2; }},
    };
    const std::vector<_S_layoutCase> classes = {
        F_case<CQdfImuPacketV3>(40),
        F_case<CQdfGpsPacketV3>(54),
        F_case<CQdfUtcPacketV3>(22),
        F_case<Storage_Qdf_Haldor::CQdfHaldorRangePacketV1>(45),
        F_case<Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1>(54),
        F_case<CQdfInsNavPacketV2>(64),
        F_case<Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2>(112),
    };
    for (const _S_layoutCase& layoutClass : classes)
    {
        SCOPED_TRACE(layoutClass.name);
        // The unchanged layout has to pass first, otherwise a check that refuses everything would
        // satisfy all the expectations below.
        ASSERT_TRUE(layoutClass.check(F_definition(layoutClass.fields).get()));
        for (const _S_mutation& mutation : mutations)
        {
            SCOPED_TRACE(mutation.name);
            // A fresh copy for each mutation keeps the changes from adding up, so each refusal has
            // a single cause.
            TFields fields = layoutClass.fields;
            mutation.apply(fields);
            EXPECT_FALSE(layoutClass.check(F_definition(fields).get()));
        }
    }
}

TEST(PacketLayout, TextFieldIsCheckedWithItsCount)
{
    TFields fields = F_fieldsOf<CQdfLogBookPacketV1>();
    ASSERT_TRUE(CQdfLogBookPacketV1::F_checkDefinition(F_definition(fields).get()));
    // A text's type stays the same when its width changes, so these two refusals can come only
    // from the count.
    fields[2].count = 1;
    EXPECT_FALSE(CQdfLogBookPacketV1::F_checkDefinition(F_definition(fields).get()));
    // One character short of the real width of 32, to show that a near miss is refused as well.
    fields[2].count = 31;
    EXPECT_FALSE(CQdfLogBookPacketV1::F_checkDefinition(F_definition(fields).get()));
}

// A packet whose bytes are 0xEE everywhere, on a definition of the class's layout or of another.
template <class TPacket> struct _S_filledPacket
{
    // Builds the definition first and the packet over it. The 0xEE fill makes untouched bytes
    // recognisable: a zero found later was written, and a field read from the wrong place does not
    // pass for a plausible 0.
    explicit _S_filledPacket(const TFields& fields) : packetDef(F_definition(fields)), packet(*packetDef)
    {
        // A definition of variable size gives a packet without a buffer, and memset must not be
        // handed a null pointer.
        if (packet.F_getData())
            std::memset(packet.F_getData(), 0xEE, packet.F_getSize());
    }
    // Delegates with the class's own layout, the case in which the accessors are expected to work.
    explicit _S_filledPacket() : _S_filledPacket(F_fieldsOf<TPacket>()) {}
    // Null when the definition has a variable size, so only tests of fixed layouts may index into
    // it.
    std::uint8_t* bytes() { return packet.F_getData(); }

    // Must stay declared before packet: members are initialised in declaration order and the
    // packet is built from *packetDef. Destruction runs the other way, so the definition also
    // outlives the packet.
    std::unique_ptr<CQdfPacketDef> packetDef;
    TPacket packet;
};

// Values are put at offsets written out by hand and read through the accessors, so a wrong offset
// in a class cannot cancel itself out as it could in a round trip.
TEST(PacketLayout, UtcAccessorsReadTheirOffsetsOnlyInAPacketOfTheirSize)
{
    _S_filledPacket<CQdfUtcPacketV3> v3;
    Storage_Qdf::P_putLe64(v3.bytes(), 0x01D9123456789ABCull);
    // The date takes bytes 0 to 7 and the year starts at 12; the four bytes between them keep
    // their 0xEE, as no accessor tried here reads them.
    Storage_Qdf::P_putLe16(v3.bytes() + 12, 2024);
    v3.bytes()[14] = 2;
    v3.bytes()[15] = 29;
    v3.bytes()[16] = 23;
    v3.bytes()[17] = 59;
    // The last field: 18 plus the 4 bytes of a float gives the 22 bytes of version 3.
    Storage_Qdf::P_putLeFloat(v3.bytes() + 18, 59.5f);
    std::uint16_t year = 0;
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
    float second = 0;
    Tools_DateTime::CDateTime date;
    ASSERT_TRUE(v3.packet.F_getUtcYear(year));
    ASSERT_TRUE(v3.packet.F_getUtcMonth(month) && v3.packet.F_getUtcDay(day) &&
                v3.packet.F_getUtcHour(hour) && v3.packet.F_getUtcMinute(minute) &&
                v3.packet.F_getUtcSecond(second));
    ASSERT_TRUE(v3.packet.F_getDate(date));
    EXPECT_EQ(year, 2024);
    EXPECT_EQ((std::vector<int>{month, day, hour, minute}), (std::vector<int>{2, 29, 23, 59}));
    EXPECT_EQ(second, 59.5f);
    EXPECT_EQ(date.F_getTicks(), 0x01D9123456789ABCull);
    EXPECT_TRUE(date.F_isValid());

    _S_filledPacket<CQdfUtcPacketV1> v1;
    // Year, minute and second lie one byte further than in version 3, the second ending at 19 + 4
    // = 23, the size of version 1.
    Storage_Qdf::P_putLe16(v1.bytes() + 13, 1999);
    v1.bytes()[18] = 7;
    Storage_Qdf::P_putLeFloat(v1.bytes() + 19, 1.25f);
    ASSERT_TRUE(v1.packet.F_getUtcYear(year) && v1.packet.F_getUtcMinute(minute) &&
                v1.packet.F_getUtcSecond(second));
    EXPECT_EQ(year, 1999);
    EXPECT_EQ(minute, 7);
    EXPECT_EQ(second, 1.25f);

    // A version-3 packet built on the 31-byte layout of version 2: nothing is read.
    _S_filledPacket<CQdfUtcPacketV3> wrongSize(F_fieldsOf<CQdfUtcPacketV2>());
    // A value no earlier step left behind, so the check below shows that a failed accessor leaves
    // its argument alone.
    year = 7;
    EXPECT_FALSE(wrongSize.packet.F_getUtcYear(year));
    EXPECT_FALSE(wrongSize.packet.F_getDate(date));
    EXPECT_EQ(year, 7);
}

TEST(PacketLayout, UsblAccessorsReadTheBeaconPositionAtTheOffsetsOfTheirVersion)
{
    // Version 1 has the position two bytes later than version 2, at 17, 25 and 33 against 15, 23
    // and 31, which matches their sizes of 53 and 51. Equal values in both packets show that each
    // class uses its own offsets.
    _S_filledPacket<CQdfUsblPacketV1> v1;
    Storage_Qdf::P_putLeDouble(v1.bytes() + 17, 43.25);
    Storage_Qdf::P_putLeDouble(v1.bytes() + 25, -5.5);
    Storage_Qdf::P_putLeFloat(v1.bytes() + 33, 120.5f);
    _S_filledPacket<CQdfUsblPacketV2> v2;
    Storage_Qdf::P_putLeDouble(v2.bytes() + 15, 43.25);
    Storage_Qdf::P_putLeDouble(v2.bytes() + 23, -5.5);
    Storage_Qdf::P_putLeFloat(v2.bytes() + 31, 120.5f);
    double latitude = 0, longitude = 0;
    float depth = 0;
    ASSERT_TRUE(v1.packet.F_getLatitude(latitude) && v1.packet.F_getLongitude(longitude) &&
                v1.packet.F_getDepth(depth));
    EXPECT_EQ(latitude, 43.25);
    EXPECT_EQ(longitude, -5.5);
    EXPECT_EQ(depth, 120.5f);
    // Cleared because both packets hold the same numbers; otherwise values left from version 1
    // would satisfy the checks on version 2.
    latitude = longitude = depth = 0;
    ASSERT_TRUE(v2.packet.F_getLatitude(latitude) && v2.packet.F_getLongitude(longitude) &&
                v2.packet.F_getDepth(depth));
    EXPECT_EQ(latitude, 43.25);
    EXPECT_EQ(longitude, -5.5);
    EXPECT_EQ(depth, 120.5f);
    // The same names reach the fields of version 2 by name.
    EXPECT_TRUE(v2.packet.F_get<"latitude">(latitude));
    EXPECT_EQ(latitude, 43.25);

    // Here the version 2 offset of 15 would fall two bytes before the real latitude, so the
    // accessor has to refuse by size instead of returning a wrong number.
    _S_filledPacket<CQdfUsblPacketV2> wrongSize(F_fieldsOf<CQdfUsblPacketV1>());
    EXPECT_FALSE(wrongSize.packet.F_getLatitude(latitude));
}

TEST(PacketLayout, CalibrationSettersWriteTheirBytesOnly)
{
    using Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1;
    _S_filledPacket<CQdfVornaSpeedSensorCalibrationPacketV1> calibration;
    ASSERT_EQ(calibration.packet.F_getSize(), 33u);
    ASSERT_TRUE(calibration.packet.F_setStatus(0x2A));
    // Looks at all 33 bytes, so a status written too wide or at another place shows up as a
    // changed neighbour.
    for (std::uint32_t i = 0; i < 33; ++i)
        EXPECT_EQ(calibration.bytes()[i], i == 8 ? 0x2A : 0xEE) << "byte " << i;
    ASSERT_TRUE(calibration.packet.F_setDate(Tools_DateTime::CDateTimeSpan(0x0102030405060708)));
    // Stored with the low byte first, so byte 0 holds 0x08 and byte 7 holds 0x01.
    EXPECT_EQ(Storage_Qdf::F_getLe64(calibration.bytes()), 0x0102030405060708ull);
    // The date ends at byte 7, right before the status; a ninth byte written would have destroyed
    // it.
    EXPECT_EQ(calibration.bytes()[8], 0x2A);

    // On a definition of another size the setters write nothing.
    TFields longer = F_fieldsOf<CQdfVornaSpeedSensorCalibrationPacketV1>();
    // Repeating the last field keeps all earlier offsets valid and changes only the size, which is
    // enough for the setters to refuse.
    longer.push_back(longer.back());
    _S_filledPacket<CQdfVornaSpeedSensorCalibrationPacketV1> other(longer);
    EXPECT_FALSE(other.packet.F_setStatus(1));
    EXPECT_FALSE(other.packet.F_setDate(Tools_DateTime::CDateTime(5)));
    // Stops at the first wrong byte, since one stray write could otherwise report every byte after
    // it.
    for (std::uint32_t i = 0; i < other.packet.F_getSize(); ++i)
        ASSERT_EQ(other.bytes()[i], 0xEE) << "byte " << i;
}

TEST(PacketLayout, HeaveAndPressureAccessorsNeedTheirPacketSize)
{
    using Storage_Qdf_Vorna::CQdfVornaHeavePacketV1;
    _S_filledPacket<CQdfVornaHeavePacketV1> heave;
    Storage_Qdf::P_putLe64(heave.bytes(), 77);
    Tools_DateTime::CDateTimeSpan ticks;
    ASSERT_TRUE(heave.packet.F_getDate(ticks));
    EXPECT_EQ(ticks.F_getTicks(), 77);
    // Only the last field is dropped, so the date is still present at offset 0; the accessor
    // refuses because the packet no longer has its 48 bytes.
    TFields shorter = F_fieldsOf<CQdfVornaHeavePacketV1>();
    shorter.pop_back();
    _S_filledPacket<CQdfVornaHeavePacketV1> shortHeave(shorter);
    EXPECT_FALSE(shortHeave.packet.F_getDate(ticks));

    _S_filledPacket<CQdfAtmosphericPressurePacketV1> pressure;
    // The pressure follows the 8-byte date and ends at 12, the size of the packet.
    Storage_Qdf::P_putLeFloat(pressure.bytes() + 8, 101325.0f);
    float value = 0;
    ASSERT_TRUE(pressure.packet.F_getPressure(value));
    EXPECT_EQ(value, 101325.0f);

    // A definition of variable size gives a packet without bytes: every accessor fails.
    TFields variable = F_fieldsOf<CQdfAtmosphericPressurePacketV1>();
    // A count of -1 marks the field as variable in length, so the definition has no fixed size to
    // allocate.
    variable.back().count = -1;
    _S_filledPacket<CQdfAtmosphericPressurePacketV1> none(variable);
    // Confirms the premise: the two failures that follow come from a packet with no buffer, not
    // from a buffer of the wrong size.
    EXPECT_EQ(none.bytes(), nullptr);
    EXPECT_FALSE(none.packet.F_getPressure(value));
    EXPECT_FALSE(none.packet.F_setDate(Tools_DateTime::CDateTime(5)));
}

TEST(PacketLayout, TextFieldsArePaddedWithNulOrCutToTheirWidth)
{
    _S_filledPacket<CQdfLogBookPacketV1> logBook;
    ASSERT_TRUE(logBook.packet.F_set<"CustomText">(std::string("engine start")));
    // The text starts at 12 and "engine start" has 12 characters, so its last one lies at 23 and
    // the padding runs from 24 to 43. As the buffer held 0xEE, zeros there prove that the setter
    // wrote them.
    EXPECT_EQ(logBook.bytes()[12 + 11], 't');
    for (std::uint32_t i = 12 + 12; i < 44; ++i)
        EXPECT_EQ(logBook.bytes()[i], 0) << "byte " << i;
    std::string text;
    ASSERT_TRUE(logBook.packet.F_get<"CustomText">(text));
    // The padding is not part of the text handed back: reading ends at the first NUL.
    EXPECT_EQ(text, "engine start");

    // Exactly the width of the field. Two more characters are passed to the setter, which still
    // succeeds and drops them, and the text comes back whole although no NUL follows it.
    const std::string full(32, 'x');
    ASSERT_TRUE(logBook.packet.F_set<"CustomText">(full + "yz"));
    ASSERT_TRUE(logBook.packet.F_get<"CustomText">(text));
    EXPECT_EQ(text, full);
}

TEST(PacketLayout, FieldOffsetsFollowTheTypes)
{
    using Storage_Qdf_Haldor::CQdfHaldorRangePacketV1;
    using Storage_Qdf_Usbl::CQdfUsblDetectionPacketV1;
    // The offset is the sum of the sizes of the fields before, so this fails if one of them
    // changes type or moves.
    EXPECT_EQ(CQdfHaldorRangePacketV1::F_getLayoutOffset(CQdfHaldorRangePacketV1::F_getLayoutIndex("range")),
              32u);
    // In a payload of 45 bytes, an offset of 44 makes the status the final single byte.
    EXPECT_EQ(CQdfHaldorRangePacketV1::F_getLayoutOffset(CQdfHaldorRangePacketV1::F_getLayoutIndex("status")),
              44u);
    // Not a multiple of 8 for a date: fields are packed without alignment gaps, so a plain struct
    // could not be laid over these bytes.
    EXPECT_EQ(CQdfUsblDetectionPacketV1::F_getLayoutOffset(
                  CQdfUsblDetectionPacketV1::F_getLayoutIndex("interrogationDate")),
              10u);
    const auto packetDef = F_definitionOf<CQdfUtcPacketV3>();
    // The same rule applied by the definition at run time. Differences between neighbours give the
    // sizes: 8 for the date, then 4, 2, four single bytes, and the final float from 18.
    EXPECT_EQ(packetDef->F_getFieldOffsets(), (std::vector<std::uint32_t>{0, 8, 12, 14, 15, 16, 17, 18}));
}

TEST(PacketLayout, StatusNamesOfTheFilterLibrary)
{
    // Besides the four known codes, the list tries the first value after them, a larger one and a
    // negative one, all of which must get the fallback name rather than index past a table.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "ok"},
        {1, "error"},
        {2, "bad parameter"},
        {3, "bad initialization"},
        {7, "unknown status"},
        {-1, "unknown status"},
        {4, "unknown status"},
    };
    for (const auto& [status, name] : cases)
        EXPECT_EQ(Storage_Qdf_Vorna::F_statusName(status), name) << status;
}

} // namespace
