#pragma once

#include "business/templates/udt_user_defined_template.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>
#include <string>

// Export template files (root "exportTemplate"): the user-defined layouts in which the template
// exporter writes QDF data as text. The GUI's template dialog and the exporter read them; the GUI
// writes them.
namespace Storage_Xml
{

// The template the file describes, or none. On none the exception is set when the failure has a
// message (a file that does not load, a bad attribute value, an undefined parameter, data source or
// variable, a variable defined twice, a zero divisor); other faults of the file (a missing element
// or attribute, a keyword outside its table, a formatter that cannot be built) leave it empty.
std::unique_ptr<Business_DataIO::CUdtUserDefinedTemplate>
F_loadExportTemplate(const std::string& path, std::unique_ptr<CStorageXmlException>& exception);

// Writes the template in the form F_loadExportTemplate reads back: the title block, the parameters,
// data sources and spatial references, then the first record with its filters, transformations and
// fields. Only the first record is written, since the file holds one. A failed write leaves the
// file as it was and gives the exception; a template without a record, a text that the escape
// sequences cannot carry or a formatter of no template kind fails it too.
bool F_saveExportTemplate(const Business_DataIO::CUdtUserDefinedTemplate& exportTemplate,
                          const std::string& path, std::unique_ptr<CStorageXmlException>& exception);

} // namespace Storage_Xml
