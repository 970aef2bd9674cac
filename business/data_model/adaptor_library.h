#pragma once

#include "business/time/processing_time_adaptor.h"
#include "foundation/business_object.h"
#include "foundation/geographic_position_adaptor.h"
#include "foundation/physical_value_adaptor.h"

#include <array>
#include <cstddef>
#include <string>

namespace Business_Project
{

// The value-to-text adaptors of every kind of data, with their units, plus the adaptor of
// processing times. The GUI keeps one as the user's preferences and every project carries one;
// the engine builds it without the temperature kind.
class CAdaptorLibrary : public Business::CBusinessObject
{
  public:
    // The kinds of data; the geographic position has its own adaptor, every other kind a
    // physical-value adaptor.
    enum E_kind : int32_t
    {
        E_duration = 1,
        E_altitude,
        E_soundVelocity,
        E_attitude,
        E_attitudeSd,
        E_distance,
        E_angularSpeed,
        E_linearAcceleration,
        E_linearSpeed,
        E_linearSpeedSd,
        E_geographicPosition,
        E_projectedCoordinates, // no name: never written to nor read from a file
        E_scaleFactor,
        E_timeDrift,
        E_crossVariance,
        E_rawFogMeasurement,
        E_rawAccMeasurement,
        E_travelTime,
        E_signalToNoiseRatio,
        E_phase,
        E_range,
        E_rangeSd,
        E_misalignment,
        E_leverArm,
        E_speedBias,
        E_positionSd,
        E_genericAngle,
        E_pressure,
        E_density,
        E_conductivity,
        E_temperature,
        E_lastKind = E_temperature
    };

    enum class E_build
    {
        E_gui,
        E_engine // no temperature kind
    };

    // The value the library uses for pi.
    static constexpr double s_pi = 3.14159265358979;

    // Every kind with its default units and current unit, "." as decimal separator.
    explicit CAdaptorLibrary(E_build build = E_build::E_gui);
    CAdaptorLibrary(const CAdaptorLibrary&) = default;
    CAdaptorLibrary& operator=(const CAdaptorLibrary&) = default;
    ~CAdaptorLibrary() override = default;

    // The "data" name of a kind ("duration", ..., "temperature"); empty for the projected
    // coordinates and for a number that is no kind.
    static std::string F_getKindName(int32_t kind);
    // The kind of a "data" name (exact spelling); 0 for any other text.
    static int32_t F_kindFromName(const std::string& name);

    // Whether this library holds the kind (the engine's build has no temperature).
    bool F_hasKind(int32_t kind) const;
    // The physical-value adaptor of a kind; none for the geographic position and for a kind the
    // library does not hold.
    Business_UserInterface_Text::CPhysicalValueAdaptor* F_getAdaptor(int32_t kind);
    const Business_UserInterface_Text::CPhysicalValueAdaptor* F_getAdaptor(int32_t kind) const;
    // By "data" name, the same way.
    Business_UserInterface_Text::CPhysicalValueAdaptor* F_findAdaptor(const std::string& name);

    Business_UserInterface_Text::CGeographicPositionAdaptor& F_getGeographicPositionAdaptor()
    {
        return m_position;
    }
    const Business_UserInterface_Text::CGeographicPositionAdaptor& F_getGeographicPositionAdaptor() const
    {
        return m_position;
    }
    CProcessingTimeAdaptor& F_getProcessingTimeAdaptor() { return m_processingTime; }
    const CProcessingTimeAdaptor& F_getProcessingTimeAdaptor() const { return m_processingTime; }

    // One character (UTF-8).
    const std::string& F_getDecimalSeparator() const { return m_decimalSeparator; }
    // The library's separator and that of every adaptor it holds; an empty text is ignored.
    void P_setDecimalSeparator(const std::string& separator);

    // True when, for a kind both libraries hold (the seconds units of the span adaptor, kinds 1 to
    // 10, kinds 12 to 31), this library has a unit that the other lacks or has with another
    // multiplier, divisor or offset. Labels are not compared.
    bool F_hasNewUnits(const CAdaptorLibrary& other) const;
    // Copies every unit of those kinds into the other library: missing symbols are added,
    // existing ones take this library's numbers and label. The other's current units stay.
    void P_mergeUnitsInto(CAdaptorLibrary& other) const;

  private:
    static constexpr std::size_t s_physicalCount = 30;
    static std::size_t F_slotOf(int32_t kind);
    void P_addDefaultUnits();

    E_build m_build;
    std::string m_decimalSeparator = ".";
    CProcessingTimeAdaptor m_processingTime;
    Business_UserInterface_Text::CGeographicPositionAdaptor m_position;
    // Kinds 1 to 10, then 12 to 31.
    std::array<Business_UserInterface_Text::CPhysicalValueAdaptor, s_physicalCount> m_physical;
};

} // namespace Business_Project
