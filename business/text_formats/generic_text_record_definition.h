#pragma once

#include "business/data_model/value.h"
#include "business/text_formats/generic_text_column_definition.h"
#include "business/text_formats/generic_text_field_definition.h"
#include "foundation/business_object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{

class CGenericTextChannelDefinition;

// One kind of input line: its columns in line order and the fields it writes to its channel.
class CGenericTextRecordDefinition : public Business::CBusinessObject
{
  public:
    explicit CGenericTextRecordDefinition(const CGenericTextChannelDefinition& channel) : m_channel(&channel)
    {
    }
    CGenericTextRecordDefinition(const CGenericTextRecordDefinition&) = delete;
    CGenericTextRecordDefinition& operator=(const CGenericTextRecordDefinition&) = delete;

    // Null when the record has a column of that name; the new column has multiplier 1, divisor 1, offset 0.
    CGenericTextColumnDefinition* F_addColumn(const std::string& name, CValue::E_type type);
    // Null when the record has a field of that name.
    CGenericTextFieldDefinition* F_addField(const std::string& name, const std::string& value);
    CGenericTextColumnDefinition* F_findColumn(const std::string& name) const;
    CGenericTextFieldDefinition* F_findField(const std::string& name) const;

    const CGenericTextChannelDefinition& F_getChannel() const { return *m_channel; }
    const std::vector<std::unique_ptr<CGenericTextColumnDefinition>>& F_getColumns() const
    {
        return m_columns;
    }
    const std::vector<std::unique_ptr<CGenericTextFieldDefinition>>& F_getFields() const { return m_fields; }

  private:
    const CGenericTextChannelDefinition* m_channel;
    std::vector<std::unique_ptr<CGenericTextColumnDefinition>> m_columns;
    std::map<std::string, CGenericTextColumnDefinition*> m_columnIndex;
    std::vector<std::unique_ptr<CGenericTextFieldDefinition>> m_fields;
    std::map<std::string, CGenericTextFieldDefinition*> m_fieldIndex;
};

} // namespace Business_DataIO
