/*
 * Turns the settings gathered by the export dialogs into the argument vectors of the external
 * exporter programs, and works out the file names that go with them. A builder starts with
 * F_begin, appends its options and closes with F_end, so the program stands first and the source
 * and target stand last. A flag and its value are separate elements of the vector. Numbers pass
 * through F_fixed on the way out and through std::from_chars on the way in, so the user's locale
 * has no influence. Nothing is kept between calls; the results depend on the parameters and, for
 * default folders, on which directories exist.
 */
#include "gui/dialogs/export_command.h"

#include "gui/framework/tool_programs.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Application_Base_Export
{
namespace fs = std::filesystem;

std::string F_programPath(const std::string& guiFolder, const std::string& fileName)
{
    return Application_Base::F_findToolProgram(fileName, guiFolder);
}

std::string F_defaultTarget(const std::string& sourcePath, const std::string& targetFolder,
                            const std::string& defaultExtension)
{
    const fs::path source(sourcePath);
    std::error_code error;
    fs::path folder = source.parent_path();
    // With the error_code overload, a folder that cannot be examined counts as absent instead of
    // throwing, and the source's own folder is used.
    if (!targetFolder.empty() && fs::is_directory(targetFolder, error))
        folder = targetFolder;
    fs::path target = folder / source.filename();
    // Only a name that has an extension loses it: ".qdf" alone is a name, not an extension.
    if (target.has_stem() && target.has_extension())
        target.replace_extension();
    // The extension is added as text because the old one is already gone: "a.b.qdf" is now "a.b"
    // and becomes "a.b.txt", where a second replace_extension would lose ".b". The default
    // extension must therefore bring its own dot.
    return target.string() + defaultExtension;
}

std::string F_sampleTemplateFolder(const std::string& programFolder)
{
    const fs::path program(programFolder);
    std::error_code error;
    // The order decides when both folders exist: the one beside the program wins. lexically_normal
    // then removes the ".." from the text alone, so "/opt/bin/../share/cormalins/templates" reads
    // "/opt/share/cormalins/templates".
    for (const fs::path& candidate :
         {program / "templates", program / ".." / "share" / "cormalins" / "templates"})
        if (fs::is_directory(candidate, error))
            return candidate.lexically_normal().string();
    return programFolder;
}

std::string F_replaceExtension(const std::string& path, const std::string& extension)
{
    fs::path result(path);
    // Only the last extension goes ("a.b.shp" with ".dbf" gives "a.b.dbf"). The standard library
    // adds a missing dot, and an empty extension just removes the old one.
    result.replace_extension(extension);
    return result.string();
}

std::optional<unsigned> F_parseDecimation(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // The first character after the blanks must be a digit, which turns away signs before the
    // conversion.
    if (*begin < '0' || *begin > '9')
        return std::nullopt;
    unsigned value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole trimmed text must be consumed: " 25 " gives 25, while "25x" and "2 5" stop early
    // and are refused. A number too large for unsigned comes back as an error, and zero is refused
    // here too.
    if (error != std::errc() || stop != end || value == 0)
        return std::nullopt;
    return value;
}

// Writes a plain decimal number with a point and exactly the given count of decimals, never an
// exponent: 12.5 with precision 3 gives "12.500".
std::string F_fixed(double value, int precision)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return std::string(buffer, result.ptr);
}

namespace
{

// The two bounds are tested separately, so a period open at one end sends one flag only: no start
// and an end of 20 gives "/to", "20.000".
void P_addPeriod(std::vector<std::string>& arguments, const S_period& period)
{
    if (period.from)
    {
        arguments.emplace_back("/from");
        arguments.push_back(F_fixed(*period.from, 3));
    }
    if (period.to)
    {
        arguments.emplace_back("/to");
        arguments.push_back(F_fixed(*period.to, 3));
    }
}

void P_addDecimation(std::vector<std::string>& arguments, bool decimate, unsigned value)
{
    // The settings hold a value even while decimation is off, so the switch alone decides whether
    // "/dec" is sent.
    if (!decimate)
        return;
    arguments.emplace_back("/dec");
    arguments.push_back(std::to_string(value));
}

std::vector<std::string> F_begin(const std::string& program)
{
    return {program, "/remote"};
}

// Must be the last step of a builder, because the source and target carry no flag and are known by
// their place at the end. The vector is taken by value so that callers can move theirs in.
std::vector<std::string> F_end(std::vector<std::string> arguments, const std::string& source,
                               const std::string& target)
{
    arguments.push_back(source);
    arguments.push_back(target);
    return arguments;
}

} // namespace

// Gives other files access to P_addPeriod, which is local to this one; what the vector already
// holds stays in front.
void P_appendPeriod(std::vector<std::string>& arguments, const S_period& period)
{
    P_addPeriod(arguments, period);
}

std::optional<std::vector<std::string>> F_gisArguments(const std::string& program, const std::string& source,
                                                       const std::string& target, const S_gisExport& e)
{
    if (e.channel.empty())
        return std::nullopt;
    std::vector<std::string> arguments = F_begin(program);
    arguments.insert(arguments.end(), {"/f", e.format, "/c", e.channel});
    // An empty field name means automatic choice, which is expressed by leaving "/l" out.
    if (!e.latitudeField.empty())
        arguments.insert(arguments.end(), {"/l", e.latitudeField});
    P_addDecimation(arguments, e.decimate, e.decimationValue);
    // With simulation time on, the offset is sent even when it is zero; with it off, the exporter
    // gets no offset at all.
    if (e.useSimulationTime)
        arguments.insert(arguments.end(), {"/toffset", F_fixed(e.timeOffset, 6)});
    P_addPeriod(arguments, e.period);
    return F_end(std::move(arguments), source, target);
}

// The input has red in its low byte, so the bytes from high to low are already in the order blue,
// green, red. Pure red, 0x0000FF, gives "ff0000ff", and 0x112233 gives "ff112233".
std::string F_kmlColorText(std::uint32_t rgb)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", 255U, (rgb >> 16) & 0xFFU, (rgb >> 8) & 0xFFU,
                  rgb & 0xFFU);
    return buffer;
}

std::uint32_t F_parseKmlColor(const std::string& text)
{
    constexpr std::uint32_t grey = 0x808080U;
    // Eight hexadecimal digits always fit 32 bits, so after this check the conversion cannot
    // overflow.
    if (text.size() != 8)
        return grey;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return grey;
    // Dropping the alpha byte makes this the inverse of F_kmlColorText: "ff0000ff" gives 0x0000FF
    // again. A "0x" prefix is not understood by std::from_chars, so "0x112233" ends as grey.
    return value & 0xFFFFFFU;
}

std::optional<std::vector<std::string>> F_kmlArguments(const std::string& program, const std::string& source,
                                                       const std::string& target, const S_kmlExport& e)
{
    if (e.channel.empty())
        return std::nullopt;
    std::vector<std::string> arguments = F_begin(program);
    arguments.insert(arguments.end(), {"/c", e.channel});
    if (!e.latitudeField.empty())
        arguments.insert(arguments.end(), {"/l", e.latitudeField});
    // Grouping needs both the switch and a field; with either missing the output is simply not
    // grouped.
    if (e.groupOutput && !e.groupingField.empty())
        arguments.insert(arguments.end(), {"/gb", e.groupingField});
    arguments.insert(arguments.end(), {"/compress", e.compress ? "yes" : "no"});
    if (e.outputPoints)
    {
        // The list ends with "/pointColor" on purpose: each branch below must push its value
        // first, and only then further flags such as the two thresholds.
        arguments.insert(arguments.end(),
                         {"/points", "yes", "/pointScale", F_fixed(e.pointsScale, 6), "/pointColor"});
        if (e.colorMode == E_pointColorMode::fixed)
            arguments.push_back(e.pointsColor);
        else if (e.colorMode == E_pointColorMode::standardDeviation)
            arguments.insert(arguments.end(), {"sd", "/tmin", F_fixed(e.lowThreshold, 6), "/tmax",
                                               F_fixed(e.highThreshold, 6)});
        else
            arguments.emplace_back("default");
    }
    else
        arguments.insert(arguments.end(), {"/points", "no"});
    if (e.outputLines)
        arguments.insert(arguments.end(), {"/track", "yes", "/trackWidth", F_fixed(e.linesWidth, 6),
                                           "/trackColor", e.linesColor});
    else
        arguments.insert(arguments.end(), {"/track", "no"});
    // Indexed by the value of E_altitudeMode, so the texts must stay in the order of the
    // enumerators: relativeToGround is 3 and picks the fourth text.
    static const char* const modes[] = {"clampToGround", "absolute", "clampToSeaFloor", "relativeToGround",
                                        "relativeToSeaFloor"};
    arguments.insert(arguments.end(), {"/am", modes[static_cast<int>(e.altitudeMode)]});
    // Scale factor and offset are left out for clampToGround, whatever the settings hold.
    if (e.altitudeMode != E_altitudeMode::clampToGround)
        arguments.insert(arguments.end(),
                         {"/asf", F_fixed(e.altitudeScaleFactor, 6), "/ao", F_fixed(e.altitudeOffset, 6)});
    P_addDecimation(arguments, e.decimate, e.decimationValue);
    if (e.useSimulationTime)
        arguments.insert(arguments.end(), {"/toffset", F_fixed(e.timeOffset, 6)});
    P_addPeriod(arguments, e.period);
    return F_end(std::move(arguments), source, target);
}

std::optional<std::vector<std::string>> F_sbetArguments(const std::string& program, const std::string& source,
                                                        const std::string& target, const S_sbetExport& e)
{
    if (e.channel.empty())
        return std::nullopt;
    std::vector<std::string> arguments = F_begin(program);
    arguments.insert(arguments.end(), {"/c", e.channel});
    // The naming sent here has to agree with F_sbetOutputFiles, which predicts the name of the
    // same accuracy file.
    if (e.outputAccuracyFile)
        arguments.insert(
            arguments.end(),
            {"/a", "/an", e.accuracyNaming == E_accuracyNaming::smrmsgPrefix ? "smrmsg" : "accuracy"});
    arguments.insert(arguments.end(), {"/tr", e.timestampingReference == 1 ? "day" : "week"});
    P_addDecimation(arguments, e.decimate, e.decimationValue);
    P_addPeriod(arguments, e.period);
    return F_end(std::move(arguments), source, target);
}

std::optional<std::vector<std::string>> F_textArguments(const std::string& program, const std::string& source,
                                                        const std::string& target, const S_textExport& e)
{
    // Only "All" can do without a channel. A channel left in the settings while "All" is chosen is
    // not sent.
    if (e.method != E_channelSelection::all && e.channel.empty())
        return std::nullopt;
    std::vector<std::string> arguments = F_begin(program);
    arguments.insert(arguments.end(), {"/header", e.printHeader ? "yes" : "no"});
    if (e.method == E_channelSelection::only)
        arguments.insert(arguments.end(), {"/c", e.channel});
    else if (e.method == E_channelSelection::allBut)
        arguments.insert(arguments.end(), {"/e", e.channel});
    P_addPeriod(arguments, e.period);
    return F_end(std::move(arguments), source, target);
}

std::vector<std::string> F_reportArguments(const std::string& program, const std::string& source,
                                           const std::string& target, const S_period& period)
{
    std::vector<std::string> arguments = F_begin(program);
    P_addPeriod(arguments, period);
    return F_end(std::move(arguments), source, target);
}

// Builds the command in an order where each file identifier is introduced by "/if" before "/ds" or
// "/toffset" refers to it. There must be at least one file, and each binding's index must lie
// within the files. Files that no binding uses are left out, except the source.
std::vector<std::string> F_udtArguments(const std::string& program, const std::string& templatePath,
                                        const std::vector<S_udtFile>& files,
                                        const std::vector<S_udtBinding>& bindings,
                                        const std::vector<std::pair<std::string, std::string>>& parameters,
                                        const std::string& target, const S_period& period)
{
    std::vector<std::string> arguments = F_begin(program);
    arguments.insert(arguments.end(), {"/t", templatePath});
    P_addPeriod(arguments, period);
    // Identifiers in the order the bindings meet the files; the source is always "main".
    std::vector<std::size_t> identified{0};
    std::vector<std::string> names{"main"};
    // Answers the name of a file and gives it one at the first meeting. The two vectors run in
    // parallel: bindings on files 2, 0 and 1 leave identified as 0, 2, 1 and names as "main",
    // "file02", "file03".
    auto F_identifier = [&](std::size_t file) -> std::string
    {
        for (std::size_t i = 0; i < identified.size(); ++i)
            if (identified[i] == file)
                return names[i];
        char name[16];
        std::snprintf(name, sizeof name, "file%02zu", identified.size() + 1);
        identified.push_back(file);
        names.emplace_back(name);
        return names.back();
    };
    // Called only to hand out the names, so that the "/if" list below is complete before the
    // bindings are written.
    for (const S_udtBinding& binding : bindings)
        F_identifier(binding.file);
    // Starts at 1 because the source is passed as the closing source argument, not with "/if".
    for (std::size_t i = 1; i < identified.size(); ++i)
        arguments.insert(arguments.end(), {"/if", names[i], files[identified[i]].path});
    for (const S_udtBinding& binding : bindings)
        arguments.insert(arguments.end(),
                         {"/ds", binding.identifier, F_identifier(binding.file) + "." + binding.channel});
    for (const auto& [name, value] : parameters)
        arguments.insert(arguments.end(), {"/p", name, value});
    // Starts at 0, as the source has an origin and an offset of its own. An empty origin or a zero
    // offset sends nothing.
    for (std::size_t i = 0; i < identified.size(); ++i)
    {
        const S_udtFile& file = files[identified[i]];
        if (!file.utcOrigin.empty())
            arguments.insert(arguments.end(), {"/utcOrigin", names[i], file.utcOrigin});
        if (file.timeOffset != 0.0)
            arguments.insert(arguments.end(), {"/toffset", names[i], F_fixed(file.timeOffset, 6)});
    }
    // The same flag as for a whole file, but addressed to "file.channel", for instance
    // "file02.Depth".
    for (const S_udtBinding& binding : bindings)
        if (binding.channelOffset != 0.0)
            arguments.insert(arguments.end(), {"/toffset", F_identifier(binding.file) + "." + binding.channel,
                                               F_fixed(binding.channelOffset, 6)});
    return F_end(std::move(arguments), files[0].path, target);
}

namespace
{
// The type sets the range: "300" is a valid number but out of range for std::uint8_t. The 8-bit
// types are parsed as numbers too, not as single characters.
template <class T> bool F_fitsNumber(const char* begin, const char* end)
{
    T value{};
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
}
} // namespace

bool F_fitsParameterType(const std::string& type, const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.find_last_not_of(" \t") + 1;
    if (type == "byte")
        return F_fitsNumber<std::uint8_t>(begin, end);
    if (type == "word")
        return F_fitsNumber<std::uint16_t>(begin, end);
    if (type == "dword")
        return F_fitsNumber<std::uint32_t>(begin, end);
    if (type == "char")
        return F_fitsNumber<std::int8_t>(begin, end);
    if (type == "short")
        return F_fitsNumber<std::int16_t>(begin, end);
    if (type == "int")
        return F_fitsNumber<std::int32_t>(begin, end);
    // Both real types are parsed as double, so "1e3" and "-0.5" fit.
    if (type == "float" || type == "double")
        return F_fitsNumber<double>(begin, end);
    return false;
}

std::vector<std::string> F_gisOutputFiles(const std::string& target, const std::string& format)
{
    std::vector<std::string> files{target};
    std::vector<const char*> companions;
    if (format == "ESRI Shapefile")
        companions = {".shx", ".dbf", ".prj"};
    else if (format == "GML")
        companions = {".xsd"};
    else if (format == "MapInfo File")
        companions = {".dat", ".id", ".map"};
    // The companions differ from the target in the extension only: "out.shp" adds "out.shx",
    // "out.dbf" and "out.prj". For a format not listed above the target stands alone.
    for (const char* extension : companions)
        files.push_back(F_replaceExtension(target, extension));
    return files;
}

std::vector<std::string> F_sbetOutputFiles(const std::string& target, const S_sbetExport& e)
{
    std::vector<std::string> files{target};
    if (!e.outputAccuracyFile)
        return files;
    // The accuracy file as the exporter names it for the chosen convention, and no other file.
    const fs::path path(target);
    // For "/d/run1.out" the prefix gives "/d/smrmsg_run1.out" and the suffix gives
    // "/d/run1-accuracy.out", both in the target's folder.
    if (e.accuracyNaming == E_accuracyNaming::smrmsgPrefix)
        files.push_back((path.parent_path() / ("smrmsg_" + path.filename().string())).string());
    else
        files.push_back(
            (path.parent_path() / (path.stem().string() + "-accuracy" + path.extension().string())).string());
    return files;
}

} // namespace Application_Base_Export
