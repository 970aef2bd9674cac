/*
 * Reads the gnssProcessing and output elements into the project's GNSS parameters and its list of
 * outputs, each with its own children: base stations for the first, rates and synchronized outputs
 * for the second. Optional attributes start from a default that stays when the attribute is
 * absent, while a present but unreadable one is refused. A base station or an output is added only
 * after its attributes have been read, and the pointer returned by the add call is then filled in.
 * Synchronized outputs take their channel from the file table, whereas the GNSS paths are resolved
 * against the import folder.
 */
#include "business/project/code_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include <array>

namespace Storage_Xml
{

namespace
{

using Business_Processing_Gnss::CDazovProcessingParameters;
using TException = std::unique_ptr<CStorageXmlException>;

// Sets the message for a refused element and returns false, so that callers can return its result
// directly.
bool F_badValue(const std::string& name, TException& exception)
{
    exception = F_createBadElementValueException(name);
    return false;
}

bool F_badAttribute(const Platform::CXmlElement& element, const char* name, TException& exception)
{
    exception = F_createBadAttributeValueException(element, nullptr, name);
    return false;
}

// Leaves value alone when the attribute is absent, so the caller's initial value is the default.
// False therefore means present but not readable, never missing.
bool F_readOptionalBool(const Platform::CXmlElement& element, const char* name, bool& value)
{
    return !F_hasAttribute(element, name) || F_getBoolAttribute(element, name, value);
}

// Every line feed not yet preceded by a carriage return gets one: the commands are kept with
// carriage return and line feed between lines, whatever the file's line ends became.
std::string F_toCrLf(const std::string& text)
{
    // The test looks at the input, not at the result: "a\nb\r\nc" becomes "a\r\nb\r\nc", and two
    // line feeds in a row each get their own carriage return. Text that already has both
    // characters is unchanged, so a second pass adds nothing. A carriage return without a line
    // feed is kept as it is.
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index)
    {
        if (text[index] == '\n' && (index == 0 || text[index - 1] != '\r'))
            result += '\r';
        result += text[index];
    }
    return result;
}

} // namespace

bool F_importGnssProcessing(Business_Project::CCormalInsProject& project,
                            const Platform::CXmlElement& element, const std::string& folder,
                            TException& exception)
{
    // Settings go straight into the project's parameters as they are read, so a refusal further
    // down leaves the earlier ones set.
    CDazovProcessingParameters& parameters = project.F_getGnssParameters();
    if (element.F_isNull())
    {
        parameters.P_setEnabled(false);
        return true;
    }
    // An element without the attribute means enabled, unlike a missing element, which disables.
    // The reading goes on when the value is false, so the settings of a disabled processing are
    // kept too.
    bool enabled = true;
    if (!F_readOptionalBool(element, "enabled", enabled))
        return F_badAttribute(element, "enabled", exception);
    parameters.P_setEnabled(enabled);
    std::string roverPath;
    if (!F_getAttribute(element.F_getFirstChild("rover"), "path", roverPath))
        return F_badValue("rover", exception);
    parameters.P_setRoverDataFile(F_resolveImportPath(folder, roverPath));
    bool outputPvt = true;
    if (!F_readOptionalBool(element, "outputGnssPvt", outputPvt))
        return F_badAttribute(element, "outputGnssPvt", exception);
    parameters.P_setOutputGnssPvt(outputPvt);
    // A file with no baseStation passes this loop; the stations are added in document order.
    for (const Platform::CXmlElement& station : element.F_getChildren("baseStation"))
        if (!F_importBaseStation(parameters, station, folder, exception))
            return false;

    // Tested apart from the value so that a missing mask and an unreadable one give different
    // messages.
    const Platform::CXmlElement mask = element.F_getFirstChild("elevationMask");
    if (mask.F_isNull())
    {
        exception = F_createElementMissingException("elevationMask");
        return false;
    }
    double value = 0.0;
    if (!F_getDoubleNodeValue(mask, value))
        return F_badValue("elevationMask", exception);
    parameters.P_setElevationMask(CDazovProcessingParameters::TInput(value));

    const Platform::CXmlElement commands = element.F_getFirstChild("commands");
    if (commands.F_isNull())
    {
        exception = F_createElementMissingException("commands");
        return false;
    }
    std::string text;
    bool continueOnErrors = false;
    if (!F_readOptionalBool(commands, "continueOnErrors", continueOnErrors))
        return F_badAttribute(commands, "continueOnErrors", exception);
    // The result is not tested, so an empty commands element gives empty commands; only a missing
    // element is refused.
    F_getNodeText(commands, text);
    parameters.P_setCommands(F_toCrLf(text));
    parameters.P_setContinueOnErrors(continueOnErrors);
    return true;
}

bool F_importBaseStation(CDazovProcessingParameters& parameters, const Platform::CXmlElement& element,
                         const std::string& folder, TException& exception)
{
    std::string path;
    std::string label;
    std::string id;
    // Each attribute is read before the test, and one message covers whichever of the three is
    // missing.
    const bool pathRead = F_getAttribute(element, "path", path);
    const bool labelRead = F_getAttribute(element, "label", label);
    const bool idRead = F_getAttribute(element, "id", id);
    if (!pathRead || !labelRead || !idRead)
        return F_badValue("baseStation", exception);
    path = F_resolveImportPath(folder, path);
    // The kind is carried by the id alone: "CUSTOM_ABCD" becomes a custom station with id "ABCD",
    // while "ABCD" is a station from a report and keeps its id whole. The prefix is matched with
    // its case, and only at the start.
    static const std::string customPrefix = "CUSTOM_";
    const bool custom = id.starts_with(customPrefix);
    if (custom)
        id.erase(0, customPrefix.size());

    using TInput = Business_Gnss::CBaseStation::TInput;
    const Platform::CXmlElement position = element.F_getFirstChild("position");
    // The order latitude, longitude, altitude is shared by the names below and by the arguments of
    // P_setPosition, so the two must change together. A position is all or nothing: one unreadable
    // coordinate refuses the station, while a missing position element is accepted.
    std::array<double, 3> values{};
    std::string referenceFrame;
    if (!position.F_isNull())
    {
        const std::array<const char*, 3> names{"latitude", "longitude", "altitude"};
        for (std::size_t index = 0; index < names.size(); ++index)
            if (!F_getDoubleNodeValue(position.F_getFirstChild(names[index]), values[index]))
                return F_badValue("baseStation/position", exception);
        // The writer leaves out an empty reference frame: an absent crf is the empty one.
        if (F_hasAttribute(position, "crf") && !F_getAttribute(position, "crf", referenceFrame))
            return F_badAttribute(position, "crf", exception);
    }
    // Nothing has been added up to here, so a refused station leaves no half-filled entry. Below
    // this line only setters follow.
    Business_Gnss::CBaseStation* station = parameters.F_addBaseStation();
    if (station == nullptr)
        return F_badValue("baseStation", exception);
    station->P_setKind(custom ? Business_Gnss::CBaseStation::s_kindCustom
                              : Business_Gnss::CBaseStation::s_kindFromReport);
    station->P_setId(id);
    station->P_setLabel(label);
    // Records whether the file gave a position; without it the zeros in values would look like
    // real coordinates, and so they are not passed on.
    station->P_setPositionGiven(!position.F_isNull());
    if (!position.F_isNull())
        station->P_setPosition(TInput(values[0]), TInput(values[1]), TInput(values[2]), referenceFrame);
    parameters.P_setBaseStationDataFile(station, path);
    return true;
}

bool F_importOutput(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                    const TImportFileTable& files, TException& exception)
{
    std::string label;
    if (!F_getAttribute(element, "label", label))
        return F_badAttribute(element, "label", exception);
    // The defaults for absent attributes: user speed on, intermediate trajectory and heave off,
    // altitude referred to the geoid.
    bool userSpeed = true;
    bool intermediate = false;
    bool heave = false;
    int32_t altitudeReference = Business_Processing_Ins::COutputParameters::s_altitudeGeoid;
    if (!F_readOptionalBool(element, "userSpeed", userSpeed))
        return F_badAttribute(element, "userSpeed", exception);
    if (!F_readOptionalBool(element, "intermediateTrajectory", intermediate))
        return F_badAttribute(element, "intermediateTrajectory", exception);
    if (!F_readOptionalBool(element, "heave", heave))
        return F_badAttribute(element, "heave", exception);
    if (F_hasAttribute(element, "altitudeReference") &&
        !F_getEnumAttribute(element, "altitudeReference", altitudeReference,
                            Business::Keywords::s_altitudeReference, false))
        return F_badAttribute(element, "altitudeReference", exception);
    // The attributes are checked before this call, so a bad one adds no output. The lever arm,
    // misalignment, rates and synchronized outputs are read into the added output, which stays in
    // the project if one of them is refused.
    Business_Processing_Ins::COutputParameters* output = project.F_addOutput(label);
    if (output == nullptr)
    {
        exception = std::make_unique<CStorageXmlException>("the output '" + label + "' cannot be added");
        return false;
    }
    output->P_setUserSpeed(userSpeed);
    output->P_setIntermediateTrajectory(intermediate);
    output->P_setHeave(heave);
    output->P_setAltitudeReference(altitudeReference);
    // Both this element and misalignment are required, as the readers succeed only with all three
    // numbers.
    if (!F_readLeverArmAttributes(element.F_getFirstChild("leverArm"), output->F_getLeverArm()))
        return F_badValue("output/leverArm", exception);
    if (!F_readAngleAttributes(element.F_getFirstChild("misalignment"), output->F_getMisalignment()))
        return F_badValue("output/misalignment", exception);
    for (const Platform::CXmlElement& rate : element.F_getChildren("rate"))
        if (!F_importOutputRate(rate, *output))
            return F_badValue("output/rate", exception);
    for (const Platform::CXmlElement& synchronized : element.F_getChildren("synchronized"))
        if (!F_importSynchronizedOutput(synchronized, files, *output))
            return F_badValue("output/synchronized", exception);
    return true;
}

bool F_importOutputRate(const Platform::CXmlElement& element,
                        Business_Processing_Ins::COutputParameters& output)
{
    Business_Processing::CUserProcessingPeriod period;
    double value = 0.0;
    int32_t synchro = Business_Processing_Ins::COutputRate::s_sourceUtc;
    // Written as a negated comparison so that a value that is not a number is refused along with
    // negative ones; 0 is accepted. The source is checked in the same test, before a rate is
    // added.
    if (!F_readPeriodAttributes(element, period) || !F_getDoubleAttribute(element, "value", value) ||
        !(value >= 0.0) ||
        (F_hasAttribute(element, "synchro") &&
         !F_getEnumAttribute(element, "synchro", synchro, Business::Keywords::s_outputRateSource, false)))
        return false;
    Business_Processing_Ins::COutputRate* rate =
        output.F_addOutputRate(period, Business_Processing_Ins::COutputRate::TInput(value));
    if (rate == nullptr)
        return false;
    // The add call takes only the period and the value, so the source is set afterwards; it is UTC
    // when synchro is absent.
    rate->P_setSource(synchro);
    return true;
}

bool F_importSynchronizedOutput(const Platform::CXmlElement& element, const TImportFileTable& files,
                                Business_Processing_Ins::COutputParameters& output)
{
    Business_Processing::CUserProcessingPeriod period;
    if (!F_readPeriodAttributes(element, period))
        return false;
    std::string userLabel;
    // The label is optional: when it is absent the synchronized output is still added.
    F_getAttribute(element, "userLabel", userLabel);
    Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    // Without a path the output is added with a null file and an empty channel; a path that is
    // present must resolve, or the element is refused.
    if (F_hasAttribute(element, "path") && !F_resolveDataSourcePath(element, files, dataFile, channel))
        return false;
    return output.F_addSynchronizedOutput(period, dataFile, channel, userLabel) != nullptr;
}

} // namespace Storage_Xml
