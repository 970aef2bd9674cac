/*
 * Implements copying, profile management and the check of the water settings. The chosen method
 * decides which data the check looks at, so data left over from another method raises no
 * violation.
 */
#include "business/sensors/water_parameters.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

#include <algorithm>
#include <cctype>

namespace Business_Processing_Ins
{
namespace
{

// The sizes are compared first because std::equal takes the length from the left string only and
// would read past a shorter right one. The lambda takes unsigned char because std::tolower is
// undefined for negative values other than EOF.
bool equalIgnoringCase(const std::string& left, const std::string& right)
{
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

} // namespace

// The list holds owning pointers, which cannot be copied member by member, so F_copyOwned builds
// the new list. A member added to the class must be added here and in the assignment as well.
CWaterParameters::CWaterParameters(const CWaterParameters& other)
    : CBusinessObject(other), ICheckable(other), m_method(other.m_method),
      m_profileSelection(other.m_profileSelection), m_interpolateProfiles(other.m_interpolateProfiles),
      m_density(other.m_density), m_profileDefinitions(Business::F_copyOwned(other.m_profileDefinitions))
{
}

CWaterParameters& CWaterParameters::operator=(const CWaterParameters& other)
{
    if (this != &other)
    {
        m_method = other.m_method;
        m_profileSelection = other.m_profileSelection;
        m_interpolateProfiles = other.m_interpolateProfiles;
        m_density = other.m_density;
        // The former definitions are destroyed here, so pointers to them obtained earlier from
        // this object are no longer valid.
        m_profileDefinitions = Business::F_copyOwned(other.m_profileDefinitions);
    }
    return *this;
}

// The list keeps ownership; the returned pointer is for filling the definition in and is good
// until the definition is removed or the list replaced. With "A.txt" present, adding "a.TXT"
// returns null.
CWaterProfileDefinition* CWaterParameters::F_addWaterProfileDefinition(const std::string& path)
{
    for (const auto& definition : m_profileDefinitions)
        if (equalIgnoringCase(definition->F_getPath(), path))
            return nullptr;
    m_profileDefinitions.push_back(std::make_unique<CWaterProfileDefinition>(path));
    return m_profileDefinitions.back().get();
}

bool CWaterParameters::F_check(const Business::_S_checkOptions& options,
                               Business::TRuleViolationList& violations) const
{
    bool ok = true;
    // A blank density is not given; only the average-density method needs it.
    if (m_method == s_methodAverageDensity)
        ok = Business::F_checkOptionalInput(m_density, Business::RuleCode::waterDensityInvalid, violations,
                                            *this);
    if (m_method == s_methodDensityProfile)
    {
        // The definitions report first; an empty list gives them nothing to report, and the
        // missing-profile violation below is then the only one.
        ok = Business::F_checkOwned(m_profileDefinitions, options, violations);
        if (m_profileDefinitions.empty())
        {
            Business::P_addRuleViolation(Business::RuleCode::waterProfileMissing, violations, *this);
            ok = false;
        }
    }
    return ok;
}

} // namespace Business_Processing_Ins
