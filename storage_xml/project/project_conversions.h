#pragma once

#include "storage_xml/project/project_image.h"

#include <string>

// Helpers of the conversion of a project image into the parameter set.
namespace Storage_Xml
{

class CCormalInsProjectFile;

// The input as the parameter set keeps it: a value that was read as the value alone (no text, as
// the parameters file gives it), a text that did not read as typed and not valid.
Business_UserInterface_Text::CNumericalInput<double> F_modelInput(const TAdaptedValue& value);

// "file identifier.channel", empty parts skipped: false when either comes out empty.
bool F_splitDataSourceReference(const std::string& reference, std::string& identifier, std::string& channel);

// A relative path (backslashes taken as separators) joined to the folder, in normal form; an
// absolute path in normal form; an empty path stays empty.
std::string F_resolveProjectPath(const std::string& folder, const std::string& path);

// The INS data source, when the entry has one that resolves; never a refusal.
bool F_resolveInsDataSource(CCormalInsProjectFile& context, const _S_dataSourceEntry& source);

} // namespace Storage_Xml
