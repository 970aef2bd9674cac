/*
 * Lets docked panes of a main window collapse into buttons on strips along its edges, and shows
 * one of them at a time in an overlay above the docked panes. P_addPane must register a pane
 * first; after that its title bar's pin leads through F_setAutoHide to P_pinOff, which hides the
 * dock widget and records an entry with its strip button. P_showPane moves the pane's content
 * widget into the overlay and P_hidePane moves it back, while the dock widget itself stays hidden
 * in its place. The entry list tells which panes are auto-hidden, and m_shown which one has its
 * content in the overlay. Clicks, focus changes, closing and resizing reach this state through one
 * event filter and the focus signal.
 */
#include "gui/framework/auto_hide_panes.h"

#include "gui/framework/smart_docking.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionDockWidget>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Tools_Application
{
namespace
{
constexpr int c_buttonSize = 16;
// The size a pane shows at when it was too small to tell.
constexpr int c_defaultShownSize = 250;
// Serves twice: as the lower limit while the user drags the grip, and as the limit below which a
// size given to P_pinOff counts as unusable.
constexpr int c_smallestShownSize = 60;
constexpr int c_gripWidth = 5;

// True where the strip runs top to bottom; a pane's size is then its width, otherwise its height.
bool F_isVertical(Qt::DockWidgetArea area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

// The index into m_bars and into the strip names of F_makeBar, so the three orders must agree. Any
// value other than left, right or top counts as bottom.
int F_barIndex(Qt::DockWidgetArea area)
{
    switch (area)
    {
    case Qt::LeftDockWidgetArea:
        return 0;
    case Qt::RightDockWidgetArea:
        return 1;
    case Qt::TopDockWidgetArea:
        return 2;
    default:
        return 3;
    }
}

Qt::ToolBarArea F_toolBarArea(Qt::DockWidgetArea area)
{
    switch (area)
    {
    case Qt::LeftDockWidgetArea:
        return Qt::LeftToolBarArea;
    case Qt::RightDockWidgetArea:
        return Qt::RightToolBarArea;
    case Qt::TopDockWidgetArea:
        return Qt::TopToolBarArea;
    default:
        return Qt::BottomToolBarArea;
    }
}

// A drawing pin: upright while the pane is pinned in its place, on its side while it hides.
QIcon F_pinIcon(const QColor& colour, bool upright)
{
    QPixmap pixmap(c_buttonSize, c_buttonSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!upright)
    {
        // Turns the drawing about the pixmap's centre. The last transformation applies first: the
        // needle's tip at (8, 14) moves to (0, 6), turns to (-6, 0) and lands at (2, 8), so the
        // needle points left.
        painter.translate(c_buttonSize / 2.0, c_buttonSize / 2.0);
        painter.rotate(90);
        painter.translate(-c_buttonSize / 2.0, -c_buttonSize / 2.0);
    }
    painter.setPen(QPen(colour, 1.2));
    painter.setBrush(Qt::NoBrush);
    // The head, its collar and the needle.
    painter.drawRect(QRectF(5.5, 2.5, 5, 6));
    painter.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
    painter.drawLine(QPointF(8, 8.5), QPointF(8, 14));
    return QIcon(pixmap);
}

QToolButton* F_makeTitleButton(QWidget* parent, const QIcon& icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // The button takes no focus, so a click on it leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(icon);
    button->setIconSize(QSize(c_buttonSize - 4, c_buttonSize - 4));
    button->setFixedSize(c_buttonSize + 2, c_buttonSize + 2);
    button->setToolTip(tip);
    return button;
}
} // namespace

CDockingPane::CDockingPane(const QString& title, QWidget* parent) : QDockWidget(title, parent) {}

// The content is remembered apart from QDockWidget's own widget, because the overlay takes it away
// while the pane is shown there and P_hidePane must be able to give it back.
void CDockingPane::P_setContent(QWidget* content)
{
    m_content = content;
    setWidget(content);
}

bool CDockingPane::F_isShownOverWindow() const
{
    return m_autoHide && m_autoHide->F_getShownPane() == this;
}

// The dock widget of an auto-hidden pane is hidden even while the pane is in use, so isHidden()
// would report it as closed. For such a pane the closed flag of its entry decides instead.
bool CDockingPane::F_isOpen() const
{
    if (m_autoHide && m_autoHide->F_isAutoHidden(this))
        return !m_autoHide->F_isClosed(this);
    return !isHidden();
}

// Turns show() and hide() on an auto-hidden pane into opening and closing the overlay, so callers
// need not know the pane's state. It looks the entry up at each call, which makes the order matter
// elsewhere: P_pinOff hides the pane before adding its entry, and F_setAutoHide removes the entry
// before showing the pane.
void CDockingPane::setVisible(bool visible)
{
    if (m_autoHide && m_autoHide->F_isAutoHidden(this))
    {
        // It keeps its hidden place in the dock area either way.
        if (visible)
            m_autoHide->P_showPane(this);
        else if (m_autoHide->F_getShownPane() == this)
            m_autoHide->P_hidePane();
        // Falling through to QDockWidget would bring the pane back into its dock area while its
        // entry and button still exist.
        return;
    }
    QDockWidget::setVisible(visible);
}

CPaneTitleBar::CPaneTitleBar(QDockWidget& pane, CAutoHidePanes& manager) : QWidget(&pane), m_pane(pane)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 2, 1);
    layout->setSpacing(1);
    // The stretch pushes the buttons to the right; the title has no widget of its own and is drawn
    // by paintEvent in the room left over.
    layout->addStretch(1);
    const QColor ink = palette().color(QPalette::WindowText);
    m_pin = F_makeTitleButton(this, F_pinIcon(ink, true), QStringLiteral("Auto hide"));
    m_pin->setObjectName(QStringLiteral("autoHideButton"));
    m_float = F_makeTitleButton(this, style()->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, &pane),
                                QStringLiteral("Float"));
    m_float->setObjectName(QStringLiteral("floatButton"));
    m_close = F_makeTitleButton(this, style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, &pane),
                                QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(m_pin);
    layout->addWidget(m_float);
    layout->addWidget(m_close);
    // A pane that is no CDockingPane casts to null, which F_setAutoHide refuses.
    connect(m_pin, &QToolButton::clicked, &manager,
            [&manager, &pane] { manager.F_setAutoHide(qobject_cast<CDockingPane*>(&pane), true); });
    connect(m_float, &QToolButton::clicked, &pane, [&pane] { pane.setFloating(!pane.isFloating()); });
    // Goes through close() rather than hide(), so a close event is sent and those who watch the
    // pane hear of it.
    connect(m_close, &QToolButton::clicked, &pane, &QWidget::close);
    connect(&pane, &QDockWidget::topLevelChanged, this, &CPaneTitleBar::P_update);
    connect(&pane, &QDockWidget::featuresChanged, this, &CPaneTitleBar::P_update);
    // The title is painted, not held by a label, so a new one needs a repaint.
    connect(&pane, &QWidget::windowTitleChanged, this, qOverload<>(&QWidget::update));
    P_update();
}

void CPaneTitleBar::P_update()
{
    // Only a docked pane hides at an edge.
    m_pin->setVisible(!m_pane.isFloating() && m_pane.features().testFlag(QDockWidget::DockWidgetMovable));
    m_float->setVisible(m_pane.features().testFlag(QDockWidget::DockWidgetFloatable));
    m_close->setVisible(m_pane.features().testFlag(QDockWidget::DockWidgetClosable));
}

// Room for the whole title, three buttons and margins: with 16-pixel buttons that is the text
// width plus 3 * 19 + 12 = 69 pixels. The height follows the font but is at least 20.
QSize CPaneTitleBar::sizeHint() const
{
    const int height = std::max(fontMetrics().height() + 4, c_buttonSize + 4);
    return {fontMetrics().horizontalAdvance(m_pane.windowTitle()) + 3 * (c_buttonSize + 3) + 12, height};
}

// Leaves the title's width out, so a long title does not stop the pane from being made narrow;
// paintEvent shortens the text instead.
QSize CPaneTitleBar::minimumSizeHint() const
{
    return {3 * (c_buttonSize + 3) + 12, sizeHint().height()};
}

void CPaneTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionDockWidget option;
    option.initFrom(&m_pane);
    // initFrom copied the pane's rectangle, but only this bar is to be painted. The option's title
    // stays empty, so the style draws the background and the text follows below.
    option.rect = rect();
    option.movable = true;
    style()->drawControl(QStyle::CE_DockWidgetTitle, &option, &painter, &m_pane);
    // The title up to the first shown button.
    int right = width();
    for (const QToolButton* button : {m_pin, m_float, m_close})
        if (!button->isHidden())
            right = std::min(right, button->geometry().left());
    // Ends two pixels before the first button: with a width of 200 and that button at 142 the
    // right edge moves by 142 - 200 - 2 = -60, and the text runs from 4 to 140.
    const QRect text = rect().adjusted(4, 0, right - width() - 2, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_pane.windowTitle(), Qt::ElideRight, text.width()));
}

CAutoHideButton::CAutoHideButton(QDockWidget& pane, Qt::Orientation orientation, QWidget* parent)
    : QToolButton(parent), m_pane(pane), m_orientation(orientation)
{
    setText(pane.windowTitle());
    setToolTip(pane.windowTitle());
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(pane.objectName() + QStringLiteral("AutoHideButton"));
    // The hint depends on the text, so the strip is asked to lay itself out again after a new
    // title.
    connect(&pane, &QWidget::windowTitleChanged, this,
            [this](const QString& title)
            {
                setText(title);
                setToolTip(title);
                updateGeometry();
            });
}

// The base class measures the text lying flat; on a vertical strip the sides are swapped, so 80 by
// 22 becomes 22 by 80.
QSize CAutoHideButton::sizeHint() const
{
    const QSize size = QToolButton::sizeHint();
    return m_orientation == Qt::Vertical ? size.transposed() : size;
}

void CAutoHideButton::paintEvent(QPaintEvent* event)
{
    if (m_orientation != Qt::Vertical)
    {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Drawn on its side: the text runs downwards.
    painter.rotate(90);
    // The quarter turn alone would put the drawing left of the widget; this shift brings it back.
    // In a button 22 wide and 80 high the drawing's origin lands at the top right corner (22, 0),
    // and its far corner (80, 22) at the bottom left (0, 80).
    painter.translate(0, -width());
    // Width and height change places because the style draws in the turned coordinates.
    option.rect = QRect(0, 0, height(), width());
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

// Builds the overlay once, hidden and empty; P_showPane later fills it with the content of
// whichever pane is opened. The overlay is a plain child of the window and not part of its dock
// layout, so showing it moves no pane. The grip is a child of the overlay, which must therefore be
// initialised before it.
CAutoHidePanes::CAutoHidePanes(QMainWindow& window)
    : m_window(window), m_smartDocking(std::make_unique<CSmartDocking>(window)),
      m_overlay(new QFrame(&window)), m_overlayTitle(new QLabel), m_resizeGrip(new QWidget(m_overlay))
{
    m_overlay->setObjectName(QStringLiteral("autoHideOverlay"));
    m_overlay->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_overlay->setLineWidth(1);
    // The overlay covers other panes, so it has to paint its own background.
    m_overlay->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_overlay);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* title = new QWidget;
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 1, 2, 1);
    titleLayout->setSpacing(1);
    titleLayout->addWidget(m_overlayTitle, 1);
    QToolButton* pin = F_makeTitleButton(
        title, F_pinIcon(m_overlay->palette().color(QPalette::WindowText), false), QStringLiteral("Dock"));
    pin->setObjectName(QStringLiteral("dockButton"));
    QToolButton* close = F_makeTitleButton(
        title, m_overlay->style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, m_overlay),
        QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    titleLayout->addWidget(pin);
    titleLayout->addWidget(close);
    layout->addWidget(title);
    m_overlayBody = new QVBoxLayout;
    m_overlayBody->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_overlayBody, 1);
    m_overlay->hide();
    m_resizeGrip->setObjectName(QStringLiteral("autoHideGrip"));
    m_resizeGrip->installEventFilter(this);
    connect(pin, &QToolButton::clicked, this,
            [this]
            {
                // m_shown is passed by value, so the callee keeps its pane even though P_hidePane
                // clears the member on the way.
                if (m_shown != nullptr)
                    F_setAutoHide(m_shown, false);
            });
    connect(close, &QToolButton::clicked, this,
            [this]
            {
                if (m_shown != nullptr)
                    P_closePane(m_shown);
            });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { P_onFocusChanged(now); });
    // Watches the window's resizing, so that an open overlay can be fitted again.
    m_window.installEventFilter(this);
}

CAutoHidePanes::~CAutoHidePanes()
{
    // The shown pane's content goes home before the window's children go.
    P_hidePane();
    qApp->removeEventFilter(this);
}

// Registers a pane once; null or a second call for the same pane does nothing. The title bar with
// the pin is installed here, and F_setAutoHide refuses panes whose m_autoHide is not this manager.
void CAutoHidePanes::P_addPane(CDockingPane* pane)
{
    if (pane == nullptr || pane->m_autoHide == this)
        return;
    pane->m_autoHide = this;
    pane->setTitleBarWidget(new CPaneTitleBar(*pane, *this));
    m_smartDocking->P_addPane(pane);
    // This filter sees the pane's close events, by which an auto-hidden pane's button leaves the
    // strip.
    pane->installEventFilter(this);
    m_panes.emplace_back(pane);
}

// The result points into m_entries and is valid only until an entry is added or erased, so callers
// look it up afresh instead of keeping it.
CAutoHidePanes::SEntry* CAutoHidePanes::F_find(const QDockWidget* pane)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [pane](const SEntry& entry) { return entry.pane == pane; });
    return found != m_entries.end() ? &*found : nullptr;
}

const CAutoHidePanes::SEntry* CAutoHidePanes::F_find(const QDockWidget* pane) const
{
    return const_cast<CAutoHidePanes*>(this)->F_find(pane);
}

bool CAutoHidePanes::F_isAutoHidden(const QDockWidget* pane) const
{
    return F_find(pane) != nullptr;
}

// Closed means auto-hidden and without a visible button. A pane that is not auto-hidden gives
// false, even when its dock widget is hidden.
bool CAutoHidePanes::F_isClosed(const QDockWidget* pane) const
{
    const SEntry* entry = F_find(pane);
    return entry != nullptr && entry->closed;
}

CAutoHideButton* CAutoHidePanes::F_getButton(const QDockWidget* pane) const
{
    const SEntry* entry = F_find(pane);
    return entry != nullptr ? entry->button : nullptr;
}

// Null until the first pane is pinned off at that edge, as F_makeBar creates strips on demand.
QToolBar* CAutoHidePanes::F_getBar(Qt::DockWidgetArea area) const
{
    return m_bars[F_barIndex(area)];
}

// Returns true only when the pane changed its state. Turning auto-hide on needs a pane that is
// docked and not hidden; turning it off needs an existing entry.
bool CAutoHidePanes::F_setAutoHide(CDockingPane* pane, bool autoHide)
{
    if (pane == nullptr || pane->m_autoHide != this)
        return false;
    if (autoHide)
    {
        const Qt::DockWidgetArea area = m_window.dockWidgetArea(pane);
        if (F_find(pane) != nullptr || pane->isFloating() || pane->isHidden() || area == Qt::NoDockWidgetArea)
            return false;
        // The size is taken now, while the pane is still laid out: its width at the left and right
        // edges, its height at the top and bottom.
        P_pinOff(pane, area, F_isVertical(area) ? pane->width() : pane->height(), false);
        return true;
    }
    SEntry* entry = F_find(pane);
    if (entry == nullptr)
        return false;
    // Copied because P_remove erases the entry. The removal has to come before show(), or
    // setVisible would still find the entry and open the overlay instead of docking the pane.
    const bool closed = entry->closed;
    P_remove(pane);
    // Back in the place it kept in its dock area.
    if (!closed)
        pane->show();
    return true;
}

// Hides the dock widget and gives the pane a button and an entry. Hiding comes before the entry is
// added, because setVisible would otherwise divert the call to the overlay and leave the pane
// docked. A size under 60 is replaced: 59 or 0 becomes 250, while 60 is kept.
void CAutoHidePanes::P_pinOff(CDockingPane* pane, Qt::DockWidgetArea area, int size, bool closed)
{
    if (m_shown != nullptr)
        P_hidePane();
    // Hidden, a pane keeps its place among the panes of its area.
    pane->hide();
    QToolBar* bar = F_makeBar(area);
    auto* button = new CAutoHideButton(*pane, F_isVertical(area) ? Qt::Vertical : Qt::Horizontal, bar);
    QAction* action = bar->addWidget(button);
    // A widget on a tool bar is shown and hidden through its action, not directly. A closed pane
    // keeps its button, merely out of sight.
    action->setVisible(!closed);
    // The button works as a switch: it closes its own pane when that one is shown, and otherwise
    // opens it in place of any other.
    connect(button, &QToolButton::clicked, this,
            [this, pane]
            {
                if (m_shown == pane)
                    P_hidePane();
                else
                    P_showPane(pane);
            });
    m_entries.push_back(
        {pane, area, button, action, size >= c_smallestShownSize ? size : c_defaultShownSize, closed});
    P_updateBars();
}

// Ends a pane's auto-hiding but leaves its dock widget hidden; F_setAutoHide shows it afterwards
// if it was not closed. The overlay is emptied first, while the entry still exists, so P_hidePane
// can uncheck the button.
void CAutoHidePanes::P_remove(CDockingPane* pane)
{
    if (m_shown == pane)
        P_hidePane();
    SEntry* entry = F_find(pane);
    if (entry == nullptr)
        return;
    QToolBar* bar = m_bars[F_barIndex(entry->area)];
    bar->removeAction(entry->action);
    // The action owns the button as its widget, so both go together, and with them the click
    // connection that holds the pane.
    delete entry->action;
    // The distance from the start of the array is the index, 2 for the third entry. After the
    // erase the entry pointer must not be used.
    m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
    P_updateBars();
}

// Drops the entries from the back until none is left; the panes themselves stay hidden.
void CAutoHidePanes::P_reset()
{
    while (!m_entries.empty())
        P_remove(m_entries.back().pane);
}

QToolBar* CAutoHidePanes::F_makeBar(Qt::DockWidgetArea area)
{
    // A reference to the array slot, so the assignment below stores the new strip there and later
    // calls return it.
    QToolBar*& bar = m_bars[F_barIndex(area)];
    if (bar != nullptr)
        return bar;
    static const char* const c_names[] = {"autoHideBarLeft", "autoHideBarRight", "autoHideBarTop",
                                          "autoHideBarBottom"};
    bar = new QToolBar(&m_window);
    // QMainWindow recognises tool bars by object name when it saves and restores its layout, so
    // the names must stay unique and stable.
    bar->setObjectName(QString::fromLatin1(c_names[F_barIndex(area)]));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Keeps the strip out of the window's menu of tool bars; P_updateBars alone decides whether it
    // shows.
    bar->toggleViewAction()->setVisible(false);
    const Qt::ToolBarArea toolBarArea = F_toolBarArea(area);
    // On a line of its own, next to the panes rather than among the window's own tool bars.
    for (const QToolBar* other : m_window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    {
        if (other != bar && m_window.toolBarArea(other) == toolBarArea)
        {
            m_window.addToolBarBreak(toolBarArea);
            break;
        }
    }
    m_window.addToolBar(toolBarArea, bar);
    bar->hide();
    return bar;
}

// Shows a strip only while it has at least one pane that is not closed. It has to run after each
// change to the entries or their closed flags, otherwise an empty strip stays or a needed one is
// missing.
void CAutoHidePanes::P_updateBars()
{
    for (int i = 0; i < 4; ++i)
    {
        if (m_bars[i] == nullptr)
            continue;
        const bool used =
            std::any_of(m_entries.begin(), m_entries.end(),
                        [i](const SEntry& entry) { return F_barIndex(entry.area) == i && !entry.closed; });
        m_bars[i]->setVisible(used);
    }
}

// Opens an auto-hidden pane in the overlay, sending back the one shown before; a pane without an
// entry is ignored.
void CAutoHidePanes::P_showPane(CDockingPane* pane)
{
    SEntry* entry = F_find(pane);
    if (entry == nullptr)
        return;
    if (m_shown == pane)
    {
        m_overlay->raise();
        return;
    }
    if (m_shown != nullptr)
        P_hidePane();
    // Opening also revives a closed pane, so its button and strip return before the content is
    // looked at. Without content it ends there and no overlay appears.
    entry->closed = false;
    entry->action->setVisible(true);
    P_updateBars();
    QWidget* content = pane->F_getContent();
    if (content == nullptr)
        return;
    m_overlayTitle->setText(pane->windowTitle());
    // Adding the widget to this layout reparents it from the dock widget to the overlay;
    // P_hidePane has to undo that.
    m_overlayBody->addWidget(content);
    content->show();
    // Must be set before P_placeOverlay, which finds the entry, and so the edge and size, through
    // it.
    m_shown = pane;
    entry->button->setChecked(true);
    P_placeOverlay();
    m_overlay->show();
    m_overlay->raise();
    // Clicks elsewhere in the window send the pane back.
    qApp->installEventFilter(this);
    // The pane's focus proxy is used only if it lies inside the overlay; otherwise the content
    // takes the focus. Focus anywhere else in the window would make P_onFocusChanged close the
    // overlay at once.
    QWidget* target = pane->focusProxy();
    if (target == nullptr || !m_overlay->isAncestorOf(target))
        target = content;
    target->setFocus(Qt::OtherFocusReason);
}

// Gives the content back to its dock widget and closes the overlay; does nothing when no pane is
// shown.
void CAutoHidePanes::P_hidePane()
{
    if (m_shown == nullptr)
        return;
    CDockingPane* pane = m_shown;
    // Cleared before anything else: hiding the overlay moves the focus, and P_onFocusChanged would
    // otherwise call this method again halfway through.
    m_shown = nullptr;
    qApp->removeEventFilter(this);
    m_overlay->hide();
    if (QWidget* content = pane->F_getContent())
    {
        // Nothing appears on screen, as the dock widget is hidden; show() only makes sure the
        // content is visible once the pane is docked again.
        pane->setWidget(content);
        content->show();
    }
    if (SEntry* entry = F_find(pane))
        entry->button->setChecked(false);
}

// The content goes home first, so the pane is whole when its close event arrives. Qt sends that
// event to hidden widgets too, which matters here because the dock widget is hidden already.
void CAutoHidePanes::P_closePane(CDockingPane* pane)
{
    if (m_shown == pane)
        P_hidePane();
    // The close event tells the pane's watchers; the filter below lets the button go.
    pane->close();
}

// Closes the overlay when the focus goes to another widget of the same window. It stays open when
// the application loses the focus (null) or when a separate window such as a dialog takes it.
void CAutoHidePanes::P_onFocusChanged(QWidget* now)
{
    if (m_shown != nullptr && now != nullptr && now->window() == &m_window && now != m_overlay &&
        !m_overlay->isAncestorOf(now))
        P_hidePane();
}

// Fits the overlay to its edge and the grip to the overlay's inner side. Without an entry or any
// room the geometry is left as it was.
void CAutoHidePanes::P_placeOverlay()
{
    const SEntry* entry = F_find(m_shown);
    if (entry == nullptr)
        return;
    // The room of the central widget and the docked panes, between the strips.
    QRect room = m_window.centralWidget() != nullptr ? m_window.centralWidget()->geometry() : QRect();
    // The panes behind a tab that is not shown lie outside the window.
    for (const QDockWidget* dock : m_window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (!dock->isFloating() && dock->isVisible() && m_window.rect().contains(dock->geometry()))
            room = room.united(dock->geometry());
    if (room.isEmpty())
        return;
    const bool vertical = F_isVertical(entry->area);
    // Leaves 40 pixels of the room uncovered where possible: a width of 800 allows 760. For a room
    // of 80 the limit would be 40, so it is raised to 60, which also keeps the lower bound of the
    // clamp from exceeding the upper one.
    const int most = std::max(c_smallestShownSize, (vertical ? room.width() : room.height()) - 40);
    // The entry's size is not changed, so a pane squeezed by a small window gets its size back
    // when the window grows.
    const int size = std::clamp(entry->size, c_smallestShownSize, most);
    QRect shown;
    QRect grip;
    switch (entry->area)
    {
    case Qt::LeftDockWidgetArea:
        shown = QRect(room.left(), room.top(), size, room.height());
        // The grip's coordinates are relative to the overlay, so the left edge's grip starts at
        // size - 5.
        grip = QRect(size - c_gripWidth, 0, c_gripWidth, room.height());
        break;
    case Qt::RightDockWidgetArea:
        // QRect::right() is the last pixel inside, hence the + 1: a room from 0 to 799 and a size
        // of 250 give a start of 550. The bottom edge works the same way.
        shown = QRect(room.right() - size + 1, room.top(), size, room.height());
        grip = QRect(0, 0, c_gripWidth, room.height());
        break;
    case Qt::TopDockWidgetArea:
        shown = QRect(room.left(), room.top(), room.width(), size);
        grip = QRect(0, size - c_gripWidth, room.width(), c_gripWidth);
        break;
    default:
        shown = QRect(room.left(), room.bottom() - size + 1, room.width(), size);
        grip = QRect(0, 0, room.width(), c_gripWidth);
        break;
    }
    m_overlay->setGeometry(shown);
    m_resizeGrip->setGeometry(grip);
    m_resizeGrip->setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    // The grip lies over the content rather than in the layout, so it has to be on top to receive
    // the mouse.
    m_resizeGrip->raise();
}

// Serves the window, the grip, the registered panes and, while a pane is shown, the whole
// application. It returns true only for mouse events of the grip; everything else goes on to its
// receiver.
bool CAutoHidePanes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Resize)
    {
        if (m_shown != nullptr)
            P_placeOverlay();
        return false;
    }
    if (watched == m_resizeGrip)
    {
        SEntry* entry = F_find(m_shown);
        if (entry == nullptr)
            return false;
        // The release is consumed like the press and the moves; other events, such as painting,
        // pass through.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
            return event->type() == QEvent::MouseButtonRelease;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        {
            // Global coordinates are needed because the grip moves with the overlay while it is
            // dragged, which would shift positions relative to it.
            m_gripStart = mouse->globalPosition().toPoint();
            m_gripSize = entry->size;
            return true;
        }
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
        {
            const QPoint moved = mouse->globalPosition().toPoint() - m_gripStart;
            const int delta = F_isVertical(entry->area) ? moved.x() : moved.y();
            const bool grows = entry->area == Qt::LeftDockWidgetArea || entry->area == Qt::TopDockWidgetArea;
            // Counts from the size at the press, so small moves do not add up errors. Dragging 30
            // pixels to the right turns 250 into 280 for a pane on the left edge and into 220 for
            // one on the right. The upper limit is applied in P_placeOverlay.
            entry->size = std::max(c_smallestShownSize, m_gripSize + (grows ? delta : -delta));
            P_placeOverlay();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Close)
    {
        // A close event of anything but an auto-hidden pane finds no entry and is left alone.
        if (SEntry* entry = F_find(qobject_cast<QDockWidget*>(watched)))
        {
            if (m_shown == entry->pane)
                P_hidePane();
            // The entry stays, so the pane remains auto-hidden and P_showPane can bring it back
            // with its size.
            entry->closed = true;
            entry->action->setVisible(false);
            P_updateBars();
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && m_shown != nullptr)
    {
        // The application filter also sees presses sent to objects that are not widgets; they cast
        // to null. Strip buttons are left out because their click decides: hiding the pane on the
        // press would make the click that follows open it again.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == &m_window && widget != m_overlay &&
            !m_overlay->isAncestorOf(widget) && qobject_cast<CAutoHideButton*>(widget) == nullptr)
            P_hidePane();
    }
    return false;
}

// Writes one line per auto-hidden pane, in order: object name, area, closed flag and size, as in
// "tree|1|0|250" for an open pane on the left. Object names must be unique and free of "|", since
// P_restoreState splits at it and searches by name.
QStringList CAutoHidePanes::F_saveState() const
{
    QStringList state;
    for (const SEntry& entry : m_entries)
        state << QStringLiteral("%1|%2|%3|%4")
                     .arg(entry.pane->objectName())
                     .arg(static_cast<int>(entry.area))
                     .arg(entry.closed ? 1 : 0)
                     .arg(entry.size);
    return state;
}

// Needs the panes registered and the dock layout in place, because the area comes from the window
// and not from the saved line. Existing entries are kept, and a pane that already has one is
// skipped.
void CAutoHidePanes::P_restoreState(const QStringList& state)
{
    for (const QString& line : state)
    {
        const QStringList fields = line.split(QLatin1Char('|'));
        // A line without exactly four fields is skipped, and the rest are still read.
        if (fields.size() != 4)
            continue;
        CDockingPane* pane = nullptr;
        for (const QPointer<CDockingPane>& candidate : m_panes)
            if (candidate && candidate->objectName() == fields[0])
                pane = candidate;
        // The pane's place is the one the dock layout gave it; a pane that floats there stays so.
        const Qt::DockWidgetArea area =
            pane != nullptr ? m_window.dockWidgetArea(pane) : Qt::NoDockWidgetArea;
        if (pane == nullptr || F_find(pane) != nullptr || pane->isFloating() || area == Qt::NoDockWidgetArea)
            continue;
        // A size that is not a number reads as 0, which P_pinOff replaces with the default.
        P_pinOff(pane, area, fields[3].toInt(), fields[2] == QLatin1String("1"));
    }
    // Runs even if no line was taken, so the strips match the entries in that case too.
    P_updateBars();
}
} // namespace Tools_Application
