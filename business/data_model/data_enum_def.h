#pragma once

#include "business/data_model/data_enum_def_literal.h"
#include "business/data_model/data_field_def.h"
#include "business/project/owned_list.h"

#include <cstdint>
#include <map>
#include <string>

namespace Business_DataModel
{

// A bit range of a packet field whose values are named literals, with an optional literal for
// the values that no literal lists.
class CDataEnumDef : public CDataFieldDef
{
  public:
    using TLiterals = Business::TOwnedList<CDataEnumDefLiteral>;

    CDataEnumDef(CDataLayer* layer, CDataGroup* parent, const std::string& packetFieldName,
                 uint16_t packetFieldIndex, const std::string& name, const std::string& description,
                 uint16_t size, uint16_t startBit)
        : CDataFieldDef(layer, parent, packetFieldName, packetFieldIndex, name, description), m_size(size),
          m_startBit(startBit)
    {
    }

    // Number of bits of the value inside the packet field, and the position of its lowest bit.
    uint16_t F_getSize() const { return m_size; }
    uint16_t F_getStartBit() const { return m_startBit; }

    const TLiterals& F_getLiterals() const { return m_literals; }
    // Appends a literal (display label = name).
    CDataEnumDefLiteral* F_addLiteral(const std::string& name, const std::string& description);
    // Maps the value to a literal of the list; false when the literal is not in the list or the
    // value already maps to another literal.
    bool F_addValue(uint32_t value, const CDataEnumDefLiteral* literal);
    // Makes a literal of the list the otherwise literal.
    void P_setOtherwise(const CDataEnumDefLiteral* literal);

    // The literal listing the value, or none.
    const CDataEnumDefLiteral* F_getLiteral(uint32_t value) const;
    // The index in the literal list of the literal listing the value; -1 when none lists it.
    int32_t F_getLiteralIndex(uint32_t value) const;
    const CDataEnumDefLiteral* F_getOtherwise() const { return m_otherwise; }
    int32_t F_getOtherwiseIndex() const { return m_otherwiseIndex; }
    // Every value a literal lists, with that literal's index in the list.
    const std::map<uint32_t, int32_t>& F_getLiteralIndexes() const { return m_literalIndexOfValue; }

  private:
    int32_t F_indexOf(const CDataEnumDefLiteral* literal) const;

    TLiterals m_literals;
    std::map<uint32_t, const CDataEnumDefLiteral*> m_literalOfValue;
    std::map<uint32_t, int32_t> m_literalIndexOfValue;
    uint16_t m_size;
    uint16_t m_startBit;
    const CDataEnumDefLiteral* m_otherwise = nullptr;
    int32_t m_otherwiseIndex = -1;
};

} // namespace Business_DataModel
