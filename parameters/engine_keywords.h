#pragma once

#include "business/project/code_keywords.h"

#include <cstdint>
#include <string>

namespace PelkorIns
{

// The keyword of the code in the table, or "unknown-" followed by the code in signed decimal.
std::string F_keywordOrUnknown(Business::TCodeKeywords table, int32_t code);

// The code spaces of the INS's identification (the filter run's are in business/project/code_keywords.h).
namespace CodeSpaces
{
extern const Business::_S_codeSpace s_equipment;
extern const Business::_S_codeSpace s_accelerometer;
extern const Business::_S_codeSpace s_vehicleType;
} // namespace CodeSpaces

// The settings that every file and message names alike. The alignment modes are
// Business::Keywords::s_alignmentMode.
namespace EngineKeywords
{
extern const Business::TCodeKeywords s_gyroType;
extern const Business::TCodeKeywords s_frame; // the INS's internal sensor frame, in messages only
} // namespace EngineKeywords

} // namespace PelkorIns
