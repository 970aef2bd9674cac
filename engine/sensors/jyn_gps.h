#pragma once

#include "engine/readers/reader_gps.h"
#include "engine/sensors/jyn_3d_pos_aiding_sensor.h"
#include "parameters/gps.h"

namespace Application_PelkorIns
{

// A GNSS receiver read from a GPS channel or computed by the GNSS engine during the passes: a position and an
// altitude per record, the geoidal separation, and the resets that the operating mode 1 asks for.
class CJynGps : public CJyn3dPosAidingSensor
{
  public:
    CJynGps(TNotification& notifier, Application_Readers_Ins::CReaderGps& reader,
            const PelkorIns::Business_Inertial::CGps& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    // With the GNSS engine's positions a feed asks the engine for its next epoch once the epoch read
    // before has been handed to the filter.
    bool F_feedForwardUntil(const Business_Processing::CProcessingTime& earlier,
                            const Business_Processing::CProcessingTime& later, bool& pending) override;
    bool F_feedBackwardUntil(const Business_Processing::CProcessingTime& earlier,
                             const Business_Processing::CProcessingTime& later, bool& pending) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    // An epoch of the engine's forward computation held at the end of the pass is not one of the
    // backward computation's: it is dropped.
    bool F_restartPass() override;
    void P_getLabel(std::string& label) const override;
    // The filter keeps one position and one altitude of each receiver.
    bool F_holdsOneMeasurement() const override { return true; }
    std::uint32_t F_getInstance() const { return m_instance; }

  private:
    bool F_feedEngineEpoch(bool forward, const Business_Processing::CProcessingTime& earlier,
                           const Business_Processing::CProcessingTime& later, bool& pending);

    Application_Readers_Ins::CReaderGps& m_reader;
    const PelkorIns::Business_Inertial::CGps& m_gps;
    std::uint32_t m_instance;
    // An engine epoch read ahead of the IMU time, kept until its step hands it to the filter: the
    // engine computes its next epoch only after this one, so a read in its place would lose it.
    bool m_engineFixHeld = false;
};

} // namespace Application_PelkorIns
