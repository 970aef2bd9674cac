/*
 * Turns the INS configuration log into the identification texts and the sensor table of the
 * report. F_loadConfigurationLog picks one configuration element, fills the texts, then goes
 * through the sensor kinds in a fixed order. The reader of each kind finds or adds the table
 * entry, marks whether data was received, and hands a received sensor's element to the common
 * F_loadSensorElement. A false from there travels back through the && chain and stops the kinds
 * still to come. Entries are filled in place, so whatever was stored before the stop stays in the
 * table.
 */
#include "analyser/configuration_log_file.h"

#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <filesystem>
#include <vector>

namespace Storage_Xml
{

using Application_Trackscan::_S_insInformation;
using Application_Trackscan::_S_sensorEntry;

namespace
{

// Exactly three names each: F_loadConfiguredTriple indexes them from 0 to 2.
constexpr const char* c_leverArm[3] = {"xv1", "xv2", "xv3"};
constexpr const char* c_misalignment[3] = {"heading", "roll", "pitch"};

enum class E_shape
{
    leverArm,           // GPS, depth, LBL, USBL
    leverArmAndScaling, // DVL, EM log, DMI: also the misalignment and the scale factor
};

// One reader for every kind: the entries get the name, then the flags and the scale factor read
// once and given to each. A failed lever arm or misalignment ends the reading; a single entry's flag
// is then left cleared, the two entries of a DVL keep theirs.
bool F_loadSensorElement(const Platform::CXmlElement& element, E_shape shape, const std::string& name,
                         const std::vector<_S_sensorEntry*>& entries)
{
    for (_S_sensorEntry* entry : entries)
        entry->m_name = name;
    const bool single = entries.size() == 1;
    const auto readTriple = [&](const char* child, const char* const names[3], bool _S_sensorEntry::*flag)
    {
        const Platform::CXmlElement element3 = element.F_getFirstChild(child);
        // A missing child is no failure: the flag keeps the value it had and the reading goes on.
        if (!element3)
            return true;
        bool value = false;
        const bool read = F_loadConfiguredTriple(element3, names, value);
        if (read || single)
        {
            for (_S_sensorEntry* entry : entries)
                entry->*flag = value;
        }
        return read;
    };
    if (!readTriple("leverArm", c_leverArm, &_S_sensorEntry::m_leverArm))
        return false;
    // These kinds leave m_misalignment and m_scaleFactor as they were, which for a new entry means
    // false and 0.
    if (shape == E_shape::leverArm)
        return true;
    if (!readTriple("misalignment", c_misalignment, &_S_sensorEntry::m_misalignment))
        return false;
    if (const Platform::CXmlElement scaleFactor = element.F_getFirstChild("scaleFactor"))
    {
        // Read as a double and narrowed to float once, so both entries of a DVL hold the same
        // value. An unreadable scale factor ends the reading, but the name and the flags stored
        // above remain.
        double value = 0.0;
        if (!F_getDoubleNodeValue(scaleFactor, value))
            return false;
        for (_S_sensorEntry* entry : entries)
            entry->m_scaleFactor = static_cast<float>(value);
    }
    return true;
}

// The decoder writes a sensor's flags as child elements, other writers as attributes: both read.
bool F_readFlag(const Platform::CXmlElement& element, const char* name, bool& value)
{
    return F_getBoolAttributeOrChild(element, name, value);
}

// The flag is read only after the id: when the id fails, received keeps the value the caller gave
// it.
bool F_readIdAndReceived(const Platform::CXmlElement& element, int32_t& id, bool& received)
{
    return F_getIntAttribute(element, "id", id) && F_readFlag(element, "dataReceived", received);
}

} // namespace

bool F_testXmlRootFile(const std::string& path, const std::string& root, bool& valid)
{
    // Cleared before the first return, so a missing file also leaves valid false.
    valid = false;
    std::error_code error;
    // The error_code form reports a failed file query as false instead of throwing. A directory is
    // no regular file and gives false too.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::unique_ptr<CStorageXmlException> exception;
    const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
    // The order of the tests matters: a document that failed to load is a null pointer and must
    // not be followed. A file that exists but is malformed or has another root still returns true,
    // with valid false.
    valid = document && document->F_getRoot() && document->F_getRoot().F_getName() == root;
    return true;
}

// The result and the flag answer different questions: the result says whether all three values
// could be read, the flag whether something was configured. With 0, 0.5 and 0 both are true; with
// 0, 0 and 0 the result is true and the flag false.
bool F_loadConfiguredTriple(const Platform::CXmlElement& element, const char* const names[3], bool& flag)
{
    flag = false;
    bool all = true;
    bool nonZero = false;
    for (int n = 0; n < 3; ++n)
    {
        double value = 0.0;
        if (!F_getRealAttribute(element, names[n], value))
        {
            all = false;
            continue;
        }
        nonZero = nonZero || value != 0.0;
    }
    // An incomplete triple never sets the flag, even when a value that did read is not zero: 1.2,
    // unreadable, 0 gives false for both.
    if (!all)
        return false;
    flag = nonZero;
    return true;
}

void F_loadSystemIdentification(const Platform::CXmlElement& insConfiguration, _S_insInformation& information)
{
    const Platform::CXmlElement identification = insConfiguration.F_getFirstChild("systemIdentification");
    if (!identification)
        return;
    // Each name is paired with the address of the text it fills, so a new attribute needs only a
    // new row. The value is read into a local string first: an attribute that cannot be read
    // leaves the text as it was.
    const std::pair<const char*, std::string*> attributes[] = {
        {"generation", &information.m_generation},       {"equipment", &information.m_equipment},
        {"mechanics", &information.m_mechanics},         {"gyro", &information.m_gyro},
        {"accelerometer", &information.m_accelerometer}, {"saturationMode", &information.m_saturationMode},
        {"embeddedGps", &information.m_embeddedGps},     {"vehicleDynamics", &information.m_vehicleDynamics},
        {"serialNumber", &information.m_serialNumber},   {"timeSynchro", &information.m_timeSynchro},
    };
    for (const auto& [name, text] : attributes)
    {
        std::string value;
        if (F_getAttribute(identification, name, value))
            *text = value;
    }
    const std::pair<const char*, std::string*> versions[] = {
        {"DSP", &information.m_dspVersion},
        {"CINT", &information.m_cintVersion},
        {"Algo", &information.m_algoVersion},
    };
    for (const auto& [component, text] : versions)
    {
        // The first version element whose component matches decides. The search ends there even if
        // its text cannot be read, so a later duplicate is not tried and the text keeps its
        // earlier value.
        for (const Platform::CXmlElement& version : identification.F_getChildren("version"))
        {
            std::string name;
            if (F_getAttribute(version, "component", name) && name == component)
            {
                std::string value;
                if (F_getNodeText(version, value))
                    *text = value;
                break;
            }
        }
    }
}

void F_loadConfigurationLog(const std::string& path, _S_insInformation& information)
{
    std::unique_ptr<CStorageXmlException> exception;
    const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
    if (!document)
        return;
    const Platform::CXmlElement root = document->F_getRoot();
    if (!root || root.F_getName() != "configurationLog")
        return;
    const std::vector<Platform::CXmlElement> configurations = root.F_getChildren("insConfiguration");
    if (configurations.empty())
        return;
    // The emptiness test above is what makes back() valid.
    const Platform::CXmlElement& configuration = configurations.back();
    F_loadSystemIdentification(configuration, information);

    auto& sensors = information.m_sensors;
    // Kinds with ids: the received flag and the name go to the id of the entry the reader fills, so
    // that the aiding-sensor list and the lever-arm check see one entry per sensor.
    const auto readNumbered =
        [&](const char* kind, const char* idPrefix, const char* namePrefix, int32_t maxId)
    {
        for (const Platform::CXmlElement& element : configuration.F_getChildren(kind))
        {
            int32_t id = 0;
            bool received = false;
            // An element without a readable id or flag, or with an id outside 1 to maxId, is
            // skipped and the loop goes on. A gps element with id 3 adds no entry, as maxId is 2
            // there, while a usbl element with id 3 fills USBL_3.
            if (!F_readIdAndReceived(element, id, received) || id < 1 || id > maxId)
                continue;
            const std::string suffix = std::to_string(id);
            _S_sensorEntry& entry = sensors[idPrefix + suffix];
            // Stored before the details are read, so a received sensor whose lever arm fails still
            // counts as present. For a sensor that was not received this is the only member
            // written.
            entry.m_present = received;
            if (received && !F_loadSensorElement(element,
                                                 std::string(kind) == "emLog" ? E_shape::leverArmAndScaling
                                                                              : E_shape::leverArm,
                                                 namePrefix + suffix, {&entry}))
                return false;
        }
        return true;
    };
    const auto readDvl = [&]
    {
        for (const Platform::CXmlElement& element : configuration.F_getChildren("dvl"))
        {
            int32_t id = 0;
            bool bottomTrack = false;
            bool waterTrack = false;
            std::string name;
            // Two forms of the element are read. With an id, bottom track and water track have a
            // flag each; without a readable one, a single dataReceived flag stands for both tracks
            // of DVL 1 and the name has no number.
            if (F_getIntAttribute(element, "id", id))
            {
                if (!F_readFlag(element, "btDataReceived", bottomTrack) ||
                    !F_readFlag(element, "wtDataReceived", waterTrack) || id < 1 || id > 2)
                    continue;
                name = "dvl" + std::to_string(id);
            }
            else
            {
                bool received = false;
                if (!F_readFlag(element, "dataReceived", received))
                    continue;
                id = 1;
                bottomTrack = waterTrack = received;
                name = "dvl";
            }
            const std::string suffix = std::to_string(id);
            // One DVL fills two entries: id 2 with only bottom track received gives DVL_BT_2
            // present and DVL_WT_2 not present. References into a std::map stay valid when the
            // second insertion follows the first.
            _S_sensorEntry& bottom = sensors["DVL_BT_" + suffix];
            _S_sensorEntry& water = sensors["DVL_WT_" + suffix];
            bottom.m_present = bottomTrack;
            water.m_present = waterTrack;
            // One received track is enough to read the element, and name, flags and scale factor
            // then go to both entries, including the one that is not present.
            if ((bottomTrack || waterTrack) &&
                !F_loadSensorElement(element, E_shape::leverArmAndScaling, name, {&bottom, &water}))
                return false;
        }
        return true;
    };
    const auto readSingle = [&](const char* kind, const char* id, const char* name, E_shape shape)
    {
        const Platform::CXmlElement element = configuration.F_getFirstChild(kind);
        bool received = false;
        // A missing element or an unreadable flag returns true without adding an entry, so that
        // the && chain goes on to the next kind.
        if (!element || !F_readFlag(element, "dataReceived", received))
            return true;
        _S_sensorEntry& entry = sensors[id];
        entry.m_present = received;
        return !received || F_loadSensorElement(element, shape, name, {&entry});
    };
    // The reading ends at the first sensor whose configured values cannot be read.
    (void)(readNumbered("gps", "GPS_", "gps", 2) && readDvl() &&
           readSingle("depth", "DEPTH", "depth", E_shape::leverArm) &&
           readSingle("lbl", "LBL", "lbl", E_shape::leverArm) && readNumbered("usbl", "USBL_", "usbl", 3) &&
           readNumbered("emLog", "EM_LOG_", "em-log", 2) &&
           readSingle("dmi", "DMI", "dmi", E_shape::leverArmAndScaling));
}

} // namespace Storage_Xml
