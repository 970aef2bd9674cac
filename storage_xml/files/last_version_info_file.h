#pragma once

#include "foundation/date_time.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>
#include <string>

// The publisher's last-version document: root "last-version" with the attributes "product",
// "version" and "date" (year, month and day, "-" or "/" between them, no time).
namespace Storage_Xml
{

class CLastVersionInfoFile
{
  public:
    // Reads a local file. The document is never fetched here: a caller that checks a remote
    // endpoint downloads it first (over HTTPS with certificate checks) and hands the bytes to
    // F_loadText. True when the document was read; product and version are written as each is
    // read, the release date only when it parses. On failure the exception holds the reason.
    static bool F_load(const std::string& path, std::unique_ptr<CStorageXmlException>& exception,
                       std::string& product, std::string& version, Tools_DateTime::CDateTime& releaseDate);

    // The same for a document held in memory; parsed with no network access and no entities.
    static bool F_loadText(const std::string& text, std::unique_ptr<CStorageXmlException>& exception,
                           std::string& product, std::string& version,
                           Tools_DateTime::CDateTime& releaseDate);
};

} // namespace Storage_Xml
