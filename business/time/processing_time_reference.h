#pragma once

#include "foundation/business_object.h"
#include "foundation/date_time.h"

namespace Business_Processing
{

// The project's time reference: the UTC date-time of processing time 0, invalid when the project
// works in elapsed time.
class CProcessingTimeReference : public Business::CBusinessObject
{
  public:
    const Tools_DateTime::CDateTime& F_getOrigin() const { return m_origin; }
    void P_setOrigin(const Tools_DateTime::CDateTime& origin) { m_origin = origin; }

  private:
    Tools_DateTime::CDateTime m_origin;
};

} // namespace Business_Processing
