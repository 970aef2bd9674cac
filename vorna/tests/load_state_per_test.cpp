// Every test of this program starts from the library's load state. The library keeps some settings
// from one run to the next on purpose (the SD set-ups, the advanced parameters, the user tables), so
// without this a test would see what the tests before it in the process left there.
#include <gtest/gtest.h>

#include "vorna/vorna_state.h"

namespace {

class LoadStatePerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { vorna_returnToLoadState(vorna_state()); }
};

// gtest_main runs the tests; the listener joins before it (it is called before each fixture is made).
const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LoadStatePerTest);
  return true;
}();

}  // namespace
