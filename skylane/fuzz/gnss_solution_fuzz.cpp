// Reads arbitrary bytes as the solution file that RTKLIB's rnx2rtkp writes and the GNSS adapter
// reads back into the epochs it hands to the engine: weeks, times, positions, quality and standard
// deviations, in any order. Nothing may crash, leak, hang or be undefined.
//
// The first byte gives the leap seconds (0 to 255, minus 64).

#include "skylane/rtklib_kit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Business_Processing_Gnss;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<Kit::_S_validSolution> epochs;
    std::string error;
    Kit::CRtklibKit::F_parseSolution(text, static_cast<int32_t>(data[0]) - 64, epochs, error);
    return 0;
}
