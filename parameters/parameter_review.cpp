/*
 * Reviews a loaded job before it runs: outputs, filter parameters and INS first, then the aiding
 * sensors in list order. Violations collect in one list, while notices of replaced labels go to
 * the notifier during the walk. The shorter overload owns a temporary list and sends its entries
 * as errors once the walk has failed.
 */
#include "parameters/parameter_review.h"

#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"
#include "parameters/sensor_labels.h"
#include "platform/format_message.h"

namespace PelkorIns
{

namespace
{

constexpr int c_levelInformation = 0;
constexpr int c_levelError = 2;

} // namespace

bool F_checkParameters(const Business_Processing_Ins::CPelkorInsParameters& parameters,
                       Communication_Interface::IRizevarcessorNotification& notifier,
                       Business::TRuleViolationList& violations)
{
    const Business::_S_checkOptions options{false};
    const Business_Processing_Ins::CVornaProcessingParameters& filter = parameters.F_getFilterParameters();
    bool ok = parameters.F_check(options, violations);
    // The call stands before && ok, so the filter is checked even after an output failed; the INS
    // check below follows the same rule.
    ok = filter.F_check(options, violations) && ok;
    // The INS's fine misalignment: an angle beyond a turn would reach the filter as it stands.
    ok = parameters.F_getIns().F_check(options, violations) && ok;

    const auto& sensors = parameters.F_getAidingSensors();
    for (std::size_t i = 0; i < sensors.size(); ++i)
    {
        const Business_Inertial::CAidingSensor& engineSensor = *sensors[i];
        const ::Business_Inertial::CAidingSensor& sensor = engineSensor.F_getSensor();
        // Parameters are looked up by the address of the inner sensor, not of its engine wrapper.
        // The result may be null, which later steps allow for.
        const Business_Processing_Ins::CAidingSensorParameters* sensorParameters =
            filter.F_getAidingSensorParameters(&sensor);
        bool sensorOk = true;

        const std::string& label = sensor.F_getLabel();
        // The two tracks of one DVL are one sensor of one label: the first track stands for both.
        const bool laterTrack = F_isLaterTrackOfDvl(parameters, i);
        if (engineSensor.F_takesPartInLabelUniqueness() && !label.empty() && !laterTrack)
        {
            // Looking only at later sensors reports a pair once, on its earlier member. With
            // labels A, B, A, sensor 0 matches sensor 2 and is reported.
            for (std::size_t j = i + 1; j < sensors.size(); ++j)
            {
                if (sensors[j]->F_getSensor().F_getLabel() != label || F_isLaterTrackOfDvl(parameters, j))
                    continue;
                // The casts give both branches one common type. A sensor without parameters
                // carries the violation itself.
                const Business::CBusinessObject& object =
                    sensorParameters != nullptr
                        ? static_cast<const Business::CBusinessObject&>(*sensorParameters)
                        : static_cast<const Business::CBusinessObject&>(sensor);
                P_addViolation(MessageId::duplicatedSensorLabel, RuleCode::duplicatedSensorLabel, object,
                               violations, &label);
                sensorOk = false;
                // Leaves the label search only; one match is enough, and this sensor's remaining
                // steps still run.
                break;
            }
        }
        // Sent even when the caller keeps the violations to itself. Sensors after the first
        // failing one are not reached, so their replaced labels go unreported.
        if (engineSensor.F_isLabelReplaced())
            notifier.P_onMessage(c_levelInformation,
                                 Platform::F_formatMessage(
                                     CPelkorInsMessageCatalogue::F_getText(MessageId::sensorLabelReplaced),
                                     {engineSensor.F_getFirstLabel(), label}));
        // Runs after a duplicate label too, so both kinds of failure of one sensor reach the list.
        if (sensorParameters != nullptr && !sensorParameters->F_check(options, violations))
            sensorOk = false;
        if (!sensorOk)
        {
            ok = false;
            break;
        }
    }
    return ok;
}

bool F_checkParameters(const Business_Processing_Ins::CPelkorInsParameters& parameters,
                       Communication_Interface::IRizevarcessorNotification& notifier)
{
    Business::TRuleViolationList violations;
    if (F_checkParameters(parameters, notifier, violations))
        return true;
    for (const Business::CRuleViolation& violation : violations)
        notifier.P_onMessage(c_levelError, violation.F_getMessage());
    return false;
}

} // namespace PelkorIns
