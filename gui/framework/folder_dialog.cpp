/*
 * Asks for an existing folder with the standard dialog and remembers the last one chosen.
 */
#include "gui/framework/folder_dialog.h"

#include <QFileDialog>
#include <utility>

namespace Tools_UserInterface
{
CFolderDialog::CFolderDialog(QWidget* parent, QString title, QString initialPath)
    : m_parent(parent), m_title(std::move(title)), m_path(std::move(initialPath))
{
}

int CFolderDialog::F_doModal()
{
    const QString chosen = QFileDialog::getExistingDirectory(m_parent, m_title, m_path);
    // Cancel gives an empty string; m_path then keeps its value, where the next call starts.
    if (chosen.isEmpty())
    {
        return 2;
    }
    m_path = chosen;
    return 1;
}
} // namespace Tools_UserInterface
