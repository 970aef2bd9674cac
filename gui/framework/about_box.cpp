/*
 * Builds a support request as a "mailto:" address and hands it to the desktop, and shows the About
 * box with the build's details and the support contacts. P_sendSupportRequest loads the version
 * block once and gives it to both text builders, so the mail and the fallback message name the
 * same product and build. The two builders are plain functions of their arguments and open nothing
 * themselves. The dialog loads the version block for itself, fills its text members first and
 * makes its widgets from them, so the getters return the same strings that the user sees.
 */
#include "gui/framework/about_box.h"

#include "gui/framework/desktop_open.h"
#include "gui/framework/dialogs/message_box_title.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Application_Base
{
namespace
{
constexpr const char* c_defaultProductName = "CORMAL INS";
constexpr const char* c_textMailFailed = "Failed to prepare the e-mail.\n\nCheck that a default mailing "
                                         "software is available on your workstation.";

// The application's name for the product, else the version block's, else the default.
std::string F_productOf(const std::string& productName, const Application::CVersionInfo& version)
{
    std::string product = productName.empty() ? version.F_getProductName() : productName;
    return product.empty() ? std::string(c_defaultProductName) : product;
}

// Encodes the text as UTF-8 and escapes all but letters, digits and "-", ".", "_", "~": "A&B"
// becomes "A%26B".
std::string F_encode(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}
} // namespace

std::string F_buildSupportRequestAddress(const std::string& productName,
                                         const Application::CVersionInfo& version,
                                         const std::string& supportAddress)
{
    // The literals below are already percent-encoded, so only the inserted values go through
    // F_encode; encoding the whole body would turn each "%20" into "%2520".
    const std::string product = F_productOf(productName, version);
    // An encoded carriage return and line feed, the line break of a mail body.
    const std::string line = "%0d%0a";
    const std::string body = "Product%20name:%20" + F_encode(product) + line + "Version:%20" +
                             F_encode(version.F_getFileVersion()) + line + "Build%20number:%20" +
                             F_encode(version.F_getBuildNumber()) + line + "Owning%20company:%20" + line +
                             "Operating%20company:%20" + line + "Your%20contact%20details:%20" + line +
                             "Comments:%20" + line;
    return "mailto:" + supportAddress + "?subject=" + F_encode(product) + "%20support%20request&body=" + body;
}

std::string F_buildSupportRequestText(const std::string& productName,
                                      const Application::CVersionInfo& version,
                                      const std::string& supportAddress)
{
    // Plain text for a message box, so nothing is encoded here; the product name follows the same
    // fallback as in the mail.
    const std::string product = F_productOf(productName, version);
    return std::string(c_textMailFailed) + "\n\nPlease write to " + supportAddress +
           " with these details:\n\nProduct name: " + product + "\nVersion: " + version.F_getFileVersion() +
           "\nBuild number: " + version.F_getBuildNumber();
}

void P_sendSupportRequest(QWidget* parent, const std::string& productName, const std::string& supportAddress)
{
    Application::CVersionInfo version;
    version.P_load();
    // The version block must be loaded by now, since the address takes its name, version and build
    // number from it.
    const std::string address = F_buildSupportRequestAddress(productName, version, supportAddress);
    if (Tools_Application::F_openWithDesktop(QUrl::fromEncoded(QByteArray::fromStdString(address))))
        return;
    // Without a mail program the user still gets the address, and the details to copy.
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                    QString::fromStdString(F_buildSupportRequestText(productName, version, supportAddress)),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("supportRequestFallback"));
    // Lets the user select and copy the address and details by mouse or keyboard.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

CBaseAboutDlg::CBaseAboutDlg(const std::string& productName, const S_supportContacts& support,
                             const QImage& picture, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About..."));
    Application::CVersionInfo version;
    version.P_load();
    // The order of these five is fixed by F_getText and by the labels below. Unlike the support
    // request, the name has no built-in default here: with both sources empty the field stays
    // empty.
    m_texts[0] = productName.empty() ? version.F_getProductName() : productName;
    m_texts[1] = version.F_getProductVersion();
    m_texts[2] = version.F_getBuildNumber();
    m_texts[3] = version.F_getBuildReleaseDate();
    m_texts[4] = version.F_getLegalCopyright();

    auto* layout = new QVBoxLayout(this);
    // A null picture, the default argument, leaves the banner out altogether instead of an empty
    // row.
    if (!picture.isNull())
    {
        auto* banner = new QLabel;
        banner->setObjectName(QStringLiteral("aboutPicture"));
        banner->setPixmap(QPixmap::fromImage(picture));
        banner->setAlignment(Qt::AlignCenter);
        layout->addWidget(banner);
    }
    layout->addWidget(new QLabel(QStringLiteral("<b>Version information</b>")));
    auto* fields = new QFormLayout;
    const char* labels[] = {"Product name:", "Product version:", "Build number:", "Released:", "Copyright:"};
    // Pairs labels[index] with m_texts[index]; a new row needs an entry in both arrays, in the
    // same position, and a higher bound.
    for (int index = 0; index < 5; ++index)
    {
        auto* field = new QLineEdit(QString::fromStdString(m_texts[index]));
        field->setReadOnly(true);
        // Each text shows whole.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(field->text()) + 16);
        fields->addRow(QString::fromLatin1(labels[index]), field);
    }
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("<b>Support</b>")));
    auto* contacts = new QFormLayout;
    auto* email = new QLabel(QString::fromStdString(support.email));
    email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contacts->addRow(QStringLiteral("Email:"), email);
    // A region "North" with number "123" is kept as "North: 123"; an entry without a number is
    // dropped here, so F_getHelplineTexts lists just what is shown.
    for (const S_helpline& helpline : support.helplines)
        if (!helpline.number.empty())
            m_helplines.push_back(helpline.region + ": " + helpline.number);
    if (!m_helplines.empty())
    {
        QStringList lines;
        for (const std::string& line : m_helplines)
            lines << QString::fromStdString(line);
        // One label holds all the numbers, a line each, so they share a single form row and can be
        // selected together.
        auto* numbers = new QLabel(lines.join(QLatin1Char('\n')));
        numbers->setObjectName(QStringLiteral("helplines"));
        numbers->setTextInteractionFlags(Qt::TextSelectableByMouse);
        contacts->addRow(QStringLiteral("24/7 helpline:"), numbers);
    }
    layout->addLayout(contacts);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    // As the default button it also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
} // namespace Application_Base
