#include "foundation/date_time_span_adaptor.h"

#include "foundation/date_time.h"
#include "foundation/date_time_adaptor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace Business_UserInterface_Text
{

using Tools_DateTime::CDateTimeSpan;

CDateTimeSpanAdaptor::CDateTimeSpanAdaptor()
{
    m_secondsAdaptor.F_addUnit("ms", 1, 1000, 0, "milisecond");
    m_secondsAdaptor.F_addUnit("s", 1, 1, 0, "second");
    m_secondsAdaptor.F_addUnit("min", 60, 1, 0, "minute");
    m_secondsAdaptor.F_addUnit("h", 3600, 1, 0, "hour");
    m_secondsAdaptor.F_selectUnit("s");
}

void CDateTimeSpanAdaptor::P_setDecimalSeparator(const std::string& separator)
{
    CNumericValueAdaptor::P_setCharacter(m_decimalSeparator, separator);
    m_secondsAdaptor.P_setDecimalSeparator(separator);
}

int32_t CDateTimeSpanAdaptor::F_modeFromText(const std::string& text)
{
    return strcasecmp(text.c_str(), "elapsedTime") == 0 ? E_elapsedTime : E_dayHourMinuteSecond;
}

std::string CDateTimeSpanAdaptor::F_modeToText(int32_t mode)
{
    return mode == E_elapsedTime ? "elapsedTime" : "dayHourMinuteSecond";
}

bool CDateTimeSpanAdaptor::F_format(const CDateTimeSpan& span, std::string& text, int32_t decimals) const
{
    if (!span.F_isValid())
    {
        text = "invalid span";
        return true;
    }
    if (m_mode == E_elapsedTime)
        return m_secondsAdaptor.F_formatWithPrecision(span.F_getSeconds(), text, decimals);

    const int64_t ticks = span.F_getTicks();
    const bool negative = ticks < 0;
    // Unsigned magnitude: the most negative tick count has no signed opposite.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const uint64_t ticksPerSecond = static_cast<uint64_t>(Tools_DateTime::CDateTime::TICKS_PER_SECOND);
    uint64_t totalSeconds = magnitude / ticksPerSecond;
    std::string digits;
    if (CDateTimeAdaptor::F_formatTickFraction(static_cast<uint32_t>(magnitude % ticksPerSecond),
                                               std::clamp(decimals, 0, 7), digits))
        ++totalSeconds;

    const unsigned long long days = totalSeconds / 86400;
    const unsigned hours = static_cast<unsigned>(totalSeconds % 86400 / 3600);
    const unsigned minutes = static_cast<unsigned>(totalSeconds % 3600 / 60);
    const unsigned seconds = static_cast<unsigned>(totalSeconds % 60);
    char buffer[64];
    const char* separator = m_timeSeparator.c_str();
    if (days > 0)
        std::snprintf(buffer, sizeof buffer, "%llu %02u%s%02u%s%02u", days, hours, separator, minutes,
                      separator, seconds);
    else
        std::snprintf(buffer, sizeof buffer, "%02u%s%02u%s%02u", hours, separator, minutes, separator,
                      seconds);
    text = negative ? "-" : "";
    text += buffer;
    if (!digits.empty())
        text += m_decimalSeparator + digits;
    return true;
}

bool CDateTimeSpanAdaptor::F_parse(const std::string& text, CDateTimeSpan& span) const
{
    std::size_t position = 0;
    while (position < text.size() && CNumericValueAdaptor::F_isBlankOrTab(text[position]))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
    {
        negative = text[position] == '-';
        ++position;
    }

    // A number followed by a blank is the days; otherwise it is the hours of the clock.
    uint64_t days = 0;
    std::size_t afterNumber = position;
    if (!CDateTimeAdaptor::F_readDigits(text, afterNumber, days))
        return false;
    if (afterNumber < text.size() && text[afterNumber] == ' ')
    {
        position = afterNumber;
        while (position < text.size() && text[position] == ' ')
            ++position;
    }
    else
    {
        days = 0;
    }
    CDateTimeAdaptor::_S_clockTime clock;
    if (!CDateTimeAdaptor::F_parseClockTime(text, position, m_timeSeparator, m_decimalSeparator, clock))
        return false;
    // The formatter writes nothing after the fraction; trailing text is a typing error, not ignored.
    while (position < text.size() && CNumericValueAdaptor::F_isBlankOrTab(text[position]))
        ++position;
    if (position != text.size() || days > 0xFFFFFFFFull)
        return false;

    CDateTimeSpan result;
    result.P_setDayHourMinuteSecond(static_cast<uint32_t>(days), static_cast<uint16_t>(clock.m_hours),
                                    static_cast<uint16_t>(clock.m_minutes),
                                    static_cast<uint16_t>(clock.m_seconds), clock.m_ticks);
    if (!result.F_isValid())
        return false;
    if (negative)
        result.P_setTicks(-result.F_getTicks());
    span = result;
    return true;
}

bool CDateTimeSpanAdaptor::F_parseElapsed(const std::string& text, CDateTimeSpan& span) const
{
    double seconds = 0.0;
    if (!m_secondsAdaptor.F_parse(text, seconds))
        return false;
    const double ticks =
        std::trunc(seconds * static_cast<double>(Tools_DateTime::CDateTime::TICKS_PER_SECOND));
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!(ticks > -limit && ticks < limit))
        return false;
    span = CDateTimeSpan(static_cast<int64_t>(ticks));
    return true;
}

std::string CDateTimeSpanAdaptor::F_completeWithUnit(const std::string& text) const
{
    return m_secondsAdaptor.F_completeWithUnit(text);
}

} // namespace Business_UserInterface_Text
