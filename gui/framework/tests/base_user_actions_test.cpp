#include "business/1d_graphic_sheet.h"
#include "business/cormal_ins_project.h"
#include "business/plan_layer.h"
#include "business/plan_layer_qdf_track.h"
#include "business/plan_sheet.h"
#include "business/processing_period.h"
#include "business/qdf_data_file.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_user_actions.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;

class CTestDocument : public Application_Base::CBaseDocument
{
  public:
    CTestDocument()
    {
        connect(this, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void*) { m_hints.push_back(hint); });
    }
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }

    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
    std::vector<std::string> m_messages;
    std::vector<int> m_hints;
};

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
    EXPECT_FALSE(document.F_doUserAction(new CAddDataFile(&document, "/nowhere/a.qdf", "")));
    ASSERT_EQ(document.m_messages.size(), 1u);
    EXPECT_EQ(document.m_messages[0],
              "/nowhere/a.qdf\n\nThis data file is already referenced in this project.");
    ASSERT_EQ(document.m_project->F_getDataFiles().size(), 1u);
    const auto* dataFile = document.m_project->F_getDataFiles().front().get();
    EXPECT_EQ(document.m_project->F_getDataFileLabel(dataFile), "track");
    EXPECT_EQ(document.m_hints, std::vector<int>{1});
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
    const CProcessingPeriod before = sheet->F_getPeriod();
    document.P_changeGraphicSheetTimeScale(sheet, F_period(10.0, 10.05));
    EXPECT_EQ(sheet->F_getPeriod().F_getEnd().F_getElapsedTime().F_getTicks(),
              before.F_getEnd().F_getElapsedTime().F_getTicks());
    EXPECT_FALSE(document.F_isModified());
    document.P_changeGraphicSheetTimeScale(sheet, F_period(10.0, 10.1));
    EXPECT_DOUBLE_EQ(sheet->F_getPeriod().F_getEnd().F_getElapsedTime().F_getSeconds(), 10.1);
    EXPECT_EQ(document.m_hints, std::vector<int>{16});

    Business_Plan::CPlanSheet* plan = document.m_project->F_addPlanSheet();
    Business_Plan::CPlanLayer* layer = plan->F_addQdfTrackLayer(nullptr, "GPS", "latitude", "longitude");
    ASSERT_NE(layer, nullptr);
    layer->P_setLabel("old");
    document.P_changePlanLayer(layer, false, "  ");
    EXPECT_EQ(layer->F_getLabel(), "old");
    EXPECT_TRUE(layer->F_isVisible());
    document.P_changePlanLayer(layer, false, " track\t\r\n");
    EXPECT_EQ(layer->F_getLabel(), "track");
    EXPECT_FALSE(layer->F_isVisible());
}

TEST(BaseUserActions, PlanSheetEdits)
{
    CTestDocument document;
    Business_Plan::CPlanSheet* plan = document.m_project->F_addPlanSheet();
    EXPECT_TRUE(document.F_changePlanSheetView(plan, 100000.0, 1.5, 2.5));
    EXPECT_EQ(plan->F_getResolution(), 50000.0);
    EXPECT_TRUE(plan->F_isCentreSet());
    EXPECT_EQ(plan->F_getCentreNorthing(), 2.5);
    EXPECT_TRUE(document.F_changePlanSheetView(plan, 0.00001, 0.0, 0.0));
    EXPECT_EQ(plan->F_getResolution(), 0.0001);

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
    document.P_moveLayerToFront(second);
    EXPECT_EQ(plan->F_getLayers().front().get(), second);
    document.P_moveLayerToBack(second);
    EXPECT_EQ(plan->F_getLayers().front().get(), first);

    // The views hear of the removal while the sheet still exists.
    document.m_hints.clear();
    document.P_removePlanSheet(plan);
    EXPECT_EQ(document.m_hints, std::vector<int>{24});
    EXPECT_TRUE(document.m_project->F_getPlanSheets().empty());
    EXPECT_EQ(document.F_getKeptActionCount(), 0u);
}
} // namespace
