/*
 * Hosts one plot in a widget: resizing sets the plot's rectangle, and painting draws the plot into
 * it.
 */
#include "gui/framework/plot2d_control.h"

#include <QPainter>
#include <QResizeEvent>

namespace Tools_Controls_Plot2D
{
CPlot2DControl::CPlot2DControl(QWidget* parent) : QWidget(parent), m_plot(QRectF(0, 0, 100, 100)) {}

void CPlot2DControl::paintEvent(QPaintEvent*)
{
    // Qt double-buffers the widget's painting itself.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    m_plot.P_draw(painter);
}

void CPlot2DControl::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    if (size.width() > 0 && size.height() > 0)
        m_plot.m_rectangle = QRectF(0, 0, size.width() - 1, size.height() - 1);
    QWidget::resizeEvent(event);
}
} // namespace Tools_Controls_Plot2D
