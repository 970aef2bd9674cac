/*
 * Runs the importer application and hands its exit code to the system.
 */
#include "importers/tabulon/tabulon_app.h"

int main(int argc, char** argv)
{
    Application_Tabulon::CTabulonApp application(argc, argv);
    return application.F_run();
}
