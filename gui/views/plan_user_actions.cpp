#include "gui/views/plan_user_actions.h"

#include "business/plan_sheet.h"

namespace Application_Base_UserActions
{

bool CChangePlanSheetAutomaticUtm::F_do()
{
    if (m_sheet == nullptr)
        return false;
    m_sheet->P_setAutomaticProjection(m_automatic);
    return F_done(E_hintPlanSheetView, m_sheet);
}

} // namespace Application_Base_UserActions
