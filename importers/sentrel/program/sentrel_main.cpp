/*
 * Runs CSentrelApp on the command line and returns its exit code.
 */
#include "importers/sentrel/sentrel_app.h"

int main(int argc, char** argv)
{
    Application_Sentrel::CSentrelApp application(argc, argv);
    return application.F_run();
}
