// Feeds arbitrary bytes to the raw-log reading: the frame reader and its resynchronisation, frame
// validation with every generation, the parser with a subclass that decodes every telegram it is
// given, and the input file set (stream reads across files, seeks, generation look-ahead and the
// smart sort's scans), then a whole decoding run of the worker over the same files, into the
// output the mode chooses (QDF files with the decoding report and the configuration log, or the
// text, XML and script dumps). Nothing may crash, leak, hang or read past a frame.
//
// The first input byte chooses the form: even, the rest is the raw log; odd, the rest describes
// telegrams (id, version, length, payload) that are made into frames with a good checksum of either
// variant, so that every telegram kind reaches its decoder.

#include "decoder/chrono_info_collector.h"
#include "decoder/pelkor_decode_worker_thread.h"
#include "decoder/pelkor_file.h"
#include "decoder/pelkor_file_set.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_parser.h"
#include "decoder/pelkor_records.h"
#include "pelkor_frame_builder.h"
#include "platform/fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/mman.h>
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

// Frames with a good checksum from telegram descriptions: id, version, a length byte (the table
// size for a known telegram unless its low bit asks otherwise) and the payload bytes that follow.
std::vector<std::uint8_t> F_buildLog(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> log;
    std::size_t i = 0;
    while (i + 3 <= size)
    {
        const std::uint8_t id = data[i];
        const std::uint8_t version = data[i + 1];
        const std::uint8_t control = data[i + 2];
        i += 3;
        const P::_S_telegramInfo* telegram = P::F_findTelegram(id, version);
        std::size_t length = 6 + control % 64;
        if (telegram != nullptr && telegram->size != 0 && (control & 0x80) == 0)
            length = telegram->size;
        std::vector<std::uint8_t> payload(length - 6, 0);
        for (std::size_t k = 0; k < payload.size() && i < size; ++k)
            payload[k] = data[i++];
        const auto trailer =
            (control & 0x40) != 0 ? PelkorTest::E_trailer::signedSum : PelkorTest::E_trailer::unsignedSum;
        const std::vector<std::uint8_t> frame = PelkorTest::F_buildFrame(id, version, payload, trailer);
        log.insert(log.end(), frame.begin(), frame.end());
    }
    return log;
}

class CQuietNotifier : public Communication_Interface::IImporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override {}
};

// The decoder's run as the program makes it: every generator writes its outputs (the QDF back-end
// its data files, the decoding report and the configuration log) into the work folder, emptied
// after the run.
void P_decode(const std::vector<std::string>& inputs, std::uint8_t control)
{
    namespace D = Application_PelkorDecode;
    const std::filesystem::path folder = Fuzz::F_workFolder() / "decode";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    D::_S_runParameters parameters;
    parameters.m_inputs = inputs;
    static const std::int32_t formats[] = {D::E_formatQdf,  D::E_formatQdf, D::E_formatQdf,
                                           D::E_formatText, D::E_formatXml, D::E_formatScript};
    parameters.m_format = formats[control % 6];
    parameters.m_output = (folder / (parameters.m_format == D::E_formatQdf ? "out.qdf" : "out.txt")).string();
    parameters.m_sortMethod = (control / 6) % 3;
    parameters.m_clockDriftCompensation = (control / 18) % 3;
    parameters.m_syntheticClock = (control & 0x40) != 0;
    parameters.m_imu5msOffset = (control & 0x80) == 0;
    CQuietNotifier notifier;
    D::CPelkorDecodeWorkerThread worker(notifier);
    worker.P_setRunParameters(parameters);
    worker.InitInstance();
    worker.Run();
    std::filesystem::remove_all(folder, ignored);
}

std::string F_memoryFile(int index, const std::uint8_t* data, std::size_t size)
{
    static int handles[3] = {-1, -1, -1};
    if (handles[index] < 0)
        handles[index] = ::memfd_create("pelkor-fuzz", 0);
    if (handles[index] < 0 || ::ftruncate(handles[index], 0) != 0)
        return std::string();
    if (size > 0 && ::pwrite(handles[index], data, size, 0) != static_cast<ssize_t>(size))
        return std::string();
    return "/proc/self/fd/" + std::to_string(handles[index]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> log =
        (mode & 1) != 0 ? F_buildLog(data + 1, size - 1) : std::vector<std::uint8_t>(data + 1, data + size);

    // The whole input as one frame, then as one file.
    CDecodingParser parser;
    P_parseFrame(log.data(), log.size(), 0, parser);
    const std::string whole = F_memoryFile(0, log.data(), log.size());
    if (whole.empty())
        return 0;
    const bool inPlace = (size & 1) != 0;
    P_readFile(whole, inPlace);

    // The same bytes cut into three files at points the mode byte chooses.
    const std::size_t cut1 = log.size() * ((mode >> 1) & 7) / 8;
    const std::size_t cut2 = cut1 + (log.size() - cut1) * ((mode >> 4) & 7) / 8;
    std::vector<std::string> paths;
    paths.push_back(F_memoryFile(0, log.data(), cut1));
    paths.push_back(F_memoryFile(1, log.data() + cut1, cut2 - cut1));
    paths.push_back(F_memoryFile(2, log.data() + cut2, log.size() - cut2));
    P_readSet(paths, static_cast<std::uint8_t>(size), !inPlace);

    // The whole decoding, of the three files or of the whole log as one.
    if ((mode & 0x80) != 0)
        P_decode(paths, static_cast<std::uint8_t>(size));
    else
        P_decode({F_memoryFile(0, log.data(), log.size())}, static_cast<std::uint8_t>(size));
    return 0;
}
