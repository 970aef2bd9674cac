/*
 * Reads a packet head through a CBufferedFile, filling up with zeros near the end of a writable
 * file, and passes a flush on to the file's commit.
 */
#include "decoder/buffered_file_access.h"

#include <algorithm>
#include <cstring>

namespace Storage_Qdf
{

bool F_readHead(CBufferedFile& file, std::uint8_t (&head)[c_packetHeadSize])
{
    if (!file.F_isOpen())
        return false;
    if (!file.F_isWritable())
        return file.F_read(head, c_packetHeadSize);
    const std::uint64_t size = file.F_getKnownSize();
    const std::uint64_t position = file.F_getPosition();
    // With a size of 100 and a position of 90, 10 bytes are read. The comparison comes first
    // because the unsigned difference would wrap to a huge count for a position past the end.
    const std::uint64_t available = position < size ? std::min(size - position, c_packetHeadSize) : 0;
    std::memset(head, 0, sizeof head);
    return file.F_read(head, available);
}

bool F_flush(CBufferedFile& file)
{
    return file.F_commit();
}

} // namespace Storage_Qdf
