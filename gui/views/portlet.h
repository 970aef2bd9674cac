#pragma once

#include <QBrush>
#include <QFont>
#include <QLinearGradient>
#include <QPen>

#include <cstdint>
#include <string>

class QPainter;
class QWidget;

namespace Presentation
{
class CPortlet;

// A rectangle in pixels: right and bottom lie just past the last pixel, so width = right - left.
struct S_rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t F_width() const { return right - left; }
    int32_t F_height() const { return bottom - top; }
    bool F_contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    S_rect F_grown(int32_t margin) const
    {
        return {left - margin, top - margin, right + margin, bottom + margin};
    }
    bool operator==(const S_rect& other) const = default;
};

// What a view offers the portlets it holds.
class CToolTipCtrl;

class IPortletContainer
{
  public:
    virtual ~IPortletContainer() = default;
    virtual void P_invalidatePortlet(CPortlet* portlet) = 0;
    // The control that shows the portlets' tips; none when there is none.
    virtual CToolTipCtrl* F_getToolTip() = 0;
    virtual void P_getScrollPosition(int32_t& x, int32_t& y) = 0;
    virtual QWidget* F_getWindowHandle() = 0;
};

// One drawable, rectangular part of a view, in the view's document coordinates.
class CPortlet
{
  public:
    explicit CPortlet(IPortletContainer* container, const S_rect& rectangle)
        : m_container(container), m_rectangle(rectangle)
    {
    }
    CPortlet(const CPortlet&) = delete;
    CPortlet& operator=(const CPortlet&) = delete;
    virtual ~CPortlet() = default;

    virtual void P_setRect(const S_rect& rectangle) { m_rectangle = rectangle; }
    virtual void P_getMargins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
    {
        left = top = right = bottom = 0;
    }
    virtual void P_drawFrame(QPainter&) {}
    virtual void P_drawContent(QPainter&) {}

    // The frame at the portlet's origin, then the content at the margins' origin.
    void P_paint(QPainter& painter);
    // Each asks for one repaint when the flag changes.
    void P_setSelected(bool selected);
    void P_setDropHighlight(bool highlight);

    const S_rect& F_getRect() const { return m_rectangle; }
    bool F_isSelected() const { return m_selected; }
    bool F_isDropHighlighted() const { return m_dropHighlight; }
    IPortletContainer* F_getContainer() const { return m_container; }

  protected:
    IPortletContainer* m_container;
    S_rect m_rectangle;
    bool m_selected = false;
    bool m_dropHighlight = false;
};

// A portlet with a frame line and a 20-pixel title band drawn with a gradient.
class CFramePortlet : public CPortlet
{
  public:
    CFramePortlet(IPortletContainer* container, const S_rect& rectangle);

    void P_getMargins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const override;
    void P_drawFrame(QPainter& painter) override;

    const std::string& F_getTitle() const { return m_title; }
    void P_setTitle(const std::string& title) { m_title = title; }

  protected:
    QPen m_normalPen;
    QPen m_highlightedPen;
    QLinearGradient m_normalTitle;
    QLinearGradient m_highlightedTitle;
    QBrush m_textBrush;
    QFont m_titleFont;
    std::string m_title;
};

} // namespace Presentation
