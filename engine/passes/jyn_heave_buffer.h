#pragma once

#include "business/time/processing_time.h"
#include "engine/passes/vorna_interface.h"
#include "foundation/process_interfaces.h"
#include "platform/temporary_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Application_PelkorIns
{

// The heave of one output slot for every IMU step of the forward pass, kept in a temporary file of
// 64-byte records (the step time less the heave delay, then seven doubles) and given back in order.
class CJynHeaveBuffer
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    using THeave = std::array<double, 7>;
    static constexpr std::int32_t s_delayed = 1;
    static constexpr std::int32_t s_realTime = 2;

    CJynHeaveBuffer(TNotification& notifier, std::int32_t slot, std::int32_t kind);
    CJynHeaveBuffer(const CJynHeaveBuffer&) = delete;
    CJynHeaveBuffer& operator=(const CJynHeaveBuffer&) = delete;
    // Closes and deletes the file.
    ~CJynHeaveBuffer();

    // The delayed heave's delay: the filter's sample count divided by the IMU rate; 0 for the
    // real-time heave. False, worded, when the filter gives no count or the rate is 0.
    bool F_prepare(std::uint32_t frequency);
    // Appends the slot's heave for the step; false, worded for a filter failure, silently for a file
    // failure.
    bool F_appendRecord(const Business_Processing::CProcessingTime& time);
    // The next record in order; false before the first record, after the last one (the file is then
    // closed) and on a read error.
    bool F_readNextRecord(Business_Processing::CProcessingTime& time, THeave& heave);

    const Tools_DateTime::CDateTimeSpan& F_getDelay() const { return m_delay; }
    // The time of the last record appended (the step time less the delay); undefined before any.
    const Business_Processing::CProcessingTime& F_getLastTime() const { return m_lastTime; }
    std::string F_getPath() const { return m_file ? m_file->F_getPath() : std::string(); }
    void P_setVornaInterface(CVornaInterface& vorna) { m_vorna = &vorna; }

  private:
    void P_close();

    TNotification& m_notifier;
    CVornaInterface* m_vorna = &CVornaInterface::F_getLibrary();
    std::int32_t m_slot;
    std::int32_t m_kind;
    int m_fd = -1;
    // The temporary file, owned by this process; deleted with the buffer.
    std::unique_ptr<Platform::CTemporaryFile> m_file;
    std::uint64_t m_written = 0;
    std::uint64_t m_readIndex = 0;
    Tools_DateTime::CDateTimeSpan m_delay;
    Business_Processing::CProcessingTime m_lastTime{Business_Processing::CProcessingTime::E_undefined};
};

} // namespace Application_PelkorIns
