/*
 * Translates column types between their names in the definition file and their codes, with one
 * table serving both directions so that the two cannot disagree.
 */
#include "business/text_formats/generic_text_column_definition.h"

namespace Business_DataIO
{
namespace
{

struct _S_typeName
{
    CValue::E_type m_type;
    const char* m_name;
};

// A new column type needs just one entry here. Names and codes must each stay unique, because both
// searches stop at the first match.
constexpr _S_typeName c_typeNames[] = {
    {CValue::E_byte, "byte"},   {CValue::E_word, "word"},     {CValue::E_dword, "dword"},
    {CValue::E_char, "char"},   {CValue::E_short, "short"},   {CValue::E_int, "int"},
    {CValue::E_float, "float"}, {CValue::E_double, "double"}, {CValue::E_string, "string"},
};

} // namespace

// The comparison is exact, so "Byte" is not found. On false the caller's type keeps its earlier
// value.
bool CGenericTextColumnDefinition::F_typeFromName(const std::string& name, CValue::E_type& type)
{
    for (const _S_typeName& entry : c_typeNames)
        if (name == entry.m_name)
        {
            type = entry.m_type;
            return true;
        }
    return false;
}

const char* CGenericTextColumnDefinition::F_typeName(CValue::E_type type)
{
    for (const _S_typeName& entry : c_typeNames)
        if (entry.m_type == type)
            return entry.m_name;
    return "";
}

} // namespace Business_DataIO
