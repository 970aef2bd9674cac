#include "skylane/rtklib_kit.h"

#include "foundation/process.h"
#include "skylane/number_text.h"
#include "skylane/sbf_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Business_Processing_Gnss
{
namespace Kit
{

namespace
{
constexpr double c_secondsPerWeek = 604800.0;

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t F_daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void F_civilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp + (mp < 10 ? 3 : -9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

const int64_t c_gpsEpochDays = F_daysFromCivil(1980, 1, 6);

double F_calendarToGpsSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                              double second)
{
    const int64_t days = F_daysFromCivil(year, month, day) - c_gpsEpochDays;
    return static_cast<double>(days) * 86400.0 + static_cast<double>(hour * 3600 + minute * 60) + second;
}

// The dates from which GPS time is ahead of UTC by one more second.
struct _S_leap
{
    int16_t year, month, day, leap;
};
constexpr _S_leap c_leaps[] = {
    {1981, 7, 1, 1},  {1982, 7, 1, 2},  {1983, 7, 1, 3},  {1985, 7, 1, 4},  {1988, 1, 1, 5},
    {1990, 1, 1, 6},  {1991, 1, 1, 7},  {1992, 7, 1, 8},  {1993, 7, 1, 9},  {1994, 7, 1, 10},
    {1996, 1, 1, 11}, {1997, 7, 1, 12}, {1999, 1, 1, 13}, {2006, 1, 1, 14}, {2009, 1, 1, 15},
    {2012, 7, 1, 16}, {2015, 7, 1, 17}, {2017, 1, 1, 18},
};

std::string F_lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> F_splitTrimmed(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(text);
    while (std::getline(stream, field, separator))
        fields.push_back(F_trim(field));
    if (!text.empty() && text.back() == separator)
        fields.emplace_back();
    return fields;
}

std::string F_field(const std::string& line, size_t start, size_t length)
{
    if (start >= line.size())
        return std::string();
    return F_trim(line.substr(start, length));
}

bool F_readWholeFile(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return ::close(fd) == 0;
}

// Writes the whole text; every write and the close are checked.
bool F_writeWholeFile(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

// GPS time as rnx2rtkp's -ts/-te take it: "y/m/d" and "h:m:s".
void F_gpsSecondsToArguments(double seconds, std::vector<std::string>& arguments)
{
    const int64_t whole = static_cast<int64_t>(std::floor(seconds));
    int64_t year = 0, month = 0, day = 0;
    F_civilFromDays(c_gpsEpochDays + whole / 86400, year, month, day);
    const int64_t ofDay = whole % 86400;
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%lld/%02lld/%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", static_cast<long long>(ofDay / 3600),
                  static_cast<long long>(ofDay / 60 % 60), static_cast<long long>(ofDay % 60));
    arguments.emplace_back(date);
    arguments.emplace_back(time);
}

// The navigation files that sit beside an observation file under the usual names.
std::vector<std::string> F_siblingNavigationFiles(const std::string& observationPath)
{
    std::vector<std::string> candidates;
    const std::filesystem::path path(observationPath);
    std::filesystem::path stem = path;
    stem.replace_extension();
    for (const char* extension : {".nav", ".NAV", ".rnx_nav"})
        candidates.push_back(stem.string() + extension);
    const std::string extension = path.extension().string();
    if (extension.size() == 4 && (extension[3] == 'o' || extension[3] == 'O'))
    {
        for (const char replacement : {'n', 'N', 'p', 'P', 'g', 'G'})
        {
            std::string name = observationPath;
            name.back() = replacement;
            candidates.push_back(name);
        }
    }
    std::vector<std::string> found;
    for (const std::string& candidate : candidates)
        if (candidate != observationPath && F_isRinexFile(candidate, 'N'))
            found.push_back(candidate);
    return found;
}
} // namespace

bool F_isSafeAntennaType(const std::string& text)
{
    if (text.empty() || text.size() > 20)
        return false;
    for (const char c : text)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || c == '"' || c == ',')
            return false;
    }
    return true;
}

int32_t F_leapSecondsAt(double gpsSeconds)
{
    int32_t leap = 0;
    for (const _S_leap& entry : c_leaps)
    {
        const double change =
            F_calendarToGpsSeconds(entry.year, entry.month, entry.day, 0, 0, 0.0) + entry.leap;
        if (gpsSeconds >= change)
            leap = entry.leap;
    }
    return leap;
}

CRtklibKit::CRtklibKit() = default;

CRtklibKit::CRtklibKit(const _S_programs& programs) : m_programs(programs) {}

CRtklibKit::~CRtklibKit()
{
    F_close();
}

std::string CRtklibKit::F_findProgram(const std::string& name)
{
    if (name.empty())
        return std::string();
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat info = {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

bool CRtklibKit::F_programsAvailable(std::string* missing) const
{
    for (const std::string* program : {&m_programs.rnx2rtkp, &m_programs.convbin})
    {
        if (F_findProgram(*program).empty())
        {
            if (missing != nullptr)
                *missing = *program;
            return false;
        }
    }
    return true;
}

int32_t CRtklibKit::F_open()
{
    if (F_isOpen())
        return F_error(c_invalidHandle);
    std::string missing;
    if (!F_programsAvailable(&missing))
    {
        m_lastMissingProgram = missing;
        return F_error(c_programMissing);
    }
    // A temporary folder of the process: a killed engine's is removed by its next run.
    std::string error;
    if (!m_work.F_createIn(Platform::F_getTemporaryFolder(), "skylane", error,
                           Platform::CTemporaryFile::E_kind::folder))
        return F_error(c_openFile);
    m_workFolder = m_work.F_getPath();
    return c_ok;
}

int32_t CRtklibKit::F_close()
{
    if (!F_isOpen())
        return c_ok;
    m_streams.clear();
    m_work.P_remove();
    std::error_code error;
    const bool removed = !std::filesystem::exists(m_workFolder, error);
    m_workFolder.clear();
    return removed ? c_ok : F_error(c_closeFile);
}

int32_t CRtklibKit::F_setDatabaseName(const std::string& path)
{
    if (!F_isOpen())
        return F_error(c_invalidHandle);
    m_databaseName = path;
    return c_ok;
}

int32_t CRtklibKit::F_setInputInterval(uint32_t milliseconds)
{
    if (!F_isOpen())
        return F_error(c_invalidHandle);
    m_inputIntervalMs = milliseconds;
    return c_ok;
}

std::string CRtklibKit::F_getMessage(int32_t code) const
{
    switch (F_kind(code))
    {
    case c_ok:
        return "success";
    case c_timeOutsideStream:
        return "time stamp outside the range of the stream";
    case c_internalError:
        return "internal error of the GNSS kit.";
    case c_allocation:
        return "allocation problem (out of memory)";
    case c_invalidHandle:
        return "invalid handle";
    case c_openFile:
        return "error opening file";
    case c_closeFile:
        return "error closing file";
    case c_writeFile:
        return "error writing file";
    case c_invalidFile:
        return "invalid receiver file (neither RINEX observations nor SBF)";
    case c_notEnoughPvtData:
        return "not enough valid data to compute a PVT solution";
    case c_noReferencePosition:
        return "no position data found for the reference file";
    case c_programMissing:
        return "the RTKLIB program '" +
               (m_lastMissingProgram.empty() ? m_programs.rnx2rtkp : m_lastMissingProgram) +
               "' was not found (install the Debian package rtklib)";
    case c_programFailed:
        return "RTKLIB failed: " + (m_lastProgramError.empty() ? "no reason given" : m_lastProgramError);
    case c_invalidArgument:
        return "invalid argument";
    case c_noData:
        return "no observation data in the file";
    case c_stopped:
        return "stopped on request";
    case c_featureUnavailable:
        return "not available with RTKLIB";
    default:
        return "GNSS kit error " + std::to_string(F_kind(code));
    }
}

int32_t CRtklibKit::F_sendAsciiCommand(const std::string& command, std::string& reply)
{
    if (!F_isOpen())
        return F_error(c_invalidHandle);
    const std::string line = F_trim(command);
    const auto refuse = [&](const std::string& why)
    {
        reply = "$R? " + line + ": " + why + "\n";
        return c_ok;
    };
    // One command per call: a line break inside would be a second command.
    if (line.empty() || line.find_first_of("\r\n") != std::string::npos)
        return refuse("Invalid command!");
    const std::vector<std::string> fields = F_splitTrimmed(line, ',');
    const std::string word = F_lower(fields[0]);
    const auto accept = [&]()
    {
        reply = "$R: " + line + "\n";
        return c_ok;
    };
    if (word == "setdiffcorrmaxage")
    {
        double age = 0.0;
        if (fields.size() < 3 || !F_readDouble(fields[2], age) || age <= 0.0 || age > 3600.0)
            return refuse("Argument invalid!");
        m_maxAge = age;
        return accept();
    }
    if (word == "ssu")
    {
        if (fields.size() < 2)
            return refuse("Argument invalid!");
        uint32_t systems = 0;
        for (const std::string& system : F_splitTrimmed(fields[1], '+'))
        {
            const std::string name = F_lower(system);
            if (name == "gps")
                systems |= 1;
            else if (name == "sbas")
                systems |= 2;
            else if (name == "glonass")
                systems |= 4;
            else if (name == "galileo")
                systems |= 8;
            else if (name == "qzss")
                systems |= 16;
            else if (name == "beidou")
                systems |= 32;
            else
                return refuse("Argument invalid!");
        }
        m_navigationSystems = systems;
        return accept();
    }
    if (word == "srd")
    {
        static const char* const dynamics[] = {"Low", "Moderate", "High", "Max"};
        for (const char* name : dynamics)
            if (fields.size() >= 2 && F_lower(fields[1]) == F_lower(name))
            {
                m_dynamics = name;
                return accept();
            }
        return refuse("Argument invalid!");
    }
    if (word == "spm")
    {
        if (fields.size() < 3 || F_lower(fields[1]) != "rover")
            return refuse("Argument invalid!");
        bool fixed = false, floating = false, differential = false;
        for (const std::string& mode : F_splitTrimmed(fields[2], '+'))
        {
            const std::string name = F_lower(mode);
            if (name == "rtkfixed")
                fixed = true;
            else if (name == "rtkfloat")
                floating = true;
            else if (name == "dgps")
                differential = true;
            else if (name != "sbas" && name != "standalone" && name != "ppp")
                return refuse("Argument invalid!");
        }
        bool sigil = false;
        for (size_t i = 3; i < fields.size(); ++i)
        {
            if (F_lower(fields[i]) == "sigil")
                sigil = true;
            else if (!fields[i].empty())
                return refuse("Argument invalid!");
        }
        m_rtkFixed = fixed;
        m_rtkFloat = floating;
        m_differential = differential;
        m_sigilRequested = sigil;
        accept();
        if (sigil)
            reply += "  SIGIL feedback is not available with RTKLIB: positions are computed without inertial "
                     "aiding\n";
        return c_ok;
    }
    if (word == "sem")
    {
        int32_t mask = 0;
        if (fields.size() < 3 || F_lower(fields[1]) != "pvt" || !F_readInt(fields[2], mask) || mask < -90 ||
            mask > 90)
            return refuse("Argument invalid!");
        m_elevationMask = mask;
        return accept();
    }
    if (word == "gem")
    {
        reply = "$R: gem\n  ElevationMask, PVT, " + std::to_string(m_elevationMask) + "\n";
        return c_ok;
    }
    if (word == "sao")
    {
        double east = 0.0, north = 0.0, up = 0.0;
        if (fields.size() < 6 || F_lower(fields[1]) != "main" || !F_readDouble(fields[2], east) ||
            !F_readDouble(fields[3], north) || !F_readDouble(fields[4], up))
            return refuse("Argument invalid!");
        std::string type = fields[5];
        if (type.size() >= 2 && type.front() == '"' && type.back() == '"')
            type = type.substr(1, type.size() - 2);
        if (!type.empty() && !F_isSafeAntennaType(type))
            return refuse("Argument invalid!");
        m_roverEast = east;
        m_roverNorth = north;
        m_roverUp = up;
        m_roverAntenna = type;
        return accept();
    }
    if (word == "gao")
    {
        reply = "$R: gao, Main\n  AntennaOffset, Main, " + F_formatFixed(m_roverEast, 0, 4) + ", " +
                F_formatFixed(m_roverNorth, 0, 4) + ", " + F_formatFixed(m_roverUp, 0, 4) + ", \"" +
                m_roverAntenna + "\", 0, 0\n";
        return c_ok;
    }
    if (word == "lai")
    {
        if (fields.size() < 2)
            return refuse("Argument invalid!");
        // The kit knows the antennas of the loaded receiver files, with the offsets they recorded.
        std::vector<const _S_receiverFile*> files;
        for (const auto& entry : m_streams)
            if (entry.second->loaded && !entry.second->file.antennaType.empty())
                files.push_back(&entry.second->file);
        if (F_lower(fields[1]) == "overview")
        {
            reply = "$R: lai, Overview\n  <AntennaInfo>\n";
            std::vector<std::string> seen;
            for (const _S_receiverFile* file : files)
                if (std::find(seen.begin(), seen.end(), file->antennaType) == seen.end())
                {
                    seen.push_back(file->antennaType);
                    reply += "    <Antenna ID=\"" + file->antennaType + "\"/>\n";
                }
            reply += "  </AntennaInfo>\n";
            return c_ok;
        }
        std::string name = fields[1];
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        for (const _S_receiverFile* file : files)
            if (file->antennaType == name)
            {
                reply = "$R: lai, \"" + name + "\"\n  <Antenna ID=\"" + name + "\">\n    <offset north=\"" +
                        F_formatFixed(file->deltaN * 1000.0, 0, 1) + "\" east=\"" +
                        F_formatFixed(file->deltaE * 1000.0, 0, 1) + "\" up=\"" +
                        F_formatFixed(file->deltaH * 1000.0, 0, 1) + "\"/>\n  </Antenna>\n";
                return c_ok;
            }
        return refuse("Argument invalid!");
    }
    return refuse("Invalid command!");
}

_S_stream* CRtklibKit::F_stream(uint32_t handle)
{
    const auto found = m_streams.find(handle);
    return found == m_streams.end() ? nullptr : found->second.get();
}

const _S_stream* CRtklibKit::F_getStream(uint32_t handle) const
{
    const auto found = m_streams.find(handle);
    return found == m_streams.end() ? nullptr : found->second.get();
}

int32_t CRtklibKit::F_openStream(uint32_t& handle)
{
    if (!F_isOpen())
        return F_error(c_invalidHandle);
    handle = m_nextHandle++;
    m_streams[handle] = std::make_unique<_S_stream>();
    return c_ok;
}

int32_t CRtklibKit::F_closeStream(uint32_t handle)
{
    if (m_streams.erase(handle) == 0)
        return F_error(c_invalidHandle);
    return c_ok;
}

int32_t CRtklibKit::F_setProgressCallback(uint32_t handle, TProgressCallback callback)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    stream->progressCallback = callback;
    return c_ok;
}

int32_t CRtklibKit::F_loadFile(uint32_t handle, const std::string& path)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    if (stream->progressCallback != nullptr)
        stream->progressCallback(0x20400, 0.0f);
    _S_receiverFile file;
    bool sbf = false;
    if (F_isRinexFile(path, 'O'))
    {
        file.observationPath = path;
        file.navigationPaths = F_siblingNavigationFiles(path);
    }
    else if (F_isSbfFile(path, sbf) && sbf)
    {
        const std::string stem = m_workFolder + "/file-" + std::to_string(++m_converted);
        file.observationPath = stem + ".obs";
        const std::string navigation = stem + ".nav";
        const std::string convbin = F_findProgram(m_programs.convbin);
        if (convbin.empty())
        {
            m_lastMissingProgram = m_programs.convbin;
            return F_error(c_programMissing);
        }
        std::string error;
        const int32_t code = F_runProgram(
            {convbin, "-r", "sbf", "-v", "3.04", "-o", file.observationPath, "-n", navigation, path}, error);
        if (!F_succeeded(code))
            return code;
        if (!F_isRinexFile(file.observationPath, 'O'))
        {
            m_lastProgramError = "convbin wrote no observations for " + path;
            return F_error(c_programFailed);
        }
        if (F_isRinexFile(navigation, 'N'))
            file.navigationPaths.push_back(navigation);
    }
    else
        return F_error(access(path.c_str(), R_OK) == 0 ? c_invalidFile : c_openFile);
    const int32_t code = F_readRinexObservation(file.observationPath, file);
    if (!F_succeeded(code))
        return code;
    stream->file = std::move(file);
    stream->loaded = true;
    if (stream->progressCallback != nullptr)
        stream->progressCallback(0x20400, 100.0f);
    return c_ok;
}

int32_t CRtklibKit::F_readRinexObservation(const std::string& path, _S_receiverFile& file)
{
    std::string text;
    if (!F_readWholeFile(path, text))
        return F_error(c_openFile);
    std::istringstream lines(text);
    std::string line;
    double version = 0.0;
    bool headerEnded = false;
    int32_t typesPerSatellite = 0;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string label = line.size() > 60 ? F_trim(line.substr(60)) : std::string();
        if (label == "RINEX VERSION / TYPE")
            F_readDouble(F_field(line, 0, 9), version);
        else if (label == "REC # / TYPE / VERS")
            file.receiverName = F_field(line, 20, 20);
        else if (label == "ANT # / TYPE")
            file.antennaType = F_field(line, 20, 20);
        else if (label == "ANTENNA: DELTA H/E/N")
        {
            double h = 0.0, e = 0.0, n = 0.0;
            if (F_readDouble(F_field(line, 0, 14), h) && F_readDouble(F_field(line, 14, 14), e) &&
                F_readDouble(F_field(line, 28, 14), n))
            {
                file.deltaH = h;
                file.deltaE = e;
                file.deltaN = n;
            }
        }
        else if (label == "APPROX POSITION XYZ")
        {
            double x = 0.0, y = 0.0, z = 0.0;
            if (F_readDouble(F_field(line, 0, 14), x) && F_readDouble(F_field(line, 14, 14), y) &&
                F_readDouble(F_field(line, 28, 14), z) && (x != 0.0 || y != 0.0 || z != 0.0))
            {
                file.hasPosition = true;
                file.X = x;
                file.Y = y;
                file.Z = z;
            }
        }
        else if (label == "LEAP SECONDS")
        {
            int32_t leap = 0;
            if (F_readInt(F_field(line, 0, 6), leap) && leap > 0 && leap < 100)
            {
                file.hasLeapSeconds = true;
                file.leapSeconds = leap;
            }
        }
        else if (label == "# / TYPES OF OBSERV")
        {
            int32_t count = 0;
            if (F_readInt(F_field(line, 0, 6), count) && count > 0)
                typesPerSatellite = count;
            if (line.find("L2") != std::string::npos)
                file.dualFrequency = true;
        }
        else if (label == "SYS / # / OBS TYPES")
        {
            if (line.find("L2") != std::string::npos)
                file.dualFrequency = true;
        }
        else if (label == "END OF HEADER")
        {
            headerEnded = true;
            break;
        }
    }
    if (!headerEnded || version < 2.0)
        return F_error(c_invalidFile);
    // Epoch times: RINEX 3 marks each epoch with '>', RINEX 2 gives a count of satellites and the
    // number of observation lines follows from the types.
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, flag = 0, count = 0;
        double second = 0.0;
        if (version >= 3.0)
        {
            if (line.empty() || line[0] != '>')
                continue;
            if (!F_readInt(F_field(line, 2, 4), year) || !F_readInt(F_field(line, 7, 2), month) ||
                !F_readInt(F_field(line, 10, 2), day) || !F_readInt(F_field(line, 13, 2), hour) ||
                !F_readInt(F_field(line, 16, 2), minute) || !F_readDouble(F_field(line, 18, 11), second) ||
                !F_readInt(F_field(line, 31, 1), flag))
                return F_error(c_invalidFile);
        }
        else
        {
            if (!F_readInt(F_field(line, 1, 2), year) || !F_readInt(F_field(line, 4, 2), month) ||
                !F_readInt(F_field(line, 7, 2), day) || !F_readInt(F_field(line, 10, 2), hour) ||
                !F_readInt(F_field(line, 13, 2), minute) || !F_readDouble(F_field(line, 15, 11), second) ||
                !F_readInt(F_field(line, 28, 1), flag) || !F_readInt(F_field(line, 29, 3), count) ||
                count < 0 || count > 999)
                return F_error(c_invalidFile);
            year += year < 80 ? 2000 : 1900;
            // Satellite list continuation lines (12 satellites a line), then the observation lines.
            int32_t skip = (count - 1) / 12;
            if (flag <= 1)
                skip += count * ((std::max(typesPerSatellite, 1) + 4) / 5);
            else
                skip = count; // event records: count header lines follow
            for (int32_t i = 0; i < skip && std::getline(lines, line); ++i)
            {
            }
        }
        if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second < 0.0 ||
            second >= 61.0)
            return F_error(c_invalidFile);
        if (flag <= 1)
            file.epochs.push_back(F_calendarToGpsSeconds(year, month, day, hour, minute, second));
    }
    if (file.epochs.empty())
        return F_error(c_noData);
    return c_ok;
}

int32_t CRtklibKit::F_writeToFile(uint32_t handle, const std::string& path)
{
    const _S_stream* stream = F_getStream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    std::string text;
    if (stream->loaded)
    {
        // A rover stream is written as its observations; the stations it holds are the kit's
        // own record and go with the computation.
        if (!F_readWholeFile(stream->file.observationPath, text))
            return F_error(c_openFile);
    }
    else
        text = stream->solutionText;
    return F_writeWholeFile(path, text) ? c_ok : F_error(c_writeFile);
}

int32_t CRtklibKit::F_cropGnss(uint32_t handle, double startSeconds, double endSeconds)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr || !stream->loaded)
        return F_error(c_invalidHandle);
    if (!(startSeconds < endSeconds))
        return F_error(c_invalidArgument);
    stream->cropStart = startSeconds;
    stream->cropEnd = endSeconds;
    const std::vector<double>& epochs = stream->file.epochs;
    if (startSeconds < epochs.front() || endSeconds > epochs.back())
        return c_timeOutsideStream;
    return c_ok;
}

int32_t CRtklibKit::F_setReferencePosition(uint32_t handle, double x, double y, double z)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return F_error(c_invalidArgument);
    stream->referenceX = x;
    stream->referenceY = y;
    stream->referenceZ = z;
    return c_ok;
}

int32_t CRtklibKit::F_setReferenceAntenna(uint32_t handle, const std::string& antennaType)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    if (!F_isSafeAntennaType(antennaType))
        return F_error(c_invalidArgument);
    stream->referenceAntenna = antennaType;
    return c_ok;
}

int32_t CRtklibKit::F_setReferenceAntennaOffset(uint32_t handle, double east, double north, double up)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    if (!std::isfinite(east) || !std::isfinite(north) || !std::isfinite(up))
        return F_error(c_invalidArgument);
    stream->referenceEast = east;
    stream->referenceNorth = north;
    stream->referenceUp = up;
    return c_ok;
}

int32_t CRtklibKit::F_getReferenceAntennaOffset(uint32_t handle, double& east, double& north,
                                                double& up) const
{
    const _S_stream* stream = F_getStream(handle);
    if (stream == nullptr || !stream->loaded)
        return F_error(c_invalidHandle);
    east = stream->file.deltaE;
    north = stream->file.deltaN;
    up = stream->file.deltaH;
    return c_ok;
}

int32_t CRtklibKit::F_insertReferenceStream(uint32_t rover, uint32_t station)
{
    _S_stream* roverStream = F_stream(rover);
    const _S_stream* stationStream = F_getStream(station);
    if (roverStream == nullptr || stationStream == nullptr || !roverStream->loaded || !stationStream->loaded)
        return F_error(c_invalidHandle);
    if (m_escape != nullptr && m_escape->load())
        return F_error(c_stopped);
    _S_reference reference;
    reference.file = stationStream->file;
    if (stationStream->referenceX != c_missing)
    {
        reference.X = stationStream->referenceX;
        reference.Y = stationStream->referenceY;
        reference.Z = stationStream->referenceZ;
    }
    else if (stationStream->file.hasPosition)
    {
        reference.X = stationStream->file.X;
        reference.Y = stationStream->file.Y;
        reference.Z = stationStream->file.Z;
    }
    else
        return F_error(c_noReferencePosition);
    reference.antennaType = stationStream->referenceAntenna;
    if (stationStream->referenceEast != c_missing)
    {
        reference.east = stationStream->referenceEast;
        reference.north = stationStream->referenceNorth;
        reference.up = stationStream->referenceUp;
    }
    else
    {
        reference.east = stationStream->file.deltaE;
        reference.north = stationStream->file.deltaN;
        reference.up = stationStream->file.deltaH;
    }
    roverStream->references.push_back(std::move(reference));
    return c_ok;
}

void CRtklibKit::P_setPvtCallback(TPvtCallback callback, _S_sigilFeedback* feedback, int recordCount)
{
    m_pvtCallback = callback;
    m_feedback = feedback;
    m_feedbackCount = recordCount;
}

std::string CRtklibKit::F_buildOptions(const _S_stream& rover, bool backward) const
{
    const bool relative = !rover.references.empty();
    std::string mode = "single";
    if (relative && (m_rtkFixed || m_rtkFloat))
        mode = "kinematic";
    else if (relative && m_differential)
        mode = "dgps";
    bool dualFrequency = rover.file.dualFrequency;
    if (relative)
        dualFrequency = dualFrequency && rover.references.front().file.dualFrequency;
    std::string text;
    const auto option = [&text](const char* key, const std::string& value)
    {
        std::string line = key;
        line.resize(std::max<size_t>(line.size(), 18), ' ');
        text += line + "=" + value + "\n";
    };
    option("pos1-posmode", mode);
    option("pos1-frequency", dualFrequency ? "l1+l2" : "l1");
    option("pos1-soltype", backward ? "backward" : "forward");
    option("pos1-elmask", std::to_string(std::max(m_elevationMask, 0)));
    option("pos1-dynamics", m_dynamics == "High" || m_dynamics == "Max" ? "on" : "off");
    option("pos1-tidecorr", "off");
    option("pos1-ionoopt", relative ? "off" : "brdc");
    option("pos1-tropopt", "saas");
    option("pos1-sateph", "brdc");
    option("pos1-navsys", std::to_string(m_navigationSystems));
    option("pos2-armode", m_rtkFixed ? "continuous" : "off");
    option("pos2-arthres", "3");
    option("pos2-maxage", F_formatFixed(m_maxAge, 0, 1));
    option("out-solformat", "llh");
    option("out-outhead", "on");
    option("out-outopt", "off");
    option("out-timesys", "gpst");
    option("out-timeform", "tow");
    option("out-timendec", "3");
    option("out-degform", "deg");
    option("out-height", "ellipsoidal");
    // Antenna types are not written: without an antenna model file RTKLIB has no use for them, and
    // text from a receiver file stays out of the options.
    option("ant1-antdele", F_formatFixed(m_roverEast, 0, 4));
    option("ant1-antdeln", F_formatFixed(m_roverNorth, 0, 4));
    option("ant1-antdelu", F_formatFixed(m_roverUp, 0, 4));
    if (relative)
    {
        const _S_reference& reference = rover.references.front();
        option("ant2-postype", "xyz");
        option("ant2-pos1", F_formatFixed(reference.X, 0, 4));
        option("ant2-pos2", F_formatFixed(reference.Y, 0, 4));
        option("ant2-pos3", F_formatFixed(reference.Z, 0, 4));
        option("ant2-antdele", F_formatFixed(reference.east, 0, 4));
        option("ant2-antdeln", F_formatFixed(reference.north, 0, 4));
        option("ant2-antdelu", F_formatFixed(reference.up, 0, 4));
    }
    return text;
}

std::vector<std::string> CRtklibKit::F_buildArguments(const _S_stream& rover, bool backward,
                                                      const std::string& optionsPath,
                                                      const std::string& solutionPath) const
{
    (void)backward;
    std::vector<std::string> arguments = {F_findProgram(m_programs.rnx2rtkp), "-k", optionsPath, "-o",
                                          solutionPath};
    if (rover.cropStart < rover.cropEnd)
    {
        arguments.emplace_back("-ts");
        F_gpsSecondsToArguments(rover.cropStart, arguments);
        arguments.emplace_back("-te");
        F_gpsSecondsToArguments(rover.cropEnd, arguments);
    }
    if (m_inputIntervalMs > 0)
    {
        arguments.emplace_back("-ti");
        arguments.push_back(F_formatFixed(m_inputIntervalMs / 1000.0, 0, 3));
    }
    arguments.push_back(rover.file.observationPath);
    std::vector<std::string> navigation = rover.file.navigationPaths;
    if (!rover.references.empty())
    {
        // RTKLIB positions against one reference station: the first one inserted.
        const _S_receiverFile& station = rover.references.front().file;
        arguments.push_back(station.observationPath);
        navigation.insert(navigation.end(), station.navigationPaths.begin(), station.navigationPaths.end());
    }
    for (const std::string& path : m_extraNavigation)
        navigation.push_back(path);
    std::sort(navigation.begin(), navigation.end());
    navigation.erase(std::unique(navigation.begin(), navigation.end()), navigation.end());
    arguments.insert(arguments.end(), navigation.begin(), navigation.end());
    return arguments;
}

int32_t CRtklibKit::F_runProgram(const std::vector<std::string>& arguments, std::string& errorText)
{
    if (arguments.empty() || arguments[0].empty())
        return F_error(c_programMissing);
    const std::string errorPath = m_workFolder + "/program-" + std::to_string(++m_runs) + ".err";
    const int errorFd = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (errorFd < 0 || nullFd < 0)
    {
        if (errorFd >= 0)
            ::close(errorFd);
        if (nullFd >= 0)
            ::close(nullFd);
        return F_error(c_openFile);
    }
    Communication_Process::CProcess process;
    const bool started = process.F_start(arguments, false, nullFd, nullFd, errorFd);
    ::close(errorFd);
    ::close(nullFd);
    if (!started)
    {
        m_lastMissingProgram = arguments[0];
        return F_error(c_programMissing);
    }
    while (process.F_isRunning())
    {
        if (m_abortCheck && m_abortCheck())
        {
            process.P_kill();
            return F_error(c_stopped);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int exitCode = process.F_getExitCode();
    F_readWholeFile(errorPath, errorText);
    if (exitCode != 0)
    {
        // The last line RTKLIB wrote (its progress lines end in carriage returns).
        std::string last;
        std::istringstream lines(errorText);
        std::string line;
        while (std::getline(lines, line, '\n'))
        {
            const size_t cut = line.find_last_of('\r', line.size() >= 2 ? line.size() - 2 : 0);
            const std::string field = F_trim(cut == std::string::npos ? line : line.substr(cut + 1));
            if (!field.empty())
                last = field;
        }
        m_lastProgramError = std::filesystem::path(arguments[0]).filename().string() + " ended with code " +
                             std::to_string(exitCode) + (last.empty() ? std::string() : ": " + last);
        return F_error(c_programFailed);
    }
    return c_ok;
}

int32_t CRtklibKit::F_calculatePvt(uint32_t rover, bool backward, uint32_t output)
{
    _S_stream* roverStream = F_stream(rover);
    _S_stream* outputStream = F_stream(output);
    if (roverStream == nullptr || !roverStream->loaded || outputStream == nullptr)
        return F_error(c_invalidHandle);
    if (F_findProgram(m_programs.rnx2rtkp).empty())
    {
        m_lastMissingProgram = m_programs.rnx2rtkp;
        return F_error(c_programMissing);
    }
    const std::string stem = m_workFolder + "/run-" + std::to_string(++m_runs);
    const std::string optionsPath = stem + ".conf";
    const std::string solutionPath = stem + ".pos";
    if (!F_writeWholeFile(optionsPath, F_buildOptions(*roverStream, backward)))
        return F_error(c_writeFile);
    std::string errorText;
    const int32_t code =
        F_runProgram(F_buildArguments(*roverStream, backward, optionsPath, solutionPath), errorText);
    if (!F_succeeded(code))
        return code;
    std::string solution;
    if (!F_readWholeFile(solutionPath, solution))
    {
        m_lastProgramError =
            "rnx2rtkp wrote no solution" + (errorText.empty() ? std::string() : ": " + F_trim(errorText));
        return F_error(c_programFailed);
    }
    outputStream->solutionText = solution;
    const double firstEpoch = roverStream->file.epochs.front();
    const int32_t leap =
        roverStream->file.hasLeapSeconds ? roverStream->file.leapSeconds : F_leapSecondsAt(firstEpoch);
    std::vector<_S_validSolution> epochs;
    std::string error;
    if (!F_parseSolution(solution, leap, epochs, error))
    {
        m_lastProgramError = error;
        return F_error(c_programFailed);
    }
    if (epochs.empty())
        return F_error(c_notEnoughPvtData);
    if (backward)
        std::reverse(epochs.begin(), epochs.end());
    const int direction = backward ? -1 : 1;
    for (const _S_validSolution& epoch : epochs)
    {
        if (m_pvtCallback == nullptr)
            break;
        if (m_abortCheck && m_abortCheck())
            return F_error(c_stopped);
        // Feedback records the callback fills are not used: rnx2rtkp takes no inertial aiding.
        const int answer = m_pvtCallback(nullptr, &epoch, direction, m_feedback, m_feedbackCount);
        if (answer < 0)
            break;
    }
    return c_ok;
}

bool CRtklibKit::F_parseSolution(const std::string& text, int32_t leapSeconds,
                                 std::vector<_S_validSolution>& epochs, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    size_t number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        const std::string trimmed = F_trim(line);
        if (trimmed.empty() || trimmed[0] == '%')
            continue;
        std::istringstream fields(trimmed);
        std::vector<std::string> values;
        std::string field;
        while (fields >> field)
            values.push_back(field);
        double numbers[15] = {};
        bool ok = values.size() >= 13;
        for (size_t i = 0; ok && i < 13; ++i)
            ok = F_readDouble(values[i], numbers[i]);
        if (!ok || numbers[0] < 0.0 || numbers[0] > 65535.0 || numbers[1] < 0.0 ||
            numbers[1] >= c_secondsPerWeek)
        {
            error = "unreadable solution line " + std::to_string(number);
            return false;
        }
        _S_validSolution epoch;
        const int quality = static_cast<int>(numbers[5]);
        static const uint8_t modes[] = {E_noPvt,        E_rtkFixed,   E_rtkFloat, E_sbas,
                                        E_differential, E_standAlone, E_ppp};
        epoch.pvtMode = quality >= 0 && quality <= 6 ? modes[quality] : static_cast<uint8_t>(E_noPvt);
        epoch.valid = epoch.pvtMode != E_noPvt ? 1 : 0;
        epoch.pvtAvailable = epoch.valid;
        epoch.week = static_cast<uint16_t>(numbers[0]);
        epoch.towMs = static_cast<int32_t>(std::llround(numbers[1] * 1000.0));
        constexpr double degree = 0.0174532925199433;
        epoch.latitude = numbers[2] * degree;
        epoch.longitude = numbers[3] * degree;
        epoch.height = numbers[4];
        // RTKLIB writes ellipsoidal heights and no geoid here.
        epoch.undulation = 0.0f;
        epoch.latitudeVariance = static_cast<float>(numbers[7] * numbers[7]);
        epoch.longitudeVariance = static_cast<float>(numbers[8] * numbers[8]);
        epoch.heightVariance = static_cast<float>(numbers[9] * numbers[9]);
        // The north-east term is written as a signed square root.
        epoch.latitudeLongitudeCovariance =
            static_cast<float>(std::copysign(numbers[10] * numbers[10], numbers[10]));
        const double gps = numbers[0] * c_secondsPerWeek + numbers[1];
        const double utc = gps - leapSeconds;
        const int64_t whole = static_cast<int64_t>(std::floor(utc + 1e-6));
        int64_t year = 0, month = 0, day = 0;
        F_civilFromDays(c_gpsEpochDays + whole / 86400, year, month, day);
        const int64_t ofDay = whole % 86400;
        if (year < 2001 || year > 2127)
        {
            epoch.valid = 0;
            epoch.pvtAvailable = 0;
        }
        epoch.years = static_cast<int8_t>(std::clamp<int64_t>(year - 2000, -128, 127));
        epoch.month = static_cast<int8_t>(month);
        epoch.day = static_cast<int8_t>(day);
        epoch.hour = static_cast<int8_t>(ofDay / 3600);
        epoch.minute = static_cast<int8_t>(ofDay / 60 % 60);
        epoch.second = static_cast<int8_t>(ofDay % 60);
        epochs.push_back(epoch);
    }
    // Backward runs may write the epochs in reverse; they are handed over in time order here.
    std::stable_sort(epochs.begin(), epochs.end(),
                     [](const _S_validSolution& a, const _S_validSolution& b)
                     { return a.week != b.week ? a.week < b.week : a.towMs < b.towMs; });
    return true;
}

int32_t CRtklibKit::F_addNavigationFile(const std::string& path)
{
    if (!F_isOpen())
        return F_error(c_invalidHandle);
    if (!F_isRinexFile(path, 'N'))
        return F_error(::access(path.c_str(), R_OK) == 0 ? c_invalidFile : c_openFile);
    m_extraNavigation.push_back(path);
    return c_ok;
}

void CRtklibKit::P_clearNavigationFiles()
{
    m_extraNavigation.clear();
}

} // namespace Kit
} // namespace Business_Processing_Gnss
