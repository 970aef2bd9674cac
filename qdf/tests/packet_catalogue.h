#pragma once

// The packet catalogue seen by its test: every class that declares its definition, reached through
// a few small functions instantiated per class and per field, so that the checks themselves run as
// plain loops in packet_catalogue_test.cpp. The classes are instantiated in several files, one per
// family (packet_catalogue_*.cpp), so that no file's build grows with the whole catalogue.

#include "foundation/date_time.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_layout_packet.h"
#include "qdf/qdf_packet_def.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace QdfCatalogueTest
{

// A class of the catalogue with the payload size its definition must have.
template <class TPacket, std::uint32_t kSize> struct _S_entry
{
    using TPacketClass = TPacket;
    static constexpr std::uint32_t kExpectedSize = kSize;
};

// A distinct value per seed (one per class and field) of the field's value type; texts fill their
// whole width.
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

enum class E_fieldRead
{
    unread,
    differs,
    equal
};
using TFieldWriter = bool (*)(Storage_Qdf::CQdfFixedSizePacket& packet, int seed);
using TFieldReader = E_fieldRead (*)(const Storage_Qdf::CQdfFixedSizePacket& packet, int seed);
using TPacketUser = std::function<void(Storage_Qdf::CQdfFixedSizePacket&)>;

// Sets the field kIndex to its sample through the class's typed accessor.
template <class TPacket, std::size_t kIndex>
bool F_writeField(Storage_Qdf::CQdfFixedSizePacket& packet, int seed)
{
    using TValue = typename TPacket::template TValue<kIndex>;
    return static_cast<TPacket&>(packet).template F_setValue<kIndex>(
        F_sample<TValue>(seed, TPacket::kFields[kIndex].count));
}

// Reads the field kIndex through the class's typed accessor and compares it with its sample.
template <class TPacket, std::size_t kIndex>
E_fieldRead F_readField(const Storage_Qdf::CQdfFixedSizePacket& packet, int seed)
{
    using TValue = typename TPacket::template TValue<kIndex>;
    TValue value{};
    if (!static_cast<const TPacket&>(packet).template F_getValue<kIndex>(value))
        return E_fieldRead::unread;
    return value == F_sample<TValue>(seed, TPacket::kFields[kIndex].count) ? E_fieldRead::equal
                                                                           : E_fieldRead::differs;
}

template <class TPacket, class TIndexes> struct _S_fieldAccess;
template <class TPacket, std::size_t... kIndexes>
struct _S_fieldAccess<TPacket, std::index_sequence<kIndexes...>>
{
    static constexpr TFieldWriter kWriters[] = {&F_writeField<TPacket, kIndexes>...};
    static constexpr TFieldReader kReaders[] = {&F_readField<TPacket, kIndexes>...};
};

// Gives a packet of the class over the definition to the user.
template <class TPacket>
void P_withPacket(const Storage_Qdf::CQdfPacketDef& packetDef, const TPacketUser& user)
{
    TPacket packet(packetDef);
    user(packet);
}

// What the test knows of one class of the catalogue.
struct _S_class
{
    std::uint16_t id;
    std::uint32_t version;
    std::uint32_t expectedSize;
    std::uint32_t payloadSize;
    std::span<const Storage_Qdf::_S_qdfFieldLayout> fields;
    Storage_Qdf::CQdfPacketDef* (*createPacketDef)(Storage_Qdf::CQdfFile&);
    bool (*checkDefinition)(const Storage_Qdf::CQdfPacketDef*);
    void (*withPacket)(const Storage_Qdf::CQdfPacketDef&, const TPacketUser&);
    const TFieldWriter* writers; // one per field
    const TFieldReader* readers;
};

template <class TEntry> _S_class F_classOf()
{
    using TPacket = typename TEntry::TPacketClass;
    using TAccess = _S_fieldAccess<TPacket, std::make_index_sequence<TPacket::F_getLayoutFieldCount()>>;
    return {TPacket::kPacketDefId,
            TPacket::kVersion,
            TEntry::kExpectedSize,
            TPacket::F_getPayloadSize(),
            TPacket::F_getFieldLayouts(),
            &TPacket::F_createPacketDef,
            &TPacket::F_checkDefinition,
            &P_withPacket<TPacket>,
            TAccess::kWriters,
            TAccess::kReaders};
}

// The classes of a tuple of entries, in its order.
template <class TEntries> std::vector<_S_class> F_classesOf()
{
    return []<std::size_t... kIndexes>(std::index_sequence<kIndexes...>)
    {
        return std::vector<_S_class>{F_classOf<std::tuple_element_t<kIndexes, TEntries>>()...};
    }
    (std::make_index_sequence<std::tuple_size_v<TEntries>>());
}

// The families of the catalogue, each from its own file.
std::vector<_S_class> F_commonAndInsSensorClasses();
std::vector<_S_class> F_insNavigationClasses();
std::vector<_S_class> F_haldorAndUsblClasses();
std::vector<_S_class> F_vornaClasses();
std::vector<_S_class> F_nmeaClasses();

} // namespace QdfCatalogueTest
