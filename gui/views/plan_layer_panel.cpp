/*
 * Shows the layers of a plan sheet as an editable grid and turns buttons, menus and ribbon colours
 * into changes of those layers. The panel keeps a grid per view, built the first time the view is
 * shown, and displays one at a time; commands act on the layer selected in that grid. Rows point
 * to layers they do not own and run against the sheet's order, with the last drawn layer at the
 * top. Edits are not written to a layer here: label and visibility go to the document directly,
 * while order, removal, pen and marker become user actions.
 */
#include "gui/views/plan_layer_panel.h"

#include "gui/views/mini_tool_bar.h"

#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_user_actions.h"
#include "gui/framework/view_user_actions.h"
#include "gui/views/plan_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QToolBar>

#include <algorithm>

namespace Application_Base_View_Plan
{

using Tools_Controls_HierarchicalGrid::CHGItem;
using Tools_Controls_HierarchicalGrid::CHGItmCombo;
using Tools_Controls_HierarchicalGrid::CHGItmEdit;

namespace
{
// Red is in the low byte, so 0x000000FF is pure red. The top byte is dropped, and the colour
// returned is opaque.
QColor F_colour(uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The 52-pixel sample of a track's pen with its marker in the middle.
QPixmap F_sample(const Business_Plan::CPlanLayerQdfTrack& layer)
{
    QPixmap pixmap(54, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const Business_Graphics::CGraphicPen& pen = layer.F_getPen();
    static const Qt::PenStyle styles[6] = {Qt::NoPen,   Qt::SolidLine,   Qt::DashLine,
                                           Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    // The pen's style number indexes the table, so the order of the entries matters; a number
    // outside 0 to 5 is drawn solid instead of reading past the table.
    const int style = pen.F_getStyle();
    QPen line(F_colour(pen.F_getColour()), static_cast<int>(pen.F_getWidth() + 0.5f),
              style >= 0 && style < 6 ? styles[style] : Qt::SolidLine, Qt::FlatCap);
    painter.setPen(line);
    const int y = 8;
    painter.drawLine(2, y, 52, y);
    const Business_Graphics::CGraphicMarker& marker = layer.F_getMarker();
    // Half the marker size, rounded to a whole pixel: size 5 gives 3 and size 7 gives 4.
    const int r = static_cast<int>(marker.F_getSize() * 0.5 + 0.5);
    const int x = 27;
    painter.setPen(QPen(F_colour(marker.F_getLineColour()), 1));
    painter.setBrush(F_colour(marker.F_getFillColour()));
    // Styles 1 to 5 are diamond, circle, square, diagonal cross and upright cross. Any other
    // number, 0 included, leaves the line without a marker.
    switch (marker.F_getStyle())
    {
    case 1:
        painter.drawPolygon(
            QPolygon({QPoint(x - r, y), QPoint(x, y - r), QPoint(x + r, y), QPoint(x, y + r)}));
        break;
    case 2:
        painter.drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
        break;
    case 3:
        painter.drawPolygon(QPolygon(
            {QPoint(x - r, y - r), QPoint(x + r, y - r), QPoint(x + r, y + r), QPoint(x - r, y + r)}));
        break;
    case 4:
        painter.drawLine(x - r, y - r, x + r, y + r);
        painter.drawLine(x - r, y + r, x + r, y - r);
        break;
    case 5:
        painter.drawLine(x, y - r, x, y + r);
        painter.drawLine(x - r, y, x + r, y);
        break;
    default:
        break;
    }
    return pixmap;
}
} // namespace

// The layer must not be null, because its label is read before the body runs. The row keeps the
// pointer without owning the layer, so it has to be removed before the layer is destroyed.
CBaseViewPlanItmLayer::CBaseViewPlanItmLayer(Application_Base::CBaseDocument* document,
                                             Business_Plan::CPlanLayer* layer,
                                             Tools_Controls_HierarchicalGrid::CHierarchicalGridControl& grid)
    : CHGItmSection(layer->F_getLabel()), m_document(document), m_layer(layer)
{
    // The rows of a grid share one list, which the first row creates. The order of its strings is
    // fixed by use: index 0 is read and written as visible, index 1 as hidden.
    Tools_Controls_HierarchicalGrid::CHGStringList* yesNo = grid.F_getStringList("yesNo");
    if (!yesNo)
    {
        yesNo = grid.F_addStringList("yesNo");
        yesNo->F_getStrings() = {"Yes", "No"};
    }
    m_label = new CHGItmEdit("Label", layer->F_getLabel());
    m_visible = new CHGItmCombo("Visible", "");
    m_visible->m_list = yesNo;
    F_insertChild(m_label);
    F_insertChild(m_visible);
    m_visible->P_setCurSel(layer->F_isVisible() ? 0 : 1);
}

// Copies the layer's state into the row, discarding whatever the cells held. Call it after the
// layer has changed, otherwise the row keeps showing the old values.
void CBaseViewPlanItmLayer::P_refreshFromLayer()
{
    setText(0, QString::fromStdString(m_layer->F_getLabel()));
    m_label->P_setValueText(m_layer->F_getLabel());
    m_visible->P_setCurSel(m_layer->F_isVisible() ? 0 : 1);
}

// Handles an edit in the Label or Visible cell; other children go to the base class. The document
// receives both values, the edited one from its cell and the other from the layer: switching
// Visible to No passes false together with the layer's present label.
void CBaseViewPlanItmLayer::P_notifyChildChanged(CHGItem* child)
{
    if (child != m_label && child != m_visible)
    {
        CHGItmSection::P_notifyChildChanged(child);
        return;
    }
    const std::string label = child == m_label ? m_label->F_getValueText() : m_layer->F_getLabel();
    const bool visible = child == m_visible ? m_visible->F_getCurSel() == 0 : m_layer->F_isVisible();
    // Puts the cells back to the layer's values until the document has made the change. The new
    // values have to be read before this, since it overwrites the edited cell; without a document
    // the edit is simply undone.
    P_refreshFromLayer();
    if (m_document)
        m_document->P_changePlanLayer(m_layer, visible, label);
}

void CBaseViewPlanItmLayerQdfTrack::P_refreshFromLayer()
{
    CBaseViewPlanItmLayer::P_refreshFromLayer();
    // A layer of another type keeps its row without an icon.
    if (const auto* track = dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(m_layer))
        setIcon(0, QIcon(F_sample(*track)));
}

CBaseViewPlanGridControl::CBaseViewPlanGridControl(Application_Base::CBaseDocument* document,
                                                   Business_Plan::CPlanSheet* sheet, QWidget* parent)
    : CHierarchicalGridControl(parent), m_document(document), m_sheet(sheet)
{
    setStyleSheet("QTreeWidget { background: rgb(245,250,255); color: rgb(0,0,120); "
                  "selection-background-color: rgb(210,228,250); selection-color: rgb(0,0,120); }");
    // Same size as the pixmap from F_sample; a smaller icon size would shrink the sample.
    setIconSize(QSize(54, 16));
}

void CBaseViewPlanGridControl::P_insertFirst(CBaseViewPlanItmLayer* item)
{
    insertTopLevelItem(0, item);
    // Qt keeps the expanded state in the tree, so a row can be expanded only once it has been
    // inserted.
    item->setExpanded(true);
    item->P_refreshFromLayer();
}

// Rebuilds all rows from the sheet. Each layer goes in at the top, so the sheet order A, B, C ends
// up as the rows C, B, A. Without a sheet the grid stays empty.
void CBaseViewPlanGridControl::P_fillGrid()
{
    P_deleteAllItems();
    if (!m_sheet)
        return;
    for (const auto& layer : m_sheet->F_getLayers())
        P_addLayerItem(layer.get());
}

// Ignores null and a layer that already has a row, so repeated calls do no harm. The new row goes
// to the top, which matches a layer at the end of the sheet's list; for another place
// P_moveLayerItem has to follow.
void CBaseViewPlanGridControl::P_addLayerItem(Business_Plan::CPlanLayer* layer)
{
    if (!layer || F_findItem(layer))
        return;
    CBaseViewPlanItmLayer* item = dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer)
                                      ? new CBaseViewPlanItmLayerQdfTrack(m_document, layer, *this)
                                      : new CBaseViewPlanItmLayer(m_document, layer, *this);
    P_insertFirst(item);
    viewport()->update();
}

CBaseViewPlanItmLayer* CBaseViewPlanGridControl::F_findItem(const Business_Plan::CPlanLayer* layer) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto* item = dynamic_cast<CBaseViewPlanItmLayer*>(topLevelItem(i));
            item && item->F_getLayer() == layer)
            return item;
    return nullptr;
}

// Call it after the sheet has its new order, because the position is read from there. If A moves
// from the start of A, B, C to the middle, the sheet holds B, A, C; the layer after A is C in row
// 0, so A goes to row 1 and the rows read C, A, B. The last layer has no successor and goes to row
// 0.
void CBaseViewPlanGridControl::P_moveLayerItem(const Business_Plan::CPlanLayer* layer)
{
    CBaseViewPlanItmLayer* item = F_findItem(layer);
    if (!item || !m_sheet)
        return;
    // Taking the row out makes another row current, so the selection is noted first and restored
    // after the insertion. The row is also taken out before the neighbour's index is read, so that
    // the index already counts without it.
    const bool selected = currentItem() == item;
    takeTopLevelItem(indexOfTopLevelItem(item));
    // Rows run against the sheet's order: after the row of the layer that follows it.
    const Business_Plan::CPlanLayer* next = m_sheet->F_getLayerAfter(layer);
    CBaseViewPlanItmLayer* nextItem = next ? F_findItem(next) : nullptr;
    const int position = nextItem ? indexOfTopLevelItem(nextItem) + 1 : 0;
    insertTopLevelItem(position, item);
    item->setExpanded(true);
    if (selected)
        P_selectItem(item);
    viewport()->update();
}

void CBaseViewPlanGridControl::P_refreshLayerItem(const Business_Plan::CPlanLayer* layer)
{
    if (CBaseViewPlanItmLayer* item = F_findItem(layer))
        item->P_refreshFromLayer();
    viewport()->update();
}

void CBaseViewPlanGridControl::P_removeLayerItem(const Business_Plan::CPlanLayer* layer)
{
    if (CBaseViewPlanItmLayer* item = F_findItem(layer))
    {
        // P_removeItem only detaches the row; deleting it, and its cells with it, is left to the
        // caller.
        P_removeItem(item);
        delete item;
    }
    viewport()->update();
}

// Removes the rows of tracks that come from this data file and leaves other rows alone. It
// compares the file by address and asks each layer for it, so the layers must still exist when
// this runs.
void CBaseViewPlanGridControl::P_removeDataFileLayerItems(const Business_Processing::CQdfDataFile* dataFile)
{
    // Rows are collected first and deleted afterwards: removing one inside the loop would shift
    // the later indexes and skip the next row.
    std::vector<CBaseViewPlanItmLayer*> found;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto* item = dynamic_cast<CBaseViewPlanItmLayerQdfTrack*>(topLevelItem(i)))
            if (const auto* track =
                    dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(item->F_getLayer());
                track && track->F_getDataFile() == dataFile)
                found.push_back(item);
    for (CBaseViewPlanItmLayer* item : found)
    {
        P_removeItem(item);
        delete item;
    }
}

// Climbs from the current item to its top-level row, so a selected Label or Visible cell counts as
// its layer. Returns null when nothing is current.
Business_Plan::CPlanLayer* CBaseViewPlanGridControl::F_getSelectedLayer() const
{
    QTreeWidgetItem* item = currentItem();
    while (item && item->parent())
        item = item->parent();
    auto* layerItem = dynamic_cast<CBaseViewPlanItmLayer*>(item);
    return layerItem ? layerItem->F_getLayer() : nullptr;
}

CBasePanelViewPlanMgr::CBasePanelViewPlanMgr(QWidget* parent) : QWidget(parent), m_toolBar(new QToolBar(this))
{
    const std::pair<int, const char*> buttons[4] = {{E_cmdBringToFront, "Bring to front"},
                                                    {E_cmdSendToBack, "Send to back"},
                                                    {E_cmdBringForward, "Bring forward"},
                                                    {E_cmdSendBackward, "Send backward"}};
    for (const auto& [command, text] : buttons)
    {
        QAction* action = m_toolBar->addAction(text);
        // The lambda copies the command, since the loop variable is gone when the button is
        // pressed. These buttons are not greyed out here; P_onCommand itself ignores a command
        // that is not enabled.
        connect(action, &QAction::triggered, this, [this, command = command] { P_onCommand(command); });
    }
}

CBasePanelViewPlanMgr::~CBasePanelViewPlanMgr() = default;

CBaseViewPlanGridControl* CBasePanelViewPlanMgr::F_getGrid(const CBaseViewPlan* view) const
{
    const auto found = m_grids.find(view);
    return found == m_grids.end() ? nullptr : found->second;
}

// Makes the view's grid the visible one, creating and filling it on first use. Null hides the
// present grid and leaves the panel without a selection, which disables its commands. Showing the
// same view again only repeats the layout.
void CBasePanelViewPlanMgr::P_showLayerGrid(CBaseViewPlan* view)
{
    // The width is read before the grids are switched, so a column width the user has set carries
    // over to the next grid.
    if (m_grid)
        m_firstColumnWidth = m_grid->F_getFirstColumnWidth();
    if (!view)
    {
        if (m_grid)
            m_grid->hide();
        m_view = nullptr;
        m_grid = nullptr;
        return;
    }
    CBaseViewPlanGridControl* grid = F_getGrid(view);
    if (!grid)
    {
        grid = new CBaseViewPlanGridControl(view->F_getDocument(), view->F_getSheet(), this);
        grid->P_setFirstColumnWidth(m_firstColumnWidth);
        m_grids[view] = grid;
        grid->P_fillGrid();
        // Connected after the grid is filled, so that filling it does not reach the ribbon. The
        // comparison with m_grid keeps selection changes in hidden grids from altering the
        // ribbon's colours.
        connect(grid, &QTreeWidget::currentItemChanged, this,
                [this, grid]
                {
                    if (grid == m_grid)
                        F_updateRibbonMarkerStyle();
                });
    }
    if (view != m_view)
    {
        if (m_grid)
            m_grid->hide();
        grid->P_setFirstColumnWidth(m_firstColumnWidth);
        grid->show();
        m_view = view;
        m_grid = grid;
    }
    P_layoutGrids();
}

// Only hides: the grid stays in m_grids with its rows and selection, ready for the next
// P_showLayerGrid. m_view and m_grid are cleared only if this view was the one shown.
void CBasePanelViewPlanMgr::P_hideLayerGrid(CBaseViewPlan* view)
{
    if (m_grid)
        m_firstColumnWidth = m_grid->F_getFirstColumnWidth();
    if (CBaseViewPlanGridControl* grid = F_getGrid(view))
        grid->hide();
    if (view == m_view)
    {
        m_view = nullptr;
        m_grid = nullptr;
    }
}

// Destroys the view's grid, and does nothing for a view without one. The map is keyed by the
// view's address, so the entry must go with the view, before a new view can get the same address.
void CBasePanelViewPlanMgr::P_removeLayerGrid(CBaseViewPlan* view)
{
    // Hiding first clears m_grid, which would otherwise point to a deleted grid, and saves the
    // column width.
    if (view == m_view)
        P_hideLayerGrid(view);
    const auto found = m_grids.find(view);
    if (found == m_grids.end())
        return;
    delete found->second;
    m_grids.erase(found);
}

void CBasePanelViewPlanMgr::P_removeDataFileItems(const Business_Processing::CQdfDataFile* dataFile)
{
    // Hidden grids are included, since their rows would otherwise keep pointers to the layers of
    // this file.
    for (auto& [view, grid] : m_grids)
        grid->P_removeDataFileLayerItems(dataFile);
}

void CBasePanelViewPlanMgr::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    P_layoutGrids();
}

const std::vector<int>& CBasePanelViewPlanMgr::F_getMiniToolBarCommands()
{
    static const std::vector<int> commands = {CBaseViewPlan::E_cmdCurrentTool,
                                              35019,
                                              CBaseViewPlan::E_cmdScrollLeft,
                                              CBaseViewPlan::E_cmdScrollRight,
                                              CBaseViewPlan::E_cmdScrollUp,
                                              CBaseViewPlan::E_cmdScrollDown,
                                              CBaseViewPlan::E_cmdHorizontalZoomIn,
                                              CBaseViewPlan::E_cmdHorizontalZoomOut,
                                              E_cmdLineColour,
                                              E_cmdMarkerStyleCurrent};
    return commands;
}

QToolBar* CBasePanelViewPlanMgr::F_createMiniToolBar(QWidget* parent)
{
    // Tells commands the panel handles itself from those passed to the view. It relies on the
    // marker style values forming one run from E_cmdMarkerStyleCurrent to E_cmdMarkerLast.
    const auto isPanelCommand = [](int command) {
        return command == E_cmdLineColour ||
               (command >= E_cmdMarkerStyleCurrent && command <= E_cmdMarkerLast);
    };
    // The view is fixed when the bar is created, so its buttons keep addressing that view even if
    // the panel switches to another. Panel commands instead act on whatever is selected at the
    // time of the press.
    CBaseViewPlan* planView = m_view;
    std::vector<Application_Base_Views::S_miniToolBarButton> buttons;
    // The tool and marker style buttons carry the list of commands they offer; the others have an
    // empty list.
    for (int command : F_getMiniToolBarCommands())
    {
        if (command == CBaseViewPlan::E_cmdCurrentTool)
            buttons.push_back(
                {command, {CBaseViewPlanOpenGlWnd::E_toolNavigation, CBaseViewPlanOpenGlWnd::E_toolMesure}});
        else if (command == E_cmdMarkerStyleCurrent)
            buttons.push_back(
                {command, Application_Base_Views::F_commandRange(E_cmdMarkerNone, E_cmdMarkerLast)});
        else
            buttons.push_back({command, {}});
    }
    Application_Base_Views::S_miniToolBarCommands commands;
    commands.isEnabled = [this, planView, isPanelCommand](int command)
    {
        if (isPanelCommand(command))
            return F_isCommandEnabled(command);
        // Command 35019 is in the list but is always reported as disabled here.
        return command != 35019 && planView != nullptr && planView->F_isCommandEnabled(command);
    };
    commands.isCheckable = [](int command)
    {
        return (command >= CBaseViewPlan::E_cmdToolFirst && command <= CBaseViewPlan::E_cmdToolLast) ||
               (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast);
    };
    commands.isChecked = [this, planView, isPanelCommand](int command)
    {
        if (isPanelCommand(command))
            return F_isCommandChecked(command);
        return planView != nullptr && planView->F_isCommandChecked(command);
    };
    // The QPointer turns null when the view is destroyed, so a press after that does nothing
    // instead of calling into a deleted view.
    commands.run = [this, planView = QPointer<CBaseViewPlan>(planView), isPanelCommand](int command)
    {
        if (isPanelCommand(command))
            P_onCommand(command);
        else if (!planView.isNull())
            planView->P_onCommand(command);
    };
    static const std::map<int, const char*> texts = {{CBaseViewPlan::E_cmdCurrentTool, "Tool"},
                                                     {CBaseViewPlanOpenGlWnd::E_toolNavigation, "Navigation"},
                                                     {CBaseViewPlanOpenGlWnd::E_toolMesure, "Measure"},
                                                     {CBaseViewPlan::E_cmdScrollLeft, "Scroll left"},
                                                     {CBaseViewPlan::E_cmdScrollRight, "Scroll right"},
                                                     {CBaseViewPlan::E_cmdScrollUp, "Scroll up"},
                                                     {CBaseViewPlan::E_cmdScrollDown, "Scroll down"},
                                                     {CBaseViewPlan::E_cmdHorizontalZoomIn, "Zoom in"},
                                                     {CBaseViewPlan::E_cmdHorizontalZoomOut, "Zoom out"},
                                                     {E_cmdLineColour, "Line style"},
                                                     {E_cmdMarkerStyleCurrent, "Marker style"}};
    return Application_Base_Views::F_createMiniToolBar(*this, buttons, texts, commands, parent);
}

void CBasePanelViewPlanMgr::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const std::pair<int, const char*> entries[] = {{E_cmdBringToFront, "Bring to front"},
                                                   {E_cmdSendToBack, "Send to back"},
                                                   {E_cmdBringForward, "Bring forward"},
                                                   {E_cmdSendBackward, "Send backward"},
                                                   {0, nullptr},
                                                   {E_cmdZoomToExtent, "Zoom to extent"},
                                                   {0, nullptr},
                                                   {E_cmdRemove, "Remove"}};
    for (const auto& [command, text] : entries)
    {
        // An entry without text stands for a separator.
        if (!text)
        {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(text);
        // The state is computed once, while the menu is built; P_onCommand checks again when an
        // entry is chosen.
        action->setEnabled(F_isCommandEnabled(command));
        connect(action, &QAction::triggered, this, [this, command = command] { P_onCommand(command); });
    }
    // A menu opened by key has no useful mouse position, so it appears near the panel's top left
    // corner.
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    std::unique_ptr<QToolBar> mini;
    if (Application_Base_Views::F_hasRibbon(*this))
    {
        // The bar is created without a parent, so the unique_ptr owns it. menu.exec blocks until
        // the menu closes, which keeps the bar alive for that time and removes it on return.
        mini.reset(F_createMiniToolBar(nullptr));
        Application_Base_Views::P_showAbove(*mini, at);
    }
    menu.exec(at);
}

// Places the tool bar across the top and gives the rest to the grids, hidden ones too, so that a
// grid already fits when it is shown. In a panel of height 20 with a bar of 30, the grid height is
// 0 and not -10.
void CBasePanelViewPlanMgr::P_layoutGrids()
{
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, width(), barHeight);
    for (auto& [view, grid] : m_grids)
        grid->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

Business_Plan::CPlanLayer* CBasePanelViewPlanMgr::F_getSelectedLayer() const
{
    return m_grid ? m_grid->F_getSelectedLayer() : nullptr;
}

namespace
{
// Takes the top byte from colour and the lower three from rgb: 0x80112233 with 0x00FF0000 gives
// 0x80FF0000.
uint32_t F_withOpacityOf(uint32_t colour, uint32_t rgb)
{
    return (colour & 0xFF000000u) | (rgb & 0xFFFFFFu);
}
} // namespace

// The colours are held by the main frame, which is reached through the panel's top-level window.
// Returns false if that window is of another type or the command is not one of the three colours;
// P_onCommand then changes nothing.
bool CBasePanelViewPlanMgr::F_getRibbonColour(int command, uint32_t& rgb) const
{
    const auto* frame = qobject_cast<const Application_Base::CBaseProjectMainFrame*>(window());
    if (!frame)
        return false;
    switch (command)
    {
    case E_cmdLineColour:
        return frame->F_getLineColor(rgb);
    case E_cmdMarkerLineColour:
        return frame->F_getMarkerLineColor(rgb);
    case E_cmdMarkerFillColour:
        return frame->F_getMarkerFillColor(rgb);
    default:
        return false;
    }
}

// The opposite direction of F_getRibbonColour: the selected track's colours are put on the
// ribbon's buttons. Returns false, leaving the ribbon as it was, when the selection is not a track
// or there is no main frame.
bool CBasePanelViewPlanMgr::F_updateRibbonMarkerStyle()
{
    auto* frame = qobject_cast<Application_Base::CBaseProjectMainFrame*>(window());
    const auto* track = dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(F_getSelectedLayer());
    if (!frame || !track || !F_isCommandEnabled(E_cmdMarkerStyleCurrent))
        return false;
    frame->P_setLineColor(track->F_getPen().F_getColour());
    frame->P_setMarkerLineColor(track->F_getMarker().F_getLineColour());
    frame->P_setMarkerFillColor(track->F_getMarker().F_getFillColour());
    return true;
}

// Judges a command by the selected layer, and answers false for everything while no layer is
// selected. Menus, the mini tool bar and P_onCommand all rely on this one test.
bool CBasePanelViewPlanMgr::F_isCommandEnabled(int command) const
{
    Business_Plan::CPlanLayer* layer = F_getSelectedLayer();
    Business_Plan::CPlanSheet* sheet = m_grid ? m_grid->F_getSheet() : nullptr;
    if (!layer || !sheet)
        return false;
    const auto& layers = sheet->F_getLayers();
    // The front of the list is drawn first, so it lies at the back of the picture. A sheet's only
    // layer is both first and last, which disables all four order commands.
    const bool first = !layers.empty() && layers.front().get() == layer;
    const bool last = !layers.empty() && layers.back().get() == layer;
    switch (command)
    {
    case E_cmdBringToFront:
    case E_cmdBringForward:
        return !last;
    case E_cmdSendToBack:
    case E_cmdSendBackward:
        return !first;
    case E_cmdRemove:
        // Stricter than the other commands: the layer's own row must be current. With its Label or
        // Visible cell current, Remove is disabled.
        return dynamic_cast<CBaseViewPlanItmLayer*>(m_grid->currentItem()) != nullptr;
    case E_cmdZoomToExtent:
    {
        // The coordinates are not used; what counts is whether the layer's graphic has an extent
        // to zoom to.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const auto* graphic = m_view ? m_view->F_getGraphic(layer) : nullptr;
        return graphic && graphic->F_getExtent(x0, y0, x1, y1);
    }
    default:
        // What remains are pen and marker commands, which apply to tracks only; an unknown command
        // falls through the ranges and is disabled.
        return dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer) != nullptr &&
               ((command >= E_cmdLineStyleNone && command <= E_cmdLineStyleLast) ||
                (command >= E_cmdLineWidth1 && command <= E_cmdLineWidth5) ||
                (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast) ||
                (command >= E_cmdMarkerSizeFirst && command <= E_cmdMarkerSizeLast) ||
                command == E_cmdLineColour || command == E_cmdMarkerLineColour ||
                command == E_cmdMarkerFillColour || command == E_cmdMarkerStyleCurrent);
    }
}

bool CBasePanelViewPlanMgr::F_isCommandChecked(int command) const
{
    const auto* track = dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(F_getSelectedLayer());
    if (!track)
        return false;
    const Business_Graphics::CGraphicPen& pen = track->F_getPen();
    const Business_Graphics::CGraphicMarker& marker = track->F_getMarker();
    if (command >= E_cmdLineStyleNone && command <= E_cmdLineStyleLast)
        return pen.F_getStyle() == command - E_cmdLineStyleNone;
    // Widths 1 to 5 map to consecutive commands: width 3 gives int(2.5) = 2, so E_cmdLineWidth1 +
    // 2 is checked.
    if (command >= E_cmdLineWidth1 && command <= E_cmdLineWidth5)
        return command == E_cmdLineWidth1 + static_cast<int>(pen.F_getWidth() - 0.5f);
    if (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast)
        return marker.F_getStyle() == command - E_cmdMarkerNone;
    // The size commands stand for 5, 7, 9 and so on. A marker of another size, such as 6, leaves
    // all of them unchecked.
    if (command >= E_cmdMarkerSizeFirst && command <= E_cmdMarkerSizeLast)
        return marker.F_getSize() == static_cast<float>((command - E_cmdMarkerSizeFirst) * 2 + 5);
    return false;
}

// Carries out a command on the selected layer, whether it comes from the tool bar, the context
// menu or the mini tool bar. It repeats the enabled test, because not all callers disable their
// buttons.
void CBasePanelViewPlanMgr::P_onCommand(int command)
{
    if (!m_grid || !F_isCommandEnabled(command))
        return;
    Business_Plan::CPlanLayer* layer = F_getSelectedLayer();
    Application_Base::CBaseDocument* document = m_view ? m_view->F_getDocument() : nullptr;
    if (!layer || !document)
        return;
    // The order action counts from the start of the sheet's list (drawn first): its kind 3 moves a
    // layer to the end (drawn last, on top), 2 to the start, 1 one place later, 0 one place earlier.
    const auto order = [&](int kind)
    {
        document->F_doUserAction(
            std::make_unique<Application_Base_UserActions::CChangePlanLayerOrder>(document, layer, kind));
    };
    switch (command)
    {
    case E_cmdBringToFront:
        order(3);
        return;
    case E_cmdSendToBack:
        order(2);
        return;
    case E_cmdBringForward:
        order(1);
        return;
    case E_cmdSendBackward:
        order(0);
        return;
    case E_cmdRemove:
        document->F_doUserAction(
            std::make_unique<Application_Base_UserActions::CRemovePlanLayer>(document, layer));
        return;
    case E_cmdZoomToExtent:
        // Zooming changes the view and not the document, so it runs directly and not as a user
        // action.
        m_view->F_zoomToLayer(layer);
        return;
    default:
        break;
    }
    auto* track = dynamic_cast<Business_Plan::CPlanLayerQdfTrack*>(layer);
    if (!track)
        return;
    // The command is applied to copies of the pen and marker. The track keeps its present values,
    // which the comparison below needs, until the action is run.
    Business_Graphics::CGraphicPen pen = track->F_getPen();
    Business_Graphics::CGraphicMarker marker = track->F_getMarker();
    uint32_t rgb = 0;
    if (command >= E_cmdLineStyleNone && command <= E_cmdLineStyleLast)
        pen.P_setStyle(command - E_cmdLineStyleNone);
    else if (command >= E_cmdLineWidth1 && command <= E_cmdLineWidth5)
        pen.P_setWidth(static_cast<float>(command - E_cmdLineWidth1 + 1));
    else if (command >= E_cmdMarkerNone && command <= E_cmdMarkerLast)
        marker.P_setStyle(command - E_cmdMarkerNone);
    else if (command >= E_cmdMarkerSizeFirst && command <= E_cmdMarkerSizeLast)
        marker.P_setSize(static_cast<float>((command - E_cmdMarkerSizeFirst) * 2 + 5));
    // The ribbon's buttons hold red, green and blue: the layer keeps its own opacity.
    else if (command == E_cmdLineColour && F_getRibbonColour(command, rgb))
        pen.P_setColour(F_withOpacityOf(pen.F_getColour(), rgb));
    else if (command == E_cmdMarkerLineColour && F_getRibbonColour(command, rgb))
        marker.P_setLineColour(F_withOpacityOf(marker.F_getLineColour(), rgb));
    else if (command == E_cmdMarkerFillColour && F_getRibbonColour(command, rgb))
        marker.P_setFillColour(F_withOpacityOf(marker.F_getFillColour(), rgb));
    else
        return;
    const Business_Graphics::CGraphicPen& oldPen = track->F_getPen();
    const Business_Graphics::CGraphicMarker& oldMarker = track->F_getMarker();
    // All six values are compared because a command alters just one of them and the action
    // receives both objects whole. Choosing width 3 for a pen already 3 wide makes everything
    // equal.
    const bool same = pen.F_getStyle() == oldPen.F_getStyle() && pen.F_getWidth() == oldPen.F_getWidth() &&
                      pen.F_getColour() == oldPen.F_getColour() &&
                      marker.F_getStyle() == oldMarker.F_getStyle() &&
                      marker.F_getSize() == oldMarker.F_getSize() &&
                      marker.F_getLineColour() == oldMarker.F_getLineColour() &&
                      marker.F_getFillColour() == oldMarker.F_getFillColour();
    // A value already set runs no action.
    if (!same)
        document->F_doUserAction(std::make_unique<Application_Base_UserActions::CChangePlanLayerQdfTrack>(
            document, track, pen, marker));
}

} // namespace Application_Base_View_Plan
