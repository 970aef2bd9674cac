/*
 * Builds the export dialogs' settings as a tree of XML sections, one for each output format,
 * gathered under "exportDialog". A constructor names its section through the base class, then adds
 * its values by key and default text and keeps a pointer to each. The base has to come first
 * because P_addItem works on the section itself. Defaults are text throughout, numbers and
 * booleans included, and the keys are the names used in the settings file, so renaming one loses
 * the value users have stored under the old name.
 */
#include "gui/dialogs/base_cnf_export_dialog.h"

namespace Application_Base_Configuration
{
CBaseCnfText::CBaseCnfText(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "text"),
      printHeader(&P_addItem<CXmlConfigValue>(*this, "printHeader", "true"))
{
}

// The decimation value has a default of its own although decimation is off, so switching it on
// alone gives 100.
CBaseCnfGis::CBaseCnfGis(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "gis"),
      format(&P_addItem<CXmlConfigValue>(*this, "format", "ESRI Shapefile")),
      decimate(&P_addItem<CXmlConfigValue>(*this, "decimate", "false")),
      decimationValue(&P_addItem<CXmlConfigValue>(*this, "decimationValue", "100")),
      useSimulationTime(&P_addItem<CXmlConfigValue>(*this, "useSimulationTime", "true"))
{
}

// The keys decimate and decimationValue also occur under "gis" and "kml". They are separate items,
// kept apart by their section, so changing one format's decimation leaves the others alone.
CBaseCnfSbet::CBaseCnfSbet(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "sbet"),
      decimate(&P_addItem<CXmlConfigValue>(*this, "decimate", "false")),
      decimationValue(&P_addItem<CXmlConfigValue>(*this, "decimationValue", "100")),
      outputAccuracyFile(&P_addItem<CXmlConfigValue>(*this, "outputAccuracyFile", "false")),
      pospacConvention(&P_addItem<CXmlConfigValue>(*this, "pospacConvention", "true")),
      timestampingReference(&P_addItem<CXmlConfigValue>(*this, "timestampingReference", "weekSeconds"))
{
}

CBaseCnfKml::CBaseCnfKml(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "kml"),
      compress(&P_addItem<CXmlConfigValue>(*this, "compress", "true")),
      groupBy(&P_addItem<CXmlConfigValue>(*this, "groupBy", "true")),
      drawPoints(&P_addItem<CXmlConfigValue>(*this, "drawPoints", "true")),
      pointsScale(&P_addItem<CXmlConfigValue>(*this, "pointsScale", "0.2")),
      userPointsColor(&P_addItem<CXmlConfigValue>(*this, "userPointsColor", "userDefined")),
      pointsColor(&P_addItem<CXmlConfigValue>(*this, "pointsColor", "ffffaa55")),
      drawLines(&P_addItem<CXmlConfigValue>(*this, "drawLines", "true")),
      linesWidth(&P_addItem<CXmlConfigValue>(*this, "linesWidth", "0.2")),
      linesColor(&P_addItem<CXmlConfigValue>(*this, "linesColor", "ffffaa55")),
      altitudeMode(&P_addItem<CXmlConfigValue>(*this, "altitudeMode", "clampToGround")),
      altitudeScaleFactor(&P_addItem<CXmlConfigValue>(*this, "altitudeScaleFactor", "1.0")),
      altitudeOffset(&P_addItem<CXmlConfigValue>(*this, "altitudeOffset", "0.0")),
      decimate(&P_addItem<CXmlConfigValue>(*this, "decimate", "false")),
      decimationValue(&P_addItem<CXmlConfigValue>(*this, "decimationValue", "100")),
      useSimulationTime(&P_addItem<CXmlConfigValue>(*this, "useSimulationTime", "true")),
      minDeviationThreshold(&P_addItem<CXmlConfigValue>(*this, "minDeviationThreshold", "1.0")),
      maxDeviationThreshold(&P_addItem<CXmlConfigValue>(*this, "maxDeviationThreshold", "5.0"))
{
}

// A section for a single value, which keeps the same layout as the other formats.
CBaseCnfUdt::CBaseCnfUdt(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "udt"),
      templateFileName(&P_addItem<CXmlConfigValue>(*this, "templateFileName", ""))
{
}

// The default size of 602 by 458 is also what CChildDlg's constructor resizes to, and closeAtEnd
// starts true as its check box does; a change here should be matched there. The five format
// sections take the file and this section as parent, where plain values take a key and a default.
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
} // namespace Application_Base_Configuration
