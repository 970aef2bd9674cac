#pragma once

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_section.h"
#include "foundation/xml_config_value.h"
#include "gui/framework/config_value_keywords.h"

#include <QDateTime>
#include <string>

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
    // The address of the last-version document: an "http://" or "https://" address, a "file://"
    // address or a local path.
    CXmlConfigValue* address;
};

class CBaseCnfGeneral : public CXmlConfigSection
{
  public:
    CBaseCnfGeneral(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValueAppearance* appearance;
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
// The defaults are the names the suite's programs are built with (no extension on Linux).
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

// Whether the automatic check for a new release is to run now: never when checking is off; always
// when the last check date does not read (the empty default included); otherwise once the checking
// period in days has passed. A period of zero or less is stored back as 7 and used as 7.
bool F_isAutomaticVersionCheckDue(CBaseCnfNewVersionChecking& checking, const QDateTime& now);
// Records a check that goes ahead: the local date and time, whole seconds.
void P_recordAutomaticVersionCheck(CBaseCnfNewVersionChecking& checking, const QDateTime& now);
// Reads "YYYY-MM-DDTHH:MM:SS" with up to three decimals of seconds as a local time; an invalid
// date for any other text.
QDateTime F_parseCheckDate(const std::string& text);

// The program a tool dialog starts: an absolute name as it stands, a relative one looked for beside
// the GUI, in the install tree, then in the build tree (Application_Base::F_findToolProgram).
std::string F_getToolProgramPath(const CXmlConfigValue& value, const std::string& programFolder);
// Whether the tool program a process setting names can be started: the file the lookup above finds
// is an executable file. path (when given) receives that file, for the messages that name it.
bool F_isToolAvailable(const CXmlConfigValue& value, const std::string& programFolder,
                       std::string* path = nullptr);
// What a command says when its tool program is missing: the program's name and where it was looked
// for; empty when the program is there.
std::string F_unavailableToolText(const CXmlConfigValue& value, const std::string& programFolder);
} // namespace Application_Base_Configuration
