#pragma once

#include "business/project/code_keywords.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "platform/xml_element.h"

#include <cstdint>
#include <string>

// What the engine's two readers of a job share (the engine parameters file and a GUI project
// file): the keyword tables named after the items they read, the keyword readers and the
// conversions of spans and dates. They work on one node and hold no state; the readers add their
// presence rules and messages on top. The project file's adapted values, value holders and trace
// fragments are in storage_xml/project/project_field_readers.h and
// storage_xml/project/project_image_values.h.
namespace Storage_Xml
{

// One row of a keyword table: a signed 32-bit value and its keyword. One value may have several
// rows (aliases); the first row of a value is its keyword when it is shown.
using _S_keywordEntry = Business::_S_codeKeyword;
using TKeywordTable = Business::TCodeKeywords;

// The keyword tables of the readers, named after the attribute (or element text) they read.
// References, so that they are bound before any code runs.
namespace ReaderKeywords
{
extern const TKeywordTable& s_depthSource;       // source of depthSensor
extern const TKeywordTable& s_location;          // location of every aiding sensor
extern const TKeywordTable& s_altitudeReference; // altitudeReference of output
extern const TKeywordTable& s_heave;             // heave of output
extern const TKeywordTable& s_alignmentMode;     // alignmentMode of the processing element
extern const TKeywordTable& s_saturation;
extern const TKeywordTable& s_application;
extern const TKeywordTable& s_system;
extern const TKeywordTable& s_initialDirection;
extern const TKeywordTable& s_algorithm;
extern const TKeywordTable& s_startingMode;
extern const TKeywordTable& s_vehicleType; // of ins
extern const TKeywordTable& s_gyro;
extern const TKeywordTable& s_accelerometer;
extern const TKeywordTable& s_equipment;
extern const TKeywordTable& s_calibrationMode;   // mode of calibDptSensor
extern const TKeywordTable& s_navigationMode;    // mode of navigationMode
extern const TKeywordTable& s_altitudeMode;      // mode of altitudeMode
extern const TKeywordTable& s_operatingMode;     // mode of operatingMode
extern const TKeywordTable& s_zuptMode;          // mode of zupt
extern const TKeywordTable& s_zuptSetting;       // carModel and zuptAuto of zupt
extern const TKeywordTable& s_userSdMode;        // mode of userSd
extern const TKeywordTable& s_axis;              // axis of userSd, minimumSd, operatingMode
extern const TKeywordTable& s_synchro;           // synchro of rate
extern const TKeywordTable& s_waterType;         // type of water
extern const TKeywordTable& s_waterMethod;       // method of water
extern const TKeywordTable& s_profileSelection;  // profileSelection of water
extern const TKeywordTable& s_roughMisalignment; // text of roughMisalignment (24 orientations)
extern const TKeywordTable& s_gpsId;             // gpsId of gps
} // namespace ReaderKeywords

// A keyword of the table (exact spelling, first matching row) gives its value. Otherwise the text
// must be an unsigned decimal number (blanks and tabs around it, an optional "+", no "-"): with
// anyNumber that number is the value, without it only a number that is the value of a row. So
// negative values are given by their keywords only. False (value untouched) for any other text
// and for an absent attribute.
bool F_readKeywordAttribute(const Platform::CXmlElement& node, const std::string& name, TKeywordTable table,
                            bool anyNumber, int32_t& value);
// The same on the node's own text.
bool F_readKeywordText(const Platform::CXmlElement& node, TKeywordTable table, bool anyNumber,
                       int32_t& value);

// Seconds as a span of 100-ns ticks, rounded half away from zero; an invalid span when the count
// does not fit.
Tools_DateTime::CDateTimeSpan F_secondsToSpan(double seconds);

// A date and time in the files' form: year-month-day with "-", "T", the time with ":" and
// decimals of seconds ("2024-03-05T10:20:30.250"). False (date untouched) for another text or an
// invalid date.
bool F_parseFileDateTime(const std::string& text, Tools_DateTime::CDateTime& date);

} // namespace Storage_Xml
