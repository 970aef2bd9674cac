#pragma once

#include "gui/views/variables_view_drop_target.h"

#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Application_Base
{
class CBaseDocument;
}
namespace Business
{
class CBusinessObject;
}
namespace Business_DataModel
{
class CDataLayer;
class CDataMeasureDef;
} // namespace Business_DataModel
namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_Base_View_Variables
{

// The project's data files as a tree: under each file its channels that hold data, under each
// channel its groups, measure fields and enumerated fields. Fields, groups and channels are
// dragged from here into the views registered as drop targets; the context menu starts the
// exports and tools on the selection. A channel dropped on another position channel opens the
// trajectory separation of the pair.
class CViewVariables : public QTreeWidget, public IViewVariablesDropTarget
{
    Q_OBJECT

  public:
    // What an item holds, told apart without reading the object: a layer the data model deleted is
    // still recognised as one, by identity only.
    enum E_kind
    {
        E_kindDataFile = 0,
        E_kindLayer = 1,
        E_kindGroup = 2,
        E_kindMeasure = 3,
        E_kindEnum = 4
    };
    enum E_command
    {
        E_cmdAddDataFile = 35060,
        E_cmdRemove = 35061,
        E_cmdExportText = 35062,
        E_cmdExportKml = 35063,
        E_cmdExportGis = 35064,
        E_cmdExportSbet = 35065,
        E_cmdExportTemplate = 35066,
        E_cmdRefreshContents = 35067,
        E_cmdTimeSynchronization = 35068,
        E_cmdQaQcReport = 35069,
        E_cmdTrajectorySeparation = 35090,
        E_cmdQdfDifferences = 35091,
        E_cmdInsConfiguration = 35092,
        E_cmdProperties = 35630
    };
    // What a command found in the selection; the dialog hooks receive it.
    struct S_commandTarget
    {
        Business_Processing::CQdfDataFile* dataFile = nullptr;
        const Business_DataModel::CDataLayer* layer = nullptr;
        const Business_DataModel::CDataMeasureDef* field = nullptr;
        // The other side of a trajectory separation dropped here.
        Business_Processing::CQdfDataFile* rightDataFile = nullptr;
        const Business_DataModel::CDataLayer* rightLayer = nullptr;
        // The proposed result of a trajectory separation.
        std::string targetPath;
    };

    explicit CViewVariables(Application_Base::CBaseDocument* document, QWidget* parent = nullptr);
    ~CViewVariables() override;

    // Registers itself as a drop target and builds the tree (the other views register themselves).
    void OnInitialUpdate();
    void OnUpdate(int hint, const void* object);
    // The tree shows no values: nothing to rewrite.
    void P_refreshFormats() {}

    // The drop-target registry, in registration order; a target is listed once.
    void P_addDropTarget(IViewVariablesDropTarget* target);
    void P_removeDropTarget(IViewVariablesDropTarget* target);
    const std::vector<IViewVariablesDropTarget*>& F_getDropTargets() const { return m_dropTargets; }

    // Items.
    QTreeWidgetItem* F_findDataFileItem(const Business_Processing::CQdfDataFile* dataFile) const;
    static const void* F_getObject(const QTreeWidgetItem* item);
    static int F_getKind(const QTreeWidgetItem* item);
    static bool F_isDimmed(const QTreeWidgetItem* item);

    // Drag and drop with this view as the source: a channel, group or field leaves the tree in a drag
    // of the program's own type (the platform's drag and drop, which runs until the button goes up or
    // Escape is pressed). False, with nothing started, for an item that cannot be dragged.
    bool F_beginDrag(QTreeWidgetItem* item);
    bool F_isDragging() const { return m_dragged != nullptr; }
    const Business::CBusinessObject* F_getDraggedObject() const { return m_dragged; }
    // The target that accepts the object under the pointer now, or none.
    IViewVariablesDropTarget* F_getCurrentTarget() const { return m_currentTarget; }
    // The registered target whose window is the widget or holds it, or none.
    IViewVariablesDropTarget* F_findTargetOf(const QWidget* widget) const;
    // Whether the tree shows the object now (an object the data model let go has left the tree).
    bool F_holdsObject(const void* object) const;
    // A drag over a target's window, the point in the window's client coordinates: the program's
    // objects go through the target's drop operations (the drop itself runs once the drag has
    // ended), files from the desktop through the main window's way of dropped files. False for
    // anything else, which the window may take itself.
    bool F_handleDragEvent(IViewVariablesDropTarget* target, QWidget* window, const QPoint& point,
                           QEvent* event);

    // IViewVariablesDropTarget: a position channel dropped on another.
    bool F_canDrop(const QPoint& point, const Business::CBusinessObject* object) override;
    void P_dragOver(const QPoint& point, const Business::CBusinessObject* object) override;
    void P_dragLeave() override;
    bool F_drop(const QPoint& point, const Business::CBusinessObject* object) override;
    QWidget* F_getWnd() override { return this; }
    QTreeWidgetItem* F_getDropHighlight() const { return m_dropHighlight; }

    // Commands.
    bool F_isCommandEnabled(int command) const;
    void P_onCommand(int command);
    // The commands of the popup: "DataFile" when the selection is a data file, else "Default"; 0 for
    // a separator.
    std::vector<int> F_getMenuCommands() const;
    // What the command would act on; false when it finds nothing (it is then disabled).
    bool F_getCommandTarget(int command, S_commandTarget& target) const;
    // The layer holds latitude, longitude and altitude (or immersion) in three fields in a row.
    static bool F_isPositionChannel(const Business_DataModel::CDataLayer& layer);
    // The project file's name + "-diff-%02d.qdf" in its folder, the first the project lacks; empty for
    // a project without a file.
    std::string F_proposeSeparationTarget() const;

    // Hooks of the host: the dialogs live beside the views, the project path with the document.
    std::function<void(int, const S_commandTarget&)> m_openDialog;
    std::function<std::string()> m_projectPath;
    // Opens a file in its default program (the INS configuration report).
    std::function<void(const std::string&)> m_openFile;
    // Why a command cannot run now (its tool program is not installed), empty when it can: the
    // command is then disabled with the text as its tooltip.
    std::function<std::string(int command)> m_unavailable;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The drag events of the registered targets' windows.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void P_rebuild();
    // The names' column as wide as the widest name shown, and at least as the pane: a narrower
    // pane scrolls rather than cut the names. Changes of the tree fit it once they are laid out.
    void P_fitNameColumn();
    void P_scheduleFit();
    QTreeWidgetItem* F_insertDataFile(Business_Processing::CQdfDataFile* dataFile, int index);
    void P_insertLayer(QTreeWidgetItem* fileItem, int index, const Business_DataModel::CDataLayer& layer);
    void P_refreshDataFile(Business_Processing::CQdfDataFile* dataFile);
    // Removes the file's layer items.
    void P_dropLayerItems(const Business_Processing::CQdfDataFile* dataFile);
    void P_setFileText(QTreeWidgetItem* item, const Business_Processing::CQdfDataFile& dataFile);
    void P_setDimmed(QTreeWidgetItem* item, bool dimmed);
    bool F_hasData(const Business_Processing::CQdfDataFile* dataFile) const;
    std::vector<const Business_DataModel::CDataLayer*>
    F_layersOf(const Business_Processing::CQdfDataFile* dataFile) const;
    Business_Processing::CQdfDataFile* F_dataFileOf(const Business_DataModel::CDataLayer* layer) const;
    QTreeWidgetItem* F_layerItemAt(const QPoint& point) const;
    // The widgets a target's drags arrive at: its window, and the viewport of a scrolled window.
    static std::vector<QWidget*> F_dropWidgets(IViewVariablesDropTarget* target);
    void P_leaveCurrentTarget();
    // The reason a target refused the drag, in the status bar of the main window that holds the
    // target's window; an empty reason takes the last one away.
    void P_showDropRefusal(QWidget* window, const std::string& reason);

    static constexpr int c_dropRefusalMs = 10000;
    Application_Base::CBaseDocument* m_document;
    std::vector<IViewVariablesDropTarget*> m_dropTargets;
    // The widgets watched for each target, so that they are let go with it.
    std::vector<std::pair<IViewVariablesDropTarget*, std::vector<QPointer<QWidget>>>> m_watched;
    const Business::CBusinessObject* m_dragged = nullptr;
    IViewVariablesDropTarget* m_currentTarget = nullptr;
    QTreeWidgetItem* m_dropHighlight = nullptr;
    QTreeWidgetItem* m_pressedItem = nullptr;
    QPoint m_pressPoint;
    QString m_dropRefusal;
    bool m_fitPending = false;
};

} // namespace Application_Base_View_Variables
