/*
 * Runs the main window that surrounds a project's documents: the look of the ribbon, its colour
 * buttons, the time-synchronisation pane, dropped files and the status bar. A command goes down a
 * chain from the frame itself to the active child frame and then to that frame's document, and the
 * query for its state takes the same path. One appearance number ties the window tint, the
 * ribbon's visual manager and the saved setting together. The time-synchronisation pane has to be
 * registered before the functions that show, query or close it have any effect. Dropped files are
 * added to an open project document when all of them are QDF files, and otherwise passed on to be
 * opened.
 */
#include "gui/framework/base_project_main_frame.h"
#include "platform/file_stream.h"

#include "gui/framework/base_config_file.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/png_resource.h"

#include "gui/framework/base_application.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/drag_payload.h"

#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMimeData>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWidgetAction>

namespace Application_Base
{
namespace
{
// A light tint of the window background per style; the ribbon and panes follow the palette.
constexpr QRgb c_appearanceTints[] = {0xF0F0F0, 0xDCE6F4, 0x4A4A4A, 0xE6E8EC, 0xE4F1F6};
// The distance from this id is the appearance number, which indexes c_appearanceTints here and
// c_styles in P_setAppearance: 6002 gives 2, the tint 0x4A4A4A and the black style. The id range,
// both tables and the limit of 4 in P_setAppearance must change together.
constexpr int c_commandAppearanceFirst = 6000;
constexpr int c_commandAppearanceLast = 6004;

// Written as 0xRRGGBB. The order matters: each row of c_themeShades lists its shades in this same
// order, so that with ten columns a shade stands under the colour it comes from.
constexpr std::array<SNamedColour, 10> c_themeColors = {{
    {0xFFFFFF, "White"},
    {0x000000, "Black"},
    {0xEEECE1, "Tan"},
    {0x1F497D, "Dark Blue"},
    {0x4F81BD, "Blue"},
    {0xC0504D, "Red"},
    {0x9BBB59, "Olive Green"},
    {0x8064A2, "Purple"},
    {0x4BACC6, "Aqua"},
    {0xF59646, "Orange"},
}};

// Row by row; the blue shades' names keep the string table's two blanks after the comma.
constexpr std::array<SNamedColour, 50> c_themeShades = {{
    {0xF2F2F2, "White, Darker 5%"},         {0x7F7F7F, "Black, Lighter 50%"},
    {0xD6D4CA, "Tan, Darker 10%"},          {0xD2DAE5, "Dark Blue, Lighter 80%"},
    {0xD9E4F0, "Blue,  Lighter 80%"},       {0xF4DBDA, "Red, Lighter 80%"},
    {0xEAF1DD, "Olive Green, Lighter 80%"}, {0xE5DFEB, "Purple, Lighter 80%"},
    {0xD8EDF2, "Aqua, Lighter 80%"},        {0xFFEADA, "Orange, Lighter 80%"},
    {0xD7D7D7, "White, Darker 15%"},        {0x595959, "Black, Lighter 35%"},
    {0xB1B0A7, "Tan, Darker 25%"},          {0xA1B4C9, "Dark Blue, Lighter 60%"},
    {0xB3CAE2, "Blue,  Lighter 60%"},       {0xE9B8B6, "Red, Lighter 60%"},
    {0xD5E2BC, "Olive Green, Lighter 60%"}, {0xCBBFD7, "Purple, Lighter 60%"},
    {0xB0DCE7, "Aqua, Lighter 60%"},        {0xFFD4B5, "Orange, Lighter 60%"},
    {0xBEBEBE, "White, Darker 25%"},        {0x414141, "Black, Lighter 25%"},
    {0x767570, "Tan, Darker 35%"},          {0x738FAF, "Dark Blue, Lighter 40%"},
    {0x8FB1D5, "Blue,  Lighter 40%"},       {0xDE9593, "Red, Lighter 40%"},
    {0xC0D59B, "Olive Green, Lighter 40%"}, {0xB1A0C5, "Purple, Lighter 40%"},
    {0x89CBDA, "Aqua, Lighter 40%"},        {0xFFBF91, "Orange, Lighter 40%"},
    {0xA3A3A3, "White, Darker 35%"},        {0x2A2A2A, "Black, Lighter 15%"},
    {0x3D3D3B, "Tan, Darker 50%"},          {0x14395C, "Dark Blue, Darker 25%"},
    {0x36608B, "Blue,  Darker 25%"},        {0x953F3C, "Red, Darker 25%"},
    {0x728B47, "Olive Green, Darker 25%"},  {0x614C77, "Purple, Darker 25%"},
    {0x298092, "Aqua, Darker 25%"},         {0xBE703B, "Orange, Darker 25%"},
    {0x7E7E7E, "White, Darker 50%"},        {0x141414, "Black, Lighter 5%"},
    {0x1D1D1C, "Tan, Darker 90%"},          {0x112840, "Dark Blue, Darker 50%"},
    {0x26425E, "Blue,  Darker 50%"},        {0x642C2B, "Red, Darker 50%"},
    {0x4D5D31, "Olive Green, Darker 50%"},  {0x433551, "Purple, Darker 50%"},
    {0x1F5663, "Aqua, Darker 50%"},         {0x7E4D2A, "Orange, Darker 50%"},
}};

constexpr std::array<SNamedColour, 10> c_standardColors = {{
    {0xC80F12, "Dark Red"},
    {0xFF1418, "Red"},
    {0xFFBF28, "Orange"},
    {0xFFFF31, "Yellow"},
    {0x8ACF57, "Light Green"},
    {0x00AF54, "Green"},
    {0x00AEEE, "Light Blue"},
    {0x006FBD, "Blue"},
    {0x00245F, "Black"},
    {0x72329D, "Purple"},
}};

// In pixels, and used both for the swatch pixmap and for the icon size of the boxes in the menu,
// so the two stay equal.
constexpr int c_colorBoxSize = 17;

// fromRgb ignores the alpha bits, so a plain 0xRRGGBB number gives an opaque swatch. A QPixmap
// needs a running QGuiApplication, so this cannot be used to initialise static data.
QIcon F_colorIcon(uint32_t rgb)
{
    QPixmap pixmap(c_colorBoxSize, c_colorBoxSize);
    pixmap.fill(QColor::fromRgb(rgb));
    return QIcon(pixmap);
}

// Every file opens and starts with "QDF".
bool F_areQdfFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        Platform::CInputFileStream file(path, std::ios::binary);
        char magic[3] = {};
        // The read is tested first: a file shorter than three bytes fails there, before the
        // letters are compared.
        if (!file.read(magic, sizeof(magic)) || magic[0] != 'Q' || magic[1] != 'D' || magic[2] != 'F')
            return false;
    }
    // The loop finds nothing wrong in an empty list, so the empty list is refused here.
    return !paths.empty();
}
} // namespace

// The button has two parts: the arrow opens the palette, while a click on the rest leaves the menu
// closed. No icon exists yet when black is set, so the early return in P_setColor cannot skip the
// first swatch.
CRibbonColorButton::CRibbonColorButton(int command, QWidget* parent) : QToolButton(parent), m_command(command)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setMenu(new QMenu(this));
    P_setColor(0);
}

// Keeps the low 24 bits only, so 0xFF4F81BD is stored as 0x4F81BD. It does not emit colorChosen: a
// colour set by the program is not reported as a choice of the user.
void CRibbonColorButton::P_setColor(uint32_t rgb)
{
    // The idle update sets the selection's colour again and again.
    if ((rgb & 0xFFFFFFu) == m_rgb && !icon().isNull())
        return;
    m_rgb = rgb & 0xFFFFFFu;
    setIcon(F_colorIcon(m_rgb));
    update();
}

// Groups appear in the order they are added. The whole menu is built again after each one, so it
// is complete without a closing call.
void CRibbonColorButton::P_addColorGroup(const std::string& title, std::vector<SNamedColour> colours)
{
    m_groups.emplace_back(title, std::move(colours));
    P_rebuildMenu();
}

// Lays all groups out in one grid held by a single menu entry. The variable row runs on across the
// groups, which keeps them below one another with their columns aligned.
void CRibbonColorButton::P_rebuildMenu()
{
    QMenu* popup = menu();
    // Deletes the previous QWidgetAction, which the menu owns, and with it the panel and boxes of
    // the last build.
    popup->clear();
    auto* panel = new QWidget(popup);
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(2);
    int row = 0;
    for (const auto& [title, colours] : m_groups)
    {
        if (!title.empty())
            grid->addWidget(new QLabel(QString::fromStdString(title), panel), row++, 0, 1, m_columns);
        int column = 0;
        for (const SNamedColour& colour : colours)
        {
            auto* box = new QToolButton(panel);
            box->setIcon(F_colorIcon(colour.rgb));
            box->setIconSize(QSize(c_colorBoxSize, c_colorBoxSize));
            box->setToolTip(QString::fromLatin1(colour.name));
            box->setAutoRaise(true);
            // The click handler outlives this loop, so it captures the number by value and not the
            // loop's reference.
            const uint32_t rgb = colour.rgb;
            connect(box, &QToolButton::clicked, this,
                    [this, rgb, popup]
                    {
                        // The button takes the colour before the signal goes out, so a receiver
                        // that asks the button already gets the new one. The signal carries
                        // 0xRRGGBB, unlike F_getButtonColor.
                        P_setColor(rgb);
                        popup->close();
                        emit colorChosen(rgb);
                    });
            grid->addWidget(box, row, column);
            if (++column == m_columns)
            {
                column = 0;
                ++row;
            }
        }
        // Closes a row that was only partly filled. With ten columns, 50 shades end exactly on a
        // full row, column is back at 0 and no blank row is added; 12 colours would leave column
        // at 2 and need this step.
        if (column != 0)
            ++row;
    }
    auto* action = new QWidgetAction(popup);
    // The action takes ownership of the panel, which is what lets the next clear() remove both.
    action->setDefaultWidget(panel);
    popup->addAction(action);
}

// Centres the picture vertically and leaves half its height free on the right. For a category at
// (0, 0) of 800 x 90 and a picture of 120 x 40, left is 800 - 20 - 120 = 660 and top is 25. The
// edges are computed from width and height because QRect::right() and bottom() are one pixel less.
QRect F_getCategoryPictureRect(const QRect& category, const QSize& picture)
{
    const int right = category.x() + category.width();
    const int bottom = category.y() + category.height();
    const int left = right - picture.height() / 2 - picture.width();
    const int top = category.y() + (bottom - category.y() - picture.height()) / 2;
    return QRect(left, top, picture.width(), picture.height());
}

namespace
{
// Loaded at the first call and kept for the rest of the process. If that load gives a null image
// it stays null, so users of the picture test for it.
const QImage& F_categoryPicture()
{
    // Kept as an image: a pixmap must not outlive the application, which tests make more than once.
    static const QImage picture = Tools::F_loadPngResource(6012).toImage();
    return picture;
}
} // namespace

void P_drawCategoryPicture(QPainter& painter, const QRect& category)
{
    const QImage& picture = F_categoryPicture();
    if (picture.isNull())
        return;
    painter.drawImage(F_getCategoryPictureRect(category, picture.size()), picture);
}

// The space at the right end of a category that the picture takes: its width, the free half height
// beside it and 4 pixels on its left. A picture of 120 x 40 gives 144; without a picture nothing
// is reserved.
int F_getCategoryPictureWidth()
{
    const QImage& picture = F_categoryPicture();
    return picture.isNull() ? 0 : picture.width() + picture.height() / 2 + 4;
}

// The picture is drawn after the base manager's part, so nothing painted there can cover it. The
// VS2008 variant keeps the same order.
void CCustomRibbonVS2007::P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const
{
    CRibbonVisualManagerOffice2007::P_drawCategory(painter, rect, palette);
    P_drawCategoryPicture(painter, rect);
}

void CCustomRibbonVS2008::P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const
{
    CRibbonVisualManagerVS2008::P_drawCategory(painter, rect, palette);
    P_drawCategoryPicture(painter, rect);
}

// The settings may be null: tabs then get close buttons and the appearance is 4.
CBaseProjectMainFrame::CBaseProjectMainFrame(Application_Base_Configuration::CBaseConfigFile* settings,
                                             QWidget* parent)
    : CPanelMainFrameWnd(parent), m_settings(settings), m_output(new CPanelOutput(this))
{
    addDockWidget(Qt::BottomDockWidgetArea, m_output);
    F_getAutoHidePanes().P_addPane(m_output);
    // Tabbed document frames, a close button on the active tab as the settings say.
    auto* area = new QMdiArea(this);
    area->setViewMode(QMdiArea::TabbedView);
    area->setDocumentMode(true);
    area->setTabsMovable(true);
    area->setTabsClosable(m_settings == nullptr || m_settings->general->closeButtonOnTabs->F_getBool());
    setCentralWidget(area);
    setAcceptDrops(true);
    // A window that gains an OpenGL view once shown is made again by the toolkit with a surface of
    // another kind, and its floating panes lose their tie to it (they outlive its closing). With an
    // OpenGL child from the start the window gets that surface at once. Qt 6.4's offscreen platform
    // cannot show such a window, and a display without OpenGL would show it black.
    QOpenGLContext probe;
    if (QGuiApplication::platformName() != QStringLiteral("offscreen") && probe.create())
    {
        auto* surface = new QOpenGLWidget(this);
        surface->setObjectName(QStringLiteral("openGLSurface"));
        surface->hide();
    }
    // Menus the derived frame puts on the bar take the images when they open, so actions added
    // later are covered too.
    m_menuImages.P_addToolBar(6010, 6011);
    m_menuBar = menuBar();
    // Must happen before the derived frame adds its menus, because eventFilter learns of a menu
    // only from the event sent when its action is added.
    m_menuBar->installEventFilter(this);
    // The cast turns a negative stored number into a very large one, so P_setAppearance needs only
    // its upper limit to catch both: -1 becomes 4294967295 and ends as appearance 0.
    const unsigned appearance =
        m_settings != nullptr ? static_cast<unsigned>(m_settings->general->appearance->F_getValue()) : 4u;
    P_setAppearance(appearance);
}

// Looks at top-level windows only, so a frame embedded in another widget is not found. Without
// such a window the result is null, and callers have to expect that.
CBaseProjectMainFrame* CBaseProjectMainFrame::F_find()
{
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        if (auto* frame = qobject_cast<CBaseProjectMainFrame*>(window))
            return frame;
    }
    return nullptr;
}

// Does nothing without a registered pane or when its current view is not an ITimeSynchroView. A
// pane that floats already keeps the place and size the user gave it; only a docked one is moved.
void CBaseProjectMainFrame::P_showFileTimeSynchronization(Business_Processing::CQdfDataFile* dataFile,
                                                          const std::string& dataSourceName)
{
    auto* view = m_timeSynchroPane != nullptr
                     ? dynamic_cast<ITimeSynchroView*>(m_timeSynchroPane->F_getCurrentView())
                     : nullptr;
    if (view == nullptr)
        return;
    // A pane hidden at an edge shows over the window there instead.
    if (!m_timeSynchroPane->isFloating() && !F_getAutoHidePanes().F_isAutoHidden(m_timeSynchroPane))
    {
        // At (100, 100) from the corner of the views' area, below the ribbon, rather than from the
        // screen's, where it would lie over the ribbon.
        const QWidget* area = centralWidget() != nullptr ? centralWidget() : this;
        // Floating comes first: a docked pane is positioned by the main window's layout, and the
        // screen coordinates set next make sense only for a window of its own. With the area's
        // corner at (40, 210) on the screen, the pane goes to (140, 310).
        m_timeSynchroPane->setFloating(true);
        m_timeSynchroPane->setGeometry(QRect(area->mapToGlobal(QPoint(100, 100)), QSize(300, 200)));
        P_keepOnScreen(*m_timeSynchroPane);
    }
    // The file is handed over before the pane is shown, so the pane does not appear with the
    // previous file.
    view->P_setDataFile(dataFile, dataSourceName);
    m_timeSynchroPane->show();
}

// The event filter moves with the registration, so a replaced pane no longer reports to this
// frame. Null unregisters the pane; neither call shows, hides or deletes one.
void CBaseProjectMainFrame::P_setTimeSynchroPane(Tools_Application::CPanelWithView* pane)
{
    if (m_timeSynchroPane != nullptr)
        m_timeSynchroPane->removeEventFilter(this);
    m_timeSynchroPane = pane;
    if (m_timeSynchroPane != nullptr)
        m_timeSynchroPane->installEventFilter(this);
}

// The pane is a child of the frame, which deletes it. It stays hidden until
// P_showFileTimeSynchronization needs it, and its object name is what Qt's saveState and
// restoreState recognise it by.
Tools_Application::CPanelWithView*
CBaseProjectMainFrame::F_createTimeSynchroPane(Tools_Application::CPanelWithView::TViewFactory factory)
{
    auto* pane = new Tools_Application::CPanelWithView(QStringLiteral("File time synchronization"),
                                                       std::move(factory), this);
    pane->setObjectName(QStringLiteral("fileTimeSynchroPane"));
    P_addPanel(pane, Qt::RightDockWidgetArea);
    pane->hide();
    P_setTimeSynchroPane(pane);
    return pane;
}

bool CBaseProjectMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Only an action that has its menu when it reaches the bar is connected; a menu attached to
    // the action later gets no images.
    if (watched == m_menuBar && event->type() == QEvent::ActionAdded)
    {
        if (QMenu* menu = static_cast<QActionEvent*>(event)->action()->menu())
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { m_menuImages.P_applyTo(*menu); });
    }
    // A filter runs before the pane itself handles the event, so the view's document can still be
    // asked for. Only a close is reported: hiding the pane with hide() sends no Close event and
    // emits nothing.
    if (watched == m_timeSynchroPane && event->type() == QEvent::Close &&
        m_timeSynchroPane->F_getViewDocument())
        emit timeSynchroPaneClosed(m_timeSynchroPane->F_getViewDocument());
    return CPanelMainFrameWnd::eventFilter(watched, event);
}

bool CBaseProjectMainFrame::F_isFileTimeSynchroVisible() const
{
    return m_timeSynchroPane != nullptr && m_timeSynchroPane->F_getCurrentView() != nullptr &&
           m_timeSynchroPane->F_isOpen();
}

// dataSourceName is left as it was when the pane is not visible or holds another kind of view;
// otherwise the view receives it to fill in.
Business_Processing::CQdfDataFile*
CBaseProjectMainFrame::F_getFileTimeSynchroSelection(std::string& dataSourceName) const
{
    if (!F_isFileTimeSynchroVisible())
        return nullptr;
    const auto* view = dynamic_cast<const ITimeSynchroView*>(m_timeSynchroPane->F_getCurrentView());
    return view != nullptr ? view->F_getDataFile(dataSourceName) : nullptr;
}

// Finds the method by name, so the frame needs no knowledge of the view's class; P_commitEdit must
// be a slot or invokable to be seen. The lookup comes first because invokeMethod warns about a
// missing method. The direct connection finishes the commit before this returns, which closeEvent
// needs before it hides the pane.
void CBaseProjectMainFrame::P_commitPendingEdit(QObject* view)
{
    if (view != nullptr && view->metaObject()->indexOfMethod("P_commitEdit()") >= 0)
        QMetaObject::invokeMethod(view, "P_commitEdit", Qt::DirectConnection);
}

// Null once another kind of widget has become the central one, so callers test the result.
QMdiArea* CBaseProjectMainFrame::F_getMdiArea() const
{
    return qobject_cast<QMdiArea*>(centralWidget());
}

QMdiSubWindow* CBaseProjectMainFrame::F_getActiveChildFrame() const
{
    QMdiArea* area = F_getMdiArea();
    return area != nullptr ? area->activeSubWindow() : nullptr;
}

const std::array<SNamedColour, 10>& CBaseProjectMainFrame::F_getThemeColors()
{
    return c_themeColors;
}

const std::array<SNamedColour, 50>& CBaseProjectMainFrame::F_getThemeShades()
{
    return c_themeShades;
}

const std::array<SNamedColour, 10>& CBaseProjectMainFrame::F_getStandardColors()
{
    return c_standardColors;
}

// Ten columns match the ten entries of each theme row. The shades have an empty title and
// therefore no label row, so they follow directly under the theme colours.
void CBaseProjectMainFrame::P_fillColorButton(CRibbonColorButton& button)
{
    button.P_setColumns(10);
    button.P_addColorGroup("Theme colors", {c_themeColors.begin(), c_themeColors.end()});
    button.P_addColorGroup({}, {c_themeShades.begin(), c_themeShades.end()});
    button.P_addColorGroup("Standard Colors", {c_standardColors.begin(), c_standardColors.end()});
}

// findChildren searches all levels below the ribbon, so a button nested inside a panel is found
// too. If two buttons carry the same command, the first one found is used.
CRibbonColorButton* CBaseProjectMainFrame::F_findColorButton(int command) const
{
    Tools_Application::CRibbonBar* ribbon = F_getRibbonBar();
    if (ribbon == nullptr)
        return nullptr;
    for (CRibbonColorButton* button : ribbon->findChildren<CRibbonColorButton*>())
    {
        if (button->F_getCommand() == command)
            return button;
    }
    return nullptr;
}

namespace
{
// The buttons hold 0xRRGGBB, the curves and layers 0x00BBGGRR: the same swap both ways.
uint32_t F_swapRedBlue(uint32_t colour)
{
    // 0x4F81BD becomes 0xBD814F: the low byte moves up, the middle one stays and the high one
    // moves down. Bits above the 24 are dropped.
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
} // namespace

// Despite its name, rgb receives 0x00BBGGRR, the order of curves and layers. It is left unchanged
// when the result is false.
bool CBaseProjectMainFrame::F_getButtonColor(int command, uint32_t& rgb) const
{
    const CRibbonColorButton* button = F_findColorButton(command);
    if (button == nullptr)
        return false;
    rgb = F_swapRedBlue(button->F_getColor());
    return true;
}

// Takes 0x00BBGGRR, so a value from F_getButtonColor can be passed back as it is. A command
// without a button is ignored.
void CBaseProjectMainFrame::P_setButtonColor(int command, uint32_t rgb)
{
    if (CRibbonColorButton* button = F_findColorButton(command))
        button->P_setColor(F_swapRedBlue(rgb));
}

bool CBaseProjectMainFrame::F_onFrameCommand(int command)
{
    if (command >= c_commandAppearanceFirst && command <= c_commandAppearanceLast)
    {
        P_setAppearance(static_cast<unsigned>(command - c_commandAppearanceFirst));
        return true;
    }
    // Null without an active child frame; both casts below then give null and the command is
    // reported as not handled. A child frame that declines the command leaves it to its document.
    QMdiSubWindow* active = F_getActiveChildFrame();
    if (auto* target = dynamic_cast<Tools_Application::ICommandTarget*>(active);
        target && target->F_onCommand(command))
        return true;
    if (auto* frame = qobject_cast<Tools_Application::CPanelChildFrameWnd*>(active))
    {
        if (auto* document = qobject_cast<CBaseDocument*>(frame->F_getDocument()))
            return document->F_onCommand(command);
    }
    return false;
}

// Asks in the same order as F_onFrameCommand, so the state shown belongs to the handler that would
// run the command. Keep the two in step when a new receiver is added.
bool CBaseProjectMainFrame::F_getFrameCommandState(int command, bool& enabled, bool& checked) const
{
    if (command >= c_commandAppearanceFirst && command <= c_commandAppearanceLast)
    {
        enabled = true;
        checked = static_cast<unsigned>(command - c_commandAppearanceFirst) == m_appearance;
        return true;
    }
    QMdiSubWindow* active = F_getActiveChildFrame();
    if (const auto* target = dynamic_cast<const Tools_Application::ICommandTarget*>(active);
        target && target->F_getCommandState(command, enabled, checked))
        return true;
    // F_hasCommand keeps the document from answering for commands that are not its own; those
    // return false and can be looked up elsewhere.
    if (const auto* frame = qobject_cast<const Tools_Application::CPanelChildFrameWnd*>(active);
        frame != nullptr && CBaseDocument::F_hasCommand(command))
    {
        if (const auto* document = qobject_cast<const CBaseDocument*>(frame->F_getDocument()))
        {
            enabled = document->F_isCommandEnabled(command);
            checked = document->F_isCommandChecked(command);
            return true;
        }
    }
    return false;
}

// All or nothing: if one of three files is not QDF, none is added and the caller gets false. The
// files go to the first open document that is a CBaseDocument, which need not be the active one.
// True means they were handed over; P_addDataFile returns no result.
bool CBaseProjectMainFrame::F_dropFiles(const std::vector<std::string>& paths)
{
    CBaseDocument* document = nullptr;
    if (const CBaseApplication* application = CBaseApplication::F_getInstance())
    {
        for (IDataFileEventTarget* target : application->F_getOpenDocuments())
        {
            document = dynamic_cast<CBaseDocument*>(target);
            if (document != nullptr)
                break;
        }
    }
    if (document == nullptr || !F_areQdfFiles(paths))
        return false;
    for (const std::string& path : paths)
        document->P_addDataFile(path, {});
    return true;
}

void CBaseProjectMainFrame::P_dropFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    activateWindow();
    if (!F_dropFiles(paths))
        P_openDroppedFiles(paths);
}

void CBaseProjectMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt sends no dropEvent, so drags that carry no files are turned away
    // here.
    if (!Tools_Application::F_droppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CBaseProjectMainFrame::dropEvent(QDropEvent* event)
{
    // The paths are taken out now and copied into the delayed call, because the event and its data
    // do not last beyond this function. The frame is the timer's context object, so nothing runs
    // if it is destroyed first.
    const std::vector<std::string> paths = Tools_Application::F_droppedFiles(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the files may open dialogs, which the drag must not wait for.
    QTimer::singleShot(0, this, [this, paths] { P_dropFiles(paths); });
}

void CBaseProjectMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_timeSynchroPane != nullptr)
    {
        // The edit is committed while its view and document still exist, and before the base class
        // handles the close. A pane without a current view passes null, which is accepted.
        P_commitPendingEdit(m_timeSynchroPane->F_getCurrentView());
        m_timeSynchroPane->hide();
    }
    CPanelMainFrameWnd::closeEvent(event);
}

void CBaseProjectMainFrame::P_appendOutputText(const std::string& text)
{
    m_output->P_appendText(text);
}

// The text is remembered so that P_endOutcome can recognise its own message later.
void CBaseProjectMainFrame::P_showOutcome(const std::string& text)
{
    m_outcome = QString::fromStdString(text);
    statusBar()->showMessage(m_outcome);
}

void CBaseProjectMainFrame::P_endOutcome()
{
    // Only a message that is still the outcome is replaced; one shown by somebody else since then
    // stays. Without the isEmpty test an empty status bar would match an empty outcome and be set
    // to "Ready".
    if (!m_outcome.isEmpty() && statusBar()->currentMessage() == m_outcome)
        statusBar()->showMessage(QStringLiteral("Ready"));
    m_outcome.clear();
}

void CBaseProjectMainFrame::P_setAppearance(unsigned appearance)
{
    // Keeps m_appearance within 0 to 4, which the two table lookups below and the check mark in
    // F_getFrameCommandState rely on. The corrected number is also the one stored in the settings.
    if (appearance > 4)
        appearance = 0;
    m_appearance = appearance;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(c_appearanceTints[appearance]));
    if (appearance == 2)
        palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    if (m_settings != nullptr)
        m_settings->general->appearance->F_setValue(static_cast<int>(appearance));
    using E_style = Tools_Application::CRibbonVisualManagerOffice2007::E_style;
    // Indexed by the appearance number, so 3 gives silver and 4 aqua. Entry 0 is never read, as
    // appearance 0 takes the VS2008 manager, but it keeps the other positions right.
    constexpr E_style c_styles[] = {E_style::blue, E_style::blue, E_style::black, E_style::silver,
                                    E_style::aqua};
    if (appearance == 0)
        Tools_Application::CRibbonVisualManager::P_setDefault(std::make_unique<CCustomRibbonVS2008>());
    else
        Tools_Application::CRibbonVisualManager::P_setDefault(
            std::make_unique<CCustomRibbonVS2007>(c_styles[appearance]));
}
} // namespace Application_Base
