/*
 * Keeps the curves of one plot in two layers: m_freeCurves and m_groups own objects, while
 * m_curves lists plain pointers to what is drawn. Adding checks the nature first, then creates the
 * object and sets its scale factor. Free curves are listed here, whereas groups list and unlist
 * their own curves through P_appendCurve and P_takeOutCurve. Each removal must therefore keep
 * m_curves in step with the owners, because the period and channel queries walk that list.
 */
#include "business/views/1d_graphic_measure.h"

#include "business/project/qdf_data_file.h"

#include <algorithm>
#include <memory>

namespace Business_Graphics
{

C1DGraphicMeasure::C1DGraphicMeasure(C1DGraphicSheet* owner, uint8_t nature, const std::string& title)
    : C1DGraphic(owner, title, s_defaultHeight), m_nature(nature)
{
}

// The delegated constructor has already set m_nature to the same nature, so the fit is 1 and the
// first curve is never refused.
C1DGraphicMeasure::C1DGraphicMeasure(C1DGraphicSheet* owner, const std::string& title,
                                     const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& channel, const std::string& field, uint8_t nature,
                                     const std::string& label)
    : C1DGraphicMeasure(owner, nature, title)
{
    F_addCurve(dataFile, channel, field, label, nature);
}

C1DGraphicMeasure::C1DGraphicMeasure(C1DGraphicSheet* owner, const std::string& title,
                                     const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& channel, const std::string& field,
                                     const std::string& groupingField, uint8_t nature,
                                     const std::string& label)
    : C1DGraphicMeasure(owner, nature, title)
{
    F_addCurveGroup(dataFile, channel, field, groupingField, label, nature);
}

// Clearing the groups here, while m_curves still exists, lets them unlist their curves. The free
// curves are not unlisted one by one, since the list itself is destroyed right after and does not
// touch what its pointers refer to.
C1DGraphicMeasure::~C1DGraphicMeasure()
{
    m_groups.clear();
    m_freeCurves.clear();
}

// The same nature gives 1 and an unrelated one 0. Altitude (13) in an immersion graphic (14), or
// the reverse, gives -1, which the add methods turn into a scale factor of -1.0 so that both share
// one axis direction.
int C1DGraphicMeasure::F_natureFit(uint8_t nature) const
{
    if (nature == m_nature)
        return 1;
    const bool mixed = (nature == s_natureAltitude && m_nature == s_natureImmersion) ||
                       (nature == s_natureImmersion && m_nature == s_natureAltitude);
    return mixed ? -1 : 0;
}

uint32_t C1DGraphicMeasure::F_takeNextColour()
{
    return F_takePaletteColour(m_paletteIndex);
}

// Unlists the curve without deleting it and keeps the order of the others; a curve that is not
// listed changes nothing. Only the address is compared.
void C1DGraphicMeasure::P_takeOutCurve(const C1DCurve* curve)
{
    const auto found = std::find(m_curves.begin(), m_curves.end(), curve);
    if (found != m_curves.end())
        m_curves.erase(found);
}

C1DCurve* C1DGraphicMeasure::F_addCurve(const Business_Processing::CQdfDataFile* dataFile,
                                        const std::string& channel, const std::string& field,
                                        const std::string& label, uint8_t nature)
{
    const int fit = F_natureFit(nature);
    if (fit == 0)
        return nullptr;
    // The colour is taken after the nature check, so a refused curve does not use up a palette
    // entry.
    auto curve = std::make_unique<C1DCurve>(this, dataFile, channel, field, label, F_takeNextColour());
    if (fit < 0)
        curve->P_setScaleFactor(-1.0);
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. It stays
    // usable until the curve is removed or the graphic is destroyed.
    C1DCurve* added = curve.get();
    m_freeCurves.push_back(std::move(curve));
    m_curves.push_back(added);
    return added;
}

C1DCurveGroup* C1DGraphicMeasure::F_addCurveGroup(const Business_Processing::CQdfDataFile* dataFile,
                                                  const std::string& channel, const std::string& field,
                                                  const std::string& groupingField, const std::string& label,
                                                  uint8_t nature)
{
    const int fit = F_natureFit(nature);
    if (fit == 0)
        return nullptr;
    // The group receives this graphic so that it can list its curves here; this method adds
    // nothing to m_curves itself.
    auto group = std::make_unique<C1DCurveGroup>(dataFile, channel, field, groupingField, label, this);
    if (fit < 0)
        group->P_setScaleFactor(-1.0);
    C1DCurveGroup* added = group.get();
    m_groups.push_back(std::move(group));
    return added;
}

bool C1DGraphicMeasure::F_removeCurve(const C1DCurve* curve)
{
    // The owner test reads the curve, so the pointer must be null or refer to a curve that still
    // exists.
    if (curve == nullptr || curve->F_getOwner() != this)
        return false;
    // A non-empty grouping field marks a curve that belongs to a group; a free curve has an empty
    // one.
    if (!curve->F_getGroupingField().empty())
    {
        for (const std::unique_ptr<C1DCurveGroup>& group : m_groups)
        {
            if (group->F_getDataFile() != curve->F_getDataFile() ||
                group->F_getChannel() != curve->F_getChannel() || group->F_getField() != curve->F_getField())
                continue;
            // Groups with different grouping fields can share file, channel and field, so a group
            // that does not hold the curve only passes the search on to the next.
            if (!group->F_removeCurve(curve))
                continue;
            // Removing the group changes m_groups during the loop and ends the life of the loop's
            // reference, so the method must return straight after.
            if (group->F_getCurves().empty())
                Business::F_removeOwned(m_groups, group.get());
            return true;
        }
        return false;
    }
    // Ownership is checked before anything changes, so a curve that is not in the free list leaves
    // m_curves as it was.
    const bool free =
        std::any_of(m_freeCurves.begin(), m_freeCurves.end(),
                    [curve](const std::unique_ptr<C1DCurve>& held) { return held.get() == curve; });
    if (!free)
        return false;
    P_takeOutCurve(curve);
    return Business::F_removeOwned(m_freeCurves, curve);
}

bool C1DGraphicMeasure::F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile)
{
    // The destroyed groups unlist their own curves, so m_curves needs no work here.
    std::erase_if(m_groups, [dataFile](const std::unique_ptr<C1DCurveGroup>& group)
                  { return group->F_getDataFile() == dataFile; });
    for (auto it = m_freeCurves.begin(); it != m_freeCurves.end();)
    {
        if ((*it)->F_getDataFile() == dataFile)
        {
            // Free curves do not go through a group, so the pointer is unlisted by hand before the
            // erase destroys the curve. The erase returns the next position, which is why the
            // iterator advances only in the other branch.
            P_takeOutCurve(it->get());
            it = m_freeCurves.erase(it);
        }
        else
            ++it;
    }
    return true;
}

C1DCurveGroup* C1DGraphicMeasure::F_findCurve(const C1DCurve* curve) const
{
    if (curve == nullptr)
        return nullptr;
    for (const std::unique_ptr<C1DCurveGroup>& group : m_groups)
    {
        // A free curve can have the same file, channel and field as a group, so F_holdsCurve has
        // the last word.
        if (group->F_getDataFile() == curve->F_getDataFile() &&
            group->F_getChannel() == curve->F_getChannel() && group->F_getField() == curve->F_getField())
            return group->F_holdsCurve(curve) ? group.get() : nullptr;
    }
    return nullptr;
}

Business_Processing::CProcessingPeriod C1DGraphicMeasure::F_getPeriod() const
{
    // Starts from a period that is not valid, which is also the result when no curve has a data
    // file. Curves over [0, 10] and [5, 20] give [0, 20].
    Business_Processing::CProcessingPeriod period(false);
    for (const C1DCurve* curve : m_curves)
    {
        if (curve->F_getDataFile() != nullptr)
            period.P_extend(curve->F_getDataFile()->F_getProcessingPeriod());
    }
    return period;
}

bool C1DGraphicMeasure::F_usesChannel(const Business_Processing::CQdfDataFile* dataFile,
                                      const std::string& channel) const
{
    // The curves of groups are in this list too, but a group without curves does not count as
    // using its channel.
    return std::any_of(m_curves.begin(), m_curves.end(),
                       [dataFile, &channel](const C1DCurve* curve)
                       { return curve->F_getDataFile() == dataFile && curve->F_getChannel() == channel; });
}

} // namespace Business_Graphics
