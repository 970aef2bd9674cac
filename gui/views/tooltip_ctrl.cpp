/*
 * Keeps a table of identifiers, each with a text and a rectangle, and answers a window's help
 * requests from it. F_relayEvent takes the position out of the event, F_getTextAt looks it up
 * among the rectangles, and QToolTip shows or hides the result.
 */
#include "gui/views/tooltip_ctrl.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace Presentation
{

CToolTipCtrl::CToolTipCtrl(QWidget* window) : QObject(window), m_window(window) {}

void CToolTipCtrl::P_addTool(const void* id, const std::string& text, const QRect& rectangle)
{
    m_tools[id] = S_tool{text, rectangle};
}

void CToolTipCtrl::P_delTool(const void* id)
{
    m_tools.erase(id);
}

void CToolTipCtrl::P_updateTipText(const void* id, const std::string& text)
{
    const auto found = m_tools.find(id);
    if (found != m_tools.end())
        found->second.text = text;
}

void CToolTipCtrl::P_setToolRect(const void* id, const QRect& rectangle)
{
    const auto found = m_tools.find(id);
    if (found != m_tools.end())
        found->second.rectangle = rectangle;
}

QRect CToolTipCtrl::F_getToolRect(const void* id) const
{
    const auto found = m_tools.find(id);
    return found == m_tools.end() ? QRect() : found->second.rectangle;
}

std::string CToolTipCtrl::F_getToolText(const void* id) const
{
    const auto found = m_tools.find(id);
    return found == m_tools.end() ? std::string() : found->second.text;
}

std::string CToolTipCtrl::F_getTextAt(const QPoint& point) const
{
    // The map is ordered by identifier address, so where two rectangles overlap the tool with the
    // lower address wins, whichever was added first.
    for (const auto& [id, tool] : m_tools)
        if (!tool.rectangle.isEmpty() && tool.rectangle.contains(point))
            return tool.text;
    return std::string();
}

bool CToolTipCtrl::F_relayEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const std::string text = F_getTextAt(help->pos());
    // A tool with an empty text hides the tip just as a miss does, and the event still counts as
    // answered.
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), QString::fromStdString(text), m_window);
    return true;
}

} // namespace Presentation
