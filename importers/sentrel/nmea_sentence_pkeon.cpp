/*
 * Turns the fields of PKEON sentences into member values and, for the PPC DETEC and DBG PTLBL
 * kinds, turns those values back into a sentence. Each F_decodeFields first clears the date, then
 * checks the sentence kind and field count, then reads the fields by fixed index and answers
 * whether the required ones could be read. The two F_format methods build the same field layout
 * that their decoder expects, hand it to the base class and let that write the text. A change to
 * an index, a count or a unit on one side therefore needs the same change on the other.
 */
#include "importers/sentrel/nmea_sentence_pkeon.h"

#include "foundation/date_time_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "foundation/text_conversion.h"

#include <cstdio>

namespace Communication_Protocol_Nmea
{
namespace
{

constexpr double c_radiansPerDegree = 3.141592653589793 / 180.0;

// Tag, exact field count and the two kind words of an echo or detection sentence.
bool F_hasKind(const CNmeaSentence& sentence, std::size_t count, const char* first, const char* second)
{
    const std::vector<std::string>& fields = sentence.F_getFields();
    // The count is compared before fields[0] and fields[1] are touched, and && stops at the first
    // failure, so a sentence that is too short is never indexed. Callers must pass a count of at
    // least 2.
    return sentence.F_isValid() && sentence.F_getAddress() == "PKEON" && fields.size() == count &&
           fields[0] == first && fields[1] == second;
}

// Locale-independent fixed notation.
std::string F_print(int decimals, double value)
{
    return Business_UserInterface_Text::CNumericValueAdaptor::F_toFixedText(value, decimals);
}

std::string F_printInt(const char* format, int value)
{
    // An int needs at most 11 characters, so 32 bytes are enough for the short formats used here;
    // snprintf would cut longer text rather than overrun.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Time of day with milliseconds, then day, month and year.
void P_appendDateFields(const Tools_DateTime::CDateTime& date, std::vector<std::string>& fields)
{
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_setMode(Business_UserInterface_Text::CDateTimeAdaptor::E_nmeaTime);
    std::string time;
    adaptor.F_format(date, time, 3);
    fields.push_back(time);
    fields.push_back(F_printInt("%02d", date.F_getDay()));
    fields.push_back(F_printInt("%02d", date.F_getMonth()));
    fields.push_back(F_printInt("%04d", date.F_getYear()));
}

} // namespace

bool CNmeaSentencePKEON_ECHO_ATT::F_decodeFields()
{
    // Cleared before the kind check, so a sentence refused below doesn't keep the date of an
    // earlier decode.
    m_dateTime = Tools_DateTime::CDateTime();
    if (!F_hasKind(*this, 13, "ECHO", "ATT"))
        return false;
    // From here &= is used instead of &&, because it evaluates its right side even when valid is
    // already false. One bad field thus makes the result false but doesn't keep the later fields
    // from being read.
    bool valid = F_parseDateFields(F_field(2), F_field(3), F_field(4), F_field(5), m_dateTime);
    // Value i comes from field 6 + i: heading (0) from field 6, up to the pitch deviation (6) from
    // field 12, the last of 13. The getters rely on this order.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        valid &= F_readReal(F_field(6 + i), m_values[i]);
    return valid;
}

bool CNmeaSentencePKEON_ECHO_POS::F_decodeFields()
{
    m_dateTime = Tools_DateTime::CDateTime();
    if (!F_hasKind(*this, 12, "ECHO", "POS"))
        return false;
    bool valid = F_parseDateFields(F_field(2), F_field(3), F_field(4), F_field(5), m_dateTime);
    valid &= F_readReal(F_field(6), m_latitude);
    valid &= F_readReal(F_field(7), m_longitude);
    valid &= F_readReal(F_field(8), m_altitude);
    valid &= F_readReal(F_field(9), m_northingSd);
    valid &= F_readReal(F_field(10), m_eastingSd);
    valid &= F_readReal(F_field(11), m_altitudeSd);
    return valid;
}

bool CNmeaSentencePKEON_ECHO_SPD::F_decodeFields()
{
    m_dateTime = Tools_DateTime::CDateTime();
    if (!F_hasKind(*this, 9, "ECHO", "SPD"))
        return false;
    bool valid = F_parseDateFields(F_field(2), F_field(3), F_field(4), F_field(5), m_dateTime);
    valid &= F_readReal(F_field(6), m_speedNorth);
    valid &= F_readReal(F_field(7), m_speedEast);
    valid &= F_readReal(F_field(8), m_speedUp);
    return valid;
}

bool CNmeaSentencePKEON_PPC_DETEC::F_areAllHydrophonesValid() const
{
    // Needed beside the decode result, since a sentence decodes successfully even when some
    // hydrophones are not valid. A default constructed object answers false.
    for (const _S_hydrophoneDetection& hydrophone : m_hydrophones)
        if (!hydrophone.valid)
            return false;
    return true;
}

bool CNmeaSentencePKEON_PPC_DETEC::F_decodeFields()
{
    m_dateTime = Tools_DateTime::CDateTime();
    if (!F_hasKind(*this, 32, "PPC", "DETEC"))
        return false;
    bool valid = F_parseDateAndTimeOfDay(F_field(2), F_field(3), F_field(4), F_field(5), m_dateTime);
    // Accepts what fits 16 bits; the 1 to 127 range of the command line is not applied here.
    valid &= Tools::F_textToUShort(F_field(6), m_beaconId);
    valid &= F_readRadians(F_field(7), m_latitude);
    valid &= F_readRadians(F_field(8), m_longitude);
    valid &= F_readReal(F_field(9), m_depth);
    valid &= F_readRadians(F_field(10), m_heading);
    valid &= F_readRadians(F_field(11), m_roll);
    valid &= F_readRadians(F_field(12), m_pitch);
    valid &= F_readReal(F_field(13), m_northingSd);
    valid &= F_readReal(F_field(14), m_eastingSd);
    valid &= F_readReal(F_field(15), m_depthSd);
    for (std::size_t k = 0; k < m_hydrophones.size(); ++k)
    {
        // Hydrophone 0 takes fields 16 to 19 and hydrophone 3 takes 28 to 31, the end of the 32
        // fields.
        const std::size_t first = 16 + 4 * k;
        _S_hydrophoneDetection detection;
        float microseconds = 0.0F;
        // The single & makes all four reads run whatever the others give. The result goes to this
        // hydrophone's flag and is deliberately kept out of the sentence's valid.
        detection.valid = F_readReal(F_field(first), microseconds) &
                          F_readReal(F_field(first + 1), detection.phase) &
                          F_readReal(F_field(first + 2), detection.signalToNoiseRatio) &
                          F_readReal(F_field(first + 3), detection.correlationPeak);
        // The wire has microseconds and the member seconds: 1500 becomes 0.0015. F_format
        // multiplies by the same 1.0e6.
        detection.travelTime = static_cast<float>(static_cast<double>(microseconds) / 1.0e6);
        // A group that was read only in part is replaced as a whole, so no measured value stands
        // beside a false valid flag.
        m_hydrophones[k] = detection.valid ? detection : _S_hydrophoneDetection{};
    }
    return valid;
}

bool CNmeaSentencePKEON_PPC_DETEC::F_format(std::string& text)
{
    std::vector<std::string> fields = {"PPC", "DETEC"};
    P_appendDateFields(m_dateTime, fields);
    fields.push_back(F_printInt("%d", m_beaconId));
    // Members hold degrees and the sentence radians, so 90 degrees goes out as 1.57079633. Eight
    // decimals are steps of 1e-8 radian, about 6 cm of latitude on the ground; the four decimals
    // of the attitude angles are steps of about 0.006 degree.
    fields.push_back(F_print(8, m_latitude * c_radiansPerDegree));
    fields.push_back(F_print(8, m_longitude * c_radiansPerDegree));
    fields.push_back(F_print(3, m_depth));
    fields.push_back(F_print(4, m_heading * c_radiansPerDegree));
    fields.push_back(F_print(4, m_roll * c_radiansPerDegree));
    fields.push_back(F_print(4, m_pitch * c_radiansPerDegree));
    fields.push_back(F_print(6, m_northingSd));
    fields.push_back(F_print(6, m_eastingSd));
    fields.push_back(F_print(6, m_depthSd));
    for (const _S_hydrophoneDetection& hydrophone : m_hydrophones)
    {
        if (!hydrophone.valid)
        {
            // Four empty fields keep the later hydrophones at their index and the total at 16 + 4
            // * 4 = 32, which F_decodeFields requires exactly.
            fields.insert(fields.end(), 4, std::string());
            continue;
        }
        // No decimals, so the travel time is written in whole microseconds.
        fields.push_back(F_print(0, static_cast<double>(hydrophone.travelTime) * 1.0e6));
        fields.push_back(F_print(4, hydrophone.phase));
        fields.push_back(F_print(0, hydrophone.signalToNoiseRatio));
        fields.push_back(F_print(3, hydrophone.correlationPeak));
    }
    // Address and fields of this object are replaced before the base class formats them, so the
    // fields it was decoded from are lost.
    P_setAddress("PKEON");
    P_setFields(fields);
    return CNmeaSentence::F_format(text);
}

bool CNmeaSentencePKEON_DBG_PTLBL::F_decodeFields()
{
    m_dateTime = Tools_DateTime::CDateTime();
    const std::vector<std::string>& fields = F_getFields();
    // The size test protects fields[0] and fields[3]. Fields 1 and 2 may hold anything, and the
    // exact length can't be checked until the group count is known.
    if (!F_hasTag("PKEON") || fields.size() < 5 || fields[0] != "DBG" || fields[3] != "PTLBL")
        return false;
    bool valid = F_parseDateAndTimeOfDay(F_field(4), F_field(5), F_field(6), F_field(7), m_dateTime);
    uint16_t groups = 0;
    // Without the count the position fields can't be located, so this failure ends the decoding at
    // once.
    if (!Tools::F_textToUShort(F_field(8), groups))
        return false;
    // The fields after the groups; one beyond the end fails its step.
    const std::size_t at = 9 + 3 * static_cast<std::size_t>(groups);
    // With 0 groups the position starts at field 9 and the last field needed is 16; with 2 groups
    // these are 15 and 22. Testing the last one covers the rest, and further fields after it are
    // accepted.
    if (!F_hasField(at + 7))
        return false;
    valid &= F_parseLatitude(F_field(at), F_field(at + 1), m_latitude);
    valid &= F_parseLongitude(F_field(at + 2), F_field(at + 3), m_longitude);
    valid &= F_readReal(F_field(at + 4), m_depth);
    valid &= F_readReal(F_field(at + 5), m_northingSd);
    valid &= F_readReal(F_field(at + 6), m_eastingSd);
    valid &= F_readReal(F_field(at + 7), m_depthSd);
    return valid;
}

bool CNmeaSentencePKEON_DBG_PTLBL::F_format(std::string& text)
{
    // Fields 1 and 2 are written as constants, as the decoder doesn't keep what it met there.
    std::vector<std::string> fields = {"DBG", "2", "1", "PTLBL"};
    P_appendDateFields(m_dateTime, fields);
    // The group count of 0 puts the latitude at field 9, where the decoder then looks for it.
    fields.push_back("0");
    fields.push_back(F_formatDegreesMinutes(m_latitude, false));
    // The hemisphere letter comes from the sign; exactly 0 gives N here and E for the longitude.
    fields.push_back(m_latitude < 0.0 ? "S" : "N");
    fields.push_back(F_formatDegreesMinutes(m_longitude, true));
    fields.push_back(m_longitude < 0.0 ? "W" : "E");
    fields.push_back(F_print(3, m_depth));
    fields.push_back(F_print(6, m_northingSd));
    fields.push_back(F_print(6, m_eastingSd));
    fields.push_back(F_print(6, m_depthSd));
    P_setAddress("PKEON");
    P_setFields(fields);
    return CNmeaSentence::F_format(text);
}

} // namespace Communication_Protocol_Nmea
