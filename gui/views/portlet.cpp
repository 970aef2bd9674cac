/*
 * Paints a portlet by moving the painter step by step, and tells the container when a highlight
 * flag has changed. P_paint fixes the sequence, while the virtual frame, margin and content
 * methods supply the parts, so a derived portlet draws from (0, 0) without knowing its place in
 * the view. The framed variant must keep its margins in step with the lines and the title band it
 * draws.
 */
#include "gui/views/portlet.h"

#include <QApplication>
#include <QPainter>

namespace Presentation
{

// The two translations add up: a framed portlet at left 100, top 50 draws its content from (101,
// 71). The right and bottom margins are not applied here and no clip is set, so the content has to
// respect them itself.
void CPortlet::P_paint(QPainter& painter)
{
    painter.save();
    painter.translate(m_rectangle.left, m_rectangle.top);
    P_drawFrame(painter);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    P_getMargins(left, top, right, bottom);
    painter.translate(left, top);
    P_drawContent(painter);
    painter.restore();
}

void CPortlet::P_setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (m_container)
        m_container->P_invalidatePortlet(this);
}

void CPortlet::P_setDropHighlight(bool highlight)
{
    if (m_dropHighlight == highlight)
        return;
    m_dropHighlight = highlight;
    if (m_container)
        m_container->P_invalidatePortlet(this);
}

CFramePortlet::CFramePortlet(IPortletContainer* container, const S_rect& rectangle)
    : CPortlet(container, rectangle), m_normalPen(QColor(150, 150, 150), 1),
      m_highlightedPen(QColor(0, 0, 200), 1), m_normalTitle(0, 0, 0, 20), m_highlightedTitle(0, 0, 0, 20),
      m_textBrush(QColor(0, 0, 120)), m_titleFont(QApplication::font())
{
    m_normalTitle.setColorAt(0, QColor(250, 250, 250));
    m_normalTitle.setColorAt(1, QColor(200, 200, 200));
    m_normalTitle.setSpread(QGradient::RepeatSpread);
    m_highlightedTitle.setColorAt(0, QColor(245, 250, 255));
    m_highlightedTitle.setColorAt(1, QColor(150, 200, 250));
    m_highlightedTitle.setSpread(QGradient::RepeatSpread);
}

void CFramePortlet::P_getMargins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
{
    left = 1;
    // The title line lies at y = 20, so the content starts one pixel below it.
    top = 21;
    right = 1;
    bottom = 1;
}

void CFramePortlet::P_drawFrame(QPainter& painter)
{
    const bool highlighted = m_selected || m_dropHighlight;
    const int32_t w = m_rectangle.F_width();
    const int32_t h = m_rectangle.F_height();
    painter.save();
    painter.setPen(highlighted ? m_highlightedPen : m_normalPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w, h);
    painter.drawLine(0, 20, w, 20);
    // The fill covers x from 1 to w - 1 and y from 1 to 19, so it leaves the lines drawn before it
    // intact.
    painter.fillRect(QRect(1, 1, w - 1, 19), QBrush(highlighted ? m_highlightedTitle : m_normalTitle));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(m_titleFont);
    painter.setPen(QPen(m_textBrush, 1));
    painter.drawText(QRectF(5, 3, w, 20), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(m_title));
    painter.restore();
}

} // namespace Presentation
