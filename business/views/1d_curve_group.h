#pragma once

#include "business/project/owned_list.h"
#include "business/views/1d_curve.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_Graphics
{

class C1DGraphicMeasure;

// The curves of one field of one channel split by the value of a second field of the same
// packets, one curve per value met. Its curves are also listed in the owner graphic's curves; the
// group deletes them.
class C1DCurveGroup : public Business::CBusinessObject
{
  public:
    C1DCurveGroup(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                  const std::string& field, const std::string& groupingField, const std::string& label,
                  C1DGraphicMeasure* owner);
    C1DCurveGroup(const C1DCurveGroup&) = delete;
    C1DCurveGroup& operator=(const C1DCurveGroup&) = delete;
    // Takes each curve out of the owner graphic's list before deleting it.
    ~C1DCurveGroup() override;

    C1DGraphicMeasure* F_getOwner() const { return m_owner; }
    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannel() const { return m_channel; }
    const std::string& F_getField() const { return m_field; }
    const std::string& F_getGroupingField() const { return m_groupingField; }
    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }
    double F_getScaleFactor() const { return m_scaleFactor; }
    // Sets the group's scale factor and that of every curve it holds.
    void P_setScaleFactor(double scaleFactor);
    const Business::TOwnedList<C1DCurve>& F_getCurves() const { return m_curves; }
    const std::vector<int32_t>& F_getHiddenGroupingValues() const { return m_hidden; }

    // A curve for that grouping value, with the owner's next palette colour; none when a curve
    // already draws the value or the value is hidden.
    C1DCurve* F_addCurve(int32_t groupingValue);
    // Takes the curve out of the owner's list and of the group, and deletes it; false when the
    // group does not hold it.
    bool F_removeCurve(const C1DCurve* curve);
    bool F_holdsCurve(const C1DCurve* curve) const;
    // Hides a value that no curve draws (once).
    void P_hideGroupingValue(int32_t value);
    // Forgets every hidden value, so that new data may draw them again.
    void P_clearHiddenGroupingValues() { m_hidden.clear(); }

  private:
    C1DGraphicMeasure* m_owner;
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
    std::string m_field;
    std::string m_groupingField;
    std::string m_label;
    double m_scaleFactor = 1.0;
    Business::TOwnedList<C1DCurve> m_curves;
    std::vector<int32_t> m_hidden;
};

} // namespace Business_Graphics
