#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Application_Base_Export
{

// The period of an export, in the data file's own time (seconds); an absent bound is not sent.
struct S_period
{
    std::optional<double> from;
    std::optional<double> to;
};

// The program a dialog starts: the GUI's folder joined with the file name of its settings key, made
// canonical (a name that is already absolute stays as it is).
std::string F_programPath(const std::string& guiFolder, const std::string& fileName);

// The default target: the target folder when it exists, else the source's folder, joined with the
// source's file name with the default extension in place of its own (dive3.qdf gives dive3.txt).
std::string F_defaultTarget(const std::string& sourcePath, const std::string& targetFolder,
                            const std::string& defaultExtension);

// The folder of the sample export templates installed with the program whose folder is given: its
// "templates" folder in the build tree, "../share/cormalins/templates" in an installation; the
// program's folder itself when neither exists.
std::string F_sampleTemplateFolder(const std::string& programFolder);

// The path with its extension replaced (or appended when it has none).
std::string F_replaceExtension(const std::string& path, const std::string& extension);

// A decimation value as typed: a decimal unsigned integer, blanks and tabs around it allowed, no sign,
// not zero; nothing otherwise.
std::optional<unsigned> F_parseDecimation(const std::string& text);

// Numbers as the exporters read them ("C" locale whatever the GUI's locale).
std::string F_fixed(double value, int precision);

struct S_gisExport
{
    std::string format = "ESRI Shapefile";
    std::string channel;
    // The latitude field of the chosen position triple; empty for automatic.
    std::string latitudeField;
    bool decimate = false;
    unsigned decimationValue = 100;
    bool useSimulationTime = true;
    // The channel's offset in the data file plus the data file's own offset, seconds.
    double timeOffset = 0.0;
    S_period period;
};

enum class E_accuracyNaming
{
    smrmsgPrefix,  // smrmsg_xxxx.out
    accuracySuffix // xxxx-accuracy.out
};

struct S_sbetExport
{
    std::string channel;
    bool outputAccuracyFile = false;
    E_accuracyNaming accuracyNaming = E_accuracyNaming::smrmsgPrefix;
    // 0 seconds of the week, 1 seconds of the day.
    int timestampingReference = 0;
    bool decimate = false;
    unsigned decimationValue = 100;
    S_period period;
};

enum class E_channelSelection
{
    all,
    allBut,
    only
};

struct S_textExport
{
    bool printHeader = true;
    E_channelSelection method = E_channelSelection::all;
    std::string channel;
    S_period period;
};

enum class E_altitudeMode
{
    clampToGround,
    absolute,
    clampToSeaFloor,
    relativeToGround,
    relativeToSeaFloor
};

enum class E_pointColorMode
{
    byDefault,
    fixed,
    standardDeviation
};

struct S_kmlExport
{
    std::string channel;
    std::string latitudeField;
    // Sent only with group output on.
    std::string groupingField;
    bool groupOutput = false;
    bool compress = true;
    bool outputPoints = true;
    double pointsScale = 1.0;
    E_pointColorMode colorMode = E_pointColorMode::byDefault;
    std::string pointsColor;
    double lowThreshold = 0.0;
    double highThreshold = 0.0;
    bool outputLines = true;
    double linesWidth = 1.0;
    std::string linesColor;
    E_altitudeMode altitudeMode = E_altitudeMode::clampToGround;
    double altitudeScaleFactor = 1.0;
    double altitudeOffset = 0.0;
    bool decimate = false;
    unsigned decimationValue = 100;
    bool useSimulationTime = true;
    double timeOffset = 0.0;
    S_period period;
};

// A colour (red in the low byte) as the KML exporter and the settings write it: opaque alpha, then
// blue, green and red, two lower-case hexadecimal digits each.
std::string F_kmlColorText(std::uint32_t rgb);
// The colour of a text of exactly eight hexadecimal digits (its low 24 bits); grey otherwise.
std::uint32_t F_parseKmlColor(const std::string& text);

// The argument vectors of the exporters: the program, "/remote", the options, the source and the
// target. Nothing when the command cannot be built (a channel is needed but none is chosen).
std::optional<std::vector<std::string>> F_gisArguments(const std::string& program, const std::string& source,
                                                       const std::string& target, const S_gisExport& e);
std::optional<std::vector<std::string>> F_sbetArguments(const std::string& program, const std::string& source,
                                                        const std::string& target, const S_sbetExport& e);
std::optional<std::vector<std::string>> F_kmlArguments(const std::string& program, const std::string& source,
                                                       const std::string& target, const S_kmlExport& e);
// Refused (nothing) for "All but" or "Only" without a channel: running on all channels is not what
// the user asked for.
std::optional<std::vector<std::string>> F_textArguments(const std::string& program, const std::string& source,
                                                        const std::string& target, const S_textExport& e);

// " /from" and " /to" with the bounds that are set, in seconds with three decimals.
void P_appendPeriod(std::vector<std::string>& arguments, const S_period& period);

// The analyser's report: the period only.
std::vector<std::string> F_reportArguments(const std::string& program, const std::string& source,
                                           const std::string& target, const S_period& period);

// A data file that a template export reads, with its times.
struct S_udtFile
{
    std::string path;
    // Formatted yyyy-mm-ddThh:mm:ss.sss; empty when the file has no valid UTC origin.
    std::string utcOrigin;
    double timeOffset = 0.0;
};

// A data source of the template bound to a channel of one of the files.
struct S_udtBinding
{
    std::string identifier;
    std::size_t file = 0; // index into the files; 0 is the source
    std::string channel;
    double channelOffset = 0.0;
};

// Templex's arguments: the source is files[0] ("main"); every other file met through the bindings
// gets "file02", "file03"... in the order met.
std::vector<std::string> F_udtArguments(const std::string& program, const std::string& templatePath,
                                        const std::vector<S_udtFile>& files,
                                        const std::vector<S_udtBinding>& bindings,
                                        const std::vector<std::pair<std::string, std::string>>& parameters,
                                        const std::string& target, const S_period& period);

// Whether a parameter text fits the template's type keyword ("byte", "word", "dword", "char",
// "short", "int", "float", "double"): a decimal of that range or a real number, blanks and tabs
// around it allowed; an empty text or an unknown type fails.
bool F_fitsParameterType(const std::string& type, const std::string& text);

// The files a run is going to write, whose earlier files it replaces.
std::vector<std::string> F_gisOutputFiles(const std::string& target, const std::string& format);
std::vector<std::string> F_sbetOutputFiles(const std::string& target, const S_sbetExport& e);

} // namespace Application_Base_Export
