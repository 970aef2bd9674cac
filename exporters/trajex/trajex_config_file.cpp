/*
 * Builds the tree of settings with their defaults: the file adds the general section, which in
 * turn adds utcSearch below itself.
 */
#include "exporters/trajex/trajex_config_file.h"

namespace Application_Trajex_Configuration
{

CTrajexCnfUtcSearch::CTrajexCnfUtcSearch(Application::CXmlConfigFile& file,
                                         Application::CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "utcSearch"),
      m_maxPacketCount(P_addItem<Application::CXmlConfigReadOnlyValue>(*this, "maxPacketCount", "200"))
{
}

// The null parent places this section at the top level, while utcSearch receives this section as
// its parent.
CTrajexCnfGeneral::CTrajexCnfGeneral(Application::CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_useOrthometricHeight(
          P_addItem<Application::CXmlConfigReadOnlyValue>(*this, "useOrthometricHeight", "false")),
      m_utcSearch(P_addItem<CTrajexCnfUtcSearch>(file, this))
{
}

CTrajexConfigFile::CTrajexConfigFile() : m_general(P_addSection<CTrajexCnfGeneral>(*this)) {}

} // namespace Application_Trajex_Configuration
