#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_DataIO
{

// One input channel of a template: the id names it in the template and on the exporter's command
// line; the default label is the channel label it takes when the command line binds none.
class CUdtDataSource : public Business::CBusinessObject
{
  public:
    CUdtDataSource(const std::string& id, const std::string& defaultLabel)
        : m_id(id), m_defaultLabel(defaultLabel)
    {
    }

    const std::string& F_getId() const { return m_id; }
    const std::string& F_getDefaultLabel() const { return m_defaultLabel; }
    void P_setDefaultLabel(const std::string& label) { m_defaultLabel = label; }

  private:
    std::string m_id;
    std::string m_defaultLabel;
};

} // namespace Business_DataIO
