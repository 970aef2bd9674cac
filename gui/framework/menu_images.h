#pragma once

#include <QIcon>
#include <QImage>

#include <map>
#include <vector>

class QMenu;

namespace Tools_Application
{
// The side of one tool-bar image.
constexpr int c_toolBarImageSize = 16;

// The commands of a tool-bar resource, one per image of its strip in the strip's order; empty for
// an unknown resource. 6010 holds the frame's menu images (file, clipboard and help commands).
const std::vector<int>& F_getToolBarCommands(int toolBarId);
// The strip of images of a tool-bar resource or of its high-colour picture (":/toolbars/<id>.png");
// a null image when there is none or it does not decode.
QImage F_loadToolBarImage(int imageId);

// The images that menus show beside their commands. An action names its command by its data (an
// integer); actions with an icon of their own keep it.
class CMenuImages
{
  public:
    // Takes the images of a tool bar: from its high-colour picture when that has one image per
    // command, else from the tool bar's own strip; false when neither has. Later tool bars replace
    // the images of commands they share with earlier ones.
    bool P_addToolBar(int toolBarId, int highColourImageId = 0);
    // The image of a command; a null icon when it has none.
    QIcon F_getImage(int command) const;
    bool F_hasImage(int command) const { return m_images.count(command) != 0; }
    // Gives the actions of the menu (and of its sub-menus) the images of their commands.
    void P_applyTo(QMenu& menu) const;

  private:
    std::map<int, QIcon> m_images;
};
} // namespace Tools_Application
