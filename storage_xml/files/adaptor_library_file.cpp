/*
 * Loads and saves an adaptor library as an XML file and works out where the user's own copy is
 * kept. Saving builds the whole tree under a new root and then hands it to F_saveIndented; loading
 * checks the root and passes it to F_readAdaptorLibraryElement. The element writers add to a
 * holder that the caller supplies, so they can also write into a larger document. They let
 * CDomException through, and the load and save functions turn it into a CStorageXmlException.
 */
#include "storage_xml/files/adaptor_library_file.h"

#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/files/adaptor_library_reader.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"

#include <cstdlib>
#include <filesystem>
#include <new>

namespace Storage_Xml
{

namespace
{

using Business_UserInterface_Text::CPhysicalValueAdaptor;
using TLibrary = Business_Project::CAdaptorLibrary;

// Used both for writing and for checking the root, so changing it makes existing files unreadable.
constexpr const char* c_rootName = "adaptorLibrary";

// Appends the units of the table, in the table's order (ascending symbol).
void P_writeUnits(const CPhysicalValueAdaptor& adaptor, const Platform::CXmlElement& element)
{
    for (const auto& [symbol, unit] : adaptor.F_getUnits())
    {
        const Platform::CXmlElement child = F_appendChildElement(element, "unit");
        F_setAttribute(child, "symbol", unit.m_symbol);
        F_setAttribute(child, "multiplier", F_formatNumber(unit.m_multiplier));
        F_setAttribute(child, "divisor", F_formatNumber(unit.m_divisor));
        F_setAttribute(child, "offset", F_formatNumber(unit.m_offset));
        // The label is the element's text; without one the unit element has attributes only.
        if (!unit.m_label.empty())
            F_setNodeText(child, unit.m_label);
    }
}

std::string F_decimalsText(int32_t decimals)
{
    // A negative count is written as 0, so -1 gives "0" and 3 gives "3".
    return std::to_string(decimals < 0 ? 0 : decimals);
}

} // namespace

std::unique_ptr<Business_Project::CAdaptorLibrary>
F_loadAdaptorLibrary(const std::string& path, std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    try
    {
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        const Platform::CXmlElement root = document->F_getRoot();
        // A document with no root or a different root name gives null with the exception still
        // empty, so callers must test the returned pointer and not just the exception.
        if (!root || root.F_getName() != c_rootName)
            return nullptr;
        auto library = std::make_unique<TLibrary>();
        // The library is filled locally, so a read that fails partway hands nothing out.
        if (!F_readAdaptorLibraryElement(root, *library, exception))
            return nullptr;
        return library;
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

bool F_saveAdaptorLibrary(const Business_Project::CAdaptorLibrary& library, const std::string& path,
                          std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    try
    {
        Platform::CXmlDocument document;
        if (!document.F_createNew(c_rootName))
            throw CDomException(CDomException::s_outOfMemory);
        // Stops before the disk is touched, so an existing file stays as it is.
        if (!F_writeAdaptorLibraryElement(library, document.F_getRoot()))
        {
            exception = std::make_unique<CStorageXmlException>("the adaptor library cannot be written");
            return false;
        }
        std::error_code code;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // The error code is not examined: if the folder could not be made, the save below fails
        // and supplies the reason. A bare file name has no parent folder and skips this.
        if (!folder.empty())
            std::filesystem::create_directories(folder, code);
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
    return false;
}

bool F_writeAdaptorLibraryElement(const Business_Project::CAdaptorLibrary& library,
                                  const Platform::CXmlElement& holder)
{
    F_setAttribute(holder, "decimalSeparator", library.F_getDecimalSeparator());
    bool written =
        F_writeProcessingTimeAdaptor("processingTime", library.F_getProcessingTimeAdaptor(), holder);
    // The processing time is already written above with an element of its own. Kinds without a
    // name or absent from the library are skipped and do not count as failures.
    for (int32_t kind = TLibrary::E_duration; kind <= TLibrary::E_lastKind; ++kind)
    {
        const std::string name = TLibrary::F_getKindName(kind);
        if (name.empty() || !library.F_hasKind(kind))
            continue;
        // This kind has its own adaptor type and so its own writer. The call stands left of && so
        // that it runs even when an earlier writer answered false.
        if (kind == TLibrary::E_geographicPosition)
            written =
                F_writeGeographicPositionAdaptor(library.F_getGeographicPositionAdaptor(), holder, name) &&
                written;
        else if (const CPhysicalValueAdaptor* adaptor = library.F_getAdaptor(kind))
            written = F_writePhysicalValueAdaptor(*adaptor, holder, name) && written;
    }
    return written;
}

bool F_writeProcessingTimeAdaptor(const std::string& elementName,
                                  const Business_Project::CProcessingTimeAdaptor& adaptor,
                                  const Platform::CXmlElement& holder)
{
    const Platform::CXmlElement element = F_appendChildElement(holder, elementName);
    // Any mode but E_utc is written as elapsedTime.
    F_setAttribute(element, "mode", adaptor.F_getMode() == Business_Project::E_utc ? "utc" : "elapsedTime");

    const Business_UserInterface_Text::CDateTimeSpanAdaptor& span = adaptor.F_getSpanAdaptor();
    // Both blocks are written whatever the mode, so the settings of the one not in use are kept
    // too.
    const Platform::CXmlElement elapsed = F_appendChildElement(element, "elapsedTime");
    F_setAttribute(elapsed, "notation",
                   Business_UserInterface_Text::CDateTimeSpanAdaptor::F_modeToText(span.F_getMode()));
    F_setAttribute(elapsed, "precision", F_decimalsText(span.F_getDecimals()));
    F_setAttribute(elapsed, "active", span.F_getSecondsAdaptor().F_getCurrentUnit().m_symbol);
    P_writeUnits(span.F_getSecondsAdaptor(), elapsed);

    const Business_UserInterface_Text::CDateTimeAdaptor& date = adaptor.F_getDateAdaptor();
    const Platform::CXmlElement utc = F_appendChildElement(element, "utc");
    F_setAttribute(utc, "notation",
                   Business_UserInterface_Text::CDateTimeAdaptor::F_modeToText(date.F_getMode()));
    F_setAttribute(utc, "precision", F_decimalsText(date.F_getDecimals()));
    return true;
}

bool F_writePhysicalValueAdaptor(const CPhysicalValueAdaptor& adaptor, const Platform::CXmlElement& holder,
                                 const std::string& kind)
{
    const Platform::CXmlElement element = F_appendChildElement(holder, "adaptor");
    F_setAttribute(element, "data", kind);
    P_writeUnits(adaptor, element);
    F_setAttribute(element, "active", adaptor.F_getCurrentUnit().m_symbol);
    return true;
}

bool F_writeGeographicPositionAdaptor(const Business_UserInterface_Text::CGeographicPositionAdaptor& adaptor,
                                      const Platform::CXmlElement& holder, const std::string& kind)
{
    static constexpr const char* notations[] = {"degrees", "degreesMinutes", "degreesMinutesSeconds", "nmea"};
    // Notation, precision and signs are taken from the latitude adaptor alone; nothing is read
    // from the longitude.
    const Business_UserInterface_Text::CLatitudeLongitudeAdaptor& latitude = adaptor.F_getLatitudeAdaptor();
    const Platform::CXmlElement element = F_appendChildElement(holder, "adaptor");
    F_setAttribute(element, "data", kind);
    const int32_t notation = latitude.F_getNotation();
    // Index into the four names: 2 gives "degreesMinutesSeconds", while a value outside 0 to 3,
    // such as 7, is written as the number "7".
    F_setAttribute(element, "notation",
                   notation >= 0 && notation < 4 ? notations[notation] : std::to_string(notation));
    F_setAttribute(element, "precision", F_decimalsText(latitude.F_getDecimals()));
    F_setBoolAttribute(element, "useMathematicalSign", latitude.F_isSigned());
    F_setBoolAttribute(element, "omitLastSeparator", latitude.F_isSpacedLetter());
    F_setAttribute(element, "degreesSeparator", latitude.F_getDegreeSign());
    F_setAttribute(element, "minutesSeparator", latitude.F_getMinuteSign());
    F_setAttribute(element, "secondsSeparator", latitude.F_getSecondSign());
    return true;
}

std::string F_getUserAdaptorLibraryPath()
{
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value is passed over in favour of HOME; is_absolute is false for
    // an empty path.
    if (config != nullptr && std::filesystem::path(config).is_absolute())
        base = config;
    else if (const char* home = std::getenv("HOME");
             home != nullptr && std::filesystem::path(home).is_absolute())
        base = std::filesystem::path(home) / ".config";
    else
        return {};
    // Nothing is created here; F_saveAdaptorLibrary makes missing folders. With HOME at /srv/u and
    // no XDG_CONFIG_HOME the base is /srv/u/.config. An empty result means that neither variable
    // held an absolute path.
    return (base / "CormalIns" / "adaptorLibrary.xml").string();
}

} // namespace Storage_Xml
