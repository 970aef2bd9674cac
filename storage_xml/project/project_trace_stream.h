#pragma once

#include "platform/file_stream.h"
#include <mutex>
#include <string>

namespace Storage_Xml
{

// The trace of a project-file read: one file stream of the program, open only while a project
// file is read. Writes while it is closed or after it failed are lost; reading goes on.
class CProjectTraceStream
{
  public:
    // The program's stream, created on first use.
    static CProjectTraceStream& F_get();

    CProjectTraceStream(const CProjectTraceStream&) = delete;
    CProjectTraceStream& operator=(const CProjectTraceStream&) = delete;

    // Opens the file for writing, truncating it. When the stream is already open it is marked
    // failed instead; when the file cannot be opened the stream is failed. False in both cases.
    bool F_open(const std::string& path);
    // Closes the stream; closing a closed stream marks it failed.
    void P_close();

    bool F_isOpen() const;
    // Failed: writes are lost until the next successful open.
    bool F_isFailed() const;

    // Appends the text while the stream is open and has not failed.
    void P_write(const std::string& text);
    CProjectTraceStream& operator<<(const std::string& text)
    {
        P_write(text);
        return *this;
    }

  private:
    CProjectTraceStream() = default;

    mutable std::mutex m_mutex;
    Platform::COutputFileStream m_stream;
};

} // namespace Storage_Xml
