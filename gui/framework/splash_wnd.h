#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <string>

namespace Tools_Application
{
// The start-up picture with the version and copyright lines. Qt's widgets live on the GUI
// thread, so the splash paints from there: the application shows it before building the main
// window and processes its paint at once.
class CSplashWnd : public QWidget
{
    Q_OBJECT

  public:
    // A null picture makes no window (F_isValid false).
    explicit CSplashWnd(const QImage& picture, std::string version, std::string copyright);
    bool F_isValid() const { return !m_picture.isNull(); }

    // The picture's rectangle less every horizontal run of magenta pixels.
    static QRegion F_buildRegion(const QImage& picture);
    // Closes after the delay, or at once for zero.
    void P_closeSplash(int delayMilliseconds);
    // The window brought to the front when the splash goes.
    void P_setMainWindow(QWidget* window) { m_mainWindow = window; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QImage m_picture;
    std::string m_version;
    std::string m_copyright;
    QPointer<QWidget> m_mainWindow;
};
} // namespace Tools_Application
