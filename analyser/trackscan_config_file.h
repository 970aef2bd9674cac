/*
 * Gives the rest of the analyser typed access to its settings, with one class per XML element,
 * nested as the elements are. The members are references bound once, when the constructors
 * register the items, and never reseated. Elements that can be repeated are held by collections,
 * which the report walks in order.
 */
#pragma once

// The analyser's settings file: the program path with ".conf.xml" added. Trackscan only reads it;
// whatever the file lacks, or a file that is missing or not well-formed, reads as the defaults.

#include "foundation/xml_config_collection.h"
#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <string>

namespace Application_Trackscan_Configuration
{

using Application::CXmlConfigFile;
using Application::CXmlConfigItem;
using Application::CXmlConfigReadOnlyValue;
using Application::CXmlConfigSection;

// general/utcSearch
class CTrackscanCnfUtcSearch : public CXmlConfigSection
{
  public:
    CTrackscanCnfUtcSearch(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_maxPacketCount;
};

// general/acceptanceCriteria/criterion
class CTrackscanCnfCriterion : public CXmlConfigSection
{
  public:
    CTrackscanCnfCriterion(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                           Platform::CXmlElement element);
    // Compared exactly, with case, with the report's key names, such as "HeadingSd"; the key found
    // decides which values are judged.
    CXmlConfigReadOnlyValue& m_id;
    CXmlConfigReadOnlyValue& m_limit;
    CXmlConfigReadOnlyValue& m_unit;
    CXmlConfigReadOnlyValue& m_ratio;
};

// general/statistics/chart
class CTrackscanCnfChart : public CXmlConfigSection
{
  public:
    CTrackscanCnfChart(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                       Platform::CXmlElement element);
    // Picks the data shown, by the same key names; the report leaves out a chart with an unknown
    // id.
    CXmlConfigReadOnlyValue& m_id;
    CXmlConfigReadOnlyValue& m_type;
    // When true, values are counted into bins only while the heading performance holds.
    CXmlConfigReadOnlyValue& m_afterAlign;
    // Chooses interval bins, followed by an overflow bin, instead of value bins.
    CXmlConfigReadOnlyValue& m_intervale;
    CXmlConfigReadOnlyValue& m_unit;
    // A list, split by the same function as the report's own key tables.
    CXmlConfigReadOnlyValue& m_keys;
    CXmlConfigReadOnlyValue& m_labels;
    CXmlConfigReadOnlyValue& m_decim;
    // The id of the chart whose bins colour this one; followed for the charts of the latitude.
    CXmlConfigReadOnlyValue& m_link;
    CXmlConfigReadOnlyValue& m_title;
    CXmlConfigReadOnlyValue& m_projected;
};

// general/alignmentStatus/fog
class CTrackscanCnfFog : public CXmlConfigSection
{
  public:
    CTrackscanCnfFog(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                     Platform::CXmlElement element);
    // Compared with the gyro of the recording; the first equal entry gives the limit.
    CXmlConfigReadOnlyValue& m_id;
    CXmlConfigReadOnlyValue& m_limit;
    CXmlConfigReadOnlyValue& m_unit;
    CXmlConfigReadOnlyValue& m_filters;
};

class CTrackscanCnfAcceptanceCriteria : public CXmlConfigSection
{
  public:
    CTrackscanCnfAcceptanceCriteria(CXmlConfigFile& file, CXmlConfigItem* parent);
    Application::CXmlConfigCollection<CTrackscanCnfCriterion>& m_criteria;
};

class CTrackscanCnfStatistics : public CXmlConfigSection
{
  public:
    CTrackscanCnfStatistics(CXmlConfigFile& file, CXmlConfigItem* parent);
    Application::CXmlConfigCollection<CTrackscanCnfChart>& m_charts;
};

class CTrackscanCnfAlignmentStatus : public CXmlConfigSection
{
  public:
    CTrackscanCnfAlignmentStatus(CXmlConfigFile& file, CXmlConfigItem* parent);
    Application::CXmlConfigCollection<CTrackscanCnfFog>& m_fogs;
};

// general
class CTrackscanCnfGeneral : public CXmlConfigSection
{
  public:
    explicit CTrackscanCnfGeneral(CXmlConfigFile& file);
    CXmlConfigReadOnlyValue& m_htmlLocation;
    CTrackscanCnfUtcSearch& m_utcSearch;
    CTrackscanCnfAcceptanceCriteria& m_acceptanceCriteria;
    CTrackscanCnfStatistics& m_statistics;
    CTrackscanCnfAlignmentStatus& m_alignmentStatus;
};

// Holds the single top section; the other settings are reached through m_general.
class CTrackscanConfigFile : public CXmlConfigFile
{
  public:
    CTrackscanConfigFile();
    CTrackscanCnfGeneral& m_general;

    // The settings file of a program: its path with ".conf.xml" added.
    static std::string F_pathForProgram(const std::string& programPath) { return programPath + ".conf.xml"; }
};

} // namespace Application_Trackscan_Configuration
