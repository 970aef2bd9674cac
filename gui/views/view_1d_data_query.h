#pragma once

#include "business/time/processing_time.h"
#include "foundation/date_time_span.h"
#include "gui/framework/queries/data_query.h"
#include "gui/views/1d_graphic_dataset.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Storage_Qdf
{
class CQdfFile;
class CQdfChannel;
} // namespace Storage_Qdf

namespace Application_Base_View_1D
{
class CView1DDataQuery;

// Who takes a query's result on the GUI thread (the time-plot view).
class IView1DDataQueryClient
{
  public:
    virtual ~IView1DDataQueryClient() = default;
    virtual void P_onQueryLoaded(CView1DDataQuery* query, bool success) = 0;
    virtual void P_onQueryCanceled(CView1DDataQuery* query) = 0;
};

// Loads one channel over a period of processing time and reduces it to one packet per time bucket
// (with the bucket's minimum and maximum when asked), for all packets and for each of the first 30
// values of the channel's layer field. Runs once on a loader thread.
class CView1DDataQuery : public Application_Base::CDataQuery
{
  public:
    static constexpr std::size_t c_maximumLayerCount = 30;

    // One data stream: all packets, or the packets of one layer value.
    struct _S_bucketAccumulator
    {
        uint64_t totalCount = 0;
        uint64_t bucketCount = 0;
        int64_t bucketIndex = 0;
        int64_t bucketCentre = 0;
        std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> nearest;
        // For each real field, how far from the centre the packet lies whose value the nearest
        // packet holds (INT64_MAX while the bucket has given none).
        std::vector<int64_t> realDistances;
        std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> minimum;
        std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> maximum;
        Presentation_Graphics::C1DGraphicDataset::T_packets nearestList;
        std::vector<uint64_t> countList;
        Presentation_Graphics::C1DGraphicDataset::T_packets minimumList;
        Presentation_Graphics::C1DGraphicDataset::T_packets maximumList;
    };

    CView1DDataQuery(Application::CQdfFileCache& cache, IView1DDataQueryClient* client,
                     const Business_Processing::CQdfDataFile& dataFile, const std::string& channelName,
                     const std::string& layerFieldName, const Business_Processing::CProcessingTime& start,
                     const Business_Processing::CProcessingTime& end,
                     const Tools_DateTime::CDateTimeSpan& bucketWidth, bool extrema);
    ~CView1DDataQuery() override;

    bool F_load(bool& canceled) override;
    void P_onProcessed(bool success) override;
    void P_onCanceled() override;
    std::string F_getClassName() const override { return "CView1DDataQuery"; }
    void P_describe(Application::S_asyncQueryRow& row) const override;

    // The results, for the view to take.
    std::unique_ptr<Presentation_Graphics::C1DGraphicDataset>& F_getDataset() { return m_dataset; }
    std::vector<std::unique_ptr<Presentation_Graphics::C1DGraphicDataset>>& F_getLayerDatasets()
    {
        return m_layerDatasets;
    }
    // A read error stopped the load early: the results hold only what was read before it.
    bool F_isPartial() const { return m_partial; }

    const std::string& F_getLayerFieldName() const { return m_layerFieldName; }
    const Business_Processing::CProcessingTime& F_getStart() const { return m_start; }
    const Business_Processing::CProcessingTime& F_getEnd() const { return m_end; }
    const Tools_DateTime::CDateTimeSpan& F_getBucketWidth() const { return m_bucketWidth; }
    void P_setClient(IView1DDataQueryClient* client) { m_client = client; }

    // Folds a packet into the bucket's minimum and maximum packets, field by field (field 0, the
    // date, excepted). A real value that is not given (not finite) is left out: the extremes of a
    // bucket are those of its values given, and not given only when none is.
    static void P_updateExtrema(Storage_Qdf::CQdfFixedSizePacket& minimum,
                                Storage_Qdf::CQdfFixedSizePacket& maximum,
                                const Storage_Qdf::CQdfFixedSizePacket& packet);
    // floor((t - origin) / width) with a true floor for negative offsets.
    static int64_t F_bucketIndex(int64_t t, int64_t origin, int64_t width);

  private:
    enum E_read
    {
        E_readDone,
        E_readCanceled
    };
    E_read F_readChannel(Storage_Qdf::CQdfChannel& channel);
    void P_accumulate(_S_bucketAccumulator*& accumulator, std::unique_ptr<_S_bucketAccumulator>& storage,
                      const Storage_Qdf::CQdfFixedSizePacket& packet, int64_t t, int64_t k);
    void P_open(_S_bucketAccumulator& accumulator, const Storage_Qdf::CQdfFixedSizePacket& packet,
                int64_t k) const;
    static void P_flush(_S_bucketAccumulator& accumulator);
    // Folds a packet of the open bucket into its nearest packet: each real field holds the value of
    // the packet nearest the centre that gives one.
    void P_foldNearest(_S_bucketAccumulator& accumulator, const Storage_Qdf::CQdfFixedSizePacket& packet,
                       int64_t t) const;
    std::unique_ptr<Presentation_Graphics::C1DGraphicDataset>
    F_build(_S_bucketAccumulator& accumulator, const std::string* layerField, uint32_t layerValue) const;

    IView1DDataQueryClient* m_client;
    std::string m_layerFieldName;
    Business_Processing::CProcessingTime m_start;
    Business_Processing::CProcessingTime m_end;
    Tools_DateTime::CDateTimeSpan m_bucketWidth;
    bool m_extrema;
    std::unique_ptr<Storage_Qdf::CQdfFile> m_file;
    // The float and double fields of the channel, whose values may be not given.
    std::vector<uint16_t> m_realFields;
    // Which real fields the packet being folded gives (scratch of P_foldNearest).
    mutable std::vector<bool> m_given;
    std::unique_ptr<_S_bucketAccumulator> m_all;
    std::map<uint32_t, std::unique_ptr<_S_bucketAccumulator>> m_layers;
    std::unique_ptr<Presentation_Graphics::C1DGraphicDataset> m_dataset;
    std::vector<std::unique_ptr<Presentation_Graphics::C1DGraphicDataset>> m_layerDatasets;
    bool m_partial = false;
    // The period in the file's own time, converted on the GUI thread at construction: the data
    // file's offsets belong to that thread and may change while the load runs.
    bool m_fileTimesValid = false;
    int64_t m_fileStartTicks = 0;
    int64_t m_fileEndTicks = 0;
    // Reading state: bucket width and window in file ticks.
    int64_t m_width = 0;
    int64_t m_windowStart = 0;
    int64_t m_windowEnd = 0;
    int64_t m_fileStart = 0;
};

} // namespace Application_Base_View_1D
