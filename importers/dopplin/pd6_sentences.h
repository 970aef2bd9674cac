#pragma once

#include "foundation/date_time.h"

#include <cstdint>
#include <string>

// The RDI PD6 sentences: one per line, a colon, a two-letter identifier and comma-separated fields.
namespace Application_Dopplin
{

enum E_sentenceKind : int32_t
{
    E_unrecognised = 0,
    E_ut = 1,
    E_sa = 2,
    E_ts = 3,
    E_wi = 4,
    E_ws = 5,
    E_we = 6,
    E_wd = 7,
    E_bi = 8,
    E_bs = 9,
    E_be = 10,
    E_bd = 11
};

// The kind of a line: a sentence when it starts with ':' and its fourth character is ',', its
// identifier compared case-sensitively with the table; anything else is E_unrecognised.
E_sentenceKind F_classifySentence(const std::string& line);

// The identifier of a line of the sentence form (":", two capital letters or digits, ",") that the
// table does not hold, as newer instruments write (":RA", the pressure and the beams' ranges); empty
// for any other line.
std::string F_unknownSentenceIdentifier(const std::string& line);

// False for a sentence of the table that lacks fields of its kind, as the last line of a file cut
// short does (":BE,  +500,  -3"); true for any other line.
bool F_hasAllItsFields(const std::string& line);

// A health line (":HM", the instrument's own status), which the conversion passes over.
bool F_isHealthLine(const std::string& line);
// A line of nothing but blanks: instruments that end lines with "\r\n\n" leave one after each.
bool F_isBlankLine(const std::string& line);

// ":TS": the time stamp YYMMDDHHmmsshh (14 digits forming a valid date and time), the depth of the
// transducer face (m) and the speed of sound (m/s), each a measured value. False when the sentence
// is not usable; the outputs are then meaningless.
bool F_parseTsSentence(const std::string& line, Tools_DateTime::CDateTime& timeStamp, double& depth,
                       double& speedOfSound);
// ":WI" and ":BI": the X, Y and Z velocities (mm/s) and the status character ('A' for good data).
bool F_parseWiSentence(const std::string& line, int32_t& x, int32_t& y, int32_t& z, char& status);
bool F_parseBiSentence(const std::string& line, int32_t& x, int32_t& y, int32_t& z, char& status);
// ":BD": the range to the bottom (m).
bool F_parseBdSentence(const std::string& line, double& range);
// A real value that the two parsers above refuse though it reads as a number, beyond any measured
// value (Tools::F_isMeasurement): its name and text ("speed of sound ('1e308')"), empty for none.
std::string F_valueBeyondRange(const std::string& line);

} // namespace Application_Dopplin
