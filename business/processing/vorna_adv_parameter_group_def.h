/*
 * Builds a tree of labelled groups in which each group owns its parameter definitions and its
 * sub-groups. Adding a node returns a plain pointer to it, so a caller can fill the tree from the
 * top down while ownership stays with the parent.
 */
#pragma once

#include "business/processing/vorna_adv_parameter_def.h"
#include "business/project/owned_list.h"
#include "foundation/business_object.h"

#include <memory>
#include <string>

namespace Business_Processing_Ins
{

// A group of advanced filter parameters with its sub-groups.
class CVornaAdvParameterGroupDef : public Business::CBusinessObject
{
  public:
    explicit CVornaAdvParameterGroupDef(const std::string& label = std::string()) : m_label(label) {}

    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }

    // Names are not compared, so adding the same name twice gives two entries. The caller must not
    // delete the result.
    CVornaAdvParameterDef* F_addParameterDef(const std::string& name, const std::string& label,
                                             const std::string& description)
    {
        m_parameters.push_back(std::make_unique<CVornaAdvParameterDef>(name, label, description));
        return m_parameters.back().get();
    }
    // A new, empty sub-group.
    CVornaAdvParameterGroupDef* F_addGroup()
    {
        // The new group starts with an empty label; P_setLabel on the returned pointer gives it
        // one.
        m_groups.push_back(std::make_unique<CVornaAdvParameterGroupDef>());
        return m_groups.back().get();
    }

    const Business::TOwnedList<CVornaAdvParameterDef>& F_getParameterDefs() const { return m_parameters; }
    const Business::TOwnedList<CVornaAdvParameterGroupDef>& F_getGroups() const { return m_groups; }

  private:
    std::string m_label;
    Business::TOwnedList<CVornaAdvParameterDef> m_parameters;
    Business::TOwnedList<CVornaAdvParameterGroupDef> m_groups;
};

} // namespace Business_Processing_Ins
