// Writes the simulated sample mission into a folder: make_sample_mission FOLDER [MINUTES]
// (MINUTES of motion after the five-minute rest; 25 by default).
#include "engine/tests/sample/sample_mission.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: make_sample_mission FOLDER [MINUTES]\n");
        return 2;
    }
    Engine_Sample::_S_missionSettings settings;
    if (argc == 3)
    {
        double minutes = 0.0;
        const char* end = argv[2] + std::strlen(argv[2]);
        const auto result = std::from_chars(argv[2], end, minutes);
        if (result.ec != std::errc() || result.ptr != end || !(minutes >= 2.0 && minutes <= 1440.0))
        {
            std::fprintf(stderr, "make_sample_mission: MINUTES must be a number from 2 to 1440\n");
            return 2;
        }
        settings.motionSeconds = minutes * 60.0;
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
