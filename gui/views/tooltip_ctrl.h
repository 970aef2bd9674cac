#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <map>
#include <string>

class QEvent;
class QWidget;

namespace Presentation
{

// The tips of a window's areas: each tool is an identifier with a text and a rectangle of the
// window's client area. The window relays its events: a help request over a tool's rectangle
// shows that tool's text, anywhere else hides the tip.
class CToolTipCtrl : public QObject
{
  public:
    explicit CToolTipCtrl(QWidget* window);

    // A tool already known keeps its place in the map and takes the new text and rectangle.
    void P_addTool(const void* id, const std::string& text, const QRect& rectangle = QRect());
    void P_delTool(const void* id);
    bool F_hasTool(const void* id) const { return m_tools.count(id) != 0; }
    void P_updateTipText(const void* id, const std::string& text);
    // An empty rectangle takes the tool out of the hit test.
    void P_setToolRect(const void* id, const QRect& rectangle);
    QRect F_getToolRect(const void* id) const;
    std::string F_getToolText(const void* id) const;
    // The text of the tool whose rectangle holds the client point; empty over none.
    std::string F_getTextAt(const QPoint& point) const;
    std::size_t F_getToolCount() const { return m_tools.size(); }

    // True when the event was a help request, which is then answered.
    bool F_relayEvent(QEvent* event);

  private:
    struct S_tool
    {
        std::string text;
        QRect rectangle;
    };
    QWidget* m_window;
    std::map<const void*, S_tool> m_tools;
};

} // namespace Presentation
