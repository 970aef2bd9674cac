#pragma once

#include "business/sensors/gyro_stabilized_mount.h"

namespace PelkorIns::Business_Inertial
{

class CGyroStabilizedMount : public ::Business_Inertial::CGyroStabilizedMount
{
  public:
    // Body lever arm, vehicle lever arm (9007, code 32 each), then, when advanced, body and
    // vehicle misalignments (9003, code 28 each).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Inertial
