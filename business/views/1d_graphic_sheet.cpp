/*
 * Owns the stacked graphics of a time view, where the order of m_graphics is the stacking order.
 * The add methods build a graphic with this sheet as its owner and pass it to F_insert, which
 * places it and hands back a plain pointer. Removing a data file empties the measure graphics
 * curve by curve but drops the enumerated ones whole. The period on display and the period covered
 * by the data are separate: the first is stored, the second is computed on demand.
 */
#include "business/views/1d_graphic_sheet.h"

#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"

#include <algorithm>
#include <memory>

namespace Business_Graphics
{

// True makes the period valid from the start, unlike the false that F_getDataPeriod begins with.
C1DGraphicSheet::C1DGraphicSheet() : m_title("time view"), m_period(true) {}

// Keeps the concrete type for the caller while the list holds base pointers. With graphics A, B, C
// and before = B, the order becomes A, new, B, C.
template <class TGraphic>
TGraphic* C1DGraphicSheet::F_insert(std::unique_ptr<TGraphic> graphic, const C1DGraphic* before)
{
    // Taken before the move, after which the unique_ptr is empty.
    TGraphic* added = graphic.get();
    // With a null or unknown "before" the search ends at end(), and inserting there appends.
    const auto position = std::find_if(m_graphics.begin(), m_graphics.end(),
                                       [before](const std::unique_ptr<C1DGraphic>& held)
                                       { return before != nullptr && held.get() == before; });
    m_graphics.insert(position, std::move(graphic));
    return added;
}

// The graphic takes its nature from this first curve; later curves and groups must fit it.
C1DGraphicMeasure* C1DGraphicSheet::F_addMeasureGraphic(const std::string& title,
                                                        const Business_Processing::CQdfDataFile* dataFile,
                                                        const std::string& channel, const std::string& field,
                                                        uint8_t nature, const std::string& label,
                                                        const C1DGraphic* before)
{
    return F_insert(std::make_unique<C1DGraphicMeasure>(this, title, dataFile, channel, field, nature, label),
                    before);
}

C1DGraphicMeasure* C1DGraphicSheet::F_addMeasureGraphic(const std::string& title,
                                                        const Business_Processing::CQdfDataFile* dataFile,
                                                        const std::string& channel, const std::string& field,
                                                        const std::string& groupingField, uint8_t nature,
                                                        const std::string& label, const C1DGraphic* before)
{
    return F_insert(std::make_unique<C1DGraphicMeasure>(this, title, dataFile, channel, field, groupingField,
                                                        nature, label),
                    before);
}

C1DGraphicEnum* C1DGraphicSheet::F_addEnumGraphic(const std::string& title,
                                                  const Business_Processing::CQdfDataFile* dataFile,
                                                  const std::string& channel, const std::string& field,
                                                  const std::string& enumeration, const C1DGraphic* before)
{
    return F_insert(std::make_unique<C1DGraphicEnum>(this, title, dataFile, channel, field, enumeration),
                    before);
}

// The sheet is the owner, so pointers to the graphic obtained from the add methods must not be
// used once it is removed.
bool C1DGraphicSheet::F_removeGraphic(const C1DGraphic* graphic)
{
    return Business::F_removeOwned(m_graphics, graphic);
}

bool C1DGraphicSheet::F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile)
{
    // The predicate does work as well as deciding: it strips the file's curves from a measure
    // graphic first, then judges what is left. The const applies to the unique_ptr, not to the
    // graphic, so this change is allowed.
    std::erase_if(m_graphics,
                  [dataFile](const std::unique_ptr<C1DGraphic>& graphic)
                  {
                      if (auto* measure = dynamic_cast<C1DGraphicMeasure*>(graphic.get()))
                      {
                          measure->F_removeDataFile(dataFile);
                          // A graphic with curves of files A and B survives the removal of A with
                          // B's curves. One that had no curves beforehand goes as well.
                          return measure->F_getCurves().empty();
                      }
                      // An enumerated graphic shows one field of one file, so there is nothing to
                      // keep once that file goes.
                      if (auto* enumeration = dynamic_cast<C1DGraphicEnum*>(graphic.get()))
                          return enumeration->F_getDataFile() == dataFile;
                      return false;
                  });
    return true;
}

Business_Processing::CProcessingPeriod C1DGraphicSheet::F_getDataPeriod() const
{
    // Computed afresh from the graphics; m_period, the period set for display, is neither read nor
    // changed.
    Business_Processing::CProcessingPeriod period(false);
    for (const std::unique_ptr<C1DGraphic>& graphic : m_graphics)
        period.P_extend(graphic->F_getPeriod());
    return period;
}

} // namespace Business_Graphics
