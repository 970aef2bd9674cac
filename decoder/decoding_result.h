#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// Bytes of the input that the decoding passed over: the file that holds them, their offset in the
// input stream (as the messages give it), their count and why they were not decoded.
struct _S_skippedSpan
{
    std::string path;
    std::uint64_t offset = 0;
    std::uint64_t bytes = 0;
    std::string reason;
};
using TSkippedSpans = std::vector<_S_skippedSpan>;

// How a decoding run ended.
enum class E_decodingResult
{
    none,      // no run has ended
    succeeded, // the whole input was decoded and every output written
    failed,    // a step, a telegram handler or an output failed
    stopped    // a stop request ended it early
};

} // namespace Application_PelkorDecode
