/*
 * Turns tick values into label texts, either as fixed-point numbers or as the names of numbered
 * states.
 */
#include "gui/framework/plot2d_value_formater.h"

#include "gui/framework/plot2d_scale.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Tools_Plot2D
{
std::string CPlot2DSimpleFormater::F_format(double value) const
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    // to_chars ignores the process locale, unlike printf.
    char text[400];
    const int precision = m_precision < 0 ? 6 : m_precision > 100 ? 100 : m_precision;
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, precision);
    // A number too long for the buffer gives an empty text: 1e308 with 100 decimals needs 410
    // characters.
    if (result.ec != std::errc())
        return {};
    return std::string(text, result.ptr);
}

std::string CPlot2DChronogramFormater::F_format(double value) const
{
    // Rounds first, so a tick slightly off a state still finds its text.
    const int state = static_cast<int>(CPlot2DChronogramScale::F_round(value));
    const auto found = m_texts.find(state);
    if (found != m_texts.end())
        return found->second;
    return std::to_string(state);
}
} // namespace Tools_Plot2D
