#pragma once

#include "business/time/processing_time.h"
#include "foundation/date_time_span.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_packet_def.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Presentation_Graphics
{
class C1DGraphicPortlet;

// The decimated data of one channel over one period: per bucket the packet that stands for it, the
// number of packets it stands for and, when extremes were collected, the packets of its minimum and
// maximum. Filled on the loader thread, then used by the GUI thread only; shared by the portlets
// that show it, each counted as a user.
class C1DGraphicDataset
{
  public:
    using T_packets = std::vector<std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>>;
    // The query's definition -> the dataset's copy.
    using T_definitionMap = std::map<const Storage_Qdf::CQdfPacketDef*, const Storage_Qdf::CQdfPacketDef*>;

    // Without a grouping field name the grouping value is 0.
    C1DGraphicDataset(std::string channelName, const Business_Processing::CProcessingTime& periodEnd,
                      const Business_Processing::CQdfDataFile* dataFile,
                      const Business_Processing::CProcessingTime& periodStart,
                      const Tools_DateTime::CDateTimeSpan& bucketDuration, const std::string* groupingField,
                      int32_t groupingValue);
    C1DGraphicDataset(const C1DGraphicDataset&) = delete;
    C1DGraphicDataset& operator=(const C1DGraphicDataset&) = delete;
    // Every portlet still counted is asked to drop the dataset first.
    ~C1DGraphicDataset();

    // Each takes the packets of the list (which is left empty) and makes them point to the
    // dataset's own copies of their definitions, so that they outlive the file they were read from.
    void P_setValuePackets(T_packets& packets, T_definitionMap& definitions);
    void P_setCounts(const std::vector<uint64_t>& counts) { m_counts = counts; }
    void P_setMinimumPackets(T_packets& packets, T_definitionMap& definitions);
    void P_setMaximumPackets(T_packets& packets, T_definitionMap& definitions);

    // Minimum and maximum lists as long as a non-empty value list.
    bool F_hasExtremum() const;

    void P_addUser(C1DGraphicPortlet* portlet) { ++m_users[portlet]; }
    void P_releaseUser(C1DGraphicPortlet* portlet);
    bool F_isUsed() const;
    int32_t F_getUseCount(const C1DGraphicPortlet* portlet) const;

    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannelName() const { return m_channelName; }
    const Business_Processing::CProcessingTime& F_getPeriodStart() const { return m_periodStart; }
    const Business_Processing::CProcessingTime& F_getPeriodEnd() const { return m_periodEnd; }
    const Tools_DateTime::CDateTimeSpan& F_getBucketDuration() const { return m_bucketDuration; }
    const std::string& F_getGroupingField() const { return m_groupingField; }
    int32_t F_getGroupingValue() const { return m_groupingValue; }
    const T_packets& F_getValuePackets() const { return m_values; }
    const std::vector<uint64_t>& F_getCounts() const { return m_counts; }
    const T_packets& F_getMinimumPackets() const { return m_minimums; }
    const T_packets& F_getMaximumPackets() const { return m_maximums; }
    std::size_t F_getDefinitionCount() const { return m_definitions.size(); }

  private:
    void P_take(T_packets& target, T_packets& packets, T_definitionMap& definitions);

    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channelName;
    Business_Processing::CProcessingTime m_periodStart;
    Business_Processing::CProcessingTime m_periodEnd;
    Tools_DateTime::CDateTimeSpan m_bucketDuration;
    std::string m_groupingField;
    int32_t m_groupingValue;
    std::map<C1DGraphicPortlet*, int32_t> m_users;
    // Before the packets, so that it outlives them.
    std::vector<std::unique_ptr<Storage_Qdf::CQdfPacketDef>> m_definitions;
    T_packets m_values;
    std::vector<uint64_t> m_counts;
    T_packets m_minimums;
    T_packets m_maximums;
};

} // namespace Presentation_Graphics
