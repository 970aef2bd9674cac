/*
 * Manages the partner link between two DVL tracks and adds the speed bias to the speed sensor's
 * checks. Links are kept mutual, so both ends are cleared or set together.
 */
#include "business/sensors/dvl.h"

namespace Business_Inertial
{

CDvl::CDvl(const CDvl& other)
    : CSpeedSensor(other), m_partner(nullptr), m_track(other.m_track), m_speedBias(other.m_speedBias)
{
}

CDvl& CDvl::operator=(const CDvl& other)
{
    if (this != &other)
    {
        CSpeedSensor::operator=(other);
        m_track = other.m_track;
        m_speedBias = other.m_speedBias;
    }
    return *this;
}

CDvl::~CDvl()
{
    // Clears the partner's pointer to this object before its memory goes.
    P_unlinkChain();
}

std::string CDvl::F_getTypeName() const
{
    return m_track == s_trackWater ? "dvl water-track" : "dvl bottom-track";
}

void CDvl::P_unlinkChain()
{
    // Each visited DVL loses its partner before the walk moves on, so a ring ends too.
    CDvl* next = m_partner;
    // For a pair A and B: A is cleared, B is cleared once next points back to A, and A's null
    // partner then ends the walk.
    m_partner = nullptr;
    while (next != nullptr)
    {
        CDvl* current = next;
        next = current->m_partner;
        current->m_partner = nullptr;
    }
}

void CDvl::P_linkWith(CDvl* other)
{
    if (other != nullptr && m_partner == other && other->m_partner == this)
        return;
    P_unlinkChain();
    if (other == nullptr)
        return;
    // Frees the other DVL's former partner, which would otherwise still point to it.
    other->P_unlinkChain();
    m_partner = other;
    other->m_partner = this;
}

bool CDvl::F_check(const Business::_S_checkOptions& options, Business::TRuleViolationList& violations) const
{
    bool ok = CSpeedSensor::F_check(options, violations);
    if (options.m_advancedParameters)
        ok = m_speedBias.F_check(options, violations) && ok;
    return ok;
}

} // namespace Business_Inertial
