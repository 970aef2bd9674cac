// Writes the simulated sample mission into a folder: make_sample_mission FOLDER [MINUTES [OUTAGE]]
// (MINUTES of motion after the five-minute rest, 25 by default; the one-minute GNSS outage starts
// OUTAGE seconds after the start of the file, 900 by default).
#include "engine/tests/sample/sample_mission.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
    {
        std::fprintf(stderr, "usage: make_sample_mission FOLDER [MINUTES [OUTAGE]]\n");
        return 2;
    }
    Engine_Sample::_S_missionSettings settings;
    if (argc >= 3)
    {
        double minutes = 0.0;
        const char* end = argv[2] + std::strlen(argv[2]);
        const auto result = std::from_chars(argv[2], end, minutes);
        if (result.ec != std::errc() || result.ptr != end || !(minutes >= 2.0 && minutes <= 830.0))
        {
            std::fprintf(
                stderr,
                "make_sample_mission: MINUTES must be a number from 2 to 830 (the day of the UTC origin)\n");
            return 2;
        }
        settings.motionSeconds = minutes * 60.0;
    }
    if (argc == 4)
    {
        double outage = 0.0;
        const char* end = argv[3] + std::strlen(argv[3]);
        const auto result = std::from_chars(argv[3], end, outage);
        const double last = settings.restSeconds + settings.motionSeconds - settings.outageSeconds;
        if (result.ec != std::errc() || result.ptr != end ||
            !(outage >= settings.restSeconds && outage <= last))
        {
            std::fprintf(stderr, "make_sample_mission: OUTAGE must lie in the motion, its minute included\n");
            return 2;
        }
        settings.outageStart = outage;
    }
    const std::string failure = Engine_Sample::F_writeSampleMission(settings, argv[1]);
    if (!failure.empty())
    {
        std::fprintf(stderr, "make_sample_mission: %s\n", failure.c_str());
        return 1;
    }
    std::printf("sample mission written to %s\n", argv[1]);
    return 0;
}
