// Reads arbitrary bytes as the GNSS adapter's receiver files: the RINEX observation reader (header
// values and epoch times) behind the recognition of RINEX observation, RINEX navigation and SBF
// files, then the options and arguments of a computation over what it read. Nothing may crash,
// leak or hang.

#include "platform/fuzz/fuzz_input.h"
#include "skylane/rtklib_kit.h"
#include "skylane/sbf_file.h"

#include <cstddef>
#include <cstdint>

using namespace Business_Processing_Gnss;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::F_memoryFile(0, data, size);
    if (path.empty())
        return 0;
    bool sbf = false;
    F_isSbfFile(path, sbf);
    F_isRinexFile(path, 'N');
    F_isRinexFile(path, 'O');
    Kit::_S_stream rover;
    if (!Kit::F_succeeded(Kit::CRtklibKit::F_readRinexObservation(path, rover.file)))
        return 0;
    rover.references.push_back(Kit::_S_reference{rover.file, 1.0, 2.0, 3.0, "", 0.0, 0.0, 0.0});
    if (!rover.file.epochs.empty())
    {
        rover.cropStart = rover.file.epochs.front();
        rover.cropEnd = rover.file.epochs.back();
    }
    Kit::CRtklibKit kit;
    for (const bool backward : {false, true})
    {
        kit.F_buildOptions(rover, backward);
        kit.F_buildArguments(rover, backward, "options.conf", "solution.pos");
    }
    return 0;
}
