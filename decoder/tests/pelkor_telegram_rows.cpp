/*
 * Binds each entry of the telegram table to two function templates, instantiated for its layout's
 * record type and kept as plain function pointers, so that callers can loop over rows without
 * knowing the types. One builds a sample frame and the other decodes a frame and compares it with
 * the same sample. The sample is not stored: both derive it from the entry's id, version and
 * index.
 */
#include "pelkor_telegram_rows.h"

#include "decoder/pelkor_records.h"

namespace PelkorTest
{

namespace
{

namespace P = Communication_Protocol_Pelkor;

template <class T_record>
std::vector<std::uint8_t> F_buildRowFrame(const P::_S_telegramInfo& info, E_trailer trailer)
{
    if constexpr (T_record::c_size == 0)
    {
        // Raw payload; the variable-size configuration telegram gets field 29 (one byte).
        const std::vector<std::uint8_t> payload = info.size == 0
                                                      ? std::vector<std::uint8_t>{29, 0xF3}
                                                      : std::vector<std::uint8_t>(info.size - 6u, 0xA5);
        return F_buildFrame(info.id, info.version, payload, trailer);
    }
    else
        return F_buildFrame(PelkorTest::F_sampleRecord<T_record>(info.id, info.version, info.index), trailer);
}

template <class T_record>
std::string F_rowFirstDifference(const P::_S_telegramInfo& info, const std::uint8_t* frame)
{
    if constexpr (T_record::c_size == 0)
        return std::string();
    else
    {
        // The arguments must match those in F_buildRowFrame, or correct frames would be reported
        // as different.
        const T_record record = PelkorTest::F_sampleRecord<T_record>(info.id, info.version, info.index);
        T_record decoded;
        P::P_decode(frame, decoded);
        if (decoded.sync != P::c_syncByte || decoded.length != T_record::c_size ||
            decoded.telegramId != record.telegramId)
            return std::string("header");
        return PelkorTest::F_firstDifference(record, decoded);
    }
}

template <class T_record> _S_telegramRow F_makeRow(const P::_S_telegramInfo* info)
{
    return {info, &F_buildRowFrame<T_record>, &F_rowFirstDifference<T_record>, T_record::c_size != 0};
}

} // namespace

std::vector<_S_telegramRow> F_getTelegramRows()
{
    std::vector<_S_telegramRow> rows;
    std::size_t index = 0;
    std::size_t count = 0;
    const P::_S_telegramInfo* table = P::F_getTelegramTable(count);
// Takes table entries by position, so the macro list and the table must share one order; a
// mismatch would pair an entry with another layout's functions.
#define PELKOR_TEST_ROW(handler, id, version, size, checksum, generation, layout)                            \
    rows.push_back(F_makeRow<P::Layout::layout>(&table[index++]));
    PELKOR_TELEGRAMS(PELKOR_TEST_ROW, PELKOR_TEST_ROW)
#undef PELKOR_TEST_ROW
    return rows;
}

} // namespace PelkorTest
