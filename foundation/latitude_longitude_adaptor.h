#pragma once

#include "foundation/numeric_value_adaptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Business_UserInterface_Text
{

// A latitude or a longitude in degrees, written in one of four notations with a hemisphere letter
// or a sign, and read back from any of them.
class CLatitudeLongitudeAdaptor : public CNumericValueAdaptor
{
  public:
    enum E_notation : int32_t
    {
        E_decimalDegrees = 0,
        E_degreesMinutes = 1,
        E_degreesMinutesSeconds = 2,
        E_nmea = 3
    };

    explicit CLatitudeLongitudeAdaptor(bool latitude = true);
    CLatitudeLongitudeAdaptor(const CLatitudeLongitudeAdaptor&) = default;
    CLatitudeLongitudeAdaptor& operator=(const CLatitudeLongitudeAdaptor&) = default;
    ~CLatitudeLongitudeAdaptor() override = default;

    // Always true.
    bool F_formatWithPrecision(double value, std::string& text, int32_t decimals) const override;
    // Reads decimal degrees, degrees and minutes, degrees, minutes and seconds or the NMEA form, with
    // a sign or a hemisphere letter of the adaptor's kind; false when the text is not read or lies
    // outside -90..90 (latitude) or -180..180 (longitude). endPosition, when given, receives the
    // length of the text.
    bool F_parse(const std::string& text, double& value, std::size_t* endPosition = nullptr) const override;

    bool F_isLatitude() const { return m_latitude; }
    void P_setLatitude(bool latitude) { m_latitude = latitude; }
    int32_t F_getNotation() const { return m_notation; }
    void P_setNotation(int32_t notation) { m_notation = notation; }
    bool F_isSigned() const { return m_signed; }
    void P_setSigned(bool isSigned) { m_signed = isSigned; }
    bool F_isSpacedLetter() const { return m_spacedLetter; }
    void P_setSpacedLetter(bool spacedLetter) { m_spacedLetter = spacedLetter; }
    // Signs are one character each (UTF-8); an empty text is ignored.
    const std::string& F_getDegreeSign() const { return m_degreeSign; }
    void P_setDegreeSign(const std::string& sign) { P_setCharacter(m_degreeSign, sign); }
    const std::string& F_getMinuteSign() const { return m_minuteSign; }
    void P_setMinuteSign(const std::string& sign) { P_setCharacter(m_minuteSign, sign); }
    const std::string& F_getSecondSign() const { return m_secondSign; }
    void P_setSecondSign(const std::string& sign) { P_setCharacter(m_secondSign, sign); }

    // Binary archive form (little-endian): version 3, latitude flag (byte), notation (32-bit),
    // signed and spaced-letter flags (bytes), degree, minute and second signs (16-bit each).
    void P_store(std::vector<uint8_t>& archive) const;
    // Reads versions 1 to 3 from the archive at position, which moves past the item. False, and the
    // adaptor unchanged, for another version or a truncated archive.
    bool F_load(const std::vector<uint8_t>& archive, std::size_t& position);

  private:
    bool m_latitude = true;
    int32_t m_notation = E_degreesMinutes;
    bool m_signed = false;
    bool m_spacedLetter = true;
    std::string m_degreeSign = "\u00B0";
    std::string m_minuteSign = "'";
    std::string m_secondSign = "\"";
};

} // namespace Business_UserInterface_Text
