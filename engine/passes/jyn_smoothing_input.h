#pragma once

// What the forward and backward passes leave for the smoothing pass, kept in three temporary files
// and read back in matching time slots.
//
// Forward and backward files: per time slot (one Kalman cycle) the filter's 800-byte covariance
// block at the start of the slot, then one 144-byte state record per IMU step (step start and end
// as signed 100-ns ticks, the 15 navigation states, the geoid height), then the 800-byte block where
// the pass's propagation over the slot ended, as the Kalman cycle closing the slot predicted it (the
// start block again when no cycle closed it). The backward pass writes its slots in decreasing time,
// so the k-th block from the end of the backward file is the partner of the k-th forward block. Information
// file: per forward IMU step, the step's two times and the output events that fell in it.
//
// Every failure is reported to the notifier as an error and answered false. The files are deleted
// by the destructor whatever happened.

#include "business/time/processing_period.h"
#include "business/time/processing_time.h"
#include "engine/outputs/jyn_output.h"
#include "engine/passes/vorna_interface.h"
#include "foundation/process_interfaces.h"
#include "platform/temporary_file.h"
#include "qdf/buffer_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorIns
{

class CJynSmoothingInput
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;

    static constexpr int c_stateCount = 15;
    static constexpr int c_covarianceCount = 100;
    static constexpr std::size_t c_covarianceBytes = c_covarianceCount * sizeof(double);
    static constexpr std::size_t c_stateRecordBytes = 2 * 8 + c_stateCount * 8 + 8;
    // The run starts from the end of the data.
    static constexpr std::int32_t c_modeFromEnd = 1;

    explicit CJynSmoothingInput(TNotification& notifier,
                                CVornaInterface& vorna = CVornaInterface::F_getLibrary())
        : m_notifier(notifier), m_vorna(vorna)
    {
    }
    CJynSmoothingInput(const CJynSmoothingInput&) = delete;
    CJynSmoothingInput& operator=(const CJynSmoothingInput&) = delete;
    ~CJynSmoothingInput();

    // Creates the three files; the direction starts as the mode.
    bool F_open(std::int32_t mode);
    // 0: the slots go to the forward file; other values: to the backward file.
    void P_setDirection(std::int32_t direction) { m_direction = direction; }
    std::int32_t F_getDirection() const { return m_direction; }

    // The filter's covariance block, at the start of a slot (closing the slot before, when still open).
    bool F_storeCovariance();
    // The filter's predicted covariance block of the cycle that has just closed the open slot.
    bool F_storeEndCovariance();
    // The filter's states and geoid height after the IMU step [start, end].
    bool F_storeStates(const Business_Processing::CProcessingTime& start,
                       const Business_Processing::CProcessingTime& end);
    // The output events of the forward step [t0, t1].
    bool F_storeInformation(const Business_Processing::CProcessingTime& t0,
                            const Business_Processing::CProcessingTime& t1,
                            const std::vector<_S_sensorEvent>& events);

    // Ready to read: false when the passes stored different numbers of slots or the run starts from
    // the end.
    bool F_prepareSmoothing();
    // The next slot of n IMU steps: both passes' covariance blocks (100 doubles each) at their start of
    // the slot and where their propagation over it ended (either may be null), n × 15 states of each
    // pass in increasing time, the forward steps' periods and geoid heights.
    bool F_readTimeSlot(int n, double* forwardCovariance, double* backwardCovariance, double* forwardStates,
                        double* backwardStates, Business_Processing::CProcessingPeriod* periods,
                        double* forwardGeoidHeights, double* forwardEndCovariance = nullptr,
                        double* backwardEndCovariance = nullptr);
    // The next information record. The events come back without their data-source object (the key
    // names the source).
    bool F_readInformation(Business_Processing::CProcessingTime& t0, Business_Processing::CProcessingTime& t1,
                           std::vector<_S_sensorEvent>& events);

    std::int32_t F_getForwardSlotCount() const { return m_forwardSlots; }
    std::int32_t F_getBackwardSlotCount() const { return m_backwardSlots; }
    std::int32_t F_getRemaining() const { return m_remaining; }

  private:
    bool F_fail(std::uint32_t id, const std::string& insert);
    bool F_write(Storage::CBufferFile& file, const void* data, std::size_t size);
    bool F_read(Storage::CBufferFile& file, void* data, std::size_t size);
    // Writes the open slot's end block of the current direction.
    bool F_closeSlot(const double* covariance);
    void P_removeFiles();

    TNotification& m_notifier;
    CVornaInterface& m_vorna;
    std::int32_t m_mode = 0;
    std::int32_t m_direction = 0;
    // The stores take a record every sample: large buffers keep their writes and reads few.
    static constexpr std::size_t c_storeBufferBytes = 256 * 1024;
    Storage::CBufferFile m_forward{c_storeBufferBytes};
    Storage::CBufferFile m_backward{c_storeBufferBytes};
    Storage::CBufferFile m_information{c_storeBufferBytes};
    std::unique_ptr<Platform::CTemporaryFile> m_files[3];
    std::int32_t m_forwardSlots = 0;
    std::int32_t m_backwardSlots = 0;
    std::int32_t m_remaining = 0;
    // Per direction: a slot whose end block is still to come, and its start block.
    bool m_slotOpen[2] = {false, false};
    double m_slotStart[2][c_covarianceCount] = {};
    std::vector<std::uint8_t> m_record;
    std::vector<std::uint8_t> m_body; // an information record's events, as read
    // An information record: its head (two dates, the count of events and the size of the rest), each
    // event's head (date, data file, key length), and the largest rest a sound record can have.
    static constexpr std::size_t c_informationHeadBytes = 24;
    static constexpr std::size_t c_eventHeadBytes = 16;
    static constexpr std::size_t c_largestInformationBody = std::size_t{64} << 20;
};

} // namespace Application_PelkorIns
