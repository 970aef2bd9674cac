#pragma once

#include "decoder/pelkor_frame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Storage_Pelkor
{

constexpr std::size_t c_searchBufferSize = 512;

// Looks for the next plausible frame in a byte stream, read in chunks of up to 512 bytes through
// read(buffer, count) -> bytes read (0 at the end). A candidate is a "$" whose length byte L is
// above 1 and whose byte L places further is "$" again, so a frame is accepted only when the next
// one follows it. A candidate whose following sync would lie beyond the end of the stream is passed
// over like any other byte. True with skipped = the bytes before the candidate; false at the end of
// the stream with skipped = every byte examined. The caller positions its stream.
template <class T_read> bool F_searchNextFrame(T_read&& read, std::uint64_t& skipped)
{
    using Communication_Protocol_Pelkor::c_syncByte;
    std::uint8_t buffer[c_searchBufferSize];
    std::size_t count = 0;    // valid bytes in the buffer
    std::size_t index = 0;    // byte being examined
    std::uint64_t origin = 0; // stream offset of buffer[0] from the start of the search
    bool ended = false;

    const auto refill = [&]()
    {
        if (ended)
            return false;
        const std::size_t got = read(buffer + count, c_searchBufferSize - count);
        if (got == 0)
        {
            ended = true;
            return false;
        }
        count += got;
        return true;
    };
    // Moves the bytes from index on to the front and reads more after them.
    const auto keepTailAndRefill = [&]()
    {
        std::memmove(buffer, buffer + index, count - index);
        origin += index;
        count -= index;
        index = 0;
        return refill();
    };

    refill();
    for (;;)
    {
        if (index >= count)
        {
            origin += count;
            count = 0;
            index = 0;
            if (!refill())
            {
                skipped = origin;
                return false;
            }
            continue;
        }
        if (buffer[index] == c_syncByte)
        {
            if (index + 1 >= count)
            {
                if (keepTailAndRefill())
                    continue;
            }
            else
            {
                const std::size_t length = buffer[index + 1];
                if (length > 1)
                {
                    if (index + length < count)
                    {
                        if (buffer[index + length] == c_syncByte)
                        {
                            skipped = origin + index;
                            return true;
                        }
                    }
                    else if (keepTailAndRefill())
                    {
                        continue;
                    }
                }
            }
        }
        ++index;
    }
}

} // namespace Storage_Pelkor
