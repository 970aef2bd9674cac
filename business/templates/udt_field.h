#pragma once

#include "foundation/business_object.h"
#include "foundation/date_time.h"

#include <memory>
#include <string>

namespace Business_DataIO
{

class CUdtRecord;
class CValue;
class IUdtLineContext;

// One column of a record's line. The formatter is a value-to-text adaptor (numeric or derived, date,
// span) or none; the field owns it.
class CUdtField : public Business::CBusinessObject
{
  public:
    explicit CUdtField(const CUdtRecord& owner) : m_owner(&owner) {}
    CUdtField(const CUdtField&) = delete;
    CUdtField& operator=(const CUdtField&) = delete;
    ~CUdtField() override = default;

    // The field's text for the exporter's current line; origin is the date from which date values count.
    virtual std::string F_getText(const IUdtLineContext& context,
                                  const Tools_DateTime::CDateTime& origin) const = 0;
    // True for the fields that read a data source.
    virtual bool F_readsDataSource() const { return false; }

    const CUdtRecord& F_getOwner() const { return *m_owner; }
    const Business::CBusinessObject* F_getFormatter() const { return m_formatter.get(); }
    void P_setFormatter(std::unique_ptr<Business::CBusinessObject> formatter)
    {
        m_formatter = std::move(formatter);
    }

    // The text of a value through the field's formatter (see the table in udt_field.cpp).
    static std::string F_formatValue(const CValue& value, const CUdtField& field,
                                     const Tools_DateTime::CDateTime& origin);

  protected:
    // The context's value for this field formatted, or empty text when the line has none.
    std::string F_getContextText(const IUdtLineContext& context,
                                 const Tools_DateTime::CDateTime& origin) const;

  private:
    const CUdtRecord* m_owner;
    std::unique_ptr<Business::CBusinessObject> m_formatter;
};

} // namespace Business_DataIO
