#pragma once

#include "business/time/processing_time.h"
#include "foundation/date_time_span.h"
#include "gui/framework/plot2d_serie.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <cstdint>
#include <map>
#include <string>

namespace Business_DataModel
{
class CDataEnumDef;
}

namespace Application_Base_View_InstantValues
{
// byte, word and dword zero-extended, char, short and int sign-extended; false for another type or
// an index not below the field count.
bool F_readIntegerField(const Storage_Qdf::CQdfFixedSizePacket& packet, uint16_t index, uint32_t& value);
} // namespace Application_Base_View_InstantValues

namespace Presentation_Graphics
{
class C1DGraphicDataset;

// A scalar field of any of the nine types as a double (a date in seconds); false when the index is
// out of range, the type is unknown or the packet is too short.
bool F_getFieldValue(const Storage_Qdf::CQdfFixedSizePacket& packet, uint16_t index, double& value);

// What both sources share: the dataset, the visible period and the placement of a packet's date on
// it, in percent of the period.
class C1DGraphicDataSourceBase : public Tools_Plot2D::CPlot2DDataSource
{
  public:
    C1DGraphicDataSourceBase(const Business_Processing::CProcessingTime& periodStart,
                             const Business_Processing::CProcessingTime& periodEnd,
                             const C1DGraphicDataset* dataset,
                             const Tools_DateTime::CDateTimeSpan& timeOffset,
                             const Tools_DateTime::CDateTimeSpan& dragShift, std::string fieldName);

    bool F_hasExtremum() const;
    // The bucket width in percent of the period; 0 for an empty period.
    double F_getBucketWidth() const;
    void P_setPeriod(const Business_Processing::CProcessingTime& start,
                     const Business_Processing::CProcessingTime& end);
    void P_setTimeOffset(const Tools_DateTime::CDateTimeSpan& offset) { m_timeOffset = offset; }
    void P_setDragShift(const Tools_DateTime::CDateTimeSpan& shift) { m_dragShift = shift; }
    const C1DGraphicDataset* F_getDataset() const { return m_dataset; }
    const std::string& F_getFieldName() const { return m_fieldName; }
    const Tools_DateTime::CDateTimeSpan& F_getTimeOffset() const { return m_timeOffset; }
    const Tools_DateTime::CDateTimeSpan& F_getDragShift() const { return m_dragShift; }

    bool F_hasEnvelope() const override { return F_hasExtremum(); }
    double F_getSpacing() const override { return F_getBucketWidth(); }
    uint32_t F_getCount() const override;

  protected:
    enum E_list
    {
        E_values,
        E_minimums,
        E_maximums
    };
    // The packet of that list at index with the field's index resolved, or none.
    const Storage_Qdf::CQdfFixedSizePacket* F_packet(E_list list, uint32_t index, uint16_t& field) const;
    // The packet's date as a percentage of the period; false for a packet too short for its date or
    // an empty period.
    bool F_getX(const Storage_Qdf::CQdfFixedSizePacket& packet, double& x) const;

  private:
    const C1DGraphicDataset* m_dataset;
    Business_Processing::CProcessingTime m_periodStart;
    Business_Processing::CProcessingTime m_periodEnd;
    std::string m_fieldName;
    mutable int32_t m_fieldIndex = -1;
    Tools_DateTime::CDateTimeSpan m_timeOffset;
    Tools_DateTime::CDateTimeSpan m_dragShift;
};

// The real value of a measure field times a factor.
class C1DGraphicDataSource : public C1DGraphicDataSourceBase
{
  public:
    C1DGraphicDataSource(const Business_Processing::CProcessingTime& periodStart,
                         const Business_Processing::CProcessingTime& periodEnd,
                         const C1DGraphicDataset* dataset, const Tools_DateTime::CDateTimeSpan& timeOffset,
                         const Tools_DateTime::CDateTimeSpan& dragShift, std::string fieldName,
                         double factor);

    bool F_getPoint(uint32_t index, double& x, double& y) const override
    {
        return F_get(E_values, index, x, y);
    }
    bool F_getLow(uint32_t index, double& x, double& y) const override
    {
        return F_getMinimumPoint(index, x, y);
    }
    bool F_getHigh(uint32_t index, double& x, double& y) const override
    {
        return F_getMaximumPoint(index, x, y);
    }
    bool F_getMinimumPoint(uint32_t index, double& x, double& y) const
    {
        return F_get(E_minimums, index, x, y);
    }
    bool F_getMaximumPoint(uint32_t index, double& x, double& y) const
    {
        return F_get(E_maximums, index, x, y);
    }
    double F_getFactor() const { return m_factor; }

  private:
    bool F_get(E_list list, uint32_t index, double& x, double& y) const;
    double m_factor;
};

// The literal index of an enumerated field, for a chronogram.
class C1DGraphicDataSourceEnum : public C1DGraphicDataSourceBase
{
  public:
    using T_literalMap = std::map<uint32_t, int32_t>;

    C1DGraphicDataSourceEnum(const Business_Processing::CProcessingTime& periodEnd,
                             const Business_Processing::CProcessingTime& periodStart,
                             const C1DGraphicDataset* dataset,
                             const Business_DataModel::CDataEnumDef& definition,
                             const Tools_DateTime::CDateTimeSpan& timeOffset,
                             const Tools_DateTime::CDateTimeSpan& dragShift);
    // The same from the parts of a definition.
    C1DGraphicDataSourceEnum(const Business_Processing::CProcessingTime& periodEnd,
                             const Business_Processing::CProcessingTime& periodStart,
                             const C1DGraphicDataset* dataset, std::string fieldName, uint16_t bitCount,
                             uint16_t startBit, T_literalMap literals, int32_t otherwiseIndex,
                             const Tools_DateTime::CDateTimeSpan& timeOffset,
                             const Tools_DateTime::CDateTimeSpan& dragShift);

    bool F_getPoint(uint32_t index, double& x, double& y) const override;
    bool F_getLow(uint32_t index, double& x, double& y) const override
    {
        return F_getMinimumPoint(index, x, y);
    }
    bool F_getHigh(uint32_t index, double& x, double& y) const override
    {
        return F_getMaximumPoint(index, x, y);
    }
    bool F_getMinimumPoint(uint32_t index, double& x, double& y) const
    {
        return F_getExtreme(E_minimums, index, x, y);
    }
    bool F_getMaximumPoint(uint32_t index, double& x, double& y) const
    {
        return F_getExtreme(E_maximums, index, x, y);
    }

    // The bits of the enumerated value inside the raw field value.
    uint32_t F_extract(uint32_t raw) const;
    // The literal of the extracted value, else the otherwise literal, else -1.
    int32_t F_getLiteralIndex(uint32_t raw) const;
    // The literal nearest to the extracted value, upward (smallest value not below) or downward.
    int32_t F_getNearestLiteralIndex(uint32_t raw, bool upward) const;

  private:
    bool F_getExtreme(E_list list, uint32_t index, double& x, double& y) const;

    uint16_t m_bitCount;
    uint16_t m_startBit;
    T_literalMap m_literals;
    bool m_hasOtherwise;
    int32_t m_otherwiseIndex;
};

} // namespace Presentation_Graphics
