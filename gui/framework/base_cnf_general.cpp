#include "gui/framework/base_cnf_general.h"

namespace Application_Base_Configuration
{
CBaseCnfNewVersionChecking::CBaseCnfNewVersionChecking(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "newVersionChecking"),
      check(&P_addItem<CXmlConfigValue>(*this, "check", "true")),
      lastCheckDate(&P_addItem<CXmlConfigValue>(*this, "lastCheckDate", "")),
      frequency(&P_addItem<CXmlConfigValue>(*this, "frequency", "7"))
{
}

CBaseCnfGeneral::CBaseCnfGeneral(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "general"),
      appearance(&P_addItem<CXmlConfigValue>(*this, "appearance", "aqua")),
      closeButtonOnTabs(&P_addItem<CXmlConfigValue>(*this, "closeButtonOnTabs", "true")),
      expertMode(&P_addItem<CXmlConfigValue>(*this, "expertMode", "false")),
      outOfStraightness(&P_addItem<CXmlConfigValue>(*this, "outOfStraightness", "false")),
      newVersionChecking(&P_addItem<CBaseCnfNewVersionChecking>(file, this))
{
}

CBaseCnfDataFileAnalysis::CBaseCnfDataFileAnalysis(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "dataFileAnalysis"),
      coverageSignalInterval(&P_addItem<CXmlConfigValue>(*this, "coverageSignalInterval", "1000"))
{
}

CBaseCnfDataFileMonitoring::CBaseCnfDataFileMonitoring(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "dataFileMonitoring"),
      period(&P_addItem<CXmlConfigValue>(*this, "period", "2000"))
{
}

CBaseCnfProcess::CBaseCnfProcess(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "process"),
      templex(&P_addItem<CXmlConfigValue>(*this, "templex", "templex.exe")),
      scribant(&P_addItem<CXmlConfigValue>(*this, "scribant", "scribant.exe")),
      mapwright(&P_addItem<CXmlConfigValue>(*this, "mapwright", "mapwright.exe")),
      earthpin(&P_addItem<CXmlConfigValue>(*this, "earthpin", "earthpin.exe")),
      trajex(&P_addItem<CXmlConfigValue>(*this, "trajex", "trajex.exe")),
      pelkorDecode(&P_addItem<CXmlConfigValue>(*this, "pelkorDecode", "pelkorDecode.exe")),
      trailfeed(&P_addItem<CXmlConfigValue>(*this, "trailfeed", "trailfeed.exe")),
      tabulon(&P_addItem<CXmlConfigValue>(*this, "tabulon", "tabulon.exe")),
      clarifex(&P_addItem<CXmlConfigValue>(*this, "clarifex", "clarifex.exe")),
      pelkorIns(&P_addItem<CXmlConfigValue>(*this, "pelkorIns", "PelkorIns.exe")),
      quorlin(&P_addItem<CXmlConfigValue>(*this, "quorlin", "Quorlin.exe")),
      dravent(&P_addItem<CXmlConfigValue>(*this, "dravent", "Dravent.exe")),
      decapor(&P_addItem<CXmlConfigValue>(*this, "decapor", "decapor.exe")),
      dopplin(&P_addItem<CXmlConfigValue>(*this, "dopplin", "dopplin.exe")),
      sentrel(&P_addItem<CXmlConfigValue>(*this, "sentrel", "sentrel.exe")),
      twintrack(&P_addItem<CXmlConfigValue>(*this, "twintrack", "twintrack.exe")),
      twinmark(&P_addItem<CXmlConfigValue>(*this, "twinmark", "twinmark.exe")),
      lumbrel(&P_addItem<CXmlConfigValue>(*this, "lumbrel", "lumbrel.exe")),
      salinor(&P_addItem<CXmlConfigValue>(*this, "salinor", "salinor.exe")),
      trackscan(&P_addItem<CXmlConfigValue>(*this, "trackscan", "Trackscan.exe"))
{
}
} // namespace Application_Base_Configuration
