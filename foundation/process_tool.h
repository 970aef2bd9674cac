#pragma once

#include "foundation/process_job.h"

namespace Communication_Process
{

// The GUI side of a child program that is an outside tool speaking the same protocol.
using CProcessTool = CProcessJob<Communication_Interface::E_jobKind::tool>;

} // namespace Communication_Process
