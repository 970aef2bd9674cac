#pragma once

#include "business/data_model/data_field_def.h"

#include <cstdint>
#include <string>

namespace Business_DataModel
{

// A field that holds a physical measure; its nature code chooses the field's value adaptor. It is
// listed in its layer's measures while it lives.
class CDataMeasureDef : public CDataFieldDef
{
  public:
    CDataMeasureDef(CDataLayer* layer, CDataGroup* parent, const std::string& packetFieldName,
                    uint16_t packetFieldIndex, const std::string& name, const std::string& description,
                    uint8_t nature);
    ~CDataMeasureDef() override;

    uint8_t F_getNature() const { return m_nature; }

  private:
    uint8_t m_nature;
};

} // namespace Business_DataModel
