/*
 * Works out the folder of a project file and holds the parameter set of one read. The load takes
 * the folder first, builds the context with it, then has the set created before the sections are
 * read into it. A successful load ends by moving the set out to the caller.
 */
#include "storage_xml/project/cormal_ins_project_file.h"

#include <filesystem>
#include <system_error>

namespace Storage_Xml
{

CCormalInsProjectFile::CCormalInsProjectFile(const std::string& roverPathOverride,
                                             const TSubstitutions& fileSubstitutions,
                                             const TSubstitutions& baseStationSubstitutions,
                                             const std::string& projectFolder,
                                             Business_Project::CAdaptorLibrary& adaptorLibrary,
                                             Communication_Interface::IRizevarcessorNotification& notifier)
    : m_roverPathOverride(roverPathOverride), m_fileSubstitutions(fileSubstitutions),
      m_baseStationSubstitutions(baseStationSubstitutions), m_projectFolder(projectFolder),
      m_adaptorLibrary(adaptorLibrary), m_notifier(notifier)
{
}

CCormalInsProjectFile::~CCormalInsProjectFile() = default;

std::string CCormalInsProjectFile::F_projectFolderOf(const std::string& projectPath)
{
    std::error_code error;
    // A bare file name has an empty parent path here.
    std::filesystem::path folder = std::filesystem::path(projectPath).parent_path();
    folder = std::filesystem::absolute(folder, error);
    if (error)
        return {};
    // Weakly canonical: a folder that does not exist (yet) still loses its "." and ".." parts.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
    // When the canonical form fails, "." and ".." are removed from the text alone, without
    // following symbolic links.
    return (error ? folder.lexically_normal() : canonical).string();
}

Business_Processing_Ins::CPelkorInsParameters& CCormalInsProjectFile::F_createParameters()
{
    // References to a former set dangle after this.
    m_parameters = std::make_unique<Business_Processing_Ins::CPelkorInsParameters>();
    return *m_parameters;
}

std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters> CCormalInsProjectFile::F_takeParameters()
{
    // The move leaves m_parameters null.
    return std::move(m_parameters);
}

} // namespace Storage_Xml
