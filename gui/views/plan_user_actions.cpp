/*
 * Hands the wanted projection mode to the sheet and reports the sheet's view hint; without a sheet
 * it fails.
 */
#include "gui/views/plan_user_actions.h"

#include "business/views/plan_sheet.h"

namespace Application_Base_UserActions
{
using enum Application_Base::E_updateHint;

bool CChangePlanSheetAutomaticUtm::F_do()
{
    if (m_sheet == nullptr)
        return false;
    m_sheet->P_setAutomaticProjection(m_automatic);
    return F_done(E_hintPlanSheetView, m_sheet);
}

} // namespace Application_Base_UserActions
