/*
 * Runs the exporter and returns its result as the exit code.
 */
#include "exporters/trajex/trajex_app.h"

int main(int argc, char** argv)
{
    Application_Trajex::CTrajexApp application(argc, argv);
    return application.F_run();
}
