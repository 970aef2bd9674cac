/*
 * Converts between the text of a PTSAG sentence and typed members. Reading runs the base parse
 * first, which checks the frame and splits the fields, and then F_decode turns those fields into
 * members. Writing goes the other way: the members become fourteen texts, which are handed to the
 * base class to be joined and given a checksum. Both directions rely on the same field order, so a
 * change to one needs the same change in the other.
 */
#include "business/text_formats/nmea_sentence_ptsag.h"

#include "foundation/date_time_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "foundation/text_conversion.h"

#include <cstdio>

namespace Communication_Protocol_Nmea
{
namespace
{

using Business_UserInterface_Text::CDateTimeAdaptor;
using Business_UserInterface_Text::CNumericValueAdaptor;

std::string F_print(const char* format, long long value)
{
    // The longest 64-bit number takes 20 characters, so 32 also hold the "#" and the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

bool F_readFloat(const std::string& text, float& value)
{
    double number = 0.0;
    // Beyond a measured value's range the float would be infinite.
    if (!Tools::F_textToDouble(text, number) || !Tools::F_isMeasurement(number))
        return false;
    value = static_cast<float>(number);
    return true;
}

} // namespace

bool CNmeaSentencePTSAG::F_parse(const std::string& text, bool verifyChecksum)
{
    // The base parse must come first, since F_decode reads the fields it stored. A well-formed
    // sentence of another kind leaves F_isValid true and only this flag false.
    m_ptsagValid = CNmeaSentence::F_parse(text, verifyChecksum) && F_decode();
    return m_ptsagValid;
}

bool CNmeaSentencePTSAG::F_decode()
{
    const std::vector<std::string>& f = F_getFields();
    if (F_getAddress() != "PTSAG" || f.size() != FIELD_COUNT)
        return false;

    m_frameCounter = 0;
    // The first character is skipped without being compared: "#00012" gives 12, and "#" alone
    // gives 0.
    if (f[0].size() > 1 && !Tools::F_textToUInt(f[0].substr(1), m_frameCounter))
        return false;

    const std::string& time = f[1];
    if (time.size() <= 5 || f[2].empty() || f[2].size() > 2 || f[3].empty() || f[3].size() > 2 ||
        f[4].size() != 4)
        return false;
    // Rebuilt in the form the adaptor reads, day first: "123519.250" with 02, 03, 2024 becomes
    // "02/03/2024 12:35:19.250".
    const std::string dateText = f[2] + "/" + f[3] + "/" + f[4] + " " + time.substr(0, 2) + ":" +
                                 time.substr(2, 2) + ":" + time.substr(4);
    CDateTimeAdaptor adaptor;
    Tools_DateTime::CDateTime dateTime;
    if (!adaptor.F_parse(dateText, dateTime))
        return false;
    m_dateTime = dateTime;

    // Members are filled from left to right up to the first refused field, so after a false result
    // they may mix new and earlier values.
    return Tools::F_textToUShort(f[5], m_beaconId) && F_parseLatitude(f[6], f[7], m_latitude) &&
           F_parseLongitude(f[8], f[9], m_longitude) && Tools::F_textToUChar(f[10], m_fixStatus, 16) &&
           F_readFloat(f[11], m_depth) && Tools::F_textToUChar(f[12], m_depthStatus, 16) &&
           F_readFloat(f[13], m_externalDepth);
}

bool CNmeaSentencePTSAG::F_format(std::string& text)
{
    // Checked before anything is written, so the caller's text stays as it was.
    if (!m_dateTime.F_isValid())
        return false;
    CDateTimeAdaptor timeAdaptor;
    timeAdaptor.P_setMode(CDateTimeAdaptor::E_nmeaTime);
    std::string time;
    timeAdaptor.F_format(m_dateTime, time, 3);

    std::vector<std::string> fields;
    fields.reserve(FIELD_COUNT);
    fields.push_back(F_print("#%05llu", m_frameCounter));
    fields.push_back(time);
    fields.push_back(F_print("%02lld", m_dateTime.F_getDay()));
    fields.push_back(F_print("%02lld", m_dateTime.F_getMonth()));
    fields.push_back(F_print("%04lld", m_dateTime.F_getYear()));
    fields.push_back(F_print("%lld", m_beaconId));
    fields.push_back(F_formatDegreesMinutes(m_latitude, false));
    // The sign is carried here alone, because the degrees text is written from the absolute value.
    fields.push_back(m_latitude < 0.0 ? "S" : "N");
    fields.push_back(F_formatDegreesMinutes(m_longitude, true));
    fields.push_back(m_longitude < 0.0 ? "W" : "E");
    fields.push_back(F_print("%01llX", m_fixStatus));
    fields.push_back(CNumericValueAdaptor::F_toFixedText(m_depth, 3));
    fields.push_back(F_print("%01llX", m_depthStatus));
    fields.push_back(CNumericValueAdaptor::F_toFixedText(m_externalDepth, 3));
    P_setAddress("PTSAG");
    P_setFields(fields);
    return CNmeaSentence::F_format(text);
}

} // namespace Communication_Protocol_Nmea
