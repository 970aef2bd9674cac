#include "gui/views/1d_graphic_data_source.h"

#include "business/data_model/data_enum_def.h"
#include "gui/views/1d_graphic_dataset.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"

namespace Application_Base_View_InstantValues
{

bool F_readIntegerField(const Storage_Qdf::CQdfFixedSizePacket& packet, uint16_t index, uint32_t& value)
{
    const Storage_Qdf::CQdfFieldDef* field = packet.F_getPacketDef().F_getFieldDef(index);
    if (!field)
        return false;
    using Storage_Qdf::CQdfFieldDef;
    switch (field->F_getType())
    {
    case CQdfFieldDef::typeByte:
    case CQdfFieldDef::typeChar:
    {
        uint8_t byte = 0;
        if (!packet.F_getFieldByte(index, byte))
            return false;
        value = field->F_getType() == CQdfFieldDef::typeChar
                    ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)))
                    : byte;
        return true;
    }
    case CQdfFieldDef::typeWord:
    case CQdfFieldDef::typeShort:
    {
        uint16_t word = 0;
        if (!packet.F_getFieldWord(index, word))
            return false;
        value = field->F_getType() == CQdfFieldDef::typeShort
                    ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word)))
                    : word;
        return true;
    }
    case CQdfFieldDef::typeDword:
    case CQdfFieldDef::typeInt:
        return packet.F_getFieldDword(index, value);
    default:
        return false;
    }
}

} // namespace Application_Base_View_InstantValues

namespace Presentation_Graphics
{

bool F_getFieldValue(const Storage_Qdf::CQdfFixedSizePacket& packet, uint16_t index, double& value)
{
    const Storage_Qdf::CQdfFieldDef* field = packet.F_getPacketDef().F_getFieldDef(index);
    if (!field)
        return false;
    using Storage_Qdf::CQdfFieldDef;
    switch (field->F_getType())
    {
    case CQdfFieldDef::typeByte:
    case CQdfFieldDef::typeWord:
    case CQdfFieldDef::typeDword:
    {
        uint32_t raw = 0;
        if (!Application_Base_View_InstantValues::F_readIntegerField(packet, index, raw))
            return false;
        value = static_cast<double>(raw);
        return true;
    }
    case CQdfFieldDef::typeChar:
    case CQdfFieldDef::typeShort:
    case CQdfFieldDef::typeInt:
    {
        uint32_t raw = 0;
        if (!Application_Base_View_InstantValues::F_readIntegerField(packet, index, raw))
            return false;
        value = static_cast<double>(static_cast<int32_t>(raw));
        return true;
    }
    case CQdfFieldDef::typeFloat:
    {
        float single = 0.0f;
        if (!packet.F_getFieldFloat(index, single))
            return false;
        value = single;
        return true;
    }
    case CQdfFieldDef::typeDouble:
        return packet.F_getFieldDouble(index, value);
    case CQdfFieldDef::typeDate:
    {
        Tools_DateTime::CDateTime date;
        if (!packet.F_getFieldDate(index, date))
            return false;
        value = Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(date.F_getTicks())).F_getSeconds();
        return true;
    }
    default:
        return false;
    }
}

C1DGraphicDataSourceBase::C1DGraphicDataSourceBase(const Business_Processing::CProcessingTime& periodStart,
                                                   const Business_Processing::CProcessingTime& periodEnd,
                                                   const C1DGraphicDataset* dataset,
                                                   const Tools_DateTime::CDateTimeSpan& timeOffset,
                                                   const Tools_DateTime::CDateTimeSpan& dragShift,
                                                   std::string fieldName)
    : m_dataset(dataset), m_periodStart(periodStart), m_periodEnd(periodEnd),
      m_fieldName(std::move(fieldName)), m_timeOffset(timeOffset), m_dragShift(dragShift)
{
}

bool C1DGraphicDataSourceBase::F_hasExtremum() const
{
    return m_dataset && m_dataset->F_hasExtremum();
}

uint32_t C1DGraphicDataSourceBase::F_getCount() const
{
    return m_dataset ? static_cast<uint32_t>(m_dataset->F_getValuePackets().size()) : 0;
}

double C1DGraphicDataSourceBase::F_getBucketWidth() const
{
    const int64_t period =
        m_periodEnd.F_getElapsedTime().F_getTicks() - m_periodStart.F_getElapsedTime().F_getTicks();
    if (!m_dataset || period == 0)
        return 0.0;
    return static_cast<double>(m_dataset->F_getBucketDuration().F_getTicks()) * 100.0 /
           static_cast<double>(period);
}

void C1DGraphicDataSourceBase::P_setPeriod(const Business_Processing::CProcessingTime& start,
                                           const Business_Processing::CProcessingTime& end)
{
    m_periodStart = start;
    m_periodEnd = end;
}

const Storage_Qdf::CQdfFixedSizePacket* C1DGraphicDataSourceBase::F_packet(E_list list, uint32_t index,
                                                                           uint16_t& field) const
{
    if (!m_dataset || index >= F_getCount())
        return nullptr;
    const C1DGraphicDataset::T_packets& packets = list == E_values     ? m_dataset->F_getValuePackets()
                                                  : list == E_minimums ? m_dataset->F_getMinimumPackets()
                                                                       : m_dataset->F_getMaximumPackets();
    if (index >= packets.size() || !packets[index])
        return nullptr;
    const Storage_Qdf::CQdfFixedSizePacket* packet = packets[index].get();
    if (m_fieldIndex < 0)
    {
        uint16_t found = 0;
        if (!packet->F_getPacketDef().F_getFieldIndex(m_fieldName, found))
            return nullptr;
        m_fieldIndex = found;
    }
    field = static_cast<uint16_t>(m_fieldIndex);
    return packet;
}

bool C1DGraphicDataSourceBase::F_getX(const Storage_Qdf::CQdfFixedSizePacket& packet, double& x) const
{
    const Storage_Qdf::CQdfPacketDef& definition = packet.F_getPacketDef();
    uint32_t offset = 0;
    if (definition.F_getFieldCount() == 0 || !definition.F_getFieldOffset(0, offset) ||
        packet.F_getSize() < offset + 8 || !packet.F_getData())
        return false;
    const int64_t date = static_cast<int64_t>(Storage_Qdf::F_getLe64(packet.F_getData() + offset));
    const int64_t start = m_periodStart.F_getElapsedTime().F_getTicks();
    const int64_t period = m_periodEnd.F_getElapsedTime().F_getTicks() - start;
    // The view keeps periods of at least 0.1 s; an empty one places nothing rather than divide by 0.
    if (period == 0)
        return false;
    const double ticks = static_cast<double>(date) + static_cast<double>(m_timeOffset.F_getTicks()) +
                         static_cast<double>(m_dragShift.F_getTicks()) - static_cast<double>(start);
    x = ticks * 100.0 / static_cast<double>(period);
    return true;
}

C1DGraphicDataSource::C1DGraphicDataSource(const Business_Processing::CProcessingTime& periodStart,
                                           const Business_Processing::CProcessingTime& periodEnd,
                                           const C1DGraphicDataset* dataset,
                                           const Tools_DateTime::CDateTimeSpan& timeOffset,
                                           const Tools_DateTime::CDateTimeSpan& dragShift,
                                           std::string fieldName, double factor)
    : C1DGraphicDataSourceBase(periodStart, periodEnd, dataset, timeOffset, dragShift, std::move(fieldName)),
      m_factor(factor)
{
}

bool C1DGraphicDataSource::F_get(E_list list, uint32_t index, double& x, double& y) const
{
    uint16_t field = 0;
    const Storage_Qdf::CQdfFixedSizePacket* packet = F_packet(list, index, field);
    double value = 0.0;
    if (!packet || !F_getFieldValue(*packet, field, value) || !F_getX(*packet, x))
        return false;
    y = value * m_factor;
    return true;
}

C1DGraphicDataSourceEnum::C1DGraphicDataSourceEnum(const Business_Processing::CProcessingTime& periodEnd,
                                                   const Business_Processing::CProcessingTime& periodStart,
                                                   const C1DGraphicDataset* dataset,
                                                   const Business_DataModel::CDataEnumDef& definition,
                                                   const Tools_DateTime::CDateTimeSpan& timeOffset,
                                                   const Tools_DateTime::CDateTimeSpan& dragShift)
    : C1DGraphicDataSourceEnum(
          periodEnd, periodStart, dataset, definition.F_getPacketFieldName(), definition.F_getSize(),
          definition.F_getStartBit(), definition.F_getLiteralIndexes(),
          definition.F_getOtherwise() ? definition.F_getOtherwiseIndex() : -1, timeOffset, dragShift)
{
}

C1DGraphicDataSourceEnum::C1DGraphicDataSourceEnum(const Business_Processing::CProcessingTime& periodEnd,
                                                   const Business_Processing::CProcessingTime& periodStart,
                                                   const C1DGraphicDataset* dataset, std::string fieldName,
                                                   uint16_t bitCount, uint16_t startBit,
                                                   T_literalMap literals, int32_t otherwiseIndex,
                                                   const Tools_DateTime::CDateTimeSpan& timeOffset,
                                                   const Tools_DateTime::CDateTimeSpan& dragShift)
    : C1DGraphicDataSourceBase(periodStart, periodEnd, dataset, timeOffset, dragShift, std::move(fieldName)),
      m_bitCount(bitCount), m_startBit(startBit), m_literals(std::move(literals)),
      m_hasOtherwise(otherwiseIndex >= 0), m_otherwiseIndex(otherwiseIndex)
{
}

uint32_t C1DGraphicDataSourceEnum::F_extract(uint32_t raw) const
{
    // Shifts of 32 bits or more are undefined on a 32-bit value: a start bit past the field leaves
    // nothing, and a bit count of 32 or more keeps every bit.
    const uint32_t shifted = m_startBit >= 32 ? 0u : raw >> m_startBit;
    if (m_bitCount >= 32)
        return shifted;
    return shifted & ((1u << m_bitCount) - 1u);
}

int32_t C1DGraphicDataSourceEnum::F_getLiteralIndex(uint32_t raw) const
{
    const auto found = m_literals.find(F_extract(raw));
    if (found != m_literals.end())
        return found->second;
    return m_hasOtherwise ? m_otherwiseIndex : -1;
}

int32_t C1DGraphicDataSourceEnum::F_getNearestLiteralIndex(uint32_t raw, bool upward) const
{
    const uint32_t value = F_extract(raw);
    if (m_literals.empty())
        return static_cast<int32_t>(value);
    if (upward)
    {
        const auto found = m_literals.lower_bound(value);
        return found != m_literals.end() ? found->second : m_literals.rbegin()->second;
    }
    auto found = m_literals.upper_bound(value);
    if (found == m_literals.begin())
        return found->second;
    return (--found)->second;
}

bool C1DGraphicDataSourceEnum::F_getPoint(uint32_t index, double& x, double& y) const
{
    uint16_t field = 0;
    const Storage_Qdf::CQdfFixedSizePacket* packet = F_packet(E_values, index, field);
    uint32_t raw = 0;
    if (!packet || !Application_Base_View_InstantValues::F_readIntegerField(*packet, field, raw) ||
        !F_getX(*packet, x))
        return false;
    y = static_cast<double>(static_cast<uint32_t>(F_getLiteralIndex(raw)));
    return true;
}

bool C1DGraphicDataSourceEnum::F_getExtreme(E_list list, uint32_t index, double& x, double& y) const
{
    uint16_t field = 0;
    const Storage_Qdf::CQdfFixedSizePacket* packet = F_packet(list, index, field);
    uint32_t raw = 0;
    if (!packet || !Application_Base_View_InstantValues::F_readIntegerField(*packet, field, raw) ||
        !F_getX(*packet, x))
        return false;
    const int32_t literal =
        m_hasOtherwise ? F_getLiteralIndex(raw) : F_getNearestLiteralIndex(raw, list == E_minimums);
    y = static_cast<double>(static_cast<uint32_t>(literal));
    return true;
}

} // namespace Presentation_Graphics
