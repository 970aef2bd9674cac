#pragma once

// The template exporter's settings file: the program path with ".conf.xml" added. Templex only reads
// it; whatever the file lacks, or a file that is missing or not well-formed, reads as the defaults.

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <string>

namespace Application_Templex_Configuration
{

// general/utcSearch
class CTemplexCnfUtcSearch : public Application::CXmlConfigSection
{
  public:
    CTemplexCnfUtcSearch(Application::CXmlConfigFile& file, Application::CXmlConfigItem* parent);
    // Packet heads read at most per file in the search of its first UTC packet.
    Application::CXmlConfigReadOnlyValue& m_maxPacketCount;
};

// general
class CTemplexCnfGeneral : public Application::CXmlConfigSection
{
  public:
    explicit CTemplexCnfGeneral(Application::CXmlConfigFile& file);
    // The schema of the templates (relative: from the program's folder); empty: no validation.
    Application::CXmlConfigReadOnlyValue& m_schemaLocation;
    CTemplexCnfUtcSearch& m_utcSearch;
};

class CTemplexConfigFile : public Application::CXmlConfigFile
{
  public:
    CTemplexConfigFile();
    CTemplexCnfGeneral& m_general;

    // The settings file of a program: its path with ".conf.xml" added.
    static std::string F_pathForProgram(const std::string& programPath) { return programPath + ".conf.xml"; }
};

} // namespace Application_Templex_Configuration
