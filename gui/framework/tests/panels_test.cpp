/*
 * Drives the dock panes and main frames through real widgets, with a QApplication that the shared
 * fixture builds anew for every test. Text goes in through the pane or its frame and is read back
 * from the text control or a saved file. Document views are followed from the factory that makes
 * them to their deletion. One test assembles a complete window with ribbon, grid, output and plot,
 * and writes a picture of it, checking only that the picture exists and could be saved.
 */
#include "gui/framework/base_config_file.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/document_ex.h"
#include "gui/framework/hierarchical_grid.h"
#include "gui/framework/opengl_wnd.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/plot2d_control.h"
#include "gui/framework/scintilla_ctrl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
using Application_Base::CPanelOutput;

// QApplication keeps a reference to m_argc and the pointer to m_argv, so both are members and are
// declared before m_application: members are destroyed in reverse order, so the application goes
// first. Widgets that are locals of a test body are gone before the fixture is, and so never
// outlive the application.
class PanelsTest : public ::testing::Test
{
  protected:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    int m_argc = 1;
    // The name has 19 characters, so 20 is the smallest array that also holds its terminating
    // zero.
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

TEST_F(PanelsTest, OutputPaneAppendsReadOnlyAndSaves)
{
    CPanelOutput pane;
    pane.show();
    // This line is there to be cleared: the exact comparison below would show it if P_clear left
    // anything behind.
    pane.P_appendText("INFO:    one\n");
    pane.P_clear();
    EXPECT_EQ(pane.F_getTextControl().F_getText(), "");
    // The escapes are the two UTF-8 bytes of one accented letter, so the comparison also covers
    // text beyond ASCII on its way in and out.
    pane.P_appendText("INFO:    caf\xC3\xA9\n");
    pane.P_appendText("ERROR:   two\n");
    EXPECT_EQ(pane.F_getTextControl().F_getText(), "INFO:    caf\xC3\xA9\nERROR:   two\n");
    // Two appended lines count as three because the last newline opens an empty third line.
    EXPECT_EQ(pane.F_getTextControl().lines(), 3);

    // Typing changes nothing.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // sendEvent delivers the key before it returns, so the text can be compared at once without
    // running an event loop.
    QApplication::sendEvent(pane.F_getTextControl().viewport(), &key);
    EXPECT_EQ(pane.F_getTextControl().F_getText(), "INFO:    caf\xC3\xA9\nERROR:   two\n");

    EXPECT_FALSE(pane.F_getCopyAction()->isEnabled());
    pane.F_getTextControl().setSelection(0, 0, 0, 4);
    EXPECT_TRUE(pane.F_getCopyAction()->isEnabled());

    // The process id in the name keeps test processes that run at the same time from writing to
    // the same file.
    const std::string path =
        std::filesystem::temp_directory_path() / ("gui_output_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(pane.F_saveTo(path, error)) << error;
    // Binary mode compares the saved bytes as they are, with no translation of line ends.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream saved;
    saved << stream.rdbuf();
    EXPECT_EQ(saved.str(), "INFO:    caf\xC3\xA9\nERROR:   two\n");
    std::filesystem::remove(path);
    // The folder does not exist, so the file cannot be created; the failure has to show in the
    // result and leave a message in error.
    EXPECT_FALSE(pane.F_saveTo("/nonexistent-folder/out.txt", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PanelsTest, PanesShowTheViewsOfTheOpenDocument)
{
    Tools_Application::CPanelMainFrameWnd frame;
    int made = 0;
    // The pane gets a factory instead of a view and calls it when a document is attached; the
    // counter tells how often that happened.
    auto* pane = new Tools_Application::CPanelWithView(
        QStringLiteral("Variables"),
        [&made](Tools_Application::CDocumentEx&) -> QWidget*
        {
            ++made;
            return new QLabel(QStringLiteral("view"));
        },
        &frame);
    // A factory may return null. Its pane then stays without a view, and attaching still succeeds
    // as a whole.
    auto* failing = new Tools_Application::CPanelWithView(
        QStringLiteral("Broken"), [](Tools_Application::CDocumentEx&) -> QWidget* { return nullptr; },
        &frame);
    frame.P_addPanel(pane, Qt::LeftDockWidgetArea);
    frame.P_addPanel(failing, Qt::LeftDockWidgetArea);

    Tools_Application::CDocumentEx document;
    Tools_Application::CDocumentEx other;
    EXPECT_TRUE(frame.F_attachPanels(document));
    // An ASSERT, since the remaining checks compare against this view and would mean nothing
    // without one.
    ASSERT_NE(pane->F_getCurrentView(), nullptr);
    EXPECT_EQ(failing->F_getCurrentView(), nullptr);
    // QPointer turns null when its widget is deleted, so the last check of this test proves that
    // the view was destroyed and not merely taken out of the pane.
    QPointer<QWidget> view = pane->F_getCurrentView();
    // Attaching the same document again must keep the existing view; a second call of the factory
    // would raise made to 2.
    frame.F_attachPanels(document);
    EXPECT_EQ(made, 1);

    // Another document's closing leaves the view; its own removes it.
    frame.F_detachPanels(other);
    EXPECT_EQ(pane->F_getCurrentView(), view.data());
    frame.F_detachPanels(document);
    EXPECT_EQ(pane->F_getCurrentView(), nullptr);
    EXPECT_TRUE(view.isNull());
}

// A sine and a cosine over ten seconds.
class CWaveSource : public Tools_Plot2D::CPlot2DDataSource
{
  public:
    explicit CWaveSource(bool cosine) : m_cosine(cosine) {}
    bool F_hasEnvelope() const override { return false; }
    double F_getSpacing() const override { return 0.05; }
    // 201 points at a spacing of 0.05 run from x = 0 to 200 * 0.05 = 10, both ends included, which
    // fills the horizontal scale of 0 to 10 set below.
    uint32_t F_getCount() const override { return 201; }
    bool F_getPoint(uint32_t index, double& x, double& y) const override
    {
        x = index * 0.05;
        y = m_cosine ? std::cos(x) : std::sin(x);
        return true;
    }
    // With no envelope, low and high are both simply the point itself.
    bool F_getLow(uint32_t index, double& x, double& y) const override { return F_getPoint(index, x, y); }
    bool F_getHigh(uint32_t index, double& x, double& y) const override { return F_getPoint(index, x, y); }

  private:
    bool m_cosine;
};

// Builds the window from the outside in: ribbon, docked panes, then the plot as central widget.
// The plot's inner areas can only be placed after the window has been shown, because they depend
// on the size the layout leaves for the control.
TEST_F(PanelsTest, TestWindowScreenshot)
{
    Tools_Application::CPanelMainFrameWnd frame;
    frame.setWindowTitle(QStringLiteral("CormalIns toolkit"));
    // The blue appearance's ribbon look, with the program's picture in the category.
    Tools_Application::CRibbonVisualManager::P_setDefault(
        std::make_unique<Application_Base::CCustomRibbonVS2007>(
            Tools_Application::CRibbonVisualManagerOffice2007::E_style::blue));
    auto* ribbon = new Tools_Application::CRibbonBar;
    QWidget* home = ribbon->F_addCategory(QStringLiteral("Home"));
    ribbon->F_addCategory(QStringLiteral("View"));
    Tools_Application::CRibbonPanel* project = ribbon->F_addGroup(home, QStringLiteral("Project"));
    ribbon->P_addButton(project, new QAction(QStringLiteral("Add data file"), &frame));
    ribbon->P_addButton(project, new QAction(QStringLiteral("Process"), &frame));
    Tools_Application::CRibbonPanel* views = ribbon->F_addGroup(home, QStringLiteral("Views"));
    ribbon->P_addButton(views, new QAction(QStringLiteral("New Time view"), &frame));
    // The ribbon was created without a parent; the main window takes ownership of it here. The
    // grid and the plot are handed over the same way by setWidget and setCentralWidget.
    frame.setMenuWidget(ribbon);

    auto* output = new CPanelOutput(&frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, output);
    output->P_appendText("INFO:    toolkit window started\r\nWARNING: no project open\r\n");

    // A grid with every row kind, docked at the left.
    using namespace Tools_Controls_HierarchicalGrid;
    auto* grid = new CHierarchicalGridControl;
    auto* section = new CHGItmSection("Processing");
    auto* rate = new CHGItmEdit("Output rate (s)", "1.0");
    auto* mode = new CHGItmCombo("Start mode", "");
    // The combo row points to a string list obtained from the grid, so the list has to be assigned
    // before its strings are filled in, and filled before an entry is selected by index.
    mode->m_list = grid->F_addStringList("modes");
    mode->m_list->F_getStrings() = {"openLast", "newEmpty", "newWizard"};
    mode->P_setCurSel(2);
    auto* serial = new CHGItmStatic("Serial", "");
    serial->P_setPlaceholder("unknown");
    section->F_insertChild(rate);
    section->F_insertChild(mode);
    section->F_insertChild(serial);
    section->F_insertChild(new CHGItmColor("Bad parameter", 0x780000));
    grid->F_insertItem(section);
    auto* gridPane = new QDockWidget(QStringLiteral("Parameters"), &frame);
    gridPane->setWidget(grid);
    frame.addDockWidget(Qt::LeftDockWidgetArea, gridPane);

    // An OpenGL window in a pane at the right, on a display that has OpenGL: Qt 6.4's offscreen
    // platform crashes when it flushes a window holding one.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
    {
        auto* glPane = new QDockWidget(QStringLiteral("Plan"), &frame);
        auto* glWindow = new Tools_Application::COpenGLWnd;
        glWindow->setMinimumSize(200, 150);
        glPane->setWidget(glWindow);
        frame.addDockWidget(Qt::RightDockWidgetArea, glPane);
    }

    auto* plot = new Tools_Controls_Plot2D::CPlot2DControl;
    Tools_Plot2D::CPlot2D& model = plot->F_getPlot();
    model.F_getHorizontalAxis().P_setScale(std::make_unique<Tools_Plot2D::CPlot2DLinearScale>(0, 10, 1));
    model.F_getHorizontalAxis().P_setPen(std::make_unique<Tools_Plot2D::CPlot2DPen>(0xFF000000u));
    model.F_getVerticalAxis().P_setScale(std::make_unique<Tools_Plot2D::CPlot2DLinearScale>(-1.2, 1.2, 0.4));
    model.F_getVerticalAxis().P_setPen(std::make_unique<Tools_Plot2D::CPlot2DPen>(0xFF000000u));
    model.F_getVerticalAxis().F_getGrid().P_setPen(
        std::make_unique<Tools_Plot2D::CPlot2DPen>(0xFFD0D0D0u, Qt::DotLine));
    // One pass per curve, sine first. The colours are ARGB with the alpha in the top byte: sine is
    // drawn blue, cosine red.
    for (bool cosine : {false, true})
    {
        Tools_Plot2D::CPlot2DSerieCurve* curve = model.F_addCurve(cosine ? "cosine" : "sine");
        curve->P_setDataSource(new CWaveSource(cosine), true);
        curve->P_setPen(
            new Tools_Plot2D::CPlot2DPen(cosine ? 0xFFC00000u : 0xFF0000C0u, Qt::SolidLine, 1.5f));
    }
    // The plot holds its series through smart pointers; m_highlighted is only a plain pointer to
    // the first of them.
    model.m_highlighted = model.F_getSeries().front().get();
    frame.setCentralWidget(plot);
    frame.resize(1300, 600);
    frame.show();
    // Handles the pending show, resize and layout events, so that the rectangle read next belongs
    // to the final size of the control.
    QApplication::processEvents();
    // The plot lays out its areas inside the control's rectangle.
    const QRectF area = model.m_rectangle;
    // Leaves 60 pixels at the left, 10 at the top, 30 at the bottom and 140 at the right. The
    // legend starts 130 pixels from the right edge and is 120 wide, so 10 pixels remain free on
    // both sides of it.
    model.F_getPlottingArea().m_rectangle = QRectF(60, 10, area.width() - 200, area.height() - 40);
    model.F_getLegend().m_rectangle = QRectF(area.width() - 130, 10, 120, 60);
    model.F_getLegend().m_pen = std::make_unique<Tools_Plot2D::CPlot2DPen>(0xFF000078u);

    const QImage image = frame.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // SCREENSHOT_DIR has to be defined as a string literal, since QStringLiteral needs one and the
    // file name below is joined to it. mkpath also creates missing parent folders and succeeds
    // when the folder is already there.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    // One picture per display: offscreen and the virtual X server.
    EXPECT_TRUE(image.save(
        QStringLiteral(SCREENSHOT_DIR "/toolkit-window-%1.png").arg(QGuiApplication::platformName())));
}
} // namespace

namespace
{
TEST_F(PanelsTest, ProjectFrameKeepsItsAppearanceAndOutput)
{
    // The frame receives a pointer to the settings, so they are declared first and outlive it.
    Application_Base_Configuration::CBaseConfigFile settings;
    // Set before the frame is built, because its constructor is what turns the name into the
    // appearance number 3.
    settings.general->appearance->F_setText("Silver");
    Application_Base::CBaseProjectMainFrame frame(&settings);
    EXPECT_EQ(frame.F_getAppearance(), 3u);
    // A change has to reach the settings at once: number 1 is stored there as the name "blue".
    frame.P_setAppearance(1);
    EXPECT_EQ(settings.general->appearance->F_getText(), "blue");
    // 9 is not a known appearance, and the frame falls back to 0 instead of keeping the 1 set
    // before.
    frame.P_setAppearance(9);
    EXPECT_EQ(frame.F_getAppearance(), 0u);
    frame.P_appendOutputText("INFO:    done\n");
    EXPECT_EQ(frame.F_getOutputPane().F_getTextControl().F_getText(), "INFO:    done\n");
}
} // namespace
