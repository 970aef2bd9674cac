// The main window's frame on a screen of 1366x768 with a window manager, driven with xdotool as a
// user drives it: a pane hidden at the window's edge shows on its button and hides again, closing
// the time-synchronisation pane gives the time plots their selection tool back, and the version
// check answers from a server on the loopback address. The offscreen runs skip these tests.
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/views/1d_graphic_sheet.h"
#include "foundation/version_info.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/program/tests/program_test_support.h"
#include "gui/app/program/tests/screen_input.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/framework/auto_hide_panes.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/smart_docking.h"
#include "gui/views/plan_view.h"
#include "gui/views/view_1d.h"

#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace Application_CormalIns;
using namespace Program_Test;

class CFrameDocument : public Application_CormalIns_Program::CCormalInsDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string&) override { return true; }
};

// The whole screen, as a user sees it.
void P_saveScreen(const char* name)
{
    QCoreApplication::processEvents();
    QDir().mkpath(SCREENSHOT_DIR);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(!shot.isNull() && shot.save(QStringLiteral(SCREENSHOT_DIR "/") + QString::fromLatin1(name)));
}

bool F_clickWidget(const QWidget* widget)
{
    return widget != nullptr && F_click(widget->mapToGlobal(widget->rect().center()));
}

// The pin, float or close button of a pane's title bar.
QToolButton* F_titleButton(const QDockWidget* pane, const char* name)
{
    return pane->titleBarWidget() != nullptr
               ? pane->titleBarWidget()->findChild<QToolButton*>(QString::fromLatin1(name))
               : nullptr;
}

// Answers every request on 127.0.0.1 with a last-version document of that date, after a delay;
// counts the requests.
class CVersionServer
{
  public:
    CVersionServer(const std::string& version, const std::string& date, int delayMs) : m_delay(delayMs)
    {
        const std::string body = "<?xml version=\"1.0\"?><last-version product=\"CormalIns\" version=\"" +
                                 version + "\" date=\"" + date + "\"/>";
        m_answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection,
                         [this]
                         {
                             while (QTcpSocket* socket = m_server.nextPendingConnection())
                             {
                                 QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                                  [this, socket] { P_answer(socket); });
                                 QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                                  &QObject::deleteLater);
                             }
                         });
    }
    std::string F_address() const
    {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/cormalins/last-version.xml";
    }
    int F_requests() const { return m_requests; }

  private:
    void P_answer(QTcpSocket* socket)
    {
        if (!socket->readAll().contains("\r\n\r\n"))
            return;
        ++m_requests;
        QTimer::singleShot(m_delay, socket,
                           [this, socket]
                           {
                               socket->write(m_answer.data(), static_cast<qint64>(m_answer.size()));
                               socket->disconnectFromHost();
                           });
    }

    QTcpServer m_server;
    std::string m_answer;
    int m_delay;
    int m_requests = 0;
};

class FrameScreen : public CProgramFixture
{
  protected:
    FrameScreen() : CProgramFixture(true) {}

    // The window as the program composes it, shown and active, with the wizard's project.
    void P_showProject(CQorProjectMainFrame& frame, CFrameDocument& document)
    {
        Application_CormalIns_Program::P_addDialogCommands(frame);
        frame.P_setDocument(&document);
        frame.show();
        ASSERT_TRUE(F_waitUntil([&frame] { return frame.isActiveWindow(); }));
        P_makeWizardProject(frame, document, m_folder / "data");
        ASSERT_FALSE(frame.F_getSheetFrames().empty());
    }
};

// The Variables pane pinned off with its pin: its button on the right strip shows it over the
// window, a field dragged from it lands on the time plot, a click on the plot sends it back, and
// its own pin puts it back in its place.
TEST_F(FrameScreen, APaneHiddenAtTheEdgeShowsOnItsButtonAndHidesAgain)
{
    CFrameDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    Tools_Application::CPanelWithView* pane = frame.F_getPane(E_paneView::variables);
    auto* variables = dynamic_cast<CViewVariables*>(frame.F_getVariablesView());
    ASSERT_NE(variables, nullptr);
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[0]->widget());
    ASSERT_NE(plot, nullptr);
    Tools_Application::CAutoHidePanes& autoHide = frame.F_getAutoHidePanes();

    ASSERT_TRUE(F_clickWidget(F_titleButton(pane, "autoHideButton")));
    ASSERT_TRUE(F_waitUntil([&] { return autoHide.F_isAutoHidden(pane); }, 3000));
    QToolButton* button = autoHide.F_getButton(pane);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(F_waitUntil([&] { return button->isVisible(); }, 3000));
    EXPECT_FALSE(pane->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(screen.contains(buttonRect));
    EXPECT_GE(buttonRect.left(), frame.mapToGlobal(QPoint(frame.width() * 3 / 4, 0)).x())
        << "the button stands at the window's right edge";
    P_saveScreen("CormalIns-screen-pane-hidden-at-edge.png");

    ASSERT_TRUE(F_clickWidget(button));
    QFrame* overlay = autoHide.F_getOverlay();
    ASSERT_TRUE(F_waitUntil([&] { return overlay->isVisible() && variables->isVisible(); }, 3000));
    EXPECT_TRUE(overlay->isAncestorOf(variables));
    const QRect shown(overlay->mapToGlobal(QPoint(0, 0)), overlay->size());
    EXPECT_TRUE(screen.contains(shown));
    EXPECT_LE(shown.right(), buttonRect.left()) << "the pane shows beside its strip";
    ASSERT_TRUE(F_waitUntil([&] { return F_fieldItem(*variables, "IMU", "frameCounter") != nullptr; }));
    P_saveScreen("CormalIns-screen-pane-shown-over-window.png");

    // A field dragged from the shown pane onto the plot, left of the pane.
    QTreeWidgetItem* field = F_fieldItem(*variables, "IMU", "frameCounter");
    for (QTreeWidgetItem* parent = field->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    variables->scrollToItem(field);
    QCoreApplication::processEvents();
    const QPoint from = variables->viewport()->mapToGlobal(variables->visualItemRect(field).center());
    const QRect plotRect(plot->mapToGlobal(QPoint(0, 0)), plot->size());
    const QPoint into(std::min(plotRect.left() + 150, shown.left() - 40), plotRect.center().y());
    Business_Graphics::C1DGraphicSheet* sheet = plot->F_getSheet();
    ASSERT_NE(sheet, nullptr);
    const std::size_t graphics = sheet->F_getGraphics().size();
    ASSERT_TRUE(F_drag(from, into));
    EXPECT_TRUE(F_waitUntil([&] { return sheet->F_getGraphics().size() == graphics + 1; }, 5000))
        << "the field dragged from the shown pane lands on the plot";

    // A click on the plot sends the pane back to its button.
    ASSERT_TRUE(F_click(into));
    EXPECT_TRUE(F_waitUntil([&] { return !overlay->isVisible(); }, 3000));
    EXPECT_FALSE(button->isChecked());
    P_saveScreen("CormalIns-screen-pane-hidden-again.png");

    // Its own pin puts it back in its place.
    ASSERT_TRUE(F_clickWidget(button));
    ASSERT_TRUE(F_waitUntil([&] { return overlay->isVisible(); }, 3000));
    ASSERT_TRUE(F_clickWidget(overlay->findChild<QToolButton*>(QStringLiteral("dockButton"))));
    EXPECT_TRUE(F_waitUntil([&] { return pane->isVisible() && pane->isAncestorOf(variables); }, 3000));
    EXPECT_FALSE(autoHide.F_isAutoHidden(pane));
    EXPECT_EQ(frame.dockWidgetArea(pane), Qt::RightDockWidgetArea);
    frame.P_setDocument(nullptr);
}

// A pane dragged by its title bar floats under the pointer and shows the docking guides: at the
// window's four edges, and over the docked pane under the pointer at its four edges and its centre.
// Dropped on the window's left guide the Variables pane docks at that edge, the Statistics pane
// dropped on the Processing pane's centre becomes its tab, the Output pane dropped on the
// Variables pane's lower guide docks below it, and Escape puts a dragged pane back in its place.
TEST_F(FrameScreen, ADraggedPaneShowsTheDockingGuidesAndDocksOnTheOneItIsDroppedOn)
{
    using Tools_Application::E_dockGuide;
    CFrameDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    Tools_Application::CSmartDocking& docking = frame.F_getAutoHidePanes().F_getSmartDocking();
    QDockWidget* variables = frame.F_getPane(E_paneView::variables);
    QDockWidget* statistics = frame.F_getPane(E_paneView::statistics);
    QDockWidget* instant = frame.F_getPane(E_paneView::instantValues);
    QDockWidget* processing = frame.F_getProcessingPane();
    QDockWidget* output = &frame.F_getOutputPane();
    const auto paneRect = [](const QWidget* widget)
    { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
    // The press on the pane's title and a first move beyond the drag distance.
    const auto startDrag = [&](QDockWidget* pane)
    {
        const QPoint grip =
            pane->titleBarWidget()->mapToGlobal(QPoint(30, pane->titleBarWidget()->height() / 2));
        EXPECT_TRUE(F_xdotool(F_at(grip) << "sleep"
                                         << "0.2"
                                         << "mousedown"
                                         << "1"
                                         << "sleep"
                                         << "0.1" << F_at(grip + QPoint(6, 3)) << "sleep"
                                         << "0.05" << F_at(grip + QPoint(20, 10)) << "sleep"
                                         << "0.05" << F_at(grip + QPoint(40, 30)) << "sleep"
                                         << "0.1"));
        return F_waitUntil([&] { return docking.F_isDragging() && pane->isFloating(); }, 3000);
    };
    // On to a point (in a few steps), until the guide there lights up.
    const auto moveTo = [&](const QPoint& point, E_dockGuide lit)
    {
        const QPoint from = QCursor::pos();
        QStringList script;
        for (int i = 1; i <= 4; ++i)
            script << F_at(from + (point - from) * i / 4) << "sleep"
                   << "0.05";
        EXPECT_TRUE(F_xdotool(script));
        return F_waitUntil([&] { return docking.F_getLitGuide() == lit; }, 3000);
    };
    const auto release = [&]
    {
        EXPECT_TRUE(F_xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        return F_waitUntil([&] { return !docking.F_isDragging(); }, 3000);
    };
    ASSERT_EQ(frame.dockWidgetArea(variables), Qt::RightDockWidgetArea);

    // The window's left edge.
    ASSERT_TRUE(startDrag(variables));
    const QRect left = docking.F_getGuideRect(E_dockGuide::windowLeft);
    ASSERT_FALSE(left.isEmpty());
    for (const E_dockGuide guide :
         {E_dockGuide::windowTop, E_dockGuide::windowRight, E_dockGuide::windowBottom})
        EXPECT_FALSE(docking.F_getGuideRect(guide).isEmpty());
    EXPECT_TRUE(paneRect(&frame).contains(left));
    ASSERT_TRUE(moveTo(left.center(), E_dockGuide::windowLeft));
    EXPECT_TRUE(docking.F_getPreview()->isVisible());
    EXPECT_LE(docking.F_getPreview()->geometry().left(), paneRect(processing).left())
        << "at the window's edge";
    P_saveScreen("CormalIns-screen-docking-guides-window-edge.png");
    ASSERT_TRUE(release());
    EXPECT_FALSE(variables->isFloating());
    EXPECT_EQ(frame.dockWidgetArea(variables), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(docking.F_getPreview()->isVisible());
    EXPECT_TRUE(docking.F_getGuideRect(E_dockGuide::windowLeft).isEmpty()) << "the guides go with the drag";

    // The Processing pane's centre: a tab.
    ASSERT_TRUE(startDrag(statistics));
    const QPoint centre = paneRect(processing).center();
    ASSERT_TRUE(moveTo(centre, E_dockGuide::paneCentre));
    EXPECT_EQ(docking.F_getTargetPane(), processing);
    for (const E_dockGuide guide :
         {E_dockGuide::paneLeft, E_dockGuide::paneTop, E_dockGuide::paneRight, E_dockGuide::paneBottom})
        EXPECT_TRUE(paneRect(processing).contains(docking.F_getGuideRect(guide)));
    EXPECT_EQ(docking.F_getPreview()->geometry(), paneRect(processing));
    P_saveScreen("CormalIns-screen-docking-guides-pane.png");
    ASSERT_TRUE(release());
    EXPECT_TRUE(frame.tabifiedDockWidgets(processing).contains(statistics));
    EXPECT_FALSE(statistics->isFloating());

    // The Variables pane's lower edge: below it.
    ASSERT_TRUE(startDrag(output));
    ASSERT_TRUE(moveTo(paneRect(variables).center(), E_dockGuide::paneCentre));
    ASSERT_EQ(docking.F_getTargetPane(), variables);
    ASSERT_TRUE(moveTo(docking.F_getGuideRect(E_dockGuide::paneBottom).center(), E_dockGuide::paneBottom));
    ASSERT_TRUE(release());
    EXPECT_EQ(frame.dockWidgetArea(output), Qt::LeftDockWidgetArea);
    EXPECT_GT(paneRect(output).top(), paneRect(variables).top());
    EXPECT_LE(std::abs(paneRect(output).left() - paneRect(variables).left()), 2) << "one column";

    // Escape: back in its place among the right-hand panes.
    ASSERT_TRUE(startDrag(instant));
    ASSERT_TRUE(moveTo(left.center(), E_dockGuide::windowLeft));
    ASSERT_TRUE(F_key(QStringLiteral("Escape")));
    EXPECT_TRUE(F_waitUntil([&] { return !docking.F_isDragging(); }, 3000));
    EXPECT_TRUE(F_xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    EXPECT_TRUE(F_waitUntil([&] { return !instant->isFloating(); }, 3000));
    EXPECT_EQ(frame.dockWidgetArea(instant), Qt::RightDockWidgetArea);
    P_saveScreen("CormalIns-screen-docked-panes.png");

    // A second pane on the window's left guide docks at that edge, outside the column docked there,
    // which keeps its width and its stack.
    const int columnWidth = paneRect(variables).width();
    instant->raise(); // the tab shown among the right-hand panes
    ASSERT_TRUE(
        F_waitUntil([&] { return instant->isVisible() && instant->titleBarWidget()->isVisible(); }, 3000));
    ASSERT_TRUE(startDrag(instant));
    ASSERT_TRUE(moveTo(docking.F_getGuideRect(E_dockGuide::windowLeft).center(), E_dockGuide::windowLeft));
    const QRect outline = docking.F_getPreview()->geometry();
    ASSERT_TRUE(release());
    EXPECT_EQ(frame.dockWidgetArea(instant), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(F_waitUntil([&] { return paneRect(instant).right() < paneRect(variables).left(); }, 3000))
        << "outside the panes docked there";
    EXPECT_LE(std::abs(paneRect(instant).left() - outline.left()), 8) << "where the outline showed it";
    EXPECT_TRUE(F_waitUntil([&] { return paneRect(variables).width() >= columnWidth - 8; }, 3000))
        << paneRect(variables).width() << " of " << columnWidth;
    EXPECT_GT(paneRect(output).top(), paneRect(variables).top());
    EXPECT_LE(std::abs(paneRect(output).left() - paneRect(variables).left()), 2) << "one column still";
    P_saveScreen("CormalIns-screen-docked-at-left-edge.png");
    frame.P_setDocument(nullptr);
}

// The share of pixels of a widget that the screen shows as they are in the image (every fourth
// pixel of every fourth row), and the share of them that are black.
struct S_screenMatch
{
    double same = 0.0;
    double black = 0.0;
};
S_screenMatch F_compareWithScreen(const QWidget& widget, const QImage& image)
{
    QCoreApplication::processEvents();
    const QRect rect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
                            .toImage();
    int same = 0;
    int black = 0;
    int all = 0;
    for (int y = 0; y < std::min(shot.height(), image.height()); y += 4)
        for (int x = 0; x < std::min(shot.width(), image.width()); x += 4, ++all)
        {
            const QRgb seen = shot.pixel(x, y);
            const QRgb drawn = image.pixel(x, y);
            black += qGray(seen) < 16 ? 1 : 0;
            same += std::abs(qRed(seen) - qRed(drawn)) + std::abs(qGreen(seen) - qGreen(drawn)) +
                                std::abs(qBlue(seen) - qBlue(drawn)) <=
                            6
                        ? 1
                        : 0;
        }
    const double count = std::max(all, 1);
    return {same / count, black / count};
}

// A new plan view is drawn at once (its background, not black), and again each time it comes back
// from the time plot's tab, clicked: the screen shows what the view draws, until then black. The
// GNSS download tool lies outside the suite: without it its command is greyed and its tooltip says
// why, as for the other outside programs.
TEST_F(FrameScreen, APlanViewIsDrawnWhenNewAndBackFromAnotherTabAndTheMissingDownloadToolIsGreyed)
{
    CFrameDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    frame.P_updateCommands();
    ASSERT_TRUE(F_waitUntil([&] { return frame.F_getAction("newPlanViewAction")->isEnabled(); }));
    QAction* download = frame.F_getAction("launchQkvAction");
    EXPECT_FALSE(download->isEnabled());
    EXPECT_NE(download->toolTip().indexOf(QStringLiteral("is not installed")), -1)
        << download->toolTip().toStdString();
    frame.F_getAction("newPlanViewAction")->trigger();
    ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
    auto* plan =
        dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(frame.F_getPlanFrames()[0]->widget());
    ASSERT_NE(plan, nullptr);
    Application_Base_View_Plan::CBaseViewPlanOpenGlWnd& window = plan->F_getWindow();
    ASSERT_TRUE(F_waitUntil([&] { return window.isVisible(); }, 3000));
    // What the view draws, its frame buffer rendered again, against what the screen shows once the
    // X server has the frame (later on a loaded machine).
    S_screenMatch match;
    const auto shown = [&]
    {
        match = F_compareWithScreen(window, window.grabFramebuffer());
        return match.black < 0.05 && match.same > 0.95;
    };
    F_waitUntil(shown, 10000);
    EXPECT_LT(match.black, 0.05);
    EXPECT_GT(match.same, 0.95);
    P_saveScreen("CormalIns-screen-new-plan-view.png");

    QTabBar* tabs = frame.F_getMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    const int planTab = tabs->currentIndex();
    const int plotTab = 1 - planTab;
    const auto clickTab = [&](int index)
    {
        EXPECT_TRUE(F_click(tabs->mapToGlobal(tabs->tabRect(index).center())));
        EXPECT_TRUE(F_waitUntil([&] { return tabs->currentIndex() == index; }, 3000));
    };
    for (int round = 1; round <= 2; ++round)
    {
        clickTab(plotTab);
        EXPECT_EQ(frame.F_getMdiArea()->activeSubWindow(), frame.F_getSheetFrames()[0]);
        clickTab(planTab);
        ASSERT_EQ(frame.F_getMdiArea()->activeSubWindow(), frame.F_getPlanFrames()[0]);
        F_waitUntil(shown, 10000);
        EXPECT_LT(match.black, 0.05) << "back from the other tab, time " << round;
        EXPECT_GT(match.same, 0.95) << "back from the other tab, time " << round;
    }
    P_saveScreen("CormalIns-screen-plan-view-after-tab-switch.png");
    frame.P_setDocument(nullptr);
}

// A time plot in the time-synchronisation tool goes back to its selection tool when the user closes
// the pane with its close box; a plot in another tool keeps it.
TEST_F(FrameScreen, ClosingTheTimeSynchronisationPaneGivesThePlotsTheirSelectionTool)
{
    CFrameDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    ASSERT_TRUE(frame.F_getAction("newTimeViewAction") != nullptr);
    frame.P_updateCommands();
    frame.F_getAction("newTimeViewAction")->trigger();
    ASSERT_EQ(frame.F_getSheetFrames().size(), 2u);
    auto plotOf = [&](std::size_t index)
    { return dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[index]->widget()); };
    Application_Base_View_1D::CView1D* synchronising = plotOf(0);
    Application_Base_View_1D::CView1D* panning = plotOf(1);
    ASSERT_NE(synchronising, nullptr);
    ASSERT_NE(panning, nullptr);
    const auto pickTool = [&](std::size_t index, int command)
    {
        frame.F_getMdiArea()->setActiveSubWindow(frame.F_getSheetFrames()[index]);
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.F_routeCommand(command));
    };
    // The tool is offered while the pane shows a file.
    const Business_Processing::CQdfDataFile* source =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    ASSERT_NE(source, nullptr);
    frame.P_showFileTimeSynchronization(document.F_getCormalInsProject()->F_findDataFile(source->F_getPath()),
                                        "IMU");
    Tools_Application::CPanelWithView* pane = frame.F_getTimeSynchroPane();
    ASSERT_TRUE(F_waitUntil([&] { return pane->isVisible(); }, 3000));
    pickTool(1, Application_Base_View_1D::CView1D::E_cmdPanTool);
    pickTool(0, Application_Base_View_1D::CView1D::E_cmdTimeSynchroTool);
    ASSERT_EQ(synchronising->F_getCurrentInteractor(), &synchronising->F_getTimeSynchroInteractor());
    QToolButton* close = F_titleButton(pane, "closeButton");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(F_waitUntil([&] { return close->isVisible(); }, 3000));
    P_saveScreen("CormalIns-screen-time-synchronisation-pane.png");

    ASSERT_TRUE(F_clickWidget(close));
    ASSERT_TRUE(F_waitUntil([&] { return !pane->isVisible(); }, 3000));
    EXPECT_EQ(synchronising->F_getCurrentInteractor(), &synchronising->F_getSelectInteractor())
        << "the plot is back in its selection tool";
    EXPECT_EQ(panning->F_getCurrentInteractor(), &panning->F_getPanInteractor()) << "another tool is kept";
    P_saveScreen("CormalIns-screen-time-synchronisation-pane-closed.png");
    frame.P_setDocument(nullptr);
}

// Help > Check for new version, clicked, against a server on the loopback address: the latest
// release (this build's version), a newer one, and a server that cannot be reached, each told; the status bar
// says the check runs until its answer comes. At start-up the check is silent but for a newer release, and
// runs again only once its period has passed.
TEST_F(FrameScreen, TheVersionCheckTellsItsOutcome)
{
    CFrameDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    auto& checking = *m_application->F_getSettings()->general->newVersionChecking;
    Application::CVersionInfo build;
    build.P_load();
    const std::string ownVersion = build.F_getProductVersion();
    ASSERT_FALSE(ownVersion.empty());
    QAction* check = frame.F_getAction("checkVersionAction");
    ASSERT_NE(check, nullptr);
    QMenu* help = nullptr;
    for (QAction* action : frame.menuBar()->actions())
        if (action->menu() != nullptr && action->menu()->actions().contains(check))
            help = action->menu();
    ASSERT_NE(help, nullptr);
    const auto clickCheck = [&]
    {
        ASSERT_TRUE(F_click(
            frame.menuBar()->mapToGlobal(frame.menuBar()->actionGeometry(help->menuAction()).center())));
        ASSERT_TRUE(F_waitUntil([&] { return help->isVisible(); }, 3000));
        ASSERT_TRUE(F_click(help->mapToGlobal(help->actionGeometry(check).center())));
    };
    const auto waitForMessage = [&]
    {
        EXPECT_TRUE(F_waitUntil([&] { return !m_application->m_messages.empty(); }, 20000));
        const std::string message = m_application->m_messages.empty() ? "" : m_application->m_messages.back();
        m_application->m_messages.clear();
        return message;
    };

    {
        CVersionServer server(ownVersion, "2026-12-01", 1500);
        checking.address->F_setText(server.F_address());
        clickCheck();
        EXPECT_TRUE(F_waitUntil(
            [&] {
                return frame.statusBar()->currentMessage().startsWith(
                    QStringLiteral("Checking for a new version"));
            },
            1000));
        P_saveScreen("CormalIns-screen-version-check-running.png");
        EXPECT_EQ(waitForMessage(), "You are using the latest version of this software.");
        EXPECT_EQ(frame.statusBar()->currentMessage(), QString());
    }
    {
        CVersionServer server("999.0", "2030-01-01", 0);
        checking.address->F_setText(server.F_address());
        clickCheck();
        EXPECT_EQ(waitForMessage().rfind("A new version of the software is available.", 0), 0u);
    }
    std::string unreachable;
    {
        CVersionServer closed("999.0", "2030-01-01", 0);
        unreachable = closed.F_address();
    }
    checking.address->F_setText(unreachable);
    clickCheck();
    const std::string failed = waitForMessage();
    EXPECT_EQ(failed.rfind("Failed to search for new release availability.", 0), 0u) << failed;
    EXPECT_NE(failed.find(unreachable + " could not be reached: "), std::string::npos) << failed;

    // At start-up: only a newer release is told; the date of the check is kept and the next one
    // waits for its period.
    const auto startUpCheck = [&](const std::string& address)
    {
        checking.address->F_setText(address);
        checking.lastCheckDate->F_setText("");
        EXPECT_TRUE(m_application->P_checkVersionAtStartUp());
        EXPECT_TRUE(F_waitUntil([&] { return !m_application->F_isCheckingVersion(); }, 20000));
        QCoreApplication::processEvents();
    };
    {
        CVersionServer latest(ownVersion, "2026-12-01", 0);
        startUpCheck(latest.F_address());
        EXPECT_EQ(latest.F_requests(), 1);
    }
    startUpCheck(unreachable);
    EXPECT_TRUE(m_application->m_messages.empty()) << m_application->m_messages.front();
    CVersionServer newer("999.0", "2030-01-01", 0);
    startUpCheck(newer.F_address());
    EXPECT_EQ(waitForMessage().rfind("A new version of the software is available.", 0), 0u);
    EXPECT_FALSE(checking.lastCheckDate->F_getText().empty());
    EXPECT_FALSE(m_application->P_checkVersionAtStartUp()) << "not due before its period";
    EXPECT_EQ(newer.F_requests(), 1);
    frame.P_setDocument(nullptr);
}
} // namespace
