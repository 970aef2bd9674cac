// The configuration log of the INS handler: one insConfiguration element per recorded
// configuration of the segment, saved beside the segment's data file and rendered to HTML.
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_records.h"
#include "decoder/qdf_ins_handler.h"
#include "decoder/telegram_required_info_detector.h"
#include "foundation/date_time_adaptor.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <tuple>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;
using Platform::CXmlElement;

namespace
{

// These are message numbers: each goes to F_formatMessage for its text, except 78, which is handed
// to F_saveConfigurationLog to be reported when the save fails.
constexpr std::uint32_t c_configurationNotStored = 77;
constexpr std::uint32_t c_logNotSaved = 78;
constexpr std::uint32_t c_segmentTooShort = 95;
constexpr std::uint32_t c_noConfiguration = 96;

using TValue = std::optional<std::vector<std::uint8_t>>;

// The index counts floats, not bytes: index 2 reads bytes 8 to 11. Neither presence nor length is
// tested here, so the caller must pass a value that is there and holds at least 4 * (index + 1)
// bytes.
float F_real(const TValue& value, std::size_t index)
{
    return std::bit_cast<float>(P::F_readBigEndian<std::uint32_t>(value->data() + 4 * index));
}

// The shortest text that reads back as the same float.
std::string F_realText(float value)
{
    // The text does not depend on the locale, and 0.1f gives "0.1" rather than the digits of its
    // double. to_chars writes no terminating NUL, so the string is built from the range up to
    // result.ptr.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// "%.<decimals>f" in the "C" form.
std::string F_fixed(double value, int decimals)
{
    // Fixed notation of the largest double takes 309 digits before the point; with sign, point and
    // the at most 12 decimals asked for in this file it stays below 400.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// The keyword of the code, or its number when the table has none.
std::string F_keyword(unsigned code, std::initializer_list<const char*> table, unsigned first = 0)
{
    // The test against first comes before the subtraction because the codes are unsigned and would
    // wrap. With first = 1, code 2 gives the second entry, while code 0 and codes past the table
    // come out as numbers, so an unknown code still shows in the log.
    if (code >= first && code - first < table.size() && table.begin()[code - first] != nullptr)
        return table.begin()[code - first];
    return std::to_string(code);
}

// Characters of the telegram up to the first NUL; those XML cannot carry become "?".
std::string F_text(const std::uint8_t* bytes, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size && bytes[i] != 0; ++i)
    {
        // Each byte is taken as one Latin-1 character and written as UTF-8. The control ranges
        // 0x00-0x1F and 0x7F-0x9F become "?", tabs and line ends included.
        const std::uint8_t c = bytes[i];
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            text += '?';
        else if (c < 0x80)
            text += static_cast<char>(c);
        else
        {
            // Codes 0xA0 to 0xFF need two UTF-8 bytes: the top two bits go into the first, the low
            // six into the second. 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

constexpr float c_degreesPerRadian = 57.29578f;

// Names a, b and c take floats 0, 1 and 2 of the value, in that order. An absent value writes
// three zeros, so the attributes are present either way and callers may pass optional parameters
// untested. A value that is present must hold 12 bytes.
void P_setTriple(const CXmlElement& element, const TValue& value, const char* a, const char* b, const char* c,
                 bool degrees)
{
    // With degrees set, radians are converted in float precision before the shortest text is made:
    // 0.1 is written as about 5.729578.
    const float factor = degrees ? c_degreesPerRadian : 1.0f;
    const std::size_t order[3] = {0, 1, 2};
    const char* names[3] = {a, b, c};
    for (std::size_t i : order)
        Storage_Xml::F_setAttribute(element, names[i], F_realText(value ? F_real(value, i) * factor : 0.0f));
}

CXmlElement F_child(const CXmlElement& parent, const char* name)
{
    return Storage_Xml::F_appendChildElement(parent, name);
}

// The element is returned so that a caller can add attributes to it, as the version elements do
// with their component.
CXmlElement F_textChild(const CXmlElement& parent, const char* name, const std::string& text)
{
    const CXmlElement element = F_child(parent, name);
    Storage_Xml::F_setNodeText(element, text);
    return element;
}

// The systemIdentification element of a configuration.
void P_writeSystemIdentification(const CXmlElement& configuration, const _S_insConfiguration& record)
{
    // The index into m_values is the parameter's number. Parameters 29 to 34 are dereferenced
    // without a test, so a record must hold them before it comes here; 35, 39, 40, 41 and 42 are
    // optional and tested.
    const auto& v = record.m_values;
    const CXmlElement identification = F_child(configuration, "systemIdentification");
    const unsigned generation = (*v[29])[0];
    Storage_Xml::F_setAttribute(identification, "generation",
                                generation == 2   ? std::string("II")
                                : generation == 3 ? std::string("III")
                                                  : std::to_string(generation));
    // One parameter carries five codes, one per byte: equipment, mechanics, gyro, accelerometer
    // and saturation mode. It must therefore be at least five bytes long.
    const std::vector<std::uint8_t>& kinds = *v[30];
    Storage_Xml::F_setAttribute(
        identification, "equipment",
        (F_isKnownEquipment(kinds[0]) ? F_getEquipmentName(kinds[0]) : std::to_string(kinds[0])));
    // This table starts at code 1: 1 is "selvin", 4 is "hinge" and 11 the last entry, while 0 or
    // 12 are written as numbers. The order of the entries is the code, so a new keyword may only
    // be added at the end.
    Storage_Xml::F_setAttribute(
        identification, "mechanics",
        F_keyword(kinds[1],
                  {"selvin", "orvik", "orvik-cube-black", "hinge", "durak", "orvik3", "bromack",
                   "imu50-proto", "imu50-v0", "imu50-v0-improved", "imu-durak-m7"},
                  1));
    Storage_Xml::F_setAttribute(
        identification, "gyro",
        F_keyword(kinds[2], {"fog-90", "fog-120", "fog-200", "fog-50", "fog-90-adp", "fog-200-4800m"}, 1));
    Storage_Xml::F_setAttribute(identification, "accelerometer",
                                F_keyword(kinds[3],
                                          {"qa-750", "qa-2000", "qa-3000", "felsa", "ms-9002", "ms-9005",
                                           "ms-9010", "rs-9010", "vexo-750", "vexo-750-v2", "vexo-750-hp1"},
                                          1));
    // Unlike the three tables before it, this one starts at code 0, which is "none".
    Storage_Xml::F_setAttribute(
        identification, "saturationMode",
        F_keyword(kinds[4], {"none", "land", "sea", "air", "mil-land", "mil-sea", "mil-air", "land-shock",
                             "sea-shock", "air-shock", "mil-land-shock", "mil-sea-shock", "mil-air-shock",
                             "max", "mil-max", "max-shock", "mil-max-shock"}));
    // The two optional codes mark "nothing to say" differently: 255 leaves embeddedGps out while 0
    // is written as "none", whereas 0 leaves vehicleDynamics out.
    if (v[39] && (*v[39])[0] != 255)
        Storage_Xml::F_setAttribute(identification, "embeddedGps",
                                    F_keyword((*v[39])[0], {"none", "trimble-bd970", "septentrio-asterx3e"}));
    if (v[40] && (*v[40])[0] != 0)
        Storage_Xml::F_setAttribute(identification, "vehicleDynamics",
                                    F_keyword((*v[40])[0], {"maritime", "hydro", "land", "air", "rail"}, 1));
    Storage_Xml::F_setAttribute(identification, "serialNumber", F_text(v[31]->data(), v[31]->size()));
    // Each version is two bytes, written as decimal numbers around a point without padding: 4 and
    // 12 give "4.12".
    for (const auto& [component, id] :
         {std::pair<const char*, std::size_t>{"DSP", 32}, {"CINT", 33}, {"Algo", 34}})
    {
        const CXmlElement version = F_textChild(
            identification, "version", std::to_string((*v[id])[0]) + "." + std::to_string((*v[id])[1]));
        Storage_Xml::F_setAttribute(version, "component", component);
    }
    if (v[35])
    {
        // The value is packed without gaps and its fields are not grouped by sensor: gps
        // deviations at 0 and 4, the mode mask at 8, usbl deviations at 9 and 13, the priority at
        // 17, then the rejection factors of gps at 18 and usbl at 22. At least 26 bytes are
        // needed.
        const TValue& filter = v[35];
        const std::uint8_t* bytes = filter->data();
        const auto real = [bytes](std::size_t offset)
        { return F_realText(std::bit_cast<float>(P::F_readBigEndian<std::uint32_t>(bytes + offset))); };
        const CXmlElement element = F_child(identification, "advancedPositionFiltering");
        Storage_Xml::F_setAttribute(element, "priority", F_keyword(bytes[17], {"none", "gps", "usbl"}));
        const CXmlElement gps = F_child(element, "gps");
        Storage_Xml::F_setAttribute(gps, "maximumSd", real(0));
        Storage_Xml::F_setAttribute(gps, "minimumSd", real(4));
        Storage_Xml::F_setAttribute(gps, "rejectionFactor", real(18));
        // Two hexadecimal digits and the NUL fill the three characters exactly; a byte of 5 gives
        // "05".
        char mask[3];
        std::snprintf(mask, sizeof mask, "%02x", bytes[8]);
        Storage_Xml::F_setAttribute(gps, "acceptedModeMask", mask);
        const CXmlElement usbl = F_child(element, "usbl");
        Storage_Xml::F_setAttribute(usbl, "maximumSd", real(9));
        Storage_Xml::F_setAttribute(usbl, "minimumSd", real(13));
        Storage_Xml::F_setAttribute(usbl, "rejectionFactor", real(22));
    }
    if (v[41])
    {
        const CXmlElement element = F_child(identification, "defaultSd");
        // Three consecutive floats, each written with exactly three decimals: 0.05 becomes
        // "0.050".
        F_textChild(element, "bottomSpeed", F_fixed(F_real(v[41], 0), 3));
        F_textChild(element, "waterSpeed", F_fixed(F_real(v[41], 1), 3));
        F_textChild(element, "depth", F_fixed(F_real(v[41], 2), 3));
    }
    if (v[42])
        Storage_Xml::F_setAttribute(identification, "timeSynchro",
                                    F_keyword((*v[42])[0], {"none", "timeOnly", "pps"}));
}

// The systemConfiguration element of a configuration.
void P_writeSystemConfiguration(const CXmlElement& configuration, const _S_insConfiguration& record)
{
    // Parameters 0, 1 and 23 to 28 are read without a test and must be in the record. The lever
    // arms 2 to 6 may be absent, as P_setTriple then writes zeros.
    const auto& v = record.m_values;
    const CXmlElement system = F_child(configuration, "systemConfiguration");
    // The 24 entries are the possible axis orientations, indexed from 0 by the code; the order
    // must not change. Code 24 or above is written as a number.
    F_textChild(
        system, "roughMisalignment",
        F_keyword((*v[0])[0],
                  {"front-left-top",   "front-top-right",   "front-right-bottom", "front-bottom-left",
                   "back-right-top",   "back-top-left",     "back-left-bottom",   "back-bottom-right",
                   "left-back-top",    "left-top-front",    "left-front-bottom",  "left-bottom-back",
                   "right-front-top",  "right-top-back",    "right-back-bottom",  "right-bottom-front",
                   "top-front-left",   "top-left-back",     "top-back-right",     "top-right-front",
                   "bottom-back-left", "bottom-left-front", "bottom-front-right", "bottom-right-back"}));
    const CXmlElement fine = F_child(system, "fineMisalignment");
    // The value holds roll, pitch, heading, so heading is float 2. P_setTriple is not used here
    // because it would take the names in the value's own order; the sensors' misalignments do
    // start with heading.
    Storage_Xml::F_setAttribute(fine, "heading", F_realText(F_real(v[1], 2) * c_degreesPerRadian));
    Storage_Xml::F_setAttribute(fine, "roll", F_realText(F_real(v[1], 0) * c_degreesPerRadian));
    Storage_Xml::F_setAttribute(fine, "pitch", F_realText(F_real(v[1], 1) * c_degreesPerRadian));
    for (const auto& [name, id] : {std::pair<const char*, std::size_t>{"primaryLeverArm", 2},
                                   {"secondaryLeverArm-A", 3},
                                   {"secondaryLeverArm-B", 4},
                                   {"secondaryLeverArm-C", 5},
                                   {"cogLeverArm", 6}})
        P_setTriple(F_child(system, name), v[id], "xv1", "xv2", "xv3", false);
    const CXmlElement current = F_child(system, "currentModelling");
    Storage_Xml::F_setAttribute(current, "amplitude", F_realText(F_real(v[23], 0)));
    Storage_Xml::F_setAttribute(current, "time", F_realText(F_real(v[23], 1)));
    const CXmlElement position = F_child(system, "initialPosition");
    // Latitude and longitude are signed 32-bit fractions of a half turn, scaled to radians and
    // then to degrees. The word 0x40000000 (1073741824) gives 90 degrees and 0xC0000000 gives -90,
    // so the cast to a signed type must come before the scaling. Double and 12 decimals keep the
    // word's full resolution, about 8.4e-8 degrees.
    const auto angle = [&](std::size_t index)
    {
        const auto word =
            std::bit_cast<std::int32_t>(P::F_readBigEndian<std::uint32_t>(v[24]->data() + 4 * index));
        return F_fixed(static_cast<double>(word) * 1.4629180792671596e-9 / 0.0174532925199433, 12);
    };
    F_textChild(position, "latitude", angle(0));
    F_textChild(position, "longitude", angle(1));
    // The third word is not an angle but a float, read from bytes 8 to 11 of the same parameter.
    F_textChild(position, "altitude", F_fixed(F_real(v[24], 2), 3));
    Storage_Xml::F_setAttribute(
        system, "startingMode",
        F_keyword((*v[25])[0], {"immediate-run", "wait-for-position", "restore-position", "restore-attitude",
                                "emulation-mode"}));
    Storage_Xml::F_setAttribute(
        system, "zuptMode",
        F_keyword((*v[26])[0], {"none", "10-m/s", "0.1-m/s", "0.01-m/s-auto", "no-rotation", "car-model",
                                "calibration", "position"}));
    Storage_Xml::F_setAttribute(system, "altitudeMode",
                                F_keyword((*v[27])[0], {"none", "gps", "depth", "hydro"}));
    Storage_Xml::F_setAttribute(system, "heaveMode",
                                F_keyword((*v[28])[0], {"slight", "moderate", "rough", "harbor-channel"}));
}

} // namespace

// On false the document stays null and message 76 has been reported by F_newConfigurationLog. A
// configuration written after that ends in the warning of P_writeConfiguration instead of a crash.
bool CQdfInsHandler::F_createConfigurationDocument()
{
    m_configurationDocument = F_newConfigurationLog();
    return m_configurationDocument != nullptr;
}

void CQdfInsHandler::P_writeConfigurations(const std::vector<_S_insConfiguration>& records)
{
    for (const _S_insConfiguration& record : records)
        P_writeConfiguration(record);
}

void CQdfInsHandler::P_writeConfiguration(const _S_insConfiguration& record)
{
    // Declared outside the try block so that both handlers can fill it for the one warning after
    // them.
    std::string reason;
    try
    {
        // A missing document takes the same way out as a DOM failure. After one failed
        // configuration the following ones therefore each give message 77 too, until a new
        // document is made.
        if (!m_configurationDocument)
            throw Storage_Xml::CDomException(Storage_Xml::CDomException::s_invalidPointer);
        // An element failed half-way is never saved: the failure drops the whole document.
        const CXmlElement configuration = F_child(m_configurationDocument->F_getRoot(), "insConfiguration");
        // The date is optional: without a time stamp, a valid UTC origin or a date that can be
        // formatted, the element is written without the attribute and the rest of the
        // configuration is kept.
        if (record.m_timeStamp != 0 && m_utcOrigin.F_isValid())
        {
            Business_UserInterface_Text::CDateTimeAdaptor adaptor;
            adaptor.P_initIso(3);
            std::string text;
            const Tools_DateTime::CDateTime date = F_getCalendarDate(record.m_timeStamp);
            if (date.F_isValid() && adaptor.F_format(date, text, 3))
                Storage_Xml::F_setAttribute(configuration, "date", text);
        }

        P_writeSystemIdentification(configuration, record);
        P_writeSystemConfiguration(configuration, record);
        P_writeSensorElements(configuration, record);
        return;
    }
    catch (const Storage_Xml::CDomException& exception)
    {
        reason = exception.F_getDescription();
    }
    catch (const std::bad_alloc&)
    {
        reason = "out of memory";
    }
    P_report(E_warning, F_formatMessage(c_configurationNotStored, {reason}));
    // Dropping the document also discards the configurations already added to it; with nothing
    // left to save, P_closeConfigurationLog names no log.
    m_configurationDocument.reset();
}

void CQdfInsHandler::P_writeSensorElements(const CXmlElement& configuration,
                                           const _S_insConfiguration& record)
{
    const auto& v = record.m_values;
    // The flags tell what F_hasData answers at the moment the configuration is written, not what
    // the configuration itself declares.
    const auto flag = [this](std::uint16_t channel)
    { return std::string(F_hasData(channel) ? "yes" : "no"); };
    // A null id leaves the attribute out, for sensors that are not numbered.
    const auto sensor = [&](const char* name, const char* id)
    {
        const CXmlElement element = F_child(configuration, name);
        if (id != nullptr)
            Storage_Xml::F_setAttribute(element, "id", id);
        return element;
    };
    const auto leverArm = [&](const CXmlElement& element, std::size_t id)
    { P_setTriple(F_child(element, "leverArm"), v[id], "xv1", "xv2", "xv3", false); };
    // Here the floats are heading, roll, pitch in radians, written in degrees; an absent value
    // gives zeros.
    const auto misalignment = [&](const CXmlElement& element, const TValue& value)
    { P_setTriple(F_child(element, "misalignment"), value, "heading", "roll", "pitch", true); };
    const auto scaleFactor = [&](const CXmlElement& element, const TValue& value)
    { F_textChild(element, "scaleFactor", F_fixed(value ? F_real(value, 0) : 0.0f, 6)); };
    // Passed for the emLog elements, which have no such parameters: they keep the same form as the
    // other sensors, with zero angles and a scale factor of "0.000000".
    const TValue none;

    // All three gps elements are written even when no data came; the third has the id "manual"
    // instead of a number.
    for (const auto& [id, parameter, channel] :
         {std::tuple<const char*, std::size_t, std::uint16_t>{"1", 7, c_gps1},
          {"2", 8, c_gps2},
          {"manual", 9, c_gps3}})
    {
        const CXmlElement gps = sensor("gps", id);
        leverArm(gps, parameter);
        F_textChild(gps, "dataReceived", flag(channel));
    }
    {
        const CXmlElement dvl = sensor("dvl", "1");
        leverArm(dvl, 14);
        misalignment(dvl, v[15]);
        scaleFactor(dvl, v[16]);
        F_textChild(dvl, "btDataReceived", flag(c_dvlBt1));
        F_textChild(dvl, "wtDataReceived", flag(c_dvlWt1));
    }
    // No parameters are read for a second dvl, so its element appears only when bottom-track or
    // water-track data came, and it holds just the two flags.
    if (F_hasData(c_dvlBt2) || F_hasData(c_dvlWt2))
    {
        const CXmlElement dvl = sensor("dvl", "2");
        F_textChild(dvl, "btDataReceived", flag(c_dvlBt2));
        F_textChild(dvl, "wtDataReceived", flag(c_dvlWt2));
    }
    {
        const CXmlElement depth = sensor("depth", nullptr);
        leverArm(depth, 17);
        F_textChild(depth, "dataReceived", flag(c_depth));
    }
    {
        const CXmlElement lbl = sensor("lbl", nullptr);
        leverArm(lbl, 13);
        F_textChild(lbl, "dataReceived", flag(c_lbl));
        // The map's order is that of the code texts, character by character.
        for (const auto& [code, beaconId] : m_lblCodes)
        {
            const CXmlElement beacon = F_child(lbl, "beacon");
            // The code goes through F_text like any telegram text: it ends at its first NUL and
            // control characters become "?".
            Storage_Xml::F_setAttribute(
                beacon, "tpCode", F_text(reinterpret_cast<const std::uint8_t*>(code.data()), code.size()));
            Storage_Xml::F_setAttribute(beacon, "beaconId", std::to_string(beaconId));
        }
    }
    // The transponder parameters 20 to 22 are dereferenced untested and must be in the record,
    // while the lever arms 10 to 12 may be absent.
    for (const auto& [id, lever, transponder, channel] :
         {std::tuple<const char*, std::size_t, std::size_t, std::uint16_t>{"1", 10, 20, c_usbl1},
          {"2", 11, 21, c_usbl2},
          {"3", 12, 22, c_usbl3}})
    {
        const CXmlElement usbl = sensor("usbl", id);
        leverArm(usbl, lever);
        Storage_Xml::F_setAttribute(usbl, "transponderId",
                                    F_text(v[transponder]->data(), v[transponder]->size()));
        F_textChild(usbl, "dataReceived", flag(channel));
    }
    for (const auto& [id, parameter, channel] :
         {std::tuple<const char*, std::size_t, std::uint16_t>{"1", 18, c_emLog1}, {"2", 19, c_emLog2}})
    {
        const CXmlElement emLog = sensor("emLog", id);
        leverArm(emLog, parameter);
        misalignment(emLog, none);
        scaleFactor(emLog, none);
        F_textChild(emLog, "dataReceived", flag(channel));
    }
    // Any one of the three parameters, or data alone, is enough for the element; whatever is
    // missing is filled with zeros.
    if (v[36] || v[37] || v[38] || F_hasData(c_dmi))
    {
        const CXmlElement dmi = sensor("dmi", nullptr);
        leverArm(dmi, 36);
        misalignment(dmi, v[37]);
        scaleFactor(dmi, v[38]);
        F_textChild(dmi, "dataReceived", flag(c_dmi));
    }
    // An element is made only for a channel with data, so dataReceived can only be "yes" here; a
    // missing element means no data.
    for (const auto& [id, channel] : {std::pair<const char*, std::uint16_t>{"1", c_synchro1},
                                      {"2", c_synchro2},
                                      {"3", c_synchro3},
                                      {"4", c_synchro4}})
        if (F_hasData(channel))
            F_textChild(sensor("synchro", id), "dataReceived", "yes");
    if (F_hasData(c_platformOrientation))
        F_textChild(sensor("gyroStabilizedMount", nullptr), "dataReceived", "yes");
}

void CQdfInsHandler::P_closeConfigurationLog()
{
    P_flushBufferedPackets();
    std::vector<_S_insConfiguration> recorded;
    // Finishing the cycle hands over the configurations it still holds. They must be in the
    // document before it is saved below, or the segment's last ones would be missing from the log.
    m_configurationCycle.P_finish(recorded);
    P_writeConfigurations(recorded);
    // The current segment is both count and index: the first gets names without an index, the
    // third ends in "-3" and the fourth in "-04", since the width grows by the rounded logarithm.
    P_makeOutputFileNames(m_segmentCount, m_segmentCount, m_dataFileName, m_confXmlName, m_confHtmlName);
    // Emptied before the save, so that a segment without a saved log does not keep the names of an
    // earlier one.
    m_closedConfXml.clear();
    m_closedConfHtml.clear();
    if (F_saveConfigurationLog(m_configurationDocument, "insConfiguration", c_logNotSaved, m_confXmlName,
                               m_confHtmlName, F_getSettings().m_general.m_ins.m_confStyleSheet.F_getText()))
    {
        m_closedConfXml = m_confXmlName;
        // Saving and rendering can succeed separately: the HTML name is kept only when this run
        // wrote that file, even though the XML is saved.
        if (F_isOutputWritten(m_confHtmlName))
            m_closedConfHtml = m_confHtmlName;
        return;
    }
    P_report(E_warning, F_formatMessage(m_configurationSeen ? c_segmentTooShort : c_noConfiguration));
}

} // namespace Application_PelkorDecode
