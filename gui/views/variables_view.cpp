/*
 * Shows a project's data files, their marked layers and the layers' fields as a tree, and runs
 * drags and commands from it. OnUpdate turns the document's hints into changes of the items
 * concerned. As a drag source the view hands a business object to registered drop targets, whose
 * widgets' events arrive through eventFilter; as a target itself it takes one position channel
 * dropped on another. Items keep raw object addresses, so an item has to go no later than its
 * object. A command first resolves the current item to a target, then is tested, then runs.
 */
#include "gui/views/variables_view.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_qdf_data_file_psheet.h"
#include "gui/framework/drag_payload.h"
#include "gui/framework/png_resource.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace Application_Base_View_Variables
{

namespace
{
// Data roles of column 0. F_makeItem sets the object's address and the kind on each item it
// builds; the dimmed state is set on data file items, and where it is absent it reads as false.
constexpr int c_objectRole = Qt::UserRole;
constexpr int c_kindRole = Qt::UserRole + 1;
constexpr int c_dimmedRole = Qt::UserRole + 2;

using enum Application_Base::E_updateHint;

// One small picture per kind of item: any pictures that tell the kinds apart.
QIcon F_kindIcon(int kind)
{
    static const QColor colours[] = {QColor(70, 110, 170), QColor(60, 150, 90), QColor(200, 160, 40),
                                     QColor(180, 70, 60), QColor(130, 80, 160)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clamp keeps the index inside the five colours: a kind of 7 would take the last one and
    // -1 the first.
    painter.setBrush(colours[std::clamp(kind, 0, 4)]);
    painter.setPen(Qt::NoPen);
    if (kind == CViewVariables::E_kindDataFile || kind == CViewVariables::E_kindLayer)
        painter.drawRect(2, 2, 12, 12);
    else
        painter.drawEllipse(3, 3, 10, 10);
    return QIcon(pixmap);
}

// Callers convert the object to a CBusinessObject pointer before it becomes a const void pointer.
// The address is later cast back to that same base and compared with other addresses converted the
// same way. Passing a derived pointer directly could store a different address, and the lookups
// would then miss the item.
QTreeWidgetItem* F_makeItem(const void* object, int kind, const std::string& text, const std::string& tip)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(text));
    item->setToolTip(0, QString::fromStdString(tip));
    item->setIcon(0, F_kindIcon(kind));
    item->setData(0, c_objectRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(object)));
    item->setData(0, c_kindRole, kind);
    return item;
}

// Walks the children depth first and adds one item per group, measure or enumeration; a child of
// another type gets no item. The layer is handed down unchanged through the nested groups, because
// a measure at whatever depth is checked against the grouping measures of its layer.
void P_addChildren(QTreeWidgetItem* parent, const Business_DataModel::CDataChildren::TChildren& children,
                   const Business_DataModel::CDataLayer& layer)
{
    for (const auto& child : children)
    {
        if (const auto* group = dynamic_cast<const Business_DataModel::CDataGroup*>(child.get()))
        {
            QTreeWidgetItem* item =
                F_makeItem(static_cast<const Business::CBusinessObject*>(group), CViewVariables::E_kindGroup,
                           group->F_getDisplayLabel(), group->F_getDescription());
            parent->addChild(item);
            P_addChildren(item, group->F_getChildren(), layer);
        }
        else if (const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(child.get()))
        {
            QTreeWidgetItem* item = F_makeItem(static_cast<const Business::CBusinessObject*>(measure),
                                               CViewVariables::E_kindMeasure, measure->F_getDisplayLabel(),
                                               measure->F_getDescription());
            // The match is by address: the grouping list and the child list have to refer to the
            // same measure object for the mark to appear.
            const auto& grouping = layer.F_getGroupingMeasures();
            if (std::find(grouping.begin(), grouping.end(), measure) != grouping.end())
            {
                // The grouping fields carry a mark.
                QFont font = item->font(0);
                font.setItalic(true);
                item->setFont(0, font);
            }
            parent->addChild(item);
        }
        else if (const auto* enumeration = dynamic_cast<const Business_DataModel::CDataEnumDef*>(child.get()))
            parent->addChild(F_makeItem(static_cast<const Business::CBusinessObject*>(enumeration),
                                        CViewVariables::E_kindEnum, enumeration->F_getDisplayLabel(),
                                        enumeration->F_getDescription()));
    }
}
} // namespace

CViewVariables::CViewVariables(Application_Base::CBaseDocument* document, QWidget* parent)
    : QTreeWidget(parent), m_document(document)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // A stretched last section would follow the viewport's width and override what P_fitNameColumn
    // sets, so long names would be cut instead of scrolled to.
    header()->setStretchLastSection(false);
    // Whatever may change the widest visible row asks for a fit: expanding, collapsing, rows
    // coming or going, a changed text or font. The requests are merged in P_scheduleFit.
    const auto fit = [this] { P_scheduleFit(); };
    connect(this, &QTreeView::expanded, this, fit);
    connect(this, &QTreeView::collapsed, this, fit);
    connect(model(), &QAbstractItemModel::rowsInserted, this, fit);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, fit);
    connect(model(), &QAbstractItemModel::dataChanged, this, fit);
    connect(model(), &QAbstractItemModel::modelReset, this, fit);
    // The view is the context object of the connection, so Qt ends it when the view goes. Without
    // a document the tree stays empty, since P_rebuild then finds no project.
    if (document)
        connect(document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { OnUpdate(hint, object); });
}

void CViewVariables::P_scheduleFit()
{
    // Filling the tree emits a signal per insertion. The first one queues the fit and the rest
    // return here, so 500 rows inserted in one go cost one measurement, made when control is back
    // in the event loop.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this,
                       [this]
                       {
                           // Cleared before the fit, so that a change arriving during it can queue
                           // another one instead of being lost.
                           m_fitPending = false;
                           P_fitNameColumn();
                       });
}

void CViewVariables::P_fitNameColumn()
{
    // The column is at least as wide as the viewport. With a viewport of 200 pixels, a widest row
    // of 340 gives a column of 340 and a scroll range, while a widest row of 120 gives 200.
    const int width = std::max(viewport()->width(), sizeHintForColumn(0));
    if (columnWidth(0) != width)
        setColumnWidth(0, width);
}

void CViewVariables::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Done at once rather than queued: the viewport's width is half of the calculation and has
    // just changed.
    P_fitNameColumn();
}

CViewVariables::~CViewVariables()
{
    // The items the tree deletes after this destructor must not ask this view for a fit.
    disconnect(model(), nullptr, this, nullptr);
    // Takes this view off its own target list, where OnInitialUpdate put it.
    P_removeDropTarget(this);
}

void CViewVariables::OnInitialUpdate()
{
    // The view has to be on its own target list: a queued drop runs for a listed target, so
    // without this a channel dropped on a channel would be accepted and then do nothing. A second
    // call adds no duplicate and just rebuilds the tree.
    P_addDropTarget(this);
    P_rebuild();
}

void CRegisteredDropTarget::P_setVariablesView(CViewVariables* variables)
{
    // The old view is left before the new one is joined, so that its event filters come off the
    // target's widgets and one drag is not answered by two views. A null argument just
    // unregisters.
    if (m_variables)
        m_variables->P_removeDropTarget(this);
    m_variables = variables;
    if (m_variables)
        m_variables->P_addDropTarget(this);
}

CViewVariables* CRegisteredDropTarget::F_getVariablesView() const
{
    return m_variables;
}

// The overloads taking a business object translate it into a field and a kind with F_getDropField
// and pass both to the overload the concrete target implements. An object of kind c_dropOther
// stops here, so the target's own test, drag and drop code need not expect it.
bool CFieldDropTarget::F_canDrop(const QPoint& point, const Business::CBusinessObject* object)
{
    const auto [field, kind] = F_getDropField(object);
    return kind != c_dropOther && F_canDrop(point, field, kind);
}

void CFieldDropTarget::P_dragOver(const QPoint& point, const Business::CBusinessObject* object)
{
    const auto [field, kind] = F_getDropField(object);
    if (kind != c_dropOther)
        P_dragOver(point, field, kind);
}

bool CFieldDropTarget::F_drop(const QPoint& point, const Business::CBusinessObject* object)
{
    const auto [field, kind] = F_getDropField(object);
    return kind != c_dropOther && F_drop(point, field, kind);
}

std::string CFieldDropTarget::F_getDropRefusal(const QPoint& point,
                                               const Business::CBusinessObject* object) const
{
    // Here the kind c_dropOther is passed on as well, unlike in the three methods above, so that a
    // target can give a reason for refusing such an object too.
    const auto [field, kind] = F_getDropField(object);
    return F_getDropRefusal(point, field, kind);
}

void CViewVariables::P_addDropTarget(IViewVariablesDropTarget* target)
{
    // Null and repeated registrations are ignored. A second entry for one target would watch its
    // widgets twice.
    if (!target || std::find(m_dropTargets.begin(), m_dropTargets.end(), target) != m_dropTargets.end())
        return;
    m_dropTargets.push_back(target);
    // Drags over this tree reach its own drag handlers, so it needs no filter on itself.
    if (target == this)
        return;
    // The target's window takes drags; they reach the target through this view.
    std::vector<QPointer<QWidget>> watched;
    // The widgets are noted down together with their target, so that an event can be traced back
    // to the target and the filters can be removed later. A QPointer turns null when its widget is
    // deleted first.
    for (QWidget* widget : F_dropWidgets(target))
    {
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
        watched.emplace_back(widget);
    }
    m_watched.emplace_back(target, std::move(watched));
}

void CViewVariables::P_removeDropTarget(IViewVariablesDropTarget* target)
{
    m_dropTargets.erase(std::remove(m_dropTargets.begin(), m_dropTargets.end(), target), m_dropTargets.end());
    // Forgotten without a call to P_dragLeave, since the target may already be partly destroyed.
    if (m_currentTarget == target)
        m_currentTarget = nullptr;
    // The target may be in its destruction: its widgets are reached through what was kept.
    for (auto entry = m_watched.begin(); entry != m_watched.end();)
    {
        if (entry->first != target)
        {
            ++entry;
            continue;
        }
        for (const QPointer<QWidget>& widget : entry->second)
            if (!widget.isNull())
                widget->removeEventFilter(this);
        // Erasing yields the next entry, so the iterator is advanced on this path too.
        entry = m_watched.erase(entry);
    }
}

std::vector<QWidget*> CViewVariables::F_dropWidgets(IViewVariablesDropTarget* target)
{
    std::vector<QWidget*> widgets;
    QWidget* window = target != nullptr ? target->F_getWnd() : nullptr;
    // A target without a window stays registered but has nothing to watch, so no drag event
    // reaches it through the filter.
    if (window == nullptr)
        return widgets;
    widgets.push_back(window);
    // A scrolled window hands its viewport's drags to its own handlers, past any filter on itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window);
        area != nullptr && area->viewport() != nullptr)
        widgets.push_back(area->viewport());
    return widgets;
}

// Finds the target a widget was registered for, by comparing addresses. This view's own window and
// viewport yield the view itself, and an unknown widget yields null.
IViewVariablesDropTarget* CViewVariables::F_findTargetOf(const QWidget* widget) const
{
    for (const auto& [target, widgets] : m_watched)
        for (const QPointer<QWidget>& watched : widgets)
            if (watched == widget)
                return target;
    return widget == this || widget == viewport() ? const_cast<CViewVariables*>(this) : nullptr;
}

// Walks the whole tree and compares stored addresses without dereferencing the object asked about.
// That is why a drag or a queued drop may ask it about a pointer whose object could be gone by
// then. Null counts as not held, so an empty lookup does not match.
bool CViewVariables::F_holdsObject(const void* object) const
{
    if (object == nullptr)
        return false;
    for (QTreeWidgetItemIterator it(const_cast<CViewVariables*>(this)); *it != nullptr; ++it)
        if (F_getObject(*it) == object)
            return true;
    return false;
}

const void* CViewVariables::F_getObject(const QTreeWidgetItem* item)
{
    // A missing item gives null here and -1 in F_getKind, so the results of itemAt and currentItem
    // can be passed in without a test.
    return item ? reinterpret_cast<const void*>(item->data(0, c_objectRole).value<quintptr>()) : nullptr;
}

int CViewVariables::F_getKind(const QTreeWidgetItem* item)
{
    return item ? item->data(0, c_kindRole).toInt() : -1;
}

bool CViewVariables::F_isDimmed(const QTreeWidgetItem* item)
{
    return item && item->data(0, c_dimmedRole).toBool();
}

// Tree.

std::vector<const Business_DataModel::CDataLayer*>
CViewVariables::F_layersOf(const Business_Processing::CQdfDataFile* dataFile) const
{
    // The layers come in the order of the data model. P_refreshDataFile relies on this order when
    // it compares them with the child items.
    std::vector<const Business_DataModel::CDataLayer*> layers;
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    if (project)
        for (const auto& layer : project->F_getDataModel().F_getLayers())
            if (layer->F_getDataFile() == dataFile)
                layers.push_back(layer.get());
    return layers;
}

bool CViewVariables::F_hasData(const Business_Processing::CQdfDataFile* dataFile) const
{
    // A file counts as having data once one of its layers is marked. A file without layers has
    // none and is shown dimmed.
    const auto layers = F_layersOf(dataFile);
    return std::any_of(layers.begin(), layers.end(), [](const auto* layer) { return layer->F_isMarked(); });
}

Business_Processing::CQdfDataFile*
CViewVariables::F_dataFileOf(const Business_DataModel::CDataLayer* layer) const
{
    // Looks the file up by address in the project's own list, so a layer whose file the project
    // does not hold gives null, as does a null layer.
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    if (!project || !layer)
        return nullptr;
    for (const auto& dataFile : project->F_getDataFiles())
        if (dataFile.get() == layer->F_getDataFile())
            return dataFile.get();
    return nullptr;
}

void CViewVariables::P_setDimmed(QTreeWidgetItem* item, bool dimmed)
{
    // The state is stored beside the colour so that P_refreshDataFile can later tell whether the
    // file was dimmed without comparing brushes.
    item->setData(0, c_dimmedRole, dimmed);
    item->setForeground(0, dimmed ? palette().brush(QPalette::Disabled, QPalette::Text)
                                  : palette().brush(QPalette::Active, QPalette::Text));
}

void CViewVariables::P_setFileText(QTreeWidgetItem* item, const Business_Processing::CQdfDataFile& dataFile)
{
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    // The project's label goes first. Without one the file name is shown: a path of /data/run1.qdf
    // gives run1.qdf, with the full path in the tip.
    std::string text = project ? project->F_getDataFileLabel(&dataFile) : std::string();
    if (text.empty())
        text = std::filesystem::path(dataFile.F_getPath()).filename().string();
    item->setText(0, QString::fromStdString(text));
    item->setToolTip(0, QString::fromStdString(dataFile.F_getPath()));
}

void CViewVariables::P_rebuild()
{
    // This deletes all items, so the highlight is dropped with them; P_dragLeave would otherwise
    // write to a deleted item.
    clear();
    m_dropHighlight = nullptr;
    Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
    if (!project)
        return;
    for (const auto& dataFile : project->F_getDataFiles())
        F_insertDataFile(dataFile.get(), topLevelItemCount());
}

// The caller chooses the index among the file's children, which keeps the layer items in the order
// of F_layersOf.
void CViewVariables::P_insertLayer(QTreeWidgetItem* fileItem, int index,
                                   const Business_DataModel::CDataLayer& layer)
{
    QTreeWidgetItem* item = F_makeItem(static_cast<const Business::CBusinessObject*>(&layer), E_kindLayer,
                                       layer.F_getDisplayName(), layer.F_getDescription());
    fileItem->insertChild(index, item);
    P_addChildren(item, layer.F_getChildren(), layer);
}

QTreeWidgetItem* CViewVariables::F_insertDataFile(Business_Processing::CQdfDataFile* dataFile, int index)
{
    // Created with empty texts, which P_setFileText then fills in. The label and path rules thus
    // stay in one place, shared with the hints for a changed path or label.
    QTreeWidgetItem* item =
        F_makeItem(static_cast<const Business::CBusinessObject*>(dataFile), E_kindDataFile, "", "");
    P_setFileText(item, *dataFile);
    insertTopLevelItem(index, item);
    P_setDimmed(item, !F_hasData(dataFile));
    for (const Business_DataModel::CDataLayer* layer : F_layersOf(dataFile))
        if (layer->F_isMarked())
            P_insertLayer(item, item->childCount(), *layer);
    // Expansion is a state of the view, not of the item, so it can be set once the item is in the
    // tree and not before.
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem* CViewVariables::F_findDataFileItem(const Business_Processing::CQdfDataFile* dataFile) const
{
    // The file is converted to the base pointer that F_makeItem's callers store, so that equal
    // objects compare equal. A null file matches no item.
    for (int index = 0; index < topLevelItemCount(); ++index)
        if (F_getObject(topLevelItem(index)) == static_cast<const Business::CBusinessObject*>(dataFile))
            return topLevelItem(index);
    return nullptr;
}

// Brings one file's item up to date without rebuilding it, so that expansion, selection and scroll
// position of what is already shown survive. A file that has no item yet gets one at its place in
// the project's order.
void CViewVariables::P_refreshDataFile(Business_Processing::CQdfDataFile* dataFile)
{
    QTreeWidgetItem* item = F_findDataFileItem(dataFile);
    if (!item)
    {
        // After the nearest preceding file of the project that has an item.
        int index = 0;
        Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
        if (project)
            for (const auto& other : project->F_getDataFiles())
            {
                if (other.get() == dataFile)
                    break;
                // With three files in the project and items for the first and third, the second
                // one is placed so: the first sets the index to 0 + 1 = 1, then the loop meets the
                // file itself and stops. With no preceding item the index stays 0.
                if (QTreeWidgetItem* otherItem = F_findDataFileItem(other.get()))
                    index = indexOfTopLevelItem(otherItem) + 1;
            }
        F_insertDataFile(dataFile, index);
        return;
    }
    // Read before P_setDimmed overwrites it; the last step needs the old state.
    const bool wasDimmed = F_isDimmed(item);
    const bool hasData = F_hasData(dataFile);
    P_setDimmed(item, !hasData);
    int child = 0;
    // Layers and child items are walked side by side. Say the first and third of three layers have
    // items and the second has just been marked: the first matches and moves the position to 1,
    // the second is inserted at 1 and moves it to 2, and the third matches there. A layer that
    // already has an item keeps it without being asked whether it is marked.
    for (const Business_DataModel::CDataLayer* layer : F_layersOf(dataFile))
    {
        if (child < item->childCount() &&
            F_getObject(item->child(child)) == static_cast<const Business::CBusinessObject*>(layer))
        {
            ++child;
            continue;
        }
        if (layer->F_isMarked())
            P_insertLayer(item, child++, *layer);
    }
    // Opened when the first data arrives and not on later refreshes, so a file the user has
    // collapsed stays collapsed.
    if (wasDimmed && hasData)
        item->setExpanded(true);
}

void CViewVariables::P_dropLayerItems(const Business_Processing::CQdfDataFile* dataFile)
{
    // A reload replaces every layer object of the file, and a new layer may take a freed one's
    // address: no item can be matched to a layer by address, so all go and the marked ones come back.
    QTreeWidgetItem* item = F_findDataFileItem(dataFile);
    if (!item)
        return;
    // Going from the last child to the first keeps the remaining indexes valid while children are
    // taken out.
    for (int child = item->childCount() - 1; child >= 0; --child)
    {
        QTreeWidgetItem* removed = item->takeChild(child);
        // The highlight must not outlive its item, as P_dragLeave writes through this pointer.
        if (m_dropHighlight && (m_dropHighlight == removed || m_dropHighlight->parent() == removed))
            m_dropHighlight = nullptr;
        delete removed;
    }
}

void CViewVariables::OnUpdate(int hint, const void* object)
{
    // The hints below that use the object expect the address of a CQdfDataFile itself. It arrives
    // as a void pointer, so a pointer to one of its bases would not be converted correctly here.
    auto* dataFile = static_cast<Business_Processing::CQdfDataFile*>(const_cast<void*>(object));
    switch (hint)
    {
    case E_hintDataFileAdded:
        // A file that already has an item is left alone, so a repeated hint does not show it
        // twice.
        if (dataFile && !F_findDataFileItem(dataFile))
            F_insertDataFile(dataFile, topLevelItemCount());
        break;
    case E_hintDataFileAboutToBeRemoved:
        // The item goes while the file still exists, so no stored address is left pointing at a
        // deleted file. A null object finds no item.
        if (QTreeWidgetItem* item = F_findDataFileItem(dataFile))
        {
            m_dropHighlight = nullptr;
            delete takeTopLevelItem(indexOfTopLevelItem(item));
        }
        break;
    case E_hintChannelHoldsData:
        if (dataFile)
            P_refreshDataFile(dataFile);
        break;
    case E_hintDataFileReloaded:
        if (dataFile)
        {
            // The order matters: with the old items gone, the refresh finds no child to match by
            // address and inserts the marked layers anew.
            P_dropLayerItems(dataFile);
            P_refreshDataFile(dataFile);
        }
        break;
    case E_hintDataFilePath:
    case E_hintDataFileLabel:
        if (QTreeWidgetItem* item = F_findDataFileItem(dataFile))
            P_setFileText(item, *dataFile);
        break;
    default:
        // Of the hints not handled above, zero and negative values rebuild the whole tree;
        // positive ones leave it as it is.
        if (hint <= 0)
            P_rebuild();
        break;
    }
}

// Drag and drop, this view as the source.

bool CViewVariables::F_beginDrag(QTreeWidgetItem* item)
{
    // The drag below runs its own event loop, in which further mouse events can arrive. The
    // m_dragged member keeps a second drag from starting inside the first.
    if (m_dragged || !item)
        return false;
    // Layers, groups, measures and enumerations can be dragged; a data file cannot.
    const int kind = F_getKind(item);
    if (kind != E_kindLayer && kind != E_kindGroup && kind != E_kindMeasure && kind != E_kindEnum)
        return false;
    setCurrentItem(item);
    const auto* object = static_cast<const Business::CBusinessObject*>(F_getObject(item));
    // Only this view makes these objects' drags: an object still in its tree still exists.
    QPointer<CViewVariables> source(this);
    auto* data =
        new Tools_Application::CObjectMimeData(object, item->text(0),
                                               [source](const Business::CBusinessObject* dragged) {
                                                   return !source.isNull() && source->F_holdsObject(dragged);
                                               });
    QDrag drag(this);
    drag.setMimeData(data);
    Tools::P_initFrameworkResources();
    const QPixmap allowed(QStringLiteral(":/cursors/6020.png"));
    const QPixmap refused(QStringLiteral(":/cursors/6021.png"));
    // A picture that could not be loaded is null; Qt's own cursor is then kept for that action.
    if (!allowed.isNull())
        drag.setDragCursor(allowed, Qt::CopyAction);
    if (!refused.isNull())
        drag.setDragCursor(refused, Qt::IgnoreAction);
    m_dragged = object;
    m_currentTarget = nullptr;
    // Blocks until the drag has ended. The targets get their enter, move and drop events from
    // within this call, by way of F_handleDragEvent.
    drag.exec(Qt::CopyAction, Qt::CopyAction);
    // Escape, or a release where nothing takes the object: the last target lets its mark go.
    P_leaveCurrentTarget();
    m_dragged = nullptr;
    return true;
}

void CViewVariables::P_leaveCurrentTarget()
{
    // The member is cleared before the call, so a nested call finds nothing to leave. A target
    // that has been unregistered in the meantime is not called.
    IViewVariablesDropTarget* target = m_currentTarget;
    m_currentTarget = nullptr;
    if (target && std::find(m_dropTargets.begin(), m_dropTargets.end(), target) != m_dropTargets.end())
        target->P_dragLeave();
}

// The common path of all drag events, for this tree and for the watched targets. The point is in
// the coordinates of the target's window. The result tells whether the event was dealt with, which
// includes a refused drop; on false the caller falls back to its default.
bool CViewVariables::F_handleDragEvent(IViewVariablesDropTarget* target, QWidget* window, const QPoint& point,
                                       QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragLeave)
    {
        // A leave that arrives after another target has become current must not remove that
        // target's mark.
        if (m_currentTarget == target)
            P_leaveCurrentTarget();
        return true;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Enter and move events derive from QDropEvent in Qt, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (const Business::CBusinessObject* object = Tools_Application::CObjectMimeData::F_objectOf(data))
    {
        // The pointer may come into a new target before the old one has had its leave event; the
        // old mark goes first.
        if (m_currentTarget && m_currentTarget != target)
            P_leaveCurrentTarget();
        // Asked anew at each event, since the answer can change with the point inside one window.
        const bool accepted = target->F_canDrop(point, object);
        P_showDropRefusal(window, accepted ? std::string() : target->F_getDropRefusal(point, object));
        if (type == QEvent::Drop)
        {
            // The mark goes at the release, whether or not the drop is accepted, because the drop
            // itself runs later.
            if (m_currentTarget == target)
                P_leaveCurrentTarget();
            if (!accepted)
            {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The drop runs once the drag has let the pointer go: it may open a dialog.
            QTimer::singleShot(0, this,
                               [this, target, point, object]
                               {
                                   // Between the release and this call the target may have been
                                   // unregistered or the object may have left the tree, for
                                   // instance after a reload. Both are checked by address before
                                   // either is used, and F_canDrop is then asked again because the
                                   // contents under the point may have changed.
                                   if (std::find(m_dropTargets.begin(), m_dropTargets.end(), target) ==
                                           m_dropTargets.end() ||
                                       !F_holdsObject(object))
                                       return;
                                   if (target->F_canDrop(point, object))
                                       target->F_drop(point, object);
                               });
            return true;
        }
        if (accepted)
        {
            // The target marks the place and is remembered as current, so that a leave, a refusal
            // or the end of the drag can have the mark removed.
            target->P_dragOver(point, object);
            m_currentTarget = target;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        }
        else
        {
            if (m_currentTarget == target)
                P_leaveCurrentTarget();
            drop->ignore();
        }
        return true;
    }
    // Data without a business object is taken as files from outside. With no files in it the event
    // is not handled here.
    const std::vector<std::string> files = Tools_Application::F_droppedFiles(data);
    if (files.empty())
        return false;
    // Files are accepted at any point and without asking the target, already on enter and move;
    // otherwise Qt would not deliver the drop.
    drop->acceptProposedAction();
    if (type != QEvent::Drop)
        return true;
    // The files take the main window's way, once the drop has ended.
    QPointer<Application_Base::CBaseProjectMainFrame> frame =
        qobject_cast<Application_Base::CBaseProjectMainFrame*>(window != nullptr ? window->window()
                                                                                 : nullptr);
    QTimer::singleShot(0, this,
                       [this, frame, files]
                       {
                           if (!frame.isNull())
                               frame->P_dropFiles(files);
                           else if (m_document)
                               for (const std::string& path : files)
                                   m_document->P_addDataFile(path, "");
                       });
    return true;
}

void CViewVariables::P_showDropRefusal(QWidget* window, const std::string& reason)
{
    // The main window's status bar, reached from a docked or a floating pane alike.
    QMainWindow* frame = nullptr;
    for (QWidget* widget = window; widget != nullptr && frame == nullptr; widget = widget->parentWidget())
        frame = qobject_cast<QMainWindow*>(widget);
    // Looked up as a child rather than through QMainWindow::statusBar, which would create a bar in
    // a window that has none.
    QStatusBar* bar =
        frame != nullptr ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (bar == nullptr)
        return;
    if (reason.empty())
    {
        // Only the view's own words go: a prompt of a command stays.
        if (!m_dropRefusal.isEmpty() && bar->currentMessage() == m_dropRefusal)
            bar->clearMessage();
        m_dropRefusal.clear();
        return;
    }
    m_dropRefusal = QString::fromStdString(reason);
    // Move events come in quick succession with the same reason; the message is set again when the
    // bar no longer shows it, for example after its time has run out.
    if (bar->currentMessage() != m_dropRefusal)
        bar->showMessage(m_dropRefusal, c_dropRefusalMs);
}

// Handles the four drag events of the widgets P_addDropTarget watches and leaves the rest to the
// base class. For a scrolled window the event may come from its viewport, so the target is found
// from the widget and its window is asked for separately.
bool CViewVariables::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave &&
        type != QEvent::Drop)
        return QTreeWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    IViewVariablesDropTarget* target = widget != nullptr ? F_findTargetOf(widget) : nullptr;
    QWidget* window = target != nullptr ? target->F_getWnd() : nullptr;
    if (target == nullptr || window == nullptr || target == this)
        return QTreeWidget::eventFilter(watched, event);
    // A leave event is not a QDropEvent and carries no position. The point then stays at its
    // default, and F_handleDragEvent does not use it for a leave.
    QPoint point;
    if (type != QEvent::DragLeave)
        point = window->mapFrom(widget, static_cast<QDropEvent*>(event)->position().toPoint());
    return F_handleDragEvent(target, window, point, event) || QTreeWidget::eventFilter(watched, event);
}

void CViewVariables::mousePressEvent(QMouseEvent* event)
{
    // A left press on an item only prepares a drag: the item and the point are kept, and
    // mouseMoveEvent decides whether the pointer has gone far enough. A press with another button
    // clears the kept item.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (event->button() == Qt::RightButton)
    {
        // A right button press only selects.
        if (item)
            setCurrentItem(item);
        return;
    }
    m_pressedItem = event->button() == Qt::LeftButton ? item : nullptr;
    m_pressPoint = event->position().toPoint();
    QTreeWidget::mousePressEvent(event);
}

void CViewVariables::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes. With a start distance of 10, a move of 6 right and 5
    // down gives 11 and starts the drag, while 5 and 4 give 9 and do not.
    if (m_pressedItem && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
    {
        QTreeWidgetItem* item = m_pressedItem;
        // Cleared first, so one press starts one drag at most. When F_beginDrag refuses, as for a
        // data file, the move goes on to the base class.
        m_pressedItem = nullptr;
        if (F_beginDrag(item))
            return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CViewVariables::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressedItem = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
}

void CViewVariables::keyPressEvent(QKeyEvent* event)
{
    // Escape is the view's, with or without a drag (a running drag takes it first).
    if (event->key() == Qt::Key_Escape)
    {
        // Outside a drag there is normally no current target, and the call then does nothing.
        P_leaveCurrentTarget();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Drags over the tree itself: a channel on a channel, files from the desktop.

void CViewVariables::dragEnterEvent(QDragEnterEvent* event)
{
    // The base class handlers are not called, so the tree widget's own moving of items takes no
    // part. What F_handleDragEvent does not handle is refused.
    if (!F_handleDragEvent(this, this, event->position().toPoint(), event))
        event->ignore();
}

void CViewVariables::dragMoveEvent(QDragMoveEvent* event)
{
    if (!F_handleDragEvent(this, this, event->position().toPoint(), event))
        event->ignore();
}

void CViewVariables::dragLeaveEvent(QDragLeaveEvent* event)
{
    F_handleDragEvent(this, this, QPoint(), event);
}

void CViewVariables::dropEvent(QDropEvent* event)
{
    if (!F_handleDragEvent(this, this, event->position().toPoint(), event))
        event->ignore();
}

// This view as a drop target.

bool CViewVariables::F_isPositionChannel(const Business_DataModel::CDataLayer& layer)
{
    // Looks for three neighbouring fields whose natures are 1, 2 and then 13 or 14. Natures 11, 1,
    // 2, 13 match from the second field on; 1, 2, 5, 13 do not, because the three must follow each
    // other directly.
    const auto& fields = layer.F_getMeasures();
    // Written as index + 2 < size because the size is unsigned: with fewer than two fields, size -
    // 2 would wrap to a huge number and the loop would read past the end.
    for (std::size_t index = 0; index + 2 < fields.size(); ++index)
    {
        const uint8_t third = fields[index + 2]->F_getNature();
        if (fields[index]->F_getNature() == 1 && fields[index + 1]->F_getNature() == 2 &&
            (third == 13 || third == 14))
            return true;
    }
    return false;
}

QTreeWidgetItem* CViewVariables::F_layerItemAt(const QPoint& point) const
{
    // The item under the point has to be the layer's own row; a field or group inside the layer
    // gives null, and so does empty space.
    QTreeWidgetItem* item = itemAt(point);
    return F_getKind(item) == E_kindLayer ? item : nullptr;
}

bool CViewVariables::F_canDrop(const QPoint& point, const Business::CBusinessObject* object)
{
    const auto* dragged = dynamic_cast<const Business_DataModel::CDataLayer*>(object);
    QTreeWidgetItem* item = F_layerItemAt(point);
    if (!dragged || !item)
        return false;
    // The kind checked in F_layerItemAt is what allows this static cast, taken back through the
    // base pointer that was stored.
    const auto* target = static_cast<const Business_DataModel::CDataLayer*>(
        static_cast<const Business::CBusinessObject*>(F_getObject(item)));
    // A channel cannot be dropped on itself, and both sides have to hold a position.
    return target != dragged && F_isPositionChannel(*dragged) && F_isPositionChannel(*target);
}

void CViewVariables::P_dragOver(const QPoint& point, const Business::CBusinessObject*)
{
    QTreeWidgetItem* item = F_layerItemAt(point);
    // Move events within the same row change nothing, which avoids repainting it each time.
    if (item == m_dropHighlight)
        return;
    // The previous row loses its colours before the new one gets them, so one row at most is
    // highlighted.
    P_dragLeave();
    if (item)
    {
        item->setBackground(0, palette().highlight());
        item->setForeground(0, palette().highlightedText());
        m_dropHighlight = item;
    }
}

void CViewVariables::P_dragLeave()
{
    if (!m_dropHighlight)
        return;
    // An empty brush removes the item's own colour and the row returns to the palette's.
    // Highlighted rows are layers and dimmed ones are data files, so no dimming is lost here.
    m_dropHighlight->setBackground(0, QBrush());
    m_dropHighlight->setForeground(0, QBrush());
    m_dropHighlight = nullptr;
}

bool CViewVariables::F_drop(const QPoint& point, const Business::CBusinessObject* object)
{
    // Tested again because the tree may have changed since the caller asked. Success also
    // guarantees that the lookup below finds a layer item.
    if (!F_canDrop(point, object))
        return false;
    const auto* dragged = dynamic_cast<const Business_DataModel::CDataLayer*>(object);
    const auto* target = static_cast<const Business_DataModel::CDataLayer*>(
        static_cast<const Business::CBusinessObject*>(F_getObject(F_layerItemAt(point))));
    S_commandTarget separation;
    // The dragged channel fills the first side and the channel under the pointer the right side,
    // so the direction of the drag decides their order.
    separation.dataFile = F_dataFileOf(dragged);
    separation.layer = dragged;
    separation.rightDataFile = F_dataFileOf(target);
    separation.rightLayer = target;
    separation.targetPath = F_proposeSeparationTarget();
    if (m_openDialog)
        m_openDialog(E_cmdTrajectorySeparation, separation);
    return true;
}

// Commands.

std::string CViewVariables::F_proposeSeparationTarget() const
{
    const std::string project = m_projectPath ? m_projectPath() : std::string();
    Business_Project::CProject* model = m_document ? m_document->F_getProject() : nullptr;
    if (project.empty() || !model)
        return {};
    const std::filesystem::path path(project);
    const std::string base = path.stem().string();
    // For a project at /work/survey.prj the first candidate is /work/survey-diff-01.qdf. If the
    // project already has a data file of that path, -02 is tried, and so on; from 100 the number
    // simply takes three digits. The -diff part is also what F_isCommandEnabled looks for. The
    // result is empty without a project path or a project.
    for (int n = 1; n < 100000; ++n)
    {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "-diff-%02d.qdf", n);
        const std::string candidate = (path.parent_path() / (base + suffix)).string();
        if (!model->F_findDataFile(candidate))
            return candidate;
    }
    return {};
}

// Translates the current item into what a command works on. The target is reset first, so nothing
// of an earlier call remains. The result is true when a file or a layer was found; how far up the
// tree the search goes depends on the command.
bool CViewVariables::F_getCommandTarget(int command, S_commandTarget& target) const
{
    target = S_commandTarget();
    QTreeWidgetItem* selected = currentItem();
    if (!selected)
        return false;
    auto objectOf = [](const QTreeWidgetItem* item)
    { return static_cast<const Business::CBusinessObject*>(F_getObject(item)); };
    auto asFile = [&](const QTreeWidgetItem* item)
    {
        // The file the item names, as the project holds it.
        const auto* object = dynamic_cast<const Business_Processing::CQdfDataFile*>(objectOf(item));
        // The item gives a const address; finding it in the project's list gives the project's own
        // pointer, which commands may change the file through.
        Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
        if (project)
            for (const auto& dataFile : project->F_getDataFiles())
                if (dataFile.get() == object)
                    return dataFile.get();
        return static_cast<Business_Processing::CQdfDataFile*>(nullptr);
    };
    switch (command)
    {
    case E_cmdExportText:
    case E_cmdExportTemplate:
    case E_cmdQaQcReport:
    case E_cmdInsConfiguration:
        // Up to a file or a channel.
        for (QTreeWidgetItem* item = selected; item; item = item->parent())
        {
            if (F_getKind(item) == E_kindDataFile)
            {
                target.dataFile = asFile(item);
                break;
            }
            if (F_getKind(item) == E_kindLayer)
            {
                target.layer = dynamic_cast<const Business_DataModel::CDataLayer*>(objectOf(item));
                target.dataFile = F_dataFileOf(target.layer);
                break;
            }
        }
        break;
    case E_cmdExportKml:
    case E_cmdExportGis:
    case E_cmdExportSbet:
        // Up to a channel or a measure field.
        for (QTreeWidgetItem* item = selected; item; item = item->parent())
        {
            if (F_getKind(item) == E_kindLayer)
            {
                target.layer = dynamic_cast<const Business_DataModel::CDataLayer*>(objectOf(item));
                break;
            }
            if (F_getKind(item) == E_kindMeasure)
            {
                target.field = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(objectOf(item));
                target.layer = target.field ? target.field->F_getLayer() : nullptr;
                break;
            }
        }
        target.dataFile = F_dataFileOf(target.layer);
        // The SBET export takes the channel only.
        if (command == E_cmdExportSbet)
            target.field = nullptr;
        if (!target.layer)
            return false;
        break;
    case E_cmdTrajectorySeparation:
    case E_cmdQdfDifferences:
    case E_cmdTimeSynchronization:
        // No climbing here: with a field or group selected both members stay null and the command
        // has no target.
        if (F_getKind(selected) == E_kindDataFile)
            target.dataFile = asFile(selected);
        else if (F_getKind(selected) == E_kindLayer)
        {
            target.layer = dynamic_cast<const Business_DataModel::CDataLayer*>(objectOf(selected));
            target.dataFile = F_dataFileOf(target.layer);
        }
        if (command == E_cmdTrajectorySeparation)
            target.targetPath = F_proposeSeparationTarget();
        break;
    case E_cmdRemove:
    case E_cmdRefreshContents:
    case E_cmdProperties:
        // These act on a data file as a whole, so a selected channel or field gives no target.
        if (F_getKind(selected) == E_kindDataFile)
            target.dataFile = asFile(selected);
        break;
    default:
        // Commands not listed have no target from the selection. Adding a data file is one of
        // them, which is why the context menu treats it separately.
        return false;
    }
    return target.dataFile != nullptr || target.layer != nullptr;
}

bool CViewVariables::F_isCommandEnabled(int command) const
{
    S_commandTarget target;
    if (!F_getCommandTarget(command, target))
        return false;
    // Empty when the layer's file is not in the project; the cases below that need the file test
    // it themselves.
    const std::string path = target.dataFile ? target.dataFile->F_getPath() : std::string();
    switch (command)
    {
    case E_cmdRemove:
    {
        Business_Project::CProject* project = m_document ? m_document->F_getProject() : nullptr;
        return project && target.dataFile && project->F_canRemoveDataFile(target.dataFile);
    }
    case E_cmdQaQcReport:
        // Files named as F_proposeSeparationTarget names them, such as survey-diff-01.qdf, hold
        // differences and get no report.
        return target.dataFile && path.find("-diff") == std::string::npos;
    case E_cmdInsConfiguration:
        return target.dataFile && path.find("-diff") == std::string::npos &&
               path.find("-replay") == std::string::npos;
    case E_cmdTimeSynchronization:
        // An empty channel name stands for the whole file, as when the file item itself is
        // selected.
        return m_document && target.dataFile &&
               m_document->F_isTimeOffsetChangeable(target.dataFile,
                                                    target.layer ? target.layer->F_getName() : std::string());
    default:
        return true;
    }
}

void CViewVariables::P_onCommand(int command)
{
    // This test carries the dereferences below. When removal, refresh or properties pass it, the
    // file was found through the document's project, so neither the document nor the file is null.
    if (!F_isCommandEnabled(command))
        return;
    S_commandTarget target;
    // The result needs no check: the same call has just succeeded for the same selection.
    F_getCommandTarget(command, target);
    switch (command)
    {
    case E_cmdRemove:
        m_document->F_removeDataFile(target.dataFile);
        break;
    case E_cmdRefreshContents:
        m_document->P_refreshDataFile(*target.dataFile);
        break;
    case E_cmdInsConfiguration:
    {
        // The report beside the decoded file; whether it exists is the opener's business.
        const std::string report =
            std::filesystem::path(target.dataFile->F_getPath()).replace_extension(".conf.html").string();
        if (m_openFile)
            m_openFile(report);
        break;
    }
    case E_cmdTimeSynchronization:
        // The host's dialog callback goes first. Without one, the main frame is looked up and
        // shows the dialog itself; without a frame nothing happens.
        if (m_openDialog)
            m_openDialog(command, target);
        else if (Application_Base::CBaseProjectMainFrame* frame =
                     Application_Base::CBaseProjectMainFrame::F_find())
            frame->P_showFileTimeSynchronization(target.dataFile,
                                                 target.layer ? target.layer->F_getName() : std::string());
        break;
    case E_cmdProperties:
        if (m_openDialog)
            m_openDialog(command, target);
        else
        {
            // The view's own property sheet, used when the host has set no dialog callback. It is
            // modal, so the file is in use until exec returns.
            Application_Base::CBaseQdfDataFilePSheet sheet(*m_document, *target.dataFile, this);
            sheet.exec();
        }
        break;
    case E_cmdExportKml:
    case E_cmdExportGis:
    case E_cmdExportSbet:
        // Nothing for a channel without its data file.
        if (target.dataFile && m_openDialog)
            m_openDialog(command, target);
        break;
    default:
        if (m_openDialog)
            m_openDialog(command, target);
        break;
    }
}

// Lists the menu's commands in display order, with 0 for a separator. Removing, refreshing and
// properties appear for a data file; for other items, or with nothing selected, they are left out.
std::vector<int> CViewVariables::F_getMenuCommands() const
{
    const std::vector<int> exports = {E_cmdExportText, E_cmdExportKml, E_cmdExportGis, E_cmdExportSbet,
                                      E_cmdExportTemplate};
    const std::vector<int> tools = {E_cmdQaQcReport, E_cmdInsConfiguration, E_cmdTrajectorySeparation,
                                    E_cmdQdfDifferences};
    std::vector<int> commands;
    const bool dataFile = F_getKind(currentItem()) == E_kindDataFile;
    if (dataFile)
        commands = {E_cmdAddDataFile, E_cmdRemove, E_cmdRefreshContents, 0};
    else
        commands = {E_cmdAddDataFile, 0};
    commands.insert(commands.end(), exports.begin(), exports.end());
    commands.push_back(0);
    commands.insert(commands.end(), tools.begin(), tools.end());
    commands.push_back(0);
    commands.push_back(E_cmdTimeSynchronization);
    if (dataFile)
        commands.push_back(E_cmdProperties);
    return commands;
}

void CViewVariables::contextMenuEvent(QContextMenuEvent* event)
{
    // A lookup by command; the order of the menu comes from F_getMenuCommands, not from this
    // table.
    static const std::pair<int, const char*> texts[] = {
        {E_cmdAddDataFile, "Add data file"},
        {E_cmdRemove, "Remove"},
        {E_cmdRefreshContents, "Refresh contents"},
        {E_cmdExportText, "Export as text"},
        {E_cmdExportKml, "Export to Google Earth"},
        {E_cmdExportGis, "Export to GIS"},
        {E_cmdExportSbet, "Export to SBET"},
        {E_cmdExportTemplate, "Export using a user defined template"},
        {E_cmdQaQcReport, "Build a QA/QC report"},
        {E_cmdInsConfiguration, "Export the INS configuration"},
        {E_cmdTrajectorySeparation, "Compute trajectory separation"},
        {E_cmdQdfDifferences, "Compute Qdf file differences"},
        {E_cmdTimeSynchronization, "Time synchronization"},
        {E_cmdProperties, "Properties"},
    };
    QMenu menu(this);
    // Qt menus do not show action tips by default. Without this the reason set below for an
    // unavailable command would not be seen.
    menu.setToolTipsVisible(true);
    for (int command : F_getMenuCommands())
    {
        if (command == 0)
        {
            menu.addSeparator();
            continue;
        }
        const char* text = "";
        for (const auto& [id, label] : texts)
            if (id == command)
                text = label;
        QAction* action = menu.addAction(text);
        // 35060 is the frame's command ("Add data file" asks for the files): the host takes it.
        const bool add = command == E_cmdAddDataFile;
        // A non-empty text is the reason why the host cannot run the command. It disables the
        // entry whatever the selection allows.
        const std::string missing = m_unavailable ? m_unavailable(command) : std::string();
        action->setEnabled((add ? static_cast<bool>(m_openDialog) : F_isCommandEnabled(command)) &&
                           missing.empty());
        if (!missing.empty())
            action->setToolTip(QString::fromStdString(missing));
        connect(action, &QAction::triggered, this,
                [this, command, add]
                {
                    // Called without a test because the entry is disabled when no dialog callback
                    // is set. Other commands go through P_onCommand, which checks the selection
                    // again.
                    if (add)
                        m_openDialog(command, S_commandTarget());
                    else
                        P_onCommand(command);
                });
    }
    // From the keyboard: 5 pixels into the client area.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(5, 5))
                                                                     : event->globalPos();
    // Runs until the menu closes. The menu lives on the stack, so its actions and their
    // connections end with this call.
    menu.exec(at);
}

} // namespace Application_Base_View_Variables
