#pragma once

// Telegrams made in code for the collector, file-set, fuzz and benchmark fixtures.

#include "pelkor_frame_builder.h"

#include <cstdint>
#include <vector>

namespace PelkorTest
{

namespace P = Communication_Protocol_Pelkor;

// A record of the layout with its header set and every payload field zero.
template <class T_record> T_record F_record(std::uint8_t id, std::uint8_t version)
{
    T_record record;
    P_setHeader(record, id, version);
    return record;
}

inline T_bytes F_imuV10(std::uint16_t counter, std::uint32_t timeTag)
{
    auto record = F_record<P::_S_insImuV10>(12, 0x10);
    record.counter = counter;
    record.date = timeTag;
    record.fog1 = 0.125f;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

inline T_bytes F_imu2V10(std::uint16_t counter, std::uint32_t timeTag)
{
    auto record = F_record<P::_S_insImu2V10>(17, 0x10);
    record.counter = counter;
    record.date = timeTag;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

inline T_bytes F_fogAcc(std::uint8_t equipment, std::uint16_t counter, float seconds)
{
    auto record = F_record<P::_S_insFogAcc>(0, equipment);
    record.counter = counter;
    record.date = seconds;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// Utc 0x13: utcTime in 0.1 ms; a zero date means a time of day only.
// date: the INS time tag the telegram is stamped with.
inline T_bytes F_utcV13(std::uint32_t utcTime, std::uint16_t year = 0, std::uint8_t month = 0,
                        std::uint8_t day = 0, std::uint32_t date = 0)
{
    auto record = F_record<P::_S_insUtcV13>(5, 0x13);
    record.date = date;
    record.utcTime = utcTime;
    record.utcYear = year;
    record.utcMonth = month;
    record.utcDay = day;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

inline T_bytes F_utcV12(double utcTime, std::uint16_t year = 0, std::uint8_t month = 0, std::uint8_t day = 0)
{
    auto record = F_record<P::_S_insUtcV12>(5, 0x12);
    record.utcTime = utcTime;
    record.utcYear = year;
    record.utcMonth = month;
    record.utcDay = day;
    return F_buildFrame(record, E_trailer::signedSum);
}

// Utc 0x10 (time of day as a float32, in the Depth 0x10 layout), checksum by generation.
inline T_bytes F_utcV10(float utcTime, E_trailer trailer = E_trailer::unsignedSum)
{
    auto record = F_record<P::_S_insDepthV10>(5, 0x10);
    record.depth = utcTime;
    return F_buildFrame(record, trailer);
}

inline T_bytes F_usblDetection(std::uint32_t seconds, std::uint32_t microseconds)
{
    auto record = F_record<P::_S_usblDetectionV01>(0x86, 0x01);
    record.interrogationSeconds = seconds;
    record.interrogationMicroSeconds = microseconds;
    record.detectionSeconds = seconds + 1;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

inline T_bytes F_usblBeaconPosition(std::uint32_t seconds, std::uint32_t microseconds)
{
    auto record = F_record<P::_S_usblBeaconPositionV01>(0x87, 0x01);
    record.emissionSeconds = seconds;
    record.emissionMicroSeconds = microseconds;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

inline T_bytes F_usblSvpInterface(std::int16_t index, std::int16_t count, float depth, float velocity)
{
    auto record = F_record<P::_S_usblSvpInterfaceV01>(0x85, 0x01);
    record.interfaceIndex = index;
    record.interfaceCount = count;
    record.depth = depth;
    record.soundVelocity = velocity;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

inline T_bytes F_haldorUtc(std::uint32_t seconds, std::uint32_t microseconds)
{
    auto record = F_record<P::_S_haldorUtcV01>(50, 0x01);
    record.hdSeconds = seconds;
    record.hdMicroSeconds = microseconds;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

inline T_bytes F_haldorDepth(std::uint32_t seconds, std::uint32_t microseconds)
{
    auto record = F_record<P::_S_haldorDepthV01>(57, 0x01);
    record.seconds = seconds;
    record.microSeconds = microseconds;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// The configuration of one beacon of count (version 0x02 layout).
inline T_bytes F_haldorBeaconConfiguration(std::uint8_t index, std::uint8_t count, std::uint8_t beaconId)
{
    auto record = F_record<P::_S_haldorBeaconConfigurationV02>(60, 0x02);
    record.beaconIndex = index;
    record.beaconCount = count;
    record.beaconId = beaconId;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// An OrvikNav 0x22 navigation telegram.
inline T_bytes F_orvikNavV22(std::uint32_t timeTag)
{
    auto record = F_record<P::_S_insOrvikNavV22>(18, 0x22);
    record.date = timeTag;
    record.latitude = 43.25;
    record.longitude = 5.375;
    record.heading = 123456;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// A configuration field telegram: the field number, then its value bytes.
inline T_bytes F_configuration(std::uint8_t field, std::vector<std::uint8_t> value)
{
    value.insert(value.begin(), field);
    return F_buildFrame(0x14, 0x10, value, E_trailer::unsignedSum);
}

// The configuration fields that complete what the INS handler must know besides the IMU
// telegrams: equipment 13, generation III, synchronisation by time and PPS.
inline T_bytes F_configurationCycle()
{
    T_bytes bytes = F_configuration(30, {13, 0, 0, 0, 0});
    P_append(bytes, F_configuration(29, {3}));
    P_append(bytes, F_configuration(42, {2}));
    return bytes;
}

// A log of count Imu 0x10 telegrams at frequency Hz from a counter and a time tag, with a Utc 0x13
// telegram carrying a calendar date every 10 frames when the day is given.
inline T_bytes F_imuLog(std::uint16_t firstCounter, std::uint32_t firstTimeTag, std::size_t count,
                        double frequency = 100.0, std::uint16_t year = 0, std::uint8_t month = 0,
                        std::uint8_t day = 0, std::uint32_t firstUtcTime = 0)
{
    T_bytes bytes;
    const std::uint32_t step = static_cast<std::uint32_t>(10000.0 / frequency);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto counter = static_cast<std::uint16_t>((firstCounter + i) % 6000);
        const auto timeTag = static_cast<std::uint32_t>((firstTimeTag + i * step) % 864000000u);
        P_append(bytes, F_imuV10(counter, timeTag));
        if (year != 0 && i % 10 == 0)
            P_append(bytes, F_utcV13(static_cast<std::uint32_t>(firstUtcTime + i * step), year, month, day,
                                     timeTag));
    }
    return bytes;
}

} // namespace PelkorTest
