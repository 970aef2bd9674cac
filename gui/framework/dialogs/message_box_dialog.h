#pragma once

#include "gui/framework/dialogs/message_box_title.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace Application_Base
{

// The answers the user gave to messages hidden for good ("hiddenMessages" of the GUI settings).
class IHiddenMessageList
{
  public:
    virtual ~IHiddenMessageList() = default;
    // The stored answer of the first entry whose text is exactly this one.
    virtual bool F_find(const std::string& text, int& result) const = 0;
    // Gives the first entry of that text the answer, or appends one.
    virtual void P_remember(const std::string& text, int result) = 0;
    virtual std::size_t F_getCount() const = 0;
    // Removes the first entry (the settings dialog empties the list this way).
    virtual void P_removeFirst() = 0;
};

// The framework's message box: the button sets, icons and options of the standard message-box
// flags, plus a check box that hides a message for good.
class CMessageBoxDialog : public QDialog
{
  public:
    struct S_MSGBOXBTN
    {
        int id;
        const char* caption;
    };

    // Flags of the standard message box, and the framework's own from 0x1000000.
    enum : std::uint32_t
    {
        MB_OK = 0x0,
        MB_OKCANCEL = 0x1,
        MB_YESNO = 0x4,
        MB_ICONQUESTION = 0x20,
        MB_ICONWARNING = 0x30,
        MB_ICONINFORMATION = 0x40,
        MB_SYSTEMMODAL = 0x1000,
        MB_HELP = 0x4000,
        MB_SETFOREGROUND = 0x10000,
        MB_TOPMOST = 0x40000,
        MB_RIGHT = 0x80000,
        MB_RTLREADING = 0x100000,
        MB_DONT_DISPLAY_AGAIN = 0x1000000,
        MB_DONT_ASK_AGAIN = 0x2000000,
        MB_CHECKBOX_CHECKED = 0x4000000,
    };
    // The answers of the buttons.
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;
    static constexpr int c_checkBoxId = 19;
    static constexpr int c_helpId = 9;

    // hidden may be none: the box then never hides a message.
    CMessageBoxDialog(QWidget* parent, std::string text, std::uint32_t flags, IHiddenMessageList* hidden,
                      std::string caption = c_messageBoxTitle);

    // The stored answer of a hidden message at once, or the answer of the box.
    int DoModal();
    // Builds the controls (DoModal does it before running the box).
    void P_build();
    void P_onButton(int id);

    const std::vector<S_MSGBOXBTN>& F_getButtons() const { return m_buttons; }
    int F_getDefaultId() const { return m_defaultId; }
    int F_getCancelId() const { return m_cancelId; }
    QPushButton* F_getButton(int id) const;
    QCheckBox* F_getCheckBox() const { return m_checkBox; }
    QLabel* F_getTextLabel() const { return m_textLabel; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    bool F_hasCheckBoxFlag() const { return (m_flags & (MB_DONT_DISPLAY_AGAIN | MB_DONT_ASK_AGAIN)) != 0; }
    void P_chooseButtons();

    std::string m_text;
    std::string m_caption;
    std::uint32_t m_flags;
    IHiddenMessageList* m_hidden;
    std::vector<S_MSGBOXBTN> m_buttons;
    std::vector<QPushButton*> m_buttonControls;
    int m_defaultId = -1;
    int m_cancelId = -1;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QCheckBox* m_checkBox = nullptr;
    bool m_built = false;
};

} // namespace Application_Base
