/*
 * Finds the file time at which processing time zero falls and negates it, which gives the span
 * that brings file times back to processing times.
 */
#include "business/views/1d_graphic.h"

#include "business/data_model/data_field_def.h"
#include "business/data_model/data_layer.h"
#include "business/project/qdf_data_file.h"

namespace Business_Graphics
{

Tools_DateTime::CDateTimeSpan F_getTimeOffset(const Business_Processing::CQdfDataFile* dataFile,
                                              const Business_DataModel::CDataFieldDef* field)
{
    const Tools_DateTime::CDateTimeSpan invalid(0, Tools_DateTime::CDateTimeSpan::E_invalid);
    if (dataFile == nullptr)
        return invalid;
    // The channel stays null when the field is null, has no layer or belongs to another data file;
    // the conversion then runs without a channel name.
    const std::string* channel = nullptr;
    if (field != nullptr && field->F_getLayer() != nullptr &&
        field->F_getLayer()->F_getDataFile() == dataFile)
        channel = &field->F_getLayer()->F_getName();
    Business_Processing::CProcessingTime fileTime;
    if (!dataFile->F_toFileTime(Business_Processing::CProcessingTime(), channel, fileTime) ||
        !fileTime.F_isValid())
        return invalid;
    // If processing time zero falls at file time 100 s, the result is -100 s, so file time 130 s
    // becomes processing time 30 s.
    return Tools_DateTime::CDateTimeSpan() - fileTime.F_getElapsedTime();
}

} // namespace Business_Graphics
