#pragma once

#include "foundation/xml_config_collection.h"
#include "foundation/xml_config_file.h"
#include "foundation/xml_config_section.h"
#include "foundation/xml_config_value.h"
#include "gui/framework/config_value_keywords.h"
#include "platform/xml_element.h"

#include <string>

namespace Application_CormalIns_Configuration
{
using Application::CXmlConfigFile;
using Application::CXmlConfigItem;
using Application::CXmlConfigSection;
using Application::CXmlConfigValue;

// What the program does at start-up when no file is named on its command line.
class CXmlConfigValueStartMode : public Application_Base_Configuration::CXmlConfigKeywordValue
{
  public:
    enum E_startMode
    {
        E_openLast = 0,
        E_newEmpty = 1,
        E_newWizard = 2
    };
    explicit CXmlConfigValueStartMode(CXmlConfigSection& section);
};

// The packet counts between which the processing document detects the IMU frequency.
class CCormalInsCnfImuFrequencyDetection : public CXmlConfigSection
{
  public:
    CCormalInsCnfImuFrequencyDetection(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* minPacketCount;
    CXmlConfigValue* maxPacketCount;
};

class CCormalInsCnfFixedFileName : public CXmlConfigSection
{
  public:
    CCormalInsCnfFixedFileName(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* pelkorIns;
};

// Where a processing run writes its engine parameters file: a new temporary file, or the fixed name.
class CCormalInsCnfInsprocess : public CXmlConfigSection
{
  public:
    CCormalInsCnfInsprocess(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* useFixedName;
    CCormalInsCnfFixedFileName* fixedFileName;
};

// The processing layer's keys of "general"; the framework keeps its own keys in the same element.
class CCormalInsCnfGeneral : public CXmlConfigSection
{
  public:
    explicit CCormalInsCnfGeneral(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValueStartMode* startMode;
    CXmlConfigValue* userGuide;
    CXmlConfigValue* defaultOutputRate;
    CCormalInsCnfImuFrequencyDetection* imuFrequencyDetection;
    CCormalInsCnfInsprocess* insprocess;
};

// The processing-parameter view.
class CCormalInsCnfViewProcessing : public CXmlConfigSection
{
  public:
    explicit CCormalInsCnfViewProcessing(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* badParameterColor;
    CXmlConfigValue* firstColumnWidth;
    CXmlConfigValue* advancedVornaParameters;
};

// The editor of the GNSS engine's command list.
class CCormalInsCnfDazovCommandsEditor : public CXmlConfigSection
{
  public:
    explicit CCormalInsCnfDazovCommandsEditor(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    CXmlConfigValue* font;
    CXmlConfigValue* helpFileName;
};

class CCormalInsCnfGnssProcessing : public CXmlConfigSection
{
  public:
    explicit CCormalInsCnfGnssProcessing(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* elevationMask;
    CXmlConfigValue* commandsFileName;
};

// Outside programs the processing layer starts; the framework keeps its own keys in the same element.
class CCormalInsCnfProcess : public CXmlConfigSection
{
  public:
    explicit CCormalInsCnfProcess(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* sbfAnalyzer;
    CXmlConfigValue* qkvMmi;
};

// A layout offered for SBF Analyzer reports.
class CCormalInsCnfRoverLayout : public CXmlConfigSection
{
  public:
    CCormalInsCnfRoverLayout(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                             Platform::CXmlElement element);
    CXmlConfigValue* label;
    CXmlConfigValue* path;
};

class CCormalInsCnfBaseStationLayout : public CXmlConfigSection
{
  public:
    CCormalInsCnfBaseStationLayout(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                                   Platform::CXmlElement element);
    CXmlConfigValue* label;
    CXmlConfigValue* path;
};

class CCormalInsCnfSbfAnalyzer : public CXmlConfigSection
{
  public:
    explicit CCormalInsCnfSbfAnalyzer(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    Application::CXmlConfigCollection<CCormalInsCnfRoverLayout>* roverLayout;
    Application::CXmlConfigCollection<CCormalInsCnfBaseStationLayout>* baseStationLayout;
};

// The import dialog of the GNSS download tool's report.
class CCormalInsCnfQkvReportImportDlg : public CXmlConfigSection
{
  public:
    explicit CCormalInsCnfQkvReportImportDlg(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    CXmlConfigValue* addColor;
    CXmlConfigValue* diffColor;
};

// The settings file of the processing application: created, loaded at start-up and written at exit
// by it; the framework's CBaseConfigFile shares its document, so that both keep their sections in
// the one file.
class CCormalInsConfigFile : public CXmlConfigFile
{
  public:
    CCormalInsConfigFile();
    ~CCormalInsConfigFile() override;

    CCormalInsCnfGeneral* general;
    CCormalInsCnfViewProcessing* viewProcessing;
    CCormalInsCnfDazovCommandsEditor* dazovCommandsEditor;
    CCormalInsCnfGnssProcessing* gnssProcessing;
    CCormalInsCnfProcess* process;
    CCormalInsCnfSbfAnalyzer* sbfAnalyzer;
    CCormalInsCnfQkvReportImportDlg* qkvReportImportDlg;
};
} // namespace Application_CormalIns_Configuration
