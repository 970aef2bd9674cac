/*
 * Keeps a layer's two flat lists of measures in step with its tree of children. A measure enters
 * the first list from its own constructor and leaves both from its destructor, so the lists hold
 * plain pointers and are never used to delete anything.
 */
#include "business/data_model/data_layer.h"

#include "business/data_model/data_measure_def.h"

#include <algorithm>

namespace Business_DataModel
{

CDataLayer::CDataLayer(const Business_Processing::CQdfDataFile* dataFile, uint16_t channelId,
                       const std::string& name, const std::string& description, uint16_t packetId,
                       uint32_t packetVersion)
    : m_dataFile(dataFile), m_channelId(channelId), m_children(this, nullptr), m_name(name),
      m_description(description), m_displayName(name), m_packetId(packetId), m_packetVersion(packetVersion)
{
}

CDataLayer::~CDataLayer()
{
    // The measures take themselves out of the lists while those still exist.
    m_children.P_clear();
}

CDataMeasureDef* CDataLayer::F_findFieldDef(const std::string& packetFieldName) const
{
    // With two measures of the same name, the one created earlier wins.
    for (CDataMeasureDef* measure : m_measures)
    {
        if (measure->F_getName() == packetFieldName)
            return measure;
    }
    return nullptr;
}

void CDataLayer::P_addGroupingMeasure(CDataMeasureDef* measure)
{
    if (measure != nullptr &&
        std::find(m_groupingMeasures.begin(), m_groupingMeasures.end(), measure) == m_groupingMeasures.end())
        m_groupingMeasures.push_back(measure);
}

void CDataLayer::P_registerMeasure(CDataMeasureDef* measure)
{
    m_measures.push_back(measure);
}

void CDataLayer::P_forgetMeasure(const CDataMeasureDef* measure)
{
    std::erase(m_measures, measure);
    // A grouping measure stands in both lists, so it must leave both; a pointer left here would
    // dangle.
    std::erase(m_groupingMeasures, measure);
}

} // namespace Business_DataModel
