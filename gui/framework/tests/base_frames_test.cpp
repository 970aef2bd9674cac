/*
 * Drives the application's main frame, document template, documents and dialogs through real Qt
 * widgets and checks what a user would see. Nearly all tests share a fixture that builds the
 * application, the main frame and a template, in that order. Documents come either from the
 * template, which puts their frames into the MDI area, or from the stack when a test needs no
 * template. Test subclasses replace prompts and message boxes with recorded texts and preset
 * answers. Where a modal dialog does run, a zero-delay timer queued beforehand answers it from
 * inside its event loop. Closed frames and documents go by deferred deletion, which has to be
 * flushed before checking that they are gone.
 */
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/project/cormal_ins_project.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_sheet.h"
#include "business/views/statistics.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_doc_template.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_qdf_data_file_psheet.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/base_statistics_psheet.h"
#include "gui/framework/cormal_ins_config_file.h"
#include "gui/framework/dialogs/base_qdf_data_file_pp_contents.h"
#include "gui/framework/dialogs/base_qdf_data_file_pp_general.h"
#include "gui/framework/dialogs/base_spatial_reference_dlg.h"
#include "gui/framework/menu_images.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/plot2d.h"
#include "gui/framework/plot2d_axis.h"
#include "gui/framework/plot2d_control.h"
#include "gui/framework/plot2d_scale.h"
#include "gui/framework/plot2d_serie.h"
#include "gui/framework/settings_lists.h"
#include "gui/framework/splash_wnd.h"
#include "platform/tests/support/temporary_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Application_Base::CBaseDocTemplate;
using Application_Base::CBaseDocument;
using Application_Base::CBaseProjectMainFrame;
using Application_Base::CBaseSheetChildFrame;

// Application that records what it would have shown or opened, so a test can check the texts
// afterwards. The kind of a message is dropped; the text alone is kept.
class CTestApplication : public Application_Base::CBaseApplication
{
  public:
    using CBaseApplication::CBaseApplication;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_opened;
    // Result handed back by F_openUrl. Setting it to false sends the application down its failure
    // path, which reports through P_showMessage.
    bool m_openSucceeds = true;

  protected:
    void P_showMessage(E_messageKind, const std::string& text) override { m_messages.push_back(text); }
    bool F_openUrl(const std::string& address) override
    {
        // Recorded before the result is returned, so a failed attempt is listed as well.
        m_opened.push_back(address);
        return m_openSucceeds;
    }
};

// Adds a download address that a test can set. It starts as an empty optional, which leaves the
// download command disabled.
class CDownloadApplication : public CTestApplication
{
  public:
    using CTestApplication::CTestApplication;
    std::optional<std::string> F_getDownloadSiteAddress() const override { return m_address; }
    std::optional<std::string> m_address;
};

// Document with a project in memory that answers its own questions from preset values. Notices and
// questions go into the same list, so a test can check their texts and their order together.
class CTestDocument : public CBaseDocument
{
  public:
    // Lends the pointer; the document stays the owner, so projects, sheets and data files obtained
    // through it end with the document.
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    // Records the question and answers Cancel, so whatever asked must stop there and report
    // failure.
    bool F_askOkCancel(const std::string& text) override
    {
        m_messages.push_back(text);
        return false;
    }
    // The type goes in as the proposal and comes out as the choice, so the proposal is recorded
    // before it is overwritten. Generic text goes with type 0: a chosen type of 2 returns type 2
    // with genericText false.
    bool F_selectFileType(int& type, bool& genericText) override
    {
        m_fileTypeShown.push_back(type);
        type = m_chosenType;
        genericText = type == 0;
        return true;
    }

    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
    std::vector<std::string> m_messages;
    // Types proposed, one entry per question. An empty list proves that the question was not
    // asked.
    std::vector<int> m_fileTypeShown;
    int m_chosenType = 0;
};

// A view that binds its sheet as soon as it is made, as the program's views do on their first
// update.
QWidget* F_makeTimeView(CBaseDocument& document)
{
    // Made without a parent; the caller receives the widget and has to place it, as the title test
    // does by passing it to a frame's constructor.
    auto* view = new QWidget;
    document.F_addTimeViewSheet(view);
    return view;
}

// Plan counterpart of F_makeTimeView. The template takes the two makers in the order time, plan;
// swapping them would bind the views to the wrong kind of sheet.
QWidget* F_makePlanView(CBaseDocument& document)
{
    auto* view = new QWidget;
    document.F_addPlanViewSheet(view);
    return view;
}

// Holds one running application with its main frame and template for each test. The template's
// documents are built from the two sheet counts, which a test may change before it opens one.
class BaseFramesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        // Qt widgets need a living application object, so this comes before the frame.
        m_application = std::make_unique<CDownloadApplication>(m_argc, m_argv);
        m_frame = std::make_unique<CBaseProjectMainFrame>(nullptr);
        m_frame->show();
        // The maker runs when a document is opened, not here, and reads the counts through the
        // captured fixture. Setting m_timeSheets to 3 and m_planSheets to 2 in a test therefore
        // yields "time 1" to "time 3" and "plan 1" to "plan 2".
        m_template = std::make_unique<CBaseDocTemplate>(
            [this]
            {
                auto document = std::make_unique<CTestDocument>();
                for (int i = 0; i < m_timeSheets; ++i)
                    document->m_project->F_addGraphicSheet()->P_setTitle("time " + std::to_string(i + 1));
                for (int i = 0; i < m_planSheets; ++i)
                    document->m_project->F_addPlanSheet()->P_setTitle("plan " + std::to_string(i + 1));
                return document;
            },
            F_makeTimeView, F_makePlanView);
    }
    // Takes things down in the reverse order of SetUp. The deferred deletions are carried out
    // while the application still exists, because widgets must not outlive it.
    void TearDown() override
    {
        m_template.reset();
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_application.reset();
    }
    // Lists the frames in creation order, the default of subWindowList, so indexes match the order
    // of opening. An entry is null if a sub-window is of another class. The pointers dangle once a
    // closed frame has been flushed, so take a new list after that.
    std::vector<CBaseSheetChildFrame*> F_frames() const
    {
        std::vector<CBaseSheetChildFrame*> frames;
        for (QMdiSubWindow* window : m_frame->F_getMdiArea()->subWindowList())
            frames.push_back(qobject_cast<CBaseSheetChildFrame*>(window));
        return frames;
    }
    // Carries out the pending deferred deletions of all objects now. No event loop runs in the
    // test body, and processEvents alone would leave them waiting.
    static void P_flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Qt keeps referring to argc and argv for as long as the application lives, so they are
    // members and not locals of SetUp.
    int m_argc = 1;
    char m_name[20] = "gui_framework_tests";
    // Ends with a null pointer, as the argument array of main does.
    char* m_argv[2] = {m_name, nullptr};
    Test_Support::CTemporaryFolder m_temporary{"gui_frames"};
    fs::path m_folder;
    int m_timeSheets = 1;
    int m_planSheets = 0;
    // Declared in the order of construction, so even without TearDown the template would go first,
    // then the frame, then the application.
    std::unique_ptr<CDownloadApplication> m_application;
    std::unique_ptr<CBaseProjectMainFrame> m_frame;
    std::unique_ptr<CBaseDocTemplate> m_template;
};

// Checks the two ways a frame can close: with other frames left it removes its sheet from the
// project, while the last one leaves the sheet alone and ends the document.
TEST_F(BaseFramesTest, OpeningAProjectShowsEverySheetAndClosingFollowsTheFrames)
{
    m_timeSheets = 3;
    m_planSheets = 2;
    // The path need not exist, since the sheets come from the fixture's maker. The unchecked cast
    // holds because that maker creates nothing but CTestDocument.
    auto* document = static_cast<CTestDocument*>(m_template->F_openDocumentFile("/nowhere/p.qor"));
    ASSERT_NE(document, nullptr);
    std::vector<CBaseSheetChildFrame*> frames = F_frames();
    ASSERT_EQ(frames.size(), 5u);
    std::vector<std::string> titles;
    for (const CBaseSheetChildFrame* frame : frames)
        titles.push_back(frame->windowTitle().toStdString());
    // Time sheets come before plan sheets, each kind in project order; the indexes used for
    // closing below rely on this.
    EXPECT_EQ(titles, (std::vector<std::string>{"time 1", "time 2", "time 3", "plan 1", "plan 2"}));

    // A frame among others takes its sheet with it.
    EXPECT_TRUE(frames[1]->close());
    P_flush();
    EXPECT_EQ(document->m_project->F_getGraphicSheets().size(), 2u);
    // Index 3 is "plan 1", and 0 and 2 are the time sheets left after closing index 1. That leaves
    // "plan 2" at index 4 as the last frame, with the document still open.
    EXPECT_TRUE(frames[3]->close());
    EXPECT_TRUE(frames[0]->close());
    EXPECT_TRUE(frames[2]->close());
    P_flush();
    ASSERT_EQ(document->m_project->F_getPlanSheets().size(), 1u);
    EXPECT_EQ(document->m_project->F_getGraphicSheets().size(), 0u);
    EXPECT_EQ(m_template->F_getDocuments().size(), 1u);

    // The last frame keeps its sheet and closes the document.
    EXPECT_TRUE(frames[4]->close());
    P_flush();
    EXPECT_TRUE(m_frame->F_getMdiArea()->subWindowList().isEmpty());
    // The document is gone by now, so its pointer must not be used any more; the template's list
    // is asked instead.
    EXPECT_TRUE(m_template->F_getDocuments().empty());
}

// Sends the commands through the main frame, not to the document directly, so the whole route by
// way of the active child frame is covered.
TEST_F(BaseFramesTest, NewViewCommandsReachTheActiveDocument)
{
    auto* document = static_cast<CTestDocument*>(m_template->F_openNewDocument());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(F_frames().size(), 1u);
    // Made active explicitly, so the routing does not depend on which window the platform happened
    // to activate.
    m_frame->F_getMdiArea()->setActiveSubWindow(F_frames()[0]);
    bool enabled = false;
    bool checked = true;
    ASSERT_TRUE(m_frame->F_getCommandState(CBaseDocument::E_commandNewTimeView, enabled, checked));
    EXPECT_TRUE(enabled);

    EXPECT_TRUE(m_frame->F_routeCommand(CBaseDocument::E_commandNewTimeView));
    EXPECT_TRUE(m_frame->F_routeCommand(CBaseDocument::E_commandNewPlanView));
    const std::vector<CBaseSheetChildFrame*> frames = F_frames();
    ASSERT_EQ(frames.size(), 3u);
    // The number counts sheets of the same kind: one time sheet was there already, so the new one
    // is 2, while the first plan sheet is 1.
    EXPECT_EQ(frames[1]->windowTitle().toStdString(), "time view 2");
    EXPECT_EQ(frames[1]->F_getTimeSheet(), document->m_project->F_getGraphicSheets().back().get());
    EXPECT_EQ(frames[2]->windowTitle().toStdString(), "plan view 1");

    // Nothing handles an unknown command; the appearance commands are the frame's own.
    EXPECT_FALSE(m_frame->F_routeCommand(1));
    EXPECT_TRUE(m_frame->F_routeCommand(6002));
    EXPECT_EQ(m_frame->F_getAppearance(), 2u);
}

// The look is held as a static default of the visual manager, so P_setAppearance acts on every
// ribbon that draws with that default. The test reads the result through F_getDefault rather than
// from the frame.
TEST_F(BaseFramesTest, TheAppearanceChoosesTheRibbonLookWithTheProgramsPicture)
{
    using Tools_Application::CRibbonVisualManager;
    using Tools_Application::CRibbonVisualManagerOffice2007;
    m_frame->P_setAppearance(3);
    const auto* office =
        dynamic_cast<const Application_Base::CCustomRibbonVS2007*>(CRibbonVisualManager::F_getDefault());
    ASSERT_NE(office, nullptr);
    // Checked before the next P_setAppearance, which puts another manager in place of the one this
    // pointer refers to.
    EXPECT_EQ(office->F_getStyle(), CRibbonVisualManagerOffice2007::E_style::silver);
    m_frame->P_setAppearance(0);
    EXPECT_NE(
        dynamic_cast<const Application_Base::CCustomRibbonVS2008*>(CRibbonVisualManager::F_getDefault()),
        nullptr);

    // The picture at its own size, its right edge half its height in from the category's right,
    // vertically centred with integer halving.
    const struct
    {
        QRect category;
        QSize picture;
        QRect placed;
    } cases[] = {
        {{0, 0, 300, 80}, {40, 40}, {240, 20, 40, 40}},
        {{10, 5, 101, 51}, {40, 41}, {51, 10, 40, 41}},
        {{0, 0, 100, 20}, {40, 40}, {40, -10, 40, 40}},
    };
    // First case: the right edge is 300 - 40 / 2 = 280, so left is 240, and top is (80 - 40) / 2 =
    // 20. Second: 41 / 2 gives 20, so left is 10 + 101 - 20 - 40 = 51 and top is 5 + 10 / 2 = 10.
    // Third: the picture is taller than the category, so top becomes -10; it is neither clipped
    // nor scaled.
    for (const auto& c : cases)
        EXPECT_EQ(Application_Base::F_getCategoryPictureRect(c.category, c.picture), c.placed);

    // A category drawn with the look shows the picture there: the red tip of its needle.
    Tools_Application::CRibbonBar ribbon;
    QWidget* home = ribbon.F_addCategory(QStringLiteral("Home"));
    ribbon.resize(400, 120);
    ribbon.show();
    // Lets the pending layout events run, so the category has its final size before it is grabbed
    // and measured.
    QCoreApplication::processEvents();
    const QImage drawn = home->grab().toImage();
    // Computed from the category's own rectangle, because the grabbed image has its origin at the
    // category's top left corner.
    const QRect picture = Application_Base::F_getCategoryPictureRect(home->rect(), QSize(40, 40));
    EXPECT_EQ(QColor(drawn.pixel(picture.topLeft() + QPoint(20, 8))), QColor(192, 80, 77));
    // A point near the left edge, well away from the picture, must still show the plain
    // background: the picture is drawn once and not spread over the category.
    EXPECT_EQ(QColor(drawn.pixel(5, home->height() / 2)), home->palette().window().color());
}

// Dropping is all or nothing: one unsuitable file makes the frame refuse the whole list, and the
// project stays as it was.
TEST_F(BaseFramesTest, DroppedFilesJoinTheProjectOnlyWhenAllAreQdfFiles)
{
    // QDF_FUZZ_CORPUS has to be defined by the build as a folder that holds single.qdf.
    const std::string qdf = (fs::path(QDF_FUZZ_CORPUS) / "single.qdf").string();
    const std::string text = (m_folder / "notes.txt").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(text) << "some text\n";
    // No document yet.
    EXPECT_FALSE(m_frame->F_dropFiles({qdf}));

    auto* document = static_cast<CTestDocument*>(m_template->F_openNewDocument());
    ASSERT_NE(document, nullptr);
    // The good file stands first, so adding files one by one while checking them would leave it in
    // the project; the empty list checked below rules that out.
    EXPECT_FALSE(m_frame->F_dropFiles({qdf, text}));
    // The right extension is not enough: a file that does not exist is refused too.
    EXPECT_FALSE(m_frame->F_dropFiles({(m_folder / "missing.qdf").string()}));
    EXPECT_TRUE(document->m_project->F_getDataFiles().empty());
    EXPECT_TRUE(m_frame->F_dropFiles({qdf}));
    EXPECT_EQ(document->m_project->F_getDataFiles().size(), 1u);
    // A QDF file asks nothing.
    EXPECT_TRUE(document->m_fileTypeShown.empty());
    EXPECT_TRUE(document->m_messages.empty());
}

// Walks through three outcomes of the kind question: generic text that no definition fits, a kind
// that needs converting, and a kind that is refused.
TEST_F(BaseFramesTest, ImportAsksForTheKindOfEveryFileButQdf)
{
    CTestDocument document;
    const std::string text = (m_folder / "notes.txt").string();
    std::ofstream(text) << "free text that no definition describes\n";
    // The import takes the path by reference and may replace it, so the original stays in text for
    // the expected messages.
    std::string path = text;
    document.m_chosenType = 0;
    EXPECT_FALSE(document.F_importDataFile(path));
    // One question, with 0 as the proposed type.
    EXPECT_EQ(document.m_fileTypeShown, std::vector<int>{0});
    EXPECT_EQ(document.m_messages, std::vector<std::string>{"The type of the file " + text + " is unknown"});

    // A kind with an import asks before converting, naming the file; Cancel stops there.
    document.m_messages.clear();
    document.m_chosenType = 2;
    // F_askOkCancel answers Cancel, so the import returns false with the question as the single
    // recorded text.
    EXPECT_FALSE(document.F_importDataFile(path));
    EXPECT_EQ(document.m_messages,
              std::vector<std::string>{"You must convert this file (" + text +
                                       ") to the Qdf data file format before using it. Do you want to "
                                       "start the conversion?"});
    document.m_messages.clear();
    document.m_chosenType = 8;
    // This kind is turned down before any question about converting.
    EXPECT_FALSE(document.F_importDataFile(path));
    EXPECT_EQ(document.m_messages,
              std::vector<std::string>{"The Septentrio binary file type is not supported here."});
}

// Covers the title command with a cancelled and an answered prompt, and checks that the sheet and
// the window caption change together.
TEST_F(BaseFramesTest, ChangingTheTitleRenamesTheSheet)
{
    class CTitleFrame : public CBaseSheetChildFrame
    {
      public:
        using CBaseSheetChildFrame::CBaseSheetChildFrame;
        // Stands for what the user types; empty means that the prompt was cancelled, in which case
        // the title passed in is left untouched.
        std::string m_answer;

      protected:
        bool F_askTitle(std::string& title) override
        {
            if (m_answer.empty())
                return false;
            title = m_answer;
            return true;
        }
    };
    CTestDocument document;
    document.m_project->F_addGraphicSheet()->P_setTitle("first");
    // The view takes up the sheet already in the project, as the caption "first" shows.
    auto* frame = new CTitleFrame(&document, F_makeTimeView(document));
    m_frame->F_getMdiArea()->addSubWindow(frame);
    EXPECT_EQ(frame->windowTitle().toStdString(), "first");
    bool enabled = false;
    bool checked = false;
    ASSERT_TRUE(frame->F_getCommandState(CBaseSheetChildFrame::c_commandChangeTitle, enabled, checked));
    EXPECT_TRUE(enabled);
    // The command counts as handled even when the prompt is cancelled: true says who took it, not
    // that something changed.
    EXPECT_TRUE(frame->F_onCommand(CBaseSheetChildFrame::c_commandChangeTitle));
    EXPECT_EQ(frame->windowTitle().toStdString(), "first");
    frame->m_answer = "harbour entrance";
    EXPECT_TRUE(frame->F_onCommand(CBaseSheetChildFrame::c_commandChangeTitle));
    EXPECT_EQ(document.m_project->F_getGraphicSheets().front()->F_getTitle(), "harbour entrance");
    EXPECT_EQ(frame->windowTitle().toStdString(), "harbour entrance");
    // The document is a local and ends with this test, while the MDI area lives on until TearDown.
    // The frame was made with a pointer to that document, so it has to go first.
    delete frame;
}

TEST_F(BaseFramesTest, EchoAndDownloadCommands)
{
    Application_CormalIns_Configuration::CCormalInsConfigFile file;
    m_application->P_loadSettings(file);
    CTestDocument document;
    bool echoed = false;
    QObject::connect(&document, &CBaseDocument::echoInstantValuesChanged,
                     [&echoed](bool visible) { echoed = visible; });
    // The state is read instead of assumed, so the check of the toggle does not depend on the
    // value the settings start with.
    const bool before = document.F_isCommandChecked(CBaseDocument::E_commandEchoInstantValues);
    EXPECT_TRUE(document.F_onCommand(CBaseDocument::E_commandEchoInstantValues));
    EXPECT_EQ(document.F_isCommandChecked(CBaseDocument::E_commandEchoInstantValues), !before);
    EXPECT_EQ(echoed, !before);

    // The download site needs an address; a browser that does not open is reported.
    EXPECT_FALSE(m_application->F_isCommandEnabled(35086));
    m_application->m_address = "https://example.invalid/download";
    EXPECT_TRUE(m_application->F_isCommandEnabled(35086));
    m_application->m_openSucceeds = false;
    // Returns true although the browser did not open: the command was handled, and the failure
    // shows up as a message instead.
    EXPECT_TRUE(m_application->F_onCommand(35086));
    EXPECT_EQ(m_application->m_opened, std::vector<std::string>{"https://example.invalid/download"});
    ASSERT_EQ(m_application->m_messages.size(), 1u);
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix and leaves the rest of the message free.
    EXPECT_EQ(m_application->m_messages[0].rfind("Error while attempting to open the download site.", 0), 0u);
}

// Runs the dialog twice: the first run must store its size in the settings although it is
// cancelled, and the second must open with that size.
TEST_F(BaseFramesTest, TheSpatialReferenceDialogKeepsItsSizeAndIsCancelled)
{
    Application_CormalIns_Configuration::CCormalInsConfigFile file;
    m_application->P_loadSettings(file);
    auto& section = *m_application->F_getSettings()->spatialReferenceDialog;
    CTestDocument document;
    // The user resizes the dialog, then cancels it; the sizes are those of the whole window.
    QSize shown;
    QSize resized;
    // Has to be called before the dialog is opened. The modal call blocks, and the queued timer
    // fires in the dialog's own event loop, so the captured locals are still alive when it runs.
    const auto answer = [&shown, &resized](QSize size)
    {
        QTimer::singleShot(0,
                           [&shown, &resized, size]
                           {
                               auto* dialog = dynamic_cast<Application_Base::CBaseSpatialReferenceDlg*>(
                                   QApplication::activeModalWidget());
                               ASSERT_NE(dialog, nullptr);
                               // Read before resizing, so it holds the size the dialog opened
                               // with.
                               shown = dialog->frameGeometry().size();
                               dialog->resize(size);
                               // Resizing sets the size without the window's frame, while
                               // frameGeometry includes it. The size is therefore read back
                               // instead of expecting the 620 by 450 passed in.
                               resized = dialog->frameGeometry().size();
                               dialog->reject();
                           });
    };
    answer(QSize(620, 450));
    std::optional<Business_Positioning::CSpatialReference> chosen;
    EXPECT_FALSE(document.F_chooseSpatialReference(nullptr, chosen));
    // Copied because the second run overwrites the variable.
    const QSize stored = resized;
    EXPECT_EQ(section.width->F_getInt(), stored.width());
    EXPECT_EQ(section.height->F_getInt(), stored.height());
    answer(QSize(600, 420));
    EXPECT_FALSE(document.F_chooseSpatialReference(nullptr, chosen));
    // The second run itself resizes to 600 by 420, but what counts is the size before that, which
    // must be the one stored by the first run.
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(document.m_project->F_getSpatialReference(), nullptr);
}

// Opens the sheet on the same data file twice, without and then with expert mode, and checks the
// renaming in the first and the field list in the second.
TEST_F(BaseFramesTest, TheDataFileSheetShowsTheContentsInExpertModeAndRenamesTheFile)
{
    CTestDocument document;
    const std::string path = (fs::path(QDF_FUZZ_CORPUS) / "single.qdf").string();
    Business_Processing::CQdfDataFile* dataFile = document.m_project->F_addDataFile(path);
    ASSERT_NE(dataFile, nullptr);
    // The sheet receives the mode through a pointer. False leaves one page and no contents page;
    // with true below, the contents page is there.
    const bool standard = false;
    {
        Application_Base::CBaseQdfDataFilePSheet sheet(document, *dataFile, nullptr, &standard);
        EXPECT_EQ(sheet.F_getPages()->count(), 1);
        EXPECT_EQ(sheet.F_getContentsPage(), nullptr);
        sheet.F_getGeneralPage().F_getLabelEdit()->setText("harbour run");
        // Called directly, as the sheet is not run modally here; this is the step that carries the
        // typed label into the project.
        sheet.OnOK();
    }
    EXPECT_EQ(document.m_project->F_getDataFileLabel(dataFile), "harbour run");

    // The data model's display labels fill their column.
    const auto& layers = document.m_project->F_getDataModel().F_getLayers();
    ASSERT_FALSE(layers.empty());
    ASSERT_FALSE(layers.front()->F_getMeasures().empty());
    Business_DataModel::CDataMeasureDef* measure = layers.front()->F_getMeasures().front();
    // Set before the second sheet is built, so the label is in the data model when the list is
    // filled.
    measure->P_setDisplayLabel("Shown label");
    const bool expert = true;
    Application_Base::CBaseQdfDataFilePSheet sheet(document, *dataFile, nullptr, &expert);
    ASSERT_NE(sheet.F_getContentsPage(), nullptr);
    Application_Base::CBaseQdfDataFilePPContents& contents = *sheet.F_getContentsPage();
    contents.F_getChannelList()->setCurrentText(QString::fromStdString(layers.front()->F_getName()));
    // Choosing a combo box entry from code does not emit the activated signal, which is kept for
    // user choices, so the channel is shown by a direct call.
    contents.P_showChannel(layers.front()->F_getName());
    bool found = false;
    for (int i = 0; i < contents.F_getFieldList()->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = contents.F_getFieldList()->topLevelItem(i);
        // Column 0 holds the packet field name, which identifies the row; column 4 holds the
        // display label.
        if (row->text(0).toStdString() == measure->F_getPacketFieldName())
            found = row->text(4) == "Shown label";
    }
    EXPECT_TRUE(found);
}

// A located file is analysed in the background: the open sheet shows its times when that ends,
// keeps the label being typed, and another file's analysis leaves it alone.
TEST_F(BaseFramesTest, TheDataFileSheetShowsTheTimesOnceTheAnalysisEnds)
{
    CTestDocument document;
    const std::string path = (fs::path(QDF_FUZZ_CORPUS) / "single.qdf").string();
    Business_Processing::CQdfDataFile* dataFile = document.m_project->F_addDataFile(path);
    ASSERT_NE(dataFile, nullptr);
    const bool standard = false;
    Application_Base::CBaseQdfDataFilePSheet sheet(document, *dataFile, nullptr, &standard);
    Application_Base::CBaseQdfDataFilePPGeneral& page = sheet.F_getGeneralPage();
    ASSERT_TRUE(page.F_getBeginEdit()->text().isEmpty());
    // Typed but not confirmed, so the project does not know it yet. A refresh that reloaded every
    // field would lose it.
    page.F_getLabelEdit()->setText("typed");

    using Business_Processing::CProcessingTime;
    using Tools_DateTime::CDateTimeSpan;
    // Puts a period straight into the data file, as a finished analysis would. The page is not
    // told by this; it waits for the document's notice.
    dataFile->P_setChannelPeriod(
        "any", Business_Processing::CProcessingPeriod(CProcessingTime(CDateTimeSpan(10 * 10'000'000LL)),
                                                      CProcessingTime(CDateTimeSpan(70 * 10'000'000LL))));
    // The times are already in the data file, so the empty field proves that the page compares the
    // path and ignores the notice, not that there was nothing to show.
    document.P_onDataFileAnalysisEnded("/elsewhere/other.qdf");
    EXPECT_TRUE(page.F_getBeginEdit()->text().isEmpty());
    document.P_onDataFileAnalysisEnded(path);
    EXPECT_FALSE(page.F_getBeginEdit()->text().isEmpty());
    EXPECT_FALSE(page.F_getEndEdit()->text().isEmpty());
    EXPECT_FALSE(page.F_getField(Application_Base::CBaseQdfDataFilePPGeneral::E_duration)->text().isEmpty());
    EXPECT_EQ(page.F_getLabelEdit()->text(), "typed");
}

// Follows one sheet over a statistics object that changes under it: first without values, then
// with four equal ones, then with values left out.
TEST_F(BaseFramesTest, TheStatisticsSheetShowsTheNumbersAndTheHistogram)
{
    using Application_Base::CBaseStatisticsPPGeneral;
    CTestDocument document;
    Business_Processing::CQdfDataFile* dataFile = document.m_project->F_addDataFile("/nowhere/s.qdf");
    const Business_Processing::CProcessingTime undefined(Business_Processing::CProcessingTime::E_undefined);
    Business_Project::CStatistics statistics(undefined, undefined, "depth", dataFile, "DVL", "range", "mode",
                                             3);
    EXPECT_EQ(Application_Base::F_getStatisticsTexts(statistics, document.m_project.get()).field,
              "range (mode = 3)");
    // The data file has no label in the project here, so its path is shown.
    EXPECT_EQ(Application_Base::F_getStatisticsTexts(statistics, document.m_project.get()).dataFile,
              "/nowhere/s.qdf");

    // Without values: the "No data" text and six "NA".
    Application_Base::CBaseStatisticsPSheet sheet(statistics, document);
    EXPECT_EQ(sheet.windowTitle().toStdString(), "Statistics - depth");
    EXPECT_TRUE(sheet.F_getDistributionPage().F_isNoDataShown());
    // Steps through the enumeration by number, which relies on these fields being consecutive and
    // on E_fieldCount standing right after the last one.
    for (int field = CBaseStatisticsPPGeneral::E_restrictedCount;
         field < CBaseStatisticsPPGeneral::E_fieldCount; ++field)
        EXPECT_EQ(sheet.F_getGeneralPage()
                      .F_getField(static_cast<CBaseStatisticsPPGeneral::E_field>(field))
                      ->text(),
                  "NA");

    // All values 0: the bins lie on a range built from -1 and 1.
    auto values = std::make_unique<double[]>(4);
    for (int i = 0; i < 4; ++i)
        values[i] = 0.0;
    // The array passes into the ownership of the statistics, so the local pointer is empty
    // afterwards. The length is given separately, as a raw array does not carry one.
    statistics.P_setValues(std::move(values), 4);
    // Needs the values, so it comes after P_setValues.
    statistics.P_computeMedian();
    statistics.P_setCount(4);
    statistics.P_setLabel("flat");
    // Does more than its name says: the general page and the histogram are brought up to date with
    // the title, as the checks below show.
    sheet.P_updateTitle();
    EXPECT_EQ(sheet.windowTitle().toStdString(), "Statistics - flat");
    Application_Base::CBaseStatisticsPPDistribution& distribution = sheet.F_getDistributionPage();
    EXPECT_FALSE(distribution.F_isNoDataShown());
    ASSERT_NE(distribution.F_getHistogram(), nullptr);
    // Four equal values end up as one entry in the histogram's source.
    ASSERT_EQ(distribution.F_getHistogram()->F_getDataSource()->F_getCount(), 1u);
    const auto* scale = dynamic_cast<const Tools_Plot2D::CPlot2DLinearScale*>(
        distribution.F_getPlotControl().F_getPlot().F_getHorizontalAxis().F_getScale());
    ASSERT_NE(scale, nullptr);
    // Strict comparison: the axis reaches beyond the range from -1 to 1, leaving some room on both
    // sides. A range from 0 to 0 would have no width to draw on.
    EXPECT_LT(scale->F_getMinimum(), -1.0);
    EXPECT_GT(scale->F_getMaximum(), 1.0);
    EXPECT_EQ(sheet.F_getGeneralPage().F_getField(CBaseStatisticsPPGeneral::E_count)->text(), "4");
    // The values not given that the collection left out are counted beside.
    statistics.P_setNotGivenCount(3);
    sheet.P_updateTitle();
    // The count stays at 4; the values left out are added as a remark and not to the sum.
    EXPECT_EQ(sheet.F_getGeneralPage().F_getField(CBaseStatisticsPPGeneral::E_count)->text(),
              "4 (3 not given)");
    // With the cursor at the start, a text wider than the field shows its beginning, where the
    // number is.
    EXPECT_EQ(sheet.F_getGeneralPage().F_getField(CBaseStatisticsPPGeneral::E_count)->cursorPosition(), 0);
    // A second computation replaces the histogram instead of adding one.
    sheet.P_updateTitle();
    EXPECT_EQ(distribution.F_getPlotControl().F_getPlot().F_getSeries().size(), 1u);
}

// The time-synchronisation view as the pane holds it.
class CSynchroView : public QWidget, public Application_Base::ITimeSynchroView
{
  public:
    // Stores the selection as given; the frame hands it over here and reads it back through
    // F_getDataFile.
    void P_setDataFile(Business_Processing::CQdfDataFile* dataFile, const std::string& name) override
    {
        m_dataFile = dataFile;
        m_name = name;
    }
    // Gives back two things: the file as the result and the name through the parameter. The name
    // is overwritten even when no file has been set.
    Business_Processing::CQdfDataFile* F_getDataFile(std::string& name) const override
    {
        name = m_name;
        return m_dataFile;
    }
    Business_Processing::CQdfDataFile* m_dataFile = nullptr;
    std::string m_name;
};

// Takes the pane through its whole life with a document: a view appears on opening, the pane
// floats on request, its close is announced, and both selection and view go when the document
// closes.
TEST_F(BaseFramesTest, TheTimeSynchronisationPaneFollowsItsDocument)
{
    // The pane gets a maker and not a finished view, because the view belongs to a document; it is
    // called when a document is opened.
    auto* pane = new Tools_Application::CPanelWithView(
        "File time synchronization", [](Tools_Application::CDocumentEx&) { return new CSynchroView; });
    m_frame->P_addPanel(pane, Qt::RightDockWidgetArea);
    m_frame->P_setTimeSynchroPane(pane);
    auto* document = static_cast<CTestDocument*>(m_template->F_openNewDocument());
    ASSERT_NE(document, nullptr);
    ASSERT_NE(pane->F_getCurrentView(), nullptr);
    Business_Processing::CQdfDataFile* dataFile = document->m_project->F_addDataFile("/nowhere/t.qdf");
    m_frame->P_showFileTimeSynchronization(dataFile, "GPS");
    EXPECT_TRUE(m_frame->F_isFileTimeSynchroVisible());
    EXPECT_TRUE(pane->isFloating());
    // A docked pane floats at (100, 100) from the views' area, 300 by 200, below what lies above
    // that area (the ribbon); one already floating stays where it is.
    const QPoint area = m_frame->centralWidget()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(pane->geometry(), QRect(area + QPoint(100, 100), QSize(300, 200)));
    // A place other than the default, so that the second request would be seen if it moved the
    // pane back.
    pane->setGeometry(150, 120, 320, 240);
    m_frame->P_showFileTimeSynchronization(dataFile, "GPS");
    EXPECT_EQ(pane->geometry(), QRect(150, 120, 320, 240));
    std::string name;
    EXPECT_EQ(m_frame->F_getFileTimeSynchroSelection(name), dataFile);
    EXPECT_EQ(name, "GPS");

    // Its close box sends the document's time plots back to their default tool.
    Tools_Application::CDocumentEx* toldOf = nullptr;
    QObject::connect(m_frame.get(), &CBaseProjectMainFrame::timeSynchroPaneClosed,
                     [&toldOf](Tools_Application::CDocumentEx* closed) { toldOf = closed; });
    pane->close();
    // The signal carries the document the pane was showing, so a receiver knows whose plots to
    // reset.
    EXPECT_EQ(toldOf, document);
    // Shown again, so that the hidden state checked below comes from closing the document and not
    // from the close just made.
    pane->show();

    // Closing the document hides the pane and takes the view away.
    EXPECT_TRUE(document->OnCloseDocument());
    P_flush();
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(pane->F_getCurrentView(), nullptr);
    // Without a view there is nothing left to ask for a selection, and the frame answers null.
    EXPECT_EQ(m_frame->F_getFileTimeSynchroSelection(name), nullptr);
    EXPECT_TRUE(m_template->F_getDocuments().empty());
}

// A pane's view that handles one command of its tool bar.
class CCommandView : public QWidget, public Tools_Application::ICommandTarget
{
  public:
    bool F_onCommand(int command) override
    {
        // Counts command 777 alone. For others the result is false, which tells the routing to go
        // on to the next target.
        m_handled += command == 777 ? 1 : 0;
        return command == 777;
    }
    int m_handled = 0;
};

// One call of the frame makes the pane, adds it to the panels and registers it, where the test
// before does these steps by hand.
TEST_F(BaseFramesTest, TheFrameMakesItsTimeSynchronisationPaneHidden)
{
    Tools_Application::CPanelWithView* pane =
        m_frame->F_createTimeSynchroPane([](Tools_Application::CDocumentEx&) { return new CSynchroView; });
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(m_frame->F_getTimeSynchroPane(), pane);
    EXPECT_EQ(pane->windowTitle(), "File time synchronization");
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(m_frame->F_getPanels().back(), pane);
    ASSERT_NE(m_template->F_openNewDocument(), nullptr);
    // A hidden pane still gets its view when a document opens, so it is ready as soon as it is
    // shown.
    EXPECT_NE(pane->F_getCurrentView(), nullptr);
    EXPECT_FALSE(m_frame->F_isFileTimeSynchroVisible());
}

TEST_F(BaseFramesTest, ACommandOnlyAPanesViewHandlesReachesItFromTheChildFrame)
{
    // Filled in by the maker below when the document opens; null until then, hence the assertion
    // before it is used.
    CCommandView* view = nullptr;
    auto* pane = new Tools_Application::CPanelWithView("Variables",
                                                       [&view](Tools_Application::CDocumentEx&)
                                                       {
                                                           view = new CCommandView;
                                                           return view;
                                                       });
    m_frame->P_addPanel(pane, Qt::LeftDockWidgetArea);
    pane->show();
    ASSERT_NE(m_template->F_openNewDocument(), nullptr);
    ASSERT_NE(view, nullptr);
    m_frame->F_getMdiArea()->setActiveSubWindow(F_frames()[0]);
    // Puts the focus in the child frame, so the command starts there and has to travel on to the
    // pane instead of finding its view focused already.
    F_frames()[0]->setFocus();
    EXPECT_TRUE(m_frame->F_routeCommand(777));
    EXPECT_EQ(view->m_handled, 1);
    // A hidden pane takes no commands.
    pane->hide();
    // Same command, same document; the pane's visibility is the one thing that changed.
    EXPECT_FALSE(m_frame->F_routeCommand(777));
}

TEST_F(BaseFramesTest, TheSplashPaintsAtOnceAndGoesWithTheStartUp)
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    m_application->P_startSplash(picture, "1.0", "(c)");
    ASSERT_NE(m_application->F_getSplash(), nullptr);
    // Holds without an event loop having run since the splash was started, as start-up work would
    // block one.
    EXPECT_TRUE(m_application->F_getSplash()->isVisible());
    // A failed start-up closes it at once.
    m_application->P_endSplash(nullptr);
    // The splash goes by deferred deletion, and F_getSplash is null once that has been carried
    // out.
    P_flush();
    EXPECT_EQ(m_application->F_getSplash(), nullptr);
    // No picture, no splash.
    m_application->P_startSplash(QImage(), "1.0", "(c)");
    EXPECT_EQ(m_application->F_getSplash(), nullptr);
}

// Lets the real lookup choose a definition and replaces the conversion after it, so the test shows
// which definition the import is given.
TEST_F(BaseFramesTest, AGenericTextFileThatADefinitionFitsIsImportedWithIt)
{
    class CImportingDocument : public CTestDocument
    {
      public:
        using CBaseDocument::F_findGenericTextDefinition;
        std::vector<std::string> m_imports;

      protected:
        // Stands in for a successful conversion: it notes the definition and extends the path,
        // which the caller receives as the file to use from then on.
        bool F_importGenericText(const std::string& definitionPath, std::string& path) override
        {
            m_imports.push_back(definitionPath);
            path += ".qdf";
            return true;
        }
    };
    const std::string definition = (m_folder / "depth.xml").string();
    std::ofstream(definition) << "<genericTextDefinition columnSeparator=\",\" recordSeparator=\"\\n\">"
                                 "<record channel=\"DEPTH\"><column name=\"x\" type=\"double\"/>"
                                 "<column name=\"y\" type=\"double\"/></record>"
                                 "<channel label=\"DEPTH\" description=\"\" type=\"depth\" version=\"1\"/>"
                                 "</genericTextDefinition>";
    const std::string text = (m_folder / "depth.txt").string();
    std::ofstream(text) << "1.5,1,2\n2.5,3,4\n";
    Application_CormalIns_Configuration::CCormalInsConfigFile file;
    m_application->P_loadSettings(file);
    auto& definitions = *m_application->F_getSettings()->genericTextDefinitions;
    // Listed first but not written to disk, so the lookup has to pass over an entry whose file is
    // missing and go on to the next.
    definitions.F_addItem()->path->F_setText((m_folder / "other.xml").string());
    definitions.F_addItem()->path->F_setText(definition);

    CImportingDocument document;
    // Asserted first, because the import below rests on this lookup; if it failed, the later
    // checks would say little.
    ASSERT_EQ(document.F_findGenericTextDefinition(text), definition);
    std::string path = text;
    document.m_chosenType = 0;
    EXPECT_TRUE(document.F_importDataFile(path));
    EXPECT_EQ(document.m_fileTypeShown, std::vector<int>{0});
    EXPECT_EQ(document.m_imports, std::vector<std::string>{definition});
    EXPECT_EQ(path, text + ".qdf");
    // The same choice, type 0, ends in the "unknown" message when no definition fits; here nothing
    // is said.
    EXPECT_TRUE(document.m_messages.empty());
}

TEST_F(BaseFramesTest, MessagesHiddenInTheSettingsAnswerAtOnce)
{
    Application_CormalIns_Configuration::CCormalInsConfigFile file;
    m_application->P_loadSettings(file);
    // The list object is a temporary, but the answer is written through to the settings section it
    // wraps, so it is still there for the message box.
    Application_Base::CSettingsHiddenMessageList(*m_application->F_getSettings()->hiddenMessages)
        .P_remember("Delete the sheet?", 7);
    // Gets the remembered 7 back without opening a box. If the text were not found, a modal box
    // would wait for an answer that the test does not give.
    EXPECT_EQ(Application_Base::F_messageBox(nullptr, "Delete the sheet?",
                                             Application_Base::CMessageBoxDialog::MB_DONT_ASK_AGAIN | 4),
              7);
}

TEST_F(BaseFramesTest, ThePreferencesDialogWritesTheSettingsOnOk)
{
    Application_CormalIns_Configuration::CCormalInsConfigFile file;
    m_application->P_loadSettings(file);
    ASSERT_TRUE(m_application->InitInstance());
    auto& frequency = *m_application->F_getSettings()->general->newVersionChecking->frequency;
    // Differs from the 21 typed below, so a value that was written can be told from one that was
    // not.
    frequency.F_setInt(7);
    // Cancel has to come first: after OK the setting is 21, and the check for an unchanged 7 would
    // fail.
    for (bool accept : {false, true})
    {
        QTimer::singleShot(0,
                           [accept]
                           {
                               auto* dialog = dynamic_cast<Application_Base_Settings::CBaseSettingsDlg*>(
                                   QApplication::activeModalWidget());
                               ASSERT_NE(dialog, nullptr);
                               // The row is found by its captions from the top group down, joined
                               // with slashes. Only the row's text changes here; the setting
                               // follows when OnOK runs.
                               dialog->F_findRow("General/New version checking/Frequency (days)")->text =
                                   "21";
                               if (accept)
                                   dialog->OnOK();
                               else
                                   dialog->reject();
                           });
        const int result = Application_Base::F_runSettingsDialog(nullptr);
        EXPECT_EQ(result, accept ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(frequency.F_getInt(), accept ? 21 : 7);
    }
    m_application->ExitInstance();
}

TEST_F(BaseFramesTest, TheFramesMenusShowTheMenuImagesOfTheirCommands)
{
    QMenu* file = m_frame->menuBar()->addMenu("File");
    QAction* open = file->addAction("Open");
    // The action's data carries the command number, and that is what the frame looks the image up
    // by.
    open->setData(57601);
    QAction* own = file->addAction("Save");
    own->setData(57603);
    QPixmap mark(16, 16);
    mark.fill(Qt::red);
    own->setIcon(QIcon(mark));
    QAction* plain = file->addAction("No command");
    QAction* unknown = file->addAction("Settings");
    unknown->setData(35100);
    QMenu* recent = file->addMenu("Recent");
    // Added after the menu went on the bar: still covered when the menu opens.
    QAction* paste = recent->addAction("Paste");
    paste->setData(57637);

    // Sent by hand in place of opening the menu. It reaches the submenu's actions too, since
    // "Paste" has its image without its own menu being opened.
    emit file->aboutToShow();
    const QImage openImage = open->icon().pixmap(16, 16).toImage();
    EXPECT_FALSE(openImage.isNull());
    EXPECT_EQ(openImage.size(), QSize(16, 16));
    // An action that already has an icon keeps it: the middle pixel is still red.
    EXPECT_EQ(own->icon().pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::red).rgba());
    EXPECT_TRUE(plain->icon().isNull());
    // Has a command number, but one without an image, so the action is left without an icon.
    EXPECT_TRUE(unknown->icon().isNull());
    EXPECT_FALSE(paste->icon().isNull());
    EXPECT_NE(paste->icon().pixmap(16, 16).toImage(), openImage);
}

// Does without the fixture and makes a plain application, which pixmaps need. Qt allows one
// application object at a time, so the fixture's must be gone by then, as its TearDown ensures.
TEST(MenuImages, EveryCommandHasItsOwnImageInBothPictures)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // The order of this list is the order of the images in the strip: image i, starting at x = 16
    // * i, belongs to command i.
    const std::vector<int>& commands = Tools_Application::F_getToolBarCommands(6010);
    ASSERT_FALSE(commands.empty());
    for (const int id : {6010, 6011})
    {
        const QImage strip = Tools_Application::F_loadToolBarImage(id);
        // Asserted, because the cuts below rely on it; outside the strip, copy would deliver
        // transparent pixels instead of failing.
        ASSERT_EQ(strip.size(), QSize(16 * static_cast<int>(commands.size()), 16)) << id;
        for (std::size_t i = 0; i < commands.size(); ++i)
        {
            const QImage image = strip.copy(static_cast<int>(i) * 16, 0, 16, 16);
            // Something is drawn, and no two images are alike.
            int drawn = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    drawn += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
            // Of the 256 pixels, more than 16 must not be fully transparent, so a few stray dots
            // do not pass as an image.
            EXPECT_GT(drawn, 16) << id << " " << i;
            // Comparing with the earlier images alone covers each pair once.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(image, strip.copy(static_cast<int>(j) * 16, 0, 16, 16))
                    << id << " " << i << " " << j;
        }
    }
    // The sixteen-colour strip stands in when the high-colour picture is missing or does not fit;
    // an unknown tool bar gives nothing.
    Tools_Application::CMenuImages fromHigh;
    Tools_Application::CMenuImages fromLow;
    Tools_Application::CMenuImages none;
    EXPECT_TRUE(fromHigh.P_addToolBar(6010, 6011));
    // The second number yields no usable high-colour picture here, yet the call succeeds with the
    // images of 6010.
    EXPECT_TRUE(fromLow.P_addToolBar(6010, 6012));
    // The first number names the tool bar and decides: a valid picture number does not help when
    // the commands are unknown.
    EXPECT_FALSE(none.P_addToolBar(6013, 6011));
    EXPECT_FALSE(none.F_hasImage(57600));
    const QImage low = fromLow.F_getImage(57600).pixmap(16, 16).toImage();
    // Command 57600 is the first in the strip, hence the cut at 0. QImage's comparison takes the
    // pixel format into account, so the expected image is converted first.
    EXPECT_EQ(low,
              Tools_Application::F_loadToolBarImage(6010).copy(0, 0, 16, 16).convertToFormat(low.format()));
    // Shows that the high-colour picture was really used and the fallback was not taken by
    // mistake.
    EXPECT_NE(fromHigh.F_getImage(57600).pixmap(16, 16).toImage(), low);
    EXPECT_TRUE(fromHigh.F_getImage(1).isNull());
}

// Reads static tables alone, so it needs neither an application nor a frame.
TEST(BaseProjectMainFrame, ColourTables)
{
    // Compared as std::string, so the characters count and not the address; the two blanks after
    // the comma are part of the name.
    EXPECT_EQ(CBaseProjectMainFrame::F_getThemeShades()[4].name, std::string("Blue,  Lighter 80%"));
    EXPECT_EQ(CBaseProjectMainFrame::F_getThemeShades()[49].rgb, 0x7E4D2Au);
    EXPECT_EQ(CBaseProjectMainFrame::F_getStandardColors()[9].rgb, 0x72329Du);
    // Each shade column is named after the theme colour above it.
    for (std::size_t i = 0; i < 50; ++i)
    {
        // The shades lie in rows of ten, so i % 10 is the column: index 14 belongs to theme colour
        // 4, like index 4, and index 49 to colour 9. The comma in the prefix keeps a colour name
        // that merely begins another from matching.
        const std::string name = CBaseProjectMainFrame::F_getThemeShades()[i].name;
        EXPECT_EQ(name.rfind(std::string(CBaseProjectMainFrame::F_getThemeColors()[i % 10].name) + ",", 0),
                  0u)
            << name;
    }
}
} // namespace
