// The view sections of the GUI project file: time and plan sheets in their order, curve groups with
// hidden values, instant values, statistics and the spatial reference survive a save and a load.

#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/iv_item_measure.h"
#include "business/views/plan_layer_qdf_track.h"
#include "storage_xml/project/tests/project_storage_support.h"

#include <fstream>
#include <sstream>

namespace
{

using namespace ProjectStorageTest;
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;

// Codes given to curves and statistics. The file holds words in their place, such as
// nature="attitude".
constexpr uint8_t c_natureAttitude = 16;
constexpr uint8_t c_natureRange = 30;

// A tick is 100 ns, hence the factor 1e7: -2.5 s becomes -25000000 ticks. The cast cuts off any
// fraction of a tick.
CProcessingTime F_seconds(double seconds)
{
    return CProcessingTime(Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(seconds * 1e7)));
}

// Builds one project that fills the view sections and offers textual edits of its saved file. The
// tests search that file for exact texts, so a changed title, number or order below can break
// edits further down.
struct CViewsTest : CFolderTest
{
    // The order of the calls is part of what is tested: sheets, graphics, curves and statistics
    // are later read back by position.
    std::unique_ptr<Business_Project::CCormalInsProject> P_makeProject()
    {
        auto project = WriterProjects::makeMinimalProject(m_folder.string());
        Business_Project::CCormalInsProject& p = *project;
        // The saved file refers to this data file as file01, which the edits of
        // RefusedViewsFailTheLoad rely on.
        Business_Processing::CQdfDataFile* nav = p.F_addDataFile(m_folder.string() + "/nav.qdf");

        Business_Graphics::C1DGraphicSheet* first = p.F_addGraphicSheet();
        first->P_setTitle("Attitude");
        // The start lies before zero, so the sign has to survive as well as the fraction.
        first->P_setPeriod(CProcessingPeriod(F_seconds(-2.5), F_seconds(3600.125)));
        first->P_setLegend(0);
        Business_Graphics::C1DGraphicMeasure* measure =
            first->F_addMeasureGraphic("", nav, "NAV", "heading", c_natureAttitude, "Heading", nullptr);
        measure->P_setHeight(220);
        // These limits appear in the file as min="-5" max="370.5", the texts that later edits look
        // for.
        measure->P_setVerticalScale(-5, 370.5);
        Business_Graphics::C1DCurve* heading = measure->F_getCurves().front();
        heading->P_setScaleFactor(2);
        heading->F_getPen() = Business_Graphics::CGraphicPen(Business_Graphics::E_penDashDot, 0x0000FF, 2.5f);
        heading->F_getMarker() = Business_Graphics::CGraphicMarker(3, 0x00FF00, 0x123456, 4.25f);
        Business_Graphics::C1DCurveGroup* group =
            measure->F_addCurveGroup(nav, "NAV", "roll", "beacon", "Roll by beacon", c_natureAttitude);
        group->P_setScaleFactor(0.5);
        // Only the first of the group's two curves gets a label. The grouping value -1 is
        // accepted, so a reader must not take it for a missing one.
        group->F_addCurve(3)->P_setLabel("Roll 3");
        group->F_addCurve(-1);
        // The values are hidden out of numerical order on purpose for the check: they must come
        // back as 7, 2 and not sorted.
        group->P_hideGroupingValue(7);
        group->P_hideGroupingValue(2);
        // The label holds characters that XML reserves, so it comes back whole only if the writer
        // escapes them. Being added after the group, this curve is the last of the measure's four.
        measure->F_addCurve(p.F_getResultFile(), "OUT", "pitch", "Pitch & <result>", c_natureAttitude);
        first->F_addEnumGraphic("Status", nav, "NAV", "status", "navStatus", nullptr)->P_setHeight(40);

        Business_Plan::CPlanSheet* plan = p.F_addPlanSheet();
        plan->P_setTitle("Track");
        // An undefined end must load as unusable, not as time zero.
        plan->P_setPeriod(CProcessingPeriod(F_seconds(10), CProcessingTime(CProcessingTime::E_undefined)));
        plan->P_setPositionType(Business_Plan::E_positionWgs84);
        plan->P_setScalePlacement(Business_Plan::E_panelRight);
        // Written with six decimals, as resolution="0.250000".
        plan->P_setResolution(0.25);
        plan->P_setAutomaticProjection(true);
        plan->P_setCentre(500000.5, 4649776.25);
        Business_Plan::CPlanLayerQdfTrack* track = plan->F_addQdfTrackLayer(nav, "NAV", "lat", "lon");
        track->P_setLabel("Vehicle");
        track->P_setVisible(false);
        track->F_getPen() = Business_Graphics::CGraphicPen(Business_Graphics::E_penDot, 0xABCDEF, 1.5f);

        // Added after a plan sheet, so that a file which stored the sheets by kind would lose
        // their order.
        Business_Graphics::C1DGraphicSheet* second = p.F_addGraphicSheet();
        second->P_setTitle("Ranges");
        Business_Graphics::C1DGraphicMeasure* grouped =
            second->F_addMeasureGraphic("", nav, "USBL", "range", "beacon", c_natureRange, "Ranges", nullptr);
        // The graphic made with a grouping field already has its group. This is its only curve, so
        // removing it from the file leaves the graphic empty.
        grouped->F_getCurveGroups().front()->F_addCurve(1);
        p.F_addPlanSheet()->P_setTitle("Map");

        p.F_getInstantValues().F_addMeasureItem(nav, "NAV", "heading", c_natureAttitude);
        p.F_getInstantValues().F_addEnumItem(nav, "NAV", "status", "navStatus");
        // The empty grouping field and the value 0 make this a statistic over ungrouped data,
        // unlike the one for beacon 4 below.
        Business_Project::CStatistics* all =
            p.F_addStatistics(F_seconds(12.5), F_seconds(100), "all", nav, "NAV", "heading", "", 0);
        // The results are set by hand, as no data file is read. The fractions are exact in binary,
        // so the checks can use plain equality.
        all->P_setCount(1000);
        all->P_setMin(-1.25);
        all->P_setMax(359.5);
        all->P_setMean(180.125);
        all->P_setSd(0.0625);
        all->P_setMedian(180.5);
        all->P_setNature(c_natureAttitude);
        p.F_addStatistics(F_seconds(0), F_seconds(1), "beacon 4", nav, "USBL", "range", "beacon", 4)
            ->P_setNature(c_natureRange);
        // The definition contains double quotes, which must not end an attribute or change on the
        // way.
        p.P_setSpatialReference("UTM 31N", Business_Positioning::E_wkt, "PROJCS[\"WGS 84 / UTM zone 31N\"]");
        return project;
    }

    std::string P_text(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    // The file with its first occurrence of from replaced, saved under a new name.
    std::string P_edited(const std::string& path, const std::string& from, const std::string& to)
    {
        // The whole text is read before the output is opened, so the path may be edited.tkprjx
        // itself and edits can be chained.
        std::string text = P_text(path);
        const std::size_t at = text.find(from);
        // A text that is not found fails the test but does not stop it; the file is then written
        // unchanged. This shows when the writer's form has moved away from what an edit expects.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        // The name is the same for every call, so a new edit replaces the file of the former one.
        const std::string edited = (m_folder / "edited.tkprjx").string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(edited) << text;
        return edited;
    }
};

TEST_F(CViewsTest, ViewsSavedLoadedAndSavedAgainAreTheSameDocument)
{
    if (!F_hasXmllint())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const std::string first = P_save(*P_makeProject(), "first.tkprjx");
    const auto loaded = P_load(first);
    ASSERT_NE(loaded, nullptr);
    const std::string second = P_save(*loaded, "second.tkprjx");
    // An empty result means that xmllint failed; without the check below, two failures would pass
    // as equal documents.
    const std::string canonical = F_canonical(first);
    ASSERT_FALSE(canonical.empty());
    EXPECT_EQ(canonical, F_canonical(second));
    if (std::getenv("PROJECT_STORAGE_SHOW") != nullptr)
        std::cout << P_text(first);

    // Time and plan sheets keep their interleaving.
    const auto& sheets = loaded->F_getSheets();
    ASSERT_EQ(sheets.size(), 4u);
    // The cast gives null for a sheet of the other kind, so it checks the kind as well as the
    // position.
    const auto* time = dynamic_cast<const Business_Graphics::C1DGraphicSheet*>(sheets[0]);
    const auto* plan = dynamic_cast<const Business_Plan::CPlanSheet*>(sheets[1]);
    ASSERT_NE(time, nullptr);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(dynamic_cast<const Business_Graphics::C1DGraphicSheet*>(sheets[2])->F_getTitle(), "Ranges");
    EXPECT_EQ(dynamic_cast<const Business_Plan::CPlanSheet*>(sheets[3])->F_getTitle(), "Map");
    EXPECT_EQ(time->F_getPeriod().F_getStart().F_getElapsedTime().F_getTicks(), -25000000);

    const auto* measure =
        dynamic_cast<const Business_Graphics::C1DGraphicMeasure*>(time->F_getGraphics()[0].get());
    ASSERT_NE(measure, nullptr);
    // The curves of groups count too: heading, the two of the roll group and pitch make four.
    EXPECT_EQ(measure->F_getCurves().size(), 4u);
    ASSERT_EQ(measure->F_getCurveGroups().size(), 1u);
    const auto& group = *measure->F_getCurveGroups().front();
    EXPECT_EQ(group.F_getHiddenGroupingValues(), (std::vector<int32_t>{7, 2}));
    // The factor was set on the group, and its curve must report it after the load.
    EXPECT_EQ(group.F_getCurves().front()->F_getScaleFactor(), 0.5);
    EXPECT_EQ(measure->F_getCurves().back()->F_getLabel(), "Pitch & <result>");
    EXPECT_EQ(measure->F_getCurves().front()->F_getPen().F_getColour(), 0x0000FFu);
    EXPECT_EQ(
        dynamic_cast<const Business_Graphics::C1DGraphicEnum*>(time->F_getGraphics()[1].get())->F_getHeight(),
        40u);

    EXPECT_FALSE(plan->F_getPeriod().F_getEnd().F_isUsable());
    EXPECT_TRUE(plan->F_isCentreSet());
    EXPECT_EQ(plan->F_getCentreNorthing(), 4649776.25);
    EXPECT_EQ(loaded->F_getInstantValues().F_getItems().size(), 2u);
    ASSERT_EQ(loaded->F_getStatistics().size(), 2u);
    EXPECT_EQ(loaded->F_getStatistics()[0]->F_getCount(), 1000u);
    EXPECT_EQ(loaded->F_getStatistics()[1]->F_getGroupingValue(), 4);
    // The median and the nature are the statistic's own, kept without the data values.
    EXPECT_EQ(loaded->F_getStatistics()[0]->F_getMedian(), 180.5);
    EXPECT_EQ(loaded->F_getStatistics()[0]->F_getNature(), c_natureAttitude);
    EXPECT_EQ(loaded->F_getStatistics()[1]->F_getNature(), c_natureRange);
    ASSERT_NE(loaded->F_getSpatialReference(), nullptr);
    EXPECT_EQ(loaded->F_getSpatialReference()->F_getSyntax(), Business_Positioning::E_wkt);
    // The start of the first statistic, 12.5 s, is written with four decimals.
    EXPECT_NE(P_text(first).find("from=\"12.5000\""), std::string::npos);
}

// A reversed scale is written the right way up, and one held reversed in a file still loads.
TEST_F(CViewsTest, ReversedVerticalScaleNeitherBreaksTheSaveNorTheLoad)
{
    auto project = P_makeProject();
    auto* measure = const_cast<Business_Graphics::C1DGraphicMeasure*>(
        dynamic_cast<const Business_Graphics::C1DGraphicMeasure*>(
            project->F_getGraphicSheets()[0]->F_getGraphics()[0].get()));
    // The limits are given as 10 and -5; the file must hold min="-5" max="10".
    measure->P_setVerticalScale(10, -5);
    const std::string saved = P_save(*project, "reversed.tkprjx");
    EXPECT_NE(P_text(saved).find("<verticalScale min=\"-5\" max=\"10\"/>"), std::string::npos);
    // The edit puts the limits back in the wrong order, as min="10" max="-5". The reader must swap
    // them, so the loaded scale is again -5 to 10.
    const auto loaded = P_load(P_edited(saved, "min=\"-5\" max=\"10\"", "min=\"10\" max=\"-5\""));
    ASSERT_NE(loaded, nullptr);
    const auto* read = dynamic_cast<const Business_Graphics::C1DGraphicMeasure*>(
        loaded->F_getGraphicSheets()[0]->F_getGraphics()[0].get());
    EXPECT_EQ(read->F_getVerticalMinimum(), -5);
    EXPECT_EQ(read->F_getVerticalMaximum(), 10);
}

TEST_F(CViewsTest, RefusedViewsFailTheLoad)
{
    const std::string saved = P_save(*P_makeProject(), "saved.tkprjx");
    // Each pair breaks one thing in a file that otherwise loads: a needed attribute gets another
    // name, a word is unknown, a data file id no longer fits or a count is negative. Equal limits
    // of 370.5 are refused, although reversed ones are swapped. Changing the grouping value 3 to
    // -1 gives the group a second curve for -1, although a single one loads.
    const std::pair<const char*, const char*> edits[] = {
        {"<graphicSheet title=\"Attitude\" from=", "<graphicSheet title=\"Attitude\" start="},
        {"type=\"enum\"", "type=\"bar\""},
        {"<verticalScale min=\"-5\"", "<verticalScale min=\"370.5\""},
        {"nature=\"attitude\"", "nature=\"colour\""},
        {"groupingValue=\"3\"", "groupingValue=\"-1\""},
        {"type=\"qdfTrack\"", "type=\"image\""},
        {"resolution=", "resolutions="},
        {"northing=", "north="},
        {"<pen style=\"dot\"", "<pen style=\"wavy\""},
        {"syntax=\"wkt\"", "syntax=\"WKT\""},
        {"<statistics label=\"beacon 4\" dataFile=\"file01\"",
         "<statistics label=\"beacon 4\" dataFile=\"file09\""},
        {"groupingValue=\"4\"", "groupingValues=\"4\""},
        {"<count>1000</count>", "<count>-1</count>"},
        {"<measure dataFile=\"file01\"", "<measure dataFile=\"file07\""},
    };
    // Every turn starts again from the saved file, so the breaks do not add up.
    for (const auto& [from, to] : edits)
    {
        std::string message;
        // Passing the message keeps P_load from recording the expected null as a failure. The
        // replacement text tells which edit went wrong.
        EXPECT_EQ(P_load(P_edited(saved, from, to), &message), nullptr) << to;
        EXPECT_FALSE(message.empty()) << to;
    }
}

// Graphics left without curves are dropped, a hide of a drawn value changes nothing, a "hide"
// without value is skipped, and sheets without title are numbered by kind.
TEST_F(CViewsTest, EmptyGraphicsAreDroppedAndOddHidesIgnored)
{
    const std::string saved = P_save(*P_makeProject(), "saved.tkprjx");
    // The start tag is renamed here and its end tag in the next edit, so the file stays
    // well-formed. The reader then finds no curve in the group of the "Ranges" graphic.
    std::string edited = P_edited(saved, "<curve groupingValue=\"1\"", "<other groupingValue=\"1\"");
    edited = P_edited(edited, "Ranges</curve>", "Ranges</other>");
    edited = P_edited(edited, " title=\"Ranges\"", "");
    edited = P_edited(edited, " title=\"Map\"", "");
    // The curve for 3 is drawn, so hiding 3 has no effect, and the hide without a value adds
    // nothing. Of the former 7 and 2 only 2 remains.
    edited = P_edited(edited, "<hide value=\"7\"/>", "<hide value=\"3\"/><hide/>");
    const auto loaded = P_load(edited);
    ASSERT_NE(loaded, nullptr);
    // Only the graphic is dropped; its sheet stays in the list.
    EXPECT_TRUE(loaded->F_getGraphicSheets()[1]->F_getGraphics().empty());
    // The number counts sheets of the same kind: this is the third sheet of the project but the
    // second time view.
    EXPECT_EQ(loaded->F_getGraphicSheets()[1]->F_getTitle(), "time view 2");
    EXPECT_EQ(loaded->F_getPlanSheets()[1]->F_getTitle(), "plan view 2");
    const auto* measure = dynamic_cast<const Business_Graphics::C1DGraphicMeasure*>(
        loaded->F_getGraphicSheets()[0]->F_getGraphics()[0].get());
    EXPECT_EQ(measure->F_getCurveGroups().front()->F_getHiddenGroupingValues(), (std::vector<int32_t>{2}));
}

// Texts that the readers take in another form than the writer's.
TEST_F(CViewsTest, OtherFormsOfValuesRead)
{
    const std::string saved = P_save(*P_makeProject(), "saved.tkprjx");
    // The syntax may be given as a number, 1 standing for WKT, although the word in capitals is
    // refused.
    std::string edited = P_edited(saved, "syntax=\"wkt\"", "syntax=\"1\"");
    // The case of a line style does not matter.
    edited = P_edited(edited, "lineStyle=\"dashDot\"", "lineStyle=\"DASHDOT\"");
    // Without a maximum the scale is not half fixed: the remaining minimum is set aside and the
    // scale is automatic.
    edited = P_edited(edited, "<verticalScale min=\"-5\" max=\"370.5\"", "<verticalScale min=\"-5\"");
    // A resolution of 0.0000001 is raised to 0.000001, the smallest step that the writer's six
    // decimals can show.
    edited = P_edited(edited, "resolution=\"0.250000\"", "resolution=\"0.0000001\"");
    const auto loaded = P_load(edited);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->F_getSpatialReference()->F_getSyntax(), Business_Positioning::E_wkt);
    const auto* measure = dynamic_cast<const Business_Graphics::C1DGraphicMeasure*>(
        loaded->F_getGraphicSheets()[0]->F_getGraphics()[0].get());
    EXPECT_EQ(measure->F_getCurves().front()->F_getPen().F_getStyle(), Business_Graphics::E_penDashDot);
    EXPECT_TRUE(measure->F_isAutomaticScale());
    EXPECT_EQ(loaded->F_getPlanSheets()[0]->F_getResolution(), 0.000001);
}

// Without a "spatialReference" the project has none, and none is written.
TEST_F(CViewsTest, NoSpatialReferenceReadsAsNone)
{
    const auto project = WriterProjects::makeMinimalProject(m_folder.string());
    const std::string saved = P_save(*project, "plain.tkprjx");
    // The search covers the whole text, so neither an empty element nor an attribute of that name
    // may be written.
    EXPECT_EQ(P_text(saved).find("spatialReference"), std::string::npos);
    EXPECT_EQ(P_text(saved).find("instantValues"), std::string::npos);
    const auto loaded = P_load(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->F_getSpatialReference(), nullptr);
}

} // namespace
