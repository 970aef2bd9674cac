#include "parameters/engine_keywords.h"

#include <cstdio>

namespace PelkorIns
{

std::string F_keywordOrUnknown(Business::TCodeKeywords table, int32_t code)
{
    const Business::_S_codeKeyword* row = Business::F_findCode(table, code);
    if (row != nullptr && row->m_keyword != nullptr)
        return row->m_keyword;
    char text[32];
    std::snprintf(text, sizeof text, "unknown-%d", static_cast<int>(code));
    return text;
}

namespace EngineKeywords
{
namespace
{

const Business::_S_codeKeyword equipmentType[] = {
    {1, "fenwix-90", nullptr},         {2, "fenwix-120", nullptr},        {3, "ins-neris", nullptr},
    {4, "quarn-90", nullptr},          {5, "quarn-120", nullptr},         {6, "durak-bka", nullptr},
    {7, "selvin", nullptr},            {8, "orvik-3io", nullptr},         {9, "orvik-7io", nullptr},
    {10, "ins-wyndals", nullptr},      {11, "orvik-subsea", nullptr},     {12, "selvin-subsea", nullptr},
    {13, "vesker", nullptr},           {14, "skoval", nullptr},           {15, "vesker-ng", nullptr},
    {16, "talmor", nullptr},           {17, "kaspo", nullptr},            {18, "brexa", nullptr},
    {19, "gorlan", nullptr},           {20, "durak-export1", nullptr},    {21, "mirtel-denk", nullptr},
    {22, "mirtel-prax", nullptr},      {23, "tessel-120-g3", nullptr},    {24, "durak-bkb", nullptr},
    {25, "talmor-nano", nullptr},      {26, "selvin-nano", nullptr},      {27, "melak", nullptr},
    {28, "orvik-compact-c3", nullptr}, {29, "orvik-compact-c7", nullptr}, {30, "mirtel-tolm", nullptr},
    {31, "orvik-compact-c5", nullptr}, {32, "mirtel-tolm-mems", nullptr}, {33, "strelmik-3A", nullptr},
    {34, "strelmik-3B", nullptr},      {35, "strelmik-1X", nullptr},      {36, "vaulk-ins", nullptr},
};
const Business::_S_codeKeyword accelerometerType[] = {
    {1, "qa-750", nullptr},   {2, "qa-2000", nullptr},  {3, "qa-3000", nullptr},     {4, "felsa", nullptr},
    {5, "ms-9002", nullptr},  {6, "ms-9005", nullptr},  {7, "ms-9010", nullptr},     {8, "rs-9010", nullptr},
    {9, "vexo-750", nullptr}, {10, "vexo-750-v2", nullptr}, {12, "vexo-750-hp1", nullptr},
};
const Business::_S_codeKeyword gyroType[] = {
    {1, "fog-90", nullptr},     {2, "fog-120", nullptr},       {3, "fog-200", nullptr},
    {4, "fog-50", nullptr},     {5, "fog-90-adp", nullptr},    {6, "fog-200-4800m", nullptr},
};
const Business::_S_codeKeyword frame[] = {{0, "triad", nullptr}, {1, "soleplate", nullptr}, {2, "body", nullptr}};
const Business::_S_codeKeyword vehicleType[] = {
    {1, "Wheeled", nullptr}, {2, "Tracked", nullptr}, {3, "Amphibious", nullptr}};
const Business::_S_codeKeyword system[] = {
    {0, "default", nullptr}, {1, "maritime", nullptr}, {2, "hydrographic", nullptr}, {3, "land", nullptr},
    {4, "airborne", nullptr}, {5, "rail", nullptr},    {6, "spatial", nullptr},
};
const Business::_S_codeKeyword application[] = {{-1, "default", nullptr}, {0, "civil", nullptr}, {1, "militar", nullptr}};
const Business::_S_codeKeyword saturation[] = {
    {-1, "default", nullptr}, {1, "land", nullptr}, {2, "sea", nullptr}, {3, "air", nullptr}};
const Business::_S_codeKeyword alignmentMode[] = {
    {0, "coarse", nullptr}, {1, "gyrocompas", nullptr}, {2, "prepare-ip", nullptr},
    {3, "prepare-full-perf", nullptr}, {4, "none", nullptr},
};

} // namespace

const Business::TCodeKeywords s_equipmentType(equipmentType);
const Business::TCodeKeywords s_accelerometerType(accelerometerType);
const Business::TCodeKeywords s_gyroType(gyroType);
const Business::TCodeKeywords s_frame(frame);
const Business::TCodeKeywords s_vehicleType(vehicleType);
const Business::TCodeKeywords s_system(system);
const Business::TCodeKeywords s_application(application);
const Business::TCodeKeywords s_saturation(saturation);
const Business::TCodeKeywords s_alignmentMode(alignmentMode);

} // namespace EngineKeywords

} // namespace PelkorIns
