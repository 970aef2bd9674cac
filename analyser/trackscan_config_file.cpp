/*
 * Builds the tree of typed settings objects and gives the default text of each value. Each section
 * constructor passes its element name to its base, then registers its values and children through
 * P_addItem and keeps the references it gets back, so that callers read a setting as a plain
 * member. CTrackscanConfigFile adds the one top section, which pulls in the rest from the top
 * down. Defaults are given as text; readers such as the report convert them to numbers, booleans
 * or lists.
 */
#include "analyser/trackscan_config_file.h"

namespace Application_Trackscan_Configuration
{

CTrackscanCnfUtcSearch::CTrackscanCnfUtcSearch(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "utcSearch"),
      m_maxPacketCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxPacketCount", "200"))
{
}

// Unlike the single sections, this one is given its name and its XML element, being one of several
// under the same parent. The report passes over an entry whose id is empty.
CTrackscanCnfCriterion::CTrackscanCnfCriterion(CXmlConfigFile& file, CXmlConfigItem* parent,
                                               const std::string& name, Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element),
      m_id(P_addItem<CXmlConfigReadOnlyValue>(*this, "id", "", true)),
      m_limit(P_addItem<CXmlConfigReadOnlyValue>(*this, "limit", "", true)),
      m_unit(P_addItem<CXmlConfigReadOnlyValue>(*this, "unit", "", true)),
      m_ratio(P_addItem<CXmlConfigReadOnlyValue>(*this, "ratio", "0.66", true))
{
}

// The defaults make a doughnut chart that counts from the first record: intervale "false" picks
// value bins, and afteralign "false" does not wait for the heading performance.
CTrackscanCnfChart::CTrackscanCnfChart(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                                       Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element),
      m_id(P_addItem<CXmlConfigReadOnlyValue>(*this, "id", "", true)),
      m_type(P_addItem<CXmlConfigReadOnlyValue>(*this, "type", "doughnut", true)),
      m_afterAlign(P_addItem<CXmlConfigReadOnlyValue>(*this, "afteralign", "false", true)),
      m_intervale(P_addItem<CXmlConfigReadOnlyValue>(*this, "intervale", "false", true)),
      m_unit(P_addItem<CXmlConfigReadOnlyValue>(*this, "unit", "", true)),
      m_keys(P_addItem<CXmlConfigReadOnlyValue>(*this, "keys", "", true)),
      m_labels(P_addItem<CXmlConfigReadOnlyValue>(*this, "labels", "", true)),
      m_decim(P_addItem<CXmlConfigReadOnlyValue>(*this, "decim", "0.1", true)),
      m_link(P_addItem<CXmlConfigReadOnlyValue>(*this, "link", "", true)),
      m_title(P_addItem<CXmlConfigReadOnlyValue>(*this, "title", "", true)),
      m_projected(P_addItem<CXmlConfigReadOnlyValue>(*this, "projected", "false", true))
{
}

// The default unit is written as byte escapes, so its text does not depend on the encoding of this
// source.
CTrackscanCnfFog::CTrackscanCnfFog(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                                   Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element),
      m_id(P_addItem<CXmlConfigReadOnlyValue>(*this, "id", "", true)),
      m_limit(P_addItem<CXmlConfigReadOnlyValue>(*this, "limit", "", true)),
      m_unit(P_addItem<CXmlConfigReadOnlyValue>(*this, "unit", "\xC2\xB0", true)),
      m_filters(P_addItem<CXmlConfigReadOnlyValue>(*this, "filters", "", true))
{
}

CTrackscanCnfAcceptanceCriteria::CTrackscanCnfAcceptanceCriteria(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "acceptanceCriteria"),
      m_criteria(
          P_addItem<Application::CXmlConfigCollection<CTrackscanCnfCriterion>>(file, this, "criterion"))
{
}

CTrackscanCnfStatistics::CTrackscanCnfStatistics(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "statistics"),
      m_charts(P_addItem<Application::CXmlConfigCollection<CTrackscanCnfChart>>(file, this, "chart"))
{
}

CTrackscanCnfAlignmentStatus::CTrackscanCnfAlignmentStatus(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "alignmentStatus"),
      m_fogs(P_addItem<Application::CXmlConfigCollection<CTrackscanCnfFog>>(file, this, "fog"))
{
}

// The null parent marks the top of the tree. The children get this as their parent, which works
// here because the base is built before the members, and these follow in the order of the class.
CTrackscanCnfGeneral::CTrackscanCnfGeneral(CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_htmlLocation(P_addItem<CXmlConfigReadOnlyValue>(*this, "htmlLocation", "Trackscan.template.html")),
      m_utcSearch(P_addItem<CTrackscanCnfUtcSearch>(file, this)),
      m_acceptanceCriteria(P_addItem<CTrackscanCnfAcceptanceCriteria>(file, this)),
      m_statistics(P_addItem<CTrackscanCnfStatistics>(file, this)),
      m_alignmentStatus(P_addItem<CTrackscanCnfAlignmentStatus>(file, this))
{
}

CTrackscanConfigFile::CTrackscanConfigFile() : m_general(P_addSection<CTrackscanCnfGeneral>(*this)) {}

} // namespace Application_Trackscan_Configuration
