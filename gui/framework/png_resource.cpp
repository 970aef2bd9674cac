#include "gui/framework/png_resource.h"

#include <QString>

namespace Tools
{
QPixmap F_loadPngResource(int resourceId)
{
    QPixmap pixmap;
    if (!pixmap.load(QStringLiteral(":/png/%1.png").arg(resourceId), "PNG"))
    {
        return QPixmap();
    }
    return pixmap;
}
} // namespace Tools
