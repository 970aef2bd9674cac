#pragma once

// What the decoder's QDF writer needs of Storage_Qdf::CBufferedFile beyond its members: the read of
// a 20-byte packet head and the flush. The buffered write is CBufferedFile::F_write.

#include "qdf/buffered_file.h"

#include <cstdint>

namespace Storage_Qdf
{

constexpr std::uint64_t c_packetHeadSize = 20;

// Reads the 20 bytes at the position and advances past them. In read mode the 20 bytes must be
// there, else false and nothing moves. In the write modes as many as remain up to 20 are read
// (bytes still in the write buffer included) and the rest of head is zeroed; false only when the
// file is closed.
bool F_readHead(CBufferedFile& file, std::uint8_t (&head)[c_packetHeadSize]);

// Writes the pending bytes and asks the system to commit the file; false when the file is closed,
// not writable, or a step fails.
bool F_flush(CBufferedFile& file);

} // namespace Storage_Qdf
