/*
 * Moves the GNSS processing settings, the output definitions and the advanced parameters between
 * the project and its XML elements. Each loader takes defaults for absent optional attributes,
 * refuses a missing required element or a bad value by returning false, and mostly gathers values
 * in locals before it creates the object they belong to. The savers mirror the loaders and write
 * the child elements these require. Outputs refer to data files by identifier, so the data files
 * have to be loaded or saved first. A false result can leave the project or the document partly
 * filled, and the caller must then give it up.
 */
#include "storage_xml/project/project_storage_gnss_outputs.h"

#include "business/project/code_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"
#include "storage_xml/project/project_conversions.h"

namespace Storage_Xml
{

namespace
{

using TLibrary = Business_Project::CAdaptorLibrary;
using Business_Processing_Ins::COutputParameters;

// Marks a custom station inside the "id" attribute. F_saveBaseStation puts it in front and
// F_loadBaseStation takes it off, so the station's own identifier does not contain it after
// loading.
constexpr const char* c_customPrefix = "CUSTOM_";

// An absent flag is a success that leaves the variable alone, so the value a caller initialises it
// with is the default. Only a flag that is present and unreadable gives false.
bool F_readFlag(const Platform::CXmlElement& element, const char* name, bool& flag)
{
    return !F_hasAttribute(element, name) || F_getBoolAttribute(element, name, flag);
}

// Line feeds that follow no carriage return become CR LF: the commands keep Windows line ends,
// which the parser folds to bare line feeds.
std::string F_withCrLf(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index)
    {
        // "a\nb\r\nc" becomes "a\r\nb\r\nc": an existing pair is not doubled. The test for index 0
        // comes first, so the character before the start is never read, and a leading line feed
        // gets its carriage return too.
        if (text[index] == '\n' && (index == 0 || text[index - 1] != '\r'))
            result += '\r';
        result += text[index];
    }
    return result;
}

bool F_loadOutputRate(const Platform::CXmlElement& element, COutputParameters& output,
                      const TLibrary& library, const std::string* separator)
{
    Business_Processing::CUserProcessingPeriod period;
    TDoubleInput value;
    // The source used when "synchro" is absent. A "synchro" that is present but not among the
    // keywords refuses the rate instead of falling back to this.
    int32_t synchro = Business_Processing_Ins::COutputRate::s_sourceUtc;
    if (!F_loadUserPeriod(element, period, &library.F_getProcessingTimeAdaptor(), separator) ||
        !F_getNumericalInputAttribute(element, "value", separator, library.F_getAdaptor(TLibrary::E_duration),
                                      value) ||
        (F_hasAttribute(element, "synchro") &&
         !F_getEnumAttribute(element, "synchro", synchro, Business::Keywords::s_outputRateSource, false)))
        return false;
    // Reached only when period, value and source have all been read, so an unreadable rate adds
    // nothing to the output. The output can still turn the rate down by returning null.
    Business_Processing_Ins::COutputRate* rate = output.F_addOutputRate(period, value);
    if (rate == nullptr)
        return false;
    rate->P_setSource(synchro);
    return true;
}

bool F_loadSynchronizedOutput(const Platform::CXmlElement& element, const TDataFileIdentifiers& identifiers,
                              COutputParameters& output, const TLibrary& library,
                              const std::string* separator)
{
    Business_Processing::CUserProcessingPeriod period;
    if (!F_loadUserPeriod(element, period, &library.F_getProcessingTimeAdaptor(), separator))
        return false;
    std::string label;
    // A missing label is accepted and stays empty, hence the unchecked result.
    F_getAttribute(element, "userLabel", label);
    const Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    // Without a "path" the output is added with a null data file and an empty channel. A path that
    // is present must name an identifier already in the map, otherwise the element is refused.
    if (F_hasAttribute(element, "path") && !F_getDataSourceAttribute(element, identifiers, dataFile, channel))
        return false;
    return output.F_addSynchronizedOutput(period, dataFile, channel, label) != nullptr;
}

} // namespace

bool F_loadBaseStation(Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                       const Platform::CXmlElement& element, const std::string& projectFolder,
                       const TLibrary& library, const std::string* applicationSeparator)
{
    std::string path;
    std::string label;
    std::string identifier;
    F_getAttribute(element, "path", path);
    F_getAttribute(element, "label", label);
    // The identifier is the one required attribute; path and label may be absent and are then
    // empty.
    if (!F_getAttribute(element, "id", identifier))
        return false;
    // An empty path stays empty, meaning no file, instead of being resolved against the project
    // folder.
    if (!path.empty())
        path = F_resolveProjectPath(projectFolder, path);
    int32_t kind = Business_Gnss::CBaseStation::s_kindFromReport;
    // A search limited to position 0 is a test for "starts with". "CUSTOM_BASE1" gives the custom
    // kind and the identifier "BASE1"; "BASE1" alone keeps the kind set above, and a prefix
    // further inside the text does not count.
    if (identifier.rfind(c_customPrefix, 0) == 0)
    {
        kind = Business_Gnss::CBaseStation::s_kindCustom;
        identifier.erase(0, std::string(c_customPrefix).size());
    }
    TDoubleInput latitude;
    TDoubleInput longitude;
    TDoubleInput altitude;
    std::string frame;
    const Platform::CXmlElement position = element.F_getFirstChild("position");
    if (position)
    {
        // Pairs each child's name with the variable it fills and the adaptor that reads it, so one
        // loop serves all three coordinates. F_saveBaseStation has the same table in the writing
        // direction; names and adaptors must agree in both.
        const std::pair<const char*, std::pair<TDoubleInput*, const TValueAdaptor*>> parts[] = {
            {"latitude", {&latitude, &library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor()}},
            {"longitude", {&longitude, &library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor()}},
            {"altitude", {&altitude, library.F_getAdaptor(TLibrary::E_altitude)}},
        };
        for (const auto& [name, target] : parts)
        {
            // The position as a whole is optional, but once it is there all three coordinates are
            // required. Only the "crf" attribute may be missing, which leaves the frame empty.
            const Platform::CXmlElement child = position.F_getFirstChild(name);
            if (!child ||
                !F_getNumericalInputNodeValue(child, applicationSeparator, target.second, *target.first))
                return false;
        }
        F_getAttribute(position, "crf", frame);
    }
    // The station is created only after the last possible refusal, so a bad element does not leave
    // a half-filled station among the parameters.
    Business_Gnss::CBaseStation* station = parameters.F_addBaseStation();
    station->P_setKind(kind);
    station->P_setId(identifier);
    station->P_setLabel(label);
    station->P_setPositionGiven(static_cast<bool>(position));
    if (position)
        station->P_setPosition(latitude, longitude, altitude, frame);
    // The data file is set on the parameters under the station's pointer, not on the station
    // itself, which is why the station has to be added first. The saver asks for it with the same
    // key.
    parameters.P_setBaseStationDataFile(station, path);
    return true;
}

bool F_saveBaseStation(const Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                       const Business_Gnss::CBaseStation& station,
                       const Platform::CXmlElement& gnssProcessing, const std::string& projectFolder,
                       const TLibrary& library, const std::string& applicationSeparator,
                       const std::string& fileSeparator)
{
    const Platform::CXmlElement element = F_appendChildElement(gnssProcessing, "baseStation");
    F_setAttribute(element, "path",
                   F_makeRelativePath(projectFolder, parameters.F_getBaseStationDataFile(&station)));
    F_setAttribute(element, "label", station.F_getLabel());
    // The parentheses are needed because + binds tighter than the conditional operator. A custom
    // station "BASE1" is written as "CUSTOM_BASE1", any other kind with its identifier alone.
    F_setAttribute(element, "id",
                   (station.F_getKind() == Business_Gnss::CBaseStation::s_kindCustom ? c_customPrefix : "") +
                       station.F_getId());
    // No "position" element is written in this case, and its absence is what tells the loader that
    // no position was given.
    if (!station.F_isPositionGiven())
        return true;
    TDoubleInput latitude;
    TDoubleInput longitude;
    TDoubleInput altitude;
    std::string frame;
    station.P_getPosition(latitude, longitude, altitude, frame);
    Platform::CXmlElement position;
    F_getOrCreateChildElement(element, "position", position);
    const std::pair<const char*, std::pair<const TDoubleInput*, const TValueAdaptor*>> parts[] = {
        {"latitude", {&latitude, &library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor()}},
        {"longitude", {&longitude, &library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor()}},
        {"altitude", {&altitude, library.F_getAdaptor(TLibrary::E_altitude)}},
    };
    for (const auto& [name, source] : parts)
    {
        Platform::CXmlElement child;
        F_getOrCreateChildElement(position, name, child);
        // A coordinate that cannot be written ends the save with false, although the station's
        // element is already in the document by then.
        if (!F_setNumericalInputNodeValue(child, *source.first, source.second, fileSeparator,
                                          applicationSeparator))
            return false;
    }
    if (!frame.empty())
        F_setAttribute(position, "crf", frame);
    return true;
}

bool F_loadGnssProcessing(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                          const std::string& projectFolder, const TLibrary& library,
                          const std::string* applicationSeparator)
{
    Business_Processing_Gnss::CDazovProcessingParameters& parameters = project.F_getGnssParameters();
    // A project without this section is accepted and has GNSS processing switched off. This
    // differs from a section without the "enabled" attribute, which counts as enabled.
    if (!element)
    {
        parameters.P_setEnabled(false);
        return true;
    }
    bool enabled = true;
    if (!F_readFlag(element, "enabled", enabled))
        return false;
    parameters.P_setEnabled(enabled);
    // The "rover" element is required even when processing is disabled, but its path is not:
    // without the attribute the parameters keep the rover file they had, and an empty path is
    // passed on unresolved.
    const Platform::CXmlElement rover = element.F_getFirstChild("rover");
    if (!rover)
        return false;
    std::string path;
    if (F_getAttribute(rover, "path", path))
        parameters.P_setRoverDataFile(path.empty() ? path : F_resolveProjectPath(projectFolder, path));
    bool output = true;
    if (!F_readFlag(element, "outputGnssPvt", output))
        return false;
    parameters.P_setOutputGnssPvt(output);
    // Stations are added in document order, and the first refused one ends the load. Those before
    // it are already in the parameters.
    for (const Platform::CXmlElement& station : element.F_getChildren("baseStation"))
        if (!F_loadBaseStation(parameters, station, projectFolder, library, applicationSeparator))
            return false;
    const Platform::CXmlElement mask = element.F_getFirstChild("elevationMask");
    TDoubleInput elevation;
    // The element is tested before its value is read; a missing mask and an unreadable one are
    // refused alike.
    if (!mask || !F_getNumericalInputNodeValue(mask, applicationSeparator,
                                               library.F_getAdaptor(TLibrary::E_genericAngle), elevation))
        return false;
    parameters.P_setElevationMask(elevation);
    const Platform::CXmlElement commands = element.F_getFirstChild("commands");
    std::string text;
    bool continueOnErrors = false;
    // The element must exist and its text must be readable, while "continueOnErrors" may be absent
    // and then means false.
    if (!commands || !F_getNodeText(commands, text) ||
        !F_readFlag(commands, "continueOnErrors", continueOnErrors))
        return false;
    // An XML parser turns CR LF into a bare line feed, inside CDATA as well, so the Windows line
    // ends have to be restored here for the commands to survive a save and a load.
    parameters.P_setCommands(F_withCrLf(text));
    parameters.P_setContinueOnErrors(continueOnErrors);
    return true;
}

bool F_saveGnssProcessing(const Business_Project::CCormalInsProject& project,
                          const Platform::CXmlElement& root, const std::string& projectFolder,
                          const TLibrary& library, const std::string& applicationSeparator,
                          const std::string& fileSeparator)
{
    const Business_Processing_Gnss::CDazovProcessingParameters& parameters = project.F_getGnssParameters();
    Platform::CXmlElement element;
    F_getOrCreateChildElement(root, "gnssProcessing", element);
    F_setBoolAttribute(element, "enabled", parameters.F_isEnabled());
    F_setBoolAttribute(element, "outputGnssPvt", parameters.F_isOutputGnssPvt());
    Platform::CXmlElement rover;
    F_getOrCreateChildElement(element, "rover", rover);
    F_setAttribute(rover, "path", F_makeRelativePath(projectFolder, parameters.F_getRoverDataFile()));
    // The stations' elements are appended one by one, while the single elements around them are
    // fetched or created. F_loadGnssProcessing needs "rover", "elevationMask" and "commands", so
    // these are written even when processing is disabled.
    for (const auto& station : parameters.F_getBaseStations())
        if (!F_saveBaseStation(parameters, *station, element, projectFolder, library, applicationSeparator,
                               fileSeparator))
            return false;
    Platform::CXmlElement mask;
    F_getOrCreateChildElement(element, "elevationMask", mask);
    if (!F_setNumericalInputNodeValue(mask, parameters.F_getElevationMask(),
                                      library.F_getAdaptor(TLibrary::E_genericAngle), fileSeparator,
                                      applicationSeparator))
        return false;
    Platform::CXmlElement commands;
    F_getOrCreateChildElement(element, "commands", commands);
    // In a CDATA section, characters such as < and & in the commands stand as they are, without
    // escaping.
    P_appendCDataText(commands, parameters.F_getCommands());
    F_setBoolAttribute(commands, "continueOnErrors", parameters.F_isContinueOnErrors());
    return true;
}

bool F_loadOutput(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  const TDataFileIdentifiers& identifiers, const TLibrary& library,
                  const std::string* applicationSeparator)
{
    std::string label;
    // These initial values are the defaults for absent attributes: user speed on, intermediate
    // trajectory and heave off, altitude relative to the geoid. The label has no default, and an
    // output without one is refused.
    bool userSpeed = true;
    bool intermediate = false;
    bool heave = false;
    int32_t altitude = COutputParameters::s_altitudeGeoid;
    if (!F_getAttribute(element, "label", label) || !F_readFlag(element, "userSpeed", userSpeed) ||
        !F_readFlag(element, "intermediateTrajectory", intermediate) ||
        !F_readFlag(element, "heave", heave) ||
        (F_hasAttribute(element, "altitudeReference") &&
         !F_getEnumAttribute(element, "altitudeReference", altitude, Business::Keywords::s_altitudeReference,
                             false)))
        return false;
    // The output joins the project here, before its lever arm, misalignment and rates are read,
    // because those are loaded straight into it. A later refusal therefore leaves an incomplete
    // output in the project.
    COutputParameters* output = project.F_addOutput(label);
    if (output == nullptr)
        return false;
    output->P_setUserSpeed(userSpeed);
    output->P_setIntermediateTrajectory(intermediate);
    output->P_setHeave(heave);
    output->P_setAltitudeReference(altitude);
    const Platform::CXmlElement leverArm = element.F_getFirstChild("leverArm");
    const Platform::CXmlElement misalignment = element.F_getFirstChild("misalignment");
    // Both elements are required, and each is tested before its loader is called.
    if (!leverArm ||
        !F_loadLeverArm(leverArm, output->F_getLeverArm(), library.F_getAdaptor(TLibrary::E_leverArm),
                        applicationSeparator) ||
        !misalignment ||
        !F_loadMisalignment(misalignment, output->F_getMisalignment(),
                            library.F_getAdaptor(TLibrary::E_misalignment), applicationSeparator))
        return false;
    // All rates are read before all synchronized outputs, whatever their order in the document;
    // within each group the document's order is kept.
    for (const Platform::CXmlElement& rate : element.F_getChildren("rate"))
        if (!F_loadOutputRate(rate, *output, library, applicationSeparator))
            return false;
    for (const Platform::CXmlElement& synchronized : element.F_getChildren("synchronized"))
        if (!F_loadSynchronizedOutput(synchronized, identifiers, *output, library, applicationSeparator))
            return false;
    return true;
}

bool F_saveOutput(const Business_Project::CCormalInsProject& project, const COutputParameters& output,
                  const Platform::CXmlElement& root, const CDataFileTable& identifiers,
                  const TLibrary& library, const std::string& applicationSeparator,
                  const std::string& fileSeparator)
{
    const Platform::CXmlElement element = F_appendChildElement(root, "output");
    F_setAttribute(element, "label", output.F_getLabel());
    F_setBoolAttribute(element, "userSpeed", output.F_isUserSpeed());
    F_setBoolAttribute(element, "heave", output.F_isHeave());
    // Written for the optimized algorithm only. For another algorithm the attribute is absent, and
    // F_loadOutput then takes its default, false.
    if (project.F_getVornaParameters().F_getAlgorithm() ==
        Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized)
        F_setBoolAttribute(element, "intermediateTrajectory", output.F_isIntermediateTrajectory());
    F_setEnumAttribute(element, "altitudeReference", output.F_getAltitudeReference(),
                       Business::Keywords::s_altitudeReference);
    Platform::CXmlElement leverArm;
    Platform::CXmlElement misalignment;
    F_getOrCreateChildElement(element, "leverArm", leverArm);
    F_getOrCreateChildElement(element, "misalignment", misalignment);
    if (!F_saveLeverArm(leverArm, output.F_getLeverArm(), library.F_getAdaptor(TLibrary::E_leverArm),
                        applicationSeparator, fileSeparator) ||
        !F_saveMisalignment(misalignment, output.F_getMisalignment(),
                            library.F_getAdaptor(TLibrary::E_misalignment), applicationSeparator,
                            fileSeparator))
        return false;
    for (const auto& rate : output.F_getOutputRates())
        if (!F_saveOutputRate(element, *rate, library.F_getAdaptor(TLibrary::E_duration),
                              applicationSeparator, fileSeparator))
            return false;
    // The table is constant here, so a data file that one of these outputs refers to must have
    // received its identifier from F_saveDataFiles beforehand.
    for (const auto& synchronized : output.F_getSynchronizedOutputs())
        if (!F_saveSynchronizedOutput(element, *synchronized, identifiers, applicationSeparator,
                                      fileSeparator))
            return false;
    return true;
}

bool F_loadAdvancedParameters(const Platform::CXmlElement& root, Business_Project::CCormalInsProject& project)
{
    for (const Platform::CXmlElement& parameter :
         root.F_getFirstChild("advancedParameters").F_getChildren("parameter"))
    {
        std::string name;
        std::string value;
        // A parameter that lacks its name or its value is skipped, not refused, so one incomplete
        // entry does not stop the project from loading. The function has no failing path and
        // returns true in each case.
        if (F_getAttribute(parameter, "name", name) && F_getAttribute(parameter, "value", value))
            project.F_getVornaParameters().P_setAdvancedParameter(name, value);
    }
    return true;
}

} // namespace Storage_Xml
