#pragma once

#include "importers/tabulon/tabulon_field.h"

namespace Application_Tabulon
{

class CTabulonRecordProcessor;
class CTabulonVariable;

// A field whose value is "$" and the name of one of the record's variables.
class CTabulonFieldVariable : public CTabulonField
{
  public:
    CTabulonFieldVariable(TNotification& notifier, const Storage_Qdf::CQdfPacketDef& packetDef,
                          const Business_DataIO::CGenericTextFieldDefinition& fieldDef,
                          const CTabulonRecordProcessor& processor)
        : CTabulonField(notifier, packetDef, fieldDef), m_processor(processor)
    {
    }
    // Binds and finds the variable; false with message 15 (no "$") or 16 (no such variable).
    bool F_initialize() override;
    // The variable's current value written as the field's.
    bool F_write(Storage_Qdf::CQdfFixedSizePacket& packet, bool& continueImport) override;

  private:
    const CTabulonRecordProcessor& m_processor;
    const CTabulonVariable* m_variable = nullptr;
};

} // namespace Application_Tabulon
