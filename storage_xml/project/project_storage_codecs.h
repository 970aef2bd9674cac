#pragma once

#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_adaptor.h"
#include "business/time/user_processing_period.h"
#include "foundation/date_time.h"
#include "foundation/date_time_adaptor.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/numeric_value_xml.h"
#include "storage_xml/job/data_file_table.h"

#include <map>
#include <string>

// The GUI project file's value codecs (processing times, date-times, data-source references), its
// UTC origin and its "dataFile" elements. Readers and writers answer false for a refused or
// unwritable value; a failed DOM operation raises CDomException, which the entry points turn into
// the storage's error object.
namespace Storage_Xml
{

using TTimeInput = Business_Processing::CUserProcessingPeriod::TTimeInput;
using TDateInput = Business_UserInterface_Text::CNumericalInput<Tools_DateTime::CDateTime>;
// While loading: each "dataFile" identifier with the project's file (compared with case).
using TDataFileIdentifiers = std::map<std::string, const Business_Processing::CQdfDataFile*>;

// The identifier that names the GNSS engine as a data source, and which no data file may take.
inline constexpr const char* c_internalFileIdentifier = "internal";

// A span as seconds with seven decimals: every 100-ns tick is kept.
std::string F_formatSpanSeconds(const Tools_DateTime::CDateTimeSpan& span);

// The typed text (the application's separator exchanged for the file's), else "" for an
// undefined time, else its seconds (F_formatSpanSeconds); false (nothing written) for an input
// that has neither a text nor a valid value.
bool F_setProcessingTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const TTimeInput& input, const std::string& applicationSeparator,
                                  const std::string& fileSeparator);
// Parsed by the adaptor: text and value, valid; not parsed or no adaptor: the text, not valid.
// With a separator that differs from the adaptor's, the adaptor's in the text becomes it. False
// (input untouched) when the attribute is absent.
bool F_getProcessingTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const Business_Project::CProcessingTimeAdaptor* adaptor,
                                  const std::string* applicationSeparator, TTimeInput& input);
// As the processing times; a value without text is formatted by the adaptor with its decimals.
bool F_setDateTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                            const TDateInput& input,
                            const Business_UserInterface_Text::CDateTimeAdaptor& adaptor,
                            const std::string& applicationSeparator, const std::string& fileSeparator);
bool F_getDateTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                            const Business_UserInterface_Text::CDateTimeAdaptor* adaptor,
                            const std::string* applicationSeparator, TDateInput& input);

// "path" split at its first ".": a known file identifier, then the channel name (which may hold
// further dots). False when the attribute is absent or the identifier unknown.
bool F_getDataSourceAttribute(const Platform::CXmlElement& element, const TDataFileIdentifiers& identifiers,
                              const Business_Processing::CQdfDataFile*& dataFile, std::string& channelName);

// The root's "utcOrigin" (ISO form) into the project's time reference; absent leaves an invalid
// origin. False (nothing changed) when it does not parse.
bool F_loadUtcOrigin(Business_Project::CProject& project, const Platform::CXmlElement& root);

// Every "dataFile" of the root, in document order, added to the project and mapped by its
// identifier. A relative path is resolved against the project folder.
bool F_loadDataFiles(Business_Project::CProject& project, const Platform::CXmlElement& root,
                     const std::string& projectFolder, TDataFileIdentifiers& identifiers);

// One "dataFile" per file of the project, in order: the identifier the table holds for it, else
// the next "file%02d" (counted from 1 at each save), added to the table for the later sections.
bool F_saveDataFiles(const Business_Project::CProject& project, const std::string& projectFolder,
                     const Platform::CXmlElement& root, CDataFileTable& identifiers);

} // namespace Storage_Xml
