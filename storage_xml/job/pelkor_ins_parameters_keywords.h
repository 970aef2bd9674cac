#pragma once

#include "business/project/code_keywords.h"

// The keyword table of the engine parameters file and the project file that only the XML storage
// uses. The others are code spaces (business/project/code_keywords.h, parameters/engine_keywords.h) or
// the project's own tables (business/project/code_keywords.h).
namespace Storage_Xml::ParameterKeywords
{

extern const Business::TCodeKeywords s_roughMisalignment;

} // namespace Storage_Xml::ParameterKeywords
