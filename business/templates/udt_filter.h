#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_DataIO
{

class CUdtDataSource;
class CUdtParameter;

// A line of the record is written only when the field of the data source has the parameter's value.
class CUdtFilter : public Business::CBusinessObject
{
  public:
    CUdtFilter(const CUdtDataSource& dataSource, const std::string& fieldName, const CUdtParameter& parameter)
        : m_dataSource(&dataSource), m_fieldName(fieldName), m_parameter(&parameter)
    {
    }

    const CUdtDataSource& F_getDataSource() const { return *m_dataSource; }
    const std::string& F_getFieldName() const { return m_fieldName; }
    const CUdtParameter& F_getParameter() const { return *m_parameter; }

  private:
    const CUdtDataSource* m_dataSource;
    std::string m_fieldName;
    const CUdtParameter* m_parameter;
};

} // namespace Business_DataIO
