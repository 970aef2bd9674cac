/*
 * Adds or subtracts a span on a copy of the time, so the operand stays as it was and its undefined
 * flag carries over to the result.
 */
#include "business/time/processing_time.h"

namespace Business_Processing
{

CProcessingTime CProcessingTime::operator+(const Tools_DateTime::CDateTimeSpan& span) const
{
    CProcessingTime result(*this);
    if (F_isUsable() && span.F_isValid())
        result.m_elapsedTime += span;
    return result;
}

CProcessingTime CProcessingTime::operator-(const Tools_DateTime::CDateTimeSpan& span) const
{
    CProcessingTime result(*this);
    if (F_isUsable() && span.F_isValid())
        result.m_elapsedTime -= span;
    return result;
}

} // namespace Business_Processing
