/*
 * Shows a message box put together from a flag word: the low four bits pick the button set, the
 * next four the icon, bits 8 to 11 the default button, and higher bits add options. DoModal first
 * looks for a stored answer in the hidden-message list, and otherwise builds the controls and runs
 * the box. Clicks and Enter, except on Help, end in P_onButton, which may store the answer under
 * the message text; Escape and closing answer the cancel id and store nothing.
 */
#include "gui/framework/dialogs/message_box_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace Application_Base
{

CMessageBoxDialog::CMessageBoxDialog(QWidget* parent, std::string text, std::uint32_t flags,
                                     IHiddenMessageList* hidden, std::string caption)
    : QDialog(parent), m_text(std::move(text)), m_caption(std::move(caption)), m_flags(flags),
      m_hidden(hidden)
{
}

// Fills m_buttons in display order and sets the ids that Enter and Escape answer. Sets 2 and 4
// leave m_cancelId at -1: such a box has no close button, swallows Escape and ignores close
// requests until a button is picked.
void CMessageBoxDialog::P_chooseButtons()
{
    m_buttons.clear();
    switch (m_flags & 0xF)
    {
    case 1:
        m_buttons = {{1, "&Ok"}, {2, "&Cancel"}};
        m_defaultId = 1;
        m_cancelId = 2;
        break;
    case 2:
        m_buttons = {{3, "&Abort"}, {4, "&Retry"}, {5, "&Ignore"}};
        m_defaultId = 3;
        break;
    case 3:
        m_buttons = {{6, "&Yes"}, {7, "&No"}, {2, "&Cancel"}};
        m_defaultId = 6;
        m_cancelId = 2;
        break;
    case 4:
        m_buttons = {{6, "&Yes"}, {7, "&No"}};
        m_defaultId = 6;
        break;
    case 5:
        m_buttons = {{4, "&Retry"}, {2, "&Cancel"}};
        m_defaultId = 4;
        m_cancelId = 2;
        break;
    case 6:
        m_buttons = {{2, "&Cancel"}, {10, "&Retry"}, {11, "&Continue"}};
        m_defaultId = 2;
        m_cancelId = 2;
        break;
    // A lone Ok doubles as the cancel answer, so Escape and closing return 1. Set values above 6
    // land here too.
    default:
        m_buttons = {{1, "&Ok"}};
        m_defaultId = 1;
        m_cancelId = 1;
        break;
    }
    // Appended last, so the indices of the set's own buttons do not shift.
    if (m_flags & MB_HELP)
        m_buttons.push_back({c_helpId, "&Help"});
    const std::uint32_t defaultBits = m_flags & 0xF00;
    // Help is not counted and so cannot become the default. With flags 0x4204 the buttons are Yes,
    // No and Help, and setSize is 2; 0x200 asks for index 2, which is out of range, so the default
    // falls back to index 0, Yes.
    const std::size_t setSize = m_buttons.size() - ((m_flags & MB_HELP) ? 1 : 0);
    if (defaultBits != 0)
    {
        const std::size_t index = defaultBits == 0x100   ? 1
                                  : defaultBits == 0x200 ? 2
                                  : defaultBits == 0x300 ? 3
                                                         : 0;
        m_defaultId = m_buttons[index < setSize ? index : 0].id;
    }
}

void CMessageBoxDialog::P_build()
{
    // Makes a repeated call harmless, such as P_build followed by DoModal; a second pass would
    // append another row of buttons to m_buttonControls.
    if (m_built)
        return;
    m_built = true;
    setWindowTitle(QString::fromStdString(m_caption));
    P_chooseButtons();

    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    top->addLayout(row);
    // SP_CustomBase marks "no icon" here; the label is created only if a case replaces it.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (m_flags & 0xF0)
    {
    case 0x10:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case 0x20:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    case 0x30:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
    case 0x40:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    default:
        break;
    }
    if (pixmap != QStyle::SP_CustomBase)
    {
        m_iconLabel = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_iconLabel->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
        m_iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(m_iconLabel);
    }
    m_textLabel = new QLabel(QString::fromStdString(m_text), this);
    // Left to itself, QLabel guesses the format and would render a message containing markup as
    // rich text.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    // Half the screen plus 100 pixels: on a screen 1920 wide the label stops growing at 1060 and
    // the text wraps.
    if (const QScreen* screen = QApplication::primaryScreen())
        m_textLabel->setMaximumWidth(screen->geometry().width() / 2 + 100);
    m_textLabel->setAlignment((m_flags & MB_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    if (m_flags & MB_RTLREADING)
        m_textLabel->setLayoutDirection(Qt::RightToLeft);
    row->addWidget(m_textLabel, 1);

    if (m_flags & MB_DONT_DISPLAY_AGAIN)
        m_checkBox = new QCheckBox("Don't display this &message again.", this);
    else if (m_flags & MB_DONT_ASK_AGAIN)
        m_checkBox = new QCheckBox("Don't ask this &question again.", this);
    if (m_checkBox)
    {
        m_checkBox->setChecked((m_flags & MB_CHECKBOX_CHECKED) != 0);
        top->addWidget(m_checkBox);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const S_MSGBOXBTN& button : m_buttons)
    {
        auto* control = new QPushButton(QString::fromLatin1(button.caption), this);
        // The id travels with the button as a property, which F_getButton and the Enter handling
        // read back.
        control->setProperty("commandId", button.id);
        const int id = button.id;
        if (id == c_helpId)
            connect(control, &QPushButton::clicked, this, [] {});
        else
            connect(control, &QPushButton::clicked, this, [this, id] { P_onButton(id); });
        buttons->addWidget(control);
        m_buttonControls.push_back(control);
        if (id == m_defaultId)
        {
            control->setDefault(true);
            control->setFocus();
        }
    }
    buttons->addStretch(1);
    top->addLayout(buttons);

    Qt::WindowFlags windowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (m_cancelId >= 0)
        windowFlags |= Qt::WindowCloseButtonHint;
    if (m_flags & MB_TOPMOST)
        windowFlags |= Qt::WindowStaysOnTopHint;
    // Done before exec shows the box, since changing the flags of a visible window hides it.
    setWindowFlags(windowFlags);
    if (m_flags & MB_SYSTEMMODAL)
        setWindowModality(Qt::ApplicationModal);
}

QPushButton* CMessageBoxDialog::F_getButton(int id) const
{
    for (QPushButton* control : m_buttonControls)
        if (control->property("commandId").toInt() == id)
            return control;
    return nullptr;
}

int CMessageBoxDialog::DoModal()
{
    // A stored answer counts only when the flags offer the check box; the same text without those
    // flags is still shown.
    int stored = 0;
    if (F_hasCheckBoxFlag() && m_hidden && m_hidden->F_find(m_text, stored))
        return stored;
    P_build();
    if (m_flags & MB_SETFOREGROUND)
    {
        raise();
        activateWindow();
    }
    return exec();
}

// Stores whichever answer was clicked, not just a positive one: No with the box ticked stores 7,
// and the next DoModal with the same text and a check-box flag returns 7 without showing anything.
void CMessageBoxDialog::P_onButton(int id)
{
    if (F_hasCheckBoxFlag() && m_checkBox && m_checkBox->isChecked() && m_hidden)
        m_hidden->P_remember(m_text, id);
    done(id);
}

void CMessageBoxDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Escape:
        if (m_cancelId >= 0)
            done(m_cancelId);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    {
        // A focused button overrides the default: with Yes as the default and the focus on No,
        // Enter answers 7.
        int id = m_defaultId;
        for (QPushButton* control : m_buttonControls)
            if (control->hasFocus())
                id = control->property("commandId").toInt();
        if (id == c_helpId)
            return;
        P_onButton(id);
        event->accept();
        return;
    }
    default:
        QDialog::keyPressEvent(event);
    }
}

void CMessageBoxDialog::closeEvent(QCloseEvent* event)
{
    if (m_cancelId >= 0)
    {
        setResult(m_cancelId);
        event->accept();
        QDialog::closeEvent(event);
        done(m_cancelId);
        return;
    }
    event->ignore();
}

// The base version would end the box with result 0, an id that none of the button sets uses.
void CMessageBoxDialog::reject()
{
    // The dialog's own reject paths (Escape, close) answer the cancel id, or nothing without one.
    if (m_cancelId >= 0)
        done(m_cancelId);
}

} // namespace Application_Base
