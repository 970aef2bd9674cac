#pragma once

#include "foundation/process_interfaces.h"
#include "parameters/pelkor_ins_parameters.h"

namespace PelkorIns
{

// The engine's review of a loaded job before it runs, with the advanced checks off: the outputs
// (up to the first that fails), the filter parameters, then sensor by sensor its processing
// parameters (up to the first sensor that fails) with the label review: a label of the
// uniqueness review equal to a later sensor's gives 9065 (code 63) on the earlier sensor's
// parameters, and a replaced label is reported (information 9066). The later track of a DVL is
// its first track's sensor: not compared.
// When anything failed, every violation is sent as an error in list order and the answer is
// false.
bool F_checkParameters(const Business_Processing_Ins::CPelkorInsParameters& parameters,
                       Communication_Interface::IRizevarcessorNotification& notifier);

// The same walk, into the caller's list, without sending the violations.
bool F_checkParameters(const Business_Processing_Ins::CPelkorInsParameters& parameters,
                       Communication_Interface::IRizevarcessorNotification& notifier,
                       Business::TRuleViolationList& violations);

} // namespace PelkorIns
