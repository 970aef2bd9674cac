/*
 * Turns a parameters file into a new project in one pass: the XML is loaded, the root name
 * checked, and F_importInto then hands the project and the root to the group readers in a fixed
 * order. The readers share the project, the file table and the exception slot; a reader that
 * returns false stops the import there. Only after a complete import are the element names
 * compared with two lists of known names to produce the notes. Errors thrown on the way are turned
 * into a message, so the caller gets a null project instead of an exception.
 */
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace Storage_Xml
{

namespace
{

using TException = std::unique_ptr<CStorageXmlException>;
using TSensorReader = bool (*)(Business_Project::CCormalInsProject&, const Platform::CXmlElement&,
                               const TImportFileTable&, TException&);

// The comparison is exact, case included, and a null result means that the element is not a
// sensor, which the caller skips without an error. A kind added here also belongs in
// c_rootElements, or its elements would be imported and still noted as not imported.
TSensorReader F_findSensorReader(const std::string& name)
{
    static const std::pair<const char*, TSensorReader> readers[] = {{"gps", &F_importGps},
                                                                    {"dvl", &F_importDvl},
                                                                    {"depthSensor", &F_importDepthSensor},
                                                                    {"rangeMeter", &F_importRangeMeter},
                                                                    {"usbl", &F_importUsbl},
                                                                    {"emLog", &F_importEmLog},
                                                                    {"dmi", &F_importDmi}};
    for (const auto& [kind, reader] : readers)
        if (name == kind)
            return reader;
    return nullptr;
}

// Fills the project step by step and leaves what was already stored in place when a later step
// refuses. That is harmless only because the caller owns the project and drops it on false.
bool F_importInto(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                  const std::string& folder, TException& exception)
{
    // The table holds plain pointers to data files that belong to the project. It must be filled
    // before the INS, sensor, mount and output readers run, since they turn paths such as
    // "nav.main" into a file and a channel through it.
    TImportFileTable files;
    if (!F_importUtcOrigin(project, root, exception) ||
        !F_importDataFiles(project, root, folder, files, exception))
        return false;
    // Checked once the table is complete, so an inputFile and an outputFile are both covered. The
    // match is exact: "internal" is refused, "Internal" is not.
    if (files.contains("internal"))
    {
        exception = std::make_unique<CStorageXmlException>(
            "the 'internal' file identifier is reserved and should not be used");
        return false;
    }
    // The result file comes from the outputFile elements, so none here means that the file had no
    // usable one, and the import cannot go on.
    if (project.F_getResultFile() == nullptr)
    {
        exception = F_createElementMissingException("outputFile");
        return false;
    }
    if (!F_importIns(project, root, files, exception))
        return false;
    // Sensors of every kind are created in the order in which the file lists them.
    for (const Platform::CXmlElement& child : root.F_getChildren())
    {
        // Elements of other kinds, such as inputFile or output, give a null reader and are passed
        // over here; their own readers pick them up by name.
        const TSensorReader reader = F_findSensorReader(child.F_getName());
        if (reader != nullptr && !reader(project, child, files, exception))
            return false;
    }
    // A file without a mount is accepted and the project keeps the mount state it was created
    // with; only the first such element is read.
    const Platform::CXmlElement mount = root.F_getFirstChild("gyroStabilizedMount");
    if (!mount.F_isNull() && !F_importGyroStabilizedMount(project, mount, files, exception))
        return false;
    if (!F_importInsProcessing(project, root.F_getFirstChild("insProcessing"), files, folder, exception) ||
        !F_importGnssProcessing(project, root.F_getFirstChild("gnssProcessing"), folder, exception))
        return false;
    for (const Platform::CXmlElement& output : root.F_getChildren("output"))
        if (!F_importOutput(project, output, files, exception))
            return false;
    return F_importAdvancedParameters(root, project);
}

// The elements of the file that the import reads, under the root and under insProcessing.
constexpr const char* c_rootElements[] = {"inputFile",
                                          "outputFile",
                                          "ins",
                                          "gps",
                                          "dvl",
                                          "depthSensor",
                                          "rangeMeter",
                                          "usbl",
                                          "emLog",
                                          "dmi",
                                          "gyroStabilizedMount",
                                          "insProcessing",
                                          "gnssProcessing",
                                          "output",
                                          "advancedParameters"};
// Only direct children are compared with this list, so what lies deeper, such as water/profile, is
// not looked at. An element newly read under insProcessing needs its name here too.
constexpr const char* c_insProcessingElements[] = {"initialConditions",
                                                   "heaveCalculation",
                                                   "currentModeling",
                                                   "atmosphericPressure",
                                                   "water",
                                                   "smoothingTime",
                                                   "zupt",
                                                   "altitudeMode",
                                                   "navigationMode",
                                                   "calibDptSensor",
                                                   "calibrationMode"};

// Adds one note per unknown child, so a name that occurs twice is noted twice, while a repeated
// known element gives no note. With where as "insProcessing/" and a child "foo", the note names
// 'insProcessing/foo'.
template <std::size_t N>
void P_noteOthers(const Platform::CXmlElement& parent, const char* const (&known)[N],
                  const std::string& where, std::vector<std::string>& notes)
{
    for (const Platform::CXmlElement& child : parent.F_getChildren())
    {
        const std::string name = child.F_getName();
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            notes.push_back("The element '" + where + name +
                            "' of the parameters file is not imported: a project cannot hold it.");
    }
}

// The message of an error thrown inside the import; none when even that cannot be made.
void P_setFailure(TException& exception, const char* message) noexcept
{
    // Building the message allocates and may itself throw, for instance when memory has run out;
    // letting that escape from a noexcept function would end the program.
    try
    {
        exception = std::make_unique<CStorageXmlException>(message);
    }
    catch (...)
    {
        exception.reset();
    }
}

} // namespace

std::unique_ptr<Business_Project::CCormalInsProject>
F_importPelkorInsParameters(const std::string& path, std::unique_ptr<CStorageXmlException>& exception,
                            std::vector<std::string>* notes)
{
    // Clears a message left by an earlier call, so that whatever the caller finds afterwards
    // belongs to this import.
    exception.reset();
    // The project is owned here until it is complete, so no failure hands back part of one.
    try
    {
        // The document must outlive root and the elements taken from it, so it is held for the
        // whole import.
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        const Platform::CXmlElement root = document->F_getRoot();
        if (root.F_isNull() || root.F_getName() != "pelkorInsParameters")
        {
            exception = F_createElementMissingException("pelkorInsParameters");
            return nullptr;
        }
        auto project = std::make_unique<Business_Project::CCormalInsProject>();
        if (!F_importInto(*project, root, F_importFolder(path), exception))
            return nullptr;
        // Reached only after a successful import, so a refused file adds no notes. Notes are
        // appended, and entries already in the caller's vector stay.
        if (notes != nullptr)
        {
            P_noteOthers(root, c_rootElements, std::string(), *notes);
            P_noteOthers(root.F_getFirstChild("insProcessing"), c_insProcessingElements, "insProcessing/",
                         *notes);
        }
        return project;
    }
    catch (const std::exception& error)
    {
        P_setFailure(exception, error.what());
    }
    catch (...)
    {
        P_setFailure(exception, "the file cannot be imported");
    }
    return nullptr;
}

} // namespace Storage_Xml
