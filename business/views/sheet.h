#pragma once

#include "foundation/business_object.h"

namespace Business_Project
{

// Common base of the project's views (time sheets and plan sheets), so that the project keeps all
// its views in one list and tells them apart by their class.
class CSheet : public Business::CBusinessObject
{
  public:
    CSheet() = default;
    CSheet(const CSheet&) = default;
    CSheet& operator=(const CSheet&) = default;
    ~CSheet() override = default;
};

} // namespace Business_Project
