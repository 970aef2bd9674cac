/*
 * Cuts a file into records at a record separator and splits a record into columns, reading the
 * file in blocks. The constructor prepares the separators once; after Open, F_readLine takes bytes
 * from m_buffer and calls F_fillBuffer when it runs dry, while F_splitLine works on the given text
 * without touching the file. m_filePosition marks the end of the buffered block and so runs ahead
 * of the reader, which is why Open and Seek drop the buffer and the cut flags together with
 * setting it.
 */
#include "business/data_files/generic_text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Storage_GenericText
{
namespace
{

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t F_sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    // Bytes of 0xF8 and above get here too and count as one byte.
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// At most the first 10 bytes, not cutting a UTF-8 character in two.
std::string F_cut(const std::string& text)
{
    if (text.size() <= CGenericTextFile::MAX_SEPARATOR_LENGTH)
        return text;
    std::size_t end = 0;
    while (end < text.size())
    {
        // Whole characters are added while they fit: after nine ASCII bytes a two-byte character
        // would end at 11, so nine bytes are kept.
        const std::size_t next = end + F_sequenceLength(static_cast<unsigned char>(text[end]));
        if (next > CGenericTextFile::MAX_SEPARATOR_LENGTH)
            break;
        end = next;
    }
    return text.substr(0, end);
}

constexpr std::size_t c_readSize = 4096;

} // namespace

CGenericTextFile::CGenericTextFile(const std::string& columnSeparator, const std::string& recordSeparator)
    : m_columnSeparator(F_cut(columnSeparator)), m_recordSeparator(F_cut(recordSeparator))
{
    for (std::size_t i = 0; i < m_columnSeparator.size();)
    {
        // A sequence cut short by the end of the text is kept with the bytes that are there.
        const std::size_t length = std::min(
            F_sequenceLength(static_cast<unsigned char>(m_columnSeparator[i])), m_columnSeparator.size() - i);
        m_columnCharacters.push_back(m_columnSeparator.substr(i, length));
        i += length;
    }
    // Also true for an empty column separator: the table then stays all false and a line comes
    // back as one column.
    m_singleByteSeparators = std::all_of(m_columnCharacters.begin(), m_columnCharacters.end(),
                                         [](const std::string& character) { return character.size() == 1; });
    for (const std::string& character : m_columnCharacters)
        if (character.size() == 1)
            m_separatorBytes[static_cast<unsigned char>(character[0])] = true;
}

bool CGenericTextFile::Open(const std::string& path, unsigned openFlags, Platform::CFileException* error)
{
    m_buffer.clear();
    m_bufferPosition = 0;
    m_filePosition = 0;
    m_lineCut = m_lineContinued = false;
    m_readError = 0;
    return CFile::Open(path, openFlags, error);
}

std::uint64_t CGenericTextFile::GetPosition() const
{
    // With a first block of 4096 bytes of which 100 are consumed, this gives 4096 - (4096 - 100) =
    // 100.
    return m_filePosition - (m_buffer.size() - m_bufferPosition);
}

std::uint64_t CGenericTextFile::Seek(std::int64_t offset, E_seekOrigin origin)
{
    std::int64_t target = offset;
    // The target is worked out here because the base class cannot know how much of the buffer has
    // been consumed.
    if (origin == current)
        target += static_cast<std::int64_t>(GetPosition());
    else if (origin == end)
        target += static_cast<std::int64_t>(GetLength());
    const std::uint64_t position = CFile::Seek(target, begin);
    m_buffer.clear();
    m_bufferPosition = 0;
    m_filePosition = position;
    m_lineCut = m_lineContinued = false;
    return position;
}

bool CGenericTextFile::F_fillBuffer()
{
    m_buffer.resize(c_readSize);
    const int64_t read = F_isOpen() ? F_readAt(m_filePosition, m_buffer.data(), c_readSize) : -1;
    // A file that is not open ends the reading without setting an error number.
    if (read < 0 && F_isOpen())
        m_readError = errno;
    m_buffer.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    m_bufferPosition = 0;
    // Advances by the bytes obtained, so after a short read the next one goes on without a gap.
    m_filePosition += m_buffer.size();
    return !m_buffer.empty();
}

bool CGenericTextFile::F_readLine(std::string& line)
{
    line.clear();
    // Taken from the previous call's result, so it has to be copied before that flag is cleared.
    m_lineContinued = m_lineCut;
    m_lineCut = false;
    // Must come before back(), which is undefined on an empty string.
    if (m_recordSeparator.empty())
        return false;
    const std::size_t separatorSize = m_recordSeparator.size();
    const char last = m_recordSeparator.back();
    // The rest of a cut line begins with the bytes that may begin its separator.
    if (m_lineContinued)
        line = m_cutTail;
    bool anyByte = false;
    while (m_bufferPosition < m_buffer.size() || F_fillBuffer())
    {
        anyByte = true;
        // A record can only end on the separator's last byte: the bytes up to the next one go in at
        // once, then the line's end is compared with the whole separator, which also finds a
        // separator that starts inside a partial match.
        const char* const begin = m_buffer.data() + m_bufferPosition;
        const char* const end = m_buffer.data() + m_buffer.size();
        const char* const found = static_cast<const char*>(std::memchr(begin, last, end - begin));
        const char* const stop = found != nullptr ? found + 1 : end;
        if (m_maxLineLength != 0 && line.size() + static_cast<std::size_t>(stop - begin) > m_maxLineLength)
        {
            const std::size_t room = m_maxLineLength > line.size() ? m_maxLineLength - line.size() : 0;
            line.append(begin, room);
            // The bytes beyond the limit stay in the buffer for the next call.
            m_bufferPosition += room;
            m_lineCut = true;
            m_cutTail = line.substr(line.size() - std::min(line.size(), separatorSize - 1));
            return true;
        }
        line.append(begin, stop);
        m_bufferPosition += static_cast<std::size_t>(stop - begin);
        // The collected line is compared, not the buffer, so a separator spread over two blocks is
        // found as well. With CR LF as separator, a lone LF stops the search but fails here, and
        // the record goes on.
        if (found != nullptr && line.size() >= separatorSize &&
            line.compare(line.size() - separatorSize, separatorSize, m_recordSeparator) == 0)
        {
            line.resize(line.size() - separatorSize);
            P_cutCarriageReturn(line);
            return true;
        }
    }
    // The last record needs no separator, and a file that ends with one gives no extra empty
    // record. Bytes collected before a failed read are returned the same way.
    P_cutCarriageReturn(line);
    return anyByte;
}

void CGenericTextFile::P_cutCarriageReturn(std::string& line) const
{
    // Takes off one carriage return at most, so "a CR CR LF" keeps the first.
    if (m_recordSeparator == "\n" && !line.empty() && line.back() == '\r')
        line.pop_back();
}

void CGenericTextFile::F_splitLine(const std::string& line, std::vector<std::string>& columns) const
{
    // The columns' texts keep their storage from line to line.
    std::size_t count = 0;
    const auto close = [&](std::size_t first, std::size_t last)
    {
        if (count < columns.size())
            columns[count].assign(line, first, last - first);
        else
            columns.emplace_back(line, first, last - first);
        ++count;
    };
    // For "a;;b" split at ";" the ranges closed are 0 to 1, 2 to 2 and 3 to 4: "a", an empty
    // column and "b".
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = std::min(F_sequenceLength(lead), line.size() - i);
        bool separator = false;
        if (length == 1 && m_singleByteSeparators)
            separator = m_separatorBytes[lead];
        else
            for (const std::string& character : m_columnCharacters)
                if (character.size() == length && line.compare(i, length, character) == 0)
                {
                    separator = true;
                    break;
                }
        if (separator)
        {
            close(start, i);
            start = i + length;
        }
        i += length;
    }
    // The text after the last separator is a column too, so an empty line gives one empty column.
    close(start, line.size());
    // Drops columns left over from an earlier, wider line.
    columns.resize(count);
}

} // namespace Storage_GenericText
