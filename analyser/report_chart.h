#pragma once

// One statistics chart of the report: a histogram over value bins or interval bins, or a scatter
// series (a time series, or the vessel's track coloured by a linked chart's bins).

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Application_Trackscan
{

struct _S_point
{
    float m_x = 0.0F;
    float m_y = 0.0F;
};

// Distance of p from the line through a and b (from a when a and b coincide).
float F_distanceToLine(const _S_point& a, const _S_point& b, const _S_point& p);
// Ramer-Douglas-Peucker: the points that keep the line within the tolerance. Fewer than two points
// leave the result unchanged.
void P_simplifyPolyline(const std::vector<_S_point>& points, std::vector<_S_point>& result, double tolerance);

class CReportChart
{
  public:
    // (lower, upper]: an interval bin; (k, k): a value bin.
    struct _S_bin
    {
        float m_lower = 0.0F;
        float m_upper = 0.0F;
    };
    // a before b when a ends below b's end and not above b's start: a value v, looked up as (v, v),
    // falls in (lower, upper] when lower < v <= upper and in (k, k) when v == k.
    struct _S_binOrder
    {
        bool operator()(const _S_bin& a, const _S_bin& b) const
        {
            return a.m_upper < b.m_upper && a.m_upper <= b.m_lower;
        }
    };

    static constexpr float c_firstLowerBound = -1.1920929e-07F;

    CReportChart(std::string id, std::string type, std::string label, int creationIndex);

    void P_addValueBin(int32_t key, const std::string& label);
    void P_addIntervalBin(float lower, float upper, const std::string& label);
    // The open bin above the last key; also makes the chart an active interval chart.
    void P_addOverflowBin(float lower, const std::string& label);
    // The bins of the settings' "keys" and "labels".
    void P_addValueBins(const std::string& labels, const std::vector<std::string>& keys, std::size_t& index);
    void P_addIntervalBins(const std::string& labels, const std::vector<std::string>& keys,
                           std::size_t& index, float& lowerBound, std::string& currentLabel);

    void P_reset();
    void P_clearCounts();
    // A value that falls in no bin gets a hidden entry of its own (counted, never displayed).
    void P_countValue(float value);
    // Counts become shares of the value count, truncated to four decimals.
    void P_normalizeCounts();
    // The number of entries before the value's (before the end when it has none), less one for an
    // interval chart.
    int F_getBinIndex(float value) const;

    std::string F_toScript() const;
    std::string F_datasetToScript() const;

    // Scatter points and their colour segments.
    void P_addPoint(float x, float y)
    {
        m_points.push_back({x, y});
        ++m_valueCount;
        m_hasData = true;
    }
    // A track linked to another chart takes the colour of the linked chart's bin. The first colour
    // sets the track's first colour and count; a colour other than the last one seen (when there is
    // one) closes the segment of that last colour at the current point count.
    void P_noteColour(int colour, int colourCount, int lastColour);
    void P_noteCounted()
    {
        ++m_valueCount;
        m_hasData = true;
    }

    const std::string& F_getId() const { return m_id; }
    void P_setId(const std::string& id) { m_id = id; }
    const std::string& F_getType() const { return m_type; }
    const std::string& F_getLink() const { return m_link; }
    void P_setLink(const std::string& link) { m_link = link; }
    void P_setTitle(const std::string& title) { m_title = title; }
    void P_setUnit(const std::string& unit) { m_unit = unit; }
    void P_setDecim(double decim) { m_decim = decim; }
    void P_setAfterAlign(bool afterAlign) { m_afterAlign = afterAlign; }
    void P_setProjected(bool projected) { m_projected = projected; }
    void P_setScatter()
    {
        m_scatter = true;
        m_inactive = false;
    }
    bool F_isScatter() const { return m_scatter; }
    bool F_isIntervale() const { return m_intervale; }
    bool F_isInactive() const { return m_inactive; }
    bool F_isAfterAlign() const { return m_afterAlign; }
    bool F_hasData() const { return m_hasData; }
    uint32_t F_getValueCount() const { return m_valueCount; }
    int F_getCreationIndex() const { return m_creationIndex; }
    int F_getFirstColourIndex() const { return m_firstColourIndex; }
    int F_getCurrentColour() const { return m_currentColour; }
    std::size_t F_getBinCount() const { return m_binList.size(); }
    std::size_t F_getPointCount() const { return m_points.size(); }
    const std::vector<_S_point>& F_getPoints() const { return m_points; }
    // The displayed bins' counts and labels, in the order added.
    std::vector<std::pair<std::string, float>> F_getBins() const;

  private:
    using TCounts = std::map<_S_bin, float, _S_binOrder>;

    void P_appendBin(const _S_bin& bin, const std::string& label);
    std::string F_pointsToScript(std::size_t from, std::size_t to, const void* transformation) const;

    uint32_t m_valueCount = 0;
    // Values counted into hidden entries below zero: out-of-range values of an interval chart.
    uint32_t m_unexpectedCount = 0;
    TCounts m_counts;
    std::map<_S_bin, std::string, _S_binOrder> m_labels;
    std::vector<_S_bin> m_binList;
    std::vector<_S_point> m_points;
    std::string m_id;
    std::string m_label;
    std::string m_type;
    std::string m_link;
    std::string m_title;
    std::string m_unit;
    bool m_intervale = false;
    bool m_inactive = true;
    bool m_hasData = false;
    bool m_afterAlign = false;
    bool m_scatter = false;
    bool m_projected = false;
    int m_creationIndex = 0;
    double m_decim = 0.1;
    std::vector<std::pair<int, uint32_t>> m_segments;
    int m_firstColourIndex = -1;
    int m_colourCount = 0;
    int m_currentColour = -1;
};

} // namespace Application_Trackscan
