#pragma once

#include "engine/jyn_3d_pos_aiding_sensor.h"
#include "engine/reader_gps.h"
#include "parameters/gps.h"

namespace Application_PelkorIns
{

// A GNSS receiver read from a GPS channel: a position and an altitude per record, the geoidal
// separation, and the resets that the operating mode 1 asks for.
class CJynGps : public CJyn3dPosAidingSensor
{
  public:
    CJynGps(TNotification& notifier, Application_Readers_Ins::CReaderGps& reader,
            const PelkorIns::Business_Inertial::CGps& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override;
    std::uint32_t F_getInstance() const { return m_instance; }

  private:
    Application_Readers_Ins::CReaderGps& m_reader;
    const PelkorIns::Business_Inertial::CGps& m_gps;
    std::uint32_t m_instance;
};

} // namespace Application_PelkorIns
