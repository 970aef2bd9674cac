/*
 * Decodes RMC sentences into a date, a position, speed, course and status values, and words a
 * reason when a sentence cannot be used. F_decodeFields first settles the address and the field
 * count, since the later steps depend on them, then goes through the fields without stopping at a
 * bad one. Results pass through F_check, which keeps the first failure text and hands the verdict
 * back to be combined. The same object may decode many sentences in turn, so results that a
 * sentence might not set are reset on the way.
 */
#include "importers/sentrel/nmea_sentence_gprmc.h"

#include "foundation/latitude_longitude_adaptor.h"

#include <limits>

namespace Communication_Protocol_Nmea
{
namespace
{

// "field 6 (speed over ground) is empty", or what the field holds when it does not read.
std::string F_fieldFailure(std::size_t index, const char* name, const std::string& text)
{
    const std::string field = "field " + std::to_string(index) + " (" + name + ")";
    if (text.empty())
        return field + " is empty";
    // The text comes from the input, so at most 20 characters are shown and bytes outside
    // printable ASCII become '?'. A 25-character field appears as its first 20 characters and
    // "...".
    std::string shown = text.substr(0, 20);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return field + " '" + shown + (text.size() > 20 ? "..." : "") + "' does not read";
}

} // namespace

// The length test comes first and makes the index accesses valid. "GNRMC" passes; "PGRMC" fails on
// its first letter.
bool F_isRmcAddress(const std::string& address)
{
    // An address that opens with 'P' is a maker's own sentence: Garmin's $PGRMC is no RMC.
    return address.size() == 5 && address[0] >= 'A' && address[0] <= 'Z' && address[0] != 'P' &&
           address[1] >= 'A' && address[1] <= 'Z' && address.compare(2, 3, "RMC") == 0;
}

bool CNmeaSentenceGPRMC::F_decodeFields()
{
    // These three must be cleared before the early returns. F_check notes a failure only while
    // m_failure is empty, so a text left from the previous sentence would hide the new one. The
    // other members keep their earlier values when an early return is taken, so they mean
    // something only once the fields are valid.
    m_dateTime = Tools_DateTime::CDateTime();
    m_failure.clear();
    m_voidFix = false;
    const std::size_t count = F_getFields().size();
    if (!F_isValid() || !F_isRmcAddress(F_getAddress()))
        return F_check(false, [&] { return "not an RMC sentence"; });
    if (count < 11 || count > 13)
        return F_check(false, [&]
                       { return "an RMC sentence has 11 to 13 fields, this one " + std::to_string(count); });

    // With &= the right-hand side runs even when valid is already false, so later fields are still
    // decoded after a bad one.
    bool valid = true;
    const std::string& time = F_field(0);
    const std::string& date = F_field(8);
    // The lengths are settled before the date is cut into pairs: "230321" gives day 23, month 03
    // and year 21, read as 2021. If both lengths are wrong, only the time is reported.
    if (time.size() < 6)
        valid &= F_check(false, [&] { return F_fieldFailure(0, "UTC time", time); });
    else if (date.size() != 6)
        valid &= F_check(false, [&] { return F_fieldFailure(8, "date ddmmyy", date); });
    else
        valid &= F_check(
            F_parseAssembledDate(time, date.substr(0, 2), date.substr(2, 2), date.substr(4, 2), m_dateTime),
            [&] {
                return "fields 0 and 8 (time " + time.substr(0, 12) + ", date " + date +
                       ") form no date and time";
            });
    valid &= F_check(F_parseRmcStatus(F_field(1), m_status),
                     [&] { return F_fieldFailure(1, "status", F_field(1)); });
    // Compares the text rather than m_status, which keeps its earlier value when the status does
    // not read.
    m_voidFix = F_field(1) == "V";
    // The adaptor gets value and hemisphere as one text, "4807.038" and "N" as "4807.038N". Its
    // constructor argument is true for latitude and false for longitude.
    valid &= F_check(
        Business_UserInterface_Text::CLatitudeLongitudeAdaptor(true).F_parse(F_field(2) + F_field(3),
                                                                             m_latitude),
        [&]
        { return F_fieldFailure(2, "latitude", F_field(2) + (F_field(3).empty() ? "" : "," + F_field(3))); });
    valid &= F_check(Business_UserInterface_Text::CLatitudeLongitudeAdaptor(false).F_parse(
                         F_field(4) + F_field(5), m_longitude),
                     [&] {
                         return F_fieldFailure(4, "longitude",
                                               F_field(4) + (F_field(5).empty() ? "" : "," + F_field(5)));
                     });
    // An empty speed or course is not given; a text that does not read is a fault.
    const auto readGiven = [](const std::string& text, float& value)
    {
        // NaN is set first, so an empty field succeeds with NaN. A text that does not read also
        // leaves NaN, as the float F_readReal writes only on success, but it fails the sentence.
        value = std::numeric_limits<float>::quiet_NaN();
        return text.empty() || F_readReal(text, value);
    };
    valid &= F_check(readGiven(F_field(6), m_speedOverGround),
                     [&] { return F_fieldFailure(6, "speed over ground", F_field(6)); });
    valid &= F_check(readGiven(F_field(7), m_courseOverGround),
                     [&] { return F_fieldFailure(7, "course over ground", F_field(7)); });

    m_magneticVariation = 0.0F;
    const std::string& direction = F_field(10);
    // The variation counts only when value and direction are both given; with one of them empty it
    // stays 0 and the sentence is not faulted. "3.1" with "W" gives -3.1.
    if (!F_field(9).empty() && !direction.empty())
    {
        const bool read =
            F_readReal(F_field(9), m_magneticVariation) && (direction == "E" || direction == "W");
        if (read && direction == "W")
            m_magneticVariation = -m_magneticVariation;
        valid &= F_check(read, [&]
                         { return F_fieldFailure(9, "magnetic variation", F_field(9) + "," + direction); });
    }
    // Set before the count is looked at, so that a sentence without this field does not show the
    // mode of the one before.
    m_mode = 0;
    if (count >= 12)
        valid &= F_check(F_parseRmcMode(F_field(11), m_mode),
                         [&] { return F_fieldFailure(11, "mode", F_field(11)); });
    // The navigational status of NMEA 4.10 tells the fix's integrity, not whether there is one (the
    // status field does): its "V" says that the receiver gives none, as u-blox receivers always do.
    m_navigationalStatus = 0;
    if (count == 13)
        valid &= F_check(F_parseRmcNavigationalStatus(F_field(12), m_navigationalStatus),
                         [&] { return F_fieldFailure(12, "navigational status", F_field(12)); });
    // False exactly when m_failure holds a text, because the verdicts and the texts both come from
    // F_check.
    return valid;
}

} // namespace Communication_Protocol_Nmea
