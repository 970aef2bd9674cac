/*
 * Measures what it costs to paint a million-point series into a 1200 by 600 image, once through
 * CPlot2D and once as a bare QPainter polyline. Both take their values from CArraySource and map
 * them to the same rectangle, so the two times can be compared. Data, plot and image are prepared
 * before the timed loop; each iteration clears the image and paints it again. main creates the Qt
 * application before any benchmark runs.
 */
#include "gui/framework/plot2d.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
// A noisy signal held in memory, as a time plot's decimated data file would give it.
class CArraySource : public Tools_Plot2D::CPlot2DDataSource
{
  public:
    explicit CArraySource(uint32_t count) : m_values(count)
    {
        // A slow wave with a ripple of about 17 samples a period; the sum stays within 1.1 of
        // zero, inside the plot's axis of -1.5 to 1.5.
        for (uint32_t index = 0; index < count; ++index)
            m_values[index] = std::sin(index * 1e-4) + 0.1 * std::sin(index * 0.37);
    }
    bool F_hasEnvelope() const override { return false; }
    double F_getSpacing() const override { return 1.0; }
    uint32_t F_getCount() const override { return static_cast<uint32_t>(m_values.size()); }
    // There is no range check: index must be below F_getCount(). x is the index itself, which
    // agrees with the spacing of 1.0.
    bool F_getPoint(uint32_t index, double& x, double& y) const override
    {
        x = index;
        y = m_values[index];
        return true;
    }
    // Without an envelope, low and high are both the point itself.
    bool F_getLow(uint32_t index, double& x, double& y) const override { return F_getPoint(index, x, y); }
    bool F_getHigh(uint32_t index, double& x, double& y) const override { return F_getPoint(index, x, y); }

  private:
    std::vector<double> m_values;
};

void BM_DrawMillionPointSeries(benchmark::State& state)
{
    const uint32_t count = 1000000;
    Tools_Plot2D::CPlot2D plot(QRectF(0, 0, 1200, 600));
    plot.F_getPlottingArea().m_rectangle = QRectF(60, 10, 1100, 550);
    plot.m_legendShown = false;
    plot.F_getHorizontalAxis().P_setScale(
        std::make_unique<Tools_Plot2D::CPlot2DLinearScale>(0, count, 100000));
    plot.F_getVerticalAxis().P_setScale(std::make_unique<Tools_Plot2D::CPlot2DLinearScale>(-1.5, 1.5, 0.5));
    Tools_Plot2D::CPlot2DSerieCurve* curve = plot.F_addCurve("signal");
    curve->P_setDataSource(new CArraySource(count), true);
    curve->P_setPen(new Tools_Plot2D::CPlot2DPen(0xFF0000C0u));
    // This setting belongs to no plot object, so each run sets it explicitly, off for 0 and on for
    // 1, instead of keeping the previous run's choice.
    Tools_Plot2D::P_setCurveSmoothing(state.range(0) != 0);
    QImage image(1200, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        plot.P_draw(painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawMillionPointSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same points drawn as one polyline of every point: what the reduction to pixel columns saves.
void BM_DrawMillionPointPolylineUnreduced(benchmark::State& state)
{
    const uint32_t count = 1000000;
    const CArraySource source(count);
    std::vector<QPointF> points(count);
    for (uint32_t index = 0; index < count; ++index)
    {
        double x = 0.0;
        double y = 0.0;
        source.F_getPoint(index, x, y);
        // The plotting area of the other benchmark, worked out by hand: index 500000 lands at x =
        // 610, and a value of 0 at y = 285.
        points[index] = QPointF(60 + x / count * 1100, 560 - (y + 1.5) / 3.0 * 550);
    }
    QImage image(1200, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0, 0, 192), 1.0));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawMillionPointPolylineUnreduced)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Fonts and painting need an application; no window is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The platform variable must be set before this constructor reads it; the 0 above lets a value
    // already in the environment win. Qt removes the arguments it knows, then the benchmark
    // library parses the rest.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
