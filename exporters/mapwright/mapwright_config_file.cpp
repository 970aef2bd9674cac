/*
 * Builds the tree of settings that an export reads: the section general with GDAL's data folder
 * and, nested in it, utcSearch with the packet limit, each value created with its default text.
 */
#include "exporters/mapwright/mapwright_config_file.h"

namespace Application_Mapwright_Configuration
{

CMapwrightCnfUtcSearch::CMapwrightCnfUtcSearch(Application::CXmlConfigFile& file,
                                               Application::CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "utcSearch"),
      m_maxPacketCount(P_addItem<Application::CXmlConfigReadOnlyValue>(*this, "maxPacketCount", "200"))
{
}

// The null parent puts this section at the top of the file, whereas utcSearch gets this section as
// its parent.
CMapwrightCnfGeneral::CMapwrightCnfGeneral(Application::CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_gdalData(P_addItem<Application::CXmlConfigReadOnlyValue>(*this, "gdalData", "GDAL data")),
      m_utcSearch(P_addItem<CMapwrightCnfUtcSearch>(file, this))
{
}

CMapwrightConfigFile::CMapwrightConfigFile() : m_general(P_addSection<CMapwrightCnfGeneral>(*this)) {}

} // namespace Application_Mapwright_Configuration
