/*
 * Checks that a mouse press goes to the window's interactor first and reaches the window's own
 * handler only if the interactor leaves it unhandled. Two interactors, one taking presses and one
 * not, write to a shared log that shows the order of activation, press and deactivation. The same
 * test then checks the cursors that interactors built from a Qt shape or a numeric id give the
 * window.
 */
#include "gui/framework/interactor.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using namespace Tools_Application;

class CRecordingInteractor : public CInteractor
{
  public:
    CRecordingInteractor(std::vector<std::string>& log, std::string name, bool takes)
        : m_log(log), m_name(std::move(name)), m_takes(takes)
    {
    }
    void P_activate() override { m_log.push_back(m_name + " on"); }
    void P_deactivate() override { m_log.push_back(m_name + " off"); }
    void P_onLButtonDown(Qt::KeyboardModifiers, int x, int y, bool& handled) override
    {
        m_log.push_back(m_name + " down " + std::to_string(x) + "," + std::to_string(y));
        // True ends the press here; false lets it go on to the window.
        handled = m_takes;
    }

  private:
    // A reference, so the log must outlive the interactor.
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_takes;
};

// Records what reaches the window's own processing.
class CTestWindow : public CInteractorWnd
{
  public:
    int m_defaultPresses = 0;

  protected:
    // Interactors get their presses although this override never calls the base class, so they
    // must be asked before this handler runs.
    void mousePressEvent(QMouseEvent*) override { ++m_defaultPresses; }
};

TEST(Interactors, ForwardAndFallBackToTheWindow)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    CTestWindow window;
    const auto press = [&window]
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 7), QPointF(5, 7), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    press();
    EXPECT_EQ(window.m_defaultPresses, 1);

    std::vector<std::string> log;
    CRecordingInteractor zoom(log, "zoom", true);
    CRecordingInteractor pan(log, "pan", false);
    window.P_setInteractor(&zoom);
    press();
    EXPECT_EQ(window.m_defaultPresses, 1);
    // Replacing the interactor switches the old one off before the new one on, as the log shows.
    window.P_setInteractor(&pan);
    press();
    EXPECT_EQ(window.m_defaultPresses, 2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"zoom on", "zoom down 5,7", "zoom off", "pan on", "pan down 5,7"}));

    CCursorInteractor cross(Qt::CrossCursor);
    bool handled = false;
    EXPECT_TRUE(cross.F_onSetCursor(&window, false, handled));
    EXPECT_TRUE(handled);
    // Passing false still reports the request as handled but leaves the window's cursor alone;
    // true sets it.
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    cross.F_onSetCursor(&window, true, handled);
    EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);

    // The program's own cursors, pointing with the arrow's tip (the "no drop" circle with its centre).
    for (const uint16_t id : {6020, 6021, 6022, 6023, 6024, 6025})
    {
        CCursorInteractor tool(id);
        tool.F_onSetCursor(&window, true, handled);
        EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor) << id;
        EXPECT_EQ(window.cursor().pixmap().size(), QSize(32, 32)) << id;
        EXPECT_EQ(window.cursor().hotSpot(), id == 6021 ? QPoint(16, 15) : QPoint(1, 1)) << id;
    }
    // An id without a cursor gives the fallback shape.
    EXPECT_EQ(Tools_Application::F_loadCursorResource(6099, Qt::CrossCursor).shape(), Qt::CrossCursor);
}
} // namespace
