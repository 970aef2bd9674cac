/*
 * Supplies the pieces that the element writers share: number, time and path formatting, checked
 * attributes and texts, data sources, and the processing parameters of an aiding sensor. User
 * input is checked before it is formatted, and problems found by these checks go through
 * F_failWrite, which keeps the first reason and returns false, so that callers can chain steps
 * with &&. F_describeElement builds the place named in those reasons from the tree itself, which
 * is why elements are attached to their parent before their values are checked.
 * F_saveAidingSensorParameters ties the lower pieces together for operating modes, user SDs and
 * minimum SDs.
 */
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"

#include "business/project/code_keywords.h"
#include "business/sensors/gyro_stabilized_mount.h"
#include "foundation/date_time_adaptor.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace Storage_Xml
{

namespace
{

using Tools_DateTime::c_ticksPerSecond;

// Values and names are paired by index, so the order of the names must follow the axis order of
// the values. The first loop checks all three before the second writes: an invalid third value
// leaves the element without any of the three attributes.
bool F_saveThreeValues(const Platform::CXmlElement& element,
                       const Business_Installation::CThreeAxisValues& values,
                       const std::array<const char*, 3>& names, std::string* failure)
{
    for (std::size_t index = 0; index < names.size(); ++index)
        if (!F_requireValidInput(values.F_getValue(index), element, names[index], failure))
            return false;
    for (std::size_t index = 0; index < names.size(); ++index)
        if (!F_setNumberAttribute(element, names[index], values.F_getValue(index).F_getValue(), failure))
            return false;
    return true;
}

bool F_saveBound(const Platform::CXmlElement& element, const char* name,
                 const Business_Processing::CUserProcessingPeriod::TTimeInput& bound, std::string* failure)
{
    const Business_Processing::CProcessingTime& time = bound.F_getValue();
    // An undefined time is a valid bound: the attribute is left out and the write goes on.
    if (time.F_isUndefined())
        return true;
    // Range is a separate matter from the input check in F_requireValidBound: text can be readable
    // as a time and still give one that is not valid.
    if (!time.F_isValid())
        return F_failWrite(failure, "the time '" + bound.F_getText() + "' given for '" + name + "' of " +
                                        F_describeElement(element) + " is out of range");
    return F_setNumberAttribute(element, name, F_toSeconds(time.F_getElapsedTime()), failure);
}

bool F_requireValidBound(const Business_Processing::CUserProcessingPeriod::TTimeInput& bound,
                         const Platform::CXmlElement& element, const char* name, std::string* failure)
{
    if (bound.F_isValid())
        return true;
    const std::string where = "'" + std::string(name) + "' of " + F_describeElement(element);
    // With empty text there is nothing to quote, so the message only names the place.
    return F_failWrite(failure, bound.F_getText().empty()
                                    ? "no valid time for " + where
                                    : "'" + bound.F_getText() + "' is not a valid time for " + where);
}

} // namespace

// The first reason wins. An inner step names the exact cause, and a later, more general message
// from an outer step must not replace it. The caller therefore has to pass an empty string, since
// a text left from an earlier write would hide the new reason. A null pointer drops the reason but
// the answer is still false.
bool F_failWrite(std::string* failure, const std::string& reason)
{
    if (failure != nullptr && failure->empty())
        *failure = reason;
    return false;
}

std::string F_describeElement(const Platform::CXmlElement& element)
{
    std::string description;
    // Walks up from the element and puts each ancestor in front. The node without a parent is left
    // out: below it, a waterTrack inside a dvl labelled A gives "dvl 'A' > waterTrack".
    for (Platform::CXmlElement node = element; !node.F_isNull() && !node.F_getParent().F_isNull();
         node = node.F_getParent())
    {
        std::string part = node.F_getName();
        std::string label;
        if (node.F_getAttribute("label", label))
            part += " '" + label + "'";
        description = description.empty() ? part : part + " > " + description;
    }
    // An element that has no parent itself gets no part in the loop, so its bare name is used.
    return description.empty() ? element.F_getName() : description;
}

// An empty item means that the value is the text of the element itself, so the message names just
// the element. Infinity and NaN are refused even if the input calls itself valid.
bool F_requireValidInput(const TDoubleInput& input, const Platform::CXmlElement& element,
                         const std::string& item, std::string* failure)
{
    if (input.F_isValid() && std::isfinite(input.F_getValue()))
        return true;
    const std::string where =
        item.empty() ? F_describeElement(element) : "'" + item + "' of " + F_describeElement(element);
    return F_failWrite(failure, input.F_getText().empty()
                                    ? "no valid value for " + where
                                    : "'" + input.F_getText() + "' is not a valid value for " + where);
}

// Gives the shortest plain decimal text that reads back as the same double, for example 0.1 as
// "0.1" and 1e21 as a 1 with 21 zeros. The empty string signals failure, and F_setNumberAttribute
// relies on that.
std::string F_formatNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    // The longest shortest form of a double in plain notation has some 330 characters.
    char buffer[400];
    // std::to_chars does not depend on the locale, so the decimal separator is a point. It adds no
    // terminating zero, hence the string is built from the end pointer.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// Whole seconds and the remainder are converted apart, because a large tick count may not fit a
// double exactly and would be rounded before the division. With 1000 ticks per second, 12345 gives
// 12 + 0.345. For negative spans the quotient and remainder have the same sign: -1500 gives -1 -
// 0.5 = -1.5.
double F_toSeconds(const Tools_DateTime::CDateTimeSpan& span)
{
    const int64_t ticks = span.F_getTicks();
    return static_cast<double>(ticks / c_ticksPerSecond) +
           static_cast<double>(ticks % c_ticksPerSecond) / static_cast<double>(c_ticksPerSecond);
}

std::string F_formatIsoDateTime(const Tools_DateTime::CDateTime& date, int32_t decimals)
{
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(decimals);
    std::string text;
    adaptor.F_format(date, text, decimals);
    return text;
}

std::string F_formatParametersPath(const std::string& folder, const std::string& path)
{
    // Without a folder there is nothing to be relative to, so the path is made absolute below. An
    // empty path also takes this branch, where it comes back unchanged instead of becoming the
    // current directory.
    if (!folder.empty() || path.empty())
        return F_makeRelativePath(folder, path);
    std::error_code code;
    const std::filesystem::path absolute = std::filesystem::absolute(path, code);
    return code ? path : absolute.lexically_normal().string();
}

// Works on the text of the paths, so the files need not exist and symbolic links are not followed.
// From folder /a/b, /a/b/x.dat becomes "./x.dat" and /a/c/x.dat becomes "../c/x.dat". If a step
// fails, the path comes back as it was given.
std::string F_makeRelativePath(const std::string& folder, const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code code;
    const std::filesystem::path base =
        std::filesystem::absolute(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder),
                                  code)
            .lexically_normal();
    if (code)
        return path;
    // A relative path is resolved against the current directory, not against the folder.
    const std::filesystem::path target = std::filesystem::absolute(path, code).lexically_normal();
    if (code)
        return path;
    const std::filesystem::path relative = target.lexically_relative(base);
    // Empty when no relative path exists, as between two drives on Windows.
    if (relative.empty())
        return path;
    // The generic form uses forward slashes on every platform.
    const std::string text = relative.generic_string();
    return text.rfind("..", 0) == 0 ? text : "./" + text;
}

bool F_setNumberAttribute(const Platform::CXmlElement& element, const std::string& name, double value,
                          std::string* failure)
{
    const std::string text = F_formatNumber(value);
    if (text.empty())
        return F_failWrite(failure,
                           "'" + name + "' of " + F_describeElement(element) + " is not a finite number");
    return F_setAttribute(element, name, text);
}

bool F_setInputNumberAttribute(const Platform::CXmlElement& element, const std::string& name,
                               const TDoubleInput& input, std::string* failure)
{
    // The input is checked first so that the message can quote the text the user typed.
    // F_setNumberAttribute only knows the number.
    return F_requireValidInput(input, element, name, failure) &&
           F_setNumberAttribute(element, name, input.F_getValue(), failure);
}

bool F_setInputFixedText(const Platform::CXmlElement& element, const TDoubleInput& input, int32_t decimals,
                         std::string* failure)
{
    return F_requireValidInput(input, element, std::string(), failure) &&
           F_setDoubleNodeValue(element, input.F_getValue(), decimals);
}

// The path is the file identifier, a point and the channel label: identifier f1 and label A.B give
// "f1.A.B". False without a reason means that the file is not in the table, and F_saveDataSource
// words the message.
bool F_setDataSourcePathAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const CDataFileTable& files,
                                  const Business_Processing::CQdfDataSource& source)
{
    // The GNSS engine source has no data file to look up, so this test must come before the search
    // in the table.
    if (source.F_isGnssEngineDataSource())
        return F_setAttribute(element, name, "internal.gnssEngine");
    const std::string* identifier = files.F_find(source.F_getDataFile());
    if (identifier == nullptr)
        return false;
    // Identifiers never hold a ".", so the readers cut at the first one and keep the whole label.
    return F_setAttribute(element, name, *identifier + "." + source.F_getChannelLabel());
}

bool F_savePeriodAttributes(const Platform::CXmlElement& element,
                            const Business_Processing::CUserProcessingPeriod& period, std::string* failure)
{
    // Both inputs are checked before either is written, so an unreadable "to" does not leave a
    // lone "from" behind. The range of each time is checked later, in F_saveBound.
    return F_requireValidBound(period.F_getFrom(), element, "from", failure) &&
           F_requireValidBound(period.F_getTo(), element, "to", failure) &&
           F_saveBound(element, "from", period.F_getFrom(), failure) &&
           F_saveBound(element, "to", period.F_getTo(), failure);
}

bool F_saveLeverArmAttributes(const Platform::CXmlElement& element,
                              const Business_Installation::CLeverArm& leverArm, std::string* failure)
{
    return F_saveThreeValues(element, leverArm, {"xv1", "xv2", "xv3"}, failure);
}

bool F_saveAngleAttributes(const Platform::CXmlElement& element,
                           const Business_Installation::CMisalignment& misalignment, std::string* failure)
{
    return F_saveThreeValues(element, misalignment, {"heading", "roll", "pitch"}, failure);
}

bool F_saveXsAttributes(const Platform::CXmlElement& element, const Business_Inertial::CSpeedBias& bias,
                        std::string* failure)
{
    return F_saveThreeValues(element, bias, {"xs1", "xs2", "xs3"}, failure);
}

// Eight decimals, two more than the depth offset and the EM log bias get. Rounding to fewer would
// change the factor that is read back.
bool F_saveScaleFactorText(const Platform::CXmlElement& element, const TDoubleInput& scaleFactor,
                           std::string* failure)
{
    return F_setInputFixedText(element, scaleFactor, 8, failure);
}

bool F_saveLocationAttribute(const Platform::CXmlElement& element,
                             const Business_Inertial::CAidingSensor& sensor,
                             const Business_Project::CCormalInsProject& project)
{
    // The location only matters when there is a mount to tell apart from the vehicle. Without one
    // the attribute is left out and the answer is true.
    if (project.F_getGyroStabilizedMount() == nullptr)
        return true;
    return F_setEnumAttribute(element, "location", sensor.F_getMountingLocation(),
                              Business::Keywords::s_mountingLocation);
}

bool F_saveDataSource(const Platform::CXmlElement& element, const Business_Processing::CQdfDataSource* source,
                      const CDataFileTable& files, std::string* failure)
{
    // Having no data source is allowed. The test comes before the child is made, so no empty
    // dataSource element appears.
    if (source == nullptr)
        return true;
    Platform::CXmlElement child;
    F_getOrCreateChildElement(element, "dataSource", child);
    if (F_setDataSourcePathAttribute(child, "path", files, *source))
        return true;
    return F_failWrite(failure, "the data file of the data source of " + F_describeElement(element) +
                                    " is not a file of the project");
}

// F_saveMountedSensor and F_saveDvl pass only enabled parameters, so through them the attribute is
// "yes". The groups follow in a fixed order, each in the order of its list, and the first entry
// that fails ends the write.
bool F_saveAidingSensorParameters(const Platform::CXmlElement& element,
                                  const Business_Processing_Ins::CAidingSensorParameters& parameters,
                                  std::string* failure)
{
    F_setAttribute(element, "enabled", parameters.F_isEnabled() ? "yes" : "no");
    for (const auto& mode : parameters.F_getOperatingModes())
        if (!F_saveOperatingMode(*mode, element, failure))
            return false;
    for (const auto& userSd : parameters.F_getUserSds())
        if (!F_saveUserSd(*userSd, element, failure))
            return false;
    for (const auto& minimumSd : parameters.F_getMinimumSds())
        if (!F_saveMinimumSd(*minimumSd, element, failure))
            return false;
    return true;
}

bool F_saveOperatingMode(const Business_Processing_Ins::COperatingMode& mode,
                         const Platform::CXmlElement& parent, std::string* failure)
{
    // Appended, as a sensor can have several modes for different periods. Being in the tree
    // already, the element can be named with its ancestors if a bound is refused.
    const Platform::CXmlElement element = F_appendChildElement(parent, "operatingMode");
    if (!F_savePeriodAttributes(element, mode, failure))
        return false;
    F_setEnumAttribute(element, "mode", mode.F_getMode(), Business::Keywords::s_operatingMode);
    // A missing axis attribute means all axes, here and in the two SD writers below.
    if (mode.F_getAxis() != Business_Processing_Ins::SensorAxis::all)
        F_setEnumAttribute(element, "axis", mode.F_getAxis(), Business::Keywords::s_axis);
    return true;
}

bool F_saveUserSd(const Business_Processing_Ins::CUserSd& userSd, const Platform::CXmlElement& parent,
                  std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(parent, "userSd");
    if (!F_savePeriodAttributes(element, userSd, failure))
        return false;
    F_setEnumAttribute(element, "mode", userSd.F_getMode(), Business::Keywords::s_userSdMode);
    if (userSd.F_getAxis() != Business_Processing_Ins::SensorAxis::all)
        F_setEnumAttribute(element, "axis", userSd.F_getAxis(), Business::Keywords::s_axis);
    // In raw data mode no value is written, and whatever the value input holds is not checked. The
    // other modes need a valid number.
    if (userSd.F_getMode() == Business_Processing_Ins::CUserSd::s_modeRawData)
        return true;
    return F_setInputNumberAttribute(element, "value", userSd.F_getValue(), failure);
}

bool F_saveMinimumSd(const Business_Processing_Ins::CMinimumSd& minimumSd,
                     const Platform::CXmlElement& parent, std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(parent, "minimumSd");
    if (!F_savePeriodAttributes(element, minimumSd, failure))
        return false;
    F_setAttribute(element, "enabled", minimumSd.F_isEnabled() ? "yes" : "no");
    if (minimumSd.F_getAxis() != Business_Processing_Ins::SensorAxis::all)
        F_setEnumAttribute(element, "axis", minimumSd.F_getAxis(), Business::Keywords::s_axis);
    // The value is required even when enabled is "no", so an invalid number fails the write for a
    // switched-off minimum too.
    return F_setInputNumberAttribute(element, "value", minimumSd.F_getValue(), failure);
}

} // namespace Storage_Xml
