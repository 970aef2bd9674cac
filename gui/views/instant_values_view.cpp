/*
 * Shows in a grid the values that selected measures and enumerations have at the document's time
 * cursor. Item rows hang under group, layer and file rows, and m_groups, m_layers and m_sections
 * must match those rows at all times. A cursor move starts one query for each file and channel in
 * use; its packet lands in m_loaded, and P_rewriteValues turns it into text. A query sits in
 * m_pending while its answer is wanted and in m_cancelled once it is not, until it reports. Drops
 * and removals go to the document as actions, and the rows change when hints arrive in OnUpdate.
 */
#include "gui/views/instant_values_view.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/iv_item_enum.h"
#include "business/views/iv_item_measure.h"
#include "business/views/iv_settings.h"
#include "gui/framework/base_document.h"
#include "gui/framework/queries/async_query_manager.h"
#include "gui/framework/view_user_actions.h"
#include "gui/views/1d_graphic_data_source.h"
#include "gui/views/variables_view.h"
#include "qdf/qdf_field_def.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace Application_Base_View_InstantValues
{
using Tools_Controls_HierarchicalGrid::CHGItem;
using Tools_Controls_HierarchicalGrid::CHGItmEdit;
using Tools_Controls_HierarchicalGrid::CHGItmSection;
using Tools_Controls_HierarchicalGrid::CHGItmStatic;

namespace
{
using enum Application_Base::E_updateHint;

std::string F_fileName(const Business_Processing::CQdfDataFile& dataFile)
{
    return std::filesystem::path(dataFile.F_getPath()).filename().string();
}

// The bits of an enumeration inside its raw field value; a field of 32 bits or more takes all of
// them, and a start past the field gives 0.
uint32_t F_extractBits(uint32_t raw, uint16_t startBit, uint16_t size)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so both this test and the one on
    // size come before the shift they protect.
    if (startBit >= 32)
        return 0;
    const uint32_t shifted = raw >> startBit;
    if (size >= 32)
        return shifted;
    // For raw 0xB4, startBit 4 and size 3, the shift gives 0xB, the mask is 7 and the result is 3.
    return shifted & ((uint32_t{1} << size) - 1u);
}
} // namespace

CViewInstantValues::CViewInstantValues(Application_Base::CBaseDocument* document,
                                       Application::CAsyncQueryManager* queries,
                                       const Business_Project::CAdaptorLibrary* library,
                                       Application::CXmlConfigValue* firstColumnWidth, QWidget* parent)
    : CGridPaneView(document, library, firstColumnWidth, 170, parent), m_queries(queries)
{
    // The grid reports edits through a plain function pointer, so the view travels along as the
    // context and P_onChanged casts it back.
    F_getGrid().m_changeHandler = &CViewInstantValues::P_onChanged;
    F_getGrid().m_changeContext = this;
    if (document)
        connect(document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { OnUpdate(hint, object); });
}

CViewInstantValues::~CViewInstantValues()
{
    // The handler goes first, so that the grid cannot call into a view that is being torn down.
    // Queries are withdrawn for the same reason: one that reported later would reach a dead
    // client.
    F_getGrid().m_changeHandler = nullptr;
    P_setVariablesView(nullptr);
    P_removeAllQueries();
    m_loaded.clear();
}

Business_DataModel::CDataModel* CViewInstantValues::F_getDataModel() const
{
    Business_Project::CProject* project = F_getDocument() ? F_getDocument()->F_getProject() : nullptr;
    return project ? &project->F_getDataModel() : nullptr;
}

// The row holds names rather than a pointer into the model, and they are looked up again on each
// call. This is how the reload hint finds rows whose field has gone. An empty enumeration name
// means that the row stands for a measure.
const Business_DataModel::CDataLayerChild* CViewInstantValues::F_findField(const S_itemRow& item) const
{
    Business_DataModel::CDataModel* model = F_getDataModel();
    if (!model)
        return nullptr;
    if (item.enumeration.empty())
        return model->F_findMeasure(item.dataFile, item.channel, item.field);
    return model->F_findEnum(item.dataFile, item.channel, item.field, item.enumeration);
}

CHGItmEdit* CViewInstantValues::F_getItemRow(const void* item) const
{
    // Only addresses are compared; the item itself is not dereferenced here.
    for (const auto& [key, entry] : m_items)
        if (key == item)
            return entry.row;
    return nullptr;
}

CHGItem* CViewInstantValues::F_getGroupRow(const Business_DataModel::CDataGroup* group) const
{
    // find is used rather than the index operator, which would insert a null row for a group that
    // is not shown.
    const auto found = m_groups.find(group);
    return found == m_groups.end() ? nullptr : found->second;
}

CHGItmStatic* CViewInstantValues::F_getLayerRow(const Business_DataModel::CDataLayer* layer) const
{
    const auto found = m_layers.find(layer);
    return found == m_layers.end() ? nullptr : found->second.row;
}

CHGItem* CViewInstantValues::F_getSectionRow(const Business_Processing::CQdfDataFile* file) const
{
    const auto found = m_sections.find(file);
    return found == m_sections.end() ? nullptr : found->second;
}

// Rows.

void CViewInstantValues::P_rebuild()
{
    // The maps are emptied before the grid deletes its rows, so no entry is left pointing at a
    // deleted one. m_loaded is kept, and the new rows take their values from it without another
    // read.
    m_items.clear();
    m_groups.clear();
    m_layers.clear();
    m_sections.clear();
    F_getGrid().P_deleteAllItems();
    m_timeRow = new CHGItmEdit("Time", "");
    F_getGrid().F_insertItem(m_timeRow);
    Business_Project::CProject* project = F_getDocument() ? F_getDocument()->F_getProject() : nullptr;
    if (project)
        for (const auto& item : project->F_getInstantValues().F_getItems())
            P_addRows(item.get(), false);
    P_writeTimeRow();
    // These two must wait until the rows are back. With m_items still empty, F_isNeeded would be
    // false for each channel, and the pending queries and loaded packets would all be given up.
    P_cancelUnneededQueries();
    P_dropUnneededData();
    update();
}

void CViewInstantValues::P_addRows(const Business_InstantValues::CIVItem* item, bool select)
{
    // An item that already has a row is ignored, so a repeated hint does not add a second one.
    if (!item || F_getItemRow(item) || !F_getDataModel())
        return;
    S_itemRow entry;
    entry.dataFile = item->F_getDataFile();
    entry.channel = item->F_getChannel();
    entry.field = item->F_getField();
    if (const auto* enumeration = dynamic_cast<const Business_InstantValues::CIVItemEnum*>(item))
        entry.enumeration = enumeration->F_getEnumeration();
    else if (const auto* measure = dynamic_cast<const Business_InstantValues::CIVItemMeasure*>(item))
        entry.nature = measure->F_getNature();
    const Business_DataModel::CDataLayerChild* field = F_findField(entry);
    // An enumeration item never has an empty enumeration name in the model's sense; a measure item
    // is found as a measure only.
    if (!field || !field->F_getLayer() || !entry.dataFile)
        return;

    // The early returns all lie above this line: once the row is created it has to reach the grid,
    // which then holds it.
    entry.row = new CHGItmEdit(field->F_getDisplayLabel(), "");
    entry.row->m_readOnly = true;
    CHGItem* current = entry.row;
    bool attached = false;
    // Climbs from the innermost group outwards. Missing group rows are created around the chain
    // built so far, and the first group already shown takes the chain and ends the climb. For a
    // field in group B inside group A, with only A shown, B's row is made around the item row and
    // then inserted under A.
    for (Business_DataModel::CDataGroup* group = field->F_getParent(); group; group = group->F_getParent())
    {
        if (CHGItmStatic* groupRow = m_groups.count(group) ? m_groups[group] : nullptr)
        {
            groupRow->F_insertChild(current);
            attached = true;
            break;
        }
        auto* groupRow = new CHGItmStatic(group->F_getDisplayLabel(), "");
        groupRow->F_insertChild(current);
        m_groups[group] = groupRow;
        current = groupRow;
    }
    if (!attached)
    {
        // No group on the way was shown yet, so the top of the chain goes under the layer row.
        // That row and the section of the file are created on first use.
        const Business_DataModel::CDataLayer* layer = field->F_getLayer();
        const auto found = m_layers.find(layer);
        if (found != m_layers.end())
            found->second.row->F_insertChild(current);
        else
        {
            auto* layerRow = new CHGItmStatic(layer->F_getDisplayName(), "");
            layerRow->F_insertChild(current);
            // The pair is stored with the layer row because the date shown there comes from the
            // packet loaded for this file and channel.
            m_layers[layer] = {layerRow, {entry.dataFile, entry.channel}};
            // This is a reference into the map: a file seen for the first time gets a null slot,
            // which the assignment below fills in place.
            CHGItmSection*& section = m_sections[entry.dataFile];
            if (!section)
            {
                section = new CHGItmSection(F_fileName(*entry.dataFile));
                F_getGrid().F_insertItem(section);
            }
            section->F_insertChild(layerRow);
            section->setExpanded(true);
        }
    }
    // QTreeWidgetItem can expand only an item that is already in a tree, so this waits until the
    // chain is attached.
    for (QTreeWidgetItem* parent = entry.row->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    // The pointer is saved because entry is moved from on the next line.
    CHGItmEdit* row = entry.row;
    m_items.emplace_back(item, std::move(entry));
    // Another row may already use the same channel, in which case its packet is in m_loaded and
    // the new row gets its value at once.
    P_rewriteValues();
    if (select)
    {
        F_getGrid().P_selectItem(row);
        F_getGrid().P_ensureVisible(row);
    }
}

void CViewInstantValues::P_detachRow(CHGItem* row)
{
    // Ancestors left without children go with it, each out of its map.
    while (row)
    {
        // Read before the row is deleted, because the climb continues from it.
        CHGItem* parent = row->F_getParentItem();
        if (parent)
            parent->removeChild(row);
        else
            F_getGrid().P_removeItem(row);
        // The maps are keyed by model objects, so the row has to be searched for by value. An item
        // row is in none of the three; its entry in m_items must be erased by the caller
        // beforehand.
        for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
            if (it->second == row)
            {
                m_groups.erase(it);
                break;
            }
        for (auto it = m_layers.begin(); it != m_layers.end(); ++it)
            if (it->second.row == row)
            {
                m_layers.erase(it);
                break;
            }
        for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
            if (it->second == row)
            {
                m_sections.erase(it);
                break;
            }
        delete row;
        // The climb ends at a top-level row or at the first ancestor that still has children.
        // Removing the only measure of a file therefore takes its groups, its layer and its
        // section along.
        if (!parent || parent->childCount() > 0)
            break;
        row = parent;
    }
}

void CViewInstantValues::P_removeRows(const void* item)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [item](const auto& entry) { return entry.first == item; });
    if (found == m_items.end())
        return;
    // The row pointer is put aside and the entry erased first. F_isNeeded then no longer counts
    // this row, and the last two calls can release the channel if nothing else uses it.
    CHGItmEdit* row = found->second.row;
    m_items.erase(found);
    P_detachRow(row);
    P_cancelUnneededQueries();
    P_dropUnneededData();
}

void CViewInstantValues::P_removeRowsOfFile(const Business_Processing::CQdfDataFile* dataFile)
{
    // The keys are collected first because P_removeRows erases from m_items, which would
    // invalidate the iterators of this loop.
    std::vector<const void*> removed;
    for (const auto& [key, entry] : m_items)
        if (entry.dataFile == dataFile)
            removed.push_back(key);
    for (const void* key : removed)
        P_removeRows(key);
}

// Time cursor and queries.

void CViewInstantValues::P_writeTimeRow()
{
    if (!m_timeRow || !F_getDocument())
        return;
    const Business_Processing::CProcessingTime& cursor = F_getDocument()->F_getCurrentTime();
    std::string text;
    // An unusable cursor leaves the text empty.
    if (cursor.F_isUsable())
        F_getLibrary().F_getProcessingTimeAdaptor().P_format(cursor, text);
    m_timeRow->P_setValueText(text);
}

void CViewInstantValues::P_onTimeCursor()
{
    // A copy is walked because P_cancelQuery erases from m_pending. The old queries are retired
    // before new ones start, so an answer for an earlier cursor cannot replace a newer one.
    const std::vector<CViewInstantValuesDataQuery*> pending = m_pending;
    for (CViewInstantValuesDataQuery* query : pending)
        P_cancelQuery(query);
    P_writeTimeRow();
    if (!F_getDocument() || !F_getDocument()->F_getCurrentTime().F_isUsable())
        return;
    // Taken by value: P_startQuery sends hints to the views while the loop runs, and the queries
    // of one pass must share the same time.
    const Business_Processing::CProcessingTime cursor = F_getDocument()->F_getCurrentTime();
    for (const T_pair& pair : F_usedPairs())
        P_startQuery(pair, cursor);
    repaint();
}

std::vector<CViewInstantValues::T_pair> CViewInstantValues::F_usedPairs() const
{
    // Rows of one channel share one packet, so a pair is listed once, in row order. Two rows on
    // channel A and one on channel B of the same file give two pairs and at most two queries.
    std::vector<T_pair> pairs;
    for (const auto& [key, entry] : m_items)
    {
        T_pair pair{entry.dataFile, entry.channel};
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
            pairs.push_back(pair);
    }
    return pairs;
}

bool CViewInstantValues::F_isNeeded(const Business_Processing::CQdfDataFile* dataFile,
                                    const std::string& channel) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const auto& entry)
                       { return entry.second.dataFile == dataFile && entry.second.channel == channel; });
}

// The pointer leads into m_loaded and is for immediate use, since adding or erasing entries there
// may invalidate it.
CViewInstantValues::S_loadedData*
CViewInstantValues::F_findLoaded(const Business_Processing::CQdfDataFile* dataFile,
                                 const std::string& channel)
{
    for (S_loadedData& loaded : m_loaded)
        if (loaded.dataFile == dataFile && loaded.channel == channel)
            return &loaded;
    return nullptr;
}

void CViewInstantValues::P_startQuery(const T_pair& pair, const Business_Processing::CProcessingTime& time)
{
    // An entry with this time counts as answered even when its data is null, so a time that gave
    // no packet is not asked for again.
    if (const S_loadedData* loaded = F_findLoaded(pair.first, pair.second); loaded && loaded->time == time)
        return;
    bool kept = false;
    const std::vector<CViewInstantValuesDataQuery*> pending = m_pending;
    for (CViewInstantValuesDataQuery* query : pending)
    {
        if (&query->F_getDataFile() != pair.first || query->F_getChannelName() != pair.second)
            continue;
        // A pending query for the same pair and time is left to finish and makes a new one
        // unnecessary; one for another time is retired.
        if (query->F_getTime() == time)
            kept = true;
        else
            P_cancelQuery(query);
    }
    if (kept || !m_queries || !F_getDocument() || !pair.first)
        return;
    // The query is a raw pointer that outlives this call. P_onQueryLoaded and P_onQueryCanceled
    // delete it when it reports, and P_removeAllQueries deals with those that have not reported.
    auto* query = new CViewInstantValuesDataQuery(F_getDocument()->F_getQdfFileCache(), this, *pair.first,
                                                  pair.second, time);
    // Remembers the offset in force when the question is put. P_reloadChannels compares it with
    // the current one to tell whether the answer is out of date.
    m_askedOffsets[pair] = pair.first->F_getChannelTimeOffset(pair.second);
    // Registered before the loader gets it, because P_onQueryLoaded discards a query it does not
    // find in m_pending.
    m_pending.push_back(query);
    m_queries->F_getLoaderThread().P_addQuery(query);
    F_getDocument()->P_updateAllViews(E_hintQueryManager, nullptr);
}

void CViewInstantValues::P_cancelQuery(CViewInstantValuesDataQuery* query)
{
    // Only a waiting or running query is cancelled at the loader. One in another state may still
    // have its report under way, so it is retired below in the same manner.
    const int state = query->F_getState();
    if ((state == Application::CAsyncQuery::pending || state == Application::CAsyncQuery::processing) &&
        m_queries && m_queries->F_getLoaderThread().F_cancelQuery(query) && F_getDocument())
        F_getDocument()->P_updateAllViews(E_hintQueryManager, nullptr);
    // Done whether or not the loader agreed to cancel: being in m_pending is what makes
    // P_onQueryLoaded use a result.
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), query), m_pending.end());
    // Kept until it reports: its result, should it still come, is then dropped.
    if (std::find(m_cancelled.begin(), m_cancelled.end(), query) == m_cancelled.end())
        m_cancelled.push_back(query);
}

void CViewInstantValues::P_cancelUnneededQueries()
{
    const std::vector<CViewInstantValuesDataQuery*> pending = m_pending;
    for (CViewInstantValuesDataQuery* query : pending)
        if (!F_isNeeded(&query->F_getDataFile(), query->F_getChannelName()))
            P_cancelQuery(query);
}

void CViewInstantValues::P_dropUnneededData()
{
    // A packet stays as long as at least one row uses its file and channel.
    m_loaded.erase(std::remove_if(m_loaded.begin(), m_loaded.end(),
                                  [this](const S_loadedData& loaded)
                                  { return !F_isNeeded(loaded.dataFile, loaded.channel); }),
                   m_loaded.end());
}

void CViewInstantValues::P_removeAllQueries()
{
    bool removed = false;
    // Retired queries are included, since they too still hold this view as their client.
    for (std::vector<CViewInstantValuesDataQuery*>* list : {&m_pending, &m_cancelled})
    {
        for (CViewInstantValuesDataQuery* query : *list)
        {
            // The client is cleared before the withdrawal, so a query that is still running finds
            // nobody to call.
            query->P_setClient(nullptr);
            // When the loader accepts the removal, the query is left to it and must not be deleted
            // here. Otherwise, or with no manager, the view deletes it.
            if (m_queries && m_queries->F_getLoaderThread().F_removeQuery(query))
                removed = true;
            else
                delete query;
        }
        list->clear();
    }
    if (removed && F_getDocument())
        F_getDocument()->P_updateAllViews(E_hintQueryManager, nullptr);
}

void CViewInstantValues::P_onQueryLoaded(CViewInstantValuesDataQuery* query)
{
    // The view takes ownership, so the query is deleted on each way out. The channel reference
    // below belongs to the query and ends with it.
    std::unique_ptr<CViewInstantValuesDataQuery> owned(query);
    const auto pending = std::find(m_pending.begin(), m_pending.end(), query);
    if (pending == m_pending.end())
    {
        // A retired query: its result is never shown.
        m_cancelled.erase(std::remove(m_cancelled.begin(), m_cancelled.end(), query), m_cancelled.end());
        return;
    }
    m_pending.erase(pending);
    const Business_Processing::CQdfDataFile* dataFile = &query->F_getDataFile();
    const std::string& channel = query->F_getChannelName();
    S_loadedData* loaded = F_findLoaded(dataFile, channel);
    if (!loaded)
    {
        m_loaded.push_back({dataFile, channel, query->F_getTime(), nullptr});
        loaded = &m_loaded.back();
    }
    // The time is recorded even if no packet came. The rows then turn blank, and P_startQuery
    // knows that this time has been dealt with.
    loaded->time = query->F_getTime();
    loaded->data = query->F_takeResult();
    if (loaded->data)
        P_echo(*query, *loaded->data);
    P_rewriteValues();
}

void CViewInstantValues::P_onQueryCanceled(CViewInstantValuesDataQuery* query)
{
    // The report may concern a query from either list, and erasing one that is absent changes
    // nothing. Both lists must be free of the pointer before the delete.
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), query), m_pending.end());
    m_cancelled.erase(std::remove(m_cancelled.begin(), m_cancelled.end(), query), m_cancelled.end());
    delete query;
    P_rewriteValues();
}

void CViewInstantValues::P_echo(const CViewInstantValuesDataQuery& query, const CViewInstantValuesData& data)
{
    if (!m_echo)
        return;
    // A packet without a readable date is not echoed, as the listener receives the date with each
    // value.
    int64_t date = 0;
    if (!data.F_getDateTicks(date))
        return;
    for (const auto& [key, entry] : m_items)
    {
        // Enumeration rows are passed over: the echo carries the numbers of measures only, without
        // the multiplier that F_valueText applies for display.
        if (entry.dataFile != &query.F_getDataFile() || entry.channel != query.F_getChannelName() ||
            !entry.enumeration.empty())
            continue;
        uint16_t index = 0;
        double value = 0.0;
        if (data.F_getPacketDef().F_getFieldIndex(entry.field, index) &&
            Presentation_Graphics::F_getFieldValue(data.F_getPacket(), index, value))
            m_echo(entry.dataFile, entry.channel, entry.field, Tools_DateTime::CDateTimeSpan(date), value);
    }
}

// Serves a change of time offset while the cursor stands still. The affected channels are listed
// first, then their queries and packets are dropped, and only then are new queries started:
// P_startQuery would otherwise find an entry for the same time and return at once.
void CViewInstantValues::P_reloadChannels(const Business_Processing::CQdfDataFile* dataFile,
                                          bool onlyChangedChannels)
{
    std::vector<std::string> channels;
    for (const T_pair& pair : F_usedPairs())
    {
        if (pair.first != dataFile)
            continue;
        if (onlyChangedChannels)
        {
            // A channel is left alone only if it was asked with the offset it has now and has an
            // entry in m_loaded. One asked at offset 0 that now has 5 is loaded again, and so is
            // one still waiting for its answer.
            const auto asked = m_askedOffsets.find(pair);
            if (asked != m_askedOffsets.end() &&
                asked->second == dataFile->F_getChannelTimeOffset(pair.second) &&
                F_findLoaded(pair.first, pair.second))
                continue;
        }
        channels.push_back(pair.second);
    }
    for (const std::string& channel : channels)
    {
        const std::vector<CViewInstantValuesDataQuery*> pending = m_pending;
        for (CViewInstantValuesDataQuery* query : pending)
            if (&query->F_getDataFile() == dataFile && query->F_getChannelName() == channel)
                P_cancelQuery(query);
        m_loaded.erase(std::remove_if(m_loaded.begin(), m_loaded.end(),
                                      [&](const S_loadedData& loaded)
                                      { return loaded.dataFile == dataFile && loaded.channel == channel; }),
                       m_loaded.end());
    }
    // The affected cells go blank here and stay so until the new answers arrive, or for good if
    // the cursor is unusable.
    P_rewriteValues();
    if (!F_getDocument() || !F_getDocument()->F_getCurrentTime().F_isUsable())
        return;
    const Business_Processing::CProcessingTime cursor = F_getDocument()->F_getCurrentTime();
    for (const std::string& channel : channels)
        P_startQuery({dataFile, channel}, cursor);
}

// Values.

std::string CViewInstantValues::F_valueText(const S_itemRow& item, const CViewInstantValuesData& data) const
{
    uint16_t index = 0;
    // A packet definition without this field gives an empty text, as does a value that cannot be
    // read.
    if (!data.F_getPacketDef().F_getFieldIndex(item.field, index))
        return {};
    if (item.enumeration.empty())
    {
        double value = 0.0;
        if (!Presentation_Graphics::F_getFieldValue(data.F_getPacket(), index, value))
            return {};
        // Stays at 1 without a document; otherwise the adaptor lookup may change it to suit the
        // nature of the measure.
        double multiplier = 1.0;
        const Business_UserInterface_Text::CNumericValueAdaptor* adaptor =
            F_getDocument() ? F_getDocument()->F_getValueAdaptor(
                                  Storage_Qdf::CQdfFieldDef::F_getNatureName(item.nature), multiplier)
                            : nullptr;
        return F_formatSignificant(adaptor, multiplier, value, 4);
    }
    uint32_t raw = 0;
    // The definition is looked up anew, and the cast returns null for a missing field as well as
    // for one of another kind.
    const auto* enumeration = dynamic_cast<const Business_DataModel::CDataEnumDef*>(F_findField(item));
    if (!enumeration || !F_readIntegerField(data.F_getPacket(), index, raw))
        return {};
    // An enumeration may occupy only part of the field, so its own bits are cut out before the
    // literal is looked up.
    const uint32_t value = F_extractBits(raw, enumeration->F_getStartBit(), enumeration->F_getSize());
    const Business_DataModel::CDataEnumDefLiteral* literal = enumeration->F_getLiteral(value);
    // A value without a literal of its own falls back on the enumeration's otherwise literal. The
    // number is shown only when that is missing too.
    if (!literal)
        literal = enumeration->F_getOtherwise();
    if (literal)
        return literal->F_getDisplayLabel();
    char text[64];
    // The whole raw field is printed as a signed number, so 0xFFFFFFFF appears as -1. The fixed
    // part takes 19 characters and the number at most 11, which fits the buffer.
    std::snprintf(text, sizeof text, "unsupported value: %d", static_cast<int32_t>(raw));
    return text;
}

void CViewInstantValues::P_rewriteValues()
{
    // Texts are set anew from m_loaded, to empty where there is no packet, so a dropped packet
    // leaves no old value behind.
    for (const auto& [key, entry] : m_items)
    {
        const S_loadedData* loaded = F_findLoaded(entry.dataFile, entry.channel);
        entry.row->P_setValueText(loaded && loaded->data ? F_valueText(entry, *loaded->data) : std::string());
    }
    for (auto& [layer, layerRow] : m_layers)
    {
        const S_loadedData* loaded = F_findLoaded(layerRow.pair.first, layerRow.pair.second);
        std::string text;
        int64_t date = 0;
        if (loaded && loaded->data && loaded->data->F_getDateTicks(date))
        {
            Business_Processing::CProcessingTime time;
            // The packet's date is in file time and is converted back with the same file and
            // channel that the query used for the cursor. The layer row thus shows the date of the
            // packet found, which can differ from the cursor.
            if (layerRow.pair.first->F_toProcessingTime(
                    Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(date)),
                    &layerRow.pair.second, time))
                F_getLibrary().F_getProcessingTimeAdaptor().P_format(time, text);
        }
        layerRow.row->P_setValueText(text);
    }
    update();
}

// Edits, drops and commands.

void CViewInstantValues::P_onChanged(void* context, CHGItem* item)
{
    auto* view = static_cast<CViewInstantValues*>(context);
    // An edit of the time row is the only change acted upon.
    if (item != view->m_timeRow || !view->F_getDocument())
        return;
    const Business_Project::CProcessingTimeAdaptor& adaptor =
        view->F_getLibrary().F_getProcessingTimeAdaptor();
    Business_Processing::CProcessingTime time;
    if (!adaptor.F_parse(view->m_timeRow->F_getValueText(), time) || !time.F_isUsable())
    {
        // Text that does not parse to a usable time is replaced by the cursor the document still
        // has.
        view->P_writeTimeRow();
        return;
    }
    std::string text;
    // The accepted time is formatted again, so the cell shows the adaptor's own notation whatever
    // form was typed.
    adaptor.P_format(time, text);
    view->m_timeRow->P_setValueText(text);
    // The document must hold the new time before the hint goes out, because P_onTimeCursor reads
    // it from there.
    view->F_getDocument()->P_setCurrentTime(time);
    // Object 1: the cursor was typed, not pointed.
    view->F_getDocument()->P_updateAllViews(E_hintTimeCursor, reinterpret_cast<const void*>(1));
}

bool CViewInstantValues::F_canDrop(const QPoint&, const Business::CBusinessObject* object)
{
    Business_Project::CProject* project = F_getDocument() ? F_getDocument()->F_getProject() : nullptr;
    if (!project || !object)
        return false;
    const Business_InstantValues::CIVSettings& settings = project->F_getInstantValues();
    if (const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(object))
    {
        // File, layer name and field name identify a measure in the settings, and one that is
        // already listed is refused.
        const Business_DataModel::CDataLayer* layer = measure->F_getLayer();
        return layer && !settings.F_findMeasureItem(layer->F_getDataFile(), layer->F_getName(),
                                                    measure->F_getPacketFieldName());
    }
    if (const auto* enumeration = dynamic_cast<const Business_DataModel::CDataEnumDef*>(object))
    {
        // The enumeration's own name is part of the lookup, since one field can hold several
        // enumerations.
        const Business_DataModel::CDataLayer* layer = enumeration->F_getLayer();
        return layer &&
               !settings.F_findEnumItem(layer->F_getDataFile(), layer->F_getName(),
                                        enumeration->F_getPacketFieldName(), enumeration->F_getName());
    }
    // A group is accepted without a look at its children, even if some of them are already listed.
    return dynamic_cast<const Business_DataModel::CDataGroup*>(object) != nullptr;
}

bool CViewInstantValues::F_drop(const QPoint&, const Business::CBusinessObject* object)
{
    Application_Base::CBaseDocument* document = F_getDocument();
    if (!document || !object)
        return false;
    // The grid is not touched here. The drop becomes a request to the document, and the rows are
    // added when a hint comes back to OnUpdate.
    if (const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(object))
    {
        const Business_DataModel::CDataLayer* layer = measure->F_getLayer();
        if (layer)
            document->F_doUserAction(std::make_unique<Application_Base_UserActions::CAddInstantValueMeasure>(
                document, layer->F_getDataFile(), layer->F_getName(), measure->F_getPacketFieldName(),
                measure->F_getNature()));
    }
    else if (const auto* enumeration = dynamic_cast<const Business_DataModel::CDataEnumDef*>(object))
    {
        const Business_DataModel::CDataLayer* layer = enumeration->F_getLayer();
        if (layer)
            document->F_doUserAction(std::make_unique<Application_Base_UserActions::CAddInstantValueEnum>(
                document, layer->F_getDataFile(), layer->F_getName(), enumeration->F_getName(),
                enumeration->F_getPacketFieldName()));
    }
    else if (const auto* group = dynamic_cast<const Business_DataModel::CDataGroup*>(object))
        document->F_addInstantValueGroup(group);
    return true;
}

std::string CViewInstantValues::F_getCommandText(int command) const
{
    return command == E_cmdRemove ? "&Remove" : CGridPaneView::F_getCommandText(command);
}

bool CViewInstantValues::F_isCommandEnabled(int command) const
{
    if (command == E_cmdRemove)
    {
        const CHGItem* selected = F_getSelectedItem();
        // The time row is part of the view and not an item, so it cannot be removed.
        return selected && selected != m_timeRow;
    }
    return CGridPaneView::F_isCommandEnabled(command);
}

void CViewInstantValues::P_onCommand(int command)
{
    if (command != E_cmdRemove)
    {
        CGridPaneView::P_onCommand(command);
        return;
    }
    CHGItem* selected = F_getSelectedItem();
    if (!selected || selected == m_timeRow || !F_getDocument())
        return;
    // The items under the row: the row itself when it is one, else every one below it.
    std::vector<Business_InstantValues::CIVItem*> items;
    // The items are collected before the first action runs, since a removal may come back as a
    // hint that erases from m_items. The keys are the item addresses that P_addRows stored
    // untyped, so the cast gives back the same objects.
    for (const auto& [key, entry] : m_items)
        if (entry.row == selected || entry.row->F_isDescendantOf(selected))
            items.push_back(static_cast<Business_InstantValues::CIVItem*>(const_cast<void*>(key)));
    Application_Base::CBaseDocument* document = F_getDocument();
    for (Business_InstantValues::CIVItem* item : items)
        document->F_doUserAction(
            std::make_unique<Application_Base_UserActions::CRemoveInstantValue>(document, item));
}

// Updates.

void CViewInstantValues::OnUpdate(int hint, const void* object)
{
    // What object points to depends on the hint: a data file, an item, a group or a mere marker.
    // The casts below hold only if the sender passes the matching kind.
    switch (hint)
    {
    case E_hintRebuild:
    case E_hintTimeReference:
        P_rebuild();
        break;
    case E_hintDataFileAboutToBeRemoved:
    {
        const auto* dataFile = static_cast<const Business_Processing::CQdfDataFile*>(object);
        // When this case ends, no row, loaded packet or pending query refers to the file any more.
        // The rows go after the packets, and removing them also retires the queries of their
        // channels.
        m_loaded.erase(std::remove_if(m_loaded.begin(), m_loaded.end(),
                                      [dataFile](const S_loadedData& loaded)
                                      { return loaded.dataFile == dataFile; }),
                       m_loaded.end());
        P_removeRowsOfFile(dataFile);
        P_cancelUnneededQueries();
        update();
        break;
    }
    case E_hintDataFileReloaded:
    {
        bool changed = false;
        std::vector<const void*> lost;
        // A reload can take fields away and bring others back. Rows whose field is gone are
        // removed first; then the items in the settings that have no row get another try.
        for (const auto& [key, entry] : m_items)
            if (!F_findField(entry))
                lost.push_back(key);
        for (const void* key : lost)
        {
            P_removeRows(key);
            changed = true;
        }
        Business_Project::CProject* project = F_getDocument() ? F_getDocument()->F_getProject() : nullptr;
        if (project)
            for (const auto& item : project->F_getInstantValues().F_getItems())
                if (!F_getItemRow(item.get()))
                {
                    P_addRows(item.get(), false);
                    // P_addRows returns nothing, so looking for the row tells whether it was made.
                    // An item whose field is still missing has no effect on changed.
                    changed = changed || F_getItemRow(item.get());
                }
        if (changed)
        {
            P_cancelUnneededQueries();
            P_dropUnneededData();
            update();
        }
        break;
    }
    case E_hintDataFilePath:
    {
        const auto* dataFile = static_cast<const Business_Processing::CQdfDataFile*>(object);
        // Only the label changes. A query already under way keeps the path it copied when it was
        // made.
        if (CHGItem* section = F_getSectionRow(dataFile))
            section->setText(0, QString::fromStdString(F_fileName(*dataFile)));
        break;
    }
    case E_hintDataFileTimeOffset:
        // The offset of the file bears on all its channels, so each one in use is loaded again
        // without comparing offsets.
        P_reloadChannels(static_cast<const Business_Processing::CQdfDataFile*>(object), false);
        break;
    case E_hintChannelTimeOffset:
        // The hint names the file only: the channels whose own offset moved are loaded again.
        P_reloadChannels(static_cast<const Business_Processing::CQdfDataFile*>(object), true);
        break;
    case E_hintInstantValueAdded:
        if (object)
            P_addRows(static_cast<const Business_InstantValues::CIVItem*>(object), true);
        update();
        break;
    case E_hintInstantValueRemoved:
        // An item whose field was not found in the model has no row, and then there is nothing to
        // take out.
        if (F_getItemRow(object))
        {
            P_removeRows(object);
            update();
        }
        break;
    case E_hintInstantValueGroupAdded:
    {
        const auto* group = static_cast<const Business_DataModel::CDataGroup*>(object);
        Business_Project::CProject* project = F_getDocument() ? F_getDocument()->F_getProject() : nullptr;
        if (!group || !project)
            break;
        std::vector<const Business_InstantValues::CIVItem*> items;
        // A std::function is needed because the lambda calls itself for nested groups. It walks
        // depth first, so the items come out in the order of the model.
        std::function<void(const Business_DataModel::CDataGroup&)> collect =
            [&](const Business_DataModel::CDataGroup& current)
        {
            for (const auto& child : current.F_getChildren())
            {
                const Business_DataModel::CDataLayer* layer = child->F_getLayer();
                if (!layer)
                    continue;
                const Business_InstantValues::CIVItem* item = nullptr;
                if (const auto* measure =
                        dynamic_cast<const Business_DataModel::CDataMeasureDef*>(child.get()))
                    item = project->F_getInstantValues().F_findMeasureItem(
                        layer->F_getDataFile(), layer->F_getName(), measure->F_getPacketFieldName());
                else if (const auto* enumeration =
                             dynamic_cast<const Business_DataModel::CDataEnumDef*>(child.get()))
                    item = project->F_getInstantValues().F_findEnumItem(
                        layer->F_getDataFile(), layer->F_getName(), enumeration->F_getPacketFieldName(),
                        enumeration->F_getName());
                else if (const auto* nested =
                             dynamic_cast<const Business_DataModel::CDataGroup*>(child.get()))
                    collect(*nested);
                if (item)
                    items.push_back(item);
            }
        };
        collect(*group);
        // Existing rows are taken out and added again, so that they follow the order of the group.
        // This bypasses P_removeRows on purpose: it would retire the queries and drop the packets
        // of channels whose rows return a moment later.
        for (const Business_InstantValues::CIVItem* item : items)
            if (F_getItemRow(item))
            {
                const auto found = std::find_if(m_items.begin(), m_items.end(),
                                                [item](const auto& entry) { return entry.first == item; });
                CHGItmEdit* row = found->second.row;
                m_items.erase(found);
                P_detachRow(row);
            }
        for (const Business_InstantValues::CIVItem* item : items)
            P_addRows(item, true);
        // The group has a row only if at least one item below it got one. It is selected last,
        // which replaces the selection that P_addRows made for each item.
        if (CHGItem* groupRow = F_getGroupRow(group))
        {
            groupRow->setExpanded(true);
            F_getGrid().P_selectItem(groupRow);
            F_getGrid().P_ensureVisible(groupRow);
        }
        update();
        break;
    }
    case E_hintTimeCursor:
        P_onTimeCursor();
        break;
    default:
        break;
    }
}

} // namespace Application_Base_View_InstantValues
