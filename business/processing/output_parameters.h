/*
 * Describes one output of a run: what to write, with which lever arm and misalignment, and at
 * which rates or record times. The object owns its rates and synchronized outputs and hands out
 * plain pointers to them, which callers may edit but must not delete. Parts are added through the
 * F_add methods, which set the owner, and removed by pointer.
 */
#pragma once

#include "business/processing/output_rate.h"
#include "business/processing/synchronized_output.h"
#include "business/project/owned_list.h"
#include "business/rules/checkable.h"
#include "business/sensors/lever_arm.h"
#include "business/sensors/misalignment.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_Processing_Ins
{

// One output of a processing run.
class COutputParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // Values of m_altitudeReference; a new output uses the ellipsoid.
    static constexpr int32_t s_altitudeGeoid = 0;
    static constexpr int32_t s_altitudeEllipsoid = 1;

    // Accepts any label; a bad one is found only by F_check.
    explicit COutputParameters(const std::string& label) : m_label(label) {}
    // Copies every part; the copies belong to the new object.
    COutputParameters(const COutputParameters& other);
    // Unless assigned to itself, the output drops its present rates and synchronized outputs, so
    // pointers to them die here.
    COutputParameters& operator=(const COutputParameters& other);

    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }
    bool F_isUserSpeed() const { return m_userSpeed; }
    void P_setUserSpeed(bool userSpeed) { m_userSpeed = userSpeed; }
    bool F_isIntermediateTrajectory() const { return m_intermediateTrajectory; }
    void P_setIntermediateTrajectory(bool intermediate) { m_intermediateTrajectory = intermediate; }
    bool F_isHeave() const { return m_heave; }
    void P_setHeave(bool heave) { m_heave = heave; }
    int32_t F_getAltitudeReference() const { return m_altitudeReference; }
    // Stored as given; F_check does not look at it.
    void P_setAltitudeReference(int32_t reference) { m_altitudeReference = reference; }

    Business_Installation::CLeverArm& F_getLeverArm() { return m_leverArm; }
    const Business_Installation::CLeverArm& F_getLeverArm() const { return m_leverArm; }
    Business_Installation::CMisalignment& F_getMisalignment() { return m_misalignment; }
    const Business_Installation::CMisalignment& F_getMisalignment() const { return m_misalignment; }

    // A rate with from and to of the period and the value.
    COutputRate* F_addOutputRate(const Business_Processing::CUserProcessingPeriod& period,
                                 const COutputRate::TInput& value);
    // A synchronized output on a new data source of the file and channel (none without a file).
    CSynchronizedOutput* F_addSynchronizedOutput(const Business_Processing::CUserProcessingPeriod& period,
                                                 const Business_Processing::CQdfDataFile* dataFile,
                                                 const std::string& channelName,
                                                 const std::string& userLabel);
    // False when the rate is not in the list. On true the rate is destroyed and the pointer must
    // not be used again.
    bool F_removeOutputRate(const COutputRate* rate) { return Business::F_removeOwned(m_outputRates, rate); }
    bool F_removeSynchronizedOutput(const CSynchronizedOutput* output)
    {
        return Business::F_removeOwned(m_synchronizedOutputs, output);
    }

    const Business::TOwnedList<COutputRate>& F_getOutputRates() const { return m_outputRates; }
    // Kept in the order of adding, which is also the order of their violations.
    const Business::TOwnedList<CSynchronizedOutput>& F_getSynchronizedOutputs() const
    {
        return m_synchronizedOutputs;
    }

    // The label's uniqueness among outputs is the project's rule.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    // Sets the owner of every part to this object; to be called whenever both lists have been
    // copied from another output.
    void P_adoptParts();

    std::string m_label;
    bool m_userSpeed = true;
    bool m_intermediateTrajectory = false;
    bool m_heave = false;
    int32_t m_altitudeReference = s_altitudeEllipsoid;
    // Held by value, so copying the output copies it without further work.
    Business_Installation::CLeverArm m_leverArm;
    Business_Installation::CMisalignment m_misalignment;
    // Parts live on the heap behind owning pointers, so a growing list does not move them.
    Business::TOwnedList<COutputRate> m_outputRates;
    Business::TOwnedList<CSynchronizedOutput> m_synchronizedOutputs;
};

} // namespace Business_Processing_Ins
