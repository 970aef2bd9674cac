/*
 * Converts the shared building blocks of the GUI project file between XML elements and business
 * objects: three-axis values, processing periods, sensor parameter entries, output entries, data
 * source links and the "ins" element. The load and save functions mirror each other, so an
 * attribute that a save leaves out must be one whose default the load supplies. Small file-local
 * helpers handle one attribute or one bound, and the public functions combine them. No state is
 * kept here: adaptors, separators and file identifiers come in as arguments, and failure is
 * reported by a false result. A failed call may already have changed the target object or the DOM,
 * so the caller must give up the whole load or save.
 */
#include "storage_xml/project/project_storage_shapes.h"

#include "business/project/code_keywords.h"
#include "business/sensors/sensor_axis.h"
#include "parameters/engine_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"

#include <array>

namespace Storage_Xml
{

namespace
{

using TNames = std::array<const char*, 3>;
// The position in each table is the component index: entry 0 goes with P_setXv1, entry 1 with
// P_setXv2 and entry 2 with P_setXv3. Reordering a table would swap components between file and
// object.
constexpr TNames c_leverArmNames = {"xv1", "xv2", "xv3"};
// Heading is the first component, roll the second and pitch the third, so heading="10" roll="1"
// pitch="-2" fills read[0], read[1] and read[2] in that order.
constexpr TNames c_angleNames = {"heading", "roll", "pitch"};
constexpr TNames c_biasNames = {"xs1", "xs2", "xs3"};

// Reads three required attributes with one adaptor and passes them on only as a complete set.
bool F_loadThree(const Platform::CXmlElement& element, Business_Installation::CThreeAxisValues& values,
                 const TNames& names, const TValueAdaptor* adaptor, const std::string* separator)
{
    // The values are gathered here first, so a bad third attribute cannot leave the object with
    // two new components and one old one.
    std::array<TDoubleInput, 3> read;
    bool all = true;
    // The read stands to the left of && and so runs for each name even after a failure. The other
    // way round, the first failure would short-circuit the remaining reads.
    for (std::size_t index = 0; index < names.size(); ++index)
        all = F_getNumericalInputAttribute(element, names[index], separator, adaptor, read[index]) && all;
    if (!all)
        return false;
    values.P_setXv1(read[0]);
    values.P_setXv2(read[1]);
    values.P_setXv3(read[2]);
    return true;
}

// Counterpart of F_loadThree, using the same name table for the same object. Attributes written
// before or after a failing one stay on the element, so a false result means the element is
// incomplete.
bool F_saveThree(const Platform::CXmlElement& element, const Business_Installation::CThreeAxisValues& values,
                 const TNames& names, const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                 const std::string& fileSeparator)
{
    bool all = true;
    // F_getValue counts from 0 and must follow the order of the name table.
    // F_setNumericalInputAttribute takes the file separator before the application separator, the
    // reverse of this function's own parameters; both are strings, so the compiler would not catch
    // a swap.
    for (std::size_t index = 0; index < names.size(); ++index)
        all = F_setNumericalInputAttribute(element, names[index], values.F_getValue(index), adaptor,
                                           fileSeparator, applicationSeparator) &&
              all;
    return all;
}

// One bound: read when present, else open.
bool F_loadBound(const Platform::CXmlElement& element, const char* name,
                 const Business_Project::CProcessingTimeAdaptor* adaptor, const std::string* separator,
                 TTimeInput& bound)
{
    if (!F_hasAttribute(element, name))
    {
        // The undefined time stands for an open bound; F_isBoundWritten tests for it when the
        // period is saved.
        bound = TTimeInput(std::string(), Business_Processing::CProcessingTime(
                                              Business_Processing::CProcessingTime::E_undefined));
        return true;
    }
    // Read into a local so that a text that cannot be read as a time leaves the caller's bound as
    // it was.
    TTimeInput read{Business_Processing::CProcessingTime()};
    if (!F_getProcessingTimeAttribute(element, name, adaptor, separator, read))
        return false;
    bound = read;
    return true;
}

// Decides whether a bound gets an attribute at all. Leaving it out is how an open bound is stored,
// because F_loadBound turns a missing attribute into an undefined time.
bool F_isBoundWritten(const TTimeInput& bound)
{
    // A set input is judged by blankness alone, without asking for validity, so writing it may
    // still fail in F_saveUserPeriod. Only an input that is not set is judged by its time value.
    if (bound.F_isSet())
        return !bound.F_isBlank();
    return bound.F_isValid() && !bound.F_getValue().F_isUndefined();
}

// A flag attribute when present; false for a text that is no flag.
bool F_readOptionalFlag(const Platform::CXmlElement& element, const char* name, bool& flag)
{
    // An absent attribute succeeds without touching the flag, so the caller must initialise it
    // with the default. Both callers here start from true.
    return !F_hasAttribute(element, name) || F_getBoolAttribute(element, name, flag);
}

// An axis when present (table values only), else "all".
bool F_readAxis(const Platform::CXmlElement& element, int32_t& axis)
{
    // Assigned before the attribute is looked at, since the short-circuit below returns without
    // writing the axis when it is absent.
    axis = Business_Processing_Ins::SensorAxis::all;
    return !F_hasAttribute(element, "axis") ||
           F_getEnumAttribute(element, "axis", axis, Business::Keywords::s_axis, false);
}

// "all" is left out because F_readAxis supplies it for a missing attribute; any other axis has to
// be written or it would come back as "all".
void P_saveAxis(const Platform::CXmlElement& element, int32_t axis)
{
    if (axis != Business_Processing_Ins::SensorAxis::all)
        F_setEnumAttribute(element, "axis", axis, Business::Keywords::s_axis);
}

} // namespace

// All three components are required. On false the lever arm keeps its previous values.
bool F_loadLeverArm(const Platform::CXmlElement& element, Business_Installation::CLeverArm& leverArm,
                    const TValueAdaptor* adaptor, const std::string* applicationSeparator)
{
    return F_loadThree(element, leverArm, c_leverArmNames, adaptor, applicationSeparator);
}

bool F_loadMisalignment(const Platform::CXmlElement& element,
                        Business_Installation::CMisalignment& misalignment, const TValueAdaptor* adaptor,
                        const std::string* applicationSeparator)
{
    return F_loadThree(element, misalignment, c_angleNames, adaptor, applicationSeparator);
}

// The bias uses its own attribute names, "xs1" to "xs3", so an element written for a lever arm
// cannot be read as a bias.
bool F_loadSpeedBias(const Platform::CXmlElement& element, Business_Inertial::CSpeedBias& bias,
                     const TValueAdaptor* adaptor, const std::string* applicationSeparator)
{
    return F_loadThree(element, bias, c_biasNames, adaptor, applicationSeparator);
}

bool F_saveLeverArm(const Platform::CXmlElement& element, const Business_Installation::CLeverArm& leverArm,
                    const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                    const std::string& fileSeparator)
{
    return F_saveThree(element, leverArm, c_leverArmNames, adaptor, applicationSeparator, fileSeparator);
}

bool F_saveMisalignment(const Platform::CXmlElement& element,
                        const Business_Installation::CMisalignment& misalignment,
                        const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                        const std::string& fileSeparator)
{
    return F_saveThree(element, misalignment, c_angleNames, adaptor, applicationSeparator, fileSeparator);
}

bool F_saveSpeedBias(const Platform::CXmlElement& element, const Business_Inertial::CSpeedBias& bias,
                     const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                     const std::string& fileSeparator)
{
    return F_saveThree(element, bias, c_biasNames, adaptor, applicationSeparator, fileSeparator);
}

// Both attributes are optional. An element with only "to" gives a period with an open start and a
// fixed end, and one with neither gives a period open on both sides.
bool F_loadUserPeriod(const Platform::CXmlElement& element,
                      Business_Processing::CUserProcessingPeriod& period,
                      const Business_Project::CProcessingTimeAdaptor* adaptor,
                      const std::string* applicationSeparator)
{
    TTimeInput from;
    TTimeInput to;
    // The period is changed only after both bounds were read, so a bad "to" does not leave a new
    // "from" beside an old end.
    if (!F_loadBound(element, "from", adaptor, applicationSeparator, from) ||
        !F_loadBound(element, "to", adaptor, applicationSeparator, to))
        return false;
    period.P_setFrom(from);
    period.P_setTo(to);
    return true;
}

// Writes only the bounds that F_isBoundWritten accepts; a period open on both sides adds no
// attribute and still succeeds. When "from" fails, "to" is not attempted.
bool F_saveUserPeriod(const Platform::CXmlElement& element,
                      const Business_Processing::CUserProcessingPeriod& period,
                      const std::string& applicationSeparator, const std::string& fileSeparator)
{
    if (F_isBoundWritten(period.F_getFrom()) &&
        !F_setProcessingTimeAttribute(element, "from", period.F_getFrom(), applicationSeparator,
                                      fileSeparator))
        return false;
    return !F_isBoundWritten(period.F_getTo()) ||
           F_setProcessingTimeAttribute(element, "to", period.F_getTo(), applicationSeparator, fileSeparator);
}

// Adds the entries found in the element to those the parameters already hold; nothing is cleared
// first. Entries added before a failing child remain, so on false the parameters must not be used
// further. The scaled adaptor matters only to "userSd"; "minimumSd" values go through the fixed
// one.
bool F_loadAidingSensorParameters(const Platform::CXmlElement& element,
                                  Business_Processing_Ins::CAidingSensorParameters& parameters,
                                  const TValueAdaptor* fixedAdaptor, const TValueAdaptor* scaledAdaptor,
                                  const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                                  const std::string* applicationSeparator)
{
    // A sensor element without "enabled" counts as enabled. A text that is no flag fails the load
    // instead of falling back to this default.
    bool enabled = true;
    if (!F_readOptionalFlag(element, "enabled", enabled))
        return false;
    parameters.P_setEnabled(enabled);
    for (const Platform::CXmlElement& child : element.F_getChildren("operatingMode"))
        if (!F_loadOperatingMode(child, parameters, timeAdaptor, applicationSeparator))
            return false;
    for (const Platform::CXmlElement& child : element.F_getChildren("userSd"))
        if (!F_loadUserSd(child, parameters, fixedAdaptor, scaledAdaptor, timeAdaptor, applicationSeparator))
            return false;
    for (const Platform::CXmlElement& child : element.F_getChildren("minimumSd"))
        if (!F_loadMinimumSd(child, parameters, fixedAdaptor, timeAdaptor, applicationSeparator))
            return false;
    return true;
}

// Needs a "mode" from the keyword table, while the period bounds and the axis may be absent. For
// example, an entry with only "mode" applies to all axes over an open period.
bool F_loadOperatingMode(const Platform::CXmlElement& element,
                         Business_Processing_Ins::CAidingSensorParameters& parameters,
                         const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                         const std::string* applicationSeparator)
{
    Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    int32_t axis = 0;
    // Everything is parsed before the entry is added, so a bad attribute never leaves an entry
    // without its mode in the parameters.
    if (!F_loadUserPeriod(element, period, timeAdaptor, applicationSeparator) ||
        !F_getEnumAttribute(element, "mode", mode, Business::Keywords::s_operatingMode, false) ||
        !F_readAxis(element, axis))
        return false;
    // The parameters create the entry and may answer with null, which counts as a load failure and
    // has to be tested before the mode is set. The pointer is only borrowed to finish the entry.
    Business_Processing_Ins::COperatingMode* added = parameters.F_addOperatingMode(axis, period);
    if (added == nullptr)
        return false;
    added->P_setMode(mode);
    return true;
}

// Same sequence as F_loadOperatingMode, with a value whose meaning depends on the mode.
bool F_loadUserSd(const Platform::CXmlElement& element,
                  Business_Processing_Ins::CAidingSensorParameters& parameters,
                  const TValueAdaptor* fixedAdaptor, const TValueAdaptor* scaledAdaptor,
                  const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                  const std::string* applicationSeparator)
{
    using Business_Processing_Ins::CUserSd;
    Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    int32_t axis = 0;
    if (!F_loadUserPeriod(element, period, timeAdaptor, applicationSeparator) ||
        !F_getEnumAttribute(element, "mode", mode, Business::Keywords::s_userSdMode, false) ||
        !F_readAxis(element, axis))
        return false;
    TDoubleInput value;
    // The mode has to be known by now, because it decides both whether "value" is required and
    // which adaptor converts it: scaled mode takes scaledAdaptor, the other modes with a value
    // take fixedAdaptor. A raw-data entry is accepted without the attribute.
    if (mode != CUserSd::s_modeRawData &&
        !F_getNumericalInputAttribute(element, "value", applicationSeparator,
                                      mode == CUserSd::s_modeScaled ? scaledAdaptor : fixedAdaptor, value))
        return false;
    CUserSd* added = parameters.F_addUserSd(axis, period);
    if (added == nullptr)
        return false;
    added->P_setMode(mode);
    added->P_setValue(value);
    return true;
}

// The value is required even when "enabled" is false, so a disabled minimum keeps its number. A
// missing "enabled" means true.
bool F_loadMinimumSd(const Platform::CXmlElement& element,
                     Business_Processing_Ins::CAidingSensorParameters& parameters,
                     const TValueAdaptor* fixedAdaptor,
                     const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                     const std::string* applicationSeparator)
{
    Business_Processing::CUserProcessingPeriod period;
    bool enabled = true;
    int32_t axis = 0;
    TDoubleInput value;
    if (!F_loadUserPeriod(element, period, timeAdaptor, applicationSeparator) ||
        !F_readOptionalFlag(element, "enabled", enabled) || !F_readAxis(element, axis) ||
        !F_getNumericalInputAttribute(element, "value", applicationSeparator, fixedAdaptor, value))
        return false;
    Business_Processing_Ins::CMinimumSd* added = parameters.F_addMinimumSd(axis, period);
    if (added == nullptr)
        return false;
    added->P_setEnabled(enabled);
    added->P_setValue(value);
    return true;
}

// Writes the children that F_loadAidingSensorParameters reads. Children are appended, not looked
// up, so the element must not already hold entries: saving two modes twice into one element would
// give four "operatingMode" children. After a failure the child being written stays in the
// document half filled.
bool F_saveAidingSensorParameters(const Platform::CXmlElement& element,
                                  const Business_Processing_Ins::CAidingSensorParameters& parameters,
                                  const TValueAdaptor* fixedAdaptor, const TValueAdaptor* scaledAdaptor,
                                  const std::string& applicationSeparator, const std::string& fileSeparator)
{
    using Business_Processing_Ins::CUserSd;
    F_setBoolAttribute(element, "enabled", parameters.F_isEnabled());
    for (const auto& mode : parameters.F_getOperatingModes())
    {
        const Platform::CXmlElement child = F_appendChildElement(element, "operatingMode");
        // The entry is itself passed as the period, so its bounds land on the same element as its
        // mode and axis.
        if (!F_saveUserPeriod(child, *mode, applicationSeparator, fileSeparator))
            return false;
        F_setEnumAttribute(child, "mode", mode->F_getMode(), Business::Keywords::s_operatingMode);
        P_saveAxis(child, mode->F_getAxis());
    }
    for (const auto& userSd : parameters.F_getUserSds())
    {
        const Platform::CXmlElement child = F_appendChildElement(element, "userSd");
        if (!F_saveUserPeriod(child, *userSd, applicationSeparator, fileSeparator))
            return false;
        F_setEnumAttribute(child, "mode", userSd->F_getMode(), Business::Keywords::s_userSdMode);
        P_saveAxis(child, userSd->F_getAxis());
        // The choice of adaptor must match the one in F_loadUserSd; otherwise a scaled value would
        // be written with one conversion and read back with another.
        const bool written = F_setNumericalInputAttribute(
            child, "value", userSd->F_getValue(),
            userSd->F_getMode() == CUserSd::s_modeScaled ? scaledAdaptor : fixedAdaptor, fileSeparator,
            applicationSeparator);
        // Raw data needs no value, but the engine's reader of this file takes one in every mode:
        // a raw-data entry carries it when it has one.
        if (!written && userSd->F_getMode() != CUserSd::s_modeRawData)
            return false;
    }
    for (const auto& minimumSd : parameters.F_getMinimumSds())
    {
        const Platform::CXmlElement child = F_appendChildElement(element, "minimumSd");
        if (!F_saveUserPeriod(child, *minimumSd, applicationSeparator, fileSeparator))
            return false;
        F_setBoolAttribute(child, "enabled", minimumSd->F_isEnabled());
        P_saveAxis(child, minimumSd->F_getAxis());
        // Written whether or not the minimum is enabled, as F_loadMinimumSd fails without a value.
        if (!F_setNumericalInputAttribute(child, "value", minimumSd->F_getValue(), fixedAdaptor,
                                          fileSeparator, applicationSeparator))
            return false;
    }
    return true;
}

// Each call appends one more "rate", so it is to be called once per rate on a fresh output
// element. A failure leaves that "rate" in place without its "synchro" attribute.
bool F_saveOutputRate(const Platform::CXmlElement& output, const Business_Processing_Ins::COutputRate& rate,
                      const TValueAdaptor* durationAdaptor, const std::string& applicationSeparator,
                      const std::string& fileSeparator)
{
    const Platform::CXmlElement element = F_appendChildElement(output, "rate");
    if (!F_saveUserPeriod(element, rate, applicationSeparator, fileSeparator) ||
        !F_setNumericalInputAttribute(element, "value", rate.F_getValue(), durationAdaptor, fileSeparator,
                                      applicationSeparator))
        return false;
    F_setEnumAttribute(element, "synchro", rate.F_getSource(), Business::Keywords::s_outputRateSource);
    return true;
}

// A null data source is allowed and simply gives an element without "path". When a source is
// present but its path cannot be written, the function stops before the label and the period, with
// the new element already appended.
bool F_saveSynchronizedOutput(const Platform::CXmlElement& output,
                              const Business_Processing_Ins::CSynchronizedOutput& synchronized,
                              const CDataFileTable& identifiers, const std::string& applicationSeparator,
                              const std::string& fileSeparator)
{
    const Platform::CXmlElement element = F_appendChildElement(output, "synchronized");
    if (synchronized.F_getDataSource() != nullptr &&
        !F_setDataSourcePathAttribute(element, "path", identifiers, *synchronized.F_getDataSource()))
        return false;
    F_setAttribute(element, "userLabel", synchronized.F_getUserLabel());
    return F_saveUserPeriod(element, synchronized, applicationSeparator, fileSeparator);
}

// Has three outcomes: no child gives true with present false; a readable child gives true with
// present true; an unreadable one gives false, also with present true. Callers therefore test the
// result first and present second. Without a child, dataFile is null and channelName keeps what
// the caller had in it.
bool F_loadDataSourceChild(const Platform::CXmlElement& parent, const TDataFileIdentifiers& identifiers,
                           bool& present, const Business_Processing::CQdfDataFile*& dataFile,
                           std::string& channelName)
{
    const Platform::CXmlElement source = parent.F_getFirstChild("dataSource");
    present = static_cast<bool>(source);
    dataFile = nullptr;
    return !present || F_getDataSourceAttribute(source, identifiers, dataFile, channelName);
}

// A null source is a success and leaves the parent as it is, which matches the load, where the
// child is optional.
bool F_saveDataSourceChild(const Platform::CXmlElement& parent,
                           const Business_Processing::CQdfDataSource* source,
                           const CDataFileTable& identifiers)
{
    if (source == nullptr)
        return true;
    Platform::CXmlElement child;
    F_getOrCreateChildElement(parent, "dataSource", child);
    return F_setDataSourcePathAttribute(child, "path", identifiers, *source);
}

// Fills the project's own INS step by step, so a late failure leaves the earlier settings changed.
// The three type attributes and the data source are optional, the two misalignment elements are
// not. Callers should go by the result and not by the exception pointer, because the data source
// steps at the end return false without setting it.
bool F_loadIns(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
               const TDataFileIdentifiers& identifiers, const TValueAdaptor* misalignmentAdaptor,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception)
{
    const Platform::CXmlElement element = root.F_getFirstChild("ins");
    if (!element)
    {
        exception = F_createElementMissingException("ins");
        return false;
    }
    // The order here fixes the meaning of values[0], values[1] and values[2] in the setters below.
    // Adding a type means extending the array, the loop limit and the setters together.
    const std::pair<const char*, Business::TCodeKeywords> types[] = {
        {"equipment", PelkorIns::CodeSpaces::s_equipment.m_gui},
        {"accelerometer", PelkorIns::CodeSpaces::s_accelerometer.m_gui},
        {"gyro", PelkorIns::EngineKeywords::s_gyroType},
    };
    // Zero is what an absent attribute yields. An element that has only "gyro" with code 2 gives
    // {0, 0, 2}.
    int32_t values[3] = {0, 0, 0};
    for (std::size_t index = 0; index < 3; ++index)
    {
        const char* name = types[index].first;
        if (F_hasAttribute(element, name) &&
            !F_getEnumAttribute(element, name, values[index], types[index].second, true))
        {
            exception = F_createBadAttributeValueException(element, nullptr, name);
            return false;
        }
    }
    Business_Inertial::CIns& ins = project.F_getIns();
    ins.P_setEquipment(values[0]);
    ins.P_setAccelerometer(values[1]);
    ins.P_setGyro(values[2]);
    int32_t rough = 0;
    const Platform::CXmlElement roughElement = element.F_getFirstChild("roughMisalignment");
    // The element test comes first so that no value is read from a missing element. Missing and
    // unreadable are reported with the same exception.
    if (!roughElement ||
        !F_getEnumNodeValue(roughElement, rough, ParameterKeywords::s_roughMisalignment, false))
    {
        exception = F_createBadElementValueException("roughMisalignment");
        return false;
    }
    ins.P_setRoughMisalignment(rough);
    const Platform::CXmlElement fine = element.F_getFirstChild("fineMisalignment");
    // Loads straight into the object held by the INS; this is acceptable on failure because
    // F_loadThree sets nothing until all three angles were read.
    if (!fine ||
        !F_loadMisalignment(fine, ins.F_getFineMisalignment(), misalignmentAdaptor, applicationSeparator))
    {
        exception = F_createBadElementValueException("fineMisalignment");
        return false;
    }
    bool present = false;
    const Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    if (!F_loadDataSourceChild(element, identifiers, present, dataFile, channel))
        return false;
    // With a child present, a null answer from the project fails the load.
    if (present)
        return project.F_setInsDataSource(dataFile, channel) != nullptr;
    // The project is told about the absence as well, with a null file and an empty channel name;
    // here the answer is not tested, since having no source is a valid state.
    project.F_setInsDataSource(nullptr, std::string());
    return true;
}

// Writes what F_loadIns expects. The elements are fetched or created instead of appended, because
// the load looks only at the first "ins" and the first of each child.
bool F_saveIns(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
               const CDataFileTable& identifiers, const TValueAdaptor* misalignmentAdaptor,
               const std::string& applicationSeparator, const std::string& fileSeparator)
{
    const Business_Inertial::CIns& ins = project.F_getIns();
    Platform::CXmlElement element;
    F_getOrCreateChildElement(root, "ins", element);
    // Code 0 is left out for each of the three types, since F_loadIns starts from 0 and restores
    // it from the missing attribute.
    if (ins.F_getEquipment() != 0)
        F_setEnumAttribute(element, "equipment", ins.F_getEquipment(),
                           PelkorIns::CodeSpaces::s_equipment.m_gui);
    if (ins.F_getAccelerometer() != 0)
        F_setEnumAttribute(element, "accelerometer", ins.F_getAccelerometer(),
                           PelkorIns::CodeSpaces::s_accelerometer.m_gui);
    if (ins.F_getGyro() != 0)
        F_setEnumAttribute(element, "gyro", ins.F_getGyro(), PelkorIns::EngineKeywords::s_gyroType);
    // Both misalignment elements are written unconditionally, even for default values: F_loadIns
    // refuses a file that lacks either one.
    Platform::CXmlElement rough;
    F_getOrCreateChildElement(element, "roughMisalignment", rough);
    F_setEnumNodeValue(rough, ins.F_getRoughMisalignment(), ParameterKeywords::s_roughMisalignment);
    Platform::CXmlElement fine;
    F_getOrCreateChildElement(element, "fineMisalignment", fine);
    // The data source is attempted only after the fine misalignment was written; a project without
    // an INS source still succeeds.
    return F_saveMisalignment(fine, ins.F_getFineMisalignment(), misalignmentAdaptor, applicationSeparator,
                              fileSeparator) &&
           F_saveDataSourceChild(element, project.F_getInsDataSource(), identifiers);
}

} // namespace Storage_Xml
