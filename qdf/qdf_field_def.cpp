/*
 * Builds and reads the description of one packet field, with the raw record as its sole state. The
 * getters decode texts from that record when asked, and the static helpers turn type and nature
 * codes into names and sizes through constant tables indexed by the code. Codes beyond a table are
 * not errors: they become a decimal text or the size 0, and F_getNatureFromName reads such a text
 * back.
 */
#include "qdf/qdf_field_def.h"

#include <charconv>
#include <cstring>

namespace Storage_Qdf
{

namespace
{

// Both tables are indexed by the type code, so their entries must keep the order of E_type, from 0
// to typeDate.
const char* const kTypeNames[] = {"byte", "word", "dword", "char", "short", "int", "float", "double", "date"};
const std::uint32_t kElementSizes[] = {1, 2, 4, 1, 2, 4, 4, 8, 8};

const char* const kNatureNames[] = {
    "unknown",
    "latitude",
    "longitude",
    "positionSd",
    "positionCv",
    "linearSpeed",
    "linearSpeedSd",
    "linearAcceleration",
    "linearAccelerationSd",
    "angularSpeed",
    "angularSpeedSd",
    "temperature",
    "soundVelocity",
    "altitude",
    "immersion",
    "altitudeSd",
    "attitude",
    "attitudeSd",
    "distance",
    "distanceSd",
    "timeLength",
    "scaleFactor",
    "enum",
    "timeDrift",
    "rawFogMeasurement",
    "rawAccMeasurement",
    "travelTime",
    "travelTimeSd",
    "phase",
    "signalToNoiseRatio",
    "range",
    "rangeSd",
    "pressure",
    "fogMeasurement",
    "accMeasurement",
    "conductivity",
    "northing",
    "easting",
    "magnetometry",
    "string",
};
// A name added without raising kLastNamedNature, or the reverse, stops the build here; the lookups
// below take their bounds from that constant.
static_assert(sizeof kNatureNames / sizeof kNatureNames[0] == CQdfFieldDef::kLastNamedNature + 1);

} // namespace

CQdfFieldDef::CQdfFieldDef(const std::string& name, const std::string& description, std::int32_t count,
                           std::uint8_t type, std::uint8_t nature)
{
    P_setTextField(m_record.name, sizeof m_record.name, name);
    P_setTextField(m_record.description, sizeof m_record.description, description);
    m_record.count = count;
    m_record.type = type;
    m_record.nature = nature;
}

CQdfFieldDef::CQdfFieldDef(const _S_qdfFieldDefRecord& record) : m_record(record) {}

std::string CQdfFieldDef::F_getName() const
{
    return F_getTextField(m_record.name, sizeof m_record.name);
}

std::string CQdfFieldDef::F_getUnit() const
{
    return F_getTextField(m_record.description, sizeof m_record.description);
}

std::uint64_t CQdfFieldDef::F_getByteSize() const
{
    if (m_record.count <= 0)
        return 0;
    // The count is widened first, so the product does not overflow 32 bits: 1,000,000,000 doubles
    // give 8,000,000,000 bytes.
    return static_cast<std::uint64_t>(m_record.count) * F_getElementSize(m_record.type);
}

std::uint32_t CQdfFieldDef::F_getElementSize(std::uint8_t type)
{
    return type <= typeDate ? kElementSizes[type] : 0;
}

std::string CQdfFieldDef::F_getTypeName(std::uint8_t type)
{
    if (type <= typeDate)
        return kTypeNames[type];
    return std::to_string(type);
}

std::string CQdfFieldDef::F_getNatureName(std::uint8_t nature)
{
    if (nature <= kLastNamedNature)
        return kNatureNames[nature];
    return std::to_string(nature);
}

bool CQdfFieldDef::F_getNatureFromName(const std::string& text, std::uint8_t& nature)
{
    for (std::uint8_t code = 0; code <= kLastNamedNature; ++code)
    {
        if (text == kNatureNames[code])
        {
            nature = code;
            return true;
        }
    }
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    // std::from_chars takes a minus sign but no plus, so a plus is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    long long value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole trimmed text must be the number: " +12 " gives 12, while "12a" stops early and
    // "256" is out of range. On failure nature keeps its old value.
    if (begin == end || error != std::errc() || stop != end || value < 0 || value > 255)
        return false;
    nature = static_cast<std::uint8_t>(value);
    return true;
}

} // namespace Storage_Qdf
