#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Application_CormalIns
{
// The properties of a project's IMU data read from the first records of its IMU channel.
struct SImuSettings
{
    // One of the nominal rates, in hertz.
    uint32_t rate = 0;
    int32_t equipmentType = 0;
    // The frame the records' measurements are expressed in; 0 for data of a firmware too old to be
    // processed.
    int32_t generation = 0;
};

// Reads the IMU records of one channel of a QDF file (IMU layout of version 2 or 3).
class CImuSettingsDetection
{
  public:
    // Detects the rate from at most maxPacketCount + 1 records: it stops once the rate is known
    // and at least minPacketCount consecutive records were accepted. False when the channel cannot
    // be read (message empty) or no nominal rate was found (message says why).
    static bool F_detect(const std::string& path, const std::string& channel, uint32_t minPacketCount,
                         uint32_t maxPacketCount, SImuSettings& settings, std::string& message);
    // The times (100 ns ticks) of the channel's first and last records; false, leaving them, when
    // the channel cannot be read or is empty.
    static bool F_getPeriod(const std::string& path, const std::string& channel, int64_t& first,
                            int64_t& last);
    // The equipment type of the channel's first record.
    static bool F_readEquipmentType(const std::string& path, const std::string& channel, int32_t& type);
    // The channel of the file holding IMU data: a channel named exactly "IMU" with definition id 0
    // wins; else the first of definition id 0, else one named "IMU", else the first.
    static bool F_findImuChannel(const std::string& path, std::string& channel);
    // The names of the file's channels, in the file's order; none when its header cannot be read.
    static std::vector<std::string> F_getChannelNames(const std::string& path);
};
} // namespace Application_CormalIns
