#pragma once

#include <string>
#include <vector>

namespace SkylaneTests
{

struct _S_point
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// A rover and base pair observed from a small made-up GPS constellation: broadcast ephemerides in a
// RINEX navigation file, L1 code and carrier phase (with integer ambiguities) computed from known
// positions without atmosphere or clock errors, in RINEX 2.11 observation files.
struct _S_gnssScenario
{
    std::string roverPath;
    std::string basePath;
    std::string navigationPath;
    _S_point base;
    std::vector<_S_point> rover; // true rover position at each epoch
    std::vector<double> epochGpsSeconds;
    int satellites = 0;
};

struct _S_scenarioOptions
{
    int epochs = 30;
    bool leapSecondsInHeader = true;
    std::string roverReceiver = "SSRC5";
    std::string roverAntenna = "ROVER_ANT";
};

// Writes the three files into the folder.
_S_gnssScenario F_writeScenario(const std::string& folder, const _S_scenarioOptions& options = {});

void F_llhToEcef(double latitudeDeg, double longitudeDeg, double height, _S_point& point);

} // namespace SkylaneTests
