#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Communication_Protocol_Nmea
{

// One NMEA 0183 sentence, without its line end: "$", the address, the fields after ",", then "*" and
// a two-digit hexadecimal checksum (the exclusive or of every character between "$" and "*").
class CNmeaSentence
{
  public:
    CNmeaSentence() = default;
    CNmeaSentence(const CNmeaSentence&) = default;
    CNmeaSentence& operator=(const CNmeaSentence&) = default;
    virtual ~CNmeaSentence() = default;

    // True when the text is a sentence (the checksum part is required even when it is not verified).
    // On failure the sentence is cleared and not valid.
    virtual bool F_parse(const std::string& text, bool verifyChecksum);
    // The sentence from the address and the fields, with its checksum. Always true.
    virtual bool F_format(std::string& text);

    // Field number index (0 the first after the address); false when not valid or out of range.
    bool F_getField(std::size_t index, std::string& field) const;

    bool F_isValid() const { return m_valid; }
    const std::string& F_getAddress() const { return m_address; }
    void P_setAddress(const std::string& address) { m_address = address; }
    const std::vector<std::string>& F_getFields() const { return m_fields; }
    void P_setFields(const std::vector<std::string>& fields) { m_fields = fields; }

    // The exclusive or of every byte of the text.
    static uint8_t F_checksum(const std::string& text);

  protected:
    void P_clear();

  private:
    bool m_valid = false;
    std::string m_address;
    std::vector<std::string> m_fields;
};

// "ddmm.mmmm" (two degree digits, "." at position 4, at least one decimal) and "N" or "S" to signed
// decimal degrees. Minutes must be below 60 and the result within 90 degrees.
bool F_parseLatitude(const std::string& text, const std::string& hemisphere, double& value);
// "dddmm.mmmm" ("." at position 5) and "E" or "W"; within 180 degrees.
bool F_parseLongitude(const std::string& text, const std::string& hemisphere, double& value);
// The absolute value as degrees (2 digits, 3 for a longitude) and minutes with 5 decimals; minutes
// that come to 60.00000 once written roll into the next degree. The sign is not written. A
// non-finite value gives an empty text.
std::string F_formatDegreesMinutes(double value, bool longitude);

} // namespace Communication_Protocol_Nmea
