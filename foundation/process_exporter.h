#pragma once

#include "foundation/process_job.h"

namespace Communication_Process
{

// The GUI side of a child program of the exporter kind.
using CProcessExporter = CProcessJob<Communication_Interface::E_jobKind::exporter>;

} // namespace Communication_Process
