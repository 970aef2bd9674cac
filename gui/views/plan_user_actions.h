#pragma once

#include "gui/framework/base_user_actions.h"

namespace Application_Base_UserActions
{

// Draws a plan sheet in the UTM zone of its data, or in the project's reference again. The sheet
// is saved with the project, so this is an edit like any other: the document is marked modified
// and the sheet's view hint tells its plan view to draw anew.
class CChangePlanSheetAutomaticUtm : public CBaseUserAction
{
  public:
    CChangePlanSheetAutomaticUtm(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                                 bool automatic)
        : CBaseUserAction(document), m_sheet(sheet), m_automatic(automatic)
    {
    }
    bool F_do() override;

  private:
    Business_Plan::CPlanSheet* m_sheet;
    bool m_automatic;
};

} // namespace Application_Base_UserActions
