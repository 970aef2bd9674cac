/*
 * Holds the program's hooks in a function-local static, built on first use.
 */
#include "gui/app/qor_program_hooks.h"

#include "business/project/pelkor_decode_log.h"

namespace Application_CormalIns
{
SQorProgramHooks& F_getProgramHooks()
{
    static SQorProgramHooks hooks;
    return hooks;
}
} // namespace Application_CormalIns
