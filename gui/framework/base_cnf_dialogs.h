#pragma once

#include "gui/framework/base_cnf_general.h"
#include "gui/framework/config_value_keywords.h"

namespace Application_Base_Configuration
{
// Text export.
class CBaseCnfText : public CXmlConfigSection
{
  public:
    CBaseCnfText(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* printHeader;
};

// GIS export; the format is a driver name of the GIS format table.
class CBaseCnfGis : public CXmlConfigSection
{
  public:
    CBaseCnfGis(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* format;
    CXmlConfigValue* decimate;
    CXmlConfigValue* decimationValue;
    CXmlConfigValue* useSimulationTime;
};

// SBET export.
class CBaseCnfSbet : public CXmlConfigSection
{
  public:
    CBaseCnfSbet(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* decimate;
    CXmlConfigValue* decimationValue;
    CXmlConfigValue* outputAccuracyFile;
    CXmlConfigValue* pospacConvention;
    CXmlConfigValueTimestampingReference* timestampingReference;
    // The SBET file is binary: unlike the other targets, it is not opened at the end by default.
    CXmlConfigValue* openAtEnd;
};

// KML export; the two colours are handed on to the exporter as text.
class CBaseCnfKml : public CXmlConfigSection
{
  public:
    CBaseCnfKml(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* compress;
    CXmlConfigValue* groupBy;
    CXmlConfigValue* drawPoints;
    CXmlConfigValue* pointsScale;
    CXmlConfigValueColorMode* userPointsColor;
    CXmlConfigValue* pointsColor;
    CXmlConfigValue* drawLines;
    CXmlConfigValue* linesWidth;
    CXmlConfigValue* linesColor;
    CXmlConfigValueAltitudeMode* altitudeMode;
    CXmlConfigValue* altitudeScaleFactor;
    CXmlConfigValue* altitudeOffset;
    CXmlConfigValue* decimate;
    CXmlConfigValue* decimationValue;
    CXmlConfigValue* useSimulationTime;
    CXmlConfigValue* minDeviationThreshold;
    CXmlConfigValue* maxDeviationThreshold;
};

// User-defined-template export.
class CBaseCnfUdt : public CXmlConfigSection
{
  public:
    CBaseCnfUdt(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* templateFileName;
};

// Every export dialog: its size, then the options each exporter was last run with.
class CBaseCnfExportDialog : public CXmlConfigSection
{
  public:
    explicit CBaseCnfExportDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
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

// Decoded-INS-text import.
class CBaseCnfInsDecoded : public CXmlConfigSection
{
  public:
    CBaseCnfInsDecoded(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* imuFrequency;
    CXmlConfigValue* equipment;
};

// USBL $PTSAG import.
class CBaseCnfUsblPtsag : public CXmlConfigSection
{
  public:
    CBaseCnfUsblPtsag(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* framesToDetectBeacons;
};

// Raw-log import (the decoder's options).
class CBaseCnfRizeVarcessing : public CXmlConfigSection
{
  public:
    CBaseCnfRizeVarcessing(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValueSortMethod* sortMethod;
    CXmlConfigValueClockDriftCompensationMethod* clockDriftCompensation;
    CXmlConfigValue* skip;
    CXmlConfigValue* stopAt;
    CXmlConfigValue* maximumMissed;
    CXmlConfigValue* useSyntheticClock;
    CXmlConfigValue* cipheredImuData;
    CXmlConfigValue* imu5msOffset;
};

// GrafNav trajectory import.
class CBaseCnfGrafnav : public CXmlConfigSection
{
  public:
    CBaseCnfGrafnav(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValueQualityFactor* qualityFactor;
};

// NMEA import.
class CBaseCnfSentrel : public CXmlConfigSection
{
  public:
    CBaseCnfSentrel(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* verifyChecksum;
};

// Every import dialog: its size, then the options each importer was last run with.
class CBaseCnfImportDialog : public CXmlConfigSection
{
  public:
    explicit CBaseCnfImportDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    CXmlConfigValue* firstColumnWidth;
    CBaseCnfInsDecoded* insDecoded;
    CBaseCnfUsblPtsag* usblPtsag;
    CBaseCnfRizeVarcessing* rizeVarcessing;
    CBaseCnfGrafnav* grafnav;
    CBaseCnfSentrel* sentrel;
};

class CBaseCnfLeftNavDiff : public CXmlConfigSection
{
  public:
    CBaseCnfLeftNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* fileName;
    CXmlConfigValue* channel;
    CXmlConfigValue* field;
};

class CBaseCnfRightNavDiff : public CXmlConfigSection
{
  public:
    CBaseCnfRightNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* fileName;
    CXmlConfigValue* channel;
    CXmlConfigValue* field;
};

// Navigation-difference tool.
class CBaseCnfNavDiff : public CXmlConfigSection
{
  public:
    CBaseCnfNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValueNavDiffJointure* join;
    CBaseCnfLeftNavDiff* leftNavDiff;
    CBaseCnfRightNavDiff* rightNavDiff;
};

class CBaseCnfLeftDiff : public CXmlConfigSection
{
  public:
    CBaseCnfLeftDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* fileName;
    CXmlConfigValue* channel;
};

class CBaseCnfRightDiff : public CXmlConfigSection
{
  public:
    CBaseCnfRightDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* fileName;
    CXmlConfigValue* channel;
};

// Difference tool.
class CBaseCnfDiff : public CXmlConfigSection
{
  public:
    CBaseCnfDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* targetFileName;
    CXmlConfigValueDiffJointure* join;
    CXmlConfigValue* projectPos;
    CBaseCnfLeftDiff* leftDiff;
    CBaseCnfRightDiff* rightDiff;
};

// The comparison tool dialogs.
class CBaseCnfToolDialog : public CXmlConfigSection
{
  public:
    explicit CBaseCnfToolDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    CXmlConfigValue* firstColumnWidth;
    CXmlConfigValue* closeAtEnd;
    CXmlConfigValue* from;
    CXmlConfigValue* to;
    CBaseCnfNavDiff* navDiff;
    CBaseCnfDiff* diff;
};

class CBaseCnfWaterProfileEditorDialog : public CXmlConfigSection
{
  public:
    explicit CBaseCnfWaterProfileEditorDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
};

class CBaseCnfSettingsDlg : public CXmlConfigSection
{
  public:
    explicit CBaseCnfSettingsDlg(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
};
} // namespace Application_Base_Configuration
