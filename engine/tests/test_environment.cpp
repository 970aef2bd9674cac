// Every engine test starts where every run of the engine starts: the sensor adapters numbered from 0,
// whatever the tests before it built in the same process.
#include "engine/sensors/jyn_aiding_sensor.h"

#include <gtest/gtest.h>

namespace
{

class CRunStart : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { Application_PelkorIns::P_resetAdapterInstances(); }
};

const bool s_registered = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new CRunStart);
    return true;
}();

} // namespace
