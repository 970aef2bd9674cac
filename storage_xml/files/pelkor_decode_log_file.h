#pragma once

#include "business/project/pelkor_decode_log.h"
#include "foundation/date_time.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <filesystem>
#include <memory>
#include <string>

// The decoder's report ("<output>.log.xml", root "pelkorDecodeLog"), as far as the GUI needs it:
// the "ins" entries and the first "haldor" and "usbl" entries, each with its data file,
// configuration log and time span.
namespace Storage_Xml
{

// A new log, or none. A report that does not parse gives the parser's reason; an entry that cannot
// be read drops the whole log with no reason. Another root gives an empty log.
std::unique_ptr<Business_Processing::CPelkorDecodeLog>
F_loadPelkorDecodeLog(const std::string& path, std::unique_ptr<CStorageXmlException>& exception);

// One entry: "data" required, "conf" optional. The decoder writes "from" and "to" only for dates it
// knows, so an absent one gives an invalid date while a present one must parse. Relative paths are
// taken from the report's folder. The outputs are written only on true.
bool F_loadPelkorDecodeLogEntry(const Platform::CXmlElement& element,
                                const std::filesystem::path& reportFolder, std::string& dataFile,
                                std::string& configurationFile, Tools_DateTime::CDateTime& from,
                                Tools_DateTime::CDateTime& to);

} // namespace Storage_Xml
