/*
 * Decodes a PKSEL sentence of exactly 19 fields into attitude, heave, speeds and their status
 * values, reading each field by its fixed index and answering whether all of them were good.
 */
#include "importers/sentrel/nmea_sentence_pksel.h"

#include "foundation/text_conversion.h"

namespace Communication_Protocol_Nmea
{

bool CNmeaSentencePKSEL::F_decodeFields()
{
    // Reset before the tag and count check, so a refused sentence leaves no time of day from an
    // earlier decode.
    m_timeOfDay = Tools_DateTime::CTime();
    if (!F_hasTag("PKSEL") || F_getFields().size() != 19)
        return false;
    // A first field other than "01" makes the result false but doesn't end the decoding; with &=
    // the remaining fields are still read.
    bool valid = F_field(0) == "01";
    valid &= F_parseTimeOfDay(F_field(1), m_timeOfDay);
    valid &= F_parseStatusLetter(F_field(2), m_timeStatus);
    valid &= Tools::F_textToUShort(F_field(3), m_fixedLatency);
    valid &= F_readReal(F_field(4), m_heading);
    valid &= F_parseStatusLetter(F_field(5), m_headingStatus);
    valid &= F_readReal(F_field(6), m_roll);
    valid &= F_parseStatusLetter(F_field(7), m_rollStatus);
    valid &= F_readReal(F_field(8), m_pitch);
    valid &= F_parseStatusLetter(F_field(9), m_pitchStatus);
    valid &= F_readReal(F_field(10), m_rawHeave);
    valid &= F_parseStatusLetter(F_field(11), m_rawHeaveStatus);
    valid &= F_readReal(F_field(12), m_heave);
    valid &= F_readReal(F_field(13), m_surge);
    valid &= F_readReal(F_field(14), m_sway);
    valid &= F_readReal(F_field(15), m_heaveSpeed);
    valid &= F_readReal(F_field(16), m_surgeSpeed);
    valid &= F_readReal(F_field(17), m_swaySpeed);
    valid &= F_readReal(F_field(18), m_headingRate);
    return valid;
}

} // namespace Communication_Protocol_Nmea
