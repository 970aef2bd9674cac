#pragma once

#include "business/templates/udt_field.h"

#include <string>

namespace Business_DataIO
{

class CUdtDataSource;

// A field that writes the current value of a field of a data source.
class CUdtFieldDataSource : public CUdtField
{
  public:
    CUdtFieldDataSource(const CUdtRecord& owner, const CUdtDataSource& dataSource,
                        const std::string& fieldName)
        : CUdtField(owner), m_dataSource(&dataSource), m_fieldName(fieldName)
    {
    }

    std::string F_getText(const IUdtLineContext& context,
                          const Tools_DateTime::CDateTime& origin) const override
    {
        return F_getContextText(context, origin);
    }
    bool F_readsDataSource() const override { return true; }

    const CUdtDataSource& F_getDataSource() const { return *m_dataSource; }
    const std::string& F_getFieldName() const { return m_fieldName; }

  private:
    const CUdtDataSource* m_dataSource;
    std::string m_fieldName;
};

} // namespace Business_DataIO
