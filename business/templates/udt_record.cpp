#include "business/templates/udt_record.h"

#include "business/templates/udt_field_constant.h"
#include "business/templates/udt_field_data_source.h"
#include "business/templates/udt_field_variable.h"
#include "business/templates/udt_user_defined_template.h"

#include <cstdio>

namespace Business_DataIO
{

CUdtRecord::CUdtRecord(const CUdtUserDefinedTemplate& owner, const CUdtDataSource& primaryDataSource,
                       const std::string& fieldSeparator, const std::string& recordSeparator,
                       bool nmeaChecksum)
    : m_owner(&owner), m_primaryDataSource(&primaryDataSource), m_fieldSeparator(fieldSeparator),
      m_recordSeparator(recordSeparator), m_nmeaChecksum(nmeaChecksum)
{
}

CUdtRecord::~CUdtRecord()
{
    // Fields and transformations refer to the variables.
    m_fields.clear();
    m_transformations.clear();
}

CUdtFilter* CUdtRecord::F_addFilter(const std::string& dataSourceId, const std::string& fieldName,
                                    const std::string& parameterName)
{
    const CUdtDataSource* dataSource = m_owner->F_findDataSource(dataSourceId);
    const CUdtParameter* parameter = m_owner->F_findParameter(parameterName);
    if (dataSource == nullptr || parameter == nullptr)
        return nullptr;
    m_filters.push_back(std::make_unique<CUdtFilter>(*dataSource, fieldName, *parameter));
    return m_filters.back().get();
}

bool CUdtRecord::F_canCreateVariable(const std::string& name) const
{
    return CUdtUserDefinedTemplate::F_isValidName(name) && m_variables.count(name) == 0;
}

CUdtVariable* CUdtRecord::F_createVariable(const std::string& name)
{
    auto& slot = m_variables[name];
    slot = std::make_unique<CUdtVariable>(name, CUdtVariable::E_double);
    return slot.get();
}

CUdtCoordinateTransformation* CUdtRecord::F_addCoordinateTransformation(
    const std::string& sourceReference, const std::string& targetReference, const std::string& dataSourceId,
    const std::string& sourceX, const std::string& sourceY, const std::string& sourceZ,
    const std::string& targetX, const std::string& targetY, const std::string& targetZ)
{
    const CUdtSpatialReference* source = m_owner->F_findSpatialReference(sourceReference);
    const CUdtSpatialReference* target = m_owner->F_findSpatialReference(targetReference);
    const CUdtDataSource* dataSource = m_owner->F_findDataSource(dataSourceId);
    // Everything is checked before any variable is created, so that a refusal leaves the record as it was.
    if (source == nullptr || target == nullptr || dataSource == nullptr || !F_canCreateVariable(targetX) ||
        !F_canCreateVariable(targetY) || targetX == targetY)
        return nullptr;
    const CUdtVariable* x = F_createVariable(targetX);
    const CUdtVariable* y = F_createVariable(targetY);
    const CUdtVariable* z = nullptr;
    if (!targetZ.empty() && F_canCreateVariable(targetZ))
        z = F_createVariable(targetZ);
    m_transformations.push_back(std::make_unique<CUdtCoordinateTransformation>(
        *source, *target, *dataSource, sourceX, sourceY, sourceZ, *x, *y, z));
    return m_transformations.back().get();
}

CUdtFieldConstant* CUdtRecord::F_addConstantField(const std::string& text)
{
    auto field = std::make_unique<CUdtFieldConstant>(*this, text);
    CUdtFieldConstant* result = field.get();
    m_fields.push_back(std::move(field));
    return result;
}

CUdtFieldDataSource* CUdtRecord::F_addDataSourceField(const std::string& dataSourceId,
                                                      const std::string& fieldName)
{
    const CUdtDataSource* dataSource = m_owner->F_findDataSource(dataSourceId);
    if (dataSource == nullptr)
        return nullptr;
    auto field = std::make_unique<CUdtFieldDataSource>(*this, *dataSource, fieldName);
    CUdtFieldDataSource* result = field.get();
    m_fields.push_back(std::move(field));
    return result;
}

CUdtFieldVariable* CUdtRecord::F_addVariableField(const std::string& variableName)
{
    const CUdtVariable* variable = F_findVariable(variableName);
    if (variable == nullptr)
        return nullptr;
    auto field = std::make_unique<CUdtFieldVariable>(*this, *variable);
    CUdtFieldVariable* result = field.get();
    m_fields.push_back(std::move(field));
    return result;
}

CUdtVariable* CUdtRecord::F_findVariable(const std::string& name) const
{
    const auto found = m_variables.find(name);
    return found == m_variables.end() ? nullptr : found->second.get();
}

std::string CUdtRecord::F_getText(const IUdtLineContext& context,
                                  const Tools_DateTime::CDateTime& origin) const
{
    std::string text;
    for (std::size_t n = 0; n < m_fields.size(); ++n)
    {
        if (n != 0)
            text += m_fieldSeparator;
        text += m_fields[n]->F_getText(context, origin);
    }
    if (m_nmeaChecksum)
    {
        unsigned checksum = 0;
        for (std::size_t n = 1; n < text.size(); ++n)
            checksum ^= static_cast<unsigned char>(text[n]);
        char digits[8];
        std::snprintf(digits, sizeof digits, "*%02X", checksum);
        text += digits;
    }
    return text + m_recordSeparator;
}

} // namespace Business_DataIO
