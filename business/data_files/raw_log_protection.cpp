/*
 * Scans a raw log for checksummed frames and judges from their kinds and key fields whether it is
 * protected. A sliding buffer is refilled from the file while the scan looks for a sync byte,
 * checks the frame behind it and classifies it. Protection is reported at the first proof, whereas
 * its absence is reported only after enough keyed telegrams, or when the scan ends with at least
 * one seen. The overload for several paths merges the single results.
 */
#include "business/data_files/raw_log_protection.h"

#include "platform/file.h"

#include <algorithm>
#include <cstring>

namespace Storage
{
namespace
{
constexpr std::uint8_t c_sync = '$';
// Sync, length, id, version and the two checksum bytes: a smaller length cannot be a frame.
constexpr std::size_t c_minFrame = 6;
constexpr std::size_t c_chunk = 64 * 1024;

// The telegrams that tell the protection, with the size each must have.
enum class E_kind
{
    other,
    keyed,   // FogAcc, Imu 0x00 and 0x10, Imu2 0x10 and 0x11: a 16-bit key field at bytes 10-11
    external // Imu2 0x20 (key index) and KeyBlock: only protected logs have them
};

// The length must fit as well as the id, so a keyed frame is sure to be long enough for the key at
// bytes 10 and 11.
E_kind F_kindOf(const std::uint8_t* frame, std::size_t length)
{
    const std::uint8_t id = frame[2];
    const std::uint8_t version = frame[3];
    if (id == 0)
        return length == 58 ? E_kind::keyed : E_kind::other;
    if (id == 12 && ((version == 0x00 && length == 87) || (version == 0x10 && length == 43)))
        return E_kind::keyed;
    if (id == 17 && ((version == 0x10 && length == 54) || (version == 0x11 && length == 42)))
        return E_kind::keyed;
    if ((id == 17 && version == 0x20 && length == 41) || (id == 22 && version == 0x10 && length == 31))
        return E_kind::external;
    return E_kind::other;
}

// The trailer matches the sum of the bytes before it, counted unsigned or signed.
bool F_checksumMatches(const std::uint8_t* frame, std::size_t length)
{
    // The two sums differ by 256 for each byte above 0x7F: 0x24 and 0xFF give 0x0123 unsigned but
    // 0x0023 signed. The trailer holds the high byte first.
    unsigned unsignedSum = 0;
    int signedSum = 0;
    for (std::size_t i = 0; i + 2 < length; ++i)
    {
        unsignedSum += frame[i];
        signedSum += static_cast<std::int8_t>(frame[i]);
    }
    const unsigned trailer = (static_cast<unsigned>(frame[length - 2]) << 8) | frame[length - 1];
    return (unsignedSum & 0xFFFFu) == trailer || (static_cast<unsigned>(signedSum) & 0xFFFFu) == trailer;
}
} // namespace

E_rawLogProtection F_detectRawLogProtection(const std::string& path, const S_rawLogScanLimits& limits)
{
    Platform::CFile file;
    if (!file.Open(path, Platform::CFile::modeRead))
        return E_rawLogProtection::unknown;
    std::vector<std::uint8_t> buffer;
    std::uint64_t fileOffset = 0; // of buffer[0]
    std::uint64_t readOffset = 0;
    bool atEnd = false;
    std::size_t position = 0;
    bool keySeen = false;
    std::uint16_t lastKey = 0;
    std::uint64_t keyed = 0;
    // Keeps at least one whole frame (at most 255 bytes) after the position while the file has it.
    const auto fill = [&]
    {
        // A length byte reaches at most 255, so 256 bytes ahead always hold a whole frame and no
        // read is needed.
        if (atEnd || buffer.size() - position >= 256)
            return;
        // Consumed bytes are dropped and the rest moves to the front. This changes position and
        // invalidates pointers into the buffer.
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(position));
        fileOffset += position;
        position = 0;
        const std::size_t kept = buffer.size();
        buffer.resize(kept + c_chunk);
        const std::int64_t read = file.F_readAt(readOffset, buffer.data() + kept, c_chunk);
        const std::size_t got = read > 0 ? static_cast<std::size_t>(read) : 0;
        buffer.resize(kept + got);
        readOffset += got;
        // A short read does not end the scan; only a read that brings nothing does, and a failed
        // read counts as such.
        atEnd = got == 0;
    };
    for (;;)
    {
        fill();
        if (position >= buffer.size() || fileOffset + position >= limits.bytes)
            break;
        const auto* found = static_cast<const std::uint8_t*>(
            std::memchr(buffer.data() + position, c_sync, buffer.size() - position));
        if (found == nullptr)
        {
            // Everything buffered is used up, so the next fill starts with fresh bytes.
            position = buffer.size();
            continue;
        }
        position = static_cast<std::size_t>(found - buffer.data());
        // The sync byte may lie near the end of the buffer, so the rest of its frame is fetched
        // now. After this call only position is valid, not found.
        fill();
        const std::size_t available = buffer.size() - position;
        const std::size_t length = available >= 2 ? buffer[position + 1] : 0;
        if (length < c_minFrame)
        {
            if (available < 2)
                break;
            ++position;
            continue;
        }
        if (available < length)
            break;
        const std::uint8_t* frame = buffer.data() + position;
        if (!F_checksumMatches(frame, length))
        {
            // Step on by one byte only: this '$' may have been payload, and a real frame may start
            // inside the supposed length.
            ++position;
            continue;
        }
        switch (F_kindOf(frame, length))
        {
        case E_kind::external:
            return E_rawLogProtection::protectedLog;
        case E_kind::keyed:
        {
            const auto key = static_cast<std::uint16_t>((frame[10] << 8) | frame[11]);
            // The key is compared across all keyed kinds, not per kind. Keys 5, 5, 7 end the scan
            // at the third telegram.
            if (keySeen && key != lastKey)
                return E_rawLogProtection::protectedLog;
            keySeen = true;
            lastKey = key;
            if (++keyed >= limits.keyedTelegrams)
                return E_rawLogProtection::unprotected;
            break;
        }
        case E_kind::other:
            break;
        }
        // Jumping over the whole frame keeps a '$' in its payload from being taken for a start.
        position += length;
    }
    return keySeen ? E_rawLogProtection::unprotected : E_rawLogProtection::unknown;
}

E_rawLogProtection F_detectRawLogProtection(const std::vector<std::string>& paths,
                                            const S_rawLogScanLimits& limits)
{
    E_rawLogProtection result = E_rawLogProtection::unknown;
    for (const std::string& path : paths)
    {
        const E_rawLogProtection one = F_detectRawLogProtection(path, limits);
        if (one == E_rawLogProtection::protectedLog)
            return one;
        // An unprotected log does not settle the matter, since a later one may still be protected.
        // An empty list gives unknown.
        if (one == E_rawLogProtection::unprotected)
            result = one;
    }
    return result;
}

} // namespace Storage
