/*
 * Turns a last-version document, taken from disk or from memory, into a product, a version and a
 * release date. Both public entries run their work inside F_guarded, which clears the old
 * exception and converts thrown errors, and both end in F_readDocument, so the two sources obey
 * the same rules. The first failure stops the reading.
 */
#include "storage_xml/files/last_version_info_file.h"

#include "foundation/date_time_adaptor.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <new>

namespace Storage_Xml
{

namespace
{

const char* const c_rootName = "last-version";

// Tells two failures apart: an attribute that is absent gets an access exception, one that is
// present but cannot be fetched gets a bad-value exception. The presence test therefore has to
// come before the read.
bool F_readAttribute(const Platform::CXmlElement& root, const std::string& name, std::string& value,
                     std::unique_ptr<CStorageXmlException>& exception)
{
    if (!root.F_hasAttribute(name))
    {
        exception = F_createAttributeAccessException(root, name);
        return false;
    }
    if (!root.F_getAttribute(name, value))
    {
        exception = F_createBadAttributeValueException(root, nullptr, name);
        return false;
    }
    return true;
}

bool F_readDocument(const Platform::CXmlDocument& document, std::unique_ptr<CStorageXmlException>& exception,
                    std::string& product, std::string& version, Tools_DateTime::CDateTime& releaseDate)
{
    const Platform::CXmlElement root = document.F_getRoot();
    // No root at all and a root with another name give the same reason, a missing "last-version"
    // element.
    if (!root || root.F_getName() != c_rootName)
    {
        exception = F_createElementMissingException(c_rootName);
        return false;
    }
    // The || stops at the first failure, so a missing product leaves version untouched and the
    // exception speaks of the product.
    if (!F_readAttribute(root, "product", product, exception) ||
        !F_readAttribute(root, "version", version, exception))
        return false;
    std::string dateText;
    if (!F_readAttribute(root, "date", dateText, exception))
        return false;
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(0);
    adaptor.P_setTimeShown(false);
    // Parsed into a local first, so a text that is refused cannot disturb the caller's release
    // date.
    Tools_DateTime::CDateTime date;
    if (!adaptor.F_parse(dateText, date))
    {
        exception = F_createBadAttributeValueException(root, nullptr, "date");
        return false;
    }
    releaseDate = date;
    return true;
}

// Runs load with a cleared exception and turns a CDomException or std::bad_alloc into a stored
// reason and false; other exception types pass through to the caller. A load that fails without
// throwing sets the reason itself, and its result is handed on unchanged.
template <typename TLoad> bool F_guarded(std::unique_ptr<CStorageXmlException>& exception, TLoad load)
{
    exception.reset();
    try
    {
        return load();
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

} // namespace

bool CLastVersionInfoFile::F_load(const std::string& path, std::unique_ptr<CStorageXmlException>& exception,
                                  std::string& product, std::string& version,
                                  Tools_DateTime::CDateTime& releaseDate)
{
    return F_guarded(
        exception,
        [&]
        {
            const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
            // A null document ends here with false and keeps whatever F_loadXmlDocument left in
            // exception.
            return document && F_readDocument(*document, exception, product, version, releaseDate);
        });
}

bool CLastVersionInfoFile::F_loadText(const std::string& text,
                                      std::unique_ptr<CStorageXmlException>& exception, std::string& product,
                                      std::string& version, Tools_DateTime::CDateTime& releaseDate)
{
    return F_guarded(exception,
                     [&]
                     {
                         Platform::CXmlDocument document;
                         std::string reason;
                         if (!document.F_loadText(text, reason))
                         {
                             // The parser's reason can be empty; the fixed text then keeps the
                             // message from being blank.
                             exception = std::make_unique<CStorageXmlException>(
                                 reason.empty() ? "the document does not parse" : reason);
                             return false;
                         }
                         return F_readDocument(document, exception, product, version, releaseDate);
                     });
}

} // namespace Storage_Xml
