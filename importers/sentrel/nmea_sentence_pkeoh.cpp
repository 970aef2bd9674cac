/*
 * Decodes the $PKEOH sentences, one F_decodeFields for each kind. They start with F_hasKind, which
 * settles the tag, the exact field count and the kind words and reads the date, and then convert
 * the remaining fields by fixed index. A sentence of another kind is rejected at once, whereas a
 * bad field only clears the verdict and the rest is still converted. The numbers may therefore be
 * used only when the decoding as a whole succeeded.
 */
#include "importers/sentrel/nmea_sentence_pkeoh.h"

#include "foundation/text_conversion.h"

namespace Communication_Protocol_Nmea
{

bool CNmeaSentencePKEOH::F_hasKind(std::size_t count, std::initializer_list<const char*> words,
                                   bool& dateRead)
{
    m_dateTime = Tools_DateTime::CDateTime();
    dateRead = false;
    // The exact count guarantees that the fixed indexes used by the callers exist.
    if (!F_hasTag("PKEOH") || F_getFields().size() != count)
        return false;
    std::size_t index = 0;
    for (const char* word : words)
        if (F_field(index++) != word)
            return false;
    // The date takes the four fields after the kind words: fields 1 to 4 after one word, 2 to 5
    // after "DBG","START". That is why the callers go on at field 5 or field 6.
    const std::size_t k = words.size();
    // A date that does not read still leaves the kind recognised. The caller's verdict starts from
    // dateRead, so the sentence ends up invalid all the same.
    dateRead = F_parseDateFields(F_field(k), F_field(k + 1), F_field(k + 2), F_field(k + 3), m_dateTime);
    return true;
}

bool CNmeaSentencePKEOH_DBG_START::F_decodeFields()
{
    bool valid = false;
    if (!F_hasKind(8, {"DBG", "START"}, valid))
        return false;
    valid &= Tools::F_textToUShort(F_field(6), m_recurrenceNumber);
    valid &= Tools::F_textToUShort(F_field(7), m_interrogationCode);
    return valid;
}

bool CNmeaSentencePKEOH_TTR_IN::F_decodeFields()
{
    bool valid = false;
    if (!F_hasKind(11, {"TTR_IN"}, valid))
        return false;
    valid &= Tools::F_textToUChar(F_field(5), m_field5);
    valid &= Tools::F_textToUShort(F_field(6), m_beaconId);
    valid &= Tools::F_textToUShort(F_field(7), m_acousticCode);
    valid &= F_readReal(F_field(8), m_travelTime);
    valid &= F_readReal(F_field(9), m_travelTimeSd);
    uint8_t code = 0;
    const bool codeRead = Tools::F_textToUChar(F_field(10), code);
    // A code other than 0 marks the travel time as invalid but not the sentence: "3" decodes
    // successfully with m_measurementValid false. A code that does not read fails both.
    m_measurementValid = codeRead && code == 0;
    return valid && codeRead;
}

bool CNmeaSentencePKEOH_POS_IN::F_decodeFields()
{
    bool valid = false;
    if (!F_hasKind(13, {"POS_IN"}, valid))
        return false;
    valid &= Tools::F_textToUChar(F_field(5), m_field5);
    valid &= Tools::F_textToUShort(F_field(6), m_beaconId);
    // Value and hemisphere are separate fields here, so each coordinate uses two indexes, and the
    // deviations follow at 11 and 12, northing first.
    valid &= F_parseLatitude(F_field(7), F_field(8), m_latitude);
    valid &= F_parseLongitude(F_field(9), F_field(10), m_longitude);
    valid &= F_readReal(F_field(11), m_northingSd);
    valid &= F_readReal(F_field(12), m_eastingSd);
    return valid;
}

bool CNmeaSentencePKEOH_IMM_IN::F_decodeFields()
{
    bool valid = false;
    if (!F_hasKind(9, {"IMM_IN"}, valid))
        return false;
    valid &= Tools::F_textToUChar(F_field(5), m_field5);
    valid &= Tools::F_textToUShort(F_field(6), m_beaconId);
    valid &= F_readReal(F_field(7), m_depth);
    valid &= F_readReal(F_field(8), m_depthSd);
    return valid;
}

bool CNmeaSentencePKEOH_SPD_IN::F_decodeFields()
{
    bool valid = false;
    if (!F_hasKind(12, {"SPD_IN"}, valid))
        return false;
    valid &= Tools::F_textToUChar(F_field(5), m_field5);
    // The order is that of the sentence, not of the member declarations, which put north first.
    // All six are floats, so a swapped pair would compile and go unnoticed.
    valid &= F_readReal(F_field(6), m_speedEast);
    valid &= F_readReal(F_field(7), m_speedNorth);
    valid &= F_readReal(F_field(8), m_speedVertical);
    valid &= F_readReal(F_field(9), m_speedEastSd);
    valid &= F_readReal(F_field(10), m_speedNorthSd);
    valid &= F_readReal(F_field(11), m_speedVerticalSd);
    return valid;
}

bool CNmeaSentencePKEOH_CEL_IN::F_decodeFields()
{
    bool valid = false;
    if (!F_hasKind(8, {"CEL_IN"}, valid))
        return false;
    valid &= Tools::F_textToUChar(F_field(5), m_field5);
    // This kind has no beacon number, so its measurements start at field 6, one earlier than in
    // the depth sentence.
    valid &= F_readReal(F_field(6), m_soundVelocity);
    valid &= F_readReal(F_field(7), m_depth);
    return valid;
}

} // namespace Communication_Protocol_Nmea
