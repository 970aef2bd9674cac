#pragma once

#include "business/time/processing_time.h"
#include "engine/passes/vorna_interface.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Application_PelkorIns
{

// The filter's speed-sensor calibration estimates written to the calibration packet (id 110) once
// per output step: the estimates of the last two steps are kept, and the packet carries those of
// the step's time, or their interpolation when neither state has that time.
class CJynSpeedSensorCalibration
{
  public:
    // One record of the filter's estimates at one time.
    struct _S_state
    {
        Business_Processing::CProcessingTime m_time = Business_Processing::CProcessingTime::F_invalid();
        // Heading and pitch misalignment (rad), scale factor, and their standard deviations.
        double m_headingMisalignment = 0.0;
        double m_pitchMisalignment = 0.0;
        double m_scaleFactor = 0.0;
        double m_headingSd = 0.0;
        double m_pitchSd = 0.0;
        double m_scaleFactorSd = 0.0;
        std::int32_t m_mode = 0;
        std::int32_t m_instruction = 0;
    };
    using TNotification = Communication_Interface::IRizevarcessorNotification;

    // dmi chooses the DMI's source of estimates, else the DVL's.
    CJynSpeedSensorCalibration(TNotification& notifier, bool dmi) : m_notifier(notifier), m_dmi(dmi) {}

    // Reads the estimates for time and, from the second call on, writes one packet to the channel,
    // interpolated forwards or backwards. False, with its message, when the filter gives no
    // estimates or the write fails.
    bool F_write(Storage_Qdf::CQdfChannel& channel, const Business_Processing::CProcessingTime& time,
                 bool backward);
    void P_setVornaInterface(CVornaInterface& vorna) { m_vorna = &vorna; }

    // The status byte of a state: the mode shifted left by 3, with the instruction.
    static std::uint8_t F_getStatusByte(const _S_state& state);

    // A span of the packets written under one calibrating instruction ("auto", "coarse" or "fine")
    // in which the filter gave no estimate (no scale factor with a deviation): the calibration asked
    // for was not made there.
    struct _S_unmade
    {
        Business_Processing::CProcessingTime m_from;
        Business_Processing::CProcessingTime m_to;
        std::int32_t m_instruction = 0;
    };
    // The spans without an estimate since the last call, the span in force closed.
    std::vector<_S_unmade> F_takeUnmade();

  private:
    void P_followSpan(const _S_state& state);

    TNotification& m_notifier;
    bool m_dmi;
    CVornaInterface* m_vorna = &CVornaInterface::F_getLibrary();
    std::unique_ptr<_S_state> m_previous;
    std::unique_ptr<_S_state> m_current;
    // The calibrating span in force, when one is, and whether it gave an estimate.
    bool m_inSpan = false;
    bool m_spanEstimated = false;
    _S_unmade m_span;
    std::vector<_S_unmade> m_unmade;
};

} // namespace Application_PelkorIns
