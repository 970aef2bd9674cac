/*
 * Checks the pane that shows a data file or one of its channels and lets the user type a time
 * offset for it. The fixture puts two mission files into a project, names one of them as protected
 * in the document, and opens the view on that document. Tests choose what is shown with
 * P_showDataFile, type through the offset row, and read the result from the file, not only from
 * the pane. A file and its channels have separate offsets, and the channel name passed decides
 * which one is shown and changed.
 */
#include "business/data_model/data_layer.h"
#include "business/data_model/data_model.h"
#include "gui/views/file_time_sync_view.h"
#include "gui/views/tests/view_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using Application_Base_View_FileTimeSynchro::CViewFileTimeSynchro;

// A document that keeps the offset of the result files fixed, as the processing document does.
class CProtectingDocument : public ViewTest::CTestDocument
{
  public:
    bool F_isTimeOffsetChangeable(const Business_Processing::CQdfDataFile* dataFile,
                                  const std::string&) const override
    {
        return dataFile != m_protected;
    }
    // SetUp points this at the second mission file. While it is null, the offset of any real file
    // may be changed.
    const Business_Processing::CQdfDataFile* m_protected = nullptr;
};

class FileTimeSyncView : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        ViewTest::S_sample sample;
        ViewTest::P_writeMission(m_dir.F_file("mission.qdf"), {sample});
        ViewTest::P_writeMission(m_dir.F_file("mission-replay.qdf"), {sample});
        m_file = m_document.m_project->F_addDataFile(m_dir.F_file("mission.qdf"));
        m_result = m_document.m_project->F_addDataFile(m_dir.F_file("mission-replay.qdf"));
        m_document.m_protected = m_result;
        // The display name differs from the channel name "NAV", so the tests can tell which of the
        // two a row or a call gives back.
        m_document.m_project->F_getDataModel().F_findLayer(m_file, "NAV")->P_setDisplayName("Navigation");
        m_view = std::make_unique<CViewFileTimeSynchro>(&m_document, &m_document.m_library);
        m_view->OnInitialUpdate();
    }
    void TearDown() override
    {
        // The view goes before the base class tears down. Left to the destructor of the fixture,
        // it would still be alive during CGuiTest::TearDown.
        m_view.reset();
        CGuiTest::TearDown();
    }
    // The labels of the rows in order.
    std::vector<std::string> F_labels() const
    {
        std::vector<std::string> labels;
        for (int index = 0; index < m_view->F_getGrid().topLevelItemCount(); ++index)
            labels.push_back(static_cast<Tools_Controls_HierarchicalGrid::CHGItmStatic*>(
                                 m_view->F_getGrid().topLevelItem(index))
                                 ->F_getLabel());
        return labels;
    }
    std::string F_duration(double seconds) const
    {
        // Expected texts come from the library's own duration adaptor, so the tests do not depend
        // on how it writes a number of seconds.
        std::string text;
        m_document.m_library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_duration)
            ->F_format(seconds, text);
        return text;
    }
    void P_type(const std::string& text)
    {
        // An edit takes two steps, the new text and then the notice that it changed. A file must
        // be shown first, since the offset row is null in an empty pane.
        m_view->F_getOffsetRow()->P_setValueText(text);
        m_view->F_getOffsetRow()->P_notifyChanged();
    }

    QdfTest::CTempDir m_dir;
    CProtectingDocument m_document;
    Business_Processing::CQdfDataFile* m_file = nullptr;
    Business_Processing::CQdfDataFile* m_result = nullptr;
    std::unique_ptr<CViewFileTimeSynchro> m_view;
};

TEST_F(FileTimeSyncView, RowsOfAChannelThenOfTheWholeFile)
{
    Tools_DateTime::CDateTimeSpan offset;
    offset.P_setSeconds(2.5);
    m_file->P_setTimeOffset(offset);
    m_view->P_showDataFile(m_file, "NAV");
    EXPECT_EQ(F_labels(), (std::vector<std::string>{"File", "Folder", "Channel", "Time offset"}));
    EXPECT_EQ(m_view->F_getFileRow()->F_getValueText(), "mission.qdf");
    // Compared as paths and against the canonical folder, so that separators or a linked temporary
    // directory make no difference.
    EXPECT_EQ(std::filesystem::path(m_view->F_getFolderRow()->F_getValueText()),
              std::filesystem::weakly_canonical(m_dir.F_file("mission.qdf")).parent_path());
    EXPECT_EQ(m_view->F_getChannelRow()->F_getValueText(), "Navigation");
    // The channel has no offset of its own.
    EXPECT_EQ(m_view->F_getOffsetRow()->F_getValueText(), F_duration(0.0));
    std::string channel;
    EXPECT_EQ(m_view->F_getDataFile(channel), m_file);
    EXPECT_EQ(channel, "NAV");

    m_view->P_showDataFile(m_file, "");
    EXPECT_EQ(F_labels(), (std::vector<std::string>{"File", "Folder", "Time offset"}));
    EXPECT_EQ(m_view->F_getOffsetRow()->F_getValueText(), F_duration(2.5));
    EXPECT_FALSE(m_view->F_getOffsetRow()->m_readOnly);

    // The document refuses changes to this file, and the pane passes that on by making the row
    // read-only.
    m_view->P_showDataFile(m_result, "");
    EXPECT_TRUE(m_view->F_getOffsetRow()->m_readOnly);
}

TEST_F(FileTimeSyncView, TypedOffsetsAreAppliedOrMarked)
{
    m_view->P_showDataFile(m_file, "NAV");
    P_type("not a number");
    // Text that cannot be read colours the row and goes no further: the offset stays 0 and the
    // document unmodified. The next valid text takes the colour off, which reads as -1.
    EXPECT_EQ(m_view->F_getOffsetColor(), 0x780000);
    EXPECT_EQ(m_file->F_getChannelTimeOffset("NAV").F_getTicks(), 0);
    EXPECT_FALSE(m_document.F_isModified());

    // 1.23456789 s is 12345678.9 ticks: rounded to the nearest tick.
    P_type("1.23456789");
    EXPECT_EQ(m_view->F_getOffsetColor(), -1);
    EXPECT_EQ(m_file->F_getChannelTimeOffset("NAV").F_getTicks(), 12345679);
    EXPECT_EQ(m_file->F_getTimeOffset().F_getTicks(), 0);
    EXPECT_TRUE(m_document.F_isModified());
    // This is -0.5 ticks. The half is rounded away from zero, to -1; rounding towards zero would
    // lose the offset.
    P_type("-0.00000005");
    EXPECT_EQ(m_file->F_getChannelTimeOffset("NAV").F_getTicks(), -1);

    // A trial offset of a drag is only shown.
    m_view->P_showTrialOffset(7.0);
    EXPECT_EQ(m_view->F_getOffsetRow()->F_getValueText(), F_duration(7.0));
    EXPECT_EQ(m_file->F_getChannelTimeOffset("NAV").F_getTicks(), -1);
}

TEST_F(FileTimeSyncView, RemovingTheShownFileEmptiesThePane)
{
    m_view->P_showDataFile(m_file, "NAV");
    // The hint arrives while the file still exists, and the pane must drop its rows and its file
    // pointer then. The same hint for the other file leaves the four rows alone.
    m_document.P_updateAllViews(Application_Base::E_hintDataFileAboutToBeRemoved, m_result);
    EXPECT_EQ(m_view->F_getGrid().topLevelItemCount(), 4);
    m_document.P_updateAllViews(Application_Base::E_hintDataFileAboutToBeRemoved, m_file);
    EXPECT_EQ(m_view->F_getGrid().topLevelItemCount(), 0);
    std::string channel;
    EXPECT_EQ(m_view->F_getDataFile(channel), nullptr);
    EXPECT_EQ(m_view->F_getOffsetRow(), nullptr);
}

} // namespace
