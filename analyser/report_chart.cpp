/*
 * Gathers the data of one chart of the report and writes it as a JavaScript object literal. A
 * counted chart gets its bins first, then its values, and its counts are turned into ratios at the
 * end; m_counts serves the lookup, while m_binList keeps the order in which the bins are written.
 * A scatter chart holds points instead, with each colour change noted as the end of a segment. On
 * writing, each segment is projected to UTM if asked for, thinned by recursive line simplification
 * and printed. The writing methods are const and work on copies.
 */
#include "analyser/report_chart.h"

#include "analyser/list_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <proj.h>

namespace Application_Trackscan
{

namespace
{

constexpr float c_sentinelLower = 1.1754944e-38F;
constexpr float c_overflowUpper = 3.4028235e+38F;

// "%f" of the C locale, whatever the process locale says.
std::string F_fixed(double value)
{
    // Room for any coordinate, but not for every double: when the digits do not fit, to_chars
    // reports an error and the text is a plain zero. 1.5 gives "1.500000".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.000000");
}

// Geographic WGS84 to one UTM zone, in easting-northing order; owns its PROJ objects.
class CUtmProjection
{
  public:
    // Each failure leaves m_transformation null, which F_isReady reports; F_apply may be called
    // only when it is ready.
    explicit CUtmProjection(int zone)
    {
        m_context = proj_context_create();
        if (m_context == nullptr)
            return;
        const std::string target =
            "+proj=utm +zone=" + std::to_string(zone) + " +datum=WGS84 +units=m +no_defs";
        PJ* raw = proj_create_crs_to_crs(m_context, "+proj=longlat +ellps=WGS84 +datum=WGS84 +no_defs",
                                         target.c_str(), nullptr);
        if (raw == nullptr)
            return;
        // The normalised transformation is a new object, so the raw one is destroyed here whether
        // or not the call succeeded. It makes x the longitude and y the latitude on input.
        m_transformation = proj_normalize_for_visualization(m_context, raw);
        proj_destroy(raw);
    }
    // The transformation goes before the context it was created in.
    ~CUtmProjection()
    {
        if (m_transformation != nullptr)
            proj_destroy(m_transformation);
        if (m_context != nullptr)
            proj_context_destroy(m_context);
    }
    // A copy would destroy the same PROJ objects a second time.
    CUtmProjection(const CUtmProjection&) = delete;
    CUtmProjection& operator=(const CUtmProjection&) = delete;

    bool F_isReady() const { return m_transformation != nullptr; }
    // False when the point cannot be projected; the point is then kept as it was.
    bool F_apply(double& x, double& y) const
    {
        PJ_COORD coordinate = proj_coord(x, y, 0, 0);
        const PJ_COORD projected = proj_trans(m_transformation, PJ_FWD, coordinate);
        if (!std::isfinite(projected.xy.x) || !std::isfinite(projected.xy.y))
            return false;
        x = projected.xy.x;
        y = projected.xy.y;
        return true;
    }

  private:
    PJ_CONTEXT* m_context = nullptr;
    PJ* m_transformation = nullptr;
};

// Appends the kept points from first to last, both ends included. The point farthest from the line
// between the ends splits the range if it lies beyond the tolerance; otherwise everything between
// the ends is dropped. With (0,0), (1,0.1), (2,5), (3,0) and tolerance 1, the third point is 5
// away and splits the range; the second is then about 0.89 from its line and goes, which leaves
// three points.
void P_simplify(const std::vector<_S_point>& points, std::size_t first, std::size_t last, double tolerance,
                std::vector<_S_point>& result)
{
    float farthest = -1.0F;
    std::size_t farthestIndex = first;
    for (std::size_t n = first + 1; n < last; ++n)
    {
        const float distance = F_distanceToLine(points[first], points[last], points[n]);
        if (distance > farthest)
        {
            farthest = distance;
            farthestIndex = n;
        }
    }
    // With no point between the ends farthestIndex stays at first, which ends the recursion.
    if (farthestIndex != first && farthest > tolerance)
    {
        P_simplify(points, first, farthestIndex, tolerance, result);
        result.pop_back(); // the shared point once
        P_simplify(points, farthestIndex, last, tolerance, result);
        return;
    }
    result.push_back(points[first]);
    result.push_back(points[last]);
}

} // namespace

// Distance to the endless line through a and b, not to the piece between them: for a (0,0), b
// (4,0) and p (5,3) it is 3.
float F_distanceToLine(const _S_point& a, const _S_point& b, const _S_point& p)
{
    float dx = b.m_x - a.m_x;
    float dy = b.m_y - a.m_y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // When a and b coincide, as in a closed track, the direction stays zero, along is zero and the
    // result is the plain distance from p to a.
    if (length != 0.0F)
    {
        dx /= length;
        dy /= length;
    }
    const float px = p.m_x - a.m_x;
    const float py = p.m_y - a.m_y;
    const float along = px * dx + py * dy;
    const float ox = px - along * dx;
    const float oy = py - along * dy;
    return std::sqrt(ox * ox + oy * oy);
}

void P_simplifyPolyline(const std::vector<_S_point>& points, std::vector<_S_point>& result, double tolerance)
{
    // Too short to simplify: result is left as the caller passed it, not cleared.
    if (points.size() < 2)
        return;
    // The result must be another vector than points, which this would otherwise empty before it is
    // read.
    result.clear();
    P_simplify(points, 0, points.size() - 1, tolerance, result);
}

CReportChart::CReportChart(std::string id, std::string type, std::string label, int creationIndex)
    : m_id(std::move(id)), m_label(std::move(label)), m_type(std::move(type)), m_creationIndex(creationIndex)
{
}

// Keeps the three containers in step: F_getBins and F_datasetToScript look up each listed bin with
// at(), which throws if its count or label is missing.
void CReportChart::P_appendBin(const _S_bin& bin, const std::string& label)
{
    m_counts[bin] = 0.0F;
    m_labels[bin] = label;
    m_binList.push_back(bin);
}

// A single value is a bin whose two bounds are equal.
void CReportChart::P_addValueBin(int32_t key, const std::string& label)
{
    const float k = static_cast<float>(key);
    P_appendBin({k, k}, label);
}

void CReportChart::P_addIntervalBin(float lower, float upper, const std::string& label)
{
    P_appendBin({lower, upper}, label);
}

// Completes an interval chart. The extra entry goes into m_counts only: without a label or a place
// in m_binList it is never written to the script, and F_getBinIndex subtracts it again.
void CReportChart::P_addOverflowBin(float lower, const std::string& label)
{
    m_counts[_S_bin{c_sentinelLower, c_firstLowerBound}] = 0.0F;
    P_appendBin({lower, c_overflowUpper}, label);
    m_intervale = true;
    m_inactive = false;
}

// index runs on from call to call, so several label lists can share one key list. Labels "a|b"
// with keys 1, 2, 3 and index 0 give bins 1 and 2 and leave index at 2. Labels beyond the last key
// are dropped.
void CReportChart::P_addValueBins(const std::string& labels, const std::vector<std::string>& keys,
                                  std::size_t& index)
{
    std::vector<std::string> names;
    P_splitList(labels, names);
    for (const std::string& name : names)
    {
        if (index >= keys.size())
            break;
        P_addValueBin(F_parseInt(keys[index]), name);
        ++index;
    }
    m_inactive = false;
}

// Each key is the upper bound of one bin and the lower bound of the next. Labels "low|mid|high"
// with keys 1 and 2 and lowerBound 0 give 0 to 1 and 1 to 2; afterwards lowerBound is 2 and
// currentLabel "high", the two values an overflow bin takes.
void CReportChart::P_addIntervalBins(const std::string& labels, const std::vector<std::string>& keys,
                                     std::size_t& index, float& lowerBound, std::string& currentLabel)
{
    std::vector<std::string> names;
    P_splitList(labels, names);
    for (const std::string& name : names)
    {
        currentLabel = name;
        if (index < keys.size())
        {
            const float upper = F_parseFloat(keys[index]);
            ++index;
            P_addIntervalBin(lowerBound, upper, name);
            lowerBound = upper;
        }
    }
}

void CReportChart::P_reset()
{
    m_counts.clear();
    m_labels.clear();
    m_binList.clear();
    m_unexpectedCount = 0;
    m_inactive = true;
}

// Unlike P_reset, this keeps the bins and their labels, so counting can start again at once.
void CReportChart::P_clearCounts()
{
    if (m_scatter)
        return;
    for (auto& entry : m_counts)
        entry.second = 0.0F;
    m_unexpectedCount = 0;
}

void CReportChart::P_countValue(float value)
{
    // A NaN would break the order of the entries: it is counted as unexpected and kept out.
    if (std::isnan(value))
    {
        ++m_unexpectedCount;
        return;
    }
    const auto found = m_counts.find(_S_bin{value, value});
    if (found != m_counts.end())
    {
        found->second += 1.0F;
        // A hidden entry has no label: a value below every bin counts as unexpected each time.
        if (value < 0.0F && m_labels.find(found->first) == m_labels.end())
            ++m_unexpectedCount;
        return;
    }
    // A value that matches no entry gets one of its own, without a label and outside m_binList, so
    // it is not written to the script. If -3 comes twice, it is entered here first and found above
    // the second time, and m_unexpectedCount rises by 2.
    m_counts[_S_bin{value, value}] = 1.0F;
    if (value < 0.0F)
        ++m_unexpectedCount;
}

// Replaces each count by its share of m_valueCount, cut to four decimals: 2 of 3 is 20000 / 3 =
// 6666, thus 0.6666. Call it once, after the last value, as a second call would divide the shares
// again.
void CReportChart::P_normalizeCounts()
{
    if (m_scatter)
        return;
    for (auto& entry : m_counts)
    {
        if (m_valueCount == 0)
        {
            entry.second = 0.0F;
            continue;
        }
        const int64_t scaled = static_cast<int64_t>(std::trunc(static_cast<double>(entry.second) * 10000.0));
        entry.second = static_cast<float>(scaled / static_cast<int64_t>(m_valueCount)) / 10000.0F;
    }
}

// The position follows the order of m_counts, not that of m_binList. A value without an entry, or
// a NaN, gives the position after the last one.
int CReportChart::F_getBinIndex(float value) const
{
    const auto found = std::isnan(value) ? m_counts.end() : m_counts.find(_S_bin{value, value});
    const int index = static_cast<int>(std::distance(m_counts.begin(), found));
    return m_intervale ? index - 1 : index;
}

void CReportChart::P_noteColour(int colour, int colourCount, int lastColour)
{
    if (m_firstColourIndex < 0)
    {
        m_firstColourIndex = colour;
        m_colourCount = colourCount;
        m_currentColour = colour;
    }
    if (colour != lastColour && lastColour >= 0)
    {
        // The segment ends before the current point count, so the first point of the new colour
        // must be added after this call. Five points in colour 0 and then colour 2 give the
        // segment (0, 5). A negative lastColour means that no colour came before.
        m_segments.emplace_back(lastColour, static_cast<uint32_t>(m_points.size()));
        m_currentColour = colour;
    }
}

std::vector<std::pair<std::string, float>> CReportChart::F_getBins() const
{
    std::vector<std::pair<std::string, float>> bins;
    for (const _S_bin& bin : m_binList)
        bins.emplace_back(m_labels.at(bin), m_counts.at(bin));
    return bins;
}

// Writes the points from "from" up to but not including "to". The transformation is null for no
// projection, otherwise it must point to a CUtmProjection, as the cast below does not check it.
std::string CReportChart::F_pointsToScript(std::size_t from, std::size_t to, const void* transformation) const
{
    std::vector<_S_point> part(m_points.begin() + static_cast<std::ptrdiff_t>(from),
                               m_points.begin() + static_cast<std::ptrdiff_t>(to));
    // A projected track is simplified in metres, after the projection: decim is a distance on the
    // map, and the degrees of a survey area would all fall within it. The points are kept relative
    // to the first one so that the single-precision offsets stay exact to the millimetre.
    const auto* projection = static_cast<const CUtmProjection*>(transformation);
    double originX = 0.0;
    double originY = 0.0;
    if (projection != nullptr && !part.empty())
    {
        std::vector<std::pair<double, double>> projected;
        projected.reserve(part.size());
        for (const _S_point& point : part)
        {
            double x = point.m_x;
            double y = point.m_y;
            projection->F_apply(x, y);
            projected.emplace_back(x, y);
        }
        // A float near 5,000,000, a common northing, moves in steps of 0.5. So only the offsets
        // are stored as floats, and the origin is added back in double when the text is written.
        originX = projected.front().first;
        originY = projected.front().second;
        for (std::size_t n = 0; n < part.size(); ++n)
            part[n] = {static_cast<float>(projected[n].first - originX),
                       static_cast<float>(projected[n].second - originY)};
    }
    std::vector<_S_point> simplified = part;
    P_simplifyPolyline(part, simplified, m_decim);
    // A single point draws no line: the text stays empty, and the caller leaves that segment out.
    if (part.size() < 2)
        simplified.clear();
    std::string text;
    for (const _S_point& point : simplified)
        text += "{x:" + F_fixed(originX + point.m_x) + ",y:" + F_fixed(originY + point.m_y) + "},";
    return text;
}

std::string CReportChart::F_datasetToScript() const
{
    const bool linked = !m_link.empty();
    std::string text = linked ? std::string() : std::string("dataset:[");
    int written = 0;
    // A copy, as the last segment is still open and gets its end only here, in a const method.
    std::vector<std::pair<int, uint32_t>> segments = m_segments;
    if (m_hasData && m_scatter && !m_points.empty())
    {
        std::unique_ptr<CUtmProjection> projection;
        if (m_projected)
        {
            const double x = m_points.front().m_x;
            // Zones are 6 degrees wide and counted from 180 degrees west: longitude 2.35 gives
            // floor(30.39) = 30, thus zone 31, and 180 wraps to zone 1. The first point decides
            // for the whole chart, so that its segments share one plane.
            const int zone = static_cast<int>(std::fmod(std::floor((x + 180.0) / 6.0), 60.0)) + 1;
            if (zone >= 1 && zone <= 60)
            {
                projection = std::make_unique<CUtmProjection>(zone);
                // Without a usable transformation the points are written in their own coordinates.
                if (!projection->F_isReady())
                    projection.reset();
            }
        }
        if (segments.empty())
        {
            const std::string points = F_pointsToScript(0, m_points.size(), projection.get());
            if (linked)
                text +=
                    "dataset1:[" + points + "],colorIndex1:" + F_toText(int32_t{m_firstColourIndex}) + ",";
            else
                text += points;
        }
        else
        {
            segments.emplace_back(m_currentColour, static_cast<uint32_t>(m_points.size()));
            std::size_t start = 0;
            for (const auto& [colour, end] : segments)
            {
                const std::size_t stop = std::min<std::size_t>(end, m_points.size());
                if (stop <= start)
                    continue;
                const std::string points = F_pointsToScript(start, stop, projection.get());
                // Moved on before the test for an empty text, so that a skipped segment's points
                // do not slip into the next one.
                start = stop;
                if (points.empty())
                    continue;
                // Only written segments are numbered, so the names have no gaps and the last
                // number equals the count given at the end.
                ++written;
                const std::string n = F_toText(int32_t{written});
                text += "dataset" + n + ":[" + points + "],colorIndex" + n + ":" + F_toText(int32_t{colour}) +
                        ",";
            }
        }
    }
    else if (m_hasData && !m_scatter)
    {
        for (const _S_bin& bin : m_binList)
            text += "{value:" + F_toText(m_counts.at(bin)) + ",label:'" + F_scriptString(m_labels.at(bin)) +
                    "'},";
        if (m_intervale && m_valueCount > 0)
        {
            // Shown only above one percent: 3 of 200 is 0.015 and is written, 2 of 200 is not.
            const float unexpected = static_cast<float>(m_unexpectedCount) / static_cast<float>(m_valueCount);
            if (unexpected > 0.01F)
                text += "{unexpected:" + F_toText(unexpected) + "},";
        }
    }
    if (!segments.empty() && m_hasData && m_scatter)
        text += "count:" + F_toText(int32_t{written}) + ",colors:" + F_toText(int32_t{m_colourCount});
    else if (linked)
        text += "count:1,colors:" + F_toText(int32_t{m_colourCount});
    else
        text += "]";
    return text;
}

std::string CReportChart::F_toScript() const
{
    // A chart without an id adds nothing to the script.
    if (m_id.empty())
        return std::string();
    // The quote after label stays open: each optional part closes the one before it and opens its
    // own, and the last is closed just before the dataset.
    std::string text = "{id:'" + F_scriptString(m_id) + "',type:'" + F_scriptString(m_type) + "',label:'" +
                       F_scriptString(m_label);
    if (!m_title.empty())
        text += "',title:'" + F_scriptString(m_title);
    if (!m_unit.empty())
        text += "',unit:'" + F_scriptString(m_unit);
    text += "'," + F_datasetToScript() + ",intervale:" + (m_intervale ? "true" : "false") + "},";
    return text;
}

} // namespace Application_Trackscan
