// Opens water-profile databases (SQLite) with the engine's reader: the profile identifier, then the
// salinity, temperature and pressure records of that profile, in order. Nothing may crash, leak or
// hang, whatever the database holds.
//
// The first byte chooses the form: even, the rest is the database file itself; odd, the rest
// describes the rows of a database made here with the tables of a real one, each value of any
// SQLite type (the file format is SQLite's own and not instrumented; the rows are where the
// reader's cases lie).

#include "engine/passes/pelkor_ins_worker_thread.h"
#include "platform/fuzz/fuzz_input.h"

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

// Reads the input a byte or a number at a time; zeros once it is used up.
struct _S_cursor
{
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t F_byte() { return size > 0 ? (--size, *data++) : 0; }
    std::int64_t F_integer()
    {
        std::int64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << 8 | F_byte());
        return value;
    }
};

// Binds one value of the kind the cursor chooses: null, small or any integer, a real (NaN and the
// infinities among them), a text or a blob.
void P_bindValue(sqlite3_stmt* statement, int index, _S_cursor& cursor)
{
    static const double reals[] = {0.0,
                                   -0.0,
                                   35.5,
                                   1e308,
                                   -1e308,
                                   5e-324,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
    const std::uint8_t kind = cursor.F_byte();
    switch (kind % 7)
    {
    case 0:
        sqlite3_bind_null(statement, index);
        break;
    case 1:
        sqlite3_bind_int64(statement, index, static_cast<std::int8_t>(cursor.F_byte()));
        break;
    case 2:
        sqlite3_bind_int64(statement, index, cursor.F_integer());
        break;
    case 3:
        sqlite3_bind_double(statement, index, reals[cursor.F_byte() % std::size(reals)]);
        break;
    case 4:
    {
        const std::int64_t bits = cursor.F_integer();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        sqlite3_bind_double(statement, index, value);
        break;
    }
    default:
    {
        const std::size_t length = std::min<std::size_t>(cursor.F_byte() % 16, cursor.size);
        if (kind % 7 == 5)
            sqlite3_bind_text(statement, index, reinterpret_cast<const char*>(cursor.data),
                              static_cast<int>(length), SQLITE_TRANSIENT);
        else
            sqlite3_bind_blob(statement, index, cursor.data, static_cast<int>(length), SQLITE_TRANSIENT);
        cursor.data += length;
        cursor.size -= length;
        break;
    }
    }
}

bool F_insertRows(sqlite3* database, const char* sql, int columns, int rows, _S_cursor& cursor)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    for (int row = 0; row < rows && cursor.size > 0; ++row)
    {
        sqlite3_reset(statement);
        for (int column = 1; column <= columns; ++column)
            P_bindValue(statement, column, cursor);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return true;
}

// A database with the two tables (or, as the first byte asks, without one of them) and the rows
// the input describes.
std::string F_makeDatabase(_S_cursor cursor)
{
    const std::string path = (Fuzz::F_workFolder() / "water.db").string();
    std::remove(path.c_str());
    sqlite3* database = nullptr;
    if (sqlite3_open(path.c_str(), &database) != SQLITE_OK)
    {
        sqlite3_close(database);
        return std::string();
    }
    const std::uint8_t shape = cursor.F_byte();
    sqlite3_exec(database, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if ((shape & 1) == 0)
        sqlite3_exec(database,
                     "CREATE TABLE WATER_PROFILE (WATER_PROFILE_ID INTEGER, LABEL TEXT, DATE_TIME TEXT, "
                     "LATITUDE REAL, LONGITUDE REAL)",
                     nullptr, nullptr, nullptr);
    if ((shape & 2) == 0)
        sqlite3_exec(database,
                     "CREATE TABLE WATER_RECORD (WATER_PROFILE_ID INTEGER, CONDUCTIVITY REAL, "
                     "TEMPERATURE REAL, PRESSURE REAL, SALINITY REAL, DENSITY REAL, SPEED_OF_SOUND REAL)",
                     nullptr, nullptr, nullptr);
    F_insertRows(database, "INSERT INTO WATER_PROFILE VALUES (?1, 'cast', '2020-06-15', 45.0, 5.0)", 1,
                 1 + (shape >> 2) % 3, cursor);
    F_insertRows(database, "INSERT INTO WATER_RECORD VALUES (?1, 4.2, ?2, ?3, ?4, 1025, 1500)", 4, 1000,
                 cursor);
    sqlite3_close(database);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string path = (data[0] & 1) != 0 ? F_makeDatabase(_S_cursor{data + 1, size - 1})
                                                : Fuzz::F_memoryFile(0, data + 1, size - 1);
    if (path.empty())
        return 0;
    std::vector<Application_PelkorIns::CPelkorInsWorkerThread::_S_waterRecord> records;
    Application_PelkorIns::CPelkorInsWorkerThread::F_readWaterRecords(path, records);
    return 0;
}
