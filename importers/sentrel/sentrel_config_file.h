#pragma once

// The importer's settings file: the program path with ".conf.xml" added, read only. A missing
// file or value reads as the defaults.

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <string>

namespace Application_Sentrel_Configuration
{

// general
class CSentrelCnfGeneral : public Application::CXmlConfigSection
{
  public:
    explicit CSentrelCnfGeneral(Application::CXmlConfigFile& file);
    // Lines read to find which sentence kinds the file holds.
    Application::CXmlConfigReadOnlyValue& m_framesToDetectVersion;
    // Standard deviations given to every USBL beacon packet, metres.
    Application::CXmlConfigReadOnlyValue& m_northingSd;
    Application::CXmlConfigReadOnlyValue& m_eastingSd;
    Application::CXmlConfigReadOnlyValue& m_depthSd;
};

class CSentrelConfigFile : public Application::CXmlConfigFile
{
  public:
    CSentrelConfigFile();
    CSentrelCnfGeneral& m_general;

    static std::string F_pathForProgram(const std::string& programPath) { return programPath + ".conf.xml"; }
};

} // namespace Application_Sentrel_Configuration
