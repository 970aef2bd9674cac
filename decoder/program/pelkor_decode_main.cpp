/*
 * Hands the command line to the application object and returns its result as the exit code.
 */
#include "decoder/pelkor_decode_app.h"

int main(int argc, char** argv)
{
    Application_PelkorDecode::CPelkorDecodeApp application(argc, argv);
    return application.F_run();
}
