/*
 * Keeps the curves of a grouped field, one for each grouping value, and mirrors them in the list
 * of the owner graphic. The group owns the curves and the graphic only lists them, so a curve is
 * taken out of that list before it is deleted. A value is either drawn, hidden or neither, and
 * adding a curve is refused in the first two cases. The owner may be null, and the list updates
 * are then skipped.
 */
#include "business/views/1d_curve_group.h"

#include "business/views/1d_graphic_measure.h"

#include <algorithm>
#include <memory>

namespace Business_Graphics
{

C1DCurveGroup::C1DCurveGroup(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                             const std::string& field, const std::string& groupingField,
                             const std::string& label, C1DGraphicMeasure* owner)
    : m_owner(owner), m_dataFile(dataFile), m_channel(channel), m_field(field),
      m_groupingField(groupingField), m_label(label)
{
}

C1DCurveGroup::~C1DCurveGroup()
{
    // The curves are deleted after this body, when m_curves is destroyed, so their pointers are
    // still valid here. An owner that is not null must still be alive at this point.
    for (const std::unique_ptr<C1DCurve>& curve : m_curves)
    {
        if (m_owner != nullptr)
            m_owner->P_takeOutCurve(curve.get());
    }
}

void C1DCurveGroup::P_setScaleFactor(double scaleFactor)
{
    // Stored as well as passed on, because F_addCurve gives this factor to curves made later. A
    // factor set on a single curve is overwritten.
    m_scaleFactor = scaleFactor;
    for (const std::unique_ptr<C1DCurve>& curve : m_curves)
        curve->P_setScaleFactor(scaleFactor);
}

bool C1DCurveGroup::F_holdsCurve(const C1DCurve* curve) const
{
    // Compares addresses without dereferencing the argument, so a null or foreign pointer simply
    // gives false.
    return std::any_of(m_curves.begin(), m_curves.end(),
                       [curve](const std::unique_ptr<C1DCurve>& held) { return held.get() == curve; });
}

C1DCurve* C1DCurveGroup::F_addCurve(int32_t groupingValue)
{
    const bool drawn = std::any_of(m_curves.begin(), m_curves.end(),
                                   [groupingValue](const std::unique_ptr<C1DCurve>& c)
                                   { return c->F_getGroupingValue() == groupingValue; });
    // Refusing before a colour is taken keeps a refused value from using up one of the owner's
    // colours.
    if (drawn || std::find(m_hidden.begin(), m_hidden.end(), groupingValue) != m_hidden.end())
        return nullptr;
    const uint32_t colour = m_owner != nullptr ? m_owner->F_takeNextColour() : s_palette[0];
    auto curve = std::make_unique<C1DCurve>(m_owner, m_dataFile, m_channel, m_field, m_label, colour);
    curve->P_setGroupingField(m_groupingField);
    curve->P_setGroupingValue(groupingValue);
    curve->P_setScaleFactor(m_scaleFactor);
    // Taken before the move, which leaves the unique_ptr empty.
    C1DCurve* added = curve.get();
    m_curves.push_back(std::move(curve));
    if (m_owner != nullptr)
        m_owner->P_appendCurve(added);
    return added;
}

bool C1DCurveGroup::F_removeCurve(const C1DCurve* curve)
{
    if (!F_holdsCurve(curve))
        return false;
    // Must come before F_removeOwned, which deletes the curve and leaves the argument dangling.
    if (m_owner != nullptr)
        m_owner->P_takeOutCurve(curve);
    return Business::F_removeOwned(m_curves, curve);
}

void C1DCurveGroup::P_hideGroupingValue(int32_t value)
{
    const bool drawn =
        std::any_of(m_curves.begin(), m_curves.end(),
                    [value](const std::unique_ptr<C1DCurve>& c) { return c->F_getGroupingValue() == value; });
    // Keeps the drawn and hidden values apart. To hide a drawn value 3, remove its curve first;
    // F_addCurve(3) then returns null until the hidden values are cleared.
    if (!drawn && std::find(m_hidden.begin(), m_hidden.end(), value) == m_hidden.end())
        m_hidden.push_back(value);
}

} // namespace Business_Graphics
