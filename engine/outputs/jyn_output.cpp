/*
 * Chooses the instants of an output within an integration step and fills the Qdf packets with the
 * values at such an instant. F_configure prepares the rates, the IMU period and the synchronised
 * outputs that P_buildInstantList draws on. The packet methods are independent of that state: each
 * takes two filter records and an instant, lets F_choose pick an exact record or a fraction
 * between the two, and reads its quantities through _S_values. Angles are turned from radians into
 * degrees before interpolation, and the F_fill methods return false when no value can be given for
 * the instant.
 */
#include "engine/outputs/jyn_output.h"

#include "business/project/qdf_data_file.h"
#include "engine/readers/angle_interpolation.h"
#include "engine/shell/pelkor_ins_config_file.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "parameters/output_parameters.h"
#include "qdf/qdf_vorna_packets.h"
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

// Ticks as seconds with three decimals, in floating point: a damaged date must not overflow.
std::string F_secondsText(double ticks)
{
    char text[64];
    // A span of 123456789 ticks reads 12.346. Even the largest 64-bit tick count has 13 digits
    // before the point, so the buffer is ample.
    std::snprintf(text, sizeof text, "%.3f", ticks / 1.0e7);
    return text;
}

// The remainder of a floored division: in [0, divisor) for a positive divisor, so that times before
// the origin fall on the same grid as times after it.
int64_t F_floorRemainder(int64_t value, int64_t divisor)
{
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

} // namespace

CJynOutput::CJynOutput(const CPelkorInsConfigFile* settings, TNotification& notifier)
    : m_settings(settings), m_notifier(notifier)
{
}

bool CJynOutput::F_configure(const Business_Processing_Ins::COutputParameters& parameters, int32_t heaveSlot)
{
    m_heaveSlot = heaveSlot;
    m_parameters = &parameters;
    // The engine's outputs know the request for both heaves; the others only whether heave is asked.
    const auto* engineOutput =
        dynamic_cast<const PelkorIns::Business_Processing_Ins::COutputParameters*>(&parameters);
    // The pointer form of dynamic_cast gives null for another type of output instead of throwing,
    // and F_isHeave then decides between the two plain requests.
    m_heaveRequest = engineOutput             ? engineOutput->F_getHeave()
                     : parameters.F_isHeave() ? s_heaveOn
                                              : s_heaveOff;
    const auto& leverArm = parameters.F_getLeverArm();
    m_leverArm = {leverArm.F_getXv1().F_getValue(), leverArm.F_getXv2().F_getValue(),
                  leverArm.F_getXv3().F_getValue()};
    const auto& misalignment = parameters.F_getMisalignment();
    m_misalignment = {misalignment.F_getHeading().F_getValue() * c_degreesToRadians,
                      misalignment.F_getRoll().F_getValue() * c_degreesToRadians,
                      misalignment.F_getPitch().F_getValue() * c_degreesToRadians};
    // Without settings m_fastCalls keeps the value it had.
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
    // A rate of zero or less gives an invalid period. P_addGridInstants allows for it: the step
    // limit is then counted in output periods and the test for a long IMU period is false.
    m_imuPeriod = F_imuPeriodOfFrequency(init.imuRate);

    for (const auto& output : parameters.F_getSynchronizedOutputs())
    {
        const Business_Processing::CQdfDataSource* source = output->F_getDataSource();
        if (!source)
            continue; // the parameter checks refuse such an output; nothing to follow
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
        return CDateTimeSpan(F_secondsToTicks(1.0 / frequency));
    }
}

void CJynOutput::P_buildInstantList(const CProcessingTime& t1, const CProcessingTime& t2,
                                    const std::vector<_S_sensorEvent>& events, E_pass pass,
                                    const CProcessingTime& gnssInstant)
{
    m_instants.clear();
    // Grid instants go in before event instants, and the stable sort keeps that order at equal
    // times. Both stay in the list, since duplicates are not removed.
    P_addGridInstants(t1, t2);
    P_addEventInstants(t1, t2, events, pass, gnssInstant);
    P_sortInstants();
}

void CJynOutput::P_addGridInstants(const CProcessingTime& t1, const CProcessingTime& t2)
{
    if (!t1.F_isUsable() || !t2.F_isUsable())
        return;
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
        offset = subSecond / 10 * 10;
    }
    const int64_t ticks1 = t1.F_getElapsedTime().F_getTicks();
    const int64_t ticks2 = t2.F_getElapsedTime().F_getTicks();
    // Without an IMU period the longest step is counted in output periods.
    const int64_t unit =
        m_imuPeriod.F_isValid() && m_imuPeriod.F_getTicks() > 0 ? m_imuPeriod.F_getTicks() : period;
    // In unsigned arithmetic, which holds the span of any two times.
    const uint64_t span = static_cast<uint64_t>(ticks2) - static_cast<uint64_t>(ticks1);
    // A step that reaches the limit gets no grid instants, which also bounds the loop below: a gap
    // of one hour at 0.005 s would otherwise add 720000 of them. The comparison of the signed
    // times comes first because the unsigned span is meaningful only when t2 is later; from -3 to
    // 5 it wraps round to the correct 8.
    if (ticks2 > ticks1 && span >= static_cast<uint64_t>(s_longestInterpolatedStep * unit))
    {
        // One warning stands for the later long steps too, as long as m_leftOutInstants stays set.
        // The flag is raised even when there are no parameters to take a label from and so no
        // message.
        if (!m_leftOutInstants && m_parameters)
            m_notifier.P_onMessage(E_warning, F_formatMessage(MessageId::outputStepTooLong,
                                                              {m_parameters->F_getLabel(),
                                                               F_secondsText(static_cast<double>(ticks1)),
                                                               F_secondsText(static_cast<double>(ticks2)),
                                                               F_secondsText(static_cast<double>(span))}));
        m_leftOutInstants = true;
        // This leaves out the grid alone; P_buildInstantList still adds the event instants of the
        // same step.
        return;
    }
    const int64_t r1 = F_floorRemainder(ticks1 + offset, period);
    const int64_t r2 = F_floorRemainder(ticks2 + offset, period);
    const bool longImuPeriod = m_imuPeriod.F_isValid() && m_imuPeriod.F_getTicks() >= period;
    if (!(r1 > r2 || longImuPeriod))
        return;
    // Starts on the grid point at or before t1 and keeps those in (t1, t2], so a point on the
    // border of two steps belongs to the earlier one. With a period of 1000000 ticks, t1 =
    // 123400000 and t2 = 124100000, the remainders are 400000 and 100000; 123000000 is skipped and
    // 124000000 is kept.
    for (int64_t candidate = ticks1 - r1; candidate <= ticks2; candidate += period)
    {
        if (candidate > ticks1)
            m_instants.push_back({CProcessingTime(CDateTimeSpan(candidate)), std::string(), 0});
    }
}

std::string CJynOutput::F_labelOf(const Business_Processing_Ins::CSynchronizedOutput& output)
{
    // The user's label wins. The channel label replaces an empty one only if there is a source to
    // ask; without a source the result is the empty user label.
    if (!output.F_getUserLabel().empty() || !output.F_getDataSource())
        return output.F_getUserLabel();
    return output.F_getDataSource()->F_getChannelLabel();
}

const Business_Processing_Ins::CSynchronizedOutput*
CJynOutput::F_findGnssEngineOutput(const CProcessingTime& g)
{
    for (auto& [key, manager] : m_synchronisedOutputs)
    {
        // The key is the file identifier, a dot and the channel label, so the channel is searched
        // for within it, whichever data file it belongs to.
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
    // The interval is open at t2, so a GNSS instant on the border of two consecutive steps is
    // taken in the later one and not in both.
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
            // The backward pass takes the event as it stands, even where a bound or the event's
            // time is invalid; the other passes need three valid times. An event with an output in
            // force ends here in either case and does not fall back to the GNSS instant.
            if (pass == E_pass::E_backward || withinStep(event.m_time))
                m_instants.push_back({event.m_time, F_labelOf(*output), event.m_userData});
            continue;
        }
        if (pass == E_pass::E_smoothing ||
            (pass == E_pass::E_forward && found == m_synchronisedOutputs.end()))
            continue;
        if (!gnssUsable)
            continue;
        // The time and label come from the GNSS engine's output, the user data from the event.
        // Several events of one step can therefore give several entries at the same instant.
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

namespace
{

constexpr double c_degreesPerRadian = 57.29577951308232;
constexpr double c_ticksPerSecond = 1.0e7;

double F_spanSeconds(std::int64_t ticks)
{
    // Whole seconds and the rest are converted apart, so a long span keeps its fraction: 12345678
    // ticks give 1 + 0.2345678. For a negative span both parts are negative, -15000000 giving -1
    // and -0.5.
    const std::int64_t whole = ticks / 10000000;
    return static_cast<double>(whole) + static_cast<double>(ticks - whole * 10000000) / c_ticksPerSecond;
}

// Which record, or the fraction between them, gives the values at the instant.
struct _S_choice
{
    const _S_outputRecord* record = nullptr; // the record whose time is the instant
    double fraction = 0.0;                   // otherwise, between first and second
    // Set only when both records exist and neither has the instant's time.
    bool interpolated = false;
    bool F_isNone() const { return !record && !interpolated; }
};

// An exact match wins over interpolation, the first record before the second, so a stored value is
// given unchanged. A single record with another time gives no choice at all. To interpolate, the
// two records must have different times, because their span is the divisor. The fraction is not
// clamped: an instant outside the records gives one below 0 or above 1.
_S_choice F_choose(const _S_outputRecord* first, const _S_outputRecord* second,
                   const Business_Processing::CProcessingTime& instant)
{
    _S_choice choice;
    if (first && first->m_time == instant)
        choice.record = first;
    else if (second && second->m_time == instant)
        choice.record = second;
    else if (first && second)
    {
        // Both differences are taken in ticks from the first record before the conversion to
        // floating point. Records at 10.00 s and 10.02 s with an instant at 10.005 s give 50000
        // and 200000 ticks, so the fraction is 0.25.
        const std::int64_t from = first->m_time.F_getElapsedTime().F_getTicks();
        choice.fraction = F_spanSeconds(instant.F_getElapsedTime().F_getTicks() - from) /
                          F_spanSeconds(second->m_time.F_getElapsedTime().F_getTicks() - from);
        choice.interpolated = true;
    }
    return choice;
}

} // namespace

// Tells which records the F_fill methods would read at this instant. It shares F_choose with them,
// so the answer follows any change made there. Both flags are false when no value can be given,
// and both are true for an interpolation.
void CJynOutput::F_recordsReadAt(const _S_outputRecord* first, const _S_outputRecord* second,
                                 const Business_Processing::CProcessingTime& instant, bool& readsFirst,
                                 bool& readsSecond)
{
    const _S_choice choice = F_choose(first, second, instant);
    readsFirst = choice.interpolated || (choice.record && choice.record == first);
    readsSecond = choice.interpolated || (choice.record && choice.record == second);
}

namespace
{

double F_degrees(double radians)
{
    return radians * c_degreesPerRadian;
}

double F_latitudeDegrees(double radians)
{
    // Rounding in the conversion of a latitude at the pole cannot give more than 90. A NaN passes
    // through, since its comparison with 90 is false.
    return std::min(F_degrees(radians), 90.0);
}

// The loops only run on finite values, so that a filter fault cannot hang the output.
double F_longitudeDegrees(double radians)
{
    double degrees = F_degrees(radians);
    // 190 degrees becomes -170, while exactly 180 stays. Values below -180 are not touched.
    while (std::isfinite(degrees) && degrees > 180.0)
        degrees -= 360.0;
    return degrees;
}

double F_headingDegrees(double radians)
{
    double degrees = F_degrees(radians);
    // -10 degrees becomes 350. Values of 360 or more are left as they are.
    while (std::isfinite(degrees) && degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

// The value of a quantity at the choice: a converted end, or both ends converted and interpolated
// (on the circle below the bound when the bound is not 0, linearly otherwise).
struct _S_values
{
    // Either pointer may be null when the choice names the other record; an interpolation needs
    // both.
    const _S_outputRecord* first;
    const _S_outputRecord* second;
    _S_choice choice;

    // Callers must first rule out F_isNone, since with no choice this would read through pointers
    // that may be null. The conversion is applied to each end before the interpolation, so the
    // bound is in degrees. Headings of 359 and 1 show why angles need one: halfway, the linear
    // formula would give 180, the opposite direction. Linearly, ends of 2 and 4 at a fraction of
    // 0.25 give 2.5.
    template <class TGet, class TConvert> double F_at(TGet get, TConvert convert, double bound = 0.0) const
    {
        if (choice.record)
            return convert(get(*choice.record));
        const double a = convert(get(*first));
        const double b = convert(get(*second));
        if (bound != 0.0)
            return F_interpolateAngle(bound, choice.fraction, a, b);
        return a + (b - a) * choice.fraction;
    }
};

// Lets quantities that need no conversion go through the same F_at as the angles.
constexpr auto c_same = [](double value) { return value; };

template <class TPacket> bool F_setDate(TPacket& packet, const Business_Processing::CProcessingTime& instant)
{
    // The field receives the time elapsed since the origin, not a calendar date. The word template
    // is required because the packet's type is a template parameter.
    return packet.template F_set<"date">(
        Tools_DateTime::CDateTimeSpan(instant.F_getElapsedTime().F_getTicks()));
}

} // namespace

// Returns false with the packet untouched when there is no choice. Otherwise each field is
// attempted: the call stands to the left of && ok, so an earlier failure does not skip it, and
// false then means that at least one field was refused. The order of elements in the records is
// fixed by the indices used here: in m_navigation position, heights, speeds, then attitude, and in
// m_stdDev position, speeds, attitude, then the covariance at 9.
bool CJynOutput::F_fillNavigationPacket(const _S_outputRecord* first, const _S_outputRecord* second,
                                        const Business_Processing::CProcessingTime& instant,
                                        Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet)
{
    const _S_values v{first, second, F_choose(first, second, instant)};
    if (v.choice.F_isNone())
        return false;
    const auto nav = [](std::size_t i)
    { return [i](const _S_outputRecord& r) { return r.m_navigation[i]; }; };
    const auto sd = [](std::size_t i) { return [i](const _S_outputRecord& r) { return r.m_stdDev[i]; }; };
    const auto f = [](double value) { return static_cast<float>(value); };
    bool ok = F_setDate(packet, instant);
    // Latitude and longitude stay in double precision. Near 100 degrees neighbouring float values
    // lie about 7.6e-6 degree apart, close to a metre on the ground at the equator.
    ok = packet.F_set<"latitude">(v.F_at(nav(0), F_latitudeDegrees, 90.0)) && ok;
    ok = packet.F_set<"longitude">(v.F_at(nav(1), F_longitudeDegrees, 180.0)) && ok;
    ok = packet.F_set<"ellipsoidHeight">(f(v.F_at(nav(2), c_same))) && ok;
    ok = packet.F_set<"orthometricHeight">(f(v.F_at(nav(3), c_same))) && ok;
    ok = packet.F_set<"northingSd">(f(v.F_at(sd(0), c_same))) && ok;
    ok = packet.F_set<"eastingSd">(f(v.F_at(sd(1), c_same))) && ok;
    ok = packet.F_set<"heightSd">(f(v.F_at(sd(2), c_same))) && ok;
    ok = packet.F_set<"northingEastingCv">(f(v.F_at(sd(9), c_same))) && ok;
    ok = packet.F_set<"heading">(f(v.F_at(nav(7), F_headingDegrees, 360.0))) && ok;
    ok = packet.F_set<"roll">(f(v.F_at(nav(8), F_degrees, 180.0))) && ok;
    ok = packet.F_set<"pitch">(f(v.F_at(nav(9), F_degrees, 90.0))) && ok;
    // The deviations of angles are converted to degrees like the angles but interpolated linearly,
    // since they are widths and do not wrap.
    ok = packet.F_set<"headingSd">(f(v.F_at(sd(6), F_degrees))) && ok;
    ok = packet.F_set<"rollSd">(f(v.F_at(sd(7), F_degrees))) && ok;
    ok = packet.F_set<"pitchSd">(f(v.F_at(sd(8), F_degrees))) && ok;
    ok = packet.F_set<"speedNorth">(f(v.F_at(nav(4), c_same))) && ok;
    ok = packet.F_set<"speedEast">(f(v.F_at(nav(5), c_same))) && ok;
    ok = packet.F_set<"speedVertical">(f(v.F_at(nav(6), c_same))) && ok;
    ok = packet.F_set<"speedNorthSd">(f(v.F_at(sd(3), c_same))) && ok;
    ok = packet.F_set<"speedEastSd">(f(v.F_at(sd(4), c_same))) && ok;
    ok = packet.F_set<"speedVerticalSd">(f(v.F_at(sd(5), c_same))) && ok;
    return ok;
}

bool CJynOutput::F_fillSpeedPacket(const _S_outputRecord* first, const _S_outputRecord* second,
                                   const Business_Processing::CProcessingTime& instant,
                                   Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1& packet)
{
    const _S_values v{first, second, F_choose(first, second, instant)};
    if (v.choice.F_isNone())
        return false;
    const auto nav = [](std::size_t i)
    { return [i](const _S_outputRecord& r) { return r.m_navigation[i]; }; };
    const auto sd = [](std::size_t i) { return [i](const _S_outputRecord& r) { return r.m_stdDev[i]; }; };
    const auto f = [](double value) { return static_cast<float>(value); };
    bool ok = F_setDate(packet, instant);
    // The quantities of this packet continue the same two arrays, from index 10 on in both, after
    // those of the navigation packet.
    ok = packet.F_set<"speedForward">(f(v.F_at(nav(10), c_same))) && ok;
    ok = packet.F_set<"speedLeft">(f(v.F_at(nav(11), c_same))) && ok;
    ok = packet.F_set<"speedUp">(f(v.F_at(nav(12), c_same))) && ok;
    ok = packet.F_set<"speedForwardSd">(f(v.F_at(sd(10), c_same))) && ok;
    ok = packet.F_set<"speedLeftSd">(f(v.F_at(sd(11), c_same))) && ok;
    ok = packet.F_set<"speedUpSd">(f(v.F_at(sd(12), c_same))) && ok;
    ok = packet.F_set<"sog">(f(v.F_at(nav(13), c_same))) && ok;
    // The course is not folded into a range before the interpolation, unlike the heading, which
    // F_headingDegrees brings up to 0 or more.
    ok = packet.F_set<"cog">(f(v.F_at(nav(14), F_degrees, 180.0))) && ok;
    return ok;
}

namespace
{

// The pointer to member selects the group of the record, so one body serves the heave and the
// real-time heave. Elements 0 to 5 are written; the seventh is not read here. As F_at requires,
// the caller has already checked that there is a choice.
bool F_fillHeave(const _S_values& v, std::array<double, 7> _S_outputRecord::*group,
                 const Business_Processing::CProcessingTime& instant,
                 Storage_Qdf_Vorna::CQdfVornaHeavePacketV1& packet)
{
    const auto value = [&](std::size_t i)
    {
        return static_cast<float>(
            v.F_at([group, i](const _S_outputRecord& r) { return (r.*group)[i]; }, c_same));
    };
    bool ok = F_setDate(packet, instant);
    ok = packet.F_set<"heave">(value(0)) && ok;
    ok = packet.F_set<"surge">(value(1)) && ok;
    ok = packet.F_set<"sway">(value(2)) && ok;
    ok = packet.F_set<"heaveSpeed">(value(3)) && ok;
    ok = packet.F_set<"surgeSpeed">(value(4)) && ok;
    ok = packet.F_set<"swaySpeed">(value(5)) && ok;
    return ok;
}

} // namespace

// Either packet pointer may be null, and that packet is then skipped. True means that at least one
// packet was completely filled, not that both were; with two null pointers the result is false.
bool CJynOutput::F_fillHeavePackets(const _S_outputRecord* first, const _S_outputRecord* second,
                                    const Business_Processing::CProcessingTime& instant,
                                    Storage_Qdf_Vorna::CQdfVornaHeavePacketV1* heave,
                                    Storage_Qdf_Vorna::CQdfVornaHeavePacketV1* realTimeHeave)
{
    const _S_values v{first, second, F_choose(first, second, instant)};
    if (v.choice.F_isNone())
        return false;
    bool filled = false;
    if (heave)
        filled = F_fillHeave(v, &_S_outputRecord::m_heave, instant, *heave);
    // The call stands before || so that the second packet is filled even when the first one
    // succeeded.
    if (realTimeHeave)
        filled = F_fillHeave(v, &_S_outputRecord::m_realTimeHeave, instant, *realTimeHeave) || filled;
    return filled;
}

bool CJynOutput::F_fillFogAccErrorPacket(const _S_outputRecord* first, const _S_outputRecord* second,
                                         const Business_Processing::CProcessingTime& instant,
                                         Storage_Qdf_Vorna::CQdfVornaFogAccErrorEstimatesPacketV1& packet)
{
    const _S_values v{first, second, F_choose(first, second, instant)};
    if (v.choice.F_isNone())
        return false;
    using TGroup = std::array<double, 6> _S_outputRecord::*;
    // The order of the groups fixes the layout of the packet: values 0 to 5 are the gyro biases, 6
    // to 11 the gyro scale factors, 12 to 17 the accelerometer biases and 18 to 23 the
    // accelerometer scale factors.
    const TGroup groups[4] = {&_S_outputRecord::m_gyroBias, &_S_outputRecord::m_gyroScaleFactor,
                              &_S_outputRecord::m_accBias, &_S_outputRecord::m_accScaleFactor};
    float values[24];
    // Element 2 of the second group goes to values[8] and from there to field 9, one further
    // because field 0 is the date. The field number is a template argument, which a run-time loop
    // variable cannot supply, so the fields are written out one by one below.
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t i = 0; i < 6; ++i)
            values[g * 6 + i] = static_cast<float>(
                v.F_at([group = groups[g], i](const _S_outputRecord& r) { return (r.*group)[i]; }, c_same));
    // A refused date does not stop the values, but it makes the result false. The values form a
    // single && chain, so the first one refused leaves the later fields unwritten.
    bool ok = F_setDate(packet, instant);
    // The 24 values follow the date in record order.
    ok = packet.F_setValue<1>(values[0]) && packet.F_setValue<2>(values[1]) &&
         packet.F_setValue<3>(values[2]) && packet.F_setValue<4>(values[3]) &&
         packet.F_setValue<5>(values[4]) && packet.F_setValue<6>(values[5]) &&
         packet.F_setValue<7>(values[6]) && packet.F_setValue<8>(values[7]) &&
         packet.F_setValue<9>(values[8]) && packet.F_setValue<10>(values[9]) &&
         packet.F_setValue<11>(values[10]) && packet.F_setValue<12>(values[11]) &&
         packet.F_setValue<13>(values[12]) && packet.F_setValue<14>(values[13]) &&
         packet.F_setValue<15>(values[14]) && packet.F_setValue<16>(values[15]) &&
         packet.F_setValue<17>(values[16]) && packet.F_setValue<18>(values[17]) &&
         packet.F_setValue<19>(values[18]) && packet.F_setValue<20>(values[19]) &&
         packet.F_setValue<21>(values[20]) && packet.F_setValue<22>(values[21]) &&
         packet.F_setValue<23>(values[22]) && packet.F_setValue<24>(values[23]) && ok;
    return ok;
}

} // namespace Application_PelkorIns
