#pragma once

#include "business/time/processing_time.h"
#include "gui/framework/queries/data_query.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_packet_def.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Application_Base_View_InstantValues
{
class CViewInstantValuesDataQuery;

// The packet of one channel found for one time, on its own copy of the packet definition, so that
// it outlives the file it was read from.
class CViewInstantValuesData
{
  public:
    // The definition is copied; the packet's bytes are copied onto the copy.
    explicit CViewInstantValuesData(const Storage_Qdf::CQdfFixedSizePacket& packet);
    CViewInstantValuesData(const CViewInstantValuesData&) = delete;
    CViewInstantValuesData& operator=(const CViewInstantValuesData&) = delete;

    const Storage_Qdf::CQdfFixedSizePacket& F_getPacket() const { return *m_packet; }
    const Storage_Qdf::CQdfPacketDef& F_getPacketDef() const { return *m_definition; }
    // The packet's date (the 8 bytes of field 0) as file ticks; false when it has none.
    bool F_getDateTicks(int64_t& ticks) const;

  private:
    // Before the packet: the packet points to it and goes first.
    std::unique_ptr<Storage_Qdf::CQdfPacketDef> m_definition;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> m_packet;
};

// Who takes a query's report on the GUI thread (the instant-values view).
class IViewInstantValuesQueryClient
{
  public:
    virtual ~IViewInstantValuesQueryClient() = default;
    virtual void P_onQueryLoaded(CViewInstantValuesDataQuery* query) = 0;
    virtual void P_onQueryCanceled(CViewInstantValuesDataQuery* query) = 0;
};

// Finds, on a loader thread, the packet of one channel whose date is nearest to a processing time:
// the two ends of the channel, the document's time index to narrow the bounds, then a bisection on
// packet indexes, so a channel of n packets costs O(log n) reads. A time outside the channel is a
// success without a packet.
class CViewInstantValuesDataQuery : public Application_Base::CDataQuery
{
  public:
    // The time is converted to the file's own time here, on the GUI thread: the data file's offsets
    // belong to that thread and may change while the load runs.
    CViewInstantValuesDataQuery(Application::CQdfFileCache& cache, IViewInstantValuesQueryClient* client,
                                const Business_Processing::CQdfDataFile& dataFile,
                                const std::string& channelName,
                                const Business_Processing::CProcessingTime& time);
    ~CViewInstantValuesDataQuery() override;

    bool F_load(bool& canceled) override;
    void P_onProcessed(bool success) override;
    void P_onCanceled() override;
    std::string F_getClassName() const override { return "CViewInstantValuesDataQuery"; }
    void P_describe(Application::S_asyncQueryRow& row) const override;

    const Business_Processing::CProcessingTime& F_getTime() const { return m_time; }
    // The load's answer, for the client: false for a missing file, channel or packet and for a
    // read failure.
    bool F_isSuccess() const { return m_success; }
    const CViewInstantValuesData* F_getResult() const { return m_result.get(); }
    std::unique_ptr<CViewInstantValuesData> F_takeResult() { return std::move(m_result); }
    void P_setClient(IViewInstantValuesQueryClient* client) { m_client = client; }
    // Packets read by the last load (ends and bisection), for the checks of its cost.
    uint32_t F_getReadCount() const { return m_readCount; }

  private:
    struct S_bound
    {
        uint32_t key = 0;
        int64_t ticks = 0;
    };
    bool F_search(Storage_Qdf::CQdfChannel& channel, bool& canceled);
    bool F_readAt(Storage_Qdf::CQdfChannel& channel, Storage_Qdf::CQdfFixedSizePacket& buffer,
                  S_bound& bound);
    // Puts the channel on its first or last packet, through the document's cache of positions.
    bool F_seekEnd(Storage_Qdf::CQdfChannel& channel, bool first);
    bool F_answerWith(Storage_Qdf::CQdfChannel& channel, Storage_Qdf::CQdfFixedSizePacket& buffer,
                      uint32_t key);

    IViewInstantValuesQueryClient* m_client;
    Business_Processing::CProcessingTime m_time;
    std::string m_path;
    bool m_fileTimeValid = false;
    int64_t m_fileTicks = 0;
    bool m_success = false;
    uint32_t m_readCount = 0;
    std::unique_ptr<CViewInstantValuesData> m_result;
};

} // namespace Application_Base_View_InstantValues
