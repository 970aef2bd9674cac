#pragma once

#include "gui/framework/plot2d_drawing.h"

#include <QPointF>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace Tools_Plot2D
{
class CPlot2D;

// The values of a serie, implemented by its owner.
class CPlot2DDataSource
{
  public:
    virtual ~CPlot2DDataSource() = default;
    // Whether each point also carries the lowest and highest value it stands for.
    virtual bool F_hasEnvelope() const = 0;
    // The distance between consecutive points along x.
    virtual double F_getSpacing() const = 0;
    virtual uint32_t F_getCount() const = 0;
    virtual bool F_getPoint(uint32_t index, double& x, double& y) const = 0;
    virtual bool F_getLow(uint32_t index, double& x, double& y) const = 0;
    virtual bool F_getHigh(uint32_t index, double& x, double& y) const = 0;
};

// Toolkit-wide drawing settings, set by the time plots from their settings (GUI thread only).
bool F_isCurveSmoothing();
void P_setCurveSmoothing(bool smoothing);
uint8_t F_getEnvelopeOpacity();
void P_setEnvelopeOpacity(uint8_t opacity);

class CPlot2DSerie
{
  public:
    CPlot2DSerie(CPlot2D* plot, std::string name);
    virtual ~CPlot2DSerie();
    CPlot2DSerie(const CPlot2DSerie&) = delete;
    CPlot2DSerie& operator=(const CPlot2DSerie&) = delete;

    // Takes the new source; the old one is deleted unless the flag says its owner keeps it.
    virtual void P_setDataSource(CPlot2DDataSource* source, bool deleteOld);
    virtual void P_draw(QPainter& painter);
    // A pen that is the current one stays as it is.
    virtual void P_setPen(CPlot2DPen* pen);

    const std::string& F_getName() const { return m_name; }
    CPlot2DDataSource* F_getDataSource() const { return m_source; }
    CPlot2DPen* F_getPen() const { return m_pen.get(); }
    CPlot2D* F_getPlot() const { return m_plot; }

  protected:
    // The plotting area and the scales of both axes; false when a scale is missing.
    bool F_prepare(QRectF& area) const;
    QPointF F_toPixel(const QRectF& area, double x, double y) const;

  private:
    CPlot2D* m_plot;
    std::string m_name;
    CPlot2DDataSource* m_source = nullptr;
    std::unique_ptr<CPlot2DPen> m_pen;
};

// A polyline (or a smoothed curve) with optional markers and an envelope. A series with far more
// points than pixel columns is drawn through the first, lowest, highest and last point of each
// column, which leaves the picture as it was at a fraction of the cost. A point that cannot be read
// or is not a finite number is not given: the curve has a gap there, and no marker or envelope.
class CPlot2DSerieCurve : public CPlot2DSerie
{
  public:
    CPlot2DSerieCurve(CPlot2D* plot, std::string name) : CPlot2DSerie(plot, std::move(name)) {}
    void P_draw(QPainter& painter) override;
    void P_setPen(CPlot2DPen* pen) override;
    void P_setMarker(CPlot2DMarker* marker);

    CPlot2DMarker* F_getMarker() const { return m_marker.get(); }
    CPlot2DSolidBrush* F_getEnvelopeBrush() const { return m_envelopeBrush.get(); }
    // The number of points the last draw gave to the polyline (after the per-column reduction).
    std::size_t F_getDrawnPointCount() const { return m_drawn.size(); }
    // The number of pieces the last draw split the curve into at the points not given.
    std::size_t F_getDrawnRunCount() const { return m_runs.size(); }

  private:
    static bool F_isGivenPixel(const QPointF& pixel)
    {
        return std::isfinite(pixel.x()) && std::isfinite(pixel.y());
    }
    // The pixel of a point read, or a pixel not given (NaN).
    QPointF F_givenPixel(const QRectF& area, bool read, double x, double y) const;

    std::vector<QPointF> m_points;
    std::vector<QPointF> m_lows;
    std::vector<QPointF> m_highs;
    std::vector<QPointF> m_drawn;
    // The sizes of the consecutive pieces of m_drawn.
    std::vector<std::size_t> m_runs;
    std::unique_ptr<CPlot2DSolidBrush> m_envelopeBrush;
    std::unique_ptr<CPlot2DPen> m_envelopePen;
    std::unique_ptr<CPlot2DMarker> m_marker;
};

// A step plot of enumerated states: each point holds its state over its interval; a point whose
// lowest and highest states differ is drawn as a band.
class CPlot2DSerieChronogram : public CPlot2DSerie
{
  public:
    CPlot2DSerieChronogram(CPlot2D* plot, std::string name);
    void P_draw(QPainter& painter) override;
    CPlot2DSolidBrush* F_getBandBrush() const { return m_bandBrush.get(); }

  private:
    std::unique_ptr<CPlot2DSolidBrush> m_bandBrush;
};

// Vertical bars from the zero line.
class CPlot2DSerieHistogram : public CPlot2DSerie
{
  public:
    explicit CPlot2DSerieHistogram(CPlot2D* plot);
    void P_draw(QPainter& painter) override;
    void P_setBarBrush(CPlot2DBrush* brush);
    CPlot2DBrush* F_getBarBrush() const { return m_barBrush.get(); }
    double F_getBarWidth() const { return m_barWidth; }
    void P_setBarWidth(double width) { m_barWidth = width; }

  private:
    std::vector<QPointF> m_points;
    std::unique_ptr<CPlot2DBrush> m_barBrush;
    double m_barWidth = 0.0;
};
} // namespace Tools_Plot2D
