#include "gui/app/view_processing/qor_view_processing.h"

#include "business/adaptor_library.h"
#include "business/aiding_sensor_parameters.h"
#include "business/cormal_ins_project.h"
#include "business/data_layer.h"
#include "business/depth_sensor.h"
#include "business/dmi.h"
#include "business/dvl.h"
#include "business/em_log.h"
#include "business/gps.h"
#include "business/output_rate.h"
#include "business/range_meter.h"
#include "business/synchronized_output.h"
#include "business/usbl.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/view_processing/qor_itm_base.h"
#include "gui/framework/user_action.h"

#include <QFileDialog>
#include <QResizeEvent>
#include <QToolTip>
#include <algorithm>

namespace Application_CormalIns_View_Processing
{
using Business_Project::CCormalInsProject;
using Tools_Controls_HierarchicalGrid::CHierarchicalGridControl;

namespace
{
Application_CormalIns_Configuration::CCormalInsConfigFile* F_settings()
{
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
    m_grid->P_setFirstColumnWidth(static_cast<int>(width));
    if (m_document != nullptr)
        connect(m_document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { OnUpdate(hint, object); });
}

CQorViewProcessing::~CQorViewProcessing()
{
    // The rows leave the registry while the view still exists.
    P_clear();
    if (auto* settings = F_settings())
        settings->viewProcessing->firstColumnWidth->F_setUInt(static_cast<uint32_t>(m_grid->F_getFirstColumnWidth()));
    if (m_ownLibrary == nullptr)
    {
        // The application's time adaptor no longer shows this project's times.
        Business_Project::CAdaptorLibrary* library = F_getAdaptorLibrary();
        const CCormalInsProject* project = F_getProject();
        if (library != nullptr && project != nullptr &&
            library->F_getProcessingTimeAdaptor().F_getTimeReference() == &project->F_getTimeReference())
            library->F_getProcessingTimeAdaptor().P_setTimeReference(nullptr);
    }
}

CCormalInsProject* CQorViewProcessing::F_getProject() const
{
    return m_document != nullptr ? m_document->F_getCormalInsProject() : nullptr;
}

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
    const Application_Base::CBaseApplication* application = Application_Base::CBaseApplication::F_getInstance();
    return application != nullptr && application->F_getSettings() != nullptr &&
           application->F_getSettings()->general->expertMode->F_getBool();
}

void CQorViewProcessing::P_registerItem(const void* object, CHGItem* item)
{
    m_registry.emplace(object, item);
}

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

CHGItem* CQorViewProcessing::F_findItem(const void* object) const
{
    const auto found = m_registry.find(object);
    return found == m_registry.end() ? nullptr : found->second;
}

bool CQorViewProcessing::F_execute(Tools_Application::CUserAction* action)
{
    if (m_document == nullptr)
    {
        delete action;
        return false;
    }
    return m_document->F_doUserAction(action);
}

void CQorViewProcessing::P_showRefusal(CHGItem* row, const std::string& message)
{
    m_lastRefusal = message;
    QPoint where = mapToGlobal(QPoint(0, 0));
    if (row != nullptr && row->treeWidget() == m_grid)
        where = m_grid->viewport()->mapToGlobal(m_grid->visualItemRect(row).bottomLeft());
    QToolTip::showText(where, QString::fromStdString(message), m_grid);
}

std::string CQorViewProcessing::F_chooseOpenFile(const std::string& current, const std::string& filter,
                                                 const std::string& defaultExtension)
{
    QFileDialog dialog(m_grid, QString(), QString::fromStdString(current), QString::fromStdString(filter));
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
}

void CQorViewProcessing::OnInitialUpdate()
{
    P_rebuildTree();
}

void CQorViewProcessing::P_clear()
{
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
    if (project == nullptr)
        return;
    // The time rows show this project's times (its UTC origin).
    F_getAdaptorLibrary()->F_getProcessingTimeAdaptor().P_setTimeReference(&project->F_getTimeReference());
    const auto P_addTop = [this](CHGItem* item)
    {
        if (item != nullptr)
            m_grid->F_insertItem(item);
        return item;
    };
    m_filterItem = P_addTop(F_buildFilterItem(*this));
    m_gnssItem = P_addTop(F_buildGnssItem(*this));
    m_insItem = P_addTop(F_buildInsItem(*this));
    for (const auto& sensor : project->F_getAidingSensors())
        P_addAidingSensorItem(sensor.get());
    for (const auto& output : project->F_getOutputs())
        P_addOutputItem(output.get(), false);
    P_checkAndShowViolations();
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
    return E_groupDmi;
}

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
    m_grid->F_insertItem(item, F_lastTopItemBefore(group));
    m_groups[group].push_back(item);
    P_showNew(item);
    if (auto* filter = dynamic_cast<IQorItmUpdatable*>(m_filterItem))
        filter->P_update();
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
    if (host != nullptr && host->F_removeChildFor(E_hintSensorRemoved, sensor))
        return;
    for (auto& group : m_groups)
        P_eraseValue(group, item);
    m_grid->P_removeItem(item);
    delete item;
}

void CQorViewProcessing::P_addOutputItem(Business_Processing_Ins::COutputParameters* output, bool select)
{
    CHGItem* item = output != nullptr ? F_buildOutputItem(*this, *output) : nullptr;
    if (item == nullptr)
        return;
    CHGItem* after = !m_outputItems.empty() ? m_outputItems.back() : F_lastTopItemBefore(E_groupDmi);
    m_grid->F_insertItem(item, after);
    item->setExpanded(false);
    m_outputItems.push_back(item);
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
            P_eraseValue(m_outputItems, item);
            m_grid->P_removeItem(item);
            delete item;
            return;
        }
    }
}

void CQorViewProcessing::P_checkAndShowViolations()
{
    const CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return;
    Business::_S_checkOptions options;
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
    for (int index = 0; index < m_grid->topLevelItemCount(); ++index)
        P_refresh(dynamic_cast<CHGItem*>(m_grid->topLevelItem(index)));
    m_grid->viewport()->update();
}

void CQorViewProcessing::P_refresh(CHGItem* item)
{
    if (auto* updatable = dynamic_cast<IQorItmUpdatable*>(item))
        updatable->P_update();
}

void CQorViewProcessing::P_refreshRegistered(const void* object)
{
    const auto [first, last] = m_registry.equal_range(object);
    std::vector<CHGItem*> items;
    for (auto entry = first; entry != last; ++entry)
        items.push_back(entry->second);
    std::for_each(items.begin(), items.end(), [this](CHGItem* item) { P_refresh(item); });
}

void CQorViewProcessing::P_refreshPeriods()
{
    std::vector<CHGItem*> periods;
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
        return F_findItem(static_cast<const Business_Processing_Ins::COutputRate*>(object)->F_getOwner());
    case E_hintSynchronizedOutputAdded:
        return F_findItem(static_cast<const Business_Processing_Ins::CSynchronizedOutput*>(object)->F_getOwner());
    case E_hintOperatingModeAdded:
    case E_hintUserSdAdded:
    case E_hintMinimumSdAdded:
    {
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
        if (item != F_findItem(object) && dynamic_cast<IQorItmChildHost*>(item) != nullptr)
            return item;
    }
    return nullptr;
}

void CQorViewProcessing::OnUpdate(int hint, const void* object)
{
    if (hint == E_hintRebuild || hint == E_hintRebuildToo || hint > E_hintWaterProfileRemoved)
    {
        P_rebuildTree();
        m_grid->viewport()->update();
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
    case E_hintOutputNamesSet:
        P_refreshDataSourceRows(nullptr, true);
        return;
    case E_hintChannelCatalogue:
        P_refreshDataSourceRows(object, false);
        m_grid->viewport()->update();
        return;
    case E_hintUtcOrigin:
    case E_hintVornaParameters:
        P_refresh(m_filterItem);
        if (hint == E_hintVornaParameters)
            P_refreshOutputs();
        else
            P_refreshPeriods();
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
    case E_hintSensorAdded:
        P_addAidingSensorItem(static_cast<const Business_Inertial::CAidingSensor*>(object));
        return;
    case E_hintSensorRemoved:
        P_removeSensorItem(static_cast<const Business_Inertial::CAidingSensor*>(object));
        P_refresh(m_filterItem);
        break;
    case E_hintIns:
        P_refresh(m_insItem);
        break;
    case E_hintOutputAdded:
        P_addOutputItem(static_cast<Business_Processing_Ins::COutputParameters*>(
                            const_cast<void*>(object)),
                        true);
        break;
    case E_hintOutputChanged:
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
            if (CHGItem* added = F_findItem(object))
                P_showNew(added);
        }
        break;
    case E_hintAdvancedParameter:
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
    case E_hintSensor:
    case E_hintWaterProfileChanged:
        P_refreshRegistered(object);
        break;
    case E_hintSensorParameters:
    {
        const auto* parameters = static_cast<const Business_Processing_Ins::CAidingSensorParameters*>(object);
        P_refreshRegistered(parameters);
        if (parameters != nullptr)
            P_refreshRegistered(parameters->F_getSensor());
        break;
    }
    default:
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
        if (auto* target = dynamic_cast<IQorItmDropTarget*>(item))
            return target->F_acceptsDrop();
    }
    return false;
}

bool CQorViewProcessing::F_drop(CHGItem* row, const Business_DataModel::CDataLayer* layer)
{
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
} // namespace Application_CormalIns_View_Processing
