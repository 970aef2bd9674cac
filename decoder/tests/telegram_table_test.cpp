// The field tables the decoder reads, telegram by telegram: each spans a frame of its telegram's size
// from the header to the checksum, and a frame of that size decodes into every field of the table
// from its own bytes; one byte more or less is refused.
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_layouts.h"
#include "decoder/pelkor_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace P = Communication_Protocol_Pelkor;

// The fields of the table that the record does not hold as the frame's bytes give them, in host
// order, in "name" form; a frame's byte i holds 7 i + 3, so that every field's bytes differ.
template <class T_record> std::string F_misread(std::size_t size)
{
    std::vector<std::uint8_t> frame(size);
    for (std::size_t i = 0; i < size; ++i)
        frame[i] = static_cast<std::uint8_t>(7 * i + 3);
    T_record record;
    if (!P::F_decodeFrame(frame.data(), frame.size(), record))
        return "the frame of its size is refused";
    std::string misread;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    for (const P::_S_fieldLayout& field : P::F_fieldsOf<T_record>())
        for (std::size_t n = 0; n < field.count; ++n)
            for (std::size_t i = 0; i < field.size; ++i)
            {
                const std::size_t wire = field.offset + n * field.size + i;
                const std::size_t host = std::endian::native == std::endian::little ? field.size - 1 - i : i;
                if (bytes[field.recordOffset + n * field.size + host] != frame[wire])
                {
                    misread += std::string(field.name) + " ";
                    n = field.count;
                    break;
                }
            }
    frame.push_back(0);
    if (P::F_decodeFrame(frame.data(), frame.size(), record))
        misread += "(one byte more decodes) ";
    if (P::F_decodeFrame(frame.data(), size - 1, record))
        misread += "(one byte less decodes) ";
    return misread;
}

struct _S_kind
{
    std::string handler;
    std::size_t size;
    std::size_t tableSize; // where the table's last field ends, 0 without a table
    std::string misread;
};

template <class T_record> _S_kind F_kind(const char* handler, std::size_t size)
{
    if constexpr (T_record::c_size == 0)
        return {handler, size, 0, {}};
    else
    {
        const auto fields = P::F_fieldsOf<T_record>();
        return {handler, size, std::size_t{fields.back().offset} + fields.back().size * fields.back().count,
                F_misread<T_record>(size)};
    }
}

} // namespace

TEST(TelegramTable, EveryKindDecodesAFrameOfItsSize)
{
    std::vector<_S_kind> kinds;
#define TABLE_KIND(handler, id, version, size, checksum, generation, layout)                                 \
    kinds.push_back(F_kind<P::Layout::layout>(#handler, size));
    PELKOR_TELEGRAMS(TABLE_KIND, TABLE_KIND)
#undef TABLE_KIND
    std::size_t count = 0;
    P::F_getTelegramTable(count);
    ASSERT_EQ(kinds.size(), count);
    std::size_t decoded = 0;
    for (const _S_kind& kind : kinds)
    {
        if (kind.tableSize == 0)
            continue;
        ++decoded;
        EXPECT_EQ(kind.tableSize, kind.size) << kind.handler;
        EXPECT_EQ(kind.misread, "") << kind.handler;
    }
    // Every telegram but the three without a decoder.
    EXPECT_EQ(decoded, count - 3);
}
