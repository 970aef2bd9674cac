#include "exporters/templex/templex_app.h"

int main(int argc, char** argv)
{
    Application_Templex::CTemplexApp application(argc, argv);
    return application.F_run();
}
