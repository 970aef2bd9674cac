/*
 * Fills a project from the XML tree of a parameters file: the time origin, the data files with
 * their offsets, and the advanced parameters. It also offers readers for three-axis values and
 * periods. F_importDataFiles has to run before F_resolveDataSourcePath, because it builds the
 * identifier table in which data source paths are looked up. The origin and file importers explain
 * a failure through an exception object that is handed back, not thrown, whereas the readers only
 * return false and leave the message to their caller. Nothing is rolled back: files added before a
 * failure stay in the project.
 */
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace Storage_Xml
{

namespace
{

using TTimeInput = Business_Processing::CUserProcessingPeriod::TTimeInput;

// All or nothing: values is changed only when all three attributes convert, so a failure leaves
// the caller's earlier values in place.
bool F_readThree(const Platform::CXmlElement& element, const std::array<const char*, 3>& names,
                 Business_Installation::CThreeAxisValues& values)
{
    if (element.F_isNull())
        return false;
    std::array<double, 3> read{};
    bool all = true;
    // The read stands before "&& all" so that it runs for each name; one failure keeps all false
    // through the remaining turns.
    for (std::size_t index = 0; index < names.size(); ++index)
        all = F_getDoubleAttribute(element, names[index], read[index]) && all;
    if (!all)
        return false;
    values.P_setXv1(Business_Installation::CThreeAxisValues::TInput(read[0]));
    values.P_setXv2(Business_Installation::CThreeAxisValues::TInput(read[1]));
    values.P_setXv3(Business_Installation::CThreeAxisValues::TInput(read[2]));
    return true;
}

// An absent bound is a valid answer and becomes the undefined time; only a bound that is present
// but does not convert fails.
bool F_readBound(const Platform::CXmlElement& element, const char* name, TTimeInput& bound)
{
    if (!F_hasAttribute(element, name))
    {
        bound = TTimeInput(
            Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined));
        return true;
    }
    double seconds = 0.0;
    if (!F_getDoubleAttribute(element, name, seconds))
        return false;
    bound = TTimeInput(Business_Processing::CProcessingTime(F_secondsToSpan(seconds)));
    return true;
}

// Passes null instead of the attribute's text, so one helper serves both absent and unreadable
// attributes.
bool F_badAttribute(const Platform::CXmlElement& element, const std::string& name,
                    std::unique_ptr<CStorageXmlException>& exception)
{
    exception = F_createBadAttributeValueException(element, nullptr, name);
    return false;
}

// Offsets are applied one at a time, so those ahead of a faulty element are already set on the
// data file when this returns false.
bool F_importChannelOffsets(const Platform::CXmlElement& element, Business_Processing::CQdfDataFile& dataFile,
                            std::unique_ptr<CStorageXmlException>& exception)
{
    for (const Platform::CXmlElement& offset : element.F_getChildren("channelOffset"))
    {
        std::string name;
        if (!F_getAttribute(offset, "name", name))
            return F_badAttribute(offset, "name", exception);
        double seconds = 0.0;
        if (!F_getDoubleNodeValue(offset, seconds))
        {
            exception = F_createBadElementValueException("channelOffset");
            return false;
        }
        dataFile.P_setChannelTimeOffset(F_secondsToSpan(seconds), name);
    }
    return true;
}

// The element's own attributes and its identifier are checked before the project is touched, so a
// failure there adds no file. Channel offsets come last: when one of them fails, the file is
// already in both the project and the table.
bool F_importDataFile(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                      const std::string& folder, TImportFileTable& files,
                      std::unique_ptr<CStorageXmlException>& exception)
{
    std::string path;
    if (!F_getAttribute(element, "path", path))
        return F_badAttribute(element, "path", exception);
    path = F_resolveImportPath(folder, path);
    // Stays 0 when the attribute is absent; a present one must convert.
    double timeOffset = 0.0;
    if (F_hasAttribute(element, "timeOffset") && !F_getDoubleAttribute(element, "timeOffset", timeOffset))
        return F_badAttribute(element, "timeOffset", exception);
    Tools_DateTime::CDateTime utcOrigin;
    std::string originText;
    const bool originGiven = F_getAttribute(element, "utcOrigin", originText);
    if (originGiven && !F_parseFileDateTime(originText, utcOrigin))
        return F_badAttribute(element, "utcOrigin", exception);
    std::string identifier;
    if (!F_getAttribute(element, "id", identifier))
        return F_badAttribute(element, "id", exception);
    // Input and output elements share one table, so an identifier must be unique across both.
    // Without this test, emplace would silently keep the first entry.
    if (files.contains(identifier))
    {
        exception =
            std::make_unique<CStorageXmlException>("the file identifier '" + identifier + "' is used twice");
        return false;
    }

    // The result file is also written as an input when a sensor reads it: both name one file.
    Business_Processing::CQdfDataFile* dataFile = project.F_findDataFile(path);
    const bool known = dataFile != nullptr;
    if (!known)
        dataFile = project.F_addDataFile(path);
    if (dataFile == nullptr)
    {
        exception = std::make_unique<CStorageXmlException>("the data file '" + path + "' cannot be added");
        return false;
    }
    // An inputFile writes its offset whether or not the path is known; an outputFile does so only
    // when it has just added the file. So an input with timeOffset 1.5 followed by an output on
    // the same path keeps 1.5.
    const bool isOutput = element.F_getName() == "outputFile";
    // The outputFile element carries no offsets: it leaves those of the input it shares a path with.
    if (!known || !isOutput)
    {
        dataFile->P_setTimeOffset(F_secondsToSpan(timeOffset));
        if (originGiven)
        {
            dataFile->P_setUtcOrigin(utcOrigin);
            dataFile->P_setUtcOriginGiven(true);
        }
    }
    // Two identifiers may lead to the same data file, one from its input element and one from its
    // output element.
    files.emplace(identifier, dataFile);
    if (!F_importChannelOffsets(element, *dataFile, exception))
        return false;
    if (isOutput)
        project.P_setResultFile(dataFile);
    return true;
}

} // namespace

// With the current directory /work, "job/run.xml" gives "/work/job" and a bare "run.xml" gives
// "/work/"; the trailing separator does not matter when a path is joined to it. If the current
// directory cannot be read, the folder stays relative.
std::string F_importFolder(const std::string& parametersPath)
{
    std::filesystem::path folder = std::filesystem::path(parametersPath).parent_path();
    if (folder.is_relative())
    {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (!error)
            folder = current / folder;
    }
    return folder.lexically_normal().string();
}

// Folder "/work/job" and path "../data/a.qdf" give "/work/data/a.qdf". Normalising makes different
// spellings of a relative path the same text, which matters because data files are looked up by
// that text. Empty and absolute paths come back exactly as given.
std::string F_resolveImportPath(const std::string& folder, const std::string& path)
{
    const std::filesystem::path given(path);
    if (path.empty() || given.is_absolute())
        return path;
    return (std::filesystem::path(folder) / given).lexically_normal().string();
}

// An absent attribute is no failure: the default-constructed origin is then set, replacing
// whatever the project held.
bool F_importUtcOrigin(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                       std::unique_ptr<CStorageXmlException>& exception)
{
    Tools_DateTime::CDateTime origin;
    std::string text;
    if (F_getAttribute(root, "utcOrigin", text) && !F_parseFileDateTime(text, origin))
    {
        exception = F_createBadAttributeValueException(root, &text, "utcOrigin");
        return false;
    }
    project.F_getTimeReference().P_setOrigin(origin);
    return true;
}

// Takes inputs and outputs in document order in a single pass, skips other elements and stops at
// the first failure.
bool F_importDataFiles(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                       const std::string& folder, TImportFileTable& files,
                       std::unique_ptr<CStorageXmlException>& exception)
{
    for (const Platform::CXmlElement& element : root.F_getChildren())
    {
        const std::string name = element.F_getName();
        if ((name == "inputFile" || name == "outputFile") &&
            !F_importDataFile(project, element, folder, files, exception))
            return false;
    }
    return true;
}

// Splits at the first dot: "gps.speed.x" means identifier "gps" and channel label "speed.x", while
// plain "gps" gives an empty label. An empty or unknown identifier fails, and both results are
// written only on success.
bool F_resolveDataSourcePath(const Platform::CXmlElement& element, const TImportFileTable& files,
                             Business_Processing::CQdfDataFile*& dataFile, std::string& channelLabel)
{
    std::string path;
    if (!F_getAttribute(element, "path", path))
        return false;
    const std::size_t dot = path.find('.');
    const std::string identifier = path.substr(0, dot);
    if (identifier.empty())
        return false;
    const auto entry = files.find(identifier);
    if (entry == files.end())
        return false;
    dataFile = entry->second;
    channelLabel = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    return true;
}

bool F_readLeverArmAttributes(const Platform::CXmlElement& element,
                              Business_Installation::CThreeAxisValues& values)
{
    return F_readThree(element, {"xv1", "xv2", "xv3"}, values);
}

// Heading, roll and pitch land in the first, second and third value, in that order.
bool F_readAngleAttributes(const Platform::CXmlElement& element,
                           Business_Installation::CThreeAxisValues& values)
{
    return F_readThree(element, {"heading", "roll", "pitch"}, values);
}

bool F_readXsAttributes(const Platform::CXmlElement& element, Business_Installation::CThreeAxisValues& values)
{
    return F_readThree(element, {"xs1", "xs2", "xs3"}, values);
}

// Both bounds are read before either is stored, so a bad "to" does not leave a half-changed
// period. With only from="10", the period starts at 10 seconds and its end is undefined.
bool F_readPeriodAttributes(const Platform::CXmlElement& element,
                            Business_Processing::CUserProcessingPeriod& period)
{
    TTimeInput from;
    TTimeInput to;
    if (element.F_isNull() || !F_readBound(element, "from", from) || !F_readBound(element, "to", to))
        return false;
    period.P_setFrom(from);
    period.P_setTo(to);
    return true;
}

// Never fails: a parameter without a name or a value is skipped and the rest are still passed on,
// in document order across all groups.
bool F_importAdvancedParameters(const Platform::CXmlElement& root,
                                Business_Project::CCormalInsProject& project)
{
    for (const Platform::CXmlElement& group : root.F_getChildren("advancedParameters"))
        for (const Platform::CXmlElement& parameter : group.F_getChildren("parameter"))
        {
            std::string name;
            std::string value;
            if (F_getAttribute(parameter, "name", name) && F_getAttribute(parameter, "value", value))
                project.F_getVornaParameters().P_setAdvancedParameter(name, value);
        }
    return true;
}

} // namespace Storage_Xml
