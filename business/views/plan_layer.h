#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_Plan
{

class CPlanSheet;

// Base of the layers of a plan view.
class CPlanLayer : public Business::CBusinessObject
{
  public:
    CPlanLayer(const CPlanLayer&) = delete;
    CPlanLayer& operator=(const CPlanLayer&) = delete;
    ~CPlanLayer() override = default;

    CPlanSheet* F_getOwner() const { return m_owner; }
    bool F_isVisible() const { return m_visible; }
    void P_setVisible(bool visible) { m_visible = visible; }
    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }

    // Swaps the layer with the one after it; false when it is the last or has no owner.
    bool F_moveDown();
    // The layer after this one; none when it is the last or has no owner.
    CPlanLayer* F_getNext() const;

  protected:
    explicit CPlanLayer(CPlanSheet* owner) : m_owner(owner) {}

  private:
    CPlanSheet* m_owner;
    bool m_visible = true;
    std::string m_label;
};

} // namespace Business_Plan
