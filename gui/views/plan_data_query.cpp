/*
 * Loads the position track of one channel and passes it on in chunks. The constructor converts the
 * requested period to file time; F_load then opens the file, finds the fields and the first packet
 * needed, and reads on to the period's end. Samples collect in a batch, are transformed to map
 * coordinates, thinned by the decimator once the track outgrows one batch, clipped, and appended
 * to a chunk. Full chunks go into a queue guarded by m_resultLock, from which F_popChunk takes
 * them, so parts of a track can be fetched while the rest is still being read.
 */
#include "gui/views/plan_data_query.h"

#include "business/project/qdf_data_file.h"
#include "business/views/plan_layer_qdf_track.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"

#include <GeographicLib/Geodesic.hpp>
#include <ogr_spatialref.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace Application_Base_View_Plan
{

namespace
{
constexpr const char* c_wgs84 = "+proj=longlat +ellps=WGS84 +datum=WGS84 +no_defs";

double F_readDouble(const uint8_t* bytes)
{
    // The bytes are assembled in little-endian order and copied as bits, because a double at an
    // arbitrary packet offset may be unaligned and must not be read through a cast pointer.
    const uint64_t bits = Storage_Qdf::F_getLe64(bytes);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The transformation between two references, longitude first (the GIS order) on both sides.
OGRCoordinateTransformation* F_createTransformation(const Business_Positioning::CSpatialReference& from,
                                                    const Business_Positioning::CSpatialReference& to)
{
    OGRSpatialReference source;
    OGRSpatialReference target;
    if (!from.F_exportToOgr(source) || !to.F_exportToOgr(target))
        return nullptr;
    // Without this strategy a geographic reference may expect latitude first, and the batch, which
    // passes longitudes as x, would be transformed with its axes swapped.
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // The caller owns the result and must release it with DestroyCT; it is null when no
    // transformation can be made.
    return OGRCreateCoordinateTransformation(&source, &target);
}

// Only the latitude has a range check; a longitude need only be finite, so values such as 190 are
// accepted.
bool F_isGeographic(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0;
}
} // namespace

// The first point sets the bounds, so the initial values of xmin to ymax never count. The five
// arrays grow together and share one index per point. A lineStart of 1 means that no line leads to
// this point from the one before it.
void _S_trackChunk::P_append(double px, double py, int64_t t, uint8_t lineStart, double travelled)
{
    if (count == 0)
    {
        xmin = xmax = px;
        ymin = ymax = py;
    }
    else
    {
        xmin = std::fmin(xmin, px);
        xmax = std::fmax(xmax, px);
        ymin = std::fmin(ymin, py);
        ymax = std::fmax(ymax, py);
    }
    x.push_back(px);
    y.push_back(py);
    time.push_back(t);
    segmentStart.push_back(lineStart);
    distance.push_back(travelled);
    ++count;
}

// The base class takes the channel name from the request before the request is moved into
// m_request. Errors found here are only noted in m_periodValid and m_offsetValid; F_load then
// fails without opening the file.
CBaseViewPlanDataQuery::CBaseViewPlanDataQuery(Application::CQdfFileCache& cache,
                                               IPlanDataQueryClient* client,
                                               const Business_Processing::CQdfDataFile& dataFile,
                                               S_planQueryRequest request)
    : CDataQuery(cache, dataFile, request.layer ? request.layer->F_getChannel() : std::string()),
      m_client(client), m_request(std::move(request)), m_path(dataFile.F_getPath())
{
    if (m_request.layer)
    {
        m_latitudeField = m_request.layer->F_getLatitudeField();
        m_longitudeField = m_request.layer->F_getLongitudeField();
    }
    const Business_Processing::CProcessingTime& start = m_request.start;
    const Business_Processing::CProcessingTime& end = m_request.end;
    m_startDefined = !start.F_isUndefined();
    m_endDefined = !end.F_isUndefined();
    // An undefined bound leaves that side of the period open. When both are defined the start must
    // lie strictly before the end, so an empty period is refused.
    m_periodValid = (!m_startDefined || start.F_isValid()) && (!m_endDefined || end.F_isValid()) &&
                    (!m_startDefined || !m_endDefined || start < end);
    // The data file's offsets belong to the GUI thread: the loader uses these conversions only.
    const std::string& channel = F_getChannelName();
    Business_Processing::CProcessingTime converted;
    if (m_periodValid && m_startDefined)
    {
        m_periodValid = dataFile.F_toFileTime(start, &channel, converted);
        m_fileStart = converted.F_getElapsedTime().F_getTicks();
    }
    if (m_periodValid && m_endDefined)
    {
        m_periodValid = dataFile.F_toFileTime(end, &channel, converted);
        m_fileEnd = converted.F_getElapsedTime().F_getTicks();
    }
    // File time zero expressed as processing time is the amount to add to each packet's date. If
    // zero converts to 500 ticks, a packet dated 1200 is emitted with time 1700.
    Business_Processing::CProcessingTime zero{Tools_DateTime::CDateTimeSpan(0)};
    m_offsetValid = dataFile.F_toProcessingTime(zero, &channel, converted) && converted.F_isValid();
    m_offset = converted.F_getElapsedTime().F_getTicks();
    m_decimator.m_tolerance = m_request.resolution;
    m_decimator.m_tolerance2 = m_request.resolution * m_request.resolution;
}

CBaseViewPlanDataQuery::~CBaseViewPlanDataQuery()
{
    OGRCoordinateTransformation::DestroyCT(m_transformation);
}

void CBaseViewPlanDataQuery::P_describe(Application::S_asyncQueryRow& row) const
{
    row.file = m_path;
    row.channel = F_getChannelName();
}

// Chunks come out in the order they were handed over. Null means that none is waiting now, not
// that loading has ended.
std::unique_ptr<_S_trackChunk> CBaseViewPlanDataQuery::F_popChunk()
{
    std::lock_guard<std::mutex> guard(m_resultLock);
    if (m_results.empty())
        return nullptr;
    std::unique_ptr<_S_trackChunk> chunk = std::move(m_results.front());
    m_results.pop_front();
    return chunk;
}

// Covers the converted points before decimation and clipping, so it can be larger than the bounds
// of the chunks. The arguments stay untouched when nothing was converted.
bool CBaseViewPlanDataQuery::F_getExtent(double& xmin, double& ymin, double& xmax, double& ymax) const
{
    if (m_converted == 0)
        return false;
    xmin = m_xmin;
    ymin = m_ymin;
    xmax = m_xmax;
    ymax = m_ymax;
    return true;
}

// Returns metres between two positions in degrees. Close points use the ellipsoid's radii of
// curvature at the middle latitude, which avoids the costlier geodesic for densely sampled tracks:
// 0.001 degrees of latitude at the equator gives about 110.57 m. Larger steps, and those near the
// poles where the approximation degrades, take the exact inverse solution. So does a step across
// the 180 degree meridian, because its plain longitude difference is near 360.
double CBaseViewPlanDataQuery::F_geodesicStep(double latitude0, double longitude0, double latitude1,
                                              double longitude1)
{
    const double dLatitude = latitude1 - latitude0;
    const double dLongitude = longitude1 - longitude0;
    const double middle = (latitude0 + latitude1) / 2.0;
    if (std::fabs(dLatitude) < 0.01 && std::fabs(dLongitude) < 0.01 && std::fabs(middle) < 89.0)
    {
        constexpr double a = 6378137.0;
        constexpr double f = 1.0 / 298.257223563;
        constexpr double e2 = f * (2.0 - f);
        constexpr double radian = std::numbers::pi / 180.0;
        const double sine = std::sin(middle * radian);
        const double w2 = 1.0 - e2 * sine * sine;
        const double w = std::sqrt(w2);
        const double meridian = a * (1.0 - e2) / (w2 * w);
        const double normal = a / w;
        return std::hypot(meridian * dLatitude * radian,
                          normal * std::cos(middle * radian) * dLongitude * radian);
    }
    double distance = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(latitude0, longitude0, latitude1, longitude1, distance);
    return distance;
}

// Zones are 6 degrees wide and start at -180: longitude 10 gives band 31 and zone 32, and 180
// wraps round to zone 1. Zero means no zone, as for a non-finite longitude or for -190, whose band
// of -2 yields -1.
int CBaseViewPlanDataQuery::F_utmZone(double longitude)
{
    if (!std::isfinite(longitude))
        return 0;
    const double band = std::floor((longitude + 180.0) / 6.0);
    // The limit keeps the conversion to int in range, since converting a larger double would be
    // undefined.
    if (std::fabs(band) > 1e9)
        return 0;
    const int zone = static_cast<int>(band) % 60 + 1;
    return zone >= 1 && zone <= 60 ? zone : 0;
}

// Tests go from cheap to costly, and each relies on the earlier ones having failed. Edges count as
// inside. For a rectangle from 0 to 10 on both axes, the segment (-2, 5) to (5, 12) has slope 1
// and b 7, meets the top edge at x 3 and is accepted; (-6, 5) to (5, 16) has b 11, misses all four
// edges and is refused.
bool CBaseViewPlanDataQuery::F_segmentMeetsRect(double px, double py, double qx, double qy, double xmin,
                                                double ymin, double xmax, double ymax)
{
    if ((px < xmin && qx < xmin) || (px > xmax && qx > xmax) || (py < ymin && qy < ymin) ||
        (py > ymax && qy > ymax))
        return false;
    const auto inside = [&](double x, double y) { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; };
    if (inside(px, py) || inside(qx, qy))
        return true;
    // Both points on opposite sides of the rectangle, in one band of it.
    if ((py >= ymin && py <= ymax && qy >= ymin && qy <= ymax) ||
        (px >= xmin && px <= xmax && qx >= xmin && qx <= xmax))
        return true;
    // Here px != qx: two points with one x would lie in the vertical band or on one side of it.
    const double m = (py - qy) / (px - qx);
    const double b = qy - m * qx;
    // A horizontal line has no single crossing with the top or bottom edge, and dividing by its
    // slope would fail; the left and right edges decide then.
    if (m != 0.0)
    {
        const double top = (ymax - b) / m;
        const double bottom = (ymin - b) / m;
        if ((top >= xmin && top <= xmax) || (bottom >= xmin && bottom <= xmax))
            return true;
    }
    const double left = b + m * xmin;
    const double right = b + m * xmax;
    return (left >= ymin && left <= ymax) || (right >= ymin && right <= ymax);
}

bool CBaseViewPlanDataQuery::F_makeTransformation()
{
    const std::optional<Business_Positioning::CSpatialReference>& project = m_request.projectReference;
    if (!project || !project->F_isValid() || !project->F_isProjected())
        return true;
    const Business_Positioning::CSpatialReference wgs84("WGS84", Business_Positioning::E_proj4, c_wgs84);
    m_transformation = F_createTransformation(wgs84, *project);
    return m_transformation != nullptr;
}

// Runs the whole load and returns true only for a track read to its end. A break request sets
// canceled, whereas other failures leave it false. Chunks handed over before a failure or
// cancellation remain in the queue.
bool CBaseViewPlanDataQuery::F_load(bool& canceled)
{
    canceled = false;
    if (!m_periodValid || !m_offsetValid || !m_request.layer)
        return false;
    auto file = std::make_unique<Storage_Qdf::CQdfFile>(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    bool result = false;
    if (file->F_open(m_path, 0) && file->F_readHeader())
    {
        Storage_Qdf::CQdfChannel* channel = file->F_getChannelByName(F_getChannelName());
        if (channel && F_makeTransformation())
            result = F_readTrack(*channel, canceled);
    }
    file->F_close();
    file.reset();
    // The transformation lives for one load only. The pointer must be cleared after this, or the
    // destructor would release it a second time.
    OGRCoordinateTransformation::DestroyCT(m_transformation);
    m_transformation = nullptr;
    return result && !canceled;
}

// Leaves the channel at its first packet, ready for F_readPacket. A cached position is given to
// the channel beforehand; otherwise the one found is stored for later queries.
bool CBaseViewPlanDataQuery::F_readFirst(Storage_Qdf::CQdfChannel& channel)
{
    Storage_Qdf::CQdfFilePosition cached;
    const bool known = m_cache.F_getFirstPacketPosition(m_path, F_getChannelName(), cached);
    if (known)
        channel.P_setFirstPacketPosition(cached.F_get());
    const bool found = channel.F_readFirstPacket();
    if (found && !known)
        m_cache.P_setFirstPacketPosition(m_path, F_getChannelName(),
                                         Storage_Qdf::CQdfFilePosition(channel.F_getPosition()));
    return found;
}

// Unlike the first packet's position, the cached one is not given to the channel. The last packet
// is looked up each time and the cache corrected when the position differs.
bool CBaseViewPlanDataQuery::F_readLast(Storage_Qdf::CQdfChannel& channel)
{
    Storage_Qdf::CQdfFilePosition cached;
    const bool known = m_cache.F_getLastPacketPosition(m_path, F_getChannelName(), cached);
    const bool found = channel.F_readLastPacket();
    if (found && (!known || cached.F_get() != channel.F_getPosition()))
        m_cache.P_setLastPacketPosition(m_path, F_getChannelName(),
                                        Storage_Qdf::CQdfFilePosition(channel.F_getPosition()));
    return found;
}

// A channel's packets as the track reads them one at a time: where the date and the position stand
// in a packet, and the packet last read.
struct CBaseViewPlanDataQuery::_S_trackReader
{
    explicit _S_trackReader(Storage_Qdf::CQdfChannel& readChannel) : channel(readChannel) {}

    // The packet at the cursor and its date; false when none is read whole.
    bool F_readPacket(int64_t& date)
    {
        uint32_t read = 0;
        // A packet of another length is refused, because the field offsets hold only for the fixed
        // size. The head is filled as well, and its index is what the callers use.
        if (!channel.F_readNextPacket(buffer.data(), size, read, &head) || read != size)
            return false;
        date = static_cast<int64_t>(Storage_Qdf::F_getLe64(buffer.data() + dateOffset));
        return true;
    }

    Storage_Qdf::CQdfChannel& channel;
    uint32_t size = 0;
    uint32_t dateOffset = 0;
    uint32_t latitudeOffset = 0;
    uint32_t longitudeOffset = 0;
    std::vector<uint8_t> buffer;
    Storage_Qdf::_S_qdfPacketHead head;
};

// Reads the first and last packets to learn the channel's dates and index range, chooses where to
// begin, then streams the samples. An open side of the period takes the channel's own date.
bool CBaseViewPlanDataQuery::F_readTrack(Storage_Qdf::CQdfChannel& channel, bool& canceled)
{
    _S_trackReader reader(channel);
    if (!F_findTrackFields(channel.F_getPacketDef(), reader))
        return false;

    int64_t firstDate = 0;
    int64_t lastDate = 0;
    if (!F_readFirst(channel) || !reader.F_readPacket(firstDate))
        return false;
    const uint32_t firstIndex = reader.head.index;
    if (!F_readLast(channel) || !reader.F_readPacket(lastDate))
        return false;
    const uint32_t lastIndex = reader.head.index;
    const int64_t start = m_startDefined ? m_fileStart : firstDate;
    const int64_t end = m_endDefined ? m_fileEnd : lastDate;
    // Touching is not enough to overlap: with packets dated 100 to 900, a period from 900 to 1000
    // loads nothing. With both sides open, a channel whose first and last dates are equal is
    // refused too.
    if (start >= lastDate || end <= firstDate)
        return false;

    uint64_t nextIndex = firstIndex;
    if (start <= firstDate)
    {
        // Reading the last packet moved the channel to its end, so it has to be placed at the
        // first packet again.
        if (!F_readFirst(channel))
            return false;
    }
    else if (!F_seekTrackStart(reader, start, firstIndex, lastIndex, nextIndex, canceled))
        return false;
    if (!F_readTrackSamples(reader, end, lastIndex, nextIndex, canceled))
        return false;
    P_finishTrack();
    return true;
}

// Accepts a packet layout only if latitude and longitude are single doubles, the packet size is
// fixed, and the date (field 0) and both coordinates lie wholly inside the packet. The sample loop
// reads at these offsets without further checks, so it depends on this test.
bool CBaseViewPlanDataQuery::F_findTrackFields(const Storage_Qdf::CQdfPacketDef& definition,
                                               _S_trackReader& reader) const
{
    uint16_t latitudeIndex = 0;
    uint16_t longitudeIndex = 0;
    if (!definition.F_getFieldIndex(m_latitudeField, latitudeIndex) ||
        !definition.F_getFieldIndex(m_longitudeField, longitudeIndex))
        return false;
    for (uint16_t index : {latitudeIndex, longitudeIndex})
    {
        const Storage_Qdf::CQdfFieldDef* field = definition.F_getFieldDef(index);
        if (!field || field->F_getType() != Storage_Qdf::CQdfFieldDef::typeDouble || field->F_getCount() != 1)
            return false;
    }
    if (!definition.F_isFixedSize() || !definition.F_getFieldOffset(0, reader.dateOffset) ||
        !definition.F_getFieldOffset(latitudeIndex, reader.latitudeOffset) ||
        !definition.F_getFieldOffset(longitudeIndex, reader.longitudeOffset))
        return false;
    const uint32_t size = definition.F_getTotalSize();
    if (size < reader.dateOffset + 8 || size < reader.latitudeOffset + 8 || size < reader.longitudeOffset + 8)
        return false;
    reader.size = size;
    reader.buffer.resize(size);
    return true;
}

// Finds the last packet dated at or before the start, so that the line enters the period from
// outside instead of beginning at the first packet within it. A break request during the search is
// reported through canceled.
bool CBaseViewPlanDataQuery::F_seekTrackStart(_S_trackReader& reader, int64_t start, uint32_t firstIndex,
                                              uint32_t lastIndex, uint64_t& nextIndex, bool& canceled)
{
    uint32_t lower = 0;
    const auto readAt = [&reader](uint32_t index, int64_t& date, uint32_t& readIndex)
    {
        if (!reader.channel.F_seekPacket(index) || !reader.F_readPacket(date))
            return false;
        readIndex = reader.head.index;
        return true;
    };
    switch (m_cache.F_findPacketAtOrBefore(
        m_path, F_getChannelName(), start, firstIndex, lastIndex, readAt,
        [this] { return F_isBreakRequested(); }, lower))
    {
    case Application::CQdfFileCache::E_search::found:
        break;
    case Application::CQdfFileCache::E_search::stopped:
        canceled = true;
        return false;
    case Application::CQdfFileCache::E_search::failed:
        return false;
    }
    // The search's probes read packets and move the channel, so it is placed on the chosen packet
    // once more before sequential reading.
    if (!reader.channel.F_seekPacket(lower))
        return false;
    nextIndex = lower;
    return true;
}

// Must start with the channel placed on packet nextIndex, which from then on counts the next
// packet expected. With packets 0 to 2499, reads of 1024, 1024 and 452 bring it to 2500, which is
// past lastIndex and ends the loop. It has 64 bits so that it can pass even the highest 32-bit
// index. A break request is noticed once per read.
bool CBaseViewPlanDataQuery::F_readTrackSamples(_S_trackReader& reader, int64_t end, uint32_t lastIndex,
                                                uint64_t nextIndex, bool& canceled)
{
    m_latitudes.resize(c_batchCapacity);
    m_longitudes.resize(c_batchCapacity);
    m_times.resize(c_batchCapacity);
    m_success.resize(c_batchCapacity);
    m_travelled.resize(c_batchCapacity);
    const uint32_t size = reader.size;
    // Packets are read in batches straight from the file's read window.
    constexpr uint32_t c_readBatch = 1024;
    std::vector<uint8_t> packets(static_cast<std::size_t>(size) * c_readBatch);
    bool reachedEnd = false;
    while (!reachedEnd)
    {
        if (F_isBreakRequested())
        {
            canceled = true;
            return false;
        }
        const uint32_t read = reader.channel.F_readNextPackets(packets.data(), size, c_readBatch);
        for (uint32_t i = 0; i < read && !reachedEnd; ++i)
        {
            const uint8_t* packet = packets.data() + static_cast<std::size_t>(i) * size;
            const int64_t date = static_cast<int64_t>(Storage_Qdf::F_getLe64(packet + reader.dateOffset));
            P_addSample(m_offset + date, F_readDouble(packet + reader.latitudeOffset),
                        F_readDouble(packet + reader.longitudeOffset));
            // The packet that reaches or passes the end is the last one read.
            reachedEnd = date >= end;
        }
        nextIndex += read;
        if (reachedEnd || read == c_readBatch)
            continue;
        // Short of a full batch: the channel's last packet, or one the batch read does not take,
        // which the single read then takes or refuses (the load fails).
        if (nextIndex > lastIndex)
            break;
        int64_t date = 0;
        if (!reader.F_readPacket(date))
            return false;
        P_addSample(m_offset + date, F_readDouble(reader.buffer.data() + reader.latitudeOffset),
                    F_readDouble(reader.buffer.data() + reader.longitudeOffset));
        nextIndex = static_cast<uint64_t>(reader.head.index) + 1;
        reachedEnd = date >= end || reader.head.distanceForward == 0;
    }
    return true;
}

// The last batch is usually not full, so it is processed here. The decimator may still hold back
// points, which P_finish releases; without this the track could lose its end.
void CBaseViewPlanDataQuery::P_finishTrack()
{
    P_processBatch();
    if (m_decimating)
    {
        m_decimator.P_finish();
        double x = 0.0;
        double y = 0.0;
        double travelled = 0.0;
        int64_t time = 0;
        while (m_decimator.F_getPoint(x, y, travelled, time))
            P_emitPoint(x, y, time, travelled);
    }
    // A chunk of one point repeats the end of the previous one, unless it is the whole track.
    if (m_chunk && (m_chunk->count > 1 || !m_handedOver))
        P_handOver(std::move(m_chunk));
    m_chunk.reset();
}

// Decimation begins only when a sample arrives and the batch is already full, so a track of
// exactly c_batchCapacity samples is emitted unthinned. Later full batches are processed at the
// same place.
void CBaseViewPlanDataQuery::P_addSample(int64_t time, double latitude, double longitude)
{
    if (m_count == c_batchCapacity)
    {
        m_decimating = true;
        P_processBatch();
    }
    // The distance travelled is geodesic, summed over every raw sample.
    if (F_isGeographic(latitude, longitude))
    {
        if (m_hasRawPrevious)
        {
            const double step = F_geodesicStep(m_rawLatitude, m_rawLongitude, latitude, longitude);
            // A sample that is not a usable position adds no distance and does not become the
            // previous one, so the next usable sample is measured from the last usable one. It
            // still enters the batch, with the distance reached so far.
            if (std::isfinite(step))
                m_rawTravelled += step;
        }
        m_hasRawPrevious = true;
        m_rawLatitude = latitude;
        m_rawLongitude = longitude;
    }
    m_latitudes[m_count] = latitude;
    m_longitudes[m_count] = longitude;
    m_times[m_count] = time;
    m_success[m_count] = 0;
    m_travelled[m_count] = m_rawTravelled;
    ++m_count;
}

// Transforms the collected samples, extends the track's extent and passes the points on, directly
// or through the decimator. It empties the batch at the end so that the arrays can be filled again
// from index 0.
void CBaseViewPlanDataQuery::P_processBatch()
{
    if (m_count == 0)
        return;
    if (m_transformation)
    {
        if (m_request.automaticUtm && m_request.utm)
        {
            // The automatic UTM reference is shared through the request: whoever finds it invalid
            // sets its zone, and later users keep that zone so that their coordinates fit
            // together. The lock covers both the test and the setting. The zone must be taken
            // before the transformation below overwrites the longitudes.
            std::lock_guard<std::mutex> guard(m_request.utm->lock);
            Business_Positioning::CSpatialReference& utm = m_request.utm->reference;
            if (!utm.F_isValid())
            {
                const int zone = F_utmZone(m_longitudes[0]);
                if (zone != 0)
                {
                    const std::string number = std::to_string(zone);
                    utm.P_setName("UTM-" + number);
                    utm.P_setSyntax(Business_Positioning::E_proj4);
                    utm.P_setDefinition("+proj=utm +zone=" + number +
                                        " +ellps=WGS84 +datum=WGS84 +units=m +no_defs");
                }
            }
            if (utm.F_isValid())
            {
                const Business_Positioning::CSpatialReference wgs84("WGS84", Business_Positioning::E_proj4,
                                                                    c_wgs84);
                // The old transformation is released only once its replacement exists, so a
                // failure leaves the current one in use.
                if (OGRCoordinateTransformation* replaced = F_createTransformation(wgs84, utm))
                {
                    OGRCoordinateTransformation::DestroyCT(m_transformation);
                    m_transformation = replaced;
                }
            }
        }
        for (std::size_t i = 0; i < m_count; ++i)
            m_success[i] = 0;
        // x and y are converted in place: longitudes become eastings, latitudes northings.
        m_transformation->Transform(m_count, m_longitudes.data(), m_latitudes.data(), nullptr, nullptr,
                                    m_success.data());
    }
    else
        for (std::size_t i = 0; i < m_count; ++i)
            m_success[i] = 0;

    // When the request brings no clip rectangle, the converted points of a decimated batch define
    // it. One point gives no area, so clipSet stays false then and the next batch begins afresh.
    if (m_decimating && !m_request.clipSet)
    {
        std::size_t converted = 0;
        for (std::size_t i = 0; i < m_count; ++i)
        {
            if (!m_success[i])
                continue;
            const double x = m_longitudes[i];
            const double y = m_latitudes[i];
            if (converted == 0)
            {
                m_request.clipXmin = m_request.clipXmax = x;
                m_request.clipYmin = m_request.clipYmax = y;
            }
            else
            {
                m_request.clipXmin = std::fmin(m_request.clipXmin, x);
                m_request.clipXmax = std::fmax(m_request.clipXmax, x);
                m_request.clipYmin = std::fmin(m_request.clipYmin, y);
                m_request.clipYmax = std::fmax(m_request.clipYmax, y);
            }
            ++converted;
        }
        m_request.clipSet = converted > 1;
    }

    for (std::size_t i = 0; i < m_count; ++i)
    {
        // Points that failed to convert are left out without starting a new line, so their
        // neighbours are joined directly.
        if (!m_success[i] || !std::isfinite(m_longitudes[i]) || !std::isfinite(m_latitudes[i]))
            continue;
        const double x = m_longitudes[i];
        const double y = m_latitudes[i];
        if (m_converted == 0)
        {
            m_xmin = m_xmax = x;
            m_ymin = m_ymax = y;
        }
        else
        {
            m_xmin = std::fmin(m_xmin, x);
            m_xmax = std::fmax(m_xmax, x);
            m_ymin = std::fmin(m_ymin, y);
            m_ymax = std::fmax(m_ymax, y);
        }
        ++m_converted;
        if (m_decimating)
        {
            m_decimator.F_addPoint(x, y, m_travelled[i], m_times[i]);
            double ox = 0.0;
            double oy = 0.0;
            double travelled = 0.0;
            int64_t time = 0;
            // One point put in may release none or several, so the decimator is emptied after each
            // addition. Distance and time travel with a point and keep matching it after thinning.
            while (m_decimator.F_getPoint(ox, oy, travelled, time))
                P_emitPoint(ox, oy, time, travelled);
        }
        else
            P_emitPoint(x, y, m_times[i], m_travelled[i]);
    }
    m_count = 0;
}

// Drops points whose segments miss the clip rectangle, but keeps the outside ends of those that
// meet it. With a clip from 0 to 10 and y 5 throughout, x -5 is held back; x 5 is inside, so -5
// goes out first as a line start and 5 follows; x 15 ends a segment leaving the clip and is kept;
// x 25 is held back, since 15 to 25 lies wholly outside.
void CBaseViewPlanDataQuery::P_emitPoint(double x, double y, int64_t time, double travelled)
{
    bool outside = false;
    if (m_decimating && m_request.clipSet)
    {
        const S_planQueryRequest& r = m_request;
        outside = x < r.clipXmin || x > r.clipXmax || y < r.clipYmin || y > r.clipYmax;
        if (outside && !(m_hasPrevious &&
                         (!m_previousOutside || F_segmentMeetsRect(m_previousX, m_previousY, x, y, r.clipXmin,
                                                                   r.clipYmin, r.clipXmax, r.clipYmax))))
        {
            m_hasPrevious = true;
            m_previousEmitted = false;
            m_previousOutside = true;
            m_previousX = x;
            m_previousY = y;
            m_previousTime = time;
            m_previousTravelled = travelled;
            return;
        }
    }
    // The point held back is needed now as the start of the visible segment. Its line start of 1
    // keeps it from being joined to the last point emitted before the gap.
    if (m_hasPrevious && !m_previousEmitted)
        P_appendToChunk(m_previousX, m_previousY, m_previousTime, 1, m_previousTravelled);
    P_appendToChunk(x, y, time, m_hasPrevious ? 0 : 1, travelled);
    m_hasPrevious = true;
    m_previousEmitted = true;
    m_previousOutside = outside;
    m_previousX = x;
    m_previousY = y;
    m_previousTime = time;
    m_previousTravelled = travelled;
}

void CBaseViewPlanDataQuery::P_appendToChunk(double x, double y, int64_t time, uint8_t lineStart,
                                             double travelled)
{
    if (!m_chunk)
        m_chunk = std::make_unique<_S_trackChunk>();
    // The point is appended before the capacity test, so a chunk is handed over as soon as it is
    // full and m_chunk always has room for the next point.
    m_chunk->P_append(x, y, time, lineStart, travelled);
    if (m_chunk->count == _S_trackChunk::c_capacity)
    {
        // The next chunk starts with this one's last point, so that the line joins.
        auto next = std::make_unique<_S_trackChunk>();
        next->P_append(x, y, time, 0, travelled);
        P_handOver(std::move(m_chunk));
        m_chunk = std::move(next);
    }
}

// Takes the chunk over for the queue; the loader must not change it afterwards, because F_popChunk
// may already have given it away. Setting m_handedOver tells P_finishTrack that a lone remaining
// point is only a repeat.
void CBaseViewPlanDataQuery::P_handOver(std::unique_ptr<_S_trackChunk> chunk)
{
    std::lock_guard<std::mutex> guard(m_resultLock);
    m_results.push_back(std::move(chunk));
    m_handedOver = true;
}

void CBaseViewPlanDataQuery::P_onProcessed(bool /*success*/)
{
    // The client may delete the query: nothing of it is touched afterwards.
    if (m_client)
        m_client->P_onQueryLoaded(this);
}

// Chunks already queued are not removed here, so the client can still find some after a
// cancellation.
void CBaseViewPlanDataQuery::P_onCanceled()
{
    if (m_client)
        m_client->P_onQueryCanceled(this);
}

} // namespace Application_Base_View_Plan
