#include "gui/framework/dialogs/wheel_focus_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>

namespace Tools_Controls
{
namespace
{
bool F_isGuarded(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr &&
           (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) &&
           qobject_cast<QDialog*>(widget->window()) != nullptr;
}

class CWheelFocusGuard : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::Wheel:
            if (F_isGuarded(watched) && !static_cast<QWidget*>(watched)->hasFocus())
            {
                // Ignored and filtered out: the application hands a real wheel turn on to the parent.
                event->ignore();
                return true;
            }
            break;
        case QEvent::Polish:
        case QEvent::Show:
            // A box with the wheel focus policy would take the focus from the turn that reaches it
            // before this filter sees the turn.
            if (F_isGuarded(watched))
            {
                auto* widget = static_cast<QWidget*>(watched);
                if (widget->focusPolicy() == Qt::WheelFocus)
                    widget->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

constexpr const char* c_guardName = "wheelFocusGuard";
} // namespace

void P_installWheelFocusGuard()
{
    QCoreApplication* application = QCoreApplication::instance();
    // The guard is a child of the application, found by its name: one for the program's life.
    if (application == nullptr ||
        application->findChild<CWheelFocusGuard*>(c_guardName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* guard = new CWheelFocusGuard(application);
    guard->setObjectName(c_guardName);
    application->installEventFilter(guard);
}
} // namespace Tools_Controls
