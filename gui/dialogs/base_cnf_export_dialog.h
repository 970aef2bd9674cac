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

class CBaseCnfText : public CXmlConfigSection
{
  public:
    CBaseCnfText(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* printHeader;
};

class CBaseCnfGis : public CXmlConfigSection
{
  public:
    CBaseCnfGis(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* format;
    CXmlConfigValue* decimate;
    CXmlConfigValue* decimationValue;
    CXmlConfigValue* useSimulationTime;
};

class CBaseCnfSbet : public CXmlConfigSection
{
  public:
    CBaseCnfSbet(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* decimate;
    CXmlConfigValue* decimationValue;
    CXmlConfigValue* outputAccuracyFile;
    CXmlConfigValue* pospacConvention;
    // "weekSeconds" or "daySeconds", without regard to case; any other word reads as week seconds.
    CXmlConfigValue* timestampingReference;
};

class CBaseCnfKml : public CXmlConfigSection
{
  public:
    CBaseCnfKml(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* compress;
    CXmlConfigValue* groupBy;
    CXmlConfigValue* drawPoints;
    CXmlConfigValue* pointsScale;
    // "default", "userDefined" or "standardDeviation", without regard to case.
    CXmlConfigValue* userPointsColor;
    CXmlConfigValue* pointsColor;
    CXmlConfigValue* drawLines;
    CXmlConfigValue* linesWidth;
    CXmlConfigValue* linesColor;
    // "clampToGround", "absolute", "clampToSeaFloor", "relativeToGround" or "relativeToSeaFloor".
    CXmlConfigValue* altitudeMode;
    CXmlConfigValue* altitudeScaleFactor;
    CXmlConfigValue* altitudeOffset;
    CXmlConfigValue* decimate;
    CXmlConfigValue* decimationValue;
    CXmlConfigValue* useSimulationTime;
    CXmlConfigValue* minDeviationThreshold;
    CXmlConfigValue* maxDeviationThreshold;
};

class CBaseCnfUdt : public CXmlConfigSection
{
  public:
    CBaseCnfUdt(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* templateFileName;
};

// The export dialogs' element "exportDialog", with the subsections of the export kinds.
class CBaseCnfExportDialog : public CXmlConfigSection
{
  public:
    CBaseCnfExportDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    CXmlConfigValue* firstColumnWidth;
    CXmlConfigValue* openAtEnd;
    CXmlConfigValue* closeAtEnd;
    CXmlConfigValue* targetFolder;
    CXmlConfigValue* from;
    CXmlConfigValue* to;
    CBaseCnfText* text;
    CBaseCnfGis* gis;
    CBaseCnfSbet* sbet;
    CBaseCnfKml* kml;
    CBaseCnfUdt* udt;
};
} // namespace Application_Base_Configuration
