/*
 * Declares the settings that Templex reads, with their defaults, as a tree: the file holds the
 * general section, which holds the schema location and the utcSearch section.
 */
#include "exporters/templex/templex_config_file.h"

namespace Application_Templex_Configuration
{

using Application::CXmlConfigReadOnlyValue;

CTemplexCnfUtcSearch::CTemplexCnfUtcSearch(Application::CXmlConfigFile& file,
                                           Application::CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "utcSearch"),
      m_maxPacketCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxPacketCount", "200"))
{
}

// The null parent puts this section at the top level; passing this on nests utcSearch inside it.
CTemplexCnfGeneral::CTemplexCnfGeneral(Application::CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"), m_schemaLocation(P_addItem<CXmlConfigReadOnlyValue>(
                                                       *this, "schemaLocation", "user-defined-template.xsd")),
      m_utcSearch(P_addItem<CTemplexCnfUtcSearch>(file, this))
{
}

CTemplexConfigFile::CTemplexConfigFile() : m_general(P_addSection<CTemplexCnfGeneral>(*this)) {}

} // namespace Application_Templex_Configuration
