#pragma once

// Tabulon's settings file: the program path with ".conf.xml" added. Tabulon only reads it; a missing
// file, section or value reads as the default.

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <string>

namespace Application_Tabulon_Configuration
{

// general
class CTabulonCnfGeneral : public Application::CXmlConfigSection
{
  public:
    explicit CTabulonCnfGeneral(Application::CXmlConfigFile& file);
    // The schema every definition is validated against; relative to the program's folder; an empty
    // text turns the validation off.
    Application::CXmlConfigReadOnlyValue& m_schemaLocation;
};

class CTabulonConfigFile : public Application::CXmlConfigFile
{
  public:
    CTabulonConfigFile();
    CTabulonCnfGeneral& m_general;

    static std::string F_pathForProgram(const std::string& programPath) { return programPath + ".conf.xml"; }
};

} // namespace Application_Tabulon_Configuration
