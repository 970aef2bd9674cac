/*
 * Answers the chronogram's period query from its data file, or with a period that is not valid
 * when there is no file.
 */
#include "business/views/1d_graphic_enum.h"

#include "business/project/qdf_data_file.h"

namespace Business_Graphics
{

Business_Processing::CProcessingPeriod C1DGraphicEnum::F_getPeriod() const
{
    if (m_dataFile == nullptr)
        return Business_Processing::CProcessingPeriod(false);
    return m_dataFile->F_getProcessingPeriod();
}

} // namespace Business_Graphics
