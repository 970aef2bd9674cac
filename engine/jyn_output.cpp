/*
 * Works out the instants within one integration step at which an output has to give values.
 * F_configure comes first: it stores the output rates, the IMU period read from the filter and a
 * period manager for the outputs of each synchronised data source. P_buildInstantList then refills
 * m_instants for the step from t1 to t2, with the regular grid of the output rate and with the
 * sensor events whose source has an output in force, and sorts the result by time. Times are
 * counted in whole ticks of 100 ns, so the grid arithmetic stays in integers.
 */
#include "engine/jyn_output.h"

#include "business/qdf_data_file.h"
#include "engine/pelkor_ins_config_file.h"
#include "engine/pelkor_ins_messages.h"
#include "vorna/vorna.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Application_PelkorIns
{

using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr double c_degreesToRadians = 0.0174532925199433;

// Seconds to ticks, to the nearest tick with halves away from zero.
int64_t F_secondsToTicks(double seconds)
{
    return static_cast<int64_t>(
        std::llround(seconds * static_cast<double>(Tools_DateTime::c_ticksPerSecond)));
}

// The remainder of a floored division: in [0, divisor) for a positive divisor, so that times before
// the origin fall on the same grid as times after it.
int64_t F_floorRemainder(int64_t value, int64_t divisor)
{
    // The % operator truncates towards zero, so -3 % 10 is -3; adding the divisor gives 7, the
    // distance from the grid point at -10.
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

} // namespace

CJynOutput::CJynOutput(const CPelkorInsConfigFile* settings, TNotification& notifier)
    : m_settings(settings), m_notifier(notifier)
{
}

// Stops with false at the first problem and leaves what was stored before it in place. An invalid
// rate returns without a message from here; a filter error reports one. The parameters are kept by
// address, so the object must outlive its use through m_parameters.
bool CJynOutput::F_configure(const Business_Processing_Ins::COutputParameters& parameters, int32_t heaveSlot)
{
    m_heaveSlot = heaveSlot;
    m_parameters = &parameters;
    const auto& leverArm = parameters.F_getLeverArm();
    m_leverArm = {leverArm.F_getXv1().F_getValue(), leverArm.F_getXv2().F_getValue(),
                  leverArm.F_getXv3().F_getValue()};
    const auto& misalignment = parameters.F_getMisalignment();
    m_misalignment = {misalignment.F_getHeading().F_getValue() * c_degreesToRadians,
                      misalignment.F_getRoll().F_getValue() * c_degreesToRadians,
                      misalignment.F_getPitch().F_getValue() * c_degreesToRadians};
    if (m_settings)
        m_fastCalls = m_settings->m_general.m_useFastCalls.F_getBool();

    for (const auto& rate : parameters.F_getOutputRates())
    {
        if (!rate->F_getValue().F_isValid())
            return false;
        m_rates.F_addUserPeriod(*rate);
    }

    VORNA_InitStructure init{};
    const VORNA_Status status = VORNA_GetInitParameters(&init);
    if (status != VORNA_STATUS_OK)
    {
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::vornaInitParametersFailed,
                                                        {std::string(F_getVornaStatusText(status))}));
        return false;
    }
    m_imuPeriod = F_imuPeriodOfFrequency(init.imuRate);

    for (const auto& output : parameters.F_getSynchronizedOutputs())
    {
        const Business_Processing::CQdfDataSource* source = output->F_getDataSource();
        if (!source)
            continue; // the parameter checks refuse such an output; nothing to follow
        // Looking up a new key inserts an empty pointer, which is filled at once.
        // F_findGnssEngineOutput and P_addEventInstants rely on that: they dereference the
        // managers they find without a null test.
        std::unique_ptr<TSyncManager>& manager = m_synchronisedOutputs[F_makeDataSourceKey(*source)];
        if (!manager)
            manager = std::make_unique<TSyncManager>();
        manager->F_addUserPeriod(*output);
    }
    return true;
}

std::string CJynOutput::F_makeDataSourceKey(const Business_Processing::CQdfDataSource& dataSource)
{
    // The data file's identity within the run: the low 32 bits of its address, the same on the side
    // of the outputs and on that of the pass drivers since both see the job's one data-file object.
    const auto identifier = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dataSource.F_getDataFile()));
    char prefix[16];
    // Eight hexadecimal digits, the dot and the terminator take 10 of the 16 bytes. The sensor
    // events carry keys of the same form in m_key, so a change of format here must reach whatever
    // makes those keys.
    std::snprintf(prefix, sizeof prefix, "%08X.", identifier);
    return prefix + dataSource.F_getChannelLabel();
}

bool CJynOutput::F_isEarlier(const CProcessingTime& a, const CProcessingTime& b)
{
    return a.F_isValid() && b.F_isValid() && a < b;
}

CDateTimeSpan CJynOutput::F_imuPeriodOfFrequency(int32_t frequency)
{
    switch (frequency)
    {
    case 1:
        return CDateTimeSpan(10000000);
    case 10:
        return CDateTimeSpan(1000000);
    case 50:
        return CDateTimeSpan(200000);
    case 100:
        return CDateTimeSpan(100000);
    case 200:
        return CDateTimeSpan(50000);
    default:
        if (frequency <= 0)
            return CDateTimeSpan(0, CDateTimeSpan::E_invalid);
        // Rates that do not divide a second evenly are rounded to a tick: 3 Hz gives 3333333
        // ticks.
        return CDateTimeSpan(F_secondsToTicks(1.0 / frequency));
    }
}

void CJynOutput::P_buildInstantList(const CProcessingTime& t1, const CProcessingTime& t2,
                                    const std::vector<_S_sensorEvent>& events, E_pass pass,
                                    const CProcessingTime& gnssInstant)
{
    m_instants.clear();
    P_addGridInstants(t1, t2);
    P_addEventInstants(t1, t2, events, pass, gnssInstant);
    P_sortInstants();
}

void CJynOutput::P_addGridInstants(const CProcessingTime& t1, const CProcessingTime& t2)
{
    if (!t1.F_isUsable() || !t2.F_isUsable())
        return;
    // The rate in force at the end of the step serves the whole step, even if another one held at
    // t1.
    const Business_Processing_Ins::COutputRate* rate = m_rates.F_findUserPeriod(t2);
    if (!rate)
        return;
    const int64_t period = F_secondsToTicks(rate->F_getValue().F_getValue());
    if (period <= 0)
        return; // a grid needs a positive period
    int64_t offset = 0;
    if (rate->F_getSource() == Business_Processing_Ins::COutputRate::s_sourceUtc && m_originDate.F_isValid())
    {
        // The origin's sub-second part, to the microsecond.
        const auto subSecond = static_cast<int64_t>(m_originDate.F_getTicks() %
                                                    static_cast<uint64_t>(Tools_DateTime::c_ticksPerSecond));
        // Ticks are 100 ns, so 1234567 becomes 1234560. With an origin at a quarter of a second
        // (2500000 ticks) and a 1 s period, the instants fall at elapsed times 0.75 s, 1.75 s and
        // so on, which are whole UTC seconds.
        offset = subSecond / 10 * 10;
    }
    const int64_t ticks1 = t1.F_getElapsedTime().F_getTicks();
    const int64_t ticks2 = t2.F_getElapsedTime().F_getTicks();
    const int64_t r1 = F_floorRemainder(ticks1 + offset, period);
    const int64_t r2 = F_floorRemainder(ticks2 + offset, period);
    // A step shorter than the period crosses a grid point when the remainder drops. When the IMU
    // period reaches the output period that test is not enough: with both at 1 s the two
    // remainders are equal although a point lies in the step, so the loop is entered regardless.
    const bool longImuPeriod = m_imuPeriod.F_isValid() && m_imuPeriod.F_getTicks() >= period;
    if (!(r1 > r2 || longImuPeriod))
        return;
    for (int64_t candidate = ticks1 - r1; candidate <= ticks2; candidate += period)
    {
        if (candidate > ticks1)
            m_instants.push_back({CProcessingTime(CDateTimeSpan(candidate)), std::string(), 0});
    }
}

std::string CJynOutput::F_labelOf(const Business_Processing_Ins::CSynchronizedOutput& output)
{
    if (!output.F_getUserLabel().empty() || !output.F_getDataSource())
        return output.F_getUserLabel();
    return output.F_getDataSource()->F_getChannelLabel();
}

const Business_Processing_Ins::CSynchronizedOutput*
CJynOutput::F_findGnssEngineOutput(const CProcessingTime& g)
{
    for (auto& [key, manager] : m_synchronisedOutputs)
    {
        if (key.find(Business_Processing::CQdfDataSource::s_gnssEngineChannel) == std::string::npos)
            continue;
        if (const auto* output = manager->F_findUserPeriod(g))
            return output;
    }
    return nullptr;
}

void CJynOutput::P_addEventInstants(const CProcessingTime& t1, const CProcessingTime& t2,
                                    const std::vector<_S_sensorEvent>& events, E_pass pass,
                                    const CProcessingTime& gnssInstant)
{
    const auto withinStep = [&](const CProcessingTime& t)
    { return t1.F_isValid() && t.F_isValid() && t2.F_isValid() && t1 <= t && t <= t2; };
    const bool gnssUsable =
        gnssInstant.F_isUsable() && t1.F_isValid() && t2.F_isValid() && gnssInstant >= t1 && gnssInstant < t2;
    for (const _S_sensorEvent& event : events)
    {
        if (event.m_time.F_isValid() &&
            ((t1.F_isValid() && event.m_time < t1) || (t2.F_isValid() && event.m_time > t2)))
            continue;
        const auto found = m_synchronisedOutputs.find(event.m_key);
        const Business_Processing_Ins::CSynchronizedOutput* output =
            found != m_synchronisedOutputs.end() ? found->second->F_findUserPeriod(event.m_time) : nullptr;
        if (output)
        {
            if (pass == E_pass::E_backward || withinStep(event.m_time))
                m_instants.push_back({event.m_time, F_labelOf(*output), event.m_userData});
            continue;
        }
        // The fallback to the GNSS instant is not used in smoothing. In the forward pass it needs
        // a known source that merely has no output in force at the event's time; the backward pass
        // also accepts an unknown source.
        if (pass == E_pass::E_smoothing ||
            (pass == E_pass::E_forward && found == m_synchronisedOutputs.end()))
            continue;
        if (!gnssUsable)
            continue;
        if (const auto* gnssOutput = F_findGnssEngineOutput(gnssInstant))
            m_instants.push_back({gnssInstant, F_labelOf(*gnssOutput), event.m_userData});
    }
}

void CJynOutput::P_sortInstants()
{
    std::stable_sort(m_instants.begin(), m_instants.end(),
                     [](const _S_outputInstant& a, const _S_outputInstant& b)
                     { return F_isEarlier(a.m_time, b.m_time); });
}

} // namespace Application_PelkorIns
