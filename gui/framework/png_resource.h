#pragma once

#include <QPixmap>

namespace Tools
{
// The PNG image of that identifier among the program's resources (":/png/<id>.png"); a null pixmap
// when there is none or it does not decode. The caller checks isNull() before drawing.
QPixmap F_loadPngResource(int resourceId);
// Registers the pictures and cursors compiled into the framework (done by the loaders; once is enough).
void P_initFrameworkResources();
} // namespace Tools
