#pragma once

#include "foundation/version_info.h"

#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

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

// One regional helpline of the support team; an empty number is one the build does not give.
struct S_helpline
{
    std::string region;
    std::string number;
};

// How the support team is reached, as the About box shows it.
struct S_supportContacts
{
    std::string email;
    // The 24/7 helplines by region; those without a number are not shown, and the row not at all
    // when none has one.
    std::vector<S_helpline> helplines;
};

// The About box: the application's picture at its top, then product name, version, build number,
// release date and copyright of this build, and the support team's address and helplines.
class CBaseAboutDlg : public QDialog
{
    Q_OBJECT

  public:
    CBaseAboutDlg(const std::string& productName, const S_supportContacts& support,
                  const QImage& picture = QImage(), QWidget* parent = nullptr);
    // Product name, product version, build number, release date, copyright.
    const std::string& F_getText(int index) const { return m_texts[index]; }
    // The helplines shown, "region: number", in the order given.
    const std::vector<std::string>& F_getHelplineTexts() const { return m_helplines; }

  private:
    std::string m_texts[5];
    std::vector<std::string> m_helplines;
};
} // namespace Application_Base
