#pragma once

#include "business/views/graphic_marker.h"
#include "business/views/graphic_pen.h"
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

class C1DGraphicMeasure;

// One curve of a measure graphic: a field of a channel of a data file, free or one value of a
// curve group's grouping field.
class C1DCurve : public Business::CBusinessObject
{
  public:
    // A free curve: no grouping field, grouping value -1, scale factor 1. Pen and marker take the
    // colour given.
    C1DCurve(C1DGraphicMeasure* owner, const Business_Processing::CQdfDataFile* dataFile,
             const std::string& channel, const std::string& field, const std::string& label, uint32_t colour);
    C1DCurve(const C1DCurve&) = delete;
    C1DCurve& operator=(const C1DCurve&) = delete;

    C1DGraphicMeasure* F_getOwner() const { return m_owner; }
    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannel() const { return m_channel; }
    const std::string& F_getField() const { return m_field; }
    const std::string& F_getGroupingField() const { return m_groupingField; }
    void P_setGroupingField(const std::string& field) { m_groupingField = field; }
    int32_t F_getGroupingValue() const { return m_groupingValue; }
    void P_setGroupingValue(int32_t value) { m_groupingValue = value; }
    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }
    CGraphicPen& F_getPen() { return m_pen; }
    const CGraphicPen& F_getPen() const { return m_pen; }
    CGraphicMarker& F_getMarker() { return m_marker; }
    const CGraphicMarker& F_getMarker() const { return m_marker; }
    double F_getScaleFactor() const { return m_scaleFactor; }
    void P_setScaleFactor(double scaleFactor) { m_scaleFactor = scaleFactor; }

    // See Business_Graphics::F_getTimeOffset.
    Tools_DateTime::CDateTimeSpan F_getTimeOffset(const Business_DataModel::CDataFieldDef* field) const;

  private:
    C1DGraphicMeasure* m_owner;
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
    std::string m_field;
    std::string m_groupingField;
    int32_t m_groupingValue = -1;
    std::string m_label;
    CGraphicPen m_pen;
    CGraphicMarker m_marker;
    double m_scaleFactor = 1.0;
};

} // namespace Business_Graphics
