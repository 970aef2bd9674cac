/*
 * Drives the measure and enumeration portlets and the vertical scale dialog directly, feeding them
 * packets built in memory. The fixture holds what a portlet refers to: the sheet with its period
 * from 0 to 100 s, the data file, the settings and a container that counts repaint requests. A
 * test adds a graphic to the sheet, builds a portlet on it and reads back ranges, times, use
 * counts or rows, after attaching datasets where it needs them. Period and graphics belong to the
 * sheet, so a pan in time shows up there and a scale stored on a graphic reaches the next portlet
 * built on it.
 */
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_model.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "gui/views/1d_graphic_dataset.h"
#include "gui/views/1d_graphic_enum_portlet.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/vertical_scale_dlg.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
using Presentation_Graphics::C1DGraphicDataset;
using Presentation_Graphics::C1DGraphicEnumPortlet;
using Presentation_Graphics::C1DGraphicMeasurePortlet;
using Presentation_Graphics::C1DGraphicPortlet;
using ViewTest::c_second;
using ViewTest::F_time;

// A container with no window, no tooltip control and no scroll offset, so a portlet built on it
// must do without all three. Only the number of repaint requests is kept.
class CContainer : public Presentation::IPortletContainer
{
  public:
    void P_invalidatePortlet(Presentation::CPortlet*) override { ++m_invalidated; }
    Presentation::CToolTipCtrl* F_getToolTip() override { return nullptr; }
    void P_getScrollPosition(int32_t& x, int32_t& y) override { x = y = 0; }
    QWidget* F_getWindowHandle() override { return nullptr; }
    int m_invalidated = 0;
};

class Portlet : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // The order of these calls gives the indexes F_dataset writes by: 0 for the date, 1 for
        // the heading, 2 for the status. A field inserted between them would shift those writes.
        m_def.F_addField("date", "", 1, Storage_Qdf::CQdfFieldDef::typeDate, 0);
        m_def.F_addField("heading", "", 1, Storage_Qdf::CQdfFieldDef::typeDouble, 15);
        m_def.F_addField("status", "", 1, Storage_Qdf::CQdfFieldDef::typeInt, 22);
        m_sheet.P_setPeriod(ViewTest::F_period(0, 100));
        m_sheet.P_setLegend(0);
    }

    // A dataset of the channel with one packet per value, a second apart.
    std::unique_ptr<C1DGraphicDataset> F_dataset(const std::vector<double>& values,
                                                 const std::string& grouping = "", int32_t groupingValue = 0,
                                                 std::vector<int32_t> states = {})
    {
        C1DGraphicDataset::T_packets packets;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            packets.push_back(std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(m_def));
            packets.back()->F_setFieldDate(0, Tools_DateTime::CDateTime(static_cast<uint64_t>(i) * c_second));
            packets.back()->F_setFieldDouble(1, values[i]);
            // The states may be fewer than the values; packets past their end get 0. Values {0, 0}
            // with states {1, 3} give the statuses 1 and 3, and without states both are 0.
            packets.back()->F_setFieldDword(2, static_cast<uint32_t>(i < states.size() ? states[i] : 0));
        }
        // An empty grouping goes on as a null pointer and stands for the whole channel. With a
        // grouping the helper filters nothing: the caller passes just the values that belong to
        // the group.
        auto dataset = std::make_unique<C1DGraphicDataset>(
            "NAV", F_time(100), &m_file, F_time(0), Tools_DateTime::CDateTimeSpan(c_second),
            grouping.empty() ? nullptr : &grouping, groupingValue);
        C1DGraphicDataset::T_definitionMap definitions;
        dataset->P_setValuePackets(packets, definitions);
        return dataset;
    }

    std::unique_ptr<C1DGraphicMeasurePortlet> F_portlet(Business_Graphics::C1DGraphicMeasure* graphic)
    {
        return std::make_unique<C1DGraphicMeasurePortlet>(nullptr, &m_container, graphic, nullptr, nullptr,
                                                          Presentation::S_rect{10, 10, 610, 260}, 1.0,
                                                          m_settings);
    }

    Storage_Qdf::CQdfPacketDef m_def{40, 1};
    QdfTest::CTempDir m_dir;
    Business_Processing::CProcessingTimeReference m_reference;
    // Built from m_dir and m_reference, so it must stay declared after both, as members are
    // initialised in the order of their declaration. Only the enumeration test writes a file at
    // this path.
    Business_Processing::CQdfDataFile m_file{m_dir.F_file("a.qdf"), {}, m_reference};
    Business_Graphics::C1DGraphicSheet m_sheet;
    CContainer m_container;
    Application_Base_View_1D::S_view1DSettings m_settings;
};

TEST_F(Portlet, FrameMarksAndMargins)
{
    Business_Graphics::C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("g", &m_file, "NAV", "heading", 15, "Heading", nullptr);
    auto portlet = F_portlet(graphic);
    // Building the portlet may have asked for repaints already, so the count starts afresh here.
    m_container.m_invalidated = 0;
    // A repaint is asked for only when a mark changes. A new portlet is not selected, so
    // deselecting it counts nothing, and of the two selections only the first counts. The drop
    // highlight is a mark of its own and adds one more.
    portlet->P_setSelected(false);
    EXPECT_EQ(m_container.m_invalidated, 0);
    portlet->P_setSelected(true);
    portlet->P_setSelected(true);
    EXPECT_EQ(m_container.m_invalidated, 1);
    portlet->P_setDropHighlight(true);
    EXPECT_EQ(m_container.m_invalidated, 2);
    // The content starts under the frame line and the title band.
    const Presentation::S_rect client = portlet->F_getClientRect();
    // The frame is 610 - 10 = 600 wide and 260 - 10 = 250 high. The 598 left here is the width the
    // time conversion test starts from.
    EXPECT_EQ(client.right, 600 - 2);
    EXPECT_EQ(client.bottom, 250 - 22);
}

TEST_F(Portlet, UseCountsFollowTheCurvesThatHoldADataset)
{
    Business_Graphics::C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("g", &m_file, "NAV", "heading", 15, "Heading", nullptr);
    // The graphic already has one curve for the field. With this second one, a single ungrouped
    // dataset serves two curves, and uses are counted per curve, not per portlet.
    graphic->F_addCurve(&m_file, "NAV", "heading", "Heading again", 15);
    Business_Graphics::C1DCurveGroup* group =
        graphic->F_addCurveGroup(&m_file, "NAV", "heading", "mode", "by mode", 15);
    // This curve takes only a dataset grouped by "mode" with the value 3. The one for 4 finds no
    // curve and stays unused.
    Business_Graphics::C1DCurve* grouped = group->F_addCurve(3);
    auto portlet = F_portlet(graphic);
    auto all = F_dataset({1, 2, 3});
    auto modeThree = F_dataset({5, 6}, "mode", 3);
    auto modeFour = F_dataset({7}, "mode", 4);

    portlet->P_attachDataset(all.get());
    EXPECT_EQ(all->F_getUseCount(portlet.get()), 2) << "two ungrouped curves";
    portlet->P_attachDataset(all.get());
    EXPECT_EQ(all->F_getUseCount(portlet.get()), 2) << "a second attach counts nothing again";
    // The ungrouped curves keep the whole channel; the grouped one takes only its value.
    portlet->P_attachDataset(modeThree.get());
    portlet->P_attachDataset(modeFour.get());
    EXPECT_EQ(all->F_getUseCount(portlet.get()), 2);
    EXPECT_EQ(modeThree->F_getUseCount(portlet.get()), 1);
    EXPECT_FALSE(modeFour->F_isUsed());
    EXPECT_EQ(portlet->F_getDatasetMap().at(grouped), modeThree.get());

    // A dataset that goes first leaves empty entries behind; the portlet that goes first leaves no use.
    modeThree.reset();
    ASSERT_TRUE(portlet->F_getDatasetMap().count(grouped));
    EXPECT_EQ(portlet->F_getDatasetMap().at(grouped), nullptr);
    EXPECT_EQ(portlet->F_getSerieMap().at(grouped)->F_getDataSource(), nullptr);
    portlet.reset();
    EXPECT_FALSE(all->F_isUsed());
}

TEST_F(Portlet, VerticalRangeRules)
{
    Business_Graphics::C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("g", &m_file, "NAV", "heading", 15, "Heading", nullptr);
    const double inf = std::numeric_limits<double>::infinity();
    struct S_case
    {
        std::vector<double> values;
        double minimum, maximum;
    };
    // A flat line is widened by a tenth of its size, so -50 gives -55 to -45; at 0 a tenth is
    // nothing, and the range becomes -10 to 10. Infinities and DBL_MAX count as no value: {1, inf,
    // -inf, 3} spans 1 to 3 and {2, DBL_MAX, 4} spans 2 to 4.
    for (const S_case& c : {S_case{{-50, -50}, -55, -45}, S_case{{0}, -10, 10},
                            S_case{{1, inf, -inf, 3}, 1, 3}, S_case{{2, DBL_MAX, 4}, 2, 4}})
    {
        auto portlet = F_portlet(graphic);
        auto dataset = F_dataset(c.values);
        portlet->P_attachDataset(dataset.get());
        EXPECT_DOUBLE_EQ(portlet->F_getValueMinimum(), c.minimum);
        EXPECT_DOUBLE_EQ(portlet->F_getValueMaximum(), c.maximum);
    }
    auto portlet = F_portlet(graphic);
    ASSERT_TRUE(portlet->F_setValueRange(0, 10));
    // The factor stretches the range about its middle: 0 to 10 has the middle 5 and a half height
    // of 5, which doubles to 10 and gives -5 to 15.
    portlet->P_zoomVertical(2);
    EXPECT_DOUBLE_EQ(portlet->F_getValueMinimum(), -5);
    EXPECT_DOUBLE_EQ(portlet->F_getValueMaximum(), 15);
    // Collapsed, reversed or infinite ranges are refused and leave the range as it was.
    portlet->P_zoomVertical(0);
    EXPECT_FALSE(portlet->F_setValueRange(3, 3));
    // Both ends are finite, but their difference overflows to infinity, so a check of the ends
    // alone would let this range through.
    EXPECT_FALSE(portlet->F_setValueRange(-DBL_MAX, DBL_MAX));
    portlet->P_zoomToRect({20, 100, 200, 100});
    EXPECT_DOUBLE_EQ(portlet->F_getValueMinimum(), -5);
    EXPECT_DOUBLE_EQ(portlet->F_getValueMaximum(), 15);
    // Dragging down by the plotting height shows values one range higher.
    ASSERT_TRUE(portlet->F_setValueRange(0, 10));
    // The height is read from the laid out plot, not worked out from the frame. A drag by exactly
    // that many pixels moves the range by its whole 10 units, from 0 to 10 up to 10 to 20.
    const int height = static_cast<int>(portlet->F_getPlot().F_getPlottingArea().m_rectangle.height());
    portlet->P_pan(0, height);
    EXPECT_NEAR(portlet->F_getValueMinimum(), 10, 1e-9);
    EXPECT_NEAR(portlet->F_getValueMaximum(), 20, 1e-9);
    EXPECT_EQ(m_sheet.F_getPeriod(), ViewTest::F_period(0, 100));
    // A stored range wins over the data.
    graphic->P_setVerticalScale(-1, 1);
    // The scale is stored on the graphic, so a new portlet is built to take it up. The data from
    // 40 to 50 lies wholly outside -1 to 1, which proves that attaching it does not rescale.
    auto stored = F_portlet(graphic);
    auto dataset = F_dataset({40, 50});
    stored->P_attachDataset(dataset.get());
    EXPECT_EQ(stored->F_getValueMaximum(), 1);
}

TEST_F(Portlet, TimeConversionsAndASqueezedPlot)
{
    Business_Graphics::C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("g", &m_file, "NAV", "heading", 15, "Heading", nullptr);
    auto portlet = F_portlet(graphic);
    portlet->P_setLegendPlacement(0);
    portlet->P_setVerticalAxisWidth(50);
    portlet->P_relayout();
    Business_Processing::CProcessingTime time;
    // The usable span starts at the axis width and is 598 - 50 - 2 = 546 pixels wide.
    ASSERT_TRUE(portlet->F_timeAtPosition(QPoint(50 + 273, 5), time));
    EXPECT_EQ(time.F_getElapsedTime().F_getTicks(), 50 * c_second);
    EXPECT_FALSE(portlet->F_timeAtPosition(QPoint(49, 5), time));
    // Dragging right shows earlier times.
    const Tools_DateTime::CDateTimeSpan span = portlet->F_pixelsToSpan(10);
    ASSERT_TRUE(span.F_isValid());
    EXPECT_GT(span.F_getTicks(), 0);
    portlet->P_pan(10, 0);
    EXPECT_EQ(m_sheet.F_getPeriod().F_getStart().F_getElapsedTime().F_getTicks(), -span.F_getTicks());
    EXPECT_EQ(m_sheet.F_getPeriod().F_getEnd().F_getElapsedTime().F_getTicks(),
              100 * c_second - span.F_getTicks());

    // A frame narrower than its axis has no time anywhere and no span for pixels.
    portlet->P_setRect({10, 10, 40, 260});
    EXPECT_FALSE(portlet->F_timeAtPosition(QPoint(5, 5), time));
    for (int32_t placement : {0, 1, 2})
    {
        portlet->P_setLegendPlacement(placement);
        portlet->P_applyLegendPlacement();
        EXPECT_FALSE(portlet->F_timeAtPosition(QPoint(50, 5), time));
    }
    QImage image(100, 300, QImage::Format_ARGB32);
    // Declared after the image so that it is destroyed first: a QPainter must end before its paint
    // device goes. Nothing is checked after P_paint; the test holds if painting the squeezed
    // portlet returns.
    QPainter painter(&image);
    portlet->P_paint(painter);
}

TEST_F(Portlet, DragShiftAppliesToItsFileAndChannels)
{
    Business_Graphics::C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("g", &m_file, "NAV", "heading", 15, "Heading", nullptr);
    auto portlet = F_portlet(graphic);
    // An empty channel name shifts the whole file, so any channel name of that file reports the
    // shift, while another file pointer reports 0.
    const Tools_DateTime::CDateTimeSpan shift = portlet->F_setDragShift(&m_file, "", 20);
    EXPECT_NE(shift.F_getTicks(), 0);
    EXPECT_EQ(portlet->F_getDragShift(&m_file, "NAV"), shift);
    EXPECT_EQ(portlet->F_getDragShift(&m_file, "OTHER"), shift);
    EXPECT_EQ(portlet->F_getDragShift(nullptr, "NAV").F_getTicks(), 0);
    // One shift is kept at a time: shifting "OTHER" alone replaces the shift of the whole file,
    // and "NAV" falls back to 0.
    portlet->F_setDragShift(&m_file, "OTHER", 20);
    EXPECT_EQ(portlet->F_getDragShift(&m_file, "NAV").F_getTicks(), 0);
}

TEST_F(Portlet, EnumeratedFieldRowsAndDatasets)
{
    EXPECT_EQ(C1DGraphicEnumPortlet::F_preferredHeight(5, 13, 13), 116);

    // The model takes its layers from the file, so the file must be on disk before F_addDataFile.
    // The states plotted come from the datasets attached below.
    ViewTest::P_writeMission(m_file.F_getPath(), {{0}, {c_second}});
    Business_DataModel::CDataModel model;
    ASSERT_TRUE(model.F_addDataFile(m_file));
    Business_DataModel::CDataLayer* layer = model.F_findLayer(&m_file, "NAV");
    ASSERT_NE(layer, nullptr);
    Business_DataModel::CDataEnumDef* states = layer->F_addEnum("status", 5, "state", "", 8, 0);
    for (int i = 0; i < 5; ++i)
        states->F_addValue(static_cast<uint32_t>(i), states->F_addLiteral("S" + std::to_string(i), ""));
    ASSERT_EQ(model.F_findEnum(&m_file, "NAV", "status", "state"), states);
    Business_Graphics::C1DGraphicEnum* graphic =
        m_sheet.F_addEnumGraphic("states", &m_file, "NAV", "status", "state", nullptr);
    C1DGraphicEnumPortlet portlet(nullptr, &m_container, graphic, &model, {10, 10, 610, 200}, m_settings);
    const Tools_Plot2D::CPlot2DScale& rows = *portlet.F_getPlot().F_getVerticalAxis().F_getScale();
    // Rows are numbered from 0, one per literal, so five literals give a scale from 0 to 4.
    EXPECT_EQ(rows.F_getMinimum(), 0);
    EXPECT_EQ(rows.F_getMaximum(), 4);
    EXPECT_EQ(portlet.F_getSerie()->F_getName(), "state");

    auto first = F_dataset({0, 0}, "", 0, {1, 3});
    auto second = F_dataset({0}, "", 0, {2});
    auto grouped = F_dataset({0}, "mode", 2, {2});
    portlet.P_attachDataset(first.get());
    ASSERT_NE(portlet.F_getSerie()->F_getDataSource(), nullptr);
    double x = 0, y = 0;
    ASSERT_TRUE(portlet.F_getSerie()->F_getDataSource()->F_getPoint(1, x, y));
    EXPECT_EQ(y, 3);
    // The portlet holds one dataset, so attaching the second gives up the first and its use. A
    // grouped dataset does not fit this graphic and leaves the second in place.
    portlet.P_attachDataset(second.get());
    EXPECT_FALSE(first->F_isUsed());
    EXPECT_EQ(second->F_getUseCount(&portlet), 1);
    portlet.P_attachDataset(grouped.get());
    EXPECT_EQ(portlet.F_getDataset(), second.get());
    // The answer tells whether the dataset was held: true the first time, when the series loses
    // its source as well, and false when asked again.
    EXPECT_TRUE(portlet.F_releaseDataset(second.get()));
    EXPECT_EQ(portlet.F_getSerie()->F_getDataSource(), nullptr);
    EXPECT_FALSE(portlet.F_releaseDataset(second.get()));

    // One literal still gives two rows.
    Business_DataModel::CDataEnumDef* single = layer->F_addEnum("status", 5, "single", "", 8, 0);
    single->F_addValue(0, single->F_addLiteral("only", ""));
    Business_Graphics::C1DGraphicEnum* one =
        m_sheet.F_addEnumGraphic("one", &m_file, "NAV", "status", "single", nullptr);
    C1DGraphicEnumPortlet small(nullptr, &m_container, one, &model, {10, 10, 610, 200}, m_settings);
    // Numbered like the others, a single literal would give a scale from 0 to 0 without any
    // height, so the maximum does not go below 1.
    EXPECT_EQ(small.F_getPlot().F_getVerticalAxis().F_getScale()->F_getMaximum(), 1);
}

} // namespace

namespace
{
TEST_F(Portlet, VerticalScaleDialogRefusesAnEmptyRange)
{
    Business_Graphics::C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("g", &m_file, "NAV", "heading", 15, "Heading", nullptr);
    auto portlet = F_portlet(graphic);
    ASSERT_TRUE(portlet->F_setValueRange(-3, 7));
    // Declared before the dialog, whose callback keeps a reference to it and adds one text per
    // refusal.
    std::vector<std::string> warnings;
    Application_Base_View_1D::CVerticalScaleDlg dialog(
        *portlet, nullptr, [&](const std::string& text) { warnings.push_back(text); });
    // Without a stored range the fields show the axis.
    EXPECT_EQ(dialog.F_getMinimumEdit().text().toStdString(), "-3.000");
    EXPECT_EQ(dialog.F_getMaximumEdit().text().toStdString(), "7.000");
    dialog.F_getMinimumEdit().setText("5");
    dialog.F_getMaximumEdit().setText("5");
    EXPECT_FALSE(dialog.F_validate());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.back(), Application_Base_View_1D::CVerticalScaleDlg::c_refusedRange);
    dialog.F_getMinimumEdit().setText("4.9");
    EXPECT_TRUE(dialog.F_validate());
    // The numbers are read from the text of the fields, so 4.9 to 5 is a valid range, however
    // narrow, and adds no warning. Text that is no number is refused below with a second warning.
    EXPECT_EQ(dialog.F_getMinimum(), 4.9);
    EXPECT_EQ(dialog.F_getMaximum(), 5);
    dialog.F_getMaximumEdit().setText("abc");
    EXPECT_FALSE(dialog.F_validate());
    EXPECT_EQ(warnings.size(), 2u);
}
} // namespace
