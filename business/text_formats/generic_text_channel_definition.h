/*
 * Holds the description of one output channel, fixed at construction since there are no setters. A
 * record definition points to such an object.
 */
#pragma once

#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_DataIO
{

// One QDF channel that a generic-text import writes: its label, description, packet kind and version.
class CGenericTextChannelDefinition : public Business::CBusinessObject
{
  public:
    // Takes the values as they are, with no check here; that labels are distinct is ensured by
    // CGenericTextDefinition::F_addChannel.
    CGenericTextChannelDefinition(const std::string& label, const std::string& description,
                                  const std::string& type, int32_t version)
        : m_label(label), m_description(description), m_type(type), m_version(version)
    {
    }

    const std::string& F_getLabel() const { return m_label; }
    const std::string& F_getDescription() const { return m_description; }
    // The packet kind stays text at this level; nothing here tests that it is a known one.
    const std::string& F_getType() const { return m_type; }
    int32_t F_getVersion() const { return m_version; }

  private:
    std::string m_label;
    std::string m_description;
    std::string m_type;
    int32_t m_version;
};

} // namespace Business_DataIO
