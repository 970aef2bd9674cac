/*
 * Loads an engine parameters file into a new parameter set, one section at a time, and gives up at
 * the first part that is refused. The loader checks the root name, then runs the section readers
 * over one shared reading, which carries the folder, the path substitutions, the notifier and the
 * noted refusal. Each reader returns false to stop the chain, and the message for a noted refusal
 * goes out once, at the end. Order matters: input files are registered first, because later
 * sections name them in their data sources, and the GPS identifiers are compared only once the
 * aiding sensors are in the set.
 */
#include "storage_xml/job/pelkor_ins_parameters_reader.h"

#include "parameters/gps.h"
#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/project/project_conversions.h"

namespace Storage_Xml
{

namespace
{

constexpr const char* c_rootName = "pelkorInsParameters";
// The identifier of the GNSS engine's own data file, which no input file may take.
constexpr const char* c_internalFile = "internal";

// Exact, case-sensitive match on the element names that F_readSections passes to
// F_readAidingSensor. A new sensor kind must be added here too, or its element is passed over
// without a message. The atmospheric pressure sensor is left out because it sits inside
// insProcessing and has its own call.
bool F_isSensorElement(const std::string& name)
{
    static const char* const names[] = {"gps",  "dvl",   "depthSensor", "rangeMeter",
                                        "usbl", "emLog", "dmi",         "genericSpeedSensor"};
    for (const char* sensorName : names)
        if (name == sensorName)
            return true;
    return false;
}

// Reads seconds as a real and converts them to a span. The caller's span is written only after the
// conversion proves valid, so a number too large for a span refuses the attribute and leaves the
// target as it was.
bool F_readSpanAttribute(CParametersFileReading& reading, const Platform::CXmlElement& element,
                         const std::string& name, Tools_DateTime::CDateTimeSpan& span)
{
    double seconds = 0.0;
    if (!reading.F_readReal(element, name, seconds, false))
        return false;
    const Tools_DateTime::CDateTimeSpan read = F_secondsToSpan(seconds);
    if (!read.F_isValid())
        return reading.F_refuseBadAttribute(element, name, "out of range");
    span = read;
    return true;
}

// Runs the readers in the order their data depends on. F_readGnssProcessing may register the
// "internal" file, so it comes after the job's own input files and before the aiding sensors,
// whose sources can then name it.
bool F_readSections(CParametersFileReading& reading, TParameters& parameters,
                    const Platform::CXmlElement& root)
{
    Tools_DateTime::CDateTime utcOrigin;
    // Without the attribute the processing time reference keeps the origin it was built with.
    if (F_hasAttribute(root, "utcOrigin"))
    {
        if (!reading.F_readDate(root, "utcOrigin", utcOrigin))
            return false;
        parameters.F_getProcessingTimeReference().P_setOrigin(utcOrigin);
    }
    for (const Platform::CXmlElement& inputFile : root.F_getChildren("inputFile"))
        if (!F_readInputFile(reading, parameters, inputFile))
            return false;
    if (!F_readOutputFile(reading, parameters, root) || !F_readIns(reading, parameters, root) ||
        !F_readGnssProcessing(reading, parameters, root))
        return false;
    // Walks the children in document order instead of asking for one kind at a time, so sensors of
    // different kinds are read in the order the file gives them. Names that are not sensors are
    // skipped here.
    for (const Platform::CXmlElement& child : root.F_getChildren())
        if (F_isSensorElement(child.F_getName()) && !F_readAidingSensor(reading, parameters, child))
            return false;
    if (!F_checkGpsIdentifiers(reading, parameters))
        return false;
    const Platform::CXmlElement pressure =
        root.F_getFirstChild("insProcessing").F_getFirstChild("atmosphericPressure");
    if (!pressure.F_isNull() && !F_readAtmosphericPressureSensor(reading, parameters, pressure))
        return false;
    // The mount can be read after the sensors because F_readSensorLocation looks at the mount's
    // XML element, not at the parameter set.
    const Platform::CXmlElement mount = root.F_getFirstChild("gyroStabilizedMount");
    if (!mount.F_isNull() && !F_readGyroStabilizedMount(reading, parameters, mount))
        return false;
    if (!F_readProcessing(reading, parameters, root))
        return false;
    for (const Platform::CXmlElement& output : root.F_getChildren("output"))
        if (!F_readOutput(reading, parameters, output))
            return false;
    return F_readAdvancedParameters(reading, parameters, root);
}

} // namespace

// Returning null covers two cases that the caller can tell apart only by the message: a file of
// another kind is passed over silently, while a refused one has been reported. A set that was
// partly filled when the refusal came is destroyed here and never reaches the caller.
std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters>
F_loadPelkorInsParameters(const std::string& parametersPath, const std::string& roverPathOverride,
                          const TPathSubstitutions& fileSubstitutions,
                          const TPathSubstitutions& baseStationSubstitutions,
                          Communication_Interface::IRizevarcessorNotification& notifier)
{
    CParametersFileReading reading(CParametersFileReading::F_parametersFolderOf(parametersPath),
                                   roverPathOverride, fileSubstitutions, baseStationSubstitutions, notifier);
    Platform::CXmlDocument document;
    std::string error;
    // A file that does not load, or another kind of file, is for the project-file loader to try.
    if (!document.F_loadFile(parametersPath, error))
        return nullptr;
    const Platform::CXmlElement root = document.F_getRoot();
    if (root.F_isNull() || root.F_getName() != c_rootName)
        return nullptr;
    auto parameters = std::make_unique<TParameters>();
    if (F_readSections(reading, *parameters, root))
        return parameters;
    // A reader may return false without noting why. The root element is then named as the refused
    // one, so that P_sendRefusal has something to report.
    if (!reading.F_isRefused())
        reading.F_refuseBadElement(c_rootName);
    reading.P_sendRefusal();
    return nullptr;
}

void P_splitDataSourcePath(const std::string& path, std::string& fileIdentifier, std::string& channelName)
{
    F_splitDataSourceReference(path, fileIdentifier, channelName);
}

bool F_readDataSourcePath(CParametersFileReading& reading, const Platform::CXmlElement& dataSource,
                          std::string& path, std::string& fileIdentifier, std::string& channelName)
{
    if (!reading.F_readText(dataSource, "path", path, true))
        return false;
    P_splitDataSourcePath(path, fileIdentifier, channelName);
    return true;
}

// Takes the text from the exception that F_createDataSourceNotDefinedException builds, without
// throwing it, so the wording is kept in one place. The result is false, which lets callers write
// it as the last term of a condition.
bool F_refuseUndefinedDataSource(CParametersFileReading& reading, const std::string& path)
{
    return reading.F_refuse(F_createDataSourceNotDefinedException(path)->F_getMessage());
}

bool F_readInputFile(CParametersFileReading& reading, TParameters& parameters,
                     const Platform::CXmlElement& element)
{
    std::string identifier;
    std::string path;
    Tools_DateTime::CDateTimeSpan timeOffset;
    Tools_DateTime::CDateTime utcOrigin;
    if (!reading.F_readText(element, "id", identifier, true) ||
        !reading.F_readText(element, "path", path, true))
        return false;
    // Compared without regard to case, so "Internal" is refused as well. This keeps the identifier
    // free for F_readGnssProcessing, which adds that file later.
    if (PelkorIns::F_equalsNoCase(identifier, c_internalFile))
        return reading.F_refuseBadAttribute(element, "id", "the identifier is kept for the GNSS engine");
    if (!F_readSpanAttribute(reading, element, "timeOffset", timeOffset) ||
        !reading.F_readDate(element, "utcOrigin", utcOrigin))
        return false;
    ::Business_Processing::CQdfDataFile* file = parameters.F_addInputFile(
        identifier, reading.F_resolvePath(path, reading.F_getFileSubstitutions(), identifier), timeOffset);
    // No file comes back for an empty identifier or for one already in the set. The identifier
    // itself tells which of the two messages fits.
    if (file == nullptr)
        return reading.F_refuseBadAttribute(
            element, "id", identifier.empty() ? "empty identifier" : "the identifier is already used");
    // An absent utcOrigin leaves the date invalid. The file then keeps its own default and is not
    // marked as having a given origin.
    if (utcOrigin.F_isValid())
    {
        file->P_setUtcOrigin(utcOrigin);
        file->P_setUtcOriginGiven(true);
    }
    for (const Platform::CXmlElement& channel : element.F_getChildren("channelOffset"))
    {
        std::string name;
        double seconds = 0.0;
        if (!reading.F_readText(channel, "name", name, true))
            return false;
        // The offset in seconds is the text of the channelOffset element, and the channel is its
        // name attribute. Text that is not a number refuses the file instead of counting as 0.
        if (!F_getRealNodeValue(channel, seconds))
            return reading.F_refuseBadElement("channelOffset", "the offset of channel '" + name + "'");
        const Tools_DateTime::CDateTimeSpan offset = F_secondsToSpan(seconds);
        if (!offset.F_isValid())
            return reading.F_refuseBadElement("channelOffset",
                                              "the offset of channel '" + name + "' is out of range");
        file->P_setChannelTimeOffset(offset, name);
    }
    return true;
}

bool F_readOutputFile(CParametersFileReading& reading, TParameters& parameters,
                      const Platform::CXmlElement& root)
{
    const Platform::CXmlElement element = root.F_getFirstChild("outputFile");
    if (element.F_isNull())
        return reading.F_refuseMissingElement("outputFile");
    std::string identifier;
    std::string path;
    if (!reading.F_readText(element, "id", identifier, true) ||
        !reading.F_readText(element, "path", path, true))
        return false;
    // The identifier serves only to find a substitution for the path; it is not stored in the set.
    parameters.F_getOutputDataFile().P_setPath(
        reading.F_resolvePath(path, reading.F_getFileSubstitutions(), identifier));
    return true;
}

// Identifiers run from 0 to 4. Either every GPS has 0, or none has and 1, 2 and the shared slot of
// 3 and 4 are each used at most once. So 0, 0 passes and 1, 2, 4 passes, while 3, 4 fails with
// counts[3] at 2, and 0, 1 fails for mixing.
bool F_checkGpsIdentifiers(CParametersFileReading& reading, const TParameters& parameters)
{
    // Counts of identifier 0 (none), 1, 2, and 3 or 4 together.
    int counts[4] = {0, 0, 0, 0};
    bool valid = true;
    for (const auto& sensor : parameters.F_getAidingSensors())
    {
        const auto* gps = dynamic_cast<const PelkorIns::Business_Inertial::CGps*>(sensor.get());
        if (gps == nullptr)
            continue;
        const int32_t identifier = gps->F_getGnssReceiverId();
        if (identifier < 0 || identifier > 4)
            valid = false;
        else
            ++counts[identifier == 4 ? 3 : identifier];
    }
    const bool someGiven = counts[1] + counts[2] + counts[3] > 0;
    if (valid && counts[1] <= 1 && counts[2] <= 1 && counts[3] <= 1 && !(counts[0] > 0 && someGiven))
        return true;
    // The message is sent here, so the refusal is noted as already reported.
    reading.P_sendError(PelkorIns::CPelkorInsMessageCatalogue::F_getText(PelkorIns::MessageId::gpsIdReused));
    return reading.F_refuseReported();
}

} // namespace Storage_Xml
