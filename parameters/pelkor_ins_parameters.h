#pragma once

#include "business/project/owned_list.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/rules/checkable.h"
#include "business/time/processing_time_reference.h"
#include "foundation/business_object.h"
#include "foundation/date_time_span.h"
#include "parameters/aiding_sensor.h"
#include "parameters/gnss_processing_parameters.h"
#include "parameters/gyro_stabilized_mount.h"
#include "parameters/ins.h"
#include "parameters/output_parameters.h"
#include "parameters/vorna_processing_parameters.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PelkorIns::Business_Processing_Ins
{

// One processing job of the engine: input files, output file, INS, aiding sensors, mount,
// filter and GNSS parameters, outputs. Everything it holds is deleted with it. Data files refer
// to the set's time reference and data sources to its data files, so the set is never copied.
class CPelkorInsParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TSensor = Business_Inertial::CAidingSensor;

    CPelkorInsParameters();
    CPelkorInsParameters(const CPelkorInsParameters&) = delete;
    CPelkorInsParameters& operator=(const CPelkorInsParameters&) = delete;
    ~CPelkorInsParameters() override;

    // Input files. None when the identifier is empty or already present (exact comparison).
    ::Business_Processing::CQdfDataFile* F_addInputFile(const std::string& identifier,
                                                        const std::string& path,
                                                        const Tools_DateTime::CDateTimeSpan& timeOffset);
    ::Business_Processing::CQdfDataFile* F_findInputFile(const std::string& identifier) const;
    // Empty when the file is not an input file of the set.
    std::string F_getInputFileId(const ::Business_Processing::CQdfDataFile* dataFile) const;
    // Identifiers in the order of addition.
    const std::vector<std::string>& F_getInputFileOrder() const { return m_inputFileOrder; }

    ::Business_Processing::CQdfDataFile& F_getOutputDataFile() { return m_outputDataFile; }
    const ::Business_Processing::CQdfDataFile& F_getOutputDataFile() const { return m_outputDataFile; }

    ::Business_Processing::CProcessingTimeReference& F_getProcessingTimeReference()
    {
        return m_timeReference;
    }
    const ::Business_Processing::CProcessingTimeReference& F_getProcessingTimeReference() const
    {
        return m_timeReference;
    }

    // Data sources. Each setter deletes the former source first; the new one exists only when the
    // identifier names an input file.
    ::Business_Processing::CQdfDataSource* F_setInsDataSource(const std::string& fileIdentifier,
                                                              const std::string& channelName);
    ::Business_Processing::CQdfDataSource* F_getInsDataSource() const { return m_insDataSource.get(); }
    void P_setInsDataSource(std::unique_ptr<::Business_Processing::CQdfDataSource> source)
    {
        m_insDataSource = std::move(source);
    }
    ::Business_Processing::CQdfDataSource* F_setLiveDataSource(const std::string& fileIdentifier,
                                                               const std::string& channelName);
    ::Business_Processing::CQdfDataSource* F_getLiveDataSource() const { return m_liveDataSource.get(); }
    void P_setLiveDataSource(std::unique_ptr<::Business_Processing::CQdfDataSource> source)
    {
        m_liveDataSource = std::move(source);
    }
    ::Business_Processing::CQdfDataSource* F_setMountDataSource(const std::string& fileIdentifier,
                                                                const std::string& channelName);
    ::Business_Processing::CQdfDataSource* F_getMountDataSource() const { return m_mountDataSource.get(); }
    ::Business_Processing::CQdfDataSource* F_setAidingSensorDataSource(const TSensor& sensor,
                                                                       const std::string& fileIdentifier,
                                                                       const std::string& channelName);
    void P_setAidingSensorDataSource(const TSensor& sensor,
                                     std::unique_ptr<::Business_Processing::CQdfDataSource> source);
    // None when the sensor has no data source.
    ::Business_Processing::CQdfDataSource* F_getAidingSensorDataSource(const TSensor& sensor) const;

    Business_Inertial::CIns& F_getIns() { return m_ins; }
    const Business_Inertial::CIns& F_getIns() const { return m_ins; }

    // Appends the sensor (reading order); answers it.
    TSensor* F_addAidingSensor(std::unique_ptr<TSensor> sensor);
    const Business::TOwnedList<TSensor>& F_getAidingSensors() const { return m_aidingSensors; }

    Business_Inertial::CGyroStabilizedMount* F_getGyroStabilizedMount() const { return m_mount.get(); }
    void P_setGyroStabilizedMount(std::unique_ptr<Business_Inertial::CGyroStabilizedMount> mount)
    {
        m_mount = std::move(mount);
    }

    CVornaProcessingParameters& F_getFilterParameters() { return m_filterParameters; }
    const CVornaProcessingParameters& F_getFilterParameters() const { return m_filterParameters; }
    CGnssProcessingParameters& F_getGnssProcessingParameters() { return m_gnssParameters; }
    const CGnssProcessingParameters& F_getGnssProcessingParameters() const { return m_gnssParameters; }

    // None when an output of the same label exists (exact comparison).
    COutputParameters* F_addOutput(const std::string& label);
    const Business::TOwnedList<COutputParameters>& F_getOutputs() const { return m_outputs; }

    bool F_isHeaveRequested() const { return m_heaveRequested; }
    void P_setHeaveRequested(bool requested) { m_heaveRequested = requested; }

    // The optimized algorithm and at least one output asking for the intermediate trajectory.
    bool F_isIntermediateTrajectoryRequested() const;

    // The check of each output in list order, up to the first that fails.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    std::unique_ptr<::Business_Processing::CQdfDataSource>
    F_newDataSource(const std::string& fileIdentifier, const std::string& channelName) const;

    ::Business_Processing::CProcessingTimeReference m_timeReference;
    std::map<std::string, std::unique_ptr<::Business_Processing::CQdfDataFile>> m_inputFiles;
    std::vector<std::string> m_inputFileOrder;
    ::Business_Processing::CQdfDataFile m_outputDataFile;
    std::unique_ptr<::Business_Processing::CQdfDataSource> m_insDataSource;
    std::unique_ptr<::Business_Processing::CQdfDataSource> m_liveDataSource;
    Business_Inertial::CIns m_ins;
    Business::TOwnedList<TSensor> m_aidingSensors;
    std::unique_ptr<Business_Inertial::CGyroStabilizedMount> m_mount;
    std::unique_ptr<::Business_Processing::CQdfDataSource> m_mountDataSource;
    std::map<const ::Business_Inertial::CAidingSensor*,
             std::unique_ptr<::Business_Processing::CQdfDataSource>>
        m_sensorDataSources;
    CVornaProcessingParameters m_filterParameters;
    CGnssProcessingParameters m_gnssParameters;
    Business::TOwnedList<COutputParameters> m_outputs;
    bool m_heaveRequested = false;
};

} // namespace PelkorIns::Business_Processing_Ins

namespace Business_Processing_Ins
{
using PelkorIns::Business_Processing_Ins::CPelkorInsParameters;
}
