// Panes that hide at the window's edges, driven with the mouse as a user drives them: the pin on a
// pane's title, the button on the edge's strip, a click elsewhere, the pin on the shown pane.
#include "gui/framework/auto_hide_panes.h"
#include "gui/framework/document_ex.h"
#include "gui/framework/panel_frames.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace
{
using Tools_Application::CAutoHidePanes;
using Tools_Application::CPanelMainFrameWnd;
using Tools_Application::CPanelWithView;
using Tools_Application::CPaneTitleBar;

class AutoHidePanes : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        P_makeFrame();
    }
    // The window with a central widget and a pane at its left and right.
    void P_makeFrame()
    {
        m_frame = std::make_unique<CPanelMainFrameWnd>();
        m_central = new QLineEdit(m_frame.get());
        m_central->setObjectName(QStringLiteral("central"));
        m_frame->setCentralWidget(m_central);
        m_left = P_addPane("Processing", "processingPane", Qt::LeftDockWidgetArea);
        m_right = P_addPane("Variables", "variablesPane", Qt::RightDockWidgetArea);
        m_frame->resize(900, 600);
    }
    void TearDown() override
    {
        m_frame.reset();
        m_application.reset();
    }

    CPanelWithView* P_addPane(const char* title, const char* name, Qt::DockWidgetArea area)
    {
        auto* pane = new CPanelWithView(
            QString::fromLatin1(title),
            [title](Tools_Application::CDocumentEx&) -> QWidget*
            {
                auto* view = new QLineEdit;
                view->setObjectName(QString::fromLatin1(title) + QStringLiteral("View"));
                return view;
            },
            m_frame.get());
        pane->setObjectName(QString::fromLatin1(name));
        m_frame->P_addPanel(pane, area);
        return pane;
    }
    void P_show()
    {
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->F_attachPanels(m_document);
        QCoreApplication::processEvents();
    }
    static QToolButton* F_pin(QDockWidget* pane)
    {
        auto* bar = qobject_cast<CPaneTitleBar*>(pane->titleBarWidget());
        return bar != nullptr ? bar->F_getPinButton() : nullptr;
    }
    CAutoHidePanes& F_autoHide() const { return m_frame->F_getAutoHidePanes(); }
    QToolButton* F_overlayButton(const char* name) const
    {
        return F_autoHide().F_getOverlay()->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    int m_argc = 1;
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
    Tools_Application::CDocumentEx m_document;
    std::unique_ptr<CPanelMainFrameWnd> m_frame;
    QLineEdit* m_central = nullptr;
    CPanelWithView* m_left = nullptr;
    CPanelWithView* m_right = nullptr;
};

TEST_F(AutoHidePanes, APinnedOffPaneShowsOnItsButtonAndHidesWhenTheFocusGoesElsewhere)
{
    P_show();
    QWidget* view = m_left->F_getCurrentView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(F_pin(m_left), nullptr);
    QTest::mouseClick(F_pin(m_left), Qt::LeftButton);
    // The pane keeps its place, hidden, and its button stands on the left strip.
    EXPECT_TRUE(m_left->isHidden());
    EXPECT_TRUE(F_autoHide().F_isAutoHidden(m_left));
    EXPECT_EQ(m_frame->dockWidgetArea(m_left), Qt::LeftDockWidgetArea);
    QToolBar* strip = F_autoHide().F_getBar(Qt::LeftDockWidgetArea);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(m_frame->toolBarArea(strip), Qt::LeftToolBarArea);
    QToolButton* button = F_autoHide().F_getButton(m_left);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_GT(button->height(), button->width()) << "the text runs downwards";
    EXPECT_TRUE(m_left->F_isRoutable()) << "hidden at its edge, the pane's view still takes its commands";

    QTest::mouseClick(button, Qt::LeftButton);
    QFrame* overlay = F_autoHide().F_getOverlay();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(F_autoHide().F_getShownPane(), m_left);
    EXPECT_TRUE(overlay->isAncestorOf(view));
    EXPECT_TRUE(view->isVisible());
    // Over the window next to the strip, at the width the pane had.
    EXPECT_EQ(overlay->geometry().left(), strip->geometry().right() + 1);
    EXPECT_GE(overlay->width(), 60);
    EXPECT_TRUE(m_central->geometry().intersects(overlay->geometry()));
    EXPECT_TRUE(m_left->F_isRoutable());
    EXPECT_TRUE(m_frame->F_isHostedByPanel(view));
    EXPECT_TRUE(view->hasFocus());
    // Its inner edge's grip widens it.
    QWidget* grip = overlay->findChild<QWidget*>(QStringLiteral("autoHideGrip"));
    ASSERT_NE(grip, nullptr);
    const int width = overlay->width();
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(2, 100));
    QTest::mouseMove(grip, QPoint(42, 100));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(42, 100));
    EXPECT_EQ(overlay->width(), width + 40);

    // The focus going to the central widget sends the pane back.
    m_central->setFocus();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(m_left->widget(), m_left->F_getContent());
    EXPECT_FALSE(button->isChecked());

    // A click elsewhere in the window does too; the button itself toggles.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(overlay->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(overlay->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(overlay->isVisible());
    QTest::mouseClick(m_right->F_getCurrentView(), Qt::LeftButton);
    EXPECT_FALSE(overlay->isVisible());

    // The pin of the shown pane puts it back in its place.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(F_overlayButton("dockButton"), nullptr);
    QTest::mouseClick(F_overlayButton("dockButton"), Qt::LeftButton);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(m_left->isVisible());
    EXPECT_FALSE(F_autoHide().F_isAutoHidden(m_left));
    EXPECT_EQ(F_autoHide().F_getButton(m_left), nullptr);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(m_left->isAncestorOf(view));
}

TEST_F(AutoHidePanes, ShowingAnAutoHiddenPaneSlidesItOutAndClosingItTakesItsButton)
{
    P_show();
    ASSERT_TRUE(F_autoHide().F_setAutoHide(m_right, true));
    EXPECT_FALSE(F_autoHide().F_setAutoHide(m_right, true));
    QToolBar* strip = F_autoHide().F_getBar(Qt::RightDockWidgetArea);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(m_frame->toolBarArea(strip), Qt::RightToolBarArea);
    // The View menu's toggle (or any show()) shows it over the window, at the right edge.
    m_right->toggleViewAction()->trigger();
    QFrame* overlay = F_autoHide().F_getOverlay();
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_TRUE(m_right->isHidden());
    EXPECT_EQ(overlay->geometry().right() + 1, strip->geometry().left());

    // Its close box: the pane goes with its button, and its watchers hear of the close.
    int closes = 0;
    struct CCloseWatcher : QObject
    {
        int& count;
        explicit CCloseWatcher(int& counter) : count(counter) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close)
                ++count;
            return false;
        }
    } watcher(closes);
    m_right->installEventFilter(&watcher);
    EXPECT_TRUE(m_right->F_isOpen());
    QTest::mouseClick(F_overlayButton("closeButton"), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(m_right->F_isOpen());
    EXPECT_FALSE(m_right->F_isRoutable()) << "a closed pane takes no command";
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(F_autoHide().F_getButton(m_right)->isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(F_autoHide().F_isAutoHidden(m_right));
    m_right->show();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(F_autoHide().F_getButton(m_right)->isVisible());
    m_right->removeEventFilter(&watcher);

    // A floating pane has no pin and cannot hide at an edge.
    ASSERT_TRUE(F_autoHide().F_setAutoHide(m_right, false));
    m_left->setFloating(true);
    EXPECT_FALSE(F_pin(m_left)->isVisibleTo(m_left->titleBarWidget()));
    EXPECT_FALSE(F_autoHide().F_setAutoHide(m_left, true));
    m_left->setFloating(false);
    EXPECT_TRUE(F_pin(m_left)->isVisibleTo(m_left->titleBarWidget()));
}

TEST_F(AutoHidePanes, TheLayoutKeepsThePanesHiddenAtTheEdgesAndTheFloatingOnesWaitForTheWindow)
{
    P_show();
    ASSERT_TRUE(F_autoHide().F_setAutoHide(m_left, true));
    m_right->setFloating(true);
    m_right->setGeometry(3000, 3000, 300, 200);
    const QByteArray state = m_frame->saveState(1);
    const QStringList autoHidden = F_autoHide().F_saveState();
    ASSERT_EQ(autoHidden.size(), 1);

    m_frame.reset();
    P_makeFrame();
    ASSERT_TRUE(m_frame->P_restoreDockLayout(state, 1, autoHidden));
    EXPECT_TRUE(F_autoHide().F_isAutoHidden(m_left));
    EXPECT_EQ(m_frame->dockWidgetArea(m_left), Qt::LeftDockWidgetArea);
    // The floating pane is not shown before the window.
    EXPECT_TRUE(m_right->isFloating());
    EXPECT_TRUE(m_right->isHidden());
    EXPECT_EQ(m_frame->F_getWaitingFloatingPaneCount(), 1u);
    P_show();
    QTest::qWait(50);
    EXPECT_TRUE(m_right->isVisible());
    EXPECT_EQ(m_frame->F_getWaitingFloatingPaneCount(), 0u);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(m_right->frameGeometry())) << m_right->frameGeometry().x();
    QTest::mouseClick(F_autoHide().F_getButton(m_left), Qt::LeftButton);
    EXPECT_TRUE(F_autoHide().F_getOverlay()->isVisible());
    // A layout that does not read changes nothing.
    EXPECT_FALSE(m_frame->P_restoreDockLayout("not a layout", 1, {}));
}

// A pane floating near the window's right edge comes back at the same distance from that edge when
// the window comes back larger, as on a larger screen; one near the left keeps its distance there.
TEST_F(AutoHidePanes, FloatingPanesComeBackAtTheirPlaceBesideTheWindow)
{
    m_frame->setGeometry(0, 0, 500, 400);
    P_show();
    const QRect window = m_frame->geometry();
    m_right->setFloating(true);
    m_right->setGeometry(window.right() - 40 - 200 + 1, window.top() + 30, 200, 150);
    m_left->setFloating(true);
    m_left->setGeometry(window.left() + 20, window.bottom() - 10 - 100 + 1, 150, 100);
    QCoreApplication::processEvents();
    const QByteArray state = m_frame->saveState(1);
    const QStringList places = m_frame->F_saveFloatingPlaces();
    ASSERT_EQ(places.size(), 2);

    m_frame.reset();
    P_makeFrame();
    ASSERT_TRUE(m_frame->P_restoreDockLayout(state, 1, {}));
    m_frame->P_restoreFloatingPlaces(places);
    m_frame->setGeometry(10, 20, 760, 560);
    P_show();
    QTest::qWait(50);
    const QRect larger = m_frame->geometry();
    ASSERT_TRUE(m_right->isVisible());
    EXPECT_EQ(larger.right() - m_right->geometry().right(), 40);
    EXPECT_EQ(m_right->geometry().top() - larger.top(), 30);
    EXPECT_EQ(m_left->geometry().left() - larger.left(), 20);
    EXPECT_EQ(larger.bottom() - m_left->geometry().bottom(), 10);
}
} // namespace
