/*
 * Builds a curve whose pen and marker share one colour, and answers its time offset through a free
 * function that is given the curve's data file.
 */
#include "business/views/1d_curve.h"

#include "business/views/1d_graphic.h"

namespace Business_Graphics
{

C1DCurve::C1DCurve(C1DGraphicMeasure* owner, const Business_Processing::CQdfDataFile* dataFile,
                   const std::string& channel, const std::string& field, const std::string& label,
                   uint32_t colour)
    : m_owner(owner), m_dataFile(dataFile), m_channel(channel), m_field(field), m_label(label),
      m_pen(E_penSolid, colour, 1.0f), m_marker(E_markerNone, colour, colour, 9.0f)
{
}

Tools_DateTime::CDateTimeSpan C1DCurve::F_getTimeOffset(const Business_DataModel::CDataFieldDef* field) const
{
    // The qualification is needed: inside the class the plain name finds this member, which hides
    // the free function.
    return Business_Graphics::F_getTimeOffset(m_dataFile, field);
}

} // namespace Business_Graphics
