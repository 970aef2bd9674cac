#pragma once

#include "gui/framework/plot2d.h"

#include <QWidget>

namespace Tools_Controls_Plot2D
{
// The window that shows one plot, filling it.
class CPlot2DControl : public QWidget
{
    Q_OBJECT

  public:
    explicit CPlot2DControl(QWidget* parent = nullptr);
    Tools_Plot2D::CPlot2D& F_getPlot() { return m_plot; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A size with a zero side keeps the plot where it was.
    void resizeEvent(QResizeEvent* event) override;

  private:
    Tools_Plot2D::CPlot2D m_plot;
};
} // namespace Tools_Controls_Plot2D
