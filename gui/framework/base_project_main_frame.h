#pragma once

#include "gui/framework/menu_images.h"
#include "gui/framework/panel_frames.h"

#include <QToolButton>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;
class QMenuBar;
class QMdiSubWindow;

namespace Application_Base_Configuration
{
class CBaseConfigFile;
}
namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_Base
{
class CPanelOutput;
class CBaseDocument;

// What the frame asks of the view in its "File time synchronization" pane (the view implements it).
class ITimeSynchroView
{
  public:
    virtual ~ITimeSynchroView() = default;
    virtual void P_setDataFile(Business_Processing::CQdfDataFile* dataFile,
                               const std::string& dataSourceName) = 0;
    // The data file shown (none) and the data source's name.
    virtual Business_Processing::CQdfDataFile* F_getDataFile(std::string& dataSourceName) const = 0;
};

// Where the program's picture goes in a ribbon category: its own size, vertically centred, its
// right edge half its height in from the category's right (edges exclusive, integer halving).
QRect F_getCategoryPictureRect(const QRect& category, const QSize& picture);
// The program's picture (PNG resource 6012) drawn over a category at that place; nothing when the
// resource is missing.
void P_drawCategoryPicture(QPainter& painter, const QRect& category);
// The width the picture takes at the right of a category, its margin included, so that the groups
// stop before it; none without the picture.
int F_getCategoryPictureWidth();

// The ribbon looks of the appearances: the Office 2007 styles (blue, black, silver, aqua) and the
// standard look, each with the program's picture in every category.
class CCustomRibbonVS2007 : public Tools_Application::CRibbonVisualManagerOffice2007
{
  public:
    using CRibbonVisualManagerOffice2007::CRibbonVisualManagerOffice2007;
    void P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const override;
    int F_getReservedWidth(int) const override { return F_getCategoryPictureWidth(); }
};

class CCustomRibbonVS2008 : public Tools_Application::CRibbonVisualManagerVS2008
{
  public:
    void P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const override;
    int F_getReservedWidth(int) const override { return F_getCategoryPictureWidth(); }
};

// A colour of the ribbon's colour buttons: red, green and blue bytes (0xRRGGBB) and its name.
struct SNamedColour
{
    uint32_t rgb;
    const char* name;
};

// A ribbon button that holds a colour and offers the colour table in its menu.
class CRibbonColorButton : public QToolButton
{
    Q_OBJECT

  public:
    CRibbonColorButton(int command, QWidget* parent = nullptr);
    int F_getCommand() const { return m_command; }
    uint32_t F_getColor() const { return m_rgb; }
    void P_setColor(uint32_t rgb);
    // The menu's groups: a title (may be empty) and its colours, laid out in rows of columns.
    void P_setColumns(int columns) { m_columns = columns; }
    void P_addColorGroup(const std::string& title, std::vector<SNamedColour> colours);
    const std::vector<std::pair<std::string, std::vector<SNamedColour>>>& F_getColorGroups() const
    {
        return m_groups;
    }

  signals:
    void colorChosen(uint32_t rgb);

  private:
    void P_rebuildMenu();

    int m_command;
    uint32_t m_rgb = 0;
    int m_columns = 10;
    std::vector<std::pair<std::string, std::vector<SNamedColour>>> m_groups;
};

// The main window of a project application: panes with views, the output pane and the
// appearance chosen in the settings.
class CBaseProjectMainFrame : public Tools_Application::CPanelMainFrameWnd
{
    Q_OBJECT

  public:
    // settings may be none (defaults then apply); when given it must outlive the frame.
    explicit CBaseProjectMainFrame(Application_Base_Configuration::CBaseConfigFile* settings,
                                   QWidget* parent = nullptr);

    void P_appendOutputText(const std::string& text);
    // The outcome of a run or an export in the status bar, where it stays until P_endOutcome.
    void P_showOutcome(const std::string& text);
    // The outcome shown last goes (the status bar reads "Ready"), unless another text replaced it.
    void P_endOutcome();
    CPanelOutput& F_getOutputPane() const { return *m_output; }
    // 0 standard, 1 blue, 2 black, 3 silver, 4 aqua.
    unsigned F_getAppearance() const { return m_appearance; }
    // Applies the style and stores it in the settings.
    void P_setAppearance(unsigned appearance);

    // The program's project main frame among the top-level windows, or none.
    static CBaseProjectMainFrame* F_find();
    // The pane of the file time-synchronisation view, when the program has one (not owned).
    Tools_Application::CPanelWithView* F_getTimeSynchroPane() const { return m_timeSynchroPane; }
    // The pane's close box is watched: its closing is told with timeSynchroPaneClosed.
    void P_setTimeSynchroPane(Tools_Application::CPanelWithView* pane);
    // Makes the "File time synchronization" pane with the views of the factory: hidden, docked at
    // the right, appended to the panes (so every opened document gives it a view) and set as above.
    Tools_Application::CPanelWithView*
    F_createTimeSynchroPane(Tools_Application::CPanelWithView::TViewFactory factory);
    // The pane's view shows the file (a docked pane floats first) and the pane is shown.
    void P_showFileTimeSynchronization(Business_Processing::CQdfDataFile* dataFile,
                                       const std::string& dataSourceName);
    // The pane holds its view and is open: shown, or hidden at its edge with its button there.
    bool F_isFileTimeSynchroVisible() const;
    // The file and data source of the shown pane's view; none when the pane is hidden or empty.
    Business_Processing::CQdfDataFile* F_getFileTimeSynchroSelection(std::string& dataSourceName) const;
    // The area of the document frames when the central widget is one, else none.
    // Commits a pending in-place edit of the view (its invokable P_commitEdit, when it has one).
    static void P_commitPendingEdit(QObject* view);
    QMdiArea* F_getMdiArea() const;
    QMdiSubWindow* F_getActiveChildFrame() const;

    // The colours of the ribbon's colour buttons.
    static const std::array<SNamedColour, 10>& F_getThemeColors();
    // Five rows of ten, each column a shade of the theme colour above it.
    static const std::array<SNamedColour, 50>& F_getThemeShades();
    static const std::array<SNamedColour, 10>& F_getStandardColors();
    // Ten columns: "Theme colors", the untitled shades, "Standard Colors".
    static void P_fillColorButton(CRibbonColorButton& button);

    // The menu images of the tool bars 6010 and 6011: the frame's menus show them beside their
    // commands (an action names its command by its data); other menus can take them too.
    const Tools_Application::CMenuImages& F_getMenuImages() const { return m_menuImages; }
    void P_applyMenuImages(QMenu& menu) const { m_menuImages.P_applyTo(menu); }

    // The derived frame's ribbon; none in the base.
    virtual Tools_Application::CRibbonBar* F_getRibbonBar() const { return nullptr; }
    // The ribbon's tool button (35030), respectively marker-style button (35580), takes the image of
    // the chosen command among its choices; nothing in the base.
    virtual void P_showCurrentTool(int /*command*/) {}
    virtual void P_showCurrentMarkerStyle(int /*command*/) {}
    // The colours of the ribbon buttons 35040 (line), 35600 (marker line) and 35601 (marker fill), in
    // the views' order, red in the low byte (0x00BBGGRR); false without a ribbon or such a button.
    bool F_getLineColor(uint32_t& rgb) const { return F_getButtonColor(35040, rgb); }
    void P_setLineColor(uint32_t rgb) { P_setButtonColor(35040, rgb); }
    bool F_getMarkerLineColor(uint32_t& rgb) const { return F_getButtonColor(35600, rgb); }
    void P_setMarkerLineColor(uint32_t rgb) { P_setButtonColor(35600, rgb); }
    bool F_getMarkerFillColor(uint32_t& rgb) const { return F_getButtonColor(35601, rgb); }
    void P_setMarkerFillColor(uint32_t rgb) { P_setButtonColor(35601, rgb); }

    // Dropped files: added to the first open base document when every one is a QDF file; false
    // otherwise (the caller then opens them as documents).
    bool F_dropFiles(const std::vector<std::string>& paths);
    // The one way of files dropped from the desktop, on the window or on any of its views: as
    // F_dropFiles, and what that leaves goes to P_openDroppedFiles.
    void P_dropFiles(const std::vector<std::string>& paths);

  signals:
    // The user closed the time-synchronisation pane: the time plots of the document it showed leave
    // the time-synchronisation tool for their default tool.
    void timeSynchroPaneClosed(Tools_Application::CDocumentEx* document);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Appearance commands 6000 to 6004; the active child frame's, then its document's commands.
    bool F_onFrameCommand(int command) override;
    bool F_getFrameCommandState(int command, bool& enabled, bool& checked) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A pending edit of the time-synchronisation view is committed and the pane hidden first.
    void closeEvent(QCloseEvent* event) override;
    // Dropped files that are not all QDF files; the base opens nothing.
    virtual void P_openDroppedFiles(const std::vector<std::string>& /*paths*/) {}

  private:
    bool F_getButtonColor(int command, uint32_t& rgb) const;
    void P_setButtonColor(int command, uint32_t rgb);
    CRibbonColorButton* F_findColorButton(int command) const;

  private:
    Application_Base_Configuration::CBaseConfigFile* m_settings;
    CPanelOutput* m_output;
    unsigned m_appearance = 4;
    Tools_Application::CPanelWithView* m_timeSynchroPane = nullptr;
    Tools_Application::CMenuImages m_menuImages;
    // The last outcome shown in the status bar.
    QString m_outcome;
    QMenuBar* m_menuBar = nullptr;
};
} // namespace Application_Base
