#pragma once

#include "foundation/date_time.h"

#include <cstdint>
#include <string>

namespace Application_CormalIns
{
// What a water-profile database says of its profile, without its samples.
struct _S_waterProfileSummary
{
    // Rows of WATER_PROFILE: a database is usable only with exactly one profile.
    int32_t count = 0;
    // Whether that row has a label (an unlabelled profile is not usable either).
    bool labelled = false;
    std::string label;
    Tools_DateTime::CDateTime dateTime;
    double latitude = 0.0;
    double longitude = 0.0;
};

// Reads the summary of the database at the path, opened read-only. The label, date and position
// are those of the first row; with a count of 1 that is the profile. False when the file does not
// open as an SQLite database, the table or a column is missing, or the date of that row does not
// read as "YYYY-MM-DD[ HH:MM[:SS[.ffffff]]]" (a "T" may separate the date and the time).
bool F_readWaterProfileSummary(const std::string& path, _S_waterProfileSummary& summary);

// The date-time text of the database; false when it does not read.
bool F_parseWaterProfileDateTime(const std::string& text, Tools_DateTime::CDateTime& dateTime);
} // namespace Application_CormalIns
