#include "skylane/rtklib_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Business_Processing_Gnss;

// The quality column of RTKLIB's solution lines gives the PVT mode; a value outside RTKLIB's
// codes, however large, gives an epoch without PVT (a fuzz run found the first line: its quality
// was converted to int unchecked).
TEST(SolutionFile, QualityOutsideTheCodesGivesNoPvt)
{
    struct Case
    {
        const char* quality;
        uint8_t mode;
    };
    const Case cases[] = {
        {"8888888888", Kit::E_noPvt}, {"-8888888888", Kit::E_noPvt},
        {"1e300", Kit::E_noPvt},      {"7", Kit::E_noPvt},
        {"-1", Kit::E_noPvt},         {"0", Kit::E_noPvt},
        {"1", Kit::E_rtkFixed},       {"2", Kit::E_rtkFloat},
        {"5", Kit::E_standAlone},     {"6", Kit::E_ppp},
    };
    for (const Case& c : cases)
    {
        const std::string line = std::string("0 0 3 5 9 ") + c.quality + " 1 0 0 3 1 0 3\n";
        std::vector<Kit::_S_validSolution> epochs;
        std::string error;
        ASSERT_TRUE(Kit::CRtklibKit::F_parseSolution(line, 18, epochs, error)) << c.quality << ": " << error;
        ASSERT_EQ(epochs.size(), 1u) << c.quality;
        EXPECT_EQ(epochs[0].pvtMode, c.mode) << c.quality;
        // Week 0 dates the epoch in 1980: never valid, whatever the mode.
        EXPECT_EQ(epochs[0].valid, 0) << c.quality;
    }
}
