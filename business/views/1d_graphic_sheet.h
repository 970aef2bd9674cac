#pragma once

#include "business/project/owned_list.h"
#include "business/time/processing_period.h"
#include "business/views/1d_graphic.h"
#include "business/views/graphic_styles.h"
#include "business/views/sheet.h"

#include <cstdint>
#include <string>

namespace Business_Graphics
{

class C1DGraphicEnum;
class C1DGraphicMeasure;

// One time view: stacked graphics over a period, with a legend.
class C1DGraphicSheet : public Business_Project::CSheet
{
  public:
    // Title "time view", no graphics, period [0, 0], legend on the right.
    C1DGraphicSheet();
    C1DGraphicSheet(const C1DGraphicSheet&) = delete;
    C1DGraphicSheet& operator=(const C1DGraphicSheet&) = delete;

    const std::string& F_getTitle() const { return m_title; }
    void P_setTitle(const std::string& title) { m_title = title; }
    const Business::TOwnedList<C1DGraphic>& F_getGraphics() const { return m_graphics; }
    const Business_Processing::CProcessingPeriod& F_getPeriod() const { return m_period; }
    void P_setPeriod(const Business_Processing::CProcessingPeriod& period) { m_period = period; }
    int32_t F_getLegend() const { return m_legend; }
    void P_setLegend(int32_t legend) { m_legend = legend; }

    // A measure graphic whose first curve (or first curve group) draws the field, inserted before
    // the graphic "before" (appended when that is none or not in the sheet).
    C1DGraphicMeasure* F_addMeasureGraphic(const std::string& title,
                                           const Business_Processing::CQdfDataFile* dataFile,
                                           const std::string& channel, const std::string& field,
                                           uint8_t nature, const std::string& label,
                                           const C1DGraphic* before);
    C1DGraphicMeasure* F_addMeasureGraphic(const std::string& title,
                                           const Business_Processing::CQdfDataFile* dataFile,
                                           const std::string& channel, const std::string& field,
                                           const std::string& groupingField, uint8_t nature,
                                           const std::string& label, const C1DGraphic* before);
    C1DGraphicEnum* F_addEnumGraphic(const std::string& title,
                                     const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& channel, const std::string& field,
                                     const std::string& enumeration, const C1DGraphic* before);
    bool F_removeGraphic(const C1DGraphic* graphic);
    // Removes the curves and groups of the file; measure graphics left without curves and the
    // enumerated graphics of the file go. True.
    bool F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile);
    // The union of the graphics' periods; not valid without graphics.
    Business_Processing::CProcessingPeriod F_getDataPeriod() const;

  private:
    template <class TGraphic> TGraphic* F_insert(std::unique_ptr<TGraphic> graphic, const C1DGraphic* before);

    std::string m_title;
    Business::TOwnedList<C1DGraphic> m_graphics;
    Business_Processing::CProcessingPeriod m_period;
    int32_t m_legend = E_legendRight;
};

} // namespace Business_Graphics
