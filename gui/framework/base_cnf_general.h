#pragma once

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_section.h"
#include "foundation/xml_config_value.h"

namespace Application_Base_Configuration
{
using Application::CXmlConfigFile;
using Application::CXmlConfigItem;
using Application::CXmlConfigSection;
using Application::CXmlConfigValue;

// The automatic check for a new release (inside "general").
class CBaseCnfNewVersionChecking : public CXmlConfigSection
{
  public:
    CBaseCnfNewVersionChecking(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* check;
    CXmlConfigValue* lastCheckDate;
    CXmlConfigValue* frequency;
};

class CBaseCnfGeneral : public CXmlConfigSection
{
  public:
    CBaseCnfGeneral(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* appearance;
    CXmlConfigValue* closeButtonOnTabs;
    CXmlConfigValue* expertMode;
    CXmlConfigValue* outOfStraightness;
    CBaseCnfNewVersionChecking* newVersionChecking;
};

class CBaseCnfDataFileAnalysis : public CXmlConfigSection
{
  public:
    CBaseCnfDataFileAnalysis(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* coverageSignalInterval;
};

class CBaseCnfDataFileMonitoring : public CXmlConfigSection
{
  public:
    CBaseCnfDataFileMonitoring(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* period;
};

// File names of the console programs the GUI starts; a relative name lies in the GUI's folder.
class CBaseCnfProcess : public CXmlConfigSection
{
  public:
    CBaseCnfProcess(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* templex;
    CXmlConfigValue* scribant;
    CXmlConfigValue* mapwright;
    CXmlConfigValue* earthpin;
    CXmlConfigValue* trajex;
    CXmlConfigValue* pelkorDecode;
    CXmlConfigValue* trailfeed;
    CXmlConfigValue* tabulon;
    CXmlConfigValue* clarifex;
    CXmlConfigValue* pelkorIns;
    CXmlConfigValue* quorlin;
    CXmlConfigValue* dravent;
    CXmlConfigValue* decapor;
    CXmlConfigValue* dopplin;
    CXmlConfigValue* sentrel;
    CXmlConfigValue* twintrack;
    CXmlConfigValue* twinmark;
    CXmlConfigValue* lumbrel;
    CXmlConfigValue* salinor;
    CXmlConfigValue* trackscan;
};
} // namespace Application_Base_Configuration
