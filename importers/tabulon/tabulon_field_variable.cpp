/*
 * Feeds a packet field from a variable of the record processor. F_initialize resolves the name
 * once and keeps the pointer, so the variable must outlive this field. F_write takes the
 * variable's value anew on each call.
 */
#include "importers/tabulon/tabulon_field_variable.h"

#include "importers/tabulon/tabulon_messages.h"
#include "importers/tabulon/tabulon_record_processor.h"

namespace Application_Tabulon
{

bool CTabulonFieldVariable::F_initialize()
{
    if (!F_bind())
        return false;
    const std::string& text = m_fieldDef.F_getValue();
    if (text.empty() || text[0] != '$')
    {
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::notAVariableField, {text}));
        return false;
    }
    // The value "$depth" looks up the variable "depth".
    const std::string name = text.substr(1);
    m_variable = m_processor.F_findVariable(name);
    if (!m_variable)
    {
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::undefinedVariable, {name}));
        return false;
    }
    return true;
}

bool CTabulonFieldVariable::F_write(Storage_Qdf::CQdfFixedSizePacket& packet, bool& continueImport)
{
    if (!m_variable)
        return false;
    m_value = m_variable->F_getValue();
    return CTabulonField::F_write(packet, continueImport);
}

} // namespace Application_Tabulon
