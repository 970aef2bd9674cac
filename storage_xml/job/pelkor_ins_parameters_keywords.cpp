/*
 * Supplies the code-to-keyword table for the rough misalignment, kept as a plain array in the
 * unnamed namespace and offered to the XML storage code through one shared constant.
 */
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"

namespace Storage_Xml::ParameterKeywords
{

namespace
{

// Each group of four codes shares its first direction, so code / 4 picks it: 14 / 4 is 3, the
// "right" group. A code is paired with its text here, so changing either alters what the keyword
// stands for.
const Business::_S_codeKeyword roughMisalignment[] = {
    {0, "front-left-top", nullptr},      {1, "front-top-right", nullptr},
    {2, "front-right-bottom", nullptr},  {3, "front-bottom-left", nullptr},
    {4, "back-right-top", nullptr},      {5, "back-top-left", nullptr},
    {6, "back-left-bottom", nullptr},    {7, "back-bottom-right", nullptr},
    {8, "left-back-top", nullptr},       {9, "left-top-front", nullptr},
    {10, "left-front-bottom", nullptr},  {11, "left-bottom-back", nullptr},
    {12, "right-front-top", nullptr},    {13, "right-top-back", nullptr},
    {14, "right-back-bottom", nullptr},  {15, "right-bottom-front", nullptr},
    {16, "top-front-left", nullptr},     {17, "top-left-back", nullptr},
    {18, "top-back-right", nullptr},     {19, "top-right-front", nullptr},
    {20, "bottom-back-left", nullptr},   {21, "bottom-left-front", nullptr},
    {22, "bottom-front-right", nullptr}, {23, "bottom-right-back", nullptr},
};

} // namespace

// External linkage comes from the extern declaration in the included header; a const at namespace
// scope would otherwise be local to this source.
const Business::TCodeKeywords s_roughMisalignment(roughMisalignment);

} // namespace Storage_Xml::ParameterKeywords
