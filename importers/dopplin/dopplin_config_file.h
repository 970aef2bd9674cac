#pragma once

// Dopplin's settings file: the program path with ".conf.xml" added. Dopplin only reads it; a missing
// file, section or value, or a text that is not an unsigned number, reads as the default.

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <string>

namespace Application_Dopplin_Configuration
{

// general
class CDopplinCnfGeneral : public Application::CXmlConfigSection
{
  public:
    explicit CDopplinCnfGeneral(Application::CXmlConfigFile& file);
    // Lines examined by the sentence scan before the conversion.
    Application::CXmlConfigReadOnlyValue& m_framesToDetectVersion;
};

class CDopplinConfigFile : public Application::CXmlConfigFile
{
  public:
    CDopplinConfigFile();
    CDopplinCnfGeneral& m_general;

    static std::string F_pathForProgram(const std::string& programPath) { return programPath + ".conf.xml"; }
};

} // namespace Application_Dopplin_Configuration
