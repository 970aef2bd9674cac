#pragma once

#include "engine/readers/reader_usbl.h"
#include "engine/sensors/jyn_3d_pos_aiding_sensor.h"
#include "parameters/usbl.h"

namespace Application_PelkorIns
{

// A USBL positioning system: the transponder's horizontal position and its altitude (the negated
// depth) per record. Its reader keeps only the transponder the sensor names.
class CJynUsbl : public CJyn3dPosAidingSensor
{
  public:
    CJynUsbl(TNotification& notifier, Application_Readers_Ins::CReaderUsbl& reader,
             const PelkorIns::Business_Inertial::CUsbl& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    // False with message 642 when the sensor's transponder code is a number beyond 65535.
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override;
    std::uint32_t F_getInstance() const { return m_instance; }

  private:
    Application_Readers_Ins::CReaderUsbl& m_reader;
    std::uint32_t m_instance;
    bool m_transponderRefused = false;
};

} // namespace Application_PelkorIns
