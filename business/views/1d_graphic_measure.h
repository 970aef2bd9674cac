#pragma once

#include "business/project/owned_list.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "business/views/1d_graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Business_Graphics
{

// A plot of one physical kind of measure: free curves and curve groups, drawn on one axis.
class C1DGraphicMeasure : public C1DGraphic
{
  public:
    static constexpr uint8_t s_natureAltitude = 13;
    static constexpr uint8_t s_natureImmersion = 14;

    // An empty graphic of that nature: height 150, automatic vertical scale, palette index 0.
    C1DGraphicMeasure(C1DGraphicSheet* owner, uint8_t nature, const std::string& title = std::string());
    // The same with a first curve, or a first curve group, of the field.
    C1DGraphicMeasure(C1DGraphicSheet* owner, const std::string& title,
                      const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                      const std::string& field, uint8_t nature, const std::string& label);
    C1DGraphicMeasure(C1DGraphicSheet* owner, const std::string& title,
                      const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                      const std::string& field, const std::string& groupingField, uint8_t nature,
                      const std::string& label);
    // The groups go first: they take their curves out of the curve list.
    ~C1DGraphicMeasure() override;

    uint8_t F_getNature() const { return m_nature; }
    // Every curve drawn, the curves of the groups included, in the order they were added.
    const std::vector<C1DCurve*>& F_getCurves() const { return m_curves; }
    const Business::TOwnedList<C1DCurveGroup>& F_getCurveGroups() const { return m_groups; }
    double F_getVerticalMinimum() const { return m_verticalMinimum; }
    double F_getVerticalMaximum() const { return m_verticalMaximum; }
    void P_setVerticalScale(double minimum, double maximum)
    {
        m_verticalMinimum = minimum;
        m_verticalMaximum = maximum;
    }
    // Equal minimum and maximum.
    bool F_isAutomaticScale() const { return m_verticalMinimum == m_verticalMaximum; }
    uint16_t F_getPaletteIndex() const { return m_paletteIndex; }

    // A free curve of that nature; none when the nature does not fit the graphic's.
    C1DCurve* F_addCurve(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                         const std::string& field, const std::string& label, uint8_t nature);
    // A curve group of that nature; none when the nature does not fit the graphic's.
    C1DCurveGroup* F_addCurveGroup(const Business_Processing::CQdfDataFile* dataFile,
                                   const std::string& channel, const std::string& field,
                                   const std::string& groupingField, const std::string& label,
                                   uint8_t nature);
    // Removes a free curve, or a curve of a group (the group goes with its last curve).
    bool F_removeCurve(const C1DCurve* curve);
    // Deletes the groups and then the free curves of that data file; true.
    bool F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile);
    // The group of the curve's data file, channel and field when it holds the curve, else none.
    C1DCurveGroup* F_findCurve(const C1DCurve* curve) const;

    Business_Processing::CProcessingPeriod F_getPeriod() const override;
    bool F_usesChannel(const Business_Processing::CQdfDataFile* dataFile,
                       const std::string& channel) const override;

    // The palette colour for a new curve; the index moves on.
    uint32_t F_takeNextColour();
    // Used by the groups for their curves.
    void P_appendCurve(C1DCurve* curve) { m_curves.push_back(curve); }
    void P_takeOutCurve(const C1DCurve* curve);

  private:
    // 0 when the natures do not fit, -1 when they fit as altitude against immersion, else 1.
    int F_natureFit(uint8_t nature) const;

    uint8_t m_nature;
    std::vector<C1DCurve*> m_curves;
    Business::TOwnedList<C1DCurve> m_freeCurves;
    Business::TOwnedList<C1DCurveGroup> m_groups;
    double m_verticalMinimum = 0.0;
    double m_verticalMaximum = 0.0;
    uint16_t m_paletteIndex = 0;
};

} // namespace Business_Graphics
