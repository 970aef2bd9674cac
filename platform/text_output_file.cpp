#include "platform/text_output_file.h"

#include "platform/file.h"
#include "platform/output_paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform
{

CTextOutputFile::~CTextOutputFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void CTextOutputFile::P_fail()
{
    // A failure that left no number still fails: it reads as an input/output error.
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
}

bool CTextOutputFile::F_open(const std::string& path)
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    m_descriptor = -1;
    m_written = 0;
    m_error = 0;
    errno = 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0)
    {
        m_file = ::fdopen(fd, "wb");
        if (m_file == nullptr)
        {
            P_fail();
            ::close(fd);
            return false;
        }
        m_descriptor = fd;
        return true;
    }
    P_fail();
    return false;
}

bool CTextOutputFile::F_write(std::string_view text)
{
    if (m_error != 0 || m_file == nullptr)
    {
        if (m_error == 0)
            m_error = EBADF;
        return false;
    }
    errno = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
    {
        P_fail();
        return false;
    }
    m_written += text.size();
    return true;
}

bool CTextOutputFile::F_close()
{
    if (m_file == nullptr)
        return m_error == 0;
    errno = 0;
    const bool flushed = std::fflush(m_file) == 0;
    if (!flushed)
        P_fail();
    else if (!F_holdsWrittenBytes(m_descriptor, m_written))
        P_fail();
    errno = 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_descriptor = -1;
    if (!closed)
        P_fail();
    return closed && m_error == 0;
}

std::string CTextOutputFile::F_getErrorText() const
{
    return F_systemErrorText(m_error);
}

} // namespace Platform
