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
// RINEX navigation file, L1 code and carrier phase (with integer ambiguities) and, when asked, L1
// Doppler computed from known positions without atmosphere or clock errors, in RINEX 2.11 or 3.04
// observation files as receivers and converters write them.
struct _S_gnssScenario
{
    std::string roverPath;
    std::string basePath;
    std::string navigationPath;
    _S_point base;
    std::vector<_S_point> rover;         // true rover position at each epoch's time tag
    std::vector<double> epochGpsSeconds; // each rover epoch's whole second (its tag, rounded)
    std::vector<double> roverTags;       // the rover's time tags, GPS seconds
    int satellites = 0;
};

struct _S_scenarioOptions
{
    int epochs = 30;
    bool leapSecondsInHeader = true;
    std::string roverReceiver = "SSRC5";
    std::string roverAntenna = "ROVER_ANT";
    std::string baseReceiver = "BASE_RX";
    double rinexVersion = 2.11; // 2.11 or 3.04
    bool doppler = false;       // D1 (D1C) in both files
    // Event records in the rover file: flags 2 and 4 with blank dates and comment lines, a new
    // site occupation (3) with header records, an external event (5), a cycle-slip record (6,
    // RINEX 2 only, see F_writeScenario) and one epoch after a power failure (flag 1).
    bool eventRecords = false;
    bool cycleSlipRecord = false;
    // Rover epochs whose time tag is a millisecond early (x.999): every n-th, 0 for none.
    int earlyTagEvery = 0;
    // The base logs one epoch in n of the rover's.
    int baseEvery = 1;
    // Seconds between two epochs of the files.
    double epochStep = 1.0;
    // The last satellite listed as a GLONASS one (R) in both files: for the choices that follow the
    // files alone, since no computation can use it.
    bool glonass = false;
};

// Writes the three files into the folder.
_S_gnssScenario F_writeScenario(const std::string& folder, const _S_scenarioOptions& options = {});

void F_llhToEcef(double latitudeDeg, double longitudeDeg, double height, _S_point& point);

} // namespace SkylaneTests
