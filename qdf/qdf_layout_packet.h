#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_packet_def.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Storage_Qdf
{

class CQdfFile;

// Nature codes of field definitions: what physical quantity a field holds (the names of
// CQdfFieldDef::F_getNatureName).
enum E_qdfNature : std::uint8_t
{
    natureUnknown = 0,
    natureLatitude = 1,
    natureLongitude = 2,
    naturePositionSd = 3,
    naturePositionCv = 4,
    natureLinearSpeed = 5,
    natureLinearSpeedSd = 6,
    natureLinearAcceleration = 7,
    natureLinearAccelerationSd = 8,
    natureAngularSpeed = 9,
    natureAngularSpeedSd = 10,
    natureTemperature = 11,
    natureSoundVelocity = 12,
    natureAltitude = 13,
    natureImmersion = 14,
    natureAltitudeSd = 15,
    natureAttitude = 16,
    natureAttitudeSd = 17,
    natureDistance = 18,
    natureDistanceSd = 19,
    natureTimeLength = 20,
    natureScaleFactor = 21,
    natureEnum = 22,
    natureTimeDrift = 23,
    natureRawFogMeasurement = 24,
    natureRawAccMeasurement = 25,
    natureTravelTime = 26,
    natureTravelTimeSd = 27,
    naturePhase = 28,
    natureSignalToNoiseRatio = 29,
    natureRange = 30,
    natureRangeSd = 31,
    naturePressure = 32,
    natureFogMeasurement = 33,
    natureAccMeasurement = 34,
    natureConductivity = 35,
    natureNorthing = 36,
    natureEasting = 37,
    natureMagnetometry = 38,
    natureString = 39,
};

// One field of a packet class's layout, as the class declares it in a file and checks it in a
// definition read from a file. A layout known only by its types (older versions of a data kind)
// has no name and no description; such a class checks definitions but declares none.
// Descriptions are 8-bit text of the files' code page (Windows-1252: "\xB2" is the superscript two).
struct _S_qdfFieldLayout
{
    const char* name;
    std::uint8_t type;
    std::int32_t count;
    std::uint8_t nature;
    const char* description;
};

// True when packetDef is given and has exactly these fields, each with the layout's type code and
// element count, in this order. Names, natures, descriptions, id and version are not compared.
bool F_hasFieldLayout(const CQdfPacketDef* packetDef, std::span<const _S_qdfFieldLayout> fields);

// Adds the definition (id, version) with these fields, in order, to a file being created; none
// when the file refuses the definition (the id exists, or the definition limit is reached).
CQdfPacketDef* F_addLayoutPacketDef(CQdfFile& file, std::uint16_t id, std::uint32_t version,
                                    std::span<const _S_qdfFieldLayout> fields);

// A string literal as a template argument: a field name (packet.F_get<"latitude">(value)) or a
// layout in type letters (F_typeLayout<"D F B 9F">()).
template <std::size_t N> struct _S_qdfLiteral
{
    char text[N];
    constexpr _S_qdfLiteral(const char (&value)[N]) { std::copy_n(value, N, text); }
    constexpr std::string_view F_getView() const { return {text, N - 1}; }
};

namespace QdfLayoutDetail
{

constexpr std::uint32_t F_getElementSize(std::uint8_t type)
{
    switch (type)
    {
    case CQdfFieldDef::typeByte:
    case CQdfFieldDef::typeChar:
        return 1;
    case CQdfFieldDef::typeWord:
    case CQdfFieldDef::typeShort:
        return 2;
    case CQdfFieldDef::typeDword:
    case CQdfFieldDef::typeInt:
    case CQdfFieldDef::typeFloat:
        return 4;
    case CQdfFieldDef::typeDouble:
    case CQdfFieldDef::typeDate:
        return 8;
    default:
        return 0;
    }
}

// D "date", B "byte", W "word", U "dword", I "int", F "float", R "double".
constexpr std::uint8_t F_getTypeOfLetter(char letter)
{
    switch (letter)
    {
    case 'D':
        return CQdfFieldDef::typeDate;
    case 'B':
        return CQdfFieldDef::typeByte;
    case 'W':
        return CQdfFieldDef::typeWord;
    case 'U':
        return CQdfFieldDef::typeDword;
    case 'I':
        return CQdfFieldDef::typeInt;
    case 'F':
        return CQdfFieldDef::typeFloat;
    case 'R':
        return CQdfFieldDef::typeDouble;
    default:
        throw "unknown type letter"; // reached only at compile time, where it stops the build
    }
}

// Calls visit(type) once per field of a layout written in type letters, where a number before a
// letter repeats it ("D W B B 6F U").
template <class TVisit> constexpr void P_forEachTypeLetter(std::string_view letters, TVisit visit)
{
    std::size_t repeat = 0;
    for (const char letter : letters)
    {
        if (letter == ' ')
            continue;
        if (letter >= '0' && letter <= '9')
        {
            repeat = repeat * 10 + static_cast<std::size_t>(letter - '0');
            continue;
        }
        const std::uint8_t type = F_getTypeOfLetter(letter);
        for (std::size_t i = 0; i < (repeat == 0 ? 1 : repeat); ++i)
            visit(type);
        repeat = 0;
    }
}

// The value type through which a field of a layout is read and written.
template <std::uint8_t kType, std::int32_t kCount> constexpr auto F_getValueTypeOf()
{
    if constexpr (kType == CQdfFieldDef::typeByte)
        return std::type_identity<std::uint8_t>{};
    else if constexpr (kType == CQdfFieldDef::typeWord)
        return std::type_identity<std::uint16_t>{};
    else if constexpr (kType == CQdfFieldDef::typeDword)
        return std::type_identity<std::uint32_t>{};
    else if constexpr (kType == CQdfFieldDef::typeChar)
        return std::type_identity<std::conditional_t<kCount == 1, char, std::string>>{};
    else if constexpr (kType == CQdfFieldDef::typeShort)
        return std::type_identity<std::int16_t>{};
    else if constexpr (kType == CQdfFieldDef::typeInt)
        return std::type_identity<std::int32_t>{};
    else if constexpr (kType == CQdfFieldDef::typeFloat)
        return std::type_identity<float>{};
    else if constexpr (kType == CQdfFieldDef::typeDouble)
        return std::type_identity<double>{};
    else
        return std::type_identity<Tools_DateTime::CDateTime>{};
}

// Looked up only once the packet class is complete and the field index known.
template <class TPacket, std::size_t kIndex> struct _S_fieldValueType
{
    using type = typename decltype(F_getValueTypeOf<TPacket::kFields[kIndex].type,
                                                    TPacket::kFields[kIndex].count>())::type;
    static constexpr bool isDate = TPacket::kFields[kIndex].type == CQdfFieldDef::typeDate;
};

// A text field reads up to its first NUL (at most count bytes); a text written shorter than the
// field is NUL-padded, a text that fills it has no NUL, a longer one is cut.
template <class TValue> void P_decode(const std::uint8_t* bytes, std::int32_t count, TValue& value)
{
    if constexpr (std::is_same_v<TValue, std::string>)
    {
        const std::size_t width = static_cast<std::size_t>(count);
        const auto* text = reinterpret_cast<const char*>(bytes);
        value.assign(text, std::find(text, text + width, '\0'));
    }
    else if constexpr (std::is_same_v<TValue, Tools_DateTime::CDateTime>)
        value.P_setTicks(F_getLe64(bytes), Tools_DateTime::CDateTime::E_valid);
    else if constexpr (std::is_same_v<TValue, Tools_DateTime::CDateTimeSpan>)
        value.P_setTicks(static_cast<std::int64_t>(F_getLe64(bytes)));
    else if constexpr (std::is_same_v<TValue, float>)
        value = F_getLeFloat(bytes);
    else if constexpr (std::is_same_v<TValue, double>)
        value = F_getLeDouble(bytes);
    else if constexpr (sizeof(TValue) == 1)
        value = static_cast<TValue>(bytes[0]);
    else if constexpr (sizeof(TValue) == 2)
        value = static_cast<TValue>(F_getLe16(bytes));
    else
        value = static_cast<TValue>(F_getLe32(bytes));
}

template <class TValue> void P_encode(std::uint8_t* bytes, std::int32_t count, const TValue& value)
{
    if constexpr (std::is_same_v<TValue, std::string>)
    {
        const std::size_t width = static_cast<std::size_t>(count);
        const std::size_t copied = std::min(width, value.size());
        std::copy_n(value.data(), copied, bytes);
        std::fill(bytes + copied, bytes + width, std::uint8_t{0});
    }
    else if constexpr (std::is_same_v<TValue, Tools_DateTime::CDateTime>)
        P_putLe64(bytes, value.F_getTicks());
    else if constexpr (std::is_same_v<TValue, Tools_DateTime::CDateTimeSpan>)
        P_putLe64(bytes, static_cast<std::uint64_t>(value.F_getTicks()));
    else if constexpr (std::is_same_v<TValue, float>)
        P_putLeFloat(bytes, value);
    else if constexpr (std::is_same_v<TValue, double>)
        P_putLeDouble(bytes, value);
    else if constexpr (sizeof(TValue) == 1)
        bytes[0] = static_cast<std::uint8_t>(value);
    else if constexpr (sizeof(TValue) == 2)
        P_putLe16(bytes, static_cast<std::uint16_t>(value));
    else
        P_putLe32(bytes, static_cast<std::uint32_t>(value));
}

} // namespace QdfLayoutDetail

// A layout known only by its types, written in type letters: F_typeLayout<"D W B B 6I U">().
template <_S_qdfLiteral kLetters> consteval auto F_typeLayout()
{
    constexpr std::size_t count = []
    {
        std::size_t fields = 0;
        QdfLayoutDetail::P_forEachTypeLetter(kLetters.F_getView(), [&fields](std::uint8_t) { ++fields; });
        return fields;
    }();
    std::array<_S_qdfFieldLayout, count> layout{};
    std::size_t index = 0;
    QdfLayoutDetail::P_forEachTypeLetter(
        kLetters.F_getView(),
        [&layout, &index](std::uint8_t type) {
            layout[index++] = _S_qdfFieldLayout{nullptr, type, 1, natureUnknown, nullptr};
        });
    return layout;
}

// Base of the packet classes of the data kinds: a fixed-size packet of one (definition id,
// version) whose layout is the table TPacket::kFields, a static constexpr array of
// _S_qdfFieldLayout that the class defines. From that one table come
//   - F_checkDefinition: does a definition (of any id) have this layout;
//   - F_createPacketDef: declares the class's definition in a file being created (only for a
//     table with names and descriptions);
//   - the offsets, the payload size and the typed accessors of the fields.
//
// The typed accessors read or write a field at its fixed offset in the layout; each answers
// false, touching nothing, unless a buffer exists and the packet's size is exactly the layout's
// payload size. A field is reached by index (F_getValue<3>) or, in a table with names, by name
// (F_get<"latitude">, checked at compile time). Values: byte uint8, word uint16, dword uint32, char
// char (std::string for a text of several characters), short int16, int int32, float, double,
// date CDateTime (or a CDateTimeSpan of ticks).
template <class TPacket, std::uint16_t kId, std::uint32_t kVersionOfLayout>
class CQdfLayoutPacket : public CQdfFixedSizePacket
{
  public:
    using enum CQdfFieldDef::E_type;
    using enum E_qdfNature;

    static constexpr std::uint16_t kPacketDefId = kId;
    static constexpr std::uint32_t kVersion = kVersionOfLayout;

    // Rows shared by many tables.
    static constexpr _S_qdfFieldLayout kDateOfValidity{"date", typeDate, 1, natureUnknown,
                                                       "Date of validity, count of 100ns ticks"};
    static constexpr _S_qdfFieldLayout kLatency{"latency", typeFloat, 1, natureTimeLength,
                                                "Processing latency (in real-time), second"};
    static constexpr _S_qdfFieldLayout kRejection{"rejection", typeByte, 1, natureEnum,
                                                  "Instruction given by the user during the survey"};

    template <std::size_t kIndex>
    using TValue = typename QdfLayoutDetail::_S_fieldValueType<TPacket, kIndex>::type;

    // Allocates the definition's payload when the definition is fixed-size.
    explicit CQdfLayoutPacket(const CQdfPacketDef& packetDef) : CQdfFixedSizePacket(packetDef)
    {
        static_assert(F_isSoundLayout(), "a packet layout starts with a date and has sound fields");
    }

    static constexpr std::span<const _S_qdfFieldLayout> F_getFieldLayouts() { return TPacket::kFields; }
    static constexpr std::uint16_t F_getLayoutFieldCount()
    {
        return static_cast<std::uint16_t>(std::size(TPacket::kFields));
    }
    // Byte offset of field index in the payload; the payload size for index = field count.
    static constexpr std::uint32_t F_getLayoutOffset(std::size_t index)
    {
        std::uint32_t offset = 0;
        for (std::size_t i = 0; i < index; ++i)
            offset += QdfLayoutDetail::F_getElementSize(TPacket::kFields[i].type) *
                      static_cast<std::uint32_t>(TPacket::kFields[i].count);
        return offset;
    }
    static constexpr std::uint32_t F_getPayloadSize()
    {
        return F_getLayoutOffset(std::size(TPacket::kFields));
    }
    // True when the table has names and descriptions, so that the class can declare it.
    static constexpr bool F_isDeclarable()
    {
        for (const _S_qdfFieldLayout& field : TPacket::kFields)
            if (!field.name || !field.description)
                return false;
        return true;
    }
    // Index of the field of that name; a name that is not in the table stops the build.
    static constexpr std::uint16_t F_getLayoutIndex(std::string_view name)
    {
        for (std::size_t i = 0; i < std::size(TPacket::kFields); ++i)
            if (TPacket::kFields[i].name && name == TPacket::kFields[i].name)
                return static_cast<std::uint16_t>(i);
        throw "no field of that name in the layout";
    }

    static bool F_checkDefinition(const CQdfPacketDef* packetDef)
    {
        static_assert(F_isSoundLayout(), "a packet layout starts with a date and has sound fields");
        return F_hasFieldLayout(packetDef, F_getFieldLayouts());
    }
    static CQdfPacketDef* F_createPacketDef(CQdfFile& file) requires(F_isDeclarable())
    {
        static_assert(F_isSoundLayout(), "a packet layout starts with a date and has sound fields");
        return F_addLayoutPacketDef(file, kPacketDefId, kVersion, F_getFieldLayouts());
    }

    template <std::size_t kIndex> bool F_getValue(TValue<kIndex>& value) const
    {
        return F_decodeField<kIndex>(value);
    }
    template <std::size_t kIndex> bool F_setValue(const TValue<kIndex>& value)
    {
        return F_encodeField<kIndex>(value);
    }
    template <std::size_t kIndex>
    requires(QdfLayoutDetail::_S_fieldValueType<TPacket, kIndex>::isDate) bool F_getValue(
        Tools_DateTime::CDateTimeSpan& ticks) const
    {
        return F_decodeField<kIndex>(ticks);
    }
    template <std::size_t kIndex>
    requires(QdfLayoutDetail::_S_fieldValueType<TPacket, kIndex>::isDate) bool F_setValue(
        const Tools_DateTime::CDateTimeSpan& ticks)
    {
        return F_encodeField<kIndex>(ticks);
    }

    template <_S_qdfLiteral kName, class TArgument> bool F_get(TArgument& value) const
    {
        return F_getValue<F_getLayoutIndex(kName.F_getView())>(value);
    }
    template <_S_qdfLiteral kName, class TArgument> bool F_set(const TArgument& value)
    {
        return F_setValue<F_getLayoutIndex(kName.F_getView())>(value);
    }

    // The packet's date (field 0), only when the packet has exactly the layout's size.
    bool F_getDate(Tools_DateTime::CDateTime& date) const { return F_getValue<0>(date); }
    bool F_getDate(Tools_DateTime::CDateTimeSpan& ticks) const { return F_getValue<0>(ticks); }
    bool F_setDate(const Tools_DateTime::CDateTime& date) { return F_setValue<0>(date); }
    bool F_setDate(const Tools_DateTime::CDateTimeSpan& ticks) { return F_setValue<0>(ticks); }

  private:
    static constexpr bool F_isSoundLayout()
    {
        const std::span<const _S_qdfFieldLayout> fields = F_getFieldLayouts();
        if (fields.empty() || fields[0].type != typeDate || fields[0].count != 1)
            return false;
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            const _S_qdfFieldLayout& field = fields[i];
            // Every field holds data; only texts have several elements.
            if (field.type > typeDate || field.count < 1 || (field.count != 1 && field.type != typeChar))
                return false;
            if (!field.name != !fields[0].name || !field.description != !fields[0].name)
                return false;
            if (field.name)
            {
                const std::string_view name(field.name);
                if (name.empty() || name.size() > 30 || std::string_view(field.description).size() > 64)
                    return false;
                for (std::size_t j = 0; j < i; ++j)
                    if (name == fields[j].name)
                        return false;
            }
        }
        return true;
    }

    template <std::size_t kIndex, class TArgument> bool F_decodeField(TArgument& value) const
    {
        const std::uint8_t* data = F_getData();
        if (!data || F_getSize() != F_getPayloadSize())
            return false;
        QdfLayoutDetail::P_decode(data + F_getLayoutOffset(kIndex), TPacket::kFields[kIndex].count, value);
        return true;
    }
    template <std::size_t kIndex, class TArgument> bool F_encodeField(const TArgument& value)
    {
        std::uint8_t* data = F_getData();
        if (!data || F_getSize() != F_getPayloadSize())
            return false;
        QdfLayoutDetail::P_encode(data + F_getLayoutOffset(kIndex), TPacket::kFields[kIndex].count, value);
        return true;
    }
};

} // namespace Storage_Qdf
