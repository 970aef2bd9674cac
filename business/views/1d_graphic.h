#pragma once

#include "business/time/processing_period.h"
#include "foundation/business_object.h"
#include "foundation/date_time_span.h"

#include <cstdint>
#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_DataModel
{
class CDataFieldDef;
}

namespace Business_Graphics
{

class C1DGraphicSheet;

// One stacked plot of a time view: a plot of measures or a chronogram of an enumerated field.
class C1DGraphic : public Business::CBusinessObject
{
  public:
    static constexpr uint32_t s_defaultHeight = 150;

    C1DGraphic(const C1DGraphic&) = delete;
    C1DGraphic& operator=(const C1DGraphic&) = delete;
    ~C1DGraphic() override = default;

    C1DGraphicSheet* F_getOwner() const { return m_owner; }
    const std::string& F_getTitle() const { return m_title; }
    void P_setTitle(const std::string& title) { m_title = title; }
    // Pixels of the plot; 0 means the height the drawing itself needs.
    uint32_t F_getHeight() const { return m_height; }
    void P_setHeight(uint32_t height) { m_height = height; }

    // The period of data the graphic shows.
    virtual Business_Processing::CProcessingPeriod F_getPeriod() const = 0;
    // Whether it shows data of that channel of that data file.
    virtual bool F_usesChannel(const Business_Processing::CQdfDataFile* dataFile,
                               const std::string& channel) const = 0;

  protected:
    C1DGraphic(C1DGraphicSheet* owner, const std::string& title, uint32_t height)
        : m_owner(owner), m_title(title), m_height(height)
    {
    }

  private:
    C1DGraphicSheet* m_owner;
    std::string m_title;
    uint32_t m_height;
};

// The span to add to times of the data file to get processing times: minus the file time of
// processing time zero, with the channel offset of the field's channel when the field belongs to
// that file. Invalid when the conversion fails.
Tools_DateTime::CDateTimeSpan F_getTimeOffset(const Business_Processing::CQdfDataFile* dataFile,
                                              const Business_DataModel::CDataFieldDef* field);

} // namespace Business_Graphics
