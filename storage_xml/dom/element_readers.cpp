/*
 * Binds each keyword table of the readers to one of another module or, for the starting mode and
 * the GPS id, to rows defined here, and adds small conversions on top. A caller passes one of the
 * bound tables to a keyword reader, which hands it to the shared enum lookup in the DOM helpers.
 * The span and date conversions do not use the tables. The keyword readers and the date parser
 * report failure by their bool, the span conversion through the span itself.
 */
#include "storage_xml/dom/element_readers.h"

#include "foundation/date_time_adaptor.h"
#include "parameters/engine_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"
#include "storage_xml/project/project_field_readers.h"

namespace Storage_Xml
{

namespace ReaderKeywords
{
namespace
{

// Without anyNumber, "waitForPosition" and "1" both read as 1, while "2" is refused because no row
// has that value.
const _S_keywordEntry startingMode[] = {{0, "immediateStart", nullptr}, {1, "waitForPosition", nullptr}};
// The values start at 1, so "0" is refused here unless anyNumber is set.
const _S_keywordEntry gpsId[] = {
    {1, "gps1", nullptr}, {2, "gps2", nullptr}, {3, "gps3", nullptr}, {4, "gpsm", nullptr}};
const TKeywordTable startingModeTable(startingMode);
const TKeywordTable gpsIdTable(gpsId);

} // namespace

// Where the project file's, the GUI's or the writer's table has the same rows, it is taken.
const TKeywordTable& s_depthSource = Business::Keywords::s_depthSource;
// C++ gives no order between the globals of different source files, so a copy taken here could be
// made before its source table is built; a reference only names it.
const TKeywordTable& s_location = Business::Keywords::s_mountingLocation;
const TKeywordTable& s_altitudeReference = Business::Keywords::s_altitudeReference;
const TKeywordTable& s_heave = ProjectKeywords::s_heave;
const TKeywordTable& s_alignmentMode = Business::Keywords::s_alignmentMode;
// The m_engineRead side of a code space is taken, since its number for a keyword can differ from
// the GUI's, as the accelerometer below shows.
const TKeywordTable& s_saturation = Business::CodeSpaces::s_saturation.m_engineRead;
const TKeywordTable& s_application = Business::CodeSpaces::s_application.m_engineRead;
const TKeywordTable& s_system = Business::CodeSpaces::s_system.m_engineRead;
const TKeywordTable& s_initialDirection = Business::Keywords::s_initialDirection;
const TKeywordTable& s_algorithm = Business::Keywords::s_algorithm;
const TKeywordTable& s_startingMode = startingModeTable;
const TKeywordTable& s_vehicleType = PelkorIns::CodeSpaces::s_vehicleType.m_engineRead;
const TKeywordTable& s_gyro = PelkorIns::EngineKeywords::s_gyroType;
// The engine's own codes: the GUI's accelerometer 10 ("vexo-750-hp1") reads as 12.
const TKeywordTable& s_accelerometer = PelkorIns::CodeSpaces::s_accelerometer.m_engineRead;
// Types 1 to 36 with their keywords, then "imu-neris" 3 and "imu-wyndals" 10.
const TKeywordTable& s_equipment = PelkorIns::CodeSpaces::s_equipment.m_engineRead;
const TKeywordTable& s_calibrationMode = Business::Keywords::s_calibrationMode;
const TKeywordTable& s_navigationMode = ProjectKeywords::s_navigationMode;
const TKeywordTable& s_altitudeMode = Business::Keywords::s_altitudeMode;
const TKeywordTable& s_operatingMode = Business::Keywords::s_operatingMode;
const TKeywordTable& s_zuptMode = ProjectKeywords::s_zuptMode;
const TKeywordTable& s_zuptSetting = ProjectKeywords::s_zuptSetting;
const TKeywordTable& s_userSdMode = Business::Keywords::s_userSdMode;
const TKeywordTable& s_axis = Business::Keywords::s_axis;
const TKeywordTable& s_synchro = Business::Keywords::s_outputRateSource;
const TKeywordTable& s_waterType = ProjectKeywords::s_waterType;
const TKeywordTable& s_waterMethod = Business::Keywords::s_waterMethod;
const TKeywordTable& s_profileSelection = Business::Keywords::s_profileSelection;
const TKeywordTable& s_roughMisalignment = ParameterKeywords::s_roughMisalignment;
const TKeywordTable& s_gpsId = gpsIdTable;

} // namespace ReaderKeywords

// The lookup writes value only on success, so a caller can preset a default and keep it when the
// attribute is absent or unknown.
bool F_readKeywordAttribute(const Platform::CXmlElement& node, const std::string& name, TKeywordTable table,
                            bool anyNumber, int32_t& value)
{
    return F_getEnumAttribute(node, name, value, table, anyNumber);
}

// A null node gives false, like a text that is not accepted, even with anyNumber.
bool F_readKeywordText(const Platform::CXmlElement& node, TKeywordTable table, bool anyNumber, int32_t& value)
{
    return F_getEnumNodeValue(node, value, table, anyNumber);
}

// No bool reports a count that does not fit, so the caller has to look at the span's validity.
// 0.25 seconds become 2,500,000 ticks.
Tools_DateTime::CDateTimeSpan F_secondsToSpan(double seconds)
{
    Tools_DateTime::CDateTimeSpan span;
    span.P_setSeconds(seconds);
    return span;
}

bool F_parseFileDateTime(const std::string& text, Tools_DateTime::CDateTime& date)
{
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(3);
    Tools_DateTime::CDateTime parsed;
    // A text can have the right shape and still give a date that does not exist, so the validity
    // test follows a successful parse.
    if (!adaptor.F_parse(text, parsed) || !parsed.F_isValid())
        return false;
    // Assigned only after both tests, which is what keeps the caller's date on failure.
    date = parsed;
    return true;
}

} // namespace Storage_Xml
