/*
 * Pairs the numeric codes used by the program with the keywords used in the parameters file, one
 * table per kind of value. Each private array feeds one of the TCodeKeywords constants at the end,
 * which are what other code uses. A changed code or keyword alters how files are written or
 * understood.
 */
#include "storage_xml/pelkor_ins_parameters_keywords.h"

namespace Storage_Xml::ParameterKeywords
{

namespace
{

// Codes 3 and 10 occur twice, with an 'ins-' and an 'imu-' keyword. A keyword thus leads to one
// code, but a code may lead to two keywords, so keep the order of entries when adding more.
const Business::_S_codeKeyword insEquipment[] = {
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
    {31, "orvik-compact-c5", nullptr}, {3, "imu-neris", nullptr},         {10, "imu-wyndals", nullptr},
};

// Codes 1 and 4 also have a second keyword, placed after the main list: 'qa-700' shares 1 with
// 'qa-750', and 'pavek-3000' shares 4 with 'felsa'.
const Business::_S_codeKeyword accelerometer[] = {
    {1, "qa-750", nullptr},  {2, "qa-2000", nullptr},  {3, "qa-3000", nullptr}, {4, "felsa", nullptr},
    {5, "ms-9002", nullptr}, {6, "ms-9005", nullptr},  {7, "ms-9010", nullptr}, {8, "rs-9010", nullptr},
    {9, "vexo-750", nullptr}, {10, "vexo-750-hp1", nullptr}, {1, "qa-700", nullptr}, {4, "pavek-3000", nullptr},
};

// The 24 entries are the right-handed ways to align three axes with the vehicle's directions.
// Codes run in groups of four by first direction: front, back, left, right, top, bottom. Code 13
// gives 13 / 4 = 3, hence 'right', as in 'right-top-back'.
const Business::_S_codeKeyword roughMisalignment[] = {
    {0, "front-left-top", nullptr},    {1, "front-top-right", nullptr},    {2, "front-right-bottom", nullptr},
    {3, "front-bottom-left", nullptr}, {4, "back-right-top", nullptr},     {5, "back-top-left", nullptr},
    {6, "back-left-bottom", nullptr},  {7, "back-bottom-right", nullptr},  {8, "left-back-top", nullptr},
    {9, "left-top-front", nullptr},    {10, "left-front-bottom", nullptr}, {11, "left-bottom-back", nullptr},
    {12, "right-front-top", nullptr},  {13, "right-top-back", nullptr},    {14, "right-back-bottom", nullptr},
    {15, "right-bottom-front", nullptr}, {16, "top-front-left", nullptr},  {17, "top-left-back", nullptr},
    {18, "top-back-right", nullptr},   {19, "top-right-front", nullptr},   {20, "bottom-back-left", nullptr},
    {21, "bottom-left-front", nullptr}, {22, "bottom-front-right", nullptr}, {23, "bottom-right-back", nullptr},
};

const Business::_S_codeKeyword depthSource[] = {{0, "auto", nullptr}, {1, "pressure", nullptr}, {2, "depth", nullptr}};

// Up to 12 the codes are regular: 'mil-' adds 3 and '-shock' adds 6, so sea is 2, mil-sea 5,
// sea-shock 8 and mil-sea-shock 11. The 'max' entries from 13 on break this pattern.
const Business::_S_codeKeyword saturation[] = {
    {0, "none", nullptr},           {1, "land", nullptr},            {2, "sea", nullptr},
    {3, "air", nullptr},            {4, "mil-land", nullptr},        {5, "mil-sea", nullptr},
    {6, "mil-air", nullptr},        {7, "land-shock", nullptr},      {8, "sea-shock", nullptr},
    {9, "air-shock", nullptr},      {10, "mil-land-shock", nullptr}, {11, "mil-sea-shock", nullptr},
    {12, "mil-air-shock", nullptr}, {13, "max", nullptr},            {14, "mil-max", nullptr},
    {15, "max-shock", nullptr},     {16, "mil-max-shock", nullptr},
};

} // namespace

// The arrays stand above these constants in the same file, so they are initialised before being
// used here.
const Business::TCodeKeywords s_insEquipment(insEquipment);
const Business::TCodeKeywords s_accelerometer(accelerometer);
const Business::TCodeKeywords s_roughMisalignment(roughMisalignment);
const Business::TCodeKeywords s_depthSource(depthSource);
const Business::TCodeKeywords s_saturation(saturation);

} // namespace Storage_Xml::ParameterKeywords
