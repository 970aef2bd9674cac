#include "business/data_files/data_file_type.h"
#include "platform/file_stream.h"

#include "platform/file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace Storage
{
namespace
{

// Reads lines as a text stream with a line limit would: each read gives at most the limit's count of
// characters, up to and without the line break (and a CR before it); the read that finds the end of the
// file counts too, also when it gives nothing.
class CLimitedLineReader
{
  public:
    CLimitedLineReader(const std::string& path, std::size_t limit)
        : m_file(Platform::F_openFile(path, "rb")), m_limit(limit)
    {
    }
    CLimitedLineReader(const CLimitedLineReader&) = delete;
    CLimitedLineReader& operator=(const CLimitedLineReader&) = delete;
    ~CLimitedLineReader()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
    }

    // False once the end of the file has been met by an earlier read (or the file did not open).
    bool F_read(std::string& line)
    {
        line.clear();
        if (m_file == nullptr || m_ended)
            return false;
        while (line.size() < m_limit)
        {
            const int c = std::fgetc(m_file);
            if (c == EOF)
            {
                m_ended = true;
                break;
            }
            if (c == '\n')
                break;
            line.push_back(static_cast<char>(c));
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

  private:
    std::FILE* m_file;
    std::size_t m_limit;
    bool m_ended = false;
};

bool F_startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// True when a line among the first maxLines begins with one of the prefixes.
bool F_anyLineStartsWith(const std::string& path, std::size_t maxLines,
                         std::initializer_list<const char*> prefixes)
{
    CLimitedLineReader reader(path, 255);
    std::string line;
    for (std::size_t i = 0; i < maxLines && reader.F_read(line); ++i)
        for (const char* prefix : prefixes)
            if (F_startsWith(line, prefix))
                return true;
    return false;
}

// True when at least 80 per cent of the first 100 reads pass the test.
template <class F> bool F_mostLinesMatch(const std::string& path, std::size_t limit, F test)
{
    CLimitedLineReader reader(path, limit);
    std::string line;
    std::size_t lines = 0;
    std::size_t good = 0;
    while (lines < 100 && reader.F_read(line))
    {
        ++lines;
        if (test(line))
            ++good;
    }
    return lines > 0 && good * 100 >= lines * 80;
}

bool F_readStart(Platform::CFile& file, std::size_t count, std::vector<uint8_t>& bytes)
{
    bytes.resize(count);
    const int64_t read = file.F_readAt(0, bytes.data(), count);
    if (read < 0)
        return false;
    bytes.resize(static_cast<std::size_t>(read));
    return true;
}

// A recommended-minimum sentence of any talker ("$GPRMC,", "$GNRMC,"...): it carries the date, the
// time and the position on its own, and the NMEA import reads a file of these alone.
bool F_isRmcSentence(const std::string& line)
{
    return line.size() > 7 && line[0] == '$' && std::isupper(static_cast<unsigned char>(line[1])) &&
           std::isupper(static_cast<unsigned char>(line[2])) && line.compare(3, 4, "RMC,") == 0;
}

bool F_isGpsNmea(const std::string& path)
{
    bool gga = false, gst = false, zda = false, rmc = false;
    CLimitedLineReader reader(path, 255);
    std::string line;
    for (int i = 0; i < 100 && reader.F_read(line); ++i)
    {
        gga = gga || F_startsWith(line, "$GPGGA");
        gst = gst || F_startsWith(line, "$GPGST");
        zda = zda || F_startsWith(line, "$GPZDA");
        rmc = rmc || F_isRmcSentence(line);
    }
    return (gga && gst && zda) || rmc;
}

bool F_isDollarFramed(const std::vector<uint8_t>& bytes)
{
    const std::size_t n = std::min<std::size_t>(bytes.size(), 512);
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        if (bytes[i] != '$')
            continue;
        const std::size_t length = bytes[i + 1];
        if (length > 3 && i + length < n && bytes[i + length] == '$')
            return true;
    }
    return false;
}

bool F_isPd6Line(const std::string& line)
{
    static const char* const c_kinds[] = {"UT", "SA", "TS", "WI", "WS", "WE", "WD", "BI", "BS", "BE", "BD"};
    if (line.size() < 4 || line[0] != ':' || line[3] != ',')
        return false;
    for (const char* kind : c_kinds)
        if (line.compare(1, 2, kind) == 0)
            return true;
    return false;
}

bool F_isInsTelegramLine(const std::string& line)
{
    static const char* const c_names[] = {
        "FOGACC", "IMU   ", "IMU___", "IMU2__", "INCSYS", "HINGE1", "HINGIS", "SELVIN", "REF   ",
        "NAV___", "GPS   ", "GPSnv ", "GPS2nv", "GPSMnv", "GPS___", "GPS2__", "GPSM__", "UTC   ",
        "UTC___", "EV1   ", "EV2   ", "EV3   ", "EV4   ", "LOG   ", "LOG___", "LOGEM ", "LOGEM_",
        "WATTRK", "WLOG__", "DEPTH ", "DEPTH_", "USBL  ", "USBLnv", "USBL__", "LBL   ", "LBLnv ",
        "LBL___", "NERIS ", "TEMP__", "SYNEXT", "MISSED", "UNKNOW"};
    if (line.size() < 7 || line[6] != ':')
        return false;
    for (const char* name : c_names)
        if (line.compare(0, 6, name) == 0)
            return true;
    return false;
}

// A block start: "$@" and a 16-bit little-endian length at +6 that is a multiple of 4 and at least 8,
// with the 8 bytes of the block head inside the bytes read.
bool F_isSbfBlock(const std::vector<uint8_t>& bytes, std::size_t position, std::size_t& length)
{
    if (position + 8 > bytes.size() || bytes[position] != '$' || bytes[position + 1] != '@')
        return false;
    length =
        static_cast<std::size_t>(bytes[position + 6]) | (static_cast<std::size_t>(bytes[position + 7]) << 8);
    return length >= 8 && length % 4 == 0;
}

bool F_isSbf(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 8)
        return false;
    for (std::size_t i = 0; i + 8 <= bytes.size(); ++i)
    {
        std::size_t first = 0, second = 0, third = 0;
        if (F_isSbfBlock(bytes, i, first) && F_isSbfBlock(bytes, i + first, second) &&
            F_isSbfBlock(bytes, i + first + second, third))
            return true;
    }
    return false;
}

// Closes the database whatever happens.
class CDatabase
{
  public:
    explicit CDatabase(const std::string& path)
    {
        // Read-only and without the create flag: a missing file is not made, a hot journal not rolled back.
        if (sqlite3_open_v2(path.c_str(), &m_handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
        {
            sqlite3_close(m_handle);
            m_handle = nullptr;
        }
    }
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;
    ~CDatabase() { sqlite3_close(m_handle); }

    // The first column of every row of the query as text; false on any database error.
    bool F_query(const char* sql, int column, std::vector<std::string>& values) const
    {
        values.clear();
        if (m_handle == nullptr)
            return false;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize(statement);
            return false;
        }
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW)
        {
            const unsigned char* text = sqlite3_column_text(statement, column);
            values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(statement);
        return status == SQLITE_DONE;
    }

    bool F_countIsOne(const char* sql) const
    {
        std::vector<std::string> values;
        return F_query(sql, 0, values) && values.size() == 1 && values[0] == "1";
    }

    // The table's columns begin with these names, in this order.
    bool F_columnsStartWith(const char* pragma, std::initializer_list<const char*> names) const
    {
        std::vector<std::string> columns;
        if (!F_query(pragma, 1, columns) || columns.size() < names.size())
            return false;
        return std::equal(names.begin(), names.end(), columns.begin());
    }

  private:
    sqlite3* m_handle = nullptr;
};

bool F_isWaterProfileDatabase(const std::string& path)
{
    const CDatabase database(path);
    return database.F_countIsOne(
               "SELECT count(name) FROM sqlite_master WHERE type='table' and name='WATER_PROFILE'") &&
           database.F_countIsOne("SELECT count(WATER_PROFILE_ID) FROM WATER_PROFILE") &&
           database.F_columnsStartWith("PRAGMA table_info(WATER_PROFILE)",
                                       {"WATER_PROFILE_ID", "LABEL", "DATE_TIME", "LATITUDE", "LONGITUDE"}) &&
           database.F_countIsOne(
               "SELECT count(name) FROM sqlite_master WHERE type='table' and name='WATER_RECORD'") &&
           database.F_columnsStartWith("PRAGMA table_info(WATER_RECORD)",
                                       {"WATER_PROFILE_ID", "CONDUCTIVITY", "TEMPERATURE", "PRESSURE",
                                        "SALINITY", "DENSITY", "SPEED_OF_SOUND"});
}

} // namespace

bool F_isRinexObservationFile(const std::string& path)
{
    CLimitedLineReader reader(path, 255);
    std::string line;
    return reader.F_read(line) && line.size() >= 80 && line.compare(60, 20, "RINEX VERSION / TYPE") == 0 &&
           line[20] == 'O';
}

bool F_detectDataFileType(const std::string& path, E_dataFileType& type)
{
    type = E_unknownDataFile;
    Platform::CFile file;
    if (!file.Open(path, Platform::CFile::modeRead))
        return false;
    std::vector<uint8_t> start;
    // A directory opens but does not read: that is a failed detection too.
    if (!F_readStart(file, 8192, start))
        return false;
    file.F_close();

    if (start.size() >= 3 && start[0] == 'Q' && start[1] == 'D' && start[2] == 'F')
        type = E_qdfDataFile;
    else if (F_isGpsNmea(path))
        type = E_gpsNmeaFile;
    else if (F_anyLineStartsWith(path, 200, {"$PTSAG"}))
        type = E_usblNmeaFile;
    else if (F_anyLineStartsWith(path, 100,
                                 {"Program:     GrafNav", "GRAFNAV TO CORMAL INS POST-PROCESSED GPS DATA",
                                  "Program:     Inertial Explorer", "Program:     POSGNSS",
                                  "% program   : RTKPOST"}))
        type = E_gnssProcessedFile;
    else if (F_isDollarFramed(start))
        type = E_dollarFramedFile;
    else if (F_mostLinesMatch(path, 255, F_isPd6Line))
        type = E_rdiPd6File;
    else if (F_mostLinesMatch(path, 1024, F_isInsTelegramLine))
        type = E_insTelegramLogFile;
    else if (F_isSbf(start) || F_isWaterProfileDatabase(path))
        type = E_sbfOrWaterProfileFile;
    return true;
}

} // namespace Storage
