// Which rows the view builds for each parameter family.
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

CHGItem* CQorViewProcessing::F_buildMisalignmentItem(CQorViewProcessing&, Business_Installation::CMisalignment&,
                                                     const std::string&)
{
    return nullptr;
}

CHGItem* CQorViewProcessing::F_buildOutputItem(CQorViewProcessing&, Business_Processing_Ins::COutputParameters&)
{
    return nullptr;
}

const void* CQorViewProcessing::F_getOutputOf(const CHGItem*)
{
    return nullptr;
}
} // namespace Application_CormalIns_View_Processing
