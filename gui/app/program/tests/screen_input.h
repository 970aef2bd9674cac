#pragma once

// Real input for the composed program's screen tests: xdotool's pointer and keyboard through the
// X server's test extension, played while the GUI keeps running.
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "gui/framework/tests/event_wait.h"
#include "gui/views/variables_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTreeWidgetItemIterator>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

namespace Program_Test
{
using Application_Base_View_Variables::CViewVariables;

using Framework_Test::F_waitUntil;

// Plays xdotool commands while the GUI keeps running (a drag runs its own event loop meanwhile).
inline bool F_xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted(5000))
        return false;
    F_waitUntil([&tool] { return tool.state() == QProcess::NotRunning; }, 30000);
    return tool.state() == QProcess::NotRunning && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

inline QStringList F_at(const QPoint& point)
{
    return {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
}

// A press at from, moves in steps beyond the drag distance and on to the target, a short rest
// there, then the release (or Escape before it).
inline bool F_drag(const QPoint& from, const QPoint& to, bool escape = false)
{
    QStringList script = F_at(from);
    script << "sleep"
           << "0.3"
           << "mousedown"
           << "1"
           << "sleep"
           << "0.2";
    for (const QPoint& step : {QPoint(3, 1), QPoint(7, 3), QPoint(14, 6), QPoint(24, 8)})
        script << F_at(from + step) << "sleep"
               << "0.05";
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i)
        script << F_at(from + (to - from) * i / steps) << "sleep"
               << "0.05";
    script << F_at(to + QPoint(2, 2)) << "sleep"
           << "0.1" << F_at(to) << "sleep"
           << "0.3";
    if (escape)
        script << "key"
               << "Escape"
               << "sleep"
               << "0.2";
    script << "mouseup"
           << "1"
           << "sleep"
           << "0.2";
    return F_xdotool(script);
}

inline bool F_click(const QPoint& point)
{
    return F_xdotool(F_at(point) << "sleep"
                                 << "0.1"
                                 << "click"
                                 << "1");
}

inline bool F_key(const QString& keys)
{
    return F_xdotool({QStringLiteral("key"), keys});
}

// The widget's window is on the screen: mapped by the window manager and exposed, so that input
// reaches it (a window is visible to Qt before the window manager has mapped it).
inline bool F_isExposed(const QWidget* widget)
{
    const QWidget* window = widget != nullptr ? widget->window() : nullptr;
    return window != nullptr && widget->isVisible() && window->windowHandle() != nullptr &&
           window->windowHandle()->isExposed();
}

inline bool F_onScreen(const QPoint& global)
{
    return QGuiApplication::primaryScreen()->geometry().contains(global);
}

// The tree's item of that kind: a channel by its name, a group or a field by its own name in the
// channel.
inline QTreeWidgetItem* F_treeItem(CViewVariables& view, int kind, const std::string& channel,
                                   const std::string& name)
{
    for (QTreeWidgetItemIterator it(&view); *it != nullptr; ++it)
    {
        if (CViewVariables::F_getKind(*it) != kind)
            continue;
        const auto* object = static_cast<const Business::CBusinessObject*>(CViewVariables::F_getObject(*it));
        if (const auto* layer = dynamic_cast<const Business_DataModel::CDataLayer*>(object))
        {
            if (layer->F_getName() == channel)
                return *it;
            continue;
        }
        const auto* child = dynamic_cast<const Business_DataModel::CDataLayerChild*>(object);
        if (child == nullptr)
            continue;
        const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(child);
        const std::string& own = measure != nullptr ? measure->F_getPacketFieldName() : child->F_getName();
        if (own == name && child->F_getLayer()->F_getName() == channel)
            return *it;
    }
    return nullptr;
}

inline QTreeWidgetItem* F_fieldItem(CViewVariables& view, const std::string& channel,
                                    const std::string& field)
{
    return F_treeItem(view, CViewVariables::E_kindMeasure, channel, field);
}

} // namespace Program_Test
