// Which rows the view builds for each parameter family.
#include "business/output_parameters.h"
#include "gui/app/view_processing/qor_itm_processing.h"
#include "gui/app/view_processing/qor_view_processing.h"

namespace Application_CormalIns_View_Processing
{
CHGItem* CQorViewProcessing::F_buildFilterItem(CQorViewProcessing&)
{
    return nullptr;
}

CHGItem* CQorViewProcessing::F_buildGnssItem(CQorViewProcessing&)
{
    return nullptr;
}

CHGItem* CQorViewProcessing::F_buildInsItem(CQorViewProcessing&)
{
    return nullptr;
}

CHGItem* CQorViewProcessing::F_buildSensorItem(CQorViewProcessing&, const Business_Inertial::CAidingSensor&)
{
    return nullptr;
}

CHGItem* CQorViewProcessing::F_buildLeverArmItem(CQorViewProcessing&, Business_Installation::CLeverArm&,
                                                 const std::string&)
{
    return nullptr;
}

CHGItem* CQorViewProcessing::F_buildMisalignmentItem(CQorViewProcessing&,
                                                     Business_Installation::CMisalignment&,
                                                     const std::string&)
{
    return nullptr;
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
