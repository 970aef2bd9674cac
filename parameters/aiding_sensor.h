#pragma once

#include "business/rules/rule_violation.h"
#include "business/sensors/aiding_sensor.h"

#include <cstddef>
#include <string>

// The engine's build of the model: classes of the same names as the GUI's, derived from them,
// with the engine's own data and rule checks. Engine-only classes are also declared under their
// usual namespaces (see the end of their headers).
namespace PelkorIns::Business_Inertial
{

// What the engine keeps of every aiding sensor beside the data it shares with the GUI: the
// label it replaced and how labels take part in the uniqueness review.
class CAidingSensor
{
  public:
    // The most characters the engine's label rule lets a label have.
    static constexpr std::size_t c_maxLabelLength = 8;

    virtual ~CAidingSensor() = default;

    // The sensor itself: label, mounting location, type keyword and check.
    virtual ::Business_Inertial::CAidingSensor& F_getSensor() = 0;
    virtual const ::Business_Inertial::CAidingSensor& F_getSensor() const = 0;

    // The label the engine replaced (the first one when it was replaced more than once).
    const std::string& F_getFirstLabel() const { return m_firstLabel; }
    bool F_isLabelReplaced() const { return m_labelReplaced; }
    // Gives the sensor a new label and keeps the one it replaces as the first label.
    void P_replaceLabel(const std::string& label);

    bool F_isFedByGnssEngine() const { return m_fedByGnssEngine; }
    void P_setFedByGnssEngine(bool fed) { m_fedByGnssEngine = fed; }
    bool F_takesPartInLabelUniqueness() const { return m_labelUniqueness; }
    void P_setTakesPartInLabelUniqueness(bool takesPart) { m_labelUniqueness = takesPart; }

  protected:
    CAidingSensor() = default;
    CAidingSensor(const CAidingSensor&) = default;
    CAidingSensor& operator=(const CAidingSensor&) = default;

    // The engine's label rule: an empty label passes; otherwise at most 8 letters, digits, "-"
    // and "_" (9064, code 41, the label inserted).
    bool F_checkSensorLabel(Business::TRuleViolationList& violations) const;

  private:
    std::string m_firstLabel;
    bool m_fedByGnssEngine = false;
    bool m_labelReplaced = false;
    bool m_labelUniqueness = true;
};

// The engine's build of one of the GUI's sensor classes.
template <class TSensor> class TEngineSensor : public TSensor, public CAidingSensor
{
  public:
    ::Business_Inertial::CAidingSensor& F_getSensor() override { return *this; }
    const ::Business_Inertial::CAidingSensor& F_getSensor() const override { return *this; }
};

} // namespace PelkorIns::Business_Inertial
