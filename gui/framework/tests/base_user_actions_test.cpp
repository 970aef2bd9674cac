/*
 * Each test runs edits on a document with a real project in memory and checks what they leave
 * behind: the project's state, the hints sent to the views and the texts shown. The test document
 * takes the user's place, logging hints and messages and answering questions from a queue that the
 * test fills beforehand. Both logs only grow unless a test clears them, so an expected list also
 * proves that refused edits before it sent nothing. Sheets, layers and data files are reached
 * through raw pointers into the project, which the document owns, so they are usable only until
 * their removal or the document's end.
 */
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_period.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_layer.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_user_actions.h"
#include "platform/tests/support/temporary_folder.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;

namespace fs = std::filesystem;

// A project that can be told to keep its data files.
class CTestProject : public Business_Project::CCormalInsProject
{
  public:
    // With the flag set, removal is refused whatever the file is; otherwise the project's own rule
    // decides.
    bool F_canRemoveDataFile(const Business_Processing::CQdfDataFile* dataFile) const override
    {
        return !m_keepFiles && CCormalInsProject::F_canRemoveDataFile(dataFile);
    }
    bool m_keepFiles = false;
};

// Replaces the message boxes and dialogs with members that a test can set or read, so no test
// waits for a user. Questions and plain messages share m_messages in the order they were raised.
class CTestDocument : public Application_Base::CBaseDocument
{
  public:
    CTestDocument()
    {
        // Sender and receiver are the same object in one thread, so the slot runs during the emit
        // and a hint is already logged when the edit returns. The object pointer is dropped, so
        // nothing here outlives a removed sheet or file.
        connect(this, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void*) { m_hints.push_back(hint); });
    }
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string& text) override
    {
        // The question is logged before the answer is taken, so a cancelled question still counts
        // as a message. Anything but Cancel means OK, which lets a queued E_yes serve for this box
        // as well.
        m_messages.push_back(text);
        return F_nextAnswer() != E_answer::E_cancel;
    }
    E_answer F_askYesNoCancel(const std::string& text) override
    {
        m_messages.push_back(text);
        return F_nextAnswer();
    }
    bool F_isTimeOffsetChangeable(const Business_Processing::CQdfDataFile*, const std::string&) const override
    {
        return m_offsetChangeable;
    }
    bool F_chooseSpatialReference(const Business_Positioning::CSpatialReference*,
                                  std::optional<Business_Positioning::CSpatialReference>& chosen) override
    {
        // False means the dialog was cancelled, and chosen is left as it came in. True with an
        // empty m_chosen is a different answer: the user accepted having no reference.
        if (!m_dialogOk)
            return false;
        chosen = m_chosen;
        return true;
    }

    std::unique_ptr<CTestProject> m_project = std::make_unique<CTestProject>();
    std::vector<std::string> m_messages;
    std::vector<int> m_hints;
    // Answers are used up front to back, one per question, across successive calls.
    std::deque<E_answer> m_answers;
    bool m_offsetChangeable = true;
    bool m_dialogOk = true;
    std::optional<Business_Positioning::CSpatialReference> m_chosen;

  private:
    E_answer F_nextAnswer()
    {
        // A question for which no answer was queued is cancelled, so an unexpected one makes the
        // edit fail rather than read from an empty queue.
        if (m_answers.empty())
            return E_answer::E_cancel;
        // Copied out, because pop_front destroys the element that front refers to.
        const E_answer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
};

class CScratchFolder : public Test_Support::CTemporaryFolder
{
  public:
    CScratchFolder() : CTemporaryFolder("gui_user_actions") {}
    // The content is arbitrary; the removal test only needs a file to exist at the returned path.
    std::string F_file(const std::string& name) const { return F_write(name, "data"); }
};

// Both bounds are in seconds, so F_period(10.0, 10.05) spans 50 milliseconds.
CProcessingPeriod F_period(double start, double end)
{
    Tools_DateTime::CDateTimeSpan first;
    Tools_DateTime::CDateTimeSpan last;
    first.P_setSeconds(start);
    last.P_setSeconds(end);
    return CProcessingPeriod(CProcessingTime(first), CProcessingTime(last));
}

TEST(BaseUserActions, DataFilesAreAddedOnceAndKept)
{
    CTestDocument document;
    using Application_Base_UserActions::CAddDataFile;
    EXPECT_TRUE(document.F_doUserAction(new CAddDataFile(&document, "/nowhere/a.qdf", "track")));
    EXPECT_EQ(document.F_getKeptActionCount(), 1u);
    // The path alone decides that this is a duplicate: the label differs, yet the add is refused,
    // and the checks below find one file that still has the label "track".
    EXPECT_FALSE(document.F_doUserAction(new CAddDataFile(&document, "/nowhere/a.qdf", "")));
    ASSERT_EQ(document.m_messages.size(), 1u);
    EXPECT_EQ(document.m_messages[0],
              "/nowhere/a.qdf\n\nThis data file is already referenced in this project.");
    ASSERT_EQ(document.m_project->F_getDataFiles().size(), 1u);
    const auto* dataFile = document.m_project->F_getDataFiles().front().get();
    EXPECT_EQ(document.m_project->F_getDataFileLabel(dataFile), "track");
    // One hint for two attempts: the refused add did not notify the views.
    EXPECT_EQ(document.m_hints, std::vector<int>{Application_Base::E_hintDataFileAdded});
    EXPECT_TRUE(document.F_isModified());

    // A file that cannot be read as any kind is refused before any action runs.
    document.P_addDataFile("/nowhere/b.txt", "");
    ASSERT_EQ(document.m_messages.size(), 2u);
    EXPECT_EQ(document.m_messages[1], "The type of the file /nowhere/b.txt is unknown");
    EXPECT_EQ(document.m_project->F_getDataFiles().size(), 1u);
}

TEST(BaseUserActions, RefusedEditsChangeNothing)
{
    CTestDocument document;
    Business_Graphics::C1DGraphicSheet* sheet = document.m_project->F_addGraphicSheet();
    // A copy, not a reference, so the edits below cannot change the value they are compared with.
    const CProcessingPeriod before = sheet->F_getPeriod();
    // A span of 0.05 s is refused and the one of 0.1 s further down is accepted, so the two calls
    // bracket the shortest allowed time scale.
    document.P_changeGraphicSheetTimeScale(sheet, F_period(10.0, 10.05));
    EXPECT_EQ(sheet->F_getPeriod().F_getEnd().F_getElapsedTime().F_getTicks(),
              before.F_getEnd().F_getElapsedTime().F_getTicks());
    // Has to come before the accepted edit, after which this check would no longer say anything
    // about the refused one.
    EXPECT_FALSE(document.F_isModified());
    document.P_changeGraphicSheetTimeScale(sheet, F_period(10.0, 10.1));
    // The value has passed through a time span on its way, so the comparison allows for the last
    // bits of rounding.
    EXPECT_DOUBLE_EQ(sheet->F_getPeriod().F_getEnd().F_getElapsedTime().F_getSeconds(), 10.1);
    EXPECT_EQ(document.m_hints, std::vector<int>{Application_Base::E_hintSheetTimeScale});

    Business_Plan::CPlanSheet* plan = document.m_project->F_addPlanSheet();
    Business_Plan::CPlanLayer* layer = plan->F_addQdfTrackLayer(nullptr, "GPS", "latitude", "longitude");
    ASSERT_NE(layer, nullptr);
    layer->P_setLabel("old");
    // A label of blanks refuses the edit as a whole: the visibility passed with it is not applied
    // either, so the layer stays visible.
    document.P_changePlanLayer(layer, false, "  ");
    EXPECT_EQ(layer->F_getLabel(), "old");
    EXPECT_TRUE(layer->F_isVisible());
    // White space is trimmed at both ends, tabs and line ends included, before the label is
    // stored.
    document.P_changePlanLayer(layer, false, " track\t\r\n");
    EXPECT_EQ(layer->F_getLabel(), "track");
    EXPECT_FALSE(layer->F_isVisible());
}

TEST(BaseUserActions, PlanSheetEdits)
{
    CTestDocument document;
    Business_Plan::CPlanSheet* plan = document.m_project->F_addPlanSheet();
    // The resolution is half the first number, here 100000 / 2 = 50000. The last argument is the
    // northing.
    EXPECT_TRUE(document.F_changePlanSheetView(plan, 100000.0, 1.5, 2.5));
    EXPECT_EQ(plan->F_getResolution(), 50000.0);
    EXPECT_TRUE(plan->F_isCentreSet());
    EXPECT_EQ(plan->F_getCentreNorthing(), 2.5);
    // Half of 0.00001 would be 0.000005; the result is held at the lower limit of 0.0001 and the
    // call still succeeds.
    EXPECT_TRUE(document.F_changePlanSheetView(plan, 0.00001, 0.0, 0.0));
    EXPECT_EQ(plan->F_getResolution(), 0.0001);

    // The three settings get different numbers, 3, 2 and 1, so a value stored in the wrong one
    // would show.
    document.P_changePlanSheetScalePlacement(plan, 3);
    document.P_changePlanSheetPositionPlacement(plan, 2);
    document.P_changePlanSheetPosition(plan, 1);
    document.P_changeSheet(plan, "harbour");
    EXPECT_EQ(plan->F_getScalePlacement(), 3);
    EXPECT_EQ(plan->F_getPositionPanelPlacement(), 2);
    EXPECT_EQ(plan->F_getPositionType(), 1);
    EXPECT_EQ(plan->F_getTitle(), "harbour");

    Business_Plan::CPlanLayer* first = plan->F_addQdfTrackLayer(nullptr, "A", "latitude", "longitude");
    Business_Plan::CPlanLayer* second = plan->F_addQdfTrackLayer(nullptr, "B", "latitude", "longitude");
    // The front layer is the first in the list. Moving B to the front gives B, A; moving it to the
    // back gives A, B again.
    document.P_moveLayerToFront(second);
    EXPECT_EQ(plan->F_getLayers().front().get(), second);
    document.P_moveLayerToBack(second);
    EXPECT_EQ(plan->F_getLayers().front().get(), first);

    // The views hear of the removal while the sheet still exists.
    document.m_hints.clear();
    // This destroys the sheet, so plan and both layer pointers must not be used below; the checks
    // look only at the project's list.
    document.P_removePlanSheet(plan);
    EXPECT_EQ(document.m_hints, std::vector<int>{Application_Base::E_hintPlanSheetAboutToBeRemoved});
    EXPECT_TRUE(document.m_project->F_getPlanSheets().empty());
    // With no kept action left, none can still refer to the removed sheet.
    EXPECT_EQ(document.F_getKeptActionCount(), 0u);
}

TEST(BaseUserActions, RemovingADataFileAsksAboutTheDiskOnlyWhenTheFileIsThere)
{
    using E_answer = Application_Base::CBaseDocument::E_answer;
    const CScratchFolder folder;
    CTestDocument document;
    Business_Project::CProject& project = *document.m_project;
    const std::string gone = "/nowhere/gone.qdf";
    const std::string kept = folder.F_file("kept.qdf");
    const std::string deleted = folder.F_file("deleted.qdf");
    for (const std::string& path : {gone, kept, deleted})
        ASSERT_NE(project.F_addDataFile(path), nullptr);

    // A file missing on the disk: no question, hints before and after the removal.
    EXPECT_TRUE(document.F_removeDataFile(project.F_findDataFile(gone)));
    // The answer queue is empty here, so a question would have been cancelled and the removal
    // refused; the empty log confirms that none was asked.
    EXPECT_TRUE(document.m_messages.empty());
    // The first hint lets views let go of the file while it still exists, the second lets them
    // refresh once it is gone. Their order matters.
    EXPECT_EQ(document.m_hints, (std::vector<int>{Application_Base::E_hintDataFileAboutToBeRemoved,
                                                  Application_Base::E_hintDataFileRemoved}));
    EXPECT_TRUE(document.F_isModified());

    // Cancel, or Yes then Cancel, keeps everything.
    document.m_answers = {E_answer::E_cancel, E_answer::E_yes, E_answer::E_cancel};
    // This call takes the single Cancel. The next one takes Yes and then Cancel at the
    // confirmation, which makes three logged questions in total: one from the first call and two
    // from the second.
    EXPECT_FALSE(document.F_removeDataFile(project.F_findDataFile(kept)));
    EXPECT_FALSE(document.F_removeDataFile(project.F_findDataFile(kept)));
    EXPECT_EQ(document.m_messages,
              (std::vector<std::string>{
                  "Do you want to also delete the file on the disk ?",
                  "Do you want to also delete the file on the disk ?",
                  "The file is going to be removed from the disk. Do you really want to continue?"}));
    // Cancelling at the confirmation undoes the earlier Yes entirely: the file is not even taken
    // out of the project.
    EXPECT_NE(project.F_findDataFile(kept), nullptr);

    // No leaves the file on the disk; Yes and OK delete it.
    document.m_answers = {E_answer::E_no, E_answer::E_yes, E_answer::E_yes};
    // No applies to the disk only: the file leaves the project and the call returns true.
    EXPECT_TRUE(document.F_removeDataFile(project.F_findDataFile(kept)));
    EXPECT_TRUE(fs::exists(kept));
    // Takes the remaining two answers, Yes to the question and Yes as the OK of the confirmation.
    EXPECT_TRUE(document.F_removeDataFile(project.F_findDataFile(deleted)));
    EXPECT_FALSE(fs::exists(deleted));
    EXPECT_TRUE(project.F_getDataFiles().empty());
}

TEST(BaseUserActions, AFileTheProjectKeepsIsNotRemoved)
{
    CTestDocument document;
    document.m_project->m_keepFiles = true;
    Business_Processing::CQdfDataFile* dataFile = document.m_project->F_addDataFile("/nowhere/ins.qdf");
    // The project is consulted first: no question is asked, and not even the hint that announces a
    // removal is sent.
    EXPECT_FALSE(document.F_removeDataFile(dataFile));
    EXPECT_EQ(document.m_messages, std::vector<std::string>{"This file cannot be removed from the project."});
    EXPECT_TRUE(document.m_hints.empty());
    EXPECT_EQ(document.m_project->F_getDataFiles().size(), 1u);
}

TEST(BaseUserActions, TimeSynchronisationOfAFileOrOfOneOfItsChannels)
{
    CTestDocument document;
    Business_Processing::CQdfDataFile* dataFile = document.m_project->F_addDataFile("/nowhere/a.qdf");
    Tools_DateTime::CDateTimeSpan offset;
    offset.P_setSeconds(2.5);
    // An empty channel name addresses the whole file, a name just that channel. Each case has its
    // own hint.
    document.P_changeFileTimeSynchro(dataFile, "", offset);
    document.P_changeFileTimeSynchro(dataFile, "GPS", offset);
    EXPECT_EQ(dataFile->F_getTimeOffset().F_getTicks(), offset.F_getTicks());
    // The channel reports its own 2.5 s, not 5 s: the file's offset is not added in.
    EXPECT_EQ(dataFile->F_getChannelTimeOffset("GPS").F_getTicks(), offset.F_getTicks());
    EXPECT_EQ(document.m_hints, (std::vector<int>{Application_Base::E_hintDataFileTimeOffset,
                                                  Application_Base::E_hintChannelTimeOffset}));

    // Switched off only now, so the file already has an offset of 2.5 s, and the last check can
    // tell that the 7 s never replaced it.
    document.m_offsetChangeable = false;
    Tools_DateTime::CDateTimeSpan other;
    other.P_setSeconds(7.0);
    document.P_changeFileTimeSynchro(dataFile, "", other);
    EXPECT_EQ(document.m_messages,
              std::vector<std::string>{"The time offset can not be changed for this file."});
    EXPECT_EQ(dataFile->F_getTimeOffset().F_getTicks(), offset.F_getTicks());
}

TEST(BaseUserActions, VerticalScaleNeedsAnOrderedFiniteRange)
{
    // Every ordered comparison with NaN is false, so a check that only rejects minimum >= maximum
    // would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct SCase
    {
        double minimum;
        double maximum;
        bool accepted;
    };
    // Negative bounds are fine as long as they are ordered; equal bounds are refused like reversed
    // ones. The last case is ordered but has no finite end.
    for (const SCase& test : {SCase{0.0, 1.0, true}, SCase{-5.0, -4.0, true}, SCase{2.0, 2.0, false},
                              SCase{3.0, 1.0, false}, SCase{nan, 1.0, false}, SCase{0.0, infinity, false}})
    {
        // A new document for each case starts with an empty hint log and an automatic scale. The
        // graphic is declared last and so destroyed first, while its sheet is still alive.
        CTestDocument document;
        Business_Graphics::C1DGraphicSheet* sheet = document.m_project->F_addGraphicSheet();
        Business_Graphics::C1DGraphicMeasure graphic(sheet, 1);
        document.P_changeVerticalScale(&graphic, test.minimum, test.maximum);
        // Setting a range by hand ends automatic scaling, so a graphic that is still automatic
        // shows that the range was refused.
        EXPECT_EQ(!graphic.F_isAutomaticScale(), test.accepted) << test.minimum << " " << test.maximum;
        EXPECT_EQ(document.m_hints, test.accepted ? std::vector<int>{Application_Base::E_hintVerticalScale}
                                                  : std::vector<int>{});
    }

    CTestDocument document;
    Business_Graphics::C1DGraphicSheet* sheet = document.m_project->F_addGraphicSheet();
    document.P_changeLegendPlacement(sheet, 0);
    EXPECT_EQ(sheet->F_getLegend(), 0);
    EXPECT_EQ(document.m_hints, std::vector<int>{Application_Base::E_hintLegendPlacement});
}

TEST(BaseUserActions, SpatialReferenceChangesRecentreThePlanSheets)
{
    CTestDocument document;
    Business_Project::CProject& project = *document.m_project;
    Business_Plan::CPlanSheet* plan = project.F_addPlanSheet();
    // The centre is set by hand so that the change of reference has something to clear.
    plan->P_setCentre(1.0, 2.0);

    document.m_dialogOk = false;
    EXPECT_FALSE(document.F_editSpatialReference());
    EXPECT_TRUE(plan->F_isCentreSet());

    document.m_dialogOk = true;
    // The third argument is the text that F_getDefinition returns and the check below compares.
    document.m_chosen.emplace("UTM 31N", 0, "32631");
    EXPECT_TRUE(document.F_editSpatialReference());
    ASSERT_NE(project.F_getSpatialReference(), nullptr);
    EXPECT_EQ(project.F_getSpatialReference()->F_getDefinition(), "32631");
    // The centre is cleared, not converted to the new reference.
    EXPECT_FALSE(plan->F_isCentreSet());
    EXPECT_EQ(document.m_hints, std::vector<int>{Application_Base::E_hintSpatialReference});

    // The same reference again, with no sheet to re-centre: nothing to tell.
    document.P_setModified(false);
    // True says that the dialog was accepted, not that something changed. The sheet's centre is
    // already unset from the first change, so there is nothing left to do.
    EXPECT_TRUE(document.F_editSpatialReference());
    EXPECT_EQ(document.m_hints.size(), 1u);
    EXPECT_FALSE(document.F_isModified());

    // No reference chosen removes it.
    document.m_chosen.reset();
    EXPECT_TRUE(document.F_editSpatialReference());
    EXPECT_EQ(project.F_getSpatialReference(), nullptr);
    // Removing the reference is a change of its own and sends a hint even though no sheet had a
    // centre to clear.
    EXPECT_EQ(document.m_hints.size(), 2u);
}
} // namespace
