/*
 * Hands the command line to the application, whose run gives the exit code.
 */
#include "importers/dopplin/dopplin_app.h"

int main(int argc, char** argv)
{
    Application_Dopplin::CDopplinApp application(argc, argv);
    return application.F_run();
}
