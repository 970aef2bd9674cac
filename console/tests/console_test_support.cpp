/*
 * Collects what is written into a pipe on a background thread, so that a writer does not block on
 * a full pipe while a test runs.
 */
#include "console_test_support.h"

#include <unistd.h>

namespace Console_Test
{

CPipeCapture::CPipeCapture()
{
    m_pipe.F_create();
    m_reader = std::thread(
        [this]
        {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::read(m_pipe.F_getReadEnd(), buffer, sizeof buffer)) > 0)
                m_text.append(buffer, static_cast<std::size_t>(got));
        });
}

CPipeCapture::~CPipeCapture()
{
    F_finish();
}

std::string CPipeCapture::F_finish()
{
    // Closing the write end gives the reader its end of file; joining before that would wait
    // forever. A second call finds no thread to join and returns the same text.
    m_pipe.P_closeWriteEnd();
    if (m_reader.joinable())
        m_reader.join();
    return m_text;
}

} // namespace Console_Test
