#pragma once

#include "business/project/qkv_report.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <filesystem>
#include <memory>
#include <string>

// The GNSS download tool's report ("qkvReport.xml", root "qkvReport"): one "baseStation" per
// station fetched. The suite reads the report and never writes it.
namespace Storage_Xml
{

// A new report with the stations in document order, or none. A document that does not parse
// gives the parser's reason; another root, or a station that is not valid, gives none and no
// reason (the whole report is dropped).
std::unique_ptr<Business_Processing_Gnss::CQkvReport>
F_loadQkvReport(const std::string& path, std::unique_ptr<CStorageXmlException>& exception);

// Appends the station of one "baseStation" element, its relative data-file path taken from the
// report's folder; false, adding nothing, when the element lacks "id" or has a position whose
// latitude, longitude or height is missing or not a number.
bool F_readQkvBaseStation(Business_Processing_Gnss::CQkvReport& report, const Platform::CXmlElement& element,
                          const std::filesystem::path& reportFolder);

} // namespace Storage_Xml
