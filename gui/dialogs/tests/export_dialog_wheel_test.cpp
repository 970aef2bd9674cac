#include "gui/dialogs/export_dialogs.h"
#include "gui/dialogs/tests/dialog_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Application_Base_Export;

namespace
{
// The wheel over a closed combo box of an export dialog: scrolling past the SBET channel must not
// change it. The channel choice lists three channels, the second one chosen.
class ExportDialogWheel : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        m_dialog = std::make_unique<CExportSbetDlg>(
            Dialogs_Test::F_withSources(std::vector<S_exportDataFile>{
                {"/runs/x.qdf",
                 {{"IMU", "IMU", {}, 0.0}, {"NAV", "NAV", {}, 0.0}, {"UTC", "UTC", {}, 0.0}},
                 0.0,
                 ""}}),
            0, "NAV");
        m_dialog->P_open();
        m_dialog->show();
        ASSERT_TRUE(
            F_waitFor([this] { return m_dialog->windowHandle() && m_dialog->windowHandle()->isExposed(); }));
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        m_channel = m_dialog->F_channelItem();
        ASSERT_EQ(m_channel->currentText(), "NAV");
        // The focus is on another item, as after typing the target.
        m_dialog->F_targetItem()->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(m_channel->hasFocus());
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_application.reset();
    }
    void P_wheel(QWidget* widget, int delta)
    {
        const QPoint centre = widget->rect().center();
        QWheelEvent event(QPointF(centre), QPointF(widget->mapToGlobal(centre)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
    template <class T_condition> bool F_waitFor(T_condition condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    int m_argc = 1;
    char m_name[18] = "gui_dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<CExportSbetDlg> m_dialog;
    QComboBox* m_channel = nullptr;
};

TEST_F(ExportDialogWheel, AClosedComboTakesTheWheelOnlyWithTheFocus)
{
    EXPECT_EQ(m_channel->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus either";
    P_wheel(m_channel, -120);
    P_wheel(m_channel, 120);
    P_wheel(m_channel, -120);
    EXPECT_EQ(m_channel->currentText(), "NAV");
    EXPECT_FALSE(m_channel->hasFocus());

    m_channel->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(m_channel->hasFocus());
    P_wheel(m_channel, -120);
    EXPECT_EQ(m_channel->currentText(), "UTC") << "with the focus, the wheel chooses";
}

// The same with the X server's own wheel turns under the pointer (xdotool), as a user's mouse sends
// them; only where the program runs on X.
TEST_F(ExportDialogWheel, RealWheelTurnsUnderThePointer)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(F_waitFor([this] { return m_dialog->isActiveWindow(); }));
    // The dialog opens with its groups whole; made smaller by the user, its form scrolls.
    QScrollArea* area = m_dialog->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    m_dialog->resize(m_dialog->width(), 300);
    ASSERT_TRUE(F_waitFor([&] { return area->verticalScrollBar()->maximum() > 0; }))
        << "the form is taller than the dialog";
    // The form at its top, the channel under the pointer: the wheel can scroll the form down.
    area->verticalScrollBar()->setValue(0);
    const auto centre = [this] { return m_channel->mapToGlobal(m_channel->rect().center()); };
    if (QApplication::widgetAt(centre()) != m_channel)
        area->ensureWidgetVisible(m_channel);
    ASSERT_TRUE(F_waitFor([&] { return QApplication::widgetAt(centre()) == m_channel; }))
        << "the pointer is over the combo box";
    // A turn of the X server's wheel under the pointer; done once the dialog has answered it.
    const auto turn = [&](const char* button, const std::function<bool()>& answered)
    {
        const QPoint at = centre();
        ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                                "click", button}),
                  0);
        EXPECT_TRUE(F_waitFor(answered)) << "the turn had no effect";
    };
    const int scrolled = area->verticalScrollBar()->value();
    turn("5", [&] { return area->verticalScrollBar()->value() > scrolled; });
    EXPECT_EQ(m_channel->currentText(), "NAV") << "the turn chose in the closed combo box";
    EXPECT_FALSE(m_channel->hasFocus());

    area->ensureWidgetVisible(m_channel);
    m_channel->setFocus();
    ASSERT_TRUE(
        F_waitFor([&] { return m_channel->hasFocus() && QApplication::widgetAt(centre()) == m_channel; }));
    turn("5", [&] { return m_channel->currentText() == "UTC"; });
    EXPECT_EQ(m_channel->currentText(), "UTC") << "with the focus, the turn chooses";
}
} // namespace
