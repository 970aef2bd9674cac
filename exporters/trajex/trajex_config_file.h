#pragma once

// Trajex's settings file: the program path with ".conf.xml" added, read only; whatever the file
// lacks, or a file that is missing or not well-formed, reads as the defaults.

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <string>

namespace Application_Trajex_Configuration
{

// general/utcSearch
class CTrajexCnfUtcSearch : public Application::CXmlConfigSection
{
  public:
    CTrajexCnfUtcSearch(Application::CXmlConfigFile& file, Application::CXmlConfigItem* parent);
    Application::CXmlConfigReadOnlyValue& m_maxPacketCount; // packets the UTC search examines
};

// general
class CTrajexCnfGeneral : public Application::CXmlConfigSection
{
  public:
    explicit CTrajexCnfGeneral(Application::CXmlConfigFile& file);
    // With two height fields in a row, the second one is exported.
    Application::CXmlConfigReadOnlyValue& m_useOrthometricHeight;
    CTrajexCnfUtcSearch& m_utcSearch;
};

class CTrajexConfigFile : public Application::CXmlConfigFile
{
  public:
    CTrajexConfigFile();
    CTrajexCnfGeneral& m_general;

    static std::string F_pathForProgram(const std::string& programPath) { return programPath + ".conf.xml"; }
};

} // namespace Application_Trajex_Configuration
