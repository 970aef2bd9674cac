#include "business/data_files/generic_text_file.h"

#include <algorithm>

namespace Storage_GenericText
{
namespace
{

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t F_sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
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
        const std::size_t length = std::min(
            F_sequenceLength(static_cast<unsigned char>(m_columnSeparator[i])), m_columnSeparator.size() - i);
        m_columnCharacters.push_back(m_columnSeparator.substr(i, length));
        i += length;
    }
}

bool CGenericTextFile::Open(const std::string& path, unsigned openFlags, Platform::CFileException* error)
{
    m_buffer.clear();
    m_bufferPosition = 0;
    m_filePosition = 0;
    return CFile::Open(path, openFlags, error);
}

std::uint64_t CGenericTextFile::GetPosition() const
{
    return m_filePosition - (m_buffer.size() - m_bufferPosition);
}

std::uint64_t CGenericTextFile::Seek(std::int64_t offset, E_seekOrigin origin)
{
    std::int64_t target = offset;
    if (origin == current)
        target += static_cast<std::int64_t>(GetPosition());
    else if (origin == end)
        target += static_cast<std::int64_t>(GetLength());
    const std::uint64_t position = CFile::Seek(target, begin);
    m_buffer.clear();
    m_bufferPosition = 0;
    m_filePosition = position;
    return position;
}

bool CGenericTextFile::F_nextByte(char& byte)
{
    if (m_bufferPosition == m_buffer.size())
    {
        m_buffer.resize(c_readSize);
        const int64_t read = F_isOpen() ? F_readAt(m_filePosition, m_buffer.data(), c_readSize) : -1;
        m_buffer.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
        m_bufferPosition = 0;
        if (m_buffer.empty())
            return false;
        m_filePosition += m_buffer.size();
    }
    byte = m_buffer[m_bufferPosition++];
    return true;
}

bool CGenericTextFile::F_readLine(std::string& line)
{
    line.clear();
    if (m_recordSeparator.empty())
        return false;
    bool anyByte = false;
    char byte = 0;
    while (F_nextByte(byte))
    {
        anyByte = true;
        line.push_back(byte);
        // The record ends at the first place where the line ends with the whole separator; testing the
        // end each time also finds a separator that starts inside a partial match.
        if (line.size() >= m_recordSeparator.size() &&
            line.compare(line.size() - m_recordSeparator.size(), m_recordSeparator.size(),
                         m_recordSeparator) == 0)
        {
            line.resize(line.size() - m_recordSeparator.size());
            P_cutCarriageReturn(line);
            return true;
        }
    }
    P_cutCarriageReturn(line);
    return anyByte;
}

void CGenericTextFile::P_cutCarriageReturn(std::string& line) const
{
    if (m_recordSeparator == "\n" && !line.empty() && line.back() == '\r')
        line.pop_back();
}

void CGenericTextFile::F_splitLine(const std::string& line, std::vector<std::string>& columns) const
{
    columns.clear();
    std::string column;
    for (std::size_t i = 0; i < line.size();)
    {
        const std::size_t length =
            std::min(F_sequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        bool separator = false;
        for (const std::string& character : m_columnCharacters)
            if (character.size() == length && line.compare(i, length, character) == 0)
            {
                separator = true;
                break;
            }
        if (separator)
        {
            columns.push_back(column);
            column.clear();
        }
        else
            column.append(line, i, length);
        i += length;
    }
    columns.push_back(column);
}

} // namespace Storage_GenericText
