#pragma once

#include "decoder/pelkor_parser.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace Communication_Protocol_Pelkor
{

// Writes every telegram that the parser knows as one readable line (text, script or XML) on a stream
// it does not own. Values are written as the frame carries them; reals in their shortest text that
// reads back to the same value, so the dump is exact. The six key words of KeyBlock are left out
// unless asked for: they decipher the protected IMU telegrams.
//
// Each line is flushed when its handler returns. A line that cannot be written marks the writer
// failed and its handler answers false, which ends the caller's reading.
class CPelkorReadableWriter : public CPelkorParser
{
  public:
    enum class E_format
    {
        text,
        script,
        xml
    };

    CPelkorReadableWriter(std::FILE* stream, E_format format) : m_stream(stream), m_format(format) {}
    ~CPelkorReadableWriter() override;

    void P_setKeyMaterialWritten(bool written) { m_keyMaterialWritten = written; }
    // The element name of a record field in the telegram of the handler: telegrams that borrow the
    // frame layout of another telegram name its fields their own way.
    static const char* F_elementName(std::string_view handler, const char* field);
    bool F_hasFailed() const { return m_failed; }

#define PELKOR_READABLE_HANDLER(handler, id, version, size, checksum, generation, layout)                    \
    bool F_on##handler(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,                  \
                       std::uint32_t positionHigh) override;
#define PELKOR_READABLE_VARIABLE_HANDLER(handler, id, version, size, checksum, generation, layout)           \
    bool F_on##handler(const std::uint8_t* frame, std::size_t length, bool& handled,                         \
                       std::uint32_t positionLow, std::uint32_t positionHigh) override;
    PELKOR_TELEGRAMS(PELKOR_READABLE_HANDLER, PELKOR_READABLE_VARIABLE_HANDLER)
#undef PELKOR_READABLE_HANDLER
#undef PELKOR_READABLE_VARIABLE_HANDLER

    // The line's parts; public for the generated field visitors.
    void P_begin(std::string_view handler, std::uint8_t id, std::uint8_t version);
    template <class T> void P_field(const char* name, const T& value)
    {
        P_values(name, &value, 1);
    }
    template <class T> void P_array(const char* name, const T* values, std::size_t count)
    {
        P_values(name, values, count);
    }
    bool F_end();

  private:
    template <class T> void P_values(const char* name, const T* values, std::size_t count);
    template <class T> void P_appendValue(const T& value, int decimals);
    int F_fixedDecimals(const char* name) const;

    std::FILE* m_stream;
    E_format m_format;
    bool m_keyMaterialWritten = false;
    bool m_failed = false;
    std::uint8_t m_id = 0;
    std::string_view m_handler;
    std::string m_line;
};

class CPelkorParser2Text : public CPelkorReadableWriter
{
  public:
    explicit CPelkorParser2Text(std::FILE* stream) : CPelkorReadableWriter(stream, E_format::text) {}
};

class CPelkorParser2Script : public CPelkorReadableWriter
{
  public:
    explicit CPelkorParser2Script(std::FILE* stream) : CPelkorReadableWriter(stream, E_format::script) {}
};

class CPelkorParser2Xml : public CPelkorReadableWriter
{
  public:
    explicit CPelkorParser2Xml(std::FILE* stream) : CPelkorReadableWriter(stream, E_format::xml) {}
};

} // namespace Communication_Protocol_Pelkor
