#pragma once

#include <cstdint>
#include <string>

namespace Storage
{

// What a data file holds, as its first bytes or lines tell.
enum E_dataFileType : int32_t
{
    E_unknownDataFile = 0, // none of the kinds below (treated as generic text)
    E_qdfDataFile = 1,
    E_gpsNmeaFile = 2,           // $GPGGA, $GPGST and $GPZDA sentences, or RMC sentences of any talker
    E_usblNmeaFile = 3,          // $PTSAG sentences
    E_gnssProcessedFile = 4,     // text output of a GNSS post-processing program
    E_dollarFramedFile = 5,      // binary telegrams framed by "$" and a length byte
    E_rdiPd6File = 6,            // RDI PD6 output of a Doppler velocity log
    E_insTelegramLogFile = 7,    // INS telegram log (text)
    E_sbfOrWaterProfileFile = 8, // SBF, or a water-profile database (callers treat 8 as SBF)
};

// Runs the detectors in the order of the codes, the water-profile database last, and stops at the
// first that recognises the file; type is 0 when none does. False (type 0) only when the file cannot
// be opened or read. Only the beginning of the file is read; a database is opened read-only, so a
// hot journal is never rolled back and no file is ever created.
bool F_detectDataFileType(const std::string& path, E_dataFileType& type);

// Whether the file begins with the header line of a RINEX observation file (a GNSS rover's or base
// station's observations, which the GNSS processing reads as SBF files are).
bool F_isRinexObservationFile(const std::string& path);

} // namespace Storage
