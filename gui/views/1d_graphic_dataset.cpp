#include "gui/views/1d_graphic_dataset.h"

#include "gui/views/1d_graphic_portlet.h"

#include <cstring>

namespace Presentation_Graphics
{

C1DGraphicDataset::C1DGraphicDataset(std::string channelName,
                                     const Business_Processing::CProcessingTime& periodEnd,
                                     const Business_Processing::CQdfDataFile* dataFile,
                                     const Business_Processing::CProcessingTime& periodStart,
                                     const Tools_DateTime::CDateTimeSpan& bucketDuration,
                                     const std::string* groupingField, int32_t groupingValue)
    : m_dataFile(dataFile), m_channelName(std::move(channelName)), m_periodStart(periodStart),
      m_periodEnd(periodEnd), m_bucketDuration(bucketDuration),
      m_groupingField(groupingField ? *groupingField : std::string()),
      m_groupingValue(m_groupingField.empty() ? 0 : groupingValue)
{
}

C1DGraphicDataset::~C1DGraphicDataset()
{
    while (!m_users.empty())
    {
        const auto first = m_users.begin();
        C1DGraphicPortlet* portlet = first->first;
        if (first->second == 0 || !portlet->F_releaseDataset(this))
            m_users.erase(portlet);
    }
}

void C1DGraphicDataset::P_take(T_packets& target, T_packets& packets, T_definitionMap& definitions)
{
    target.clear();
    target.reserve(packets.size());
    for (std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>& packet : packets)
    {
        if (!packet)
        {
            target.push_back(nullptr);
            continue;
        }
        const Storage_Qdf::CQdfPacketDef* original = &packet->F_getPacketDef();
        auto found = definitions.find(original);
        if (found == definitions.end())
        {
            m_definitions.push_back(std::make_unique<Storage_Qdf::CQdfPacketDef>(*original));
            found = definitions.emplace(original, m_definitions.back().get()).first;
        }
        const Storage_Qdf::CQdfPacketDef* copy = found->second;
        // A packet left on the query's definition would outlive it: one whose copy does not have the
        // same size is dropped (the sources skip null entries).
        if (copy->F_getTotalSize() != original->F_getTotalSize())
        {
            target.push_back(nullptr);
            continue;
        }
        auto moved = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(*copy);
        if (packet->F_getSize() > 0 && moved->F_getData())
            std::memcpy(moved->F_getData(), packet->F_getData(), packet->F_getSize());
        target.push_back(std::move(moved));
    }
    packets.clear();
}

void C1DGraphicDataset::P_setValuePackets(T_packets& packets, T_definitionMap& definitions)
{
    P_take(m_values, packets, definitions);
}

void C1DGraphicDataset::P_setMinimumPackets(T_packets& packets, T_definitionMap& definitions)
{
    P_take(m_minimums, packets, definitions);
}

void C1DGraphicDataset::P_setMaximumPackets(T_packets& packets, T_definitionMap& definitions)
{
    P_take(m_maximums, packets, definitions);
}

bool C1DGraphicDataset::F_hasExtremum() const
{
    return !m_values.empty() && m_minimums.size() == m_values.size() && m_maximums.size() == m_values.size();
}

void C1DGraphicDataset::P_releaseUser(C1DGraphicPortlet* portlet)
{
    const auto found = m_users.find(portlet);
    if (found == m_users.end())
        return;
    if (--found->second <= 0)
        m_users.erase(found);
}

bool C1DGraphicDataset::F_isUsed() const
{
    for (const auto& [portlet, count] : m_users)
        if (count > 0)
            return true;
    return false;
}

int32_t C1DGraphicDataset::F_getUseCount(const C1DGraphicPortlet* portlet) const
{
    const auto found = m_users.find(const_cast<C1DGraphicPortlet*>(portlet));
    return found == m_users.end() ? 0 : found->second;
}

} // namespace Presentation_Graphics
