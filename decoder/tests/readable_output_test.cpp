/*
 * Builds synthetic frames from the telegram table and checks how they come out as text, script and
 * XML. Output is taken on two paths: F_dump runs a whole generator into a file, while F_line gives
 * one frame to a writer that prints into memory. The layout macros expand once to fill records and
 * once to read them back, so a written number can be compared with the very value that went into
 * the frame. Golden files and the schema cover whole dumps, and the remaining tests pin single
 * lines, withheld key words and failed or stopped runs.
 */
#include "capturing_notifier.h"
#include "decoder/pelkor_decode_worker_thread.h"
#include "decoder/readable_generators.h"
#include "pelkor_frame_builder.h"
#include "platform/tests/support/golden_file.h"
#include "platform/xml_schema.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace PelkorTest;
using Application_PelkorDecode::CReadableGenerator;
using Communication_Protocol_Pelkor::CPelkorReadableWriter;
using T_frames = std::vector<std::vector<std::uint8_t>>;

// Reals that need their full precision to read back (a third of a power of ten, of both signs).
template <class T> T F_dumpValue(unsigned n)
{
    // The exponent runs from -3 to 5 and odd n are negative: n = 0 gives 0.001 / 3, n = 1 gives
    // -0.01 / 3, n = 8 gives 100000 / 3. The cast to int comes before the subtraction because an
    // unsigned n % 9 below 3 would wrap around.
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>((n % 2 ? -1.0 : 1.0) * std::pow(10.0, static_cast<int>(n % 9) - 3) / 3.0);
    else
        return F_sampleValue<T>(n);
}

// These two macros expand inside P_dumpFill and use its record and n. The counter runs on across
// fields and array elements, so a value depends on its place in the layout.
#define DUMP_FILL_FIELD(offset, type, name) record.name = F_dumpValue<type>(n++);
#define DUMP_FILL_ARRAY(offset, type, name, count)                                                           \
    for (std::size_t i = 0; i < (count); ++i)                                                                \
        record.name[i] = F_dumpValue<type>(n++);
// Defines one overload per record type, which lets the templates below fill a record by its type
// alone. The byte3 argument is not used here but has to be accepted, since PELKOR_LAYOUTS passes
// three arguments.
#define DUMP_FILL(layout, recordName, byte3)                                                                 \
    void P_dumpFill(Communication_Protocol_Pelkor::_S_##recordName& record)                                  \
    {                                                                                                        \
        unsigned n = 0;                                                                                      \
        PELKOR_LAYOUT_##layout(DUMP_FILL_FIELD, DUMP_FILL_ARRAY)                                             \
    }
// The overloads must stand ahead of the templates that call them. The records live in another
// namespace, so argument-dependent lookup at instantiation would not find overloads declared later
// in this one.
PELKOR_LAYOUTS(DUMP_FILL)
#undef DUMP_FILL

// The telegrams without a record get fixed payloads: a tide method, a tide time offset and pressure,
// and one configuration field.
template <class T_record> void P_addFrame(T_frames& frames, std::uint8_t id, std::uint8_t version)
{
    // Decided at compile time, so the record branch is not instantiated for the tag type None.
    if constexpr (std::is_same_v<T_record, Communication_Protocol_Pelkor::Layout::None>)
    {
        // The tide bytes are two big-endian 16-bit numbers: FF F6 is -10 and 03 F5 is 3 * 256 +
        // 245 = 1013. An id other than 0x4B and 0x4C falls through to the configuration bytes, so
        // a new telegram without a record would get those too.
        const std::vector<std::uint8_t> payload = id == 0x4B ? std::vector<std::uint8_t>{3}
                                                  : id == 0x4C
                                                      ? std::vector<std::uint8_t>{0xFF, 0xF6, 0x03, 0xF5}
                                                      : std::vector<std::uint8_t>{0x05, 0x01, 0xE9, 0x7F};
        frames.push_back(F_buildFrame(id, version, payload, E_trailer::unsignedSum));
    }
    else
    {
        T_record record;
        P_dumpFill(record);
        // The header is set after the fill, so that id and version stand whatever the fill has
        // stored in those bytes.
        P_setHeader(record, id, version);
        frames.push_back(F_buildFrame(record, E_trailer::unsignedSum));
    }
}

// One frame of every telegram, in the order of the telegram table: the three families.
T_frames F_everyTelegram()
{
    T_frames frames;
#define DUMP_FRAME(handler, id, version, size, checksum, generation, layout)                                 \
    P_addFrame<Communication_Protocol_Pelkor::Layout::layout>(frames, id, version);
    // The same macro serves both the fixed and the variable telegrams, as building a frame needs
    // only id, version and layout. The table's order becomes the order of lines in the golden
    // dumps, so moving an entry changes them.
    PELKOR_TELEGRAMS(DUMP_FRAME, DUMP_FRAME)
#undef DUMP_FRAME
    return frames;
}

std::string F_readFile(const std::string& path)
{
    // Binary mode keeps the \r\n line ends that the comparisons expect. A file that cannot be
    // opened reads as an empty string, just like an empty file.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs a generator of the format over the frames into the path.
std::vector<std::pair<int, std::string>> F_dump(int32_t format, const T_frames& frames,
                                                const std::string& path, bool withKeys = false)
{
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    CCapturingNotifier notifier;
    auto generator = Application_PelkorDecode::F_createReadableGenerator(format, settings, notifier);
    auto* readable = dynamic_cast<CReadableGenerator*>(generator.get());
    EXPECT_NE(readable, nullptr);
    // Set before the output is opened, so that it holds from the first line on.
    readable->P_setKeyMaterialWritten(withKeys);
    // When the output cannot be opened, neither F_parse nor P_close is called and the notifier's
    // messages are the only result.
    if (readable->F_open({"in.raw"}, path))
    {
        // The first frame that is refused ends the loop, but the run is still closed as succeeded
        // below.
        for (const auto& frame : frames)
            if (!generator->F_parse(frame.data(), frame.size(), 0, 0))
                break;
        // Closing as succeeded is what leaves the new dump at the path. A run closed as stopped
        // keeps the earlier file, as the last test of this file checks.
        generator->P_close(Application_PelkorDecode::E_decodingResult::succeeded);
    }
    return notifier.m_messages;
}

// One line of a writer for one frame.
std::string F_line(CPelkorReadableWriter::E_format format, const std::vector<std::uint8_t>& frame,
                   bool withKeys = false)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream allocates the buffer itself and updates buffer and size only on a flush or close,
    // so neither may be read before fclose.
    std::FILE* stream = open_memstream(&buffer, &size);
    {
        // The inner scope destroys the writer while its stream is still open.
        CPelkorReadableWriter writer(stream, format);
        writer.P_setKeyMaterialWritten(withKeys);
        // True is expected for an unknown telegram as well: it only yields an empty line.
        EXPECT_TRUE(writer.F_parse(frame.data(), frame.size(), 0, 0));
    }
    std::fclose(stream);
    std::string line(buffer, size);
    // The memory belongs to the caller once the stream is closed. The line was copied out above,
    // so it can go now.
    std::free(buffer);
    return line;
}

struct _S_goldenCase
{
    // Format given to F_dump, paired with a file name that serves both for the output in the
    // temporary folder and for the golden file.
    int32_t m_format;
    const char* m_file;
};

class ReadableGolden : public ::testing::TestWithParam<_S_goldenCase>
{
};

// The synthetic log of every telegram, compared byte for byte with its reviewed dump.
// SUITE_UPDATE_GOLDEN=1 rewrites the dumps after a deliberate change.
TEST_P(ReadableGolden, EveryTelegramGivesItsReviewedLine)
{
    CTempDirectory directory;
    const std::string path = (directory.F_folder() / GetParam().m_file).string();
    // Key words are left at their default, withheld, so the golden dumps hold none. An empty
    // message list means that the run reported nothing.
    EXPECT_TRUE(F_dump(GetParam().m_format, F_everyTelegram(), path).empty());
    const std::string golden = std::string(READABLE_GOLDEN_DIR) + "/" + GetParam().m_file;
    const std::string written = F_readFile(path);
    EXPECT_EQ(written, Test_Support::F_goldenBytes(golden, written));
}

// Each case needs its own golden file under READABLE_GOLDEN_DIR, so a further format comes with a
// further file.
INSTANTIATE_TEST_SUITE_P(Formats, ReadableGolden,
                         ::testing::Values(_S_goldenCase{Application_PelkorDecode::E_formatText, "dump.txt"},
                                           _S_goldenCase{Application_PelkorDecode::E_formatScript,
                                                         "dump.script"},
                                           _S_goldenCase{Application_PelkorDecode::E_formatXml, "dump.xml"}));

TEST(ReadableXml, DumpValidatesAgainstItsSchema)
{
    CTempDirectory directory;
    const std::string path = (directory.F_folder() / "dump.xml").string();
    // The messages are not looked at here: a dump that was not written shows up when the document
    // is loaded below.
    F_dump(Application_PelkorDecode::E_formatXml, F_everyTelegram(), path);
    Platform::TXmlErrorList errors;
    Platform::CXmlSchema schema;
    ASSERT_TRUE(schema.F_loadFile(READABLE_SCHEMA, errors));
    Platform::CXmlDocument document;
    std::string error;
    ASSERT_TRUE(document.F_loadFile(path, error)) << error;
    // The error list may be empty, so it is tested before front() is read for the failure text.
    EXPECT_TRUE(schema.F_validate(document, errors)) << (errors.empty() ? "" : errors.front().m_message);
}

// Reads the numbers of one element back and compares them bit for bit with the record's values.
class CReadBack
{
  public:
    // The handler name is kept as a pointer and must outlive the reader. The callers pass string
    // literals made from the telegram table.
    CReadBack(std::string line, const char* handler) : m_line(std::move(line)), m_handler(handler) {}

    // Must be called in the order in which the fields appear in the line, since each search starts
    // where the last element ended. A failed ASSERT leaves only this call, so the remaining fields
    // are still checked.
    template <class T> void P_check(const char* name, const T* values, std::size_t count)
    {
        // The element name is asked of the writer, not taken from the field, because a telegram
        // that borrows another's layout has its own names for the fields.
        const std::string open =
            std::string("<") + CPelkorReadableWriter::F_elementName(m_handler, name) + ">";
        const std::size_t start = m_line.find(open, m_cursor);
        ASSERT_NE(start, std::string::npos) << name << " in " << m_line;
        const std::size_t end = m_line.find("</", start);
        std::istringstream tokens(m_line.substr(start + open.size(), end - start - open.size()));
        std::string token;
        for (std::size_t i = 0; i < count; ++i)
        {
            ASSERT_TRUE(tokens >> token) << name;
            using T_read = std::conditional_t<std::is_same_v<T, char>, int, T>;
            T_read read{};
            // from_chars skips no white space and does not depend on the locale. It stops at the
            // first character that does not fit, so the check of result.ptr rejects a token such
            // as 12x.
            const auto result = std::from_chars(token.data(), token.data() + token.size(), read);
            ASSERT_EQ(result.ec, std::errc()) << name << " " << token;
            ASSERT_EQ(result.ptr, token.data() + token.size()) << name << " " << token;
            // Text bytes are written as signed numbers, so they are read as int and compared as
            // signed char: the byte 0xE9 is expected as 233 - 256 = -23, whether or not plain char
            // is signed. Other types are compared by their bytes, which also tells -0 from 0.
            if constexpr (std::is_same_v<T, char>)
                EXPECT_EQ(read, static_cast<signed char>(values[i])) << name;
            else
                EXPECT_EQ(std::memcmp(&read, &values[i], sizeof(T)), 0) << name << " " << token;
        }
        // The loop has taken count values, so one more token means that the element is longer than
        // the field.
        EXPECT_FALSE(tokens >> token) << name << " has more values than its field";
        m_cursor = end;
    }

  private:
    std::string m_line;
    const char* m_handler;
    // Position in m_line of the last closing tag found. It only moves forward, so an earlier
    // element of the same name cannot be matched again.
    std::size_t m_cursor = 0;
};

// A single field is handed over as an array of one, so P_check needs only one form.
#define READ_BACK_FIELD(offset, type, name) reader.P_check(#name, &record.name, 1);
#define READ_BACK_ARRAY(offset, type, name, count) reader.P_check(#name, record.name, count);
#define READ_BACK(layout, recordName, byte3)                                                                 \
    void P_readBack(CReadBack& reader, const Communication_Protocol_Pelkor::_S_##recordName& record)         \
    {                                                                                                        \
        PELKOR_LAYOUT_##layout(READ_BACK_FIELD, READ_BACK_ARRAY)                                             \
    }
PELKOR_LAYOUTS(READ_BACK)
#undef READ_BACK

template <class T_record> void P_readBackTelegram(const char* handler, std::uint8_t id, std::uint8_t version)
{
    // Telegrams without a record have no values to compare and are passed over here.
    if constexpr (!std::is_same_v<T_record, Communication_Protocol_Pelkor::Layout::None>)
    {
        // Adds the telegram's name to a failure reported from within P_check.
        SCOPED_TRACE(handler);
        T_record record;
        P_dumpFill(record);
        P_setHeader(record, id, version);
        const auto frame = F_buildFrame(record, E_trailer::unsignedSum);
        // Key words are asked for, since P_check fails on a field whose element is missing from
        // the line.
        CReadBack reader(F_line(CPelkorReadableWriter::E_format::xml, frame, true), handler);
        P_readBack(reader, record);
    }
}

TEST(ReadableXml, EveryNumberReadsBackToTheTelegramValue)
{
#define READ_BACK_TELEGRAM(handler, id, version, size, checksum, generation, layout)                         \
    P_readBackTelegram<Communication_Protocol_Pelkor::Layout::layout>(#handler, id, version);
    PELKOR_TELEGRAMS(READ_BACK_TELEGRAM, READ_BACK_TELEGRAM)
#undef READ_BACK_TELEGRAM
}

TEST(ReadableLines, ExamplesOfEachFormat)
{
    using E_format = CPelkorReadableWriter::E_format;
    Communication_Protocol_Pelkor::_S_insDepthV10 depth;
    // XML shows the id in decimal and the version in hexadecimal, while the script line carries
    // only the version, as part of the command name.
    P_setHeader(depth, 3, 0x10);
    depth.date = 12.5f;
    depth.depth = 3.25f;
    const auto depthFrame = F_buildFrame(depth, E_trailer::unsignedSum);
    EXPECT_EQ(F_line(E_format::text, depthFrame), "Depth\t12.5\t3.25\r\n");
    EXPECT_EQ(F_line(E_format::script, depthFrame), "create-Ins-Depth-0x10\tfid\t12.5\t3.25\r\n");
    EXPECT_EQ(F_line(E_format::xml, depthFrame),
              "<telegram name=\"Depth\" id=\"3\" version=\"0x10\"><date>12.5</date><depth>3.25</depth>"
              "</telegram>\r\n");

    // A 10-byte configuration frame: the note, or the whole frame in hexadecimal.
    const auto configuration = F_buildFrame(0x14, 0x10, {0x05, 0x01, 0xE9, 0x7F}, E_trailer::unsignedSum);
    EXPECT_EQ(F_line(E_format::text, configuration),
              "OrvikConfiguration\tThis telegram contains one or more fields with variable size\r\n");
    const std::string script = F_line(E_format::script, configuration);
    // The + 4 takes in the four characters of the searched text itself, so the comparison covers
    // everything before the hexadecimal digits.
    EXPECT_EQ(script.substr(0, script.find("\t10\t") + 4), "create-Ins-OrvikConfiguration-0x10\tfid\t10\t");
    // Ten frame bytes make 20 hexadecimal digits, and \r\n adds 2.
    EXPECT_EQ(script.size(), std::string("create-Ins-OrvikConfiguration-0x10\tfid\t10\t").size() + 20 + 2);
    // The last 22 characters are the digits and the line end. The 14 compared are the first seven
    // bytes: 24 0A, the id 14, the version 10 and the payload's 05 01 E9. The literal is split in
    // two but is one string.
    EXPECT_EQ(script.substr(script.size() - 22, 14), "240A141005"
                                                     "01E9");
    EXPECT_EQ(
        F_line(E_format::xml, configuration),
        "<telegram name=\"OrvikConfiguration\" id=\"20\" version=\"0x10\"><!-- This telegram contains one "
        "or more fields with variable size --></telegram>\r\n");

    // The telegrams without a record: integers read from the frame.
    const auto tide = F_buildFrame(0x4C, 0x01, {0xFF, 0xF6, 0x03, 0xF5}, E_trailer::unsignedSum);
    EXPECT_EQ(F_line(E_format::xml, tide),
              "<telegram name=\"TidePredictionConfiguration\" id=\"76\" version=\"0x01\"><timeOffset>-10"
              "</timeOffset><atmosphericPressure>1013</atmosphericPressure></telegram>\r\n");
    EXPECT_EQ(F_line(E_format::script, tide),
              "create-Haldor-TidePredictionConfiguration-0x01\tfid\t-10\t1013\r\n");

    // Text bytes as signed numbers, padding included.
    Communication_Protocol_Pelkor::_S_insLogBookV10 logBook;
    P_setHeader(logBook, 0x26, 0x10);
    logBook.text[0] = 'A';
    logBook.text[1] = static_cast<char>(0xE9);
    const std::string logLine = F_line(E_format::text, F_buildFrame(logBook, E_trailer::unsignedSum));
    // Cuts the line just before the text bytes 65, -23 and 0, which leaves the name and the two
    // values ahead of them. If they are not found, the whole line is compared and the check fails.
    EXPECT_EQ(logLine.substr(0, logLine.find("\t65\t-23\t0\t")), "LogBook\t0\t0");
    // A tab precedes each value: the two zeros, then 32 more from the text on.
    EXPECT_EQ(std::count(logLine.begin(), logLine.end(), '\t'), 34);
}

TEST(ReadableLines, FamiliesVersionsAndFixedDecimals)
{
    using E_format = CPelkorReadableWriter::E_format;
    const T_frames frames = F_everyTelegram();
    std::vector<std::string> scripts;
    for (const auto& frame : frames)
        scripts.push_back(F_line(E_format::script, frame));
    auto has = [&](const std::string& start)
    {
        return std::any_of(scripts.begin(), scripts.end(),
                           [&](const std::string& s) { return s.starts_with(start); });
    };
    EXPECT_TRUE(has("create-Ins-FogAcc\tfid\t"));
    EXPECT_TRUE(has("create-Ins-OrvikNav-0x20\t"));
    EXPECT_TRUE(has("create-Ins-OrvikNav-0x21\t"));
    EXPECT_TRUE(has("create-Haldor-Version-0x07\t"));
    EXPECT_TRUE(has("create-Haldor-Depth-0x01\t"));
    EXPECT_TRUE(has("create-Usbl-Detection-0x01\t"));
    // There is one entry per telegram of the table, so adding or removing a telegram means
    // changing this number.
    EXPECT_EQ(scripts.size(), 121u);
    // Telegrams that borrow another telegram's layout name the fields their own way.
    const std::string status = F_line(
        E_format::xml, F_buildFrame(0x17, 0x10, std::vector<std::uint8_t>(9, 0), E_trailer::unsignedSum));
    EXPECT_NE(status.find("<date>0</date><id>0</id><value>0</value>"), std::string::npos) << status;

    // FogAcc: its byte 3 is the equipment type, its first value; no version attribute.
    Communication_Protocol_Pelkor::_S_insFogAcc fogAcc;
    // The third argument lands in byte 3, which holds the version in other telegrams, so 200 comes
    // out as the equipment type.
    P_setHeader(fogAcc, 0, 200);
    const auto fogFrame = F_buildFrame(fogAcc, E_trailer::unsignedSum);
    EXPECT_TRUE(F_line(E_format::text, fogFrame).starts_with("FogAcc\t200\t0\t"));
    EXPECT_TRUE(F_line(E_format::script, fogFrame).starts_with("create-Ins-FogAcc\tfid\t200\t"));
    const std::string fog = F_line(E_format::xml, fogFrame);
    EXPECT_TRUE(fog.starts_with("<telegram name=\"FogAcc\" id=\"0\"><equipmentType>200</equipmentType>"));
    EXPECT_EQ(fog.substr(0, fog.find('>') + 1), "<telegram name=\"FogAcc\" id=\"0\">");

    Communication_Protocol_Pelkor::_S_usblDetectionV01 detection;
    P_setHeader(detection, 0x86, 0x01);
    detection.timeH1 = 0.1f;
    detection.antennaSv = 1500.25f;
    const auto frame = F_buildFrame(detection, E_trailer::unsignedSum);
    const std::string text = F_line(E_format::text, frame);
    // Text gives this real nine significant digits, enough to tell any two floats apart, so 0.1f
    // shows its rounding. XML writes the shorter 0.1 for the same value.
    EXPECT_NE(text.find("\t0.100000001\t"), std::string::npos) << text;
    // This field has three fixed decimals in text, hence the trailing zero that XML drops.
    EXPECT_NE(text.find("\t1500.250\t"), std::string::npos) << text;
    const std::string xml = F_line(E_format::xml, frame);
    EXPECT_NE(xml.find("<timeH1>0.1</timeH1>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<antennaSv>1500.25</antennaSv>"), std::string::npos) << xml;

    // Unknown telegrams give no line.
    EXPECT_EQ(F_line(E_format::text, F_buildFrame(0x7F, 0x01, {1, 2}, E_trailer::unsignedSum)), "");
}

TEST(ReadableLines, KeyWordsAreWrittenOnlyWhenAskedFor)
{
    using E_format = CPelkorReadableWriter::E_format;
    Communication_Protocol_Pelkor::_S_insKeyBlockV10 keys;
    P_setHeader(keys, 0x16, 0x10);
    keys.keyIndex = 7;
    // The largest 32-bit value shows that key words are written unsigned: as a signed number it
    // would read -1.
    keys.fog1Key = 4294967295u;
    const auto frame = F_buildFrame(keys, E_trailer::unsignedSum);
    EXPECT_EQ(F_line(E_format::text, frame), "KeyBlock\t7\r\n");
    EXPECT_EQ(F_line(E_format::xml, frame),
              "<telegram name=\"KeyBlock\" id=\"22\" version=\"0x10\"><keyIndex>7</keyIndex></telegram>\r\n");
    // Seven values follow: the index, fog1Key and five key words left at zero.
    EXPECT_EQ(F_line(E_format::script, frame, true),
              "create-Ins-KeyBlock-0x10\tfid\t7\t4294967295\t0\t0\t0\t0\t0\r\n");
}

TEST(ReadableGenerator, EmptyRunsTruncationStopsAndFailures)
{
    CTempDirectory directory;
    const std::string path = (directory.F_folder() / "out.txt").string();
    // The temporary stream is destroyed at the end of the statement, so the content is on file
    // before the dump starts.
    std::ofstream(path) << "old content that must go";
    // The path is used as given: an XML dump under a .txt name.
    EXPECT_TRUE(F_dump(Application_PelkorDecode::E_formatXml, {}, path).empty());
    // Without frames, XML still gets its declaration and root element, while text gives an empty
    // file.
    EXPECT_EQ(
        F_readFile(path),
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<post-processing>\r\n</post-processing>\r\n");
    EXPECT_TRUE(F_dump(Application_PelkorDecode::E_formatText, {}, path).empty());
    EXPECT_EQ(F_readFile(path), "");

    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    const auto frame = F_everyTelegram().front();
    // A stopped run, of each format, leaves the earlier output as it was, and no temporary.
    for (const auto format : {Application_PelkorDecode::E_formatText, Application_PelkorDecode::E_formatXml,
                              Application_PelkorDecode::E_formatScript})
    {
        std::ofstream(path) << "earlier";
        CCapturingNotifier stoppedNotifier;
        const auto stopped =
            Application_PelkorDecode::F_createReadableGenerator(format, settings, stoppedNotifier);
        ASSERT_TRUE(stopped->F_open({}, path));
        EXPECT_TRUE(stopped->F_parse(frame.data(), frame.size(), 0, 0));
        stopped->P_close(Application_PelkorDecode::E_decodingResult::stopped);
        EXPECT_FALSE(stopped->F_hasOutputFailed()) << format;
        EXPECT_TRUE(stoppedNotifier.m_messages.empty()) << format;
        EXPECT_EQ(F_readFile(path), "earlier") << format;
        // Counts the folder's entries: only out.txt may remain, so a leftover temporary would make
        // it 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.F_folder()),
                                std::filesystem::directory_iterator()),
                  1)
            << format;
    }

    // An output that cannot be created fails with a message.
    CCapturingNotifier notifier;
    // Built directly, not through the factory, as only its base-class behaviour is tested here.
    Application_PelkorDecode::CTextGenerator missing(settings, notifier);
    EXPECT_FALSE(missing.F_open({}, (directory.F_folder() / "no/such/folder/out.txt").string()));
    EXPECT_TRUE(missing.F_hasOutputFailed());
    // An ASSERT, because the next lines index the first message.
    ASSERT_EQ(notifier.m_messages.size(), 1u);
    EXPECT_EQ(notifier.m_messages[0].first, Application_PelkorDecode::E_error);
    EXPECT_NE(notifier.m_messages[0].second.find("failed to create the output file"), std::string::npos);
    EXPECT_FALSE(missing.F_parse(frame.data(), frame.size(), 0, 0));

    // A full disk: the run stops at the first line that cannot be written, with one message.
    if (std::FILE* full = std::fopen("/dev/full", "w"))
    {
        // The handle only served to find out whether the system has this device, on which writes
        // fail for lack of space. Where it is missing, this part is skipped.
        std::fclose(full);
        CCapturingNotifier fullNotifier;
        Application_PelkorDecode::CScriptGenerator generator(settings, fullNotifier);
        // Opening succeeds, since the device refuses only writes.
        ASSERT_TRUE(generator.F_open({}, "/dev/full"));
        // The first call must already report the failure, so a line may not wait unnoticed in a
        // buffer. The second call stays false, and neither it nor the close adds another message.
        EXPECT_FALSE(generator.F_parse(frame.data(), frame.size(), 0, 0));
        EXPECT_FALSE(generator.F_parse(frame.data(), frame.size(), 0, 0));
        generator.P_close(Application_PelkorDecode::E_decodingResult::succeeded);
        EXPECT_TRUE(generator.F_hasOutputFailed());
        ASSERT_EQ(fullNotifier.m_messages.size(), 1u);
        EXPECT_NE(fullNotifier.m_messages[0].second.find("failed to write the output file /dev/full"),
                  std::string::npos);
    }
}

} // namespace
