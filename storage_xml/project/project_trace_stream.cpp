/*
 * Writes text to a file through one shared stream, with a mutex around each operation; errors stay
 * in the stream's state until an F_open that finds it closed clears them.
 */
#include "storage_xml/project/project_trace_stream.h"

namespace Storage_Xml
{

CProjectTraceStream& CProjectTraceStream::F_get()
{
    static CProjectTraceStream stream;
    return stream;
}

bool CProjectTraceStream::F_open(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream.is_open())
    {
        // The earlier file stays open, but P_write now drops its text until P_close and a new
        // F_open.
        m_stream.setstate(std::ios::failbit);
        return false;
    }
    m_stream.clear();
    m_stream.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    return m_stream.is_open() && m_stream.good();
}

void CProjectTraceStream::P_close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_stream.is_open())
    {
        m_stream.setstate(std::ios::failbit);
        return;
    }
    m_stream.close();
}

bool CProjectTraceStream::F_isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stream.is_open();
}

bool CProjectTraceStream::F_isFailed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stream.fail();
}

void CProjectTraceStream::P_write(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Text arriving while closed or failed is dropped without a report; F_isFailed shows only the
    // failure.
    if (m_stream.is_open() && m_stream.good())
        m_stream << text;
}

} // namespace Storage_Xml
