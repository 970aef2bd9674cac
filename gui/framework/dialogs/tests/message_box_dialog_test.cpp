/*
 * Checks the message box through its built widgets: the buttons a flag value yields, the default
 * and cancel ids, the remembered answers, and what keys and close requests do. Most tests call
 * P_build and then click or send keys directly, with no modal loop. Where DoModal has to show the
 * box, a zero timer queued beforehand clicks a button from inside its loop. The fixture gives each
 * test its own application object and an empty list of hidden messages.
 */
#include "gui/framework/dialogs/message_box_dialog.h"
#include "gui/framework/dialogs/tests/hidden_message_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Application_Base::CHiddenMessageList;
using Application_Base::CMessageBoxDialog;

class MessageBox : public ::testing::Test
{
  protected:
    static std::vector<int> F_ids(const CMessageBoxDialog& box)
    {
        std::vector<int> ids;
        for (const auto& button : box.F_getButtons())
            ids.push_back(button.id);
        return ids;
    }
    // sendEvent delivers before it returns, so the effect can be checked on the next line and the
    // event may live on the stack.
    static void P_key(QWidget& widget, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    // QApplication refers to argc and argv for its whole life, so both are declared before it:
    // they are built first and destroyed last.
    int m_argc = 1;
    char m_name[16] = "dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    CHiddenMessageList m_hidden;
};

TEST_F(MessageBox, ButtonSets)
{
    // The low digit picks the button set, and 0x100 or 0x200 moves the default to the second or
    // third button. Set 3 is {6, 7, 2}: its default is 6 alone, 7 with 0x100 and 2 with 0x200.
    // 0x4000 appends button 9.
    struct SCase
    {
        std::uint32_t flags;
        std::vector<int> ids;
        int defaultId;
        // -1 where no button of the set cancels; a lone button 1 is its own cancel button.
        int cancelId;
    } cases[] = {
        {0, {1}, 1, 1},
        {1, {1, 2}, 1, 2},
        {2, {3, 4, 5}, 3, -1},
        {3, {6, 7, 2}, 6, 2},
        {4, {6, 7}, 6, -1},
        {5, {4, 2}, 4, 2},
        {6, {2, 10, 11}, 2, 2},
        {9, {1}, 1, 1},
        {3 | 0x100, {6, 7, 2}, 7, 2},
        {3 | 0x200, {6, 7, 2}, 2, 2},
        {4 | 0x200, {6, 7}, 6, -1}, // no third button: the first
        {1 | 0x4000, {1, 2, 9}, 1, 2},
    };
    for (const SCase& c : cases)
    {
        CMessageBoxDialog box(nullptr, "text", c.flags, nullptr);
        box.P_build();
        EXPECT_EQ(F_ids(box), c.ids) << c.flags;
        EXPECT_EQ(box.F_getDefaultId(), c.defaultId) << c.flags;
        EXPECT_EQ(box.F_getCancelId(), c.cancelId) << c.flags;
    }
    CMessageBoxDialog retry(nullptr, "text", 6, nullptr);
    retry.P_build();
    EXPECT_EQ(retry.F_getButton(10)->text().toStdString(), "&Retry");
    // A click sets result() to the button's id without DoModal, which the other tests rely on.
    retry.F_getButton(10)->click();
    EXPECT_EQ(retry.result(), 10);
}

// The steps share m_hidden and depend on their order: the first box must leave the list empty, the
// second stores 7, and the later ones read that entry.
TEST_F(MessageBox, HiddenMessages)
{
    const std::uint32_t flags = 4 | CMessageBoxDialog::MB_DONT_ASK_AGAIN;
    {
        CMessageBoxDialog box(nullptr, "Overwrite the file?", flags, &m_hidden);
        box.P_build();
        ASSERT_NE(box.F_getCheckBox(), nullptr);
        EXPECT_EQ(box.F_getCheckBox()->text().toStdString(), "Don't ask this &question again.");
        EXPECT_FALSE(box.F_getCheckBox()->isChecked());
        // Unchecked: the answer is not stored.
        box.F_getButton(7)->click();
        EXPECT_EQ(box.result(), 7);
        EXPECT_EQ(m_hidden.F_getCount(), 0u);
    }
    {
        CMessageBoxDialog box(nullptr, "Overwrite the file?", flags | CMessageBoxDialog::MB_CHECKBOX_CHECKED,
                              &m_hidden);
        box.P_build();
        EXPECT_TRUE(box.F_getCheckBox()->isChecked());
        box.F_getButton(7)->click();
    }
    ASSERT_EQ(m_hidden.F_getCount(), 1u);
    // Answered at once, whatever the buttons; another text (one character, or the case) is shown.
    CMessageBoxDialog again(nullptr, "Overwrite the file?", 1 | CMessageBoxDialog::MB_DONT_DISPLAY_AGAIN,
                            &m_hidden);
    // No timer is queued here: if the box were shown, the call would wait for a click that never
    // comes. The 7 can only come from the list, as set 1 has just the buttons 1 and 2.
    EXPECT_EQ(again.DoModal(), 7);
    for (const char* text : {"Overwrite the file ?", "overwrite the file?"})
    {
        CMessageBoxDialog other(nullptr, text, flags, &m_hidden);
        // The timer fires once DoModal runs its event loop, so the button is looked up only then,
        // when it exists.
        QTimer::singleShot(0, &other, [&other] { other.F_getButton(6)->click(); });
        EXPECT_EQ(other.DoModal(), 6) << text;
    }
    // Without a check-box flag the list is never read.
    CMessageBoxDialog plain(nullptr, "Overwrite the file?", 4, &m_hidden);
    QTimer::singleShot(0, &plain, [&plain] { plain.F_getButton(6)->click(); });
    // The list still holds 7 for this text, so the answer 6 shows that the box was really
    // displayed.
    EXPECT_EQ(plain.DoModal(), 6);
    // The both-flags check box is the "display" one.
    CMessageBoxDialog both(
        nullptr, "x", 1 | CMessageBoxDialog::MB_DONT_ASK_AGAIN | CMessageBoxDialog::MB_DONT_DISPLAY_AGAIN,
        &m_hidden);
    both.P_build();
    EXPECT_EQ(both.F_getCheckBox()->text().toStdString(), "Don't display this &message again.");
}

TEST_F(MessageBox, EscapeEnterAndClose)
{
    CMessageBoxDialog withoutCancel(nullptr, "text", 4, nullptr);
    withoutCancel.P_build();
    // show() returns at once, unlike DoModal, and the visibility checks need a window that has
    // been shown.
    withoutCancel.show();
    P_key(withoutCancel, Qt::Key_Escape);
    EXPECT_TRUE(withoutCancel.isVisible());
    withoutCancel.close();
    EXPECT_TRUE(withoutCancel.isVisible()) << "no cancel button: the close request is ignored";
    EXPECT_FALSE(withoutCancel.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Enter presses the default button, 6 in set 4, and is the way out that remains when Escape
    // and close are refused.
    P_key(withoutCancel, Qt::Key_Return);
    EXPECT_EQ(withoutCancel.result(), 6);

    CMessageBoxDialog withCancel(nullptr, "text", 3, nullptr);
    withCancel.P_build();
    withCancel.show();
    P_key(withCancel, Qt::Key_Escape);
    EXPECT_FALSE(withCancel.isVisible());
    EXPECT_EQ(withCancel.result(), 2);

    CMessageBoxDialog closed(nullptr, "text", 1, nullptr);
    closed.P_build();
    closed.show();
    // With a cancel button in the set, closing the window counts as pressing it, hence 2.
    closed.close();
    EXPECT_EQ(closed.result(), 2);

    CMessageBoxDialog right(nullptr, "text", 0x40 | CMessageBoxDialog::MB_RIGHT, nullptr);
    right.P_build();
    EXPECT_TRUE(right.F_getTextLabel()->alignment().testFlag(Qt::AlignRight));
}

} // namespace
