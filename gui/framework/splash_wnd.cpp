/*
 * Shows a start-up picture as a frameless window cut to the picture's shape and deletes it on
 * closing. The constructor sizes, masks and centres the window, painting draws the picture with
 * two text lines over it, and a close by timer, click or direct call ends in closeEvent, which
 * hands the front to the main window.
 */
#include "gui/framework/splash_wnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace Tools_Application
{
CSplashWnd::CSplashWnd(const QImage& picture, std::string version, std::string copyright)
    // Kept in front for its time, of the main window and of a dialog of the start-up (the new-project
    // wizard) alike; it goes on its timer.
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture), m_version(std::move(version)), m_copyright(std::move(copyright))
{
    setWindowTitle(QStringLiteral("Welcome"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a picture there is no size or mask to set, so the window keeps its defaults.
    if (m_picture.isNull())
        return;
    setFixedSize(m_picture.size());
    setMask(F_buildRegion(m_picture));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QRegion CSplashWnd::F_buildRegion(const QImage& picture)
{
    QRegion region(0, 0, picture.width(), picture.height());
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
    {
        int x = 0;
        while (x < pixels.width())
        {
            // The mask drops the alpha byte, and only exact magenta matches: 0xFE00FF stays in the
            // window.
            if ((pixels.pixel(x, y) & 0xFFFFFFu) != 0xFF00FFu)
            {
                ++x;
                continue;
            }
            const int start = x;
            while (x < pixels.width() && (pixels.pixel(x, y) & 0xFFFFFFu) == 0xFF00FFu)
                ++x;
            // Magenta from 15 to the end of a 20-pixel row gives start 15 and x 20, so a 5 by 1
            // strip goes.
            region -= QRegion(start, y, x - start, 1);
        }
    }
    return region;
}

void CSplashWnd::P_closeSplash(int delayMilliseconds)
{
    if (delayMilliseconds == 0)
    {
        close();
        return;
    }
    // With the splash as context, the timer does nothing if the splash is already destroyed.
    QTimer::singleShot(delayMilliseconds, this, &QWidget::close);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(QColor(0, 64, 128));
    painter.drawText(QRect(0, 290, width(), 20), Qt::AlignCenter,
                     QStringLiteral("Version %1").arg(QString::fromStdString(m_version)));
    painter.setPen(QColor(139, 147, 150));
    painter.drawText(QRect(0, 320, width(), 20), Qt::AlignCenter, QString::fromStdString(m_copyright));
}

void CSplashWnd::mousePressEvent(QMouseEvent*)
{
    P_closeSplash(1000);
}

void CSplashWnd::closeEvent(QCloseEvent* event)
{
    // The pointer is null when no main window was set or it has since been destroyed.
    if (m_mainWindow)
    {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
    QWidget::closeEvent(event);
}
} // namespace Tools_Application
