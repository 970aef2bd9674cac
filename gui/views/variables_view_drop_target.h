#pragma once

#include <QPoint>
#include <QPointer>

#include <string>
#include <utility>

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
    // Why the object cannot land at the point, for the status bar; empty when the view gives none.
    virtual std::string F_getDropRefusal(const QPoint&, const Business::CBusinessObject*) const { return {}; }
};

class CViewVariables;

// A drop target that registers with one variables view at a time. Its destructor leaves the tree
// with P_setVariablesView(nullptr) while the window is still whole.
class CRegisteredDropTarget : public IViewVariablesDropTarget
{
  public:
    // Registers with the variables view (and leaves the previous one); none to leave it.
    void P_setVariablesView(CViewVariables* variables);
    CViewVariables* F_getVariablesView() const;

  private:
    QPointer<CViewVariables> m_variables;
};

// A view that takes fields from the variables view through drop operations of its own, on a field
// and its kind.
class CFieldDropTarget : public CRegisteredDropTarget
{
  public:
    // The kind of an object the view does not take.
    static constexpr int c_dropOther = 0;

    // The tree's objects, as the field and kind F_getDropField makes of them.
    bool F_canDrop(const QPoint& point, const Business::CBusinessObject* object) final;
    void P_dragOver(const QPoint& point, const Business::CBusinessObject* object) final;
    bool F_drop(const QPoint& point, const Business::CBusinessObject* object) final;
    std::string F_getDropRefusal(const QPoint& point, const Business::CBusinessObject* object) const final;
    virtual bool F_canDrop(const QPoint& point, const void* field, int kind) const = 0;
    virtual void P_dragOver(const QPoint& point, const void* field, int kind) = 0;
    virtual bool F_drop(const QPoint& point, const void* field, int kind) = 0;
    // The refusal of a field of that kind, c_dropOther included (object is then the tree's object).
    virtual std::string F_getDropRefusal(const QPoint& point, const void* field, int kind) const = 0;

  protected:
    // The field and its kind the view's drop operations take; c_dropOther for anything else.
    virtual std::pair<const void*, int> F_getDropField(const Business::CBusinessObject* object) const = 0;
};

} // namespace Application_Base_View_Variables
