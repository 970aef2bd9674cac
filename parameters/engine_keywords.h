#pragma once

#include "business/code_keywords.h"

#include <cstdint>
#include <string>

namespace PelkorIns
{

// The keyword of the code in the table, or "unknown-" followed by the code in signed decimal.
std::string F_keywordOrUnknown(Business::TCodeKeywords table, int32_t code);

// The engine's names of its enumerated settings.
namespace EngineKeywords
{
extern const Business::TCodeKeywords s_equipmentType;
extern const Business::TCodeKeywords s_accelerometerType;
extern const Business::TCodeKeywords s_gyroType;
extern const Business::TCodeKeywords s_frame;
extern const Business::TCodeKeywords s_vehicleType;
extern const Business::TCodeKeywords s_system;
extern const Business::TCodeKeywords s_application;
extern const Business::TCodeKeywords s_saturation;
extern const Business::TCodeKeywords s_alignmentMode;
} // namespace EngineKeywords

} // namespace PelkorIns
