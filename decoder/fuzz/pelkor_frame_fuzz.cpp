// Feeds arbitrary bytes to the raw-log reading: the frame reader and its resynchronisation, frame
// validation with every generation, the parser with a subclass that decodes every telegram it is
// given, and the input file set (stream reads across files, seeks, generation look-ahead and the
// smart sort's scans). Nothing may crash, leak, hang or read past a frame. The input is read as
// pelkor_fuzz_input.h says; the decoding of the same inputs into the outputs is
// pelkor_decode_fuzz's.

#include "decoder/chrono_info_collector.h"
#include "decoder/pelkor_file.h"
#include "decoder/pelkor_file_set.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_parser.h"
#include "decoder/pelkor_records.h"
#include "pelkor_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

namespace P = Communication_Protocol_Pelkor;

constexpr int c_maxFrames = 4000;

// Decodes every telegram into its record; the frame it gets is a copy of exactly its length, so
// that a read past it is caught.
class CDecodingParser : public P::CPelkorParser
{
  public:
    std::uint64_t m_sum = 0;

#define PELKOR_FUZZ_HANDLER(handler, id, version, size, checksum, generation, layout)                        \
    bool F_on##handler(const std::uint8_t* frame, bool& handled, std::uint32_t, std::uint32_t) override      \
    {                                                                                                        \
        P_decode<P::Layout::layout>(frame);                                                                  \
        handled = (m_sum & 1) == 0;                                                                          \
        return true;                                                                                         \
    }
#define PELKOR_FUZZ_VARIABLE_HANDLER(handler, id, version, size, checksum, generation, layout)               \
    bool F_on##handler(const std::uint8_t* frame, std::size_t length, bool& handled, std::uint32_t,          \
                       std::uint32_t) override                                                               \
    {                                                                                                        \
        P::_S_insConfigurationField field;                                                                   \
        if (P::F_decodeConfigurationField(frame, length, field))                                             \
            for (std::size_t i = 0; i < field.valueSize; ++i)                                                \
                m_sum += field.value[i];                                                                     \
        handled = true;                                                                                      \
        return true;                                                                                         \
    }
    PELKOR_TELEGRAMS(PELKOR_FUZZ_HANDLER, PELKOR_FUZZ_VARIABLE_HANDLER)
#undef PELKOR_FUZZ_HANDLER
#undef PELKOR_FUZZ_VARIABLE_HANDLER

  private:
    template <class T_record> void P_decode(const std::uint8_t* frame)
    {
        if constexpr (T_record::c_size != 0)
        {
            T_record record;
            P::P_decode(frame, record);
            m_sum += record.checksum;
        }
        else
        {
            m_sum += frame[4];
        }
    }
};

void P_parseFrame(const std::uint8_t* bytes, std::size_t length, std::uint64_t position,
                  CDecodingParser& parser)
{
    const std::vector<std::uint8_t> frame(bytes, bytes + length);
    parser.F_parse(frame.data(), frame.size(), static_cast<std::uint32_t>(position),
                   static_cast<std::uint32_t>(position >> 32));
    P::E_insGeneration generation;
    P::F_getInsGeneration(frame.data(), frame.size(), generation);
    // The inline validation and the full check must agree on every frame.
    for (int each = P::insGenerationUnknown; each <= P::insGenerationUnknownReported; ++each)
    {
        P::_S_frameCheck fast;
        P::_S_frameCheck full;
        const bool fastAnswer = P::F_validateFrame(each, frame.data(), frame.size(), fast);
        const bool fullAnswer = P::F_checkFrame(each, frame.data(), frame.size(), full);
        if (fastAnswer != fullAnswer || std::memcmp(&fast, &full, sizeof fast) != 0)
            __builtin_trap();
    }
}

// The decoding loop of one raw log: read (copied or in place), validate, parse, resynchronise
// after damage.
void P_readFile(const std::string& path, bool inPlace)
{
    Storage_Pelkor::CPelkorFile file;
    if (!file.Open(path, Storage_Pelkor::CPelkorFile::modeRead))
        return;
    CDecodingParser parser;
    std::uint8_t copy[P::c_frameBufferSize];
    const std::uint8_t* frame = copy;
    std::size_t length = 0;
    for (int i = 0; i < c_maxFrames; ++i)
    {
        const std::uint64_t position = file.GetPosition();
        if (!(inPlace ? file.F_readFrameInPlace(frame, length) : file.F_readFrame(copy, length)))
        {
            if (length != 2)
                break;
            file.Seek(-1, Storage_Pelkor::CPelkorFile::current);
            if (!file.F_findNextFrame())
                break;
            continue;
        }
        P::_S_frameCheck check;
        bool valid = false;
        for (int generation = P::insGenerationUnknown; generation <= P::insGenerationUnknownReported;
             ++generation)
            valid = P::F_validateFrame(generation, frame, length, check) || valid;
        P_parseFrame(frame, length, position, parser);
        if (!valid)
        {
            file.Seek(static_cast<std::int64_t>(position + 1), Storage_Pelkor::CPelkorFile::begin);
            if (!file.F_findNextFrame())
                break;
        }
    }
}

void P_readSet(const std::vector<std::string>& paths, std::uint8_t control, bool inPlace)
{
    Application_PelkorDecode::CPelkorFileSet set(nullptr, paths, 64 + control, 64 + control / 2, 20, 10, 5.0);
    std::uint64_t total = 0;
    if (!set.F_getTotalSize(total))
        return;
    CDecodingParser parser;
    std::uint8_t copy[P::c_frameBufferSize];
    const std::uint8_t* frame = copy;
    std::size_t length = 0;
    P::E_insGeneration generation = P::insGenerationUnknown;
    set.F_detectGeneration(generation);
    for (int i = 0; i < c_maxFrames; ++i)
    {
        const std::uint64_t position = set.F_getPosition();
        if (!(inPlace ? set.F_readFrameInPlace(frame, length) : set.F_readFrame(copy, length)))
        {
            std::uint64_t skipped = 0;
            if (length != 2 || !set.F_seek(-1) || !set.F_resynchronize(skipped))
                break;
            continue;
        }
        P_parseFrame(frame, length, position, parser);
        P::_S_frameCheck check;
        if (!P::F_validateFrame(generation, frame, length, check))
        {
            std::uint64_t skipped = 0;
            if (!set.F_seek(static_cast<std::int64_t>(position + 1) -
                            static_cast<std::int64_t>(set.F_getPosition())) ||
                !set.F_resynchronize(skipped))
                break;
        }
        if (i % 97 == 0)
            set.F_seek(static_cast<std::int64_t>(control) - 128);
    }
    set.F_sortSmart();
    set.F_sortAlphabetically();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::vector<std::uint8_t> log = PelkorFuzz::F_log(data, size);

    // The whole input as one frame, then its frame set: one file read alone, or three as a set.
    CDecodingParser parser;
    P_parseFrame(log.data(), log.size(), 0, parser);
    const std::vector<std::string> paths = PelkorFuzz::F_frameSet(data[0], log);
    if (paths.size() == 1)
        P_readFile(paths.front(), (size & 1) != 0);
    else if (!paths.empty())
        P_readSet(paths, static_cast<std::uint8_t>(size), (size & 1) == 0);
    return 0;
}
