#include "gui/framework/png_resource.h"

#include <QString>
#include <QtGlobal>

// At file scope: the resource's initialiser is declared where it is used.
static void P_registerFrameworkResources()
{
    Q_INIT_RESOURCE(framework);
}

namespace Tools
{
void P_initFrameworkResources()
{
    static const bool registered = (P_registerFrameworkResources(), true);
    (void)registered;
}

QPixmap F_loadPngResource(int resourceId)
{
    P_initFrameworkResources();
    QPixmap pixmap;
    if (!pixmap.load(QStringLiteral(":/png/%1.png").arg(resourceId), "PNG"))
    {
        return QPixmap();
    }
    return pixmap;
}
} // namespace Tools
