#pragma once

#include "exporters/common/packet_selection.h"
#include "exporters/trajex/sbet_record.h"
#include "foundation/date_time.h"

#include <string>

namespace Application_Trajex
{

// The run parameters of one export, as the command line gives them; the application, the manager
// and the worker each hold a copy.
struct _S_trajexParameters
{
    std::string channel;
    Storage_Sbet::E_timeReference timeReference = Storage_Sbet::E_timeReference::weekSeconds;
    bool accuracyFile = false;
    Storage_Sbet::E_accuracyNaming accuracyNaming = Storage_Sbet::E_accuracyNaming::smrmsgPrefix;
    Application_Exporters::_S_selectionParameters selection; // from, to, decimation, time offset
    Tools_DateTime::CDateTime utcOrigin;                     // invalid: searched in the file
    std::string inputPath;
    std::string outputPath;
};

} // namespace Application_Trajex
