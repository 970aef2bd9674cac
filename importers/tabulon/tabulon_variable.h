#pragma once

#include "business/data_model/value.h"

#include <string>

namespace Application_Tabulon
{

// A named value of one record: a column of the current line, or the record's time stamp.
class CTabulonVariable
{
  public:
    explicit CTabulonVariable(std::string name) : m_name(std::move(name)) {}

    const std::string& F_getName() const { return m_name; }
    Business_DataIO::CValue& F_getValue() { return m_value; }
    const Business_DataIO::CValue& F_getValue() const { return m_value; }

  private:
    std::string m_name;
    Business_DataIO::CValue m_value;
};

} // namespace Application_Tabulon
