#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{
class CGenericTextDefinition;
}

namespace Storage
{

// Tells whether a text file fits one of the generic-text definitions the user declared. The caller
// fills the list of definition files in the user's order and takes the first that fits.
class CGenericTextFileDetector
{
  public:
    // Reads a definition file; null when it cannot be read. The XML storage provides it.
    using T_definitionLoader = std::function<std::unique_ptr<Business_DataIO::CGenericTextDefinition>(
        const std::string& definitionPath)>;

    // At most this many lines are counted by the column test.
    static constexpr std::size_t MAX_COUNTED_LINES = 20;

    explicit CGenericTextFileDetector(T_definitionLoader loader = T_definitionLoader());

    // True when the text file fits the definition stored in the definition file; a definition that
    // cannot be read (or no loader) or a file that cannot be opened does not fit.
    bool F_matchesDefinition(const std::string& definitionPath, const std::string& filePath) const;
    // The same test with a definition at hand.
    static bool F_matchesDefinition(const Business_DataIO::CGenericTextDefinition& definition,
                                    const std::string& filePath);
    // The first definition file of the list that the file fits; false when none does.
    bool F_findDefinition(const std::string& filePath, std::string& definitionPath) const;

    void P_addDefinitionFile(const std::string& definitionPath)
    {
        m_definitionFiles.push_back(definitionPath);
    }
    std::vector<std::string>& F_getDefinitionFiles() { return m_definitionFiles; }
    const std::vector<std::string>& F_getDefinitionFiles() const { return m_definitionFiles; }
    void P_setDefinitionLoader(T_definitionLoader loader) { m_loader = std::move(loader); }

  private:
    T_definitionLoader m_loader;
    std::vector<std::string> m_definitionFiles;
};

} // namespace Storage
