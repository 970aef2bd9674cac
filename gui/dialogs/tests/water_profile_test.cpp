/*
 * Drives the water profile definition editor and the import dialog as real widgets and checks what
 * they show, warn about, write to disk and register in the settings. Definitions are written into
 * a scratch folder, opened through a dialog, changed through its rows, then read back from the
 * file, the settings or the command arguments. Two subclasses override the dialogs' questions, so
 * a test fills in the answers before the call that asks. The last test lets a real modal dialog
 * open and plays input events into it from a timer, which must be set up before the blocking call.
 */
#include "gui/dialogs/column_definition_item.h"
#include "gui/dialogs/tests/dialog_test_support.h"
#include "gui/dialogs/water_profile_editor_dlg.h"
#include "gui/dialogs/water_profile_import_dlg.h"

#include "business/data_model/adaptor_library.h"
#include "business/sensors/wpd_definition.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/dialogs/base_template_definition_dlg.h"
#include "gui/framework/scintilla_ctrl.h"
#include "gui/framework/tests/event_wait.h"
#include "storage_xml/files/water_profile_definition_file.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace Application_Base_Import;
using Application_Base_Configuration::CBaseConfigFile;
using Business_DataIO::CWpdDefinition;
using Business_Project::CAdaptorLibrary;
using Dialogs_Test::CScratchFolder;
using Framework_Test::F_waitUntil;
namespace fs = std::filesystem;

namespace
{
// Compares with the exact dark red of a refused entry, in the name column only. A row that was
// never coloured yields Qt's default black brush and so counts as not red.
bool F_isRed(const CHGItem* item)
{
    return item->foreground(0).color() == QColor(0x78, 0, 0);
}

// The widget must be shown and its events processed before the grab, or the picture could miss its
// final layout. It is hidden again afterwards, so a test that needs it on the screen has to call
// show() itself. SCREENSHOT_DIR has to be a string literal, because it is joined to "/" by the
// compiler.
void P_screenshot(QWidget& widget, const char* name)
{
    widget.show();
    QApplication::processEvents();
    // Saving an image does not create folders, so the path is made first; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(SCREENSHOT_DIR);
    const char* suffix = std::getenv("SCREENSHOT_SUFFIX");
    EXPECT_TRUE(
        widget.grab().toImage().save(QString(SCREENSHOT_DIR "/") + name + (suffix ? suffix : "") + ".png"));
    widget.hide();
}

// The editor with its questions and file choices answered from lists.
class CRecordedEditor : public CWaterProfileDefinitionEditorDlg
{
  public:
    using CWaterProfileDefinitionEditorDlg::CWaterProfileDefinitionEditorDlg;
    std::vector<std::string> warnings;
    // Answers are taken from the front: 0 is Yes, 1 is No, 2 is Cancel. An empty queue answers 2,
    // so a question the test did not plan for keeps the edits and still shows in the count.
    std::deque<int> saveAnswers;
    std::deque<std::string> files;
    int questions = 0;

  protected:
    void P_warn(const QString& text) override { warnings.push_back(text.toStdString()); }
    int F_askSave() override
    {
        ++questions;
        const int answer = saveAnswers.empty() ? 2 : saveAnswers.front();
        if (!saveAnswers.empty())
            saveAnswers.pop_front();
        return answer;
    }
    // An empty name stands for a cancelled file choice, and it is also what an exhausted queue
    // gives.
    std::string F_chooseFile(bool, const std::string&, bool) override
    {
        const std::string file = files.empty() ? std::string() : files.front();
        if (!files.empty())
            files.pop_front();
        return file;
    }
};

// The import dialog with its questions answered from fields. An answer stays in force until the
// test changes it, unlike the editor's queues, so later calls of a test inherit earlier answers.
class CRecordedImport : public CImportWaterProfileDlg
{
  public:
    using CImportWaterProfileDlg::CImportWaterProfileDlg;
    std::vector<std::string> warnings;
    std::string editorResult;
    int editorRuns = 0;
    int registerAnswer = 2;
    int registerQuestions = 0;
    std::string registeredLabel = "CTD";
    bool confirmAnswer = true;

    // Runs the protected validation before building the command, so nullopt can mean refused
    // input, with the reason in the warnings.
    std::optional<std::vector<std::string>> F_arguments()
    {
        return F_validate() ? F_getArguments() : std::nullopt;
    }
    // The short circuit matters: with invalid input F_beforeStart does not run, so no question
    // about registering is asked.
    bool F_prepare() { return F_validate() && F_beforeStart(); }

  protected:
    void P_warn(const QString& text) override { warnings.push_back(text.toStdString()); }
    // The question goes into the same list as the warnings. A test that counts the entries
    // therefore sees a declined confirmation as one entry.
    bool F_confirm(const QString& text, bool) override
    {
        warnings.push_back(text.toStdString());
        return confirmAnswer;
    }
    // No editor window opens; the path in editorResult is handed back as if the user had saved
    // there, and an empty one as if the editor was closed without a definition.
    std::string F_runEditor(const std::string&, const std::string&) override
    {
        ++editorRuns;
        return editorResult;
    }
    int F_askYesNoCancel(const QString&) override
    {
        ++registerQuestions;
        return registerAnswer;
    }
    // Only the label is replaced here. The path keeps the value the caller passed in, so the
    // definition is registered under the file already chosen.
    bool F_askLabelAndPath(std::string& label, std::string& path) override
    {
        if (askInTheDialog)
            return CImportWaterProfileDlg::F_askLabelAndPath(label, path);
        label = registeredLabel;
        return true;
    }

  public:
    // The label and path are asked in the program's own dialog.
    bool askInTheDialog = false;
};

// A user's steps through modal windows: each waits for what it needs on the screen, then acts
// with input events. The acts run apart from the polling timer, so that a window an act opens runs
// its own loop while the next steps are polled.
class CModalSteps
{
  public:
    // The ready function is polled repeatedly until it returns true, so it must be cheap and bear
    // repetition; act is posted once. The name serves to report a step that never came.
    struct S_step
    {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    // A step that does not come within the bound fails the run: the modal windows are then closed,
    // so that the test goes on.
    explicit CModalSteps(std::vector<S_step> steps, int boundMs = 60000) : m_steps(std::move(steps))
    {
        // The clock starts with the object and is not restarted between steps, so the bound covers
        // the whole sequence. Construct the object right before the call that opens the first
        // window.
        m_clock.start();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this, boundMs]
                         {
                             // The bound is tested before readiness, so once it has passed no
                             // further step is posted. Each later tick rejects the modal dialog on
                             // top, which closes nested ones one after another. In the normal case
                             // m_next advances while the act is being posted, so a tick that fires
                             // inside the act's own event loop looks at the following step and
                             // cannot post the same one twice.
                             if (m_next < m_steps.size() && m_clock.elapsed() > boundMs)
                             {
                                 if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                     dialog->reject();
                             }
                             else if (m_next < m_steps.size() && m_steps[m_next].ready())
                                 QTimer::singleShot(0, &m_timer, m_steps[m_next++].act);
                         });
        m_timer.start();
    }
    // Empty when every step was played, else the name of the first that was not.
    std::string F_missed() const { return m_next < m_steps.size() ? m_steps[m_next].name : std::string(); }

  private:
    std::vector<S_step> m_steps;
    std::size_t m_next = 0;
    QElapsedTimer m_clock;
    // Declared last, so it is destroyed first, before the steps and the clock its callback reads.
    // It is also the context object of the posted acts, so an act still pending at that moment is
    // dropped.
    QTimer m_timer;
};

// The modal window on top, shown and exposed, of that class.
template <class T_window> T_window* F_modal()
{
    // The cast gives null both for no modal window and for one of another class. Visible alone is
    // not enough: a window reports that as soon as show() is called, while exposed means the
    // platform has put it on the screen, where it can take input.
    auto* window = dynamic_cast<T_window*>(QApplication::activeModalWidget());
    return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
                   window->windowHandle()->isExposed()
               ? window
               : nullptr;
}

// The text a message window over the dialog shows (whatever kind of box it is), or empty when the
// modal window on top is the dialog itself.
std::string F_messageOver(const QWidget* dialog)
{
    QWidget* top = QApplication::activeModalWidget();
    if (top == nullptr || top == dialog || !top->isVisible())
        return {};
    std::string text;
    // The texts are joined without a separator, so a test comparing the result exactly relies on
    // the box showing a single text. A label that holds only an icon has no text and adds nothing.
    for (const QLabel* label : top->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            text += label->text().toStdString();
    return text;
}

// Writes a small definition file and returns its path, so that the call can initialise a variable.
// Only the temperature's multiplier varies; factors not set here keep the defaults of
// CWpdDefinition.
std::string F_writeDefinition(const std::string& path, double multiplier)
{
    CWpdDefinition definition;
    definition.P_setLinesToSkip(2);
    definition.P_setColumnSeparator(";;");
    // Column numbers count from 1: quantity 0 gets column 1 and quantity 3 gets column 4. Density
    // is left without a column, which the editor test later finds as -1.
    for (int q = 0; q < 4; ++q)
        definition.F_getColumn(static_cast<CWpdDefinition::E_quantity>(q)).m_index = q + 1;
    definition.F_getColumn(CWpdDefinition::E_temperature).m_multiplier = multiplier;
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    EXPECT_TRUE(Storage_Xml::F_saveWaterProfileDefinition(definition, path, exception));
    return path;
}
} // namespace

// Qt widgets need a living QApplication, so one is made before each test body and destroyed after
// the body's dialogs are gone. GoogleTest builds a new fixture per test, so definitions registered
// in m_settings by one test do not reach the next.
class WaterProfileTest : public ::testing::Test
{
  protected:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

    CBaseConfigFile m_settings;

  private:
    int m_argc = 1;
    // QApplication keeps references to argc and argv, so both are members declared before it and
    // outlive it. The array is writable because argv takes char*, and its 18 places hold the 17
    // characters and the closing zero.
    char m_name[18] = "gui_dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

TEST_F(WaterProfileTest, ColumnItemChecksItsEntriesAndKeepsFactorsExact)
{
    CAdaptorLibrary library;
    CHierarchicalGridControl grid;
    const auto* temperature = library.F_getAdaptor(CAdaptorLibrary::E_temperature);
    auto* mandatory = new CImportItmColumnDefinition(grid, temperature, true, "Temperature");
    auto* optional = new CImportItmColumnDefinition(grid, temperature, false, "Other temperature");
    grid.F_insertItem(mandatory);
    grid.F_insertItem(optional);
    // Both items offer the units of their adaptor from one list: K, °C, °F, then "User defined".
    EXPECT_EQ(mandatory->F_unitItem()->m_list, optional->F_unitItem()->m_list);
    EXPECT_EQ(mandatory->F_unitItem()->m_list->F_getStrings().back(), "User defined");
    EXPECT_EQ(mandatory->F_unitItem()->F_getCurSel(), 1) << "the application's unit";

    struct S_case
    {
        const char* text;
        bool mandatoryValid;
        bool optionalValid;
        int column;
    };
    // Only the empty text separates the two items: the optional one accepts it and reports column
    // -1, meaning no column. Blanks around a number are ignored, so " 7 " gives 7. The column
    // field is not read in rows where optionalValid is false.
    const S_case cases[] = {{"", false, true, -1},
                            {"0", false, false, 0},
                            {"-2", false, false, 0},
                            {" 7 ", true, true, 7},
                            {"x", false, false, 0}};
    for (const S_case& c : cases)
    {
        for (auto* item : {mandatory, optional})
            item->F_columnItem()->P_setValueText(c.text);
        EXPECT_EQ(mandatory->F_validate(), c.mandatoryValid) << c.text;
        EXPECT_EQ(optional->F_validate(), c.optionalValid) << c.text;
        // Starts at 0, which is neither of the expected results -1 and 7, so a call that succeeds
        // without writing the column is noticed.
        int column = 0;
        if (c.optionalValid)
        {
            ASSERT_TRUE(optional->F_getColumn(column)) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
        }
        else
            EXPECT_FALSE(optional->F_getColumn(column)) << c.text;
    }

    // A divisor of 0 is shown in red with the unit row and the section.
    mandatory->F_columnItem()->P_setValueText("3");
    mandatory->P_selectUnit(3);
    EXPECT_FALSE(mandatory->F_divisorItem()->m_readOnly);
    mandatory->F_divisorItem()->P_setValueText("0");
    mandatory->P_setTextColor(-1);
    EXPECT_FALSE(mandatory->F_validate());
    for (const CHGItem* row :
         {static_cast<const CHGItem*>(mandatory->F_divisorItem()),
          static_cast<const CHGItem*>(mandatory->F_unitItem()), static_cast<const CHGItem*>(mandatory)})
        EXPECT_TRUE(F_isRed(row));
    // The red climbs from the divisor to its parents but must not spread to a sibling whose own
    // entry is valid.
    EXPECT_FALSE(F_isRed(mandatory->F_multiplierItem()));

    // Choosing a unit again replaces the typed factors and locks them.
    mandatory->F_unitItem()->P_setCurSel(2);
    mandatory->P_notifyChildChanged(mandatory->F_unitItem());
    EXPECT_EQ(mandatory->F_multiplierItem()->F_getValueText(), "5");
    EXPECT_EQ(mandatory->F_divisorItem()->F_getValueText(), "9");
    EXPECT_EQ(mandatory->F_offsetItem()->F_getValueText(), "32");
    EXPECT_TRUE(mandatory->F_multiplierItem()->m_readOnly);

    // Factors of no unit select "User defined" and read back exactly, however small.
    mandatory->P_setConversion(0.0000001, 3.0, 0.1);
    EXPECT_EQ(mandatory->F_unitItem()->F_getCurSel(), 3);
    EXPECT_EQ(mandatory->F_multiplierItem()->F_getValueText(), "1e-07");
    double m = 0.0;
    double d = 0.0;
    double o = 0.0;
    // The factors are compared with plain equality, not with a tolerance, because the text in the
    // row has to be precise enough to give back the same double.
    ASSERT_TRUE(mandatory->F_getConversion(m, d, o));
    EXPECT_EQ(m, 0.0000001);
    EXPECT_EQ(d, 3.0);
    EXPECT_EQ(o, 0.1);
    // The unit is recognised from the three factors alone: 1, 1 and 273.15 are those of the first
    // entry, so index 0 is selected without naming it.
    mandatory->P_setConversion(1.0, 1.0, 273.15);
    EXPECT_EQ(mandatory->F_unitItem()->F_getCurSel(), 0) << "kelvin";

    mandatory->P_reset();
    EXPECT_EQ(mandatory->F_columnItem()->F_getValueText(), "");
    EXPECT_EQ(mandatory->F_unitItem()->F_getCurSel(), 1);
}

TEST_F(WaterProfileTest, EditorOpensEditsAndSavesDefinitions)
{
    CScratchFolder folder("wpd_editor");
    const std::string stored = F_writeDefinition(folder.F_path("stored.wpd"), 0.0000001);
    const std::string preview = folder.F_path("cast.txt");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the editor reads it. The file has three header lines while the stored definition skips two,
    // which leaves room to raise the count to 3 below.
    std::ofstream(preview) << "header 1\nheader 2\nheader 3\n1;2;3;4\n5;6;7;8\n";

    CRecordedEditor editor(m_settings);
    editor.P_setDefinitionPath(stored);
    editor.P_setPreviewPath(preview);
    editor.P_open();
    P_screenshot(editor, "water-profile-editor");
    EXPECT_EQ(editor.windowTitle(), "Water profile definition editor - stored.wpd");
    EXPECT_EQ(editor.F_linesToSkipItem()->F_getValueText(), "2");
    EXPECT_EQ(editor.F_separatorItem()->F_getCurSel(), 6) << "\";;\" is no fixed separator";
    EXPECT_EQ(editor.F_separatorValueItem()->F_getValueText(), ";;");
    EXPECT_FALSE(editor.F_separatorValueItem()->m_readOnly);
    // Marked lines count from 0, so skipping 2 lines marks 0 and 1, and skipping 3 marks 0, 1 and
    // 2.
    EXPECT_EQ(editor.F_markedLines(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(editor.F_validate());
    EXPECT_FALSE(editor.F_isModified());

    // Typed rows reach the editor through the grid's change notice.
    editor.F_linesToSkipItem()->P_setValueText("3");
    editor.F_linesToSkipItem()->P_notifyChanged();
    EXPECT_EQ(editor.F_markedLines(), (std::vector<int>{0, 1, 2}));
    for (const char* none : {"0", "", "many"})
    {
        editor.F_linesToSkipItem()->P_setValueText(none);
        editor.F_linesToSkipItem()->P_notifyChanged();
        EXPECT_TRUE(editor.F_markedLines().empty()) << none;
    }
    editor.F_linesToSkipItem()->P_setValueText("3");
    editor.F_separatorItem()->P_setCurSel(2);
    editor.F_separatorItem()->P_notifyChanged();
    EXPECT_EQ(editor.F_separatorValueItem()->F_getValueText(), ",");
    EXPECT_TRUE(editor.F_separatorValueItem()->m_readOnly);
    // Going back to the user's own separator keeps the last fixed one as its starting value, so
    // "," stays and only becomes editable. The test then empties it to make the document invalid.
    editor.F_separatorItem()->P_setCurSel(6);
    editor.F_separatorItem()->P_notifyChanged();
    EXPECT_EQ(editor.F_separatorValueItem()->F_getValueText(), ",");
    editor.F_separatorValueItem()->P_setValueText("");
    EXPECT_TRUE(editor.F_isModified());

    // An empty user separator is refused at saving, and nothing is written.
    editor.P_onSave();
    // The whole list is compared, so this also shows that none of the earlier steps raised a
    // warning.
    EXPECT_EQ(editor.warnings, std::vector<std::string>{
                                   "This document is not valid. Please correct entries displayed in red."});
    editor.F_separatorValueItem()->P_setValueText("|");
    editor.files = {folder.F_path("copy.wpd")};
    editor.P_onSaveAs();
    EXPECT_FALSE(editor.F_isModified());
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    // Loaded from the file by the storage function, not asked of the editor, so it proves what was
    // really written.
    const auto copy = Storage_Xml::F_loadWaterProfileDefinition(folder.F_path("copy.wpd"), exception);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->F_getLinesToSkip(), 3);
    EXPECT_EQ(copy->F_getColumnSeparator(), "|");
    // The small factor survives the round trip through the rows.
    EXPECT_EQ(copy->F_getColumn(CWpdDefinition::E_temperature).m_multiplier, 0.0000001);
    EXPECT_EQ(copy->F_getColumn(CWpdDefinition::E_density).m_index, -1);
    EXPECT_EQ(editor.F_definitionPath(), folder.F_path("copy.wpd"));

    // New asks before it drops unsaved edits; Cancel keeps them.
    editor.F_linesToSkipItem()->P_setValueText("4");
    editor.F_linesToSkipItem()->P_notifyChanged();
    editor.saveAnswers = {2};
    editor.P_onNew();
    EXPECT_EQ(editor.questions, 1);
    EXPECT_EQ(editor.F_linesToSkipItem()->F_getValueText(), "4");
    editor.saveAnswers = {1};
    editor.P_onNew();
    EXPECT_EQ(editor.F_linesToSkipItem()->F_getValueText(), "");
    EXPECT_EQ(editor.F_definitionPath(), "");
    EXPECT_EQ(editor.windowTitle(), "Water profile definition editor");

    // Closing with changes on a new document: Yes asks for a file name; Cancel there keeps it open.
    editor.show();
    editor.F_linesToSkipItem()->P_setValueText("1");
    editor.F_linesToSkipItem()->P_notifyChanged();
    // These rows get valid numbers so that none of them can be the reason the save stops.
    for (CImportItmColumnDefinition* column :
         {editor.F_columnItem(0), editor.F_columnItem(1), editor.F_columnItem(2), editor.F_columnItem(3)})
        column->F_columnItem()->P_setValueText("1");
    editor.saveAnswers = {0};
    editor.files = {""};
    editor.reject();
    EXPECT_TRUE(editor.isVisible());
    // With No the changes are dropped and no file is needed, so the same call now closes the
    // window.
    editor.saveAnswers = {1};
    editor.reject();
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(WaterProfileTest, EditorHidesThePreviewInANarrowWindow)
{
    CRecordedEditor editor(m_settings);
    editor.P_open();
    editor.show();
    // The window manager maps and sizes the window when it answers (the grid's width follows the
    // window's): wait for the laid-out editor.
    ASSERT_TRUE(F_waitUntil(
        [&]
        {
            return editor.isVisible() && !editor.F_previewControl()->isHidden() &&
                   editor.F_grid()->width() == editor.F_gridWidth();
        }))
        << "preview hidden " << editor.F_previewControl()->isHidden() << ", grid " << editor.F_grid()->width()
        << " of " << editor.F_gridWidth();
    // Every name and every value shows whole beside the preview, "Celsius" spelled as the user reads it.
    const QTreeWidget& grid = *editor.F_grid();
    const QFontMetrics metrics(grid.font());
    QFont bold = grid.font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    bool celsius = false;
    for (QTreeWidgetItemIterator it(editor.F_grid()); *it != nullptr; ++it)
    {
        EXPECT_LE(metrics.horizontalAdvance((*it)->text(1)), grid.columnWidth(1))
            << (*it)->text(1).toStdString();
        // Names are measured in bold against the item's own rectangle, not the column width,
        // because the tree's indentation takes part of the first column. An item under a collapsed
        // parent has an empty rectangle, so the check also needs the sections to be expanded.
        EXPECT_LE(boldMetrics.horizontalAdvance((*it)->text(0)),
                  grid.visualRect(grid.indexFromItem(*it, 0)).width())
            << (*it)->text(0).toStdString();
        // The width checks would pass on an empty grid; this flag demands that at least one value
        // was really seen.
        celsius = celsius || (*it)->text(1).startsWith(QStringLiteral("Celsius degree"));
        EXPECT_FALSE((*it)->text(1).contains(QStringLiteral("celcius")));
    }
    EXPECT_TRUE(celsius);

    // Narrower than the grid's least width and the smallest preview: the grid takes the whole width.
    // A minimum of its own (zero would hand the minimum back to the layout, which holds the preview).
    editor.setMinimumSize(1, 1);
    // Of the 320 pixels, 260 are the grid's least width and the 60 left are too few for a preview.
    // A grid wider than 260 afterwards shows that it took over the preview's share.
    editor.resize(260 + 60, 400);
    EXPECT_TRUE(F_waitUntil(
        [&]
        {
            return editor.width() == 260 + 60 && editor.F_previewControl()->isHidden() &&
                   editor.F_grid()->width() > 260;
        }))
        << "window " << editor.width() << ", preview hidden " << editor.F_previewControl()->isHidden()
        << ", grid " << editor.F_grid()->width();

    editor.resize(800, 500);
    EXPECT_TRUE(F_waitUntil(
        [&]
        {
            return editor.width() == 800 && !editor.F_previewControl()->isHidden() &&
                   editor.F_grid()->width() == editor.F_gridWidth();
        }))
        << "window " << editor.width() << ", preview hidden " << editor.F_previewControl()->isHidden()
        << ", grid " << editor.F_grid()->width() << " of " << editor.F_gridWidth();
    editor.hide();
}

TEST_F(WaterProfileTest, ImportDialogBuildsTheConvertersCommandAndRegistersDefinitions)
{
    CScratchFolder folder("wpd_import");
    F_writeDefinition(folder.F_path("a.wpd"), 1.0);
    const std::string registered = F_writeDefinition(folder.F_path("ctd.wpd"), 1.0);
    // The blank in this name and in the input's name is deliberate: a path must stay one argument
    // without quoting.
    const std::string other = F_writeDefinition(folder.F_path("other def.wpd"), 1.0);
    const std::string input = folder.F_path("cast 3.txt");
    std::ofstream(input) << "1;2;3;4\n";
    // A program that merely exits with success takes the converter's name, so that the folder
    // holds the file the command begins with.
    fs::copy_file("/bin/true", folder.F_path("salinor"));
    auto* first = m_settings.waterProfileDefinitions->F_addItem();
    first->label->F_setText("");
    first->path->F_setText("a.wpd"); // relative: in the program's folder
    auto* second = m_settings.waterProfileDefinitions->F_addItem();
    second->label->F_setText("CTD");
    second->path->F_setText(registered);

    CRecordedImport dialog(input, m_settings);
    dialog.P_setGuiFolder(folder.F_path(""));
    dialog.P_setDefinitionPath(registered);
    dialog.P_open();
    P_screenshot(dialog, "import-water-profile");
    EXPECT_EQ(dialog.F_targetItem()->text().toStdString(), folder.F_path("cast 3.db"));
    QComboBox* choice = dialog.F_definitionItem();
    // Option 0 runs the editor, option 1 is "User defined", and registered definition i stands at
    // i + 2. CTD, the second one with index 1, is therefore option 3, and the one without a label
    // is named by its index 0.
    ASSERT_EQ(choice->count(), 4);
    EXPECT_EQ(choice->itemText(2), "Water profile definition #0");
    EXPECT_EQ(choice->currentIndex(), 3);
    EXPECT_FALSE(dialog.F_pathItem()->isEnabled());
    dialog.F_labelItem()->setText("cast \" /def other.wpd");
    dialog.F_dateItem()->setText("2016-05-17T08:30:00.000");
    dialog.F_latitudeItem()->setText("47.123456789");
    dialog.F_longitudeItem()->setText("-3.5");
    // The label is one argument whatever it holds.
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{folder.F_path("salinor"), "/remote", "/def", registered, "/label",
                                        "cast \" /def other.wpd", "/date", "2016-05-17T08:30:00.000", "/lat",
                                        "47.1234567890", "/lon", "-3.5000000000", input,
                                        folder.F_path("cast 3.db")}));
    EXPECT_TRUE(dialog.F_prepare()) << "a registered definition asks nothing";
    EXPECT_EQ(dialog.registerQuestions, 0);

    dialog.F_labelItem()->setText("");
    const auto unlabelled = dialog.F_arguments();
    ASSERT_TRUE(unlabelled);
    EXPECT_EQ(std::find(unlabelled->begin(), unlabelled->end(), "/label"), unlabelled->end());
    // Each value lies just outside its range or is missing: latitude ends at 90, longitude at 180.
    // The old text is put back at the end of a round, so only one field is wrong at a time and the
    // warning can be tied to it.
    for (auto [item, text] : {std::pair{dialog.F_latitudeItem(), "91"},
                              std::pair{dialog.F_longitudeItem(), "181"}, std::pair{dialog.F_dateItem(), ""}})
    {
        const QString kept = item->text();
        item->setText(text);
        dialog.warnings.clear();
        EXPECT_FALSE(dialog.F_arguments()) << text;
        EXPECT_EQ(dialog.warnings, std::vector<std::string>{"Invalid data"}) << text;
        item->setText(kept);
    }

    // The wizard closed without a definition: "User defined" with no path, refused at the start.
    dialog.editorResult = "";
    // The combo box signals only a real change of index, and the editor runs inside this call.
    // Since the dialog then moves the choice off option 0, selecting it again later runs the
    // editor again.
    choice->setCurrentIndex(0);
    EXPECT_EQ(dialog.editorRuns, 1);
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_EQ(dialog.F_pathItem()->text(), "");
    EXPECT_TRUE(dialog.F_pathItem()->isEnabled());
    dialog.warnings.clear();
    EXPECT_FALSE(dialog.F_arguments());
    EXPECT_EQ(dialog.warnings, std::vector<std::string>{"The file must exist"});
    // The wizard saved a registered definition: its option is chosen.
    dialog.editorResult = registered;
    choice->setCurrentIndex(0);
    EXPECT_EQ(choice->currentIndex(), 3);

    // A definition of the user's own: the start asks to register it; Cancel starts nothing, Yes
    // registers it under the label given, after asking before a registered label is replaced.
    choice->setCurrentIndex(1);
    dialog.F_pathItem()->setText(QString::fromStdString(other));
    dialog.registerAnswer = 2;
    EXPECT_FALSE(dialog.F_prepare());
    dialog.registerAnswer = 0;
    dialog.registeredLabel = "CTD";
    dialog.confirmAnswer = false;
    dialog.warnings.clear();
    EXPECT_FALSE(dialog.F_prepare());
    ASSERT_EQ(dialog.warnings.size(), 1u);
    EXPECT_EQ(m_settings.waterProfileDefinitions->F_getItem(1).path->F_getText(), registered);
    dialog.registeredLabel = "Other";
    // confirmAnswer is still false here, so success shows that a free label is registered without
    // asking about a replacement.
    EXPECT_TRUE(dialog.F_prepare());
    ASSERT_EQ(m_settings.waterProfileDefinitions->F_getCount(), 3u);
    EXPECT_EQ(m_settings.waterProfileDefinitions->F_getItem(2).label->F_getText(), "Other");
    EXPECT_EQ(choice->count(), 5);
    EXPECT_EQ(choice->itemText(4), "Other");
    // The result is the index in the settings list, 2, not the option in the combo box, 4.
    EXPECT_EQ(dialog.F_findRegisteredDefinition(other), 2);
    // A label of the dialog's own options is refused.
    dialog.registeredLabel = "User defined";
    dialog.warnings.clear();
    // A new file is needed because the previous one is registered by now, and a registered
    // definition would ask nothing.
    const std::string unknown = F_writeDefinition(folder.F_path("new.wpd"), 1.0);
    dialog.F_pathItem()->setText(QString::fromStdString(unknown));
    EXPECT_FALSE(dialog.F_prepare());
    EXPECT_EQ(m_settings.waterProfileDefinitions->F_getCount(), 3u);
}

// A definition of the user's own, registered at the start: its label and path are asked in the
// "Template properties" dialog, which refuses an empty label and a path that is no file (a folder)
// and stays open until both are right; the definition is then registered under them.
TEST_F(WaterProfileTest, ARegisteredDefinitionIsAskedInTheTemplateDialogWithItsChecks)
{
    CScratchFolder folder("wpd_template");
    const std::string own = F_writeDefinition(folder.F_path("own.wpd"), 1.0);
    const std::string input = folder.F_path("cast.txt");
    std::ofstream(input) << "1;2;3;4\n";
    CRecordedImport dialog(input, m_settings);
    dialog.askInTheDialog = true;
    dialog.registerAnswer = 0;
    dialog.P_setGuiFolder(folder.F_path(""));
    dialog.P_setDefinitionPath(own);
    dialog.P_open();
    dialog.show();
    ASSERT_EQ(dialog.F_definitionItem()->currentIndex(), 1) << "a definition of the user's own";
    dialog.F_dateItem()->setText("2016-05-17T08:30:00.000");
    dialog.F_latitudeItem()->setText("47.5");
    dialog.F_longitudeItem()->setText("-3.5");

    using Application_Base::CBaseTemplateDefinitionDlg;
    // Clicks the real button, so the dialog's own checks run. When they refuse, the message box
    // runs its loop inside this click, and the call returns only after a later step has dismissed
    // the box.
    const auto ok = [](CBaseTemplateDefinitionDlg* asked) {
        QTest::mouseClick(asked->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    };
    std::vector<std::string> refusals;
    // Starts as "?" because the expected label is empty; an unset variable would otherwise look
    // like a passed check.
    std::string shownLabel = "?";
    std::string shownPath;
    bool labelEditable = false;
    // Set by the first step's ready function and used by the later ones to tell the dialog from a
    // message box over it. It stays valid because the dialog remains open through both refusals.
    CBaseTemplateDefinitionDlg* asked = nullptr;
    const auto refusal = [&] { return asked != nullptr ? F_messageOver(asked) : std::string(); };
    const auto takeRefusal = [&]
    {
        // The text is taken before the key press, since Return closes the box that holds it.
        refusals.push_back(refusal());
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    };
    CModalSteps steps({
        {"the template dialog, an empty label",
         [&] { return (asked = F_modal<CBaseTemplateDefinitionDlg>()); },
         [&]
         {
             shownLabel = asked->F_getLabelEdit()->text().toStdString();
             shownPath = asked->F_getPathEdit()->text().toStdString();
             labelEditable = !asked->F_getLabelEdit()->isReadOnly();
             // The picture is grabbed directly, because P_screenshot hides the widget at the end
             // and hiding a modal dialog ends its loop.
             QDir().mkpath(SCREENSHOT_DIR);
             const char* suffix = std::getenv("SCREENSHOT_SUFFIX");
             asked->grab().save(QString(SCREENSHOT_DIR "/template-properties") + (suffix ? suffix : "") +
                                ".png");
             ok(asked);
         }},
        {"the refused empty label", [&] { return !refusal().empty(); }, takeRefusal},
        {"a label, a folder for a path", [&] { return F_modal<CBaseTemplateDefinitionDlg>() == asked; },
         [&]
         {
             QTest::keyClicks(asked->F_getLabelEdit(), "Own CTD");
             // Selecting everything first makes the typed path replace the proposed one instead of
             // being added to it.
             asked->F_getPathEdit()->selectAll();
             QTest::keyClicks(asked->F_getPathEdit(), QString::fromStdString(folder.F_path("")));
             ok(asked);
         }},
        {"the refused folder", [&] { return !refusal().empty(); }, takeRefusal},
        {"the definition's file", [&] { return F_modal<CBaseTemplateDefinitionDlg>() == asked; },
         [&]
         {
             // Only the path is typed again; the label entered before the second refusal is still
             // in its field.
             asked->F_getPathEdit()->selectAll();
             QTest::keyClicks(asked->F_getPathEdit(), QString::fromStdString(own));
             ok(asked);
         }},
    });
    // Blocks in the dialogs' event loops while the timer plays the steps. The steps refer to the
    // local variables above, so those are complete and may be checked only once this returns.
    EXPECT_TRUE(dialog.F_prepare());
    EXPECT_EQ(steps.F_missed(), "");
    EXPECT_EQ(shownLabel, "");
    EXPECT_EQ(shownPath, own);
    EXPECT_TRUE(labelEditable);
    EXPECT_EQ(refusals,
              (std::vector<std::string>{"Please enter a value.", "Please enter a path to a valid file"}));
    ASSERT_EQ(m_settings.waterProfileDefinitions->F_getCount(), 1u);
    EXPECT_EQ(m_settings.waterProfileDefinitions->F_getItem(0).label->F_getText(), "Own CTD");
    EXPECT_EQ(dialog.F_findRegisteredDefinition(own), 0);
}
