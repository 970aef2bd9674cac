#pragma once

// The field conversions that the importer's sentence classes share.

#include "business/text_formats/nmea_sentence.h"
#include "business/text_formats/nmea_sentence_ptsag.h"
#include "foundation/date_time.h"
#include "foundation/time_of_day.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Communication_Protocol_Nmea
{

// "hhmmss" or "hhmmss.s…": at least 6 characters, "." at index 6 when there is one, digits elsewhere.
// Hours, minutes and seconds are not range-checked: 26:00:00 runs into the next day.
bool F_parseTimeOfDay(const std::string& text, Tools_DateTime::CTime& time);
// $GPRMC status: "A" 0, "V" 1.
bool F_parseRmcStatus(const std::string& text, int32_t& status);
// $GPRMC mode: "A" or empty 0, "D" 1, "E" 2, "M" 3, "S" 4, "N" 5.
bool F_parseRmcMode(const std::string& text, int32_t& mode);
// $GPRMC navigational status (NMEA 4.10 on): "V" or empty 0 (the receiver gives none), "S" 1 safe,
// "C" 2 caution, "U" 3 unsafe.
bool F_parseRmcNavigationalStatus(const std::string& text, int32_t& status);
// $PKSEL status letters: "T" 0, "E" 1, "I" 2.
bool F_parseStatusLetter(const std::string& text, int32_t& status);

// A real number of the strict text form (blanks around it allowed, nothing else), within the range
// of a measured value (Tools::F_isMeasurement).
bool F_readReal(const std::string& text, double& value);
bool F_readReal(const std::string& text, float& value);
// A real number of radians, stored in degrees.
bool F_readRadians(const std::string& text, double& degrees);
bool F_readRadians(const std::string& text, float& degrees);

// day/month/year hh:mm:ss… from the time field's characters 0-1, 2-3 and 4 on, read as a
// day-month-year date; a year below 100 is 2000 + year. The time needs 6 characters at least.
bool F_parseAssembledDate(const std::string& time, const std::string& day, const std::string& month,
                          const std::string& year, Tools_DateTime::CDateTime& date);
// The four date fields of the proprietary sentences: a time of at least 6 characters, a day and a
// month of 1 or 2 characters and a year of exactly 4, then the assembled date.
bool F_parseDateFields(const std::string& time, const std::string& day, const std::string& month,
                       const std::string& year, Tools_DateTime::CDateTime& date);
// A time of day and three unsigned 16-bit words (day, month, year) that must form a date.
bool F_parseDateAndTimeOfDay(const std::string& time, const std::string& day, const std::string& month,
                             const std::string& year, Tools_DateTime::CDateTime& date);

// Decodes a parsed base sentence as a $PTSAG sentence; false when it is none.
bool F_decodePtsag(const CNmeaSentence& base, CNmeaSentencePTSAG& sentence);

// Base of the decoded sentence classes: the fields of a parsed base sentence turned into typed
// values, with one flag that says whether they may be used. Built from a parsed base sentence
// (the importer's way) or by F_parse.
class CNmeaDecodedSentence : public CNmeaSentence
{
  public:
    // The base parse, then the decoding.
    bool F_parse(const std::string& text, bool verifyChecksum) override
    {
        m_fieldsValid = CNmeaSentence::F_parse(text, verifyChecksum) && F_decodeFields();
        return m_fieldsValid;
    }
    bool F_isFieldsValid() const { return m_fieldsValid; }
    // Takes the parsed base sentence and decodes it, as the constructor from it does; the texts of
    // the sentence decoded before keep their storage, so that a writer of many lines reuses one.
    void P_decodeFrom(const CNmeaSentence& base)
    {
        CNmeaSentence::operator=(base);
        P_decode();
    }

  protected:
    CNmeaDecodedSentence() = default;
    explicit CNmeaDecodedSentence(const CNmeaSentence& base) : CNmeaSentence(base) {}

    // The decoding of the class's fields; called by the constructor of a final class.
    virtual bool F_decodeFields() = 0;
    void P_decode() { m_fieldsValid = F_decodeFields(); }

    // True when the base sentence parsed with this tag.
    bool F_hasTag(const char* tag) const { return F_isValid() && F_getAddress() == tag; }
    // The field's text; an empty text for a field beyond the end (see F_hasField).
    const std::string& F_field(std::size_t index) const
    {
        static const std::string s_none;
        return index < F_getFields().size() ? F_getFields()[index] : s_none;
    }
    bool F_hasField(std::size_t index) const { return index < F_getFields().size(); }

  private:
    bool m_fieldsValid = false;
};

} // namespace Communication_Protocol_Nmea
