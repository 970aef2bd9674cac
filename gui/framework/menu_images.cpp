/*
 * Maps command numbers to small icons cut from tool-bar strips, and hands those icons to menus.
 * P_addToolBar pairs each square cell of a strip with the command at the same position in
 * F_getToolBarCommands and stores an icon for it; P_applyTo walks a menu and reads that store.
 * Tool bars therefore have to be added before a menu is given its images.
 */
#include "gui/framework/menu_images.h"

#include "gui/framework/png_resource.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QString>

namespace Tools_Application
{
const std::vector<int>& F_getToolBarCommands(int toolBarId)
{
    // New, Open, Save, Print, Cut, Copy, Paste, About.
    static const std::vector<int> c_menuImages = {57600, 57601, 57603, 57607, 57635, 57634, 57637, 57664};
    static const std::vector<int> c_none;
    return toolBarId == 6010 ? c_menuImages : c_none;
}

QImage F_loadToolBarImage(int imageId)
{
    Tools::P_initFrameworkResources();
    QImage image;
    if (!image.load(QStringLiteral(":/toolbars/%1.png").arg(imageId), "PNG"))
        return QImage();
    return image;
}

namespace
{
// A strip fits the commands when it is one image high and one image wide per command.
bool F_fits(const QImage& strip, std::size_t commands)
{
    return !strip.isNull() && strip.height() == c_toolBarImageSize &&
           static_cast<std::size_t>(strip.width()) == commands * c_toolBarImageSize;
}
} // namespace

bool CMenuImages::P_addToolBar(int toolBarId, int highColourImageId)
{
    const std::vector<int>& commands = F_getToolBarCommands(toolBarId);
    if (commands.empty())
        return false;
    QImage strip = highColourImageId != 0 ? F_loadToolBarImage(highColourImageId) : QImage();
    if (!F_fits(strip, commands.size()))
        strip = F_loadToolBarImage(toolBarId);
    // Both candidate strips must pass the same size test: for the eight commands of 6010 only a
    // picture of 128 by 16 pixels is cut up. On failure m_images is left untouched.
    if (!F_fits(strip, commands.size()))
        return false;
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        // Cell 3 starts at x = 48 and belongs to the fourth command, 57607.
        const QImage image =
            strip.copy(static_cast<int>(i) * c_toolBarImageSize, 0, c_toolBarImageSize, c_toolBarImageSize);
        m_images[commands[i]] = QIcon(QPixmap::fromImage(image));
    }
    return true;
}

QIcon CMenuImages::F_getImage(int command) const
{
    const auto found = m_images.find(command);
    return found != m_images.end() ? found->second : QIcon();
}

void CMenuImages::P_applyTo(QMenu& menu) const
{
    for (QAction* action : menu.actions())
    {
        if (QMenu* sub = action->menu())
            P_applyTo(*sub);
        bool isCommand = false;
        // Data that is missing or is no number leaves isCommand false, and the action gets no
        // image.
        const int command = action->data().toInt(&isCommand);
        if (isCommand && action->icon().isNull() && F_hasImage(command))
            action->setIcon(F_getImage(command));
    }
}
} // namespace Tools_Application
