/*
 * These tests run user actions on a real project and check what each one changes, what it tells
 * the views and when it refuses. The fixture writes a small QDF file, loads it into the project of
 * a recording document and builds a graphic with two curves. Most tests pass an action to the
 * document's F_doUserAction, then compare the project, the recorded hints, the messages and the
 * modified flag. Records pile up until P_forget clears them, so call it wherever a check must
 * cover only what follows.
 */
#include "gui/framework/view_user_actions.h"

#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/graphic_marker.h"
#include "business/views/graphic_pen.h"
#include "business/views/iv_settings.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "business/views/statistics.h"
#include "gui/framework/base_document.h"
#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

using namespace Application_Base_UserActions;
using Tools_DateTime::CDateTimeSpan;
namespace fs = std::filesystem;

namespace
{
// A document around a real project that keeps, in order, the hints sent to views and the messages
// meant for the user. Tests can thus tell a silent refusal from a reported one, with no window
// open.
class CTestDocument : public Application_Base::CBaseDocument
{
  public:
    CTestDocument()
    {
        // Sender and receiver are the same object, so in its own thread Qt runs the lambda during
        // the emit. The hints are therefore complete when an action returns, with no event loop
        // needed. The pointer that comes with a hint is dropped.
        connect(this, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void*) { hints.push_back(hint); });
    }
    // Only lends the project: m_project keeps ownership.
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string& text) override { messages.push_back(text); }
    // Also resets the modified flag, so that a later F_isModified check speaks only of the actions
    // run since this call.
    void P_forget()
    {
        hints.clear();
        messages.clear();
        P_setModified(false);
    }

    // Public, so that tests can set up or inspect the project directly, without running an action.
    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
    std::vector<std::string> messages;
    std::vector<int> hints;
};

// A QDF file whose channel "USBL" has a range and a depth, one packet.
std::string F_writeUsbl(const std::string& path)
{
    Storage_Qdf::CQdfFile file;
    // EXPECT and not ASSERT in this function: a fatal gtest assertion returns without a value,
    // which does not compile in a function returning a string.
    EXPECT_TRUE(file.F_open(path, 1));
    // The 7 given here is the one handed to F_addChannel below, which ties the channel to this
    // packet layout.
    Storage_Qdf::CQdfPacketDef* def = file.F_addPacketDef(7, 1);
    def->F_addField("date", "Date", 1, Storage_Qdf::CQdfFieldDef::typeDate, 0);
    def->F_addField("range", "Range", 1, Storage_Qdf::CQdfFieldDef::typeDouble, 0);
    def->F_addField("depth", "Depth", 1, Storage_Qdf::CQdfFieldDef::typeDouble, 0);
    Storage_Qdf::CQdfChannel* channel = file.F_addChannel(1, "USBL", "usbl", 7);
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator("actions test", "1", "usbl.qdf");
    EXPECT_TRUE(file.F_writeHeader(header));
    Storage_Qdf::CQdfFixedSizePacket packet(*def);
    EXPECT_TRUE(channel->F_writePacket(packet));
    // Closed before the path is returned, because SetUp opens the same file through the project
    // straight away.
    EXPECT_TRUE(file.F_close());
    return path;
}

// Each test gets a fresh fixture: one data file, one sheet and one graphic whose curves are range,
// then depth. Several tests rely on that order when they take the front or back curve.
class ViewUserActions : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_file = m_document.m_project->F_addDataFile(F_writeUsbl(m_folder.F_path("usbl.qdf")));
        ASSERT_NE(m_file, nullptr);
        m_sheet = m_document.m_project->F_addGraphicSheet();
        // The graphic comes with its range curve already drawn, so adding depth below makes two.
        m_graphic = m_sheet->F_addMeasureGraphic("", m_file, "USBL", "range", 0, "USBL - Range", nullptr);
        ASSERT_NE(m_graphic, nullptr);
        ASSERT_NE(m_graphic->F_addCurve(m_file, "USBL", "depth", "USBL - Depth", 0), nullptr);
        ASSERT_EQ(m_graphic->F_getCurves().size(), 2u);
    }
    // Declared before m_document and so destroyed after it: the project is gone before the folder
    // that holds its file.
    Test_Support::CTemporaryFolder m_folder{"gui_view_actions"};
    CTestDocument m_document;
    // This pointer and the two below are borrowed from the project in m_document. Once a test
    // removes such an object, it must not read through the pointer again.
    Business_Processing::CQdfDataFile* m_file = nullptr;
    Business_Graphics::C1DGraphicSheet* m_sheet = nullptr;
    Business_Graphics::C1DGraphicMeasure* m_graphic = nullptr;
};
} // namespace

TEST_F(ViewUserActions, CurvesAndGraphicsGoOnlyWhenTheyAreThere)
{
    Business_Graphics::C1DCurve* depth = m_graphic->F_getCurves().back();
    // With two curves, only the curve goes and the graphic stays with one.
    ASSERT_TRUE(m_document.F_doUserAction(new CRemoveCurve(&m_document, depth)));
    EXPECT_EQ(m_document.hints, std::vector<int>{Application_Base::E_hintCurveAboutToBeRemoved});
    EXPECT_EQ(m_graphic->F_getCurves().size(), 1u);
    EXPECT_TRUE(m_document.F_isModified());

    // The last curve takes its graphic.
    m_document.P_forget();
    ASSERT_TRUE(m_document.F_doUserAction(new CRemoveCurve(&m_document, m_graphic->F_getCurves().front())));
    // Just one hint, for the graphic: no separate curve hint comes before it.
    EXPECT_EQ(m_document.hints, std::vector<int>{Application_Base::E_hintGraphicAboutToBeRemoved});
    EXPECT_TRUE(m_sheet->F_getGraphics().empty());

    // An object that is no longer there is refused before any view hears of it.
    m_document.P_forget();
    Business_Graphics::C1DGraphicMeasure* again =
        m_sheet->F_addMeasureGraphic("", m_file, "USBL", "range", 0, "USBL - Range", nullptr);
    ASSERT_TRUE(m_document.F_doUserAction(new CRemoveGraphic(&m_document, again)));
    EXPECT_EQ(m_document.hints, std::vector<int>{Application_Base::E_hintGraphicAboutToBeRemoved});
    m_document.P_forget();
    // The same pointer a second time: the sheet no longer holds this graphic, so the action
    // returns false.
    EXPECT_FALSE(m_document.F_doUserAction(new CRemoveGraphic(&m_document, again)));
    // Built on the stack and never added to the project, so its removal has nothing to find.
    Business_Project::CStatistics stray(Business_Processing::CProcessingTime(),
                                        Business_Processing::CProcessingTime(), "s", m_file, "USBL", "range",
                                        "", 0);
    EXPECT_FALSE(m_document.F_doUserAction(new CRemoveStatistics(&m_document, &stray)));
    // One entry for each refusal: removing statistics reports the same words as removing a
    // graphic.
    EXPECT_EQ(m_document.messages,
              (std::vector<std::string>{"Graphic deletion failed", "Graphic deletion failed"}));
    EXPECT_TRUE(m_document.hints.empty());
    EXPECT_FALSE(m_document.F_isModified());
}

TEST_F(ViewUserActions, GraphicEditsAreRefusedSilentlyWhenMeaningless)
{
    for (const int32_t height : {0, -5})
        EXPECT_FALSE(m_document.F_doUserAction(new CChangeGraphicHeight(&m_document, m_graphic, height)));
    // Equal minimum and maximum would leave a vertical scale with no extent.
    EXPECT_FALSE(m_document.F_doUserAction(new CChangeVerticalScale(&m_document, m_graphic, 2.0, 2.0)));
    // The values on either side of the accepted placements: 3 is refused here while 2 is accepted
    // below.
    for (const int32_t placement : {-1, 3})
        EXPECT_FALSE(m_document.F_doUserAction(new CChangeLegendPlacement(&m_document, m_sheet, placement)));
    EXPECT_TRUE(m_document.messages.empty());
    EXPECT_TRUE(m_document.hints.empty());
    ASSERT_TRUE(m_document.F_doUserAction(new CChangeGraphicHeight(&m_document, m_graphic, 220)));
    ASSERT_TRUE(m_document.F_doUserAction(new CChangeVerticalScale(&m_document, m_graphic, -1.0, 3.0)));
    ASSERT_TRUE(m_document.F_doUserAction(new CChangeLegendPlacement(&m_document, m_sheet, 2)));
    EXPECT_EQ(m_graphic->F_getHeight(), 220u);
    EXPECT_EQ(m_graphic->F_getVerticalMaximum(), 3.0);
    EXPECT_EQ(m_sheet->F_getLegend(), 2);
    // No P_forget since the start, so exactly three hints also shows that the five refused edits
    // sent none.
    EXPECT_EQ(m_document.hints,
              (std::vector<int>{Application_Base::E_hintGraphicHeight, Application_Base::E_hintVerticalScale,
                                Application_Base::E_hintLegendPlacement}));

    // A field the graphic draws already is refused without a message; a new one is added.
    Business_DataModel::CDataMeasureDef* range =
        m_document.m_project->F_getDataModel().F_findMeasure(m_file, "USBL", "range");
    ASSERT_NE(range, nullptr);
    m_document.P_forget();
    // SetUp already drew range in m_graphic, which makes this a duplicate.
    EXPECT_FALSE(m_document.F_doUserAction(new CAdd1DCurve(&m_document, m_graphic, range)));
    EXPECT_TRUE(m_document.messages.empty());
    // Added straight to the sheet, not through an action, so it sends no hint and the check below
    // sees only the curve's. It draws depth alone, so range is new to it.
    Business_Graphics::C1DGraphicMeasure* other =
        m_sheet->F_addMeasureGraphic("", m_file, "USBL", "depth", 0, "USBL - Depth", nullptr);
    ASSERT_TRUE(m_document.F_doUserAction(new CAdd1DCurve(&m_document, other, range)));
    EXPECT_EQ(m_document.hints, std::vector<int>{Application_Base::E_hintCurveAdded});
    // A new curve goes to the back, labelled with the layer's display name, " - " and the field's
    // display label.
    EXPECT_EQ(other->F_getCurves().back()->F_getLabel(),
              range->F_getLayer()->F_getDisplayName() + " - " + range->F_getDisplayLabel());
}

TEST_F(ViewUserActions, TimeOffsetsChangeOnlyWhenTheyDiffer)
{
    // An empty channel name addresses the whole file. Its offset is already zero, so the action
    // succeeds without a hint or a modified flag, unlike the refused edits, which return false.
    EXPECT_TRUE(
        m_document.F_doUserAction(new CChangeFileTimeSynchro(&m_document, m_file, "", CDateTimeSpan())));
    EXPECT_TRUE(m_document.hints.empty());
    EXPECT_FALSE(m_document.F_isModified());
    ASSERT_TRUE(m_document.F_doUserAction(
        new CChangeFileTimeSynchro(&m_document, m_file, "USBL", CDateTimeSpan(5000000))));
    EXPECT_EQ(m_file->F_getChannelTimeOffsets().count("USBL"), 1u);
    // Zero differs from the 5000000 ticks stored above, so this counts as a change and sends a
    // hint.
    ASSERT_TRUE(
        m_document.F_doUserAction(new CChangeFileTimeSynchro(&m_document, m_file, "USBL", CDateTimeSpan())));
    EXPECT_EQ(m_file->F_getChannelTimeOffsets().count("USBL"), 0u) << "a zero offset removes the entry";
    ASSERT_TRUE(
        m_document.F_doUserAction(new CChangeFileTimeSynchro(&m_document, m_file, "", CDateTimeSpan(-7))));
    EXPECT_EQ(m_file->F_getTimeOffset().F_getTicks(), -7);
    // Four actions but three hints: the first one changed nothing.
    EXPECT_EQ(m_document.hints, (std::vector<int>{Application_Base::E_hintChannelTimeOffset,
                                                  Application_Base::E_hintChannelTimeOffset,
                                                  Application_Base::E_hintDataFileTimeOffset}));
}

TEST_F(ViewUserActions, ARemovedDataFileLeavesTheProjectAndTheDisk)
{
    // Copied first, because m_file is not to be used after the removal.
    const std::string path = m_file->F_getPath();
    ASSERT_TRUE(m_document.F_doUserAction(new CRemoveDataFile(&m_document, m_file, true)));
    EXPECT_EQ(m_document.hints, (std::vector<int>{Application_Base::E_hintDataFileAboutToBeRemoved,
                                                  Application_Base::E_hintDataFileRemoved}));
    EXPECT_TRUE(m_document.m_project->F_getDataFiles().empty());
    EXPECT_FALSE(fs::exists(path));

    // A file that cannot be deleted is reported and the removal still stands.
    Business_Processing::CQdfDataFile* file = m_document.m_project->F_addDataFile(F_writeUsbl(path));
    ASSERT_NE(file, nullptr);
    fs::remove(path);
    // A folder that is not empty now stands at the file's path. Removing a single path fails on it
    // whatever the user's rights, so the failure also occurs when the tests run as root.
    fs::create_directories(path + "/kept");
    m_document.P_forget();
    // Still true: a failed deletion on the disk does not fail the action.
    ASSERT_TRUE(m_document.F_doUserAction(new CRemoveDataFile(&m_document, file, true)));
    ASSERT_EQ(m_document.messages.size(), 1u);
    // rfind with position 0 tests only whether the message starts with this text; what follows the
    // blank line is left unchecked.
    EXPECT_EQ(m_document.messages[0].rfind("Failed to delete the file on the disk:\n\n", 0), 0u);
    EXPECT_EQ(m_document.hints, (std::vector<int>{Application_Base::E_hintDataFileAboutToBeRemoved,
                                                  Application_Base::E_hintDataFileRemoved}));
    EXPECT_TRUE(m_document.m_project->F_getDataFiles().empty());
}

TEST_F(ViewUserActions, MeasureGraphicsGoBeforeTheGivenOne)
{
    Business_DataModel::CDataMeasureDef* depth =
        m_document.m_project->F_getDataModel().F_findMeasure(m_file, "USBL", "depth");
    ASSERT_NE(depth, nullptr);
    Business_Graphics::C1DGraphicMeasure* last =
        m_sheet->F_addMeasureGraphic("", m_file, "USBL", "range", 0, "last", nullptr);
    ASSERT_TRUE(m_document.F_doUserAction(new CAdd1DGraphicMeasure(&m_document, m_sheet, depth, last)));
    // The sheet held m_graphic and last; the new graphic went between them, at index 1.
    ASSERT_EQ(m_sheet->F_getGraphics().size(), 3u);
    EXPECT_EQ(m_sheet->F_getGraphics()[0].get(), m_graphic);
    EXPECT_EQ(m_sheet->F_getGraphics()[2].get(), last);
    // Before the first graphic puts it at the front; without a graphic it goes last.
    ASSERT_TRUE(m_document.F_doUserAction(new CAdd1DGraphicMeasure(&m_document, m_sheet, depth, m_graphic)));
    // The order is now new, m_graphic, new, last.
    EXPECT_NE(m_sheet->F_getGraphics()[0].get(), m_graphic);
    ASSERT_TRUE(m_document.F_doUserAction(new CAdd1DGraphicMeasure(&m_document, m_sheet, depth, nullptr)));
    // The graphic added without a position is at index 4, which leaves last at index 3.
    ASSERT_EQ(m_sheet->F_getGraphics().size(), 5u);
    EXPECT_NE(m_sheet->F_getGraphics()[4].get(), last);
    EXPECT_EQ(m_sheet->F_getGraphics()[3].get(), last);
    EXPECT_EQ(m_document.hints,
              (std::vector<int>{Application_Base::E_hintGraphicAdded, Application_Base::E_hintGraphicAdded,
                                Application_Base::E_hintGraphicAdded}));
}

TEST_F(ViewUserActions, PlanLayersAndInstantValues)
{
    Business_Plan::CPlanSheet* plan = m_document.m_project->F_addPlanSheet();
    // With the file's label emptied, the track's label has to fall back on the file name, as
    // checked below.
    m_document.m_project->P_setDataFileLabel(m_file, "");
    ASSERT_TRUE(m_document.F_doUserAction(
        new CAddPlanLayerQdfTrack(&m_document, plan, m_file, "USBL", "range", "depth")));
    ASSERT_EQ(plan->F_getLayers().size(), 1u);
    // The sheet hands out its layers through a base type; the cast gives null if the action added
    // another kind.
    auto* track = dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(plan->F_getLayers().front().get());
    ASSERT_NE(track, nullptr);
    const std::string channel =
        m_document.m_project->F_getDataModel().F_findLayer(m_file, "USBL")->F_getDisplayName();
    EXPECT_EQ(track->F_getLabel(), channel + " - usbl.qdf");

    // A copy, so the track keeps its old pen until the action applies the new one. The action
    // takes pen and marker together, hence the unchanged marker passed back.
    Business_Graphics::CGraphicPen pen = track->F_getPen();
    pen.P_setWidth(4.0F);
    ASSERT_TRUE(m_document.F_doUserAction(
        new CChangePlanLayerQdfTrack(&m_document, track, pen, track->F_getMarker())));
    EXPECT_EQ(track->F_getPen().F_getWidth(), 4.0F);
    ASSERT_TRUE(m_document.F_doUserAction(new CRemovePlanLayer(&m_document, track)));
    EXPECT_TRUE(plan->F_getLayers().empty());
    EXPECT_EQ(m_document.hints,
              (std::vector<int>{Application_Base::E_hintPlanLayerAdded, Application_Base::E_hintPlanLayer,
                                Application_Base::E_hintPlanLayerAboutToBeRemoved}));

    m_document.P_forget();
    ASSERT_TRUE(
        m_document.F_doUserAction(new CAddInstantValueMeasure(&m_document, m_file, "USBL", "range", 0)));
    ASSERT_EQ(m_document.m_project->F_getInstantValues().F_getItems().size(), 1u);
    Business_InstantValues::CIVItem* item =
        m_document.m_project->F_getInstantValues().F_getItems().front().get();
    ASSERT_TRUE(m_document.F_doUserAction(new CRemoveInstantValue(&m_document, item)));
    EXPECT_TRUE(m_document.m_project->F_getInstantValues().F_getItems().empty());
    // The item has already left the list, so this second removal is refused with a message and
    // adds no hint to the two expected below.
    EXPECT_FALSE(m_document.F_doUserAction(new CRemoveInstantValue(&m_document, item)));
    EXPECT_EQ(m_document.messages, std::vector<std::string>{"Instant value deletion failed"});
    EXPECT_EQ(m_document.hints, (std::vector<int>{Application_Base::E_hintInstantValueAdded,
                                                  Application_Base::E_hintInstantValueRemoved}));
}

TEST_F(ViewUserActions, ACurveTakesEveryLookAtOnce)
{
    Business_Graphics::C1DCurve* curve = m_graphic->F_getCurves().front();
    // The values all differ, so two arguments swapped on the way to the pen or the marker would
    // show in the checks below.
    ASSERT_TRUE(m_document.F_doUserAction(
        new CChangeCurve(&m_document, curve, "renamed", 0x112233, 2, 1.5F, 3, 6.0F, 0x445566, 0x778899)));
    EXPECT_EQ(curve->F_getLabel(), "renamed");
    EXPECT_EQ(curve->F_getPen().F_getColour(), 0x112233u);
    EXPECT_EQ(curve->F_getPen().F_getStyle(), 2);
    EXPECT_EQ(curve->F_getPen().F_getWidth(), 1.5F);
    EXPECT_EQ(curve->F_getMarker().F_getStyle(), 3);
    EXPECT_EQ(curve->F_getMarker().F_getSize(), 6.0F);
    EXPECT_EQ(curve->F_getMarker().F_getLineColour(), 0x445566u);
    EXPECT_EQ(curve->F_getMarker().F_getFillColour(), 0x778899u);
    // Eight values change, yet the views are told once.
    EXPECT_EQ(m_document.hints, std::vector<int>{Application_Base::E_hintCurveChanged});

    // A style out of range or a size that is not positive leaves the curve as it is.
    m_document.P_forget();
    // Taken after the accepted change, as the state that each refusal below must leave untouched.
    const S_curveStyle kept = F_getCurveStyle(*curve);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each entry has one bad value among good ones: line style 6, line style -1, marker style 6,
    // width 0, then a NaN marker size. NaN matters because every ordered comparison with it is
    // false: a check for size <= 0 would let it through, while one that demands size > 0 stops it.
    for (const S_curveStyle& bad :
         {S_curveStyle{"x", 0, 6, 1.0F, 0, 9.0F, 0, 0}, S_curveStyle{"x", 0, -1, 1.0F, 0, 9.0F, 0, 0},
          S_curveStyle{"x", 0, 1, 1.0F, 6, 9.0F, 0, 0}, S_curveStyle{"x", 0, 1, 0.0F, 0, 9.0F, 0, 0},
          S_curveStyle{"x", 0, 1, 1.0F, 0, nan, 0, 0}})
        EXPECT_FALSE(m_document.F_doUserAction(new CChangeCurve(&m_document, curve, bad)));
    // The entries carry the label "x", so an action that set the label before checking the styles
    // would be caught here.
    EXPECT_EQ(curve->F_getLabel(), kept.label);
    EXPECT_EQ(curve->F_getPen().F_getStyle(), kept.lineStyle);
    EXPECT_TRUE(m_document.hints.empty());
}

TEST_F(ViewUserActions, HiddenValuesAreShownAndHiddenAgain)
{
    // One row of the table: afterUndo is hidden without the values in drawnMeanwhile, so {5, 7}
    // with 5 drawn leaves {7}.
    struct S_case
    {
        const char* name;
        std::vector<int32_t> hidden;
        std::vector<int32_t> drawnMeanwhile; // curves added between do and undo
        std::vector<int32_t> afterUndo;
    };
    const S_case cases[] = {
        {"nothing hidden", {}, {}, {}},
        {"two hidden", {5, 7}, {}, {5, 7}},
        {"one drawn since", {5, 7}, {5}, {7}},
    };
    for (const S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This overload takes one more field name, range, and gives a graphic with a curve group,
        // which is what holds hidden values.
        Business_Graphics::C1DGraphicMeasure* graphic =
            m_sheet->F_addMeasureGraphic("", m_file, "USBL", "depth", "range", 0, "beacon", nullptr);
        ASSERT_NE(graphic, nullptr);
        ASSERT_EQ(graphic->F_getCurveGroups().size(), 1u);
        Business_Graphics::C1DCurveGroup* group = graphic->F_getCurveGroups()[0].get();
        for (int32_t value : c.hidden)
            group->P_hideGroupingValue(value);
        // With nothing hidden the action still succeeds, but do, undo and redo must all stay
        // without a hint and leave the document unmodified.
        const bool changes = !c.hidden.empty();
        const std::vector<int> hint =
            changes ? std::vector<int>{Application_Base::E_hintHiddenValuesShown} : std::vector<int>{};
        m_document.P_forget();

        // Made on the stack and driven by hand instead of through F_doUserAction, so that the test
        // can add curves between do and undo.
        CShowHiddenValues action(&m_document, group);
        ASSERT_TRUE(action.F_do());
        EXPECT_TRUE(group->F_getHiddenGroupingValues().empty());
        EXPECT_EQ(m_document.hints, hint);
        EXPECT_EQ(m_document.F_isModified(), changes);

        // Undo must not hide a value that has gained a curve since, or the group would both draw
        // it and list it as hidden.
        for (int32_t value : c.drawnMeanwhile)
            ASSERT_NE(group->F_addCurve(value), nullptr);
        m_document.P_forget();
        action.F_undo();
        EXPECT_EQ(group->F_getHiddenGroupingValues(), c.afterUndo);
        EXPECT_EQ(m_document.hints, hint);
        EXPECT_EQ(m_document.F_isModified(), changes);

        m_document.P_forget();
        // Redo has to clear whatever undo put back, which in the last row is only 7.
        action.F_redo();
        EXPECT_TRUE(group->F_getHiddenGroupingValues().empty());
        EXPECT_EQ(m_document.hints, hint);
        EXPECT_EQ(m_document.F_isModified(), changes);
        // Removes the row's graphic, so the next row starts with a new group; the group pointer is
        // not used after this.
        EXPECT_TRUE(m_sheet->F_removeGraphic(graphic));
    }
    // A null group is refused with false, not taken as a group with nothing hidden.
    EXPECT_FALSE(m_document.F_doUserAction(new CShowHiddenValues(&m_document, nullptr)));
}
