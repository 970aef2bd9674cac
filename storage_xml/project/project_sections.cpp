/*
 * Reads a GUI project file section by section into the project image and carries each section over
 * into the engine's parameter set. The entry point runs a fixed table of readers that share one
 * context: its current node, its adaptors, its refusal text and its parameter set. A reader works
 * on the current node, reads the fields in chains that stop at the first failure, and converts a
 * section only after it was read whole. Later sections build on what earlier ones set in the
 * context, so the table's order matters. After a failure the image and the parameter set keep what
 * was stored up to then.
 */
#include "storage_xml/project/project_sections.h"

#include "business/data_model/adaptor_library.h"
#include "parameters/pelkor_ins_parameters.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_conversions.h"
#include "storage_xml/project/project_field_readers.h"
#include "storage_xml/project/project_period_reader.h"

#include <string>

namespace Storage_Xml
{

namespace
{

using TLibrary = ::Business_Project::CAdaptorLibrary;
using Business_UserInterface_Text::CNumericValueAdaptor;
constexpr E_presence c_optional = E_presence::E_optional;
constexpr E_presence c_mandatory = E_presence::E_mandatory;

const CNumericValueAdaptor* F_adaptor(CCormalInsProjectFile& context, int32_t kind)
{
    return context.F_getAdaptorLibrary().F_getAdaptor(kind);
}

// Latitude and longitude come from the geographic position adaptor and not by a kind number, so
// F_adaptor cannot supply them. The pointer refers to an adaptor held elsewhere; callers must not
// delete it.
const CNumericValueAdaptor* F_latitudeAdaptor(CCormalInsProjectFile& context)
{
    return &context.F_getAdaptorLibrary().F_getGeographicPositionAdaptor().F_getLatitudeAdaptor();
}

const CNumericValueAdaptor* F_longitudeAdaptor(CCormalInsProjectFile& context)
{
    return &context.F_getAdaptorLibrary().F_getGeographicPositionAdaptor().F_getLongitudeAdaptor();
}

// A child element holding three mandatory adapted attributes.
bool F_readThree(CCormalInsProjectFile& context, const char* element, E_presence presence,
                 const char* const (&names)[3], int32_t kind, _S_threeValues& values)
{
    // One adaptor serves all three attributes, so they share their units. The chain stops at the
    // first attribute that fails and leaves the later values blank. The element's own presence
    // goes to values.m_present, which lets a caller tell an optional element that was left out
    // from one that was given.
    const CNumericValueAdaptor* adaptor = F_adaptor(context, kind);
    return F_readChildElement(
        context, element, presence, values.m_present,
        [&]
        {
            return F_readAdaptedField(context, names[0], values.m_first, adaptor, c_mandatory) &&
                   F_readAdaptedField(context, names[1], values.m_second, adaptor, c_mandatory) &&
                   F_readAdaptedField(context, names[2], values.m_third, adaptor, c_mandatory);
        });
}

// The position in each table decides the field: names[0] goes to m_first, names[1] to m_second and
// names[2] to m_third. Users of _S_threeValues know only the position, so reordering a table would
// silently swap values.
constexpr const char* const c_leverArmNames[3] = {"xv1", "xv2", "xv3"};
// Used both for misalignments, where these are attributes, and for the initial attitude, where
// they are child elements. The two uses take different adaptors, E_misalignment and E_attitude.
constexpr const char* const c_angleNames[3] = {"heading", "roll", "pitch"};
constexpr const char* const c_biasNames[3] = {"xs1", "xs2", "xs3"};
constexpr const char* const c_directionNames[3] = {"north", "east", "up"};

bool F_readLeverArm(CCormalInsProjectFile& context, const char* element, E_presence presence,
                    _S_threeValues& values)
{
    return F_readThree(context, element, presence, c_leverArmNames, TLibrary::E_leverArm, values);
}

bool F_readMisalignment(CCormalInsProjectFile& context, const char* element, E_presence presence,
                        _S_threeValues& values)
{
    return F_readThree(context, element, presence, c_angleNames, TLibrary::E_misalignment, values);
}

// Three child elements whose texts are adapted values (speed, speed standard deviation, attitude).
bool F_readThreeTexts(CCormalInsProjectFile& context, const char* const (&names)[3], int32_t kind,
                      TAdaptedValue& first, TAdaptedValue& second, TAdaptedValue& third)
{
    const CNumericValueAdaptor* adaptor = F_adaptor(context, kind);
    // Lets the loop pair names[index] with its target; the caller must pass the targets in the
    // order of the names.
    TAdaptedValue* targets[3] = {&first, &second, &third};
    for (int index = 0; index < 3; ++index)
    {
        // The comma expression makes the callback answer true whatever the text holds. A text that
        // does not read therefore does not end the section here; only the mandatory child element
        // itself can make this step fail.
        if (!F_readChildElement(context, names[index], c_mandatory,
                                [&] { return P_readAdaptedText(context, *targets[index], adaptor), true; }))
            return false;
    }
    return true;
}

// The path is mandatory only inside the element: a parent without a dataSource passes, with
// m_present false, while a dataSource without a path fails the section.
bool F_readDataSource(CCormalInsProjectFile& context, _S_dataSourceEntry& source)
{
    return F_readChildElement(context, "dataSource", c_optional, source.m_present,
                              [&] { return F_readTextField(context, "path", source.m_path, c_mandatory); });
}

// Makes the factory that F_readListElements takes. Each call of the factory builds a new entry
// with the defaults of its struct, such as mode 1 for _S_userSdEntry and -1 for
// _S_operatingModeEntry, so that nothing is carried over from another entry.
template <class TEntry> std::function<TEntry()> F_fresh()
{
    return [] { return TEntry(); };
}

// Reads the three period lists of the current node, which is a sensor element or, for a DVL, one
// of its tracks. The context must already hold the standard deviation and scale factor adaptors of
// this kind of sensor; F_readSensors sets them before it reads the element.
bool F_readSensorParameters(CCormalInsProjectFile& context, _S_sensorParametersEntry& parameters)
{
    return F_readListElements<_S_operatingModeEntry>(
               context, "operatingMode", parameters.m_operatingModes, F_fresh<_S_operatingModeEntry>(),
               [&](_S_operatingModeEntry& entry)
               {
                   return F_readKeywordField(context, "mode", entry.m_mode,
                                             Business::Keywords::s_operatingMode, c_mandatory) &&
                          F_readKeywordField(context, "axis", entry.m_axis, Business::Keywords::s_axis,
                                             c_optional) &&
                          F_readPeriod(context, entry.m_period);
               }) &&
           F_readListElements<_S_userSdEntry>(
               context, "userSd", parameters.m_userSds, F_fresh<_S_userSdEntry>(),
               [&](_S_userSdEntry& entry)
               {
                   // The mode has to be read before the value, since it decides which adaptor the
                   // value is read with.
                   if (!F_readKeywordField(context, "mode", entry.m_mode, Business::Keywords::s_userSdMode,
                                           c_mandatory))
                       return false;
                   // With mode 2 the value is read as a scale factor, with any other mode as a
                   // standard deviation. The flag lives in the context and outlasts the entry, so
                   // it is set anew for each one: a mode 1 entry after a mode 2 entry puts it back
                   // to false.
                   context.P_setScaled(entry.m_mode.m_value == 2);
                   return F_readKeywordField(context, "axis", entry.m_axis, Business::Keywords::s_axis,
                                             c_optional) &&
                          F_readPeriod(context, entry.m_period) &&
                          F_readAdaptedField(context, "value", entry.m_value,
                                             context.F_isScaled() ? context.F_getScaleFactorAdaptor()
                                                                  : context.F_getStandardDeviationAdaptor(),
                                             c_mandatory);
               }) &&
           F_readListElements<_S_minimumSdEntry>(
               context, "minimumSd", parameters.m_minimumSds, F_fresh<_S_minimumSdEntry>(),
               [&](_S_minimumSdEntry& entry)
               {
                   // A minimum has no scaled form. Its value goes straight to the standard
                   // deviation adaptor, so the scaled flag that the last userSd entry left in the
                   // context has no effect here.
                   return F_readFlagField(context, "enabled", entry.m_enabled) &&
                          F_readKeywordField(context, "axis", entry.m_axis, Business::Keywords::s_axis,
                                             c_optional) &&
                          F_readPeriod(context, entry.m_period) &&
                          F_readAdaptedField(context, "value", entry.m_value,
                                             context.F_getStandardDeviationAdaptor(), c_mandatory);
               });
}

// The factor is the text of a child element, not an attribute. It takes its adaptor from the
// library itself, so it does not depend on the adaptors set in the context for the period lists.
bool F_readScaleFactor(CCormalInsProjectFile& context, CSensorEntry& entry)
{
    return F_readChildElement(context, "scaleFactor", c_mandatory,
                              [&]
                              {
                                  P_readAdaptedText(context, entry.m_scaleFactor,
                                                    F_adaptor(context, TLibrary::E_scaleFactor));
                                  return true;
                              });
}

// Each track has its own enabled flag, data source and period lists, which fill the track's
// m_parameters; the m_parameters of the DVL entry itself keep their defaults. Both tracks use the
// standard deviation adaptor that was set for the dvl element. An absent track is no failure.
bool F_readTrack(CCormalInsProjectFile& context, const char* name, _S_trackEntry& track)
{
    return F_readChildElement(context, name, c_optional, track.m_present,
                              [&]
                              {
                                  return F_readFlagField(context, "enabled", track.m_parameters.m_enabled) &&
                                         F_readDataSource(context, track.m_dataSource) &&
                                         F_readSensorParameters(context, track.m_parameters);
                              });
}

// The fields of one sensor element, in the order its kind reads them.
bool F_readSensor(CCormalInsProjectFile& context, CSensorEntry& entry)
{
    using E = CSensorEntry;
    // A dvl element has these fields on its tracks, so the flag here, the data source and the
    // period lists further down are left to F_readTrack for that kind.
    const bool hasEnabled = entry.m_kind != E::E_dvl;
    if (hasEnabled && !F_readFlagField(context, "enabled", entry.m_parameters.m_enabled))
        return false;
    // The entry got its location from the constructor, 1 on the platform and 0 otherwise, so an
    // element without the attribute keeps that default.
    if (!F_readTextField(context, "label", entry.m_label, c_optional, true) ||
        !F_readKeywordField(context, "location", entry.m_location, Business::Keywords::s_mountingLocation,
                            c_optional))
        return false;
    // Only a depth sensor has a choice of source; for the other kinds m_source stays at its
    // default of 0.
    if (entry.m_kind == E::E_depthSensor &&
        !F_readKeywordField(context, "source", entry.m_source, ReaderKeywords::s_depthSource, c_optional))
        return false;
    if (entry.m_kind != E::E_dvl && !F_readDataSource(context, entry.m_dataSource))
        return false;
    // Every kind must give its lever arm, so this step stands before the kinds part.
    if (!F_readLeverArm(context, "leverArm", c_mandatory, entry.m_leverArm))
        return false;
    // The cases that break go on to the period lists after the switch. Only the DVL returns from
    // inside it, because its lists were read with the tracks. A gps, a depthSensor and a
    // rangeMeter have nothing to read here and take the default.
    switch (entry.m_kind)
    {
    case E::E_dvl:
        return F_readMisalignment(context, "misalignment", c_mandatory, entry.m_misalignment) &&
               F_readScaleFactor(context, entry) &&
               F_readThree(context, "bias", c_optional, c_biasNames, TLibrary::E_speedBias,
                           entry.m_speedBias) &&
               F_readTrack(context, "bottomTrack", entry.m_bottomTrack) &&
               F_readTrack(context, "waterTrack", entry.m_waterTrack);
    case E::E_usbl:
        if (!F_readChildElement(context, "transponderCode", c_optional,
                                [&]
                                {
                                    // The code is kept as text, without an adaptor. m_present
                                    // takes the answer of F_getNodeText, so it tells whether a
                                    // text was obtained and not merely that the element exists;
                                    // either way the reading goes on.
                                    entry.m_transponderCode.m_present = F_getNodeText(
                                        context.F_getCurrentNode(), entry.m_transponderCode.m_value);
                                    return true;
                                }))
            return false;
        break;
    case E::E_emLog:
        // Same start as the DVL, but the bias that follows is a single value in the element's
        // text, where the DVL has three attributes. Both biases use the speed bias adaptor.
        if (!F_readMisalignment(context, "misalignment", c_mandatory, entry.m_misalignment) ||
            !F_readScaleFactor(context, entry) ||
            !F_readChildElement(context, "bias", c_optional,
                                [&]
                                {
                                    P_readAdaptedText(context, entry.m_bias,
                                                      F_adaptor(context, TLibrary::E_speedBias));
                                    return true;
                                }))
            return false;
        break;
    case E::E_dmi:
        if (!F_readMisalignment(context, "misalignment", c_mandatory, entry.m_misalignment) ||
            !F_readScaleFactor(context, entry))
            return false;
        break;
    default:
        break;
    }
    // A new kind that breaks out of the switch gets its period lists here; one that returns early
    // has to read them itself.
    if (!F_readSensorParameters(context, entry.m_parameters))
        return false;
    // The offset is read with the altitude adaptor, the same kind that the sensor table gives for
    // the standard deviations of a depth sensor.
    if (entry.m_kind == E::E_depthSensor)
        return F_readChildElement(context, "offset", c_optional,
                                  [&]
                                  {
                                      P_readAdaptedText(context, entry.m_offset,
                                                        F_adaptor(context, TLibrary::E_altitude));
                                      return true;
                                  });
    return true;
}

// Ties an element name to the kind of entry it makes and to the adaptor kind its standard
// deviations are read with.
struct _S_sensorList
{
    const char* m_element;
    CSensorEntry::E_kind m_kind;
    int32_t m_sdKind;
};

// The table's order is the order in which sensors are converted and stored: all gps elements come
// first, then all dvl elements, wherever they stand in the file. Adaptor kinds may repeat; gps and
// usbl both use the position one, and dvl, emLog and dmi the linear speed one.
constexpr _S_sensorList c_sensorLists[] = {
    {"gps", CSensorEntry::E_gps, TLibrary::E_positionSd},
    {"dvl", CSensorEntry::E_dvl, TLibrary::E_linearSpeed},
    {"depthSensor", CSensorEntry::E_depthSensor, TLibrary::E_altitude},
    {"rangeMeter", CSensorEntry::E_rangeMeter, TLibrary::E_distance},
    {"usbl", CSensorEntry::E_usbl, TLibrary::E_positionSd},
    {"emLog", CSensorEntry::E_emLog, TLibrary::E_linearSpeed},
    {"dmi", CSensorEntry::E_dmi, TLibrary::E_linearSpeed},
};

// Reads, converts and stores one sensor at a time and stops at the first that fails, so the
// sensors before it are already in the image and the parameter set. A project without sensors
// passes.
bool F_readSensors(CCormalInsProjectFile& context, CProjectImage& image)
{
    TLibrary& library = context.F_getAdaptorLibrary();
    for (const _S_sensorList& list : c_sensorLists)
    {
        // Held as a copy, because the context's current node moves to each sensor in the loop and
        // has to be put back from here.
        const Platform::CXmlElement root = context.F_getCurrentNode();
        for (const Platform::CXmlElement& element : root.F_getChildren(list.m_element))
        {
            // F_readSensorParameters fetches both adaptors from the context, so they must be set
            // before the element is read. With the wrong kind, a range meter's deviations, for
            // example, would be read as speeds and not as distances.
            context.P_setStandardDeviationAdaptor(library.F_getAdaptor(list.m_sdKind));
            context.P_setScaleFactorAdaptor(library.F_getAdaptor(TLibrary::E_scaleFactor));
            // The mount's conversion sets this location default, so the mount section must have
            // run before the sensors.
            CSensorEntry entry(list.m_kind, context.F_getLocationDefault());
            context.P_setCurrentNode(element);
            const bool read = F_readSensor(context, entry);
            // Put back before the result is looked at, so that the context stands on the root on
            // the failing path as well.
            context.P_setCurrentNode(root);
            if (!read)
                return false;
            // Converted before the move below, which may leave the entry's texts and lists empty.
            // Only a sensor that converted gets into the image.
            if (!entry.F_convert(context))
                return false;
            image.m_sensors.push_back(std::move(entry));
        }
    }
    return true;
}

// These ids mark results and not inputs, so F_readDataFiles passes over them. Of the three,
// F_readOutputDataFile takes only "output". The comparison is exact, so an id such as "Output"
// counts as an input file.
bool F_isOutputId(const std::string& id)
{
    return id == "output" || id == "output-fw" || id == "output-bw";
}

// Reads the input files with their channels. An offset can stand on the file and again on each
// channel; both are zero when not given and are kept apart in the image.
bool F_readDataFiles(CCormalInsProjectFile& context, CProjectImage& image)
{
    const Platform::CXmlElement root = context.F_getCurrentNode();
    for (const Platform::CXmlElement& element : root.F_getChildren("dataFile"))
    {
        std::string id;
        // An element without an id is not skipped: it goes on to the mandatory id read below,
        // which refuses it.
        if (F_getAttribute(element, "id", id) && F_isOutputId(id))
            continue;
        CDataFileEntry entry;
        context.P_setCurrentNode(element);
        const bool read = F_readTextField(context, "id", entry.m_id, c_mandatory) &&
                          F_readTextField(context, "path", entry.m_path, c_mandatory) &&
                          F_readSpanField(context, "timeOffset", entry.m_timeOffset) &&
                          F_readDateField(context, "utcOrigin", entry.m_utcOrigin) &&
                          F_readListElements<_S_channelEntry>(
                              context, "channel", entry.m_channels, F_fresh<_S_channelEntry>(),
                              [&](_S_channelEntry& channel)
                              {
                                  return F_readTextField(context, "name", channel.m_name, c_mandatory) &&
                                         F_readSpanField(context, "timeOffset", channel.m_timeOffset);
                              });
        context.P_setCurrentNode(root);
        // The short circuit keeps an entry that was only partly read away from the conversion.
        if (!read || !entry.F_convert(context))
            return false;
        image.m_dataFiles.push_back(std::move(entry));
    }
    // Output files were skipped and do not count, so a project whose only dataFile has the id
    // "output" is refused here.
    if (image.m_dataFiles.empty())
    {
        context.P_noteRefusal("the project has no data file");
        return false;
    }
    return true;
}

// Goes over the same dataFile elements as F_readDataFiles, but takes the first one with the id
// "output" and returns; later ones with that id are not looked at. The path goes straight into the
// parameter set, without an F_convert.
bool F_readOutputDataFile(CCormalInsProjectFile& context, CProjectImage& image)
{
    const Platform::CXmlElement root = context.F_getCurrentNode();
    for (const Platform::CXmlElement& element : root.F_getChildren("dataFile"))
    {
        std::string id;
        if (!F_getAttribute(element, "id", id) || id != "output")
            continue;
        _S_outputDataFileEntry& entry = image.m_outputDataFile;
        context.P_setCurrentNode(element);
        const bool read = F_readTextField(context, "id", entry.m_id, c_mandatory) &&
                          F_readTextField(context, "path", entry.m_path, c_mandatory);
        context.P_setCurrentNode(root);
        if (!read)
            return false;
        // The path is first resolved against the project folder. A substitution registered under
        // the file's id then replaces it as a whole and is used as it stands, without being
        // resolved. The image keeps the path as the project gives it; only the parameter set gets
        // the final one.
        std::string path = F_resolveProjectPath(context.F_getProjectFolder(), entry.m_path.m_value);
        const auto substitution = context.F_getFileSubstitutions().find(entry.m_id.m_value);
        if (substitution != context.F_getFileSubstitutions().end())
            path = substitution->second;
        context.F_getParameters()->F_getOutputDataFile().P_setPath(path);
        return true;
    }
    context.P_noteRefusal("the project has no data file 'output'");
    return false;
}

// The only element besides the data files that a project must have. Its values are copied to the
// parameter set right here and not by an F_convert of the entry.
bool F_readIns(CCormalInsProjectFile& context, CProjectImage& image)
{
    _S_insEntry& ins = image.m_ins;
    const bool read = F_readChildElement(
        context, "ins", c_mandatory,
        [&]
        {
            return F_readKeywordField(context, "vehicleType", ins.m_vehicleType,
                                      ReaderKeywords::s_vehicleType, c_optional) &&
                   F_readFlagField(context, "Brexa2_5compat", ins.m_compatibility) &&
                   F_readKeywordField(context, "equipment", ins.m_equipment, ReaderKeywords::s_equipment,
                                      c_optional) &&
                   F_readKeywordField(context, "accelerometer", ins.m_accelerometer,
                                      ReaderKeywords::s_accelerometer, c_optional) &&
                   F_readKeywordField(context, "gyro", ins.m_gyro, ReaderKeywords::s_gyro, c_optional) &&
                   F_readChildElement(context, "roughMisalignment", c_mandatory,
                                      [&] {
                                          // The keyword reader's answer is passed on, so unlike
                                          // the adapted texts elsewhere this text can fail the
                                          // section.
                                          return F_readKeywordText(context, ins.m_roughMisalignment,
                                                                   ReaderKeywords::s_roughMisalignment);
                                      }) &&
                   F_readMisalignment(context, "fineMisalignment", c_mandatory, ins.m_fineMisalignment) &&
                   F_readDataSource(context, ins.m_dataSource);
        });
    if (!read)
        return false;
    // Reached only when the whole element was read, so a failure above leaves the inertial unit of
    // the parameter set as it was.
    PelkorIns::Business_Inertial::CIns& target = context.F_getParameters()->F_getIns();
    target.P_setEquipment(ins.m_equipment.m_value);
    target.P_setAccelerometer(ins.m_accelerometer.m_value);
    target.P_setGyro(ins.m_gyro.m_value);
    target.P_setRoughMisalignment(ins.m_roughMisalignment.m_value);
    target.P_setVehicleType(ins.m_vehicleType.m_value);
    target.P_setCompatibilitySwitch(ins.m_compatibility.m_value);
    // The model names these parts by number. Following c_angleNames, Xv1 gets the heading, Xv2 the
    // roll and Xv3 the pitch.
    target.F_getFineMisalignment().P_setXv1(F_modelInput(ins.m_fineMisalignment.m_first));
    target.F_getFineMisalignment().P_setXv2(F_modelInput(ins.m_fineMisalignment.m_second));
    target.F_getFineMisalignment().P_setXv3(F_modelInput(ins.m_fineMisalignment.m_third));
    // The reference names a data file by its identifier, which is why the data files are read in
    // an earlier section. If it does not resolve, the section fails although the fields above are
    // already set.
    return F_resolveInsDataSource(context, ins.m_dataSource);
}

// The two lever arms are mandatory once the element is there, while the two misalignments may be
// left out and then stay blank with m_present false.
bool F_readMount(CCormalInsProjectFile& context, CProjectImage& image)
{
    CMountEntry& mount = image.m_mount;
    const bool read = F_readChildElement(
        context, "gyroStabilizedMount", c_optional, mount.m_present,
        [&]
        {
            return F_readFlagField(context, "enabled", mount.m_enabled) &&
                   F_readDataSource(context, mount.m_dataSource) &&
                   F_readLeverArm(context, "bodyLeverArm", c_mandatory, mount.m_bodyLeverArm) &&
                   F_readLeverArm(context, "vehicleLeverArm", c_mandatory, mount.m_vehicleLeverArm) &&
                   F_readMisalignment(context, "bodyMisalignment", c_optional, mount.m_bodyMisalignment) &&
                   F_readMisalignment(context, "vehicleMisalignment", c_optional,
                                      mount.m_vehicleMisalignment);
        });
    // Without the element the section passes and nothing is converted, so the context's location
    // default stays as it was. The enabled flag is not tested here: a disabled mount is converted
    // too, and its entry carries the flag along.
    return read && (!mount.m_present || mount.F_convert(context));
}

// Serves altitudeMode, navigationMode and calibDptSensor, which differ only in element name and
// keyword table. The stored number has a meaning only within its table, so the name, the list and
// the table passed in must belong together.
bool F_readModeList(CCormalInsProjectFile& context, const char* name, std::vector<_S_modeEntry>& list,
                    Business::TCodeKeywords table)
{
    return F_readListElements<_S_modeEntry>(context, name, list, F_fresh<_S_modeEntry>(),
                                            [&](_S_modeEntry& entry)
                                            {
                                                return F_readKeywordField(context, "mode", entry.m_mode,
                                                                          table, c_mandatory) &&
                                                       F_readPeriod(context, entry.m_period);
                                            });
}

// Only the position element is mandatory. Attitude, speed and its standard deviation may each be
// missing, and their present flags let the conversion tell a missing element from one with blank
// values.
bool F_readInitialConditions(CCormalInsProjectFile& context, _S_initialConditionsEntry& conditions)
{
    const CNumericValueAdaptor* positionSd = F_adaptor(context, TLibrary::E_positionSd);
    const CNumericValueAdaptor* attitudeSd = F_adaptor(context, TLibrary::E_attitudeSd);
    const auto readPosition = [&]
    {
        if (!F_readTextField(context, "mode", conditions.m_positionMode, c_mandatory))
            return false;
        // Any other text, in a different case too, counts as not automatic and makes the
        // coordinates below necessary.
        conditions.m_automatic = conditions.m_positionMode.m_value == "automatic";
        // The accuracies are distances, read as the GUI writes them.
        if (!F_readAdaptedField(context, "horizontalAccuracy", conditions.m_horizontalAccuracy, positionSd,
                                c_optional) ||
            !F_readAdaptedField(context, "verticalAccuracy", conditions.m_verticalAccuracy, positionSd,
                                c_optional))
            return false;
        // The coordinates are looked up as optional, and their presence is collected here, so that
        // they can be judged together after the loop against the mode.
        bool found[3] = {false, false, false};
        TAdaptedValue* targets[3] = {&conditions.m_latitude, &conditions.m_longitude, &conditions.m_altitude};
        const char* names[3] = {"latitude", "longitude", "altitude"};
        const CNumericValueAdaptor* adaptors[3] = {F_latitudeAdaptor(context), F_longitudeAdaptor(context),
                                                   F_adaptor(context, TLibrary::E_altitude)};
        // The answer of F_readChildElement is left unused on purpose of the check below, which
        // goes by found. The three arrays run in parallel and must keep the same order.
        for (int index = 0; index < 3; ++index)
            F_readChildElement(context, names[index], c_optional, found[index],
                               [&]
                               {
                                   P_readAdaptedText(context, *targets[index], adaptors[index]);
                                   return true;
                               });
        // With the mode "automatic" a lone latitude passes. With another mode, latitude and
        // longitude without an altitude give {true, true, false} and are refused. The flags tell
        // only that the elements exist, not that their texts could be read as numbers.
        if (conditions.m_automatic || (found[0] && found[1] && found[2]))
            return true;
        context.P_noteRefusal("element 'position' needs its latitude, longitude and altitude");
        return false;
    };
    // Within an attitude element the heading, roll and pitch children are mandatory, though the
    // element as a whole is optional.
    const auto readAttitude = [&]
    {
        // The GUI leaves a blank heading accuracy out, as the other accuracies.
        return F_readAdaptedField(context, "headingAccuracy", conditions.m_headingAccuracy, attitudeSd,
                                  c_optional) &&
               F_readFlagField(context, "headingAccuracyOnAzimut", conditions.m_headingAccuracyOnAzimut) &&
               F_readAdaptedField(context, "rollPitchAccuracy", conditions.m_rollPitchAccuracy, attitudeSd,
                                  c_optional) &&
               F_readThreeTexts(context, c_angleNames, TLibrary::E_attitude, conditions.m_heading,
                                conditions.m_roll, conditions.m_pitch);
    };
    return F_readChildElement(context, "position", c_mandatory, readPosition) &&
           F_readChildElement(context, "attitude", c_optional, conditions.m_attitudePresent, readAttitude) &&
           F_readChildElement(context, "speed", c_optional, conditions.m_speed.m_present,
                              [&]
                              {
                                  // North goes to m_first, east to m_second and up to m_third. The
                                  // standard deviations below keep the same order but have an
                                  // adaptor kind of their own.
                                  return F_readThreeTexts(context, c_directionNames, TLibrary::E_linearSpeed,
                                                          conditions.m_speed.m_first,
                                                          conditions.m_speed.m_second,
                                                          conditions.m_speed.m_third);
                              }) &&
           F_readChildElement(context, "speedSd", c_optional, conditions.m_speedSd.m_present,
                              [&]
                              {
                                  return F_readThreeTexts(
                                      context, c_directionNames, TLibrary::E_linearSpeedSd,
                                      conditions.m_speedSd.m_first, conditions.m_speedSd.m_second,
                                      conditions.m_speedSd.m_third);
                              });
}

// The water model as the GUI writes it: its method (beside it the older type of water, which a
// project without the method must give), the density, and for the density-profile method the
// profile selection, the interpolation and the profiles.
bool F_readWater(CCormalInsProjectFile& context, CInsProcessingEntry& processing)
{
    // What only the GUI's newer form has is traced when given, so that the older form's trace stays.
    const auto given = [&](const char* name) { return F_hasAttribute(context.F_getCurrentNode(), name); };
    // A term that is true is a failure, and the first one ends the reading. The method has to come
    // before the type, because its present flag decides whether the type may be missing: with a
    // method the type is optional, and with neither attribute the water element is refused.
    if ((given("method") && !F_readKeywordField(context, "method", processing.m_waterMethod,
                                                Business::Keywords::s_waterMethod, c_optional)) ||
        !F_readKeywordField(context, "type", processing.m_waterType, ProjectKeywords::s_waterType,
                            processing.m_waterMethod.m_present ? c_optional : c_mandatory) ||
        !F_readAdaptedField(context, "density", processing.m_waterDensity,
                            F_adaptor(context, TLibrary::E_density), c_optional) ||
        (given("profileSelection") &&
         !F_readKeywordField(context, "profileSelection", processing.m_profileSelection,
                             Business::Keywords::s_profileSelection, c_optional)) ||
        (given("interpolateProfiles") &&
         !F_readFlagField(context, "interpolateProfiles", processing.m_interpolateProfiles)))
        return false;
    // Profile dates go through the date adaptor inside the processing-time adaptor, the one that
    // also serves the period ends, whereas utcOrigin of a data file is read by F_readDateField
    // without it.
    const Business_UserInterface_Text::CDateTimeAdaptor& dates =
        context.F_getAdaptorLibrary().F_getProcessingTimeAdaptor().F_getDateAdaptor();
    // The profiles are read whatever the method is, so the image can hold profiles that the chosen
    // method has no use for.
    return F_readListElements<_S_waterProfileEntry>(
        context, "profile", processing.m_waterProfiles, F_fresh<_S_waterProfileEntry>(),
        [&](_S_waterProfileEntry& profile)
        {
            return F_readTextField(context, "path", profile.m_path, c_mandatory) &&
                   F_readTextField(context, "label", profile.m_label, c_optional) &&
                   F_readAdaptedDateField(context, "dateTime", profile.m_dateTime, dates) &&
                   F_readAdaptedField(context, "latitude", profile.m_latitude, F_latitudeAdaptor(context),
                                      c_optional) &&
                   F_readAdaptedField(context, "longitude", profile.m_longitude, F_longitudeAdaptor(context),
                                      c_optional);
        });
}

// The content is read by one long chain whose order is the reading order; the first failure skips
// all later parts. Nothing reaches the parameter set until the whole element was read.
bool F_readInsProcessing(CCormalInsProjectFile& context, CProjectImage& image)
{
    CInsProcessingEntry& processing = image.m_insProcessing;
    const auto readContent = [&]
    {
        // These are attributes of insProcessing itself, and so are the "from" and "to" that
        // F_readPeriod takes. They have to be read while insProcessing is the current node, before
        // the child elements.
        const bool attributes = F_readKeywordField(context, "algorithm", processing.m_algorithm,
                                                   Business::Keywords::s_algorithm, c_optional) &&
                                F_readKeywordField(context, "initialDirection", processing.m_initialDirection,
                                                   Business::Keywords::s_initialDirection, c_optional) &&
                                F_readKeywordField(context, "system", processing.m_system,
                                                   ReaderKeywords::s_system, c_optional) &&
                                F_readKeywordField(context, "application", processing.m_application,
                                                   ReaderKeywords::s_application, c_optional) &&
                                F_readKeywordField(context, "saturation", processing.m_saturation,
                                                   ReaderKeywords::s_saturation, c_optional) &&
                                F_readKeywordField(context, "alignmentMode", processing.m_alignmentMode,
                                                   Business::Keywords::s_alignmentMode, c_optional) &&
                                F_readPeriod(context, processing.m_period);
        if (!attributes)
            return false;
        // Needed only for the call. That the element was there is kept in m_cogLeverArm.m_present,
        // which works because the lever arm is mandatory inside heaveCalculation.
        bool heave = false;
        return F_readChildElement(
                   context, "initialConditions", c_mandatory,
                   [&] { return F_readInitialConditions(context, processing.m_initialConditions); }) &&
               F_readChildElement(context, "heaveCalculation", c_optional, heave,
                                  [&] {
                                      return F_readLeverArm(context, "cogLeverArm", c_mandatory,
                                                            processing.m_cogLeverArm);
                                  }) &&
               F_readChildElement(
                   context, "currentModeling", c_optional, processing.m_currentModelingPresent,
                   [&]
                   {
                       // Each row pairs a child element with its target and its adaptor kind, so a
                       // new part needs only one more row.
                       const std::pair<const char*, std::pair<TAdaptedValue*, int32_t>> parts[] = {
                           {"distance", {&processing.m_distance, TLibrary::E_distance}},
                           {"time", {&processing.m_time, TLibrary::E_duration}},
                           {"sigma", {&processing.m_sigma, TLibrary::E_linearSpeed}}};
                       // The answers are not used and the callback returns true, so a
                       // currentModeling element may lack any of the three parts without failing
                       // the section. The missing ones stay blank.
                       for (const auto& part : parts)
                           F_readChildElement(context, part.first, c_optional,
                                              [&]
                                              {
                                                  P_readAdaptedText(context, *part.second.first,
                                                                    F_adaptor(context, part.second.second),
                                                                    true);
                                                  return true;
                                              });
                       return true;
                   }) &&
               F_readChildElement(
                   context, "atmosphericPressure", c_optional, processing.m_atmosphericPressurePresent,
                   [&]
                   {
                       // The default pressure is read with the pressure units the GUI
                       // writes it in.
                       return F_readFlagField(context, "enabled", processing.m_atmosphericEnabled) &&
                              F_readAdaptedField(context, "default", processing.m_atmosphericDefault,
                                                 F_adaptor(context, TLibrary::E_pressure), c_optional) &&
                              F_readFlagField(context, "absolute", processing.m_atmosphericAbsolute) &&
                              F_readDataSource(context, processing.m_atmosphericDataSource);
                   }) &&
               F_readChildElement(context, "smoothingTime", c_optional,
                                  [&]
                                  {
                                      // Read with the same duration adaptor kind as the time of
                                      // the current modeling, so both accept the same units.
                                      P_readAdaptedText(context, processing.m_smoothingTime,
                                                        F_adaptor(context, TLibrary::E_duration));
                                      return true;
                                  }) &&
               F_readChildElement(context, "water", c_optional, processing.m_waterPresent,
                                  [&] { return F_readWater(context, processing); }) &&
               F_readListElements<_S_zuptEntry>(
                   context, "zupt", processing.m_zupts, F_fresh<_S_zuptEntry>(),
                   [&](_S_zuptEntry& entry)
                   {
                       // The mode is optional here, other than in F_readModeList, because an entry
                       // may be given by carModel and zuptAuto instead. An attribute that is left
                       // out keeps its default, 0 for the mode and -2 for the two settings.
                       return F_readKeywordField(context, "mode", entry.m_mode, ProjectKeywords::s_zuptMode,
                                                 c_optional) &&
                              F_readKeywordField(context, "carModel", entry.m_carModel,
                                                 ProjectKeywords::s_zuptSetting, c_optional) &&
                              F_readKeywordField(context, "zuptAuto", entry.m_zuptAuto,
                                                 ProjectKeywords::s_zuptSetting, c_optional) &&
                              F_readPeriod(context, entry.m_period);
                   }) &&
               F_readModeList(context, "altitudeMode", processing.m_altitudeModes,
                              Business::Keywords::s_altitudeMode) &&
               F_readModeList(context, "navigationMode", processing.m_navigationModes,
                              ProjectKeywords::s_navigationMode) &&
               F_readModeList(context, "calibDptSensor", processing.m_calibrations,
                              Business::Keywords::s_calibrationMode);
    };
    // Without the element the section passes and this conversion is skipped, so the image keeps
    // the defaults of its entry.
    return F_readChildElement(context, "insProcessing", c_optional, processing.m_present, readContent) &&
           (!processing.m_present || processing.F_convert(context));
}

// The rover is mandatory as soon as the gnssProcessing element exists, even when its enabled flag
// is false. Base stations, clocks and ephemeris are lists and may be empty as far as this reader
// is concerned.
bool F_readGnssProcessing(CCormalInsProjectFile& context, CProjectImage& image)
{
    CGnssProcessingEntry& gnss = image.m_gnssProcessing;
    // The rover, clock and ephemeris elements each have just a path, so they share this reader. It
    // takes the path from whichever element is the current node when it is called.
    const auto readPath = [&](TTextValue& path)
    { return F_readTextField(context, "path", path, c_mandatory); };
    const auto readContent = [&]
    {
        return F_readFlagField(context, "enabled", gnss.m_enabled) &&
               F_readFlagField(context, "outputGnssPvt", gnss.m_outputGnssPvt) &&
               F_readChildElement(context, "rover", c_mandatory,
                                  [&] { return readPath(gnss.m_roverPath); }) &&
               F_readListElements<_S_baseStationEntry>(
                   context, "baseStation", gnss.m_baseStations, F_fresh<_S_baseStationEntry>(),
                   [&](_S_baseStationEntry& station)
                   {
                       // Defined inside the entry's callback because it fills the station being
                       // read.
                       const auto readPosition = [&]
                       {
                           const std::pair<const char*,
                                           std::pair<TAdaptedValue*, const CNumericValueAdaptor*>>
                               parts[] = {{"latitude", {&station.m_latitude, F_latitudeAdaptor(context)}},
                                          {"longitude", {&station.m_longitude, F_longitudeAdaptor(context)}},
                                          {"altitude",
                                           {&station.m_altitude, F_adaptor(context, TLibrary::E_altitude)}}};
                           // Unlike the initial position, a station's position stops at the first
                           // missing coordinate, whatever else is given.
                           for (const auto& part : parts)
                               if (!F_readChildElement(context, part.first, c_mandatory,
                                                       [&]
                                                       {
                                                           P_readAdaptedText(context, *part.second.first,
                                                                             part.second.second);
                                                           return true;
                                                       }))
                                   return false;
                           return true;
                       };
                       // The position as a whole is optional: a station has either no position,
                       // with m_positionPresent false, or an element with all three coordinates.
                       return F_readTextField(context, "id", station.m_id, c_mandatory) &&
                              F_readTextField(context, "path", station.m_path, c_mandatory) &&
                              F_readTextField(context, "label", station.m_label, c_mandatory) &&
                              F_readChildElement(context, "position", c_optional, station.m_positionPresent,
                                                 readPosition);
                   }) &&
               F_readListElements<TTextValue>(context, "clock", gnss.m_clocks, F_fresh<TTextValue>(),
                                              readPath) &&
               F_readListElements<TTextValue>(context, "ephemeris", gnss.m_ephemeris, F_fresh<TTextValue>(),
                                              readPath) &&
               F_readChildElement(context, "elevationMask", c_optional,
                                  [&]
                                  {
                                      P_readAdaptedText(context, gnss.m_elevationMask,
                                                        F_adaptor(context, TLibrary::E_genericAngle));
                                      return true;
                                  }) &&
               F_readChildElement(context, "commands", c_optional, gnss.m_commandsPresent,
                                  [&]
                                  {
                                      // The element and its text are recorded apart:
                                      // m_commandsPresent tells that the element was there,
                                      // m_commands.m_present that a text was obtained from it. The
                                      // flag read next is an attribute of the same element.
                                      gnss.m_commands.m_present =
                                          F_getNodeText(context.F_getCurrentNode(), gnss.m_commands.m_value);
                                      return F_readFlagField(context, "continueOnErrors",
                                                             gnss.m_continueOnErrors);
                                  });
    };
    // Not guarded by m_present as the other sections are, since this F_convert deals with an
    // absent element itself.
    return F_readChildElement(context, "gnssProcessing", c_optional, gnss.m_present, readContent) &&
           gnss.F_convert(context);
}

// The output element is optional, but once it is there its label, lever arm and misalignment are
// mandatory. The rate and synchronized lists are independent of each other, and neither is
// required here.
bool F_readOutput(CCormalInsProjectFile& context, CProjectImage& image)
{
    COutputEntry& output = image.m_output;
    // COutputEntry has no present flag of its own, so the presence is held here just long enough
    // to decide on the conversion.
    bool present = false;
    const auto readContent = [&]
    {
        return F_readTextField(context, "label", output.m_label, c_mandatory) &&
               F_readFlagField(context, "userSpeed", output.m_userSpeed) &&
               F_readFlagField(context, "intermediateTrajectory", output.m_intermediateTrajectory) &&
               F_readKeywordField(context, "heave", output.m_heave, ProjectKeywords::s_heave, c_optional) &&
               F_readKeywordField(context, "altitudeReference", output.m_altitudeReference,
                                  Business::Keywords::s_altitudeReference, c_optional) &&
               F_readLeverArm(context, "leverArm", c_mandatory, output.m_leverArm) &&
               F_readMisalignment(context, "misalignment", c_mandatory, output.m_misalignment) &&
               F_readListElements<_S_rateEntry>(
                   context, "rate", output.m_rates, F_fresh<_S_rateEntry>(),
                   [&](_S_rateEntry& rate)
                   {
                       // The value is read with the duration adaptor, so a rate is taken as a
                       // length of time and not as a frequency. When synchro is left out it keeps
                       // its default of 1.
                       return F_readPeriod(context, rate.m_period) &&
                              F_readAdaptedField(context, "value", rate.m_value,
                                                 F_adaptor(context, TLibrary::E_duration), c_mandatory) &&
                              F_readKeywordField(context, "synchro", rate.m_synchro,
                                                 Business::Keywords::s_outputRateSource, c_optional);
                   }) &&
               F_readListElements<_S_synchronizedEntry>(
                   context, "synchronized", output.m_synchronized, F_fresh<_S_synchronizedEntry>(),
                   [&](_S_synchronizedEntry& entry)
                   {
                       // The period ends come first, as for the rates. The path is mandatory for
                       // each entry, while the user label may be missing.
                       return F_readPeriod(context, entry.m_period) &&
                              F_readTextField(context, "path", entry.m_path, c_mandatory) &&
                              F_readTextField(context, "userLabel", entry.m_userLabel, c_optional);
                   });
    };
    return F_readChildElement(context, "output", c_optional, present, readContent) &&
           (!present || output.F_convert(context));
}

// The names are passed on as they are; this reader does not check them against a list of known
// ones.
bool F_readAdvancedParameters(CCormalInsProjectFile& context, CProjectImage& image)
{
    const bool read = F_readChildElement(
        context, "advancedParameters", c_optional,
        [&]
        {
            return F_readListElements<_S_advancedParameterEntry>(
                context, "parameter", image.m_advancedParameters, F_fresh<_S_advancedParameterEntry>(),
                [&](_S_advancedParameterEntry& entry)
                {
                    // The value is a plain real number without a text adaptor, so it has no units
                    // to choose from.
                    return F_readTextField(context, "name", entry.m_name, c_mandatory) &&
                           F_readRealField(context, "value", entry.m_value);
                });
        });
    if (!read)
        return false;
    // Set only after the whole list was read, in file order, so one bad entry keeps all of them
    // out of the parameter set. The section runs after insProcessing, whose conversion fills the
    // same filter parameters, so the advanced values are applied on top. An absent or empty list
    // sets nothing.
    for (const _S_advancedParameterEntry& entry : image.m_advancedParameters)
        context.F_getParameters()->F_getFilterParameters().P_setAdvancedParameter(entry.m_name.m_value,
                                                                                  entry.m_value.m_value);
    return true;
}

} // namespace

// Stops at the first section that fails and leaves the reason in the context. The image and the
// parameter set may then be partly filled, so a caller has to look at the result before it uses
// either.
bool F_readProjectSections(CProjectImage& image, CCormalInsProjectFile& context)
{
    using TSection = bool (*)(CCormalInsProjectFile&, CProjectImage&);
    // The names serve only the refusal text; "sensors", for one, is not the name of an element.
    // The data files stand before the sections that refer to them, and the mount before the
    // sensors, which take their default location from it.
    static constexpr std::pair<const char*, TSection> sections[] = {
        {"dataFile", F_readDataFiles},
        {"dataFile 'output'", F_readOutputDataFile},
        {"ins", F_readIns},
        {"gyroStabilizedMount", F_readMount},
        // Before the sensors, as in the parameters file: a GPS may take its data from the GNSS
        // engine only when the GNSS processing is enabled.
        {"gnssProcessing", F_readGnssProcessing},
        {"sensors", F_readSensors},
        {"insProcessing", F_readInsProcessing},
        {"output", F_readOutput},
        {"advancedParameters", F_readAdvancedParameters},
    };
    for (const auto& [name, read] : sections)
    {
        if (!read(context, image))
        {
            // Copied first, because the new refusal replaces the old one. With the reason "the
            // project has no data file" the text becomes "section dataFile: the project has no
            // data file"; with no reason it is just "section dataFile".
            const std::string reason = context.F_getRefusal();
            context.P_setRefusal(std::string("section ") + name + (reason.empty() ? "" : ": " + reason));
            return false;
        }
    }
    return true;
}

} // namespace Storage_Xml
