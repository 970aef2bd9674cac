/*
 * Stores the covariances and states of the two filter passes slot by slot and hands them back
 * paired in time. F_open comes first; a slot is then F_storeCovariance, one F_storeStates per step
 * and F_storeEndCovariance, the direction choosing the file and the slot state used.
 * F_storeInformation writes to its own file whatever the direction. Once both passes have stored
 * equally many slots, F_prepareSmoothing closes what is still open and positions the files;
 * F_readTimeSlot then walks the forward file up and the backward file down, while
 * F_readInformation goes through the events from the start.
 */
#include "engine/passes/jyn_smoothing_input.h"

#include "engine/outputs/temporary_file.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "platform/file_exception.h"

#include <cstring>
#include <filesystem>

namespace Application_PelkorIns
{

namespace
{

using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

constexpr int c_error = 2;

// Times go to the files as elapsed ticks in a signed 64-bit integer; F_timeOf is the way back, so
// the two must stay inverse.
std::int64_t F_ticksOf(const CProcessingTime& time)
{
    return time.F_getElapsedTime().F_getTicks();
}

CProcessingTime F_timeOf(std::int64_t ticks)
{
    return CProcessingTime(CDateTimeSpan(ticks));
}

// Lays value's bytes at at and moves it past them.
template <class T> void P_put(std::uint8_t*& at, const T& value)
{
    // Copied bytewise because the target may be unaligned: after a 5-byte key the next field
    // starts at an odd offset. An array argument deduces T as the whole array, so the 15 states go
    // in with one call.
    std::memcpy(at, &value, sizeof(T));
    at += sizeof(T);
}

// The counterpart of P_put, copying for the same reason. It does not advance the pointer, so
// callers add their own offsets.
template <class T> T F_take(const std::uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// The data file's identity within the run, as the source keys give it.
std::int32_t F_dataFileIdentifier(const _S_sensorEvent& event)
{
    if (!event.m_dataSource)
        return 0;
    // The object's address cut to its low 32 bits, to fit the four bytes the event head has for
    // it. F_readInformation skips this field.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.m_dataSource->F_getDataFile())));
}

} // namespace

// The closing has to be explicit: m_files is declared after the three buffer files and is
// therefore destroyed before them, which would drop the temporaries while the buffers still have
// them open.
CJynSmoothingInput::~CJynSmoothingInput()
{
    P_removeFiles();
}

// Also used by F_open, both to start afresh and to back out halfway, so it copes with files that
// were not opened and entries of m_files that are still null.
void CJynSmoothingInput::P_removeFiles()
{
    for (Storage::CBufferFile* file : {&m_forward, &m_backward, &m_information})
    {
        if (!file->F_isBufferOpen())
            continue;
        try
        {
            // Emptied first: closing commits a file to the disk, which its content need not reach.
            file->SetLength(0);
            file->Close();
        }
        catch (const Platform::CFileException&)
        {
            // Deleted right after.
        }
    }
    for (auto& file : m_files)
        file.reset();
}

// Returns false so that a caller can report and leave in one statement.
bool CJynSmoothingInput::F_fail(std::uint32_t id, const std::string& insert)
{
    m_notifier.P_onMessage(c_error, F_formatMessage(id, {insert}));
    return false;
}

bool CJynSmoothingInput::F_open(std::int32_t mode)
{
    P_removeFiles();
    m_forwardSlots = m_backwardSlots = m_remaining = 0;
    // m_slotStart needs no clearing: its content is written out only while the matching flag is
    // set, and F_storeCovariance fills it before setting that flag.
    m_slotOpen[0] = m_slotOpen[1] = false;
    for (auto& file : m_files)
    {
        file = F_makeTemporaryFile("MRG");
        if (!file)
        {
            m_notifier.P_onMessage(c_error, F_formatMessage(MessageId::temporaryNameFailed));
            P_removeFiles();
            return false;
        }
    }
    // The direction takes the mode's value, so with any mode but 0 the first slots go to the
    // backward file until P_setDirection is called.
    m_mode = m_direction = mode;
    Storage::CBufferFile* files[3] = {&m_forward, &m_backward, &m_information};
    for (int i = 0; i < 3; ++i)
    {
        Platform::CFileException error;
        if (!files[i]->Open(m_files[i]->F_getPath(),
                            Platform::CFile::modeCreate | Platform::CFile::modeReadWrite, &error))
        {
            F_fail(MessageId::smoothingFileCreationFailed, error.what());
            P_removeFiles();
            return false;
        }
    }
    return true;
}

bool CJynSmoothingInput::F_write(Storage::CBufferFile& file, const void* data, std::size_t size)
{
    if (!file.F_isBufferOpen())
        return F_fail(MessageId::smoothingFileWriteFailed, "the file is not open");
    try
    {
        file.Write(data, size);
    }
    catch (const Platform::CFileException& error)
    {
        return F_fail(MessageId::smoothingFileWriteFailed, error.what());
    }
    return true;
}

bool CJynSmoothingInput::F_read(Storage::CBufferFile& file, void* data, std::size_t size)
{
    if (!file.F_isBufferOpen())
        return F_fail(MessageId::smoothingFileReadFailed, "the file is not open");
    try
    {
        // A short read counts as a failure, since callers decode the full size from the buffer.
        if (file.Read(data, size) != size)
            return F_fail(MessageId::smoothingFileReadFailed, "unexpected end of file");
    }
    catch (const Platform::CFileException& error)
    {
        return F_fail(MessageId::smoothingFileReadFailed, error.what());
    }
    return true;
}

// Does nothing when the direction has no open slot, so a slot gets a single end block however many
// callers try to close it. The flag falls only after the write has succeeded.
bool CJynSmoothingInput::F_closeSlot(const double* covariance)
{
    const int pass = m_direction == 0 ? 0 : 1;
    if (!m_slotOpen[pass])
        return true;
    if (!F_write(pass == 0 ? m_forward : m_backward, covariance, c_covarianceBytes))
        return false;
    m_slotOpen[pass] = false;
    return true;
}

bool CJynSmoothingInput::F_storeCovariance()
{
    const int pass = m_direction == 0 ? 0 : 1;
    // A slot that no Kalman cycle closed keeps its start block throughout.
    if (!F_closeSlot(m_slotStart[pass]))
        return false;
    // This buffer still held the previous slot's start block, which F_closeSlot may just have
    // written as its end block. Fetching the new covariance before that call would overwrite it.
    double* covariance = m_slotStart[pass];
    const VORNA_Status status = m_vorna.VORNA_FwdBwdGetCovMatrix(covariance);
    if (status != VORNA_STATUS_OK)
        return F_fail(MessageId::vornaCovarianceFailed, F_getVornaStatusText(status));
    if (!F_write(pass == 0 ? m_forward : m_backward, covariance, c_covarianceBytes))
        return false;
    m_slotOpen[pass] = true;
    ++(pass == 0 ? m_forwardSlots : m_backwardSlots);
    return true;
}

// To be called after the closing Kalman cycle and before the next F_storeCovariance; otherwise
// that call closes the slot with its start block and the prediction is not stored.
bool CJynSmoothingInput::F_storeEndCovariance()
{
    if (!m_slotOpen[m_direction == 0 ? 0 : 1])
        return true;
    double covariance[c_covarianceCount];
    const VORNA_Status status = m_vorna.VORNA_FwdBwdGetPriorCovMatrix(covariance);
    if (status != VORNA_STATUS_OK)
        return F_fail(MessageId::vornaCovarianceFailed, F_getVornaStatusText(status));
    return F_closeSlot(covariance);
}

// The record is appended without checking that a slot is open, so F_storeCovariance must have come
// first. F_readTimeSlot finds records by position alone, between the slot's two covariance blocks.
bool CJynSmoothingInput::F_storeStates(const CProcessingTime& start, const CProcessingTime& end)
{
    double states[c_stateCount];
    VORNA_Status status = m_vorna.VORNA_FwdBwdGetStates(states);
    if (status != VORNA_STATUS_OK)
        return F_fail(MessageId::vornaStatesFailed, F_getVornaStatusText(status));
    double geoidHeight = 0.0;
    if ((status = m_vorna.VORNA_GetGeoidHeight(&geoidHeight)) != VORNA_STATUS_OK)
        return F_fail(MessageId::vornaGeoidHeightFailed, F_getVornaStatusText(status));
    // Stored every sample: laid out in place, without an allocation.
    std::uint8_t record[c_stateRecordBytes];
    std::uint8_t* at = record;
    P_put(at, F_ticksOf(start));
    P_put(at, F_ticksOf(end));
    P_put(at, states);
    P_put(at, geoidHeight);
    // 8 + 8 + 120 + 8 = 144 bytes. F_readTimeSlot relies on the resulting offsets: times at 0 and
    // 8, states at 16, geoid height at 136.
    static_assert(2 * sizeof(std::int64_t) + sizeof states + sizeof geoidHeight == c_stateRecordBytes);
    return F_write(m_direction == 0 ? m_forward : m_backward, record, sizeof record);
}

bool CJynSmoothingInput::F_storeInformation(const CProcessingTime& t0, const CProcessingTime& t1,
                                            const std::vector<_S_sensorEvent>& events)
{
    // The keys are kept whole: a cut key would no longer match its synchronised output. The record's
    // buffer is kept from one sample to the next. Its head gives the size of the rest, which is read back
    // in one piece.
    const auto count = static_cast<std::uint32_t>(events.size());
    // One event with a 5-byte key and 4 bytes of user data gives 24 + 4 + 16 + 5 + 4 = 53 bytes,
    // of which the 29 after the head are the body. Without events the body is just the 4-byte
    // closing count.
    std::size_t size = c_informationHeadBytes + sizeof count;
    for (const _S_sensorEvent& event : events)
        size += c_eventHeadBytes + event.m_key.size() + sizeof event.m_userData;
    m_record.resize(size);
    std::uint8_t* at = m_record.data();
    P_put(at, F_ticksOf(t0));
    P_put(at, F_ticksOf(t1));
    P_put(at, count);
    P_put(at, static_cast<std::uint32_t>(size - c_informationHeadBytes));
    for (const _S_sensorEvent& event : events)
    {
        P_put(at, F_ticksOf(event.m_time));
        P_put(at, F_dataFileIdentifier(event));
        P_put(at, static_cast<std::uint32_t>(event.m_key.size()));
        std::memcpy(at, event.m_key.data(), event.m_key.size());
        at += event.m_key.size();
        P_put(at, event.m_userData);
    }
    // The count is repeated at the end so that F_readInformation can check that it walked the
    // events to the right place.
    P_put(at, count);
    return F_write(m_information, m_record.data(), size);
}

bool CJynSmoothingInput::F_prepareSmoothing()
{
    // Slots are paired by their position in the files, so one slot more in either pass would match
    // blocks of different times.
    if (m_forwardSlots != m_backwardSlots)
    {
        m_notifier.P_onMessage(c_error, F_formatMessage(MessageId::smoothingSlotCountsDiffer));
        return false;
    }
    if (m_mode == c_modeFromEnd)
        return F_fail(MessageId::featureNotImplemented, "start processing from end");
    const std::int32_t direction = m_direction;
    // F_closeSlot picks its file from m_direction, which is therefore set to each pass in turn and
    // put back afterwards. A slot still open here gets its start block as end block, giving it the
    // full length F_readTimeSlot expects.
    for (const std::int32_t pass : {0, 1})
    {
        m_direction = pass;
        if (!F_closeSlot(m_slotStart[pass]))
            return false;
    }
    m_direction = direction;
    try
    {
        // The seeks hand the buffered records to the files, which the reads then see; the stores are
        // temporaries, removed with the run, so they are not committed to the disk (a wait of its own).
        m_forward.Seek(0, Platform::CFile::begin);
        m_information.Seek(0, Platform::CFile::begin);
        // The backward file is read from its end, where the earliest slot in time lies.
        m_backward.Seek(0, Platform::CFile::end);
    }
    catch (const Platform::CFileException& error)
    {
        return F_fail(MessageId::smoothingFileReadFailed, error.what());
    }
    m_remaining = m_forwardSlots;
    return true;
}

// The files do not record n: the caller must pass the number of steps both passes stored for this
// slot, or this read and the following ones are misplaced. The forward results are filled in
// before the backward file is touched, so after a false return the outputs may be partly written
// and the forward file already advanced.
bool CJynSmoothingInput::F_readTimeSlot(int n, double* forwardCovariance, double* backwardCovariance,
                                        double* forwardStates, double* backwardStates,
                                        Business_Processing::CProcessingPeriod* periods,
                                        double* forwardGeoidHeights, double* forwardEndCovariance,
                                        double* backwardEndCovariance)
{
    if (n <= 0)
        return F_fail(MessageId::smoothingFileReadFailed, "empty time slot");
    const std::size_t recordBytes = c_stateRecordBytes * static_cast<std::size_t>(n);
    // For n = 2 this is 1600 + 288 = 1888 bytes, with the end block at offset 800 + 288 = 1088.
    const std::size_t slotBytes = 2 * c_covarianceBytes + recordBytes;
    std::vector<std::uint8_t> block(slotBytes);
    if (!F_read(m_forward, block.data(), slotBytes))
        return false;
    std::memcpy(forwardCovariance, block.data(), c_covarianceBytes);
    if (forwardEndCovariance)
        std::memcpy(forwardEndCovariance, block.data() + c_covarianceBytes + recordBytes, c_covarianceBytes);
    for (int i = 0; i < n; ++i)
    {
        const std::uint8_t* record = block.data() + c_covarianceBytes + c_stateRecordBytes * i;
        periods[i] = Business_Processing::CProcessingPeriod(F_timeOf(F_take<std::int64_t>(record)),
                                                            F_timeOf(F_take<std::int64_t>(record + 8)));
        std::memcpy(forwardStates + c_stateCount * i, record + 16, c_stateCount * sizeof(double));
        forwardGeoidHeights[i] = F_take<double>(record + 16 + c_stateCount * 8);
    }
    try
    {
        // The position is the end of the slot to read. With two slots of 1888 bytes it goes 3776,
        // 1888, 0, and a third call stops here.
        if (m_backward.GetPosition() < slotBytes)
            return F_fail(MessageId::smoothingFileReadFailed, "unexpected start of file");
        m_backward.Seek(-static_cast<std::int64_t>(slotBytes), Platform::CFile::current);
    }
    catch (const Platform::CFileException& error)
    {
        return F_fail(MessageId::smoothingFileReadFailed, error.what());
    }
    if (!F_read(m_backward, block.data(), slotBytes))
        return false;
    try
    {
        // Reading moved the position back up to the slot's end; this returns it to the slot's
        // start, which is the end of the next one to read.
        m_backward.Seek(-static_cast<std::int64_t>(slotBytes), Platform::CFile::current);
    }
    catch (const Platform::CFileException& error)
    {
        return F_fail(MessageId::smoothingFileReadFailed, error.what());
    }
    std::memcpy(backwardCovariance, block.data(), c_covarianceBytes);
    if (backwardEndCovariance)
        std::memcpy(backwardEndCovariance, block.data() + c_covarianceBytes + recordBytes, c_covarianceBytes);
    // The backward pass wrote the slot's steps in decreasing time.
    for (int i = 0; i < n; ++i)
        std::memcpy(backwardStates + c_stateCount * (n - 1 - i),
                    block.data() + c_covarianceBytes + c_stateRecordBytes * i + 16,
                    c_stateCount * sizeof(double));
    // Counted down only when both halves were read. The count does not limit the reads; callers
    // get it from F_getRemaining.
    --m_remaining;
    return true;
}

bool CJynSmoothingInput::F_readInformation(CProcessingTime& t0, CProcessingTime& t1,
                                           std::vector<_S_sensorEvent>& events)
{
    // Emptied before anything can fail, so no events of an earlier record remain; a failure
    // further on can still leave the first events of this one.
    events.clear();
    std::uint8_t head[c_informationHeadBytes];
    if (!F_read(m_information, head, sizeof head))
        return false;
    t0 = F_timeOf(F_take<std::int64_t>(head));
    t1 = F_timeOf(F_take<std::int64_t>(head + 8));
    const auto count = F_take<std::uint32_t>(head + 16);
    const auto bodySize = F_take<std::uint32_t>(head + 20);
    // No record of a run comes near this; a larger one is a damaged file, not an allocation to try.
    if (bodySize > c_largestInformationBody || bodySize < sizeof count)
        return F_fail(MessageId::smoothingFileReadFailed, "damaged event record");
    m_body.resize(bodySize);
    if (!F_read(m_information, m_body.data(), bodySize))
        return false;
    const std::uint8_t* at = m_body.data();
    // Points at the closing count, not past the body. The size check above guarantees these four
    // bytes, so end does not fall before at.
    const std::uint8_t* const end = at + bodySize - sizeof count;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Checked per event, so a wrong count ends in an error instead of a read beyond the body.
        if (end - at < static_cast<std::ptrdiff_t>(c_eventHeadBytes))
            return F_fail(MessageId::smoothingFileReadFailed, "damaged event record");
        _S_sensorEvent event;
        event.m_time = F_timeOf(F_take<std::int64_t>(at));
        // The head is time at 0, data-file identifier at 8 and key length at 12; the identifier is
        // passed over and m_dataSource is not set here.
        const auto keyLength = F_take<std::uint32_t>(at + 12);
        at += c_eventHeadBytes;
        // Key and user data are checked together. In a 29-byte body, end is at 25 and the first
        // head leaves 9 bytes, just enough for a 5-byte key and its 4 bytes.
        if (static_cast<std::size_t>(end - at) < keyLength + sizeof(std::int32_t))
            return F_fail(MessageId::smoothingFileReadFailed, "damaged event record");
        event.m_key.assign(reinterpret_cast<const char*>(at), keyLength);
        at += keyLength;
        event.m_userData = F_take<std::int32_t>(at);
        at += sizeof(std::int32_t);
        events.push_back(std::move(event));
    }
    // The events must fill the body exactly: bytes left over mean the count was too small, even if
    // both copies of it agree.
    if (at != end || F_take<std::uint32_t>(end) != count)
        return F_fail(MessageId::smoothingFileReadFailed, "the record's counts differ");
    return true;
}

} // namespace Application_PelkorIns
