#pragma once

#include "decoder/decoding_result.h"
#include "decoder/pelkor_parser.h"

#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// The back-end of a decoding run in one output format: a telegram parser that the worker opens,
// hands every valid frame (F_parse, which answers whether to go on) and closes.
class COutputGenerator : public Communication_Protocol_Pelkor::CPelkorParser
{
  public:
    ~COutputGenerator() override;

    // Opens the output for the inputs in their decoding order; false when it cannot.
    virtual bool F_open(const std::vector<std::string>& inputs, const std::string& output) = 0;
    // Every file a run with that output path may write, for the check against its inputs before it
    // starts. The base answers the output path.
    virtual std::vector<std::string> F_getOutputPaths(const std::string& output,
                                                      const std::vector<std::string>& inputs) const;
    // Closes the output with the result of the run so far.
    virtual void P_close(E_decodingResult result) = 0;
    // The input bytes the run passed over, given before P_close; the formats with a report list them.
    virtual void P_setSkippedSpans(const TSkippedSpans& spans) { (void)spans; }
    // A warning or an error of the run itself (the reading, the deciphering), for the formats with a
    // report; the handlers report their own.
    virtual void P_addRunMessage(int level, const std::string& text)
    {
        (void)level;
        (void)text;
    }
    // The run lost input on its way (exit code 4), given before P_close: a report says so.
    virtual void P_setIncomplete(bool incomplete) { (void)incomplete; }
    // True when the output left out records it was given (a damaged date, a damaged value), each
    // warned, its closing included: input lost.
    virtual bool F_hasLeftOutRecords() const { return false; }
    // True when an output of the run could not be written, also while closing: the run has failed
    // then, whatever result it was closed with.
    virtual bool F_hasOutputFailed() const { return false; }
    // True when a run that went to its end wrote nothing, its earlier outputs kept.
    virtual bool F_hasWrittenNothing() const { return false; }
};

} // namespace Application_PelkorDecode
