#pragma once

// A user's steps through windows that run event loops of their own (a modal dialog, a popup menu):
// each step waits for what it needs on the screen, then acts: its act runs, and the xdotool input
// its input gives is played without waiting for its end (the next step waits for the tool to end,
// not for the window it opens). The steps are played from a timer, so they go on inside whatever
// loop the previous one opened. A step that does not come within the bound fails the run, and the
// modal windows and popups are then closed, innermost first, so that the caller's own wait returns.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>
#include <QProcess>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Program_Test
{
class CScreenScript
{
  public:
    struct S_step
    {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act = {};
        // xdotool's arguments, played once the step acts (nothing for an empty list).
        std::function<QStringList()> input = {};
        // Played again while the step is not ready (a key that something else took).
        std::function<QStringList()> nudge = {};
    };

    explicit CScreenScript(std::vector<S_step> steps, int boundMs = 90000)
        : m_steps(std::move(steps)), m_bound(boundMs)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { P_poll(); });
    }
    ~CScreenScript() { m_tool.waitForFinished(5000); }

    // Starts the clock and the steps, then runs start (which may open a modal window and return once
    // it is closed) and keeps the event loop running until every step has acted or the bound passed.
    // Empty when every step came, else the name of the one that did not.
    std::string F_run(const std::function<void()>& start = {})
    {
        m_clock.start();
        m_timer.start();
        if (start)
            start();
        while (!F_done() && !m_stuck)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Once stuck, the windows still open are closed by the timer; their loops end here.
        while (m_stuck &&
               (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_timer.stop();
        m_tool.waitForFinished(5000);
        return F_done() ? std::string() : m_steps[m_next].name;
    }
    bool F_done() const { return m_next == m_steps.size(); }
    // Called once when the bound passes, before anything is closed (a screenshot of what stands).
    std::function<void()> m_onStuck;
    // When set, a message box whose text holds none of these parts is written down and closed.
    bool m_closeUnexpectedMessages = false;
    std::vector<std::string> m_expectedMessages;
    const std::vector<std::string>& F_unexpectedMessages() const { return m_unexpected; }

  private:
    void P_poll()
    {
        if (m_busy || F_done())
            return;
        const QScopedValueRollback<bool> busy(m_busy, true);
        if (!m_stuck && m_clock.elapsed() > m_bound)
        {
            m_stuck = true;
            if (m_onStuck)
                m_onStuck();
        }
        if (m_stuck)
        {
            P_closeInnermost();
            return;
        }
        if (m_tool.state() != QProcess::NotRunning)
            return;
        if (P_closeUnexpected())
            return;
        const S_step& step = m_steps[m_next];
        if (!step.ready())
        {
            if (step.nudge)
                P_play(step.nudge());
            return;
        }
        ++m_next;
        std::printf("[ step ] %s\n", step.name.c_str());
        std::fflush(stdout);
        if (step.act)
            step.act();
        if (step.input)
            P_play(step.input());
    }
    bool P_closeUnexpected()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m_closeUnexpectedMessages || box == nullptr || !box->isVisible() ||
            std::any_of(m_expectedMessages.begin(), m_expectedMessages.end(),
                        [box](const std::string& part)
                        { return box->text().contains(QString::fromStdString(part)); }))
            return false;
        m_unexpected.push_back(box->text().toStdString());
        box->reject();
        return true;
    }
    void P_play(const QStringList& arguments)
    {
        if (!arguments.isEmpty())
            m_tool.start(QStringLiteral("xdotool"), arguments);
    }
    static void P_closeInnermost()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }

    std::vector<S_step> m_steps;
    std::size_t m_next = 0;
    int m_bound;
    bool m_busy = false;
    bool m_stuck = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QProcess m_tool;
    std::vector<std::string> m_unexpected;
};

// xdotool started and left to run: the window its input opens runs a loop of its own meanwhile.
inline void P_playInput(const QStringList& arguments)
{
    QProcess::startDetached(QStringLiteral("xdotool"), arguments);
}

inline void P_playClickAt(const QPoint& at, int button = 1)
{
    P_playInput({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("sleep"), QStringLiteral("0.15"), QStringLiteral("click"),
                 QString::number(button)});
}

inline void P_playClickOn(const QWidget* widget, int button = 1)
{
    P_playClickAt(widget->mapToGlobal(widget->rect().center()), button);
}
} // namespace Program_Test
