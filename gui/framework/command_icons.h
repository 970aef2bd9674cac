#pragma once

#include <QIcon>
#include <QString>

namespace Tools_Application
{
// The icon theme the program falls back on when the desktop's theme lacks an icon (Debian's
// adwaita-icon-theme, which the program's packages bring).
inline constexpr const char* c_fallbackIconTheme = "Adwaita";

// Makes the desktop's icon theme, then the fallback theme, the source of the commands' icons. Called
// once the application object exists; again changes nothing.
void P_setUpIconTheme();

// The icon of a freedesktop name from the desktop's theme or the fallback one; a null icon when
// neither has it.
QIcon F_getThemeIcon(const QString& name);

// The program's own symbols, drawn here at every size.
enum class E_symbol
{
    selectTool,
    panTool,
    zoomTool,
    timeSynchronizationTool,
    statisticsTool,
    measureTool,
    horizontalZoomIn,
    horizontalZoomOut,
    verticalZoomIn,
    verticalZoomOut,
    horizontalViewAll,
    verticalViewAll,
    timePlot,
    planView,
    leftPane,
    bottomPane,
    cascadeWindows,
    tileWindows,
    startProcessing,
    stopProcessing
};
QIcon F_getSymbolIcon(E_symbol symbol);

// A curve's marker style as the plots draw it: 0 none (a plain line), 1 diamond, 2 circle, 3 square,
// 4 diagonal cross, 5 upright cross; any other style draws as none.
QIcon F_getMarkerIcon(int style);
} // namespace Tools_Application
