#pragma once

#include "decoder/pelkor_file.h"
#include "decoder/pelkor_frame.h"
#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// The input raw logs of a decoding run: their paths, put in recording order (alphabetically or
// "smart", by the dates and IMU clocks found in each file), then read as one byte stream whose
// offsets run across the files in order. Frames cut across two files are joined.
//
// Reading operations raise Platform::CFileException when a system read fails or a file of the list
// cannot be opened on the way, so that the stream never ends early in silence.
class CPelkorFileSet
{
  public:
    // What the smart sort knows of one file.
    struct _S_fileChronoInfo
    {
        std::string path;
        bool hasImuSpan = false;           // at least two IMU frames
        double imuFrequency = 0.0;         // Hz, whole number; 0 when unknown
        std::uint32_t firstImuTimeTag = 0; // 0.1 ms within the day
        std::uint16_t firstImuCounter = 0;
        std::uint32_t lastImuTimeTag = 0;
        std::uint16_t lastImuCounter = 0;
        bool imuDatesUsable = false;
        Tools_DateTime::CDateTime firstImuDate;
        Tools_DateTime::CDateTime lastImuDate;
        bool usblDatesUsable = false;
        Tools_DateTime::CDateTime firstUsblDate;
        Tools_DateTime::CDateTime lastUsblDate;
        bool haldorDatesUsable = false;
        Tools_DateTime::CDateTime firstHaldorDate;
        Tools_DateTime::CDateTime lastHaldorDate;
    };

    CPelkorFileSet(Communication_Interface::IImporterNotification* notifier, std::vector<std::string> paths,
                   std::uint64_t beginScanSize, std::uint64_t endScanSize, std::int32_t forwardLookFrameCount,
                   std::uint16_t maxMissingCount, double maxImuClockError);
    ~CPelkorFileSet();
    CPelkorFileSet(const CPelkorFileSet&) = delete;
    CPelkorFileSet& operator=(const CPelkorFileSet&) = delete;

    const std::vector<std::string>& F_getPaths() const { return m_paths; }

    // By the full path text, character codes compared; always true.
    bool F_sortAlphabetically();
    // By USBL dates, Haldor dates, IMU dates or IMU clock chaining, the first key every file
    // offers; false, list unchanged, when a file cannot be scanned (reported) or the files cannot
    // be ordered (not reported).
    bool F_sortSmart();

    // The sum of the file sizes; false when a file cannot be opened, the file and the system's reason
    // then in F_getOpenError. A file found shorter than its size here when its reading ends was cut.
    bool F_getTotalSize(std::uint64_t& size) const;

    // Opens the first file at its start (the stream offset 0); false when it cannot be opened, the
    // system's reason then in F_getOpenError.
    bool F_openFirstFile();
    const std::string& F_getOpenError() const { return m_openError; }
    void P_closeFile();
    // Stream offset of the next byte to read.
    std::uint64_t F_getPosition() const
    {
        return m_hasCurrentFile ? m_currentStart + m_file.F_position() : 0;
    }
    // The open file's read-ahead bytes from the current position on, as
    // Storage_Pelkor::CPelkorFile::F_getBuffered (none when no file is open), and the skip over some.
    std::size_t F_getBuffered(const std::uint8_t*& bytes) const
    {
        bytes = nullptr;
        return m_hasCurrentFile ? m_file.F_getBuffered(bytes) : 0;
    }
    void P_skipBuffered(std::size_t count) { m_file.P_skipBuffered(count); }

    // An input that ended before the size it had when it was opened (F_getTotalSize, else its own
    // opening): cut while it was read.
    struct _S_cutInput
    {
        std::string path;
        std::uint64_t sizeAtOpening = 0;
        std::uint64_t read = 0;
        std::uint64_t streamOffset = 0; // of the first byte lost
    };
    // The inputs found cut so far, each once, in stream order. A file's end is looked at when the
    // reading moves past it and, for the last, on P_noteEndOfData at the end of the stream; the
    // list starts anew with F_openFirstFile.
    const std::vector<_S_cutInput>& F_getCutInputs() const { return m_cutInputs; }
    void P_noteEndOfData() { P_noteFileEnd(); }

    // Reads up to count bytes across file ends; the count read, less than asked only at the end of
    // the last file.
    std::size_t F_read(void* buffer, std::size_t count);
    // Moves by offset bytes from the current position, across files; a move past either end of the
    // stream stops there. False when a file on the way cannot be opened.
    bool F_seek(std::int64_t offset);
    // As Storage_Pelkor::CPelkorFile::F_readFrame, over the stream.
    bool F_readFrame(std::uint8_t* frame, std::size_t& length)
    {
        // Within one file the file's own frame read serves; a frame cut by the end of a file that
        // has a successor is joined across the two.
        if (m_hasCurrentFile)
        {
            const bool read = m_file.F_readFrame(frame, length);
            if (read || length == 2 || m_currentFile + 1 >= m_paths.size())
                return read;
        }
        return F_readFrameAcrossFiles(frame, length);
    }
    // As Storage_Pelkor::CPelkorFile::F_readFrameInPlace, over the stream: a frame joined across two
    // files is a copy inside the set. The bytes stay valid until the next operation on the set.
    bool F_readFrameInPlace(const std::uint8_t*& frame, std::size_t& length)
    {
        if (m_hasCurrentFile)
        {
            const bool read = m_file.F_readFrameInPlace(frame, length);
            if (read || length == 2 || m_currentFile + 1 >= m_paths.size())
                return read;
        }
        frame = m_joinedFrame;
        return F_readFrameAcrossFiles(m_joinedFrame, length);
    }
    // Moves to the next plausible frame start from the current position; false at the end of the
    // stream, position unchanged. skipped: the bytes passed over.
    bool F_resynchronize(std::uint64_t& skipped);
    // Looks ahead from the current position for the INS generation, over up to the forward-look
    // frame count of valid frames; the position is restored. False when none is found.
    bool F_detectGeneration(Communication_Protocol_Pelkor::E_insGeneration& generation);

    // Parts of the smart sort.
    bool F_collectChronoInfo(const std::string& path, _S_fileChronoInfo& info);
    bool F_detectFileGeneration(Storage_Pelkor::CPelkorFile& file,
                                Communication_Protocol_Pelkor::E_insGeneration& generation) const;
    bool F_chainByImuClock(std::vector<_S_fileChronoInfo>& records) const;
    bool F_isImuContinuation(const _S_fileChronoInfo& earlier, const _S_fileChronoInfo& later) const;

  private:
    bool F_readFrameAcrossFiles(std::uint8_t* frame, std::size_t& length);
    bool F_openFile(std::size_t index);
    bool F_openFileOrThrow(std::size_t index);
    bool F_sortByDates(std::vector<_S_fileChronoInfo>& records,
                       Tools_DateTime::CDateTime _S_fileChronoInfo::*first,
                       Tools_DateTime::CDateTime _S_fileChronoInfo::*last) const;
    void P_report(int level, const std::string& text) const;
    void P_noteFileEnd();

    Communication_Interface::IImporterNotification* m_notifier;
    std::vector<std::string> m_paths;
    std::uint64_t m_beginScanSize;
    std::uint64_t m_endScanSize;
    std::int32_t m_forwardLookFrameCount;
    std::uint16_t m_maxMissingCount;
    double m_maxImuClockError;
    bool m_hasCurrentFile;
    std::size_t m_currentFile;
    std::uint64_t m_currentStart; // stream offset of the open file's first byte
    std::uint64_t m_currentSize;
    mutable std::string m_openError;
    std::vector<_S_cutInput> m_cutInputs;
    mutable std::vector<std::uint64_t>
        m_sizesAtStart; // of the last F_getTotalSize, the sizes cuts are told by
    Storage_Pelkor::CPelkorFile m_file;
    std::uint8_t m_joinedFrame[Communication_Protocol_Pelkor::c_frameBufferSize]; // F_readFrameInPlace's copy
};

// Reads the frames that lie whole in a file set's read-ahead buffer through a cursor of its own, so
// that a reading loop keeps its place in registers across the calls it makes between frames. The set
// learns how far the cursor went on P_commit, which must come before any other use of the set.
class CBufferedFrameCursor
{
  public:
    explicit CBufferedFrameCursor(CPelkorFileSet& set) : m_set(set) { P_refresh(); }

    // The next frame, as CPelkorFileSet::F_readFrameInPlace reads it, when it lies whole in the
    // buffer: "$", a length byte of at least 4 and that many bytes. False, nothing moved, otherwise.
    bool F_next(const std::uint8_t*& frame, std::size_t& length)
    {
        if (!F_isWholeFrame(m_next, m_end, length))
            return false;
        frame = m_next;
        m_next += length;
        return true;
    }
    // What the taker of F_takeFrames does with a frame.
    enum class E_take
    {
        leave,    // the frame stays unread and the run ends
        takeNext, // the frame is read and the run goes on
        takeLast  // the frame is read and the run ends
    };
    // Offers take(frame, length, position) -> E_take the frames that follow whole in the buffer, as
    // F_next reads them, up to count of them; the frames read. The run keeps its place in locals, so
    // that what take calls cannot make it reload them.
    template <typename T_take> std::uint32_t F_takeFrames(std::uint32_t count, T_take&& take)
    {
        const std::uint8_t* next = m_next;
        const std::uint8_t* const end = m_end;
        std::uint64_t position = F_getPosition();
        std::uint32_t taken = 0;
        while (taken < count)
        {
            std::size_t length = 0;
            if (!F_isWholeFrame(next, end, length))
                break;
            const E_take answer = take(next, length, position);
            if (answer == E_take::leave)
                break;
            next += length;
            position += length;
            ++taken;
            if (answer == E_take::takeLast)
                break;
        }
        m_next = next;
        return taken;
    }
    // The stream offset of the next byte to read, with the cursor's frames counted.
    std::uint64_t F_getPosition() const { return m_start + static_cast<std::uint64_t>(m_next - m_begin); }
    // Hands the frames read to the set; the cursor is empty until P_refresh.
    void P_commit()
    {
        m_set.P_skipBuffered(static_cast<std::size_t>(m_next - m_begin));
        m_start = F_getPosition();
        m_begin = m_next = m_end;
    }
    // Takes up the set's buffer at its position; the frames read stay valid.
    void P_refresh()
    {
        const std::uint8_t* bytes = nullptr;
        const std::size_t count = m_set.F_getBuffered(bytes);
        m_start = m_set.F_getPosition();
        m_begin = m_next = bytes;
        m_end = bytes + count;
    }

  private:
    // Whether "$", a length byte of at least 4 and that many bytes lie from next to end; length: the
    // frame's length when they do.
    static bool F_isWholeFrame(const std::uint8_t* next, const std::uint8_t* end, std::size_t& length)
    {
        const std::size_t left = static_cast<std::size_t>(end - next);
        if (left < 2 || next[0] != Communication_Protocol_Pelkor::c_syncByte || next[1] < 4 || next[1] > left)
            return false;
        length = next[1];
        return true;
    }

    CPelkorFileSet& m_set;
    std::uint64_t m_start = 0; // stream offset of m_begin
    const std::uint8_t* m_begin = nullptr;
    const std::uint8_t* m_next = nullptr;
    const std::uint8_t* m_end = nullptr;
};

} // namespace Application_PelkorDecode
