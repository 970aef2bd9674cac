#include "exporters/mapwright/mapwright_app.h"

// The program proper, which the small program Mapwright loads and runs (console/program).
extern "C" __attribute__((visibility("default"))) int SUITE_RunProgram(int argc, char** argv)
{
    Application_Mapwright::CMapwrightApp application(argc, argv);
    return application.F_run();
}
