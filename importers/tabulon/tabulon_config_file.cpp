/*
 * Registers the settings with their defaults: the file adds its section, the section adds its
 * item, and references to both are kept for reading the values.
 */
#include "importers/tabulon/tabulon_config_file.h"

namespace Application_Tabulon_Configuration
{

CTabulonCnfGeneral::CTabulonCnfGeneral(Application::CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_schemaLocation(P_addItem<Application::CXmlConfigReadOnlyValue>(*this, "schemaLocation",
                                                                       "generic-text-definition.xsd"))
{
}

CTabulonConfigFile::CTabulonConfigFile() : m_general(P_addSection<CTabulonCnfGeneral>(*this)) {}

} // namespace Application_Tabulon_Configuration
