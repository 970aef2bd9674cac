#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The argument vectors of the converters that the import dialogs start, and the helpers they share,
// without any widget: each vector begins with the program and goes to the child as it stands (no
// shell, no quoting).
namespace Application_Base_Import
{

// A path as the Source item shows it: in double quotes when it holds a blank.
std::string F_quoteIfBlank(const std::string& path);
// The inputs as the Source item shows them, in their order, joined with one blank.
std::string F_sourceText(const std::vector<std::string>& inputs);
// The source's folder and file name with its extension replaced by (or, without one, followed by)
// the given extension.
std::string F_importTarget(const std::string& sourcePath, const std::string& extension);
// Whether two paths name the same existing file.
bool F_sameFile(const std::string& left, const std::string& right);

// The decoder's options as the raw-log dialog keeps them.
struct S_decodeOptions
{
    int sortMethod = 2; // 0 none, 1 alphabetic, 2 smart
    // The survey's UTC calendar date; none lets the decoder take it from the data.
    std::optional<std::array<int, 3>> surveyDate;
    int32_t maximumMissed = -1; // -1: the decoder's default
    int clockDrift = 0;         // 0 automatic, 1 disabled, 2 enabled
    bool syntheticClock = false;
    bool cipheredImu = true;
    bool imu5msOffset = true;
    uint64_t skip = 0;   // 0: none
    uint64_t stopAt = 0; // 0: no limit
};
// The largest "Maximum IMU missed" the decoder takes (its counter is 16 bits wide and its all-ones
// pattern means "not given").
constexpr uint32_t c_maximumMissedLimit = 65534;

std::vector<std::string> F_decodeArguments(const std::string& program, const S_decodeOptions& options,
                                           const std::string& target, const std::vector<std::string>& inputs);
// The decoder's INS, USBL and long-baseline outputs for a target: stem + "-ins"/"-usbl"/"-haldor" + ext.
std::vector<std::string> F_decoderOutputs(const std::string& target);
// The decoder's report beside the target: its stem followed by ".log.xml".
std::string F_decoderReportPath(const std::string& target);
// Every file of the decoder's set for a target: the report, then for each family its output and its
// configuration log (".conf.xml", ".conf.html"), and those of the numbered outputs of a family that
// gave several files ("<stem>-ins-2.qdf"...) found in the target's folder.
std::vector<std::string> F_decoderFiles(const std::string& target);

std::vector<std::string> F_gpsNmeaArguments(const std::string& program, bool verifyChecksum,
                                            const std::string& input, const std::string& target);

// The longest line the beacon detection reads; the rest of a longer line is passed over.
constexpr std::size_t c_beaconLineLimit = 1024;
// The beacon numbers of the first $PTSAG sentences of a file: at most limit + 1 such sentences with
// a good checksum are looked at; numbers other than 0, each once, in order of first appearance.
std::vector<uint16_t> F_detectBeacons(const std::string& path, unsigned limit);
// The same over several files, each read up to the limit, into one list in order of first appearance.
std::vector<uint16_t> F_detectBeacons(const std::vector<std::string>& paths, unsigned limit);
// "3;7;12".
std::string F_beaconText(const std::vector<uint16_t>& beacons);
// The beacons typed in the item: tokens separated by commas, blanks and semicolons, each a number
// from 1 to 65535, kept once in the order of the text.
struct S_beaconParse
{
    std::vector<uint16_t> beacons;
    // Each token that read as 0 (the reading went on).
    unsigned zeros = 0;
    // A token that is no number ended the reading.
    bool badToken = false;
    bool F_ok() const { return zeros == 0 && !badToken; }
};
S_beaconParse F_parseBeacons(const std::string& text);
std::vector<std::string> F_usblArguments(const std::string& program, const std::vector<uint16_t>& beacons,
                                         const std::string& input, const std::string& target);

std::vector<std::string> F_genericTextArguments(const std::string& program, const std::string& definition,
                                                const std::string& input, const std::string& target);
std::vector<std::string> F_pd6Arguments(const std::string& program, const std::string& input,
                                        const std::string& target);
// quality: 0 GrafNav, 1 NMEA.
std::vector<std::string> F_grafnavArguments(const std::string& program, int quality, const std::string& input,
                                            const std::string& target);
std::vector<std::string> F_insDecodedArguments(const std::string& program, uint32_t imuFrequency,
                                               int32_t equipment, const std::string& input,
                                               const std::string& target);

// The INS equipment options of the decoded-INS dialog: the option at position p is code p + 1.
extern const std::array<const char*, 31> c_equipmentNames;

} // namespace Application_Base_Import
