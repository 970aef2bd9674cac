#pragma once

#include "business/templates/udt_data_source.h"
#include "business/templates/udt_parameter.h"
#include "business/templates/udt_record.h"
#include "business/templates/udt_spatial_reference.h"
#include "foundation/business_object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{

// A user-defined export template: the data sources it expects, the parameters of the command line,
// its spatial references and its records. It owns everything below it; the cross references between
// its objects stay valid while it lives.
class CUdtUserDefinedTemplate : public Business::CBusinessObject
{
  public:
    CUdtUserDefinedTemplate() = default;
    CUdtUserDefinedTemplate(const CUdtUserDefinedTemplate&) = delete;
    CUdtUserDefinedTemplate& operator=(const CUdtUserDefinedTemplate&) = delete;
    ~CUdtUserDefinedTemplate() override;

    // Null when the id is not a valid name or is used already.
    CUdtDataSource* F_addDataSource(const std::string& id, const std::string& defaultLabel);
    // Null when the name is not a valid name or is a parameter's already.
    CUdtParameter* F_addParameter(const std::string& name, CUdtVariable::E_type type,
                                  const std::string& description);
    // Null when the name is used already (any text is a name here).
    CUdtSpatialReference* F_addSpatialReference(const std::string& name,
                                                CUdtSpatialReference::E_syntax syntax,
                                                const std::string& definition);
    // Null when the id names no data source.
    CUdtRecord* F_addRecord(const std::string& primaryDataSourceId, const std::string& fieldSeparator,
                            const std::string& recordSeparator, bool nmeaChecksum);

    CUdtDataSource* F_findDataSource(const std::string& id) const;
    CUdtParameter* F_findParameter(const std::string& name) const;
    CUdtSpatialReference* F_findSpatialReference(const std::string& name) const;

    // One or more letters A-Z and a-z, digits, hyphens and underscores, nothing else.
    static bool F_isValidName(const std::string& text);

    const std::vector<std::unique_ptr<CUdtDataSource>>& F_getDataSources() const { return m_dataSources; }
    const std::vector<std::unique_ptr<CUdtParameter>>& F_getParameters() const { return m_parameters; }
    // In name order.
    const std::map<std::string, std::unique_ptr<CUdtSpatialReference>>& F_getSpatialReferences() const
    {
        return m_spatialReferences;
    }
    const std::vector<std::unique_ptr<CUdtRecord>>& F_getRecords() const { return m_records; }

    const std::string& F_getTitle() const { return m_title; }
    void P_setTitle(const std::string& text) { m_title = text; }
    const std::string& F_getAuthor() const { return m_author; }
    void P_setAuthor(const std::string& text) { m_author = text; }
    const std::string& F_getVersion() const { return m_version; }
    void P_setVersion(const std::string& text) { m_version = text; }
    const std::string& F_getDescription() const { return m_description; }
    void P_setDescription(const std::string& text) { m_description = text; }
    const std::string& F_getRecommendedExtension() const { return m_recommendedExtension; }
    void P_setRecommendedExtension(const std::string& text) { m_recommendedExtension = text; }
    const std::string& F_getHeader() const { return m_header; }
    void P_setHeader(const std::string& text) { m_header = text; }
    const std::string& F_getFooter() const { return m_footer; }
    void P_setFooter(const std::string& text) { m_footer = text; }

  private:
    std::string m_title;
    std::string m_author;
    std::string m_version;
    std::string m_description;
    std::string m_recommendedExtension;
    std::string m_header;
    std::string m_footer;
    // Records refer to the other objects, so they are declared last and destroyed first.
    std::vector<std::unique_ptr<CUdtDataSource>> m_dataSources;
    std::map<std::string, CUdtDataSource*> m_dataSourceIndex;
    std::vector<std::unique_ptr<CUdtParameter>> m_parameters;
    std::map<std::string, CUdtParameter*> m_parameterIndex;
    std::map<std::string, std::unique_ptr<CUdtSpatialReference>> m_spatialReferences;
    std::vector<std::unique_ptr<CUdtRecord>> m_records;
};

} // namespace Business_DataIO
