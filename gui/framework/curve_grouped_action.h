#pragma once

#include "gui/framework/base_user_actions.h"

#include <cstdint>

namespace Business_Graphics
{
class C1DCurveGroup;
}

namespace Application_Base_UserActions
{
// Adds to a curve group the curve of one grouping value, labelled with the grouping field's
// display label (or its name without a project), the value and the group's label.
class CAdd1DCurveGrouped : public CBaseUserAction
{
  public:
    CAdd1DCurveGrouped(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurveGroup* group,
                       int32_t groupingValue);
    bool F_do() override;

  private:
    Business_Graphics::C1DCurveGroup* m_group;
    int32_t m_groupingValue;
};
} // namespace Application_Base_UserActions
