/*
 * Pairs the records of two passes through two files. After a successful open, each write appends
 * to the file of the current direction and counts the record; preparing then sets the forward file
 * to its start and the backward file to its end, and each read moves one forwards and the other
 * back by a record. File exceptions are caught here and do not reach the caller.
 */
#include "engine/readers/jyn_buffered_input.h"

#include "engine/outputs/temporary_file.h"

#include "platform/file_exception.h"

namespace Application_PelkorIns
{

namespace
{

// The destructor gets here through P_removeFiles, so an exception must not escape.
void P_close(Storage::CBufferFile& file)
{
    if (!file.F_isBufferOpen())
        return;
    try
    {
        file.Close();
    }
    catch (const Platform::CFileException&)
    {
        // The file is closed anyway and deleted right after.
    }
}

} // namespace

CJynBufferedInput::~CJynBufferedInput()
{
    P_removeFiles();
}

void CJynBufferedInput::P_removeFiles()
{
    // Closed first, so that neither buffer still has its file open when the temporary file is
    // released.
    P_close(m_forward);
    P_close(m_backward);
    m_forwardFile.reset();
    m_backwardFile.reset();
}

bool CJynBufferedInput::F_open(std::int32_t mode)
{
    P_removeFiles();
    m_forwardCount = m_backwardCount = m_remaining = 0;
    m_forwardFile = F_makeTemporaryFile("MRG");
    m_backwardFile = m_forwardFile ? F_makeTemporaryFile("MRG") : nullptr;
    if (!m_forwardFile || !m_backwardFile)
    {
        P_removeFiles();
        return false;
    }
    m_mode = m_direction = mode;
    const unsigned flags = Platform::CFile::modeCreate | Platform::CFile::modeReadWrite;
    if (!m_forward.Open(F_getForwardPath(), flags) || !m_backward.Open(F_getBackwardPath(), flags))
    {
        P_removeFiles();
        return false;
    }
    return true;
}

bool CJynBufferedInput::F_write(const void* data, std::size_t size)
{
    Storage::CBufferFile& file = m_direction == 0 ? m_forward : m_backward;
    if (!file.F_isBufferOpen())
        return false;
    try
    {
        file.Write(data, size);
    }
    catch (const Platform::CFileException&)
    {
        return false;
    }
    // Counted only after the write succeeded, because F_prepareRead compares the two counts to
    // decide whether the records pair up.
    ++(m_direction == 0 ? m_forwardCount : m_backwardCount);
    return true;
}

bool CJynBufferedInput::F_prepareRead()
{
    if (m_forwardCount != m_backwardCount || m_mode == c_modeFromEnd || !m_forward.F_isBufferOpen() ||
        !m_backward.F_isBufferOpen())
        return false;
    try
    {
        // Records still held in the write buffers must be in the files before the positions move.
        m_forward.Flush();
        m_backward.Flush();
        m_forward.Seek(0, Platform::CFile::begin);
        m_backward.Seek(0, Platform::CFile::end);
    }
    catch (const Platform::CFileException&)
    {
        return false;
    }
    m_remaining = m_forwardCount;
    return true;
}

bool CJynBufferedInput::F_read(void* forwardRecord, void* backwardRecord, std::size_t size)
{
    --m_remaining;
    if (!m_forward.F_isBufferOpen() || !m_backward.F_isBufferOpen())
        return false;
    // Made signed before negating: a negated size_t would wrap to a huge positive offset.
    const auto back = -static_cast<std::int64_t>(size);
    try
    {
        if (m_forward.Read(forwardRecord, size) != size)
            return false;
        // With less than one record before the position, the seek back would pass the start of the
        // file.
        if (m_backward.GetPosition() < size)
            return false;
        m_backward.Seek(back, Platform::CFile::current);
        if (m_backward.Read(backwardRecord, size) != size)
            return false;
        // The read moved the position forwards again. With three 100-byte records it goes 300,
        // 200, 300, 200, so the next call reads the second record.
        m_backward.Seek(back, Platform::CFile::current);
    }
    catch (const Platform::CFileException&)
    {
        return false;
    }
    return true;
}

} // namespace Application_PelkorIns
