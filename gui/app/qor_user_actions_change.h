/*
 * Each class turns one edit into an object: the caller constructs it with the document, the new
 * values and, where needed, a pointer to the object to change, and F_do() then applies the edit.
 * The values live in the action itself, so the caller's inputs may go away after construction.
 * Target objects and data files are held as plain pointers and must still exist when F_do() runs;
 * no class here takes ownership of them. The output and processing parameter actions are coupled,
 * because both decide whether the forward and backward result files belong to the project.
 */
#pragma once

#include "business/rules/numerical_input.h"
#include "business/time/user_processing_period.h"
#include "foundation/date_time.h"
#include "gui/app/qor_user_actions.h"

#include <cstdint>
#include <string>

namespace Business_Installation
{
// Pointers to these classes are enough here, so they stay incomplete and the header is cheap to
// include. Code that calls into them, or converts them to a base class, has to include their own
// headers.
class CLeverArm;
class CMisalignment;
} // namespace Business_Installation
namespace Business_Inertial
{
class CDepthSensor;
class CDmi;
class CEmLog;
class CSpeedBias;
} // namespace Business_Inertial
namespace Business_Processing_Ins
{
class CAidingSensorParameters;
}

// The changes of existing objects of the processing project. Each carries the complete new state of
// its object's attribute group, copied at construction, and writes all of it. The payloads that
// hold several values of one type are named records, so a caller cannot swap two of them.
namespace Application_CormalIns_UserActions
{
using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TTimeInput = Business_Processing::CUserProcessingPeriod::TTimeInput;
using TDateInput = Business_UserInterface_Text::CNumericalInput<Tools_DateTime::CDateTime>;

// The bounds of a user period.
struct _S_periodInput
{
    // A plain pair: it stores both inputs as given and makes no comparison between them. Passing
    // the pair whole keeps the two bounds, which have one type, from being exchanged on the way to
    // an action.
    TTimeInput from;
    TTimeInput to;
};

// The label goes through the project's label rule, which keeps it unique among the other sensors
// (the sensor itself and its DVL partner, which shares its label, are not others). An unchanged
// label is kept as it is.
class CChangeAidingSensorAttributes : public CQorUserAction
{
  public:
    // The label is taken by value because the action outlives the call and needs a string of its
    // own.
    CChangeAidingSensorAttributes(Application_CormalIns::CQorDocument* document,
                                  Business_Inertial::CAidingSensor* sensor, std::string label,
                                  int32_t location);
    bool F_do() override;

  private:
    // Not const, unlike the sensor of the data source actions below, because the label and
    // location are written into this object.
    Business_Inertial::CAidingSensor* m_sensor;
    std::string m_label;
    int32_t m_location;
};

// The target is the sensor's processing parameters object, not the sensor. Enabling or disabling a
// sensor therefore travels separately from its label and location, and neither action overwrites
// what the other one sets.
class CChangeAidingSensorParametersAttributes : public CQorUserAction
{
  public:
    CChangeAidingSensorParametersAttributes(Application_CormalIns::CQorDocument* document,
                                            Business_Processing_Ins::CAidingSensorParameters* parameters,
                                            bool enabled);
    bool F_do() override;

  private:
    Business_Processing_Ins::CAidingSensorParameters* m_parameters;
    bool m_enabled;
};

// A channel of a data file of the project (none: the sensor keeps no source). A result file of the
// processing is refused with a warning.
class CChangeAidingSensorDataSource : public CQorUserAction
{
  public:
    CChangeAidingSensorDataSource(Application_CormalIns::CQorDocument* document,
                                  const Business_Inertial::CAidingSensor* sensor,
                                  const Business_Processing::CQdfDataFile* dataFile, std::string channel);
    bool F_do() override;

  private:
    // Const: the sensor only identifies whose source changes, and this action does not write to it
    // through the pointer.
    const Business_Inertial::CAidingSensor* m_sensor;
    // A pointer rather than a reference, so that the case without a file can be expressed. The
    // file belongs to the project and has to stay there until F_do() has run.
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
};

// The caller names only the sensor. With no file or channel in the constructor, what the sensor
// gets connected to is not the caller's choice, which sets this apart from the data source action
// above.
class CConnectToGnssEngineDataSource : public CQorUserAction
{
  public:
    CConnectToGnssEngineDataSource(Application_CormalIns::CQorDocument* document,
                                   const Business_Inertial::CAidingSensor* sensor);
    bool F_do() override;

  private:
    const Business_Inertial::CAidingSensor* m_sensor;
};

// Offset and source form one group and are written together. A caller that edits just one of them
// has to pass the present value of the other, or it is overwritten.
class CChangeDepthSensorAttributes : public CQorUserAction
{
  public:
    CChangeDepthSensorAttributes(Application_CormalIns::CQorDocument* document,
                                 Business_Inertial::CDepthSensor* sensor, const TInput& offset,
                                 int32_t source);
    bool F_do() override;

  private:
    Business_Inertial::CDepthSensor* m_sensor;
    TInput m_offset;
    int32_t m_source;
};

// The scale factor of a sensor that has one (a DMI, or one track of a DVL), built for those two.
template <class TSensor> class CChangeScaleFactor : public CQorUserAction
{
  public:
    // The sensor's type is part of the action's type, so a DMI cannot be handed to the DVL action
    // by mistake. The members are only declared in this header: a third sensor type also needs an
    // instantiation where they are defined, otherwise the program does not link.
    CChangeScaleFactor(Application_CormalIns::CQorDocument* document, TSensor* sensor,
                       const TInput& scaleFactor);
    bool F_do() override;

  private:
    TSensor* m_sensor;
    TInput m_scaleFactor;
};
using CChangeDmiAttributes = CChangeScaleFactor<Business_Inertial::CDmi>;
using CChangeDvlAttributes = CChangeScaleFactor<Business_Inertial::CDvl>;

// Has a class of its own because the template above carries a single value, while this sensor's
// group also holds a bias.
class CChangeEmLogAttributes : public CQorUserAction
{
  public:
    // Scale factor and bias have the same type, so their order in the call is all that tells them
    // apart.
    CChangeEmLogAttributes(Application_CormalIns::CQorDocument* document, Business_Inertial::CEmLog* sensor,
                           const TInput& scaleFactor, const TInput& bias);
    bool F_do() override;

  private:
    Business_Inertial::CEmLog* m_sensor;
    TInput m_scaleFactor;
    TInput m_bias;
};

// The three components in the order of the object (xv1..xv3, heading/roll/pitch, xs1..xs3). The
// two tracks of a DVL share them: the partner's object takes the same values.
class CChangeLeverArmAttributes : public CQorUserAction
{
  public:
    CChangeLeverArmAttributes(Application_CormalIns::CQorDocument* document,
                              Business_Installation::CLeverArm* leverArm, const TInput& xv1,
                              const TInput& xv2, const TInput& xv3);
    bool F_do() override;

  private:
    Business_Installation::CLeverArm* m_leverArm;
    // Index 0 holds xv1, index 1 holds xv2 and index 2 holds xv3. The constructor's parameters
    // follow the same order, and since they share one type the compiler does not notice an
    // exchange.
    TInput m_values[3];
};
// The same shape as the lever arm action, but the components are angles with names: index 0 of the
// array is the heading, 1 the roll and 2 the pitch. Code that lists roll first must reorder before
// it calls.
class CChangeMisalignmentAttributes : public CQorUserAction
{
  public:
    CChangeMisalignmentAttributes(Application_CormalIns::CQorDocument* document,
                                  Business_Installation::CMisalignment* misalignment, const TInput& heading,
                                  const TInput& roll, const TInput& pitch);
    bool F_do() override;

  private:
    Business_Installation::CMisalignment* m_misalignment;
    TInput m_values[3];
};
class CChangeSpeedBiasAttributes : public CQorUserAction
{
  public:
    CChangeSpeedBiasAttributes(Application_CormalIns::CQorDocument* document,
                               Business_Inertial::CSpeedBias* speedBias, const TInput& xs1, const TInput& xs2,
                               const TInput& xs3);
    bool F_do() override;

  private:
    Business_Inertial::CSpeedBias* m_speedBias;
    // Index 0 is xs1 and index 2 is xs3, as in the lever arm's array.
    TInput m_values[3];
};

// Four codes of the same integer type. They are set by member name most clearly: with positional
// braces, a member inserted in the middle would shift the later codes without a compile error.
struct _S_insAttributes
{
    int32_t roughMisalignment = 0;
    int32_t equipment = 0;
    int32_t accelerometer = 0;
    int32_t gyro = 0;
};
// There is no target pointer: the document is the only thing the action gets to find the object
// with, so it concerns the project's one set of these attributes.
class CChangeInsAttributes : public CQorUserAction
{
  public:
    CChangeInsAttributes(Application_CormalIns::CQorDocument* document, const _S_insAttributes& attributes);
    bool F_do() override;

  private:
    _S_insAttributes m_attributes;
};

// The whole processing set in one record. Fill it from the project's present values before
// changing a member, because a member left at its default is written like any other and would
// reset that setting to 0.
struct _S_vornaAttributes
{
    int32_t algorithm = 0;
    int32_t initialDirection = 0;
    int32_t system = 0;
    int32_t application = 0;
    int32_t saturation = 0;
    // No initializer is given here, so a fresh record holds whatever the input type's own default
    // constructor produces.
    TInput smoothingTime;
    int32_t alignmentMode = 0;
    // Nested as a pair, so the two bounds of the period are replaced together.
    _S_periodInput processingPeriod;
};
// Switching the algorithm to "Optimized" while an output asks for the intermediate trajectory adds
// the forward and backward result files to the project; switching away removes them (kept on the
// disk). All or nothing: when one file step fails, the other is undone and nothing is written.
class CChangeVornaProcessingParametersAttributes : public CQorUserAction
{
  public:
    CChangeVornaProcessingParametersAttributes(Application_CormalIns::CQorDocument* document,
                                               const _S_vornaAttributes& attributes);
    bool F_do() override;

  private:
    // Holds only the new state. Whether the algorithm is being switched shows by comparison with
    // the one the project still has, so that comparison must come before the new attributes are
    // written. Going from "Optimized" to "Optimized", for example, is no switch and calls for no
    // file step.
    _S_vornaAttributes m_attributes;
};

// Created when the project has no parameter of that name.
class CChangeVornaAdvancedParameter : public CQorUserAction
{
  public:
    // Both arguments are strings, name first. Exchanged arguments would compile and, since an
    // unknown name creates a parameter, leave a new entry named after the value.
    CChangeVornaAdvancedParameter(Application_CormalIns::CQorDocument* document, std::string name,
                                  std::string value);
    bool F_do() override;

  private:
    std::string m_name;
    std::string m_value;
};

// Latitude and longitude share one horizontal accuracy, while the altitude has its own vertical
// one. In each case the accuracy follows the coordinates it belongs to.
struct _S_initialPosition
{
    int32_t mode = 0;
    TInput latitude;
    TInput longitude;
    TInput horizontalAccuracy;
    TInput altitude;
    TInput verticalAccuracy;
};
// As with the other initial values below, the target is reached through the document; the record
// is the complete group, mode included.
class CChangeInitialPositionAttributes : public CQorUserAction
{
  public:
    CChangeInitialPositionAttributes(Application_CormalIns::CQorDocument* document,
                                     const _S_initialPosition& position);
    bool F_do() override;

  private:
    _S_initialPosition m_position;
};

// Roll and pitch share one accuracy, and the heading has its own.
struct _S_initialAttitude
{
    TInput heading;
    TInput headingAccuracy;
    // Qualifies the heading accuracy just above and has no bearing on the roll and pitch accuracy.
    // The two have to be changed together, as the number alone does not tell what it refers to.
    bool headingAccuracyOnAzimuth = false;
    TInput roll;
    TInput pitch;
    TInput rollPitchAccuracy;
};
class CChangeInitialAttitudeAttributes : public CQorUserAction
{
  public:
    CChangeInitialAttitudeAttributes(Application_CormalIns::CQorDocument* document,
                                     const _S_initialAttitude& attitude);
    bool F_do() override;

  private:
    _S_initialAttitude m_attitude;
};

// Values and accuracies alternate: north, its accuracy, east, its accuracy, up, its accuracy. As
// the six have one type, positional initialization that lists the three speeds first would compile
// and put the east speed into the north accuracy.
struct _S_initialSpeed
{
    TInput north;
    TInput northAccuracy;
    TInput east;
    TInput eastAccuracy;
    TInput up;
    TInput upAccuracy;
};
class CChangeInitialSpeedAttributes : public CQorUserAction
{
  public:
    CChangeInitialSpeedAttributes(Application_CormalIns::CQorDocument* document,
                                  const _S_initialSpeed& speed);
    bool F_do() override;

  private:
    _S_initialSpeed m_speed;
};

// Three inputs of one type without a mode or an enabling flag, so the members' names are what
// keeps them apart.
struct _S_currentModeling
{
    TInput amplitude;
    TInput time;
    TInput distance;
};
class CChangeCurrentModelingAttributes : public CQorUserAction
{
  public:
    CChangeCurrentModelingAttributes(Application_CormalIns::CQorDocument* document,
                                     const _S_currentModeling& modeling);
    bool F_do() override;

  private:
    _S_currentModeling m_modeling;
};

// Carries the default value alone. The data source of the pressure is changed by the next action,
// so editing the default leaves a chosen source in place.
class CChangeAtmosphericPressureParametersAttributes : public CQorUserAction
{
  public:
    CChangeAtmosphericPressureParametersAttributes(Application_CormalIns::CQorDocument* document,
                                                   const TInput& defaultValue);
    bool F_do() override;

  private:
    TInput m_defaultValue;
};

// As the sensors' data source: a result file is refused, none removes the source.
class CChangeAtmosphericPressureDataSource : public CQorUserAction
{
  public:
    CChangeAtmosphericPressureDataSource(Application_CormalIns::CQorDocument* document,
                                         const Business_Processing::CQdfDataFile* dataFile,
                                         std::string channel);
    bool F_do() override;

  private:
    // Null stands for no file, as the pointer is the only way the constructor offers to leave the
    // file out.
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
};

// The average density travels with the record whichever method is chosen, so a caller that only
// changes the method must still fill it with the present density.
struct _S_waterAttributes
{
    int32_t method = 0;
    int32_t profileSelection = 0;
    bool interpolateProfiles = false;
    TInput averageDensity;
};
class CChangeWaterParametersAttributes : public CQorUserAction
{
  public:
    CChangeWaterParametersAttributes(Application_CormalIns::CQorDocument* document,
                                     const _S_waterAttributes& attributes);
    bool F_do() override;

  private:
    _S_waterAttributes m_attributes;
};

// Path and label are both strings, and latitude and longitude both numbers, so the record is
// filled by member name. The date has an input type of its own and cannot be confused with them.
struct _S_waterProfileAttributes
{
    std::string path;
    std::string label;
    TDateInput dateTime;
    TInput latitude;
    TInput longitude;
};
// The definition is given explicitly because a project can hold several profiles; the path in the
// record is an attribute to write, not the key that finds the profile.
class CChangeWaterProfileDefinitionAttributes : public CQorUserAction
{
  public:
    CChangeWaterProfileDefinitionAttributes(Application_CormalIns::CQorDocument* document,
                                            Business_Processing_Ins::CWaterProfileDefinition* definition,
                                            const _S_waterProfileAttributes& attributes);
    bool F_do() override;

  private:
    Business_Processing_Ins::CWaterProfileDefinition* m_definition;
    _S_waterProfileAttributes m_attributes;
};

// The mode periods of the filter: mode, then the bounds.
class CChangeAltitudeModeAttributes : public CQorUserAction
{
  public:
    // The mode is a bare integer whose meaning depends on the kind of period. The typed period
    // pointer is what ties the code to the right set of modes.
    CChangeAltitudeModeAttributes(Application_CormalIns::CQorDocument* document,
                                  Business_Processing_Ins::CAltitudeMode* period, int32_t mode,
                                  const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::CAltitudeMode* m_period;
    int32_t m_mode;
    _S_periodInput m_bounds;
};
// Same members as the altitude action, yet a separate class: a calibration mode cannot be applied
// to an altitude period, although both are integers.
class CChangeCalibrationModeAttributes : public CQorUserAction
{
  public:
    CChangeCalibrationModeAttributes(Application_CormalIns::CQorDocument* document,
                                     Business_Processing_Ins::CCalibrationMode* period, int32_t mode,
                                     const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::CCalibrationMode* m_period;
    int32_t m_mode;
    _S_periodInput m_bounds;
};
// The third action of this shape; a change to how mode and bounds are carried has to be made in
// all three.
class CChangeZuptAttributes : public CQorUserAction
{
  public:
    CChangeZuptAttributes(Application_CormalIns::CQorDocument* document,
                          Business_Processing_Ins::CZupt* period, int32_t mode, const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::CZupt* m_period;
    int32_t m_mode;
    _S_periodInput m_bounds;
};

// Adds an axis to the mode and bounds of the actions above. Mode and axis are neighbouring
// integers, so the order in the call matters: mode first.
class CChangeOperatingModeAttributes : public CQorUserAction
{
  public:
    CChangeOperatingModeAttributes(Application_CormalIns::CQorDocument* document,
                                   Business_Processing_Ins::COperatingMode* period, int32_t mode,
                                   int32_t axis, const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::COperatingMode* m_period;
    int32_t m_mode;
    int32_t m_axis;
    _S_periodInput m_bounds;
};

// Switching to the scaled mode with a blank value stores the factor 1.
class CChangeUserSdAttributes : public CQorUserAction
{
  public:
    CChangeUserSdAttributes(Application_CormalIns::CQorDocument* document,
                            Business_Processing_Ins::CUserSd* period, int32_t mode, int32_t axis,
                            const TInput& value, const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::CUserSd* m_period;
    int32_t m_mode;
    int32_t m_axis;
    // May arrive blank. In a switch to the scaled mode a blank is replaced by 1, the factor that
    // changes nothing; an entered value such as 2.5 is kept.
    TInput m_value;
    _S_periodInput m_bounds;
};

// Unlike the user's standard deviation above, this period has no mode, so the value has a single
// meaning and no blank is replaced by a factor.
class CChangeMinimumSdAttributes : public CQorUserAction
{
  public:
    CChangeMinimumSdAttributes(Application_CormalIns::CQorDocument* document,
                               Business_Processing_Ins::CMinimumSd* period, int32_t axis, const TInput& value,
                               const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::CMinimumSd* m_period;
    int32_t m_axis;
    TInput m_value;
    _S_periodInput m_bounds;
};

// A fresh record asks for the user speed and for neither the intermediate trajectory nor the
// heave. For an existing output, start from its present state so that these defaults do not
// overwrite it.
struct _S_outputAttributes
{
    std::string label;
    bool userSpeed = true;
    bool intermediateTrajectory = false;
    bool heave = false;
    int32_t altitudeReference = 0;
};
// The forward and backward result files follow the request of intermediate trajectories: added
// when it starts, removed (kept on the disk) when it ends. When a file step fails, the output and
// the files stay as they were.
class CChangeOutputParametersAttributes : public CQorUserAction
{
  public:
    // The same two result files are also added and removed by the processing parameters action,
    // from the side of the algorithm. A change to the condition under which they belong to the
    // project has to be made in both places.
    CChangeOutputParametersAttributes(Application_CormalIns::CQorDocument* document,
                                      Business_Processing_Ins::COutputParameters* output,
                                      const _S_outputAttributes& attributes);
    bool F_do() override;

  private:
    Business_Processing_Ins::COutputParameters* m_output;
    // The request has to be compared with the output's present one to see whether it starts or
    // ends, so the old flag must be read before this record is written.
    _S_outputAttributes m_attributes;
};

// Value and source are written together with the bounds, so changing the period alone still means
// passing the other two.
class CChangeOutputRateAttributes : public CQorUserAction
{
  public:
    CChangeOutputRateAttributes(Application_CormalIns::CQorDocument* document,
                                Business_Processing_Ins::COutputRate* period, const TInput& value,
                                int32_t source, const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::COutputRate* m_period;
    TInput m_value;
    int32_t m_source;
    _S_periodInput m_bounds;
};

// A result file of the processing is refused as the source, as for the sensors.
class CChangeSynchronizedOutputAttributes : public CQorUserAction
{
  public:
    // File, channel, user label and bounds in one step. Channel and user label are neighbouring
    // strings, channel first.
    CChangeSynchronizedOutputAttributes(Application_CormalIns::CQorDocument* document,
                                        Business_Processing_Ins::CSynchronizedOutput* period,
                                        const Business_Processing::CQdfDataFile* dataFile,
                                        std::string channel, std::string userLabel,
                                        const _S_periodInput& bounds);
    bool F_do() override;

  private:
    Business_Processing_Ins::CSynchronizedOutput* m_period;
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
    std::string m_userLabel;
    _S_periodInput m_bounds;
};
// Replaces the file and channel only, so the user label and the bounds stay as they are. The
// action above is for changing them as well.
class CChangeSynchronizedOutputDataSource : public CQorUserAction
{
  public:
    CChangeSynchronizedOutputDataSource(Application_CormalIns::CQorDocument* document,
                                        Business_Processing_Ins::CSynchronizedOutput* period,
                                        const Business_Processing::CQdfDataFile* dataFile,
                                        std::string channel);
    bool F_do() override;

  private:
    // Not const, in contrast to the sensors' data source action, because here the source is an
    // attribute of the period itself.
    Business_Processing_Ins::CSynchronizedOutput* m_period;
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
};

// The output of positions is on by default while the processing as a whole is off, so enabling it
// in a fresh record brings the output along.
struct _S_dazovAttributes
{
    bool enabled = false;
    // A string, not a pointer to a data file of the project as in the data source actions.
    std::string roverDataFile;
    bool outputGnssPvt = true;
    TInput elevationMask;
    std::string commands;
};
class CChangeDazovProcessingParametersAttributes : public CQorUserAction
{
  public:
    CChangeDazovProcessingParametersAttributes(Application_CormalIns::CQorDocument* document,
                                               const _S_dazovAttributes& attributes);
    bool F_do() override;

  private:
    _S_dazovAttributes m_attributes;
};

struct _S_baseStationAttributes
{
    // Starts at 1, where the other codes in this header start at 0. A record left untouched is
    // thus of kind 1, and 0 is not the default to test for.
    int32_t kind = 1;
    std::string siteId;
    std::string label;
    // Tells whether the coordinates below were given. They are present in the record either way,
    // so the flag has to be looked at before them.
    bool positionGiven = false;
    TInput latitude;
    TInput longitude;
    TInput altitude;
    std::string referenceFrame;
};
// Refused without a message for a station that is not the project's.
class CChangeBaseStationAttributes : public CQorUserAction
{
  public:
    CChangeBaseStationAttributes(Application_CormalIns::CQorDocument* document,
                                 Business_Gnss::CBaseStation* station,
                                 const _S_baseStationAttributes& attributes);
    bool F_do() override;

  private:
    // Also the value checked for membership in the project, so a station removed before F_do()
    // runs must not be passed.
    Business_Gnss::CBaseStation* m_station;
    _S_baseStationAttributes m_attributes;
};
// Kept apart from the attributes: attaching a file needs neither the label nor the position, and
// leaves both alone. The station is const because it only says whose file it is.
class CChangeBaseStationDataFile : public CQorUserAction
{
  public:
    CChangeBaseStationDataFile(Application_CormalIns::CQorDocument* document,
                               const Business_Gnss::CBaseStation* station, std::string path);
    bool F_do() override;

  private:
    const Business_Gnss::CBaseStation* m_station;
    std::string m_path;
};
} // namespace Application_CormalIns_UserActions
