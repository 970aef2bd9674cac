/*
 * Ties raw values to literals by address and keeps each literal's list index beside it. Literals
 * must be added first, since values and the otherwise literal are accepted only for literals
 * already in the list.
 */
#include "business/data_model/data_enum_def.h"

#include <memory>

namespace Business_DataModel
{

// Compares addresses, so an equal name in another enumeration does not match.
int32_t CDataEnumDef::F_indexOf(const CDataEnumDefLiteral* literal) const
{
    for (std::size_t i = 0; i < m_literals.size(); ++i)
    {
        if (m_literals[i].get() == literal)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CDataEnumDefLiteral* CDataEnumDef::F_addLiteral(const std::string& name, const std::string& description)
{
    m_literals.push_back(std::make_unique<CDataEnumDefLiteral>(name, description));
    return m_literals.back().get();
}

bool CDataEnumDef::F_addValue(uint32_t value, const CDataEnumDefLiteral* literal)
{
    if (literal == nullptr || F_indexOf(literal) < 0)
        return false;
    const auto held = m_literalOfValue.find(value);
    // Repeating an existing pair is accepted; only a different literal is refused.
    if (held != m_literalOfValue.end() && held->second != literal)
        return false;
    m_literalOfValue[value] = literal;
    // Rebuilt whole so that both maps keep the same keys. Indexes stay right because literals are
    // only ever appended.
    m_literalIndexOfValue.clear();
    for (const auto& [mapped, mappedLiteral] : m_literalOfValue)
        m_literalIndexOfValue[mapped] = F_indexOf(mappedLiteral);
    return true;
}

// A null or foreign literal leaves the previous choice in place.
void CDataEnumDef::P_setOtherwise(const CDataEnumDefLiteral* literal)
{
    const int32_t index = literal != nullptr ? F_indexOf(literal) : -1;
    if (index < 0)
        return;
    m_otherwise = literal;
    m_otherwiseIndex = index;
}

// Does not fall back to the otherwise literal; the caller does that.
const CDataEnumDefLiteral* CDataEnumDef::F_getLiteral(uint32_t value) const
{
    const auto found = m_literalOfValue.find(value);
    return found == m_literalOfValue.end() ? nullptr : found->second;
}

int32_t CDataEnumDef::F_getLiteralIndex(uint32_t value) const
{
    const auto found = m_literalIndexOfValue.find(value);
    return found == m_literalIndexOfValue.end() ? -1 : found->second;
}

} // namespace Business_DataModel
