/*
 * Builds a view's floating tool bar and places it on the screen. The ribbon is looked up through
 * the view's top-level window, and its buttons serve as models for icon and text while the bar is
 * built; later changes to the ribbon are not followed. State comes from the view's callbacks at
 * that moment, and triggering an action calls back into the view. The bar is created first and
 * shown afterwards, since its size decides where it goes.
 */
#include "gui/views/mini_tool_bar.h"

#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/panel_frames.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace Application_Base_Views
{
namespace
{
const Tools_Application::CRibbonBar* F_ribbonOf(const QWidget& view)
{
    const auto* frame = qobject_cast<const Application_Base::CBaseProjectMainFrame*>(view.window());
    return frame != nullptr ? frame->F_getRibbonBar() : nullptr;
}
} // namespace

// Both ends are included: 3 to 5 gives 3, 4, 5. A first above last gives an empty list, which
// makes a button without a menu.
std::vector<int> F_commandRange(int first, int last)
{
    std::vector<int> commands;
    for (int command = first; command <= last; ++command)
        commands.push_back(command);
    return commands;
}

bool F_hasRibbon(const QWidget& view)
{
    return F_ribbonOf(view) != nullptr;
}

QToolBar* F_createMiniToolBar(QWidget& view, const std::vector<S_miniToolBarButton>& buttons,
                              const std::map<int, const char*>& texts, const S_miniToolBarCommands& commands,
                              QWidget* parent)
{
    const Tools_Application::CRibbonBar* ribbon = F_ribbonOf(view);
    const auto ribbonAction = [ribbon](int command) -> const QAction*
    {
        if (ribbon == nullptr)
            return nullptr;
        for (const QToolButton* button : ribbon->findChildren<QToolButton*>())
            if (const QAction* action = button->defaultAction(); action && action->data().toInt() == command)
                return action;
        return nullptr;
    };
    auto* bar = new QToolBar(parent);
    const auto makeAction = [&](int command, QObject* owner)
    {
        auto* action = new QAction(owner);
        action->setData(command);
        if (const QAction* model = ribbonAction(command))
        {
            action->setIcon(model->icon());
            action->setText(model->text());
        }
        else
        {
            const auto text = texts.find(command);
            action->setText(text != texts.end() ? QString::fromUtf8(text->second)
                                                : QStringLiteral("%1").arg(command));
        }
        // An empty std::function throws when called, so each callback is tested first; without
        // isEnabled the action stays disabled.
        action->setEnabled(commands.isEnabled && commands.isEnabled(command));
        action->setCheckable(commands.isCheckable && commands.isCheckable(command));
        action->setChecked(action->isCheckable() && commands.isChecked && commands.isChecked(command));
        // The view is the connection's context, so the connection ends with the view. The callback
        // is copied, so the caller's command structure need not outlive this call.
        QObject::connect(action, &QAction::triggered, &view,
                         [run = commands.run, command]
                         {
                             if (run)
                                 run(command);
                         });
        return action;
    };
    for (const S_miniToolBarButton& button : buttons)
    {
        QAction* action = makeAction(button.command, bar);
        bar->addAction(action);
        if (button.choices.empty())
            continue;
        auto* menu = new QMenu(bar);
        for (int choice : button.choices)
            menu->addAction(makeAction(choice, menu));
        action->setMenu(menu);
    }
    return bar;
}

void P_showAbove(QToolBar& bar, const QPoint& globalPoint)
{
    // Changing the window flags hides a widget, so this comes before measuring and before the
    // final show.
    bar.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar.adjustSize();
    // Wholly on the screen: a bar wider than it shows the buttons with their images only (their
    // texts in their tooltips), then is moved in from the screen's edges.
    const QScreen* screen = QGuiApplication::screenAt(globalPoint);
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    if (room.isValid() && bar.width() > room.width())
    {
        for (QToolButton* button : bar.findChildren<QToolButton*>())
            if (button->defaultAction() != nullptr && !button->defaultAction()->icon().isNull())
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar.adjustSize();
    }
    QPoint place = globalPoint - QPoint(0, bar.height() + 2);
    if (room.isValid())
    {
        bar.resize(std::min(bar.width(), room.width()), bar.height());
        // With a screen from 0 to 1919 and a bar 300 wide, a point at x 1800 is moved to 1620. The
        // inner maximum keeps the upper limit from falling below the lower one, which std::clamp
        // requires.
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - bar.width())));
        place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - bar.height())));
    }
    bar.move(place);
    bar.show();
}
} // namespace Application_Base_Views
