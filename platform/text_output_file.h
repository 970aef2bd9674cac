#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace Platform
{

// A file written through the C library's buffer (an exporter's text, a report), created or emptied
// on open and closed on exec. It keeps the system's reason for its first failure (a full disk, a
// file-size limit, a disk that answered writes as done without keeping them), so that the writer can
// name it; after a failure nothing more is written.
class CTextOutputFile
{
  public:
    CTextOutputFile() = default;
    // Closes a file still open; an error of that close is kept but no longer seen.
    ~CTextOutputFile();
    CTextOutputFile(const CTextOutputFile&) = delete;
    CTextOutputFile& operator=(const CTextOutputFile&) = delete;

    bool F_open(const std::string& path);
    // False when this write or an earlier one failed.
    bool F_write(std::string_view text);
    // Writes what is buffered and closes; false when that failed or an earlier write did.
    bool F_close();

    // The system's error number of the first failure; 0 while none happened.
    int F_getError() const { return m_error; }
    // Its text ("No space left on device").
    std::string F_getErrorText() const;

  private:
    void P_fail();

    std::FILE* m_file = nullptr;
    int m_descriptor = -1;
    // The bytes handed to the file since it was opened (emptied).
    std::uint64_t m_written = 0;
    int m_error = 0;
};

} // namespace Platform
