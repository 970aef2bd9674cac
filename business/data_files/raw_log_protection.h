#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Storage
{

// Whether the IMU telegrams of a raw INS log are enciphered, as its first telegrams tell.
enum class E_rawLogProtection
{
    unknown,     // no IMU telegram was found (or the file does not read)
    unprotected, // IMU telegrams whose key field never changed over the whole scan
    protectedLog // key blocks, key-indexed IMU telegrams, or a key field that changed
};

// What the scan looks at before it stops.
struct S_rawLogScanLimits
{
    // Keyed IMU telegrams seen without a key change before the log counts as unprotected; the
    // decoder gives up deciphering after as many (its default "keyNeededThreshold").
    std::uint64_t keyedTelegrams = 24000;
    // Bytes read at most.
    std::uint64_t bytes = 32ull * 1024 * 1024;
};

// Reads the frames ("$", a length byte, id, version, payload, a 16-bit checksum of either variant)
// from the start of the file: a KeyBlock telegram or a key-indexed IMU telegram (external key), or
// an IMU telegram whose 16-bit key field differs from the previous one's (internal key), makes the
// log protected; IMU telegrams with one key field all along make it unprotected. Damaged bytes are
// skipped up to the next frame that checks.
E_rawLogProtection F_detectRawLogProtection(const std::string& path,
                                            const S_rawLogScanLimits& limits = S_rawLogScanLimits());
// Several logs of one recording: protected when any is, unprotected when one is and none is
// protected, unknown otherwise.
E_rawLogProtection F_detectRawLogProtection(const std::vector<std::string>& paths,
                                            const S_rawLogScanLimits& limits = S_rawLogScanLimits());

} // namespace Storage
