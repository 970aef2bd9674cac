#pragma once

#include "business/templates/udt_field.h"

#include <string>

namespace Business_DataIO
{

// A field that always writes the same text.
class CUdtFieldConstant : public CUdtField
{
  public:
    CUdtFieldConstant(const CUdtRecord& owner, const std::string& text) : CUdtField(owner), m_text(text) {}

    std::string F_getText(const IUdtLineContext&, const Tools_DateTime::CDateTime&) const override
    {
        return m_text;
    }

    const std::string& F_getConstantText() const { return m_text; }

  private:
    std::string m_text;
};

} // namespace Business_DataIO
