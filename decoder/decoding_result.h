#pragma once

namespace Application_PelkorDecode
{

// How a decoding run ended.
enum class E_decodingResult
{
    none,      // no run has ended
    succeeded, // the whole input was decoded and every output written
    failed,    // a step, a telegram handler or an output failed
    stopped    // a stop request ended it early
};

} // namespace Application_PelkorDecode
