#pragma once

#include "business/data_model/value.h"
#include "business/text_formats/generic_text_field_definition.h"
#include "foundation/process_interfaces.h"

#include <cstdint>
#include <optional>

namespace Storage_Qdf
{
class CQdfFieldDef;
class CQdfFixedSizePacket;
class CQdfPacketDef;
} // namespace Storage_Qdf

namespace Application_Tabulon
{

// One field of a record's output packet and the value it writes there.
class CTabulonField
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;

    CTabulonField(TNotification& notifier, const Storage_Qdf::CQdfPacketDef& packetDef,
                  const Business_DataIO::CGenericTextFieldDefinition& fieldDef);
    virtual ~CTabulonField() = default;
    CTabulonField(const CTabulonField&) = delete;
    CTabulonField& operator=(const CTabulonField&) = delete;

    // Finds the packet's field of the same name; false, with message 13, when there is none.
    bool F_bind();
    virtual bool F_initialize() = 0;
    // Writes the value at the field; false when unbound, when the value's kind does not suit the
    // field's type, or when the packet has no room for it.
    virtual bool F_write(Storage_Qdf::CQdfFixedSizePacket& packet, bool& continueImport);

    const std::string& F_getName() const { return m_fieldDef.F_getName(); }
    const Business_DataIO::CValue& F_getValue() const { return m_value; }

    // Seconds as 100-ns ticks, to the nearest tick with halves away from zero; false when out of range.
    static bool F_secondsToTicks(double seconds, int64_t& ticks);

  protected:
    TNotification& m_notifier;
    const Storage_Qdf::CQdfPacketDef& m_packetDef;
    const Storage_Qdf::CQdfFieldDef* m_qdfField = nullptr;
    const Business_DataIO::CGenericTextFieldDefinition& m_fieldDef;
    std::optional<uint16_t> m_index;
    Business_DataIO::CValue m_value;
};

} // namespace Application_Tabulon
