#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_span.h"

#include <map>
#include <string>
#include <utility>

namespace Application_Templex
{

// What one export is asked to do: the command line's values, copied from the application to the
// manager and from the manager to the worker at each start. Maps order their keys by plain
// comparison.
struct _S_runParameters
{
    // /from and /to; invalid when not given.
    Tools_DateTime::CDateTimeSpan m_from{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    Tools_DateTime::CDateTimeSpan m_to{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    // /p name -> value text.
    std::map<std::string, std::string> m_parameterValues;
    std::string m_templatePath;
    std::string m_inputPath;
    std::string m_outputPath;
    // /if file identifier -> path.
    std::map<std::string, std::string> m_inputFiles;
    // /ds data-source identifier -> (file identifier, channel label or empty).
    std::map<std::string, std::pair<std::string, std::string>> m_dataSources;
    // /toffset file identifier, or identifier "." label -> offset.
    std::map<std::string, Tools_DateTime::CDateTimeSpan> m_timeOffsets;
    // /utcOrigin file identifier -> date.
    std::map<std::string, Tools_DateTime::CDateTime> m_utcOrigins;
};

} // namespace Application_Templex
