/*
 * Turns a download report into a CQkvReport, one station at a time. F_loadQkvReport checks the
 * root, works out the report's folder and calls F_readQkvBaseStation for each "baseStation";
 * coordinates pass through F_readCoordinate and F_parseReal. A single refused station ends the
 * loading, and the unique_ptr then frees the stations already added.
 */
#include "storage_xml/files/qkv_report_file.h"

#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <charconv>
#include <new>
#include <system_error>

namespace Storage_Xml
{

namespace
{

using TInput = Business_Gnss::CBaseStation::TInput;

// Line breaks do not count as blanks, so a coordinate on a line of its own inside the element is
// refused.
bool F_isBlank(char character)
{
    return character == ' ' || character == '\t';
}

// Decimal text with "."; blanks and tabs around it, nothing else.
bool F_parseReal(const std::string& text, double& value)
{
    // Narrows [begin, end) from both sides without copying. For " 51.25\t", begin becomes 1 and
    // end 6. Text of blanks alone leaves begin == end and is refused before the conversion.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && F_isBlank(text[begin]))
        ++begin;
    while (end > begin && F_isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return false;
    const char* const first = text.data() + begin;
    const char* const last = text.data() + end;
    // from_chars ignores the locale, so "." is the separator whatever the user's settings. The
    // fixed format takes no exponent: "1e3" stops at the "e", result.ptr is not last, and the text
    // is refused. The same test refuses "51,25", and a number out of range fails through
    // result.ec.
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::fixed);
    return result.ec == std::errc() && result.ptr == last;
}

bool F_readCoordinate(const Platform::CXmlElement& position, const char* name, TInput& input)
{
    const Platform::CXmlElement element = position.F_getFirstChild(name);
    if (!element)
        return false;
    const std::string text = element.F_getText();
    double value = 0.0;
    if (!F_parseReal(text, value))
        return false;
    // Stores the text as it stood in the report, blanks included, next to the parsed value.
    input.P_setValue(text, value);
    return true;
}

// A bare file name has an empty parent path, which counts as relative and so resolves to the
// current directory.
std::filesystem::path F_absoluteFolder(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.is_relative())
    {
        std::error_code code;
        const std::filesystem::path current = std::filesystem::current_path(code);
        if (!code)
            folder = current / folder;
    }
    return folder.lexically_normal();
}

} // namespace

// Works in two phases: first everything is read and checked, then the station is added and filled.
// Keep anything that can refuse the element before F_addBaseStation, or a false return would leave
// a partial station in the report.
bool F_readQkvBaseStation(Business_Processing_Gnss::CQkvReport& report, const Platform::CXmlElement& element,
                          const std::filesystem::path& reportFolder)
{
    std::string id;
    if (!element.F_getAttribute("id", id))
        return false;
    std::string label;
    std::string path;
    element.F_getAttribute("label", label);
    element.F_getAttribute("path", path);
    // An empty path is left empty; joined to the folder it would name the folder as the data file.
    if (!path.empty() && std::filesystem::path(path).is_relative())
        path = (reportFolder / path).lexically_normal().string();

    // Stays at this value when there is no "status" element, so a missing status does not refuse
    // the station.
    int32_t status = Business_Processing_Gnss::CQkvReport::s_statusNotReported;
    if (const Platform::CXmlElement statusElement = element.F_getFirstChild("status"))
        status = Business_Processing_Gnss::CQkvReport::F_statusFromText(statusElement.F_getText());

    // The position as a whole is optional, but once the element exists all three coordinates must
    // parse. "crf" may be missing even then, as its result is not checked.
    const Platform::CXmlElement position = element.F_getFirstChild("position");
    TInput latitude, longitude, height;
    std::string referenceFrame;
    if (position)
    {
        if (!F_readCoordinate(position, "latitude", latitude) ||
            !F_readCoordinate(position, "longitude", longitude) ||
            !F_readCoordinate(position, "height", height))
            return false;
        position.F_getAttribute("crf", referenceFrame);
    }

    // The report hands out the new station as a plain pointer; it also serves as the key for
    // setting data file and status on the report below.
    Business_Gnss::CBaseStation* const station = report.F_addBaseStation();
    station->P_setId(id);
    station->P_setLabel(label);
    station->P_setKind(Business_Gnss::CBaseStation::s_kindFromReport);
    station->P_setPositionGiven(static_cast<bool>(position));
    if (position)
        station->P_setPosition(latitude, longitude, height, referenceFrame);
    report.P_setDataFile(station, path);
    report.P_setStatus(station, status);
    return true;
}

std::unique_ptr<Business_Processing_Gnss::CQkvReport>
F_loadQkvReport(const std::string& path, std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    try
    {
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        const Platform::CXmlElement root = document->F_getRoot();
        if (!root || root.F_getName() != "qkvReport")
            return nullptr;
        const std::filesystem::path folder = F_absoluteFolder(path);
        auto report = std::make_unique<Business_Processing_Gnss::CQkvReport>();
        // Stations are appended in document order, and nothing here looks for repeated ids.
        for (const Platform::CXmlElement& station : root.F_getChildren("baseStation"))
            if (!F_readQkvBaseStation(*report, station, folder))
                return nullptr;
        return report;
    }
    catch (const CDomException& error)
    {
        exception = std::make_unique<CStorageXmlException>(error);
    }
    catch (const std::bad_alloc&)
    {
        exception = std::make_unique<CStorageXmlException>(CDomException(CDomException::s_outOfMemory));
    }
    return nullptr;
}

} // namespace Storage_Xml
