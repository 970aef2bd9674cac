#pragma once

#include "business/project/spatial_reference.h"
#include "business/time/processing_time.h"
#include "gui/framework/queries/data_query.h"
#include "gui/views/plan_line_decimator.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class OGRCoordinateTransformation;

namespace Business_Plan
{
class CPlanLayerQdfTrack;
}
namespace Storage_Qdf
{
class CQdfChannel;
class CQdfFile;
class CQdfPacketDef;
} // namespace Storage_Qdf

namespace Application_Base_View_Plan
{

// One chunk of a loaded track, in time order: absolute projected coordinates (the view makes them
// relative to its origin), the processing time of each point, the line breaks, and the geodesic
// distance travelled along the raw track from the first sample the query read (so that it does not
// depend on the thinning, the clipping, nor the chunk the point falls in).
struct _S_trackChunk
{
    static constexpr uint16_t c_capacity = 8192;

    void P_append(double px, double py, int64_t t, uint8_t lineStart, double travelled);

    uint16_t count = 0;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<int64_t> time;
    // 1: no line from the previous point of the chunk to this one.
    std::vector<uint8_t> segmentStart;
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    std::vector<double> distance;
};

// The UTM reference a plan view chooses from its data, shared with its queries (which define it on
// the loader thread): every access holds the lock.
struct S_automaticUtm
{
    std::mutex lock;
    Business_Positioning::CSpatialReference reference{"", Business_Positioning::E_proj4, ""};
};

class CBaseViewPlanDataQuery;

// Who takes a plan query's result on the GUI thread.
class IPlanDataQueryClient
{
  public:
    virtual ~IPlanDataQueryClient() = default;
    virtual void P_onQueryLoaded(CBaseViewPlanDataQuery* query) = 0;
    virtual void P_onQueryCanceled(CBaseViewPlanDataQuery* query) = 0;
};

// What a plan view asks of one load, fixed on the GUI thread.
struct S_planQueryRequest
{
    const Business_Plan::CPlanLayerQdfTrack* layer = nullptr;
    Business_Processing::CProcessingTime start{Business_Processing::CProcessingTime::E_undefined};
    Business_Processing::CProcessingTime end{Business_Processing::CProcessingTime::E_undefined};
    // Metres per pixel: the thinning tolerance.
    double resolution = 100.0;
    bool clipSet = false;
    double clipXmin = 0.0;
    double clipYmin = 0.0;
    double clipXmax = 0.0;
    double clipYmax = 0.0;
    bool automaticUtm = false;
    std::shared_ptr<S_automaticUtm> utm;
    // A copy of the project's reference; none when the project has none.
    std::optional<Business_Positioning::CSpatialReference> projectReference;
};

// Loads the track of one QDF-track layer on the loader thread: reads its latitude and longitude
// over the period, converts them to the projection, keeps what the visible window needs, thins
// tracks longer than one batch to the resolution, and hands the result over in chunks.
class CBaseViewPlanDataQuery : public Application_Base::CDataQuery
{
  public:
    static constexpr std::size_t c_batchCapacity = 0x4000;

    CBaseViewPlanDataQuery(Application::CQdfFileCache& cache, IPlanDataQueryClient* client,
                           const Business_Processing::CQdfDataFile& dataFile, S_planQueryRequest request);
    ~CBaseViewPlanDataQuery() override;

    bool F_load(bool& canceled) override;
    void P_onProcessed(bool success) override;
    void P_onCanceled() override;
    std::string F_getClassName() const override { return "CBaseViewPlanDataQuery"; }
    void P_describe(Application::S_asyncQueryRow& row) const override;

    void P_setClient(IPlanDataQueryClient* client) { m_client = client; }
    const Business_Plan::CPlanLayerQdfTrack* F_getLayer() const { return m_request.layer; }
    // The oldest chunk handed over and not yet taken; none when there is none. Any thread.
    std::unique_ptr<_S_trackChunk> F_popChunk();
    // The extent of every converted point; false when none was converted. After the load.
    bool F_getExtent(double& xmin, double& ymin, double& xmax, double& ymax) const;
    bool F_isDecimated() const { return m_decimating; }
    bool F_isClipSet() const { return m_request.clipSet; }

    // The geodesic distance in metres between two positions in degrees on the WGS84 ellipsoid.
    // Steps under about a kilometre take the ellipsoid's local radii (within a hundred-millionth
    // of the step); longer ones the full inverse problem.
    static double F_geodesicStep(double latitude0, double longitude0, double latitude1, double longitude1);
    // The UTM zone of a longitude in degrees, 1 to 60; 0 when it has none.
    static int F_utmZone(double longitude);
    // Whether the segment from P to Q meets the rectangle.
    static bool F_segmentMeetsRect(double px, double py, double qx, double qy, double xmin, double ymin,
                                   double xmax, double ymax);

  private:
    // The data file may leave the project while the load runs: the loader uses these copies.
    bool F_readFirst(Storage_Qdf::CQdfChannel& channel);
    bool F_readLast(Storage_Qdf::CQdfChannel& channel);
    bool F_readTrack(Storage_Qdf::CQdfChannel& channel, bool& canceled);
    struct _S_trackReader;
    // The date, latitude and longitude fields of the packets; false when the layer's fields are not
    // single doubles of a fixed-size packet.
    bool F_findTrackFields(const Storage_Qdf::CQdfPacketDef& definition, _S_trackReader& reader) const;
    // Moves the cursor to the last packet at or before the start (bisection helped by the cache).
    bool F_seekTrackStart(_S_trackReader& reader, int64_t start, uint32_t firstIndex, uint32_t lastIndex,
                          uint64_t& nextIndex, bool& canceled);
    // Every sample from the cursor up to the first packet at or past the end.
    bool F_readTrackSamples(_S_trackReader& reader, int64_t end, uint32_t lastIndex, uint64_t nextIndex,
                            bool& canceled);
    // The last batch converted, the thinning ended and the last chunk handed over.
    void P_finishTrack();
    bool F_makeTransformation();
    void P_addSample(int64_t time, double latitude, double longitude);
    void P_processBatch();
    void P_emitPoint(double x, double y, int64_t time, double travelled);
    void P_appendToChunk(double x, double y, int64_t time, uint8_t lineStart, double travelled);
    void P_handOver(std::unique_ptr<_S_trackChunk> chunk);

    IPlanDataQueryClient* m_client;
    S_planQueryRequest m_request;
    std::string m_path;
    std::string m_latitudeField;
    std::string m_longitudeField;
    // The period in file ticks and the processing-time offset, converted at construction.
    bool m_periodValid = false;
    bool m_startDefined = false;
    bool m_endDefined = false;
    int64_t m_fileStart = 0;
    int64_t m_fileEnd = 0;
    bool m_offsetValid = false;
    int64_t m_offset = 0;

    OGRCoordinateTransformation* m_transformation = nullptr;

    // The batch of raw samples waiting for conversion.
    std::vector<double> m_latitudes;
    std::vector<double> m_longitudes;
    std::vector<int64_t> m_times;
    std::vector<int> m_success;
    std::vector<double> m_travelled;
    std::size_t m_count = 0;
    bool m_decimating = false;
    // The geodesic distance along the raw samples.
    bool m_hasRawPrevious = false;
    double m_rawLatitude = 0.0;
    double m_rawLongitude = 0.0;
    double m_rawTravelled = 0.0;

    std::size_t m_converted = 0;
    double m_xmin = 0.0;
    double m_ymin = 0.0;
    double m_xmax = 0.0;
    double m_ymax = 0.0;

    // The emission state.
    bool m_hasPrevious = false;
    bool m_previousEmitted = false;
    bool m_previousOutside = false;
    double m_previousX = 0.0;
    double m_previousY = 0.0;
    int64_t m_previousTime = 0;
    double m_previousTravelled = 0.0;

    std::unique_ptr<_S_trackChunk> m_chunk;
    bool m_handedOver = false;
    mutable std::mutex m_resultLock;
    std::deque<std::unique_ptr<_S_trackChunk>> m_results;

    // z carries the travelled distance of each point through the thinning.
    Algorithm_Positioning::CLine2dDecimator<double, int64_t> m_decimator;
};

} // namespace Application_Base_View_Plan
