#pragma once

#include <map>
#include <string>

namespace Tools_Plot2D
{
// Turns tick values into label texts.
class CPlot2DValueFormater
{
  public:
    virtual ~CPlot2DValueFormater() = default;
    virtual std::string F_format(double value) const = 0;
};

// "%.*f" with the precision ("%f" for a negative one), always with a '.' whatever the locale: a
// display that wants the user's separator formats through the value adaptors.
class CPlot2DSimpleFormater : public CPlot2DValueFormater
{
  public:
    explicit CPlot2DSimpleFormater(int precision = 2) : m_precision(precision) {}
    std::string F_format(double value) const override;
    int F_getPrecision() const { return m_precision; }
    void P_setPrecision(int precision) { m_precision = precision; }

  private:
    int m_precision;
};

// The text of each state number, or the number itself.
class CPlot2DChronogramFormater : public CPlot2DValueFormater
{
  public:
    std::string F_format(double value) const override;
    std::map<int, std::string>& F_getTexts() { return m_texts; }

  private:
    std::map<int, std::string> m_texts;
};
} // namespace Tools_Plot2D
