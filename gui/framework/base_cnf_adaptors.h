#pragma once

#include "gui/framework/base_cnf_general.h"
#include "gui/framework/config_value_keywords.h"

namespace Business_Project
{
class CAdaptorLibrary;
}

namespace Application_Base_Configuration
{
// The display of one physical quantity: the symbol of the unit it is shown in, its decimals, and
// whether a plus sign is written before positive values.
class CBaseCnfUnit : public CXmlConfigSection
{
  public:
    CBaseCnfUnit(CXmlConfigFile& file, CXmlConfigItem* parent, const char* name, const char* active,
                 const char* precision);
    CXmlConfigValue* active;
    CXmlConfigValue* precision;
    CXmlConfigValue* forceSign;
};

// Times shown as the span from the time origin; active is the symbol of a plain span's unit.
class CBaseCnfElapsedTime : public CXmlConfigSection
{
  public:
    CBaseCnfElapsedTime(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValueNotationElapsedTime* notation;
    CXmlConfigValue* active;
    CXmlConfigValue* precision;
};

// Times shown as dates; precision is the decimals of the seconds.
class CBaseCnfAbsolute : public CXmlConfigSection
{
  public:
    CBaseCnfAbsolute(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValueNotationAbsolute* notation;
    CXmlConfigValue* precision;
};

class CBaseCnfProcessingTime : public CXmlConfigSection
{
  public:
    CBaseCnfProcessingTime(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValueMode* mode;
    CBaseCnfElapsedTime* elapsedTime;
    CBaseCnfAbsolute* absolute;
};

// Latitudes and longitudes; each separator contributes its first character.
class CBaseCnfGeographicPosition : public CXmlConfigSection
{
  public:
    CBaseCnfGeographicPosition(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValueNotation* notation;
    CXmlConfigValue* precision;
    CXmlConfigValue* useMathematicalSign;
    CXmlConfigValue* omitLastSeparator;
    CXmlConfigValue* degreesSeparator;
    CXmlConfigValue* minutesSeparator;
    CXmlConfigValue* secondsSeparator;
};

class CBaseCnfDuration : public CBaseCnfUnit
{
  public:
    CBaseCnfDuration(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfAltitude : public CBaseCnfUnit
{
  public:
    CBaseCnfAltitude(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfSoundVelocity : public CBaseCnfUnit
{
  public:
    CBaseCnfSoundVelocity(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfAttitude : public CBaseCnfUnit
{
  public:
    CBaseCnfAttitude(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfAttitudeSd : public CBaseCnfUnit
{
  public:
    CBaseCnfAttitudeSd(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfDistance : public CBaseCnfUnit
{
  public:
    CBaseCnfDistance(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfAngularSpeed : public CBaseCnfUnit
{
  public:
    CBaseCnfAngularSpeed(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfLinearAcceleration : public CBaseCnfUnit
{
  public:
    CBaseCnfLinearAcceleration(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfLinearSpeed : public CBaseCnfUnit
{
  public:
    CBaseCnfLinearSpeed(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfLinearSpeedSd : public CBaseCnfUnit
{
  public:
    CBaseCnfLinearSpeedSd(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfScaleFactor : public CBaseCnfUnit
{
  public:
    CBaseCnfScaleFactor(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfTimeDrift : public CBaseCnfUnit
{
  public:
    CBaseCnfTimeDrift(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfCrossVariance : public CBaseCnfUnit
{
  public:
    CBaseCnfCrossVariance(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfRawFogMeasurement : public CBaseCnfUnit
{
  public:
    CBaseCnfRawFogMeasurement(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfRawAccMeasurement : public CBaseCnfUnit
{
  public:
    CBaseCnfRawAccMeasurement(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfTravelTime : public CBaseCnfUnit
{
  public:
    CBaseCnfTravelTime(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfSignalToNoiseRatio : public CBaseCnfUnit
{
  public:
    CBaseCnfSignalToNoiseRatio(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfPhase : public CBaseCnfUnit
{
  public:
    CBaseCnfPhase(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfRange : public CBaseCnfUnit
{
  public:
    CBaseCnfRange(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfRangeSd : public CBaseCnfUnit
{
  public:
    CBaseCnfRangeSd(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfMisalignment : public CBaseCnfUnit
{
  public:
    CBaseCnfMisalignment(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfLeverArm : public CBaseCnfUnit
{
  public:
    CBaseCnfLeverArm(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfSpeedBias : public CBaseCnfUnit
{
  public:
    CBaseCnfSpeedBias(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfPositionSd : public CBaseCnfUnit
{
  public:
    CBaseCnfPositionSd(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfGenericAngle : public CBaseCnfUnit
{
  public:
    CBaseCnfGenericAngle(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfPressure : public CBaseCnfUnit
{
  public:
    CBaseCnfPressure(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfDensity : public CBaseCnfUnit
{
  public:
    CBaseCnfDensity(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfConductivity : public CBaseCnfUnit
{
  public:
    CBaseCnfConductivity(CXmlConfigFile& file, CXmlConfigItem* parent);
};

class CBaseCnfTemperature : public CBaseCnfUnit
{
  public:
    CBaseCnfTemperature(CXmlConfigFile& file, CXmlConfigItem* parent);
};

// How the value-to-text adaptors show numbers; copied into the adaptor library at every settings load.
class CBaseCnfAdaptors : public CXmlConfigSection
{
  public:
    explicit CBaseCnfAdaptors(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* decimalSeparator;
    CBaseCnfProcessingTime* processingTime;
    CBaseCnfDuration* duration;
    CBaseCnfAltitude* altitude;
    CBaseCnfSoundVelocity* soundVelocity;
    CBaseCnfAttitude* attitude;
    CBaseCnfAttitudeSd* attitudeSd;
    CBaseCnfDistance* distance;
    CBaseCnfAngularSpeed* angularSpeed;
    CBaseCnfLinearAcceleration* linearAcceleration;
    CBaseCnfLinearSpeed* linearSpeed;
    CBaseCnfLinearSpeedSd* linearSpeedSd;
    CBaseCnfGeographicPosition* geographicPosition;
    CBaseCnfScaleFactor* scaleFactor;
    CBaseCnfTimeDrift* timeDrift;
    CBaseCnfCrossVariance* crossVariance;
    CBaseCnfRawFogMeasurement* rawFogMeasurement;
    CBaseCnfRawAccMeasurement* rawAccMeasurement;
    CBaseCnfTravelTime* travelTime;
    CBaseCnfSignalToNoiseRatio* signalToNoiseRatio;
    CBaseCnfPhase* phase;
    CBaseCnfRange* range;
    CBaseCnfRangeSd* rangeSd;
    CBaseCnfMisalignment* misalignment;
    CBaseCnfLeverArm* leverArm;
    CBaseCnfSpeedBias* speedBias;
    CBaseCnfPositionSd* positionSd;
    CBaseCnfGenericAngle* genericAngle;
    CBaseCnfPressure* pressure;
    CBaseCnfDensity* density;
    CBaseCnfConductivity* conductivity;
    CBaseCnfTemperature* temperature;
};

// Copies the display choices into the adaptor library (done at every settings load). A unit symbol
// the library lacks leaves that adaptor's unit as it was; decimals of times are capped at 7.
void P_applyAdaptorSettings(const CBaseCnfAdaptors& adaptors, Business_Project::CAdaptorLibrary& library);
// The unit and decimals kept for the adaptor of that kind (CAdaptorLibrary's), or null.
CBaseCnfUnit* F_unitSettings(const CBaseCnfAdaptors& adaptors, int32_t kind);
} // namespace Application_Base_Configuration
