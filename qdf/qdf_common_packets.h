#pragma once

#include "qdf/qdf_layout_packet.h"

#include <cstddef>
#include <cstdint>

// Packet classes of the data kinds shared by every family: UTC synchronisation, tide, sound
// velocity and atmospheric pressure.
namespace Storage_Qdf_Common
{

// The UTC date and time of day of a UTC packet, as it stands in the packet.
struct _S_qdfUtcTime
{
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    float second = 0.0F;
};

// The UTC packets (definition 7): the UTC year (word) from field kYearIndex, then month, day, hour
// and minute (bytes) and second (float).
template <class TPacket, std::uint32_t kVersion, std::size_t kYearIndex>
class CQdfUtcPacket : public Storage_Qdf::CQdfLayoutPacket<TPacket, 7, kVersion>
{
    using TBase = Storage_Qdf::CQdfLayoutPacket<TPacket, 7, kVersion>;

  public:
    using TBase::TBase;

    bool F_getUtcYear(std::uint16_t& year) const { return this->template F_getValue<kYearIndex>(year); }
    bool F_getUtcMonth(std::uint8_t& month) const { return this->template F_getValue<kYearIndex + 1>(month); }
    bool F_getUtcDay(std::uint8_t& day) const { return this->template F_getValue<kYearIndex + 2>(day); }
    bool F_getUtcHour(std::uint8_t& hour) const { return this->template F_getValue<kYearIndex + 3>(hour); }
    bool F_getUtcMinute(std::uint8_t& minute) const
    {
        return this->template F_getValue<kYearIndex + 4>(minute);
    }
    bool F_getUtcSecond(float& second) const { return this->template F_getValue<kYearIndex + 5>(second); }
    // The packet's date and its UTC date and time; false, as each getter, unless the packet has its
    // full size.
    bool F_getUtcTime(Tools_DateTime::CDateTimeSpan& date, _S_qdfUtcTime& time) const
    {
        return this->F_getDate(date) && F_getUtcYear(time.year) && F_getUtcMonth(time.month) &&
               F_getUtcDay(time.day) && F_getUtcHour(time.hour) && F_getUtcMinute(time.minute) &&
               F_getUtcSecond(time.second);
    }
};

// UTC synchronisation, version 1 (23 bytes; the year at offset 13).
class CQdfUtcPacketV1 : public CQdfUtcPacket<CQdfUtcPacketV1, 1, 3>
{
  public:
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B W 4B F">();

    using CQdfUtcPacket::CQdfUtcPacket;
};

// UTC synchronisation, version 2 (31 bytes; the year at offset 13).
class CQdfUtcPacketV2 : public CQdfUtcPacket<CQdfUtcPacketV2, 2, 3>
{
  public:
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B W 4B F R">();

    using CQdfUtcPacket::CQdfUtcPacket;
};

// UTC synchronisation, version 3 (22 bytes; the year at offset 12).
class CQdfUtcPacketV3 : public CQdfUtcPacket<CQdfUtcPacketV3, 3, 2>
{
  public:
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        {"date", typeDate, 1, natureUnknown, "Date of information, count of 100ns ticks"},
        kLatency,
        {"utcYear", typeWord, 1, natureUnknown, "UTC year"},
        {"utcMonth", typeByte, 1, natureUnknown, "UTC month"},
        {"utcDay", typeByte, 1, natureUnknown, "UTC day"},
        {"utcHour", typeByte, 1, natureUnknown, "UTC hour"},
        {"utcMinute", typeByte, 1, natureUnknown, "UTC minute"},
        {"utcSecond", typeFloat, 1, natureUnknown, "UTC second"},
    };

    using CQdfUtcPacket::CQdfUtcPacket;
};

// Water height.
class CQdfTidePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfTidePacketV1, 23, 1>
{
  public:
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"height", typeFloat, 1, natureDistance, "Water height, m"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Sound velocity at a depth.
class CQdfSoundVelocityPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfSoundVelocityPacketV1, 24, 1>
{
  public:
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"depth", typeFloat, 1, natureImmersion, "Depth of the measurement, m"},
        {"velocity", typeFloat, 1, natureSoundVelocity, "Sound velocity, m/s"},
        {"velocitySd", typeFloat, 1, natureSoundVelocity, "Standard deviation on sound velocity, m/s"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Atmospheric pressure (12 bytes).
class CQdfAtmosphericPressurePacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfAtmosphericPressurePacketV1, 22, 1>
{
  public:
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;

    // The float at offset 8.
    bool F_getPressure(float& pressure) const { return F_getValue<1>(pressure); }
};

} // namespace Storage_Qdf_Common
