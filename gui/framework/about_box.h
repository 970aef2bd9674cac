#pragma once

#include "foundation/version_info.h"

#include <QDialog>
#include <string>

class QWidget;

namespace Application_Base
{
// The "mailto:" address of a support request: the build's details in the body, empty fields for
// the user. Every field is percent-encoded, so a name holding "&" or "?" cannot cut the address.
std::string F_buildSupportRequestAddress(const std::string& productName,
                                         const Application::CVersionInfo& version,
                                         const std::string& supportAddress);
// What the user is shown when no mail program takes the request: the address to write to and the
// build's details.
std::string F_buildSupportRequestText(const std::string& productName,
                                      const Application::CVersionInfo& version,
                                      const std::string& supportAddress);
// Hands the request to the desktop's mail program; without one the user is shown the address and the
// details (F_buildSupportRequestText).
void P_sendSupportRequest(QWidget* parent, const std::string& productName, const std::string& supportAddress);

// The About box: product name, version, build number, release date and copyright of this build.
class CBaseAboutDlg : public QDialog
{
    Q_OBJECT

  public:
    CBaseAboutDlg(const std::string& productName, const std::string& supportAddress,
                  QWidget* parent = nullptr);
    // Product name, product version, build number, release date, copyright.
    const std::string& F_getText(int index) const { return m_texts[index]; }

  private:
    std::string m_texts[5];
};
} // namespace Application_Base
