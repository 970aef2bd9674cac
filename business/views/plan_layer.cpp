/*
 * Passes moves and neighbour lookups to the owning sheet, since a layer does not store its
 * position.
 */
#include "business/views/plan_layer.h"

#include "business/views/plan_sheet.h"

namespace Business_Plan
{

bool CPlanLayer::F_moveDown()
{
    return m_owner != nullptr && m_owner->F_moveLayerDown(this);
}

CPlanLayer* CPlanLayer::F_getNext() const
{
    return m_owner != nullptr ? m_owner->F_getLayerAfter(this) : nullptr;
}

} // namespace Business_Plan
