#pragma once

#include "business/rules/numerical_input.h"
#include "business/time/user_processing_period.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "storage_xml/project/project_image_values.h"

#include <cstdint>
#include <string>
#include <vector>

// The project image: what the section readers take from a GUI project file before the conversion
// steps turn it into the engine's parameter set. Records are filled in reading order; every field
// keeps whether the file gave it.
namespace Storage_Xml
{

class CCormalInsProjectFile;

using TAdaptedInput = Business_UserInterface_Text::CNumericalInput<double>;

// Three adapted values of one element (lever arm, misalignment, speed bias).
struct _S_threeValues
{
    TAdaptedValue m_first;
    TAdaptedValue m_second;
    TAdaptedValue m_third;
    bool m_present = false;
};

// A "dataSource" element: the reference "file identifier.channel".
struct _S_dataSourceEntry
{
    TTextValue m_path;
    bool m_present = false;
};

// A validity period with the present flags of its two ends.
struct _S_periodEntry
{
    Business_Processing::CUserProcessingPeriod m_period;
};

struct _S_operatingModeEntry : _S_periodEntry
{
    TKeywordValue m_mode{-1};
    TKeywordValue m_axis{0};
};

struct _S_userSdEntry : _S_periodEntry
{
    TKeywordValue m_mode{1};
    TKeywordValue m_axis{0};
    TAdaptedValue m_value;
};

struct _S_minimumSdEntry : _S_periodEntry
{
    TFlagValue m_enabled{true};
    TKeywordValue m_axis{0};
    TAdaptedValue m_value;
};

struct _S_rateEntry : _S_periodEntry
{
    TAdaptedValue m_value;
    TKeywordValue m_synchro{1};
};

struct _S_synchronizedEntry : _S_periodEntry
{
    TTextValue m_path;
    TTextValue m_userLabel;
};

// calibDptSensor, navigationMode and altitudeMode entries.
struct _S_modeEntry : _S_periodEntry
{
    TKeywordValue m_mode{0};
};

struct _S_zuptEntry : _S_periodEntry
{
    TKeywordValue m_mode{0};
    // Absent settings hold "default"; an entry gives both or is of the mode form.
    TKeywordValue m_carModel{-2};
    TKeywordValue m_zuptAuto{-2};
};

// The enabled flag and the period lists of one aiding sensor (or DVL track).
struct _S_sensorParametersEntry
{
    TFlagValue m_enabled{true};
    std::vector<_S_operatingModeEntry> m_operatingModes;
    std::vector<_S_userSdEntry> m_userSds;
    std::vector<_S_minimumSdEntry> m_minimumSds;
};

struct _S_channelEntry
{
    TTextValue m_name;
    TSpanValue m_timeOffset{Tools_DateTime::CDateTimeSpan(0)};
};

// One "dataFile" element other than the outputs.
struct CDataFileEntry
{
    TTextValue m_id;
    TTextValue m_path;
    TSpanValue m_timeOffset{Tools_DateTime::CDateTimeSpan(0)};
    TDateValue m_utcOrigin;
    std::vector<_S_channelEntry> m_channels;

    // Adds the data file to the parameter set.
    bool F_convert(CCormalInsProjectFile& context) const;
};

struct _S_outputDataFileEntry
{
    TTextValue m_id;
    TTextValue m_path;
};

struct _S_insEntry
{
    TKeywordValue m_vehicleType{0};
    TFlagValue m_compatibility{false};
    TKeywordValue m_equipment{0};
    TKeywordValue m_accelerometer{0};
    TKeywordValue m_gyro{0};
    TKeywordValue m_roughMisalignment{0};
    _S_threeValues m_fineMisalignment;
    _S_dataSourceEntry m_dataSource;
};

struct CMountEntry
{
    TFlagValue m_enabled{true};
    _S_dataSourceEntry m_dataSource;
    _S_threeValues m_bodyLeverArm;
    _S_threeValues m_vehicleLeverArm;
    _S_threeValues m_bodyMisalignment;
    _S_threeValues m_vehicleMisalignment;
    bool m_present = false;

    // Makes the mount of the parameter set and sets the context's location default.
    bool F_convert(CCormalInsProjectFile& context) const;
};

// A DVL's bottomTrack or waterTrack element.
struct _S_trackEntry
{
    _S_dataSourceEntry m_dataSource;
    _S_sensorParametersEntry m_parameters;
    bool m_present = false;
};

// One aiding-sensor element; each kind uses the fields its element has.
struct CSensorEntry
{
    enum E_kind
    {
        E_gps,
        E_dvl,
        E_depthSensor,
        E_rangeMeter,
        E_usbl,
        E_emLog,
        E_dmi
    };

    explicit CSensorEntry(E_kind kind, bool onPlatform) : m_kind(kind), m_location(onPlatform ? 1 : 0) {}

    E_kind m_kind;
    TTextValue m_label;
    TKeywordValue m_location;
    TKeywordValue m_source{0};
    _S_dataSourceEntry m_dataSource;
    _S_threeValues m_leverArm;
    _S_threeValues m_misalignment;
    TAdaptedValue m_scaleFactor;
    _S_threeValues m_speedBias;   // dvl
    TAdaptedValue m_bias;         // emLog
    TAdaptedValue m_offset;       // depthSensor
    TTextValue m_transponderCode; // usbl
    _S_sensorParametersEntry m_parameters;
    _S_trackEntry m_bottomTrack;
    _S_trackEntry m_waterTrack;

    // Adds the sensor (a DVL: one per track) with its data source and sensor parameters.
    bool F_convert(CCormalInsProjectFile& context) const;
};

struct _S_initialConditionsEntry
{
    TTextValue m_positionMode;
    bool m_automatic = false;
    TAdaptedValue m_horizontalAccuracy;
    TAdaptedValue m_verticalAccuracy;
    TAdaptedValue m_latitude;
    TAdaptedValue m_longitude;
    TAdaptedValue m_altitude;
    bool m_attitudePresent = false;
    TAdaptedValue m_headingAccuracy;
    TFlagValue m_headingAccuracyOnAzimut{false};
    TAdaptedValue m_rollPitchAccuracy;
    TAdaptedValue m_heading;
    TAdaptedValue m_roll;
    TAdaptedValue m_pitch;
    _S_threeValues m_speed;
    _S_threeValues m_speedSd;
};

// A water profile of the density-profile method: its database and where and when it was taken.
struct _S_waterProfileEntry
{
    TTextValue m_path;
    TTextValue m_label;
    TDateValue m_dateTime;
    TAdaptedValue m_latitude;
    TAdaptedValue m_longitude;
};

struct CInsProcessingEntry
{
    TKeywordValue m_algorithm{1};
    TKeywordValue m_initialDirection{0};
    TKeywordValue m_system{0};
    TKeywordValue m_application{-1};
    TKeywordValue m_saturation{-1};
    TKeywordValue m_alignmentMode{0};
    Business_Processing::CUserProcessingPeriod m_period;
    _S_initialConditionsEntry m_initialConditions;
    _S_threeValues m_cogLeverArm; // present: the heaveCalculation element was
    bool m_currentModelingPresent = false;
    TAdaptedValue m_distance;
    TAdaptedValue m_time;
    TAdaptedValue m_sigma;
    bool m_atmosphericPressurePresent = false;
    TFlagValue m_atmosphericEnabled{true};
    TAdaptedValue m_atmosphericDefault;
    TFlagValue m_atmosphericAbsolute{true};
    _S_dataSourceEntry m_atmosphericDataSource;
    TAdaptedValue m_smoothingTime;
    bool m_waterPresent = false;
    // The GUI writes the method; a project of the older form gives the type of water instead.
    TKeywordValue m_waterMethod{0};
    TKeywordValue m_waterType{0};
    TAdaptedValue m_waterDensity;
    TKeywordValue m_profileSelection{0};
    TFlagValue m_interpolateProfiles{false};
    std::vector<_S_waterProfileEntry> m_waterProfiles;
    std::vector<_S_zuptEntry> m_zupts;
    std::vector<_S_modeEntry> m_altitudeModes;
    std::vector<_S_modeEntry> m_navigationModes;
    std::vector<_S_modeEntry> m_calibrations;
    bool m_present = false;

    CInsProcessingEntry();

    // Fills the filter parameters (and the pressure sensor) of the parameter set.
    bool F_convert(CCormalInsProjectFile& context) const;
};

struct _S_baseStationEntry
{
    TTextValue m_id;
    TTextValue m_path;
    TTextValue m_label;
    bool m_positionPresent = false;
    TAdaptedValue m_latitude;
    TAdaptedValue m_longitude;
    TAdaptedValue m_altitude;
};

struct CGnssProcessingEntry
{
    TFlagValue m_enabled{true};
    TFlagValue m_outputGnssPvt{false};
    TTextValue m_roverPath;
    std::vector<_S_baseStationEntry> m_baseStations;
    std::vector<TTextValue> m_clocks;
    std::vector<TTextValue> m_ephemeris;
    TAdaptedValue m_elevationMask;
    bool m_commandsPresent = false;
    TTextValue m_commands;
    TFlagValue m_continueOnErrors{false};
    bool m_present = false;

    CGnssProcessingEntry();

    // Fills the GNSS processing parameters; true at once when the project has none.
    bool F_convert(CCormalInsProjectFile& context) const;
};

struct COutputEntry
{
    TTextValue m_label;
    TFlagValue m_userSpeed{true};
    TFlagValue m_intermediateTrajectory{false};
    TKeywordValue m_heave{0};
    TKeywordValue m_altitudeReference{0};
    _S_threeValues m_leverArm;
    _S_threeValues m_misalignment;
    std::vector<_S_rateEntry> m_rates;
    std::vector<_S_synchronizedEntry> m_synchronized;

    // Adds the output to the parameter set.
    bool F_convert(CCormalInsProjectFile& context) const;
};

struct _S_advancedParameterEntry
{
    TTextValue m_name;
    TRealValue m_value;
};

// Every record of one project read.
struct CProjectImage
{
    std::vector<CDataFileEntry> m_dataFiles;
    _S_outputDataFileEntry m_outputDataFile;
    _S_insEntry m_ins;
    CMountEntry m_mount;
    std::vector<CSensorEntry> m_sensors;
    CInsProcessingEntry m_insProcessing;
    CGnssProcessingEntry m_gnssProcessing;
    COutputEntry m_output;
    std::vector<_S_advancedParameterEntry> m_advancedParameters;
};

} // namespace Storage_Xml
