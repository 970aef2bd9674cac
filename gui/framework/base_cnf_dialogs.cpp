#include "gui/framework/base_cnf_dialogs.h"

namespace Application_Base_Configuration
{
CBaseCnfText::CBaseCnfText(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "text"),
      printHeader(&P_addItem<CXmlConfigValue>(*this, "printHeader", "true"))
{
}

CBaseCnfGis::CBaseCnfGis(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "gis"),
      format(&P_addItem<CXmlConfigValue>(*this, "format", "ESRI Shapefile")),
      decimate(&P_addItem<CXmlConfigValue>(*this, "decimate", "false")),
      decimationValue(&P_addItem<CXmlConfigValue>(*this, "decimationValue", "100")),
      useSimulationTime(&P_addItem<CXmlConfigValue>(*this, "useSimulationTime", "true"))
{
}

CBaseCnfSbet::CBaseCnfSbet(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "sbet"),
      decimate(&P_addItem<CXmlConfigValue>(*this, "decimate", "false")),
      decimationValue(&P_addItem<CXmlConfigValue>(*this, "decimationValue", "100")),
      outputAccuracyFile(&P_addItem<CXmlConfigValue>(*this, "outputAccuracyFile", "false")),
      pospacConvention(&P_addItem<CXmlConfigValue>(*this, "pospacConvention", "true")),
      timestampingReference(&P_addItem<CXmlConfigValueTimestampingReference>(*this)),
      openAtEnd(&P_addItem<CXmlConfigValue>(*this, "openAtEnd", "false"))
{
}

CBaseCnfKml::CBaseCnfKml(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "kml"),
      compress(&P_addItem<CXmlConfigValue>(*this, "compress", "true")),
      groupBy(&P_addItem<CXmlConfigValue>(*this, "groupBy", "true")),
      drawPoints(&P_addItem<CXmlConfigValue>(*this, "drawPoints", "true")),
      pointsScale(&P_addItem<CXmlConfigValue>(*this, "pointsScale", "0.2")),
      userPointsColor(&P_addItem<CXmlConfigValueColorMode>(*this)),
      pointsColor(&P_addItem<CXmlConfigValue>(*this, "pointsColor", "ffffaa55")),
      drawLines(&P_addItem<CXmlConfigValue>(*this, "drawLines", "true")),
      linesWidth(&P_addItem<CXmlConfigValue>(*this, "linesWidth", "0.2")),
      linesColor(&P_addItem<CXmlConfigValue>(*this, "linesColor", "ffffaa55")),
      altitudeMode(&P_addItem<CXmlConfigValueAltitudeMode>(*this)),
      altitudeScaleFactor(&P_addItem<CXmlConfigValue>(*this, "altitudeScaleFactor", "1.0")),
      altitudeOffset(&P_addItem<CXmlConfigValue>(*this, "altitudeOffset", "0.0")),
      decimate(&P_addItem<CXmlConfigValue>(*this, "decimate", "false")),
      decimationValue(&P_addItem<CXmlConfigValue>(*this, "decimationValue", "100")),
      useSimulationTime(&P_addItem<CXmlConfigValue>(*this, "useSimulationTime", "true")),
      minDeviationThreshold(&P_addItem<CXmlConfigValue>(*this, "minDeviationThreshold", "1.0")),
      maxDeviationThreshold(&P_addItem<CXmlConfigValue>(*this, "maxDeviationThreshold", "5.0"))
{
}

CBaseCnfUdt::CBaseCnfUdt(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "udt"),
      templateFileName(&P_addItem<CXmlConfigValue>(*this, "templateFileName", ""))
{
}

CBaseCnfExportDialog::CBaseCnfExportDialog(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "exportDialog"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "602")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "458")),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "190")),
      openAtEnd(&P_addItem<CXmlConfigValue>(*this, "openAtEnd", "true")),
      closeAtEnd(&P_addItem<CXmlConfigValue>(*this, "closeAtEnd", "true")),
      targetFolder(&P_addItem<CXmlConfigValue>(*this, "targetFolder", "")),
      from(&P_addItem<CXmlConfigValue>(*this, "from", "")), to(&P_addItem<CXmlConfigValue>(*this, "to", "")),
      text(&P_addItem<CBaseCnfText>(file, this)), gis(&P_addItem<CBaseCnfGis>(file, this)),
      sbet(&P_addItem<CBaseCnfSbet>(file, this)), kml(&P_addItem<CBaseCnfKml>(file, this)),
      udt(&P_addItem<CBaseCnfUdt>(file, this))
{
}

CBaseCnfInsDecoded::CBaseCnfInsDecoded(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "insDecoded"),
      imuFrequency(&P_addItem<CXmlConfigValue>(*this, "imuFrequency", "100")),
      equipment(&P_addItem<CXmlConfigValue>(*this, "equipment", "9"))
{
}

CBaseCnfUsblPtsag::CBaseCnfUsblPtsag(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "usblPtsag"),
      framesToDetectBeacons(&P_addItem<CXmlConfigValue>(*this, "framesToDetectBeacons", "200"))
{
}

CBaseCnfRizeVarcessing::CBaseCnfRizeVarcessing(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "rizeVarcessing"),
      sortMethod(&P_addItem<CXmlConfigValueSortMethod>(*this)),
      clockDriftCompensation(&P_addItem<CXmlConfigValueClockDriftCompensationMethod>(*this)),
      skip(&P_addItem<CXmlConfigValue>(*this, "skip", "0")),
      stopAt(&P_addItem<CXmlConfigValue>(*this, "stopAt", "0")),
      maximumMissed(&P_addItem<CXmlConfigValue>(*this, "maximumMissed", "-1")),
      useSyntheticClock(&P_addItem<CXmlConfigValue>(*this, "useSyntheticClock", "false")),
      cipheredImuData(&P_addItem<CXmlConfigValue>(*this, "cipheredImuData", "true")),
      imu5msOffset(&P_addItem<CXmlConfigValue>(*this, "imu5msOffset", "true"))
{
}

CBaseCnfGrafnav::CBaseCnfGrafnav(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "grafnav"),
      qualityFactor(&P_addItem<CXmlConfigValueQualityFactor>(*this))
{
}

CBaseCnfSentrel::CBaseCnfSentrel(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "sentrel"),
      verifyChecksum(&P_addItem<CXmlConfigValue>(*this, "verifyChecksum", "true"))
{
}

CBaseCnfImportDialog::CBaseCnfImportDialog(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "importDialog"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "602")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "458")),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "190")),
      insDecoded(&P_addItem<CBaseCnfInsDecoded>(file, this)),
      usblPtsag(&P_addItem<CBaseCnfUsblPtsag>(file, this)),
      rizeVarcessing(&P_addItem<CBaseCnfRizeVarcessing>(file, this)),
      grafnav(&P_addItem<CBaseCnfGrafnav>(file, this)), sentrel(&P_addItem<CBaseCnfSentrel>(file, this))
{
}

CBaseCnfLeftNavDiff::CBaseCnfLeftNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "leftNavDiff"),
      fileName(&P_addItem<CXmlConfigValue>(*this, "fileName", "")),
      channel(&P_addItem<CXmlConfigValue>(*this, "channel", "")),
      field(&P_addItem<CXmlConfigValue>(*this, "field", ""))
{
}

CBaseCnfRightNavDiff::CBaseCnfRightNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "rightNavDiff"),
      fileName(&P_addItem<CXmlConfigValue>(*this, "fileName", "")),
      channel(&P_addItem<CXmlConfigValue>(*this, "channel", "")),
      field(&P_addItem<CXmlConfigValue>(*this, "field", ""))
{
}

CBaseCnfNavDiff::CBaseCnfNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "navDiff"), join(&P_addItem<CXmlConfigValueNavDiffJointure>(*this)),
      leftNavDiff(&P_addItem<CBaseCnfLeftNavDiff>(file, this)),
      rightNavDiff(&P_addItem<CBaseCnfRightNavDiff>(file, this))
{
}

CBaseCnfLeftDiff::CBaseCnfLeftDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "leftDiff"),
      fileName(&P_addItem<CXmlConfigValue>(*this, "fileName", "")),
      channel(&P_addItem<CXmlConfigValue>(*this, "channel", ""))
{
}

CBaseCnfRightDiff::CBaseCnfRightDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "rightDiff"),
      fileName(&P_addItem<CXmlConfigValue>(*this, "fileName", "")),
      channel(&P_addItem<CXmlConfigValue>(*this, "channel", ""))
{
}

CBaseCnfDiff::CBaseCnfDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "diff"),
      targetFileName(&P_addItem<CXmlConfigValue>(*this, "targetFileName", "")),
      join(&P_addItem<CXmlConfigValueDiffJointure>(*this)),
      projectPos(&P_addItem<CXmlConfigValue>(*this, "projectPos", "true")),
      leftDiff(&P_addItem<CBaseCnfLeftDiff>(file, this)), rightDiff(&P_addItem<CBaseCnfRightDiff>(file, this))
{
}

CBaseCnfToolDialog::CBaseCnfToolDialog(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "toolDialog"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "602")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "458")),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "190")),
      closeAtEnd(&P_addItem<CXmlConfigValue>(*this, "closeAtEnd", "true")),
      from(&P_addItem<CXmlConfigValue>(*this, "from", "")), to(&P_addItem<CXmlConfigValue>(*this, "to", "")),
      navDiff(&P_addItem<CBaseCnfNavDiff>(file, this)), diff(&P_addItem<CBaseCnfDiff>(file, this))
{
}

CBaseCnfWaterProfileEditorDialog::CBaseCnfWaterProfileEditorDialog(CXmlConfigFile& file,
                                                                   CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "waterProfileEditorDialog"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "800")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "500"))
{
}

CBaseCnfSettingsDlg::CBaseCnfSettingsDlg(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "settingsDlg"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "440")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "350"))
{
}
} // namespace Application_Base_Configuration
