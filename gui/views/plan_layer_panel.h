#pragma once

#include "gui/framework/grid/hierarchical_grid.h"

#include <QWidget>

#include <map>
#include <string>

class QToolBar;

namespace Application_Base
{
class CBaseDocument;
}
namespace Business_Plan
{
class CPlanLayer;
class CPlanSheet;
} // namespace Business_Plan
namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_Base_View_Plan
{

class CBaseViewPlan;

// One layer of the sheet as a section row with its "Label" and "Visible" rows; each edit is a
// user action of the document.
class CBaseViewPlanItmLayer : public Tools_Controls_HierarchicalGrid::CHGItmSection
{
  public:
    CBaseViewPlanItmLayer(Application_Base::CBaseDocument* document, Business_Plan::CPlanLayer* layer,
                          Tools_Controls_HierarchicalGrid::CHierarchicalGridControl& grid);
    void P_notifyChildChanged(Tools_Controls_HierarchicalGrid::CHGItem* child) override;
    virtual void P_refreshFromLayer();
    Business_Plan::CPlanLayer* F_getLayer() const { return m_layer; }
    Tools_Controls_HierarchicalGrid::CHGItmEdit* F_getLabelItem() const { return m_label; }
    Tools_Controls_HierarchicalGrid::CHGItmCombo* F_getVisibleItem() const { return m_visible; }

  protected:
    Application_Base::CBaseDocument* m_document;
    Business_Plan::CPlanLayer* m_layer;

  private:
    Tools_Controls_HierarchicalGrid::CHGItmEdit* m_label;
    Tools_Controls_HierarchicalGrid::CHGItmCombo* m_visible;
};

// A QDF-track layer: its row shows a sample of the pen and the marker.
class CBaseViewPlanItmLayerQdfTrack : public CBaseViewPlanItmLayer
{
  public:
    using CBaseViewPlanItmLayer::CBaseViewPlanItmLayer;
    void P_refreshFromLayer() override;
};

// The layers of one plan view's sheet, the top layer (drawn last) first.
class CBaseViewPlanGridControl : public Tools_Controls_HierarchicalGrid::CHierarchicalGridControl
{
    Q_OBJECT

  public:
    CBaseViewPlanGridControl(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                             QWidget* parent = nullptr);
    void P_fillGrid();
    void P_addLayerItem(Business_Plan::CPlanLayer* layer);
    void P_moveLayerItem(const Business_Plan::CPlanLayer* layer);
    void P_refreshLayerItem(const Business_Plan::CPlanLayer* layer);
    void P_removeLayerItem(const Business_Plan::CPlanLayer* layer);
    void P_removeDataFileLayerItems(const Business_Processing::CQdfDataFile* dataFile);
    CBaseViewPlanItmLayer* F_findItem(const Business_Plan::CPlanLayer* layer) const;
    // The layer of the top-level row above the selected row; none without a selection.
    Business_Plan::CPlanLayer* F_getSelectedLayer() const;
    Business_Plan::CPlanSheet* F_getSheet() const { return m_sheet; }
    Application_Base::CBaseDocument* F_getDocument() const { return m_document; }

  private:
    void P_insertFirst(CBaseViewPlanItmLayer* item);
    Application_Base::CBaseDocument* m_document;
    Business_Plan::CPlanSheet* m_sheet;
};

// The "Plan manager" pane: the layer grid of the active plan view, its order tool bar and the pen
// and marker commands of the selected layer.
class CBasePanelViewPlanMgr : public QWidget
{
    Q_OBJECT

  public:
    enum E_command
    {
        E_cmdBringToFront = 35690,
        E_cmdSendToBack = 35691,
        E_cmdBringForward = 35692,
        E_cmdSendBackward = 35693,
        E_cmdRemove = 35000,
        E_cmdZoomToExtent = 35702,
        E_cmdLineColour = 35040,
        E_cmdLineStyleNone = 35041,
        E_cmdLineStyleLast = 35046,
        E_cmdLineWidth1 = 35050,
        E_cmdLineWidth5 = 35054,
        E_cmdMarkerNone = 35581,
        E_cmdMarkerLast = 35586,
        E_cmdMarkerSizeFirst = 35590,
        E_cmdMarkerSizeLast = 35594,
        E_cmdMarkerLineColour = 35600,
        E_cmdMarkerFillColour = 35601,
        E_cmdMarkerStyleCurrent = 35580,
    };

    explicit CBasePanelViewPlanMgr(QWidget* parent = nullptr);
    ~CBasePanelViewPlanMgr() override;

    void P_showLayerGrid(CBaseViewPlan* view);
    void P_hideLayerGrid(CBaseViewPlan* view);
    void P_removeLayerGrid(CBaseViewPlan* view);
    void P_removeDataFileItems(const Business_Processing::CQdfDataFile* dataFile);
    CBaseViewPlanGridControl* F_getGrid(const CBaseViewPlan* view) const;
    CBaseViewPlan* F_getCurrentView() const { return m_view; }

    bool F_isCommandEnabled(int command) const;
    bool F_isCommandChecked(int command) const;
    void P_onCommand(int command);
    // The colour of the main frame's ribbon button of a colour command; false without one.
    virtual bool F_getRibbonColour(int command, uint32_t& rgb) const;
    // The update of the marker-style gallery (35580): the selected track's pen colour and marker
    // colours go into the main frame's ribbon colour buttons. False when it does not apply.
    bool F_updateRibbonMarkerStyle();
    // The mini tool bar of the context menu in a frame with a ribbon: the view commands go to the
    // current plan view, the colour and marker commands to the panel; the caller owns it.
    static const std::vector<int>& F_getMiniToolBarCommands();
    QToolBar* F_createMiniToolBar(QWidget* parent);

    // The first column's width, shared by every grid (the viewPlan setting's).
    int m_firstColumnWidth = 170;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void P_layoutGrids();
    Business_Plan::CPlanLayer* F_getSelectedLayer() const;

    QToolBar* m_toolBar;
    std::map<const CBaseViewPlan*, CBaseViewPlanGridControl*> m_grids;
    CBaseViewPlan* m_view = nullptr;
    CBaseViewPlanGridControl* m_grid = nullptr;
};

} // namespace Application_Base_View_Plan
