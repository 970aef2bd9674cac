/*
 * Drives a two-column property grid with Qt events and checks what its rows store, show and
 * report. The fixture builds one section holding an edit, a combo, a static and a colour row. A
 * typical test selects a row, opens its editor on column 1, feeds it keys or clicks and reads the
 * row's value text. Function pointers with a void context play the grid's owner: one can refuse a
 * text before it is stored, one hears of the change afterwards, and one answers the browse button.
 * Events are pumped between the steps, since the open editor is mostly found as the focus widget.
 */
#include "gui/framework/hierarchical_grid.h"

#include "gui/framework/grid/hg_field_control.h"
#include "gui/framework/property_grid_items.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Tools_Controls_HierarchicalGrid;

// Holds the value text at each reported change, in order, so that a test can also prove that a
// refused or repeated value was not reported.
struct SLog
{
    std::vector<std::string> changes;
};

// Refuses every value that is not a number.
bool F_acceptNumbers(void*, CHGItem*, bool, const std::string& text)
{
    // In "fast" the first character outside the set is at 0, so the text is refused; in "0.5"
    // there is none and npos lets it pass. An empty text has none either, hence the separate
    // check.
    return !text.empty() && text.find_first_not_of("0123456789.-") == std::string::npos;
}

void P_logChange(void* context, CHGItem* item)
{
    // Neither cast is checked: the context must be the SLog set as m_changeContext, and the row
    // that reports must derive from CHGItmStatic.
    static_cast<SLog*>(context)->changes.push_back(static_cast<CHGItmStatic*>(item)->F_getValueText());
}

class HierarchicalGridTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        m_grid = std::make_unique<CHierarchicalGridControl>();
        m_section = new CHGItmSection("INS");
        m_rate = new CHGItmEdit("Output rate (s)", "1.0");
        m_mode = new CHGItmCombo("Mode", "");
        m_static = new CHGItmStatic("Serial", "");
        m_color = new CHGItmColor("Colour", 0x780000);
        CHGStringList* modes = m_grid->F_addStringList("modes");
        modes->F_getStrings() = {"automatic", "manual"};
        // A name already taken gives null, not the list that has it.
        EXPECT_EQ(m_grid->F_addStringList("modes"), nullptr);
        m_mode->m_list = modes;
        // The list is attached first because the index is looked up in it; 0 stands for
        // "automatic".
        m_mode->P_setCurSel(0);
        m_static->P_setPlaceholder("none");
        EXPECT_TRUE(m_section->F_insertChild(m_rate));
        EXPECT_TRUE(m_section->F_insertChild(m_mode));
        EXPECT_TRUE(m_section->F_insertChild(m_static));
        EXPECT_TRUE(m_section->F_insertChild(m_color));
        EXPECT_TRUE(m_grid->F_insertItem(m_section));
        // The separator tests use fixed pixel places such as 200, which must lie well inside the
        // viewport.
        m_grid->resize(400, 300);
        m_grid->show();
        QApplication::processEvents();
    }
    // Opens the value editor of the row, types the text and presses Enter.
    void P_edit(CHGItem* item, const QString& text)
    {
        m_grid->P_selectItem(item);
        m_grid->editItem(item, 1);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        // A failed assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(editor, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
        else
            FAIL() << "no in-place editor";
        // The key goes straight to the editor. The events pumped after it let a queued commit or
        // closing run before the caller reads the row.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
    }

    int m_argc = 1;
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    // Declared before the grid so that it is destroyed after it; a widget must not outlive the
    // application.
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<CHierarchicalGridControl> m_grid;
    // The rows are plain pointers because the tree owns them once they are inserted. A test that
    // takes one out has to delete it.
    CHGItmSection* m_section;
    CHGItmEdit* m_rate;
    CHGItmCombo* m_mode;
    CHGItmStatic* m_static;
    CHGItmColor* m_color;
};

TEST_F(HierarchicalGridTest, RowsExpandCollapseAndShowTheirValues)
{
    // The section and its four rows; collapsed, only the section itself counts.
    EXPECT_EQ(m_grid->F_getVisibleItemCount(), 5);
    EXPECT_EQ(m_rate->F_getLevel(), 1);
    EXPECT_TRUE(m_rate->F_isDescendantOf(m_section));
    EXPECT_TRUE(m_section->F_isBold());
    m_section->setExpanded(false);
    EXPECT_EQ(m_grid->F_getVisibleItemCount(), 1);
    // Making a row visible has to expand the section above it, which brings the count back to 5.
    m_grid->P_ensureVisible(m_mode);
    EXPECT_EQ(m_grid->F_getVisibleItemCount(), 5);
    EXPECT_EQ(m_static->text(1), "none");
    EXPECT_EQ(m_mode->text(1), "automatic");
    // A colour shows as its six hex digits, without a prefix.
    EXPECT_EQ(m_color->text(1), "780000");

    // Removing the selected row moves the selection to its next sibling; the caller owns the row.
    m_grid->P_selectItem(m_mode);
    m_grid->P_removeItem(m_mode);
    EXPECT_EQ(m_grid->currentItem(), m_static);
    EXPECT_EQ(m_grid->F_getVisibleItemCount(), 4);
    delete m_mode;
}

TEST_F(HierarchicalGridTest, EditsInPlaceAndRefusedValuesStayOut)
{
    SLog log;
    // The notify handler is asked before a value is stored, the change handler told after. Both
    // are set before the first edit so that the log covers all of them.
    m_grid->m_notifyHandler = &F_acceptNumbers;
    m_grid->m_changeHandler = &P_logChange;
    m_grid->m_changeContext = &log;

    P_edit(m_rate, QStringLiteral("0.5"));
    EXPECT_EQ(m_rate->F_getValueText(), "0.5");
    P_edit(m_rate, QStringLiteral("fast"));
    EXPECT_EQ(m_rate->F_getValueText(), "0.5");
    EXPECT_EQ(m_rate->text(1), "0.5");
    // The refused text stays in the open editor until the user leaves it with Escape.
    auto* refused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->text(), "fast");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(refused, &escape);
    QApplication::processEvents();
    EXPECT_EQ(m_rate->F_getValueText(), "0.5");

    // The number check would refuse "manual", so it is taken off before the combo is edited.
    m_grid->m_notifyHandler = nullptr;
    P_edit(m_mode, QStringLiteral("manual"));
    EXPECT_EQ(m_mode->F_getCurSel(), 1);
    // Two entries for three edits: the refused "fast" left none, and neither did the Escape.
    EXPECT_EQ(log.changes, (std::vector<std::string>{"0.5", "manual"}));

    // A static row opens no editor.
    m_grid->editItem(m_static, 1);
    QApplication::processEvents();
    // The cast gives null both when another widget has the focus and when none has.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);

    // Saving an image does not create its directory, so the path is made first.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    EXPECT_TRUE(m_grid->grab().save(QStringLiteral(SCREENSHOT_DIR "/hierarchical-grid.png")));
}

// A section that refuses negative values of its rows and records what changed below it.
class CCheckingSection : public CHGItmSection
{
  public:
    using CHGItmSection::CHGItmSection;
    // Refuses before the base class is asked, so a text such as "-2" gets no further. A cancelled
    // edit is not judged here, and an empty text is tested first because it has no character 0.
    bool F_notifyFromChild(CHGItem* child, bool cancelled, const std::string& text) override
    {
        if (!cancelled && !text.empty() && text[0] == '-')
            return false;
        return CHGItmSection::F_notifyFromChild(child, cancelled, text);
    }
    void P_notifyChildChanged(CHGItem* child) override
    {
        // Noted before the base class passes the news on; the test finds both this record and the
        // owner's log filled.
        m_changed.push_back(child);
        CHGItmSection::P_notifyChildChanged(child);
    }
    std::vector<CHGItem*> m_changed;
};

TEST_F(HierarchicalGridTest, ParentRowsHearOfTheirDescendantsFirst)
{
    SLog log;
    m_grid->m_notifyHandler = &F_acceptNumbers;
    m_grid->m_changeHandler = &P_logChange;
    m_grid->m_changeContext = &log;
    // Builds checks, group, depth: the edited row is a grandchild of the section that judges it,
    // so the question has to climb past the plain group.
    auto* checks = new CCheckingSection("Checks");
    auto* group = new CHGItmSection("Group");
    auto* depth = new CHGItmEdit("Depth", "3");
    ASSERT_TRUE(group->F_insertChild(depth));
    ASSERT_TRUE(checks->F_insertChild(group));
    ASSERT_TRUE(m_grid->F_insertItem(checks));

    // F_acceptNumbers would let "-2" through, since the minus is in its set. The old value can
    // stay only because the checking section refused.
    P_edit(depth, QStringLiteral("-2"));
    EXPECT_EQ(depth->F_getValueText(), "3");
    P_edit(depth, QStringLiteral("7"));
    EXPECT_EQ(depth->F_getValueText(), "7");
    // One entry only, from the 7; the refused -2 was never announced as a change.
    EXPECT_EQ(checks->m_changed, std::vector<CHGItem*>{depth});
    // The grid's owner comes last, with the row that changed.
    EXPECT_EQ(log.changes, std::vector<std::string>{"7"});
}

// The context is a bool the test flips between rounds. True means a path was chosen and put into
// text; false leaves text as it came, like a cancelled chooser.
bool F_browseToFixedPath(void* context, std::string& text, CHGItem*)
{
    const bool* answer = static_cast<const bool*>(context);
    if (*answer)
        text = "/data/found.qdf";
    return *answer;
}

TEST_F(HierarchicalGridTest, TheBrowseButtonEndsTheEdit)
{
    auto* path = new CHGItmEdit("File", "/data/old.qdf");
    path->m_browseButton = true;
    ASSERT_TRUE(m_section->F_insertChild(path));
    bool answer = false;
    m_grid->m_browseHandler = &F_browseToFixedPath;
    m_grid->m_browseContext = &answer;
    // The cancelled round comes first, while the row still holds the old path. The other way
    // round, it would find "/data/found.qdf" and fail.
    for (bool browsed : {false, true})
    {
        answer = browsed;
        m_grid->P_selectItem(path);
        m_grid->editItem(path, 1);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The button is found by its object name among the editor's children, so renaming it
        // breaks these tests.
        auto* button = editor->findChild<QToolButton*>(QStringLiteral("browseButton"));
        ASSERT_NE(button, nullptr);
        button->click();
        QApplication::processEvents();
        EXPECT_EQ(path->F_getValueText(), browsed ? "/data/found.qdf" : "/data/old.qdf");
    }

    // No button without the flag.
    m_grid->P_selectItem(m_rate);
    m_grid->editItem(m_rate, 1);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QToolButton*>(QStringLiteral("browseButton")), nullptr);
}

// A browse that runs a modal dialog, as the owners' choosers do; the dialog takes the focus from the
// editor. Or one during which the editor goes.
struct SModalBrowse
{
    // Chooses the course of the browse: true deletes the editor at once, false runs the dialog.
    bool deleteEditor = false;
    // Parent of the dialog, and the place where the open editor is looked for. It has to be set
    // before the button is clicked.
    QWidget* grid = nullptr;
};

bool F_browseInDialog(void* context, std::string& text, CHGItem*)
{
    auto* browse = static_cast<SModalBrowse*>(context);
    if (browse->deleteEditor)
    {
        // The clicked button is a child of this editor, so both are gone before the browse
        // returns. Its answer can reach the row only through text and the result.
        delete browse->grid->findChild<QLineEdit*>();
        text = "/data/after-delete.qdf";
        return true;
    }
    QDialog dialog(browse->grid);
    // Accepts the dialog once it is active and holds the focus, so the editor has surely lost it
    // by then. Accepting at once could end the dialog before the focus had moved.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog,
                     [&dialog]
                     {
                         if (dialog.isActiveWindow() && QApplication::focusWidget() != nullptr &&
                             QApplication::focusWidget()->window() == &dialog)
                             dialog.accept();
                     });
    // Accepts after 5 seconds in any case, so that exec returns even if the window manager never
    // activates the dialog. Both timers start before exec, which blocks in its own event loop.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &dialog, &QDialog::accept);
    poll.start(10);
    bound.start(5000);
    // The poll waits for a focus widget inside the dialog, so the dialog needs one that can take
    // the focus. It is deleted with the dialog as its child.
    auto* focus = new QLineEdit(&dialog);
    focus->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = "/data/from-dialog.qdf";
    return true;
}

// The edit's end follows the browse's answer whether or not the editor lived through it.
TEST_F(HierarchicalGridTest, ABrowseThroughADialogCommitsItsText)
{
    SLog log;
    m_grid->m_changeHandler = &P_logChange;
    m_grid->m_changeContext = &log;
    auto* path = new CHGItmEdit("File", "/data/old.qdf");
    path->m_browseButton = true;
    ASSERT_TRUE(m_section->F_insertChild(path));
    SModalBrowse browse;
    browse.grid = m_grid.get();
    m_grid->m_browseHandler = &F_browseInDialog;
    m_grid->m_browseContext = &browse;
    m_grid->show();
    // Unless the grid's window is active to begin with, the dialog would have no focus to take
    // from the editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_grid.get()));
    // The two rounds expect different paths, so a value left from the first cannot pass for the
    // second.
    for (const auto& [deleteEditor, expected] :
         {std::pair{false, "/data/from-dialog.qdf"}, std::pair{true, "/data/after-delete.qdf"}})
    {
        SCOPED_TRACE(expected);
        browse.deleteEditor = deleteEditor;
        m_grid->P_selectItem(path);
        m_grid->editItem(path, 1);
        QLineEdit* editor = nullptr;
        // Looks the editor up in the grid, not by focus, as the focus may arrive later on a real
        // window system.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (editor = m_grid->findChild<QLineEdit*>()) != nullptr; }, 5000));
        auto* button = editor->findChild<QToolButton*>(QStringLiteral("browseButton"));
        ASSERT_NE(button, nullptr);
        // The click returns only when the whole browse is over. After it neither editor nor button
        // may be used: in the second round both are already deleted.
        button->click();
        // The editor may be deleted a little later than the edit ends, so its going is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_grid->findChild<QLineEdit*>() == nullptr; }, 5000));
        EXPECT_EQ(path->F_getValueText(), expected);
        ASSERT_FALSE(log.changes.empty());
        EXPECT_EQ(log.changes.back(), expected);
    }
    // One report for each round; a second commit, say from the lost focus, would raise the count.
    EXPECT_EQ(log.changes.size(), 2u);
}

TEST_F(HierarchicalGridTest, ComboSelectionOutsideTheList)
{
    // Three entries make 0 to 2 the valid indices. 5 ends at the last, 2, while -1 means no choice
    // and an empty text. Anything lower is no such mark: -7 ends at 2 as well.
    m_mode->m_list->F_getStrings() = {"a", "b", "c"};
    m_mode->P_setCurSel(5);
    EXPECT_EQ(m_mode->F_getCurSel(), 2);
    EXPECT_EQ(m_mode->F_getValueText(), "c");
    m_mode->P_setCurSel(-1);
    EXPECT_EQ(m_mode->F_getValueText(), "");
    m_mode->P_setCurSel(-7);
    EXPECT_EQ(m_mode->F_getCurSel(), 2);
    // Without a list there is nothing to limit the index, so 4 stays 4. It has no text either, and
    // the initial "x" is gone.
    CHGItmCombo unlisted("Unlisted", "x");
    unlisted.P_setCurSel(4);
    EXPECT_EQ(unlisted.F_getCurSel(), 4);
    EXPECT_EQ(unlisted.F_getValueText(), "");
}

// A grid whose colour dialog answers with a fixed colour, or is cancelled.
class CColourGrid : public CHierarchicalGridControl
{
  public:
    // Stands in for the modal dialog, which would block the test. A cancelled choice returns false
    // and leaves rgb untouched.
    bool F_chooseColor(CHGItmColor&, uint32_t& rgb) override
    {
        if (m_answer < 0)
            return false;
        rgb = static_cast<uint32_t>(m_answer);
        return true;
    }
    // Wider than a colour, so that a negative value can mean cancelled without taking any 32-bit
    // colour away.
    int64_t m_answer = -1;
};

TEST_F(HierarchicalGridTest, ColourRowsTakeTheColourDialogsChoice)
{
    SLog log;
    CColourGrid grid;
    grid.m_changeHandler = &P_logChange;
    grid.m_changeContext = &log;
    auto* colour = new CHGItmColor("Cursor", 0x102030);
    ASSERT_TRUE(grid.F_insertItem(colour));
    grid.show();
    for (int64_t answer : {int64_t{-1}, int64_t{0xABCDEF}})
    {
        grid.m_answer = answer;
        grid.setCurrentItem(colour);
        // Editing a colour row asks F_chooseColor. The first round is cancelled and must leave no
        // trace, so the log ends with the single "ABCDEF".
        grid.editItem(colour, 1);
        QApplication::processEvents();
    }
    EXPECT_EQ(colour->F_getColor(), 0xABCDEFu);
    EXPECT_EQ(log.changes, std::vector<std::string>{"ABCDEF"});
}

TEST_F(HierarchicalGridTest, AReadOnlyRowOpensAReadOnlyEditorThatNeverCommits)
{
    SLog log;
    m_grid->m_changeHandler = &P_logChange;
    m_grid->m_changeContext = &log;
    m_rate->m_readOnly = true;
    m_grid->P_selectItem(m_rate);
    m_grid->editItem(m_rate, 1);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isReadOnly());
    // Read-only stops typing, not setText. The editor therefore holds a changed text when Enter
    // comes, and the row itself has to refuse it.
    editor->setText("2.0");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(m_rate->F_getValueText(), "1.0");
    EXPECT_TRUE(log.changes.empty());
}

// A row that keeps 8 characters takes no more and says so as they are typed, before any Enter.
TEST_F(HierarchicalGridTest, ARowThatKeepsFewCharactersSaysSoAsTheyAreTyped)
{
    m_rate->m_maxLength = 8;
    m_rate->m_maxLengthText = "A label keeps 8 characters at most";
    m_grid->P_selectItem(m_rate);
    m_grid->editItem(m_rate, 1);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The editor opens with "1.0", which would count towards the eight characters.
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("GPS_AFT"));
    EXPECT_TRUE(QToolTip::text().isEmpty()) << "seven characters: nothing to say yet";
    // The E is the eighth character and still fits; the R and the X find the row full, are dropped
    // and bring up the tip.
    QTest::keyClicks(editor, QStringLiteral("ERX"));
    EXPECT_EQ(editor->text(), QStringLiteral("GPS_AFTE"));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("A label keeps 8 characters at most"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(m_rate->F_getValueText(), "GPS_AFTE");
}

// A mouse event with the left button as given, sent straight to the grid's rows.
void P_mouse(CHierarchicalGridControl& grid, QEvent::Type type, QPoint point,
             Qt::MouseButtons buttons = Qt::LeftButton)
{
    // A move changes no button, so its own button is none; the ones held down go in buttons.
    // Passing none there imitates a release that the grid never saw.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), grid.viewport()->mapToGlobal(QPointF(point)), button, buttons,
                      Qt::NoModifier);
    // Item views take their mouse events from the viewport, whose coordinates the points are in.
    QApplication::sendEvent(grid.viewport(), &event);
}

TEST_F(HierarchicalGridTest, TheSeparatorDragsWithinTheRowsThatHaveAValue)
{
    const int y = m_grid->visualItemRect(m_rate).center().y();
    const int right = m_grid->viewport()->width();
    ASSERT_EQ(m_grid->F_getFirstColumnWidth(), 120);
    // With the separator at 120, a point one pixel to its right still grips it and one two pixels
    // away does not.
    EXPECT_TRUE(m_grid->F_isOnSeparator({121, y}));
    EXPECT_FALSE(m_grid->F_isOnSeparator({122, y}));

    // Dragged to 200, then towards either edge: the last place more than 10 pixels in stays.
    P_mouse(*m_grid, QEvent::MouseButtonPress, {119, y});
    EXPECT_TRUE(m_grid->F_isDraggingSeparator());
    P_mouse(*m_grid, QEvent::MouseMove, {200, y});
    // The width follows the pointer itself: gripped at 119 and moved to 200 it becomes 200, not
    // 201.
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 200);
    // Both places are exactly 10 pixels from an edge and are passed over. The width is not moved
    // to the nearest allowed place but stays at 200, and 11 is the first one taken on the left.
    P_mouse(*m_grid, QEvent::MouseMove, {10, y});
    P_mouse(*m_grid, QEvent::MouseMove, {right - 10, y});
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 200);
    P_mouse(*m_grid, QEvent::MouseMove, {11, y});
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 11);
    P_mouse(*m_grid, QEvent::MouseButtonRelease, {11, y}, Qt::NoButton);
    EXPECT_FALSE(m_grid->F_isDraggingSeparator());
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 11);
    // The press began a drag, not a selection.
    EXPECT_NE(m_grid->currentItem(), m_rate);

    // Escape gives the drag up and puts the width back.
    P_mouse(*m_grid, QEvent::MouseButtonPress, {11, y});
    P_mouse(*m_grid, QEvent::MouseMove, {150, y});
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 150);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_grid.get(), &escape);
    EXPECT_FALSE(m_grid->F_isDraggingSeparator());
    // Back to 11, the width when this drag began, not to the initial 120.
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 11);

    // A button released out of the grid's sight ends the drag where it was.
    P_mouse(*m_grid, QEvent::MouseButtonPress, {11, y});
    P_mouse(*m_grid, QEvent::MouseMove, {90, y});
    // With no button held, this move only ends the drag. Its own place, 150, is ignored, so the 90
    // from the move before stays.
    P_mouse(*m_grid, QEvent::MouseMove, {150, y}, Qt::NoButton);
    EXPECT_FALSE(m_grid->F_isDraggingSeparator());
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 90);
}

TEST_F(HierarchicalGridTest, NoSeparatorDragOnASectionRowOrBelowTheRows)
{
    const int section = m_grid->visualItemRect(m_section).center().y();
    const int below = m_grid->visualItemRect(m_color).bottom() + 40;
    // The section comes last, so that the current item checked after the loop is the one its click
    // selected.
    for (const int y : {below, section})
    {
        EXPECT_FALSE(m_grid->F_isOnSeparator({120, y})) << y;
        P_mouse(*m_grid, QEvent::MouseButtonPress, {120, y});
        EXPECT_FALSE(m_grid->F_isDraggingSeparator()) << y;
        P_mouse(*m_grid, QEvent::MouseButtonRelease, {120, y}, Qt::NoButton);
    }
    // The section row took the click as a selection instead.
    EXPECT_EQ(m_grid->currentItem(), m_section);
    EXPECT_EQ(m_grid->F_getFirstColumnWidth(), 120);

    // The cursor tells where a drag may begin.
    P_mouse(*m_grid, QEvent::MouseMove, {120, m_grid->visualItemRect(m_rate).center().y()}, Qt::NoButton);
    EXPECT_EQ(m_grid->viewport()->cursor().shape(), Qt::SplitHCursor);
    // Leaving the value rows has to put the arrow back, though the pointer is still at the
    // separator's x.
    P_mouse(*m_grid, QEvent::MouseMove, {120, section}, Qt::NoButton);
    EXPECT_EQ(m_grid->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HierarchicalGridTest, TypingOnASelectedRowStartsItsEditorWithTheCharacter)
{
    m_grid->setFocus();
    m_grid->P_selectItem(m_rate);
    // The event carries its text as well as its key; the typed character replaces the stored "1.0"
    // and is not added to it.
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(m_grid.get(), &seven);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "7");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(m_rate->F_getValueText(), "7");

    // F2 on a row selected by its label edits its value too.
    m_grid->setCurrentItem(m_rate, 0);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(m_grid.get(), &f2);
    QApplication::processEvents();
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "7");
}

TEST_F(HierarchicalGridTest, CollapsingOverTheSelectedRowSelectsTheCollapsedRow)
{
    m_grid->P_selectItem(m_mode);
    // A hidden row must not stay current, so the selection moves up to the section. The second
    // half checks that a section already selected keeps it.
    m_section->setExpanded(false);
    EXPECT_EQ(m_grid->currentItem(), m_section);
    m_section->setExpanded(true);
    m_grid->P_selectItem(m_section);
    m_section->setExpanded(false);
    EXPECT_EQ(m_grid->currentItem(), m_section);
}

TEST_F(HierarchicalGridTest, TheWheelScrollsOneRowPerWholeStep)
{
    for (int i = 0; i < 40; ++i)
        m_grid->F_insertItem(new CHGItmStatic("Row " + std::to_string(i), std::to_string(i)));
    m_grid->resize(300, 120);
    QApplication::processEvents();
    QScrollBar& bar = *m_grid->verticalScrollBar();
    // The steps below scroll down to 4; a shorter range would stop them early and hide a wrong
    // count.
    ASSERT_GT(bar.maximum(), 4);
    const auto wheel = [this](int delta)
    {
        QWheelEvent event(QPointF(50, 50), m_grid->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_grid->viewport(), &event);
    };
    // A whole step is 120, and each event's remainder is dropped: -119 moves nothing and is not
    // saved up. Then -120 goes to 1, -360 three rows on to 4, -60 nowhere, and 250 two rows back
    // to 2. The 600 is worth five rows but stops at the top. Were remainders kept, the -60 would
    // complete another step.
    const struct
    {
        int delta;
        int top;
    } steps[] = {{-119, 0}, {-120, 1}, {-360, 4}, {-60, 4}, {250, 2}, {600, 0}};
    for (const auto& step : steps)
    {
        wheel(step.delta);
        EXPECT_EQ(bar.value(), step.top) << step.delta;
    }
}
} // namespace

// A choice row standing as a form's field: the choice is the row's as soon as it is made, told to
// the owner once; the editor opened again lists the row's new options.
TEST(HGFieldControl, AChoiceIsTheRowsWhenMadeAndTheEditorFollowsNewOptions)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    auto* choice = new Tools_Controls_MFCPropertyGrid::CMFCPropertyGridPropertyChoice;
    choice->AddOption("GPS");
    choice->AddOption("GPS");
    choice->AddOption("INS");
    Tools_Controls_HierarchicalGrid::CHGFieldControl field(choice);
    int told = 0;
    QObject::connect(&field, &Tools_Controls_HierarchicalGrid::CHGFieldControl::valueChanged,
                     [&] { ++told; });
    field.show();
    auto* combo = qobject_cast<QComboBox*>(field.F_getEditor());
    ASSERT_NE(combo, nullptr);
    // Equal texts are kept as separate options, so only the index can tell the two "GPS" apart.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_GE(field.height(), combo->sizeHint().height()) << "the row is as tall as its editor";
    // The second of two equal texts is the one chosen.
    emit combo->activated(1);
    // Emitting activated imitates the user's pick without moving the combo's own index. The row
    // has to use the index it is given; a search for "GPS" would find 0.
    EXPECT_EQ(choice->F_getCurSel(), 1);
    emit combo->activated(1);
    EXPECT_EQ(told, 1) << "the same choice again is no change";
    choice->RemoveAllOptions();
    choice->AddOption("DVL");
    field.P_reopenEditor();
    // Asked for again, because the old pointer may not outlive the reopening.
    combo = qobject_cast<QComboBox*>(field.F_getEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1);
    // The former choice went with the old options, and the new one is not chosen by itself.
    EXPECT_EQ(combo->currentIndex(), -1);
}
