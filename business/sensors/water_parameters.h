/*
 * Stores the method by which the water density is known together with the data of each method.
 * Switching the method leaves the other data in place, and F_check looks only at what the current
 * method uses. The object owns its profile definitions: they are added and removed through it, and
 * copying it copies them.
 */
#pragma once

#include "business/project/owned_list.h"
#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "business/sensors/water_profile_definition.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_Processing_Ins
{

// How the density of the water is known: a standard ocean, an average density or profiles.
class CWaterParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // F_check has rules for methods 1 and 2 only; with the standard ocean there is nothing to
    // check and it returns true.
    static constexpr int32_t s_methodStandardOcean = 0;
    static constexpr int32_t s_methodAverageDensity = 1;
    static constexpr int32_t s_methodDensityProfile = 2;
    static constexpr int32_t s_selectionByTime = 0;
    static constexpr int32_t s_selectionByLocation = 1;

    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    // Built from empty text and not from a number, so the density begins as not given instead of
    // as zero.
    CWaterParameters() : m_density(std::string()) {}
    // Copies every profile definition.
    CWaterParameters(const CWaterParameters& other);
    // Replaces the definitions by copies of the other's; assigning an object to itself changes
    // nothing.
    CWaterParameters& operator=(const CWaterParameters& other);

    int32_t F_getMethod() const { return m_method; }
    void P_setMethod(int32_t method) { m_method = method; }
    int32_t F_getProfileSelection() const { return m_profileSelection; }
    void P_setProfileSelection(int32_t selection) { m_profileSelection = selection; }
    bool F_isInterpolateProfiles() const { return m_interpolateProfiles; }
    void P_setInterpolateProfiles(bool interpolate) { m_interpolateProfiles = interpolate; }
    const TInput& F_getDensity() const { return m_density; }
    void P_setDensity(const TInput& density) { m_density = density; }

    // None (and nothing added) when a definition of the same path, regardless of case, exists.
    CWaterProfileDefinition* F_addWaterProfileDefinition(const std::string& path);
    // The definition is identified by its address, not by its path, so pass the pointer obtained
    // from this object's list.
    bool F_removeWaterProfileDefinition(const CWaterProfileDefinition* definition)
    {
        return Business::F_removeOwned(m_profileDefinitions, definition);
    }
    // The list itself cannot be changed through this reference, which keeps adding behind the
    // duplicate-path test of F_addWaterProfileDefinition.
    const Business::TOwnedList<CWaterProfileDefinition>& F_getProfileDefinitions() const
    {
        return m_profileDefinitions;
    }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    int32_t m_method = s_methodStandardOcean;
    // This and the interpolation flag are settings that are only stored here; F_check does not
    // read them.
    int32_t m_profileSelection = s_selectionByTime;
    bool m_interpolateProfiles = false;
    TInput m_density;
    Business::TOwnedList<CWaterProfileDefinition> m_profileDefinitions;
};

} // namespace Business_Processing_Ins
