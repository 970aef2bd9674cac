/*
 * Loads a project from its XML document and writes a project back to one. On loading,
 * F_loadProjectFile parses the file, points the library's time adaptor at the new project and runs
 * F_readProject, which takes the sections in a fixed order. Saving builds a complete document
 * through F_writeProject and then hands it to F_saveIndented. Both directions first settle the
 * identifiers of the data files, since the later sections refer to files through them. Failures
 * travel as a CStorageXmlException in an out parameter; when a section reader refuses without
 * giving a reason, the element is searched afterwards for a missing attribute or child.
 */
#include "storage_xml/project/project_storage.h"

#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/files/adaptor_library_file.h"
#include "storage_xml/files/adaptor_library_reader.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_storage_codecs.h"
#include "storage_xml/project/project_storage_gnss_outputs.h"
#include "storage_xml/project/project_storage_processing.h"
#include "storage_xml/project/project_storage_sensors.h"
#include "storage_xml/project/project_storage_views.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

namespace Storage_Xml
{

namespace
{

using TLibrary = Business_Project::CAdaptorLibrary;
using Business_Project::CCormalInsProject;

// Saving creates the root under this name and loading accepts no other, so changing it makes
// existing project files unreadable.
constexpr const char* c_rootName = "cormalInsProject";
// Handed to the section savers next to the library's own decimal separator; it stays the same
// whatever separator the library uses.
constexpr const char* c_fileSeparator = ".";

// What an element must hold for the readers to take it: its required attributes and children.
// Used to name what a refused section lacks.
struct _S_requiredItems
{
    const char* m_element;
    const char* m_parent; // null: under any parent
    // An initializer_list does not own its items. These stay alive because c_required is
    // initialized as an aggregate at namespace scope, which extends their arrays to the life of
    // the table; an entry assigned later from a braced list would dangle.
    std::initializer_list<const char*> m_attributes;
    std::initializer_list<const char*> m_children;
};

// Consulted only once a section has been refused, so an entry here does not make a reader
// stricter; it only improves the message. The entries have to follow what the readers demand. A
// name whose needs depend on its place has one entry per parent, such as 'position' under
// 'initialConditions' and under 'baseStation'.
const _S_requiredItems c_required[] = {
    {"dataFile", nullptr, {"path", "id"}, {}},
    {"channel", "dataFile", {"name"}, {}},
    {"ins", nullptr, {}, {"roughMisalignment", "fineMisalignment"}},
    {"fineMisalignment", nullptr, {"heading", "roll", "pitch"}, {}},
    {"misalignment", nullptr, {"heading", "roll", "pitch"}, {}},
    {"bodyMisalignment", nullptr, {"heading", "roll", "pitch"}, {}},
    {"vehicleMisalignment", nullptr, {"heading", "roll", "pitch"}, {}},
    {"leverArm", nullptr, {"xv1", "xv2", "xv3"}, {}},
    {"bodyLeverArm", nullptr, {"xv1", "xv2", "xv3"}, {}},
    {"vehicleLeverArm", nullptr, {"xv1", "xv2", "xv3"}, {}},
    {"cogLeverArm", nullptr, {"xv1", "xv2", "xv3"}, {}},
    {"bias", "dvl", {"xs1", "xs2", "xs3"}, {}},
    {"gps", nullptr, {}, {"leverArm"}},
    {"usbl", nullptr, {}, {"leverArm"}},
    {"rangeMeter", nullptr, {}, {"leverArm"}},
    {"depthSensor", nullptr, {}, {"leverArm"}},
    {"dvl", nullptr, {}, {"leverArm", "misalignment", "scaleFactor"}},
    {"emLog", nullptr, {}, {"leverArm", "misalignment", "scaleFactor"}},
    {"dmi", nullptr, {}, {"leverArm", "misalignment", "scaleFactor"}},
    {"gyroStabilizedMount", nullptr, {}, {"bodyLeverArm", "vehicleLeverArm"}},
    {"dataSource", nullptr, {"path"}, {}},
    {"operatingMode", nullptr, {"mode"}, {}},
    {"userSd", nullptr, {"mode"}, {}},
    {"minimumSd", nullptr, {"value"}, {}},
    {"position", "initialConditions", {}, {"latitude", "longitude", "altitude"}},
    {"attitude", "initialConditions", {}, {"heading", "roll", "pitch"}},
    {"speed", "initialConditions", {}, {"north", "east", "up"}},
    {"speedSd", "initialConditions", {}, {"north", "east", "up"}},
    {"profile", "water", {"path", "label", "dateTime", "latitude", "longitude"}, {}},
    {"altitudeMode", nullptr, {"mode"}, {}},
    {"navigationMode", nullptr, {"mode"}, {}},
    {"calibDptSensor", nullptr, {"mode"}, {}},
    {"gnssProcessing", nullptr, {}, {"rover", "elevationMask", "commands"}},
    {"baseStation", nullptr, {"id"}, {}},
    {"position", "baseStation", {}, {"latitude", "longitude", "altitude"}},
    {"output", nullptr, {"label"}, {"leverArm", "misalignment"}},
    {"rate", "output", {"value"}, {}},
};

// The first required item that the element or one of its descendants lacks, in document order.
std::unique_ptr<CStorageXmlException> F_findMissingItem(const Platform::CXmlElement& element)
{
    // The element itself is checked before its children, attributes before child elements, each in
    // table order. A 'dvl' lacking both 'leverArm' and 'misalignment' is therefore reported for
    // 'leverArm'.
    const std::string name = element.F_getName();
    const std::string parent = element.F_getParent().F_getName();
    for (const _S_requiredItems& items : c_required)
    {
        // The names are compared as text; a null parent in the entry must be tested first, as
        // comparing a string with a null pointer is undefined.
        if (name != items.m_element || (items.m_parent != nullptr && parent != items.m_parent))
            continue;
        for (const char* attribute : items.m_attributes)
            if (!F_hasAttribute(element, attribute))
                return F_createAttributeAccessException(element, attribute);
        for (const char* child : items.m_children)
            if (!element.F_getFirstChild(child))
                return std::make_unique<CStorageXmlException>(
                    F_createElementMissingException(child)->F_getMessage() + " in element '" + name + "'");
    }
    // The table can only express items that are all required, whereas 'zupt' needs just one of
    // three attributes. With 'carModel' alone it passes; with none of them, 'mode' is the one
    // reported.
    if (name == "zupt" && !F_hasAttribute(element, "mode") && !F_hasAttribute(element, "carModel") &&
        !F_hasAttribute(element, "zuptAuto"))
        return F_createAttributeAccessException(element, "mode");
    for (const Platform::CXmlElement& child : element.F_getChildren())
        if (auto missing = F_findMissingItem(child))
            return missing;
    // Null means that nothing listed is missing here or below, not that the values are valid.
    return nullptr;
}

// The reason of a refused section that gave none of its own.
std::unique_ptr<CStorageXmlException> F_refusal(const Platform::CXmlElement& element, const std::string& name)
{
    // Callers may pass a null element, either because the section is absent or because they cannot
    // tell which element was refused; the message then rests on the name alone.
    if (element)
        if (auto missing = F_findMissingItem(element))
            return missing;
    // The unpaired quotes added below count on the message putting the name between single quotes,
    // so that a 'gps' labelled 'A' reads as: 'gps' labelled 'A'.
    std::string where = name;
    std::string label;
    if (element && F_getAttribute(element, "label", label))
        where += "' labelled '" + label;
    return std::make_unique<CStorageXmlException>(F_createBadElementValueException(where)->F_getMessage());
}

using TSensorReader = bool (*)(CCormalInsProject&, const Platform::CXmlElement&, const TDataFileIdentifiers&,
                               const TLibrary&, const std::string*, std::unique_ptr<CStorageXmlException>&);

// Gives null for an element that is not a sensor, such as 'ins' or 'dataFile', which the caller
// takes as a sign to skip it. A new sensor kind needs a loader with exactly the TSensorReader
// signature and a line in this list.
TSensorReader F_sensorReader(const std::string& name)
{
    static const std::pair<const char*, TSensorReader> readers[] = {
        {"gps", &F_loadGps},
        {"dvl", &F_loadDvl},
        {"depthSensor", &F_loadDepthSensor},
        {"rangeMeter", &F_loadRangeMeter},
        {"usbl", &F_loadUsbl},
        {"emLog", &F_loadEmLog},
        {"dmi", &F_loadDmi},
    };
    for (const auto& [element, reader] : readers)
        if (name == element)
            return reader;
    return nullptr;
}

// The identifiers' checks, then the result files of the project.
bool F_takeResultFiles(CCormalInsProject& project, const TDataFileIdentifiers& identifiers,
                       std::unique_ptr<CStorageXmlException>& exception)
{
    // Sets the reason and returns false in one step, so each refusal below is a single return
    // statement. The caller relies on this and adds no reason of its own.
    const auto refuse = [&](const char* message)
    {
        exception = std::make_unique<CStorageXmlException>(message);
        return false;
    };
    if (identifiers.count(c_internalFileIdentifier) != 0)
        return refuse("the 'internal' file identifier is reserved and should not be used");
    // The 'output' identifier is mandatory, unlike the two intermediate ones further down, and its
    // file must belong to the project before it becomes the result file.
    const auto output = identifiers.find("output");
    if (output == identifiers.end())
        return refuse("missing output file");
    if (!project.F_isProjectDataFile(output->second))
        return refuse("the output file is not part of the project");
    project.P_setResultFile(output->second);
    const std::pair<const char*, const char*> intermediates[] = {
        {"output-fw", "the intermediate output file forward is not part of the project"},
        {"output-bw", "the intermediate output file backward is not part of the project"},
    };
    // An absent identifier is skipped, so a project may have both intermediate files, one or
    // neither; one that is present but names a file outside the project is refused.
    for (const auto& [identifier, message] : intermediates)
    {
        const auto found = identifiers.find(identifier);
        if (found == identifiers.end())
            continue;
        if (!project.F_isProjectDataFile(found->second))
            return refuse(message);
        // Both sides are C strings, so == would compare addresses rather than text.
        if (std::strcmp(identifier, "output-fw") == 0)
            project.P_setForwardResultFile(found->second);
        else
            project.P_setBackwardResultFile(found->second);
    }
    return true;
}

// The order of the steps matters: the adaptors fill the library that later sections convert with,
// the UTC origin precedes the sections whose times may be dates, and the data files supply the
// identifiers passed on to nearly all the rest. On false the project may be partly filled, and the
// caller discards it.
bool F_readProject(CCormalInsProject& project, const Platform::CXmlElement& root, TLibrary& library,
                   const std::string& folder, const std::string& separator,
                   std::unique_ptr<CStorageXmlException>& exception)
{
    // A reason already set by the section's reader is kept, being more precise; only an empty one
    // is replaced by the result of F_refusal.
    const auto refuse = [&](const Platform::CXmlElement& element, const std::string& name)
    {
        if (!exception)
            exception = F_refusal(element, name);
        return false;
    };
    if (const Platform::CXmlElement adaptors = root.F_getFirstChild("adaptors"))
        if (!F_readAdaptorLibraryElement(adaptors, library, exception))
            return refuse(adaptors, "adaptors");
    if (!F_loadUtcOrigin(project, root))
    {
        // The text stays empty if the attribute cannot be read, and the message is then built from
        // that.
        std::string text;
        F_getAttribute(root, "utcOrigin", text);
        exception = F_createBadAttributeValueException(root, &text, "utcOrigin");
        return false;
    }
    TDataFileIdentifiers identifiers;
    if (!F_loadDataFiles(project, root, folder, identifiers))
    {
        const std::vector<Platform::CXmlElement> files = root.F_getChildren("dataFile");
        for (const Platform::CXmlElement& file : files)
        {
            // Null when this file lacks nothing, so the search goes on to the next one. The search
            // descends, so a 'channel' without a 'name' is found here too.
            exception = F_findMissingItem(file);
            if (exception)
                return false;
        }
        {
            // Otherwise a bad value, a repeated identifier or path: in the first file not taken.
            const std::size_t refused = std::min(project.F_getDataFiles().size(), files.size() - 1);
            // The number of files already in the project serves as the index of the refused
            // element: with three elements and one taken, files[1] is the one named.
            std::string id;
            F_getAttribute(files[refused], "id", id);
            exception = std::make_unique<CStorageXmlException>(
                "bad element 'dataFile' (id '" + id + "'): a repeated identifier or path, or a bad value");
        }
        return false;
    }
    if (!F_takeResultFiles(project, identifiers, exception))
        return false;
    if (!F_loadIns(project, root, identifiers, library.F_getAdaptor(TLibrary::E_misalignment), &separator,
                   exception))
        return refuse(root.F_getFirstChild("ins"), "ins");
    // Sensors are read in document order, whatever their kinds, so a 'dvl' placed between two
    // 'gps' elements is also loaded between them.
    for (const Platform::CXmlElement& element : root.F_getChildren())
    {
        const TSensorReader reader = F_sensorReader(element.F_getName());
        if (reader != nullptr && !reader(project, element, identifiers, library, &separator, exception))
            return refuse(element, element.F_getName());
    }
    // The mount is optional, and its absence is no error, whereas a missing 'insProcessing' below
    // ends the reading.
    if (const Platform::CXmlElement mount = root.F_getFirstChild("gyroStabilizedMount"))
        if (!F_loadGyroStabilizedMount(project, mount, identifiers,
                                       library.F_getAdaptor(TLibrary::E_leverArm),
                                       library.F_getAdaptor(TLibrary::E_misalignment), &separator))
            return refuse(mount, "gyroStabilizedMount");
    const Platform::CXmlElement processing = root.F_getFirstChild("insProcessing");
    if (!processing)
    {
        exception = F_createElementMissingException("insProcessing");
        return false;
    }
    if (!F_loadInsProcessing(project, processing, identifiers, folder, library, &separator))
        return refuse(processing, "insProcessing");
    // This element may be null and is still passed on, leaving the reader to decide; F_refusal
    // copes with a null element if it refuses.
    const Platform::CXmlElement gnss = root.F_getFirstChild("gnssProcessing");
    if (!F_loadGnssProcessing(project, gnss, folder, library, &separator))
        return refuse(gnss, "gnssProcessing");
    for (const Platform::CXmlElement& output : root.F_getChildren("output"))
        if (!F_loadOutput(project, output, identifiers, library, &separator))
            return refuse(output, "output");
    if (!F_loadAdvancedParameters(root, project))
        return false;
    // Two kinds of element are read by this one call, so the refused one is unknown here. A null
    // element skips the search for a missing item, and the name mentions both kinds, with quotes
    // that fit the surrounding message.
    if (!F_loadSheets(project, root, identifiers))
        return refuse(Platform::CXmlElement(), "graphicSheet' or 'plan");
    if (!F_loadInstantValues(project, root, identifiers))
        return refuse(root.F_getFirstChild("instantValues"), "instantValues");
    if (!F_loadStatistics(project, root, identifiers))
        return refuse(Platform::CXmlElement(), "statistics");
    if (!F_loadSpatialReference(project, root))
        return refuse(root.F_getFirstChild("spatialReference"), "spatialReference");
    return true;
}

// The writing steps; false with the reason in failure.
bool F_writeProject(const CCormalInsProject& project, const Platform::CXmlElement& root,
                    const TLibrary& library, const std::string& folder, std::string& failure)
{
    // Two separators go to the savers: this one, from the library, and the fixed c_fileSeparator.
    const std::string& separator = library.F_getDecimalSeparator();
    const auto fail = [&](const std::string& what)
    {
        failure =
            "a value of " + what + " has neither a text nor a valid value, or names no file of the project";
        return false;
    };
    Platform::CXmlElement adaptors;
    F_getOrCreateChildElement(root, "adaptors", adaptors);
    if (!F_writeAdaptorLibraryElement(library, adaptors))
        return fail("the adaptor library");
    F_saveUtcOrigin(root, project);
    // The three result files get their identifiers before F_saveDataFiles writes the file
    // elements. They are the same words that F_takeResultFiles looks up on loading, so both places
    // must change together.
    CDataFileTable identifiers;
    identifiers.P_setIdentifier(project.F_getResultFile(), "output");
    identifiers.P_setIdentifier(project.F_getForwardResultFile(), "output-fw");
    identifiers.P_setIdentifier(project.F_getBackwardResultFile(), "output-bw");
    F_saveDataFiles(project, folder, root, identifiers);
    if (!F_saveIns(project, root, identifiers, library.F_getAdaptor(TLibrary::E_misalignment), separator,
                   c_fileSeparator))
        return fail("'ins'");
    // Declared outside the loop because all the calls of F_saveAidingSensor share it.
    TSensorElements sensors;
    for (const auto& sensor : project.F_getAidingSensors())
        if (!F_saveAidingSensor(project, *sensor, root, identifiers, sensors, library, separator,
                                c_fileSeparator))
            return fail("the aiding sensor '" + sensor->F_getLabel() + "'");
    // A null pointer means that the project has no mount; no element is written, which the reader
    // accepts.
    if (const Business_Inertial::CGyroStabilizedMount* mount = project.F_getGyroStabilizedMount())
        if (!F_saveGyroStabilizedMount(
                project, *mount, root, identifiers, library.F_getAdaptor(TLibrary::E_leverArm),
                library.F_getAdaptor(TLibrary::E_misalignment), separator, c_fileSeparator))
            return fail("'gyroStabilizedMount'");
    if (!F_saveInsProcessing(project, root, identifiers, folder, library, separator, c_fileSeparator))
        return fail("'insProcessing'");
    if (!F_saveGnssProcessing(project, root, folder, library, separator, c_fileSeparator))
        return fail("'gnssProcessing'");
    for (const auto& output : project.F_getOutputs())
        if (!F_saveOutput(project, *output, root, identifiers, library, separator, c_fileSeparator))
            return fail("the output '" + output->F_getLabel() + "'");
    if (!F_saveAdvancedParameters(project, root))
        return false;
    if (!F_saveSheets(project, root, identifiers))
        return fail("a time or plan view");
    if (!F_saveInstantValues(root, project, identifiers))
        return fail("the instant values");
    if (!F_saveStatistics(project, root, identifiers))
        return fail("the statistics");
    return F_saveSpatialReference(project, root);
}

} // namespace

// The caller owns the returned project; null means failure. The library is an output as well,
// since the project's 'adaptors' element is read into it.
std::unique_ptr<CCormalInsProject> F_loadProjectFile(std::unique_ptr<CStorageXmlException>& exception,
                                                     TLibrary& library, const std::string& path,
                                                     const std::string& applicationSeparator)
{
    exception.reset();
    // Kept before anything is changed, so that the normal path and both handlers can put it back.
    const Business_Processing::CProcessingTimeReference* formerReference =
        library.F_getProcessingTimeAdaptor().F_getTimeReference();
    // Declared outside the try block so that an exception does not destroy it while the time
    // adaptor still points into it; the reference is restored first, after the handlers.
    std::unique_ptr<CCormalInsProject> project;
    try
    {
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        const Platform::CXmlElement root = document->F_getRoot();
        // A document with another root is turned down before the time reference is switched, so
        // this return has nothing to restore.
        if (!root || root.F_getName() != c_rootName)
            return nullptr;
        const std::string folder = CCormalInsProjectFile::F_projectFolderOf(path);
        project = std::make_unique<CCormalInsProject>();
        // Times typed as dates are read against the project's own origin.
        library.F_getProcessingTimeAdaptor().P_setTimeReference(&project->F_getTimeReference());
        const bool read = F_readProject(*project, root, library, folder, applicationSeparator, exception);
        // Must come before the reset below, which destroys the time reference that the adaptor
        // points to.
        library.F_getProcessingTimeAdaptor().P_setTimeReference(formerReference);
        if (!read)
            project.reset();
        return project;
    }
    catch (const CDomException& error)
    {
        exception = std::make_unique<CStorageXmlException>(error);
    }
    catch (const std::bad_alloc&)
    {
        exception = std::make_unique<CStorageXmlException>(CDomException(CDomException::s_outOfMemory));
    }
    library.F_getProcessingTimeAdaptor().P_setTimeReference(formerReference);
    return nullptr;
}

// The target path is not written until the whole tree has been built, so a value that cannot be
// saved leaves an existing file as it was.
bool F_saveProjectFile(const CCormalInsProject& project, const std::string& path, const TLibrary& library,
                       std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    try
    {
        Platform::CXmlDocument document;
        // A failed creation is thrown so that it takes the same route as DOM errors, through the
        // handler below.
        if (!document.F_createNew(c_rootName))
            throw CDomException(CDomException::s_outOfMemory);
        // For 'data/run/a.xml' this is 'data/run'; for a bare file name it is empty.
        const std::string folder = std::filesystem::path(path).parent_path().string();
        std::string failure;
        if (!F_writeProject(project, document.F_getRoot(), library, folder, failure))
        {
            exception = std::make_unique<CStorageXmlException>("the project cannot be saved: " + failure);
            return false;
        }
        std::string reason;
        if (F_saveIndented(document, path, &reason))
            return true;
        exception = std::make_unique<CStorageXmlException>("cannot write the file '" + path + "': " + reason);
    }
    catch (const CDomException& error)
    {
        exception = std::make_unique<CStorageXmlException>(error);
    }
    catch (const std::bad_alloc&)
    {
        exception = std::make_unique<CStorageXmlException>(CDomException(CDomException::s_outOfMemory));
    }
    // Reached after a failed write or either handler, with the reason already set in each case.
    return false;
}

} // namespace Storage_Xml
