/*
 * Both projects take the folder of the future parameters file and name their data files below or
 * beside it, so the writer meets paths of each kind. The small helpers turn plain numbers into the
 * input, period and date types of the business classes. addSensor and addParameters hand ownership
 * to the project and return a reference to the stored object, which stays usable as long as the
 * project keeps it. In the full project a sensor is added first, then given its source and its
 * processing parameters.
 */
#pragma once

// Projects built in memory for the tests of the engine parameters writer: one with every sensor
// kind and every optional group, one with nothing optional.

#include "business/processing/aiding_sensor_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"

#include <cmath>
#include <memory>
#include <string>

namespace WriterProjects
{

using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using Business_Processing::CUserProcessingPeriod;

inline TInput value(double number)
{
    return TInput(number);
}

// A bound in seconds; a negative one is an open bound.
inline CUserProcessingPeriod::TTimeInput bound(double seconds)
{
    // Just values below zero are open; 0 is a real bound at the time reference. No period before
    // the reference can therefore be built with this helper.
    if (seconds < 0)
        return CUserProcessingPeriod::TTimeInput(
            Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined));
    // Seconds become ticks of 1e-7 s, rounded to the nearest: 3600.5 gives 36005000000. Rounding
    // matters because a product such as 0.3 * 1e7 need not be exact, and a plain cast would cut it
    // down.
    return CUserProcessingPeriod::TTimeInput(Business_Processing::CProcessingTime(
        Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(std::llround(seconds * 1e7)))));
}

// The bounds are not put in order or checked; period(-1, -1) is open at both ends and period(0,
// -1) starts at the reference and has no end.
inline CUserProcessingPeriod period(double from, double to)
{
    return CUserProcessingPeriod(bound(from), bound(to));
}

// The ticks are the fraction of the second in units of 1e-7 s, so 2500000 adds a quarter of a
// second.
inline Tools_DateTime::CDateTime date(uint16_t year, uint16_t month, uint16_t day, uint16_t hour,
                                      uint16_t minute, uint16_t second, int32_t ticks = 0)
{
    Tools_DateTime::CDateTime result;
    result.P_setDateTime(year, month, day, hour, minute, second, ticks);
    return result;
}

// Works for any type with the three setters, so lever arms, misalignments and speed biases share
// it.
template <class T> void setThree(T& values, double first, double second, double third)
{
    values.P_setXv1(value(first));
    values.P_setXv2(value(second));
    values.P_setXv3(value(third));
}

// Processing parameters for the sensor, enabled unless told otherwise.
inline Business_Processing_Ins::CAidingSensorParameters&
addParameters(Business_Project::CCormalInsProject& project, const Business_Inertial::CAidingSensor& sensor,
              bool enabled = true)
{
    // The parameters are built from the address of the sensor, so pass the reference that
    // addSensor returned and not a local sensor.
    auto parameters = std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(&sensor);
    parameters->P_setEnabled(enabled);
    // The address is taken before the move, which leaves the local pointer empty. Moving a
    // unique_ptr does not move the object, so the address stays right.
    auto* stored = parameters.get();
    project.F_getVornaParameters().F_setAidingSensorParameters(std::move(parameters));
    return *stored;
}

template <class TSensor>
TSensor& addSensor(Business_Project::CCormalInsProject& project, const std::string& label)
{
    auto sensor = std::make_unique<TSensor>();
    sensor->P_setLabel(label);
    // Taken before the move for the same reason as in addParameters.
    TSensor& stored = *sensor;
    project.P_addAidingSensor(std::move(sensor));
    return stored;
}

// Nothing optional: an INS without data source, automatic position, the result file only.
inline std::unique_ptr<Business_Project::CCormalInsProject> makeMinimalProject(const std::string& folder)
{
    auto project = std::make_unique<Business_Project::CCormalInsProject>();
    // The data file is created in the project first, and the pointer the project returns then
    // marks it as the result file.
    project->P_setResultFile(project->F_addDataFile(folder + "/result.qdf"));
    return project;
}

// Every sensor kind, the mount, every optional group of the processing section, GNSS processing
// with two stations, two outputs and advanced parameters. Data files lie in the folder, in one of
// its sub-folders and beside it.
inline std::unique_ptr<Business_Project::CCormalInsProject> makeFullProject(const std::string& folder)
{
    using namespace Business_Inertial;
    using namespace Business_Processing_Ins;
    auto project = std::make_unique<Business_Project::CCormalInsProject>();
    Business_Project::CCormalInsProject& p = *project;
    // 10:20:30.25, so the fraction of a second has to reach the file too.
    p.F_getTimeReference().P_setOrigin(date(2024, 3, 5, 10, 20, 30, 2500000));

    Business_Processing::CQdfDataFile* insFile = p.F_addDataFile(folder + "/ins.qdf");
    // -1.5 s, a negative offset with a fraction.
    insFile->P_setTimeOffset(Tools_DateTime::CDateTimeSpan(-15000000));
    insFile->P_setUtcOrigin(date(2024, 3, 5, 0, 0, 0));
    insFile->P_setUtcOriginGiven(true);
    // Offsets per channel beside the one of the file: a quarter of a second for GPS1, and for AUX
    // the smallest negative step, one tick, which is lost if too few decimals are written.
    insFile->P_setChannelTimeOffset(Tools_DateTime::CDateTimeSpan(2500000), "GPS1");
    insFile->P_setChannelTimeOffset(Tools_DateTime::CDateTimeSpan(-1), "AUX");
    Business_Processing::CQdfDataFile* gpsFile = p.F_addDataFile(folder + "/gps.qdf");
    Business_Processing::CQdfDataFile* dvlFile = p.F_addDataFile(folder + "/data/dvl.qdf");
    Business_Processing::CQdfDataFile* depthFile = p.F_addDataFile(folder + "/depth.qdf");
    // Lies beside the job folder, so a path relative to that folder has to climb out of it.
    Business_Processing::CQdfDataFile* usblFile = p.F_addDataFile(folder + "/../shared/usbl.qdf");
    // Its one user is the disabled sensor at the end of the sensor list, which keeps the question
    // of unused files apart from the other sensors.
    Business_Processing::CQdfDataFile* unusedFile = p.F_addDataFile(folder + "/disabled.qdf");
    p.P_setResultFile(p.F_addDataFile(folder + "/result.qdf"));

    CIns& ins = p.F_getIns();
    // Four different codes, so that two attributes swapped by the writer would show in the golden
    // file.
    ins.P_setEquipment(3);
    ins.P_setAccelerometer(4);
    ins.P_setGyro(2);
    ins.P_setRoughMisalignment(5);
    setThree(ins.F_getFineMisalignment(), 0.1, -0.2, 0.3);
    p.F_setInsDataSource(insFile, "IMU");

    auto mount = std::make_unique<CGyroStabilizedMount>();
    setThree(mount->F_getBodyLeverArm(), 1, 2, 3);
    // The opposite signs of the body lever arm make a mix-up of the two visible.
    setThree(mount->F_getVehicleLeverArm(), -1, -2, -3);
    setThree(mount->F_getBodyMisalignment(), 0.5, 0.25, 0.125);
    setThree(mount->F_getVehicleMisalignment(), 180, -90, 45);
    p.P_setGyroStabilizedMount(std::move(mount));
    p.F_setGyroStabilizedMountDataSource(insFile, "MOUNT");

    CGps& gps = addSensor<CGps>(p, "GPS1");
    // This location needs the mount set above; the parameters reader refuses a sensor placed on a
    // platform that is not there.
    gps.P_setMountingLocation(CAidingSensor::s_locationGyroStabilizedPlatform);
    setThree(gps.F_getLeverArm(), 0.5, -1.25, 10);
    p.F_setAidingSensorDataSource(&gps, gpsFile, "GPS.1");
    CAidingSensorParameters& gpsParameters = addParameters(p, gps);
    // Open at both ends, whereas the next mode covers 100 s to 200 s. The two also differ in their
    // axis, so the list holds unlike entries.
    gpsParameters.F_addOperatingMode(SensorAxis::horizontal, period(-1, -1))
        ->P_setMode(COperatingMode::s_modeForced);
    gpsParameters.F_addOperatingMode(SensorAxis::all, period(100, 200))->P_setMode(COperatingMode::s_modeOff);
    CUserSd* fixed = gpsParameters.F_addUserSd(SensorAxis::vertical, period(10, 100));
    fixed->P_setMode(CUserSd::s_modeFixed);
    // This input is given as text together with its number, unlike those made by value(), so both
    // ways of building one reach the writer.
    fixed->P_setValue(TInput("0.5", 0.5));
    // Starts at 0, a real bound, and is open at the end; the minimum below is the other way round.
    gpsParameters.F_addUserSd(SensorAxis::all, period(0, -1))->P_setMode(CUserSd::s_modeRawData);
    CMinimumSd* minimum = gpsParameters.F_addMinimumSd(SensorAxis::vertical, period(-1, 50));
    // Switched off and yet given a value, so the flag and the number have to be handled
    // separately.
    minimum->P_setEnabled(false);
    minimum->P_setValue(value(0.02));

    CGps& gnss = addSensor<CGps>(p, "GNSS");
    // The source is the GNSS engine, so this sensor has no data file. It relies on the GNSS
    // processing that is enabled further down.
    p.F_setAidingSensorGnssEngineSource(&gnss);
    addParameters(p, gnss);

    CDvl& bottom = addSensor<CDvl>(p, "DVL1");
    // Both tracks carry the same label on purpose: they are two sensors in the project but belong
    // to one instrument, and the link below ties them together.
    CDvl& water = addSensor<CDvl>(p, "DVL1");
    water.P_setTrack(CDvl::s_trackWater);
    bottom.P_linkWith(&water);
    // Lever arm, misalignment, scale factor and bias are set alike on both tracks, because they
    // describe the same instrument. A change to one track alone would make the pair disagree.
    for (CDvl* dvl : {&bottom, &water})
    {
        setThree(dvl->F_getLeverArm(), 2, 0, -1.5);
        setThree(dvl->F_getMisalignment(), 45, 0, 0);
        // Ten decimals, so a writer that falls back to six digits would turn this into 1 and fail
        // the comparison.
        dvl->P_setScaleFactor(value(1.0000012345));
        setThree(dvl->F_getSpeedBias(), 0.001, -0.002, 0);
    }
    // The tracks read two channels of the same file.
    p.F_setAidingSensorDataSource(&bottom, dvlFile, "BT");
    p.F_setAidingSensorDataSource(&water, dvlFile, "WT");
    addParameters(p, bottom)
        .F_addOperatingMode(SensorAxis::xs1, period(0, 10))
        ->P_setMode(COperatingMode::s_modeOn);
    // The parameters are separate for each track: the bottom track gets an operating mode and the
    // water track a standard deviation.
    CUserSd* scaled = addParameters(p, water).F_addUserSd(SensorAxis::xs3, period(5, 6));
    scaled->P_setMode(CUserSd::s_modeScaled);
    scaled->P_setValue(value(1.5));

    CDepthSensor& depth = addSensor<CDepthSensor>(p, "DEPTH");
    depth.P_setDepthSource(CDepthSensor::s_sourcePressure);
    depth.P_setDepthOffset(TInput("0.25", 0.25));
    setThree(depth.F_getLeverArm(), 0, 0, 0.75);
    p.F_setAidingSensorDataSource(&depth, depthFile, "DPT");
    addParameters(p, depth);

    // Has processing parameters but no data source, the one enabled sensor of this kind here.
    CRangeMeter& range = addSensor<CRangeMeter>(p, "RANGE");
    setThree(range.F_getLeverArm(), 3, 3, 3);
    addParameters(p, range);

    CUsbl& usbl = addSensor<CUsbl>(p, "USBL");
    // The characters <, & and > have a meaning in XML, so the code survives only if the writer
    // escapes them.
    usbl.P_setTransponderCode("B12 <&>");
    setThree(usbl.F_getLeverArm(), -0.5, 0.5, 1);
    p.F_setAidingSensorDataSource(&usbl, usblFile, "USBL");
    addParameters(p, usbl);

    CEmLog& emLog = addSensor<CEmLog>(p, "EMLOG");
    setThree(emLog.F_getLeverArm(), 1, 1, 1);
    setThree(emLog.F_getMisalignment(), 1, 2, 3);
    emLog.P_setScaleFactor(value(0.98));
    emLog.P_setBias(value(0.01));
    // The file of the first GPS also serves this sensor and the next one, so one file has to be
    // declared once and referred to three times.
    p.F_setAidingSensorDataSource(&emLog, gpsFile, "EM");
    addParameters(p, emLog);

    CDmi& dmi = addSensor<CDmi>(p, "ODO");
    setThree(dmi.F_getLeverArm(), 0, 1, 0);
    setThree(dmi.F_getMisalignment(), 0, 0, 90);
    dmi.P_setScaleFactor(value(1.02));
    p.F_setAidingSensorDataSource(&dmi, gpsFile, "ODO");
    addParameters(p, dmi);

    CGps& disabled = addSensor<CGps>(p, "OFF");
    p.F_setAidingSensorDataSource(&disabled, unusedFile, "X");
    // The sensor has a label, a source and parameters like the others; the false is what sets it
    // apart.
    addParameters(p, disabled, false);

    CVornaProcessingParameters& filter = p.F_getVornaParameters();
    filter.P_setAlgorithm(CVornaProcessingParameters::s_algorithmOptimized);
    filter.P_setInitialDirection(CVornaProcessingParameters::s_directionBackward);
    filter.P_setSystem(CVornaProcessingParameters::s_systemMaritime);
    filter.P_setApplication(CVornaProcessingParameters::s_applicationCivil);
    filter.P_setSaturation(CVornaProcessingParameters::s_saturationSea);
    filter.P_setAlignmentMode(CVornaProcessingParameters::s_alignmentGyrocompass);
    // One hour and half a second, so the end bound has a fraction.
    filter.P_setProcessingPeriod(period(0, 3600.5));
    CInitialConditions& conditions = filter.F_getInitialConditions();
    // The position mode goes with the coordinates set after it; the minimal project leaves both
    // alone.
    conditions.P_setPositionMode(CInitialConditions::s_positionUserDefined);
    conditions.P_setPosition(value(48.5), value(-4.25), value(12.5));
    conditions.P_setHorizontalAccuracy(value(2.5));
    conditions.P_setVerticalAccuracy(value(5));
    conditions.P_setAttitude(value(90), value(0.5), value(-0.25));
    conditions.P_setHeadingAccuracy(value(1));
    conditions.P_setHeadingAccuracyOnAzimut(CInitialConditions::TFlagInput(true));
    conditions.P_setRollPitchAccuracy(value(0.1));
    conditions.P_setSpeed(value(1), value(2), value(3));
    conditions.P_setSpeedSd(value(0.1), value(0.2), value(0.3));
    setThree(filter.F_getHeaveCalculation().F_getCogLeverArm(), 0.5, 0.5, -2);
    filter.F_getCurrentModeling().P_setAmplitude(value(0.2));
    filter.F_getCurrentModeling().P_setTime(value(600));
    filter.F_getAtmosphericPressure().P_setDefaultValue(TInput("1013.25", 1013.25));
    // The pressure has a default value and a recorded source at once, and the source is a second
    // channel of the depth file.
    p.F_setAtmosphericPressureDataSource(depthFile, "PRESS");
    CWaterParameters& waterParameters = filter.F_getWater();
    waterParameters.P_setMethod(CWaterParameters::s_methodDensityProfile);
    waterParameters.P_setProfileSelection(CWaterParameters::s_selectionByTime);
    waterParameters.P_setInterpolateProfiles(true);
    // The first profile lies in a sub-folder and the second directly in the job folder, so both
    // relative forms occur.
    CWaterProfileDefinition* profile =
        waterParameters.F_addWaterProfileDefinition(folder + "/profiles/cast1.wpd");
    profile->P_setLabel("cast 1");
    // The fraction 0.1234567 s uses all seven decimals of a tick; the second profile has none.
    profile->P_setDateTime(CWaterProfileDefinition::TDateInput(date(2024, 3, 5, 9, 0, 0, 1234567)));
    profile->P_setLatitude(value(48.25));
    profile->P_setLongitude(value(-4.5));
    CWaterProfileDefinition* second = waterParameters.F_addWaterProfileDefinition(folder + "/cast2.wpd");
    second->P_setLabel("cast 2");
    second->P_setDateTime(CWaterProfileDefinition::TDateInput(date(2024, 3, 5, 12, 30, 0)));
    second->P_setLatitude(value(48.75));
    second->P_setLongitude(value(-4.75));
    filter.P_setSmoothingTime(value(30));
    // The three periods are closed, open at the end and open at the start. They also overlap, for
    // the last one runs up to 40 s, so the list is not a sequence of separate spans.
    filter.F_addZupt(period(10, 20), CZupt::s_modeCarModel);
    filter.F_addZupt(period(30, -1), CZupt::s_mode10MetresPerSecond);
    filter.F_addZupt(period(-1, 40), CZupt::s_modeNone);
    filter.F_addAltitudeMode(period(0, 100), CAltitudeMode::s_modeGps);
    filter.F_addCalibrationMode(period(50, 60), CCalibrationMode::s_modeFine);
    filter.F_addNavigationModePeriod(period(300, 1500),
                                     Business_Processing_Ins::CNavigationModePeriod::s_modeFiring);
    // Set in the order beta, alpha, so the golden file shows which order the writer settles on.
    filter.P_setAdvancedParameter("beta", "2");
    filter.P_setAdvancedParameter("alpha", "0.5");

    Business_Processing_Gnss::CDazovProcessingParameters& gnssParameters = p.F_getGnssParameters();
    gnssParameters.P_setEnabled(true);
    gnssParameters.P_setOutputGnssPvt(false);
    gnssParameters.P_setRoverDataFile(folder + "/gnss/rover.sbf");
    gnssParameters.P_setElevationMask(value(10.5));
    // The text is chosen to be awkward: several lines, a comment after a command, and "]]>", which
    // would end a CDATA section early and may not stand as it is in XML text.
    gnssParameters.P_setCommands("setting one\nsetting two # note\n]]> closing");
    gnssParameters.P_setContinueOnErrors(true);
    Business_Gnss::CBaseStation* network = gnssParameters.F_addBaseStation();
    network->P_setKind(Business_Gnss::CBaseStation::s_kindFromReport);
    network->P_setId("ABCD");
    network->P_setLabel("Network station");
    // The flag is set along with the coordinates and their frame. The second station gets none of
    // these and no data file either, so both the complete and the bare form are written.
    network->P_setPositionGiven(true);
    network->P_setPosition(value(48.1), value(-4.1), value(55.5), "ITRF2014");
    gnssParameters.P_setBaseStationDataFile(network, folder + "/gnss/abcd.sbf");
    Business_Gnss::CBaseStation* custom = gnssParameters.F_addBaseStation();
    custom->P_setId("XYZ");
    custom->P_setLabel("Custom");

    COutputParameters* navigation = p.F_addOutput("NAV");
    // The lever arm is filled while the misalignment is all zero, so zero values have to be
    // handled too.
    navigation->P_setHeave(true);
    navigation->P_setIntermediateTrajectory(true);
    navigation->P_setAltitudeReference(COutputParameters::s_altitudeGeoid);
    setThree(navigation->F_getLeverArm(), 0.1, 0.2, 0.3);
    setThree(navigation->F_getMisalignment(), 0, 0, 0);
    // The rates differ in period, value and source: one is limited to 1000 s, the other is open at
    // both ends.
    navigation->F_addOutputRate(period(0, 1000), value(10))->P_setSource(COutputRate::s_sourceUtc);
    navigation->F_addOutputRate(period(-1, -1), value(1))->P_setSource(COutputRate::s_sourceImu);
    // Synchronized with a channel of the USBL file, the one an enabled sensor already reads.
    navigation->F_addSynchronizedOutput(period(5, -1), usblFile, "USBL", "sync one");
    COutputParameters* plain = p.F_addOutput("SECOND");
    // An explicit false, which is not the same as leaving the flag unset.
    plain->P_setUserSpeed(false);
    setThree(plain->F_getLeverArm(), 0, 0, 0);
    setThree(plain->F_getMisalignment(), 0, 0, 0);
    return project;
}

} // namespace WriterProjects
