/*
 * Declares Dopplin's single settings section, "general", and its one value, framesToDetectVersion,
 * with 1000 as the default text, for the worker to read at its start.
 */
#include "importers/dopplin/dopplin_config_file.h"

namespace Application_Dopplin_Configuration
{

CDopplinCnfGeneral::CDopplinCnfGeneral(Application::CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_framesToDetectVersion(
          P_addItem<Application::CXmlConfigReadOnlyValue>(*this, "framesToDetectVersion", "1000"))
{
}

CDopplinConfigFile::CDopplinConfigFile() : m_general(P_addSection<CDopplinCnfGeneral>(*this)) {}

} // namespace Application_Dopplin_Configuration
