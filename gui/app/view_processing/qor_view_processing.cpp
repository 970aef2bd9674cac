/*
 * Shows a project's processing parameters as a tree of grid rows and keeps that tree in step with
 * the document. P_rebuildTree creates the rows; afterwards the document's hints arrive in
 * OnUpdate, which refreshes, adds or removes the rows concerned, finding many of them through a
 * registry from business object to row. Changes travel the other way as user actions that
 * F_execute passes to the document. Rows point into the project, so a stale tree is rebuilt before
 * a hint or an action is handled. Menu commands are resolved from the selected row upwards through
 * its parents.
 */
#include "gui/app/view_processing/qor_view_processing.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_layer.h"
#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/output_rate.h"
#include "business/processing/synchronized_output.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_itm_base.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_itm_processing.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/user_action.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <filesystem>

namespace Application_CormalIns_View_Processing
{
using Business_Project::CCormalInsProject;
using Tools_Controls_HierarchicalGrid::CHierarchicalGridControl;

namespace
{
Application_CormalIns_Configuration::CCormalInsConfigFile* F_settings()
{
    // The cast gives null without an application or with one of another type; callers then fall
    // back to built-in values or skip the settings.
    const auto* application = dynamic_cast<const Application_CormalIns::CCormalInsApplication*>(
        Application_Base::CBaseApplication::F_getInstance());
    return application != nullptr ? application->F_getCormalInsSettings() : nullptr;
}

template <class T> void P_eraseValue(std::vector<T>& list, const T& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
} // namespace

CQorViewProcessing::CQorViewProcessing(Application_CormalIns::CQorDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_grid(new CHierarchicalGridControl(this))
{
    m_grid->setObjectName(QStringLiteral("processingGrid"));
    // The grid covers the whole view: nothing of the view itself is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, QColor(245, 250, 255));
    palette.setColor(QPalette::Highlight, QColor(210, 230, 250));
    palette.setColor(QPalette::HighlightedText, QColor(0, 0, 120));
    palette.setColor(QPalette::Text, QColor(0, 0, 120));
    m_grid->setPalette(palette);
    uint32_t width = 170;
    if (auto* settings = F_settings())
        width = settings->viewProcessing->firstColumnWidth->F_getUInt();
    // This is the width the user wants, kept apart from the width the column has at the moment,
    // which P_fitValues may make smaller or larger.
    m_wantedLabelWidth = static_cast<int>(width);
    m_grid->P_setFirstColumnWidth(m_wantedLabelWidth);
    // The user's own split is the one kept.
    connect(m_grid->header(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size)
            {
                // P_fitValues resizes the same section. Without the m_fitting test its computed
                // width would replace the user's own and be saved by the destructor.
                if (section == 0 && !m_fitting)
                    m_wantedLabelWidth = size;
            });
    // The parameters' names are long: they take more lines rather than lose their ends.
    m_grid->P_setWrapLabels(true);
    // The viewport can change size while the view does not, for instance when a scroll bar
    // appears, so resizeEvent alone would miss some cases.
    m_grid->viewport()->installEventFilter(this);
    if (m_document != nullptr)
    {
        connect(m_document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { OnUpdate(hint, object); });
        connect(m_document, &Application_Base::CBaseDocument::pendingEditsCommitRequested, this,
                [this] { P_endPendingEdit(); });
        // A new, opened or closed project: the rows must not point into the former one.
        const auto P_follow = [this]
        {
            // The signals may also come while the same project is still shown; the test then
            // leaves the rows, their expansion and the selection alone.
            if (F_isStale())
                P_rebuildTree();
        };
        connect(m_document, &Application_CormalIns::CQorDocument::titleChanged, this, P_follow);
        connect(m_document, &Tools_Application::CDocumentEx::documentClosed, this, P_follow);
    }
}

CQorViewProcessing::~CQorViewProcessing()
{
    // The rows leave the registry while the view still exists.
    P_clear();
    if (auto* settings = F_settings())
        settings->viewProcessing->firstColumnWidth->F_setUInt(static_cast<uint32_t>(m_wantedLabelWidth));
    // A library owned by this view goes away with it, so only the application's shared one needs
    // its time reference released.
    if (m_ownLibrary == nullptr)
    {
        // The application's time adaptor no longer shows this project's times.
        Business_Project::CAdaptorLibrary* library = F_getAdaptorLibrary();
        const CCormalInsProject* project = F_getProject();
        // The reference is cleared only while it is still this project's. If it has since been set
        // to another project's, it must stay.
        if (library != nullptr && project != nullptr &&
            library->F_getProcessingTimeAdaptor().F_getTimeReference() == &project->F_getTimeReference())
            library->F_getProcessingTimeAdaptor().P_setTimeReference(nullptr);
    }
}

CCormalInsProject* CQorViewProcessing::F_getProject() const
{
    return m_document != nullptr ? m_document->F_getCormalInsProject() : nullptr;
}

// Prefers the application's library and creates a private one on first need, so the result is
// never null. The application is asked again on each call, so its library takes over as soon as
// there is one.
Business_Project::CAdaptorLibrary* CQorViewProcessing::F_getAdaptorLibrary() const
{
    if (const auto* application = Application_Base::CBaseApplication::F_getInstance())
    {
        if (Business_Project::CAdaptorLibrary* library = application->F_getAdaptorLibrary())
            return library;
    }
    if (m_ownLibrary == nullptr)
        m_ownLibrary = std::make_unique<Business_Project::CAdaptorLibrary>();
    return m_ownLibrary.get();
}

bool CQorViewProcessing::F_isExpertMode()
{
    const Application_Base::CBaseApplication* application =
        Application_Base::CBaseApplication::F_getInstance();
    return application != nullptr && application->F_getSettings() != nullptr &&
           application->F_getSettings()->general->expertMode->F_getBool();
}

void CQorViewProcessing::P_registerItem(const void* object, CHGItem* item)
{
    // One object may have several rows, and each keeps its own entry; an existing entry is not
    // replaced.
    m_registry.emplace(object, item);
}

// Both object and row must match, since erasing by object alone would also drop the other rows
// that show it. The loop ends right after the erase because the iterator is no longer valid.
void CQorViewProcessing::P_unregisterItem(const void* object, const CHGItem* item)
{
    const auto [first, last] = m_registry.equal_range(object);
    for (auto entry = first; entry != last; ++entry)
    {
        if (entry->second == item)
        {
            m_registry.erase(entry);
            return;
        }
    }
}

// The object serves only as an address and is not read, so the lookup also works for an object
// that has just been removed. When several rows show it, any one of them may be returned.
CHGItem* CQorViewProcessing::F_findItem(const void* object) const
{
    const auto found = m_registry.find(object);
    return found == m_registry.end() ? nullptr : found->second;
}

// Passes an action to the document, or refuses it when there is no project or the tree is stale.
// The caller must not use the action afterwards: on refusal it is deleted here, the tree is
// rebuilt on the next turn of the event loop, and false is returned.
bool CQorViewProcessing::F_execute(Tools_Application::CUserAction* action)
{
    if (m_document == nullptr || F_getProject() == nullptr || F_isStale())
    {
        delete action;
        // Deferred: the row that built the action may be the one whose edit is ending now.
        QMetaObject::invokeMethod(
            this, [this] { P_rebuildTree(); }, Qt::QueuedConnection);
        return false;
    }
    return m_document->F_doUserAction(action);
}

void CQorViewProcessing::P_showRefusal(CHGItem* row, const std::string& message)
{
    m_lastRefusal = message;
    QPoint where = mapToGlobal(QPoint(0, 0));
    // A row outside this grid has no rectangle here, so the tooltip then appears at the view's
    // top-left corner.
    if (row != nullptr && row->treeWidget() == m_grid)
        where = m_grid->viewport()->mapToGlobal(m_grid->visualItemRect(row).bottomLeft());
    QToolTip::showText(where, QString::fromStdString(message), m_grid);
    // An edit ended by leaving the cell has put the former value back by the next turn, and the
    // tooltip left with the focus: the reason is then said in a message.
    QTimer::singleShot(0, this,
                       [this, message]
                       {
                           // While the editor is still open the tooltip is enough. The lambda
                           // holds its own copy of the message, because the caller's string may be
                           // gone by the time it runs.
                           if (!m_grid->F_isEditing() && m_document != nullptr)
                               m_document->P_showMessage(message);
                       });
}

// Returns the chosen path, or the current one unchanged when the user cancels, so a caller detects
// a new choice by comparing the two.
std::string CQorViewProcessing::F_chooseOpenFile(const std::string& current, const std::string& filter,
                                                 const std::string& defaultExtension)
{
    // The dialog opens in the current file's folder, which it lists with the filter's kinds.
    const std::string folder =
        current.empty() ? std::string() : std::filesystem::path(current).parent_path().string();
    QFileDialog dialog(m_grid, QString(), QString::fromStdString(folder), QString::fromStdString(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    if (!current.empty())
        dialog.selectFile(QString::fromStdString(current));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return current;
    return dialog.selectedFiles().front().toStdString();
}

void CQorViewProcessing::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(0, 0, event->size().width(), event->size().height());
    P_fitValues();
}

bool CQorViewProcessing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        P_fitValues();
    // The event is only observed; the base class's result lets it continue to the viewport.
    return QWidget::eventFilter(watched, event);
}

void CQorViewProcessing::P_fitValues()
{
    // A value wider than its column (the IMU period's dates) takes room from the names, which wrap,
    // down to two fifths of the grid; a value too long for any split (a long path) is cut at the
    // grid's edge and shown whole in its tooltip.
    // The grid's own width: its viewport follows only once the pane is laid out.
    const int room = m_grid->width() - 2 * m_grid->frameWidth() -
                     (m_grid->verticalScrollBar()->isVisible() ? m_grid->verticalScrollBar()->width() : 0);
    // In a very narrow grid, as before the first layout, no split is useful and the present width
    // stays.
    if (room < 200)
        return;
    const QFontMetrics metrics(m_grid->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(m_grid); *it != nullptr; ++it)
    {
        const int width = metrics.horizontalAdvance((*it)->text(1)) + 12;
        // Values wider than three fifths of the room are left out, otherwise one long path would
        // squeeze the names for every row. The 12 added above is a margin around the text.
        if (width <= room * 3 / 5)
            widest = std::max(widest, width);
    }
    // Names get what the widest value leaves, between two fifths of the room and the user's width.
    // With a room of 500 and a wanted width of 250, a widest value of 280 gives 220, one of 100
    // gives 250 and one of 300 gives 200. The inner max keeps the upper bound from falling below
    // the lower one, which std::clamp requires.
    const int label = std::clamp(room - widest, room * 2 / 5, std::max(room * 2 / 5, m_wantedLabelWidth));
    // Setting an equal width again is avoided, since each resize can lead back into this method.
    if (label == m_grid->F_getFirstColumnWidth())
        return;
    m_fitting = true;
    m_grid->P_setFirstColumnWidth(label);
    m_fitting = false;
}

void CQorViewProcessing::OnInitialUpdate()
{
    P_rebuildTree();
}

void CQorViewProcessing::P_clear()
{
    // The rows go first, because they take themselves out of the registry as they are deleted. The
    // pointers reset below would otherwise refer to deleted rows.
    m_grid->P_deleteAllItems();
    m_registry.clear();
    m_filterItem = m_gnssItem = m_insItem = nullptr;
    for (auto& group : m_groups)
        group.clear();
    m_outputItems.clear();
}

void CQorViewProcessing::P_rebuildTree()
{
    P_clear();
    CCormalInsProject* project = F_getProject();
    // Recorded before the early return, so that a view without a project also notes what it shows.
    m_shownProject = project;
    m_treeBuilt = true;
    if (project == nullptr)
        return;
    // The time rows show this project's times (its UTC origin).
    F_getAdaptorLibrary()->F_getProcessingTimeAdaptor().P_setTimeReference(&project->F_getTimeReference());
    // Builders may return null, in which case nothing is inserted and the null is stored. The
    // collapsed state is applied once the row is in the grid.
    const auto P_addTop = [this](CHGItem* item)
    {
        if (item != nullptr)
        {
            m_grid->F_insertItem(item);
            Qor_Items::P_applyCollapsed(item);
        }
        return item;
    };
    // The order of these calls is the order on screen. The INS row comes last of the three because
    // sensors and outputs are placed after it when no other row precedes them.
    m_filterItem = P_addTop(F_buildFilterItem(*this));
    m_gnssItem = P_addTop(F_buildGnssItem(*this));
    m_insItem = P_addTop(F_buildInsItem(*this));
    for (const auto& sensor : project->F_getAidingSensors())
        P_addAidingSensorItem(sensor.get());
    for (const auto& output : project->F_getOutputs())
        P_addOutputItem(output.get(), false);
    // Violations are checked once more here, because the outputs were added after the last
    // sensor's own check.
    P_checkAndShowViolations();
    P_fitValues();
}

CQorViewProcessing::E_group CQorViewProcessing::F_getGroupOf(const Business_Inertial::CAidingSensor& sensor)
{
    if (sensor.F_isKindOf<Business_Inertial::CGps>())
        return E_groupGps;
    if (sensor.F_isKindOf<Business_Inertial::CDvl>())
        return E_groupDvl;
    if (sensor.F_isKindOf<Business_Inertial::CDepthSensor>())
        return E_groupDepthSensor;
    if (sensor.F_isKindOf<Business_Inertial::CRangeMeter>())
        return E_groupRangeMeter;
    if (sensor.F_isKindOf<Business_Inertial::CUsbl>())
        return E_groupUsbl;
    if (sensor.F_isKindOf<Business_Inertial::CEmLog>())
        return E_groupEmLog;
    // A sensor of none of the kinds tested above also lands in the DMI group.
    return E_groupDmi;
}

// Finds the row after which a new row of the group belongs: the last of the group itself, else of
// the nearest earlier group that has rows. For group 2, with groups 2 and 1 empty, that is the
// last row of group 0. With no sensor row at all it is the INS row, which may be null.
CHGItem* CQorViewProcessing::F_lastTopItemBefore(int group) const
{
    for (int earlier = group; earlier >= 0; --earlier)
    {
        if (!m_groups[static_cast<std::size_t>(earlier)].empty())
            return m_groups[static_cast<std::size_t>(earlier)].back();
    }
    return m_insItem;
}

void CQorViewProcessing::P_showNew(CHGItem* item)
{
    m_grid->P_ensureVisible(item);
    m_grid->P_selectItem(item);
}

void CQorViewProcessing::P_addAidingSensorItem(const Business_Inertial::CAidingSensor* sensor)
{
    // The two parts of a DVL share one row.
    if (sensor == nullptr || F_findItem(sensor) != nullptr)
        return;
    CHGItem* item = F_buildSensorItem(*this, *sensor);
    if (item == nullptr)
        return;
    const E_group group = F_getGroupOf(*sensor);
    // The position is looked up before the row joins its group, since otherwise the row would be
    // found as its own predecessor.
    m_grid->F_insertItem(item, F_lastTopItemBefore(group));
    Qor_Items::P_applyCollapsed(item);
    m_groups[group].push_back(item);
    P_showNew(item);
    // The filter row is refreshed whenever a sensor is added or removed; for a removal OnUpdate
    // does it.
    if (auto* filter = dynamic_cast<IQorItmUpdatable*>(m_filterItem))
        filter->P_update();
    // OnUpdate returns straight after adding a sensor, so the check and the repaint of its common
    // ending are done here.
    P_checkAndShowViolations();
    m_grid->viewport()->update();
}

void CQorViewProcessing::P_removeSensorItem(const Business_Inertial::CAidingSensor* sensor)
{
    CHGItem* item = F_findItem(sensor);
    if (item == nullptr)
        return;
    // A row that keeps another part (a DVL's other track) stays.
    auto* host = dynamic_cast<IQorItmChildHost*>(item);
    // The row is asked first whether it can drop just this part. Only when it answers false does
    // the whole row go.
    if (host != nullptr && host->F_removeChildFor(E_hintAidingSensorRemoved, sensor))
        return;
    // All groups are searched instead of asking for the sensor's group, so the removed sensor
    // itself need not be read.
    for (auto& group : m_groups)
        P_eraseValue(group, item);
    // The grid gives the row up first and the row is deleted here. By then no group may still hold
    // its pointer.
    m_grid->P_removeItem(item);
    delete item;
}

void CQorViewProcessing::P_addOutputItem(Business_Processing_Ins::COutputParameters* output, bool select)
{
    CHGItem* item = output != nullptr ? F_buildOutputItem(*this, *output) : nullptr;
    if (item == nullptr)
        return;
    // Outputs follow one another at the end of the tree. The first one goes after the last sensor
    // row, or after the INS row if there are no sensors.
    CHGItem* after = !m_outputItems.empty() ? m_outputItems.back() : F_lastTopItemBefore(E_groupDmi);
    m_grid->F_insertItem(item, after);
    Qor_Items::P_applyCollapsed(item);
    // An output row has its own way to collapse, while other kinds of row are simply closed.
    if (auto* outputItem = dynamic_cast<CQorItmOutputParameters*>(item))
        outputItem->P_collapse();
    else
        item->setExpanded(false);
    m_outputItems.push_back(item);
    // Only an output added while the tree is shown is selected and scrolled to; during a rebuild
    // the outputs stay unselected.
    if (select)
        P_showNew(item);
    else
        item->setSelected(false);
}

void CQorViewProcessing::P_removeOutputItem(const void* output)
{
    for (CHGItem* item : m_outputItems)
    {
        if (F_getOutputOf(item) == output)
        {
            // The local copy of the pointer is passed, not the element in the vector, because the
            // erase compares against it while it moves elements. The erase also invalidates the
            // loop, so the method returns at once.
            P_eraseValue(m_outputItems, item);
            m_grid->P_removeItem(item);
            delete item;
            return;
        }
    }
}

// Checks the whole project and gives every top-level row the full list, from which each row has to
// pick what concerns it. An empty list is passed on as well, so that a row can learn its former
// violations are gone.
void CQorViewProcessing::P_checkAndShowViolations()
{
    const CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return;
    Business::_S_checkOptions options;
    // Expert mode is read anew for each check, which is why a change of settings leads back here.
    options.m_advancedParameters = F_isExpertMode();
    Business::TRuleViolationList violations;
    project->F_check(options, violations);
    const auto P_show = [&violations](CHGItem* item)
    {
        if (auto* displayer = dynamic_cast<IQorItmRuleViolationDisplayer*>(item))
            displayer->F_displayRuleViolations(violations);
    };
    P_show(m_filterItem);
    P_show(m_gnssItem);
    P_show(m_insItem);
    for (const auto& group : m_groups)
        std::for_each(group.begin(), group.end(), P_show);
    std::for_each(m_outputItems.begin(), m_outputItems.end(), P_show);
}

void CQorViewProcessing::P_onSettingsChanged()
{
    P_checkAndShowViolations();
    // Only top-level rows are visited; a row that shows child values has to refresh them in its
    // own P_update.
    for (int index = 0; index < m_grid->topLevelItemCount(); ++index)
        P_refresh(dynamic_cast<CHGItem*>(m_grid->topLevelItem(index)));
    m_grid->viewport()->update();
}

void CQorViewProcessing::P_refresh(CHGItem* item)
{
    // The cast gives null for a null row and for one that cannot update, so callers need not test
    // first.
    if (auto* updatable = dynamic_cast<IQorItmUpdatable*>(item))
        updatable->P_update();
}

void CQorViewProcessing::P_refreshRegistered(const void* object)
{
    const auto [first, last] = m_registry.equal_range(object);
    // The rows are copied out before the first refresh, because a refresh may add or remove rows
    // and so change the registry under the iterators.
    std::vector<CHGItem*> items;
    for (auto entry = first; entry != last; ++entry)
        items.push_back(entry->second);
    std::for_each(items.begin(), items.end(), [this](CHGItem* item) { P_refresh(item); });
}

void CQorViewProcessing::P_refreshPeriods()
{
    std::vector<CHGItem*> periods;
    // Periods are found by the type of their row, since this caller has no object to look up. They
    // too are collected before the first refresh.
    for (const auto& [object, item] : m_registry)
    {
        if (dynamic_cast<CQorItmUserProcessingPeriod*>(item) != nullptr)
            periods.push_back(item);
    }
    std::for_each(periods.begin(), periods.end(), [this](CHGItem* item) { P_refresh(item); });
}

void CQorViewProcessing::P_refreshOutputs()
{
    std::for_each(m_outputItems.begin(), m_outputItems.end(), [this](CHGItem* item) { P_refresh(item); });
}

void CQorViewProcessing::P_refreshDataSourceRows(const void* dataFile, bool sensorsAndOutputs)
{
    std::vector<CHGItem*> items;
    for (const auto& group : m_groups)
        items.insert(items.end(), group.begin(), group.end());
    items.insert(items.end(), m_outputItems.begin(), m_outputItems.end());
    // Either every sensor and output row refreshes as a whole, which needs no file, or only the
    // channel rows are told which file changed.
    if (sensorsAndOutputs)
    {
        std::for_each(items.begin(), items.end(), [this](CHGItem* item) { P_refresh(item); });
        return;
    }
    // Only the channel rows that read the file show their label again.
    for (QTreeWidgetItemIterator it(m_grid); *it; ++it)
    {
        if (auto* row = dynamic_cast<CQorItmQdfDataSource*>(*it))
            row->P_onDataFileChanged(static_cast<const Business_Processing::CQdfDataFile*>(dataFile));
    }
}

CHGItem* CQorViewProcessing::F_findHostOf(int hint, const void* object) const
{
    switch (hint)
    {
    // For these hints the host is fixed and the object is not read, so they also work after the
    // child has been destroyed.
    case E_hintAltitudeModeAdded:
    case E_hintCalibrationModeAdded:
    case E_hintZuptAdded:
    case E_hintAltitudeModeRemoved:
    case E_hintCalibrationModeRemoved:
    case E_hintZuptRemoved:
    case E_hintAdvancedParameter:
        return m_filterItem;
    case E_hintBaseStationAdded:
    case E_hintBaseStationRemoved:
        return m_gnssItem;
    case E_hintOutputRateAdded:
        // An added object is alive, so its owner can be read and the owner's row looked up.
        return F_findItem(static_cast<const Business_Processing_Ins::COutputRate*>(object)->F_getOwner());
    case E_hintSynchronizedOutputAdded:
        return F_findItem(
            static_cast<const Business_Processing_Ins::CSynchronizedOutput*>(object)->F_getOwner());
    case E_hintOperatingModeAdded:
    case E_hintUserSdAdded:
    case E_hintMinimumSdAdded:
    {
        // The chain runs from period to owner to sensor, and the sensor's row is the host. A
        // period without an owner has none.
        const auto* owner = static_cast<const Business_Processing_Ins::CAxisPeriod*>(object)->F_getOwner();
        return owner != nullptr ? F_findItem(owner->F_getSensor()) : nullptr;
    }
    case E_hintWaterProfileAdded:
    case E_hintWaterProfileRemoved:
    {
        const CCormalInsProject* project = F_getProject();
        return project != nullptr ? F_findItem(&project->F_getVornaParameters().F_getWater()) : nullptr;
    }
    default:
        break;
    }
    // A removed child is gone already: its host is the nearest host above the child's own row.
    for (CHGItem* item = F_findItem(object); item != nullptr; item = item->F_getParentItem())
    {
        // The child's own row is skipped even if it is a host itself. The search depends on that
        // row still being registered, so it must run before the row is deleted.
        if (item != F_findItem(object) && dynamic_cast<IQorItmChildHost*>(item) != nullptr)
            return item;
    }
    return nullptr;
}

// Brings the tree in line with one change in the document; the type behind the object depends on
// the hint. Cases that end with break share the violation check and repaint at the bottom, while
// those that return have done what they need already.
void CQorViewProcessing::OnUpdate(int hint, const void* object)
{
    // A hint beyond E_hintWaterProfileRemoved rebuilds the whole tree. A new hint placed after it
    // gets a case of its own only if this bound moves too.
    if (hint == E_hintRebuild || hint == E_hintRebuildProcessing || hint > E_hintWaterProfileRemoved)
    {
        P_rebuildTree();
        m_grid->viewport()->update();
        return;
    }
    // A stale tree is replaced as a whole, which already covers whatever the hint reports.
    if (F_isStale())
    {
        P_rebuildTree();
        return;
    }
    if (F_getProject() == nullptr)
        return;
    switch (hint)
    {
    case E_hintDataFileRemoved:
        P_refreshDataSourceRows(nullptr, true);
        m_grid->viewport()->update();
        return;
    case E_hintDataFilePath:
        P_refreshDataSourceRows(nullptr, true);
        return;
    case E_hintDataFileReloaded:
        P_refreshDataSourceRows(object, false);
        m_grid->viewport()->update();
        return;
    case E_hintTimeReference:
    case E_hintVornaAttributes:
        P_refresh(m_filterItem);
        // New attributes can affect the output rows, and a new time reference changes the times
        // shown in the period rows. Both can alter the width of values, so the columns are fitted
        // again.
        if (hint == E_hintVornaAttributes)
            P_refreshOutputs();
        else
            P_refreshPeriods();
        P_fitValues();
        break;
    case E_hintInitialConditions:
    case E_hintCurrentModeling:
    case E_hintAtmosphericPressure:
    case E_hintWaterParameters:
        // The filter row re-shows its sections (and adds or removes the optional ones).
        P_refresh(m_filterItem);
        break;
    case E_hintGnssParameters:
        P_refresh(m_gnssItem);
        P_refreshOutputs();
        break;
    case E_hintAidingSensorAdded:
        P_addAidingSensorItem(static_cast<const Business_Inertial::CAidingSensor*>(object));
        return;
    case E_hintAidingSensorRemoved:
        P_removeSensorItem(static_cast<const Business_Inertial::CAidingSensor*>(object));
        // The filter row is refreshed after the sensor's row has gone. The sensor pointer served
        // only to find that row.
        P_refresh(m_filterItem);
        break;
    case E_hintInsAttributes:
        P_refresh(m_insItem);
        break;
    case E_hintOutputAdded:
        // Hints carry const pointers, while an output row needs an object it can change, hence the
        // const_cast.
        P_addOutputItem(static_cast<Business_Processing_Ins::COutputParameters*>(const_cast<void*>(object)),
                        true);
        break;
    case E_hintOutputChanged:
        // The rows registered for the output come first, then all output rows and the INS row, so
        // one change reaches the other outputs as well.
        P_refreshRegistered(object);
        P_refreshOutputs();
        P_refresh(m_insItem);
        break;
    case E_hintOutputRemoved:
        P_removeOutputItem(object);
        break;
    case E_hintAltitudeModeAdded:
    case E_hintCalibrationModeAdded:
    case E_hintZuptAdded:
    case E_hintBaseStationAdded:
    case E_hintOutputRateAdded:
    case E_hintSynchronizedOutputAdded:
    case E_hintOperatingModeAdded:
    case E_hintUserSdAdded:
    case E_hintMinimumSdAdded:
    case E_hintWaterProfileAdded:
        if (auto* host = dynamic_cast<IQorItmChildHost*>(F_findHostOf(hint, object)))
        {
            host->F_addChildFor(hint, object);
            // The host returns no row, so the new one is looked up by its object and is shown only
            // if it registered itself.
            if (CHGItem* added = F_findItem(object))
                P_showNew(added);
        }
        break;
    case E_hintAdvancedParameter:
        // Handled apart from the additions above so that the row appears without being selected or
        // scrolled to.
        if (auto* host = dynamic_cast<IQorItmChildHost*>(m_filterItem))
            host->F_addChildFor(hint, object);
        break;
    case E_hintAltitudeModeRemoved:
    case E_hintCalibrationModeRemoved:
    case E_hintZuptRemoved:
    case E_hintBaseStationRemoved:
    case E_hintOutputRateRemoved:
    case E_hintSynchronizedOutputRemoved:
    case E_hintOperatingModeRemoved:
    case E_hintUserSdRemoved:
    case E_hintMinimumSdRemoved:
    case E_hintWaterProfileRemoved:
        if (auto* host = dynamic_cast<IQorItmChildHost*>(F_findHostOf(hint, object)))
            host->F_removeChildFor(hint, object);
        break;
    case E_hintAltitudeModeChanged:
    case E_hintCalibrationModeChanged:
    case E_hintZuptChanged:
    case E_hintBaseStationChanged:
    case E_hintMisalignment:
    case E_hintLeverArm:
    case E_hintSpeedBias:
    case E_hintOutputRateChanged:
    case E_hintSynchronizedOutputChanged:
    case E_hintOperatingModeChanged:
    case E_hintUserSdChanged:
    case E_hintMinimumSdChanged:
    case E_hintAidingSensorChanged:
    case E_hintWaterProfileChanged:
        P_refreshRegistered(object);
        break;
    case E_hintAidingSensorParametersChanged:
    {
        const auto* parameters = static_cast<const Business_Processing_Ins::CAidingSensorParameters*>(object);
        // The parameters and their sensor can each have rows of their own, so both addresses are
        // looked up.
        P_refreshRegistered(parameters);
        if (parameters != nullptr)
            P_refreshRegistered(parameters->F_getSensor());
        break;
    }
    default:
        // Unknown hints within the range change no row, so the check of the project is skipped
        // too.
        return;
    }
    P_checkAndShowViolations();
    m_grid->viewport()->update();
}

bool CQorViewProcessing::F_canDrop(CHGItem* row, const Business_DataModel::CDataLayer* layer) const
{
    if (layer == nullptr || dynamic_cast<CQorItmQdfDataSource*>(row) == nullptr)
        return false;
    for (CHGItem* item = row->F_getParentItem(); item != nullptr; item = item->F_getParentItem())
    {
        // The nearest drop target above the row decides alone; if it refuses, no row further up is
        // asked.
        if (auto* target = dynamic_cast<IQorItmDropTarget*>(item))
            return target->F_acceptsDrop();
    }
    return false;
}

bool CQorViewProcessing::F_drop(CHGItem* row, const Business_DataModel::CDataLayer* layer)
{
    // False means that the drop was not meant for a channel row. Any other drop counts as taken,
    // even when no target is found or the target accepts nothing, so the result does not tell
    // whether something changed.
    if (layer == nullptr || dynamic_cast<CQorItmQdfDataSource*>(row) == nullptr)
        return false;
    for (CHGItem* item = row->F_getParentItem(); item != nullptr; item = item->F_getParentItem())
    {
        if (auto* target = dynamic_cast<IQorItmDropTarget*>(item))
        {
            // A read-only sensor takes the drop and changes nothing.
            if (target->F_acceptsDrop())
                target->P_dropChannel(layer->F_getDataFile(), layer->F_getName());
            return true;
        }
    }
    return true;
}

// ---- context menu and commands

CHGItem* CQorViewProcessing::F_getSelectedRow() const
{
    return dynamic_cast<CHGItem*>(m_grid->currentItem());
}

// Walks from the selected row, or from its parent, up to the root and returns the first row of
// type T. Commands thereby work from any row inside, say, an output and not only on the output's
// own row.
template <class T> T* CQorViewProcessing::F_findSelected(bool includeSelf) const
{
    CHGItem* row = F_getSelectedRow();
    for (CHGItem* item = includeSelf ? row : (row != nullptr ? row->F_getParentItem() : nullptr);
         item != nullptr; item = item->F_getParentItem())
    {
        if (auto* found = dynamic_cast<T*>(item))
            return found;
    }
    return nullptr;
}

int CQorViewProcessing::F_getPopupFor(CHGItem* row) const
{
    for (CHGItem* item = row; item != nullptr; item = item->F_getParentItem())
    {
        const auto* commandRow = dynamic_cast<const IQorItmCommandRow*>(item);
        // A row without a popup of its own inherits that of its nearest ancestor with one. With
        // nothing selected or nothing found, the default popup applies.
        if (commandRow != nullptr && commandRow->F_getPopup() != IQorItmCommandRow::E_popupNone)
            return commandRow->F_getPopup();
    }
    return IQorItmCommandRow::E_popupDefault;
}

// The first row upwards that has an SBF file supplies the path and sets rover. With none the path
// is empty and rover is not to be relied on, so callers test the path first.
std::string CQorViewProcessing::F_getSbfFile(bool& rover) const
{
    std::string path;
    for (CHGItem* item = F_getSelectedRow(); item != nullptr; item = item->F_getParentItem())
    {
        const auto* commandRow = dynamic_cast<const IQorItmCommandRow*>(item);
        if (commandRow != nullptr && commandRow->F_getSbfFile(path, rover))
            return path;
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> CQorViewProcessing::F_getLayouts(bool rover) const
{
    std::vector<std::pair<std::string, std::string>> layouts;
    const auto* settings = F_settings();
    if (settings == nullptr)
        return layouts;
    const auto P_collect = [&layouts](const auto& collection)
    {
        for (const auto& layout : collection.F_getItems())
            layouts.emplace_back(layout->label->F_getString(), layout->path->F_getString());
    };
    if (rover)
        P_collect(*settings->sbfAnalyzer->roverLayout);
    else
        P_collect(*settings->sbfAnalyzer->baseStationLayout);
    // At most ten layouts are offered. A layout's position is also its offset from
    // E_commandSbfReportFirst, so the order here must match the one used when the menu was built.
    if (layouts.size() > 10)
        layouts.resize(10);
    return layouts;
}

std::string CQorViewProcessing::F_getSbfAnalyzerPath() const
{
    const auto* settings = F_settings();
    const std::string program = settings != nullptr ? settings->process->sbfAnalyzer->F_getString()
                                                    : std::string("RxTools/bin/sbfanalyzer.exe");
    const auto* application = Application_Base::CBaseApplication::F_getInstance();
    return application != nullptr ? application->F_findToolProgram(program) : program;
}

std::string CQorViewProcessing::F_sbfAnalyzerUnavailable() const
{
    const auto* settings = F_settings();
    const auto* application = Application_Base::CBaseApplication::F_getInstance();
    // An empty text means that nothing speaks against starting the analyser. It is also returned
    // when settings or application are absent and the question cannot be answered.
    if (settings == nullptr || application == nullptr)
        return {};
    return Application_Base_Configuration::F_unavailableToolText(*settings->process->sbfAnalyzer,
                                                                 application->F_getProgramFolder());
}

std::string CQorViewProcessing::F_getCopyText() const
{
    CHGItem* row = F_getSelectedRow();
    // A numeric or time row gives its text from its input object if one is set; otherwise it falls
    // through to the general value text, and a row of another kind gives its name.
    if (auto* numeric = dynamic_cast<CQorItmNumericValueEdit*>(row);
        numeric != nullptr && numeric->F_getInput().F_isSet())
        return numeric->F_getInput().F_getText();
    if (auto* time = dynamic_cast<CQorItmProcessingTimeEdit*>(row);
        time != nullptr && time->F_getInput().F_isSet())
        return time->F_getInput().F_getText();
    if (auto* value = dynamic_cast<Tools_Controls_HierarchicalGrid::CHGItmStatic*>(row))
        return value->F_getValueText();
    return row != nullptr ? row->text(0).toStdString() : std::string();
}

QLineEdit* CQorViewProcessing::F_getOpenEditor() const
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The focused editor counts only if it lies inside this grid, so that an edit in another
    // window is not taken for this view's.
    return edit != nullptr && m_grid->isAncestorOf(edit) ? edit : nullptr;
}

QLineEdit* CQorViewProcessing::F_openSelectedRowEditor()
{
    CHGItem* row = F_getSelectedRow();
    if (row == nullptr)
        return nullptr;
    // Column 1 holds the value; column 0 is the name.
    m_grid->editItem(row, 1);
    QLineEdit* edit = F_getOpenEditor();
    // The new editor may not have the focus yet, so it is then sought below the viewport. The
    // result is null for a row that opens no line editor.
    if (edit == nullptr)
        edit = m_grid->viewport()->findChild<QLineEdit*>();
    return edit;
}

bool CQorViewProcessing::F_isCommandEnabled(int command) const
{
    // Clipboard commands are decided before the project is looked at, so they work without one. In
    // an open editor Copy and Cut need selected text; outside one a selected row is enough.
    if (command == E_commandCopy || command == E_commandCut)
    {
        QLineEdit* edit = F_getOpenEditor();
        return edit != nullptr ? edit->hasSelectedText() : F_getSelectedRow() != nullptr;
    }
    if (command == E_commandPaste)
    {
        const bool text = !QGuiApplication::clipboard()->text().isEmpty();
        QLineEdit* edit = F_getOpenEditor();
        return text && (edit != nullptr ? !edit->isReadOnly() : F_getSelectedRow() != nullptr);
    }
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    const IQorItmCommandRow* sensor = nullptr;
    // The nearest row upwards that belongs to a sensor decides, so these commands also work from
    // the rows inside the sensor.
    for (CHGItem* item = F_getSelectedRow(); item != nullptr && sensor == nullptr;
         item = item->F_getParentItem())
    {
        const auto* row = dynamic_cast<const IQorItmCommandRow*>(item);
        if (row != nullptr && row->F_getAidingSensor() != nullptr)
            sensor = row;
    }
    auto* sourceRow = dynamic_cast<CQorItmQdfDataSource*>(F_getSelectedRow());
    switch (command)
    {
    case E_commandAddOutputRate:
    case E_commandAddSynchronizedOutput:
        return F_findSelected<CQorItmOutputParameters>() != nullptr;
    case E_commandAddOperatingMode:
    case E_commandAddUserSd:
    case E_commandAddMinimumSd:
        return sensor != nullptr && !sensor->F_isSensorReadOnly();
    case E_commandClearDataSource:
    {
        if (sourceRow == nullptr)
            return false;
        // Only the direct parent is asked here, because F_onCommand clears the source through that
        // same parent.
        auto* target = dynamic_cast<IQorItmDropTarget*>(sourceRow->F_getParentItem());
        return target != nullptr && target->F_canClearSource();
    }
    case E_commandConnectToGnss:
    {
        // Offered on a channel row of an editable GPS only, and only while its source is not the
        // GNSS engine already. A GPS without any source qualifies.
        if (sourceRow == nullptr || sensor == nullptr || sensor->F_isSensorReadOnly() ||
            F_getPopupFor(sourceRow) != IQorItmCommandRow::E_popupGps)
            return false;
        const auto* source = project->F_getAidingSensorDataSource(
            static_cast<const Business_Inertial::CAidingSensor*>(sensor->F_getAidingSensor()));
        return source == nullptr || !source->F_isGnssEngineDataSource();
    }
    case E_commandAnalyzeSbfFile:
    {
        bool rover = false;
        const std::string path = F_getSbfFile(rover);
        return !path.empty() && std::filesystem::exists(path) && F_sbfAnalyzerUnavailable().empty();
    }
    case E_commandRemove:
    {
        auto* row = dynamic_cast<IQorItmCommandRow*>(F_getSelectedRow());
        if (row == nullptr)
            return false;
        // The action is created only to see whether there is one and is deleted unexecuted when
        // probe goes out of scope.
        std::unique_ptr<Tools_Application::CUserAction> probe(row->F_createRemoveAction());
        return probe != nullptr;
    }
    default:
        break;
    }
    if (command >= E_commandSbfReportFirst && command <= E_commandSbfReportLast)
    {
        bool rover = false;
        const std::string path = F_getSbfFile(rover);
        // The command's offset must name an existing layout: an offset of 3 needs at least four.
        return !path.empty() && std::filesystem::exists(path) &&
               static_cast<std::size_t>(command - E_commandSbfReportFirst) < F_getLayouts(rover).size() &&
               F_sbfAnalyzerUnavailable().empty();
    }
    // Commands unknown to the view, such as adding a sensor, are left to the document.
    return m_document != nullptr && m_document->F_isCommandEnabled(command);
}

void CQorViewProcessing::P_endPendingEdit()
{
    // The editor commits (or cancels) as on any focus loss.
    QWidget* focus = QApplication::focusWidget();
    // Focus on the grid itself means that no editor is open. Otherwise the focus moves to the
    // view, and the editor ends as if the user had left it.
    if (focus != nullptr && m_grid->isAncestorOf(focus) && focus != m_grid)
    {
        setFocusPolicy(Qt::StrongFocus);
        setFocus();
    }
}

// Runs a command from the menu or a shortcut. True means that the command was dealt with,
// including when the user cancelled or a warning was shown; false means that it was not available.
bool CQorViewProcessing::F_onCommand(int command)
{
    if (command == E_commandCopy)
    {
        if (!F_isCommandEnabled(command))
            return false;
        // In an open editor the editor copies its selection.
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            edit != nullptr && m_grid->isAncestorOf(edit))
            edit->copy();
        else
            QGuiApplication::clipboard()->setText(QString::fromStdString(F_getCopyText()));
        return true;
    }
    if (command == E_commandCut || command == E_commandPaste)
    {
        if (!F_isCommandEnabled(command))
            return false;
        // Outside an editor the selected row's editor opens and takes the whole text.
        QLineEdit* edit = F_getOpenEditor();
        if (edit == nullptr)
        {
            edit = F_openSelectedRowEditor();
            // The command counts as handled although the row has no editor to cut from or paste
            // into.
            if (edit == nullptr)
                return true;
            // With the whole text selected, Paste replaces the value instead of inserting into it,
            // and Cut takes all of it.
            edit->selectAll();
        }
        if (command == E_commandCut)
            edit->cut();
        else
            edit->paste();
        return true;
    }
    CCormalInsProject* project = F_getProject();
    // Run anyway (a shortcut): the missing analyser is named.
    if (project != nullptr && (command == E_commandAnalyzeSbfFile ||
                               (command >= E_commandSbfReportFirst && command <= E_commandSbfReportLast)))
    {
        if (const std::string missing = F_sbfAnalyzerUnavailable(); !missing.empty())
        {
            P_warn(missing);
            return true;
        }
    }
    // Tested again because a shortcut does not pass through the menu. The switch below depends on
    // it: it uses the output row, the drop target and the remove row without testing for null.
    if (project == nullptr || !F_isCommandEnabled(command))
        return false;
    namespace Actions = Application_CormalIns_UserActions;
    // An open edit is ended first, so that its value reaches the project before the command
    // changes it. Remove leaves the edit as it is.
    if (command != E_commandRemove)
        P_endPendingEdit();
    const IQorItmCommandRow* sensor = nullptr;
    for (CHGItem* item = F_getSelectedRow(); item != nullptr && sensor == nullptr;
         item = item->F_getParentItem())
    {
        const auto* row = dynamic_cast<const IQorItmCommandRow*>(item);
        if (row != nullptr && row->F_getAidingSensor() != nullptr)
            sensor = row;
    }
    const auto* sensorObject =
        sensor != nullptr ? static_cast<const Business_Inertial::CAidingSensor*>(sensor->F_getAidingSensor())
                          : nullptr;
    switch (command)
    {
    case E_commandAddOutputRate:
        F_execute(new Actions::CAddOutputRate(m_document,
                                              F_findSelected<CQorItmOutputParameters>()->F_getOutput()));
        return true;
    case E_commandAddSynchronizedOutput:
        F_execute(new Actions::CAddSynchronizedOutput(
            m_document, F_findSelected<CQorItmOutputParameters>()->F_getOutput()));
        return true;
    case E_commandAddOperatingMode:
        F_execute(new Actions::CAddOperatingMode(m_document, sensorObject));
        return true;
    case E_commandAddUserSd:
        F_execute(new Actions::CAddUserSd(m_document, sensorObject));
        return true;
    case E_commandAddMinimumSd:
        F_execute(new Actions::CAddMinimumSd(m_document, sensorObject));
        return true;
    case E_commandClearDataSource:
        dynamic_cast<IQorItmDropTarget*>(F_getSelectedRow()->F_getParentItem())->P_clearSource();
        return true;
    case E_commandConnectToGnss:
        F_execute(new Actions::CConnectToGnssEngineDataSource(m_document, sensorObject));
        return true;
    case E_commandRemove:
        F_execute(dynamic_cast<IQorItmCommandRow*>(F_getSelectedRow())->F_createRemoveAction());
        return true;
    default:
        break;
    }
    bool rover = false;
    const std::string sbfFile = F_getSbfFile(rover);
    const std::string program = F_getSbfAnalyzerPath();
    std::vector<std::string> arguments;
    if (command == E_commandAnalyzeSbfFile)
        arguments = {std::filesystem::weakly_canonical(sbfFile).string()};
    else if (command >= E_commandSbfReportFirst && command <= E_commandSbfReportLast)
    {
        // The offset is within the list because F_isCommandEnabled has compared it with the number
        // of layouts.
        const auto layout = F_getLayouts(rover)[static_cast<std::size_t>(command - E_commandSbfReportFirst)];
        const auto* application = Application_Base::CBaseApplication::F_getInstance();
        const std::string layoutPath =
            application != nullptr ? application->F_getAbsolutePath(layout.second) : layout.second;
        if (!std::filesystem::exists(layoutPath))
        {
            P_warn("The SbfAnalyzer layout '" + layout.second +
                   "' does not exist. Please check the content of the application configuration file.");
            return true;
        }
        const std::string report = F_chooseReportPath();
        // An empty path means that the user cancelled, so nothing is started and no warning
        // follows.
        if (report.empty())
            return true;
        // The report need not exist yet; weakly_canonical accepts that, where canonical would
        // fail.
        arguments = {"-f",
                     std::filesystem::weakly_canonical(sbfFile).string(),
                     "-l",
                     std::filesystem::weakly_canonical(layoutPath).string(),
                     "-s",
                     "-o",
                     std::filesystem::weakly_canonical(report).string()};
    }
    else
        return m_document != nullptr && m_document->F_onCommand(command);
    if (!F_startProgram(program, arguments))
    {
        // This joined line is only for the message. The program itself was given the arguments as
        // separate strings.
        std::string commandLine = program;
        for (const std::string& argument : arguments)
            commandLine += " " + argument;
        P_warn("Failed to launch SbfAnalyzer. Please check the sbfanalyzer entry in the application "
               "configuration "
               "file.\n\nCommand line:\n" +
               commandLine);
    }
    return true;
}

bool CQorViewProcessing::F_startProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // Passing a list keeps a path with blanks as one argument. The program runs on its own, so
    // true says only that it started, not that it succeeded.
    return QProcess::startDetached(QString::fromStdString(program), list);
}

std::string CQorViewProcessing::F_chooseReportPath()
{
    const QString path = QFileDialog::getSaveFileName(
        window(), QString(), QString(),
        QStringLiteral("Portable Document Format files (*.pdf);;All files (*.*)"));
    if (path.isEmpty())
        return {};
    // The extension is added unless it is there in any case: "report" becomes "report.pdf",
    // "REPORT.PDF" stays, and "report.txt" becomes "report.txt.pdf".
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
               ? path.toStdString()
               : (path + QStringLiteral(".pdf")).toStdString();
}

void CQorViewProcessing::P_warn(const std::string& text)
{
    QMessageBox::warning(this, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                         QString::fromStdString(text));
}

// Builds the menu for the selected row, with each command enabled or disabled as things stand now.
// The caller deletes the menu; the view as its parent would otherwise keep it until the view
// itself is destroyed.
QMenu* CQorViewProcessing::F_createContextMenu()
{
    const int popup = F_getPopupFor(F_getSelectedRow());
    auto* menu = new QMenu(this);
    // The SBF analyser's commands say why they are disabled when it is not installed.
    const std::string sbfAnalyzerMissing = F_sbfAnalyzerUnavailable();
    const auto P_add = [this, &sbfAnalyzerMissing](QMenu* target, int command, const QString& text)
    {
        QAction* action = target->addAction(text);
        action->setData(command);
        action->setEnabled(F_isCommandEnabled(command));
        if ((command == E_commandAnalyzeSbfFile ||
             (command >= E_commandSbfReportFirst && command <= E_commandSbfReportLast)) &&
            !sbfAnalyzerMissing.empty())
        {
            action->setToolTip(QString::fromStdString(sbfAnalyzerMissing));
            // Qt menus do not show the tooltips of their actions unless this is switched on.
            target->setToolTipsVisible(true);
        }
        connect(action, &QAction::triggered, this, [this, command] { F_onCommand(command); });
    };
    bool rover = popup == IQorItmCommandRow::E_popupDazovRover;
    if (popup == IQorItmCommandRow::E_popupDazovRover || popup == IQorItmCommandRow::E_popupDazovBaseStation)
    {
        P_add(menu, E_commandAnalyzeSbfFile, QStringLiteral("Analyze SBF file..."));
        QMenu* reports = menu->addMenu(QStringLiteral("Create SBF file report"));
        // The layouts offered depend on whether the selected row belongs to the rover or to a base
        // station.
        const auto layouts = F_getLayouts(rover);
        for (std::size_t index = 0; index < layouts.size(); ++index)
            P_add(reports, E_commandSbfReportFirst + static_cast<int>(index),
                  QStringLiteral("Using layout '%1'").arg(QString::fromStdString(layouts[index].first)));
    }
    P_add(menu, E_commandAddAltitudeMode, QStringLiteral("Add altitude mode"));
    P_add(menu, E_commandAddCalibrationMode, QStringLiteral("Add calibration mode"));
    P_add(menu, E_commandAddZupt, QStringLiteral("Add ZUPT"));
    P_add(menu, E_commandAddBaseStation, QStringLiteral("Add base station"));
    QMenu* sensors = menu->addMenu(QStringLiteral("Add aiding sensor"));
    const char* sensorNames[] = {"GPS", "DVL", "depth sensor", "range meter", "USBL", "EM log", "DMI"};
    // The position of a name is its offset from E_commandAddGps, so the names must keep the order
    // of the command codes: index 3, "range meter", runs E_commandAddGps + 3.
    for (int index = 0; index < 7; ++index)
        P_add(sensors, E_commandAddGps + index, QString::fromLatin1(sensorNames[index]));
    P_add(menu, E_commandAddOutput, QStringLiteral("Add output"));
    switch (popup)
    {
    case IQorItmCommandRow::E_popupGps:
    case IQorItmCommandRow::E_popupAidingSensor:
        P_add(menu, E_commandAddOperatingMode, QStringLiteral("Add operating mode"));
        P_add(menu, E_commandAddUserSd, QStringLiteral("Add user sd"));
        P_add(menu, E_commandAddMinimumSd, QStringLiteral("Add minimum sd"));
        if (popup == IQorItmCommandRow::E_popupGps)
            P_add(menu, E_commandConnectToGnss, QStringLiteral("Connect to GNSS processing"));
        P_add(menu, E_commandClearDataSource, QStringLiteral("Clear data source"));
        break;
    case IQorItmCommandRow::E_popupOutputParameters:
    case IQorItmCommandRow::E_popupSynchronizedOutput:
        P_add(menu, E_commandAddOutputRate, QStringLiteral("Add output rate"));
        P_add(menu, E_commandAddSynchronizedOutput, QStringLiteral("Add synchronized output"));
        if (popup == IQorItmCommandRow::E_popupSynchronizedOutput)
            P_add(menu, E_commandClearDataSource, QStringLiteral("Clear data source"));
        break;
    case IQorItmCommandRow::E_popupAtmosphericPressureParameters:
        P_add(menu, E_commandClearDataSource, QStringLiteral("Clear data source"));
        // Returns early, so this popup ends without a Remove entry.
        return menu;
    default:
        break;
    }
    P_add(menu, E_commandRemove, QStringLiteral("&Remove"));
    return menu;
}

void CQorViewProcessing::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu must live until exec returns, which is after the chosen command has run; the
    // pointer then deletes it.
    std::unique_ptr<QMenu> menu(F_createContextMenu());
    // From the keyboard the menu opens just inside the view's top-left corner.
    const QPoint where =
        event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    menu->exec(where);
}
} // namespace Application_CormalIns_View_Processing
