// The GNSS processing of an engine parameters file: rover, base stations, clock and ephemeris
// files, elevation mask and the GNSS engine's commands.
#include "storage_xml/job/pelkor_ins_parameters_reader.h"

#include "foundation/text_conversion.h"
#include "storage_xml/dom/dom_helpers.h"

#include <sstream>

namespace Storage_Xml
{

namespace
{

using TGnss = Business_Processing_Ins::CGnssProcessingParameters;

// Must stay equal to the constant of the same name in pelkor_ins_parameters_reader.cpp.
// F_readInputFile refuses this identifier for the job's own files, so adding it here cannot meet a
// duplicate.
constexpr const char* c_internalFile = "internal";
constexpr int32_t c_maskLimit = 90;

// One antenna element, used for the rover and for base stations alike. The offsets are held in the
// order east, north, up, as F_readAntenna lists their attributes.
struct _S_antenna
{
    std::string m_name;
    double m_offsets[3] = {0.0, 0.0, 0.0};
};

// The name is mandatory; an absent offset is 0 and one that does not read refuses the antenna.
bool F_readAntenna(CParametersFileReading& reading, const Platform::CXmlElement& element, _S_antenna& antenna)
{
    static const char* const offsets[3] = {"offsetE", "offsetN", "offsetU"};
    if (!reading.F_readText(element, "name", antenna.m_name, true))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!reading.F_readReal(element, offsets[i], antenna.m_offsets[i], false))
            return false;
    return true;
}

// The path attribute of every child of that name, resolved, in document order.
bool F_readPathList(CParametersFileReading& reading, const Platform::CXmlElement& element,
                    const char* childName, std::vector<std::string>& paths)
{
    for (const Platform::CXmlElement& child : element.F_getChildren(childName))
    {
        std::string path;
        if (!reading.F_readText(child, "path", path, true))
            return false;
        // Appended to the caller's list and resolved without substitutions, since these elements
        // carry no identifier to look one up by.
        paths.push_back(reading.F_resolvePath(path));
    }
    return true;
}

} // namespace

// A missing element and enabled="false" both switch GNSS processing off and end the read
// successfully. In the second case the rest of the element is not checked, so a disabled section
// may be incomplete. In both cases the "internal" file is not registered.
bool F_readGnssProcessing(CParametersFileReading& reading, TParameters& parameters,
                          const Platform::CXmlElement& root)
{
    TGnss& gnss = parameters.F_getGnssProcessingParameters();
    const Platform::CXmlElement element = root.F_getFirstChild("gnssProcessing");
    if (element.F_isNull())
    {
        gnss.P_setEnabled(false);
        return true;
    }
    bool enabled = true;
    if (!reading.F_readFlag(element, "enabled", enabled))
        return false;
    gnss.P_setEnabled(enabled);
    if (!enabled)
        return true;
    bool outputPvt = false;
    if (!reading.F_readFlag(element, "outputGnssPvt", outputPvt))
        return false;
    gnss.P_setOutputGnssPvt(outputPvt);
    // The GNSS engine's own data file. Its times are processing times already, so it has no UTC
    // origin of its own: a date taken from the clock would shift them by the run's date.
    parameters.F_addInputFile(c_internalFile, std::string(), Tools_DateTime::CDateTimeSpan());

    const Platform::CXmlElement rover = element.F_getFirstChild("rover");
    std::string roverPath;
    if (rover.F_isNull())
        return reading.F_refuseMissingElement("rover");
    // The path is required even when an override replaces it, so a job without it is refused
    // either way.
    if (!reading.F_readText(rover, "path", roverPath, true))
        return false;
    // The override is used exactly as given, without being resolved against the folder of the
    // parameters file.
    gnss.P_setRoverPath(reading.F_getRoverPathOverride().empty() ? reading.F_resolvePath(roverPath)
                                                                 : reading.F_getRoverPathOverride());
    const Platform::CXmlElement antennaElement = rover.F_getFirstChild("antenna");
    if (!antennaElement.F_isNull())
    {
        _S_antenna antenna;
        if (!F_readAntenna(reading, antennaElement, antenna))
            return false;
        gnss.P_setRoverAntennaName(antenna.m_name);
        gnss.P_setRoverAntennaOffsets(antenna.m_offsets[0], antenna.m_offsets[1], antenna.m_offsets[2]);
        // Marks that the file gave an antenna, which the name and offsets alone do not show:
        // offsets of 0, 0, 0 are also what an antenna without offset attributes has.
        gnss.P_setRoverAntennaGiven(true);
    }
    for (const Platform::CXmlElement& station : element.F_getChildren("baseStation"))
        if (!F_readGnssBaseStation(reading, gnss, station))
            return false;
    if (!F_readPathList(reading, element, "clock", gnss.F_getClockFilePaths()) ||
        !F_readPathList(reading, element, "ephemeris", gnss.F_getEphemerisFilePaths()))
        return false;
    const Platform::CXmlElement mask = element.F_getFirstChild("elevationMask");
    if (!mask.F_isNull())
    {
        std::string text;
        int32_t degrees = 0;
        F_getNodeText(mask, text);
        // Both limits are included: -90 and 90 pass, 91 is refused. Without the element the mask
        // keeps the value the set was built with.
        if (!Tools::F_textToInt(text, degrees) || degrees < -c_maskLimit || degrees > c_maskLimit)
            return reading.F_refuseBadElement("elevationMask",
                                              "a whole number of degrees from -90 to 90 is expected");
        gnss.P_setElevationMask(degrees);
    }
    const Platform::CXmlElement commands = element.F_getFirstChild("commands");
    return commands.F_isNull() || F_readGnssCommands(reading, gnss, commands);
}

// Fills a station of its own and hands it over in the last step, so a refusal before that adds
// nothing to the GNSS parameters.
bool F_readGnssBaseStation(CParametersFileReading& reading, TGnss& gnss, const Platform::CXmlElement& element)
{
    std::string path;
    std::string label;
    std::string identifier;
    if (!reading.F_readText(element, "path", path, true) ||
        !reading.F_readText(element, "label", label, true) ||
        !reading.F_readText(element, "id", identifier, true))
        return false;
    auto station = std::make_unique<Business_Processing_Ins::CGnssBaseStationParameters>();
    // The identifier selects the substitution, so it has to be read before the path is resolved.
    station->P_setPath(reading.F_resolvePath(path, reading.F_getBaseStationSubstitutions(), identifier));
    station->P_setLabel(label);
    station->P_setIdentifier(identifier);
    // The position is optional as a whole, but once the element is there its latitude, longitude
    // and altitude are all required. They are read from child elements, not from attributes.
    const Platform::CXmlElement position = element.F_getFirstChild("position");
    if (!position.F_isNull())
    {
        double latitude = 0.0;
        double longitude = 0.0;
        double altitude = 0.0;
        if (!reading.F_readRealText(position, "latitude", latitude, true) ||
            !reading.F_readRealText(position, "longitude", longitude, true) ||
            !reading.F_readRealText(position, "altitude", altitude, true))
            return false;
        station->P_setPosition(latitude, longitude, altitude);
    }
    const Platform::CXmlElement antennaElement = element.F_getFirstChild("antenna");
    if (!antennaElement.F_isNull())
    {
        _S_antenna antenna;
        if (!F_readAntenna(reading, antennaElement, antenna))
            return false;
        station->P_setAntennaName(antenna.m_name);
        station->P_setAntennaOffsets(antenna.m_offsets[0], antenna.m_offsets[1], antenna.m_offsets[2]);
        station->P_setAntennaGiven(true);
    }
    // Ownership passes with the call. It answers false when the identifier is already taken, and
    // the whole read is then refused rather than one station dropped.
    if (!gnss.F_addBaseStation(std::move(station)))
        return reading.F_refuseBadAttribute(element, "id", "another base station has this identifier");
    return true;
}

// Cuts the text of the element into one command per line and stores the list only when all of them
// fit. An element without commands still stores an empty list together with its continueOnErrors
// flag.
bool F_readGnssCommands(CParametersFileReading& reading, TGnss& gnss, const Platform::CXmlElement& element)
{
    auto commands = std::make_unique<Business_Processing_Ins::CGnssCommands>();
    bool continueOnErrors = false;
    if (!reading.F_readFlag(element, "continueOnErrors", continueOnErrors))
        return false;
    commands->P_setContinueOnErrors(continueOnErrors);
    std::string text;
    F_getNodeText(element, text);
    // Tabs are removed everywhere, not just at the ends of a line, so the words of a command must
    // be parted by spaces: "a", tab, "b" becomes "ab". The trimming below then has only spaces to
    // deal with.
    std::erase(text, '\t');
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // Drops a comment from '#' on; without one, find gives npos and the whole line stays. For
        // "  mask 10  # low" the cut leaves 11 characters, the first non-space is at 2 and the
        // last at 8, so 7 characters remain: "mask 10".
        line = line.substr(0, line.find('#'));
        const std::size_t first = line.find_first_not_of(' ');
        // Blank lines and lines holding only a comment end here, so they do not count towards the
        // limit of commands.
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(' ') - first + 1);
        // A list cut short would run the GNSS engine with other settings than the job asks for.
        if (!commands->F_addCommand(line))
            return reading.F_refuseBadElement("commands", "more than 50 commands");
    }
    gnss.P_setCommands(std::move(commands));
    return true;
}

} // namespace Storage_Xml
