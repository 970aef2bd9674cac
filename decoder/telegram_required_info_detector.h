#pragma once

#include "decoder/pelkor_parser.h"
#include "foundation/imu_frequency_detector.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Application_PelkorDecode
{

// The name of an equipment type code; "unknown-<code>" for a code without a name.
std::string F_getEquipmentName(int code);
// Whether the code names one of the equipment types above.
bool F_isKnownEquipment(int code);

// Finds what the INS handler must know before it can date INS telegrams: the equipment type, the
// IMU frequency, the INS generation, the first IMU time tag and the synchronisation method. It
// keeps the frames it examined in a bounded queue, so that the handler writes them in their order
// once the information is complete.
class CTelegramRequiredInfoDetector : public Communication_Protocol_Pelkor::CPelkorParser
{
  public:
    // Receives the detector's messages (level, text).
    using TReport = std::function<void(int, const std::string&)>;

    enum E_imuKind : int
    {
        c_noImu = 0,
        c_fogAcc = 1,
        c_imuV00 = 2,
        c_imuV10 = 3,
        c_imu2V10 = 4,
        c_imu2V11 = 5,
        c_imu2V20 = 6,
    };

    explicit CTelegramRequiredInfoDetector(TReport report);
    ~CTelegramRequiredInfoDetector() override;

    // Sets the queue's capacity in frames and the frequency detection's limits; always true (the
    // queue grows with its frames up to the capacity).
    bool F_createQueue(std::size_t capacity, std::uint16_t maxMissingCount, std::uint32_t minImuFrameCount);
    // Appends the frame; false when the queue is full, the frame shorter than 6 bytes or its length
    // byte not its length. While the information is incomplete, the answer is the examination's.
    bool F_pushFrame(const std::uint8_t* frame, std::size_t length, std::uint64_t position);
    // Whether F_pushFrame would queue the frame only for F_popFrame to hand it straight back: the
    // information is complete, the queue empty and the frame one it takes. Such a frame need not be
    // queued.
    bool F_passesStraightThrough(const std::uint8_t* frame, std::size_t length) const
    {
        return m_queue.empty() && m_capacity > 0 && F_isComplete() && F_isPushable(frame, length);
    }
    // Puts the frame back at the head of the queue (checked as above, the capacity excepted).
    bool F_unreadFrame(const std::uint8_t* frame, std::size_t length, std::uint64_t position);
    // Takes the oldest frame; false when the queue is empty. frame holds 256 bytes.
    bool F_popFrame(std::uint8_t* frame, std::size_t& length, std::uint64_t& position);
    // Examines the queued frames from the oldest, leaving them queued, until the information is
    // complete, an examination answers false or the queue is exhausted.
    bool F_replayQueue();
    // One detection step.
    bool F_examineFrame(const std::uint8_t* frame, std::size_t length, std::uint64_t position);
    bool F_isComplete() const;
    // Forgets the information (the queue stays), for a new output segment.
    void P_resetInformation();

    std::size_t F_getQueuedCount() const { return m_queue.size(); }
    int F_getEquipmentType() const { return m_equipmentType; }
    int F_getGeneration() const { return m_generation; }
    std::uint32_t F_getImuFrequency() const { return m_imuFrequency; }
    bool F_hasFirstImuDate() const { return m_firstImuDateValid; }
    // Ticks of 100 ns.
    std::int64_t F_getFirstImuDate() const { return m_firstImuDate; }
    int F_getImuKind() const { return m_imuKind; }
    // -2 not yet known, -1 unknown, 0 none, 1 time only, 2 time and PPS.
    int F_getSynchronizationMethod() const { return m_synchronizationMethod; }

    bool F_onInsFogAcc(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                       std::uint32_t positionHigh) override;
    bool F_onInsImuV10(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                       std::uint32_t positionHigh) override;
    bool F_onInsImuV00(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                       std::uint32_t positionHigh) override;
    bool F_onInsImu2V20(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                        std::uint32_t positionHigh) override;
    bool F_onInsImu2V11(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                        std::uint32_t positionHigh) override;
    bool F_onInsImu2V10(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                        std::uint32_t positionHigh) override;
    bool F_onInsOrvikConfigurationV10(const std::uint8_t* frame, std::size_t length, bool& handled,
                                      std::uint32_t positionLow, std::uint32_t positionHigh) override;

  private:
    struct _S_entry
    {
        std::array<std::uint8_t, 256> bytes;
        std::uint8_t length;
        std::uint64_t position;
    };

    static bool F_isPushable(const std::uint8_t* frame, std::size_t length);
    // The common steps of the IMU handlers: the kind, the equipment type when the telegram has one
    // (negative otherwise), the first date and a frequency sample. A date that is not a finite,
    // plausible number of seconds is not taken.
    bool F_onImu(int kind, int equipmentType, double seconds, std::uint16_t counter);
    void P_setEquipmentType(int code);
    void P_setGeneration(int generation);
    void P_setSynchronizationMethod(int method);

    TReport m_report;
    std::size_t m_capacity = 1000;
    std::uint16_t m_maxMissingCount = 10;
    std::uint32_t m_minImuFrameCount = 200;
    std::deque<_S_entry> m_queue;
    std::unique_ptr<Business_Inertial::CImuFrequencyDetector> m_frequencyDetector;
    int m_equipmentType = 0;
    int m_generation = 0;
    std::uint32_t m_imuFrequency = 0;
    bool m_firstImuDateValid = false;
    std::int64_t m_firstImuDate = 0;
    int m_imuKind = c_noImu;
    int m_synchronizationMethod = -2;
};

} // namespace Application_PelkorDecode
