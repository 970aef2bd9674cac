#pragma once

#include "exporters/common/packet_selection.h"
#include "foundation/date_time.h"

#include <string>

namespace Application_Mapwright
{

// The run parameters of one export, as the command line gives them; the application, the manager
// and the worker each hold a copy.
struct _S_mapwrightParameters
{
    std::string channel;
    std::string format;        // the OGR driver's name
    std::string latitudeField; // empty: the first latitude of the channel
    Application_Exporters::_S_selectionParameters selection;
    Tools_DateTime::CDateTime utcOrigin; // invalid: searched in the file
    std::string inputPath;
    std::string outputPath;
};

} // namespace Application_Mapwright
