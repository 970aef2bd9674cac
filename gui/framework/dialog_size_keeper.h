#pragma once

#include "foundation/xml_config_value.h"

#include <QObject>

class QWidget;

namespace Application_Base_Configuration
{
// Gives a dialog the outer size stored in its settings; a dialog already of that size is left
// where and as it is. The top-left corner stays.
void P_restoreDialogSize(QWidget& dialog, const Application::CXmlConfigValue& width,
                         const Application::CXmlConfigValue& height);
// Stores the dialog's current outer size (into the settings document; the file is written at exit).
void P_storeDialogSize(const QWidget& dialog, Application::CXmlConfigValue& width,
                       Application::CXmlConfigValue& height);

// Keeps a resizable dialog's size from one opening to the next: restores it when the dialog is
// first shown and stores it whenever the dialog closes, whatever button closed it. The values
// must outlive the dialog.
class CDialogSizeKeeper : public QObject
{
    Q_OBJECT

  public:
    CDialogSizeKeeper(QWidget& dialog, Application::CXmlConfigValue& width,
                      Application::CXmlConfigValue& height);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& m_dialog;
    Application::CXmlConfigValue& m_width;
    Application::CXmlConfigValue& m_height;
    bool m_restored = false;
};
} // namespace Application_Base_Configuration
