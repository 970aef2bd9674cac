#pragma once

#include "decoder/pelkor_parser.h"
#include "foundation/date_time.h"
#include "foundation/imu_frequency_detector.h"
#include "foundation/process_interfaces.h"

#include <cstdint>
#include <memory>

namespace Application_PelkorDecode
{

// Collects when one raw log starts and ends, from the frames of its beginning and its end: the
// first and last IMU time tags and counters, the first and last INS UTC dates, and the first and
// last USBL and Haldor dates; it also feeds an IMU frequency detector. A file whose IMU telegrams
// change kind or version is refused (an IMU handler answers false).
class CChronoInfoCollector : public Communication_Protocol_Pelkor::CPelkorParser
{
  public:
    struct _S_insRecord
    {
        std::uint8_t id = 0;
        std::uint8_t version = 0;       // 0 for FogAcc, whose byte 3 is no version
        std::uint32_t firstTimeTag = 0; // 0.1 ms
        std::uint16_t firstCounter = 0;
        std::uint32_t lastTimeTag = 0;
        std::uint16_t lastCounter = 0;
        std::uint64_t imuCount = 0;
        bool utcSeen = false;
        Tools_DateTime::CDateTime firstUtcDate;
        Tools_DateTime::CDateTime lastUtcDate;
        bool datePresent = false; // the last accepted UTC telegram carried a calendar date
    };

    struct _S_dateSpan
    {
        Tools_DateTime::CDateTime firstDate;
        Tools_DateTime::CDateTime lastDate;
    };

    // notifier (may be none) receives the error; maxMissingCount is the frequency detector's
    // largest counter step.
    CChronoInfoCollector(Communication_Interface::IImporterNotification* notifier,
                         std::uint16_t maxMissingCount);
    ~CChronoInfoCollector() override;

    // The IMU span: false unless at least two IMU telegrams were counted.
    bool F_getImuCounters(std::uint32_t& firstTimeTag, std::uint16_t& firstCounter,
                          std::uint32_t& lastTimeTag, std::uint16_t& lastCounter) const;
    // The first and last INS UTC dates; datePresent false means they are times of day placed on
    // 2000-01-01. False unless the IMU span is usable and a UTC telegram was taken.
    bool F_getImuDates(Tools_DateTime::CDateTime& firstDate, Tools_DateTime::CDateTime& lastDate,
                       bool& datePresent) const;
    const _S_insRecord* F_getInsRecord() const { return m_ins.get(); }
    const _S_dateSpan* F_getUsblSpan() const { return m_usbl.get(); }
    const _S_dateSpan* F_getHaldorSpan() const { return m_haldor.get(); }
    const Business_Inertial::CImuFrequencyDetector& F_getFrequencyDetector() const
    {
        return m_frequencyDetector;
    }

    bool F_onInsFogAcc(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                       std::uint32_t high) override;
    bool F_onInsImuV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                       std::uint32_t high) override;
    bool F_onInsImuV00(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                       std::uint32_t high) override;
    bool F_onInsImu2V20(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                        std::uint32_t high) override;
    bool F_onInsImu2V11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                        std::uint32_t high) override;
    bool F_onInsImu2V10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                        std::uint32_t high) override;
    bool F_onInsUtcV13(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                       std::uint32_t high) override;
    bool F_onInsUtcV12(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                       std::uint32_t high) override;
    bool F_onInsUtcV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                       std::uint32_t high) override;
    bool F_onInsUtcV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                       std::uint32_t high) override;
    bool F_onUsblDetectionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                              std::uint32_t high) override;
    bool F_onUsblBeaconPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high) override;
    bool F_onHaldorUtcV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                          std::uint32_t high) override;
    bool F_onHaldorStartOfRecurrenceV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                        std::uint32_t high) override;
    bool F_onHaldorSlamPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high) override;
    bool F_onHaldorSvPressureV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                 std::uint32_t high) override;
    bool F_onHaldorPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                               std::uint32_t high) override;
    bool F_onHaldorDepthV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                            std::uint32_t high) override;
    bool F_onHaldorSpeedV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                            std::uint32_t high) override;
    bool F_onHaldorTrackingV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                               std::uint32_t high) override;

  private:
    bool F_onImu(std::uint8_t id, std::uint8_t version, std::uint32_t timeTag, std::uint16_t counter);
    // Seconds of the UTC day on 2000-01-01 (no calendar date in the telegram).
    void P_onTimeOfDay(double utcTime);
    // A telegram with an optional calendar date (all parts 0: none).
    void P_onUtc(std::uint16_t year, std::uint16_t month, std::uint16_t day, double utcTime);
    void P_takeUtc(const Tools_DateTime::CDateTime& date, bool datePresent, bool updateDatePresent);
    static void P_extend(std::unique_ptr<_S_dateSpan>& span, std::uint32_t seconds,
                         std::uint32_t microseconds);

    Communication_Interface::IImporterNotification* m_notifier;
    std::unique_ptr<_S_insRecord> m_ins;
    std::unique_ptr<_S_dateSpan> m_usbl;
    std::unique_ptr<_S_dateSpan> m_haldor;
    Business_Inertial::CImuFrequencyDetector m_frequencyDetector;
};

} // namespace Application_PelkorDecode
