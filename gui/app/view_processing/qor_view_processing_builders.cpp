// Which rows the view builds for each parameter family.
#include "business/cormal_ins_project.h"
#include "business/output_parameters.h"
#include "gui/app/view_processing/qor_itm_gnss.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_itm_processing.h"
#include "gui/app/view_processing/qor_view_processing.h"

namespace Application_CormalIns_View_Processing
{
CHGItem* CQorViewProcessing::F_buildFilterItem(CQorViewProcessing&)
{
    return nullptr;
}

CHGItem* CQorViewProcessing::F_buildGnssItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmDazovProcessingParameters(&project->F_getGnssParameters(), &view,
                                                                     view.F_getGrid())
                              : nullptr;
}

CHGItem* CQorViewProcessing::F_buildInsItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmIns(&project->F_getIns(), &view, view.F_getGrid()) : nullptr;
}

CHGItem* CQorViewProcessing::F_buildSensorItem(CQorViewProcessing&, const Business_Inertial::CAidingSensor&)
{
    return nullptr;
}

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

CHGItem* CQorViewProcessing::F_buildOutputItem(CQorViewProcessing& view,
                                               Business_Processing_Ins::COutputParameters& output)
{
    return new CQorItmOutputParameters(&view, &output);
}

const void* CQorViewProcessing::F_getOutputOf(const CHGItem* item)
{
    const auto* output = dynamic_cast<const CQorItmOutputParameters*>(item);
    return output != nullptr ? output->F_getOutput() : nullptr;
}
} // namespace Application_CormalIns_View_Processing
