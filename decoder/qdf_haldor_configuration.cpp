// The configuration log of the Haldor handler: one haldorConfiguration snapshot per configuration
// period, saved beside the data file and rendered to HTML.
#include "decoder/configuration_log_text.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_records.h"
#include "decoder/qdf_haldor_handler.h"
#include "foundation/date_time_adaptor.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <charconv>
#include <initializer_list>
#include <map>
#include <new>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;
using ConfigurationLog::F_floatText;
using ConfigurationLog::F_general;
using ConfigurationLog::F_isoDate;
using ConfigurationLog::F_text;
using Platform::CXmlElement;

namespace
{

// The first two messages are for a snapshot that could not be built and a log that could not be
// saved. Each of the others belongs to one field and is reported when its value lies beyond the
// names known for it.
constexpr std::uint32_t c_snapshotFailed = 77;
constexpr std::uint32_t c_saveFailed = 78;
constexpr std::uint32_t c_beaconMode = 31;
constexpr std::uint32_t c_beaconType = 34;
constexpr std::uint32_t c_usage = 35;
constexpr std::uint32_t c_relay = 42;
constexpr std::uint32_t c_channelMode = 49;
constexpr std::uint32_t c_autoTracking = 55;
constexpr std::uint32_t c_verboseMode = 56;
constexpr std::uint32_t c_synchro = 57;
constexpr std::uint32_t c_directCycleUse = 58;
constexpr std::uint32_t c_systemInterrogationMode = 59;
constexpr std::uint32_t c_tideMethod = 60;

double F_angleToDegrees(std::int32_t angle)
{
    // The factor is pi / 2^31 and the divisor pi / 180, so the 32-bit range spans -180 to just
    // under 180 degrees: 1073741824 (2^30) gives 90.
    return static_cast<double>(angle) * 1.4629180792671596e-9 / 0.0174532925199433;
}

// A label of single-byte characters as UTF-8; characters XML cannot carry become "?".
std::string F_labelText(const char* label, std::size_t size)
{
    std::string text;
    // Ends at the first zero byte or at size, so a label that fills its whole field needs no
    // terminator.
    for (std::size_t i = 0; i < size && label[i] != '\0'; ++i)
    {
        const auto c = static_cast<unsigned char>(label[i]);
        // Tab and line breaks lie below 0x20 and become "?" as well.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            text += '?';
        else if (c < 0x80)
            text += static_cast<char>(c);
        else
        {
            // The byte's value is taken as the code point and split over two UTF-8 bytes: 0xE9
            // becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

} // namespace

// Appends one snapshot to m_document, built from the records the handler holds at this moment. A
// DOM error or lack of memory is not passed on: it gives a warning and drops the whole document,
// the earlier snapshots included. While m_document stays null, a further call ends in the same
// warning.
void CQdfHaldorHandler::P_writeConfiguration()
{
    std::string reason;
    try
    {
        // A missing document is thrown as a DOM error so that it takes the same way out as a
        // failed write, with one place that reports.
        if (!m_document)
            throw Storage_Xml::CDomException(Storage_Xml::CDomException::s_invalidPointer);
        const CXmlElement configuration =
            Storage_Xml::F_appendChildElement(m_document->F_getRoot(), "haldorConfiguration");
        // Without a valid start the snapshot is still written, but has no date attribute.
        if (m_configurationStart.F_isValid())
            Storage_Xml::F_setAttribute(configuration, "date", F_isoDate(m_configurationStart, 3));
        // The order of these three calls is the order of the elements in the log: haldor, then the
        // sound velocity profile, then the tide.
        P_writeHaldor(Storage_Xml::F_appendChildElement(configuration, "haldor"));
        P_writeSoundVelocityProfile(configuration);
        P_writeTide(configuration);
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
    P_report(E_warning, F_formatMessage(c_snapshotFailed, {reason}));
    // The failure may have left a half-filled haldorConfiguration in the tree; dropping the
    // document keeps it out of the saved log.
    m_document.reset();
}

// Fills the haldor element from the stored records, which are kept as raw bytes and decoded here
// at each snapshot. A part whose record is empty is left out, so the element shows just what is at
// hand. Values without a name do not stop the snapshot: they are written as numbers.
void CQdfHaldorHandler::P_writeHaldor(const CXmlElement& haldor)
{
    // The text of an enumerated value; a value beyond the names is its number, with a warning.
    const auto named = [this](int value, std::initializer_list<const char*> names, std::uint32_t message,
                              const TMessageInserts& inserts) -> std::string
    {
        // The value is the index into the names: for {"internal", "external"}, 1 gives "external",
        // while 2 gives the text "2" and a warning.
        if (value >= 0 && static_cast<std::size_t>(value) < names.size())
            return names.begin()[value];
        P_report(E_warning, F_formatMessage(message, inserts));
        return std::to_string(value);
    };
    // Stricter than a test against zero: 0 is "off" and 1 is "on", but 5 is written as "5" with a
    // warning that carries the value.
    const auto flag = [&](int value, std::uint32_t message) {
        return named(value, {"off", "on"}, message, {value});
    };

    if (!m_version.empty())
    {
        // The record is read at fixed offsets, the last of them 24 with four bytes, so m_version
        // must hold at least 28 bytes when it is not empty.
        const std::uint8_t* bytes = m_version.data();
        const CXmlElement identification = Storage_Xml::F_appendChildElement(haldor, "systemIdentification");
        // The bytes 0x00 0x01 read as 1 and give "haldor". A code beyond 1 is written as its
        // number, here without a warning.
        const std::uint16_t equipment = P::F_readBigEndian<std::uint16_t>(bytes + 4);
        Storage_Xml::F_setAttribute(identification, "equipment",
                                    equipment == 0   ? std::string("haldor-6000")
                                    : equipment == 1 ? std::string("haldor")
                                                     : std::to_string(equipment));
        Storage_Xml::F_setAttribute(identification, "serialNumber",
                                    std::to_string(P::F_readBigEndian<std::uint16_t>(bytes + 6)));
        // The components in their order of the file, with their place in the telegram.
        static constexpr std::pair<const char*, std::size_t> c_components[] = {{"FPGA TQ", 16},
                                                                               {"Firmware TQ", 8},
                                                                               {"FPGA N3VOX", 20},
                                                                               {"Firmware N3VOX", 12},
                                                                               {"Algorithm", 24}};
        for (const auto& [component, offset] : c_components)
        {
            const CXmlElement version = Storage_Xml::F_appendChildElement(identification, "version");
            Storage_Xml::F_setAttribute(version, "component", component);
            const std::uint8_t* value = bytes + offset;
            Storage_Xml::F_setNodeText(version, std::to_string(value[0]) + "." + std::to_string(value[1]) +
                                                    "." + std::to_string(value[2]) + "." +
                                                    std::to_string(value[3]));
        }
    }
    if (!m_system.empty())
    {
        P::_S_haldorSystemConfigurationV02 system;
        P::P_decode(m_system.data(), system);
        const CXmlElement element = Storage_Xml::F_appendChildElement(haldor, "systemConfiguration");
        F_text(element, "autoTracking", flag(system.autoTracking, c_autoTracking));
        F_text(element, "verboseMode", flag(system.verboseMode, c_verboseMode));
        F_text(
            element, "synchro",
            named(system.synchro, {"internal", "external"}, c_synchro, {static_cast<int>(system.synchro)}));
        F_text(element, "recurrence", std::to_string(system.recurrence));
        F_text(element, "haldorStd", std::to_string(system.haldorStd));
        F_text(element, "turnAroundTime", F_general(system.turnAroundTime));
        F_text(element, "blankingTime", std::to_string(system.blankingTime));
        F_text(element, "directCycleUse", flag(system.directCycleUse, c_directCycleUse));
        F_text(element, "interrogationMode",
               named(system.interrogationMode, {"individual", "common"}, c_systemInterrogationMode,
                     {static_cast<int>(system.interrogationMode)}));
    }
    // Key 0 is read for the haldor element itself, while P_writeBeacons looks in the same map
    // under each beacon's id. Using find rather than the index operator keeps the lookup from
    // adding an empty entry.
    if (auto own = m_initialPositions.find(0); own != m_initialPositions.end() && !own->second.empty())
    {
        P::_S_haldorInitialPositionV02 position;
        P::P_decode(own->second.data(), position);
        // The two statuses are independent, and only the value 1 counts. With depthStatus 1 alone
        // the element holds just the three depth texts; with neither at 1 it is not created, so no
        // empty initialPosition appears.
        if (position.positionStatus == 1 || position.depthStatus == 1)
        {
            const CXmlElement element = Storage_Xml::F_appendChildElement(haldor, "initialPosition");
            if (position.positionStatus == 1)
            {
                F_text(element, "fixedPosition", position.fixedPosition != 0 ? "yes" : "no");
                F_text(element, "latitude", F_general(F_angleToDegrees(position.latitude), 8));
                F_text(element, "longitude", F_general(F_angleToDegrees(position.longitude), 8));
                F_text(element, "northingSd", F_general(position.northingSd));
                F_text(element, "eastingSd", F_general(position.eastingSd));
                F_text(element, "northingEastingCv", F_general(position.northingEastingCv));
            }
            if (position.depthStatus == 1)
            {
                F_text(element, "fixedDepth", position.fixedDepth != 0 ? "yes" : "no");
                F_text(element, "depth", F_general(position.depth));
                F_text(element, "depthSd", F_general(position.depthSd));
            }
        }
    }
    // Both records are decoded through the speed structure, so the acceleration record must have
    // the same byte layout. Only the element's name tells the two apart in the log.
    for (const auto& [name, record] :
         {std::pair<const char*, const TRecord*>{"initialSpeed", &m_initialSpeed},
          std::pair<const char*, const TRecord*>{"initialAcceleration", &m_initialAcceleration}})
    {
        if (record->empty())
            continue;
        P::_S_haldorInitialSpeedV01 values;
        P::P_decode(record->data(), values);
        const CXmlElement element = Storage_Xml::F_appendChildElement(haldor, name);
        F_text(element, "north", F_general(values.speedNorth));
        F_text(element, "east", F_general(values.speedEast));
        F_text(element, "up", F_general(values.speedUp));
        F_text(element, "northSd", F_general(values.speedNorthSd));
        F_text(element, "eastSd", F_general(values.speedEastSd));
        F_text(element, "upSd", F_general(values.speedUpSd));
    }
    if (!m_beacons.empty())
        P_writeBeacons(haldor);
    // Empty slots are skipped here; a channel with a record may still be left out by
    // P_writeAcousticChannel, depending on its mode.
    for (const TRecord& channel : m_acousticChannels)
        if (!channel.empty())
            P_writeAcousticChannel(channel, haldor);
}

// Writes one beacon element for each stored record that is not empty, in the order of m_beacons,
// and joins to it the initial position kept under the beacon's id. An unknown type, mode, relay or
// usage is reported and written as its number, so one odd field does not cost the rest of the
// beacon.
void CQdfHaldorHandler::P_writeBeacons(const CXmlElement& haldor)
{
    // Indexed by beaconType: 0 gives "yx3x2" and 16 gives "vnwx2". The bound of 17 in the test
    // below is the length of this table, so the two must change together, and a new name belongs
    // at the end or the later types shift.
    static constexpr const char* c_families[] = {
        "yx3x2", "monotonal", "qj5x2", "yx5x2", "zf3x2",  "qj5x1", "haldor-6000", "hj5x1", "qjj2x1",
        "qj3x1", "generic",   "yxwx2", "qjwx2", "haldor", "pk6",   "pk7",         "vnwx2"};
    for (const TRecord& entry : m_beacons)
    {
        if (entry.empty())
            continue;
        P::_S_haldorBeaconConfigurationV02 beacon;
        P::P_decode(entry.data(), beacon);
        const CXmlElement element = Storage_Xml::F_appendChildElement(haldor, "beacon");
        Storage_Xml::F_setAttribute(element, "beaconId", std::to_string(beacon.beaconId));
        Storage_Xml::F_setAttribute(element, "label", F_labelText(beacon.label, sizeof beacon.label));
        if (beacon.beaconType >= 0 && beacon.beaconType < 17)
            F_text(element, "family", c_families[beacon.beaconType]);
        else
        {
            P_report(E_warning, F_formatMessage(c_beaconType, {static_cast<int>(beacon.beaconType)}));
            F_text(element, "family", std::to_string(beacon.beaconType));
        }
        // Both channel elements show the beacon's single mode. The lambda runs once for each of
        // them, so an unknown mode is reported twice for one beacon.
        const auto mode = [&]
        {
            if (beacon.interrogationMode < 2)
                return std::string(beacon.interrogationMode == 0 ? "transponder" : "responder");
            P_report(E_warning, F_formatMessage(c_beaconMode, {static_cast<int>(beacon.interrogationMode),
                                                               static_cast<int>(beacon.beaconId)}));
            return std::to_string(beacon.interrogationMode);
        };
        // The two channels differ in their type and codes: common pairs cif with irf, relay pairs
        // iif with crf. The mode is the same in both.
        const CXmlElement common = Storage_Xml::F_appendChildElement(element, "channel");
        Storage_Xml::F_setAttribute(common, "type", "common");
        F_text(common, "mode", mode());
        F_text(common, "interrogationCode", std::to_string(beacon.cif));
        F_text(common, "replyCode", std::to_string(beacon.irf));
        const CXmlElement relay = Storage_Xml::F_appendChildElement(element, "channel");
        Storage_Xml::F_setAttribute(relay, "type", "relay");
        F_text(relay, "mode", mode());
        F_text(relay, "interrogationCode", std::to_string(beacon.iif));
        F_text(relay, "replyCode", std::to_string(beacon.crf));
        F_text(element, "turnAroundTime", std::to_string(beacon.turnAroundTime));
        F_text(element, "blankingTime", std::to_string(beacon.blankingTime));
        // Values from 2 on are kept as numbers with a warning rather than read as "yes"; the usage
        // below follows the same rule.
        if (beacon.relay < 2)
            F_text(element, "relay", beacon.relay == 0 ? "no" : "yes");
        else
        {
            P_report(E_warning, F_formatMessage(c_relay, {static_cast<int>(beacon.relay)}));
            F_text(element, "relay", std::to_string(beacon.relay));
        }
        if (beacon.fixed < 2)
            F_text(element, "usage", beacon.fixed == 0 ? "mobile" : "fixed");
        else
        {
            P_report(E_warning, F_formatMessage(c_usage, {static_cast<int>(beacon.fixed)}));
            F_text(element, "usage", std::to_string(beacon.fixed));
        }
        const CXmlElement calibration = Storage_Xml::F_appendChildElement(element, "calibration");
        // Here any value other than 0 counts as set and none is reported, unlike relay and fixed
        // above, where 2 would be written as "2".
        Storage_Xml::F_setBoolAttribute(calibration, "enabled", beacon.slam != 0);
        Storage_Xml::F_setAttribute(calibration, "endMethod",
                                    beacon.endSlamMethod != 0 ? "automatic" : "userDefinedThreshold");
        Storage_Xml::F_setBoolAttribute(calibration, "restartAutomatically",
                                        beacon.restartAutomatically != 0);
        F_text(calibration, "endThreshold", F_general(beacon.endThreshold, 3));
        // A beacon without a stored position simply gets no initialPosition element; nothing is
        // reported.
        if (auto found = m_initialPositions.find(beacon.beaconId);
            found != m_initialPositions.end() && !found->second.empty())
        {
            P::_S_haldorInitialPositionV02 position;
            P::P_decode(found->second.data(), position);
            if (position.positionStatus == 1 || position.depthStatus == 1)
            {
                const CXmlElement initial = Storage_Xml::F_appendChildElement(element, "initialPosition");
                // The statuses work as they do for the position under key 0, but the fixedPosition
                // and fixedDepth texts are not written for a beacon.
                if (position.positionStatus == 1)
                {
                    F_text(initial, "latitude", F_general(F_angleToDegrees(position.latitude), 8));
                    F_text(initial, "longitude", F_general(F_angleToDegrees(position.longitude), 8));
                    F_text(initial, "northingSd", F_general(position.northingSd));
                    F_text(initial, "eastingSd", F_general(position.eastingSd));
                    F_text(initial, "northingEastingCv", F_general(position.northingEastingCv));
                }
                if (position.depthStatus == 1)
                {
                    F_text(initial, "depth", F_general(position.depth));
                    F_text(initial, "depthSd", F_general(position.depthSd));
                }
            }
        }
        F_text(element, "externalDepthSensor", beacon.externalDepthSensor != 0 ? "true" : "false");
    }
}

void CQdfHaldorHandler::P_writeAcousticChannel(const TRecord& bytes, const CXmlElement& haldor)
{
    P::_S_haldorAcousticChannelConfV01 channel;
    P::P_decode(bytes.data(), channel);
    // Mode 2 leaves the channel out, and does so before the element is created, so that no empty
    // acousticChannel remains. The warning below is therefore left for values beyond 2.
    if (channel.interrogationMode == 2)
        return;
    const CXmlElement element = Storage_Xml::F_appendChildElement(haldor, "acousticChannel");
    Storage_Xml::F_setAttribute(element, "id", std::to_string(channel.channelId));
    if (channel.interrogationMode < 2)
        F_text(element, "mode", channel.interrogationMode == 0 ? "transponder" : "responder");
    else
    {
        P_report(E_warning, F_formatMessage(c_channelMode, {static_cast<int>(channel.interrogationMode),
                                                            static_cast<int>(channel.channelId)}));
        F_text(element, "mode", std::to_string(channel.interrogationMode));
    }
    // The interrogation code appears for a transponder (mode 0) alone; a responder or an unknown
    // mode has the reply code and the times without it.
    if (channel.interrogationMode == 0)
        F_text(element, "interrogationCode", std::to_string(channel.interrogationCode));
    F_text(element, "replyCode", std::to_string(channel.replyCode));
    F_text(element, "turnAroundTime", std::to_string(channel.turnAroundTime));
    F_text(element, "blankingTime", std::to_string(channel.blankingTime));
    F_text(element, "timeout", std::to_string(channel.timeout));
}

void CQdfHaldorHandler::P_writeSoundVelocityProfile(const CXmlElement& configuration)
{
    // The layers go unchanged to the shared log writer, which also decides what an empty profile
    // looks like.
    ConfigurationLog::P_writeSoundVelocityProfile(configuration, m_svpLayers);
}

void CQdfHaldorHandler::P_writeTide(const CXmlElement& configuration)
{
    // The compensation record decides on the whole element: without it, stored prediction
    // parameters and predictions are not written either.
    if (m_tideCompensation.empty())
        return;
    const CXmlElement tide = Storage_Xml::F_appendChildElement(configuration, "tide");
    static constexpr const char* c_methods[] = {"none", "prediction", "gps"};
    // The method is taken straight from the raw record, as its fifth byte, so a record that is not
    // empty must hold at least 5 bytes. 0 to 2 have names; 3 would be written as "3" with a
    // warning.
    const std::uint8_t method = m_tideCompensation[4];
    if (method < 3)
        Storage_Xml::F_setAttribute(tide, "method", c_methods[method]);
    else
    {
        P_report(E_warning, F_formatMessage(c_tideMethod, {static_cast<int>(method)}));
        Storage_Xml::F_setAttribute(tide, "method", std::to_string(method));
    }
    if (!m_tidePredictionConfiguration.empty())
    {
        // Two 16-bit values follow each other from byte 4, so the record must reach 8 bytes. The
        // time offset is signed, the pressure is not: 0xFF 0xFE gives -2 for the first but would
        // be 65534 for the second.
        const std::uint8_t* bytes = m_tidePredictionConfiguration.data();
        CXmlElement parameters;
        CXmlElement child;
        Storage_Xml::F_getOrCreateChildElement(tide, "predictionParameters", parameters);
        // child is used again for the next element, so its text has to be set before the second
        // call replaces it.
        Storage_Xml::F_getOrCreateChildElement(parameters, "timeOffset", child);
        Storage_Xml::F_setNodeText(child, std::to_string(P::F_readBigEndian<std::int16_t>(bytes + 4)));
        Storage_Xml::F_getOrCreateChildElement(parameters, "atmosphericPressure", child);
        Storage_Xml::F_setNodeText(child, std::to_string(P::F_readBigEndian<std::uint16_t>(bytes + 6)));
    }
    // The map puts the predictions in ascending order of date, whatever their order in
    // m_tidePredictions. It holds one height per date: of two records with the same ticks, the
    // later one in the list wins.
    std::map<std::uint64_t, float> predictions;
    for (const TRecord& entry : m_tidePredictions)
    {
        if (entry.empty())
            continue;
        P::_S_haldorTidePredictionV01 prediction;
        P::P_decode(entry.data(), prediction);
        Tools_DateTime::CDateTime date;
        date.P_setUnixTime(prediction.seconds, prediction.microSeconds);
        // A prediction whose time makes no valid date is left out without a warning.
        if (date.F_isValid())
            predictions[date.F_getTicks()] = prediction.height;
    }
    for (const auto& [ticks, height] : predictions)
    {
        const CXmlElement element = Storage_Xml::F_appendChildElement(tide, "prediction");
        Storage_Xml::F_setAttribute(element, "date", F_isoDate(Tools_DateTime::CDateTime(ticks), 0));
        Storage_Xml::F_setAttribute(element, "value", F_floatText(height));
    }
}

// Saves the collected snapshots under the configuration names, with the style sheet from the
// settings for the page, and then lists the data file in the report with its first and last dates.
void CQdfHaldorHandler::P_saveConfiguration()
{
    std::string dataName;
    std::string confXml;
    std::string confHtml;
    P_makeOutputFileNames(1, 1, dataName, confXml, confHtml);
    const bool saved =
        F_saveConfigurationLog(m_document, "haldorConfiguration", c_saveFailed, confXml, confHtml,
                               F_getSettings().m_general.m_haldor.m_confStyleSheet.F_getText());
    // Without a data file the report gets no Haldor entry, even if the log was saved. When saving
    // failed the entry is still made, but with an empty configuration name, so that the report
    // does not point to a log that was not saved.
    if (m_file)
        F_getReport().P_addHaldor(m_dataFileName, saved ? confXml : std::string(), m_firstDate, m_lastDate);
}

} // namespace Application_PelkorDecode
