#pragma once

#include "platform/file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Storage_GenericText
{

// A column-oriented text file of some equipment, read as records (lines) cut at a record separator and
// split into columns at any character of a column separator. Each separator keeps at most its first
// 10 bytes.
class CGenericTextFile : public Platform::CFile
{
  public:
    static constexpr std::size_t MAX_SEPARATOR_LENGTH = 10;

    CGenericTextFile(const std::string& columnSeparator, const std::string& recordSeparator);

    // Opens for reading and starts at the beginning. CFile::Open works too.
    bool Open(const std::string& path, unsigned openFlags,
              Platform::CFileException* error = nullptr) override;
    // The position of the next byte that F_readLine reads.
    std::uint64_t GetPosition() const override;
    // Moves where F_readLine goes on reading.
    std::uint64_t Seek(std::int64_t offset, E_seekOrigin origin) override;

    // The next record without its separator; lines have no length limit. A separator that fails
    // part-way is tried again from the byte that broke it, so "a CR CR LF b" splits on the CR LF.
    // With the separator "\n" a carriage return before it belongs to the line end too: spreadsheets
    // write CR LF. False when the end of the file came before any byte (and always with an empty
    // record separator).
    bool F_readLine(std::string& line);
    // The longest line that F_readLine returns whole, 0 (the default) for no limit. A longer line
    // comes in parts of at most that many bytes, so that memory stays bounded whatever the file
    // holds: its first part with F_isLineCut, the parts after it with F_isLineContinued.
    void P_setMaxLineLength(std::size_t length) { m_maxLineLength = length; }
    // The line last read stops before its end: the next read goes on with it.
    bool F_isLineCut() const { return m_lineCut; }
    // The line last read is the rest (or a further part) of a line cut before.
    bool F_isLineContinued() const { return m_lineContinued; }
    // The system's error number of a read that failed (F_readLine then answered as at the end of the
    // file); 0 while none did.
    int F_getReadError() const { return m_readError; }
    // Replaces the columns with those of the line: n separators give n + 1 columns, empty ones included.
    void F_splitLine(const std::string& line, std::vector<std::string>& columns) const;

    const std::string& F_getColumnSeparator() const { return m_columnSeparator; }
    const std::string& F_getRecordSeparator() const { return m_recordSeparator; }

  private:
    // Reads the next part of the file into the buffer; false at the end of the file or on a read
    // error.
    bool F_fillBuffer();
    void P_cutCarriageReturn(std::string& line) const;

    std::string m_columnSeparator;
    std::string m_recordSeparator;
    // The column separator's characters, each as its UTF-8 bytes.
    std::vector<std::string> m_columnCharacters;
    // When every one of them is one byte (the usual ";", "," or tab): those bytes, looked up at once.
    bool m_singleByteSeparators = false;
    std::array<bool, 256> m_separatorBytes{};
    std::vector<char> m_buffer;
    std::size_t m_bufferPosition = 0;
    uint64_t m_filePosition = 0;
    std::size_t m_maxLineLength = 0;
    int m_readError = 0;
    bool m_lineCut = false;
    bool m_lineContinued = false;
    // The end of a cut part that may begin the record separator.
    std::string m_cutTail;
};

} // namespace Storage_GenericText
