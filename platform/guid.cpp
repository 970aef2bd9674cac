/*
 * Fills 16 bytes from the kernel's random source, stamps the version and variant bits into them
 * and prints them as lowercase hexadecimal.
 */
#include "platform/guid.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <sys/random.h>

namespace Platform
{

std::string F_newGuidText()
{
    uint8_t bytes[16];
    size_t filled = 0;
    // getrandom may give fewer bytes than asked for, so each round requests the remainder.
    while (filled < sizeof bytes)
    {
        ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0)
            throw std::runtime_error("no random bytes from the kernel");
        filled += static_cast<size_t>(n);
    }
    // The high half of byte 6 becomes 4 and the top two bits of byte 8 become binary 10: 0xFF
    // turns into 0x4F and 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    char text[40];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace Platform
