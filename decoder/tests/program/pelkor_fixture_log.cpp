// Writes a small raw log for the tests of other folders that run the decoder as a child: a
// configuration cycle, then a count of dated IMU frames at 100 Hz (300 unless given).
#include "telegram_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 300;
    PelkorTest::T_bytes log = PelkorTest::F_configurationCycle();
    PelkorTest::P_append(log, PelkorTest::F_imuLog(10, 1000000, count, 100.0, 2023, 5, 14, 1000000));
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(log.data()), static_cast<std::streamsize>(log.size()));
    return file ? 0 : 1;
}
