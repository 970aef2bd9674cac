// The composed program on a screen of 1366x768 with a window manager, given what a user types and
// opens with real input (xdotool through the X server's test extension): the wizard's additional
// data file in a generic text, the time plot's tool strip, File > Settings, a lever arm typed in the
// processing grid, and File > Open of a damaged project over an open one. The offscreen runs skip
// these tests.
#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_layer.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/sensors/lever_arm.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/program/tests/program_test_support.h"
#include "gui/app/program/tests/screen_input.h"
#include "gui/app/program/tests/screen_script.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/qor_settings_dlg.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/cormal_ins_config_file.h"
#include "gui/framework/dialogs/base_file_type_select_dlg.h"
#include "gui/framework/dialogs/base_settings_dlg.h"
#include "gui/framework/grid/hierarchical_grid.h"
#include "gui/framework/grid/property_grid_items.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/settings_lists.h"
#include "gui/views/view_1d.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace Program_Test;
using namespace Application_CormalIns;

// The program's document; what it only tells is written down, its OK/Cancel questions pass.
class CInputDocument : public Application_CormalIns_Program::CCormalInsDocument
{
  public:
    // Kept in order of arrival. The fixture waits on this list for the end of the recording's
    // analysis and then empties it, so what a test finds here afterwards came from its own
    // actions; the failed open relies on that when it expects exactly one message.
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    // Neither override opens a window. A message box would become the active modal widget and hide
    // from the script steps the dialog they are looking for.
    bool F_askOkCancel(const std::string&) override { return true; }
};

// The screen as the user sees it, kept beside the other screen tests' pictures.
void P_keepScreen(const QString& name)
{
    // SCREENSHOT_DIR has to be a string literal, because the path below is joined to it at compile
    // time. mkpath makes missing parent folders too and succeeds when the folder is already there.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    // Window 0 stands for the whole screen, so the picture also holds popups, tooltips and the
    // window manager's frames, which grabbing a single widget would leave out.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    // An expectation and not an assertion: a picture that can't be written fails the test but lets
    // the steps go on, so the dialogs that are open still get closed.
    EXPECT_TRUE(screen.save(QStringLiteral(SCREENSHOT_DIR "/") + name)) << name.toStdString();
}

// The widget's own area in screen coordinates, without the frame the window manager draws around a
// window. The tests that need the frame as well take frameGeometry() instead.
QRect F_globalRect(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// The modal window of that kind once the window manager has placed it and given it the keyboard:
// a click sent before then may land where the window is not yet.
template <class T_widget> T_widget* F_activeModal()
{
    // The cast of a null pointer stays null, so having no modal window gives the same answer as
    // having one of another kind. A dialog that has another modal dialog above it also gives null.
    // The steps ask again each time instead of keeping the pointer, which would dangle once the
    // dialog is gone.
    auto* widget = dynamic_cast<T_widget*>(QApplication::activeModalWidget());
    return widget != nullptr && widget->isVisible() && widget->isActiveWindow() ? widget : nullptr;
}

QAbstractButton* F_button(QWidget* window, const QString& text)
{
    // Null is accepted so that the result of F_activeModal can be passed straight in.
    if (window == nullptr)
        return nullptr;
    // text() returns a copy, so taking out the mnemonic marks leaves the button as it is: a button
    // labelled "&OK" is found as "OK". Hidden buttons are passed over, and the first visible match
    // wins.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

// Types the text into the widget that has the keyboard focus, a few milliseconds a key.
void P_playTyping(const std::string& text)
{
    // The text is sent without a preceding "--", so it must not begin with a dash, which xdotool
    // would read as an option. The file dialog steps pass paths here.
    P_playInput({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
                 QString::fromStdString(text)});
}

// The file dialog's steps: the path typed in its name, then Return until the dialog is gone (a
// Return that meets the name's completion list, which comes when the folder has been read, only
// closes the list).
std::vector<CScreenScript::S_step> F_fileDialogSteps(const std::string& path)
{
    // Looser than F_activeModal on purpose: the last step takes null to mean that the dialog is
    // closed. If it asked for the active window as well, a moment in which the completion list or
    // another window is active would pass for the end of the dialog.
    const auto dialog = [] { return dynamic_cast<QFileDialog*>(QApplication::activeModalWidget()); };
    const auto typed = [dialog, path]
    {
        // "fileNameEdit" is the object name Qt gives the name field of its own file dialog, so
        // these steps need Qt's dialog and not the platform's native one. With no dialog or no
        // such field the condition just stays false.
        auto* name =
            dialog() != nullptr ? dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        // The whole path is compared, so Return is not sent while keys are still on their way; a
        // Return after half the path would name another file.
        return name != nullptr && name->text().toStdString() == path;
    };
    // Shared, because the steps are copied into lists and run after this function has returned,
    // and each copy of the lambdas must read the same timer. The second step's Return starts it,
    // before the third step asks for the time elapsed.
    auto sent = std::make_shared<QElapsedTimer>();
    const auto pressReturn = [sent]
    {
        P_playInput({QStringLiteral("key"), QStringLiteral("Return")});
        sent->start();
    };
    return {
        {"the file dialog", [] { return F_activeModal<QFileDialog>() != nullptr; },
         [path] { P_playTyping(path); }},
        {"the path typed", typed, pressReturn},
        {"the file dialog closed",
         [dialog, typed, sent, pressReturn]
         {
             if (dialog() == nullptr)
                 return true;
             // This condition is polled and also acts. A Return that just closed the completion
             // list leaves the path in the field, so once more than 2000 ms have passed another is
             // sent, and pressReturn restarts the timer: with the first at 0 ms, a poll at 1900 ms
             // does nothing and one at 2010 ms presses again. When the field no longer holds the
             // path, nothing is pressed.
             if (typed() && sent->elapsed() > 2000)
                 pressReturn();
             return false;
         },
         [] {}},
    };
}

// The steps in their order, each list after the other.
std::vector<CScreenScript::S_step> F_join(std::initializer_list<std::vector<CScreenScript::S_step>> parts)
{
    // The elements of an initializer_list are const, so the steps are copied and not moved. What
    // their lambdas hold by value is copied with them, while a shared pointer still leads to the
    // same object.
    std::vector<CScreenScript::S_step> steps;
    for (const auto& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// The frame gets the document by address. The tests therefore declare the document before the
// frame and detach it with P_setDocument(nullptr) at their end. When an ASSERT leaves a test early
// that last line is skipped, but the frame, declared later, is still destroyed first.
class InputScreen : public CProgramFixture
{
  protected:
    InputScreen() : CProgramFixture(true) {}

    // The window as the program composes it, shown and active.
    static void P_showFrame(CQorProjectMainFrame& frame, CInputDocument& document)
    {
        Application_CormalIns_Program::P_addDialogCommands(frame);
        frame.P_setDocument(&document);
        frame.show();
        // Keys go to the window that is active, so nothing may be typed before this holds. An
        // ASSERT in a helper returns from the helper alone, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE when they must stop too.
        ASSERT_TRUE(F_waitUntil([&frame] { return frame.isActiveWindow(); }, 15000));
    }
    // The same with the wizard's project on a small IMU recording.
    void P_showProject(CQorProjectMainFrame& frame, CInputDocument& document)
    {
        ASSERT_NO_FATAL_FAILURE(P_showFrame(frame, document));
        P_makeWizardProject(frame, document, m_folder / "data");
        // Later code depends on both checks: the time plot test takes sheet frame 0, and the lever
        // arm and failed open tests read an unmodified document as proof that a refused action
        // changed nothing.
        ASSERT_FALSE(frame.F_getSheetFrames().empty());
        ASSERT_FALSE(document.F_isModified());
        // The recording's analysis ends after the project is shown, says that the recording has no
        // UTC and updates the views (the processing grid is built again): the tests begin after it.
        ASSERT_TRUE(F_waitUntil(
            [&]
            {
                // rfind with position 0 tries the match at the start of the text and nowhere else,
                // so comparing with 0 means "begins with". The rest of the message may vary.
                return std::any_of(document.m_messages.begin(), document.m_messages.end(),
                                   [](const std::string& message)
                                   { return message.rfind("Missing UTC", 0) == 0; });
            },
            30000))
            << ::testing::PrintToString(document.m_messages);
        // From here the list is empty, so a message that was already there can't satisfy a step
        // that waits for one.
        document.m_messages.clear();
    }
};

// A generic text given as the wizard's additional data file, through its "..." and the file dialog:
// OK asks the file's type (the generic text, which a definition of the settings fits, chosen), the
// text import converts it with that definition, the field then shows the file made, and the second OK
// builds a project that lists it with its channel.
TEST_F(InputScreen, TheWizardImportsAGenericTextAsItsAdditionalDataFile)
{
    const std::string recording = F_path("mission.qdf");
    {
        // The block ends the writer's life before anything reads the recording, so that no output
        // is still held back in it.
        App_Test::CImuFileWriter writer(recording);
        ASSERT_TRUE(writer.F_writeRun(0, 200.0, 2000, 20, 1));
    }
    // An EM log's speed in knots after the date and time of each line.
    const std::string definition = F_path("em log.gtd");
    // The stream is a temporary: it is destroyed at the end of the statement, which writes out and
    // closes the file before it is used. The multiplier turns knots into metres per second, so the
    // first line's 10 becomes 5.14444.
    std::ofstream(definition)
        << "<genericTextDefinition><channel label=\"LOG\" description=\"EM log\" "
           "type=\"EMLog\" version=\"1\"/><record channel=\"LOG\"><column name=\"knots\" "
           "type=\"float\" multiplier=\"0.514444\"/><field name=\"date\" "
           "value=\"$timeStamp\"/><field name=\"latency\" value=\"0\"/><field "
           "name=\"rejection\" value=\"0\"/><field name=\"speed\" value=\"$knots\"/><field "
           "name=\"speedSd\" value=\"0.2\"/></record></genericTextDefinition>";
    const std::string text = F_path("log.txt");
    // Three tab separated lines that cross midnight: the second comes 2.5 s after the first
    // although its time of day is smaller, so the date column is needed to keep them in order. The
    // third follows 0.5 s later.
    std::ofstream(text) << "21/09/22\t23:59:59\t10\r\n21/09/23\t00:00:01.5\t2\r\n21/09/23\t00:00:02\t3\r\n";
    auto& settings = *m_application->F_getSettings();
    // Entered before the frame is made and the wizard opened. Without this entry no definition
    // would fit the text, and the type dialog would have no reason to choose the generic text.
    auto* entry = settings.genericTextDefinitions->F_addItem();
    entry->label->F_setText("Log");
    entry->path->F_setText(definition);
    settings.process->tabulon->F_setString(TABULON_PROGRAM);

    CInputDocument document;
    CQorProjectMainFrame frame;
    ASSERT_NO_FATAL_FAILURE(P_showFrame(frame, document));

    // Gives null while the file, type or import dialog stands above the wizard, not just after it
    // has closed. The last step therefore also asks for the document's project; the wizard's
    // absence alone would be true too early.
    const auto wizard = [] { return F_activeModal<CQorNewProjectWizard>(); };
    // The steps note here what they see while the dialogs are open, and the checks on it come
    // after F_run. An ASSERT inside a step would return from that lambda alone and leave the test
    // running.
    bool genericTextOffered = false;
    std::string definitionChosen;
    std::string imported;
    CScreenScript script(F_join(
        {{
             {"the wizard", [&] { return wizard() != nullptr; },
              [&]
              {
                  // The main file as its own browse gives it; the additional one through its "...".
                  wizard()->P_setChosenInsFiles({recording});
                  wizard()->F_getNameEdit().setText(QStringLiteral("survey"));
                  const QLineEdit& additional = wizard()->F_getAdditionalEdit();
                  const int row = F_globalRect(&additional).center().y();
                  QPushButton* browse = nullptr;
                  // Several buttons carry the text "...", so the right one is told by its place:
                  // the one whose centre is nearest in height to the additional file's field. With
                  // the field at y 258 and buttons at 200 and 260, the distances are 58 and 2 and
                  // the second is taken. On a tie the button found first stays.
                  for (QPushButton* button : wizard()->findChildren<QPushButton*>())
                      if (button->text() == QStringLiteral("...") &&
                          (browse == nullptr || std::abs(F_globalRect(button).center().y() - row) <
                                                    std::abs(F_globalRect(browse).center().y() - row)))
                          browse = button;
                  P_playClickOn(browse);
              }},
         },
         F_fileDialogSteps(text),
         {
             {"the text in the wizard",
              [&]
              { return wizard() != nullptr && wizard()->F_getAdditionalEdit().text().toStdString() == text; },
              [&] { P_playClickOn(F_button(wizard(), QStringLiteral("OK"))); }},
             {"the type dialog",
              [] { return F_activeModal<Application_Base::CBaseFileTypeSelectDlg>() != nullptr; },
              [&]
              {
                  auto* types = F_activeModal<Application_Base::CBaseFileTypeSelectDlg>();
                  // Read before any click in the list, so a match shows that the dialog chose the
                  // type by itself. Exactly one selected item is asked for, since OK is pressed
                  // next without touching the selection.
                  const QList<QListWidgetItem*> chosen = types->F_getList()->selectedItems();
                  genericTextOffered =
                      chosen.size() == 1 && chosen.front()->text() == QStringLiteral("Generic text file");
                  P_keepScreen(QStringLiteral("wizard-generic-text-type.png"));
                  P_playClickOn(types->F_getOkButton());
              }},
             {"the text import",
              [] { return F_activeModal<Application_Base_Import::CImportGenericTextDlg>() != nullptr; },
              [&]
              {
                  auto* import = F_activeModal<Application_Base_Import::CImportGenericTextDlg>();
                  // Read before Start and never typed by the test: the path in the import dialog
                  // comes from the settings entry, and the check after the run compares it with
                  // the definition's file.
                  definitionChosen = import->F_pathItem()->text().toStdString();
                  P_keepScreen(QStringLiteral("wizard-generic-text-import.png"));
                  P_playClickOn(import->F_startButton());
              }},
             {"the file made in the wizard",
              [&] {
                  // The field held the path of log.txt until now, so the .qdf ending tells that
                  // the import has replaced it. That the wizard is found at all tells that the
                  // import dialog no longer covers it.
                  return wizard() != nullptr &&
                         wizard()->F_getAdditionalEdit().text().endsWith(QStringLiteral(".qdf"));
              },
              [&]
              {
                  // The name of the file made is taken from the field and not assumed; the checks
                  // below use it to find the file on the disk and in the project.
                  imported = wizard()->F_getAdditionalEdit().text().toStdString();
                  P_keepScreen(QStringLiteral("wizard-generic-text-imported.png"));
                  P_playClickOn(F_button(wizard(), QStringLiteral("OK")));
              }},
             {"the project",
              [&] { return wizard() == nullptr && document.F_getCormalInsProject() != nullptr; }, [] {}},
         }}));
    // Taken while the screen still shows the window that held the script up, so a failed run can
    // be understood from the picture together with the name of the step.
    script.m_onStuck = [] { P_keepScreen(QStringLiteral("wizard-generic-text-stuck.png")); };
    document.P_beginNewProject();
    const std::string missed = script.F_run();
    // F_run gives the name of the step it was still waiting for, or an empty text when all were
    // done. This is an expectation, so the checks after it report as well; those that guard a
    // pointer or an index are assertions.
    EXPECT_TRUE(missed.empty()) << "still waiting for " << missed << "; "
                                << ::testing::PrintToString(document.m_messages);
    P_keepScreen(QStringLiteral("wizard-generic-text-project.png"));
    EXPECT_TRUE(genericTextOffered) << "the type dialog offers the generic text the definition fits";
    EXPECT_EQ(definitionChosen, definition);
    // The completion's own warnings aside (no UTC in these small files), nothing was refused.
    for (const std::string& message : document.m_messages)
        EXPECT_EQ(message.find("Missing UTC") == 0 || message.find("The type of equipment") == 0, true)
            << message;
    const Business_Project::CCormalInsProject* project = document.F_getCormalInsProject();
    ASSERT_NE(project, nullptr);
    ASSERT_FALSE(imported.empty());
    EXPECT_TRUE(fs::is_regular_file(imported));
    std::vector<std::string> files;
    // Both sides of the comparison are normalised as text, without asking the disk, so that
    // "a/./b" and "a/b" count as the same path.
    for (const auto& file : project->F_getDataFiles())
        files.push_back(fs::path(file->F_getPath()).lexically_normal().string());
    // Guards the two indexes below. The order matters too: the main recording first, the
    // additional file second.
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0], fs::path(recording).lexically_normal().string());
    EXPECT_EQ(files[1], fs::path(imported).lexically_normal().string());
    // A plain pointer to a file the project owns, used to pick out the layers that came from it:
    // they are matched by the object's address, not by its path.
    const Business_Processing::CQdfDataFile* additional = project->F_getDataFiles()[1].get();
    std::vector<std::string> channels;
    for (const auto& layer : project->F_getDataModel().F_getLayers())
        if (layer->F_getDataFile() == additional)
            channels.push_back(layer->F_getName());
    // The whole list is compared, so a second channel from the imported file would fail here just
    // as a missing one would.
    EXPECT_EQ(channels, std::vector<std::string>{"LOG"}) << "the imported file's channel";
    frame.P_setDocument(nullptr);
}
// The time plot's right-click near the screen's right edge: its tool strip stands wholly on the
// 1366x768 screen above the menu, every button whole (with its image only where the texts would not
// fit), none left behind the strip's extension arrow.
TEST_F(InputScreen, TheTimePlotsToolStripFitsTheScreenWithEveryButtonWhole)
{
    CInputDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    // The wizard's project opens with its time plot as the first sheet. The cast checks that, and
    // gives null for another kind of view.
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[0]->widget());
    ASSERT_NE(plot, nullptr);
    // A plot that has just been shown may not have its final size yet. The click point is worked
    // out from its rectangle, so the layout has to be done first.
    ASSERT_TRUE(F_waitUntil([&] { return plot->isVisible() && plot->width() > 200; }));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Cut to the screen, since a part of the plot beyond the edge can't be clicked. With a right
    // edge at 1365 the click falls at x 1335, where a strip opened to the right of the pointer
    // would soon run off the screen.
    const QRect shown = F_globalRect(plot) & screen;
    const QPoint at(shown.right() - 30, shown.center().y());

    // Just top-level windows are searched, so the tool bars docked in the main frame can't be
    // mistaken for the strip that floats above the menu.
    const auto strip = []() -> QToolBar*
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* bar = qobject_cast<QToolBar*>(window); bar != nullptr && bar->isVisible())
                return bar;
        return nullptr;
    };
    QRect stripRect;
    std::vector<std::string> cut;
    int buttons = 0;
    // Starts with the failing value, so a script that never gets to the strip can't pass the check
    // at the end. The button count of 0 does the same for the list of cut buttons, which would be
    // empty then.
    bool extension = true;
    CScreenScript script({
        {"the right click", [] { return true; }, [&] { P_playClickAt(at, 3); }},
        {"the menu and its strip",
         [&]
         {
             // The window handle is null until the native window exists, so it is tested before
             // use. Waiting for exposure makes sure the strip is really on the screen when it is
             // measured and its picture is taken.
             return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr &&
                    strip() != nullptr && strip()->windowHandle() != nullptr &&
                    strip()->windowHandle()->isExposed();
         },
         [&]
         {
             QToolBar* bar = strip();
             // The frame geometry is in screen coordinates, for the comparison with the screen.
             // The rectangle below is in the bar's own coordinates, the same ones its buttons'
             // geometry uses.
             stripRect = bar->frameGeometry();
             const QRect inside = bar->rect();
             for (QToolButton* button : bar->findChildren<QToolButton*>())
             {
                 // This is Qt's own name for the arrow that QToolBar shows when its buttons don't
                 // fit. It carries no command, so it is noted apart and not counted.
                 if (button->objectName() == QStringLiteral("qt_toolbar_ext_button"))
                 {
                     extension = button->isVisible();
                     continue;
                 }
                 if (button->defaultAction() == nullptr)
                     continue;
                 ++buttons;
                 const QRect place = button->geometry();
                 // A button counts as cut in three cases: Qt has hidden it for lack of room, it
                 // reaches past the bar, or it got less width than it asks for, as when a button
                 // that needs 80 pixels is laid out in 60.
                 if (!button->isVisible() || !inside.contains(place) ||
                     place.width() < button->sizeHint().width())
                     cut.push_back(button->defaultAction()->text().toStdString());
             }
             P_keepScreen(QStringLiteral("time-plot-tool-strip.png"));
             P_playInput({QStringLiteral("key"), QStringLiteral("Escape")});
         }},
        {"the menu closed", [] { return QApplication::activePopupWidget() == nullptr; }, [] {}},
    });
    script.m_onStuck = [] { P_keepScreen(QStringLiteral("time-plot-tool-strip-stuck.png")); };
    const std::string missed = script.F_run();
    EXPECT_TRUE(missed.empty()) << "still waiting for " << missed;
    EXPECT_TRUE(screen.contains(stripRect))
        << stripRect.x() << "," << stripRect.y() << " " << stripRect.width() << "x" << stripRect.height();
    // The loop can judge just the buttons it finds. Comparing their number with the list of
    // commands also catches one that was never put on the strip.
    EXPECT_EQ(buttons,
              static_cast<int>(Application_Base_View_1D::CView1D::F_getMiniToolBarCommands().size()));
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    EXPECT_FALSE(extension) << "buttons behind the strip's extension arrow";
    frame.P_setDocument(nullptr);
}
// File > Settings chosen with the mouse: the dialog opens on the screen at the size its rows need,
// every name and value shown whole, every row shown without scrolling.
TEST_F(InputScreen, TheSettingsDialogOpensAtTheSizeItsContentsNeed)
{
    CInputDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    // text() keeps the mnemonic mark, so the title is compared as "&File".
    QMenu* fileMenu = nullptr;
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == QStringLiteral("&File"))
            fileMenu = action->menu();
    ASSERT_NE(fileMenu, nullptr);
    QAction* settingsAction = fileMenu->findChild<QAction*>(QStringLiteral("settingsAction"));
    ASSERT_NE(settingsAction, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    const auto settings = [] { return F_activeModal<Application_Base_Settings::CBaseSettingsDlg>(); };
    QRect placed;
    // Filled in while the dialog is open and checked after it has closed. The flag for scrolling
    // starts as true, so a dialog that was never measured fails.
    std::vector<std::string> cut;
    int rowsShown = 0;
    int rowsBottom = 0;
    int rowHeight = 0;
    int gridHeight = 0;
    bool scrolls = true;
    CScreenScript script({
        {"the File menu's title", [] { return true; },
         [&]
         {
             // actionGeometry is relative to the menu bar and has to be mapped to the screen. It
             // is worked out inside the step, from the place the window has at that moment.
             const QRect title = frame.menuBar()->actionGeometry(fileMenu->menuAction());
             const QPoint at = frame.menuBar()->mapToGlobal(title.center());
             P_playClickAt(at, 1);
         }},
        {"the File menu",
         [&]
         { return QApplication::activePopupWidget() == fileMenu && fileMenu->windowHandle()->isExposed(); },
         [&]
         {
             const QPoint at = fileMenu->mapToGlobal(fileMenu->actionGeometry(settingsAction).center());
             P_playClickAt(at, 1);
         }},
        {"the settings dialog", [&] { return settings() != nullptr; },
         [&]
         {
             Application_Base_Settings::CBaseSettingsDlg* dialog = settings();
             // Includes the title bar and borders, so the check against the screen covers the
             // whole window and not just its contents.
             placed = dialog->frameGeometry();
             Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid =
                 dialog->F_getHierarchicalGrid();
             // The iterator also visits rows inside closed sections. Those have no valid
             // rectangle, so they are neither counted nor tested for cut text.
             for (QTreeWidgetItemIterator it(grid); *it != nullptr; ++it)
             {
                 const QModelIndex name = grid->indexFromItem(*it, 0);
                 if (!grid->visualRect(name).isValid())
                     continue;
                 ++rowsShown;
                 // QRect::bottom() is the last pixel inside, top + height - 1. A row at 0 that is
                 // 20 high gives 19, and adding 1 gives the 20 pixels used, which can be compared
                 // with the viewport's height.
                 rowsBottom = std::max(rowsBottom, grid->visualRect(name).bottom() + 1);
                 rowHeight = std::max(rowHeight, grid->visualRect(name).height());
                 for (const QModelIndex& cell : {name, grid->indexFromItem(*it, 1)})
                     if (grid->F_isCut(cell))
                         cut.push_back(cell.data().toString().toStdString());
             }
             gridHeight = grid->viewport()->height();
             scrolls = grid->verticalScrollBar()->isVisible() || grid->horizontalScrollBar()->isVisible();
             P_keepScreen(QStringLiteral("settings-dialog.png"));
             P_playInput({QStringLiteral("key"), QStringLiteral("Escape")});
         }},
        {"the dialog closed", [] { return QApplication::activeModalWidget() == nullptr; }, [] {}},
    });
    script.m_onStuck = [] { P_keepScreen(QStringLiteral("settings-dialog-stuck.png")); };
    const std::string missed = script.F_run();
    EXPECT_TRUE(missed.empty()) << "still waiting for " << missed;
    EXPECT_TRUE(screen.contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    // Without a minimum an empty grid would pass, since no row could then be cut or need
    // scrolling.
    EXPECT_GT(rowsShown, 10);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    EXPECT_FALSE(scrolls) << "the rows need scrolling in a dialog of " << placed.width() << "x"
                          << placed.height();
    // The limit on the other side: the dialog must not be much larger than its rows. With rows 20
    // pixels high that end at 400, a viewport of 440 passes and one of 441 fails.
    EXPECT_LE(gridHeight - rowsBottom, 2 * rowHeight)
        << "room left below the rows: " << gridHeight - rowsBottom << " px of a grid of " << gridHeight;
    frame.P_setDocument(nullptr);
}
// The program's own rows of File > Settings, each changed as a user does (a click on its value, F2,
// then the keys or the text, Return; the colour in its dialog), then OK: the settings file holds
// every change, and the settings read again from it, as the next start reads them, show them all.
TEST_F(InputScreen, EverySettingsRowIsShownChangedAndKeptForTheNextStart)
{
    using Application_CormalIns_Settings::CQorSettingsDlg;
    CInputDocument document;
    CQorProjectMainFrame frame;
    ASSERT_NO_FATAL_FAILURE(P_showFrame(frame, document));
    QMenu* fileMenu = nullptr;
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == QStringLiteral("&File"))
            fileMenu = action->menu();
    ASSERT_NE(fileMenu, nullptr);
    QAction* settingsAction = fileMenu->findChild<QAction*>(QStringLiteral("settingsAction"));
    ASSERT_NE(settingsAction, nullptr);
    fs::create_directories(m_folder / "commands");
    std::ofstream(m_folder / "commands" / "kit.txt") << "set a\n";
    // Typed as an absolute path. The file lies below the settings' folder, and the settings file
    // is expected to hold it relative to that folder.
    const std::string commands = (m_folder / "commands" / "kit.txt").string();

    const auto dialog = [] { return F_activeModal<CQorSettingsDlg>(); };
    // Looks the row up anew at each call, so no step keeps a pointer across changes in the dialog.
    // It is null while the dialog is not the active window, as during the colour dialog.
    const auto row = [dialog](const std::string& path) -> CQorSettingsDlg::S_row*
    { return dialog() != nullptr ? dialog()->F_findRow(path) : nullptr; };
    const auto editor = [dialog]() -> QWidget*
    {
        if (dialog() == nullptr)
            return nullptr;
        // Item views create their in-place editors as children of the viewport. Keyboard focus is
        // asked for as well, because the keys that follow go to whichever widget has it.
        QWidget* viewport = dialog()->F_getGrid()->viewport();
        for (QWidget* child : viewport->findChildren<QWidget*>())
            if (child->isVisible() && child->hasFocus() &&
                (qobject_cast<QLineEdit*>(child) != nullptr || qobject_cast<QComboBox*>(child) != nullptr))
                return child;
        return nullptr;
    };
    // A click on the row's value, once the grid shows it; F2 once it is the current row.
    const auto open = [&](const std::string& path) -> std::vector<CScreenScript::S_step>
    {
        return {
            {path + " shown", [row, path] { return row(path) != nullptr && row(path)->item != nullptr; },
             [dialog, row, path] { dialog()->F_getGrid()->scrollToItem(row(path)->item); },
             [dialog, row, path]
             {
                 // The place of the cell has to be computed after the scroll above, which moves
                 // the rows. The short sleep gives the program time to take the pointer's move
                 // before the press.
                 QTreeWidget* grid = dialog()->F_getGrid();
                 const QRect cell = grid->visualRect(grid->indexFromItem(row(path)->item, 1));
                 return QStringList{"mousemove",
                                    QString::number(grid->viewport()->mapToGlobal(cell.center()).x()),
                                    QString::number(grid->viewport()->mapToGlobal(cell.center()).y()),
                                    "sleep",
                                    "0.1",
                                    "click",
                                    "1"};
             }},
            {path + " current",
             [dialog, row, path] { return dialog()->F_getGrid()->currentItem() == row(path)->item; },
             {},
             [] {
                 // Sent once the clicked row is current, since F2 edits the current item; a little
                 // earlier it would open the editor of the row that was current before.
                 return QStringList{"key", "F2"};
             }},
        };
    };
    // The text typed over the row's value, then Return.
    const auto typeText = [&](const std::string& path, const std::string& text)
    {
        std::vector<CScreenScript::S_step> steps = open(path);
        steps.push_back(
            {path + " editor",
             [editor] { return qobject_cast<QLineEdit*>(editor()) != nullptr; },
             {},
             [text] {
                 // Ctrl+A selects the old value so that typing replaces it. The "--" ends
                 // xdotool's options, so a text with a leading dash is typed as it is, and the
                 // text stands last because type takes the remaining arguments.
                 return QStringList{
                     "key", "ctrl+a", "type", "--delay", "15", "--", QString::fromStdString(text)};
             }});
        steps.push_back({path + " typed",
                         [editor, text]
                         {
                             auto* line = qobject_cast<QLineEdit*>(editor());
                             return line != nullptr && line->text().toStdString() == text;
                         },
                         {},
                         [] {
                             return QStringList{"key", "Return"};
                         }});
        // The row must hold the text before the next row is opened, so that Return is known to
        // have handed the value over. It still has the form in which it was typed here, such as
        // 0.25.
        steps.push_back({path + " taken", [row, path, text] { return row(path)->text == text; }});
        return steps;
    };
    // A choice moved with a key of its list (Home, End), then Return.
    const auto choose = [&](const std::string& path, const char* key, int index)
    {
        // Home and End lead to the first and last entry whatever entry was set before, so the
        // result doesn't depend on the default. The index is fixed when the steps are built, so it
        // has to be known by then.
        std::vector<CScreenScript::S_step> steps = open(path);
        steps.push_back({path + " list",
                         [editor] { return qobject_cast<QComboBox*>(editor()) != nullptr; },
                         {},
                         [key] { return QStringList{"key", key, "sleep", "0.1", "key", "Return"}; }});
        steps.push_back({path + " chosen", [row, path, index] { return row(path)->index == index; }});
        return steps;
    };
    const auto colourDialog = [] { return F_activeModal<QColorDialog>(); };
    const auto colourText = [colourDialog]() -> QLineEdit*
    {
        if (colourDialog() == nullptr)
            return nullptr;
        // The field is recognised by its content, a text that starts with "#". The colour typed
        // later starts with it too, so the field is still found while the keys arrive.
        for (QLineEdit* line : colourDialog()->findChildren<QLineEdit*>())
            if (line->isVisible() && line->text().startsWith(QLatin1Char('#')))
                return line;
        return nullptr;
    };
    const std::string unitKind = std::string(CQorSettingsDlg::c_units) + "/Altitude";
    // Not known until the dialog is open, as it comes from the number of options in the unit's
    // row. The steps that use it hold it by reference and so see the value set later.
    int lastUnit = -1;
    std::vector<std::string> shown;
    const std::vector<CScreenScript::S_step> settingsSteps = F_join({
        {
            {"the File menu's title",
             [] { return true; },
             {},
             [&]
             {
                 const QRect title = frame.menuBar()->actionGeometry(fileMenu->menuAction());
                 const QPoint at = frame.menuBar()->mapToGlobal(title.center());
                 return QStringList{
                     "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.1", "click",
                     "1"};
             }},
            {"the File menu",
             [&] { return QApplication::activePopupWidget() == fileMenu && F_isExposed(fileMenu); },
             {},
             [&]
             {
                 const QPoint at = fileMenu->mapToGlobal(fileMenu->actionGeometry(settingsAction).center());
                 return QStringList{
                     "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.1", "click",
                     "1"};
             }},
            {"the settings dialog", [&] { return dialog() != nullptr; },
             [&]
             {
                 QTreeWidget* grid = dialog()->F_getGrid();
                 for (QTreeWidgetItemIterator it(grid); *it != nullptr; ++it)
                     if (grid->visualRect(grid->indexFromItem(*it, 0)).isValid())
                         shown.push_back((*it)->text(0).toStdString());
                 // Three options would give index 2. Read here, in the first step that has the
                 // dialog, well before the unit steps compare with it.
                 lastUnit = static_cast<int>(row(unitKind + "/Unit")->options.size()) - 1;
                 P_keepScreen(QStringLiteral("settings-own-rows.png"));
             }},
        },
        choose(CQorSettingsDlg::c_startMode, "Home", 0),
        typeText(CQorSettingsDlg::c_outputRate, "0.25"),
        open(CQorSettingsDlg::c_badParameterColor),
        {
            {"the colour dialog", [&] { return colourText() != nullptr; },
             [&] { P_keepScreen(QStringLiteral("settings-colour-dialog.png")); },
             [&]
             {
                 // Clicked first because the keys go to the widget with the focus, and the next
                 // step waits until the field has it.
                 const QPoint at = colourText()->mapToGlobal(colourText()->rect().center());
                 return QStringList{
                     "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.1", "click",
                     "1"};
             }},
            {"the colour's text",
             [&] { return colourText() != nullptr && colourText()->hasFocus(); },
             {},
             [] { return QStringList{"key", "ctrl+a", "type", "--delay", "15", "#123456"}; }},
            {"the colour typed",
             [&] { return colourText() != nullptr && colourText()->text() == QStringLiteral("#123456"); },
             {},
             [] {
                 return QStringList{"key", "Return"};
             }},
            {"the colour taken",
             [&]
             {
                 // Null for the colour dialog isn't enough, since that is also what another active
                 // window gives. The row is found again when the settings dialog is active, and
                 // must then hold the new colour.
                 return colourDialog() == nullptr && row(CQorSettingsDlg::c_badParameterColor) != nullptr &&
                        row(CQorSettingsDlg::c_badParameterColor)->rgb == 0x123456;
             }},
        },
        typeText(CQorSettingsDlg::c_elevationMask, "12.5"),
        typeText(CQorSettingsDlg::c_commandsFile, commands),
        {
            // The closed section of the units opened with the keyboard.
            {"the units section", [&] { return row(CQorSettingsDlg::c_units) != nullptr; },
             [&] { dialog()->F_getGrid()->scrollToItem(row(CQorSettingsDlg::c_units)->item); },
             [&]
             {
                 // The click goes to the name column and makes the section the current item; the
                 // Right key then opens a closed item of a tree. The next step waits for that,
                 // because the rows below can't be clicked while they are hidden.
                 QTreeWidget* grid = dialog()->F_getGrid();
                 const QRect cell =
                     grid->visualRect(grid->indexFromItem(row(CQorSettingsDlg::c_units)->item, 0));
                 const QPoint at = grid->viewport()->mapToGlobal(cell.center());
                 return QStringList{"mousemove",
                                    QString::number(at.x()),
                                    QString::number(at.y()),
                                    "sleep",
                                    "0.1",
                                    "click",
                                    "1",
                                    "sleep",
                                    "0.1",
                                    "key",
                                    "Right"};
             }},
            {"the units opened", [&] { return row(CQorSettingsDlg::c_units)->item->isExpanded(); }},
        },
    });
    // The unit's steps are written out and not made with choose, which copies its index when the
    // list is built. At that time lastUnit is still -1; held by reference, it is read when the
    // step runs.
    const std::vector<CScreenScript::S_step> unitSteps = F_join({
        {
            {unitKind + "/Unit shown", [&] { return row(unitKind + "/Unit") != nullptr; },
             [&] { dialog()->F_getGrid()->scrollToItem(row(unitKind + "/Unit")->item); },
             [&]
             {
                 QTreeWidget* grid = dialog()->F_getGrid();
                 const QRect cell = grid->visualRect(grid->indexFromItem(row(unitKind + "/Unit")->item, 1));
                 const QPoint at = grid->viewport()->mapToGlobal(cell.center());
                 return QStringList{
                     "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.1", "click",
                     "1"};
             }},
            {unitKind + "/Unit current",
             [&] { return dialog()->F_getGrid()->currentItem() == row(unitKind + "/Unit")->item; },
             {},
             [] {
                 return QStringList{"key", "F2"};
             }},
            {unitKind + "/Unit list",
             [&] { return qobject_cast<QComboBox*>(editor()) != nullptr; },
             {},
             [] { return QStringList{"key", "End", "sleep", "0.1", "key", "Return"}; }},
            {unitKind + "/Unit chosen", [&] { return row(unitKind + "/Unit")->index == lastUnit; }},
        },
        typeText(unitKind + "/Decimals", "5"),
        {
            {"OK", [&] { return dialog() != nullptr && editor() == nullptr; },
             [&] { P_keepScreen(QStringLiteral("settings-own-rows-changed.png")); },
             [&]
             {
                 // The step's condition asks for no open editor as well, so the decimals typed
                 // last have been taken by their row before OK is clicked.
                 QAbstractButton* ok = F_button(dialog(), QStringLiteral("OK"));
                 const QPoint at = ok->mapToGlobal(ok->rect().center());
                 return QStringList{
                     "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.1", "click",
                     "1"};
             }},
            {"the dialog closed", [] { return QApplication::activeModalWidget() == nullptr; }},
        },
    });
    // One script for both lists: the unit steps need the dialog still open and the units section
    // opened by the last of the settings steps.
    CScreenScript whole(F_join({settingsSteps, unitSteps}), 120000);
    whole.m_onStuck = [] { P_keepScreen(QStringLiteral("settings-own-rows-stuck.png")); };
    const std::string missed = whole.F_run();
    // An assertion, because the settings file can't hold all the changes unless OK was reached,
    // and the checks below would then fail without telling why.
    ASSERT_TRUE(missed.empty()) << "still waiting for " << missed;
    // These captions were gathered before any change was made and with the units section still
    // closed, so "Units" is the section's own row.
    for (const char* caption :
         {"Start mode", "Default output rate (s)", "Bad parameter color", "GNSS processing",
          "Default elevation mask (\u00b0)", "Default DAZOV commands file name", "Units"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), caption), shown.end()) << caption;

    // The next start reads the file the dialog's OK saved.
    const std::string settingsPath = (m_folder / "CormalIns.conf.xml").string();
    // Two readers for one file: this one gives the program's own settings, the other the common
    // ones, such as adaptors, preferences and hidden messages. The dialog below is built from
    // both.
    Application_CormalIns_Configuration::CCormalInsConfigFile own;
    Application_Base_Configuration::CBaseConfigFile base;
    std::string error;
    ASSERT_TRUE(own.F_load(settingsPath, error)) << error;
    ASSERT_TRUE(base.F_load(settingsPath, error)) << error;
    EXPECT_EQ(own.general->startMode->F_getText(), "openLast");
    // Numbers are kept with six decimals, so the typed 0.25 comes back as 0.250000 and 12.5 as
    // 12.500000.
    EXPECT_EQ(own.general->defaultOutputRate->F_getText(), "0.250000");
    // The file's colour has an opaque alpha byte on top, 0xFF above the typed 0x123456; the
    // dialog's row holds the colour without it.
    EXPECT_EQ(own.viewProcessing->badParameterColor->F_getColor(), 0xFF123456u);
    EXPECT_EQ(own.gnssProcessing->elevationMask->F_getText(), "12.500000");
    // The absolute path typed in the dialog is stored relative to the settings' folder. The dialog
    // made below gets that folder and shows the absolute path again.
    EXPECT_EQ(own.gnssProcessing->commandsFileName->F_getText(), "commands/kit.txt");
    Business_Project::CAdaptorLibrary library;
    Application_Base_Configuration::P_applyAdaptorSettings(*base.adaptors, library);
    Application_Base_Settings::S_preferences preferences = Application_Base::F_readPreferences(base);
    Application_Base::CSettingsHiddenMessageList hidden(*base.hiddenMessages);
    CQorSettingsDlg again(preferences, library, hidden, own, m_folder.string());
    // Fills the rows without showing the dialog, so they can be read straight away and need no
    // script. The objects passed to the constructor are declared before the dialog and so outlive
    // it.
    again.OnInitDialog();
    EXPECT_EQ(again.F_findRow(CQorSettingsDlg::c_startMode)->index, 0);
    EXPECT_EQ(again.F_findRow(CQorSettingsDlg::c_outputRate)->text, "0.250000");
    EXPECT_EQ(again.F_findRow(CQorSettingsDlg::c_badParameterColor)->rgb, 0x123456u);
    EXPECT_EQ(again.F_findRow(CQorSettingsDlg::c_elevationMask)->text, "12.500000");
    EXPECT_EQ(again.F_findRow(CQorSettingsDlg::c_commandsFile)->text, commands);
    EXPECT_EQ(again.F_findRow(unitKind + "/Unit")->index, lastUnit);
    EXPECT_EQ(again.F_findRow(unitKind + "/Decimals")->text, "5");
    frame.P_setDocument(nullptr);
}
// A member of the centre of gravity's lever arm typed in the processing grid: a text that reads as
// no number and a value beyond 1000 m either way are refused as they are entered, the refusal shown
// at the row and the editor left open on the typed text; the lever arm and the project stay as they
// were until a value in range is typed.
TEST_F(InputScreen, ALeverArmMemberOutOfRangeIsRefusedAsItIsTyped)
{
    CInputDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    auto* view = dynamic_cast<Application_CormalIns_View_Processing::CQorViewProcessing*>(
        frame.F_getProcessingPane()->F_getCurrentView());
    ASSERT_NE(view, nullptr);
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid = view->F_getGrid();
    Application_CormalIns_View_Processing::CQorItmIns* ins = nullptr;
    // Stops at the first item of the kind, as the condition also tests the pointer. If there is
    // none, the loop runs to the end and the assertion below fails.
    for (QTreeWidgetItemIterator it(grid); *it != nullptr && ins == nullptr; ++it)
        ins = dynamic_cast<Application_CormalIns_View_Processing::CQorItmIns*>(*it);
    ASSERT_NE(ins, nullptr);
    ASSERT_NE(ins->F_getLeverArm(), nullptr);
    Application_CormalIns_View_Processing::CQorItmNumericValueEdit* row = ins->F_getLeverArm()->F_getRow(0);
    // A reference into the open project, so each later read sees the current value and no copy
    // made at the start. It holds for as long as that project stays open.
    const Business_Installation::CLeverArm& leverArm =
        document.F_getCormalInsProject()->F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm();
    // Kept as text, so the comparison after each refusal would also notice a change in how the
    // value is written.
    const std::string before = leverArm.F_getXv1().F_getText();

    grid->P_ensureVisible(row);
    QRect cell;
    ASSERT_TRUE(F_waitUntil(
        [&]
        {
            // The condition stores the rectangle it tests, so the click below uses the place for
            // which the test held. The centre must lie in the viewport, or the click would land on
            // something else.
            cell = grid->visualRect(grid->indexFromItem(row, 1));
            return cell.isValid() && grid->viewport()->rect().contains(cell.center());
        }));
    // The row's editor is no modal dialog, so the test can send each input and wait for its effect
    // in turn, without a script of steps.
    ASSERT_TRUE(F_click(grid->viewport()->mapToGlobal(cell.center())));
    ASSERT_TRUE(F_waitUntil([&] { return grid->currentItem() == row && grid->hasFocus(); }));
    const auto editor = [&]() -> QLineEdit*
    {
        for (QLineEdit* edit : grid->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };

    struct S_case
    {
        const char* typed;
        const char* refusal; // a part of the refusal's text; null when the value is taken
    };
    // The accepted value comes last, because it modifies the document and the checks after each
    // refusal ask for an unmodified one. The values cover a comma with a unit, one far above 1000
    // and one just 0.5 below -1000.
    for (const S_case& entry :
         {S_case{"2,5 m", "The 'xv1' member of the lever arm is invalid"},
          S_case{"2000", "XV1 value 2000 m out of range"},
          S_case{"-1000.5", "XV1 value -1000.5 m out of range"}, S_case{"1.25", nullptr}})
    {
        SCOPED_TRACE(entry.typed);
        ASSERT_TRUE(F_key(QStringLiteral("F2")));
        ASSERT_TRUE(F_waitUntil([&] { return editor() != nullptr && editor()->hasFocus(); }));
        ASSERT_TRUE(F_key(QStringLiteral("ctrl+a")));
        // The "--" is needed for -1000.5, whose minus would otherwise be read as the start of an
        // option.
        ASSERT_TRUE(F_xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                               QStringLiteral("--"), QString::fromLatin1(entry.typed)}));
        ASSERT_TRUE(F_waitUntil([&] { return editor() != nullptr && editor()->text() == entry.typed; }));
        // A new refusal is known by its text differing from this one. That works because each
        // refused case gives another text; the same refusal twice in a row would look like none.
        const std::string earlier = view->F_getLastRefusal();
        ASSERT_TRUE(F_key(QStringLiteral("Return")));
        if (entry.refusal == nullptr)
        {
            EXPECT_TRUE(F_waitUntil([&] { return editor() == nullptr; }));
            // Comparing with == is exact here, since 1.25 has an exact binary form.
            EXPECT_TRUE(F_waitUntil([&] { return leverArm.F_getXv1().F_getValue() == 1.25; }));
            EXPECT_TRUE(document.F_isModified());
            break;
        }
        EXPECT_TRUE(F_waitUntil([&] { return view->F_getLastRefusal() != earlier; }, 5000))
            << "no refusal after " << earlier;
        EXPECT_NE(view->F_getLastRefusal().find(entry.refusal), std::string::npos)
            << view->F_getLastRefusal();
        EXPECT_TRUE(F_waitUntil([] { return QToolTip::isVisible(); }, 5000));
        // The whole text is compared, so the tip at the row must say just what the view recorded
        // and can't be one left from something else.
        EXPECT_EQ(QToolTip::text().toStdString(), view->F_getLastRefusal());
        ASSERT_NE(editor(), nullptr) << "the editor stays open on the typed text";
        EXPECT_EQ(editor()->text(), entry.typed);
        if (std::string(entry.typed) == "2000")
            P_keepScreen(QStringLiteral("lever-arm-out-of-range.png"));
        // Gives up the edit, so the checks below show that the refused text left nothing behind.
        // The grid then has the focus again, which the next round's F2 needs.
        ASSERT_TRUE(F_key(QStringLiteral("Escape")));
        ASSERT_TRUE(F_waitUntil([&] { return editor() == nullptr; }));
        EXPECT_EQ(leverArm.F_getXv1().F_getText(), before);
        EXPECT_FALSE(document.F_isModified());
    }
    frame.P_setDocument(nullptr);
}
// File > Open as a user gives it, Ctrl+O, the damaged project's path typed in the file dialog and
// Return, while a project is open: refused with its message, the open project stays open as it was,
// its title, its file and its panes.
TEST_F(InputScreen, AFailedOpenThroughTheFileDialogLeavesTheOpenProject)
{
    CInputDocument document;
    CQorProjectMainFrame frame;
    P_showProject(frame, document);
    const std::string damaged = F_path("damaged.tkprjx");
    // Breaks off inside a tag, so the file is not well-formed XML and can't be read as a project.
    std::ofstream(damaged) << "<cormalInsProject><ins";
    // The address is compared after the failed open: the same object must still be there, not an
    // equal project loaded again.
    const Business_Project::CProject* open = document.F_getProject();
    const std::string path = document.F_getPathName();
    const QString title = frame.windowTitle();
    // Makes sure the title names the open project, so that finding it unchanged later says
    // something.
    ASSERT_TRUE(title.contains(QStringLiteral("survey"))) << title.toStdString();
    // What the panes show: the data files in Variables, the rows of the processing grid, the plots.
    auto* variables = dynamic_cast<CViewVariables*>(frame.F_getVariablesView());
    ASSERT_NE(variables, nullptr);
    auto* processing = dynamic_cast<Application_CormalIns_View_Processing::CQorViewProcessing*>(
        frame.F_getProcessingPane()->F_getCurrentView());
    ASSERT_NE(processing, nullptr);
    // Puts the three panes into one list in a fixed order, so a single comparison covers them all.
    // A row that was added, lost, moved or given another value makes the lists differ.
    const auto panes = [&]
    {
        std::vector<std::string> shown;
        for (QTreeWidgetItemIterator it(variables); *it != nullptr; ++it)
            shown.push_back((*it)->text(0).toStdString());
        for (QTreeWidgetItemIterator it(processing->F_getGrid()); *it != nullptr; ++it)
            shown.push_back((*it)->text(0).toStdString() + "=" + (*it)->text(1).toStdString());
        for (const Application_Base::CBaseSheetChildFrame* sheet : frame.F_getSheetFrames())
            shown.push_back(sheet->windowTitle().toStdString());
        return shown;
    };
    // Without this wait the list could be taken while Variables is still being filled, and would
    // then differ later for a reason that has nothing to do with the failed open.
    ASSERT_TRUE(F_waitUntil([&] { return F_fieldItem(*variables, "IMU", "frameCounter") != nullptr; }));
    const std::vector<std::string> shownBefore = panes();
    // Two empty lists would also be equal, so the comparison needs enough rows to mean anything.
    ASSERT_GT(shownBefore.size(), 10u);

    // The last step waits for a message as well as for no modal window, because there is none
    // before the file dialog opens either.
    CScreenScript script(F_join(
        {{
             {"Ctrl+O", [&] { return frame.isActiveWindow(); },
              [] {
                  P_playInput({QStringLiteral("key"), QStringLiteral("ctrl+o")});
              }},
         },
         F_fileDialogSteps(damaged),
         {
             {"the refusal",
              [&] { return QApplication::activeModalWidget() == nullptr && !document.m_messages.empty(); },
              [] { P_keepScreen(QStringLiteral("failed-open-through-the-file-dialog.png")); }},
         }}));
    script.m_onStuck = [] { P_keepScreen(QStringLiteral("failed-open-stuck.png")); };
    const std::string missed = script.F_run();
    EXPECT_TRUE(missed.empty()) << "still waiting for " << missed;
    // An assertion, as the next line reads the first element. One message and no more: the failure
    // must not be reported twice.
    ASSERT_EQ(document.m_messages.size(), 1u) << ::testing::PrintToString(document.m_messages);
    EXPECT_EQ(document.m_messages[0].rfind("Failed to load the project", 0), 0u) << document.m_messages[0];
    EXPECT_EQ(document.F_getProject(), open);
    EXPECT_EQ(document.F_getPathName(), path);
    EXPECT_FALSE(document.F_isModified());
    EXPECT_EQ(frame.windowTitle(), title);
    EXPECT_EQ(panes(), shownBefore);
    frame.P_setDocument(nullptr);
}
} // namespace
