/*
 * Lets the user drag panes by their title bars and dock them on guides. The event filter turns a
 * press and a long enough move into F_beginDrag, further moves into P_dragTo and the release into
 * P_endDrag, which hands the chosen guide to F_dock. Meanwhile the pane floats and P_placeGuides
 * keeps the guides, the preview and the shared state up to date: m_dragged is the pane on the
 * move, m_target the pane that carries the inner guides, m_lit the guide under the pointer. Panes
 * take part only as direct children of the window with a title bar widget.
 */
#include "gui/framework/smart_docking.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace Tools_Application
{
namespace
{
// With 36 pixels from centre to centre, guides of this size stay 4 pixels apart.
constexpr int c_guideSize = 32;
// From the centre guide to the centres of the four around it.
constexpr int c_compassStep = 36;
constexpr int c_edgeInset = 8;
constexpr int c_outlineWidth = 4;

// Above every window of the program, never active, and transparent to the pointer: the drag keeps
// the mouse on the pane's title bar.
constexpr Qt::WindowFlags c_overlayFlags =
    Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// Goes with c_overlayFlags: showing the widget leaves the active window active, and the pointer
// passes through it. Guides therefore receive no mouse events, and F_getGuideAt finds them by
// geometry.
void P_makeOverlay(QWidget& widget)
{
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
}

// Slot of a guide in m_guides and in the name table: windowLeft is 0, paneLeft 4 and paneCentre 8.
// E_dockGuide::none has no slot and must be sorted out before the call.
std::size_t F_index(E_dockGuide guide)
{
    return static_cast<std::size_t>(guide) - 1;
}

// Relies on the order of the enumeration, where the window's four guides come before the panes'
// five.
bool F_isPaneGuide(E_dockGuide guide)
{
    return guide >= E_dockGuide::paneLeft;
}

// Where the pane would go: an outline, so that what lies under it stays in sight.
class CDockPreview : public QWidget
{
  public:
    explicit CDockPreview(QWidget* parent) : QWidget(parent, c_overlayFlags)
    {
        P_makeOverlay(*this);
        setObjectName(QStringLiteral("dockingPreview"));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Fills the whole rectangle; the mask set in resizeEvent cuts it down to the outline.
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The mask depends on the size, so it is built again at each resize. At 200 by 150 a hole
        // of 192 by 142 is cut out; at a width or height of 8 or less no hole is left and the
        // whole rectangle shows.
        const QRect inner = rect().adjusted(c_outlineWidth, c_outlineWidth, -c_outlineWidth, -c_outlineWidth);
        setMask(inner.isValid() ? QRegion(rect()).subtracted(QRegion(inner)) : QRegion(rect()));
    }
};

// Docks the pane along the window's left or top edge, outside the panes docked there already. Qt
// only appends a pane after those of its area (inside them at the left and top), so the panes
// already there are docked again after it: line by line across the area, each line's stack and tabs
// kept, with their widths (heights).
void P_dockOutermost(QMainWindow& window, QDockWidget* pane, Qt::DockWidgetArea area,
                     Qt::Orientation orientation)
{
    const bool horizontal = orientation == Qt::Horizontal;
    // One place in the area: a single pane or a stack of tabs. The rectangle is taken from the tab
    // in front, since a tab behind may keep an outdated geometry.
    struct S_group
    {
        std::vector<QDockWidget*> tabs;
        QDockWidget* shown = nullptr;
        QRect rect;
    };
    std::vector<S_group> groups;
    // A stack is collected whole when its first member turns up; this list keeps the other members
    // from starting a group again.
    std::vector<QDockWidget*> seen;
    for (QDockWidget* other : window.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        // The toggle action tells open panes from closed ones. Visibility would not do, because a
        // tab behind another is open but not visible.
        if (other == pane || other->isFloating() || window.dockWidgetArea(other) != area ||
            !other->toggleViewAction()->isChecked() ||
            std::find(seen.begin(), seen.end(), other) != seen.end())
            continue;
        S_group group;
        group.tabs.push_back(other);
        for (QDockWidget* tab : window.tabifiedDockWidgets(other))
            if (tab != pane && std::find(seen.begin(), seen.end(), tab) == seen.end())
                group.tabs.push_back(tab);
        for (QDockWidget* member : group.tabs)
        {
            seen.push_back(member);
            if (member->isVisible())
                group.shown = member;
        }
        // No member is visible, for instance while the window itself is hidden: the first one
        // stands in.
        if (group.shown == nullptr)
            group.shown = group.tabs.front();
        group.rect = group.shown->geometry();
        groups.push_back(std::move(group));
    }
    // Lines across the area (columns at the left, rows at the top), outer first; groups of a line from
    // its start.
    std::vector<std::vector<S_group>> lines;
    // Position across the area decides first, position along it second. The loop below depends on
    // this order, as it only compares a group with the latest line.
    std::sort(groups.begin(), groups.end(),
              [horizontal](const S_group& a, const S_group& b)
              {
                  return horizontal
                             ? std::pair(a.rect.left(), a.rect.top()) < std::pair(b.rect.left(), b.rect.top())
                             : std::pair(a.rect.top(), a.rect.left()) <
                                   std::pair(b.rect.top(), b.rect.left());
              });
    for (S_group& group : groups)
    {
        // A group opens a new line when it starts at or past the far edge of the line's first
        // group. With columns, a first group at 0 with width 200 has its right edge at 199: a
        // group at 0 joins it, one at 204 starts the next column.
        const int start = horizontal ? group.rect.left() : group.rect.top();
        if (lines.empty() ||
            start >= (horizontal ? lines.back().front().rect.right() : lines.back().front().rect.bottom()))
            lines.emplace_back();
        lines.back().push_back(std::move(group));
    }
    // The pane goes in behind the others for the moment. Each of them is then removed and added
    // again, which leaves the pane as the outermost.
    window.addDockWidget(area, pane, orientation);
    QList<QDockWidget*> lineFirsts;
    QList<int> lineSizes;
    lineFirsts.push_back(pane);
    lineSizes.push_back(horizontal ? pane->width() : pane->height());
    for (const std::vector<S_group>& line : lines)
    {
        QDockWidget* previous = nullptr;
        for (const S_group& group : line)
        {
            QDockWidget* first = group.tabs.front();
            // Removing gives up the old place and also hides the pane, hence the show() after it
            // is docked again.
            window.removeDockWidget(first);
            // The first group of a line is appended to the area and so starts the line; the
            // following groups split the one before them in the other direction.
            if (previous == nullptr)
                window.addDockWidget(area, first, orientation);
            else
                window.splitDockWidget(previous, first, horizontal ? Qt::Vertical : Qt::Horizontal);
            first->show();
            for (std::size_t i = 1; i < group.tabs.size(); ++i)
            {
                window.removeDockWidget(group.tabs[i]);
                window.tabifyDockWidget(first, group.tabs[i]);
                group.tabs[i]->show();
            }
            // Adding tabs can change which one is in front, so the one shown before is brought
            // back.
            group.shown->raise();
            previous = first;
        }
        // One pane speaks for its whole line, since all groups of a line share the size across the
        // area.
        lineFirsts.push_back(line.front().tabs.front());
        lineSizes.push_back(horizontal ? line.front().rect.width() : line.front().rect.height());
    }
    // Once the layout holds the new arrangement: sizes given before are spread again by Qt.
    QTimer::singleShot(0, &window,
                       [window = &window,
                        panes = QList<QPointer<QDockWidget>>(lineFirsts.begin(), lineFirsts.end()), lineSizes,
                        orientation]
                       {
                           // Runs later from the event loop, so a pane may have been deleted,
                           // which makes its QPointer null, or floated. Such a pane is dropped
                           // together with its size to keep both lists in step.
                           QList<QDockWidget*> docked;
                           QList<int> sizes;
                           for (qsizetype i = 0; i < panes.size(); ++i)
                               if (panes[i] != nullptr && !panes[i]->isFloating())
                               {
                                   docked.push_back(panes[i]);
                                   sizes.push_back(lineSizes[i]);
                               }
                           window->resizeDocks(docked, sizes, orientation);
                       });
}
} // namespace

CDockingGuide::CDockingGuide(E_dockGuide guide) : QWidget(nullptr, c_overlayFlags), m_guide(guide)
{
    P_makeOverlay(*this);
    setFixedSize(c_guideSize, c_guideSize);
    // The order must be that of E_dockGuide without none, because F_index picks the name.
    static const char* const names[] = {
        "dockGuideWindowLeft",   "dockGuideWindowTop",  "dockGuideWindowRight",
        "dockGuideWindowBottom", "dockGuidePaneLeft",   "dockGuidePaneTop",
        "dockGuidePaneRight",    "dockGuidePaneBottom", "dockGuidePaneCentre"};
    setObjectName(QString::fromLatin1(names[F_index(guide)]));
}

void CDockingGuide::P_setHighlighted(bool highlighted)
{
    // P_placeGuides calls this for each guide on each move; only a real change costs a repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void CDockingGuide::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    // The half pixel puts the one-pixel border on pixel centres, which keeps it sharp under
    // antialiasing.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(accent.darker(130), 1.0));
    painter.setBrush(m_highlighted ? accent.lighter(160) : palette().color(QPalette::Base));
    painter.drawRoundedRect(box, 4.0, 4.0);

    // The pane's place in a small window: a band at the guide's side, the whole for the centre.
    const QRectF frame = QRectF(rect()).adjusted(7.5, 7.5, -7.5, -7.5);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    // The frame measures 17 by 17 and starts at 7.5, so a left band is 8.5 wide and ends at 16,
    // where a right band begins.
    QRectF band = frame;
    switch (m_guide)
    {
    case E_dockGuide::windowLeft:
    case E_dockGuide::paneLeft:
        band.setWidth(frame.width() / 2.0);
        break;
    case E_dockGuide::windowRight:
    case E_dockGuide::paneRight:
        band.setLeft(frame.center().x());
        break;
    case E_dockGuide::windowTop:
    case E_dockGuide::paneTop:
        band.setHeight(frame.height() / 2.0);
        break;
    case E_dockGuide::windowBottom:
    case E_dockGuide::paneBottom:
        band.setTop(frame.center().y());
        break;
    case E_dockGuide::paneCentre:
    case E_dockGuide::none:
        // Leaves a strip of 3 pixels at the top; for the centre guide its left half is painted
        // below as a tab.
        band.setTop(frame.top() + 3.0);
        break;
    }
    painter.fillRect(band, accent);
    if (m_guide == E_dockGuide::paneCentre)
        painter.fillRect(QRectF(frame.left(), frame.top(), frame.width() / 2.0, 3.0), accent.darker(130));
    // The window's edges carry a bar along their side, the panes' guides none.
    if (!F_isPaneGuide(m_guide))
    {
        painter.setPen(QPen(accent.darker(150), 2.0));
        switch (m_guide)
        {
        case E_dockGuide::windowLeft:
            painter.drawLine(QPointF(3.0, 6.0), QPointF(3.0, height() - 6.0));
            break;
        case E_dockGuide::windowRight:
            painter.drawLine(QPointF(width() - 3.0, 6.0), QPointF(width() - 3.0, height() - 6.0));
            break;
        case E_dockGuide::windowTop:
            painter.drawLine(QPointF(6.0, 3.0), QPointF(width() - 6.0, 3.0));
            break;
        default:
            painter.drawLine(QPointF(6.0, height() - 3.0), QPointF(width() - 6.0, height() - 3.0));
            break;
        }
    }
}

CSmartDocking::CSmartDocking(QMainWindow& window) : m_window(window), m_preview(new CDockPreview(&window))
{
    for (std::size_t i = 0; i < m_guides.size(); ++i)
    {
        // The reverse of F_index: slot i holds the guide with value i + 1.
        m_guides[i] = new CDockingGuide(static_cast<E_dockGuide>(i + 1));
        // The flags are given again because setParent with the parent alone would make the guide
        // an ordinary child inside the window. The window owns the guides and the preview from
        // here on.
        m_guides[i]->setParent(&window, c_overlayFlags);
    }
}

CSmartDocking::~CSmartDocking()
{
    // Counts when the object goes away in the middle of a drag; at other times the filter is not
    // on the application and the call does nothing.
    qApp->removeEventFilter(this);
}

// The title bar widget must be in place already: a pane without one is passed over, and one set
// later is not watched.
void CSmartDocking::P_addPane(QDockWidget* pane)
{
    if (pane != nullptr && pane->titleBarWidget() != nullptr)
        pane->titleBarWidget()->installEventFilter(this);
}

QRect CSmartDocking::F_dockRegion() const
{
    // Joins the central widget and the docked panes in window coordinates, and only the result is
    // mapped to the screen. The dragged pane is left out so that it cannot stretch the region.
    QRect region =
        m_window.centralWidget() != nullptr ? m_window.centralWidget()->geometry() : m_window.rect();
    // The docked panes shown (a pane among tabs behind another, or hidden at an edge, keeps a
    // geometry of its own that may lie anywhere).
    for (QDockWidget* pane : m_window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (pane != m_dragged && pane->isVisible() && !pane->isFloating() &&
            m_window.rect().contains(pane->geometry()))
            region |= pane->geometry();
    return {m_window.mapToGlobal(region.topLeft()), region.size()};
}

// The dragged pane lies right under the pointer and must be skipped, or it would be found before
// the pane below it. Tabs behind another are not visible and drop out too.
QDockWidget* CSmartDocking::F_paneAt(const QPoint& global) const
{
    for (QDockWidget* pane : m_window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (pane == m_dragged || !pane->isVisible() || pane->isFloating() ||
            m_window.dockWidgetArea(pane) == Qt::NoDockWidgetArea)
            continue;
        if (QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()).contains(global))
            return pane;
    }
    return nullptr;
}

QRect CSmartDocking::F_getGuideRect(E_dockGuide guide) const
{
    if (guide == E_dockGuide::none)
        return {};
    const CDockingGuide* widget = m_guides[F_index(guide)];
    // Guides are windows of their own, so their geometry is in screen coordinates already. A
    // hidden guide gives an empty rectangle.
    return widget->isVisible() ? widget->geometry() : QRect();
}

E_dockGuide CSmartDocking::F_getGuideAt(const QPoint& global) const
{
    // The panes' guides first: a small pane's may reach over the window's.
    for (auto it = m_guides.rbegin(); it != m_guides.rend(); ++it)
        if ((*it)->isVisible() && (*it)->geometry().contains(global))
            return (*it)->F_getGuide();
    return E_dockGuide::none;
}

// Estimates where F_dock would put the pane, in screen coordinates: half the target for a side
// guide, a strip of the dock region for a window guide. P_placeGuides asks only when a guide is
// lit; none has no branch of its own.
QRect CSmartDocking::F_previewRect(E_dockGuide guide) const
{
    if (F_isPaneGuide(guide))
    {
        if (m_target == nullptr)
            return {};
        const QRect pane(m_target->mapToGlobal(QPoint(0, 0)), m_target->size());
        switch (guide)
        {
        case E_dockGuide::paneLeft:
            return pane.adjusted(0, 0, -pane.width() / 2, 0);
        case E_dockGuide::paneRight:
            return pane.adjusted(pane.width() / 2, 0, 0, 0);
        case E_dockGuide::paneTop:
            return pane.adjusted(0, 0, 0, -pane.height() / 2);
        case E_dockGuide::paneBottom:
            return pane.adjusted(0, pane.height() / 2, 0, 0);
        default:
            // The centre guide makes a tab, which takes up the target's whole place.
            return pane;
        }
    }
    const QRect region = F_dockRegion();
    const QSize size = m_dragged != nullptr ? m_dragged->size() : QSize(200, 150);
    // At least 120 wide, but never more than a third of the region, which wins over the minimum.
    // In a region of 900 a pane of 420 gets 300 and one of 80 gets 120; in a region of 300 both
    // get 100.
    const int across = std::min(std::max(size.width(), 120), region.width() / 3);
    const int down = std::min(std::max(size.height(), 100), region.height() / 3);
    switch (guide)
    {
    case E_dockGuide::windowLeft:
        return {region.left(), region.top(), across, region.height()};
    case E_dockGuide::windowRight:
        // QRect::right() is the last column inside, hence the + 1: a region from 0 with width 900
        // and a strip of 300 start the strip at 600.
        return {region.right() + 1 - across, region.top(), across, region.height()};
    case E_dockGuide::windowTop:
        return {region.left(), region.top(), region.width(), down};
    default:
        return {region.left(), region.bottom() + 1 - down, region.width(), down};
    }
}

// The order of steps matters: the target is chosen with the pane guides still where the last call
// left them, then the guides move, and only then is the lit guide looked up for the preview.
void CSmartDocking::P_placeGuides(const QPoint& global)
{
    const QRect region = F_dockRegion();
    const int half = c_guideSize / 2;
    const QPoint middle = region.center();
    // Same order as the first four guides: left, top, right, bottom.
    const QPoint windowPlaces[] = {{region.left() + c_edgeInset, middle.y() - half},
                                   {middle.x() - half, region.top() + c_edgeInset},
                                   {region.right() + 1 - c_edgeInset - c_guideSize, middle.y() - half},
                                   {middle.x() - half, region.bottom() + 1 - c_edgeInset - c_guideSize}};
    for (std::size_t i = 0; i < 4; ++i)
        m_guides[i]->move(windowPlaces[i]);

    // The pane under the pointer, kept while the pointer is on one of its guides.
    const E_dockGuide onGuide = F_getGuideAt(global);
    // The guides can reach past a small target. Without this exception, moving onto such a guide
    // would switch the target to the neighbour and the guide would jump away from the pointer.
    if (!(F_isPaneGuide(onGuide) && m_target != nullptr))
        m_target = F_paneAt(global);
    if (m_target != nullptr)
    {
        const QPoint centre = QRect(m_target->mapToGlobal(QPoint(0, 0)), m_target->size()).center();
        // Offsets of slots 4 to 8 in the order left, top, right, bottom, centre.
        const QPoint panePlaces[] = {
            {-c_compassStep, 0}, {0, -c_compassStep}, {c_compassStep, 0}, {0, c_compassStep}, {0, 0}};
        // A pane among tabs takes another pane only as a tab: Qt splits no single tab.
        const bool tabbed = !m_window.tabifiedDockWidgets(m_target).isEmpty();
        for (std::size_t i = 0; i < 5; ++i)
        {
            CDockingGuide* guide = m_guides[4 + i];
            guide->move(centre + panePlaces[i] - QPoint(half, half));
            guide->setVisible(i == 4 || !tabbed);
        }
    }
    else
        for (std::size_t i = 4; i < m_guides.size(); ++i)
            m_guides[i]->hide();
    // Shown before the lookup below, which passes over hidden guides.
    for (std::size_t i = 0; i < 4; ++i)
        m_guides[i]->show();

    // Looked up afresh, since the guides may have moved or been hidden since the first lookup.
    m_lit = F_getGuideAt(global);
    for (CDockingGuide* guide : m_guides)
        guide->P_setHighlighted(guide->F_getGuide() == m_lit);
    if (m_lit != E_dockGuide::none)
    {
        m_preview->setGeometry(F_previewRect(m_lit));
        m_preview->show();
        m_preview->raise();
    }
    else
        m_preview->hide();
    // The window manager raises the floating pane when it maps it: the guides go back above it.
    for (CDockingGuide* guide : m_guides)
        if (guide->isVisible())
            guide->raise();
}

void CSmartDocking::P_hideGuides()
{
    for (CDockingGuide* guide : m_guides)
    {
        guide->hide();
        // Takes the highlight off so that the next drag does not begin with a lit guide.
        guide->P_setHighlighted(false);
    }
    m_preview->hide();
    m_lit = E_dockGuide::none;
}

// Answers false for a null pane, during a running drag, for a pane of another parent, for one that
// is not movable and for a docked one that may not float. A refusal leaves the pane and m_dragged
// as they were.
bool CSmartDocking::F_beginDrag(QDockWidget* pane, const QPoint& global)
{
    if (pane == nullptr || m_dragged != nullptr || pane->parentWidget() != &m_window ||
        !pane->features().testFlag(QDockWidget::DockWidgetMovable))
        return false;
    m_wasFloating = pane->isFloating();
    if (!m_wasFloating && !pane->features().testFlag(QDockWidget::DockWidgetFloatable))
        return false;
    // The pointer has already travelled the start distance, so the press point is used to keep the
    // pane attached where it was taken. A call without a press falls back on the given point.
    const QPoint grab = m_pressed == pane ? m_pressGlobal : global;
    // Must be mapped before the pane floats, while it still sits at its docked place.
    const QPoint inPane = pane->mapFromGlobal(grab);
    m_floatingGeometry = pane->geometry();
    // A pane docked along a whole side floats at a handier size.
    const QSize size = m_wasFloating
                           ? pane->size()
                           : pane->size().boundedTo(QSize(420, 320)).expandedTo(pane->minimumSizeHint());
    const int titleHeight = pane->titleBarWidget() != nullptr ? pane->titleBarWidget()->height() : 20;
    // The grab point has to lie on the title bar of the new size. A docked pane 900 wide, taken at
    // x = 700 and floated at 420, gets an offset of 419.
    m_offset = QPoint(std::clamp(inPane.x(), 0, std::max(0, size.width() - 1)),
                      std::clamp(inPane.y(), 0, std::max(0, titleHeight - 1)));
    if (!m_wasFloating)
        pane->setFloating(true);
    // Set after setFloating, which can give the new window another geometry.
    pane->setGeometry(QRect(global - m_offset, size));
    pane->show();
    // Set before the guides are placed, because F_dockRegion and F_paneAt leave out m_dragged.
    m_dragged = pane;
    m_pressed = nullptr;
    // The title bar keeps the mouse while the pane moves (it is another window now).
    if (QWidget* bar = pane->titleBarWidget())
        bar->grabMouse(Qt::SizeAllCursor);
    // On the whole application, so that Escape is noticed whichever widget has the focus.
    qApp->installEventFilter(this);
    P_placeGuides(global);
    return true;
}

void CSmartDocking::P_dragTo(const QPoint& global)
{
    if (m_dragged == nullptr)
        return;
    // Subtracting the offset keeps the grabbed point of the title bar under the pointer.
    m_dragged->move(global - m_offset);
    P_placeGuides(global);
}

void CSmartDocking::P_endDrag(const QPoint& global, bool cancel)
{
    QDockWidget* pane = m_dragged;
    if (pane == nullptr)
        return;
    // The release may come at another point than the last move, and m_lit must match the release
    // point.
    if (!cancel)
        P_placeGuides(global);
    // Guide and target are copied out before P_hideGuides and the lines below reset them.
    const E_dockGuide guide = cancel ? E_dockGuide::none : m_lit;
    QDockWidget* target = m_target;
    if (QWidget* bar = pane->titleBarWidget())
        bar->releaseMouse();
    qApp->removeEventFilter(this);
    P_hideGuides();
    // Cleared before anything is docked, so that events caused by the docking meet no running
    // drag.
    m_dragged = nullptr;
    m_target = nullptr;
    if (cancel)
    {
        // Back where it was: a docked pane into its place (its dock area keeps it), a floating one
        // where it floated.
        if (m_wasFloating)
            pane->setGeometry(m_floatingGeometry);
        else
            pane->setFloating(false);
        return;
    }
    // Dropped away from the guides, the pane stays floating where it is.
    if (guide != E_dockGuide::none)
        F_dock(pane, guide, target);
}

// All checks come before the pane is taken out, so a refused call leaves the layout unchanged. A
// pane guide needs a docked target other than the pane; for a window guide the target is ignored.
bool CSmartDocking::F_dock(QDockWidget* pane, E_dockGuide guide, QDockWidget* target)
{
    if (pane == nullptr || guide == E_dockGuide::none || pane->parentWidget() != &m_window)
        return false;
    if (F_isPaneGuide(guide) && (target == nullptr || target == pane || target->isFloating() ||
                                 m_window.dockWidgetArea(target) == Qt::NoDockWidgetArea))
        return false;
    // Out of its former place first: a floating pane keeps one in its dock area.
    m_window.removeDockWidget(pane);
    switch (guide)
    {
    case E_dockGuide::windowLeft:
        P_dockOutermost(m_window, pane, Qt::LeftDockWidgetArea, Qt::Horizontal);
        break;
    case E_dockGuide::windowRight:
        // At the right and bottom an appended pane lands on the window's edge by itself, so no
        // rearranging is needed as at the left and top.
        m_window.addDockWidget(Qt::RightDockWidgetArea, pane, Qt::Horizontal);
        break;
    case E_dockGuide::windowTop:
        P_dockOutermost(m_window, pane, Qt::TopDockWidgetArea, Qt::Vertical);
        break;
    case E_dockGuide::windowBottom:
        m_window.addDockWidget(Qt::BottomDockWidgetArea, pane, Qt::Vertical);
        break;
    case E_dockGuide::paneRight:
    case E_dockGuide::paneBottom:
        // The split puts the pane after the target, which is the right or lower side wanted here.
        m_window.splitDockWidget(target, pane,
                                 guide == E_dockGuide::paneRight ? Qt::Horizontal : Qt::Vertical);
        break;
    case E_dockGuide::paneLeft:
    case E_dockGuide::paneTop:
    {
        // Qt puts the second pane after the first: the pane takes the target's side, then the target
        // goes after it.
        const Qt::Orientation orientation = guide == E_dockGuide::paneLeft ? Qt::Horizontal : Qt::Vertical;
        // Step by step: target, pane; then the pane alone; then pane, target. The removal hides
        // the target, so it has to be shown again.
        m_window.splitDockWidget(target, pane, orientation);
        m_window.removeDockWidget(target);
        m_window.splitDockWidget(pane, target, orientation);
        target->show();
        break;
    }
    case E_dockGuide::paneCentre:
        m_window.tabifyDockWidget(target, pane);
        break;
    case E_dockGuide::none:
        break;
    }
    // removeDockWidget hid the pane, and after a drag it is still marked as floating; both are
    // undone here.
    pane->setFloating(false);
    pane->show();
    // The new tab is the one shown.
    if (guide == E_dockGuide::paneCentre)
        pane->raise();
    return true;
}

bool CSmartDocking::eventFilter(QObject* watched, QEvent* event)
{
    // While a pane is dragged the application's events pass here first: Escape puts it back.
    if (m_dragged != nullptr && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // F_beginDrag has already cleared m_pressed, so further moves with the button still down
        // start no new drag.
        P_endDrag(QCursor::pos(), true);
        return true;
    }
    // While the filter is on the application, objects of every kind arrive here. One without a
    // parent gives a null pane, and events of anything but a pane's title bar pass through.
    auto* pane = qobject_cast<QDockWidget*>(watched->parent());
    if (pane == nullptr || pane->titleBarWidget() != watched)
        return false;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pane->features().testFlag(QDockWidget::DockWidgetMovable))
            return false;
        // Only noted for now: the pane stays put until the pointer has moved far enough, so a
        // plain click undocks nothing.
        m_pressed = pane;
        m_pressGlobal = mouse->globalPosition().toPoint();
        return true;
    }
    case QEvent::MouseMove:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // Tested first, because m_pressed is null once the drag has begun.
        if (m_dragged == pane)
        {
            P_dragTo(global);
            return true;
        }
        if (m_pressed != pane || !mouse->buttons().testFlag(Qt::LeftButton))
            return false;
        // Horizontal and vertical distance are added: with a start distance of 10, a move by 6 and
        // 5 is enough. If F_beginDrag refuses, m_pressed stays set and the next move tries again.
        if ((global - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
            F_beginDrag(pane, global);
        return true;
    }
    case QEvent::MouseButtonRelease:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_dragged == pane)
        {
            P_endDrag(mouse->globalPosition().toPoint(), false);
            return true;
        }
        // Remembered before it is cleared: the release is swallowed only if its press was, so the
        // title bar sees both or neither.
        const bool pressed = m_pressed == pane;
        m_pressed = nullptr;
        return pressed;
    }
    case QEvent::MouseButtonDblClick:
        // The pane's own double click floats or docks it.
        m_pressed = nullptr;
        return false;
    default:
        return false;
    }
}
} // namespace Tools_Application
