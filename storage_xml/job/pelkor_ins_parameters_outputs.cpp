/*
 * Writes the GNSS processing settings and the outputs of a project as XML elements below a root
 * given by the caller. F_saveGnssProcessing calls F_saveBaseStation for each station, and
 * F_saveOutput passes its own new element to F_saveOutputRate and F_saveSynchronizedOutput. Inputs
 * are checked as they are reached, and the first failure ends the save with false. Nothing here
 * removes what was already built, so after a failure the tree holds a partial element.
 */
#include "storage_xml/job/pelkor_ins_parameters_outputs.h"

#include "business/processing/vorna_processing_parameters.h"
#include "business/project/code_keywords.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <cmath>

namespace Storage_Xml
{

namespace
{

// Returns the element that F_getOrCreateChildElement hands back through its last parameter, so
// that a call can be nested in another one. It serves the elements that occur once under their
// parent; repeated ones such as baseStation or rate go through F_appendChildElement.
Platform::CXmlElement F_child(const Platform::CXmlElement& parent, const char* name)
{
    Platform::CXmlElement child;
    F_getOrCreateChildElement(parent, name, child);
    return child;
}

// Halves away from zero, as a whole number that an int holds.
bool F_roundElevationMask(double value, int32_t& mask)
{
    // Half is added away from zero and the fraction is then cut off: 12.5 becomes 13.0 and gives
    // 13, -12.5 becomes -13.0 and gives -13, and 12.4 becomes 12.9 and gives 12.
    const double rounded = std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
    // The test is a negated "inside the range" because NaN fails both comparisons and is thus
    // refused too. It has to come before the cast, as converting a double that int32_t cannot hold
    // is undefined behaviour. On refusal mask keeps its old value.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return false;
    mask = static_cast<int32_t>(rounded);
    return true;
}

// A reader of XML turns every CR LF of the file into LF: the commands are written with LF line
// ends, so the file is the same whether the project keeps CR LF or LF.
std::string F_withLf(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    // Only a CR directly before an LF is dropped; the LF itself is copied in the next round. The
    // length test keeps the look-ahead inside the text, so a CR as the last character stays.
    for (std::size_t index = 0; index < text.size(); ++index)
        if (!(text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n'))
            result += text[index];
    return result;
}

} // namespace

// Fills gnssProcessing in a fixed order: flags, rover, base stations, elevation mask, commands.
// With processing off it returns before creating the element, so the root is left untouched.
bool F_saveGnssProcessing(const Business_Project::CCormalInsProject& project,
                          const Platform::CXmlElement& root, const std::string& folder, std::string* failure)
{
    const Business_Processing_Gnss::CDazovProcessingParameters& parameters = project.F_getGnssParameters();
    if (!parameters.F_isEnabled())
        return true;
    const Platform::CXmlElement element = F_child(root, "gnssProcessing");
    F_setBoolAttribute(element, "enabled", true);
    F_setBoolAttribute(element, "outputGnssPvt", parameters.F_isOutputGnssPvt());
    F_setAttribute(F_child(element, "rover"), "path",
                   F_formatParametersPath(folder, parameters.F_getRoverDataFile()));
    for (const auto& station : parameters.F_getBaseStations())
        if (!F_saveBaseStation(parameters, *station, element, folder, failure))
            return false;

    const Platform::CXmlElement elevationMask = F_child(element, "elevationMask");
    int32_t mask = 0;
    // The input must pass this check before its value is read and rounded below. The range check
    // that follows is separate: a valid number may still be too large for the whole number that is
    // written.
    if (!F_requireValidInput(parameters.F_getElevationMask(), elevationMask, std::string(), failure))
        return false;
    if (!F_roundElevationMask(parameters.F_getElevationMask().F_getValue(), mask))
        return F_failWrite(failure, "the elevation mask is out of range");
    F_setIntNodeValue(elevationMask, mask);

    const Platform::CXmlElement commands = F_child(element, "commands");
    // A CDATA section lets the command text hold characters such as < and & as they are.
    P_appendCDataText(commands, F_withLf(parameters.F_getCommands()));
    F_setBoolAttribute(commands, "continueOnErrors", parameters.F_isContinueOnErrors());
    return true;
}

// Appends one baseStation. Path, label and id are written for every station, while the position is
// written only for a station that has one given. The data file is looked up in the parameters by
// the station's address, so the station must be the object the parameters know, not a copy.
bool F_saveBaseStation(const Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                       const Business_Gnss::CBaseStation& station,
                       const Platform::CXmlElement& gnssProcessing, const std::string& folder,
                       std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(gnssProcessing, "baseStation");
    F_setAttribute(element, "path",
                   F_formatParametersPath(folder, parameters.F_getBaseStationDataFile(&station)));
    F_setAttribute(element, "label", station.F_getLabel());
    // A custom station's id gets a prefix: "ABCD" is written as "CUSTOM_ABCD", while for the other
    // kinds it stays "ABCD".
    F_setAttribute(element, "id",
                   (station.F_getKind() == Business_Gnss::CBaseStation::s_kindCustom ? "CUSTOM_" : "") +
                       station.F_getId());
    if (!station.F_isPositionGiven())
        return true;
    Business_Gnss::CBaseStation::TInput latitude;
    Business_Gnss::CBaseStation::TInput longitude;
    Business_Gnss::CBaseStation::TInput altitude;
    std::string referenceFrame;
    station.P_getPosition(latitude, longitude, altitude, referenceFrame);
    const struct
    {
        const char* m_name;
        const Business_Gnss::CBaseStation::TInput* m_input;
        int32_t m_decimals;
    } values[] = {{"latitude", &latitude, 11}, {"longitude", &longitude, 11}, {"altitude", &altitude, 6}};
    // All three inputs are checked before the position element is created, so a bad altitude does
    // not leave a position with just a latitude and a longitude.
    for (const auto& value : values)
        if (!F_requireValidInput(*value.m_input, element, value.m_name, failure))
            return false;
    const Platform::CXmlElement position = F_child(element, "position");
    for (const auto& value : values)
        F_setDoubleNodeValue(F_child(position, value.m_name), value.m_input->F_getValue(), value.m_decimals);
    if (!referenceFrame.empty())
        F_setAttribute(position, "crf", referenceFrame);
    return true;
}

bool F_saveOutput(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                  const Business_Processing_Ins::COutputParameters& output, const CDataFileTable& files,
                  bool expertMode, std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(root, "output");
    F_setAttribute(element, "label", output.F_getLabel());
    F_setBoolAttribute(element, "userSpeed", output.F_isUserSpeed());
    F_setBoolAttribute(element, "heave", output.F_isHeave());
    // The intermediate trajectory flag is written for the optimized algorithm only; for the others
    // the attribute is absent, even if the output has the flag set.
    if (project.F_getVornaParameters().F_getAlgorithm() ==
        Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized)
        F_setBoolAttribute(element, "intermediateTrajectory", output.F_isIntermediateTrajectory());
    F_setEnumAttribute(element, "altitudeReference", output.F_getAltitudeReference(),
                       Business::Keywords::s_altitudeReference);
    // The two groups are saved left to right, and a failing lever arm means the misalignment is
    // not tried.
    if (!F_saveLeverArmAttributes(F_child(element, "leverArm"), output.F_getLeverArm(), failure) ||
        !F_saveAngleAttributes(F_child(element, "misalignment"), output.F_getMisalignment(), failure))
        return false;
    for (const auto& rate : output.F_getOutputRates())
        if (!F_saveOutputRate(*rate, element, expertMode, failure))
            return false;
    for (const auto& synchronized : output.F_getSynchronizedOutputs())
        if (!F_saveSynchronizedOutput(*synchronized, element, files, failure))
            return false;
    return true;
}

bool F_saveOutputRate(const Business_Processing_Ins::COutputRate& rate, const Platform::CXmlElement& output,
                      bool expertMode, std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(output, "rate");
    if (!F_savePeriodAttributes(element, rate, failure) ||
        !F_setInputNumberAttribute(element, "value", rate.F_getValue(), failure))
        return false;
    if (expertMode)
        F_setEnumAttribute(element, "synchro", rate.F_getSource(), Business::Keywords::s_outputRateSource);
    return true;
}

bool F_saveSynchronizedOutput(const Business_Processing_Ins::CSynchronizedOutput& synchronized,
                              const Platform::CXmlElement& output, const CDataFileTable& files,
                              std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(output, "synchronized");
    const Business_Processing::CQdfDataSource* source = synchronized.F_getDataSource();
    // Both the missing source and the source absent from the file table are errors, not reasons to
    // skip the entry. The null test must come first because the source is dereferenced in the next
    // call.
    if (source == nullptr)
        return F_failWrite(failure,
                           "a synchronized output of " + F_describeElement(output) + " has no data source");
    if (!F_setDataSourcePathAttribute(element, "path", files, *source))
        return F_failWrite(failure, "the data file of a synchronized output of " + F_describeElement(output) +
                                        " is not a file of the project");
    F_setAttribute(element, "userLabel", synchronized.F_getUserLabel());
    return F_savePeriodAttributes(element, synchronized, failure);
}

} // namespace Storage_Xml
