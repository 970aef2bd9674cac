/*
 * Builds and owns the object graph of one processing job: files by identifier, data sources that
 * point at those files, sensors and outputs. Input files must be added before the sources that
 * name them, because a source is created from a file lookup. Pointers handed out stay owned by the
 * set. Failures such as an unknown file or a repeated label are answered with null, not with an
 * exception.
 */
#include "parameters/pelkor_ins_parameters.h"

#include <algorithm>

namespace PelkorIns::Business_Processing_Ins
{

// The output file receives the set's own time reference, which is declared before it and so is
// already constructed. Reordering those members would pass on an object not yet built.
CPelkorInsParameters::CPelkorInsParameters()
    : m_outputDataFile(std::string(), Tools_DateTime::CDateTimeSpan(), m_timeReference)
{
}

// Members go in reverse order: parameters and data sources before the sensors they refer to,
// data sources before the files.
CPelkorInsParameters::~CPelkorInsParameters() = default;

::Business_Processing::CQdfDataFile*
CPelkorInsParameters::F_addInputFile(const std::string& identifier, const std::string& path,
                                     const Tools_DateTime::CDateTimeSpan& timeOffset)
{
    // Refusing a known identifier leaves the existing file in place, so data sources that point at
    // it stay valid.
    if (identifier.empty() || m_inputFiles.count(identifier) != 0)
        return nullptr;
    auto dataFile = std::make_unique<::Business_Processing::CQdfDataFile>(path, timeOffset, m_timeReference);
    ::Business_Processing::CQdfDataFile* added = dataFile.get();
    m_inputFiles.emplace(identifier, std::move(dataFile));
    // The map sorts by identifier, so this list keeps the order of addition: adding "b" then "a"
    // gives "b", "a" here. Both containers must change together.
    m_inputFileOrder.push_back(identifier);
    return added;
}

::Business_Processing::CQdfDataFile*
CPelkorInsParameters::F_findInputFile(const std::string& identifier) const
{
    const auto found = m_inputFiles.find(identifier);
    return found != m_inputFiles.end() ? found->second.get() : nullptr;
}

// Searches by address, not by path, so another file object with the same path is not recognised.
// Null gives an empty string.
std::string CPelkorInsParameters::F_getInputFileId(const ::Business_Processing::CQdfDataFile* dataFile) const
{
    for (const auto& entry : m_inputFiles)
        if (dataFile != nullptr && entry.second.get() == dataFile)
            return entry.first;
    return {};
}

// The source keeps pointing at the file owned by the set. Ownership of the new source passes to
// the caller, and an unknown file identifier gives null.
std::unique_ptr<::Business_Processing::CQdfDataSource>
CPelkorInsParameters::F_newDataSource(const std::string& fileIdentifier, const std::string& channelName) const
{
    const ::Business_Processing::CQdfDataFile* dataFile = F_findInputFile(fileIdentifier);
    if (dataFile == nullptr)
        return nullptr;
    return std::make_unique<::Business_Processing::CQdfDataSource>(dataFile, channelName);
}

::Business_Processing::CQdfDataSource*
CPelkorInsParameters::F_setInsDataSource(const std::string& fileIdentifier, const std::string& channelName)
{
    // The former source goes before the lookup, so an unknown identifier leaves the INS with no
    // source instead of the old one.
    m_insDataSource.reset();
    m_insDataSource = F_newDataSource(fileIdentifier, channelName);
    return m_insDataSource.get();
}

::Business_Processing::CQdfDataSource*
CPelkorInsParameters::F_setLiveDataSource(const std::string& fileIdentifier, const std::string& channelName)
{
    m_liveDataSource.reset();
    m_liveDataSource = F_newDataSource(fileIdentifier, channelName);
    return m_liveDataSource.get();
}

::Business_Processing::CQdfDataSource*
CPelkorInsParameters::F_setMountDataSource(const std::string& fileIdentifier, const std::string& channelName)
{
    m_mountDataSource.reset();
    m_mountDataSource = F_newDataSource(fileIdentifier, channelName);
    return m_mountDataSource.get();
}

::Business_Processing::CQdfDataSource*
CPelkorInsParameters::F_setAidingSensorDataSource(const TSensor& sensor, const std::string& fileIdentifier,
                                                  const std::string& channelName)
{
    // Storing null first deletes the former source before its successor is created. When the file
    // is unknown, the map keeps a null entry, which the getter answers like a missing one.
    P_setAidingSensorDataSource(sensor, nullptr);
    P_setAidingSensorDataSource(sensor, F_newDataSource(fileIdentifier, channelName));
    return F_getAidingSensorDataSource(sensor);
}

void CPelkorInsParameters::P_setAidingSensorDataSource(
    const TSensor& sensor, std::unique_ptr<::Business_Processing::CQdfDataSource> source)
{
    // The key is the address of the inner sensor, so lookups need the same sensor object; an equal
    // label is not enough.
    m_sensorDataSources[&sensor.F_getSensor()] = std::move(source);
}

::Business_Processing::CQdfDataSource*
CPelkorInsParameters::F_getAidingSensorDataSource(const TSensor& sensor) const
{
    const auto found = m_sensorDataSources.find(&sensor.F_getSensor());
    return found != m_sensorDataSources.end() ? found->second.get() : nullptr;
}

CPelkorInsParameters::TSensor* CPelkorInsParameters::F_addAidingSensor(std::unique_ptr<TSensor> sensor)
{
    if (!sensor)
        return nullptr;
    // Appends without comparing labels; duplicates are left to the parameter review. The list
    // holds pointers, so the returned address stays valid as more sensors are added.
    m_aidingSensors.push_back(std::move(sensor));
    return m_aidingSensors.back().get();
}

COutputParameters* CPelkorInsParameters::F_addOutput(const std::string& label)
{
    // An empty label is compared like any other, so a second unlabelled output is refused.
    for (const auto& output : m_outputs)
        if (output->F_getLabel() == label)
            return nullptr;
    m_outputs.push_back(std::make_unique<COutputParameters>(label));
    return m_outputs.back().get();
}

bool CPelkorInsParameters::F_isIntermediateTrajectoryRequested() const
{
    if (m_filterParameters.F_getAlgorithm() != CVornaProcessingParameters::s_algorithmOptimized)
        return false;
    // With no outputs this is false, even under the optimized algorithm.
    return std::any_of(m_outputs.begin(), m_outputs.end(),
                       [](const std::unique_ptr<COutputParameters>& output)
                       { return output->F_isIntermediateTrajectory(); });
}

bool CPelkorInsParameters::F_check(const Business::_S_checkOptions& options,
                                   Business::TRuleViolationList& violations) const
{
    // Stops at the first failure: if the second of three outputs fails, the third is not checked
    // and adds no violations. An empty list passes. Filter and INS are not covered here;
    // F_checkParameters calls their checks itself.
    for (const auto& output : m_outputs)
        if (!output->F_check(options, violations))
            return false;
    return true;
}

} // namespace PelkorIns::Business_Processing_Ins
