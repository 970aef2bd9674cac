/*
 * Presents a list of logs as one continuous byte stream and can first put the list in order of
 * time. F_read and F_seek cross from file to file and keep the open file's index, size and start
 * in the stream in step; the frame reader, the resynchronisation and the generation detection work
 * through these two. The smart sort stays apart from the stream: it samples the beginning and end
 * of each log with file objects of its own, then orders the list by a time source that all the
 * logs offer. The stream knows its file by its index in the list, so sorting belongs before
 * reading.
 */
#include "decoder/pelkor_file_set.h"

#include "decoder/chrono_info_collector.h"
#include "decoder/frame_search.h"
#include "decoder/pelkor_decode_messages.h"
#include "foundation/date_time_span.h"
#include "platform/format_message.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <tuple>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;
using Platform::CFileException;
using Storage_Pelkor::CPelkorFile;
using Tools_DateTime::CDateTime;

namespace
{

constexpr std::uint16_t c_counterModulo = 6000;
constexpr std::int64_t c_timeTagsPerDay = Tools_DateTime::c_insTimeUnitsPerDay;

// Counts 1 or 2 implied by a frame whose checksum holds. Every telegram that implies a generation
// has a fixed checksum variant, so the check needs no generation.
bool F_impliesGeneration(const std::uint8_t* frame, std::size_t length, P::E_insGeneration& generation)
{
    P::_S_frameCheck check;
    // Passing under either generation is enough; which one it is comes from F_getInsGeneration,
    // not from the check that held.
    if (!P::F_validateFrame(P::insGenerationII, frame, length, check) &&
        !P::F_validateFrame(P::insGenerationIII, frame, length, check))
        return false;
    return P::F_getInsGeneration(frame, length, generation) && generation != P::insGenerationUnknown;
}

// Usable unless both dates are valid and out of order.
bool F_inOrder(const CDateTime& first, const CDateTime& last)
{
    // Equal dates count as in order. An invalid date passes here, and F_sortByDates then tests
    // validity where two files meet.
    return !(first.F_isValid() && last.F_isValid() && last < first);
}

// A strict weak ordering on (first date, last date), invalid dates last.
auto F_dateKey(const CDateTime& date)
{
    // False sorts before true: a valid date of 500 ticks gives (false, 500) and comes before
    // (true, 0), the key shared by all invalid dates.
    return std::make_tuple(!date.F_isValid(), date.F_isValid() ? date.F_getTicks() : 0);
}

} // namespace

// Opens nothing: the first file is opened by F_openFirstFile, or by the first F_read or F_seek.
CPelkorFileSet::CPelkorFileSet(Communication_Interface::IImporterNotification* notifier,
                               std::vector<std::string> paths, std::uint64_t beginScanSize,
                               std::uint64_t endScanSize, std::int32_t forwardLookFrameCount,
                               std::uint16_t maxMissingCount, double maxImuClockError)
    : m_notifier(notifier), m_paths(std::move(paths)), m_beginScanSize(beginScanSize),
      m_endScanSize(endScanSize), m_forwardLookFrameCount(forwardLookFrameCount),
      m_maxMissingCount(maxMissingCount), m_maxImuClockError(maxImuClockError), m_hasCurrentFile(false),
      m_currentFile(0), m_currentStart(0), m_currentSize(0), m_joinedFrame{}
{
}

CPelkorFileSet::~CPelkorFileSet()
{
    P_closeFile();
}

void CPelkorFileSet::P_report(int level, const std::string& text) const
{
    // Without a notifier the messages are dropped.
    if (m_notifier != nullptr)
        m_notifier->P_onMessage(level, text);
}

bool CPelkorFileSet::F_sortAlphabetically()
{
    // Compares the whole path character by character, so log10 comes before log2.
    std::sort(m_paths.begin(), m_paths.end());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stream

bool CPelkorFileSet::F_openFile(std::size_t index)
{
    // The previous file is closed even when the new one cannot be opened, so after a failure there
    // is no current file. m_currentStart is left to the callers, who know from which side they
    // come.
    P_closeFile();
    CFileException error;
    if (index >= m_paths.size())
        return false;
    if (!m_file.Open(m_paths[index], CPelkorFile::modeRead, &error))
    {
        m_openError = error.F_getOsError() != 0 ? std::strerror(error.F_getOsError()) : error.what();
        return false;
    }
    m_currentSize = m_file.GetLength();
    m_currentFile = index;
    m_hasCurrentFile = true;
    return true;
}

// Raises where F_openFile returns false and keeps the text, so that F_read cannot take a file that
// fails to open for the end of the data. False means only that the index is past the list.
bool CPelkorFileSet::F_openFileOrThrow(std::size_t index)
{
    CFileException error;
    P_closeFile();
    if (index >= m_paths.size())
        return false;
    if (!m_file.Open(m_paths[index], CPelkorFile::modeRead, &error))
        throw error;
    m_currentSize = m_file.GetLength();
    m_currentFile = index;
    m_hasCurrentFile = true;
    return true;
}

bool CPelkorFileSet::F_openFirstFile()
{
    m_currentStart = 0;
    // The cuts belong to one pass over the stream and are collected afresh.
    m_cutInputs.clear();
    return F_openFile(0);
}

void CPelkorFileSet::P_closeFile()
{
    if (m_file.F_isOpen())
        m_file.F_close();
    // m_currentStart and m_currentFile keep their values: F_read and F_seek still count from them
    // while they change files.
    m_hasCurrentFile = false;
}

// Besides the sum, this records the sizes that P_noteFileEnd compares with later. They are held by
// index, so the order of the list must be settled before. On failure size is untouched, and the
// sizes found so far stay recorded.
bool CPelkorFileSet::F_getTotalSize(std::uint64_t& size) const
{
    std::uint64_t total = 0;
    m_sizesAtStart.clear();
    for (const std::string& path : m_paths)
    {
        // Opened only for its length: no frame reader and its read-ahead buffer.
        Platform::CFile file;
        CFileException error;
        if (!file.Open(path, Platform::CFile::modeRead, &error))
        {
            m_openError = path + ": " +
                          (error.F_getOsError() != 0 ? std::strerror(error.F_getOsError()) : error.what());
            return false;
        }
        m_sizesAtStart.push_back(file.GetLength());
        total += m_sizesAtStart.back();
    }
    size = total;
    return true;
}

std::size_t CPelkorFileSet::F_read(void* buffer, std::size_t count)
{
    // Without an open file the stream begins at the first one.
    if (!m_hasCurrentFile)
    {
        m_currentStart = 0;
        if (!F_openFileOrThrow(0))
            return 0;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count)
    {
        done += m_file.Read(out + done, count - done);
        // A read that ends exactly at a file's end stays in that file; the next one gets nothing
        // there and moves on. With files of 100 and 50 bytes, 30 bytes from 90 are 10 of the first
        // and 20 of the second, whose start becomes 100.
        if (done == count || m_currentFile + 1 >= m_paths.size())
            break;
        // Before the next file is opened, as it looks at the file just finished. For the last file
        // of the list the loop has already ended.
        P_noteFileEnd();
        // Worked out now because opening replaces m_currentSize.
        const std::uint64_t nextStart = m_currentStart + m_currentSize;
        F_openFileOrThrow(m_currentFile + 1);
        m_currentStart = nextStart;
    }
    return done;
}

void CPelkorFileSet::P_noteFileEnd()
{
    if (!m_hasCurrentFile)
        return;
    // The reading reached the end of the file as it is now: shorter than it was at its opening, it
    // was cut on the way.
    // Bytes read ahead before the cut were read whole: the file was as long as the reading went.
    const std::uint8_t* buffered = nullptr;
    // If the file is now 400 bytes long but the position is 380 with 120 bytes still buffered, 500
    // bytes count as present.
    const std::uint64_t size =
        std::max(m_file.GetLength(), m_file.F_position() + m_file.F_getBuffered(buffered));
    // The size recorded by F_getTotalSize is preferred, so a cut made between that count and the
    // opening is noticed too.
    const std::uint64_t opened =
        m_currentFile < m_sizesAtStart.size() ? m_sizesAtStart[m_currentFile] : m_currentSize;
    if (size >= opened)
        return;
    // The same end can be reached again after a step back, and is then not listed twice. A path
    // that stands in the list more than once is told apart by its offset in the stream.
    for (const _S_cutInput& cut : m_cutInputs)
        if (cut.path == m_paths[m_currentFile] && cut.streamOffset == m_currentStart + size)
            return;
    m_cutInputs.push_back({m_paths[m_currentFile], opened, size, m_currentStart + size});
}

// Moves relative to the current position. A target outside the whole stream is brought to its
// nearest end and still gives true; false means that a file could not be opened, and then none is
// current.
bool CPelkorFileSet::F_seek(std::int64_t offset)
{
    if (!m_hasCurrentFile && !F_openFirstFile())
        return false;
    // Offset within the open file; it moves to the neighbouring files while it lies outside.
    std::int64_t target = static_cast<std::int64_t>(m_file.GetPosition()) + offset;
    while (target > static_cast<std::int64_t>(m_currentSize) && m_currentFile + 1 < m_paths.size())
    {
        // With files of 100 and 50 bytes, 30 on from 90 gives 120, which is 20 in the second file.
        // A target equal to the size stays at the end of the earlier file, as in F_read.
        target -= static_cast<std::int64_t>(m_currentSize);
        const std::uint64_t nextStart = m_currentStart + m_currentSize;
        if (!F_openFile(m_currentFile + 1))
            return false;
        m_currentStart = nextStart;
    }
    while (target < 0 && m_currentFile > 0)
    {
        if (!F_openFile(m_currentFile - 1))
            return false;
        // F_openFile has just set m_currentSize to the size of the earlier file, so both lines
        // must follow it. From 5 in the second file, 10 back gives -5, then 95 in a first file of
        // 100 bytes, whose start is 100 - 100 = 0.
        m_currentStart -= m_currentSize;
        target += static_cast<std::int64_t>(m_currentSize);
    }
    target = std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(m_currentSize));
    m_file.Seek(target, CPelkorFile::begin);
    return true;
}

// Reads through F_read, so a frame may begin in one file and end in the next. It answers as
// CPelkorFile::F_readFrame does: length 2 for a bad head, with the stream left after those two
// bytes, and length 0 at the end of the data, with the position restored.
bool CPelkorFileSet::F_readFrameAcrossFiles(std::uint8_t* frame, std::size_t& length)
{
    const std::size_t head = F_read(frame, 2);
    if (head < 2)
    {
        F_seek(-static_cast<std::int64_t>(head));
        length = 0;
        return false;
    }
    if (frame[0] != P::c_syncByte || frame[1] < 4)
    {
        length = 2;
        return false;
    }
    const std::size_t rest = static_cast<std::size_t>(frame[1]) - 2;
    const std::size_t got = F_read(frame + 2, rest);
    if (got < rest)
    {
        // Goes back through the stream, since F_read may have changed files in the middle of the
        // frame.
        F_seek(-static_cast<std::int64_t>(2 + got));
        length = 0;
        return false;
    }
    length = frame[1];
    return true;
}

bool CPelkorFileSet::F_resynchronize(std::uint64_t& skipped)
{
    // Counts what the search takes from the stream, which may be more than it passes over before
    // the frame.
    std::uint64_t consumed = 0;
    std::uint64_t passed = 0;
    const bool found = Storage_Pelkor::F_searchNextFrame(
        [this, &consumed](std::uint8_t* buffer, std::size_t count)
        {
            const std::size_t got = F_read(buffer, count);
            consumed += got;
            return got;
        },
        passed);
    // With 4096 bytes consumed and 300 passed, 3796 are given back and the stream stands on the
    // frame. When nothing is found, all of them are given back.
    F_seek(-static_cast<std::int64_t>(found ? consumed - passed : consumed));
    skipped = passed;
    return found;
}

// Looks ahead from the current position for a frame that settles the generation, and returns to
// that position whether or not one is found.
bool CPelkorFileSet::F_detectGeneration(P::E_insGeneration& generation)
{
    const std::uint64_t start = F_getPosition();
    std::uint8_t frame[P::c_frameBufferSize];
    std::size_t length = 0;
    bool found = false;
    for (std::int32_t frames = 0; frames < m_forwardLookFrameCount && !found;)
    {
        if (!F_readFrame(frame, length))
        {
            std::uint64_t skipped = 0;
            // One of the two bytes read is given back, because the second byte of a bad head may
            // itself begin a frame. Length 0 is the end of the data and ends the look ahead.
            if (length != 2 || !F_seek(-1) || !F_resynchronize(skipped))
                break;
            continue;
        }
        // Every frame with a good head counts towards the limit, even if its checksum fails; bad
        // heads do not count.
        ++frames;
        found = F_impliesGeneration(frame, length, generation);
    }
    // Both positions are made signed before the subtraction, as the way back is negative.
    F_seek(static_cast<std::int64_t>(start) - static_cast<std::int64_t>(F_getPosition()));
    return found;
}

// ---------------------------------------------------------------------------------------------
// Smart sort

bool CPelkorFileSet::F_detectFileGeneration(CPelkorFile& file, P::E_insGeneration& generation) const
{
    const std::uint64_t start = file.GetPosition();
    std::uint8_t frame[P::c_frameBufferSize];
    std::size_t length = 0;
    bool found = false;
    for (std::int32_t frames = 0; frames < m_forwardLookFrameCount && !found;)
    {
        if (!file.F_readFrame(frame, length))
        {
            if (length != 2)
                break;
            // Two bytes were read and one is given back, so each bad head moves the reading on by
            // one byte until a plausible one comes.
            file.Seek(-1, CPelkorFile::current);
            continue;
        }
        ++frames;
        found = F_impliesGeneration(frame, length, generation);
    }
    file.Seek(static_cast<std::int64_t>(start), CPelkorFile::begin);
    return found;
}

// Reads the beginning and the end of a file, passes the valid frames to a collector and turns its
// findings into the file's record. False when the file does not open, the generation stays
// undetected or the collector refuses a frame; info is then unchanged.
bool CPelkorFileSet::F_collectChronoInfo(const std::string& path, _S_fileChronoInfo& info)
{
    CPelkorFile file;
    if (!file.Open(path, CPelkorFile::modeRead))
        return false;
    const std::uint64_t size = file.GetLength();
    CChronoInfoCollector collector(m_notifier, m_maxMissingCount);
    int generation = P::insGenerationUnknown;
    bool windowChecked = false;
    std::uint8_t frame[P::c_frameBufferSize];
    std::size_t length = 0;

    for (;;)
    {
        const std::uint64_t position = file.GetPosition();
        // Done once, when the beginning has been read. With 10000000 bytes and both scan sizes
        // 1000000, the reading jumps to 9000000; where the two parts meet or overlap, it simply
        // reads on. The size is compared first so that the unsigned difference cannot wrap.
        if (!windowChecked && position > m_beginScanSize)
        {
            windowChecked = true;
            if (size > m_endScanSize && position < size - m_endScanSize)
                file.Seek(static_cast<std::int64_t>(size - m_endScanSize), CPelkorFile::begin);
            continue;
        }
        if (!file.F_readFrame(frame, length))
        {
            if (length != 2)
                break; // end of the file
            file.Seek(-1, CPelkorFile::current);
            continue;
        }
        P::_S_frameCheck check;
        bool valid = P::F_validateFrame(generation, frame, length, check);
        // Only the unsupported flag is set, so the frame is judged again once the generation is
        // known. The detection starts at this very frame, which may settle the question itself.
        if (!valid && check.unsupported && !check.unknownId && !check.unknownVersion && !check.sizeError)
        {
            P::E_insGeneration found = P::insGenerationUnknown;
            file.Seek(static_cast<std::int64_t>(position), CPelkorFile::begin);
            if (!F_detectFileGeneration(file, found))
            {
                P_report(2, F_formatMessage(MessageId::insGenerationNotDetected));
                return false;
            }
            // Back behind the frame that is still held in the local buffer, so it is validated
            // again without another read.
            file.Seek(static_cast<std::int64_t>(position + length), CPelkorFile::begin);
            generation = found;
            valid = P::F_validateFrame(generation, frame, length, check);
        }
        if (!valid)
        {
            // On by one byte rather than by the frame's length: in a frame that failed, the length
            // byte may be wrong and would carry the reading past a good frame.
            file.Seek(static_cast<std::int64_t>(position + 1), CPelkorFile::begin);
            continue;
        }
        // The position goes over in two halves, low then high: 4294967301 becomes 5 and 1.
        if (!collector.F_parse(frame, length, static_cast<std::uint32_t>(position),
                               static_cast<std::uint32_t>(position >> 32)))
            return false;
    }

    info = _S_fileChronoInfo();
    info.path = path;
    info.hasImuSpan = collector.F_getImuCounters(info.firstImuTimeTag, info.firstImuCounter,
                                                 info.lastImuTimeTag, info.lastImuCounter);
    const Business_Inertial::CImuFrequencyDetector& detector = collector.F_getFrequencyDetector();
    // Rounded to a whole number, 99.98 to 100, because F_isImuContinuation compares the
    // frequencies of two files for equality.
    if (info.hasImuSpan && detector.F_isRateAvailable())
        info.imuFrequency = std::floor(detector.F_getRate() + 0.5);

    bool datePresent = false;
    if (collector.F_getImuDates(info.firstImuDate, info.lastImuDate, datePresent))
    {
        if (!datePresent && info.lastImuDate < info.firstImuDate)
        {
            // Times of day only: the last one lies on a later day.
            const std::uint64_t behind = info.firstImuDate.F_getTicks() - info.lastImuDate.F_getTicks();
            // Rounded up to whole days: from 23:00 to 01:00 the last time is 22 hours behind,
            // which gives one day and puts it at 01:00 on the next.
            const std::uint64_t days = (behind + CDateTime::TICKS_PER_DAY - 1) / CDateTime::TICKS_PER_DAY;
            Tools_DateTime::CDateTimeSpan span;
            span.P_setSeconds(static_cast<double>(days) *
                              static_cast<double>(Tools_DateTime::c_secondsPerDay));
            info.lastImuDate += span;
        }
        // Bare times of day were put in order above, so only real dates still need the test.
        info.imuDatesUsable = !datePresent ? true : F_inOrder(info.firstImuDate, info.lastImuDate);
    }
    if (const CChronoInfoCollector::_S_dateSpan* usbl = collector.F_getUsblSpan())
    {
        info.firstUsblDate = usbl->firstDate;
        info.lastUsblDate = usbl->lastDate;
        info.usblDatesUsable = F_inOrder(usbl->firstDate, usbl->lastDate);
    }
    if (const CChronoInfoCollector::_S_dateSpan* haldor = collector.F_getHaldorSpan())
    {
        info.firstHaldorDate = haldor->firstDate;
        info.lastHaldorDate = haldor->lastDate;
        info.haldorDatesUsable = F_inOrder(haldor->firstDate, haldor->lastDate);
    }
    return true;
}

// Tells whether later starts where earlier stopped, by comparing the time between them with the
// number of frames between their counters. The counters give only the remainder of 6000: at 100 Hz
// a gap of 70 seconds looks like 1000 frames, or 10 seconds, and the ratio of 700 percent refuses
// it.
bool CPelkorFileSet::F_isImuContinuation(const _S_fileChronoInfo& earlier,
                                         const _S_fileChronoInfo& later) const
{
    if (!earlier.hasImuSpan || !later.hasImuSpan || earlier.imuFrequency != later.imuFrequency ||
        !(earlier.imuFrequency > 0.0))
        return false;
    // Counters run modulo 6000; equal counters are 6000 frames apart.
    std::uint32_t frames = later.firstImuCounter;
    // From 5990 to 10 the sum is 10 + 6000 - 5990 = 20 frames.
    if (later.firstImuCounter <= earlier.lastImuCounter)
        frames += c_counterModulo;
    frames -= earlier.lastImuCounter;
    // The 0.5 rounds to the nearest unit, and the limit below keeps the value within what a 64-bit
    // integer can hold.
    const double expectedUnits = static_cast<std::uint16_t>(frames) / earlier.imuFrequency *
                                     static_cast<double>(Tools_DateTime::c_insTimeUnitsPerSecond) +
                                 0.5;
    const std::uint64_t expected = static_cast<std::uint64_t>(std::min(expectedUnits, 1.8e19));
    // Time tags run modulo one day; equal tags are a day apart.
    std::int64_t measured = static_cast<std::int64_t>(later.firstImuTimeTag) - earlier.lastImuTimeTag;
    if (later.firstImuTimeTag <= earlier.lastImuTimeTag)
        measured += c_timeTagsPerDay;
    if (expected == 0 || measured <= 0)
        return false;
    // In percent: with an allowed error of 5, a measured 21 against an expected 20 gives 105 and
    // passes, while 22 gives 110 and fails.
    const double ratio = 100.0 * static_cast<double>(measured) / static_cast<double>(expected);
    return ratio >= 100.0 - m_maxImuClockError && ratio <= 100.0 + m_maxImuClockError;
}

// Grows a chain at both ends from the first record. From C, A, B, file A does not touch C yet, B
// goes in front of it, and the next pass puts A before B. The first fit is kept and not
// reconsidered; if a file stays left over, records is unchanged.
bool CPelkorFileSet::F_chainByImuClock(std::vector<_S_fileChronoInfo>& records) const
{
    if (records.empty())
        return true;
    std::deque<_S_fileChronoInfo> chain{records.front()};
    std::vector<_S_fileChronoInfo> rest(records.begin() + 1, records.end());
    while (!rest.empty())
    {
        bool placed = false;
        for (auto it = rest.begin(); it != rest.end(); ++it)
        {
            if (F_isImuContinuation(*it, chain.front()))
                chain.push_front(*it);
            else if (F_isImuContinuation(chain.back(), *it))
                chain.push_back(*it);
            else
                continue;
            // Erasing invalidates the iterator, so the search starts again from the beginning,
            // where files passed over before may now fit.
            rest.erase(it);
            placed = true;
            break;
        }
        if (!placed)
            return false;
    }
    records.assign(chain.begin(), chain.end());
    return true;
}

bool CPelkorFileSet::F_sortByDates(std::vector<_S_fileChronoInfo>& records,
                                   CDateTime _S_fileChronoInfo::*first,
                                   CDateTime _S_fileChronoInfo::*last) const
{
    // Sorted by first then last date, a strict weak ordering whatever the dates are; the files must
    // then follow one another without overlap.
    std::stable_sort(records.begin(), records.end(),
                     [first, last](const _S_fileChronoInfo& a, const _S_fileChronoInfo& b)
                     {
                         return std::make_tuple(F_dateKey(a.*first), F_dateKey(a.*last)) <
                                std::make_tuple(F_dateKey(b.*first), F_dateKey(b.*last));
                     });
    for (std::size_t i = 1; i < records.size(); ++i)
    {
        const CDateTime& earlierLast = records[i - 1].*last;
        const CDateTime& laterFirst = records[i].*first;
        // Equal dates count as overlap. The last file's own last date is not tested, so it may be
        // invalid. On failure the records stay sorted, but F_sortSmart does not take them over.
        if (!earlierLast.F_isValid() || !laterFirst.F_isValid() || !(earlierLast < laterFirst))
            return false;
    }
    return true;
}

// Changes m_paths only once a complete order is found; every failure leaves the list as it was.
bool CPelkorFileSet::F_sortSmart()
{
    std::vector<_S_fileChronoInfo> records;
    records.reserve(m_paths.size());
    for (const std::string& path : m_paths)
    {
        _S_fileChronoInfo info;
        bool collected = false;
        try
        {
            collected = F_collectChronoInfo(path, info);
        }
        catch (const CFileException&)
        {
            // A read error counts as a file without usable times and ends the sort instead of
            // reaching the caller.
            collected = false;
        }
        if (!collected)
        {
            P_report(2, F_formatMessage(MessageId::timeSynchronisationNotCollected, {path}));
            return false;
        }
        records.push_back(std::move(info));
    }

    // One source must serve every file, since times from different sources are not compared with
    // each other.
    const auto all = [&records](auto predicate)
    { return std::all_of(records.begin(), records.end(), predicate); };
    // The first source that all files have decides alone: if its dates overlap, the sort fails and
    // the later ones are not tried. An empty list passes the first test and counts as sorted.
    bool sorted = false;
    if (all([](const _S_fileChronoInfo& r) { return r.usblDatesUsable; }))
        sorted = F_sortByDates(records, &_S_fileChronoInfo::firstUsblDate, &_S_fileChronoInfo::lastUsblDate);
    else if (all([](const _S_fileChronoInfo& r) { return r.haldorDatesUsable; }))
        sorted =
            F_sortByDates(records, &_S_fileChronoInfo::firstHaldorDate, &_S_fileChronoInfo::lastHaldorDate);
    else if (all([](const _S_fileChronoInfo& r) { return r.hasImuSpan && r.imuDatesUsable; }))
        sorted = F_sortByDates(records, &_S_fileChronoInfo::firstImuDate, &_S_fileChronoInfo::lastImuDate);
    else if (all([](const _S_fileChronoInfo& r) { return r.hasImuSpan; }))
        sorted = F_chainByImuClock(records);
    if (!sorted)
        return false;

    for (std::size_t i = 0; i < records.size(); ++i)
        m_paths[i] = records[i].path;
    return true;
}

} // namespace Application_PelkorDecode
