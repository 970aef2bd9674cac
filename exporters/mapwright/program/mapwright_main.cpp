#include "exporters/mapwright/mapwright_app.h"

int main(int argc, char** argv)
{
    Application_Mapwright::CMapwrightApp application(argc, argv);
    return application.F_run();
}
