/*
 * Checks the pane that lists chosen fields with their values at the time cursor. Dropping a
 * measure, enumeration or group adds items to the project's settings and rows to the grid; moving
 * the cursor starts one query per channel shown, and the answers fill the rows when the event loop
 * runs. Tests therefore move the cursor, wait for the queries and only then read texts. Measured
 * values are also passed to an echo callback, which the fixture records as short strings. Formats
 * can be refreshed from the data already loaded, without a new query.
 */
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/views/iv_item_enum.h"
#include "business/views/iv_item_measure.h"
#include "business/views/iv_settings.h"
#include "gui/views/instant_values_view.h"

#include "foundation/numeric_value_adaptor.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/variables_view.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Application_Base_View_InstantValues::CViewInstantValues;
using ViewTest::c_second;

// Packets every second from 0 to 99 s; the level is the packet's index, the status alternates
// between 0x75 and 0x85; the heading is half the index, not given (NaN) at 50 s.
class InstantValuesView : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        std::vector<ViewTest::S_sample> samples;
        for (int i = 0; i < 100; ++i)
        {
            ViewTest::S_sample sample;
            sample.ticks = static_cast<int64_t>(i) * c_second;
            sample.level = static_cast<int16_t>(i);
            sample.heading = i == 50 ? std::nan("") : i * 0.5;
            sample.status = i % 2 == 0 ? 0x75 : 0x85;
            samples.push_back(sample);
        }
        const std::string path = m_dir.F_file("mission.qdf");
        ViewTest::P_writeMission(path, samples);
        m_file = m_document.m_project->F_addDataFile(path);
        ASSERT_NE(m_file, nullptr);
        Business_DataModel::CDataModel& model = m_document.m_project->F_getDataModel();
        m_layer = model.F_findLayer(m_file, "NAV");
        ASSERT_NE(m_layer, nullptr);
        // The level moves into a group, and the status is an enumeration of 3 bits from bit 4.
        ASSERT_TRUE(m_layer->F_removeChild(model.F_findMeasure(m_file, "NAV", "level")));
        m_group = m_layer->F_addGroup("levels", "the levels");
        m_group->F_addMeasure("level", 7, "Level in group", "", 0);
        // Of 0x75 the bits 4 to 6 are 7, which has a literal; of 0x85 they are 0, which has none.
        // The literal "seven" is added first because a test later takes the front one. The
        // enumeration "low" reads the same field from bit 0.
        m_enum = m_layer->F_addEnum("status", 5, "state", "", 3, 4);
        m_enum->F_addValue(7, m_enum->F_addLiteral("seven", ""));
        m_enum->F_addValue(1, m_enum->F_addLiteral("one", ""));
        m_other = m_layer->F_addEnum("status", 5, "low", "", 4, 0);
        m_view = std::make_unique<CViewInstantValues>(&m_document, &m_document.F_getQueryManager(),
                                                      &m_document.m_library);
        // Set before OnInitialUpdate so that no echo is missed. An entry reads like "level@42=42":
        // field, whole seconds of the packet's date, and the value cut to an integer, so 24.5 is
        // recorded as 24. A value that is not finite is recorded as "none".
        m_view->m_echo = [this](const Business_Processing::CQdfDataFile*, const std::string&,
                                const std::string& field, const Tools_DateTime::CDateTimeSpan& date,
                                double value)
        {
            m_echoes.push_back(field + "@" + std::to_string(date.F_getTicks() / c_second) + "=" +
                               (std::isfinite(value) ? std::to_string(static_cast<int>(value)) : "none"));
        };
        m_view->OnInitialUpdate();
    }
    void TearDown() override
    {
        // The reset here is needed for the order: m_echoes is declared after m_view and so would
        // be destroyed before it, while the view still holds a callback that writes there. It also
        // takes the view away before the base class tears down.
        m_view.reset();
        CGuiTest::TearDown();
    }
    bool F_waitForQueries()
    {
        QElapsedTimer timer;
        timer.start();
        // Answers arrive through the event loop, so waiting means processing events. Cancelled
        // queries are waited for too: only when they are gone is it certain that no late answer
        // can still change a row. After 30 s the loop gives up and the result is false, which
        // callers must check.
        while ((!m_view->F_getPendingQueries().empty() || !m_view->F_getCancelledQueries().empty()) &&
               timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_view->F_getPendingQueries().empty() && m_view->F_getCancelledQueries().empty();
    }
    void P_moveCursor(double seconds)
    {
        // The time has to be in the document before the hint goes out, since the hint itself
        // carries no time.
        m_document.P_setCurrentTime(ViewTest::F_time(seconds));
        m_document.P_updateAllViews(Application_Base::E_hintTimeCursor, nullptr);
    }
    Business_DataModel::CDataMeasureDef* F_measure(const std::string& layer, const std::string& field)
    {
        return m_document.m_project->F_getDataModel().F_findMeasure(m_file, layer, field);
    }
    std::string F_value(const void* item) const
    {
        auto* row = m_view->F_getItemRow(item);
        // A missing row gets a text of its own. An empty string is a valid result, for a value not
        // given, and the two must not be confused.
        return row ? row->F_getValueText() : "<no row>";
    }
    Business_InstantValues::CIVSettings& F_settings() { return m_document.m_project->F_getInstantValues(); }

    QdfTest::CTempDir m_dir;
    ViewTest::CTestDocument m_document;
    Business_Processing::CQdfDataFile* m_file = nullptr;
    Business_DataModel::CDataLayer* m_layer = nullptr;
    Business_DataModel::CDataGroup* m_group = nullptr;
    Business_DataModel::CDataEnumDef* m_enum = nullptr;
    Business_DataModel::CDataEnumDef* m_other = nullptr;
    std::unique_ptr<CViewInstantValues> m_view;
    std::vector<std::string> m_echoes;
};

TEST_F(InstantValuesView, ShowsTheValuesAtTheTimeCursorUnderTheirGroupLayerAndFile)
{
    ASSERT_TRUE(m_view->F_drop({}, F_measure("NAV", "level")));
    ASSERT_TRUE(m_view->F_drop({}, m_enum));
    auto* level = F_settings().F_findMeasureItem(m_file, "NAV", "level");
    auto* state = F_settings().F_findEnumItem(m_file, "NAV", "status", "state");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(state, nullptr);
    auto* row = m_view->F_getItemRow(level);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), m_view->F_getGroupRow(m_group));
    EXPECT_EQ(m_view->F_getGroupRow(m_group)->parent(), m_view->F_getLayerRow(m_layer));
    EXPECT_EQ(m_view->F_getLayerRow(m_layer)->parent(), m_view->F_getSectionRow(m_file));
    EXPECT_EQ(m_view->F_getGrid().topLevelItem(0), m_view->F_getTimeRow());

    // Packets lie at whole seconds, so 42.4 s finds the nearest one, at 42 s.
    P_moveCursor(42.4);
    ASSERT_TRUE(F_waitForQueries());
    EXPECT_EQ(F_value(level), "42.000000");
    // 0x75: bits 4 to 6 hold 7.
    EXPECT_EQ(F_value(state), "seven");
    EXPECT_FALSE(m_view->F_getLayerRow(m_layer)->F_getValueText().empty());
    EXPECT_FALSE(m_view->F_getTimeRow()->F_getValueText().empty());
    // Only the measure is echoed; the enumeration dropped beside it leaves no entry.
    EXPECT_EQ(m_echoes, std::vector<std::string>{"level@42=42"});

    // 0x85: bits 4 to 6 hold 0, which no literal lists and there is no otherwise literal.
    P_moveCursor(43);
    ASSERT_TRUE(F_waitForQueries());
    // The text names the whole field, 0x85 = 133, and not the 0 cut out of its bits.
    EXPECT_EQ(F_value(state), "unsupported value: 133");
    // With an otherwise literal the value takes it.
    m_enum->P_setOtherwise(m_enum->F_getLiterals().front().get());
    // The cursor has not moved and no query is awaited: the rows are written again from the packet
    // already loaded.
    m_view->P_refreshFormats();
    EXPECT_EQ(F_value(state), "seven");

    // The library's decimal separator for values without an adaptor.
    m_document.m_library.P_setDecimalSeparator(",");
    m_view->P_refreshFormats();
    EXPECT_EQ(F_value(level), "43,000000");

    // Outside the channel: no value, no date.
    P_moveCursor(500);
    // The last packet is at 99 s. The query still finishes, but finds nothing, so the old value
    // and date must be cleared rather than left standing.
    ASSERT_TRUE(F_waitForQueries());
    EXPECT_EQ(F_value(level), "");
    EXPECT_EQ(m_view->F_getLayerRow(m_layer)->F_getValueText(), "");
}

// A value not given shows no digits, and its packet's date still shows on the layer row; the time
// plots hear of it, so that they drop the echo of the value before.
TEST_F(InstantValuesView, AValueNotGivenShowsEmpty)
{
    ASSERT_TRUE(m_view->F_drop({}, F_measure("NAV", "heading")));
    auto* heading = F_settings().F_findMeasureItem(m_file, "NAV", "heading");
    ASSERT_NE(heading, nullptr);
    P_moveCursor(49);
    ASSERT_TRUE(F_waitForQueries());
    // Index 49 gives 49 * 0.5 = 24.5. The bytes after the number are the degree sign in UTF-8.
    EXPECT_EQ(F_value(heading), "24.500 \xC2\xB0");
    const std::string date = m_view->F_getLayerRow(m_layer)->F_getValueText();
    P_moveCursor(50);
    ASSERT_TRUE(F_waitForQueries());
    EXPECT_EQ(F_value(heading), "");
    EXPECT_NE(m_view->F_getLayerRow(m_layer)->F_getValueText(), "");
    // The date has to move on to the packet at 50 s, although that packet has no heading to show.
    // Keeping the text of 49 s would hide that a new packet was read.
    EXPECT_NE(m_view->F_getLayerRow(m_layer)->F_getValueText(), date);
    EXPECT_EQ(m_echoes, (std::vector<std::string>{"heading@49=24", "heading@50=none"}));
}

TEST_F(InstantValuesView, ARetiredQueryNeverShowsItsResult)
{
    ASSERT_TRUE(m_view->F_drop({}, F_measure("NAV", "level")));
    auto* level = F_settings().F_findMeasureItem(m_file, "NAV", "level");
    for (int round = 0; round < 20; ++round)
    {
        m_echoes.clear();
        // No events are processed between the two moves, so the first query is retired before its
        // answer can be delivered. The two times are 50 s apart, so a stale answer would show at
        // once: in round 0 the row would read 10 instead of 60. Twenty rounds give the queries
        // different chances to finish early.
        P_moveCursor(10 + round);
        P_moveCursor(60 + round);
        ASSERT_EQ(m_view->F_getPendingQueries().size(), 1u);
        EXPECT_EQ(m_view->F_getPendingQueries().front()->F_getTime(), ViewTest::F_time(60 + round));
        ASSERT_TRUE(F_waitForQueries());
        EXPECT_EQ(F_value(level), std::to_string(60 + round) + ".000000");
        EXPECT_EQ(m_echoes, std::vector<std::string>{"level@" + std::to_string(60 + round) + "=" +
                                                     std::to_string(60 + round)});
    }
    // The same time again asks nothing: the data loaded is for it.
    P_moveCursor(79);
    EXPECT_TRUE(m_view->F_getPendingQueries().empty());
}

TEST_F(InstantValuesView, DropsAndRemovals)
{
    Business_DataModel::CDataMeasureDef* heading = F_measure("NAV", "heading");
    Business_DataModel::CDataMeasureDef* emptyHeading = F_measure("EMPTY", "heading");
    ASSERT_NE(emptyHeading, nullptr);
    EXPECT_TRUE(m_view->F_canDrop({}, heading));
    ASSERT_TRUE(m_view->F_drop({}, heading));
    EXPECT_FALSE(m_view->F_canDrop({}, heading));
    ASSERT_TRUE(m_view->F_drop({}, m_enum));
    EXPECT_FALSE(m_view->F_canDrop({}, m_enum));
    // The same field under another enumeration name is another item.
    EXPECT_TRUE(m_view->F_canDrop({}, m_other));
    EXPECT_TRUE(m_view->F_canDrop({}, m_group));
    // A layer is refused as a whole; what can be dropped are the fields and groups inside it.
    EXPECT_FALSE(m_view->F_canDrop({}, m_layer));
    ASSERT_TRUE(m_view->F_drop({}, emptyHeading));

    // A group brings its measures under its own row.
    ASSERT_TRUE(m_view->F_drop({}, m_group));
    auto* grouped = F_settings().F_findMeasureItem(m_file, "NAV", "level");
    ASSERT_NE(grouped, nullptr);
    ASSERT_NE(m_view->F_getGroupRow(m_group), nullptr);
    EXPECT_EQ(m_view->F_getItemRow(grouped)->parent(), m_view->F_getGroupRow(m_group));

    const Business_DataModel::CDataLayer* empty = emptyHeading->F_getLayer();
    ASSERT_NE(m_view->F_getLayerRow(empty), nullptr);
    // Removing the only item of one of two layers takes that layer's row and keeps the section.
    m_view->F_getGrid().P_selectItem(m_view->F_getLayerRow(empty));
    // Selecting a row above the items and removing it removes the items below it, from the
    // settings as well as from the grid. The file's section stays because "NAV" still has items.
    ASSERT_TRUE(m_view->F_isCommandEnabled(CViewInstantValues::E_cmdRemove));
    m_view->P_onCommand(CViewInstantValues::E_cmdRemove);
    EXPECT_EQ(m_view->F_getLayerRow(empty), nullptr);
    EXPECT_NE(m_view->F_getSectionRow(m_file), nullptr);
    EXPECT_EQ(F_settings().F_findMeasureItem(m_file, "EMPTY", "heading"), nullptr);

    // Removing the group's only item takes the group row; removing the section takes every item.
    m_view->F_getGrid().P_selectItem(m_view->F_getItemRow(grouped));
    m_view->P_onCommand(CViewInstantValues::E_cmdRemove);
    EXPECT_EQ(m_view->F_getGroupRow(m_group), nullptr);
    // The layer keeps its row because the heading and the enumeration are still directly under it.
    // Removing the section then takes these two as well.
    EXPECT_NE(m_view->F_getLayerRow(m_layer), nullptr);
    m_view->F_getGrid().P_selectItem(m_view->F_getSectionRow(m_file));
    m_view->P_onCommand(CViewInstantValues::E_cmdRemove);
    EXPECT_TRUE(F_settings().F_getItems().empty());
    EXPECT_EQ(m_view->F_getSectionRow(m_file), nullptr);
    // The time row is what remains. It belongs to no item, so the remove command is disabled for
    // it.
    EXPECT_EQ(m_view->F_getGrid().topLevelItemCount(), 1);
    m_view->F_getGrid().P_selectItem(m_view->F_getTimeRow());
    EXPECT_FALSE(m_view->F_isCommandEnabled(CViewInstantValues::E_cmdRemove));
}

TEST_F(InstantValuesView, TheTimeRowSetsTheCursorAndRefusesWhatItCannotRead)
{
    ASSERT_TRUE(m_view->F_drop({}, F_measure("NAV", "level")));
    auto* level = F_settings().F_findMeasureItem(m_file, "NAV", "level");
    std::vector<int> hints;
    // Recording the hints shows that typing a time goes through the document, which tells its
    // views, and does not just change this pane.
    QObject::connect(&m_document, &Application_Base::CBaseDocument::viewsUpdateRequested,
                     [&hints](int hint, const void*) { hints.push_back(hint); });
    auto* time = m_view->F_getTimeRow();
    time->P_setValueText("12");
    time->P_notifyChanged();
    EXPECT_EQ(m_document.F_getCurrentTime(), ViewTest::F_time(12));
    EXPECT_NE(std::find(hints.begin(), hints.end(), Application_Base::E_hintTimeCursor), hints.end());
    ASSERT_TRUE(F_waitForQueries());
    EXPECT_EQ(F_value(level), "12.000000");
    // Text that is no time must not stay in the row: the last valid text comes back and the cursor
    // keeps its 12 s.
    const std::string shown = time->F_getValueText();
    time->P_setValueText("not a time");
    time->P_notifyChanged();
    EXPECT_EQ(time->F_getValueText(), shown);
    EXPECT_EQ(m_document.F_getCurrentTime(), ViewTest::F_time(12));
}

// Small values keep four significant digits past the adaptor's decimals; larger ones keep the
// adaptor's own.
TEST_F(InstantValuesView, SmallValuesKeepTheirSignificantDigits)
{
    Business_UserInterface_Text::CNumericValueAdaptor adaptor;
    adaptor.P_setDecimals(4);
    // The decimals grow until four significant digits fit: 0.000123456 starts at the fourth
    // decimal and needs seven, giving 0.0001235. For 12.3456789 the adaptor's four decimals are
    // already enough. Zero has no first digit and keeps those four as well. Twelve decimals are
    // the limit, so 1e-20 comes out as zeros only.
    const std::pair<double, const char*> cases[] = {{0.000123456, "0.0001235"},
                                                    {-0.0005, "-0.0005000"},
                                                    {12.3456789, "12.3457"},
                                                    {0.0, "0.0000"},
                                                    {1e-20, "0.000000000000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(m_view->F_formatSignificant(&adaptor, 1.0, value, 4), text) << value;
    // A value not given has no digits, with an adaptor or without.
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity()})
    {
        EXPECT_EQ(m_view->F_formatSignificant(&adaptor, 1.0, value, 4), "") << value;
        EXPECT_EQ(m_view->F_formatSignificant(nullptr, 1.0, value, 4), "") << value;
    }
    // The digits are counted after multiplying: 0.000123456 * 1000 = 0.123456 needs four decimals.
    // Counted before, it would have got seven.
    EXPECT_EQ(m_view->F_formatSignificant(&adaptor, 1000.0, 0.000123456, 4), "0.1235")
        << "the multiplier first";
}

TEST_F(InstantValuesView, AChannelOffsetReloadsThatChannelOnly)
{
    ASSERT_TRUE(m_view->F_drop({}, F_measure("NAV", "level")));
    ASSERT_TRUE(m_view->F_drop({}, F_measure("EMPTY", "heading")));
    auto* level = F_settings().F_findMeasureItem(m_file, "NAV", "level");
    P_moveCursor(30);
    ASSERT_TRUE(F_waitForQueries());
    EXPECT_EQ(F_value(level), "30.000000");
    Tools_DateTime::CDateTimeSpan offset;
    offset.P_setSeconds(5.0);
    m_document.P_changeFileTimeSynchro(m_file, "NAV", offset);
    // Read before the event loop runs again, while the new query is still pending. A channel's
    // offset concerns that channel alone, so "EMPTY" is not asked again.
    ASSERT_EQ(m_view->F_getPendingQueries().size(), 1u);
    EXPECT_EQ(m_view->F_getPendingQueries().front()->F_getChannelName(), "NAV");
    ASSERT_TRUE(F_waitForQueries());
    // Processing time 30 s is file time 25 s of the channel.
    EXPECT_EQ(F_value(level), "25.000000");
    // A file offset reloads both channels.
    m_document.P_changeFileTimeSynchro(m_file, "", offset);
    EXPECT_EQ(m_view->F_getPendingQueries().size(), 2u);
    ASSERT_TRUE(F_waitForQueries());
    // The two offsets add up: 30 s less 5 s for the file and 5 s for the channel is 20 s in the
    // file.
    EXPECT_EQ(F_value(level), "20.000000");
}

TEST_F(InstantValuesView, RegistersWithTheVariablesViewAndLeavesItWhenDestroyed)
{
    Application_Base_View_Variables::CViewVariables variables(&m_document);
    m_view->P_setVariablesView(&variables);
    m_view->P_setVariablesView(&variables);
    // Registering the same view twice must leave one entry. Destroying the instant values view has
    // to remove it, or the variables view would keep a pointer to a view that is gone.
    ASSERT_EQ(variables.F_getDropTargets().size(), 1u);
    m_view.reset();
    EXPECT_TRUE(variables.F_getDropTargets().empty());
}

} // namespace

namespace
{
// The name column widens and narrows with the pane, keeping its share of the width; a width the
// user gives the column is the share kept from then on.
TEST_F(InstantValuesView, TheNameColumnWidensWithThePane)
{
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl& grid = m_view->F_getGrid();
    m_view->resize(300, 400);
    // Qt holds back resize events for a widget that is not shown, so the pane must be visible and
    // its events processed before a width is read.
    m_view->show();
    QCoreApplication::processEvents();
    const int first = grid.F_getFirstColumnWidth();
    m_view->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_NEAR(grid.F_getFirstColumnWidth(), 2 * first, 1);
    // 120 of 600 pixels is a share of one fifth, which makes 60 of 300. One pixel either way is
    // allowed for rounding.
    grid.header()->resizeSection(0, 120);
    m_view->resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_NEAR(grid.F_getFirstColumnWidth(), 60, 1);
}
} // namespace
