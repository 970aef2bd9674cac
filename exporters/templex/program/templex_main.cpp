#include "exporters/templex/templex_app.h"

// The program proper, which the small program Templex loads and runs (console/program).
extern "C" __attribute__((visibility("default"))) int SUITE_RunProgram(int argc, char** argv)
{
    Application_Templex::CTemplexApp application(argc, argv);
    return application.F_run();
}
