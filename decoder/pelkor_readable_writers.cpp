#include "decoder/pelkor_readable_writers.h"

#include "decoder/pelkor_records.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Communication_Protocol_Pelkor
{

namespace
{

constexpr std::uint8_t c_firstHaldorId = 50;
constexpr std::uint8_t c_firstUsblId = 0x80;
constexpr std::uint8_t c_keyBlockId = 0x16;
constexpr std::uint8_t c_antennaCharacteristicsId = 0x83;
constexpr std::uint8_t c_detectionId = 0x86;
constexpr std::uint8_t c_beaconPositionId = 0x87;
constexpr std::uint8_t c_tideCompensationConfigurationId = 0x4B;
constexpr std::string_view c_variableSizeNote =
    "This telegram contains one or more fields with variable size";

std::string_view F_familyWord(std::uint8_t id)
{
    return id >= c_firstUsblId ? "Usbl" : id >= c_firstHaldorId ? "Haldor" : "Ins";
}

bool F_hasVersion(std::uint8_t id)
{
    return id != 0; // FogAcc carries no version byte
}

// The telegram's name: the handler's name without its family and its version suffix.
std::string_view F_telegramName(std::string_view handler, std::uint8_t id)
{
    handler.remove_prefix(F_familyWord(id).size());
    if (F_hasVersion(id))
        handler.remove_suffix(3); // "Vxx"
    return handler;
}

void P_appendHex(std::string& line, std::uint8_t value)
{
    constexpr char c_digits[] = "0123456789ABCDEF";
    line += c_digits[value >> 4];
    line += c_digits[value & 0x0F];
}

#define PELKOR_VISIT_FIELD(offset, type, name) writer.P_field(#name, record.name);
#define PELKOR_VISIT_ARRAY(offset, type, name, count) writer.P_array(#name, record.name, count);
#define PELKOR_VISITOR(layout, recordName, byte3)                                                            \
    void P_visit(CPelkorReadableWriter& writer, const _S_##recordName& record)                               \
    {                                                                                                        \
        PELKOR_LAYOUT_##layout(PELKOR_VISIT_FIELD, PELKOR_VISIT_ARRAY)                                       \
    }
PELKOR_LAYOUTS(PELKOR_VISITOR)
#undef PELKOR_VISITOR
#undef PELKOR_VISIT_ARRAY
#undef PELKOR_VISIT_FIELD

// The two fixed-size telegrams without a record are read from the frame.
void P_visitFrame(CPelkorReadableWriter& writer, const std::uint8_t* frame)
{
    if (frame[2] == c_tideCompensationConfigurationId)
    {
        writer.P_field("method", frame[4]);
        return;
    }
    writer.P_field("timeOffset", F_readBigEndian<std::int16_t>(frame + 4));
    writer.P_field("atmosphericPressure", F_readBigEndian<std::uint16_t>(frame + 6));
}

template <class T_record> void P_writeFields(CPelkorReadableWriter& writer, const std::uint8_t* frame)
{
    if constexpr (std::is_same_v<T_record, Layout::None>)
    {
        P_visitFrame(writer, frame);
    }
    else
    {
        T_record record;
        P_decode(frame, record);
        P_visit(writer, record);
    }
}

} // namespace

CPelkorReadableWriter::~CPelkorReadableWriter() = default;

const char* CPelkorReadableWriter::F_elementName(std::string_view handler, const char* field)
{
    struct _S_rename
    {
        std::string_view m_handler; // a prefix of the handler's name
        std::string_view m_field;
        const char* m_element;
    };
    static constexpr _S_rename c_renames[] = {
        {"InsUsblV10", "gpsMode", "mode"},
        {"InsUsblV10", "altitude", "latency"},
        {"InsUsblV11", "gpsMode", "mode"},
        {"InsUsblV11", "altitude", "latency"},
        {"InsUsblV11", "altitudeSd", "covXY"},
        {"InsUtcV10", "depth", "utcTime"},
        {"InsLblV11", "gpsMode", "beaconId"},
        {"InsLblV11", "northSd", "range"},
        {"InsLblV11", "eastSd", "latency"},
        {"InsLblV11", "altitudeSd", "rangeSd"},
        {"InsEMLogV10", "depth", "speed"},
        {"InsEMLogV10", "depthSd", "speedSd"},
        {"InsEMLogV11", "depth", "speed"},
        {"InsEMLogV11", "depthSd", "speedSd"},
        {"InsStatusV10", "eventId", "id"},
        {"InsStatusV10", "counter", "value"},
        {"HaldorInitialAcceleration", "speedNorth", "accNorth"},
        {"HaldorInitialAcceleration", "speedEast", "accEast"},
        {"HaldorInitialAcceleration", "speedUp", "accUp"},
        {"HaldorInitialAcceleration", "speedNorthSd", "accNorthSd"},
        {"HaldorInitialAcceleration", "speedEastSd", "accEastSd"},
        {"HaldorInitialAcceleration", "speedUpSd", "accUpSd"},
        {"HaldorVersion", "fpgaDsp", "firmwareTQ"},
        {"HaldorVersion", "firmwareDsp", "firmwareN3VOX"},
        {"HaldorVersion", "fpgaMB", "fpgaTQ"},
        {"HaldorVersion", "firmwareMB", "fpgaN3VOX"},
    };
    for (const _S_rename& rename : c_renames)
        if (handler.starts_with(rename.m_handler) && rename.m_field == field)
            return rename.m_element;
    return field;
}

#define PELKOR_READABLE_HANDLER(handler, id, version, size, checksum, generation, layout)                    \
    bool CPelkorReadableWriter::F_on##handler(const std::uint8_t* frame, bool& handled, std::uint32_t,       \
                                              std::uint32_t)                                                 \
    {                                                                                                        \
        handled = true;                                                                                      \
        P_begin(#handler, id, version);                                                                      \
        /* FogAcc has no version byte: its byte 3 is its first field. */                                     \
        if ((id) == 0)                                                                                       \
            P_field("equipmentType", frame[3]);                                                              \
        P_writeFields<Layout::layout>(*this, frame);                                                         \
        return F_end();                                                                                      \
    }
#define PELKOR_READABLE_VARIABLE_HANDLER(handler, id, version, size, checksum, generation, layout)
PELKOR_TELEGRAMS(PELKOR_READABLE_HANDLER, PELKOR_READABLE_VARIABLE_HANDLER)
#undef PELKOR_READABLE_HANDLER
#undef PELKOR_READABLE_VARIABLE_HANDLER

bool CPelkorReadableWriter::F_onInsOrvikConfigurationV10(const std::uint8_t* frame, std::size_t length,
                                                         bool& handled, std::uint32_t, std::uint32_t)
{
    handled = true;
    P_begin("InsOrvikConfigurationV10", frame[2], frame[3]);
    switch (m_format)
    {
    case E_format::text:
        m_line.append("\t").append(c_variableSizeNote);
        break;
    case E_format::script:
    {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof(digits), length);
        m_line.append("\t").append(digits, result.ptr).append("\t");
        for (std::size_t i = 0; i < length; ++i)
            P_appendHex(m_line, frame[i]);
        break;
    }
    case E_format::xml:
        m_line.append("<!-- ").append(c_variableSizeNote).append(" -->");
        break;
    }
    return F_end();
}

void CPelkorReadableWriter::P_begin(std::string_view handler, std::uint8_t id, std::uint8_t version)
{
    m_id = id;
    m_handler = handler;
    m_line.clear();
    const std::string_view name = F_telegramName(handler, id);
    switch (m_format)
    {
    case E_format::text:
        m_line.append(name);
        break;
    case E_format::script:
        m_line.append("create-").append(F_familyWord(id)).append("-").append(name);
        if (F_hasVersion(id))
        {
            m_line.append("-0x");
            P_appendHex(m_line, version);
        }
        m_line.append("\tfid");
        break;
    case E_format::xml:
    {
        m_line.append("<telegram name=\"").append(name).append("\" id=\"");
        if (id >= c_firstUsblId)
        {
            m_line.append("0x");
            P_appendHex(m_line, id);
        }
        else
        {
            char digits[4];
            const auto result = std::to_chars(digits, digits + sizeof(digits), id);
            m_line.append(digits, result.ptr);
        }
        m_line.append("\"");
        if (F_hasVersion(id))
        {
            m_line.append(" version=\"0x");
            P_appendHex(m_line, version);
            m_line.append("\"");
        }
        m_line.append(">");
        break;
    }
    }
}

int CPelkorReadableWriter::F_fixedDecimals(const char* name) const
{
    // Three USBL telegrams have their reals in fixed decimals in the text and script outputs.
    if (m_format == E_format::xml)
        return -1;
    const std::string_view field(name);
    switch (m_id)
    {
    case c_antennaCharacteristicsId:
        return 6;
    case c_detectionId:
        if (field.starts_with("timeH") || field.starts_with("phaseH"))
            return 9;
        return field == "antennaSv" ? 3 : 6;
    case c_beaconPositionId:
        return field == "depth" ? 3 : 6;
    default:
        return -1;
    }
}

template <class T> void CPelkorReadableWriter::P_appendValue(const T& value, int decimals)
{
    char digits[64];
    std::to_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
    {
        if (std::isnan(value))
        {
            m_line.append("NaN");
            return;
        }
        if (std::isinf(value))
        {
            m_line.append(value < 0 ? "-INF" : "INF");
            return;
        }
        if (decimals >= 0)
            result = std::to_chars(digits, digits + sizeof(digits), static_cast<double>(value),
                                   std::chars_format::fixed, decimals);
        else
            result = std::to_chars(digits, digits + sizeof(digits), value);
    }
    else if constexpr (std::is_same_v<T, char>)
    {
        // Text bytes are written as signed byte values, also where char is unsigned.
        result =
            std::to_chars(digits, digits + sizeof(digits), static_cast<int>(static_cast<signed char>(value)));
    }
    else
    {
        result = std::to_chars(digits, digits + sizeof(digits), value);
    }
    m_line.append(digits, result.ptr);
}

template <class T> void CPelkorReadableWriter::P_values(const char* name, const T* values, std::size_t count)
{
    if (m_id == c_keyBlockId && !m_keyMaterialWritten && std::strcmp(name, "keyIndex") != 0)
        return;
    const int decimals = std::is_floating_point_v<T> ? F_fixedDecimals(name) : -1;
    name = F_elementName(m_handler, name);
    if (m_format == E_format::xml)
    {
        m_line.append("<").append(name).append(">");
        for (std::size_t i = 0; i < count; ++i)
        {
            if (i > 0)
                m_line += ' ';
            P_appendValue(values[i], decimals);
        }
        m_line.append("</").append(name).append(">");
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        m_line += '\t';
        P_appendValue(values[i], decimals);
    }
}

bool CPelkorReadableWriter::F_end()
{
    if (m_format == E_format::xml)
        m_line.append("</telegram>");
    m_line.append("\r\n");
    if (m_failed || m_stream == nullptr)
    {
        m_failed = true;
        return false;
    }
    if (std::fwrite(m_line.data(), 1, m_line.size(), m_stream) != m_line.size() || std::fflush(m_stream) != 0)
        m_failed = true;
    return !m_failed;
}

} // namespace Communication_Protocol_Pelkor
