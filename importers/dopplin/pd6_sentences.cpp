/*
 * Recognises and reads single text lines of a PD6 file, sorting them by the two characters after
 * the leading colon and turning their comma-separated fields into numbers. The parsers share one
 * splitter and report by their return value whether a line could be used. A failed parser gives no
 * reason; the field-count check and the range check near the end look at the same line again to
 * supply one. Nothing is kept between calls, so the order of lines within an ensemble is the
 * caller's concern.
 */
#include "importers/dopplin/pd6_sentences.h"

#include "foundation/text_conversion.h"

#include <vector>

namespace Application_Dopplin
{
namespace
{

struct _S_sentenceEntry
{
    // Two characters without the colon, whereas the parsers below compare against the first field
    // with its colon, as in ":WI".
    const char* m_identifier;
    E_sentenceKind m_kind;
    // The fields of the kind, its identifier included, without the optional ones (0: not checked).
    std::size_t m_fields;
};

constexpr _S_sentenceEntry s_sentences[] = {
    {"UT", E_ut, 0}, {"SA", E_sa, 4}, {"TS", E_ts, 6}, {"WI", E_wi, 6}, {"WS", E_ws, 5}, {"WE", E_we, 5},
    {"WD", E_wd, 6}, {"BI", E_bi, 6}, {"BS", E_bs, 5}, {"BE", E_be, 5}, {"BD", E_bd, 6},
};

// The fields of a line cut at commas; empty fields are dropped, so the first is the identifier with
// its colon.
std::vector<std::string> F_splitFields(const std::string& line)
{
    // Positions count non-empty fields only: ":WI,5,,7" gives ":WI", "5", "7", so 7 stands at
    // index 2. An empty line gives no fields, hence the size checks before any index.
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= line.size())
    {
        std::size_t comma = line.find(',', start);
        // The last field has no comma after it. Taking the line's length instead moves start past
        // the end and finishes the loop; npos + 1 would wrap to 0 and start over.
        if (comma == std::string::npos)
            comma = line.size();
        if (comma > start)
            fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

bool F_isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// A real number that an instrument can give (Tools::F_isMeasurement): a float field would store an
// infinity for more.
bool F_readMeasurement(const std::string& text, double& value)
{
    return Tools::F_textToDouble(text, value) && Tools::F_isMeasurement(value);
}

// Shared by the two velocity sentences, which differ only in identifier. Field 4 must be present
// but is not read. The outputs are meaningful only on true, since x may already be overwritten
// when y or z fails.
bool F_parseVelocitySentence(const std::string& line, const char* identifier, int32_t& x, int32_t& y,
                             int32_t& z, char& status)
{
    const std::vector<std::string> fields = F_splitFields(line);
    if (fields.size() < 6 || fields[0] != identifier)
        return false;
    if (!Tools::F_textToInt(fields[1], x) || !Tools::F_textToInt(fields[2], y) ||
        !Tools::F_textToInt(fields[3], z))
        return false;
    // The status must be exactly one character, so a blank or carriage return left beside it
    // rejects the sentence.
    if (fields[5].size() != 1)
        return false;
    status = fields[5][0];
    return true;
}

} // namespace

E_sentenceKind F_classifySentence(const std::string& line)
{
    // The length test comes first because it makes indexes 0 to 3 valid.
    if (line.size() < 4 || line[0] != ':' || line[3] != ',')
        return E_unrecognised;
    for (const _S_sentenceEntry& entry : s_sentences)
        if (line[1] == entry.m_identifier[0] && line[2] == entry.m_identifier[1])
            return entry.m_kind;
    return E_unrecognised;
}

// Gives "RA" for ":RA,1" and an empty string for a known kind or another form. A line starting
// ":HM," also yields "HM", so health lines have to be tested for separately.
std::string F_unknownSentenceIdentifier(const std::string& line)
{
    const auto identifierCharacter = [](char c) { return (c >= 'A' && c <= 'Z') || F_isDigit(c); };
    if (line.size() < 4 || line[0] != ':' || line[3] != ',' || !identifierCharacter(line[1]) ||
        !identifierCharacter(line[2]) || F_classifySentence(line) != E_unrecognised)
        return {};
    return line.substr(1, 2);
}

bool F_hasAllItsFields(const std::string& line)
{
    const E_sentenceKind kind = F_classifySentence(line);
    for (const _S_sentenceEntry& entry : s_sentences)
        if (entry.m_kind == kind)
            return F_splitFields(line).size() >= entry.m_fields;
    // An unrecognised line has no entry to compare with and passes.
    return true;
}

bool F_isHealthLine(const std::string& line)
{
    return line.compare(0, 3, ":HM") == 0;
}

bool F_isBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool F_parseTsSentence(const std::string& line, Tools_DateTime::CDateTime& timeStamp, double& depth,
                       double& speedOfSound)
{
    const std::vector<std::string> fields = F_splitFields(line);
    if (fields.size() < 6 || fields[0] != ":TS")
        return false;
    const std::string& stamp = fields[1];
    // The exact length keeps the indexes below, up to 13, inside the string.
    if (stamp.size() != 14)
        return false;
    // Every pair must be two digits and the parts must form a date: a damaged stamp would otherwise
    // date the packets of the whole file.
    uint16_t pairs[7] = {};
    for (std::size_t n = 0; n < 7; ++n)
    {
        if (!F_isDigit(stamp[2 * n]) || !F_isDigit(stamp[2 * n + 1]))
            return false;
        // "24031507050942" becomes the pairs 24, 3, 15, 7, 5, 9, 42, passed on as year 2024 and,
        // for the last pair, 4200000.
        pairs[n] = static_cast<uint16_t>(10 * (stamp[2 * n] - '0') + (stamp[2 * n + 1] - '0'));
    }
    timeStamp.P_setDateTime(static_cast<uint16_t>(2000 + pairs[0]), pairs[1], pairs[2], pairs[3], pairs[4],
                            pairs[5], static_cast<int32_t>(pairs[6]) * 100000);
    // Digits alone would let through a month of 13, so the assembled date is checked too. By then
    // timeStamp has been overwritten, even if the result is false.
    if (!timeStamp.F_isValid())
        return false;
    return F_readMeasurement(fields[4], depth) && F_readMeasurement(fields[5], speedOfSound);
}

bool F_parseWiSentence(const std::string& line, int32_t& x, int32_t& y, int32_t& z, char& status)
{
    return F_parseVelocitySentence(line, ":WI", x, y, z, status);
}

bool F_parseBiSentence(const std::string& line, int32_t& x, int32_t& y, int32_t& z, char& status)
{
    return F_parseVelocitySentence(line, ":BI", x, y, z, status);
}

bool F_parseBdSentence(const std::string& line, double& range)
{
    const std::vector<std::string> fields = F_splitFields(line);
    // Five fields are enough to reach the range at index 4, one fewer than the table asks of a
    // complete sentence.
    if (fields.size() < 5 || fields[0] != ":BD")
        return false;
    return F_readMeasurement(fields[4], range);
}

// Tells a number that is too large from text that is no number: only a field that converts and
// then fails the measurement test is named. The first such field in table order is returned, so
// depth comes before speed of sound; an empty string means none was found.
std::string F_valueBeyondRange(const std::string& line)
{
    struct _S_value
    {
        const char* identifier;
        std::size_t field;
        const char* name;
    };
    static constexpr _S_value s_values[] = {
        {":TS", 4, "depth"}, {":TS", 5, "speed of sound"}, {":BD", 4, "range to the bottom"}};
    const std::vector<std::string> fields = F_splitFields(line);
    for (const _S_value& value : s_values)
    {
        double read = 0.0;
        if (!fields.empty() && fields[0] == value.identifier && value.field < fields.size() &&
            Tools::F_textToDouble(fields[value.field], read) && !Tools::F_isMeasurement(read))
        {
            const std::string& text = fields[value.field];
            const std::size_t first = text.find_first_not_of(" \t");
            return std::string(value.name) + " ('" +
                   text.substr(first, text.find_last_not_of(" \t") + 1 - first) + "')";
        }
    }
    return {};
}

} // namespace Application_Dopplin
