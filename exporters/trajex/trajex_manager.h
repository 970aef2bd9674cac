#pragma once

#include "exporters/common/exporter_manager.h"
#include "exporters/trajex/trajex_worker_thread.h"

namespace Application_Trajex
{

// Starts and stops the export of Trajex.
using CTrajexManager = Application_Exporters::CExporterManager<CTrajexWorkerThread>;

} // namespace Application_Trajex
