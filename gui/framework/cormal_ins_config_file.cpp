/*
 * Builds the tree of settings for the processing application, giving each setting its element name
 * and default text. The file object adds its top-level sections, and each section's constructor
 * adds its values and nested sections, keeping the address of what was added in a public pointer.
 * Callers then reach a setting by following these pointers, for example general, insprocess,
 * useFixedName. Defaults are plain text, numbers and flags included, so converting them is left to
 * whoever reads the value.
 */
#include "gui/framework/cormal_ins_config_file.h"

namespace Application_CormalIns_Configuration
{
namespace
{
// The order must match E_startMode in the header, since F_getValue returns the position and the
// enumerators name it: "newEmpty" is 1, as is E_newEmpty.
constexpr const char* c_startModeKeywords[] = {"openLast", "newEmpty", "newWizard"};
} // namespace

// An unknown text falls back on "newWizard" and so reads as 2, E_newWizard.
CXmlConfigValueStartMode::CXmlConfigValueStartMode(CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "startMode", "newWizard", c_startModeKeywords)
{
}

// The base section is constructed before the members, so *this can already take items in the
// initializer list. The same holds for the other sections here.
CCormalInsCnfImuFrequencyDetection::CCormalInsCnfImuFrequencyDetection(CXmlConfigFile& file,
                                                                       CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "imuFrequencyDetection"),
      minPacketCount(&P_addItem<CXmlConfigValue>(*this, "minPacketCount", "20")),
      maxPacketCount(&P_addItem<CXmlConfigValue>(*this, "maxPacketCount", "1000"))
{
}

CCormalInsCnfFixedFileName::CCormalInsCnfFixedFileName(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "fixedFileName"),
      pelkorIns(&P_addItem<CXmlConfigValue>(*this, "pelkorIns", "pelkor-ins-parameters.xml"))
{
}

// The switch and the name are separate settings: fixedFileName exists whatever useFixedName holds,
// so a name can stay configured while the switch is "false".
CCormalInsCnfInsprocess::CCormalInsCnfInsprocess(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "insprocess"),
      useFixedName(&P_addItem<CXmlConfigValue>(*this, "useFixedName", "false")),
      fixedFileName(&P_addItem<CCormalInsCnfFixedFileName>(file, this))
{
}

// startMode needs only the section because its class supplies the name, default and table; plain
// values pass their name and default here. Nested sections take the file and this section as
// parent. The element also holds the framework's keys, so a key added here must not take a name
// used there.
CCormalInsCnfGeneral::CCormalInsCnfGeneral(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "general"), startMode(&P_addItem<CXmlConfigValueStartMode>(*this)),
      userGuide(&P_addItem<CXmlConfigValue>(*this, "userGuide", "Cormal INS 3.0 User Guide.pdf")),
      defaultOutputRate(&P_addItem<CXmlConfigValue>(*this, "defaultOutputRate", "1.0")),
      imuFrequencyDetection(&P_addItem<CCormalInsCnfImuFrequencyDetection>(file, this)),
      insprocess(&P_addItem<CCormalInsCnfInsprocess>(file, this))
{
}

CCormalInsCnfViewProcessing::CCormalInsCnfViewProcessing(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "viewProcessing"),
      badParameterColor(&P_addItem<CXmlConfigValue>(*this, "badParameterColor", "FF780000")),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "170")),
      advancedVornaParameters(&P_addItem<CXmlConfigValue>(*this, "advancedVornaParameters", ""))
{
}

// The help file's default is a relative path, so what it resolves to depends on the code that
// opens it.
CCormalInsCnfDazovCommandsEditor::CCormalInsCnfDazovCommandsEditor(CXmlConfigFile& file,
                                                                   CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "dazovCommandsEditor"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "602")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "458")),
      font(&P_addItem<CXmlConfigValue>(*this, "font", "Consolas")),
      helpFileName(&P_addItem<CXmlConfigValue>(*this, "helpFileName",
                                               "Doc/DAZOV-v1.1.0 Command Line Interface Reference Guide.pdf"))
{
}

CCormalInsCnfGnssProcessing::CCormalInsCnfGnssProcessing(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "gnssProcessing"),
      elevationMask(&P_addItem<CXmlConfigValue>(*this, "elevationMask", "10.0")),
      commandsFileName(&P_addItem<CXmlConfigValue>(*this, "commandsFileName", "defaultDazovCommands.txt"))
{
}

// This "sbfAnalyzer" is a value holding a program path, distinct from the top-level section of the
// same name, which holds the report layouts.
CCormalInsCnfProcess::CCormalInsCnfProcess(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "process"),
      sbfAnalyzer(&P_addItem<CXmlConfigValue>(*this, "sbfAnalyzer", "RxTools/bin/sbfanalyzer")),
      qkvMmi(&P_addItem<CXmlConfigValue>(*this, "qkvMmi", "Qkv/QKV_MMI"))
{
}

// Unlike the fixed sections, a layout receives its name and XML element from outside, because it
// is an entry of a collection that can hold several of them.
CCormalInsCnfRoverLayout::CCormalInsCnfRoverLayout(CXmlConfigFile& file, CXmlConfigItem* parent,
                                                   const std::string& name, Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element), label(&P_addItem<CXmlConfigValue>(*this, "label", "")),
      path(&P_addItem<CXmlConfigValue>(*this, "path", ""))
{
}

CCormalInsCnfBaseStationLayout::CCormalInsCnfBaseStationLayout(CXmlConfigFile& file, CXmlConfigItem* parent,
                                                               const std::string& name,
                                                               Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element), label(&P_addItem<CXmlConfigValue>(*this, "label", "")),
      path(&P_addItem<CXmlConfigValue>(*this, "path", ""))
{
}

// The string given to each collection is the element name of its entries, which keeps rover and
// base station layouts apart although both have the same fields.
CCormalInsCnfSbfAnalyzer::CCormalInsCnfSbfAnalyzer(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "sbfAnalyzer"),
      roverLayout(
          &P_addItem<Application::CXmlConfigCollection<CCormalInsCnfRoverLayout>>(file, this, "roverLayout")),
      baseStationLayout(&P_addItem<Application::CXmlConfigCollection<CCormalInsCnfBaseStationLayout>>(
          file, this, "baseStationLayout"))
{
}

CCormalInsCnfQkvReportImportDlg::CCormalInsCnfQkvReportImportDlg(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "qkvReportImportDlg"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "700")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "450")),
      addColor(&P_addItem<CXmlConfigValue>(*this, "addColor", "FF008000")),
      diffColor(&P_addItem<CXmlConfigValue>(*this, "diffColor", "FF800000"))
{
}

// Members are initialized in the order the header declares them, so a section added there should
// be listed here at the same place.
CCormalInsConfigFile::CCormalInsConfigFile()
    : general(&P_addSection<CCormalInsCnfGeneral>(*this)),
      viewProcessing(&P_addSection<CCormalInsCnfViewProcessing>(*this)),
      dazovCommandsEditor(&P_addSection<CCormalInsCnfDazovCommandsEditor>(*this)),
      gnssProcessing(&P_addSection<CCormalInsCnfGnssProcessing>(*this)),
      process(&P_addSection<CCormalInsCnfProcess>(*this)),
      sbfAnalyzer(&P_addSection<CCormalInsCnfSbfAnalyzer>(*this)),
      qkvReportImportDlg(&P_addSection<CCormalInsCnfQkvReportImportDlg>(*this))
{
}

// The section pointers are raw, so this destructor deletes none of them; they must not be used
// once the file object is gone.
CCormalInsConfigFile::~CCormalInsConfigFile() = default;
} // namespace Application_CormalIns_Configuration
