/*
 * Builds the argument vectors for the import programs, works out which files a decode may leave
 * beside its target, and finds, writes and parses lists of beacon ids. The functions keep no state
 * between calls: they take paths and options and return text or vectors, and only the beacon scan
 * and the folder listing read from disk. Ids found by F_detectBeacons can go through F_beaconText
 * to an editable text, back through F_parseBeacons, and on to F_usblArguments.
 */
#include "gui/dialogs/import_command.h"
#include "platform/file_stream.h"

#include "business/text_formats/nmea_sentence.h"
#include "business/text_formats/nmea_sentence_ptsag.h"
#include "foundation/text_conversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace Application_Base_Import
{
namespace fs = std::filesystem;

// The count is part of the type: a new name needs a larger count to compile, and a count larger
// than the list would leave null pointers at the end.
const std::array<const char*, 31> c_equipmentNames = {"FENWIX 90",
                                                      "FENWIX 120",
                                                      "INS NERIS",
                                                      "IMU 90",
                                                      "IMU 120",
                                                      "DURAK BKA",
                                                      "SELVIN",
                                                      "ORVIK3IO",
                                                      "ORVIK7IO",
                                                      "INS WYNDALS",
                                                      "ORVIK SUBSEA",
                                                      "SELVIN SUBSEA",
                                                      "VESKER",
                                                      "SKOVAL",
                                                      "VESKER NG",
                                                      "TALMOR",
                                                      "KASPO",
                                                      "BREXA",
                                                      "GORLAN",
                                                      "DURAKEXPORT1",
                                                      "MIRTEL DENK",
                                                      "MIRTEL PRAX",
                                                      "AHRS 120 G3",
                                                      "DURAK BKB",
                                                      "TALMOR NANO",
                                                      "SELVIN NANO",
                                                      "MELAK",
                                                      "ORVIK COMPACT C3",
                                                      "ORVIK COMPACT C7",
                                                      "MIRTEL TOLM",
                                                      "ORVIK COMPACT C5"};

// Only a space brings the quotes: "my run.bin" is wrapped, "run.bin" is returned as it is.
std::string F_quoteIfBlank(const std::string& path)
{
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// The inputs "a.bin" and "my b.bin" become a.bin "my b.bin", where the quotes keep the second name
// readable as one. No inputs give an empty text.
std::string F_sourceText(const std::vector<std::string>& inputs)
{
    std::string text;
    for (const std::string& input : inputs)
    {
        if (!text.empty())
            text += ' ';
        text += F_quoteIfBlank(input);
    }
    return text;
}

// Only the last extension is replaced, so "run.part.bin" with ".qdf" becomes "run.part.qdf". A
// name without an extension gets one added.
std::string F_importTarget(const std::string& sourcePath, const std::string& extension)
{
    fs::path path(sourcePath);
    path.replace_extension(extension);
    return path.string();
}

// Compares the files themselves, not the spelling, so a relative path and a link to the same file
// match. A path that doesn't exist gives false rather than an exception.
bool F_sameFile(const std::string& left, const std::string& right)
{
    std::error_code error;
    return fs::equivalent(left, right, error);
}

// The program comes first and the inputs last, after "/o" and the target, so any number of inputs
// can follow. Paths go in without quotes, as each is an element of its own.
std::vector<std::string> F_decodeArguments(const std::string& program, const S_decodeOptions& options,
                                           const std::string& target, const std::vector<std::string>& inputs)
{
    static constexpr const char* sorts[] = {"none", "alpha", "smart"};
    static constexpr const char* drifts[] = {"automatic", "no", "yes"};
    // Clamping keeps an out-of-range choice inside the table: -1 gives "none" and 7 gives "smart".
    // The clock drift below is treated the same way.
    std::vector<std::string> arguments = {program, "/remote", "/f",
                                          "qdf",   "/sort",   sorts[std::clamp(options.sortMethod, 0, 2)]};
    // Here -1 is the value that leaves the option out; 0 is a real limit and is passed on.
    if (options.maximumMissed != -1)
        arguments.insert(arguments.end(), {"/maxMissed", std::to_string(options.maximumMissed)});
    if (options.surveyDate)
    {
        // Zero padding gives fixed fields, so year 2024, month 3, day 7 is written as 2024-03-07.
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", (*options.surveyDate)[0], (*options.surveyDate)[1],
                      (*options.surveyDate)[2]);
        arguments.insert(arguments.end(), {"/utc", date});
    }
    arguments.insert(arguments.end(), {"/cud", drifts[std::clamp(options.clockDrift, 0, 2)]});
    arguments.insert(arguments.end(), {"/usc", options.syntheticClock ? "yes" : "no"});
    // This option and the next are sent only to switch something off; otherwise the program's own
    // default applies. Likewise a skip or stop of 0 is left out.
    if (!options.cipheredImu)
        arguments.insert(arguments.end(), {"/decipher", "no"});
    if (!options.imu5msOffset)
        arguments.insert(arguments.end(), {"/imu5msOffset", "no"});
    if (options.skip != 0)
        arguments.insert(arguments.end(), {"/skip", std::to_string(options.skip)});
    if (options.stopAt != 0)
        arguments.insert(arguments.end(), {"/stop", std::to_string(options.stopAt)});
    arguments.insert(arguments.end(), {"/o", target});
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    return arguments;
}

// For "d/run.qdf" the names are "d/run-ins.qdf", "d/run-usbl.qdf" and "d/run-haldor.qdf". They are
// worked out from the target alone, without a look at the disk.
std::vector<std::string> F_decoderOutputs(const std::string& target)
{
    const fs::path path(target);
    const std::string extension = path.extension().string();
    const std::string stem = (path.parent_path() / path.stem()).string();
    return {stem + "-ins" + extension, stem + "-usbl" + extension, stem + "-haldor" + extension};
}

// "run.qdf" gives "run.log.xml": the target's own extension is dropped, not kept in front.
std::string F_decoderReportPath(const std::string& target)
{
    return F_importTarget(target, ".log.xml");
}

// Returns two sorts of names: the report and the unnumbered files of each kind, listed whether or
// not they exist, and the numbered files actually found in the folder. A caller must therefore
// expect entries with no file behind them.
std::vector<std::string> F_decoderFiles(const std::string& target)
{
    const fs::path path(target);
    const std::string extension = path.extension().string();
    const fs::path folder = path.parent_path();
    std::vector<std::string> files{F_decoderReportPath(target)};
    std::vector<std::string> names;
    std::error_code error;
    // A bare target name has no folder part, and an empty path can't be listed, so "." stands in
    // for it. A folder that can't be opened yields no entries, which leaves just the fixed names.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder.empty() ? fs::path(".") : folder, error))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable. The order is by text,
    // so number 10 comes before number 2.
    std::sort(names.begin(), names.end());
    for (const char* kind : {"-ins", "-usbl", "-haldor"})
    {
        const std::string family = path.stem().string() + kind;
        const std::vector<std::string> suffixes{extension, ".conf.xml", ".conf.html"};
        for (const std::string& suffix : suffixes)
            files.push_back((folder / (family + suffix)).string());
        for (const std::string& name : names)
        {
            // The dash after the family is part of the match, so the unnumbered files added above
            // aren't listed twice.
            if (name.compare(0, family.size() + 1, family + "-") != 0)
                continue;
            std::size_t digits = family.size() + 1;
            while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
                ++digits;
            // At least one digit is required and the rest must be exactly a known suffix. With
            // family "run-ins", "run-ins-12.qdf" is taken for a ".qdf" target, while
            // "run-ins-.qdf" and "run-ins-2b.qdf" are not.
            if (digits > family.size() + 1 &&
                std::find(suffixes.begin(), suffixes.end(), name.substr(digits)) != suffixes.end())
                files.push_back((folder / name).string());
        }
    }
    return files;
}

// The checksum choice is sent either way, so the program's default plays no part. Input comes
// before target here, unlike in the decoder's arguments.
std::vector<std::string> F_gpsNmeaArguments(const std::string& program, bool verifyChecksum,
                                            const std::string& input, const std::string& target)
{
    return {program, "/remote", "/verifyChecksum", verifyChecksum ? "yes" : "no", input, target};
}

namespace
{
// Reads one line into line, at most c_beaconLineLimit characters of it (the rest of the line is
// skipped, so a file without line ends is never held whole); false at the end of the file.
bool F_readLimitedLine(std::istream& in, std::string& line)
{
    line.clear();
    std::istream::int_type c = in.get();
    // Only an end of file before any character ends the reading. An empty line returns true with
    // empty text, and a last line without a line end is still delivered.
    if (c == std::istream::traits_type::eof())
        return false;
    for (; c != std::istream::traits_type::eof() && c != '\n'; c = in.get())
    {
        // Characters past the limit are read but not stored, so the next call starts at the
        // following line and not in the middle of this one.
        if (line.size() < c_beaconLineLimit)
            line.push_back(static_cast<char>(c));
    }
    // The stream is opened in binary mode, so the carriage return of a CR LF line end arrives as
    // data and is taken off here.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return true;
}

// Adds to the list it is given, so ids already found in earlier files aren't repeated. A file that
// can't be opened adds nothing and isn't reported.
void P_addBeacons(const std::string& path, unsigned limit, std::vector<uint16_t>& beacons)
{
    Platform::CInputFileStream file(path, std::ios::binary);
    if (!file)
        return;
    unsigned count = 0;
    for (std::string line; count <= limit && F_readLimitedLine(file, line);)
    {
        Communication_Protocol_Nmea::CNmeaSentence sentence;
        if (!sentence.F_parse(line, true) || sentence.F_getAddress() != "PTSAG")
            continue;
        // Counted before the full parse, so a PTSAG sentence whose fields can't be read still uses
        // up part of the limit. Other sentences don't count.
        ++count;
        Communication_Protocol_Nmea::CNmeaSentencePTSAG ptsag;
        if (!ptsag.F_parse(line, true))
            continue;
        const uint16_t beacon = ptsag.F_getBeaconId();
        // Id 0 is never listed, which agrees with F_parseBeacons, where zeros are only counted.
        if (beacon != 0 && std::find(beacons.begin(), beacons.end(), beacon) == beacons.end())
            beacons.push_back(beacon);
    }
}
} // namespace

std::vector<uint16_t> F_detectBeacons(const std::string& path, unsigned limit)
{
    std::vector<uint16_t> beacons;
    P_addBeacons(path, limit, beacons);
    return beacons;
}

// The limit applies to each file separately, so a long first file doesn't keep the later ones from
// being scanned. Ids stay in the order they were first seen.
std::vector<uint16_t> F_detectBeacons(const std::vector<std::string>& paths, unsigned limit)
{
    std::vector<uint16_t> beacons;
    for (const std::string& path : paths)
        P_addBeacons(path, limit, beacons);
    return beacons;
}

// Ids 12 and 7 give "12;7", a form F_parseBeacons reads back. An empty list gives an empty text.
std::string F_beaconText(const std::vector<uint16_t>& beacons)
{
    std::string text;
    for (const uint16_t beacon : beacons)
    {
        if (!text.empty())
            text += ';';
        text += std::to_string(beacon);
    }
    return text;
}

// Commas, semicolons and spaces separate alike, and runs of them count as one. "5, 0;5;9" gives
// beacons 5 and 9 with one zero, the second 5 being dropped without notice.
S_beaconParse F_parseBeacons(const std::string& text)
{
    S_beaconParse result;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t begin = text.find_first_not_of(",; ", at);
        // Nothing but separators is left, so a trailing ";" isn't an error.
        if (begin == std::string::npos)
            break;
        std::size_t end = text.find_first_of(",; ", begin);
        if (end == std::string::npos)
            end = text.size();
        at = end;
        uint16_t value = 0;
        if (!Tools::F_textToUShort(text.substr(begin, end - begin), value))
        {
            // Parsing stops at the first bad token but keeps what came before: "5;x;9" returns 5
            // with badToken set, and 9 isn't looked at. Callers need to test the flag before using
            // the list.
            result.badToken = true;
            break;
        }
        if (value == 0)
            ++result.zeros;
        else if (std::find(result.beacons.begin(), result.beacons.end(), value) == result.beacons.end())
            result.beacons.push_back(value);
    }
    return result;
}

// With no beacons the option is left out altogether, rather than sent with an empty value.
std::vector<std::string> F_usblArguments(const std::string& program, const std::vector<uint16_t>& beacons,
                                         const std::string& input, const std::string& target)
{
    std::vector<std::string> arguments = {program, "/remote"};
    if (!beacons.empty())
        arguments.insert(arguments.end(), {"/beacon", F_beaconText(beacons)});
    arguments.insert(arguments.end(), {input, target});
    return arguments;
}

std::vector<std::string> F_genericTextArguments(const std::string& program, const std::string& definition,
                                                const std::string& input, const std::string& target)
{
    return {program, "/remote", "/def", definition, input, target};
}

std::vector<std::string> F_pd6Arguments(const std::string& program, const std::string& input,
                                        const std::string& target)
{
    return {program, "/remote", input, target};
}

// Quality 1 selects the first name and every other value the second, so an unknown number isn't
// refused.
std::vector<std::string> F_grafnavArguments(const std::string& program, int quality, const std::string& input,
                                            const std::string& target)
{
    return {program, "/remote", "/quality", quality == 1 ? "Nmea" : "Grafnav", input, target};
}

// "/f" carries the frequency as a decimal number here, whereas F_decodeArguments uses the same
// switch for the output format. A negative equipment number is passed on with its sign.
std::vector<std::string> F_insDecodedArguments(const std::string& program, uint32_t imuFrequency,
                                               int32_t equipment, const std::string& input,
                                               const std::string& target)
{
    return {program, "/remote", "/f", std::to_string(imuFrequency), "/e", std::to_string(equipment),
            input,   target};
}

} // namespace Application_Base_Import
