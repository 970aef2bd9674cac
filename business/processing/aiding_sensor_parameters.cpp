/*
 * Builds, copies and checks the period-bound settings of one aiding sensor. Each add method first
 * asks F_isAxisAllowed, which searches a table of sensor kinds and axes, and only then appends a
 * part that points back to this object. Copying duplicates the parts and must be followed by
 * P_adoptParts, or the copies would still name the source as their owner. The sensor itself is
 * only referred to, so it has to outlive these parameters.
 */
#include "business/processing/aiding_sensor_parameters.h"

#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"

namespace Business_Processing_Ins
{
namespace
{

// Gives every sensor kind a plain function of the same signature, so the table can hold the kind
// test as a pointer.
template <class TSensor> bool isA(const Business_Inertial::CAidingSensor& sensor)
{
    return sensor.F_isKindOf<TSensor>();
}

// One permitted pair of kind and axis; a kind with several axes takes one row for each.
struct _S_allowedAxis
{
    bool (*m_isKind)(const Business_Inertial::CAidingSensor&);
    int32_t m_axis;
};

// Position sensors take All, Horizontal and Vertical; the DVL All and its three speed axes; every
// other sensor All only.
const _S_allowedAxis s_allowedAxes[] = {
    {isA<Business_Inertial::CGps>, SensorAxis::all},
    {isA<Business_Inertial::CGps>, SensorAxis::horizontal},
    {isA<Business_Inertial::CGps>, SensorAxis::vertical},
    {isA<Business_Inertial::CDvl>, SensorAxis::all},
    {isA<Business_Inertial::CDvl>, SensorAxis::xs1},
    {isA<Business_Inertial::CDvl>, SensorAxis::xs2},
    {isA<Business_Inertial::CDvl>, SensorAxis::xs3},
    {isA<Business_Inertial::CDepthSensor>, SensorAxis::all},
    {isA<Business_Inertial::CRangeMeter>, SensorAxis::all},
    {isA<Business_Inertial::CUsbl>, SensorAxis::all},
    {isA<Business_Inertial::CUsbl>, SensorAxis::horizontal},
    {isA<Business_Inertial::CUsbl>, SensorAxis::vertical},
    {isA<Business_Inertial::CEmLog>, SensorAxis::all},
    {isA<Business_Inertial::CDmi>, SensorAxis::all},
};

template <class TPart>
TPart* appendPart(Business::TOwnedList<TPart>& list, CAidingSensorParameters* owner, int32_t axis,
                  const Business_Processing::CUserProcessingPeriod& period)
{
    auto part = std::make_unique<TPart>(owner);
    part->P_setPeriod(period);
    part->P_setAxis(axis);
    list.push_back(std::move(part));
    // The local pointer is empty after the move, so the address comes from the list, which keeps
    // ownership.
    return list.back().get();
}

} // namespace

CAidingSensorParameters::CAidingSensorParameters(const CAidingSensorParameters& other)
    : CBusinessObject(other), ICheckable(other), m_sensor(other.m_sensor), m_enabled(other.m_enabled),
      m_operatingModes(Business::F_copyOwned(other.m_operatingModes)),
      m_userSds(Business::F_copyOwned(other.m_userSds)),
      m_minimumSds(Business::F_copyOwned(other.m_minimumSds))
{
    P_adoptParts();
}

CAidingSensorParameters& CAidingSensorParameters::operator=(const CAidingSensorParameters& other)
{
    // Assigning an object to itself would replace its parts by copies and leave callers with
    // pointers to deleted ones. A real assignment does end the life of the old parts.
    if (this != &other)
    {
        m_sensor = other.m_sensor;
        m_enabled = other.m_enabled;
        m_operatingModes = Business::F_copyOwned(other.m_operatingModes);
        m_userSds = Business::F_copyOwned(other.m_userSds);
        m_minimumSds = Business::F_copyOwned(other.m_minimumSds);
        P_adoptParts();
    }
    return *this;
}

void CAidingSensorParameters::P_adoptParts()
{
    for (auto& part : m_operatingModes)
        part->P_setOwner(this);
    for (auto& part : m_userSds)
        part->P_setOwner(this);
    for (auto& part : m_minimumSds)
        part->P_setOwner(this);
}

bool CAidingSensorParameters::F_isAxisAllowed(int32_t axis) const
{
    // The kind tests dereference the sensor, so a missing one is turned away first and no axis is
    // allowed.
    if (m_sensor == nullptr)
        return false;
    // Kind and axis must match in the same row. An EM log with the vertical axis finds none, so
    // F_addUserSd returns null and adds nothing.
    for (const _S_allowedAxis& allowed : s_allowedAxes)
        if (allowed.m_axis == axis && allowed.m_isKind(*m_sensor))
            return true;
    return false;
}

COperatingMode*
CAidingSensorParameters::F_addOperatingMode(int32_t axis,
                                            const Business_Processing::CUserProcessingPeriod& period)
{
    return F_isAxisAllowed(axis) ? appendPart(m_operatingModes, this, axis, period) : nullptr;
}

CUserSd* CAidingSensorParameters::F_addUserSd(int32_t axis,
                                              const Business_Processing::CUserProcessingPeriod& period)
{
    return F_isAxisAllowed(axis) ? appendPart(m_userSds, this, axis, period) : nullptr;
}

CMinimumSd* CAidingSensorParameters::F_addMinimumSd(int32_t axis,
                                                    const Business_Processing::CUserProcessingPeriod& period)
{
    return F_isAxisAllowed(axis) ? appendPart(m_minimumSds, this, axis, period) : nullptr;
}

bool CAidingSensorParameters::F_check(const Business::_S_checkOptions& options,
                                      Business::TRuleViolationList& violations) const
{
    // A disabled sensor passes whatever its parts contain, and no violation is added for them.
    if (!m_enabled)
        return true;
    bool ok = Business::F_checkOwned(m_operatingModes, options, violations);
    // The call stands to the left of the && so that it runs even after an earlier failure;
    // swapped, later lists would go unreported.
    ok = Business::F_checkOwned(m_userSds, options, violations) && ok;
    ok = Business::F_checkOwned(m_minimumSds, options, violations) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
