/*
 * Runs the layer panel against a live plan view, a document and a ten-fix track file, checking
 * that commands and grid edits reach the layers and that the grid follows the sheet. The fixture
 * attaches the panel to the view and takes that view's grid from it. Tests then add layers, select
 * a row and send command numbers; the selected row decides which layer a command changes, so
 * selecting comes first. The colour commands also need a project main frame as the panel's parent.
 */
#include "gui/views/plan_layer_panel.h"
#include "gui/views/plan_view.h"
#include "gui/views/tests/plan_test_support.h"
#include "gui/views/tests/view_test_support.h"

#include "business/project/qdf_data_file.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_user_actions.h"
#include "gui/framework/view_user_actions.h"

#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>

#include <gtest/gtest.h>

namespace
{
using Application_Base_View_Plan::CBasePanelViewPlanMgr;
using Application_Base_View_Plan::CBaseViewPlan;
using Application_Base_View_Plan::CBaseViewPlanGridControl;
using Application_Base_View_Plan::CBaseViewPlanItmLayer;

// A project main frame with the ribbon's three colour buttons.
class CColourFrame : public Application_Base::CBaseProjectMainFrame
{
  public:
    CColourFrame() : CBaseProjectMainFrame(nullptr), m_ribbon(new Tools_Application::CRibbonBar(this))
    {
        for (int command : {35040, 35600, 35601})
            new Application_Base::CRibbonColorButton(command, m_ribbon);
    }
    Tools_Application::CRibbonBar* F_getRibbonBar() const override { return m_ribbon; }

  private:
    Tools_Application::CRibbonBar* m_ribbon;
};

class PlanLayerPanel : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_document = std::make_unique<ViewTest::CTestDocument>();
        const std::string path = m_dir.F_file("track.qdf");
        PlanTest::P_writeTrack(path, PlanTest::F_line(10, 45.0, 3.0, 1e-5, 1e-5));
        m_document->P_addDataFile(path, "track");
        // A borrowed pointer: the project owns the file, and back() is the one just added.
        m_file = m_document->m_project->F_getDataFiles().back().get();
        m_panel = std::make_unique<CBasePanelViewPlanMgr>();
        m_view = std::make_unique<CBaseViewPlan>(m_document.get());
        m_view->resize(400, 300);
        m_view->P_setLayerPanel(m_panel.get());
        m_view->P_initialUpdate();
        m_sheet = m_view->F_getSheet();
        m_view->P_onActivateView(true);
        m_grid = m_panel->F_getGrid(m_view.get());
    }
    void TearDown() override
    {
        // The view was given raw pointers to the panel and the document, so it goes first. The
        // explicit resets also destroy all three before the base class tears down; leaving it to
        // member destruction would be too late for that.
        m_view.reset();
        m_panel.reset();
        m_document.reset();
        CGuiTest::TearDown();
    }
    Business_Plan::CPlanLayerQdfTrack* F_addLayer(const std::string& latitude = "latitude")
    {
        // Goes through the document as a user's action would, then returns the last layer of the
        // sheet, the one just added, or null if that is not a track. A latitude name the file
        // lacks, such as "other", still gives a layer, which is enough for a test of the order.
        m_document->F_doUserAction(std::make_unique<Application_Base_UserActions::CAddPlanLayerQdfTrack>(
            m_document.get(), m_sheet, m_file, "POS", latitude, "longitude"));
        return dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(m_sheet->F_getLayers().back().get());
    }
    void P_select(const Business_Plan::CPlanLayer* layer) { m_grid->P_selectItem(m_grid->F_findItem(layer)); }

    QdfTest::CTempDir m_dir;
    std::unique_ptr<ViewTest::CTestDocument> m_document;
    Business_Processing::CQdfDataFile* m_file = nullptr;
    std::unique_ptr<CBasePanelViewPlanMgr> m_panel;
    std::unique_ptr<CBaseViewPlan> m_view;
    Business_Plan::CPlanSheet* m_sheet = nullptr;
    CBaseViewPlanGridControl* m_grid = nullptr;
};

TEST_F(PlanLayerPanel, RowsFollowTheSheetTopLayerFirst)
{
    ASSERT_NE(m_grid, nullptr);
    Business_Plan::CPlanLayer* first = F_addLayer();
    Business_Plan::CPlanLayer* second = F_addLayer("other");
    ASSERT_EQ(m_grid->topLevelItemCount(), 2);
    // The sheet lists its layers from bottom to top and the grid from top to bottom: the layer
    // added last is at the back of the list and in row 0.
    EXPECT_EQ(static_cast<CBaseViewPlanItmLayer*>(m_grid->topLevelItem(0))->F_getLayer(), second);

    // With two layers: the bottom one can only go up.
    P_select(first);
    EXPECT_TRUE(m_panel->F_isCommandEnabled(CBasePanelViewPlanMgr::E_cmdBringToFront));
    EXPECT_FALSE(m_panel->F_isCommandEnabled(CBasePanelViewPlanMgr::E_cmdSendToBack));
    m_panel->P_onCommand(CBasePanelViewPlanMgr::E_cmdBringToFront);
    // The order goes from first, second to second, first. The sheet, the grid and the view's draw
    // order are checked one by one, since all three have to change together.
    EXPECT_EQ(m_sheet->F_getLayers().back().get(), first);
    EXPECT_EQ(static_cast<CBaseViewPlanItmLayer*>(m_grid->topLevelItem(0))->F_getLayer(), first);
    EXPECT_EQ(m_view->F_getDrawOrder().back(), m_view->F_getGraphic(first));

    // Removing the file of both layers empties the grid.
    m_view->P_onUpdate(Application_Base::E_hintDataFileAboutToBeRemoved, m_file);
    EXPECT_EQ(m_grid->topLevelItemCount(), 0);
}

TEST_F(PlanLayerPanel, OneLayerCannotMove)
{
    Business_Plan::CPlanLayer* layer = F_addLayer();
    P_select(layer);
    for (int command : {35690, 35691, 35692, 35693})
        EXPECT_FALSE(m_panel->F_isCommandEnabled(command)) << command;
    // Remove is enabled for the same selection, so the refusals above come from the layer being
    // alone and not from a missing selection.
    EXPECT_TRUE(m_panel->F_isCommandEnabled(CBasePanelViewPlanMgr::E_cmdRemove));
}

TEST_F(PlanLayerPanel, PenAndMarkerCommandsChangeOnlyWhatDiffers)
{
    Business_Plan::CPlanLayerQdfTrack* layer = F_addLayer();
    P_select(layer);
    // The width is set straight on the pen and the modified flag then cleared, so the flag tells
    // whether the next command changed anything.
    layer->F_getPen().P_setWidth(1.0f);
    m_document->P_setModified(false);
    // The pen already has the width of this command, so the command stays checked and the document
    // unmodified.
    m_panel->P_onCommand(35050);
    EXPECT_FALSE(m_document->F_isModified());
    EXPECT_TRUE(m_panel->F_isCommandChecked(35050));
    m_panel->P_onCommand(35052);
    EXPECT_TRUE(m_document->F_isModified());
    EXPECT_FLOAT_EQ(layer->F_getPen().F_getWidth(), 3.0f);
    m_panel->P_onCommand(35043);
    EXPECT_EQ(layer->F_getPen().F_getStyle(), 2);
    // A size set elsewhere between the steps checks no size.
    layer->F_getMarker().P_setSize(6.0f);
    // The check marks are read from the layer, not from the last command run: 6.0 is the size of
    // none of these five commands.
    for (int command = 35590; command <= 35594; ++command)
        EXPECT_FALSE(m_panel->F_isCommandChecked(command)) << command;
    m_panel->P_onCommand(35592);
    EXPECT_FLOAT_EQ(layer->F_getMarker().F_getSize(), 9.0f);
}

TEST_F(PlanLayerPanel, MiniToolBarSendsViewCommandsToThePlanViewAndMarkerCommandsToThePanel)
{
    Business_Plan::CPlanLayerQdfTrack* layer = F_addLayer();
    P_select(layer);
    // Created without a parent, the bar belongs to the unique_ptr.
    std::unique_ptr<QToolBar> bar(m_panel->F_createMiniToolBar(nullptr));
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(static_cast<std::size_t>(actions.size()),
              CBasePanelViewPlanMgr::F_getMiniToolBarCommands().size());
    for (int index = 0; index < actions.size(); ++index)
        EXPECT_EQ(actions[index]->data().toInt(), CBasePanelViewPlanMgr::F_getMiniToolBarCommands()[index]);
    // The tool gallery drives the plan view.
    ASSERT_NE(actions[0]->menu(), nullptr);
    actions[0]->menu()->actions().at(1)->trigger();
    EXPECT_EQ(m_view->F_getCurrentToolCommand(),
              Application_Base_View_Plan::CBaseViewPlanOpenGlWnd::E_toolMesure);
    // The marker gallery changes the selected layer.
    QAction* markers = actions.back();
    ASSERT_NE(markers->menu(), nullptr);
    const QList<QAction*> styles = markers->menu()->actions();
    // There is one action for each marker command from none to last, so an action's index is its
    // offset from E_cmdMarkerNone: triggering index 2 must check E_cmdMarkerNone + 2.
    ASSERT_EQ(styles.size(),
              CBasePanelViewPlanMgr::E_cmdMarkerLast - CBasePanelViewPlanMgr::E_cmdMarkerNone + 1);
    styles.at(2)->trigger();
    EXPECT_TRUE(m_panel->F_isCommandChecked(CBasePanelViewPlanMgr::E_cmdMarkerNone + 2));
}

TEST_F(PlanLayerPanel, LabelAndVisibilityRowsAreUserActions)
{
    Business_Plan::CPlanLayerQdfTrack* layer = F_addLayer();
    CBaseViewPlanItmLayer* item = m_grid->F_findItem(layer);
    ASSERT_NE(item, nullptr);
    // Setting the text fills the row; P_notifyChanged then passes the edit on to the layer.
    item->F_getLabelItem()->P_setValueText("renamed");
    item->F_getLabelItem()->P_notifyChanged();
    EXPECT_EQ(layer->F_getLabel(), "renamed");
    EXPECT_TRUE(layer->F_isVisible());
    item->F_getVisibleItem()->P_setCurSel(1);
    item->F_getVisibleItem()->P_notifyChanged();
    EXPECT_FALSE(layer->F_isVisible());
    EXPECT_EQ(layer->F_getLabel(), "renamed");
    // The row pointer found at the start is still used after both actions, so neither may rebuild
    // the rows.
    EXPECT_EQ(item->F_getLabelItem()->F_getValueText(), "renamed");
}

} // namespace

namespace
{
TEST_F(PlanLayerPanel, ColoursComeFromAndGoToTheRibbon)
{
    Business_Plan::CPlanLayerQdfTrack* layer = F_addLayer();
    layer->F_getPen().P_setColour(0xFF102030);
    layer->F_getMarker().P_setLineColour(0xFF405060);
    layer->F_getMarker().P_setFillColour(0xFF708090);
    // Outside a project main frame the colour commands do nothing.
    P_select(layer);
    uint32_t rgb = 0;
    EXPECT_FALSE(m_panel->F_getRibbonColour(CBasePanelViewPlanMgr::E_cmdLineColour, rgb));
    EXPECT_FALSE(m_panel->F_updateRibbonMarkerStyle());
    m_panel->P_onCommand(CBasePanelViewPlanMgr::E_cmdLineColour);
    EXPECT_EQ(layer->F_getPen().F_getColour(), 0xFF102030u);

    CColourFrame frame;
    m_panel->setParent(&frame);
    // The panel is owned by m_panel, yet a Qt parent deletes its children. The guard is declared
    // after the frame, so it runs before the frame's destructor and takes the panel back even when
    // an assertion leaves the test early.
    const auto unparent = qScopeGuard([this] { m_panel->setParent(nullptr); });
    // Selecting the track pushes its colours into the buttons.
    m_grid->P_selectItem(nullptr);
    // The track was already selected before the frame was there; clearing the selection first
    // makes this a real change of selection.
    P_select(layer);
    ASSERT_TRUE(frame.F_getLineColor(rgb));
    // The buttons give a colour without opacity: 0xFF102030 on the pen reads back as 0x102030.
    EXPECT_EQ(rgb, 0x102030u);
    ASSERT_TRUE(frame.F_getMarkerLineColor(rgb));
    EXPECT_EQ(rgb, 0x405060u);
    ASSERT_TRUE(frame.F_getMarkerFillColor(rgb));
    EXPECT_EQ(rgb, 0x708090u);

    // A colour chosen on a button becomes the track's through the document, its opacity kept.
    frame.P_setLineColor(0xAA0000);
    frame.P_setMarkerLineColor(0x00BB00);
    frame.P_setMarkerFillColor(0x0000CC);
    m_document->P_setModified(false);
    for (int command : {CBasePanelViewPlanMgr::E_cmdLineColour, CBasePanelViewPlanMgr::E_cmdMarkerLineColour,
                        CBasePanelViewPlanMgr::E_cmdMarkerFillColour})
        m_panel->P_onCommand(command);
    EXPECT_TRUE(m_document->F_isModified());
    // The top byte comes from the old colour and the rest from the button: 0xFF102030 with
    // 0xAA0000 gives 0xFFAA0000.
    EXPECT_EQ(layer->F_getPen().F_getColour(), 0xFFAA0000u);
    EXPECT_EQ(layer->F_getMarker().F_getLineColour(), 0xFF00BB00u);
    EXPECT_EQ(layer->F_getMarker().F_getFillColour(), 0xFF0000CCu);
}
} // namespace
