// The aiding sensors of an engine parameters file, with their data sources and their sensor
// parameters (enabled flag, operating modes, user and minimum standard deviations).
#include "storage_xml/job/pelkor_ins_parameters_reader.h"

#include "parameters/aiding_sensor_parameters.h"
#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/depth_sensor.h"
#include "parameters/dmi.h"
#include "parameters/dvl.h"
#include "parameters/em_log.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/gps.h"
#include "parameters/range_meter.h"
#include "parameters/usbl.h"
#include "storage_xml/dom/dom_helpers.h"

#include <functional>

namespace Storage_Xml
{

namespace
{

using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TEngineSensor = PelkorIns::Business_Inertial::CAidingSensor;
using TSensorParameters = PelkorIns::Business_Processing_Ins::CAidingSensorParameters;

constexpr const char* c_internalFile = "internal";

bool F_readSensorDataSource(CParametersFileReading& reading, TParameters& parameters, TEngineSensor& sensor,
                            const Platform::CXmlElement& dataSource)
{
    std::string path;
    std::string file;
    std::string channel;
    if (!F_readDataSourcePath(reading, dataSource, path, file, channel))
        return false;
    if (dynamic_cast<PelkorIns::Business_Inertial::CGps*>(&sensor) != nullptr && file == c_internalFile &&
        channel == ::Business_Processing::CQdfDataSource::s_gnssEngineChannel)
    {
        if (!parameters.F_getGnssProcessingParameters().F_isEnabled())
            return reading.F_refuseBadAttribute(dataSource, "path", "GNSS processing is not enabled");
        sensor.P_setFedByGnssEngine(true);
    }
    return parameters.F_setAidingSensorDataSource(sensor, file, channel) != nullptr ||
           F_refuseUndefinedDataSource(reading, path);
}

// Appends the sensor to the set, then reads its data source when the element has one.
TEngineSensor* F_addSensorAndDataSource(CParametersFileReading& reading, TParameters& parameters,
                                        std::unique_ptr<TEngineSensor> sensor,
                                        const Platform::CXmlElement& element)
{
    TEngineSensor* added = parameters.F_addAidingSensor(std::move(sensor));
    const Platform::CXmlElement dataSource = element.F_getFirstChild("dataSource");
    if (!dataSource.F_isNull() && !F_readSensorDataSource(reading, parameters, *added, dataSource))
        return nullptr;
    return added;
}

bool F_readAxis(CParametersFileReading& reading, const Platform::CXmlElement& entry, int32_t& axis)
{
    axis = ::Business_Processing_Ins::SensorAxis::all;
    return reading.F_readKeyword(entry, "axis", ReaderKeywords::s_axis, false, axis, false);
}

bool F_refuseAxis(CParametersFileReading& reading, const Platform::CXmlElement& entry)
{
    return reading.F_refuseBadAttribute(entry, "axis", "the sensor has no such axis");
}

bool F_readOperatingMode(CParametersFileReading& reading, TSensorParameters& sensorParameters,
                         const Platform::CXmlElement& entry)
{
    ::Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    int32_t axis = 0;
    if (!F_readPeriodBounds(reading, period, entry) ||
        !reading.F_readKeyword(entry, "mode", ReaderKeywords::s_operatingMode, false, mode, true) ||
        !F_readAxis(reading, entry, axis))
        return false;
    ::Business_Processing_Ins::COperatingMode* added = sensorParameters.F_addOperatingMode(axis, period);
    if (added == nullptr)
        return F_refuseAxis(reading, entry);
    added->P_setMode(mode);
    return true;
}

bool F_readUserSd(CParametersFileReading& reading, TSensorParameters& sensorParameters,
                  const Platform::CXmlElement& entry)
{
    ::Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    int32_t axis = 0;
    TInput value(0.0);
    if (!F_readPeriodBounds(reading, period, entry) ||
        !reading.F_readKeyword(entry, "mode", ReaderKeywords::s_userSdMode, false, mode, true) ||
        !F_readAxis(reading, entry, axis))
        return false;
    // The raw data's own deviations need no value, and the GUI writes none for them.
    if (!reading.F_readInput(entry, "value", value,
                             mode != ::Business_Processing_Ins::CUserSd::s_modeRawData))
        return false;
    ::Business_Processing_Ins::CUserSd* added = sensorParameters.F_addUserSd(axis, period);
    if (added == nullptr)
        return F_refuseAxis(reading, entry);
    added->P_setMode(mode);
    added->P_setValue(value);
    return true;
}

bool F_readMinimumSd(CParametersFileReading& reading, TSensorParameters& sensorParameters,
                     const Platform::CXmlElement& entry)
{
    ::Business_Processing::CUserProcessingPeriod period;
    bool enabled = true;
    int32_t axis = 0;
    TInput value(0.0);
    if (!F_readPeriodBounds(reading, period, entry) || !reading.F_readFlag(entry, "enabled", enabled) ||
        !F_readAxis(reading, entry, axis) || !reading.F_readInput(entry, "value", value, true))
        return false;
    ::Business_Processing_Ins::CMinimumSd* added = sensorParameters.F_addMinimumSd(axis, period);
    if (added == nullptr)
        return F_refuseAxis(reading, entry);
    added->P_setEnabled(enabled);
    added->P_setValue(value);
    return true;
}

bool F_readSensorParameters(CParametersFileReading& reading, TSensorParameters& sensorParameters,
                            const Platform::CXmlElement& element)
{
    bool enabled = true;
    if (!reading.F_readFlag(element, "enabled", enabled))
        return false;
    sensorParameters.P_setEnabled(enabled);
    for (const Platform::CXmlElement& entry : element.F_getChildren("operatingMode"))
        if (!F_readOperatingMode(reading, sensorParameters, entry))
            return false;
    for (const Platform::CXmlElement& entry : element.F_getChildren("userSd"))
        if (!F_readUserSd(reading, sensorParameters, entry))
            return false;
    for (const Platform::CXmlElement& entry : element.F_getChildren("minimumSd"))
        if (!F_readMinimumSd(reading, sensorParameters, entry))
            return false;
    return true;
}

bool F_addSensorParameters(CParametersFileReading& reading, TParameters& parameters,
                           const TEngineSensor& sensor, const Platform::CXmlElement& element)
{
    auto sensorParameters = std::make_unique<TSensorParameters>(&sensor.F_getSensor());
    if (!F_readSensorParameters(reading, *sensorParameters, element))
        return false;
    if (!parameters.F_getFilterParameters().F_setAidingSensorParameters(std::move(sensorParameters)))
        return reading.F_refuseBadElement(element.F_getName(), "its sensor parameters are refused");
    return true;
}

// Appends the sensor, reads its data source and its sensor parameters from the element.
TEngineSensor* F_addSensor(CParametersFileReading& reading, TParameters& parameters,
                           std::unique_ptr<TEngineSensor> sensor, const Platform::CXmlElement& element)
{
    TEngineSensor* added = F_addSensorAndDataSource(reading, parameters, std::move(sensor), element);
    if (added == nullptr || !F_addSensorParameters(reading, parameters, *added, element))
        return nullptr;
    return added;
}

bool F_readLabel(CParametersFileReading& reading, const Platform::CXmlElement& element,
                 ::Business_Inertial::CAidingSensor& sensor)
{
    std::string label = sensor.F_getLabel();
    if (!reading.F_readText(element, "label", label, false))
        return false;
    sensor.P_setLabel(label);
    return true;
}

bool F_readScaleFactor(CParametersFileReading& reading, const Platform::CXmlElement& element,
                       ::Business_Inertial::CSpeedSensor& sensor)
{
    TInput scaleFactor(0.0);
    if (!reading.F_readInputText(element, "scaleFactor", scaleFactor, true))
        return false;
    sensor.P_setScaleFactor(scaleFactor);
    return true;
}

bool F_readGps(CParametersFileReading& reading, TParameters& parameters, const Platform::CXmlElement& element)
{
    auto gps = std::make_unique<PelkorIns::Business_Inertial::CGps>();
    int32_t identifier = 0;
    if (!reading.F_readKeyword(element, "gpsId", ReaderKeywords::s_gpsId, false, identifier, false))
        return false;
    gps->P_setGnssReceiverId(identifier);
    if (!F_readLabel(reading, element, *gps) || !F_readSensorLocation(reading, *gps, element) ||
        !F_readLeverArm(reading, element, "leverArm", gps->F_getLeverArm()))
        return false;
    return F_addSensor(reading, parameters, std::move(gps), element) != nullptr;
}

bool F_readDvl(CParametersFileReading& reading, TParameters& parameters, const Platform::CXmlElement& element)
{
    std::string label;
    if (!reading.F_readText(element, "label", label, false))
        return false;
    PelkorIns::Business_Inertial::CDvl* tracks[2] = {nullptr, nullptr};
    const std::pair<const char*, int32_t> trackElements[2] = {
        {"bottomTrack", ::Business_Inertial::CDvl::s_trackBottom},
        {"waterTrack", ::Business_Inertial::CDvl::s_trackWater}};
    for (int i = 0; i < 2; ++i)
    {
        const Platform::CXmlElement trackElement = element.F_getFirstChild(trackElements[i].first);
        if (trackElement.F_isNull())
            continue;
        auto dvl = std::make_unique<PelkorIns::Business_Inertial::CDvl>();
        dvl->P_setTrack(trackElements[i].second);
        dvl->P_setLabel(label);
        if (!F_readSensorLocation(reading, *dvl, element) ||
            !F_readLeverArm(reading, element, "leverArm", dvl->F_getLeverArm()) ||
            !F_readMisalignment(reading, element, "misalignment", dvl->F_getMisalignment()) ||
            !F_readScaleFactor(reading, element, *dvl))
            return false;
        if (element.F_getFirstChild("bias").F_isNull())
        {
            dvl->F_getSpeedBias().P_setXv1(TInput(0.0));
            dvl->F_getSpeedBias().P_setXv2(TInput(0.0));
            dvl->F_getSpeedBias().P_setXv3(TInput(0.0));
        }
        else if (!F_readSpeedBias(reading, element, "bias", dvl->F_getSpeedBias()))
            return false;
        PelkorIns::Business_Inertial::CDvl* added = dvl.get();
        if (F_addSensor(reading, parameters, std::move(dvl), trackElement) == nullptr)
            return false;
        tracks[i] = added;
    }
    if (tracks[0] != nullptr && tracks[1] != nullptr)
        tracks[0]->P_linkWith(tracks[1]);
    return true;
}

bool F_readDepthSensor(CParametersFileReading& reading, TParameters& parameters,
                       const Platform::CXmlElement& element)
{
    auto sensor = std::make_unique<PelkorIns::Business_Inertial::CDepthSensor>();
    int32_t source = sensor->F_getDepthSource();
    if (!F_readLabel(reading, element, *sensor) ||
        !reading.F_readKeyword(element, "source", ReaderKeywords::s_depthSource, false, source, false))
        return false;
    sensor->P_setDepthSource(source);
    if (!F_readSensorLocation(reading, *sensor, element) ||
        !F_readLeverArm(reading, element, "leverArm", sensor->F_getLeverArm()))
        return false;
    PelkorIns::Business_Inertial::CDepthSensor* added = sensor.get();
    if (F_addSensor(reading, parameters, std::move(sensor), element) == nullptr)
        return false;
    double offset = 0.0;
    if (!reading.F_readRealText(element, "offset", offset, false))
        return false;
    added->P_setDepthOffset(offset);
    return true;
}

bool F_readRangeMeter(CParametersFileReading& reading, TParameters& parameters,
                      const Platform::CXmlElement& element)
{
    auto sensor = std::make_unique<PelkorIns::Business_Inertial::CRangeMeter>();
    if (!F_readLabel(reading, element, *sensor) || !F_readSensorLocation(reading, *sensor, element) ||
        !F_readLeverArm(reading, element, "leverArm", sensor->F_getLeverArm()))
        return false;
    return F_addSensor(reading, parameters, std::move(sensor), element) != nullptr;
}

bool F_readUsbl(CParametersFileReading& reading, TParameters& parameters,
                const Platform::CXmlElement& element)
{
    auto sensor = std::make_unique<PelkorIns::Business_Inertial::CUsbl>();
    if (!F_readLabel(reading, element, *sensor) || !F_readSensorLocation(reading, *sensor, element) ||
        !F_readLeverArm(reading, element, "leverArm", sensor->F_getLeverArm()))
        return false;
    const Platform::CXmlElement code = element.F_getFirstChild("transponderCode");
    std::string text;
    if (!code.F_isNull())
        F_getNodeText(code, text);
    sensor->P_setTransponderCode(text);
    return F_addSensor(reading, parameters, std::move(sensor), element) != nullptr;
}

bool F_readEmLog(CParametersFileReading& reading, TParameters& parameters,
                 const Platform::CXmlElement& element)
{
    auto sensor = std::make_unique<PelkorIns::Business_Inertial::CEmLog>();
    TInput bias(0.0);
    if (!F_readLabel(reading, element, *sensor) || !F_readSensorLocation(reading, *sensor, element) ||
        !F_readLeverArm(reading, element, "leverArm", sensor->F_getLeverArm()) ||
        !F_readMisalignment(reading, element, "misalignment", sensor->F_getMisalignment()) ||
        !F_readScaleFactor(reading, element, *sensor) ||
        !reading.F_readInputText(element, "bias", bias, false))
        return false;
    sensor->P_setBias(bias);
    return F_addSensor(reading, parameters, std::move(sensor), element) != nullptr;
}

bool F_readDmi(CParametersFileReading& reading, TParameters& parameters, const Platform::CXmlElement& element)
{
    auto sensor = std::make_unique<PelkorIns::Business_Inertial::CDmi>();
    if (!F_readLabel(reading, element, *sensor) || !F_readSensorLocation(reading, *sensor, element) ||
        !F_readLeverArm(reading, element, "leverArm", sensor->F_getLeverArm()) ||
        !F_readMisalignment(reading, element, "misalignment", sensor->F_getMisalignment()) ||
        !F_readScaleFactor(reading, element, *sensor))
        return false;
    return F_addSensor(reading, parameters, std::move(sensor), element) != nullptr;
}

bool F_readGenericSpeedSensor(CParametersFileReading& reading, TParameters& parameters,
                              const Platform::CXmlElement& element)
{
    auto sensor = std::make_unique<PelkorIns::Business_Inertial::CGenericSpeedSensor>();
    if (!F_readLabel(reading, element, *sensor) || !F_readSensorLocation(reading, *sensor, element) ||
        !F_readLeverArm(reading, element, "leverArm", sensor->F_getLeverArm()) ||
        !F_readMisalignment(reading, element, "misalignment", sensor->F_getMisalignment()))
        return false;
    return F_addSensor(reading, parameters, std::move(sensor), element) != nullptr;
}

} // namespace

bool F_readAidingSensor(CParametersFileReading& reading, TParameters& parameters,
                        const Platform::CXmlElement& element)
{
    using TReader = bool (*)(CParametersFileReading&, TParameters&, const Platform::CXmlElement&);
    static const std::pair<const char*, TReader> readers[] = {
        {"gps", F_readGps},
        {"dvl", F_readDvl},
        {"depthSensor", F_readDepthSensor},
        {"rangeMeter", F_readRangeMeter},
        {"usbl", F_readUsbl},
        {"emLog", F_readEmLog},
        {"dmi", F_readDmi},
        {"genericSpeedSensor", F_readGenericSpeedSensor}};
    const std::string name = element.F_getName();
    for (const auto& [kind, reader] : readers)
        if (name == kind)
            return reader(reading, parameters, element);
    return reading.F_refuseBadElement(name, "not an aiding sensor");
}

bool F_readAtmosphericPressureSensor(CParametersFileReading& reading, TParameters& parameters,
                                     const Platform::CXmlElement& element)
{
    auto sensor = std::make_unique<PelkorIns::Business_Inertial::CAtmosphericPressureSensor>();
    // The file gives hectopascals; the sensor keeps pascals.
    double pressure = 0.0;
    bool absolute = sensor->F_isAbsolute();
    const bool pressureGiven = F_hasAttribute(element, "default");
    if (!reading.F_readReal(element, "default", pressure, false) ||
        !reading.F_readFlag(element, "absolute", absolute))
        return false;
    if (pressureGiven)
        sensor->P_setDefaultPressure(pressure * 100.0);
    sensor->P_setAbsolute(absolute);
    return F_addSensor(reading, parameters, std::move(sensor), element) != nullptr;
}

} // namespace Storage_Xml
