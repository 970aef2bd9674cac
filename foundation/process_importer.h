#pragma once

#include "foundation/process_job.h"

namespace Communication_Process
{

// The GUI side of a child program of the importer kind.
using CProcessImporter = CProcessJob<Communication_Interface::E_jobKind::importer>;

} // namespace Communication_Process
