/*
 * Hands the command line to the application, whose result becomes the exit code.
 */
#include "engine/shell/pelkor_ins_app.h"

int main(int argc, char** argv)
{
    Application_PelkorIns::CPelkorInsApp application(argc, argv);
    return application.F_run();
}
