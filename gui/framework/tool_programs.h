#pragma once

#include <string>
#include <vector>

namespace Application_Base
{
// The places a tool program named in the settings is looked for, in order: the GUI's folder, the
// install tree's program folder beside it ("../bin"), then, while the GUI runs from inside the build
// tree it was built in, the tools' folders of that tree. An absolute name is its one place.
std::vector<std::string> F_getToolProgramCandidates(const std::string& name,
                                                    const std::string& programFolder);
// The first candidate that is an executable file; when none is, the first candidate, so that an
// error names where the program was expected.
std::string F_findToolProgram(const std::string& name, const std::string& programFolder);
// Why the program at the path cannot be started ("no such file", "not an executable file" and the
// like); empty when it can.
std::string F_getProgramProblem(const std::string& path);
// "<path>: <reason>" for a program that could not be started; the reason is the start's error
// number when one is given, else what F_getProgramProblem finds.
std::string F_describeStartFailure(const std::string& path, int error = 0);
} // namespace Application_Base
