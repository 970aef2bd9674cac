/*
 * Builds and searches the object tree of one export template. Each add method checks its key,
 * stores the new object in a container that owns it and hands back a plain pointer for the caller
 * to go on with. Data sources and parameters keep their insertion order in a vector, with a map
 * beside it for lookup by name. Data sources have to be added before records, since a record is
 * bound to one found by its id.
 */
#include "business/templates/udt_user_defined_template.h"

namespace Business_DataIO
{

CUdtUserDefinedTemplate::~CUdtUserDefinedTemplate()
{
    // Records are built with references to this template and to a data source, so they go while
    // both still exist.
    m_records.clear();
}

// Plain range tests do not depend on the locale, so a byte of an accented letter fails. "GPS-1_a"
// passes, while "GPS 1" fails at the space.
bool CUdtUserDefinedTemplate::F_isValidName(const std::string& text)
{
    // The same set as the expression "([A-Za-z0-9]|-|_)+", tested without a regex engine so that a long
    // name from a file cannot exhaust the stack.
    if (text.empty())
        return false;
    for (const char c : text)
    {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Both tests run before anything is stored, so a refused id leaves the template unchanged. Ids and
// parameter names have separate indexes: a data source and a parameter may share a name.
CUdtDataSource* CUdtUserDefinedTemplate::F_addDataSource(const std::string& id,
                                                         const std::string& defaultLabel)
{
    if (!F_isValidName(id) || m_dataSourceIndex.count(id) != 0)
        return nullptr;
    m_dataSources.push_back(std::make_unique<CUdtDataSource>(id, defaultLabel));
    CUdtDataSource* dataSource = m_dataSources.back().get();
    // The index points at the heap object, not at the vector's slot, so it stays right when the
    // vector grows and moves its unique_ptrs.
    m_dataSourceIndex[id] = dataSource;
    return dataSource;
}

CUdtParameter* CUdtUserDefinedTemplate::F_addParameter(const std::string& name, CUdtVariable::E_type type,
                                                       const std::string& description)
{
    if (!F_isValidName(name) || m_parameterIndex.count(name) != 0)
        return nullptr;
    m_parameters.push_back(std::make_unique<CUdtParameter>(name, type, description));
    CUdtParameter* parameter = m_parameters.back().get();
    m_parameterIndex[name] = parameter;
    return parameter;
}

CUdtSpatialReference* CUdtUserDefinedTemplate::F_addSpatialReference(const std::string& name,
                                                                     CUdtSpatialReference::E_syntax syntax,
                                                                     const std::string& definition)
{
    // One lookup both tests the name and reserves its entry; a name in use keeps the reference
    // stored under it.
    auto [position, inserted] = m_spatialReferences.try_emplace(name);
    if (!inserted)
        return nullptr;
    position->second = std::make_unique<CUdtSpatialReference>(name, syntax, definition);
    return position->second.get();
}

CUdtRecord* CUdtUserDefinedTemplate::F_addRecord(const std::string& primaryDataSourceId,
                                                 const std::string& fieldSeparator,
                                                 const std::string& recordSeparator, bool nmeaChecksum)
{
    const CUdtDataSource* dataSource = F_findDataSource(primaryDataSourceId);
    if (dataSource == nullptr)
        return nullptr;
    // Nothing here asks for a distinct data source, so several records may share one.
    m_records.push_back(
        std::make_unique<CUdtRecord>(*this, *dataSource, fieldSeparator, recordSeparator, nmeaChecksum));
    return m_records.back().get();
}

CUdtDataSource* CUdtUserDefinedTemplate::F_findDataSource(const std::string& id) const
{
    const auto found = m_dataSourceIndex.find(id);
    return found == m_dataSourceIndex.end() ? nullptr : found->second;
}

CUdtParameter* CUdtUserDefinedTemplate::F_findParameter(const std::string& name) const
{
    const auto found = m_parameterIndex.find(name);
    return found == m_parameterIndex.end() ? nullptr : found->second;
}

CUdtSpatialReference* CUdtUserDefinedTemplate::F_findSpatialReference(const std::string& name) const
{
    const auto found = m_spatialReferences.find(name);
    return found == m_spatialReferences.end() ? nullptr : found->second.get();
}

} // namespace Business_DataIO
