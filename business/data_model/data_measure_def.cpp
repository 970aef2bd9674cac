/*
 * Ties a measure's lifetime to its layer's lists: the constructor registers it and the destructor
 * withdraws it, so the layer must outlive its measures. Without a layer both steps are skipped.
 */
#include "business/data_model/data_measure_def.h"

#include "business/data_model/data_layer.h"

namespace Business_DataModel
{

CDataMeasureDef::CDataMeasureDef(CDataLayer* layer, CDataGroup* parent, const std::string& packetFieldName,
                                 uint16_t packetFieldIndex, const std::string& name,
                                 const std::string& description, uint8_t nature)
    : CDataFieldDef(layer, parent, packetFieldName, packetFieldIndex, name, description), m_nature(nature)
{
    if (layer != nullptr)
        layer->P_registerMeasure(this);
}

CDataMeasureDef::~CDataMeasureDef()
{
    if (F_getLayer() != nullptr)
        F_getLayer()->P_forgetMeasure(this);
}

} // namespace Business_DataModel
