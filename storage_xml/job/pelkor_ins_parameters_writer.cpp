/*
 * Builds the engine parameters XML of a project in memory and puts it on disk in one final step.
 * F_savePelkorInsParameters owns the document and turns a failed write or DOM operation into the
 * caller's error object, while F_writeDocument fills the root section by section and stops at the
 * first failure. The sections share one CDataFileTable: F_saveDataFiles fills it near the start,
 * and the later ones get the identifiers of their source files from it. That step must therefore
 * stay ahead of the INS, sensor, mount, processing and output sections.
 */
#include "storage_xml/job/pelkor_ins_parameters_writer.h"

#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_outputs.h"
#include "storage_xml/job/pelkor_ins_parameters_processing.h"
#include "storage_xml/job/pelkor_ins_parameters_sensors.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"

#include <filesystem>
#include <new>
#include <vector>

namespace Storage_Xml
{

namespace
{

// Lets callers pass a source that may be absent: a null source gives a null file, which
// F_saveDataFiles hands on to P_add as it is.
const Business_Processing::CQdfDataFile* F_fileOf(const Business_Processing::CQdfDataSource* source)
{
    return source != nullptr ? source->F_getDataFile() : nullptr;
}

// Picks the writer by the sensor's run-time type. The casts are tried in turn and the first match
// wins, so a class derived from another one in this chain would have to be tested before its base.
// The expert flag goes to the DVL and EM-log writers alone.
bool F_saveAidingSensor(const Business_Project::CCormalInsProject& project,
                        const Business_Inertial::CAidingSensor& sensor, bool expertMode,
                        const Platform::CXmlElement& root, const CDataFileTable& files,
                        TSensorElements& sensors, std::string* failure)
{
    using namespace Business_Inertial;
    if (const auto* gps = dynamic_cast<const CGps*>(&sensor))
        return F_saveGps(project, *gps, root, files, sensors, failure);
    if (const auto* dvl = dynamic_cast<const CDvl*>(&sensor))
        return F_saveDvl(project, *dvl, expertMode, root, files, sensors, failure);
    if (const auto* depth = dynamic_cast<const CDepthSensor*>(&sensor))
        return F_saveDepthSensor(project, *depth, root, files, sensors, failure);
    if (const auto* rangeMeter = dynamic_cast<const CRangeMeter*>(&sensor))
        return F_saveRangeMeter(project, *rangeMeter, root, files, sensors, failure);
    if (const auto* usbl = dynamic_cast<const CUsbl*>(&sensor))
        return F_saveUsbl(project, *usbl, root, files, sensors, failure);
    if (const auto* emLog = dynamic_cast<const CEmLog*>(&sensor))
        return F_saveEmLog(project, *emLog, expertMode, root, files, sensors, failure);
    if (const auto* dmi = dynamic_cast<const CDmi*>(&sensor))
        return F_saveDmi(project, *dmi, root, files, sensors, failure);
    // A sensor of another type writes no element and counts as success, so it does not stop the
    // save.
    return true;
}

// Failure leaves here in two ways: false with the reason in failure, or a CDomException that
// passes through to F_savePelkorInsParameters.
bool F_writeDocument(const Business_Project::CCormalInsProject& project, Platform::CXmlDocument& document,
                     const std::string& path, bool expertMode, bool outOfStraightness,
                     E_parametersPaths paths, std::string& failure)
{
    if (!document.F_createNew("pelkorInsParameters"))
        throw CDomException(CDomException::s_outOfMemory);
    const Platform::CXmlElement root = document.F_getRoot();
    // No folder writes the paths absolute; a file named without a folder lies in the current one.
    std::string folder;
    if (paths == E_parametersPaths::relative)
    {
        // The path "jobs/run.xml" gives "jobs", while "run.xml" gives an empty text. That one
        // becomes ".", because an empty folder would be taken as the request for absolute paths.
        folder = std::filesystem::path(path).parent_path().string();
        if (folder.empty())
            folder = ".";
    }
    // Lives until the last output is written, since F_setDataSourcePathAttribute can write a
    // reference to a file only when the table holds its identifier.
    CDataFileTable files;
    F_saveUtcOrigin(root, project);
    F_saveDataFiles(project, root, folder, files);
    if (!F_saveIns(project, root, files, &failure))
        return false;
    // One map serves the whole loop, so a sensor's writer also receives the entries left by the
    // sensors before it in project order.
    TSensorElements sensors;
    for (const auto& sensor : project.F_getAidingSensors())
        if (!F_saveAidingSensor(project, *sensor, expertMode, root, files, sensors, &failure))
            return false;
    if (project.F_getGyroStabilizedMount() != nullptr &&
        !F_saveGyroStabilizedMount(project, *project.F_getGyroStabilizedMount(), expertMode, root, files,
                                   &failure))
        return false;
    // The short circuit matters: after a failure in the INS processing, the GNSS processing is not
    // tried and the first reason stands.
    if (!F_saveInsProcessing(project, root, files, folder, outOfStraightness, &failure) ||
        !F_saveGnssProcessing(project, root, folder, &failure))
        return false;
    for (const auto& output : project.F_getOutputs())
        if (!F_saveOutput(project, root, *output, files, expertMode, &failure))
            return false;
    return F_saveAdvancedParameters(project, root);
}

} // namespace

// Nothing touches the target path until F_saveIndented runs, so a failure while the document is
// being built costs no existing file. Exceptions other than CDomException and std::bad_alloc are
// not turned into an error object here.
bool F_savePelkorInsParameters(const Business_Project::CCormalInsProject& project, const std::string& path,
                               bool expertMode, bool outOfStraightness,
                               std::unique_ptr<CStorageXmlException>& exception, E_parametersPaths paths)
{
    // Clears an error kept from an earlier call, so that after success the pointer is null.
    exception.reset();
    try
    {
        Platform::CXmlDocument document;
        std::string failure;
        if (!F_writeDocument(project, document, path, expertMode, outOfStraightness, paths, failure))
        {
            // Nothing is written: the partial document is dropped with its reason.
            exception = std::make_unique<CStorageXmlException>(failure.empty() ? "a value cannot be written"
                                                                               : failure);
            return false;
        }
        // Kept apart from failure: this text tells why the disk write failed, not which value was
        // refused.
        std::string reason;
        if (F_saveIndented(document, path, &reason))
            return true;
        exception = std::make_unique<CStorageXmlException>("cannot write the file: " + reason);
    }
    catch (const CDomException& error)
    {
        exception = std::make_unique<CStorageXmlException>(error);
    }
    catch (const std::bad_alloc&)
    {
        // Wrapped in a CDomException so that running out of memory gives the same error as a
        // failed F_createNew.
        exception = std::make_unique<CStorageXmlException>(CDomException(CDomException::s_outOfMemory));
    }
    return false;
}

bool F_saveUtcOrigin(const Platform::CXmlElement& root, const Business_Project::CCormalInsProject& project)
{
    const Tools_DateTime::CDateTime& origin = project.F_getTimeReference().F_getOrigin();
    // Without a valid origin the attribute is left out and the save goes on.
    if (origin.F_isValid())
        F_setAttribute(root, "utcOrigin", F_formatIsoDateTime(origin, 6));
    return true;
}

bool F_saveDataFiles(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                     const std::string& folder, CDataFileTable& files)
{
    files.P_add(F_fileOf(project.F_getInsDataSource()));
    // The mount's source is asked for only when the project has a mount, the same condition under
    // which F_writeDocument writes the mount's section.
    if (project.F_getGyroStabilizedMount() != nullptr)
        files.P_add(F_fileOf(project.F_getGyroStabilizedMountDataSource()));
    files.P_add(F_fileOf(project.F_getAtmosphericPressureDataSource()));
    for (const auto& sensor : project.F_getAidingSensors())
        files.P_add(F_fileOf(project.F_getAidingSensorDataSource(sensor.get())));
    for (const auto& output : project.F_getOutputs())
        for (const auto& synchronized : output->F_getSynchronizedOutputs())
            files.P_add(F_fileOf(synchronized->F_getDataSource()));

    // The loop dereferences the file of each entry, so the table must hold no null file even
    // though F_fileOf can hand one to P_add.
    for (const auto& [dataFile, identifier] : files.F_getEntries())
    {
        const Platform::CXmlElement element = F_appendChildElement(root, "inputFile");
        F_setAttribute(element, "path", F_formatParametersPath(folder, dataFile->F_getPath()));
        F_setAttribute(element, "id", identifier);
        // The offset is kept in 100-ns ticks and written in seconds: 15,000,000 ticks become 1.5.
        F_setAttribute(element, "timeOffset", F_formatDouble(F_toSeconds(dataFile->F_getTimeOffset()), 6));
        // Both tests are needed: an origin can be marked as given and still hold no valid
        // date-time.
        if (dataFile->F_isUtcOriginGiven() && dataFile->F_getUtcOrigin().F_isValid())
            F_setAttribute(element, "utcOrigin", F_formatIsoDateTime(dataFile->F_getUtcOrigin(), 6));
        std::vector<std::string> channels;
        dataFile->P_getChannelNames(channels);
        // A channel gets its element even when its offset is zero, so the file lists all the names
        // the data file reports.
        for (const std::string& channel : channels)
        {
            const Platform::CXmlElement offset = F_appendChildElement(element, "channelOffset");
            F_setAttribute(offset, "name", channel);
            F_setDoubleNodeValue(offset, F_toSeconds(dataFile->F_getChannelTimeOffset(channel)), 6);
        }
    }
    if (const Business_Processing::CQdfDataFile* output = project.F_getResultFile())
    {
        Platform::CXmlElement element;
        F_getOrCreateChildElement(root, "outputFile", element);
        // The result file is not added to the table here, so its identifier is this fixed text
        // instead of a generated one.
        F_setAttribute(element, "id", "output");
        F_setAttribute(element, "path", F_formatParametersPath(folder, output->F_getPath()));
    }
    return true;
}

bool F_saveAdvancedParameters(const Business_Project::CCormalInsProject& project,
                              const Platform::CXmlElement& root)
{
    Platform::CXmlElement element;
    // Created before the names are known, so a project without advanced parameters still gets the
    // empty element.
    F_getOrCreateChildElement(root, "advancedParameters", element);
    std::vector<std::string> names;
    project.F_getVornaParameters().P_getAdvancedParameterNames(names);
    for (const std::string& name : names)
    {
        std::string value;
        // A name without a stored value is passed over instead of being written with an empty
        // value.
        if (!project.F_getVornaParameters().F_getAdvancedParameter(name, value))
            continue;
        const Platform::CXmlElement parameter = F_appendChildElement(element, "parameter");
        F_setAttribute(parameter, "name", name);
        F_setAttribute(parameter, "value", value);
    }
    return true;
}

} // namespace Storage_Xml
