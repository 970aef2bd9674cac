#pragma once

#include "business/templates/udt_coordinate_transformation.h"
#include "business/templates/udt_field.h"
#include "business/templates/udt_filter.h"
#include "business/templates/udt_variable.h"
#include "foundation/business_object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{

class CUdtDataSource;
class CUdtFieldConstant;
class CUdtFieldDataSource;
class CUdtFieldVariable;
class CUdtUserDefinedTemplate;

// One kind of output line of a template: one line per packet of the primary data source, made of the
// fields in order. The record owns its filters, transformations, variables and fields.
class CUdtRecord : public Business::CBusinessObject
{
  public:
    CUdtRecord(const CUdtUserDefinedTemplate& owner, const CUdtDataSource& primaryDataSource,
               const std::string& fieldSeparator, const std::string& recordSeparator, bool nmeaChecksum);
    CUdtRecord(const CUdtRecord&) = delete;
    CUdtRecord& operator=(const CUdtRecord&) = delete;
    ~CUdtRecord() override;

    // Null when the id names no data source of the template or the name no parameter.
    CUdtFilter* F_addFilter(const std::string& dataSourceId, const std::string& fieldName,
                            const std::string& parameterName);
    // Creates the double variables of the target names (Z only when its name is not empty). Null, and
    // nothing created, when a reference or the data source is unknown or the X or Y variable cannot be
    // created (invalid name or one the record has); a Z variable that cannot be created leaves the
    // transformation without Z output.
    CUdtCoordinateTransformation*
    F_addCoordinateTransformation(const std::string& sourceReference, const std::string& targetReference,
                                  const std::string& dataSourceId, const std::string& sourceX,
                                  const std::string& sourceY, const std::string& sourceZ,
                                  const std::string& targetX, const std::string& targetY,
                                  const std::string& targetZ);
    CUdtFieldConstant* F_addConstantField(const std::string& text);
    // Null when the id names no data source of the template.
    CUdtFieldDataSource* F_addDataSourceField(const std::string& dataSourceId, const std::string& fieldName);
    // Null when the record has no variable of that name.
    CUdtFieldVariable* F_addVariableField(const std::string& variableName);
    CUdtVariable* F_findVariable(const std::string& name) const;

    // The text of one output line for the context's current values: the fields' texts joined by the
    // field separator, then, with the NMEA checksum flag, "*" and the XOR of every byte after the
    // first as two upper-case hexadecimal digits, then the record separator.
    std::string F_getText(const IUdtLineContext& context, const Tools_DateTime::CDateTime& origin) const;

    const CUdtUserDefinedTemplate& F_getOwner() const { return *m_owner; }
    const CUdtDataSource& F_getPrimaryDataSource() const { return *m_primaryDataSource; }
    const std::string& F_getFieldSeparator() const { return m_fieldSeparator; }
    const std::string& F_getRecordSeparator() const { return m_recordSeparator; }
    bool F_hasNmeaChecksum() const { return m_nmeaChecksum; }
    const std::vector<std::unique_ptr<CUdtFilter>>& F_getFilters() const { return m_filters; }
    const std::vector<std::unique_ptr<CUdtCoordinateTransformation>>& F_getCoordinateTransformations() const
    {
        return m_transformations;
    }
    const std::map<std::string, std::unique_ptr<CUdtVariable>>& F_getVariables() const { return m_variables; }
    const std::vector<std::unique_ptr<CUdtField>>& F_getFields() const { return m_fields; }

  private:
    bool F_canCreateVariable(const std::string& name) const;
    CUdtVariable* F_createVariable(const std::string& name);

    const CUdtUserDefinedTemplate* m_owner;
    const CUdtDataSource* m_primaryDataSource;
    std::string m_fieldSeparator;
    std::string m_recordSeparator;
    bool m_nmeaChecksum;
    std::vector<std::unique_ptr<CUdtFilter>> m_filters;
    std::vector<std::unique_ptr<CUdtCoordinateTransformation>> m_transformations;
    std::map<std::string, std::unique_ptr<CUdtVariable>> m_variables;
    std::vector<std::unique_ptr<CUdtField>> m_fields;
};

} // namespace Business_DataIO
