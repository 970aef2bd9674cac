#pragma once

#include "business/time/processing_time.h"
#include "foundation/date_time_span.h"
#include "gui/views/instant_value_query.h"
#include "gui/views/statistics_view.h"
#include "gui/views/variables_view_drop_target.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Application
{
class CAsyncQueryManager;
}
namespace Business_DataModel
{
class CDataGroup;
class CDataLayer;
class CDataModel;
class CDataLayerChild;
} // namespace Business_DataModel
namespace Business_InstantValues
{
class CIVItem;
}
namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_Base_View_InstantValues
{

// The values that chosen channel fields take at the document's time cursor, in a grid: the "Time"
// row, then per data file a section, per channel a row with the date of the packet shown, the
// data model's groups and the items. Each (data file, channel) pair is loaded by one query at a
// time; a query that is no longer wanted is cancelled and its result never shown.
class CViewInstantValues : public Application_Base_View_Statistics::CGridPaneView,
                           public IViewInstantValuesQueryClient,
                           public Application_Base_View_Variables::CRegisteredDropTarget
{
    Q_OBJECT

  public:
    enum E_command
    {
        E_cmdRemove = 35000
    };
    // What the view keeps of an item: the item is read only while it lives (a removed item is
    // only a key).
    struct S_itemRow
    {
        Tools_Controls_HierarchicalGrid::CHGItmEdit* row = nullptr;
        const Business_Processing::CQdfDataFile* dataFile = nullptr;
        std::string channel;
        std::string field;
        // Empty for a measure.
        std::string enumeration;
        uint8_t nature = 0;
    };
    // The channel's packet at a time; no data when the time lies outside the channel or the load
    // failed.
    struct S_loadedData
    {
        const Business_Processing::CQdfDataFile* dataFile = nullptr;
        std::string channel;
        Business_Processing::CProcessingTime time;
        std::unique_ptr<CViewInstantValuesData> data;
    };
    using T_pair = std::pair<const Business_Processing::CQdfDataFile*, std::string>;

    // queries may be none: nothing is loaded then.
    CViewInstantValues(Application_Base::CBaseDocument* document, Application::CAsyncQueryManager* queries,
                       const Business_Project::CAdaptorLibrary* library,
                       Application::CXmlConfigValue* firstColumnWidth = nullptr, QWidget* parent = nullptr);
    // Withdraws every query still queued or running.
    ~CViewInstantValues() override;

    void OnInitialUpdate() { P_rebuild(); }
    void OnUpdate(int hint, const void* object);
    void P_refreshFormats() { P_rewriteValues(); }

    // IViewVariablesDropTarget: measures, enumerations and groups.
    bool F_canDrop(const QPoint& point, const Business::CBusinessObject* object) override;
    void P_dragOver(const QPoint&, const Business::CBusinessObject*) override {}
    void P_dragLeave() override {}
    bool F_drop(const QPoint& point, const Business::CBusinessObject* object) override;
    QWidget* F_getWnd() override { return this; }

    // IViewInstantValuesQueryClient.
    void P_onQueryLoaded(CViewInstantValuesDataQuery* query) override;
    void P_onQueryCanceled(CViewInstantValuesDataQuery* query) override;

    bool F_isCommandEnabled(int command) const override;
    void P_onCommand(int command) override;
    std::vector<int> F_getMenuCommands() const override { return {E_cmdRemove}; }

    Tools_Controls_HierarchicalGrid::CHGItmEdit* F_getTimeRow() const { return m_timeRow; }
    Tools_Controls_HierarchicalGrid::CHGItmEdit* F_getItemRow(const void* item) const;
    Tools_Controls_HierarchicalGrid::CHGItem*
    F_getGroupRow(const Business_DataModel::CDataGroup* group) const;
    Tools_Controls_HierarchicalGrid::CHGItmStatic*
    F_getLayerRow(const Business_DataModel::CDataLayer* layer) const;
    Tools_Controls_HierarchicalGrid::CHGItem*
    F_getSectionRow(const Business_Processing::CQdfDataFile* file) const;
    const std::vector<CViewInstantValuesDataQuery*>& F_getPendingQueries() const { return m_pending; }
    const std::vector<CViewInstantValuesDataQuery*>& F_getCancelledQueries() const { return m_cancelled; }
    const std::vector<S_loadedData>& F_getLoadedData() const { return m_loaded; }

    // A measure's value as it arrives, for the time plots' echo: data file, channel, field, the
    // packet's date (file time) and the value.
    std::function<void(const Business_Processing::CQdfDataFile*, const std::string&, const std::string&,
                       const Tools_DateTime::CDateTimeSpan&, double)>
        m_echo;

  protected:
    std::string F_getCommandText(int command) const override;

  private:
    static void P_onChanged(void* context, Tools_Controls_HierarchicalGrid::CHGItem* item);
    Business_DataModel::CDataModel* F_getDataModel() const;
    const Business_DataModel::CDataLayerChild* F_findField(const S_itemRow& item) const;
    void P_rebuild();
    void P_addRows(const Business_InstantValues::CIVItem* item, bool select);
    void P_removeRows(const void* item);
    void P_removeRowsOfFile(const Business_Processing::CQdfDataFile* dataFile);
    void P_detachRow(Tools_Controls_HierarchicalGrid::CHGItem* row);
    void P_onTimeCursor();
    void P_writeTimeRow();
    void P_startQuery(const T_pair& pair, const Business_Processing::CProcessingTime& time);
    void P_cancelQuery(CViewInstantValuesDataQuery* query);
    void P_cancelUnneededQueries();
    void P_dropUnneededData();
    void P_reloadChannels(const Business_Processing::CQdfDataFile* dataFile, bool onlyChangedChannels);
    void P_removeAllQueries();
    bool F_isNeeded(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel) const;
    std::vector<T_pair> F_usedPairs() const;
    S_loadedData* F_findLoaded(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel);
    void P_rewriteValues();
    std::string F_valueText(const S_itemRow& item, const CViewInstantValuesData& data) const;
    void P_echo(const CViewInstantValuesDataQuery& query, const CViewInstantValuesData& data);

    Application::CAsyncQueryManager* m_queries;
    Tools_Controls_HierarchicalGrid::CHGItmEdit* m_timeRow = nullptr;
    // Rows in order of creation.
    std::vector<std::pair<const void*, S_itemRow>> m_items;
    std::map<const Business_DataModel::CDataGroup*, Tools_Controls_HierarchicalGrid::CHGItmStatic*> m_groups;
    struct S_layerRow
    {
        Tools_Controls_HierarchicalGrid::CHGItmStatic* row = nullptr;
        T_pair pair;
    };
    // The layer objects are keys only: a reload of the data model may have deleted them.
    std::map<const Business_DataModel::CDataLayer*, S_layerRow> m_layers;
    std::map<const Business_Processing::CQdfDataFile*, Tools_Controls_HierarchicalGrid::CHGItmSection*>
        m_sections;
    std::vector<CViewInstantValuesDataQuery*> m_pending;
    std::vector<CViewInstantValuesDataQuery*> m_cancelled;
    std::vector<S_loadedData> m_loaded;
    // The channel offset each pair was last asked with, so that a channel's offset change reloads
    // that channel only.
    std::map<T_pair, Tools_DateTime::CDateTimeSpan> m_askedOffsets;
};

} // namespace Application_Base_View_InstantValues
