/*
 * Supplies the expected bytes for a golden comparison; an updating run gets back what it has just
 * written.
 */
#include "platform/tests/support/golden_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Test_Support
{

bool F_updatingGoldenFiles()
{
    const char* update = std::getenv("SUITE_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

std::string F_goldenBytes(const std::string& goldenPath, const std::string& written)
{
    // The unnamed stream closes at the end of this statement, before the file is read.
    if (F_updatingGoldenFiles())
        std::ofstream(goldenPath, std::ios::binary) << written;
    std::ifstream in(goldenPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace Test_Support
