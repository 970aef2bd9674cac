#pragma once

#include "exporters/common/exporter_manager.h"
#include "exporters/mapwright/mapwright_worker_thread.h"

namespace Application_Mapwright
{

// Starts and stops the export of Mapwright.
using CMapwrightManager = Application_Exporters::CExporterManager<CMapwrightWorkerThread>;

} // namespace Application_Mapwright
