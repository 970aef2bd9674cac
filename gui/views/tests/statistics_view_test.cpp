/*
 * Tests the statistics view against a document with two data files whose samples are known, so
 * that each figure shown can be worked out by hand. The fixture writes the files, registers them
 * with the project and gives the view a callback that fills in an item's figures and then sends a
 * hint to the views. The tests add items first, call OnInitialUpdate to get the rows, then select
 * a row before they issue a command. Results are read back from row texts, the clipboard, the
 * project and the property sheet lookup.
 */
#include "business/project/project.h"
#include "business/views/statistics.h"
#include "gui/framework/base_statistics_psheet.h"
#include "gui/views/statistics_view.h"
#include "gui/views/tests/view_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
using Application_Base_View_Statistics::CViewStatistics;
using Tools_Controls_HierarchicalGrid::CHGItmStatic;
using ViewTest::c_second;

// Member order matters: destruction runs in reverse, so the view goes before the levels its
// callback reads and the document it points to, and the document goes before the temporary
// directory.
class StatisticsView : public ViewTest::CGuiTest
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
            // The remainder lies in 0 to 22, so levels lie in -11 to 11: i = 1 gives 14 - 11 = 3,
            // i = 2 gives 5 - 11 = -6. As 37 and 23 share no factor, 23 samples in a row hold each
            // level once, out of order.
            sample.level = static_cast<int16_t>((i * 37) % 23 - 11);
            samples.push_back(sample);
            m_levels.push_back(sample.level);
        }
        for (const char* name : {"first.qdf", "second.qdf"})
        {
            ViewTest::P_writeMission(m_dir.F_file(name), samples);
            m_files.push_back(m_document.m_project->F_addDataFile(m_dir.F_file(name)));
        }
        m_view = std::make_unique<CViewStatistics>(&m_document, &m_document.m_library);
        // The collector lives beside the dialogs: here the figures of the period, computed from the
        // samples written, come back the way the collector reports them.
        m_view->m_updateStatistics =
            [this](Application_Base::CBaseDocument& document, Business_Project::CStatistics& statistics)
        {
            // The period must hold at least two samples, since the minimum and maximum are
            // dereferenced and the deviation divides by the count less one. F_add's period holds
            // 30.
            std::vector<double> values;
            for (std::size_t i = 0; i < m_levels.size(); ++i)
                if (ViewTest::F_time(static_cast<double>(i)) >= statistics.F_getFrom() &&
                    ViewTest::F_time(static_cast<double>(i)) <= statistics.F_getTo())
                    values.push_back(m_levels[i]);
            // The item receives an array of its own, while the vector stays intact for the figures
            // below. The values go in before P_computeMedian, which takes no argument.
            auto copy = std::make_unique<double[]>(values.size());
            std::copy(values.begin(), values.end(), copy.get());
            statistics.P_setValues(std::move(copy), static_cast<uint32_t>(values.size()));
            statistics.P_computeMedian();
            const double mean =
                std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
            double squares = 0.0;
            for (double value : values)
                squares += (value - mean) * (value - mean);
            statistics.P_setCount(static_cast<uint32_t>(values.size()));
            statistics.P_setMin(*std::min_element(values.begin(), values.end()));
            statistics.P_setMax(*std::max_element(values.begin(), values.end()));
            statistics.P_setMean(mean);
            statistics.P_setSd(std::sqrt(squares / static_cast<double>(values.size() - 1)));
            // Sent last, so that views reacting to the hint find all the figures already set.
            document.P_updateAllViews(Application_Base::E_hintStatisticsChanged, &statistics);
            return true;
        };
    }
    void TearDown() override
    {
        // The view goes while the document and the base fixture's set-up are still there.
        m_view.reset();
        CGuiTest::TearDown();
    }
    Business_Project::CStatistics* F_add(const std::string& label, Business_Processing::CQdfDataFile* file)
    {
        // The half seconds keep both ends of the period clear of any sample, so the inclusive
        // comparisons take exactly samples 11 to 40.
        return m_document.m_project->F_addStatistics(ViewTest::F_time(10.5), ViewTest::F_time(40.5), label,
                                                     file, "NAV", "level", "", 0);
    }
    std::string F_child(const Business_Project::CStatistics* item, int index) const
    {
        // The item must already have a row. Children 0 to 4 are minimum, maximum, mean, median and
        // standard deviation.
        return static_cast<CHGItmStatic*>(m_view->F_getItemRow(item)->child(index))->F_getValueText();
    }

    QdfTest::CTempDir m_dir;
    ViewTest::CTestDocument m_document;
    std::vector<Business_Processing::CQdfDataFile*> m_files;
    std::vector<double> m_levels;
    std::unique_ptr<CViewStatistics> m_view;
};

TEST_F(StatisticsView, RefreshShowsTheFiguresOfThePeriod)
{
    Business_Project::CStatistics* item = F_add("levels", m_files[0]);
    m_view->OnInitialUpdate();
    auto* row = m_view->F_getItemRow(item);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), 5);
    EXPECT_EQ(row->F_getValueText(), "levels");
    EXPECT_EQ(static_cast<CHGItmStatic*>(row->child(4))->F_getLabel(), "Standard deviation");
    // Nothing is selected yet, so there is no item to refresh.
    EXPECT_FALSE(m_view->F_isCommandEnabled(CViewStatistics::E_cmdRefresh));

    // The samples of 11 s to 40 s, computed here.
    std::vector<double> values(m_levels.begin() + 11, m_levels.begin() + 41);
    const double mean =
        std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    double squares = 0.0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // With 30 values the median is the average of the 15th and 16th. Here these are 0 and 1,
    // giving 0.5, while the mean is 7 / 30, shown as 0.233333.
    const double median = (sorted[14] + sorted[15]) / 2.0;
    auto text = [](double value)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", value);
        return std::string(buffer);
    };

    // Selecting the mean's child row, not the item's own, shows that Refresh finds the item from a
    // child. The Copy check below relies on this selection lasting through the refresh.
    m_view->F_getGrid().P_selectItem(static_cast<Tools_Controls_HierarchicalGrid::CHGItem*>(row->child(2)));
    ASSERT_TRUE(m_view->F_isCommandEnabled(CViewStatistics::E_cmdRefresh));
    m_view->P_onCommand(CViewStatistics::E_cmdRefresh);
    EXPECT_EQ(F_child(item, 0), text(sorted.front()));
    EXPECT_EQ(F_child(item, 1), text(sorted.back()));
    EXPECT_EQ(F_child(item, 2), text(mean));
    EXPECT_EQ(F_child(item, 3), text(median));
    EXPECT_EQ(F_child(item, 4), text(std::sqrt(squares / (values.size() - 1))));

    // Copy takes the selected row's value.
    m_view->P_onCommand(CViewStatistics::E_cmdCopy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text(mean));

    // Without an adaptor the value takes the library's separator.
    item->P_setMin(1.5);
    m_document.m_library.P_setDecimalSeparator(",");
    m_view->P_refreshFormats();
    EXPECT_EQ(F_child(item, 0), "1,500000");
}

TEST_F(StatisticsView, RenameRemoveAndPropertySheet)
{
    Business_Project::CStatistics* first = F_add("first", m_files[0]);
    Business_Project::CStatistics* second = F_add("second", m_files[1]);
    m_view->OnInitialUpdate();

    // A typed label goes through the document; the row follows its hint.
    auto* row = m_view->F_getItemRow(first);
    row->P_setValueText("renamed");
    row->P_notifyChanged();
    EXPECT_EQ(first->F_getLabel(), "renamed");
    EXPECT_EQ(row->F_getValueText(), "renamed");
    EXPECT_TRUE(m_document.F_isModified());

    // The properties of the same item twice: one sheet.
    m_view->F_getGrid().P_selectItem(row);
    m_view->P_onCommand(CViewStatistics::E_cmdProperties);
    Application_Base::CBaseStatisticsPSheet* sheet = m_view->F_getPropertySheet(first);
    ASSERT_NE(sheet, nullptr);
    m_view->P_onCommand(CViewStatistics::E_cmdProperties);
    EXPECT_EQ(m_view->F_getPropertySheet(first), sheet);

    // A removed data file takes the rows of its items only.
    m_document.P_updateAllViews(Application_Base::E_hintDataFileAboutToBeRemoved, m_files[0]);
    EXPECT_EQ(m_view->F_getItemRow(first), nullptr);
    EXPECT_EQ(m_view->F_getPropertySheet(first), nullptr);
    EXPECT_NE(m_view->F_getItemRow(second), nullptr);

    m_view->F_getGrid().P_selectItem(m_view->F_getItemRow(second));
    m_view->P_onCommand(CViewStatistics::E_cmdRemove);
    EXPECT_EQ(m_view->F_getItemRow(second), nullptr);
    // Looked up by label, which shows that the command reached the project and did more than drop
    // the row.
    EXPECT_EQ(m_document.m_project->F_findStatistics("second"), nullptr);
    // The selected row went with its item, so Remove has nothing left to act on.
    EXPECT_FALSE(m_view->F_isCommandEnabled(CViewStatistics::E_cmdRemove));
}

} // namespace
