#pragma once

#include <QPoint>

#include <functional>
#include <map>
#include <vector>

class QToolBar;
class QWidget;

namespace Application_Base_Views
{
// One button of a view's mini tool bar; a gallery button (with choices) drops down its choices
// instead of running a command of its own.
struct S_miniToolBarButton
{
    int command = 0;
    std::vector<int> choices;
};
// The commands first to last, for a gallery's choices.
std::vector<int> F_commandRange(int first, int last);

// What the view says about each of its commands.
struct S_miniToolBarCommands
{
    std::function<bool(int)> isEnabled;
    std::function<bool(int)> isCheckable;
    std::function<bool(int)> isChecked;
    std::function<void(int)> run;
};

// The mini tool bar of a view in a project main frame: each button takes the text and image of the
// ribbon's button of the same command (the action's data) when the frame has one, else its text
// from the table (the command's number without one); the view receives the commands.
QToolBar* F_createMiniToolBar(QWidget& view, const std::vector<S_miniToolBarButton>& buttons,
                              const std::map<int, const char*>& texts, const S_miniToolBarCommands& commands,
                              QWidget* parent);

// True when the view lies in a project main frame with a ribbon: its context menu opens with the
// mini tool bar then.
bool F_hasRibbon(const QWidget& view);

// Shows a floating tool bar just above the point where a context menu opens.
void P_showAbove(QToolBar& bar, const QPoint& globalPoint);
} // namespace Application_Base_Views
