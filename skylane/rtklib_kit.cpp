/*
 * Drives the RTKLIB command line programs to turn receiver files into positions. A caller opens
 * the kit, opens streams, loads a rover and perhaps a station file into them, inserts the station
 * into the rover and calls F_calculatePvt. That writes an options file, runs rnx2rtkp with it,
 * parses the solution, adds geoid separations from pos2kml and hands the epochs to the callback.
 * Settings made by ASCII commands are held in the kit and take effect at the next computation.
 * Failures come back as codes, and the m_last texts supply the detail for F_getMessage.
 */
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
// Seven days of 86400 s. A time of week stays below it, and week 2300 at 345600 s becomes 2300 *
// 604800 + 345600 = 1391385600 GPS seconds.
constexpr double c_secondsPerWeek = 604800.0;

// Days from 1970-01-01 of a Gregorian date whose month and day the RINEX date check has bounded (a
// day past the month's end runs on into the next month).
int64_t F_daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // sys_days counts a day past the month's end onward, so 2023-02-30 becomes 2 March 2023. For a
    // month outside 1 to 12 the result is unspecified, which is why the epoch readers call
    // F_checkDate before they come here.
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    return std::chrono::sys_days(date).time_since_epoch().count();
}

// The calendar holds the years -32767 to 32767: a count of days beyond about 27,000 years (an absurd
// week in a solution) is held at that limit, a date as far outside the years of any mission.
constexpr int64_t c_calendarDayLimit = 10'000'000;

void F_civilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day)
{
    // A count held at 10'000'000 days lands in the year 29349, which F_parseSolution then marks as
    // not valid.
    const std::chrono::year_month_day date{
        std::chrono::sys_days(std::chrono::days(std::clamp(days, -c_calendarDayLimit, c_calendarDayLimit)))};
    year = static_cast<int>(date.year());
    month = static_cast<unsigned>(date.month());
    day = static_cast<unsigned>(date.day());
}

// Day 3657 after 1970-01-01, where GPS week 0 starts. The conversions to and from GPS seconds both
// go through this number.
const int64_t c_gpsEpochDays = F_daysFromCivil(1980, 1, 6);

// Takes the date as GPS time and applies no leap seconds, so a caller with a UTC date adds them
// itself, as F_leapSecondsAt does. 2024-02-08 00:10:00 is day 16104 and gives 16104 * 86400 + 600
// = 1391386200 s.
double F_calendarToGpsSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                              double second)
{
    const int64_t days = F_daysFromCivil(year, month, day) - c_gpsEpochDays;
    return static_cast<double>(days) * 86400.0 + static_cast<double>(hour * 3600 + minute * 60) + second;
}

// The dates from which GPS time is ahead of UTC by one more second.
struct _S_leap
{
    // leap is the total lead from that date on, not the size of the step.
    int16_t year, month, day, leap;
};
// The rows must stay in date order, because F_leapSecondsAt keeps the last one it has passed.
// After the last row the lead remains 18 until another is added.
constexpr _S_leap c_leaps[] = {
    {1981, 7, 1, 1},  {1982, 7, 1, 2},  {1983, 7, 1, 3},  {1985, 7, 1, 4},  {1988, 1, 1, 5},
    {1990, 1, 1, 6},  {1991, 1, 1, 7},  {1992, 7, 1, 8},  {1993, 7, 1, 9},  {1994, 7, 1, 10},
    {1996, 1, 1, 11}, {1997, 7, 1, 12}, {1999, 1, 1, 13}, {2006, 1, 1, 14}, {2009, 1, 1, 15},
    {2012, 7, 1, 16}, {2015, 7, 1, 17}, {2017, 1, 1, 18},
};

std::string F_lower(std::string text)
{
    // The cast to unsigned char is needed: std::tolower is undefined for a negative char, which a
    // byte above 0x7F is where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// std::getline reports nothing after a final separator, so the empty last field is added by hand:
// "a,b," gives three fields, and an empty text gives none. The command handlers rely on the count
// when they check for missing arguments.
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

// Columns are counted from 0, and a field cut short by the end of the line gives what is there.
// The start is tested first because substr throws std::out_of_range beyond the end, and a receiver
// line may have lost its trailing blanks.
std::string F_field(const std::string& line, size_t start, size_t length)
{
    if (start >= line.size())
        return std::string();
    return F_trim(line.substr(start, length));
}

// Reads blocks of 64 KiB until read answers 0, so no file size is needed beforehand. After a read
// error the text holds what had arrived; when the file cannot be opened the text is left as it
// was, which F_readVersion relies on by starting from empty strings.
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
        // A signal may interrupt the call before a byte arrives; that is a reason to try again and
        // no error.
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
        // write may take fewer bytes than offered, so the loop goes on from done. An error or a
        // zero ends in false and leaves a partial file behind.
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
    // close may report a write error that was delayed, so its answer decides whether the file
    // counts as written.
    return ::close(fd) == 0;
}

// GPS time as rnx2rtkp's -ts/-te take it: "y/m/d" and "h:m:s", the seconds with their milliseconds
// when they have any. An end is rounded up to the millisecond, a start down, so that the period keeps
// an epoch stamped within its last (or first) second: rounded to the whole second, an end of
// 00:10:29.999 left out the epoch of 00:10:29.999.
void F_gpsSecondsToArguments(double seconds, bool end, std::vector<std::string>& arguments)
{
    // A tolerance of a microsecond for the sum that gave the seconds.
    const double milliseconds = seconds * 1000.0;
    // An end of 629.999 s gives 629999 ms and so 00:10:29.999. The product may come out a hair
    // above the whole millisecond, and a bare ceil would then move it to the next one. For 10.0004
    // s a start becomes 10.000 and an end 10.001.
    const auto ms =
        static_cast<int64_t>(end ? std::ceil(milliseconds - 1e-3) : std::floor(milliseconds + 1e-3));
    const int64_t whole = ms / 1000;
    const int64_t fraction = ms % 1000;
    int64_t year = 0, month = 0, day = 0;
    F_civilFromDays(c_gpsEpochDays + whole / 86400, year, month, day);
    const int64_t ofDay = whole % 86400;
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%lld/%02lld/%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", static_cast<long long>(ofDay / 3600),
                  static_cast<long long>(ofDay / 60 % 60), static_cast<long long>(ofDay % 60));
    if (fraction != 0)
        std::snprintf(time + std::strlen(time), sizeof time - std::strlen(time), ".%03lld",
                      static_cast<long long>(fraction));
    // Date and time go in as two arguments, since rnx2rtkp expects two words after -ts and after
    // -te.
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
    // RINEX 2 names end in a two-digit year and a type letter: site.24o leads to site.24n,
    // site.24p and site.24g, and to the same with capitals. The four characters include the dot.
    // An extension such as .obs ends in another letter and is left to the names tried above.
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
    // The names are guesses, so a candidate counts once F_isRinexFile accepts its content as
    // navigation data. The observation file itself is kept out of its own list.
    for (const std::string& candidate : candidates)
        if (candidate != observationPath && F_isRinexFile(candidate, 'N'))
            found.push_back(candidate);
    return found;
}

// Whether the file opens as an antenna model file (ANTEX): its first record is ANTEX VERSION / SYST.
bool F_isAntexFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The label of an ANTEX record stands in columns 61 to 80, so the first 80 bytes decide. The
    // loop collects them over short reads, and a file with fewer bytes is answered false.
    char head[81] = {};
    ssize_t total = 0;
    while (total < 80)
    {
        const ssize_t n = ::read(fd, head + total, static_cast<size_t>(80 - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
    }
    ::close(fd);
    const std::string line(head, static_cast<size_t>(total));
    return line.size() >= 80 && line.compare(60, 20, "ANTEX VERSION / SYST") == 0;
}

// Whether the file opens with the two bytes of a gzip stream.
bool F_isGzipFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char head[2] = {};
    ssize_t n = 0;
    do
        n = ::read(fd, head, sizeof head);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    return n == 2 && head[0] == 0x1F && head[1] == 0x8B;
}

// A text of a receiver file as a message may show it: control bytes as '?'.
std::string F_printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return text;
}

// A line of outside text as a message may quote it: at most 40 characters (or the length given),
// control bytes as '?'.
std::string F_excerpt(const std::string& line, size_t length = 40)
{
    std::string text = line.substr(0, length);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return text + (line.size() > length ? "..." : "");
}

bool F_isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The usual step between epochs: the median of the positive steps, 0 with fewer than two epochs.
double F_medianStep(const std::vector<double>& epochs)
{
    std::vector<double> steps;
    // Repeated stamps and steps backward are left out, as they say nothing about the logging rate.
    for (size_t i = 1; i < epochs.size(); ++i)
        if (epochs[i] - epochs[i - 1] > 1e-6)
            steps.push_back(epochs[i] - epochs[i - 1]);
    if (steps.empty())
        return 0.0;
    // nth_element brings the middle step to its place without sorting the others, which is enough
    // for a median.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                     steps.end());
    // Gaps do not shift the result: epochs 0, 1, 2, 3, 10 have the steps 1, 1, 1, 7 and give 1.
    // With an even number of steps it is the upper of the two in the middle.
    return steps[steps.size() / 2];
}

// How a child program ended.
struct _S_childEnd
{
    // Still false after F_runChild has answered true when the program could not be started, so
    // callers look here before they use exitCode.
    bool started = false;
    bool stopped = false;  // by the abort check, and killed
    bool timedOut = false; // past the time limit, and killed
    // Stays -1 for a child that was killed or did not start.
    int exitCode = -1;
};

// Runs a program with its standard input from /dev/null and its standard error (with its standard
// output when asked, else that goes to /dev/null) into a file. The abort check is polled, and the
// child is killed when it answers true or when the time limit (0 for none) has passed. False when
// the descriptors could not be opened.
bool F_runChild(const std::vector<std::string>& arguments, const std::string& outputPath, bool withOutput,
                const std::function<bool()>& abortCheck, std::chrono::milliseconds limit, _S_childEnd& end)
{
    // Reset first, so that a record used twice carries nothing over from the earlier run.
    end = _S_childEnd();
    const int outputFd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // One of the two may have opened, so what is open has to be closed before giving up.
    if (outputFd < 0 || nullFd < 0)
    {
        if (outputFd >= 0)
            ::close(outputFd);
        if (nullFd >= 0)
            ::close(nullFd);
        return false;
    }
    Communication_Process::CProcess process;
    end.started = process.F_start(arguments, false, nullFd, withOutput ? outputFd : nullFd, outputFd);
    ::close(outputFd);
    ::close(nullFd);
    // A program that does not start gives true with end.started false; the answer false is kept
    // for the descriptors.
    if (!end.started)
        return true;
    const auto start = std::chrono::steady_clock::now();
    while (process.F_isRunning())
    {
        // Both tests come before the sleep of 10 ms, so a request to stop is noticed about that
        // long after it is made. The steady clock is used because a change of the system time does
        // not move it.
        end.stopped = abortCheck && abortCheck();
        end.timedOut = limit.count() > 0 && std::chrono::steady_clock::now() - start > limit;
        if (end.stopped || end.timedOut)
        {
            process.P_kill();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    end.exitCode = process.F_getExitCode();
    return true;
}

// Reads the observation file of a receiver as RINEX 2.11 and 3.04 define it: the header, then the
// epoch records with their event flags. Flags 0 and 1 (a power failure before the epoch) are
// observation epochs; flags 2 to 5 are followed by the given number of special records (header
// lines or comments; their date may be blank), flag 6 by cycle-slip records in the layout of
// observations. A refusal names its line.
class CRinexObservationReader
{
  public:
    // Copies the text but only refers to the file record, which has to outlive the reader. F_read
    // consumes the lines, so a reader serves for one read.
    CRinexObservationReader(const std::string& text, _S_receiverFile& file) : m_lines(text), m_file(file) {}

    // A refusal in the header or in an epoch gives c_invalidFile with the line named in why; a
    // well-formed file without observation epochs gives c_noData. The file record is filled along
    // the way and after a failure holds whatever had been read, which is why F_loadFile passes a
    // local one.
    int32_t F_read(std::string& why)
    {
        if (!F_readHeader(why))
            return F_error(c_invalidFile);
        // The header has settled m_version from 2.0 up to, but not including, 4.0. The two layouts
        // differ in their columns and in the number of lines a satellite takes.
        const bool read = m_version >= 3.0 ? F_readEpochs3(why) : F_readEpochs2(why);
        if (!read)
            return F_error(c_invalidFile);
        P_deriveFileValues();
        if (m_file.epochs.empty())
        {
            why = "no observation epoch in " + std::to_string(m_number) + " lines";
            return F_error(c_noData);
        }
        return c_ok;
    }

  private:
    // The one place where lines are taken, which keeps m_number right for F_refuse. The carriage
    // return of a CR LF file is dropped here, so the tests on columns and labels see the same text
    // as with plain line feeds.
    bool F_nextLine(std::string& line)
    {
        if (!std::getline(m_lines, line))
            return false;
        ++m_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
    // Answers false so that a caller can refuse and return in one statement. The line named is the
    // last one F_nextLine took, counted from 1.
    bool F_refuse(std::string& why, const std::string& reason) const
    {
        why = "line " + std::to_string(m_number) + ": " + reason;
        return false;
    }

    bool F_readHeader(std::string& why)
    {
        std::string line;
        bool first = true;
        while (F_nextLine(line))
        {
            // Labels start in column 61. A line of 60 characters or fewer has an empty label: as
            // the first line it is refused, later it matches no record and is passed over.
            const std::string label = line.size() > 60 ? F_trim(line.substr(60)) : std::string();
            if (first)
            {
                first = false;
                if (label != "RINEX VERSION / TYPE" || !F_readDouble(F_field(line, 0, 9), m_version))
                    return F_refuse(why, "no RINEX VERSION / TYPE record");
                if (m_version < 2.0 || m_version >= 4.0)
                    return F_refuse(why,
                                    "RINEX version " + F_field(line, 0, 9) + " is not read (2.x or 3.x)");
                continue;
            }
            if (label == "END OF HEADER")
            {
                // RINEX 2 spreads a satellite's observations over lines of five, so without the
                // types the reader could not tell where the next epoch starts. RINEX 3 has one
                // line a satellite and needs no such test.
                if (m_version < 3.0 && m_types2.empty())
                    return F_refuse(why, "the header declares no observation types (# / TYPES OF OBSERV)");
                return true;
            }
            P_headerRecord(line, label);
        }
        return F_refuse(why, "the file ends before END OF HEADER");
    }

    // A header record, in the header or in the special records of an event.
    void P_headerRecord(const std::string& line, const std::string& label)
    {
        // The label picks the record, and an unknown one is passed over, comments included. A
        // later readable record replaces the value of an earlier one, which is how an event in the
        // middle of a file can change the receiver or the antenna.
        if (label == "REC # / TYPE / VERS")
            m_file.receiverName = F_field(line, 20, 20);
        else if (label == "ANT # / TYPE")
            m_file.antennaType = F_field(line, 20, 20);
        else if (label == "ANTENNA: DELTA H/E/N")
        {
            double h = 0.0, e = 0.0, n = 0.0;
            // The three numbers must be readable before one is stored, so a damaged record cannot
            // mix new and old offsets. The record gives height first, then east and north.
            if (F_readDouble(F_field(line, 0, 14), h) && F_readDouble(F_field(line, 14, 14), e) &&
                F_readDouble(F_field(line, 28, 14), n))
            {
                m_file.deltaH = h;
                m_file.deltaE = e;
                m_file.deltaN = n;
            }
        }
        else if (label == "APPROX POSITION XYZ")
        {
            double x = 0.0, y = 0.0, z = 0.0;
            // Three zeros say that no position is known. Taken as they stand they would put the
            // station at the earth's centre; ignored, they let F_insertReferenceStream ask for a
            // position instead.
            if (F_readDouble(F_field(line, 0, 14), x) && F_readDouble(F_field(line, 14, 14), y) &&
                F_readDouble(F_field(line, 28, 14), z) && (x != 0.0 || y != 0.0 || z != 0.0))
            {
                m_file.hasPosition = true;
                m_file.X = x;
                m_file.Y = y;
                m_file.Z = z;
            }
        }
        else if (label == "LEAP SECONDS")
        {
            int32_t leap = 0;
            // Takes 1 to 99. F_calculatePvt prefers this value to the table of leap seconds, so a
            // zero must not count as known.
            if (F_readInt(F_field(line, 0, 6), leap) && leap > 0 && leap < 100)
            {
                m_file.hasLeapSeconds = true;
                m_file.leapSeconds = leap;
            }
        }
        else if (label == "INTERVAL")
            F_readDouble(F_field(line, 0, 10), m_headerInterval);
        else if (label == "# / TYPES OF OBSERV")
        {
            // The count opens a new list (an event record may redefine it); continuation lines
            // leave it blank. Nine types of six columns a line.
            int32_t count = 0;
            if (F_readInt(F_field(line, 0, 6), count) && count > 0)
            {
                m_types2.clear();
                m_types2Expected = static_cast<size_t>(count);
            }
            // With 12 types declared, the first line fills nine slots and the continuation line
            // three. m_types2Expected ends the loop there, and the columns after it are not read
            // as types.
            for (size_t slot = 0; slot < 9 && m_types2.size() < m_types2Expected; ++slot)
            {
                const std::string type = F_field(line, 6 + 6 * slot, 6);
                if (!type.empty())
                    m_types2.push_back(type);
            }
            // A RINEX 2 list is shared by the satellite systems of the file. It is noted as GPS,
            // so that L2, D1 and D2 in it count.
            P_noteTypes(m_types2, 'G');
        }
        else if (label == "SYS / # / OBS TYPES")
        {
            // The system letter and count open a list; continuation lines leave both blank.
            // Thirteen types of four columns a line.
            if (!line.empty() && line[0] != ' ')
            {
                // The letter is kept in m_system for the continuation lines that follow. Clearing
                // the list lets an event record declare the types of a system anew.
                m_system = line[0];
                m_types3[m_system].clear();
            }
            std::vector<std::string>& types = m_types3[m_system];
            for (size_t slot = 0; slot < 13; ++slot)
            {
                const std::string type = F_field(line, 6 + 4 * slot, 4);
                if (!type.empty())
                    types.push_back(type);
            }
            // After a continuation line this goes over the whole list again, which does no harm:
            // P_noteTypes sets flags and does not take them back.
            P_noteTypes(types, m_system);
        }
    }

    // Carrier phase on a second frequency (GPS or GLONASS) and the Doppler of GPS on L1 and L2.
    void P_noteTypes(const std::vector<std::string>& types, char system)
    {
        for (const std::string& type : types)
        {
            if (type.size() < 2)
                continue;
            // Two characters are compared, so L2 of RINEX 2 matches as well as L2W or L2C of RINEX
            // 3. A code range such as C2W does not make the file dual-frequency.
            if (type[0] == 'L' && type[1] == '2' && (system == 'G' || system == 'R'))
                m_file.dualFrequency = true;
            if (type[0] == 'D' && system == 'G')
            {
                if (type[1] == '1')
                    m_file.dopplerL1 = true;
                else if (type[1] == '2')
                    m_file.dopplerL2 = true;
            }
        }
    }

    // A RINEX 2 satellite list, from column 33 of its line, three characters a satellite: 'R' opens a
    // GLONASS one.
    void P_noteSatellites2(const std::string& line, int32_t remaining)
    {
        // Column 33 is index 32, and satellite n of a line, counted from 0, starts 3 * n further
        // on. With 14 satellites the first call gets 14 and is capped at 12, the second gets the 2
        // that remain.
        for (int32_t slot = 0; slot < std::min(remaining, 12); ++slot)
        {
            const size_t at = 32 + 3 * static_cast<size_t>(slot);
            if (at < line.size() && line[at] == 'R')
                m_file.glonass = true;
        }
    }

    // The special records of an event: read as header records, whatever they hold.
    void P_skipSpecialRecords(int32_t count)
    {
        // Ends quietly when the file does, and the epoch loop then ends as well. New observation
        // types among these records take effect for the epochs that follow.
        std::string line;
        for (int32_t i = 0; i < count && F_nextLine(line); ++i)
            P_headerRecord(line, line.size() > 60 ? F_trim(line.substr(60)) : std::string());
    }

    // Skips lines; false when the file ends first (an epoch cut by the end of the file).
    bool F_skipLines(int64_t count)
    {
        std::string line;
        for (int64_t i = 0; i < count; ++i)
            if (!F_nextLine(line))
                return false;
        return true;
    }

    // RINEX 2 epoch records keep blanks between their date fields (1X) and before the flag (2X).
    static bool F_hasEpochLayout2(const std::string& line)
    {
        // Another character at one of these places shows that the line is something else, such as
        // an observation line reached through a wrong satellite count. It is then refused instead
        // of being read as a date.
        for (const size_t blank : {0, 3, 6, 9, 12, 26, 27})
            if (line.size() <= blank || line[blank] != ' ')
                return false;
        return true;
    }

    bool F_readEventFlag(const std::string& line, size_t flagColumn, int32_t& flag, int32_t& count,
                         std::string& why) const
    {
        // The flag is one digit, at index 28 in a RINEX 2 record and at index 31 in a RINEX 3 one.
        // The layout test is for RINEX 2, where no opening '>' tells an epoch record from other
        // lines.
        if (line.size() <= flagColumn || line[flagColumn] < '0' || line[flagColumn] > '9' ||
            (m_version < 3.0 && !F_hasEpochLayout2(line)))
            return F_refuse(why, "an epoch record was expected (event flag in column " +
                                     std::to_string(flagColumn + 1) + "), not '" + F_excerpt(line) + "'");
        flag = line[flagColumn] - '0';
        if (flag > 6)
            return F_refuse(why, "unknown event flag " + std::to_string(flag));
        // Three columns hold the count, so it is at most 999. It counts satellites or special
        // records depending on the flag, and the message names the right one. Without it the
        // reader would not know how many lines belong to the record, so an unreadable one ends the
        // read.
        if (!F_readInt(F_field(line, flagColumn + 1, 3), count) || count < 0)
            return F_refuse(why, "the epoch record gives no number of " +
                                     std::string(flag >= 2 && flag <= 5 ? "special records" : "satellites") +
                                     " (columns " + std::to_string(flagColumn + 2) + "-" +
                                     std::to_string(flagColumn + 4) + ")");
        return true;
    }

    bool F_checkDate(int32_t month, int32_t day, int32_t hour, int32_t minute, double second,
                     std::string& why) const
    {
        // Seconds may reach just under 61 to admit a leap second. Day 31 passes in a short month
        // and runs on into the next one in F_daysFromCivil; the month has to hold, because the
        // calendar conversion depends on it.
        if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
            minute > 59 || second < 0.0 || second >= 61.0)
            return F_refuse(why, "the epoch date is out of range");
        return true;
    }

    bool F_readEpochs2(std::string& why)
    {
        std::string line;
        while (F_nextLine(line))
        {
            if (F_isBlank(line))
                continue;
            int32_t flag = 0, count = 0;
            if (!F_readEventFlag(line, 28, flag, count, why))
                return false;
            // Handled before the date is read, since a blank date would be refused further down.
            if (flag >= 2 && flag <= 5)
            {
                P_skipSpecialRecords(count);
                continue;
            }
            int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
            double second = 0.0;
            if (!F_readInt(F_field(line, 1, 2), year) || !F_readInt(F_field(line, 4, 2), month) ||
                !F_readInt(F_field(line, 7, 2), day) || !F_readInt(F_field(line, 10, 2), hour) ||
                !F_readInt(F_field(line, 13, 2), minute) || !F_readDouble(F_field(line, 15, 11), second))
                return F_refuse(why, "the epoch record of event flag " + std::to_string(flag) +
                                         " has no readable date: '" + F_excerpt(line) + "'");
            if (!F_checkDate(month, day, hour, minute, second, why))
                return false;
            // Two-digit years turn over at 80, the year in which GPS time begins: 24 becomes 2024
            // and 94 becomes 1994.
            year += year < 80 ? 2000 : 1900;
            // The satellite list (12 satellites a line, continued on the lines that follow), then the
            // observation (or cycle-slip) lines, five observations a line.
            P_noteSatellites2(line, count);
            // Turns false when the file ends inside the epoch. Satellites from the 13th on stand
            // on further lines, so a count of 30 takes two more, with listed at 12 and then at 24.
            bool whole = true;
            for (int32_t listed = 12; whole && listed < count; listed += 12)
                if ((whole = F_nextLine(line)))
                    P_noteSatellites2(line, count - listed);
            // The lines of a satellite are its types divided by five, rounded up: 12 types take
            // (12 + 4) / 5 = 3 lines, so 14 satellites skip 42. A cut epoch leaves the loop before
            // it is stored, and the epochs before it still count as a good read.
            if (!whole ||
                !F_skipLines(static_cast<int64_t>(count) * static_cast<int64_t>((m_types2.size() + 4) / 5)))
                break;
            // Cycle-slip records of flag 6 have been passed over in the same layout and add no
            // epoch.
            if (flag <= 1)
                m_file.epochs.push_back(F_calendarToGpsSeconds(year, month, day, hour, minute, second));
        }
        return true;
    }

    // Differs from the RINEX 2 reader by the four-digit year, the place of the flag and the single
    // line a satellite takes, so the observation types play no part in finding the next epoch.
    bool F_readEpochs3(std::string& why)
    {
        std::string line;
        while (F_nextLine(line))
        {
            // Each epoch record opens with '>'; anything else between records is passed over.
            if (line.empty() || line[0] != '>')
                continue;
            int32_t flag = 0, count = 0;
            if (!F_readEventFlag(line, 31, flag, count, why))
                return false;
            if (flag >= 2 && flag <= 5)
            {
                P_skipSpecialRecords(count);
                continue;
            }
            int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
            double second = 0.0;
            if (!F_readInt(F_field(line, 2, 4), year) || !F_readInt(F_field(line, 7, 2), month) ||
                !F_readInt(F_field(line, 10, 2), day) || !F_readInt(F_field(line, 13, 2), hour) ||
                !F_readInt(F_field(line, 16, 2), minute) || !F_readDouble(F_field(line, 18, 11), second))
                return F_refuse(why, "the epoch record of event flag " + std::to_string(flag) +
                                         " has no readable date: '" + F_excerpt(line) + "'");
            if (!F_checkDate(month, day, hour, minute, second, why))
                return false;
            // One line a satellite, for observations and cycle slips alike, opened by its identifier.
            bool whole = true;
            for (int32_t satellite = 0; whole && satellite < count; ++satellite)
                if ((whole = F_nextLine(line)) && !line.empty() && line[0] == 'R')
                    m_file.glonass = true;
            // A file cut inside an epoch, as by a loss of power, loses that epoch and keeps the
            // ones before it.
            if (!whole)
                break;
            if (flag <= 1)
                m_file.epochs.push_back(F_calendarToGpsSeconds(year, month, day, hour, minute, second));
        }
        return true;
    }

    void P_deriveFileValues()
    {
        // The measured step goes before the INTERVAL record. The header value serves when the
        // epochs give no step, as in a file with a single epoch.
        m_file.interval = F_medianStep(m_file.epochs);
        if (m_file.interval <= 0.0 && m_headerInterval > 0.0)
            m_file.interval = m_headerInterval;
    }

    std::istringstream m_lines;
    _S_receiverFile& m_file;
    size_t m_number = 0;
    double m_version = 0.0;
    // Stays 0 when the header gives no interval, and P_deriveFileValues then leaves the interval
    // at what the epochs gave.
    double m_headerInterval = 0.0;
    std::vector<std::string> m_types2;
    // The declared number, which bounds the list across continuation lines. It is 0 until a count
    // has been read, so a line without one adds nothing before that.
    size_t m_types2Expected = 0;
    std::map<char, std::vector<std::string>> m_types3;
    // System letter of the list being read; a blank until a record has named one.
    char m_system = ' ';
};
} // namespace

// The text goes between double quotes in replies, into comma-separated commands and into a line of
// the options file, and a quote, comma or control byte would break one of these. Twenty characters
// is the width of the RINEX antenna field. A '#' passes here and is dealt with in F_runChoices.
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

// Takes the letters up to the first other character, in capitals: "acme 12" and "ACME-7" both give
// ACME. A name that is empty or starts with a digit gives an empty make, which F_runChoices treats
// as unknown.
std::string F_receiverMake(const std::string& receiverType)
{
    const std::string type = F_trim(receiverType);
    std::string make;
    for (const char c : type)
    {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        make += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return make;
}

// A word made of the listed characters stays as it is. Other words go into single quotes, within
// which a POSIX shell takes characters literally. An empty argument becomes a bare pair of quotes,
// as it would vanish from the command line otherwise.
std::string F_shellQuote(const std::string& argument)
{
    const bool safe =
        !argument.empty() && argument.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                        "0123456789_./:=+-,@%") == std::string::npos;
    if (safe)
        return argument;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the quoted text is closed, an escaped
    // quote added and the text opened again: it's becomes 'it'\''s'.
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Takes GPS seconds, while the dates of the table are UTC, so a step falls at its date plus the
// new lead. For 2017-01-01 that is 1167264000 + 18: at 1167264018 the answer is 18, one second
// earlier it is 17. Times before July 1981 give 0.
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

namespace
{
// A one-epoch observation file and one broadcast ephemeris: the least that rnx2rtkp takes to write a
// solution header, whose program line names its version.
std::string F_headerRecord(std::string content, const char* label)
{
    // Pads or cuts the content to 60 characters, so that the label starts in column 61.
    content.resize(60, ' ');
    return content + label + "\n";
}

std::string F_versionObservations()
{
    // One range from satellite G01 at 2024-02-08 00:10:00, ten minutes after the reference time of
    // the ephemeris below. A single satellite gives no position and none is needed, since the
    // answer stands in the header.
    return F_headerRecord("     2.11           OBSERVATION DATA    G", "RINEX VERSION / TYPE") +
           F_headerRecord("     1    C1", "# / TYPES OF OBSERV") + F_headerRecord("", "END OF HEADER") +
           " 24  2  8  0 10  0.0000000  0  1G01\n  23197904.483\n";
}

std::string F_versionEphemeris()
{
    // The dates of both texts belong together: 345600 s in week 2300 is four days after its start,
    // 2024-02-08 00:00, so a change of one asks for a change of the other. Character counts matter
    // as well, since the fields are 19 wide and a negative number touches the one before it.
    return F_headerRecord("     2.11           N: GPS NAV DATA", "RINEX VERSION / TYPE") +
           F_headerRecord("", "END OF HEADER") +
           " 1 24  2  8  0  0  0.0 0.000000000000E+00 0.000000000000E+00 0.000000000000E+00\n"
           "    1.000000000000E+00 0.000000000000E+00 0.000000000000E+00-3.141592653590E+00\n"
           "    0.000000000000E+00 0.000000000000E+00 0.000000000000E+00 5.153795500000E+03\n"
           "    3.456000000000E+05 0.000000000000E+00-2.967059728390E+00 0.000000000000E+00\n"
           "    9.599310885969E-01 0.000000000000E+00 0.000000000000E+00 0.000000000000E+00\n"
           "    0.000000000000E+00 1.000000000000E+00 2.300000000000E+03 0.000000000000E+00\n"
           "    2.000000000000E+00 0.000000000000E+00 0.000000000000E+00 1.000000000000E+00\n"
           "    3.455700000000E+05 4.000000000000E+00\n";
}

// The version in a program's version text: its first word of the form major.minor.build, with
// whatever follows it ("2.4.3", "ver.2.4.3", "2.4.3 b34", "2.4.2p13"), or the demo5 fork, whose
// releases ("demo5 b34i") are RTKLIB 2.4.3 with its own patches.
bool F_readVersionText(const std::string& text, unsigned (&numbers)[3])
{
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        if (word.compare(0, 4, "ver.") == 0)
            word.erase(0, 4);
        if (F_lower(word).compare(0, 5, "demo5") == 0)
        {
            numbers[0] = 2, numbers[1] = 4, numbers[2] = 3;
            return true;
        }
        size_t at = 0;
        bool ok = true;
        for (int part = 0; ok && part < 3; ++part)
        {
            size_t digits = 0;
            unsigned value = 0;
            // At most six digits are taken, which an unsigned holds without overflow. A seventh is
            // left standing and fails the test that follows.
            while (at < word.size() && std::isdigit(static_cast<unsigned char>(word[at])) && digits < 6)
                value = value * 10 + static_cast<unsigned>(word[at++] - '0'), ++digits;
            ok = digits > 0 && (at == word.size() || !std::isdigit(static_cast<unsigned char>(word[at])));
            numbers[part] = value;
            // Steps over the dot between two parts. After the third part no dot is asked for, so
            // 2.4.2p13 stops at the p and passes.
            if (part < 2)
                ok = ok && at < word.size() && word[at++] == '.';
        }
        // A dot after the third number means a fourth part, as in 1.2.3.4. Such a word is not
        // taken, and the next one is tried.
        if (ok && (at == word.size() || word[at] != '.'))
            return true;
    }
    // numbers may by now hold pieces of a word that failed, so they mean something only after a
    // true answer.
    return false;
}

// The program line of a solution header ("% program   : RTKLIB ver.2.4.3"): its text after the
// colon, or "" when the header has none.
std::string F_programLine(const std::string& solution)
{
    std::istringstream lines(solution);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::string trimmed = F_trim(line);
        if (trimmed.empty() || trimmed[0] != '%')
            continue;
        // Trimmed again after the '%', so the keyword is found with or without blanks in between.
        const std::string record = F_trim(trimmed.substr(1));
        const size_t colon = record.find(':');
        if (record.compare(0, 7, "program") == 0 && colon != std::string::npos)
            return F_trim(record.substr(colon + 1));
    }
    return std::string();
}

// The first line of a program's output that is not blank; its progress lines end in carriage
// returns.
std::string F_firstOutputLine(const std::string& output)
{
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = F_trim(output.substr(start, end - start));
        if (!line.empty())
            return line;
        start = end + 1;
    }
    return std::string();
}

// F_readVersion passes no abort check, so this limit is what ends a program that hangs.
constexpr std::chrono::seconds c_versionAnswerLimit{10};
} // namespace

// Has rnx2rtkp solve a tiny made-up file and reads the version from the header of the solution. It
// looks the program up itself and works in a temporary folder of its own, so the kit need not be
// open. The three numbers are set on success alone; otherwise the returned code and F_getMessage
// tell what went wrong.
int32_t CRtklibKit::F_readVersion(unsigned& major, unsigned& minor, unsigned& build)
{
    m_lastVersionError.clear();
    const std::string program = F_findProgram(m_programs.rnx2rtkp);
    if (program.empty())
    {
        m_lastMissingProgram = m_programs.rnx2rtkp;
        return F_error(c_programMissing);
    }
    Platform::CTemporaryFile folder;
    std::string error;
    if (!folder.F_createIn(Platform::F_getTemporaryFolder(), "skylane-version", error,
                           Platform::CTemporaryFile::E_kind::folder))
    {
        m_lastVersionError = "the version of RTKLIB's rnx2rtkp could not be asked: " + error;
        return F_error(c_noVersion);
    }
    const std::string base = folder.F_getPath() + "/version";
    // out-outhead asks for the header in the solution, and its program line is the answer sought.
    if (!F_writeWholeFile(base + ".conf", "out-outhead=on\n") ||
        !F_writeWholeFile(base + ".obs", F_versionObservations()) ||
        !F_writeWholeFile(base + ".nav", F_versionEphemeris()))
        return F_error(c_writeFile);
    _S_childEnd end;
    // Standard output joins the error output here, because the text is quoted in the message when
    // no version is found.
    if (!F_runChild({program, "-k", base + ".conf", "-o", base + ".pos", base + ".obs", base + ".nav"},
                    base + ".out", true, nullptr, c_versionAnswerLimit, end))
        return F_error(c_openFile);
    if (!end.started)
    {
        m_lastMissingProgram = program;
        return F_error(c_programMissing);
    }
    std::string solution, output;
    // The answers of the two reads are not needed: a file that was not written leaves its string
    // empty, and the branches below turn that into a message.
    F_readWholeFile(base + ".pos", solution);
    F_readWholeFile(base + ".out", output);
    const std::string programLine = F_programLine(solution);
    unsigned numbers[3] = {};
    // The header decides and not the exit code, which appears only in the message below. What a
    // run left behind when it was killed at the limit is not used.
    if (!end.timedOut && !programLine.empty() && F_readVersionText(programLine, numbers))
    {
        major = numbers[0];
        minor = numbers[1];
        build = numbers[2];
        return c_ok;
    }
    std::string answer;
    if (end.timedOut)
        answer = "it did not answer within " + std::to_string(c_versionAnswerLimit.count()) + " s";
    else if (!programLine.empty())
        answer = "the program line of its header reads '" + F_excerpt(programLine, 80) + "'";
    else
    {
        const std::string line = F_firstOutputLine(output);
        answer = line.empty() ? "it answered nothing" : "it answered '" + F_excerpt(line, 80) + "'";
    }
    // A child killed at the limit has the code -1, which says nothing and is left out.
    if (!end.timedOut && end.exitCode != 0)
        answer += " (exit code " + std::to_string(end.exitCode) + ")";
    m_lastVersionError = "the RTKLIB program '" + program +
                         "' gives no version major.minor.build: asked for a one-epoch solution, " + answer;
    return F_error(c_noVersion);
}

CRtklibKit::CRtklibKit() = default;

CRtklibKit::CRtklibKit(const _S_programs& programs) : m_programs(programs) {}

CRtklibKit::~CRtklibKit()
{
    // The outcome is dropped, as a destructor has no one to return it to. On a kit that is not
    // open this does nothing.
    F_close();
}

// Works as a shell does: a name with a slash is taken as a path, another is looked for in the
// folders of PATH, and the first hit wins. The answer is empty when nothing is found, and
// F_runProgram turns an empty program name into c_programMissing.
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
        // An empty entry in PATH stands for the current folder.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat info = {};
        // access alone would accept a folder, whose execute permission means the right to enter
        // it, hence the test for a regular file.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// Stops at the first program that is missing and notes its name for F_getMessage, and for the
// caller too when a place for it is given.
bool CRtklibKit::F_programsAvailable(std::string* missing) const
{
    for (const std::string* program : {&m_programs.rnx2rtkp, &m_programs.convbin, &m_programs.pos2kml})
    {
        if (F_findProgram(*program).empty())
        {
            m_lastMissingProgram = *program;
            if (missing != nullptr)
                *missing = *program;
            return false;
        }
    }
    return true;
}

int32_t CRtklibKit::F_open()
{
    // A second open would replace the work folder while streams still refer to files in the first
    // one.
    if (F_isOpen())
        return F_error(c_invalidHandle);
    std::string missing;
    // The programs are looked for up front, pos2kml included, though it runs last: its absence
    // would otherwise show after a long computation.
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
    // Closing twice is no error, so the destructor can follow an explicit close.
    if (!F_isOpen())
        return c_ok;
    // The streams go first, because the observation files converted for them lie in the folder.
    // Whether the removal worked is judged by its effect: a folder that is still there gives
    // c_closeFile, and m_workFolder is cleared in either case.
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
    // With 0 the solution keeps the rover's own epochs, as F_buildArguments then leaves out -ti.
    m_inputIntervalMs = milliseconds;
    return c_ok;
}

// The code gives the sentence and the m_last texts give the detail. These describe the latest
// failure, and later calls clear or replace them, so the message should be fetched right after the
// call that failed.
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
        return "error opening file" + (m_lastFileError.empty() ? std::string() : " " + m_lastFileError);
    case c_closeFile:
        return "error closing file";
    case c_writeFile:
        return "error writing file";
    case c_invalidFile:
        return m_lastFileError.empty() ? "invalid receiver file (neither RINEX observations nor SBF)"
                                       : "invalid receiver file " + m_lastFileError;
    case c_notEnoughPvtData:
        return "not enough valid data to compute a PVT solution";
    case c_noReferencePosition:
        return "no position data found for the reference file" +
               (m_lastReference.empty() ? std::string() : " '" + m_lastReference + "'") +
               ": the file gives no position of its antenna; give the base station's position in the job "
               "(the position element of its baseStation: latitude, longitude, altitude)";
    case c_programMissing:
    {
        // Falls back on rnx2rtkp when no name was noted. The folders of PATH are quoted for a bare
        // name, since that is where F_findProgram looked.
        const std::string program = m_lastMissingProgram.empty() ? m_programs.rnx2rtkp : m_lastMissingProgram;
        const char* path = std::getenv("PATH");
        const std::string where =
            program.find('/') != std::string::npos
                ? "at that path"
                : "in the folders of PATH (" + std::string(path != nullptr ? path : "/usr/bin:/bin") + ")";
        return "the RTKLIB program '" + program + "' was not found " + where +
               " (install the Debian package rtklib)";
    }
    case c_programFailed:
        return "RTKLIB failed: " + (m_lastProgramError.empty() ? "no reason given" : m_lastProgramError);
    case c_invalidArgument:
        return "invalid argument";
    case c_noData:
        return "no observation data in the file" +
               (m_lastFileError.empty() ? std::string() : " " + m_lastFileError);
    case c_stopped:
        return "stopped on request";
    case c_featureUnavailable:
        return "not available with RTKLIB";
    case c_noVersion:
        return m_lastVersionError.empty() ? "the version of RTKLIB's rnx2rtkp is not known"
                                          : m_lastVersionError;
    default:
        return "GNSS kit error " + std::to_string(F_kind(code));
    }
}

namespace
{
// The receiver's answers to a command line: taken, or refused with the reason.
std::string F_accepted(const std::string& line)
{
    // A caller tells the outcome by the start of the reply: "$R:" for a command that was taken,
    // "$R?" for one that was refused.
    return "$R: " + line + "\n";
}

std::string F_refused(const std::string& line, const std::string& why)
{
    return "$R? " + line + ": " + why + "\n";
}

// A text between double quotes loses them.
std::string F_unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}
} // namespace

// Answers c_ok for a refused command too, as the exchange itself worked; the outcome stands in
// reply. The line is trimmed first, so a line break at its end is accepted and one in the middle
// refused. The handlers check their arguments before they store a value, so a refused command
// leaves the earlier setting in place.
int32_t CRtklibKit::F_sendAsciiCommand(const std::string& command, std::string& reply)
{
    if (!F_isOpen())
        return F_error(c_invalidHandle);
    const std::string line = F_trim(command);
    // One command per call: a line break inside would be a second command.
    if (line.empty() || line.find_first_of("\r\n") != std::string::npos)
    {
        reply = F_refused(line, "Invalid command!");
        return c_ok;
    }
    const std::vector<std::string> fields = F_splitTrimmed(line, ',');
    // The line is not empty, so there is a first field. It may itself be empty, as in ", x", and
    // then matches no handler.
    const std::string word = F_lower(fields[0]);
    // The names are in lower case because word has been lowered; a capital in this table would
    // make its command unreachable.
    static const std::pair<const char*, TCommandHandler> handlers[] = {
        {"setdiffcorrmaxage", &CRtklibKit::F_onSetDiffCorrMaxAge},
        {"ssu", &CRtklibKit::F_onSetSatelliteUsage},
        {"srd", &CRtklibKit::F_onSetReceiverDynamics},
        {"spm", &CRtklibKit::F_onSetPvtMode},
        {"sem", &CRtklibKit::F_onSetElevationMask},
        {"gem", &CRtklibKit::F_onGetElevationMask},
        {"sao", &CRtklibKit::F_onSetAntennaOffset},
        {"setantennafile", &CRtklibKit::F_onSetAntennaFile},
        {"gao", &CRtklibKit::F_onGetAntennaOffset},
        {"lai", &CRtklibKit::F_onListAntennaInfo},
    };
    for (const auto& [name, handler] : handlers)
        if (word == name)
        {
            reply = (this->*handler)(line, fields);
            return c_ok;
        }
    reply = F_refused(line, "Invalid command!");
    return c_ok;
}

std::string CRtklibKit::F_onSetDiffCorrMaxAge(const std::string& line, const std::vector<std::string>& fields)
{
    double age = 0.0;
    // The age is fields[2]; the field before it is accepted unread. It must be above 0 and at most
    // 3600 s, and 20 goes into the options as pos2-maxage 20.0.
    if (fields.size() < 3 || !F_readDouble(fields[2], age) || age <= 0.0 || age > 3600.0)
        return F_refused(line, "Argument invalid!");
    m_maxAge = age;
    return F_accepted(line);
}

std::string CRtklibKit::F_onSetSatelliteUsage(const std::string& line, const std::vector<std::string>& fields)
{
    if (fields.size() < 2)
        return F_refused(line, "Argument invalid!");
    uint32_t systems = 0;
    // The bits add up to the number RTKLIB takes as pos1-navsys: GPS+GLONASS gives 1 + 4 = 5.
    // F_runChoices tests the value 4 for GLONASS. One unknown name refuses the whole list.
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
            return F_refused(line, "Argument invalid!");
    }
    m_navigationSystems = systems;
    return F_accepted(line);
}

std::string CRtklibKit::F_onSetReceiverDynamics(const std::string& line,
                                                const std::vector<std::string>& fields)
{
    static const char* const dynamics[] = {"Low", "Moderate", "High", "Max"};
    for (const char* name : dynamics)
        if (fields.size() >= 2 && F_lower(fields[1]) == F_lower(name))
        {
            // Stored in the spelling of the table and not the caller's, because F_runChoices
            // compares with "High" and "Max" letter for letter.
            m_dynamics = name;
            return F_accepted(line);
        }
    return F_refused(line, "Argument invalid!");
}

std::string CRtklibKit::F_onSetPvtMode(const std::string& line, const std::vector<std::string>& fields)
{
    if (fields.size() < 3 || F_lower(fields[1]) != "rover")
        return F_refused(line, "Argument invalid!");
    // Collected in locals, so that an unknown mode or a stray option later in the line changes no
    // setting. SBAS, StandAlone and PPP are accepted without setting a flag; when none of the
    // three is set, F_buildOptions chooses the mode single.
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
            return F_refused(line, "Argument invalid!");
    }
    bool sigil = false;
    for (size_t i = 3; i < fields.size(); ++i)
    {
        if (F_lower(fields[i]) == "sigil")
            sigil = true;
        else if (!fields[i].empty())
            return F_refused(line, "Argument invalid!");
    }
    m_rtkFixed = fixed;
    m_rtkFloat = floating;
    m_differential = differential;
    m_sigilRequested = sigil;
    std::string reply = F_accepted(line);
    // The command is taken with a notice instead of being refused, so the mode in the same line
    // still takes effect.
    if (sigil)
        reply += "  SIGIL feedback is not available with RTKLIB: positions are computed without inertial "
                 "aiding\n";
    return reply;
}

std::string CRtklibKit::F_onSetElevationMask(const std::string& line, const std::vector<std::string>& fields)
{
    int32_t mask = 0;
    // Masks down to -90 are stored, and gem reports them as given; F_buildOptions raises a
    // negative one to 0 for RTKLIB.
    if (fields.size() < 3 || F_lower(fields[1]) != "pvt" || !F_readInt(fields[2], mask) || mask < -90 ||
        mask > 90)
        return F_refused(line, "Argument invalid!");
    m_elevationMask = mask;
    return F_accepted(line);
}

std::string CRtklibKit::F_onGetElevationMask(const std::string&, const std::vector<std::string>&)
{
    return "$R: gem\n  ElevationMask, PVT, " + std::to_string(m_elevationMask) + "\n";
}

std::string CRtklibKit::F_onSetAntennaOffset(const std::string& line, const std::vector<std::string>& fields)
{
    double east = 0.0, north = 0.0, up = 0.0;
    // The type has to be there even when it is empty, since six fields are asked for. The offsets
    // come as east, north and up, the order in which they go into ant1-antdele, ant1-antdeln and
    // ant1-antdelu.
    if (fields.size() < 6 || F_lower(fields[1]) != "main" || !F_readDouble(fields[2], east) ||
        !F_readDouble(fields[3], north) || !F_readDouble(fields[4], up))
        return F_refused(line, "Argument invalid!");
    const std::string type = F_unquoted(fields[5]);
    if (!type.empty() && !F_isSafeAntennaType(type))
        return F_refused(line, "Argument invalid!");
    m_roverEast = east;
    m_roverNorth = north;
    m_roverUp = up;
    m_roverAntenna = type;
    return F_accepted(line);
}

std::string CRtklibKit::F_onSetAntennaFile(const std::string& line, const std::vector<std::string>&)
{
    // The antenna models of the receivers (ANTEX); an empty path goes back to none. The path
    // stands in the options file, where '#' would start a comment.
    const size_t comma = line.find(',');
    // Goes back to the line instead of the split fields, so a path with commas in it stays in one
    // piece. Inside quotes it is trimmed once more.
    std::string path = comma == std::string::npos ? std::string() : F_trim(line.substr(comma + 1));
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = F_trim(path.substr(1, path.size() - 2));
    if (path.empty())
    {
        m_antennaFile.clear();
        return F_accepted(line);
    }
    if (path.find('#') != std::string::npos ||
        std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return F_refused(line,
                         "Argument invalid! (an antenna file path holds no '#' and no control character)");
    std::error_code error;
    // Stored as an absolute path, so that it still holds if the working folder changes before the
    // run. A file that is not ANTEX is refused at once and not in the middle of a computation.
    const std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error || !F_isAntexFile(absolute))
        return F_refused(line, "Argument invalid! ('" + path + "' is no readable ANTEX file)");
    m_antennaFile = absolute;
    return F_accepted(line);
}

std::string CRtklibKit::F_onGetAntennaOffset(const std::string&, const std::vector<std::string>&)
{
    // A width of 0 asks for no padding, and four decimals resolve a tenth of a millimetre.
    return "$R: gao, Main\n  AntennaOffset, Main, " + F_formatFixed(m_roverEast, 0, 4) + ", " +
           F_formatFixed(m_roverNorth, 0, 4) + ", " + F_formatFixed(m_roverUp, 0, 4) + ", \"" +
           m_roverAntenna + "\", 0, 0\n";
}

std::string CRtklibKit::F_onListAntennaInfo(const std::string& line, const std::vector<std::string>& fields)
{
    if (fields.size() < 2)
        return F_refused(line, "Argument invalid!");
    // The kit knows the antennas of the loaded receiver files, with the offsets they recorded.
    std::vector<const _S_receiverFile*> files;
    // Collects pointers into the streams, which hold for the length of this call, as no stream is
    // opened or closed in it.
    for (const auto& entry : m_streams)
        if (entry.second->loaded && !entry.second->file.antennaType.empty())
            files.push_back(&entry.second->file);
    if (F_lower(fields[1]) == "overview")
    {
        std::string reply = "$R: lai, Overview\n  <AntennaInfo>\n";
        // Several files may share an antenna; it is listed once, at its first appearance.
        std::vector<std::string> seen;
        for (const _S_receiverFile* file : files)
            if (std::find(seen.begin(), seen.end(), file->antennaType) == seen.end())
            {
                seen.push_back(file->antennaType);
                reply += "    <Antenna ID=\"" + file->antennaType + "\"/>\n";
            }
        reply += "  </AntennaInfo>\n";
        return reply;
    }
    const std::string name = F_unquoted(fields[1]);
    // The first file with this antenna supplies the offsets, even if another file recorded
    // different ones. Metres become millimetres: 0.0625 prints as 62.5.
    for (const _S_receiverFile* file : files)
        if (file->antennaType == name)
            return "$R: lai, \"" + name + "\"\n  <Antenna ID=\"" + name + "\">\n    <offset north=\"" +
                   F_formatFixed(file->deltaN * 1000.0, 0, 1) + "\" east=\"" +
                   F_formatFixed(file->deltaE * 1000.0, 0, 1) + "\" up=\"" +
                   F_formatFixed(file->deltaH * 1000.0, 0, 1) + "\"/>\n  </Antenna>\n";
    return F_refused(line, "Argument invalid!");
}

// Null for a handle that was not opened or has been closed. F_close empties the map, so in the
// methods that begin with this lookup it also stands for the question whether the kit is open.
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
    // Handles count up and F_close does not reset them, so one kept from before a close finds no
    // stream after the next open.
    handle = m_nextHandle++;
    m_streams[handle] = std::make_unique<_S_stream>();
    return c_ok;
}

int32_t CRtklibKit::F_closeStream(uint32_t handle)
{
    // A station's stream may be closed once it has been inserted, because the rover holds a copy
    // of its file record. Files that convbin wrote for it stay in the work folder until F_close.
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

// Builds a local record and moves it into the stream at the end, so a failed load leaves the
// stream's earlier content in use. RINEX observations are read where they lie, while SBF is first
// converted by convbin into the work folder. The progress callback hears 0 at the start and 100 on
// success.
int32_t CRtklibKit::F_loadFile(uint32_t handle, const std::string& path)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    if (stream->progressCallback != nullptr)
        stream->progressCallback(0x20400, 0.0f);
    m_lastFileError.clear();
    _S_receiverFile file;
    file.path = path;
    bool sbf = false;
    if (F_isRinexFile(path, 'O'))
    {
        file.observationPath = path;
        file.navigationPaths = F_siblingNavigationFiles(path);
    }
    else if (F_isSbfFile(path, sbf) && sbf)
    {
        // The counter keeps the converted files of several streams apart: file-1, file-2 and so
        // on. A conversion that fails uses up its number too.
        const std::string stem = m_workFolder + "/file-" + std::to_string(++m_converted);
        file.sbf = true;
        file.observationPath = stem + ".obs";
        const std::string navigation = stem + ".nav";
        const std::string convbin = F_findProgram(m_programs.convbin);
        if (convbin.empty())
        {
            m_lastMissingProgram = m_programs.convbin;
            return F_error(c_programMissing);
        }
        std::string error;
        // The input format is named, so convbin does not have to infer it from the file name. The
        // output is RINEX 3.04, which sends the reader to F_readEpochs3.
        const int32_t code = F_runProgram(
            {convbin, "-r", "sbf", "-v", "3.04", "-o", file.observationPath, "-n", navigation, path}, error);
        if (!F_succeeded(code))
            return code;
        // An exit code of 0 is not enough: the file has to read as observations before the load
        // goes on.
        if (!F_isRinexFile(file.observationPath, 'O'))
        {
            m_lastProgramError = "convbin wrote no observations for " + path;
            return F_error(c_programFailed);
        }
        // Missing navigation data is no failure here, as it can also come from the station's files
        // or from F_addNavigationFile.
        if (F_isRinexFile(navigation, 'N'))
            file.navigationPaths.push_back(navigation);
    }
    else
    {
        // Which file, and why: a compressed one is named as such, since it is one step from readable.
        if (::access(path.c_str(), R_OK) != 0)
        {
            m_lastFileError = "'" + path + "': " + std::strerror(errno);
            return F_error(c_openFile);
        }
        m_lastFileError = "'" + path + "': " +
                          (F_isGzipFile(path) ? "the file is compressed (gzip); unpack it first"
                                              : "neither RINEX observations nor SBF");
        return F_error(c_invalidFile);
    }
    std::string refusal;
    // For SBF this reads the converted file, so the line named in a refusal belongs to that one;
    // the message says so.
    const int32_t code = F_readRinexObservation(file.observationPath, file, &refusal);
    if (!F_succeeded(code))
    {
        m_lastFileError = "'" + path + "'" +
                          (file.observationPath != path ? " (RINEX written by convbin)" : std::string()) +
                          (refusal.empty() ? std::string() : ", " + refusal);
        return code;
    }
    stream->file = std::move(file);
    // A loaded stream has at least one epoch, because F_readRinexObservation fails without one.
    // F_cropGnss and F_calculatePvt call front() on that ground.
    stream->loaded = true;
    if (stream->progressCallback != nullptr)
        stream->progressCallback(0x20400, 100.0f);
    return c_ok;
}

// Uses no state of the kit. refusal receives an empty text on success and stays untouched when the
// file cannot be read. The caller has to set file.path and the other paths itself, since this
// fills in only what the observations say.
int32_t CRtklibKit::F_readRinexObservation(const std::string& path, _S_receiverFile& file,
                                           std::string* refusal)
{
    std::string text;
    if (!F_readWholeFile(path, text))
        return F_error(c_openFile);
    std::string why;
    const int32_t code = CRinexObservationReader(text, file).F_read(why);
    if (refusal != nullptr)
        *refusal = why;
    return code;
}

// Serves two kinds of stream: a loaded one gives a copy of its RINEX observations, so an SBF rover
// comes out as RINEX, and one without a file gives the solution text that F_calculatePvt left in
// it.
int32_t CRtklibKit::F_writeToFile(uint32_t handle, const std::string& path)
{
    const _S_stream* stream = F_getStream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    m_lastFileError.clear();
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
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(startSeconds < endSeconds))
        return F_error(c_invalidArgument);
    stream->cropStart = startSeconds;
    stream->cropEnd = endSeconds;
    const std::vector<double>& epochs = stream->file.epochs;
    // The period has been stored by now, so one that reaches beyond the file still applies; the
    // caller learns of it by c_timeOutsideStream, which is returned without F_error.
    if (startSeconds < epochs.front() || endSeconds > epochs.back())
        return c_timeOutsideStream;
    return c_ok;
}

// Earth-centred metres, kept on the station's stream. F_insertReferenceStream copies them, so they
// have to be set before it is called.
int32_t CRtklibKit::F_setReferencePosition(uint32_t handle, double x, double y, double z)
{
    _S_stream* stream = F_stream(handle);
    if (stream == nullptr)
        return F_error(c_invalidHandle);
    // F_formatFixed would write an infinity or a NaN into the options file as the word nan.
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

// Once set, the three offsets together replace those of the station's file. Like the position,
// they have to be there before the station is inserted.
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

// Gives what the receiver file recorded and not what F_setReferenceAntennaOffset was given.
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

// Gathers a station's file, position and antenna into one record of the rover. A position or
// offsets set by the caller go before those in the file, while the antenna type comes from the
// caller's setting alone. The record is a copy, so later changes to the station's stream do not
// reach it. More stations may be inserted, but the options and arguments use the first.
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
    // Noted before a position is sought, so that the message of c_noReferencePosition can name the
    // file.
    m_lastReference = stationStream->file.path;
    // X alone tells whether a position was set, since F_setReferencePosition writes the three
    // together.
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
    // The feedback records are kept as a bare pointer and handed to the callback during a run, so
    // they have to outlive it. A null callback is allowed: the run then computes and stores its
    // solution text without delivering epochs.
    m_pvtCallback = callback;
    m_feedback = feedback;
    m_feedbackCount = recordCount;
}

// Settles in one place what the data allow, so that the options of F_buildOptions and the notes of
// F_describeRun agree. Without a reference the choices that concern a base keep their defaults.
CRtklibKit::_S_runChoices CRtklibKit::F_runChoices(const _S_stream& rover) const
{
    _S_runChoices choices;
    choices.relative = !rover.references.empty();
    const _S_receiverFile* base = choices.relative ? &rover.references.front().file : nullptr;
    // Both receivers need the second frequency, as a relative solution pairs their observations. A
    // rover without a base answers for itself.
    choices.dualFrequency = rover.file.dualFrequency && (base == nullptr || base->dualFrequency);
    // RTKLIB models the rover's velocity from its Doppler: with dynamics and no Doppler its filter
    // rejects most epochs of a moving rover.
    choices.dynamicsWanted = m_dynamics == "High" || m_dynamics == "Max";
    // With two frequencies in use, Doppler is needed on both. A dual-frequency rover with D1 alone
    // gets no dynamics, while dynamicsWanted stays true so that F_describeRun can say why.
    choices.dynamics =
        choices.dynamicsWanted && rover.file.dopplerL1 && (!choices.dualFrequency || rover.file.dopplerL2);
    if (base != nullptr)
    {
        // GLONASS inter-frequency biases cancel only between receivers of one make.
        choices.roverMake = F_receiverMake(rover.file.receiverName);
        choices.baseMake = F_receiverMake(base->receiverName);
        // GLONASS has to be switched on by ssu and to appear in the files of both receivers.
        choices.glonass = (m_navigationSystems & 4) != 0 && rover.file.glonass && base->glonass;
        // Two unknown makes are both empty and would compare equal, hence the test for an empty
        // one.
        choices.glonassAmbiguities =
            choices.glonass && !choices.roverMake.empty() && choices.roverMake == choices.baseMake;
        // A base at 30 s and a rover at 1 s need interpolation, while equal rates do not; the
        // millisecond of margin absorbs rounding in the medians. An interval of 0 is an unknown
        // one and switches this off.
        choices.timeInterpolation =
            base->interval > 0.0 && rover.file.interval > 0.0 && base->interval > rover.file.interval + 1e-3;
    }
    if (!m_antennaFile.empty())
    {
        // Empties a name that would upset the options file, where a '#' starts a comment. The
        // rover's name comes from the sao command, the base's from the inserted reference.
        const auto model = [](const std::string& type)
        { return F_isSafeAntennaType(type) && type.find('#') == std::string::npos ? type : std::string(); };
        choices.roverAntennaModel = model(m_roverAntenna);
        if (base != nullptr)
            choices.baseAntennaModel = model(rover.references.front().antennaType);
    }
    return choices;
}

// Puts into words what F_runChoices settled, for the log of a job. The first member of a note is
// true in one case, where a wish is not met: dynamics asked for without the Doppler observations
// they need.
std::vector<CRtklibKit::_S_runNote> CRtklibKit::F_describeRun(const _S_stream& rover) const
{
    const _S_runChoices choices = F_runChoices(rover);
    std::vector<_S_runNote> notes;
    const std::string bands = choices.dualFrequency ? "L1 and L2" : "L1";
    if (choices.dynamicsWanted && choices.dynamics)
        notes.push_back({false, "    PP receiver dynamics: on (the rover file has Doppler observations on " +
                                    bands + ")"});
    else if (choices.dynamicsWanted)
        notes.push_back(
            {true, "    PP receiver dynamics: off, although the job asks for them: the rover file "
                   "has no Doppler observations on " +
                       bands + ", without which rnx2rtkp rejects most epochs of a moving rover"});
    if (choices.relative)
    {
        const std::string roverType = F_printable(rover.file.receiverName);
        const std::string baseType = F_printable(rover.references.front().file.receiverName);
        const _S_receiverFile& base = rover.references.front().file;
        std::string glonass;
        // The cases run from the general to the particular: the system switched off, no
        // observations in a file, then the makes of the receivers. The note thus names the first
        // thing that stands in the way.
        if ((m_navigationSystems & 4) == 0)
            glonass = "off (GLONASS is not used)";
        else if (!rover.file.glonass || !base.glonass)
            glonass = !rover.file.glonass && !base.glonass ? "off (neither file has GLONASS observations)"
                      : !rover.file.glonass ? "off (the rover file has no GLONASS observations)"
                                            : "off (the base file has no GLONASS observations)";
        else if (choices.glonassAmbiguities)
            glonass = "on (rover receiver '" + roverType + "' and base receiver '" + baseType +
                      "' are both of the make " + choices.roverMake + ")";
        else
            glonass = "off (rover receiver '" + roverType + "' and base receiver '" + baseType +
                      "' are not known to be of the same make)";
        notes.push_back({false, "    PP GLONASS ambiguity resolution: " + glonass});
        if (choices.timeInterpolation)
            notes.push_back({false, "    PP base observations interpolated to the rover epochs (base every " +
                                        F_formatFixed(rover.references.front().file.interval, 0, 3) +
                                        " s, rover every " + F_formatFixed(rover.file.interval, 0, 3) +
                                        " s)"});
    }
    // rnx2rtkp takes the rover's epochs at the engine's interval.
    const double taken = m_inputIntervalMs / 1000.0;
    // Speaks up when the file is denser than the engine asks for, such as 0.1 s in the file
    // against 1000 ms, taken as 1.0 s. The margin of a millisecond keeps out rates that differ by
    // rounding.
    if (taken > 0.0 && rover.file.interval > 0.0 && rover.file.interval < taken - 1e-3)
        notes.push_back({false, "    PP the rover logs every " + F_formatFixed(rover.file.interval, 0, 3) +
                                    " s: its solution is taken at the engine's epochs, every " +
                                    F_formatFixed(taken, 0, 3) + " s"});
    if (!m_antennaFile.empty())
    {
        std::string text = "    PP receiver antenna models from '" + m_antennaFile + "': rover '" +
                           choices.roverAntennaModel + "'";
        if (choices.relative)
            text += ", base '" + choices.baseAntennaModel + "'";
        notes.push_back({false, text});
    }
    return notes;
}

// The text follows from the kit's settings, the rover stream and the direction, and no file is
// read or written, so it can be examined without running RTKLIB.
std::string CRtklibKit::F_buildOptions(const _S_stream& rover, bool backward) const
{
    const _S_runChoices choices = F_runChoices(rover);
    const bool relative = choices.relative;
    std::string mode = "single";
    // The relative modes need a station. Fixed and float both run as kinematic and part at
    // pos2-armode below. A differential request counts when neither of them is set, and without a
    // station the mode is single whatever was asked.
    if (relative && (m_rtkFixed || m_rtkFloat))
        mode = "kinematic";
    else if (relative && m_differential)
        mode = "dgps";
    std::string text;
    const auto option = [&text](const char* key, const std::string& value)
    {
        std::string line = key;
        // Pads the key to 18 characters and does not cut a longer one: pos1-elmask gets seven
        // blanks before its '='.
        line.resize(std::max<size_t>(line.size(), 18), ' ');
        text += line + "=" + value + "\n";
    };
    option("pos1-posmode", mode);
    option("pos1-frequency", choices.dualFrequency ? "l1+2" : "l1");
    option("pos1-soltype", backward ? "backward" : "forward");
    option("pos1-elmask", std::to_string(std::max(m_elevationMask, 0)));
    option("pos1-dynamics", choices.dynamics ? "on" : "off");
    option("pos1-tidecorr", "off");
    // Near a base the ionospheric delay largely cancels between the two receivers. A rover without
    // one has to take it from the broadcast model.
    option("pos1-ionoopt", relative ? "off" : "brdc");
    option("pos1-tropopt", "saas");
    option("pos1-sateph", "brdc");
    option("pos1-navsys", std::to_string(m_navigationSystems));
    option("pos2-armode", m_rtkFixed ? "continuous" : "off");
    option("pos2-gloarmode", choices.glonassAmbiguities ? "on" : "off");
    option("pos2-arthres", "3");
    option("pos2-maxage", F_formatFixed(m_maxAge, 0, 1));
    // Three measurement iterations relinearise the troposphere at the fixed position: with one,
    // RTKLIB keeps it at the single-point solution, a few millimetres low in height.
    option("pos2-niter", "3");
    // F_parseSolution counts on this group of output options: week and time of week in GPS time,
    // degrees, and ellipsoidal heights in that order of columns. A change here needs a matching
    // change there.
    option("out-solformat", "llh");
    option("out-outhead", "on");
    option("out-outopt", "off");
    option("out-timesys", "gpst");
    option("out-timeform", "tow");
    option("out-timendec", "3");
    option("out-degform", "deg");
    option("out-height", "ellipsoidal");
    // Antenna types are written only with an antenna model file: without one RTKLIB has no use for
    // them.
    if (!m_antennaFile.empty())
    {
        option("file-rcvantfile", m_antennaFile);
        option("ant1-anttype", choices.roverAntennaModel);
    }
    // The rover's offsets come from the sao command and not from its file, unlike the base's
    // below, for which the file's values may have been taken.
    option("ant1-antdele", F_formatFixed(m_roverEast, 0, 4));
    option("ant1-antdeln", F_formatFixed(m_roverNorth, 0, 4));
    option("ant1-antdelu", F_formatFixed(m_roverUp, 0, 4));
    if (relative)
    {
        const _S_reference& reference = rover.references.front();
        option("ant2-postype", "xyz");
        // Earth-centred metres, to go with the postype xyz above.
        option("ant2-pos1", F_formatFixed(reference.X, 0, 4));
        option("ant2-pos2", F_formatFixed(reference.Y, 0, 4));
        option("ant2-pos3", F_formatFixed(reference.Z, 0, 4));
        if (!m_antennaFile.empty())
            option("ant2-anttype", choices.baseAntennaModel);
        option("ant2-antdele", F_formatFixed(reference.east, 0, 4));
        option("ant2-antdeln", F_formatFixed(reference.north, 0, 4));
        option("ant2-antdelu", F_formatFixed(reference.up, 0, 4));
        option("misc-timeinterp", choices.timeInterpolation ? "on" : "off");
    }
    return text;
}

void CRtklibKit::P_setRunFiles(const std::string& optionsPath, const std::string& solutionPath)
{
    // An empty path makes F_calculatePvt use a numbered file in the work folder. A path set here
    // serves the later runs too, and each overwrites what the one before wrote.
    m_runOptionsPath = optionsPath;
    m_runSolutionPath = solutionPath;
}

std::vector<std::string> CRtklibKit::F_buildArguments(const _S_stream& rover, bool backward,
                                                      const std::string& optionsPath,
                                                      const std::string& solutionPath) const
{
    (void)backward;
    // The first word is empty when rnx2rtkp is not found, and F_runProgram refuses that. The
    // direction stands in the options file, so backward changes nothing in this list.
    std::vector<std::string> arguments = {F_findProgram(m_programs.rnx2rtkp), "-k", optionsPath, "-o",
                                          solutionPath};
    // A stream whose crop start does not lie before its crop end is computed in full. The period
    // is GPS time, as are the epochs of the file.
    if (rover.cropStart < rover.cropEnd)
    {
        arguments.emplace_back("-ts");
        F_gpsSecondsToArguments(rover.cropStart, false, arguments);
        arguments.emplace_back("-te");
        F_gpsSecondsToArguments(rover.cropEnd, true, arguments);
    }
    if (m_inputIntervalMs > 0)
    {
        arguments.emplace_back("-ti");
        // Milliseconds become seconds with three decimals: 200 gives 0.200.
        arguments.push_back(F_formatFixed(m_inputIntervalMs / 1000.0, 0, 3));
    }
    // rnx2rtkp takes the first observation file as the rover and the next as the base, so the
    // order of these two has a meaning. The navigation files follow them.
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
    // Rover and station may name the same navigation file. unique removes equal neighbours alone,
    // so the list is sorted first; the sorting also gives the same command line for the same set
    // of files.
    std::sort(navigation.begin(), navigation.end());
    navigation.erase(std::unique(navigation.begin(), navigation.end()), navigation.end());
    arguments.insert(arguments.end(), navigation.begin(), navigation.end());
    return arguments;
}

// Runs a program to its end and turns the outcome into a code. No time limit is set, as a
// computation may take long, so m_abortCheck is the means to end one early. errorText is filled
// once the program has ended by itself.
int32_t CRtklibKit::F_runProgram(const std::vector<std::string>& arguments, std::string& errorText)
{
    if (arguments.empty() || arguments[0].empty())
        return F_error(c_programMissing);
    // F_calculatePvt and F_takeGeoidHeights count m_runs up as well, so the numbers of the error
    // files have gaps; the prefixes keep the kinds of file apart.
    const std::string errorPath = m_workFolder + "/program-" + std::to_string(++m_runs) + ".err";
    _S_childEnd end;
    if (!F_runChild(arguments, errorPath, false, m_abortCheck, std::chrono::milliseconds(0), end))
        return F_error(c_openFile);
    if (!end.started)
    {
        m_lastMissingProgram = arguments[0];
        return F_error(c_programMissing);
    }
    if (end.stopped)
        return F_error(c_stopped);
    F_readWholeFile(errorPath, errorText);
    if (end.exitCode != 0)
    {
        // The last line RTKLIB wrote (its progress lines end in carriage returns).
        std::string last;
        std::istringstream lines(errorText);
        std::string line;
        while (std::getline(lines, line, '\n'))
        {
            // A progress display overwrites itself with carriage returns, so one line may hold
            // many texts. The search starts before the last character, since a closing carriage
            // return would otherwise leave nothing behind it: a, CR, b, CR gives b.
            const size_t cut = line.find_last_of('\r', line.size() >= 2 ? line.size() - 2 : 0);
            const std::string field = F_trim(cut == std::string::npos ? line : line.substr(cut + 1));
            if (!field.empty())
                last = field;
        }
        m_lastProgramError = std::filesystem::path(arguments[0]).filename().string() + " ended with code " +
                             std::to_string(end.exitCode) + (last.empty() ? std::string() : ": " + last);
        return F_error(c_programFailed);
    }
    return c_ok;
}

// One computation in one direction: options, rnx2rtkp, parsing, geoid separations, then the
// callback. The rover has to be loaded, while the output stream may be a fresh one and receives
// the solution text.
int32_t CRtklibKit::F_calculatePvt(uint32_t rover, bool backward, uint32_t output)
{
    _S_stream* roverStream = F_stream(rover);
    _S_stream* outputStream = F_stream(output);
    if (roverStream == nullptr || !roverStream->loaded || outputStream == nullptr)
        return F_error(c_invalidHandle);
    m_lastFileError.clear();
    // F_runProgram would give the same code for an empty program, but without a name for the
    // message, so the program is looked up here first.
    if (F_findProgram(m_programs.rnx2rtkp).empty())
    {
        m_lastMissingProgram = m_programs.rnx2rtkp;
        return F_error(c_programMissing);
    }
    const std::string stem = m_workFolder + "/run-" + std::to_string(++m_runs);
    const std::string optionsPath = m_runOptionsPath.empty() ? stem + ".conf" : m_runOptionsPath;
    const std::string solutionPath = m_runSolutionPath.empty() ? stem + ".pos" : m_runSolutionPath;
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
    // Stored before it is parsed, so that F_writeToFile can still save what rnx2rtkp wrote when a
    // later step fails.
    outputStream->solutionText = solution;
    const double firstEpoch = roverStream->file.epochs.front();
    // The LEAP SECONDS record of the file goes before the table. One value, taken at the first
    // epoch, serves the whole run.
    const int32_t leap =
        roverStream->file.hasLeapSeconds ? roverStream->file.leapSeconds : F_leapSecondsAt(firstEpoch);
    // The solution's epochs lie on the grid of the input interval, or of the rover's own epochs.
    const double resolution =
        m_inputIntervalMs > 0 ? m_inputIntervalMs / 1000.0 : std::max(roverStream->file.interval, 0.0);
    std::vector<_S_validSolution> epochs;
    std::string error;
    if (!F_parseSolution(solution, leap, epochs, error, resolution))
    {
        m_lastProgramError = error;
        return F_error(c_programFailed);
    }
    // A solution without epochs is a run that worked and found no position, unlike an unreadable
    // line, which counts as a failure of the program.
    if (epochs.empty())
        return F_error(c_notEnoughPvtData);
    const int32_t geoid = F_takeGeoidHeights(solutionPath, epochs);
    if (!F_succeeded(geoid))
        return geoid;
    // F_parseSolution hands the epochs over in time order. A backward run delivers them from the
    // last to the first, with the direction -1.
    if (backward)
        std::reverse(epochs.begin(), epochs.end());
    const int direction = backward ? -1 : 1;
    for (const _S_validSolution& epoch : epochs)
    {
        // Without a callback the text in the output stream is the result. A negative answer from
        // the callback ends the delivery and still counts as success, while the abort check gives
        // c_stopped.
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

// A line holds week, time of week, latitude, longitude, height, quality, number of satellites and
// then the standard deviations. Epochs are added to the list, so the caller passes an empty one. A
// bad line fails the whole text and is named in error, as skipping it would leave a gap no one
// sees.
bool CRtklibKit::F_parseSolution(const std::string& text, int32_t leapSeconds,
                                 std::vector<_S_validSolution>& epochs, std::string& error, double resolution)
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
        // The first thirteen columns have to be numbers; what follows them is not looked at.
        bool ok = values.size() >= 13;
        for (size_t i = 0; ok && i < 13; ++i)
            ok = F_readDouble(values[i], numbers[i]);
        // The week has to fit the uint16_t it is stored in, and the time of week has to lie within
        // the week.
        if (!ok || numbers[0] < 0.0 || numbers[0] > 65535.0 || numbers[1] < 0.0 ||
            numbers[1] >= c_secondsPerWeek)
        {
            error = "unreadable solution line " + std::to_string(number);
            return false;
        }
        _S_validSolution epoch;
        // Indexed by RTKLIB's quality number: 1 fixed, 2 float, 3 SBAS, 4 differential, 5 single,
        // 6 PPP. Numbers outside 0 to 6 become E_noPvt, as 0 does; such an epoch is marked as not
        // valid but stays in the list.
        static const uint8_t modes[] = {E_noPvt,        E_rtkFixed,   E_rtkFloat, E_sbas,
                                        E_differential, E_standAlone, E_ppp};
        // Compared before the conversion: a quality beyond the int range has no value as an int.
        epoch.pvtMode = numbers[5] >= 0.0 && numbers[5] < 7.0 ? modes[static_cast<int>(numbers[5])]
                                                              : static_cast<uint8_t>(E_noPvt);
        epoch.valid = epoch.pvtMode != E_noPvt ? 1 : 0;
        epoch.pvtAvailable = epoch.valid;
        epoch.week = static_cast<uint16_t>(numbers[0]);
        // Rounded, because a product such as 345600.2 * 1000 may fall just short of the whole
        // number, and cutting it off would lose a millisecond.
        epoch.towMs = static_cast<int32_t>(std::llround(numbers[1] * 1000.0));
        constexpr double degree = 0.0174532925199433;
        epoch.latitude = numbers[2] * degree;
        epoch.longitude = numbers[3] * degree;
        epoch.height = numbers[4];
        // The heights are ellipsoidal; the geoid separation is pos2kml's (F_takeGeoidHeights).
        epoch.undulation = static_cast<float>(c_missing);
        // The columns are standard deviations in metres, so 0.02 becomes a variance of 0.0004.
        epoch.latitudeVariance = static_cast<float>(numbers[7] * numbers[7]);
        epoch.longitudeVariance = static_cast<float>(numbers[8] * numbers[8]);
        epoch.heightVariance = static_cast<float>(numbers[9] * numbers[9]);
        // The north-east term is written as a signed square root.
        epoch.latitudeLongitudeCovariance =
            static_cast<float>(std::copysign(numbers[10] * numbers[10], numbers[10]));
        // Stamps may lie a little beside the grid. With a resolution of 1 s, 345599.999 becomes
        // 345600, so the calendar second below is that of the intended epoch and not the one
        // before. towMs keeps the time as written, and a resolution of 0 leaves this one as it is
        // too.
        const double timeOfWeek =
            resolution > 0.0 ? std::round(numbers[1] / resolution) * resolution : numbers[1];
        const double gps = numbers[0] * c_secondsPerWeek + timeOfWeek;
        const double utc = gps - leapSeconds;
        // The microsecond keeps a sum that is a hair below a whole second from falling to the one
        // before. Week 2300 at 345600 s with 18 leap seconds gives 1391385582, which is 2024-02-07
        // 23:59:42.
        const int64_t whole = static_cast<int64_t>(std::floor(utc + 1e-6));
        int64_t year = 0, month = 0, day = 0;
        F_civilFromDays(c_gpsEpochDays + whole / 86400, year, month, day);
        const int64_t ofDay = whole % 86400;
        // The year is passed on as an offset from 2000 in an int8_t, so 2127 is the last that
        // fits. Outside these years the epoch stays in the list, marked as not valid, and the
        // clamp below keeps the offset within range.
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

namespace
{
// A solution epoch's place as the degrees of its latitude and longitude, to the nine decimals that
// rnx2rtkp writes and pos2kml writes back.
using TPlaceKey = std::pair<int64_t, int64_t>;
TPlaceKey F_placeKey(double latitudeDegrees, double longitudeDegrees)
{
    // Whole numbers give a key that compares exactly. The degrees of an epoch went to radians and
    // back, which may change their last bits, and the rounding removes that: 48.123456789 gives
    // 48123456789.
    return {std::llround(latitudeDegrees * 1e9), std::llround(longitudeDegrees * 1e9)};
}

// The value of an attribute or an element in a part of a GPX text, "" when it has none.
std::string F_gpxValue(const std::string& text, size_t begin, size_t end, const std::string& open, char close)
{
    // The opening text has to start before end, and the closing character must not lie beyond it.
    // A waypoint without the value thus answers an empty text instead of taking the one of the
    // next waypoint.
    const size_t at = text.find(open, begin);
    if (at == std::string::npos || at >= end)
        return std::string();
    const size_t from = at + open.size();
    const size_t to = text.find(close, from);
    return to == std::string::npos || to > end ? std::string() : text.substr(from, to - from);
}
} // namespace

int32_t CRtklibKit::F_takeGeoidHeights(const std::string& solutionPath, std::vector<_S_validSolution>& epochs)
{
    // pos2kml gives, with the geodetic altitude, the geoid separation of every waypoint of its GPX
    // output, from the model rnx2rtkp uses for geodetic heights; the track (-c 0) is left out. The
    // separation depends on the place alone, so each epoch is found by its latitude and longitude.
    const std::string gpxPath = m_workFolder + "/geoid-" + std::to_string(++m_runs) + ".gpx";
    std::string errorText;
    const int32_t code = F_runProgram(
        {F_findProgram(m_programs.pos2kml), "-gpx", "-ag", "-c", "0", "-o", gpxPath, solutionPath},
        errorText);
    if (!F_succeeded(code))
    {
        // For an empty program name F_runProgram answers this code without noting which program it
        // was, so the name is added here.
        if (F_kind(code) == c_programMissing)
            m_lastMissingProgram = m_programs.pos2kml;
        return code;
    }
    std::string gpx;
    const bool read = F_readWholeFile(gpxPath, gpx);
    // Removed once it is in memory, so that repeated runs do not pile up these files in the work
    // folder.
    std::filesystem::remove(gpxPath);
    if (!read)
    {
        m_lastProgramError = "pos2kml wrote no geoid separations" +
                             (errorText.empty() ? std::string() : ": " + F_firstOutputLine(errorText));
        return F_error(c_programFailed);
    }
    std::map<TPlaceKey, float> separations;
    // Goes from one waypoint to the next. Waypoints at the same place share a key and the later
    // one overwrites the earlier, which changes nothing, as the separation belongs to the place.
    for (size_t at = gpx.find("<wpt "); at != std::string::npos; at = gpx.find("<wpt ", at + 1))
    {
        // Without a closing tag find answers npos, which is brought down to the end of the text.
        const size_t end = std::min(gpx.find("</wpt>", at), gpx.size());
        double latitude = 0.0, longitude = 0.0, separation = 0.0;
        // A waypoint that lacks one of the three values is left out, and an epoch that has no
        // other one at its place then counts as missing below.
        if (F_readDouble(F_gpxValue(gpx, at, end, "lat=\"", '"'), latitude) &&
            F_readDouble(F_gpxValue(gpx, at, end, "lon=\"", '"'), longitude) &&
            F_readDouble(F_gpxValue(gpx, at, end, "<geoidheight>", '<'), separation))
            separations[F_placeKey(latitude, longitude)] = static_cast<float>(separation);
    }
    // Has to be the same factor as in F_parseSolution, so that the division undoes the
    // multiplication made there.
    constexpr double degree = 0.0174532925199433;
    size_t missing = 0;
    const _S_validSolution* first = nullptr;
    for (_S_validSolution& epoch : epochs)
    {
        const auto found = separations.find(F_placeKey(epoch.latitude / degree, epoch.longitude / degree));
        if (found != separations.end())
            epoch.undulation = found->second;
        else if (++missing == 1)
            first = &epoch;
    }
    // One epoch without a separation fails the run, because its undulation would still be
    // c_missing. The message gives the week and time of week of the first such epoch, by which it
    // can be found in the solution.
    if (missing > 0)
    {
        m_lastProgramError = "pos2kml gave no geoid separation for " + std::to_string(missing) + " of the " +
                             std::to_string(epochs.size()) + " solution epochs (the first in week " +
                             std::to_string(first->week) + " at " +
                             F_formatFixed(first->towMs / 1000.0, 0, 3) + " s)";
        return F_error(c_programFailed);
    }
    return c_ok;
}

// The file belongs to the kit and not to a stream: F_buildArguments adds it to the navigation
// files of rover and station in the computations that follow, until P_clearNavigationFiles is
// called.
int32_t CRtklibKit::F_addNavigationFile(const std::string& path)
{
    if (!F_isOpen())
        return F_error(c_invalidHandle);
    m_lastFileError.clear();
    if (!F_isRinexFile(path, 'N'))
    {
        // Tells a file that cannot be read, which gives c_openFile and the system's reason, from
        // one with other content, which gives c_invalidFile.
        const bool readable = ::access(path.c_str(), R_OK) == 0;
        m_lastFileError =
            "'" + path + "': " + (readable ? std::string("no RINEX navigation file") : std::strerror(errno));
        return F_error(readable ? c_invalidFile : c_openFile);
    }
    m_extraNavigation.push_back(path);
    return c_ok;
}

void CRtklibKit::P_clearNavigationFiles()
{
    m_extraNavigation.clear();
}

} // namespace Kit
} // namespace Business_Processing_Gnss
