#pragma once

#include "business/code_keywords.h"

// The keyword tables of the engine parameters file that differ from the project's own tables
// (business/code_keywords.h holds the others; the gyro types are the engine's table). Where a value has two keywords, the first is the
// one written.
namespace Storage_Xml::ParameterKeywords
{

extern const Business::TCodeKeywords s_insEquipment;
extern const Business::TCodeKeywords s_accelerometer;
extern const Business::TCodeKeywords s_roughMisalignment;
extern const Business::TCodeKeywords s_depthSource;
extern const Business::TCodeKeywords s_saturation;

} // namespace Storage_Xml::ParameterKeywords
