#pragma once

#include "business/processing/dazov_processing_parameters.h"
#include "business/processing/output_parameters.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/project/owned_list.h"
#include "business/project/project.h"
#include "business/project/qdf_data_source.h"
#include "business/rules/checkable.h"
#include "business/sensors/aiding_sensor.h"
#include "business/sensors/gyro_stabilized_mount.h"
#include "business/sensors/ins.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Business_Project
{

// The INS post-processing project: the INS, its aiding sensors and mount, the filter and GNSS
// processing parameters, the outputs, the data source of every sensor, the result files, the IMU
// settings detected from the main data file, and the project-wide rules of its check.
class CCormalInsProject : public CProject, public Business::ICheckable
{
  public:
    // The INS, filter and GNSS parameters with their defaults; the initial position is three blank
    // inputs while the position mode stays automatic.
    CCormalInsProject();
    ~CCormalInsProject() override;

    bool F_canRemoveDataFile(const Business_Processing::CQdfDataFile* dataFile) const override;
    // Refused (false, nothing changed) while F_canRemoveDataFile refuses; otherwise the sources
    // reading the file are deleted before the file leaves.
    bool F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile) override;
    // Whether the UTC range of a QDF file overlaps the period of the INS data (ends included).
    bool F_isCoveredByInsData(const std::string& path, bool& covered) const override;
    // The data files' period extended by every user period of the processing parameters.
    Business_Processing::CProcessingPeriod F_getProcessingPeriod() const override;
    uint32_t F_getImuFrequency() const override { return m_imuFrequency; }
    virtual int32_t F_getInsEquipmentCode() const { return m_insEquipmentCode; }
    virtual int32_t F_getImuReferenceFrame() const { return m_imuReferenceFrame; }

    void P_setImuFrequency(uint32_t frequency) { m_imuFrequency = frequency; }
    void P_setInsEquipmentCode(int32_t code) { m_insEquipmentCode = code; }
    void P_setImuReferenceFrame(int32_t code) { m_imuReferenceFrame = code; }

    // The three result files (smoothed, forward, backward); none until set.
    const Business_Processing::CQdfDataFile* F_getResultFile() const { return m_resultFile; }
    const Business_Processing::CQdfDataFile* F_getForwardResultFile() const { return m_forwardResultFile; }
    const Business_Processing::CQdfDataFile* F_getBackwardResultFile() const { return m_backwardResultFile; }
    void P_setResultFile(const Business_Processing::CQdfDataFile* file) { m_resultFile = file; }
    void P_setForwardResultFile(const Business_Processing::CQdfDataFile* file) { m_forwardResultFile = file; }
    void P_setBackwardResultFile(const Business_Processing::CQdfDataFile* file)
    {
        m_backwardResultFile = file;
    }

    Business_Inertial::CIns& F_getIns() { return *m_ins; }
    const Business_Inertial::CIns& F_getIns() const { return *m_ins; }
    Business_Processing_Ins::CVornaProcessingParameters& F_getVornaParameters() { return *m_vornaParameters; }
    const Business_Processing_Ins::CVornaProcessingParameters& F_getVornaParameters() const
    {
        return *m_vornaParameters;
    }
    Business_Processing_Gnss::CDazovProcessingParameters& F_getGnssParameters() { return *m_gnssParameters; }
    const Business_Processing_Gnss::CDazovProcessingParameters& F_getGnssParameters() const
    {
        return *m_gnssParameters;
    }

    // None until one is set.
    Business_Inertial::CGyroStabilizedMount* F_getGyroStabilizedMount() const
    {
        return m_gyroStabilizedMount.get();
    }
    void P_setGyroStabilizedMount(std::unique_ptr<Business_Inertial::CGyroStabilizedMount> mount)
    {
        m_gyroStabilizedMount = std::move(mount);
    }

    // Aiding sensors, owned by the project.
    const Business::TOwnedList<Business_Inertial::CAidingSensor>& F_getAidingSensors() const
    {
        return m_aidingSensors;
    }
    void P_addAidingSensor(std::unique_ptr<Business_Inertial::CAidingSensor> sensor);
    // Removes the sensor's data source and processing parameters, then deletes it; false, changing
    // nothing, when it is not a sensor of the project.
    bool F_removeAidingSensor(const Business_Inertial::CAidingSensor* sensor);

    const Business::TOwnedList<Business_Processing_Ins::COutputParameters>& F_getOutputs() const
    {
        return m_outputs;
    }
    Business_Processing_Ins::COutputParameters* F_addOutput(const std::string& label);
    bool F_removeOutput(const Business_Processing_Ins::COutputParameters* output);
    Business_Processing_Ins::COutputParameters* F_findOutput(const std::string& label) const;

    // Data sources. The INS, mount and pressure sources are created only on a data file of the
    // project; none leaves the item without a source.
    const Business_Processing::CQdfDataSource* F_getInsDataSource() const { return m_insDataSource.get(); }
    Business_Processing::CQdfDataSource* F_setInsDataSource(const Business_Processing::CQdfDataFile* dataFile,
                                                            const std::string& channelName);
    const Business_Processing::CQdfDataSource* F_getGyroStabilizedMountDataSource() const
    {
        return m_gyroStabilizedMountDataSource.get();
    }
    Business_Processing::CQdfDataSource*
    F_setGyroStabilizedMountDataSource(const Business_Processing::CQdfDataFile* dataFile,
                                       const std::string& channelName);
    const Business_Processing::CQdfDataSource* F_getAtmosphericPressureDataSource() const
    {
        return m_atmosphericPressureDataSource.get();
    }
    Business_Processing::CQdfDataSource*
    F_setAtmosphericPressureDataSource(const Business_Processing::CQdfDataFile* dataFile,
                                       const std::string& channelName);
    void P_removeAtmosphericPressureDataSource() { m_atmosphericPressureDataSource.reset(); }

    // The sensor's source: a data source of a file, the GNSS-engine marker, or none.
    const Business_Processing::CQdfDataSource*
    F_getAidingSensorDataSource(const Business_Inertial::CAidingSensor* sensor) const;
    // Replaces the sensor's source; with no data file the sensor is left without one (none).
    Business_Processing::CQdfDataSource*
    F_setAidingSensorDataSource(const Business_Inertial::CAidingSensor* sensor,
                                const Business_Processing::CQdfDataFile* dataFile,
                                const std::string& channelName);
    // The sensor takes its data from the GNSS processing.
    const Business_Processing::CQdfDataSource&
    F_setAidingSensorGnssEngineSource(const Business_Inertial::CAidingSensor* sensor);
    void P_removeAidingSensorDataSource(const Business_Inertial::CAidingSensor* sensor);

    bool F_hasWaterSpeedSensor() const;
    bool F_hasDepthSensor() const;
    bool F_isHeaveRequested() const;
    bool F_isIntermediateTrajectoryRequested() const;

    // The characters a sensor label keeps.
    static constexpr std::size_t c_sensorLabelLength = 8;
    // Makes a sensor label acceptable and unique before it is stored: at most 8 characters,
    // accented letters and blanks folded to plain letters and "_", then, when another sensor than
    // the edited one has it, the first free form among base-2, base-3, ... (base: the first 6
    // characters, fewer when the suffix is longer).
    void P_makeUniqueSensorLabel(std::string& label,
                                 const Business_Inertial::CAidingSensor* editedSensor = nullptr) const;

    // The label a sensor added to the project gets: the stem followed by the first number from 1
    // that no sensor's label has ("gps1", "gps2").
    std::string F_newSensorLabel(const std::string& stem) const;

    // Every rule of the INS, the enabled sensors, the mount, the parameters and the outputs, then
    // the project's own rules, in one call. Each violation of a sensor, the INS, the mount, the heave
    // or an output names it as its owner.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    struct _S_sensorSource
    {
        const Business_Inertial::CAidingSensor* sensor = nullptr;
        // The source: owned, or the GNSS-engine marker (not owned).
        std::unique_ptr<Business_Processing::CQdfDataSource> owned;
        const Business_Processing::CQdfDataSource* source = nullptr;
    };

    // The sensor has processing parameters and they enable it.
    bool F_isSensorEnabled(const Business_Inertial::CAidingSensor* sensor) const;
    // The sensor-source entries, those of the listed sensors first in list order.
    std::vector<const _S_sensorSource*> F_getSensorSourcesInOrder() const;
    std::unique_ptr<Business_Processing::CQdfDataSource>
    F_makeProjectSource(const Business_Processing::CQdfDataFile* dataFile,
                        const std::string& channelName) const;
    void P_checkOutputRates(const Business_Processing_Ins::COutputParameters& output,
                            Business::TRuleViolationList& violations, bool& ok) const;
    void P_checkSourceUniqueness(Business::TRuleViolationList& violations, bool& ok) const;
    void P_checkSensorCounts(Business::TRuleViolationList& violations, bool& ok) const;

    const Business_Processing::CQdfDataFile* m_resultFile = nullptr;
    const Business_Processing::CQdfDataFile* m_forwardResultFile = nullptr;
    const Business_Processing::CQdfDataFile* m_backwardResultFile = nullptr;
    uint32_t m_imuFrequency = 0;
    int32_t m_insEquipmentCode = 0;
    int32_t m_imuReferenceFrame = 0;
    std::unique_ptr<Business_Inertial::CIns> m_ins;
    Business::TOwnedList<Business_Inertial::CAidingSensor> m_aidingSensors;
    std::unique_ptr<Business_Inertial::CGyroStabilizedMount> m_gyroStabilizedMount;
    std::unique_ptr<Business_Processing_Ins::CVornaProcessingParameters> m_vornaParameters;
    Business::TOwnedList<Business_Processing_Ins::COutputParameters> m_outputs;
    std::unique_ptr<Business_Processing::CQdfDataSource> m_insDataSource;
    std::vector<_S_sensorSource> m_sensorSources;
    std::unique_ptr<Business_Processing::CQdfDataSource> m_gyroStabilizedMountDataSource;
    std::unique_ptr<Business_Processing_Gnss::CDazovProcessingParameters> m_gnssParameters;
    std::unique_ptr<Business_Processing::CQdfDataSource> m_atmosphericPressureDataSource;
};

} // namespace Business_Project
