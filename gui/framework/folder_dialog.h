#pragma once

#include <QString>

class QWidget;

namespace Tools_UserInterface
{
// The folder chooser.
class CFolderDialog
{
  public:
    explicit CFolderDialog(QWidget* parent = nullptr, QString title = QString(),
                           QString initialPath = QString());
    // 1 (OK) with the chosen folder kept in the dialog, 2 (cancel) otherwise.
    int F_doModal();
    const QString& F_getPath() const { return m_path; }

  private:
    QWidget* m_parent;
    QString m_title;
    QString m_path;
};
} // namespace Tools_UserInterface
