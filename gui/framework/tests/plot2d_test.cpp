/*
 * Draws plots into an in-memory image and inspects single pixels, so that the tests cover what
 * really reaches the picture and not just the calls. Small data sources compute or list their
 * points and derive lows and highs from them. The fixture fixes the geometry and the scales from
 * which the tests work out their expected rows and columns. Curve smoothing is a setting outside
 * the plot, so tests that change it switch it on again at the end.
 */
#include "gui/framework/plot2d.h"
#include "gui/framework/plot2d_control.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Tools_Plot2D;

// A source whose lows and highs lie a margin below and above its points.
class CMarginSource : public CPlot2DDataSource
{
  public:
    // Derived classes supply F_getPoint, and the lows and highs are worked out from it, so an
    // envelope always follows the points.
    CMarginSource(bool envelope, double margin) : m_envelope(envelope), m_margin(margin) {}
    bool F_hasEnvelope() const override { return m_envelope; }
    bool F_getLow(uint32_t index, double& x, double& y) const override
    {
        F_getPoint(index, x, y);
        // A NaN or infinite y is unchanged by the margin, so a value not given has no usable low
        // or high either.
        y -= m_margin;
        return true;
    }
    bool F_getHigh(uint32_t index, double& x, double& y) const override
    {
        F_getPoint(index, x, y);
        y += m_margin;
        return true;
    }

  private:
    bool m_envelope;
    double m_margin;
};

// y = sin over [0, 10], count points, with an optional envelope of +-0.1.
class CSineSource : public CMarginSource
{
  public:
    CSineSource(uint32_t count, bool envelope) : CMarginSource(envelope, 0.1), m_count(count) {}
    // The last point lies one spacing short of 10: with 10 points x runs from 0 to 9.
    double F_getSpacing() const override { return 10.0 / m_count; }
    uint32_t F_getCount() const override { return m_count; }
    bool F_getPoint(uint32_t index, double& x, double& y) const override
    {
        x = index * F_getSpacing();
        // The factor 7 puts about 11 periods into the range (70 / 2 pi), so the extremes are
        // reached many times across the plot.
        y = std::sin(x * 7.0);
        return true;
    }

  private:
    uint32_t m_count;
};

class Plot2DTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        m_plot = std::make_unique<CPlot2D>(QRectF(0, 0, 400, 200));
        m_plot->F_getPlottingArea().m_rectangle = QRectF(40, 10, 300, 160);
        m_plot->F_getLegend().m_rectangle = QRectF(345, 10, 55, 100);
        m_plot->F_getHorizontalAxis().P_setScale(std::make_unique<CPlot2DLinearScale>(0, 10, 1));
        m_plot->F_getVerticalAxis().P_setScale(std::make_unique<CPlot2DLinearScale>(-1.5, 1.5, 0.5));
    }
    // Starts from a white image each time, so a white pixel means that nothing was drawn there.
    // The image has the size of the plot, so plot coordinates are also pixel coordinates.
    QImage F_draw() const
    {
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_plot->P_draw(painter);
        return image;
    }

    int m_argc = 1;
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<CPlot2D> m_plot;
};

TEST_F(Plot2DTest, AMillionPointsDrawThroughThePixelColumns)
{
    // Without smoothing the line's pixels keep the full pen colour, which the colour test below
    // relies on.
    P_setCurveSmoothing(false);
    CPlot2DSerieCurve* curve = m_plot->F_addCurve("sine");
    curve->P_setDataSource(new CSineSource(1000000, false), true);
    curve->P_setPen(new CPlot2DPen(0xFF0000FFu));
    const QImage image = F_draw();
    // More than 3000 points fall on each pixel column. At most four may be drawn for each of the
    // 301 columns, 1204 in all; more than 300 shows that the curve was not thinned further than to
    // its columns.
    EXPECT_LE(curve->F_getDrawnPointCount(), 4u * 301u);
    EXPECT_GT(curve->F_getDrawnPointCount(), 300u);

    // Every column keeps its extremes: the curve still reaches the rows of +1 and -1.
    int top = 200;
    // Both start outside the plotting area on the wrong side, so a picture without any blue pixel
    // fails both checks below.
    int bottom = -1;
    for (int y = 10; y < 170; ++y)
    {
        for (int x = 41; x < 340; ++x)
        {
            if (qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // +1 lies half a unit below the top of the scale, a sixth of 160 rows, which is 26 in integer
    // arithmetic. The limits are rows 37 and 142, with a little room for rounding.
    EXPECT_LE(top, 10 + 160 / 6 + 1);
    EXPECT_GE(bottom, 170 - 160 / 6 - 2);
    // The checks above are EXPECTs, which do not leave the test on failure, so this line is
    // reached even then.
    P_setCurveSmoothing(true);
}

TEST_F(Plot2DTest, SeriesLinksAndHits)
{
    CPlot2DSerieCurve* first = m_plot->F_addCurve("first");
    CPlot2DSerieHistogram* bars = m_plot->F_addHistogram();
    EXPECT_EQ(bars->F_getName(), "distribution");
    auto* pen = new CPlot2DPen(0xFF000000u);
    first->P_setPen(pen);
    // Setting the pen the curve already holds must not destroy it; a setter that deleted the old
    // pen first would keep a dangling pointer.
    first->P_setPen(pen);
    EXPECT_EQ(first->F_getPen(), pen);
    ASSERT_NE(first->F_getEnvelopeBrush(), nullptr);
    // The test sets only a pen, yet the curve has an envelope brush. The shift isolates the alpha
    // byte of its ARGB colour, which has to match the common envelope opacity.
    EXPECT_EQ(first->F_getEnvelopeBrush()->F_getColor() >> 24, F_getEnvelopeOpacity());

    // Highlight and selection are plain pointers into the series, so removing the series has to
    // clear both or they would dangle.
    m_plot->m_highlighted = first;
    m_plot->m_selected = first;
    m_plot->P_removeSerie(first);
    EXPECT_EQ(m_plot->m_highlighted, nullptr);
    EXPECT_EQ(m_plot->m_selected, nullptr);
    ASSERT_EQ(m_plot->F_getSeries().size(), 1u);

    // The result is a set of flags: a point inside an inner area also carries the flag of the
    // whole plot. (500, 50) lies beyond the width of 400 and gives none.
    EXPECT_EQ(m_plot->F_hitTest(QPointF(100, 100)), CPlot2D::E_hitPlot | CPlot2D::E_hitPlottingArea);
    EXPECT_EQ(m_plot->F_hitTest(QPointF(350, 50)), CPlot2D::E_hitPlot | CPlot2D::E_hitLegend);
    // A hidden legend keeps its rectangle but no longer takes hits, so the same point now belongs
    // to the plot alone.
    m_plot->m_legendShown = false;
    EXPECT_EQ(m_plot->F_hitTest(QPointF(350, 50)), CPlot2D::E_hitPlot);
    EXPECT_EQ(m_plot->F_hitTest(QPointF(500, 50)), 0);
    m_plot->m_legendShown = true;
    // The histogram is the only series left and has the first entry. y = 105 is still inside the
    // legend, which ends at 110, but below that entry.
    EXPECT_EQ(m_plot->F_getLegend().F_getSerieAt(QPointF(350, 16)), bars);
    EXPECT_EQ(m_plot->F_getLegend().F_getSerieAt(QPointF(350, 105)), nullptr);
    QRectF entry;
    EXPECT_TRUE(m_plot->F_getLegend().F_getSerieRect(bars, entry));
    EXPECT_FALSE(m_plot->F_getLegend().F_getSerieRect(nullptr, entry));

    // Bars of no width leave the plotting area untouched.
    bars->P_setDataSource(new CSineSource(10, false), true);
    bars->P_setBarBrush(new CPlot2DSolidBrush(0xFFFF0000u));
    m_plot->m_legendShown = false;
    QImage image = F_draw();
    EXPECT_EQ(image.pixel(190, 60), QColor(Qt::white).rgba());
    bars->P_setBarWidth(0.5);
    image = F_draw();
    // Row 89 is just above value 0 at row 90. The point at x = 1 has the value sin 7, about 0.66,
    // so its bar has to cross this row once bars have a width.
    int red = 0;
    for (int x = 41; x < 340; ++x)
        red += image.pixel(x, 89) == 0xFFFF0000u;
    EXPECT_GT(red, 0);
}

// Values at x = 0, 1, 2, ... as listed (NaN where not given), with an envelope of +-0.5 around each.
class CListSource : public CMarginSource
{
  public:
    explicit CListSource(std::vector<double> values) : CMarginSource(true, 0.5), m_values(std::move(values))
    {
    }
    double F_getSpacing() const override { return 1.0; }
    uint32_t F_getCount() const override { return static_cast<uint32_t>(m_values.size()); }
    bool F_getPoint(uint32_t index, double& x, double& y) const override
    {
        x = index;
        // There is no range check: an index has to stay below F_getCount.
        y = m_values[index];
        return true;
    }

  private:
    std::vector<double> m_values;
};

TEST_F(Plot2DTest, AValueNotGivenIsAGapInTheCurveWhateverThePen)
{
    // x from 0 to 9 over 300 pixels (about 33 per point), y from -1.5 to 1.5 over 160.
    m_plot->F_getHorizontalAxis().P_setScale(std::make_unique<CPlot2DLinearScale>(0, 9, 1));
    m_plot->m_legendShown = false;
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct SCase
    {
        const char* name;
        std::vector<double> values;
        // Number of separate stretches of finite values that the curve is expected to draw.
        std::size_t runs;
    };
    // Infinite values split the curve just as NaN does. In the last case the finite values are at
    // 0 to 1, at 3 alone and at 5 to 9, hence three runs; the single value has no neighbour to
    // draw a line to but must still appear.
    const SCase cases[] = {
        {"all given", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"all not given", {nan, nan, nan, nan, nan, nan, nan, nan, nan, nan}, 0},
        {"first not given", {nan, nan, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"middle not given", {0, 0, 0, 0, nan, nan, 0, 0, 0, 0}, 2},
        {"last not given", {0, 0, 0, 0, 0, 0, 0, 0, nan, nan}, 1},
        {"infinite values", {0, 0, 0, 0, inf, -inf, 0, 0, 0, 0}, 2},
        {"one alone", {0, 0, nan, 0, nan, 0, 0, 0, 0, 0}, 3},
    };
    // Value 0 is the middle of the scale, half of the 160 rows below the top at 10.
    const int row = 10 + 80; // y of the value 0
    // Limits instead of an exact colour, so that pixels slightly blended by smoothing still count
    // as blue.
    const auto blue = [](QRgb pixel)
    { return qBlue(pixel) > 200 && qRed(pixel) < 100 && qGreen(pixel) < 100; };
    for (const bool smoothing : {false, true})
    {
        P_setCurveSmoothing(smoothing);
        for (const SCase& entry : cases)
        {
            SCOPED_TRACE(std::string(entry.name) + (smoothing ? ", smoothed" : ""));
            CPlot2DSerieCurve* curve = m_plot->F_addCurve("values");
            curve->P_setDataSource(new CListSource(entry.values), true);
            // A wide pen is where a polyline through NaN fills garbage.
            curve->P_setPen(new CPlot2DPen(0xFF0000FFu, Qt::SolidLine, 9.0f));
            const QImage image = F_draw();
            EXPECT_EQ(curve->F_getDrawnRunCount(), entry.runs);
            for (std::size_t index = 0; index < entry.values.size(); ++index)
            {
                // Points lie 300 / 9 pixels apart: index 3 is at 40 + 100 = 140. The first and
                // last are at 40 and 340, on the edges of the plotting area, and the colour check
                // leaves them out.
                const int x = 40 + static_cast<int>(std::lround(index * 300.0 / 9.0));
                const bool given = std::isfinite(entry.values[index]);
                // The curve passes through every value given and near none of those not given.
                if (x > 41 && x < 339)
                {
                    // The pen reaches only about 4.5 pixels to each side while the next point is
                    // 33 away, so blue at a value not given would mean a line drawn across the
                    // gap.
                    EXPECT_EQ(blue(image.pixel(x, row)), given) << "at " << index;
                }
                // Nothing is drawn away from the value's row: no filled garbage, no envelope
                // reaching to the plot's edges.
                for (int y = 11; y < 170; ++y)
                {
                    // The envelope of 0.5 reaches about 27 rows from the value and the pen about
                    // 5, so beyond 30 rows the image must still be white.
                    if (std::abs(y - row) > 30)
                    {
                        // The clamp moves the first and last point one pixel inwards, so these
                        // columns are checked as well.
                        EXPECT_EQ(image.pixel(std::clamp(x, 41, 339), y), QColor(Qt::white).rgba())
                            << "at " << index << ", y " << y;
                    }
                }
            }
            // Each case adds its own curve; one left behind would fill the gaps of the next case.
            m_plot->P_removeSerie(curve);
        }
    }
    P_setCurveSmoothing(true);
}

// States at x = 0, 1, 2, ...; a band where low and high are given apart.
class CStateSource : public CPlot2DDataSource
{
  public:
    // Both lists need the same length: the count comes from the states alone, and the highs are
    // read with the same index.
    CStateSource(std::vector<double> states, std::vector<double> highs)
        : m_states(std::move(states)), m_highs(std::move(highs))
    {
    }
    bool F_hasEnvelope() const override { return true; }
    double F_getSpacing() const override { return 1.0; }
    uint32_t F_getCount() const override { return static_cast<uint32_t>(m_states.size()); }
    bool F_getPoint(uint32_t index, double& x, double& y) const override
    {
        x = index;
        y = m_states[index];
        return true;
    }
    bool F_getLow(uint32_t index, double& x, double& y) const override { return F_getPoint(index, x, y); }
    bool F_getHigh(uint32_t index, double& x, double& y) const override
    {
        x = index;
        y = m_highs[index];
        return true;
    }

  private:
    std::vector<double> m_states;
    std::vector<double> m_highs;
};

TEST_F(Plot2DTest, ChronogramStepsAndBands)
{
    // x from -0.5 to 4.5 over 300 pixels (60 per interval), states 0 to 3 over 160 (40 per state).
    m_plot->F_getHorizontalAxis().P_setScale(std::make_unique<CPlot2DLinearScale>(-0.5, 4.5, 1));
    // Half a state of margin at each end puts the states in the middle of their 40 rows: state s
    // is at row 170 - 40 * (s + 0.5), so state 1 at 110 and state 2 at 70.
    m_plot->F_getVerticalAxis().P_setScale(std::make_unique<CPlot2DLinearScale>(-0.5, 3.5, 1));
    m_plot->m_legendShown = false;
    CPlot2DSerieChronogram* states = m_plot->F_addChronogram("states");
    states->P_setPen(new CPlot2DPen(0xFF0000FFu));
    // Low and high agree for the first four points, which gives a line at the state; only the last
    // differs, with 0 against 3.
    states->P_setDataSource(new CStateSource({1, 1, 2, 2, 0}, {1, 1, 2, 2, 3}), true);
    const QImage image = F_draw();
    const auto blue = [&image](int x, int y)
    { return qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100; };
    const int level1 = 10 + 160 - 60;  // y of state 1
    const int level2 = 10 + 160 - 100; // y of state 2
    // The columns sampled are the middles of the intervals: point i is at 40 + 30 + 60 * i, and
    // its interval reaches 30 pixels to each side.
    EXPECT_TRUE(blue(40 + 30, level1));
    EXPECT_TRUE(blue(40 + 90, level1));
    EXPECT_FALSE(blue(40 + 150, level1));
    EXPECT_TRUE(blue(40 + 150, level2));
    EXPECT_TRUE(blue(40 + 210, level2));
    // The connector at the start of the third interval.
    EXPECT_TRUE(blue(40 + 120, (level1 + level2) / 2));
    // The fifth point's states differ: a band over its interval, from state 0 to state 3.
    const QRgb band = image.pixel(40 + 270, 10 + 160 - 80);
    // Row 90 lies midway between state 3 at row 30 and state 0 at row 150. The orange is the
    // band's own default colour, since the test sets only a blue pen.
    EXPECT_EQ(band, 0xFFFF8C00u);
}

TEST_F(Plot2DTest, ControlKeepsItsPlotOnAnEmptySize)
{
    Tools_Controls_Plot2D::CPlot2DControl control;
    control.resize(300, 200);
    // Qt holds back the resize event of a hidden widget until it is shown, so the plot's rectangle
    // is checked only after this call.
    control.show();
    // The rectangle is one less than the control in width and in height.
    EXPECT_EQ(control.F_getPlot().m_rectangle, QRectF(0, 0, 299, 199));
    EXPECT_FALSE(control.grab().isNull());
    // A width of 0 makes the size empty. The plot has to keep its last usable rectangle instead of
    // shrinking to nothing.
    control.resize(0, 50);
    EXPECT_EQ(control.F_getPlot().m_rectangle, QRectF(0, 0, 299, 199));
}
} // namespace
