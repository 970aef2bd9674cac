/*
 * Provides the main window with its docking panes, the document frames and a ribbon with its
 * drawing styles. A pane is filled with a view when a document is attached and emptied when that
 * same document is detached; the main window passes these steps, and commands, to its panes in the
 * order they were added. A child frame closes its document when it is the last frame on it. In the
 * ribbon, a bar holds categories and a category holds a row of panels, which P_relayout folds or
 * scrolls to fit the width. One shared visual manager paints the categories' background.
 */
#include "gui/framework/panel_frames.h"

#include "gui/framework/document_ex.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace Tools_Application
{
CPanelToolBar::CPanelToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
}

CPanelWithView::CPanelWithView(const QString& title, TViewFactory factory, QWidget* parent)
    : CDockingPane(title, parent), m_factory(std::move(factory)), m_toolBar(new CPanelToolBar),
      m_content(new QWidget)
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    m_toolBar->hide();
    // The stretch is the last item of the layout as long as there is no view; P_attach and
    // P_detach exchange it for the view and back.
    layout->addStretch(1);
    // A pane may shrink below its view's wish (the view scrolls): the panes stacked at a side of the
    // window must not make the window taller than a small screen.
    m_content->setMinimumSize(80, 40);
    // Without a view the pane shows the button face.
    m_content->setAutoFillBackground(true);
    m_content->setBackgroundRole(QPalette::Button);
    P_setContent(m_content);
}

// The factory makes the view for the document. A pane that already has a view keeps it, whichever
// document is passed. When the factory gives null the pane stays empty, and a later call can try
// again.
void CPanelWithView::P_attach(CDocumentEx& document)
{
    if (m_view != nullptr || !m_factory)
        return;
    QWidget* view = m_factory(document);
    if (view == nullptr)
        return;
    auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
    // The stretch that held the place of the view gives way to it.
    delete layout->takeAt(layout->count() - 1);
    layout->addWidget(view, 1);
    m_view = view;
    m_document = &document;
    setFocusProxy(view);
}

void CPanelWithView::P_detach(const CDocumentEx& document)
{
    if (m_view == nullptr || m_document != &document)
        return;
    setFocusProxy(nullptr);
    delete m_view;
    m_view = nullptr;
    m_document = nullptr;
    // Deleting the view also took it out of the layout, so the stretch becomes the last item
    // again, which is where P_attach looks for it.
    static_cast<QVBoxLayout*>(m_content->layout())->addStretch(1);
    update();
}

CPanelMainFrameWnd::CPanelMainFrameWnd(QWidget* parent)
    : QMainWindow(parent), m_autoHide(std::make_unique<CAutoHidePanes>(*this))
{
    setDockNestingEnabled(true);
}

// Before the window's children go: a pane shown over the window takes its content back.
CPanelMainFrameWnd::~CPanelMainFrameWnd() = default;

void CPanelMainFrameWnd::P_addPanel(CPanelWithView* pane, Qt::DockWidgetArea area)
{
    addDockWidget(area, pane);
    m_panels.push_back(pane);
    m_autoHide->P_addPane(pane);
}

bool CPanelMainFrameWnd::P_restoreDockLayout(const QByteArray& state, int version,
                                             const QStringList& autoHidden)
{
    // The panes hidden at the edges keep their places in the dock layout, which puts them back first.
    const QStringList before = m_autoHide->F_saveState();
    // The list of hidden panes has to be read before this reset. If restoreState then rejects the
    // state (another version, damaged data), the same panes are hidden again from that list.
    m_autoHide->P_reset();
    const bool restored = restoreState(state, version);
    m_autoHide->P_restoreState(restored ? autoHidden : before);
    if (!isVisible())
    {
        // A floating pane shown now would be mapped before the window and lie behind it once the
        // window comes; it waits for the window instead.
        for (QDockWidget* pane : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        {
            if (pane->isFloating() && !pane->isHidden())
            {
                pane->hide();
                m_waitingFloatingPanes.emplace_back(pane);
            }
        }
    }
    return restored;
}

void CPanelMainFrameWnd::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_waitingFloatingPanes.empty() || !m_floatingPlaces.isEmpty())
        QTimer::singleShot(0, this, &CPanelMainFrameWnd::P_showWaitingFloatingPanes);
}

// Writes each floating pane that is not hidden as its name, L or R with a distance, and T or B
// with a distance, measured from the window's nearer edges. With a window from x = 0 to 999 and a
// pane from 700 to 899, the pane's centre 799 lies right of 499, so the entry holds R and 999 -
// 899 = 100. Panes without an object name are left out, as they could not be found again.
QStringList CPanelMainFrameWnd::F_saveFloatingPlaces() const
{
    QStringList places;
    const QRect window = geometry();
    for (const QDockWidget* pane : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (!pane->isFloating() || pane->isHidden() || pane->objectName().isEmpty())
            continue;
        const QRect rect = pane->geometry();
        const bool right = rect.center().x() > window.center().x();
        const bool bottom = rect.center().y() > window.center().y();
        const int across = right ? window.right() - rect.right() : rect.left() - window.left();
        const int down = bottom ? window.bottom() - rect.bottom() : rect.top() - window.top();
        places << pane->objectName() + (right ? QStringLiteral(";R;") : QStringLiteral(";L;")) +
                      QString::number(across) + (bottom ? QStringLiteral(";B;") : QStringLiteral(";T;")) +
                      QString::number(down);
    }
    return places;
}

// The places are applied at once when the window is visible and no pane is waiting; otherwise they
// stay stored until P_showWaitingFloatingPanes runs.
void CPanelMainFrameWnd::P_restoreFloatingPlaces(const QStringList& places)
{
    m_floatingPlaces = places;
    if (isVisible() && m_waitingFloatingPanes.empty())
        P_applyFloatingPlaces();
}

void CPanelMainFrameWnd::P_applyFloatingPlaces()
{
    QStringList places;
    // The swap empties the member, so a list of places moves the panes once and not again at each
    // later show.
    places.swap(m_floatingPlaces);
    const QRect window = geometry();
    for (const QString& place : places)
    {
        // An entry that does not split into five parts with two readable numbers is skipped, as is
        // one whose pane is gone or docked.
        const QStringList parts = place.split(QLatin1Char(';'));
        bool acrossRead = false;
        bool downRead = false;
        const int across = parts.size() == 5 ? parts[2].toInt(&acrossRead) : 0;
        const int down = parts.size() == 5 ? parts[4].toInt(&downRead) : 0;
        QDockWidget* pane =
            acrossRead && downRead ? findChild<QDockWidget*>(parts[0], Qt::FindDirectChildrenOnly) : nullptr;
        if (pane == nullptr || !pane->isFloating())
            continue;
        const QSize size = pane->size();
        // The reverse of F_saveFloatingPlaces. QRect::right() is left + width - 1, hence the + 1.
        // For a pane 200 wide, saved 100 from the right, a window whose right is now 1399 gives x
        // = 1399 - 100 - 200 + 1 = 1100: the pane follows the edge.
        const int x = parts[1] == QLatin1String("R") ? window.right() - across - size.width() + 1
                                                     : window.left() + across;
        const int y =
            parts[3] == QLatin1String("B") ? window.bottom() - down - size.height() + 1 : window.top() + down;
        pane->move(x, y);
        if (pane->isVisible())
            P_keepOnScreen(*pane);
    }
}

void CPanelMainFrameWnd::P_showWaitingFloatingPanes()
{
    P_applyFloatingPlaces();
    std::vector<QPointer<QDockWidget>> panes;
    panes.swap(m_waitingFloatingPanes);
    for (const QPointer<QDockWidget>& pane : panes)
    {
        if (pane.isNull() || !pane->isFloating())
            continue;
        P_keepOnScreen(*pane);
        pane->show();
        pane->raise();
    }
}

// Moves a window so that its whole frame lies in the usable area of the screen under its centre,
// or of the primary screen when the centre is on none. It is made smaller only where it exceeds
// that area.
void CPanelMainFrameWnd::P_keepOnScreen(QWidget& window)
{
    QRect frame = window.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect room = screen->availableGeometry();
    if (room.contains(frame))
        return;
    // The frame's own margins stay as they are; the client area shrinks and moves.
    const QMargins margins(window.geometry().left() - frame.left(), window.geometry().top() - frame.top(),
                           frame.right() - window.geometry().right(),
                           frame.bottom() - window.geometry().bottom());
    // The size is cut before the position, which keeps the upper limit of each clamp from falling
    // below the lower one, as std::clamp requires. In a room from 0 to 1919, a frame 400 wide at
    // 1700 has the limit 1919 - 400 + 1 = 1520 and moves there.
    frame.setWidth(std::min(frame.width(), room.width()));
    frame.setHeight(std::min(frame.height(), room.height()));
    frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() - frame.height() + 1));
    window.setGeometry(frame - margins);
}

bool CPanelMainFrameWnd::F_attachPanels(CDocumentEx& document)
{
    for (CPanelWithView* pane : m_panels)
        pane->P_attach(document);
    return true;
}

bool CPanelMainFrameWnd::F_detachPanels(const CDocumentEx& document)
{
    for (CPanelWithView* pane : m_panels)
        pane->P_detach(document);
    return true;
}

bool CPanelMainFrameWnd::F_isHostedByPanel(const QWidget* view) const
{
    for (const CPanelWithView* pane : m_panels)
    {
        // A pane shown over the window holds its content away from itself.
        if (view != nullptr && (pane->isAncestorOf(view) || (pane->F_getContent() != nullptr &&
                                                             pane->F_getContent()->isAncestorOf(view))))
            return true;
    }
    return false;
}

// Offers the command to the frame first, then to the current view of each routable pane, and stops
// at the first that takes it. F_getCommandState asks in the same order; keep the two alike, or a
// menu may show the state of one target and run another.
bool CPanelMainFrameWnd::F_routeCommand(int command)
{
    if (F_onFrameCommand(command))
        return true;
    for (CPanelWithView* pane : m_panels)
    {
        if (!pane->F_isRoutable())
            continue;
        if (auto* target = dynamic_cast<ICommandTarget*>(pane->F_getCurrentView());
            target && target->F_onCommand(command))
            return true;
    }
    return false;
}

bool CPanelMainFrameWnd::F_getCommandState(int command, bool& enabled, bool& checked) const
{
    if (F_getFrameCommandState(command, enabled, checked))
        return true;
    for (const CPanelWithView* pane : m_panels)
    {
        if (!pane->F_isRoutable())
            continue;
        if (const auto* target = dynamic_cast<const ICommandTarget*>(pane->F_getCurrentView());
            target && target->F_getCommandState(command, enabled, checked))
            return true;
    }
    return false;
}

CPanelChildFrameWnd::CPanelChildFrameWnd(CDocumentEx* document, QWidget* view, QWidget* parent)
    : QMdiSubWindow(parent), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (view != nullptr)
        setWidget(view);
    if (m_document != nullptr)
        connect(m_document, &CDocumentEx::documentClosed, this,
                [this]
                {
                    // The document closed under every frame of it: nothing is asked again.
                    if (m_closingDocument)
                        return;
                    // The flag makes closeEvent accept at once, and it takes this frame out of
                    // what F_getSiblingFrames reports to the others.
                    m_closingDocument = true;
                    close();
                });
}

// Lists the other frames of the same MDI area on this document, without those already closing.
// closeEvent takes an empty list to mean that this is the last frame; a frame outside an MDI area
// gets an empty list too.
std::vector<CPanelChildFrameWnd*> CPanelChildFrameWnd::F_getSiblingFrames() const
{
    std::vector<CPanelChildFrameWnd*> frames;
    QMdiArea* area = mdiArea();
    if (area == nullptr || m_document == nullptr)
        return frames;
    for (QMdiSubWindow* window : area->subWindowList())
    {
        auto* frame = qobject_cast<CPanelChildFrameWnd*>(window);
        if (frame != nullptr && frame != this && frame->m_document == m_document && !frame->m_closingDocument)
            frames.push_back(frame);
    }
    return frames;
}

void CPanelChildFrameWnd::closeEvent(QCloseEvent* event)
{
    if (m_closingDocument || m_document == nullptr)
    {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!m_document->CanCloseFrame())
    {
        event->ignore();
        return;
    }
    const bool last = F_getSiblingFrames().empty();
    // With two frames on a document, closing the first finds one sibling and closes just that
    // frame; closing the second finds none and closes the document too. In both cases this hook
    // runs while the document is still open.
    P_onClosing(last);
    if (last)
    {
        // Closing the document closes this frame too (through documentClosed).
        m_closingDocument = true;
        // The flag has to be set before this call: the documentClosed handler then returns at once
        // instead of calling close() from inside this close.
        m_document->OnCloseDocument();
    }
    QMdiSubWindow::closeEvent(event);
}

namespace
{
// The single place behind F_getDefault and P_setDefault, created on first use. It holds null until
// a manager is set, so callers have to test for that.
std::unique_ptr<CRibbonVisualManager>& F_defaultManager()
{
    static std::unique_ptr<CRibbonVisualManager> manager;
    return manager;
}

// The top and bottom colours of the gradient of each Office 2007 style.
constexpr QRgb c_office2007Gradients[4][2] = {
    {0xE3EFFF, 0xC7DCF7}, // blue
    {0x5E5E5E, 0x3C3C3C}, // black: dark, under the white texts of its palette
    {0xF3F5F8, 0xD7DBE2}, // silver
    {0xEEF6F7, 0xC6E1E5}, // aqua
};

// The ribbon's measures, in pixels.
constexpr int c_largeIconSize = 32;
constexpr int c_smallIconSize = 16;
constexpr int c_smallButtonsPerColumn = 3;
constexpr int c_categoryMargin = 4;
constexpr int c_panelSpacing = 2;
constexpr int c_scrollButtonWidth = 16;
constexpr int c_scrollStep = 60;
// The narrowest a page may become: its two arrows around a glimpse of the row.
constexpr int c_narrowestRow = 48;

// What the program's visual manager keeps for itself at the right of a category.
int F_reservedWidth(int height)
{
    const CRibbonVisualManager* manager = CRibbonVisualManager::F_getDefault();
    return manager != nullptr ? manager->F_getReservedWidth(height) : 0;
}
} // namespace

void CRibbonVisualManager::P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const
{
    painter.fillRect(rect, palette.window());
}

const CRibbonVisualManager* CRibbonVisualManager::F_getDefault()
{
    return F_defaultManager().get();
}

// Takes ownership and destroys the former manager, so a pointer got from F_getDefault must not be
// kept across this call. Null is allowed: the categories then paint as plain widgets. Each
// category is laid out again because the new manager may reserve another width.
void CRibbonVisualManager::P_setDefault(std::unique_ptr<CRibbonVisualManager> manager)
{
    F_defaultManager() = std::move(manager);
    for (QWidget* widget : QApplication::allWidgets())
    {
        if (auto* category = qobject_cast<CRibbonCategory*>(widget))
            category->P_relayout();
        if (qobject_cast<CRibbonBar*>(widget) != nullptr || qobject_cast<CRibbonCategory*>(widget) != nullptr)
            widget->update();
    }
}

void CRibbonVisualManagerOffice2007::P_drawCategory(QPainter& painter, const QRect& rect,
                                                    const QPalette&) const
{
    // The style's number is the row of the table, so the enumerators have to run from 0 to 3 in
    // the table's order.
    const QRgb* colours = c_office2007Gradients[static_cast<int>(m_style)];
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, QColor::fromRgb(colours[0]));
    gradient.setColorAt(1.0, QColor::fromRgb(colours[1]));
    painter.fillRect(rect, gradient);
    painter.setPen(QColor::fromRgb(colours[1]).darker(125));
    // With a one-pixel pen, drawRect reaches one pixel past the width and height it is given, so
    // the rectangle is made one smaller to keep the border inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void CRibbonVisualManagerVS2008::P_drawCategory(QPainter& painter, const QRect& rect,
                                                const QPalette& palette) const
{
    painter.fillRect(rect, palette.window());
    painter.setPen(palette.light().color());
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setPen(palette.mid().color());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

CRibbonPanel::CRibbonPanel(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title), m_content(new QWidget(this)), m_columns(new QHBoxLayout(m_content)),
      m_collapsedButton(new QToolButton(this)), m_popup(new QFrame(this, Qt::Popup))
{
    setObjectName(QStringLiteral("ribbonPanel"));
    m_columns->setContentsMargins(2, 2, 2, 0);
    m_columns->setSpacing(1);
    auto* layout = new QVBoxLayout(this);
    // The bottom margin keeps free the band in which paintEvent writes the title. P_setCollapsed
    // removes it while the button shows the title instead.
    layout->setContentsMargins(0, 0, 0, F_getCaptionHeight());
    layout->setSpacing(0);
    layout->addWidget(m_content);
    layout->addWidget(m_collapsedButton);

    // The folded group: its name under the image of its first command, and a mark that it drops down.
    m_collapsedButton->setObjectName(QStringLiteral("ribbonPanelButton"));
    m_collapsedButton->setText(title + QStringLiteral(" \u25BE"));
    m_collapsedButton->setToolTip(title);
    m_collapsedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_collapsedButton->setIconSize(QSize(c_largeIconSize, c_largeIconSize));
    m_collapsedButton->setAutoRaise(true);
    m_collapsedButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_collapsedButton->hide();
    connect(m_collapsedButton, &QToolButton::clicked, this, &CRibbonPanel::P_showPopup);

    m_popup->setObjectName(QStringLiteral("ribbonPanelPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(2, 2, 2, 2);
}

int CRibbonPanel::F_getCaptionHeight() const
{
    return fontMetrics().height() + 4;
}

void CRibbonPanel::P_place(QWidget* widget, E_size size)
{
    if (auto* button = qobject_cast<QToolButton*>(widget))
    {
        const int side = size == E_size::large ? c_largeIconSize : c_smallIconSize;
        button->setIconSize(QSize(side, side));
        button->setToolButtonStyle(size == E_size::large ? Qt::ToolButtonTextUnderIcon
                                                         : Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // A command run from the dropped-down group closes it.
        connect(button, &QToolButton::triggered, m_popup, &QWidget::hide);
        connect(button, &QToolButton::clicked, m_popup, &QWidget::hide);
        // The menu is looked up once, here, so a button needs its menu before it is placed. The
        // queued connection hides the popup after the menu has finished closing, not in the middle
        // of it.
        if (button->menu() != nullptr)
            connect(button->menu(), &QMenu::aboutToHide, m_popup, &QWidget::hide, Qt::QueuedConnection);
    }
    if (size == E_size::large)
    {
        m_smallColumn = nullptr;
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        m_columns->addWidget(widget);
    }
    else
    {
        // A new column starts after a large widget, which resets m_smallColumn, and after three
        // small ones: five small widgets in a row fill one column with three and the next with
        // two.
        if (m_smallColumn == nullptr || m_smallCount == c_smallButtonsPerColumn)
        {
            m_smallColumn = new QVBoxLayout;
            m_smallColumn->setSpacing(0);
            m_smallColumn->setAlignment(Qt::AlignTop);
            m_columns->addLayout(m_smallColumn);
            m_smallCount = 0;
        }
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_smallColumn->addWidget(widget);
        ++m_smallCount;
    }
    // The folded group shows the image of its first command.
    if (m_collapsedButton->icon().isNull())
    {
        if (const auto* button = qobject_cast<const QToolButton*>(widget))
            m_collapsedButton->setIcon(button->icon());
    }
    updateGeometry();
}

QToolButton* CRibbonPanel::F_addButton(QAction* action, E_size size)
{
    auto* button = new QToolButton;
    // Set before P_place, which reads the button's menu and icon.
    button->setDefaultAction(action);
    P_place(button, size);
    return button;
}

void CRibbonPanel::P_addWidget(QWidget* widget, E_size size)
{
    P_place(widget, size);
}

// Folding moves the same content widget between the panel's own layout and the popup's, so the
// buttons, their connections and the columns stay as they are.
void CRibbonPanel::P_setCollapsed(bool collapsed)
{
    // P_relayout calls this for each panel on every pass. Without the early return, updateGeometry
    // below would ask for a new layout each time, and the category's event filter would answer
    // with yet another pass.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (collapsed)
    {
        layout->removeWidget(m_content);
        m_popup->layout()->addWidget(m_content);
        // Changing a widget's parent hides it, so it has to be shown again; here it appears once
        // the popup opens.
        m_content->show();
        m_collapsedButton->show();
        layout->setContentsMargins(0, 0, 0, 0);
    }
    else
    {
        m_popup->hide();
        m_popup->layout()->removeWidget(m_content);
        m_content->setParent(this);
        layout->insertWidget(0, m_content);
        m_content->show();
        m_collapsedButton->hide();
        layout->setContentsMargins(0, 0, 0, F_getCaptionHeight());
    }
    updateGeometry();
    update();
}

void CRibbonPanel::P_showPopup()
{
    m_popup->adjustSize();
    QPoint corner = m_collapsedButton->mapToGlobal(QPoint(0, m_collapsedButton->height()));
    // The dropped-down group stays on the screen that holds the ribbon.
    if (const QScreen* screen = this->screen())
    {
        const QRect available = screen->availableGeometry();
        // On a screen from 0 to 1919, a popup 300 wide starts at 1619 at the latest. If it is
        // wider than the screen, the left edge wins.
        corner.setX(std::max(available.left(), std::min(corner.x(), available.right() - m_popup->width())));
        if (corner.y() + m_popup->height() > available.bottom())
            corner.setY(std::max(available.top(),
                                 m_collapsedButton->mapToGlobal(QPoint(0, 0)).y() - m_popup->height()));
    }
    m_popup->move(corner);
    m_popup->show();
}

// The content's size hint is available while the content sits in the popup too, so P_relayout can
// weigh a folded panel at its full width.
int CRibbonPanel::F_getExpandedWidth() const
{
    const int caption = fontMetrics().horizontalAdvance(m_title) + 12;
    return std::max(m_content->sizeHint().width(), caption);
}

int CRibbonPanel::F_getCollapsedWidth() const
{
    return m_collapsedButton->sizeHint().width();
}

QSize CRibbonPanel::sizeHint() const
{
    const int expandedHeight = m_content->sizeHint().height() + F_getCaptionHeight();
    // The taller of the two forms counts in either state, so folding a panel does not change the
    // height of the row.
    const int height = std::max(expandedHeight, m_collapsedButton->sizeHint().height());
    return {m_collapsed ? F_getCollapsedWidth() : F_getExpandedWidth(), height};
}

QSize CRibbonPanel::minimumSizeHint() const
{
    return sizeHint();
}

void CRibbonPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A thin line parts the groups.
    painter.setPen(palette().mid().color());
    painter.drawLine(width() - 1, 4, width() - 1, height() - 4);
    if (m_collapsed)
        return;
    painter.setPen(palette().windowText().color());
    const int caption = F_getCaptionHeight();
    painter.drawText(QRect(0, height() - caption, width() - 1, caption), Qt::AlignCenter, m_title);
}

CRibbonCategory::CRibbonCategory(QWidget* parent)
    : QWidget(parent), m_strip(new QWidget(this)), m_scrollLeft(new QToolButton(this)),
      m_scrollRight(new QToolButton(this))
{
    m_strip->setObjectName(QStringLiteral("ribbonRow"));
    // The strip has no layout of its own: when a panel's size hint changes, the request for a new
    // layout reaches the strip as an event, which eventFilter answers.
    m_strip->installEventFilter(this);
    for (QToolButton* arrow : {m_scrollLeft, m_scrollRight})
    {
        arrow->setAutoRaise(true);
        arrow->setAutoRepeat(true);
        arrow->setFixedWidth(c_scrollButtonWidth);
        arrow->hide();
    }
    m_scrollLeft->setObjectName(QStringLiteral("ribbonScrollLeft"));
    m_scrollLeft->setArrowType(Qt::LeftArrow);
    m_scrollRight->setObjectName(QStringLiteral("ribbonScrollRight"));
    m_scrollRight->setArrowType(Qt::RightArrow);
    connect(m_scrollLeft, &QToolButton::clicked, this, [this] { P_scrollBy(-c_scrollStep); });
    connect(m_scrollRight, &QToolButton::clicked, this, [this] { P_scrollBy(c_scrollStep); });
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

CRibbonPanel* CRibbonCategory::F_addPanel(const QString& title)
{
    auto* panel = new CRibbonPanel(title, m_strip);
    m_panels.push_back(panel);
    panel->show();
    updateGeometry();
    P_relayout();
    return panel;
}

int CRibbonCategory::F_getRowHeight() const
{
    int height = 0;
    for (const CRibbonPanel* panel : m_panels)
        height = std::max(height, panel->sizeHint().height());
    return height;
}

QSize CRibbonCategory::sizeHint() const
{
    int width = 0;
    for (const CRibbonPanel* panel : m_panels)
        width += panel->F_getExpandedWidth() + c_panelSpacing;
    // The 4 pixels are the 2 that P_relayout leaves above the strip and the 2 below it.
    const int height = F_getRowHeight() + 4;
    return {width + 2 * c_categoryMargin + F_reservedWidth(height), height};
}

QSize CRibbonCategory::minimumSizeHint() const
{
    const int height = F_getRowHeight() + 4;
    // 2 * 4 + 2 * 16 + 48 = 88 pixels, and the manager's reserved width on top.
    return {2 * c_categoryMargin + 2 * c_scrollButtonWidth + c_narrowestRow + F_reservedWidth(height),
            height};
}

// Works in three steps: folds panels until the row fits, brings in the arrows if it still does
// not, then places the panels in the strip from the scroll offset. Each pass starts with all
// panels counted as open, so they unfold again when the width grows.
void CRibbonCategory::P_relayout()
{
    // The geometry changes below can lead back here; the flag ends such a nested call at once.
    if (m_laying)
        return;
    m_laying = true;
    const int reserved = F_reservedWidth(height());
    const int available = std::max(0, width() - 2 * c_categoryMargin - reserved);
    std::vector<bool> folded(m_panels.size(), false);
    int total = 0;
    for (const CRibbonPanel* panel : m_panels)
        total += panel->F_getExpandedWidth();
    if (!m_panels.empty())
        total += c_panelSpacing * static_cast<int>(m_panels.size() - 1);
    // The groups at the right fold first.
    for (std::size_t i = m_panels.size(); i-- > 0 && total > available;)
    {
        // With 300 available and panels of 150, 100 and 120 that fold to 50 each, the total starts
        // at 370 + 2 * 2 = 374. Folding the third gives 304, still too wide; folding the second
        // gives 254, and the first stays open.
        total -= m_panels[i]->F_getExpandedWidth() - m_panels[i]->F_getCollapsedWidth();
        folded[i] = true;
    }
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i]->P_setCollapsed(folded[i]);
    m_rowWidth = total;

    const int rowHeight = std::max(0, height() - 4);
    const bool scrolling = total > available;
    int stripLeft = c_categoryMargin;
    int stripWidth = available;
    if (scrolling)
    {
        stripLeft += c_scrollButtonWidth;
        stripWidth = std::max(0, available - 2 * c_scrollButtonWidth);
        // P_scrollBy may have pushed the offset past either end, or the width may have changed
        // since; the limits are applied here. With 300 available and a row of 400, the strip is
        // 268 wide and the offset runs from 0 to 132.
        m_offset = std::clamp(m_offset, 0, std::max(0, total - stripWidth));
        m_scrollLeft->setGeometry(c_categoryMargin, 2, c_scrollButtonWidth, rowHeight);
        m_scrollRight->setGeometry(stripLeft + stripWidth, 2, c_scrollButtonWidth, rowHeight);
        m_scrollLeft->setEnabled(m_offset > 0);
        m_scrollRight->setEnabled(m_offset < total - stripWidth);
    }
    else
    {
        m_offset = 0;
    }
    m_scrollLeft->setVisible(scrolling);
    m_scrollRight->setVisible(scrolling);
    m_strip->setGeometry(stripLeft, 2, stripWidth, rowHeight);
    int x = -m_offset;
    for (CRibbonPanel* panel : m_panels)
    {
        const int panelWidth =
            panel->F_isCollapsed() ? panel->F_getCollapsedWidth() : panel->F_getExpandedWidth();
        panel->setGeometry(x, 0, panelWidth, rowHeight);
        x += panelWidth + c_panelSpacing;
    }
    m_laying = false;
}

void CRibbonCategory::P_scrollBy(int pixels)
{
    m_offset += pixels;
    P_relayout();
}

void CRibbonCategory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    P_relayout();
}

void CRibbonCategory::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollLeft->isVisible())
    {
        QWidget::wheelEvent(event);
        return;
    }
    // A usual wheel notch is 120 units, so it moves the row by 60 pixels, as much as a click on an
    // arrow. A positive delta moves towards the left end.
    P_scrollBy(-event->angleDelta().y() / 2);
    event->accept();
}

bool CRibbonCategory::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        P_relayout();
    return QWidget::event(event);
}

bool CRibbonCategory::eventFilter(QObject* watched, QEvent* event)
{
    // A group's size changed (a button added or relabelled): the row is laid out again.
    if (watched == m_strip && event->type() == QEvent::LayoutRequest)
    {
        updateGeometry();
        P_relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void CRibbonCategory::paintEvent(QPaintEvent* event)
{
    const CRibbonVisualManager* manager = CRibbonVisualManager::F_getDefault();
    if (manager == nullptr)
    {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    manager->P_drawCategory(painter, rect(), palette());
}

CRibbonBar::CRibbonBar(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("ribbonBar"));
    setDocumentMode(true);
    setUsesScrollButtons(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CRibbonCategory* CRibbonBar::F_addCategory(const QString& name)
{
    auto* page = new CRibbonCategory;
    addTab(page, name);
    return page;
}

CRibbonPanel* CRibbonBar::F_addGroup(QWidget* category, const QString& name)
{
    // The cast gives null for a null widget and for a page of another kind, and the caller then
    // gets null.
    auto* page = qobject_cast<CRibbonCategory*>(category);
    return page != nullptr ? page->F_addPanel(name) : nullptr;
}

QToolButton* CRibbonBar::P_addButton(CRibbonPanel* group, QAction* action, CRibbonPanel::E_size size)
{
    // Accepts the null that F_addGroup may return, so the result of one can be passed straight to
    // the other.
    return group != nullptr ? group->F_addButton(action, size) : nullptr;
}
} // namespace Tools_Application
