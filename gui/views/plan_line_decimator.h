#pragma once

#include <cmath>
#include <deque>
#include <numbers>

namespace Algorithm_Positioning
{

// Thins a polyline in one pass: from the last output point (the anchor) it keeps a cone of the
// directions that pass within the tolerance of every point taken since, and outputs the last point
// taken when a new point leaves the cone or comes back towards the anchor. Every input point then
// lies within the tolerance of the segment between the outputs that bracket it, once P_finish has
// output the last point taken.
template <typename TCoord, typename TKey> class CLine2dDecimator
{
  public:
    struct S_point
    {
        TCoord x{};
        TCoord y{};
        TCoord z{};
        TKey key{};
    };

    CLine2dDecimator() = default;
    virtual ~CLine2dDecimator() = default;

    // True when output points are waiting.
    virtual bool F_addPoint(TCoord x, TCoord y, TCoord z, TKey key)
    {
        const S_point point{x, y, z, key};
        if (!m_hasAnchor)
        {
            m_anchor = m_candidate = point;
            m_hasAnchor = true;
            m_candidatePending = false;
            m_output.push_back(point);
            P_closeCone();
            return true;
        }
        P_process(point);
        return !m_output.empty();
    }

    // The oldest waiting output point, removed from the list; false when none waits.
    virtual bool F_getPoint(TCoord& x, TCoord& y, TCoord& z, TKey& key)
    {
        if (m_output.empty())
            return false;
        const S_point& point = m_output.front();
        x = point.x;
        y = point.y;
        z = point.z;
        key = point.key;
        m_output.pop_front();
        return true;
    }

    virtual bool F_hasPoints() const { return !m_output.empty(); }

    // The end of the data: the last point taken is output too, so that the thinned line ends where
    // the data end. The decimator then starts afresh.
    void P_finish()
    {
        if (m_hasAnchor && m_candidatePending)
            m_output.push_back(m_candidate);
        m_hasAnchor = false;
        m_candidatePending = false;
    }

    TCoord m_tolerance = 10;
    TCoord m_tolerance2 = 100;

  private:
    void P_closeCone()
    {
        m_distance2 = 0;
        m_low = 0;
        m_high = 0;
        m_coneOpen = false;
    }

    void P_newAnchor()
    {
        m_output.push_back(m_candidate);
        m_anchor = m_candidate;
        m_candidatePending = false;
        P_closeCone();
    }

    void P_accept(const S_point& point, double distance2)
    {
        m_candidate = point;
        m_candidatePending = true;
        m_distance2 = distance2;
    }

    void P_process(const S_point& point)
    {
        // Each turn either takes the point or moves the anchor to the last point taken, after which
        // the point is taken at the latest on the second turn (the cone is closed then).
        for (;;)
        {
            const double dx = static_cast<double>(point.x) - static_cast<double>(m_anchor.x);
            const double dy = static_cast<double>(point.y) - static_cast<double>(m_anchor.y);
            const double d2 = dx * dx + dy * dy;
            const double tolerance2 = static_cast<double>(m_tolerance2);
            if (d2 < tolerance2 && !m_coneOpen)
            {
                P_accept(point, d2);
                return;
            }
            if (d2 < m_distance2)
            {
                P_newAnchor();
                continue;
            }
            double theta = 0.0;
            if (dy == 0.0)
                theta = dx >= 0.0 ? 0.0 : std::numbers::pi;
            else if (dx == 0.0)
                theta = dy > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
            else
                theta = std::atan2(dy, dx);
            // d2 >= tolerance2 here, so the cosine stays in [-1, 1] but for rounding.
            const double cosine = std::fmax(-1.0, std::fmin(1.0, 1.0 - 2.0 * tolerance2 / d2));
            const double alpha = std::acos(cosine) / 2.0;
            if (!m_coneOpen)
            {
                m_low = theta - alpha;
                m_high = theta + alpha;
                m_coneOpen = true;
                P_accept(point, d2);
                return;
            }
            if (theta < m_low)
                while (theta < m_low)
                    theta += 2.0 * std::numbers::pi;
            else
                while (theta > m_high)
                    theta -= 2.0 * std::numbers::pi;
            if (theta > m_high || theta < m_low)
            {
                P_newAnchor();
                continue;
            }
            if (theta + alpha < m_high)
                m_high = theta + alpha;
            if (theta - alpha > m_low)
                m_low = theta - alpha;
            P_accept(point, d2);
            return;
        }
    }

    bool m_hasAnchor = false;
    // A point was taken since the anchor was output.
    bool m_candidatePending = false;
    S_point m_anchor;
    S_point m_candidate;
    double m_distance2 = 0.0;
    double m_low = 0.0;
    double m_high = 0.0;
    bool m_coneOpen = false;
    std::deque<S_point> m_output;
};

} // namespace Algorithm_Positioning
