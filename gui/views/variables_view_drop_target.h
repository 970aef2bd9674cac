#pragma once

#include <QPoint>

class QWidget;

namespace Business
{
class CBusinessObject;
}

namespace Application_Base_View_Variables
{

// A view that takes data-model objects (channels, groups, measure and enumerated fields) dragged
// from the variables view. Points are in the target window's client coordinates.
class IViewVariablesDropTarget
{
  public:
    virtual ~IViewVariablesDropTarget() = default;
    virtual bool F_canDrop(const QPoint& point, const Business::CBusinessObject* object) = 0;
    // Shows where the object would land.
    virtual void P_dragOver(const QPoint& point, const Business::CBusinessObject* object) = 0;
    virtual void P_dragLeave() = 0;
    // True when something was done.
    virtual bool F_drop(const QPoint& point, const Business::CBusinessObject* object) = 0;
    virtual QWidget* F_getWnd() = 0;
};

} // namespace Application_Base_View_Variables
