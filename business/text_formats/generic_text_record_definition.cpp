/*
 * Adds and finds the columns and fields of one line kind through two shared templates, so both
 * follow the same rules. The vector owns the items in the order they were added, which for columns
 * is the line order, and the map finds them by name. Columns and fields have separate maps, so a
 * column and a field may have the same name.
 */
#include "business/text_formats/generic_text_record_definition.h"

namespace Business_DataIO
{
namespace
{

// Appends a new item and indexes it by name, unless the name is taken.
template <class T, class... A>
T* F_addNamed(std::vector<std::unique_ptr<T>>& list, std::map<std::string, T*>& index,
              const std::string& name, A&&... arguments)
{
    // A taken name returns before the list is touched, so list and index keep the same items.
    auto [position, inserted] = index.try_emplace(name, nullptr);
    if (!inserted)
        return nullptr;
    list.push_back(std::make_unique<T>(name, std::forward<A>(arguments)...));
    // The address is that of the heap object, so it survives growth of the list.
    position->second = list.back().get();
    return position->second;
}

// Looks up without inserting: a miss gives null and adds no entry.
template <class T> T* F_findNamed(const std::map<std::string, T*>& index, const std::string& name)
{
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

} // namespace

CGenericTextColumnDefinition* CGenericTextRecordDefinition::F_addColumn(const std::string& name,
                                                                        CValue::E_type type)
{
    return F_addNamed(m_columns, m_columnIndex, name, type);
}

CGenericTextFieldDefinition* CGenericTextRecordDefinition::F_addField(const std::string& name,
                                                                      const std::string& value)
{
    return F_addNamed(m_fields, m_fieldIndex, name, value);
}

CGenericTextColumnDefinition* CGenericTextRecordDefinition::F_findColumn(const std::string& name) const
{
    return F_findNamed(m_columnIndex, name);
}

CGenericTextFieldDefinition* CGenericTextRecordDefinition::F_findField(const std::string& name) const
{
    return F_findNamed(m_fieldIndex, name);
}

} // namespace Business_DataIO
