// Which rows the view builds for each parameter family.
#include "business/processing/output_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "gui/app/view_processing/qor_itm_filter.h"
#include "gui/app/view_processing/qor_itm_gnss.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_itm_processing.h"
#include "gui/app/view_processing/qor_itm_sensors.h"
#include "gui/app/view_processing/qor_view_processing.h"

namespace Application_CormalIns_View_Processing
{
// Without a project there is nothing to show and the answer is null, so a caller has to test it
// before adding the row. The row gets the address of the project's own parameters, not a copy, and
// therefore must be deleted before that project is.
CHGItem* CQorViewProcessing::F_buildFilterItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmVornaProcessingParameters(&project->F_getVornaParameters(), &view,
                                                                     view.F_getGrid())
                              : nullptr;
}

// Built as the filter row is: null without a project, otherwise a row that points into the
// project's GNSS parameters.
CHGItem* CQorViewProcessing::F_buildGnssItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmDazovProcessingParameters(&project->F_getGnssParameters(), &view,
                                                                     view.F_getGrid())
                              : nullptr;
}

// The INS belongs to the project as well, so this row has the same lifetime bound as the two
// above.
CHGItem* CQorViewProcessing::F_buildInsItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmIns(&project->F_getIns(), &view, view.F_getGrid()) : nullptr;
}

// The sensor's dynamic type picks the row class, and the first cast that succeeds wins. A new
// sensor class needs its own test here, and one derived from a class already listed has to be
// tested before its base, or it would get the base's row.
CHGItem* CQorViewProcessing::F_buildSensorItem(CQorViewProcessing& view,
                                               const Business_Inertial::CAidingSensor& constSensor)
{
    // The project owns its sensors; the rows change them only through actions.
    auto& sensor = const_cast<Business_Inertial::CAidingSensor&>(constSensor);
    auto* grid = view.F_getGrid();
    if (auto* gps = dynamic_cast<Business_Inertial::CGps*>(&sensor))
        return new CQorItmGps(gps, &view, grid);
    if (auto* dvl = dynamic_cast<Business_Inertial::CDvl*>(&sensor))
        return new CQorItmDvl(dvl, &view, grid);
    if (auto* depth = dynamic_cast<Business_Inertial::CDepthSensor*>(&sensor))
        return new CQorItmDepthSensor(depth, &view, grid);
    if (auto* range = dynamic_cast<Business_Inertial::CRangeMeter*>(&sensor))
        return new CQorItmRangeMeter(range, &view, grid);
    if (auto* usbl = dynamic_cast<Business_Inertial::CUsbl*>(&sensor))
        return new CQorItmUsbl(usbl, &view, grid);
    if (auto* emLog = dynamic_cast<Business_Inertial::CEmLog*>(&sensor))
        return new CQorItmEmLog(emLog, &view, grid);
    if (auto* dmi = dynamic_cast<Business_Inertial::CDmi*>(&sensor))
        return new CQorItmDmi(dmi, &view, grid);
    // A kind with no row class gives null, which the caller must take as no row.
    return nullptr;
}

// The label comes from the caller because one row class serves several owners. Unlike the
// top-level builders, this one passes no grid. The lever arm is held by address and must outlive
// the row.
CHGItem* CQorViewProcessing::F_buildLeverArmItem(CQorViewProcessing& view,
                                                 Business_Installation::CLeverArm& leverArm,
                                                 const std::string& label)
{
    return new CQorItmLeverArm(&view, label, &leverArm);
}

CHGItem* CQorViewProcessing::F_buildMisalignmentItem(CQorViewProcessing& view,
                                                     Business_Installation::CMisalignment& misalignment,
                                                     const std::string& label)
{
    return new CQorItmMisalignment(&view, label, &misalignment);
}

// The row points to the output itself, so it has to go before the output is destroyed.
CHGItem* CQorViewProcessing::F_buildOutputItem(CQorViewProcessing& view,
                                               Business_Processing_Ins::COutputParameters& output)
{
    return new CQorItmOutputParameters(&view, &output);
}

// A null item and a row of another kind both fail the cast and give null, so a caller can pass a
// row without checking its type first.
const void* CQorViewProcessing::F_getOutputOf(const CHGItem* item)
{
    const auto* output = dynamic_cast<const CQorItmOutputParameters*>(item);
    return output != nullptr ? output->F_getOutput() : nullptr;
}
} // namespace Application_CormalIns_View_Processing
