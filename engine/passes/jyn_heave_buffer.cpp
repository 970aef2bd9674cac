/*
 * Spools the heave of one slot to a temporary file and plays it back once, oldest record first.
 * F_prepare fixes the delay that F_appendRecord subtracts from each step time, so it has to run
 * before the first append. Appending and reading keep separate indexes and use pwrite and pread,
 * so neither depends on the file's current position. The descriptor also serves as state: the
 * first append opens it and a failed read closes it, after which the buffer takes no more records.
 */
#include "engine/passes/jyn_heave_buffer.h"

#include "engine/outputs/temporary_file.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "qdf/qdf_byte_order.h"

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace Application_PelkorIns
{

namespace
{
// 8 bytes of ticks and 7 doubles of 8 bytes: 8 + 7 * 8 = 64.
constexpr std::size_t c_recordSize = 64;
}

CJynHeaveBuffer::CJynHeaveBuffer(TNotification& notifier, std::int32_t slot, std::int32_t kind)
    : m_notifier(notifier), m_slot(slot), m_kind(kind), m_delay(0)
{
}

CJynHeaveBuffer::~CJynHeaveBuffer()
{
    P_close();
}

void CJynHeaveBuffer::P_close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CJynHeaveBuffer::F_prepare(std::uint32_t frequency)
{
    m_delay = Tools_DateTime::CDateTimeSpan(0);
    if (m_kind != s_delayed)
        return true;
    std::int16_t samples = 0;
    const VORNA_Status status = m_vorna->VORNA_GetDelayedHeaveDelay(&samples);
    if (status != 0)
    {
        m_notifier.P_onMessage(E_error, std::string("failed to get VORNA tessel heave delay (") +
                                            F_getVornaStatusText(status) + ").");
        return false;
    }
    if (frequency == 0)
        return false;
    // The count is unsigned; seconds to the nearest tick, halves away from zero.
    const double seconds = static_cast<double>(static_cast<std::uint16_t>(samples)) / frequency;
    // 150 samples at 200 Hz are 0.75 s, kept as 7500000 ticks of 100 ns.
    m_delay = Tools_DateTime::CDateTimeSpan(static_cast<std::int64_t>(std::llround(seconds * 1e7)));
    return true;
}

bool CJynHeaveBuffer::F_appendRecord(const Business_Processing::CProcessingTime& time)
{
    // A kind that is neither delayed nor real-time stores these zeros.
    THeave heave{};
    if (m_kind == s_delayed || m_kind == s_realTime)
    {
        const VORNA_Status status = m_kind == s_delayed
                                        ? m_vorna->VORNA_GetDelayedHeave(m_slot, heave.data())
                                        : m_vorna->VORNA_GetRealTimeHeave(m_slot, heave.data());
        if (status != 0)
        {
            m_notifier.P_onMessage(
                E_error, std::string(m_kind == s_delayed ? "failed to get VORNA tessel heave result ("
                                                         : "failed to get VORNA real-time heave result (") +
                             F_getVornaStatusText(status) + ").");
            return false;
        }
    }
    if (m_fd < 0)
    {
        // A file without a descriptor means that its open failed or that reading has ended; the
        // buffer is not started again.
        if (m_file)
            return false;
        m_file = F_makeTemporaryFile("LST");
        if (!m_file)
            return false;
        m_fd = ::open(m_file->F_getPath().c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        m_written = 0;
        m_readIndex = 0;
    }
    std::uint8_t record[c_recordSize];
    const Tools_DateTime::CDateTimeSpan recordTime = time.F_getElapsedTime() - m_delay;
    // The cast keeps the bits, so a step earlier than the delay gets its negative time back in
    // F_readNextRecord.
    Storage_Qdf::P_putLe64(record, static_cast<std::uint64_t>(recordTime.F_getTicks()));
    for (std::size_t i = 0; i < heave.size(); ++i)
        Storage_Qdf::P_putLeDouble(record + 8 + 8 * i, heave[i]);
    const off_t offset = static_cast<off_t>(m_written * c_recordSize);
    if (::pwrite(m_fd, record, c_recordSize, offset) != static_cast<ssize_t>(c_recordSize))
        return false;
    // Counted only after a whole write, so the next append overwrites a record that was cut short.
    ++m_written;
    m_lastTime = Business_Processing::CProcessingTime(recordTime);
    return true;
}

bool CJynHeaveBuffer::F_readNextRecord(Business_Processing::CProcessingTime& time, THeave& heave)
{
    if (m_fd < 0)
        return false;
    std::uint8_t record[c_recordSize];
    const off_t offset = static_cast<off_t>(m_readIndex * c_recordSize);
    if (::pread(m_fd, record, c_recordSize, offset) != static_cast<ssize_t>(c_recordSize))
    {
        // With the descriptor closed, later calls stop at the first test; the file itself stays
        // until the buffer is destroyed.
        P_close();
        return false;
    }
    ++m_readIndex;
    time = Business_Processing::CProcessingTime(
        Tools_DateTime::CDateTimeSpan(static_cast<std::int64_t>(Storage_Qdf::F_getLe64(record))));
    for (std::size_t i = 0; i < heave.size(); ++i)
        heave[i] = Storage_Qdf::F_getLeDouble(record + 8 + 8 * i);
    return true;
}

} // namespace Application_PelkorIns
