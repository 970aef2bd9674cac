#pragma once

// Mapwright's settings file: the program path with ".conf.xml" added, read only; whatever the file
// lacks, or a file that is missing or not well-formed, reads as the defaults.

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <string>

namespace Application_Mapwright_Configuration
{

// general/utcSearch
class CMapwrightCnfUtcSearch : public Application::CXmlConfigSection
{
  public:
    CMapwrightCnfUtcSearch(Application::CXmlConfigFile& file, Application::CXmlConfigItem* parent);
    Application::CXmlConfigReadOnlyValue& m_maxPacketCount; // packets the UTC search examines
};

// general
class CMapwrightCnfGeneral : public Application::CXmlConfigSection
{
  public:
    explicit CMapwrightCnfGeneral(Application::CXmlConfigFile& file);
    // GDAL's data folder; a relative path is taken from the program's folder.
    Application::CXmlConfigReadOnlyValue& m_gdalData;
    CMapwrightCnfUtcSearch& m_utcSearch;
};

class CMapwrightConfigFile : public Application::CXmlConfigFile
{
  public:
    CMapwrightConfigFile();
    CMapwrightCnfGeneral& m_general;

    static std::string F_pathForProgram(const std::string& programPath) { return programPath + ".conf.xml"; }
};

} // namespace Application_Mapwright_Configuration
