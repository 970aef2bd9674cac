// The advanced parameters that tune an inertial error the filter does not estimate.
#include "engine/passes/inertial_states.h"

#include <gtest/gtest.h>

using namespace Application_PelkorIns;

TEST(InertialStates, AParameterOfAnErrorThatIsNotEstimatedIsNamedWithThatError)
{
    // The switches list gyro bias, accelerometer bias, gyro scale factor, accelerometer scale factor;
    // only a switch of 1 estimates.
    VORNA_ExtendedInitStructure extended{};
    extended.stateGroupSwitches[0] = 1;
    extended.stateGroupSwitches[1] = 2;
    extended.stateGroupSwitches[3] = 1;
    const _S_inertialStates states = F_inertialStatesOf(extended);
    struct _S_case
    {
        const char* parameter;
        const char* missing;
    };
    const _S_case cases[] = {
        {"StdDevIniKalman.Gyro.Bias", ""},
        {"StdMin.FogBias", ""},
        {"StdDevIniKalman.Acc.Bias", "accelerometer biases"},
        {"StdMin.AccBias", "accelerometer biases"},
        {"StdDevIniKalman.Gyro.ScaleFactor", "gyro scale factors"},
        {"StdMin.FogSF", "gyro scale factors"},
        {"StdDevIniKalman.Acc.ScaleFactor", ""},
        {"StdMin.AccSF", ""},
        // The noise keys act whatever the states, and so does any other key.
        {"StdDevIniKalman.Gyro.Noise", ""},
        {"StdDevIniKalman.Acc.Noise", ""},
        {"GPSCorrNoise.Time", ""},
        {"stddevinikalman.acc.bias", ""},
    };
    for (const _S_case& c : cases)
        EXPECT_EQ(F_statesMissingFor(c.parameter, states), c.missing) << c.parameter;
    // The engine's own configuration: no switch at all, no bias estimated.
    EXPECT_EQ(
        F_statesMissingFor("StdDevIniKalman.Gyro.Bias", F_inertialStatesOf(VORNA_ExtendedInitStructure{})),
        "gyro biases");
}
