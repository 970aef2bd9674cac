#pragma once

#include "business/templates/udt_field.h"

namespace Business_DataIO
{

class CUdtVariable;

// A field that writes the current value of a record variable.
class CUdtFieldVariable : public CUdtField
{
  public:
    CUdtFieldVariable(const CUdtRecord& owner, const CUdtVariable& variable)
        : CUdtField(owner), m_variable(&variable)
    {
    }

    std::string F_getText(const IUdtLineContext& context,
                          const Tools_DateTime::CDateTime& origin) const override
    {
        return F_getContextText(context, origin);
    }

    const CUdtVariable& F_getVariable() const { return *m_variable; }

  private:
    const CUdtVariable* m_variable;
};

} // namespace Business_DataIO
