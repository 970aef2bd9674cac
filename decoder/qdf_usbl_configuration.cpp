// The configuration log of the USBL handler: one usblConfiguration snapshot per configuration period,
// saved beside the data file and rendered to HTML, and the unique identifiers of the beacons.
#include "decoder/configuration_log_text.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_records.h"
#include "decoder/qdf_usbl_handler.h"
#include "foundation/date_time_adaptor.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <map>
#include <new>
#include <set>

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

// Message numbers handed to F_formatMessage; the values that fill each text are passed with them.
constexpr std::uint32_t c_beaconMode = 31;
constexpr std::uint32_t c_sharedCodes = 32;
constexpr std::uint32_t c_beaconMoved = 33;
constexpr std::uint32_t c_beaconType = 34;
constexpr std::uint32_t c_usage = 35;
constexpr std::uint32_t c_depthSource = 36;
constexpr std::uint32_t c_snapshotFailed = 77;
constexpr std::uint32_t c_saveFailed = 78;
// Bit pattern of a quiet NaN, kept as an integer because a NaN never compares equal, not even to
// itself.
constexpr std::uint32_t c_absentOffset = 0x7FC00000u;

void P_floatAttribute(const CXmlElement& element, const char* name, float value)
{
    Storage_Xml::F_setAttribute(element, name, F_floatText(value));
}

// The mask limits the output to four digits, so it fits the buffer with its terminator, and a
// negative 16-bit code widened to int keeps its own digits: -1 gives "FFFF", 0x1A gives "001A".
std::string F_hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

} // namespace

void P_appendUsblVersionElement(std::uint32_t version, const CXmlElement& parent,
                                const std::string& component)
{
    const CXmlElement element = Storage_Xml::F_appendChildElement(parent, "version");
    Storage_Xml::F_setAttribute(element, "component", component);
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        if (!text.empty())
            text += '.';
        text += std::to_string((version >> shift) & 0xFFu);
    }
    Storage_Xml::F_setNodeText(element, text);
}

// Appends one snapshot built from the raw records the handler holds at this moment; an empty
// record means its section is left out. The writing methods called from here let DOM and memory
// exceptions pass, and this is where they are caught.
void CQdfUsblHandler::P_writeConfiguration()
{
    std::string reason;
    try
    {
        // A missing document takes the same way out as a DOM failure, so the caller gets a warning
        // instead of a null access.
        if (!m_document)
            throw Storage_Xml::CDomException(Storage_Xml::CDomException::s_invalidPointer);
        const CXmlElement configuration =
            Storage_Xml::F_appendChildElement(m_document->F_getRoot(), "usblConfiguration");
        if (m_configurationDate.F_isValid())
            Storage_Xml::F_setAttribute(configuration, "date", F_isoDate(m_configurationDate, 3));
        // This condition has to name every record that P_writeUsbl reads. A record added there but
        // not here would be lost whenever it is the only one present.
        if (!m_systemIdentification.empty() || !m_systemCharacteristics.empty() || !m_analogic.empty() ||
            !m_beacons.empty() || !m_antenna.empty() || !m_installation.empty())
            P_writeUsbl(Storage_Xml::F_appendChildElement(configuration, "usbl"));
        // The installation record feeds two places: the positioning and attitude sensors here, the
        // antenna mounting in P_writeUsbl. P_decode gets a bare pointer without a length, so a
        // stored record must already hold the complete structure.
        if (!m_installation.empty())
        {
            P::_S_usblSystemInstallationV01 installation;
            P::P_decode(m_installation.data(), installation);
            const CXmlElement leverArm = Storage_Xml::F_appendChildElement(
                Storage_Xml::F_appendChildElement(configuration, "positioningSensor"), "leverArm");
            P_floatAttribute(leverArm, "xv1", installation.posXv1);
            P_floatAttribute(leverArm, "xv2", installation.posXv2);
            P_floatAttribute(leverArm, "xv3", installation.posXv3);
            const CXmlElement misalignment = Storage_Xml::F_appendChildElement(
                Storage_Xml::F_appendChildElement(configuration, "attitudeSensor"), "misalignment");
            P_floatAttribute(misalignment, "heading", installation.mruHeading);
            P_floatAttribute(misalignment, "roll", installation.mruRoll);
            P_floatAttribute(misalignment, "pitch", installation.mruPitch);
        }
        // Called for every snapshot, even when no USBL record is present.
        P_writeSoundVelocityProfile(configuration);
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
    // Reached only after a caught exception, since the normal path returns inside the try block.
    P_report(E_warning, F_formatMessage(c_snapshotFailed, {reason}));
    // Drops the half-built snapshot together with the earlier ones in this document. As long as
    // m_document stays null, each further call ends in the warning above.
    m_document.reset();
}

// Writes the sections in a fixed order: identification, characteristics, analogic configuration,
// beacons, antenna. Each depends on its own record alone, so a partial set of records gives a
// partial but well-formed element.
void CQdfUsblHandler::P_writeUsbl(const CXmlElement& usbl)
{
    if (!m_systemIdentification.empty())
    {
        P::_S_usblSystemIdentificationV01 identification;
        P::P_decode(m_systemIdentification.data(), identification);
        static constexpr const char* c_equipments[] = {
            "neris-titanium-cl", "neris-carbon-ml", "neris-titanium-ml", "ornak-flush", "ornak-deployable"};
        const CXmlElement element = Storage_Xml::F_appendChildElement(usbl, "systemIdentification");
        // Equipment numbers start at 1 while the table starts at 0: 1 gives "neris-titanium-cl"
        // and 5 "ornak-deployable". Values such as 0 or 6 become "unknown" without a warning.
        const std::uint16_t equipment = identification.equipmentType;
        Storage_Xml::F_setAttribute(
            element, "equipment", equipment >= 1 && equipment <= 5 ? c_equipments[equipment - 1] : "unknown");
        Storage_Xml::F_setAttribute(element, "serialNumber", std::to_string(identification.serialNumber));
        P_appendUsblVersionElement(identification.fpgaDsp, element, "FPGA DSP");
        P_appendUsblVersionElement(identification.firmwareDsp, element, "Firmware DSP");
        P_appendUsblVersionElement(identification.fpgaMB, element, "FPGA Mother Board");
        P_appendUsblVersionElement(identification.firmwareMB, element, "Firmware Mother Board");
        P_appendUsblVersionElement(identification.algorithm, element, "Algorithm");
    }
    if (!m_systemCharacteristics.empty())
    {
        P::_S_usblSystemCharacteristicsV01 characteristics;
        P::P_decode(m_systemCharacteristics.data(), characteristics);
        const CXmlElement element = Storage_Xml::F_appendChildElement(usbl, "systemCharacteristics");
        F_text(element, "demodulationFrequency", F_general(characteristics.demodulationFrequency));
        F_text(element, "maximumPhaseError", F_general(characteristics.maximumPhaseError));
        F_text(element, "maximumPhaseShift", std::to_string(characteristics.maximumPhaseShift));
    }
    if (!m_analogic.empty())
    {
        P::_S_usblAnalogicConfigurationV01 analogic;
        P::P_decode(m_analogic.data(), analogic);
        const CXmlElement element = Storage_Xml::F_appendChildElement(usbl, "analogicConfiguration");
        F_text(element, "c1c2", F_general(analogic.c1c2));
        F_text(element, "c2c3", F_general(analogic.c2c3));
        F_text(element, "c3c4", F_general(analogic.c3c4));
    }
    // More than output: this step can assign unique identifiers and report messages while the
    // snapshot is being written.
    if (!m_beacons.empty())
        P_writeBeacons(usbl);
    // One antenna element collects two independent records, the geometry and the installation, so
    // either of them is enough to create it.
    if (!m_antenna.empty() || !m_installation.empty())
    {
        const CXmlElement antenna = Storage_Xml::F_appendChildElement(usbl, "antenna");
        if (!m_antenna.empty())
        {
            P::_S_usblAntennaCharacteristicsV01 geometry;
            P::P_decode(m_antenna.data(), geometry);
            // Writes the offsets of one pair as attributes of a child element. It serves the same
            // three pairs for both geometries, which keeps their layouts identical.
            const auto pair =
                [](const CXmlElement& parent, const char* name, float dx, float dy, float dz, float dp)
            {
                const CXmlElement element = Storage_Xml::F_appendChildElement(parent, name);
                P_floatAttribute(element, "deltaX", dx);
                P_floatAttribute(element, "deltaY", dy);
                P_floatAttribute(element, "deltaZ", dz);
                P_floatAttribute(element, "deltaPhase", dp);
            };
            const CXmlElement theoretical = Storage_Xml::F_appendChildElement(antenna, "theoreticalGeometry");
            pair(theoretical, "h1h2", geometry.theoricalH1H2dX, geometry.theoricalH1H2dY,
                 geometry.theoricalH1H2dZ, geometry.theoricalH1H2dP);
            pair(theoretical, "h2h3", geometry.theoricalH2H3dX, geometry.theoricalH2H3dY,
                 geometry.theoricalH2H3dZ, geometry.theoricalH2H3dP);
            pair(theoretical, "h3h4", geometry.theoricalH3H4dX, geometry.theoricalH3H4dY,
                 geometry.theoricalH3H4dZ, geometry.theoricalH3H4dP);
            // The calibrated geometry comes from the measured fields of the same record.
            const CXmlElement calibrated = Storage_Xml::F_appendChildElement(antenna, "calibratedGeometry");
            pair(calibrated, "h1h2", geometry.measuredH1H2dX, geometry.measuredH1H2dY,
                 geometry.measuredH1H2dZ, geometry.measuredH1H2dP);
            pair(calibrated, "h2h3", geometry.measuredH2H3dX, geometry.measuredH2H3dY,
                 geometry.measuredH2H3dZ, geometry.measuredH2H3dP);
            pair(calibrated, "h3h4", geometry.measuredH3H4dX, geometry.measuredH3H4dY,
                 geometry.measuredH3H4dZ, geometry.measuredH3H4dP);
        }
        if (!m_installation.empty())
        {
            P::_S_usblSystemInstallationV01 installation;
            P::P_decode(m_installation.data(), installation);
            // These two values are attributes of the antenna element itself, unlike the lever arm
            // and misalignment, which get child elements. They are written even when the geometry
            // record is absent.
            P_floatAttribute(antenna, "waterline", installation.waterlineXv3);
            P_floatAttribute(antenna, "acousticCenter", installation.accDeltaZ);
            const CXmlElement leverArm = Storage_Xml::F_appendChildElement(antenna, "leverArm");
            P_floatAttribute(leverArm, "xv1", installation.antennaXv1);
            P_floatAttribute(leverArm, "xv2", installation.antennaXv2);
            P_floatAttribute(leverArm, "xv3", installation.antennaXv3);
            const CXmlElement misalignment = Storage_Xml::F_appendChildElement(antenna, "misalignment");
            P_floatAttribute(misalignment, "heading", installation.antennaHeading);
            P_floatAttribute(misalignment, "roll", installation.antennaRoll);
            P_floatAttribute(misalignment, "pitch", installation.antennaPitch);
        }
    }
}

// Keeps one number per acoustic code across snapshots, with the code name taking precedence over
// the beaconId. Suppose the next number is 1. Beacon 5 with PINGER-0001 gets 1; when it changes to
// PINGER-0002 it gets 2 and a message; when it returns to PINGER-0001 it gets 1 again, with
// another message. Beacon 7 then appearing with PINGER-0002 is linked to 2 silently, because its
// beaconId was not known before.
std::uint16_t CQdfUsblHandler::F_uniqueId(const std::string& codeName, std::uint16_t beaconId)
{
    const auto named = m_beaconNames.find(codeName);
    const auto identified = m_beaconIds.find(beaconId);
    if (named != m_beaconNames.end())
    {
        // A known code decides the number. The beaconId is only made to point at it, and a message
        // is due only if it pointed elsewhere before.
        const std::uint16_t unique = named->second;
        if (identified == m_beaconIds.end())
            m_beaconIds[beaconId] = unique;
        else if (identified->second != unique)
        {
            identified->second = unique;
            // The map key is unsigned; the cast back to a signed 16-bit value shows the beaconId
            // as the record had it, so 65535 is reported as -1.
            P_report(E_info,
                     F_formatMessage(c_beaconMoved, {static_cast<int>(static_cast<std::int16_t>(beaconId)),
                                                     static_cast<int>(unique)}));
        }
        return unique;
    }
    // Neither the code nor the beaconId is known: a new number is drawn and entered in both maps,
    // so that either of them finds it later.
    if (identified == m_beaconIds.end())
    {
        const std::uint16_t unique = m_nextUniqueId++;
        m_beaconNames[codeName] = unique;
        m_beaconIds[beaconId] = unique;
        return unique;
    }
    // The beaconId had another acoustic code: its identifier stays with that code if it is named.
    const std::uint16_t previous = identified->second;
    // The map is keyed by name, so finding out whether a number is already owned by a code takes a
    // search through the values.
    for (const auto& entry : m_beaconNames)
        if (entry.second == previous)
        {
            // The insertion changes the map being iterated, which is harmless only because the
            // function returns before the loop goes on.
            const std::uint16_t unique = m_nextUniqueId++;
            m_beaconNames[codeName] = unique;
            identified->second = unique;
            P_report(E_info,
                     F_formatMessage(c_beaconMoved, {static_cast<int>(static_cast<std::int16_t>(beaconId)),
                                                     static_cast<int>(unique)}));
            return unique;
        }
    // No code holds the number, so the new code adopts it; the beaconId keeps its entry and
    // nothing is reported.
    m_beaconNames[codeName] = previous;
    return previous;
}

// Every check that can reject a beacon runs before F_uniqueId and before the element is created. A
// rejected beacon therefore uses up no unique number and leaves no partial element behind. Field
// values that are merely unknown do not reject it: they are written as numbers, with a warning.
void CQdfUsblHandler::P_writeBeacons(const CXmlElement& usbl)
{
    // Indexed by beaconType + 1, because types start at -1: type -1 reads the first "generic",
    // type 0 "kelfort:qj3-mf" and type 16 the last entry. Types 13, 15 and 16 have their own
    // number as family text. Inserting or removing an entry would shift all the names after it.
    static constexpr const char* c_families[] = {"generic",
                                                 "kelfort:qj3-mf",
                                                 "monotonal-mf",
                                                 "kelfort:qj5-mf",
                                                 "kelfort:yx5-mf",
                                                 "kelfort:zf3-mf",
                                                 "kelfort:qj5-bf",
                                                 "kelfort:haldor6000-bf",
                                                 "kelfort:hj5-bf",
                                                 "kelfort:qjj2-bf",
                                                 "kelfort:qj3-bf",
                                                 "generic",
                                                 "kelfort:yxw-mf",
                                                 "kelfort:qjw-mf",
                                                 "13",
                                                 "kelfort:pk6-mf",
                                                 "15",
                                                 "16"};
    // Indexed directly by interrogationMode. The switch below lets only 0 to 3 through, so the
    // lookup further down needs no range check; a new mode needs an entry here as well as a case
    // there.
    static constexpr const char* c_modes[] = {"transponder", "responder-primary", "pinger",
                                              "responder-secondary"};
    static constexpr const char* c_usages[] = {"unknown", "fixed", "mobile"};
    static constexpr const char* c_depthSources[] = {"unknown", "depth-sensor", "reserved", "telemetry",
                                                     "user-defined"};
    // Both sets live for one snapshot only, so a code or beaconId may come back in the next one;
    // F_uniqueId carries the identity from one to the other.
    std::set<std::string> codeNames;
    std::set<std::int16_t> beaconIds;
    for (const TRecord& entry : m_beacons)
    {
        // An empty entry holds no record to decode and is passed over without a message.
        if (entry.empty())
            continue;
        P::_S_usblBeaconCharacteristicsV02 beacon;
        P::P_decode(entry.data(), beacon);
        std::string codeName;
        switch (beacon.interrogationMode)
        {
        case 0:
            // Only this mode has the interrogation code in its name: codes 0x12 and 0x3A give
            // "TRANSP-0012-003A". The mode prefix keeps equal reply codes of different modes
            // apart. The names are keys of m_beaconNames, so a changed format would no longer
            // match entries already stored.
            codeName = "TRANSP-" + F_hex4(beacon.interrogationCode) + "-" + F_hex4(beacon.replyCode);
            break;
        case 1:
            codeName = "RESP-1-" + F_hex4(beacon.replyCode);
            break;
        case 2:
            codeName = "PINGER-" + F_hex4(beacon.replyCode);
            break;
        case 3:
            codeName = "RESP-2-" + F_hex4(beacon.replyCode);
            break;
        default:
            // Without a known mode there is no code name and hence no identity, so the whole
            // beacon is left out.
            P_report(E_warning, F_formatMessage(c_beaconMode, {static_cast<int>(beacon.interrogationMode),
                                                               static_cast<int>(beacon.beaconId)}));
            continue;
        }
        // The first beacon with a given code or beaconId wins and later ones are left out with a
        // warning. When the code is already a repeat, the second insertion is not evaluated, so
        // that beaconId stays free for a later entry.
        if (!codeNames.insert(codeName).second || !beaconIds.insert(beacon.beaconId).second)
        {
            P_report(E_warning, F_formatMessage(c_sharedCodes, {static_cast<int>(beacon.beaconId)}));
            continue;
        }
        const std::uint16_t unique = F_uniqueId(codeName, static_cast<std::uint16_t>(beacon.beaconId));

        const CXmlElement element = Storage_Xml::F_appendChildElement(usbl, "beacon");
        Storage_Xml::F_setAttribute(element, "beaconId", std::to_string(beacon.beaconId));
        Storage_Xml::F_setAttribute(element, "uniqueId", std::to_string(unique));
        // The range test guards the table lookup. A type outside it, such as 17, is written as its
        // number so that the value is not lost.
        if (beacon.beaconType >= -1 && beacon.beaconType <= 16)
            F_text(element, "family", c_families[beacon.beaconType + 1]);
        else
        {
            P_report(E_warning, F_formatMessage(c_beaconType, {static_cast<int>(beacon.beaconType)}));
            F_text(element, "family", std::to_string(beacon.beaconType));
        }
        F_text(element, "mode", c_modes[beacon.interrogationMode]);
        // Written only for the mode whose code name contains the interrogation code; the reply
        // code follows for all modes.
        if (beacon.interrogationMode == 0)
            F_text(element, "interrogationCode", std::to_string(beacon.interrogationCode));
        F_text(element, "replyCode", std::to_string(beacon.replyCode));
        F_text(element, "replyBandwidth", F_general(beacon.replysSignalBandwidth));
        F_text(element, "turnAroundTime", std::to_string(beacon.turnAroundTime));
        // Compares bits, not values, so exactly this one NaN pattern counts as absent and any
        // other content is written.
        if (std::bit_cast<std::uint32_t>(beacon.demodulationFrequencyOffset) != c_absentOffset)
            F_text(element, "demodulationFrequencyOffset", F_general(beacon.demodulationFrequencyOffset));
        if (beacon.usage < 3)
            F_text(element, "usage", c_usages[beacon.usage]);
        else
        {
            P_report(E_warning, F_formatMessage(c_usage, {static_cast<int>(beacon.usage)}));
            F_text(element, "usage", std::to_string(beacon.usage));
        }
        // The depth element and both of its deviations are written whatever the source is; the
        // source only says which one the beacon uses.
        const CXmlElement depth = Storage_Xml::F_appendChildElement(element, "depth");
        if (beacon.depthSource < 5)
            Storage_Xml::F_setAttribute(depth, "source", c_depthSources[beacon.depthSource]);
        else
        {
            P_report(E_warning, F_formatMessage(c_depthSource, {static_cast<int>(beacon.depthSource)}));
            Storage_Xml::F_setAttribute(depth, "source", std::to_string(beacon.depthSource));
        }
        F_text(depth, "depthSensorSd", F_general(beacon.depthSensorAccuracy));
        F_text(depth, "userDefinedDepthSd", F_general(beacon.userDefinedDepthAccuracy));
    }
}

void CQdfUsblHandler::P_writeSoundVelocityProfile(const CXmlElement& configuration)
{
    // The qualification is needed: inside the class the plain name would find this member and not
    // the function of the namespace.
    ConfigurationLog::P_writeSoundVelocityProfile(configuration, m_svp);
}

// Saves the log first and reports second, because the report entry depends on whether the saving
// succeeded.
void CQdfUsblHandler::P_saveConfiguration()
{
    std::string dataName;
    std::string confXml;
    std::string confHtml;
    P_makeOutputFileNames(1, 1, dataName, confXml, confHtml);
    // The saving is attempted whether or not a data file exists. By now m_document may be null,
    // after a failed snapshot.
    const bool saved =
        F_saveConfigurationLog(m_document, "usblConfiguration", c_saveFailed, confXml, confHtml,
                               F_getSettings().m_general.m_usbl.m_confStyleSheet.F_getText());
    // The report lists data files, so without one there is no entry, even if the log was saved.
    // After a failed save the empty name makes the report leave out its "conf" attribute, so it
    // does not point to a file that was not written.
    if (m_file)
        F_getReport().P_addUsbl(m_dataFileName, saved ? confXml : std::string(), m_firstDate, m_lastDate);
}

} // namespace Application_PelkorDecode
