/*
 * Moves a path list between a line edit and a vector, with save choosing the direction: false
 * fills the control, true reads it.
 */
#include "gui/framework/path_list_exchange.h"

#include "foundation/path_list.h"
#include "gui/framework/dialogs/message_box_title.h"

#include <QLineEdit>
#include <QMessageBox>

namespace Tools_UserInterface
{
bool DDX_PathList(QLineEdit& control, bool save, std::vector<std::string>& list, bool showMessage)
{
    if (!save)
    {
        control.setText(QString::fromStdString(Tools::F_joinPathList(list)));
        return true;
    }
    // Parsed into a local so that a failed parse leaves the caller's list as it was; list is
    // replaced only after the whole text is accepted.
    std::vector<std::string> parsed;
    if (!Tools::F_parsePathList(parsed, control.text().toStdString()))
    {
        if (showMessage)
        {
            QMessageBox::warning(control.window(), QString::fromLatin1(Application_Base::c_messageBoxTitle),
                                 QStringLiteral("Invalid path"), QMessageBox::Ok);
        }
        control.setFocus();
        return false;
    }
    list = std::move(parsed);
    return true;
}
} // namespace Tools_UserInterface
