/*
 * Chooses the tick step of a time axis, walks its ticks and writes their labels. Positions are
 * percentages of the sheet's period: P_chooseTimeStep sets the step, F_firstTick and F_nextTick
 * turn it into percentages, and the formater turns a percentage back into a time. Scale and
 * formater depend on each other: the scale asks the formater for the UTC mode and sets its
 * precision, while the formater reaches the scale through the axis to read sheet and step. In UTC
 * mode ticks follow the calendar, otherwise they are multiples of the step in elapsed time.
 */
#include "gui/views/1d_graphic_processing_time_scale.h"

#include "business/time/processing_time_adaptor.h"
#include "business/time/processing_time_reference.h"
#include "business/views/1d_graphic_sheet.h"
#include "foundation/physical_value_adaptor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Presentation_Graphics
{

namespace
{
// A year counts 365 days and a month 31. F_ceilToTick compares steps with these limits, and the
// day steps of P_chooseTimeStep are made to meet them exactly.
constexpr double c_year = 31536000.0;
constexpr double c_month = 2678400.0;
constexpr double c_week = 604800.0;
constexpr double c_day = 86400.0;
constexpr int64_t c_ticks = Tools_DateTime::c_ticksPerSecond;

// Whole seconds plus the remaining ticks, to keep precision on long spans.
double F_seconds(int64_t ticks)
{
    return static_cast<double>(ticks / c_ticks) +
           static_cast<double>(ticks % c_ticks) / static_cast<double>(c_ticks);
}

// The tick counts are made signed first, so a date before the other gives a negative result
// instead of wrapping around.
double F_secondsBetween(const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to)
{
    return F_seconds(static_cast<int64_t>(to.F_getTicks()) - static_cast<int64_t>(from.F_getTicks()));
}

// A negative, too large or NaN result gives a default date, which the callers find with F_isValid.
// The upper limit stays below what llround can return in 64 bits.
Tools_DateTime::CDateTime F_plusSeconds(const Tools_DateTime::CDateTime& date, double seconds)
{
    const double ticks = static_cast<double>(date.F_getTicks()) + seconds * static_cast<double>(c_ticks);
    if (!(ticks >= 0.0) || ticks >= 9.2e18)
        return Tools_DateTime::CDateTime();
    return Tools_DateTime::CDateTime(static_cast<uint64_t>(std::llround(ticks)));
}

Tools_DateTime::CDateTime F_dateOf(int year, int month, int day)
{
    Tools_DateTime::CDateTime date;
    date.P_setDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                       0, 0, 0, 0);
    return date;
}

// The decimals needed to write the step exactly, at most 14.
int32_t F_decimalsOf(double step)
{
    // Multiplies by ten until the value is whole: 0.25 becomes 2.5, then 25, which makes two
    // decimals. The tolerance takes up the binary rounding of steps such as 0.1.
    double value = std::fabs(step);
    int32_t decimals = 0;
    while (decimals < 14 && std::fabs(value - std::round(value)) > 1e-9 * std::max(1.0, value))
    {
        value *= 10.0;
        ++decimals;
    }
    return decimals;
}
} // namespace

// Sheet and formater are kept as plain pointers and may be null. Without a sheet there are no
// ticks; without a formater they follow elapsed time.
C1DGraphicProcessingTimeScale::C1DGraphicProcessingTimeScale(double minimum, double maximum,
                                                             const Business_Graphics::C1DGraphicSheet* sheet,
                                                             const Tools_DateTime::CDateTimeSpan& tickStep,
                                                             C1DGraphicProcessingTimeFormater* formater)
    : CPlot2DLinearScale(minimum, maximum, 10.0), m_sheet(sheet), m_tickStep(tickStep), m_formater(formater)
{
}

// Reads the period in elapsed seconds for the tick methods. True promises an end after the start
// and a positive step, so the callers can divide by both.
bool C1DGraphicProcessingTimeScale::F_period(double& start, double& end, bool& utc,
                                             Tools_DateTime::CDateTime& t0) const
{
    if (!m_sheet)
        return false;
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    if (!period.F_getStart().F_isUsable() || !period.F_getEnd().F_isUsable())
        return false;
    start = F_seconds(period.F_getStart().F_getElapsedTime().F_getTicks());
    end = F_seconds(period.F_getEnd().F_getElapsedTime().F_getTicks());
    if (!(end > start) || !m_tickStep.F_isValid() || m_tickStep.F_getTicks() <= 0)
        return false;
    // F_isUtc has checked the adaptor and its UTC origin, which the lines below rely on.
    utc = m_formater && m_formater->F_isUtc();
    if (utc)
    {
        const Tools_DateTime::CDateTime& origin =
            m_formater->F_getAdaptor()->F_getTimeReference()->F_getOrigin();
        t0 = F_plusSeconds(origin, start);
        // When the start has no valid date, ticks fall back to elapsed time instead of vanishing.
        utc = t0.F_isValid();
    }
    return true;
}

// The result may lie above 100 when the first tick comes after the period's end, so a caller has
// to check it.
bool C1DGraphicProcessingTimeScale::F_firstTick(double& value) const
{
    double s = 0, e = 0;
    bool utc = false;
    Tools_DateTime::CDateTime t0;
    if (!F_period(s, e, utc, t0))
        return false;
    if (utc)
    {
        const Tools_DateTime::CDateTime first = F_ceilToTick(t0);
        if (!first.F_isValid())
            return false;
        value = F_secondsBetween(t0, first) * 100.0 / (e - s);
        return true;
    }
    const double h = F_seconds(m_tickStep.F_getTicks());
    // With a period from 130 s to 330 s and a step of 60 s, the first multiple is 180 s, which
    // lies at 25 percent.
    value = (std::ceil(s / h) * h - s) * 100.0 / (e - s);
    return true;
}

bool C1DGraphicProcessingTimeScale::F_nextTick(double value, double& next) const
{
    double s = 0, e = 0;
    bool utc = false;
    Tools_DateTime::CDateTime t0;
    if (!F_period(s, e, utc, t0))
        return false;
    const double duration = e - s;
    const double h = F_seconds(m_tickStep.F_getTicks());
    if (utc)
    {
        // Starts half a step past the current tick. Rounding in the percentage could otherwise
        // find the same tick again, and months of unequal length are still met one by one: 1
        // February plus 15.5 days leads to 1 March.
        const Tools_DateTime::CDateTime instant = F_plusSeconds(t0, duration * value / 100.0 + h / 2.0);
        const Tools_DateTime::CDateTime tick = instant.F_isValid() ? F_ceilToTick(instant) : instant;
        if (!tick.F_isValid())
            return false;
        next = F_secondsBetween(t0, tick) * 100.0 / duration;
    }
    else
    {
        const double c = s + duration * value / 100.0;
        // Continuing the 60 s example from 25 percent: c is 180, the candidate 180 is less than
        // half a step ahead and becomes 240, which lies at 55 percent.
        double candidate = std::ceil(c / h) * h;
        // Bounded: a step far below the resolution of c would otherwise never get past it.
        for (int guard = 0; candidate < c + h / 2.0 && guard < 4; ++guard)
            candidate += h;
        next = (candidate - s) * 100.0 / duration;
    }
    // False ends the walk. Asking for real progress keeps a caller's loop from standing still;
    // next may have been written all the same.
    return std::isfinite(next) && next > value && next >= 0.0 && next <= 100.0;
}

// The size of the step picks the calendar unit: years, months, Mondays, midnights, or multiples
// counted from midnight. The year, week and day cases give a tick after the date even when the
// date lies on one; the month case and the steps below a day can give the date itself.
Tools_DateTime::CDateTime
C1DGraphicProcessingTimeScale::F_ceilToTick(const Tools_DateTime::CDateTime& date) const
{
    if (!date.F_isValid() || !m_tickStep.F_isValid() || m_tickStep.F_getTicks() <= 0)
        return Tools_DateTime::CDateTime();
    const double d = F_seconds(m_tickStep.F_getTicks());
    const int64_t dayTicks = Tools_DateTime::c_ticksPerDay;
    const uint64_t ticks = date.F_getTicks();
    const Tools_DateTime::CDateTime midnight(ticks - ticks % static_cast<uint64_t>(dayTicks));
    if (d >= c_year)
    {
        const int n = std::max(1, static_cast<int>(d / c_year));
        int year = date.F_getYear();
        // Goes on to the next year divisible by n: with a two-year step, 2011 leads to 2012.
        year += (n - year % n) % n;
        Tools_DateTime::CDateTime tick = F_dateOf(year, 1, 1);
        if (tick.F_getTicks() < ticks)
            tick = F_dateOf(year + n, 1, 1);
        return tick;
    }
    if (d >= c_month)
    {
        const int n = std::max(1, static_cast<int>(d / c_month));
        int year = date.F_getYear();
        int month = date.F_getMonth();
        // Tries the first of each month that n allows. A step of 93 days gives n = 3 and so
        // January, April, July and October; 15 May leads to 1 July. The bound ends the search when
        // no valid date comes up.
        for (int guard = 0; guard < 400; ++guard)
        {
            if ((month - 1) % n == 0)
            {
                const Tools_DateTime::CDateTime tick = F_dateOf(year, month, 1);
                if (tick.F_getTicks() >= ticks)
                    return tick;
            }
            if (++month > 12)
            {
                month = 1;
                ++year;
            }
        }
        return Tools_DateTime::CDateTime();
    }
    if (d >= c_week)
    {
        // Day 0 of the tick count, 1 January 1601, was a Monday.
        const uint64_t day = midnight.F_getTicks() / static_cast<uint64_t>(dayTicks);
        // Gives 1 to 7 days: a Wednesday has remainder 2 and moves on by 5, a Monday by 7.
        const uint64_t toMonday = 7 - day % 7;
        return Tools_DateTime::CDateTime(midnight.F_getTicks() + toMonday * static_cast<uint64_t>(dayTicks));
    }
    if (d >= c_day)
        return Tools_DateTime::CDateTime(midnight.F_getTicks() + static_cast<uint64_t>(dayTicks));
    const double sinceMidnight = F_secondsBetween(midnight, date);
    // Counting from midnight gives round clock times, as the table steps divide a day evenly. At
    // 08:10 with a step of 1800 s the tick is 08:30.
    return F_plusSeconds(midnight, std::ceil(sinceMidnight / d) * d);
}

// Rounds up to 2, 5 or 10 times a power of ten: 34 gives 50 and 7 gives 10. There is no step of 1,
// so 10 itself gives 20. Zero, negative and non-finite values come back unchanged.
double C1DGraphicProcessingTimeScale::F_niceCeil(double x)
{
    if (!(x > 0.0) || !std::isfinite(x))
        return x;
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double mantissa = x / power;
    if (mantissa <= 2.0)
        return 2.0 * power;
    if (mantissa <= 5.0)
        return 5.0 * power;
    return 10.0 * power;
}

std::string C1DGraphicProcessingTimeScale::F_getSampleLabel() const
{
    const Business_Project::CProcessingTimeAdaptor* adaptor =
        m_formater ? m_formater->F_getAdaptor() : nullptr;
    std::string text;
    if (m_formater && m_formater->F_isUtc())
        text = "12/11/2010 08:00:00";
    else if (adaptor && adaptor->F_getSpanAdaptor().F_getMode() ==
                            Business_UserInterface_Text::CDateTimeSpanAdaptor::E_elapsedTime)
        text = "86400.000";
    else
        text = "0 00:00:00.000";
    // The period's end is formatted where possible, so the width follows the real labels; the
    // fixed texts serve when adaptor or sheet is missing.
    if (adaptor && m_sheet)
        adaptor->P_format(m_sheet->F_getPeriod().F_getEnd(), text);
    // The two extra characters keep neighbouring labels apart.
    return text + "__";
}

void C1DGraphicProcessingTimeScale::P_chooseTimeStep(double plottingWidth, double labelWidth)
{
    // These defaults stay in force whenever the method returns early.
    m_tickStep = Tools_DateTime::CDateTimeSpan(60 * c_ticks);
    if (m_formater)
        m_formater->P_setPrecision(3);
    if (!m_sheet)
        return;
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    if (!period.F_getStart().F_isUsable() || !period.F_getEnd().F_isUsable() || !(plottingWidth > 0.0))
        return;
    const double duration = F_seconds(period.F_getEnd().F_getElapsedTime().F_getTicks() -
                                      period.F_getStart().F_getElapsedTime().F_getTicks());
    if (!(duration > 0.0))
        return;
    static constexpr std::array<double, 14> table = {1,   5,    10,   30,   60,    300,   600,
                                                     900, 1800, 3600, 7200, 21600, 43200, 86400};
    const auto fromTable = [](double u)
    {
        for (double entry : table)
            if (entry >= u)
                return entry;
        return u;
    };
    // The time one label covers, the lower limit for the step. For 3600 s on 500 pixels and labels
    // of 100 pixels it is 720 s, which F_niceCeil raises to 1000.
    const double covered = duration * labelWidth / plottingWidth;
    double u = F_niceCeil(covered);
    const bool utc = m_formater && m_formater->F_isUtc();
    const Business_Project::CProcessingTimeAdaptor* adaptor =
        m_formater ? m_formater->F_getAdaptor() : nullptr;
    // In this mode labels are plain numbers in the user's unit, so the step has to be round in
    // that unit and not in seconds.
    const bool inUnit = !utc && adaptor &&
                        adaptor->F_getSpanAdaptor().F_getMode() ==
                            Business_UserInterface_Text::CDateTimeSpanAdaptor::E_elapsedTime;
    int32_t precision = 0;
    if (inUnit)
    {
        // Subtracting the converted zero turns a point conversion into one of lengths, whatever
        // offset the unit has. In a unit of 60 s, 1000 s is 16.67, rounded up to 20, which makes
        // 1200 s.
        const auto& unit = adaptor->F_getSpanAdaptor().F_getSecondsAdaptor().F_getCurrentUnit();
        const double inDisplay =
            F_niceCeil(Business_UserInterface_Text::CPhysicalValueAdaptor::F_toUnit(u, unit) -
                       Business_UserInterface_Text::CPhysicalValueAdaptor::F_toUnit(0.0, unit));
        precision = F_decimalsOf(inDisplay);
        u = Business_UserInterface_Text::CPhysicalValueAdaptor::F_fromUnit(inDisplay, unit) -
            Business_UserInterface_Text::CPhysicalValueAdaptor::F_fromUnit(0.0, unit);
    }
    else
    {
        if (u >= 1.0 && u < c_day)
        {
            u = fromTable(u);
            // Rounding up twice can leave a narrow plot with one label or none: a finer step of the
            // table that still gives each label its width is taken then.
            auto entry = std::find(table.begin(), table.end(), u);
            // The search hits because u was copied from the table. In the example 1000 became
            // 1800; for a period from 0 to 3600 s that leaves one whole label, at 50 percent. 900
            // still covers 720 and is taken, and 600 would be too short.
            while (entry != table.begin() && *(entry - 1) >= covered &&
                   F_countLabels(*entry, labelWidth / plottingWidth) < 2)
                u = *--entry;
        }
        else if (u > c_day)
        {
            // The listed days match the limits of F_ceilToTick: 31, 93 and 186 become one, three
            // and six months, and longer steps become multiples of 365 days. A step of 2000000 s
            // is 23.1 days and becomes 31.
            if (utc)
            {
                const double v = u / c_day;
                static constexpr std::array<double, 6> days = {2, 7, 14, 31, 93, 186};
                double chosen = 0.0;
                if (v <= 1.0)
                    chosen = 1.0;
                else
                {
                    for (double entry : days)
                        if (entry >= v)
                        {
                            chosen = entry;
                            break;
                        }
                    if (chosen == 0.0)
                        chosen = F_niceCeil(v / 365.0) * 365.0;
                }
                u = chosen * c_day;
            }
            else
                u = F_niceCeil(u / c_day) * c_day;
        }
        precision = F_decimalsOf(u);
    }
    Tools_DateTime::CDateTimeSpan step;
    step.P_setSeconds(u);
    // A step that comes out invalid or without a single tick leaves the defaults from the top.
    if (!step.F_isValid() || step.F_getTicks() <= 0)
        return;
    m_tickStep = step;
    if (m_formater)
        m_formater->P_setPrecision(precision);
}

// F_firstTick and F_nextTick read m_tickStep, so the step on trial is put there and the old one
// restored before returning.
int C1DGraphicProcessingTimeScale::F_countLabels(double step, double labelShare)
{
    const Tools_DateTime::CDateTimeSpan kept = m_tickStep;
    m_tickStep.P_setSeconds(step);
    // A label is shown when it lies whole inside the plot: its tick half a label from either end.
    const double margin = 50.0 * labelShare;
    int count = 0;
    double value = 0.0;
    // Stops at three, as the caller just asks for fewer than two. F_nextTick takes its first
    // argument by value, so writing into the same variable does no harm.
    for (bool more = F_firstTick(value); more && count < 3; more = F_nextTick(value, value))
        if (value >= margin && value <= 100.0 - margin)
            ++count;
    m_tickStep = kept;
    return count;
}

// The axis is kept instead of the scale, because the scale is built later and needs this formater.
C1DGraphicProcessingTimeFormater::C1DGraphicProcessingTimeFormater(
    const Tools_Plot2D::CPlot2DAxis* axis, const Business_Project::CProcessingTimeAdaptor* adaptor,
    int32_t precision)
    : m_axis(axis), m_adaptor(adaptor), m_precision(precision)
{
}

bool C1DGraphicProcessingTimeFormater::F_isUtc() const
{
    return m_adaptor && m_adaptor->F_getMode() == Business_Project::E_utc && m_adaptor->F_hasUtcOrigin();
}

std::string C1DGraphicProcessingTimeFormater::F_format(double value) const
{
    const auto* scale =
        m_axis ? dynamic_cast<const C1DGraphicProcessingTimeScale*>(m_axis->F_getScale()) : nullptr;
    if (!scale || !scale->F_getSheet())
        return std::string();
    const Business_Processing::CProcessingPeriod& period = scale->F_getSheet()->F_getPeriod();
    Tools_DateTime::CDateTimeSpan offset;
    // The way back from percent to time: for a period from 100 s to 300 s, 25 gives 150 s.
    offset.P_setSeconds(period.F_getDuration() * value / 100.0);
    const Business_Processing::CProcessingTime time = period.F_getStart() + offset;
    std::string text;
    if (!m_adaptor)
    {
        // "%f" in the "C" locale, whatever the process locale says.
        char buffer[64];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, F_seconds(time.F_getElapsedTime().F_getTicks()),
                          std::chars_format::fixed, 6);
        // std::to_chars writes no terminating zero, so the end comes from its result.
        return std::string(buffer, written.ptr);
    }
    // UTC ticks a day or more apart fall on midnight, so the time of day would tell nothing.
    const bool dateOnly = F_isUtc() && scale->F_getTickStep().F_getTicks() >= 86400 * c_ticks;
    m_adaptor->F_formatWithPrecision(m_precision, time, text, dateOnly);
    return text;
}

} // namespace Presentation_Graphics
