#pragma once

#include "business/sensors/speed_bias.h"
#include "business/sensors/speed_sensor.h"

namespace Business_Inertial
{

// One track of a Doppler velocity log. A physical DVL gives two objects, one per track, linked
// as partners; a partner never refers to a destroyed DVL.
class CDvl : public CSpeedSensor
{
  public:
    static constexpr int32_t s_trackBottom = 0;
    static constexpr int32_t s_trackWater = 1;

    CDvl() = default;
    // A copy has no partner: a link joins two given objects, never a copy.
    CDvl(const CDvl& other);
    // Copies every member but the partner, which stays as it was.
    CDvl& operator=(const CDvl& other);
    ~CDvl() override;

    std::string F_getTypeName() const override;

    // Makes this DVL and the other one partners (none: unlinks this DVL's partner chain).
    void P_linkWith(CDvl* other);
    CDvl* F_getPartner() const { return m_partner; }

    int32_t F_getTrack() const { return m_track; }
    void P_setTrack(int32_t track) { m_track = track; }

    CSpeedBias& F_getSpeedBias() { return m_speedBias; }
    const CSpeedBias& F_getSpeedBias() const { return m_speedBias; }

    // The speed sensor's rules, then the speed bias when the advanced parameters are shown.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    // Clears this DVL's partner, then that partner's, and so on to the end of the chain.
    void P_unlinkChain();

    CDvl* m_partner = nullptr;
    int32_t m_track = s_trackBottom;
    CSpeedBias m_speedBias;
};

} // namespace Business_Inertial
