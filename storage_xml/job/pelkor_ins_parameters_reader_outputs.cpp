// The outputs and the advanced parameters of an engine parameters file.
#include "storage_xml/job/pelkor_ins_parameters_reader.h"

#include "storage_xml/dom/dom_helpers.h"

namespace Storage_Xml
{

namespace
{

using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TOutput = PelkorIns::Business_Processing_Ins::COutputParameters;

bool F_readOutputRate(CParametersFileReading& reading, TOutput& output, const Platform::CXmlElement& element)
{
    ::Business_Processing::CUserProcessingPeriod period;
    TInput value(0.0);
    int32_t synchro = ::Business_Processing_Ins::COutputRate::s_sourceImu;
    if (!F_readPeriodBounds(reading, period, element) ||
        !reading.F_readInput(element, "value", value, true) ||
        !reading.F_readKeyword(element, "synchro", ReaderKeywords::s_synchro, false, synchro, false))
        return false;
    ::Business_Processing_Ins::COutputRate* rate = output.F_addOutputRate(period, value);
    if (rate == nullptr)
        return reading.F_refuseBadElement("rate");
    rate->P_setSource(synchro);
    return true;
}

bool F_readSynchronizedOutput(CParametersFileReading& reading, TOutput& output, const TParameters& parameters,
                              const Platform::CXmlElement& element)
{
    ::Business_Processing::CUserProcessingPeriod period;
    std::string path;
    std::string file;
    std::string channel;
    std::string userLabel;
    if (!F_readPeriodBounds(reading, period, element) ||
        !F_readDataSourcePath(reading, element, path, file, channel) ||
        !reading.F_readText(element, "userLabel", userLabel, false))
        return false;
    const ::Business_Processing::CQdfDataFile* dataFile = parameters.F_findInputFile(file);
    if (dataFile == nullptr)
        return F_refuseUndefinedDataSource(reading, path);
    if (output.F_addSynchronizedOutput(period, dataFile, channel, userLabel) == nullptr)
        return reading.F_refuseBadElement("synchronized");
    return true;
}

} // namespace

bool F_readOutput(CParametersFileReading& reading, TParameters& parameters,
                  const Platform::CXmlElement& element)
{
    std::string label;
    bool userSpeed = true;
    bool intermediate = false;
    int32_t heave = TOutput::s_heaveOff;
    int32_t altitudeReference = TOutput::s_altitudeGeoid;
    if (!reading.F_readText(element, "label", label, true) ||
        !reading.F_readFlag(element, "userSpeed", userSpeed) ||
        !reading.F_readFlag(element, "intermediateTrajectory", intermediate) ||
        !reading.F_readKeyword(element, "heave", ReaderKeywords::s_heave, false, heave, false) ||
        !reading.F_readKeyword(element, "altitudeReference", ReaderKeywords::s_altitudeReference, false,
                               altitudeReference, false))
        return false;
    TOutput* output = parameters.F_addOutput(label);
    if (output == nullptr)
        return reading.F_refuseBadAttribute(element, "label", "another output has this label");
    output->P_setUserSpeed(userSpeed);
    output->P_setIntermediateTrajectory(intermediate);
    output->P_setHeave(heave);
    output->P_setAltitudeReference(altitudeReference);
    if (heave != TOutput::s_heaveOff)
        parameters.P_setHeaveRequested(true);
    if (!F_readLeverArm(reading, element, "leverArm", output->F_getLeverArm()) ||
        !F_readMisalignment(reading, element, "misalignment", output->F_getMisalignment()))
        return false;
    for (const Platform::CXmlElement& rate : element.F_getChildren("rate"))
        if (!F_readOutputRate(reading, *output, rate))
            return false;
    for (const Platform::CXmlElement& synchronized : element.F_getChildren("synchronized"))
        if (!F_readSynchronizedOutput(reading, *output, parameters, synchronized))
            return false;
    return true;
}

bool F_readAdvancedParameters(CParametersFileReading& reading, TParameters& parameters,
                              const Platform::CXmlElement& root)
{
    for (const Platform::CXmlElement& group : root.F_getChildren("advancedParameters"))
        for (const Platform::CXmlElement& parameter : group.F_getChildren("parameter"))
        {
            // An entry without a name or a value says nothing.
            if (!F_hasAttribute(parameter, "name") || !F_hasAttribute(parameter, "value"))
                continue;
            std::string name;
            double value = 0.0;
            F_getAttribute(parameter, "name", name);
            if (!reading.F_readReal(parameter, "value", value, true))
                return false;
            parameters.F_getFilterParameters().P_setAdvancedParameter(name, value);
        }
    return true;
}

} // namespace Storage_Xml
