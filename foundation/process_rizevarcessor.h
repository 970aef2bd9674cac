#pragma once

#include "foundation/process_job.h"

namespace Communication_Process
{

// The GUI side of a child program of the post-processing kind (the engine).
using CProcessRizevarcessor = CProcessJob<Communication_Interface::E_jobKind::rizevarcessor>;

} // namespace Communication_Process
