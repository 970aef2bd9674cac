/*
 * Overrides the parser's handlers so that each one does nothing but append an entry to m_calls.
 * The per-telegram handlers are generated from the telegram table, so a new entry there gets its
 * override without a change here. A test sets m_handle and m_result before parsing, to choose what
 * the handlers answer, and reads m_calls afterwards. All handlers end in P_record, so the calls
 * stand in the order in which they were made.
 */
#pragma once

// A parser that handles every telegram and records which handler ran, for the tests.

#include "decoder/pelkor_parser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PelkorTest
{

class CRecordingParser : public Communication_Protocol_Pelkor::CPelkorParser
{
  public:
    struct _S_call
    {
        std::string handler; // handler name after "F_on", or "Unhandled" / "Unknown"
        // Points into the caller's data and is not a copy, so it may be followed only while that
        // buffer lives.
        const std::uint8_t* frame = nullptr;
        std::size_t length = 0; // the length given to the handler, 0 when it has none
        std::uint64_t position = 0;
    };

    bool m_handle = true; // what the per-telegram handlers set as handled
    bool m_result = true; // what every handler answers
    std::vector<_S_call> m_calls;

    bool F_onUnhandledTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t low,
                               std::uint32_t high) override
    {
        return P_record("Unhandled", frame, length, low, high);
    }
    bool F_onUnknownTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t low,
                             std::uint32_t high) override
    {
        return P_record("Unknown", frame, length, low, high);
    }

// These handlers are given no length, so 0 is recorded. The variable form below passes its length
// on.
#define PELKOR_TEST_HANDLER(handler, id, version, size, checksum, generation, layout)                        \
    bool F_on##handler(const std::uint8_t* frame, bool& handled, std::uint32_t low, std::uint32_t high)      \
        override                                                                                             \
    {                                                                                                        \
        handled = m_handle;                                                                                  \
        return P_record(#handler, frame, 0, low, high);                                                      \
    }
#define PELKOR_TEST_VARIABLE_HANDLER(handler, id, version, size, checksum, generation, layout)               \
    bool F_on##handler(const std::uint8_t* frame, std::size_t length, bool& handled, std::uint32_t low,      \
                       std::uint32_t high) override                                                          \
    {                                                                                                        \
        handled = m_handle;                                                                                  \
        return P_record(#handler, frame, length, low, high);                                                 \
    }
    PELKOR_TELEGRAMS(PELKOR_TEST_HANDLER, PELKOR_TEST_VARIABLE_HANDLER)
#undef PELKOR_TEST_HANDLER
#undef PELKOR_TEST_VARIABLE_HANDLER

  private:
    bool P_record(const char* handler, const std::uint8_t* frame, std::size_t length, std::uint32_t low,
                  std::uint32_t high)
    {
        // The high half is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined. With high = 1 and low = 2 the position is 4294967298.
        m_calls.push_back({handler, frame, length, (static_cast<std::uint64_t>(high) << 32) | low});
        return m_result;
    }
};

} // namespace PelkorTest
