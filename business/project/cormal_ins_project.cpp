/*
 * Keeps the parts of one INS project together: the INS, the aiding sensors, the filter and GNSS
 * settings, the outputs, and the data sources that feed them. Sensors are the shared key: their
 * sources and parameters are stored apart and found by the sensor's address, so removal clears
 * both before the sensor goes. Data files belong to the base project and sources point to them,
 * which is why a file is released here before the base drops it. F_check runs the checks of the
 * parts first and then the rules that need several parts at once.
 */
#include "business/project/cormal_ins_project.h"

#include "business/rules/rule_codes.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace Business_Project
{

using Business_Inertial::CAidingSensor;
using Business_Processing::CProcessingPeriod;
using Business_Processing::CQdfDataFile;
using Business_Processing::CQdfDataSource;
using Business_Processing::CUserProcessingPeriod;
using Business_Processing_Ins::COutputParameters;

namespace
{

constexpr std::size_t s_sensorLabelLength = CCormalInsProject::c_sensorLabelLength;
// Six characters leave room for a dash and one digit within the 8-character label; longer suffixes
// shorten the base further in P_makeUniqueSensorLabel.
constexpr std::size_t s_suffixedBaseLength = 6;

// Accented letters and the blank, and what they fold to, place by place.
const char* const s_accented = "ÀÁÂÃÄÅàáâãäåÒÓÔÕÖØòóôõöøÈÉÊËèéêëÌÍÎÏìíîïÙÚÛÜùúûüÿÑñÇç ";
// Holds one single-byte character for each character of s_accented. The two have to stay aligned
// by character, not by byte, since F_foldSensorLabel uses the position found in one as the index
// into the other; the last pair turns a blank into an underscore.
const char* const s_folded = "AAAAAAaaaaaaOOOOOOooooooEEEEeeeeIIIIiiiiUUUUuuuuyNnCc_";

// The characters of a UTF-8 text, each as its bytes (a byte that starts no valid sequence stands
// for itself).
std::vector<std::string> F_characters(const std::string& text)
{
    std::vector<std::string> characters;
    std::size_t i = 0;
    while (i < text.size())
    {
        // The lead byte gives the length: 0xC3 0xA9 has its lead in the two-byte range and becomes
        // one entry of two bytes.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        // The length is tested first, so the loop does not read past the end when a sequence is
        // cut off. A sequence that is cut off or has a wrong continuation byte falls back to one
        // byte, so i still advances.
        bool whole = i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole)
            length = 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Counts characters as split by F_characters, so a multi-byte letter is not cut in half; a count
// above the size takes the whole text.
std::string F_join(const std::vector<std::string>& characters, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < std::min(count, characters.size()); ++i)
        text += characters[i];
    return text;
}

// A sensor as the processing view shows it: its kind and its label.
std::string F_describeSensor(const CAidingSensor& sensor)
{
    static const std::map<std::string, std::string> kinds = {{"gps", "GPS"},
                                                             {"dvl bottom-track", "DVL (bottom track)"},
                                                             {"dvl water-track", "DVL (water track)"},
                                                             {"depth sensor", "Depth sensor"},
                                                             {"range meter", "Range meter"},
                                                             {"usbl", "USBL"},
                                                             {"em log", "EM log"},
                                                             {"dmi", "DMI"}};
    const auto found = kinds.find(sensor.F_getTypeName());
    // A type name without a row is shown as it is. A GPS with an empty label reads GPS without a
    // label, one labelled A reads GPS 'A'.
    const std::string kind = found != kinds.end() ? found->second : sensor.F_getTypeName();
    return sensor.F_getLabel().empty() ? kind + " without a label" : kind + " '" + sensor.F_getLabel() + "'";
}

// Cut to 8 characters, then accented letters and blanks folded.
std::string F_foldSensorLabel(const std::string& label)
{
    // Split once and kept, because the table has to be searched by character; a search in the
    // plain text would match bytes.
    static const std::vector<std::string> accented = F_characters(s_accented);
    std::vector<std::string> characters = F_characters(label);
    // The minimum keeps resize from padding a short label with empty entries. Écho Sounder becomes
    // Écho Sou here and Echo_Sou after folding.
    characters.resize(std::min(characters.size(), s_sensorLabelLength));
    for (std::string& character : characters)
    {
        const auto found = std::find(accented.begin(), accented.end(), character);
        if (found != accented.end())
            character = std::string(1, s_folded[found - accented.begin()]);
    }
    return F_join(characters, characters.size());
}

// Files are compared by address and channels by name, so two separate source objects on the same
// file and channel count as the same source.
bool F_sameSource(const CQdfDataSource& a, const CQdfDataSource& b)
{
    return a.F_getDataFile() == b.F_getDataFile() && a.F_getChannelLabel() == b.F_getChannelLabel();
}

// Accepts null on either side, so callers can pass the pointer of a source that is not set.
bool F_readsFile(const CQdfDataSource* source, const CQdfDataFile* dataFile)
{
    return source != nullptr && dataFile != nullptr && source->F_getDataFile() == dataFile;
}

// The user period as processing times, when both ends are typed, valid and defined.
bool F_userPeriod(const CUserProcessingPeriod& period, CProcessingPeriod& converted)
{
    // The order of the tests matters: a value is read once both inputs are known to be set and
    // valid. A period with one open end is refused as a whole, and converted is then left
    // untouched.
    const auto& from = period.F_getFrom();
    const auto& to = period.F_getTo();
    if (!from.F_isSet() || !to.F_isSet() || !from.F_isValid() || !to.F_isValid() ||
        !from.F_getValue().F_isUsable() || !to.F_getValue().F_isUsable())
        return false;
    converted = CProcessingPeriod(from.F_getValue(), to.F_getValue());
    return true;
}

template <class TPeriod>
void P_extendWith(CProcessingPeriod& period, const Business::TOwnedList<TPeriod>& periods)
{
    // Periods that F_userPeriod refuses are skipped, so an open-ended entry does not move the
    // bounds.
    for (const auto& userPeriod : periods)
    {
        CProcessingPeriod converted;
        if (F_userPeriod(*userPeriod, converted))
            period.P_extend(converted);
    }
}

// A product of a rate and a frequency that is a whole number within rounding.
bool F_isWhole(double product)
{
    // The tolerance grows with the product: at 20 it is 0.00002, so 20.00001 counts as whole and
    // 20.0001 does not.
    return std::fabs(product - std::round(product)) <= 1e-6 * std::max(1.0, std::fabs(product));
}

} // namespace

// The three parts created here are used without a null test in the methods below, so they have to
// exist from the start.
CCormalInsProject::CCormalInsProject()
    : m_ins(std::make_unique<Business_Inertial::CIns>()),
      m_vornaParameters(std::make_unique<Business_Processing_Ins::CVornaProcessingParameters>()),
      m_gnssParameters(std::make_unique<Business_Processing_Gnss::CDazovProcessingParameters>())
{
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;
    m_vornaParameters->F_getInitialConditions().P_setPosition(TInput(std::string()), TInput(std::string()),
                                                              TInput(std::string()));
}

// The sources go before the sensors they name. The data files that the sources point to are held
// by the base class, whose destructor runs after this one.
CCormalInsProject::~CCormalInsProject()
{
    m_ins.reset();
    m_sensorSources.clear();
    m_aidingSensors.clear();
    m_gyroStabilizedMount.reset();
    m_vornaParameters.reset();
    m_gnssParameters.reset();
    m_outputs.clear();
    m_insDataSource.reset();
    m_gyroStabilizedMountDataSource.reset();
    m_atmosphericPressureDataSource.reset();
}

void CCormalInsProject::P_addAidingSensor(std::unique_ptr<CAidingSensor> sensor)
{
    // Takes ownership and ignores null. The label is not compared with the others here; that is
    // the separate task of P_makeUniqueSensorLabel.
    if (sensor)
        m_aidingSensors.push_back(std::move(sensor));
}

bool CCormalInsProject::F_removeAidingSensor(const CAidingSensor* sensor)
{
    // Asks first whether the sensor is held, so a foreign pointer leaves the sources and
    // parameters unchanged.
    const bool held =
        std::any_of(m_aidingSensors.begin(), m_aidingSensors.end(),
                    [sensor](const std::unique_ptr<CAidingSensor>& s) { return s.get() == sensor; });
    if (!held)
        return false;
    // Both tables are keyed by the sensor's address, so they are cleared while the sensor still
    // exists; a leftover entry would dangle.
    P_removeAidingSensorDataSource(sensor);
    m_vornaParameters->F_removeAidingSensorParameters(sensor);
    return Business::F_removeOwned(m_aidingSensors, sensor);
}

COutputParameters* CCormalInsProject::F_addOutput(const std::string& label)
{
    // The output is a heap object of its own, so the returned pointer stays valid while more
    // outputs are added. A label already in use is accepted here and reported later by F_check.
    m_outputs.push_back(std::make_unique<COutputParameters>(label));
    return m_outputs.back().get();
}

bool CCormalInsProject::F_removeOutput(const COutputParameters* output)
{
    return Business::F_removeOwned(m_outputs, output);
}

COutputParameters* CCormalInsProject::F_findOutput(const std::string& label) const
{
    // When outputs share a label, the first in the list is returned.
    for (const std::unique_ptr<COutputParameters>& output : m_outputs)
    {
        if (output->F_getLabel() == label)
            return output.get();
    }
    return nullptr;
}

std::unique_ptr<CQdfDataSource> CCormalInsProject::F_makeProjectSource(const CQdfDataFile* dataFile,
                                                                       const std::string& channelName) const
{
    // Refuses a missing file and one that is not part of this project; the setters for INS, mount
    // and pressure then end up with an unset source.
    if (dataFile == nullptr || !F_isProjectDataFile(dataFile))
        return nullptr;
    return std::make_unique<CQdfDataSource>(dataFile, channelName);
}

CQdfDataSource* CCormalInsProject::F_setInsDataSource(const CQdfDataFile* dataFile,
                                                      const std::string& channelName)
{
    // The old source is replaced even when the new one is refused, so a null file clears it, and
    // pointers handed out earlier become invalid.
    m_insDataSource = F_makeProjectSource(dataFile, channelName);
    return m_insDataSource.get();
}

CQdfDataSource* CCormalInsProject::F_setGyroStabilizedMountDataSource(const CQdfDataFile* dataFile,
                                                                      const std::string& channelName)
{
    m_gyroStabilizedMountDataSource = F_makeProjectSource(dataFile, channelName);
    return m_gyroStabilizedMountDataSource.get();
}

CQdfDataSource* CCormalInsProject::F_setAtmosphericPressureDataSource(const CQdfDataFile* dataFile,
                                                                      const std::string& channelName)
{
    m_atmosphericPressureDataSource = F_makeProjectSource(dataFile, channelName);
    return m_atmosphericPressureDataSource.get();
}

const CQdfDataSource* CCormalInsProject::F_getAidingSensorDataSource(const CAidingSensor* sensor) const
{
    // The result is entry.source and not entry.owned, so that the shared GNSS engine source is
    // found too.
    for (const _S_sensorSource& entry : m_sensorSources)
    {
        if (entry.sensor == sensor)
            return entry.source;
    }
    return nullptr;
}

CQdfDataSource* CCormalInsProject::F_setAidingSensorDataSource(const CAidingSensor* sensor,
                                                               const CQdfDataFile* dataFile,
                                                               const std::string& channelName)
{
    // The earlier entry is dropped first, so the sensor ends up with at most one source and a null
    // file amounts to a removal.
    P_removeAidingSensorDataSource(sensor);
    if (dataFile == nullptr)
        return nullptr;
    _S_sensorSource entry;
    entry.sensor = sensor;
    entry.owned = std::make_unique<CQdfDataSource>(dataFile, channelName);
    entry.source = entry.owned.get();
    // Fetched before the move, which empties entry.owned; the source object itself stays at its
    // address.
    CQdfDataSource* source = entry.owned.get();
    m_sensorSources.push_back(std::move(entry));
    return source;
}

const CQdfDataSource& CCormalInsProject::F_setAidingSensorGnssEngineSource(const CAidingSensor* sensor)
{
    P_removeAidingSensorDataSource(sensor);
    _S_sensorSource entry;
    entry.sensor = sensor;
    // Points at the shared object and leaves owned empty, so removing the entry does not delete it
    // and F_removeDataFile passes it over.
    entry.source = &CQdfDataSource::F_getGnssEngineDataSource();
    m_sensorSources.push_back(std::move(entry));
    return CQdfDataSource::F_getGnssEngineDataSource();
}

void CCormalInsProject::P_removeAidingSensorDataSource(const CAidingSensor* sensor)
{
    // Also destroys a source the entry owns, which ends the life of the pointer
    // F_setAidingSensorDataSource returned. A sensor without an entry is no error.
    std::erase_if(m_sensorSources, [sensor](const _S_sensorSource& entry) { return entry.sensor == sensor; });
}

bool CCormalInsProject::F_hasWaterSpeedSensor() const
{
    // An EM log counts as it is, a DVL when it tracks water; whether the sensor is enabled plays
    // no part.
    return std::any_of(m_aidingSensors.begin(), m_aidingSensors.end(),
                       [](const std::unique_ptr<CAidingSensor>& sensor)
                       {
                           const auto* dvl = dynamic_cast<const Business_Inertial::CDvl*>(sensor.get());
                           return (dvl != nullptr &&
                                   dvl->F_getTrack() == Business_Inertial::CDvl::s_trackWater) ||
                                  dynamic_cast<const Business_Inertial::CEmLog*>(sensor.get()) != nullptr;
                       });
}

bool CCormalInsProject::F_hasDepthSensor() const
{
    return std::any_of(
        m_aidingSensors.begin(), m_aidingSensors.end(),
        [](const std::unique_ptr<CAidingSensor>& sensor)
        { return dynamic_cast<const Business_Inertial::CDepthSensor*>(sensor.get()) != nullptr; });
}

bool CCormalInsProject::F_isHeaveRequested() const
{
    return std::any_of(m_outputs.begin(), m_outputs.end(),
                       [](const std::unique_ptr<COutputParameters>& output) { return output->F_isHeave(); });
}

bool CCormalInsProject::F_isIntermediateTrajectoryRequested() const
{
    // With an algorithm other than optimized the answer is false, whatever the outputs ask for.
    return m_vornaParameters->F_getAlgorithm() ==
               Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized &&
           std::any_of(m_outputs.begin(), m_outputs.end(),
                       [](const std::unique_ptr<COutputParameters>& output)
                       { return output->F_isIntermediateTrajectory(); });
}

bool CCormalInsProject::F_canRemoveDataFile(const CQdfDataFile* dataFile) const
{
    // Three kinds of use block a removal: as INS source, as result file and in a synchronized
    // output. Sensor, mount and pressure sources do not, since F_removeDataFile drops them itself.
    if (F_readsFile(m_insDataSource.get(), dataFile))
        return false;
    // Without the null test, a null argument would match a result file that is not set.
    if (dataFile != nullptr &&
        (dataFile == m_resultFile || dataFile == m_forwardResultFile || dataFile == m_backwardResultFile))
        return false;
    for (const std::unique_ptr<COutputParameters>& output : m_outputs)
    {
        for (const auto& synchronized : output->F_getSynchronizedOutputs())
        {
            if (F_readsFile(synchronized->F_getDataSource(), dataFile))
                return false;
        }
    }
    return true;
}

bool CCormalInsProject::F_removeDataFile(const CQdfDataFile* dataFile)
{
    // Nothing is touched unless both tests pass, so a refused removal leaves the sources in place.
    if (!F_canRemoveDataFile(dataFile) || !F_isProjectDataFile(dataFile))
        return false;
    // The sources go first, while the file they point to still exists; the base class removes it
    // below. Entries that own nothing refer to the GNSS engine source and stay.
    std::erase_if(m_sensorSources, [dataFile](const _S_sensorSource& entry)
                  { return entry.owned && F_readsFile(entry.owned.get(), dataFile); });
    if (F_readsFile(m_gyroStabilizedMountDataSource.get(), dataFile))
        m_gyroStabilizedMountDataSource.reset();
    if (F_readsFile(m_atmosphericPressureDataSource.get(), dataFile))
        m_atmosphericPressureDataSource.reset();
    return CProject::F_removeDataFile(dataFile);
}

// The return value says whether the question could be answered, and covered holds the answer.
// Covered means overlap, not containment: with INS data from 10:00 to 12:00, a file from 11:30 to
// 13:00 is covered and one from 12:30 to 13:00 is not.
bool CCormalInsProject::F_isCoveredByInsData(const std::string& path, bool& covered) const
{
    covered = false;
    Tools_DateTime::CDateTime first;
    Tools_DateTime::CDateTime last;
    if (!F_getQdfFileUtcRange(path, first, last))
        return false;
    // The origin is needed because the INS bounds come as elapsed times and have to become date
    // and time before they can be compared with the file's UTC range.
    if (!m_insDataSource || m_insDataSource->F_getDataFile() == nullptr ||
        !F_getTimeReference().F_getOrigin().F_isValid())
        return false;

    const CQdfDataFile& insFile = *m_insDataSource->F_getDataFile();
    const std::string& channel = m_insDataSource->F_getChannelLabel();
    const CProcessingPeriod period = insFile.F_getChannelPeriod(channel);
    Business_Processing::CProcessingTime start;
    Business_Processing::CProcessingTime end;
    if (!insFile.F_toProcessingTime(period.F_getStart(), &channel, start) ||
        !insFile.F_toProcessingTime(period.F_getEnd(), &channel, end) || !start.F_isUsable() ||
        !end.F_isUsable())
        return false;

    const Tools_DateTime::CDateTime& origin = F_getTimeReference().F_getOrigin();
    const Tools_DateTime::CDateTime insStart = origin + start.F_getElapsedTime();
    const Tools_DateTime::CDateTime insEnd = origin + end.F_getElapsedTime();
    // Two ranges overlap when each starts no later than the other ends, so touching at a single
    // instant counts. An invalid file bound gives not covered, though the method still returns
    // true.
    covered = first.F_isValid() && last.F_isValid() && last >= insStart && first <= insEnd;
    return true;
}

CProcessingPeriod CCormalInsProject::F_getProcessingPeriod() const
{
    // Widens a local copy of the base class's period, so the project itself does not change and
    // each call works out the result anew.
    CProcessingPeriod period = CProject::F_getProcessingPeriod();
    const auto& parameters = *m_vornaParameters;
    P_extendWith(period, parameters.F_getZupts());
    P_extendWith(period, parameters.F_getAltitudeModes());
    P_extendWith(period, parameters.F_getCalibrationModes());
    P_extendWith(period, parameters.F_getNavigationModePeriods());
    for (const std::unique_ptr<CAidingSensor>& sensor : m_aidingSensors)
    {
        // Sensors count here even when they are not enabled; those without parameters have no
        // periods to add.
        const auto* sensorParameters = parameters.F_getAidingSensorParameters(sensor.get());
        if (sensorParameters == nullptr)
            continue;
        P_extendWith(period, sensorParameters->F_getOperatingModes());
        P_extendWith(period, sensorParameters->F_getUserSds());
        P_extendWith(period, sensorParameters->F_getMinimumSds());
    }
    for (const std::unique_ptr<COutputParameters>& output : m_outputs)
    {
        P_extendWith(period, output->F_getOutputRates());
        P_extendWith(period, output->F_getSynchronizedOutputs());
    }
    return period;
}

// Works on the label in place. The sensor being edited is left out of the comparison so that it
// can keep its own label; with null, every sensor is compared.
void CCormalInsProject::P_makeUniqueSensorLabel(std::string& label, const CAidingSensor* editedSensor) const
{
    label = F_foldSensorLabel(label);
    if (label.empty())
        return;
    const auto taken = [this, editedSensor](const std::string& candidate)
    {
        return std::any_of(m_aidingSensors.begin(), m_aidingSensors.end(),
                           [&candidate, editedSensor](const std::unique_ptr<CAidingSensor>& sensor)
                           { return sensor.get() != editedSensor && sensor->F_getLabel() == candidate; });
    };
    if (!taken(label))
        return;
    const std::vector<std::string> characters = F_characters(label);
    // One more than the sensors, so a free suffix always exists.
    const std::size_t lastSuffix = m_aidingSensors.size() + 2;
    for (std::size_t number = 2; number <= lastSuffix; ++number)
    {
        // Room for the dash, the 20 digits of a 64-bit number and the closing zero.
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "-%zu", number);
        const std::size_t suffixLength = std::string(suffix).size();
        // The base gives way as the suffix grows, keeping the total within 8 characters: Sounder1
        // becomes Sounde-2, and with the suffix -10 it becomes Sound-10. The inner minimum keeps
        // the unsigned subtraction from wrapping around when a suffix is longer than a label may
        // be.
        const std::size_t baseLength =
            std::min(s_suffixedBaseLength, s_sensorLabelLength - std::min(suffixLength, s_sensorLabelLength));
        const std::string candidate = F_join(characters, baseLength) + suffix;
        if (!taken(candidate))
        {
            label = candidate;
            return;
        }
    }
}

bool CCormalInsProject::F_isSensorEnabled(const CAidingSensor* sensor) const
{
    // A sensor without parameters counts as not enabled, and the checks below then pass it over.
    const auto* parameters = m_vornaParameters->F_getAidingSensorParameters(sensor);
    return parameters != nullptr && parameters->F_isEnabled();
}

// Lists the sources in the order of the sensors instead of the order in which they were set, so
// violations follow the sensor list. Entries whose sensor is not in the project come at the end.
// The pointers lead into m_sensorSources and may become invalid when that list changes.
std::vector<const CCormalInsProject::_S_sensorSource*> CCormalInsProject::F_getSensorSourcesInOrder() const
{
    std::vector<const _S_sensorSource*> ordered;
    for (const std::unique_ptr<CAidingSensor>& sensor : m_aidingSensors)
    {
        for (const _S_sensorSource& entry : m_sensorSources)
        {
            if (entry.sensor == sensor.get())
                ordered.push_back(&entry);
        }
    }
    for (const _S_sensorSource& entry : m_sensorSources)
    {
        if (std::find(ordered.begin(), ordered.end(), &entry) == ordered.end())
            ordered.push_back(&entry);
    }
    return ordered;
}

void CCormalInsProject::P_checkOutputRates(const COutputParameters& output,
                                           Business::TRuleViolationList& violations, bool& ok) const
{
    // Without an IMU frequency there is nothing to multiply by, so the rates go unchecked.
    if (m_imuFrequency == 0)
        return;
    for (const auto& rate : output.F_getOutputRates())
    {
        if (rate->F_getSource() != Business_Processing_Ins::COutputRate::s_sourceImu ||
            !rate->F_getValue().F_isValid() || rate->F_getValue().F_getValue() == 0.0)
            continue;
        // At a frequency of 200, a rate of 0.02 gives 4 and passes, while 0.0125 gives 2.5 and is
        // reported.
        const double product = rate->F_getValue().F_getValue() * static_cast<double>(m_imuFrequency);
        if (!F_isWhole(product))
        {
            Business::P_addRuleViolation(Business::RuleCode::outputRateInvalid, violations, *rate);
            ok = false;
        }
    }
}

void CCormalInsProject::P_checkSourceUniqueness(Business::TRuleViolationList& violations, bool& ok) const
{
    // The first pass collects the sources in use, the second compares each with the full
    // collection. With sensors A and B on the same channel, both are therefore reported, not just
    // the second.
    const std::vector<const _S_sensorSource*> entries = F_getSensorSourcesInOrder();
    std::vector<const CQdfDataSource*> counted;
    if (m_insDataSource)
        counted.push_back(m_insDataSource.get());
    for (const _S_sensorSource* entry : entries)
    {
        if (entry->source != nullptr && F_isSensorEnabled(entry->sensor))
            counted.push_back(entry->source);
    }
    if (m_gyroStabilizedMountDataSource)
        counted.push_back(m_gyroStabilizedMountDataSource.get());
    if (m_atmosphericPressureDataSource)
        counted.push_back(m_atmosphericPressureDataSource.get());

    const auto report = [&](const CQdfDataSource& source, const Business::CBusinessObject& object)
    {
        const auto users =
            std::count_if(counted.begin(), counted.end(),
                          [&source](const CQdfDataSource* other) { return F_sameSource(source, *other); });
        // A source finds itself in the collection, so sharing starts at two matches.
        if (users >= 2)
        {
            Business::P_addRuleViolation(Business::RuleCode::dataSourceUsedTwice, violations, object);
            ok = false;
        }
    };
    if (m_insDataSource)
        report(*m_insDataSource, *m_insDataSource);
    for (const _S_sensorSource* entry : entries)
    {
        // The violation names the sensor, so it must not be null here; disabled sensors are
        // neither counted nor reported.
        if (entry->source != nullptr && entry->sensor != nullptr && F_isSensorEnabled(entry->sensor))
            report(*entry->source, *entry->sensor);
    }
    if (m_gyroStabilizedMountDataSource)
        report(*m_gyroStabilizedMountDataSource, *m_gyroStabilizedMountDataSource);
    if (m_atmosphericPressureDataSource)
        report(*m_atmosphericPressureDataSource, m_vornaParameters->F_getAtmosphericPressure());
}

void CCormalInsProject::P_checkSensorCounts(Business::TRuleViolationList& violations, bool& ok) const
{
    std::map<std::string, int> remaining = {{"gps", 2},
                                            {"dvl bottom-track", 2},
                                            {"dvl water-track", 2},
                                            {"depth sensor", 2},
                                            {"range meter", 1},
                                            {"usbl", 3},
                                            {"em log", 2},
                                            {"dmi", 1}};
    for (const std::unique_ptr<CAidingSensor>& sensor : m_aidingSensors)
    {
        if (!F_isSensorEnabled(sensor.get()))
            continue;
        const auto found = remaining.find(sensor->F_getTypeName());
        if (found == remaining.end())
            continue;
        // With three enabled GPS sensors the count runs 2, 1, 0 and the third is reported; further
        // ones are reported as well, as the count goes below zero. A type without a row has no
        // limit.
        if (found->second < 1)
        {
            Business::P_addRuleViolation(Business::RuleCode::sensorCountExceeded, violations, *sensor);
            ok = false;
        }
        --found->second;
    }
}

std::string CCormalInsProject::F_newSensorLabel(const std::string& stem) const
{
    // One more number than the sensors, so a free one always exists.
    for (std::size_t number = 1;; ++number)
    {
        const std::string label = stem + std::to_string(number);
        // With GPS1 and GPS3 taken, the stem GPS gives GPS2. Once the number exceeds the sensor
        // count, the smaller numbers have used up the sensors, so the search is skipped and the
        // loop ends. The result is neither folded nor shortened.
        if (number > m_aidingSensors.size() ||
            std::none_of(m_aidingSensors.begin(), m_aidingSensors.end(),
                         [&label](const std::unique_ptr<CAidingSensor>& sensor)
                         { return sensor->F_getLabel() == label; }))
            return label;
    }
}

// Adds to the given list instead of stopping at the first violation; the result is true when none
// of the checks failed.
bool CCormalInsProject::F_check(const Business::_S_checkOptions& options,
                                Business::TRuleViolationList& violations) const
{
    // The violations a check added name what they belong to.
    const auto owned = [&violations](std::size_t first, const std::string& owner)
    {
        // Starts at the count taken before a check, so entries already in the list keep their
        // owner.
        for (std::size_t i = first; i < violations.size(); ++i)
            violations[i].P_setOwner(owner);
    };
    std::size_t first = violations.size();
    bool ok = m_ins->F_check(options, violations);
    owned(first, "INS");
    for (const std::unique_ptr<CAidingSensor>& sensor : m_aidingSensors)
    {
        if (!F_isSensorEnabled(sensor.get()))
            continue;
        first = violations.size();
        // The check stands to the left of the && so that it runs even after an earlier failure;
        // the other way round its violations would be lost.
        ok = sensor->F_check(options, violations) && ok;
        owned(first, F_describeSensor(*sensor));
    }
    if (m_gyroStabilizedMount)
    {
        first = violations.size();
        ok = m_gyroStabilizedMount->F_check(options, violations) && ok;
        owned(first, "Gyro-stabilized mount");
    }
    ok = m_vornaParameters->F_check(options, violations) && ok;
    // The heave calculation is checked on demand, so a project without a heave output is not held
    // up by its inputs.
    if (F_isHeaveRequested())
    {
        first = violations.size();
        ok = m_vornaParameters->F_getHeaveCalculation().F_check(options, violations) && ok;
        owned(first, "Vehicle center of gravity");
    }
    ok = m_gnssParameters->F_check(options, violations) && ok;
    for (const std::unique_ptr<COutputParameters>& output : m_outputs)
    {
        first = violations.size();
        ok = output->F_check(options, violations) && ok;
        // Runs before the owner is set, so that rate violations carry the output's name too.
        P_checkOutputRates(*output, violations, ok);
        owned(first, "Output '" + output->F_getLabel() + "'");
    }

    P_checkSourceUniqueness(violations, ok);

    for (const _S_sensorSource* entry : F_getSensorSourcesInOrder())
    {
        // A null sensor fails the cast, which guards the dereference below. The rule concerns an
        // enabled GPS that takes its data from the GNSS engine while the GNSS settings are
        // switched off.
        if (dynamic_cast<const Business_Inertial::CGps*>(entry->sensor) != nullptr &&
            entry->source != nullptr && entry->source->F_isGnssEngineDataSource() &&
            !m_gnssParameters->F_isEnabled() && F_isSensorEnabled(entry->sensor))
        {
            Business::P_addRuleViolation(Business::RuleCode::gnssSourceDisabled, violations, *entry->sensor);
            ok = false;
        }
    }

    for (const std::unique_ptr<COutputParameters>& output : m_outputs)
    {
        // Two outputs with the same label give two violations, one for each; comparing the
        // pointers first keeps an output from matching itself.
        const bool shared =
            std::any_of(m_outputs.begin(), m_outputs.end(),
                        [&output](const auto& other)
                        { return other != output && other->F_getLabel() == output->F_getLabel(); });
        if (shared)
        {
            Business::P_addRuleViolation(Business::RuleCode::outputLabelNotUnique, violations, *output);
            ok = false;
        }
    }

    P_checkSensorCounts(violations, ok);
    return ok;
}

} // namespace Business_Project
