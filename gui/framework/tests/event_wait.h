#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

namespace Framework_Test
{
// Keeps the event loop running until the condition holds or the time is up; true when it held. A
// screen test waits so for what it asserts: the window manager and the X server answer when they
// answer, later on a loaded machine.
inline bool F_waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done())
    {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
} // namespace Framework_Test
