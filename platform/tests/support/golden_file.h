#pragma once

#include <string>

// The golden files of the tests: bytes kept in the tree that an output must match to the byte. Each
// folder of golden files says beside them where they come from.
namespace Test_Support
{

// True when SUITE_UPDATE_GOLDEN=1 asks the tests to write their golden files anew from the outputs
// (after a deliberate change of an output, to be read in the diff before it is committed).
bool F_updatingGoldenFiles();

// The golden file's bytes; when updating, the written bytes replace them first.
std::string F_goldenBytes(const std::string& goldenPath, const std::string& written);

} // namespace Test_Support
