// The QDF generator with stand-in family handlers: routing by telegram id, handlers made on first
// need, the closing order, the report's result and the failures that fail the decoding.
#include "qdf_frame_support.h"
#include "report_check.h"
#include "telegram_fixtures.h"

#include "platform/xml_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfGenerator;
using Application_PelkorDecode::E_decodingResult;

namespace
{

// The generator with stand-in handlers; a family can be made to fail its first creations, and
// the INS stand-in can write into an output.
class CStandInGenerator : public CQdfGenerator
{
  public:
    // The journal is the caller's and is shared with the handlers made below, so creations, frames
    // and closes land in one list in the order they happen.
    CStandInGenerator(const TSettings& settings, TNotification& notifier, std::vector<std::string>& journal)
        : CQdfGenerator(settings, notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true),
          m_journal(journal)
    {
    }

    // Creations still to refuse, counted down by F_createHandler; with 1 the first attempt returns
    // null and the second builds the handler.
    int m_failedCreations = 0;
    // Not owned. It is handed to the INS handler when that is made, so a test has to set it before
    // the first INS telegram; a later change does not reach the handler.
    CQdfOutput* m_insOutput = nullptr;

  protected:
    std::unique_ptr<CQdfHandler> F_createHandler(E_family family) override
    {
        // The kind leads the handler's journal entries and decides in CStandInHandler::P_close
        // which report entry is added: usbl, haldor, or ins for the rest.
        const std::string kind = family == E_family::usbl     ? "usbl"
                                 : family == E_family::haldor ? "haldor"
                                                              : "ins";
        m_journal.push_back("create " + kind);
        if (m_failedCreations > 0)
        {
            --m_failedCreations;
            return nullptr;
        }
        // The report is dereferenced here, so it has to exist before the first handler is made;
        // the tests call F_open first.
        return std::make_unique<CStandInHandler>(F_getNotifier(), F_getOutputPath(), F_getSettings(), kind,
                                                 *F_getReport(), m_journal,
                                                 family == E_family::ins ? m_insOutput : nullptr);
    }

  private:
    std::vector<std::string>& m_journal;
};

class QdfGenerator : public testing::Test
{
  protected:
    std::string F_output(const std::string& name) const { return (m_folder.F_folder() / name).string(); }
    // Hands a frame straight to the routing step, past the parser, so it needs no valid trailer:
    // just '$' and the id in byte 2. The length must be at least 1.
    bool F_route(std::uint8_t id, std::size_t length = 8)
    {
        T_bytes frame(length, 0);
        frame[0] = '$';
        if (length > 2)
            frame[2] = id;
        return m_generator.F_onUnhandledTelegram(frame.data(), frame.size(), 0, 0);
    }
    static bool F_parse(CQdfGenerator& generator, const T_bytes& frame, std::uint32_t position = 0)
    {
        return generator.F_parse(frame.data(), frame.size(), position, 0);
    }

    CTempDirectory m_folder;
    CCapturingNotifier m_notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile m_settings;
    std::vector<std::string> m_journal;
    CStandInGenerator m_generator{m_settings, m_notifier, m_journal};
};

} // namespace

// The ids sit on both sides of the family borders: 0 and 49 go to the INS, 50 and 99 to the
// Haldor, 100 and 149 to the USBL. 150 and 255 belong to no family, yet the answer is true, so
// they do not end the decoding.
TEST_F(QdfGenerator, RoutesByIdToHandlersMadeOnFirstNeed)
{
    ASSERT_TRUE(m_generator.F_open({"/data/a.log"}, F_output("run.qdf")));
    for (const std::uint8_t id : {0, 49, 50, 99, 100, 149, 150, 255})
        EXPECT_TRUE(F_route(id)) << int(id);
    // Too short to carry an id: accepted without reaching a handler, where CStandInHandler would
    // read byte 2.
    EXPECT_TRUE(F_route(0, 2));
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"create ins", "ins 0 8", "ins 49 8", "create haldor", "haldor 50 8",
                                        "haldor 99 8", "create usbl", "usbl 100 8", "usbl 149 8"}));
}

TEST_F(QdfGenerator, TelegramsReachTheirFamilyThroughTheParser)
{
    ASSERT_TRUE(m_generator.F_open({}, F_output("run.qdf")));
    EXPECT_TRUE(F_parse(m_generator, F_imuV10(1, 100)));
    EXPECT_TRUE(F_parse(m_generator, F_buildFrame(0x81, 0x01, T_bytes(10, 0), E_trailer::unsignedSum)));
    // An (id, version) pair the parser does not know is ignored and makes no handler.
    EXPECT_TRUE(F_parse(m_generator, F_buildFrame(0x33, 0x7F, T_bytes(12, 0), E_trailer::unsignedSum)));
    // The journal gives the id and the whole frame length: 0x81 is 129, and its 10 payload bytes
    // make a frame of 16. The 0x33 of the unknown pair is 51, a Haldor id, so the missing entry
    // shows that the parser dropped it before the routing.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"create ins", "ins 12 43", "create usbl", "usbl 129 16"}));
    EXPECT_EQ(m_generator.F_getHandler(CQdfGenerator::E_family::haldor), nullptr);
}

TEST_F(QdfGenerator, HandlerThatCannotBeBuiltIsTriedAgainWithTheNextTelegram)
{
    ASSERT_TRUE(m_generator.F_open({}, F_output("run.qdf")));
    m_generator.m_failedCreations = 1;
    EXPECT_FALSE(F_route(60));
    EXPECT_EQ(m_generator.F_getHandler(CQdfGenerator::E_family::haldor), nullptr);
    EXPECT_TRUE(F_route(61));
    // The telegram that meets the failed creation is lost, not kept for the handler made later:
    // the journal goes from the second creation straight to id 61.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"create haldor", "create haldor", "haldor 61 8"}));
    // The handler's answer is the frame's answer.
    static_cast<CStandInHandler*>(m_generator.F_getHandler(CQdfGenerator::E_family::haldor))->m_answer =
        false;
    EXPECT_FALSE(F_route(62));
}

TEST_F(QdfGenerator, CloseOrderAndTheReportOfASuccessfulRun)
{
    ASSERT_TRUE(m_generator.F_open({"/data/day1.log", "/data/day2.log"}, F_output("run.qdf")));
    // Handlers are made in the order ins, usbl, haldor, so the closing order checked below is
    // neither the order of creation nor its reverse.
    for (const std::uint8_t id : {1, 120, 70})
        EXPECT_TRUE(F_route(id));
    m_generator.P_close(E_decodingResult::succeeded);
    // A second close with another result must not change what the first one saved: the report
    // still ends with success.
    m_generator.P_close(E_decodingResult::failed);
    EXPECT_EQ(std::vector<std::string>(m_journal.end() - 3, m_journal.end()),
              (std::vector<std::string>{"usbl close", "haldor close", "ins close"}));
    EXPECT_FALSE(m_generator.F_hasOutputFailed());
    EXPECT_TRUE(m_notifier.m_messages.empty());

    const std::string report = F_output("run.log.xml");
    EXPECT_EQ(m_generator.F_getReportPath(), report);
    EXPECT_EQ(F_schemaErrors(report), "");
    Platform::CXmlDocument document;
    std::string error;
    ASSERT_TRUE(document.F_loadFile(report, error)) << error;
    std::vector<std::string> names;
    for (const Platform::CXmlElement& child : document.F_getRoot().F_getChildren())
        names.push_back(child.F_getName());
    // One inputFile per name given to F_open, then the families in closing order, since each
    // handler adds its entry as it closes.
    EXPECT_EQ(names,
              (std::vector<std::string>{"log", "inputFile", "inputFile", "usbl", "haldor", "ins", "result"}));
    // The data files lie beside the report: their names alone.
    std::string data;
    document.F_getRoot().F_getFirstChild("usbl").F_getAttribute("data", data);
    EXPECT_EQ(data, "run-usbl.qdf");
    EXPECT_EQ(document.F_getRoot().F_getFirstChild("result").F_getText(), "success");
}

TEST_F(QdfGenerator, FamiliesWithoutTelegramsLeaveNoEntry)
{
    // An output name without an extension: the report is still run.log.xml, and the data name
    // becomes run-ins with nothing after it.
    ASSERT_TRUE(m_generator.F_open({"/data/day1.log"}, F_output("run")));
    EXPECT_TRUE(F_route(3));
    m_generator.P_close(E_decodingResult::succeeded);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"create ins", "ins 3 8", "ins close"}));
    const std::string report = F_output("run.log.xml");
    EXPECT_EQ(F_schemaErrors(report), "");
    const std::string bytes = F_readFile(report);
    EXPECT_EQ(bytes.find("<usbl"), std::string::npos);
    EXPECT_EQ(bytes.find("<haldor"), std::string::npos);
    EXPECT_NE(bytes.find("<ins data=\"run-ins\""), std::string::npos);
    EXPECT_NE(bytes.find("<result>success</result>"), std::string::npos);
}

TEST_F(QdfGenerator, StoppedRunClosesNoHandlerAndLeavesTheEarlierReport)
{
    const std::string earlierReport = m_folder.F_write("run.log.xml", {'o', 'l', 'd'});
    ASSERT_TRUE(m_generator.F_open({"/data/day1.log"}, F_output("run.qdf")));
    EXPECT_TRUE(F_route(3));
    EXPECT_TRUE(F_route(120));
    m_generator.P_close(E_decodingResult::stopped);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"create ins", "ins 3 8", "create usbl", "usbl 120 8"}));
    EXPECT_FALSE(m_generator.F_hasOutputFailed());
    EXPECT_TRUE(m_notifier.m_messages.empty());
    EXPECT_EQ(F_readFile(earlierReport), "old");
    // The earlier report is the one entry in the folder, so the stopped run left no file of its
    // own, not even a partly written report.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.F_folder()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(QdfGenerator, FullDiskEndsTheDecodingAndLeavesTheEarlierSetWhole)
{
    const std::string earlierReport = m_folder.F_write("run.log.xml", {'o', 'l', 'd'});
    CQdfOutput output(F_output("run-ins.qdf"));
    output.F_file().P_failFromWrite(1);
    m_generator.m_insOutput = &output;
    ASSERT_TRUE(m_generator.F_open({"/data/day1.log"}, F_output("run.qdf")));
    // 64 packets fit the buffer; the 65th writes the oldest, which the disk refuses.
    for (std::uint32_t position = 1; position <= 64; ++position)
        ASSERT_TRUE(F_parse(m_generator, F_imuV10(1, 100), position));
    // CStandInHandler answers true whatever became of its packet, so this false does not come from
    // its answer: the failed write itself ends the decoding.
    EXPECT_FALSE(F_parse(m_generator, F_imuV10(1, 100), 65));
    m_generator.P_close(E_decodingResult::succeeded);
    EXPECT_TRUE(m_generator.F_hasOutputFailed());
    // 65 packets in all: the first refusal gets its own message, and the 64 still buffered fail
    // when the close flushes them and are counted in one message rather than 64.
    EXPECT_EQ(m_notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{
                  {2, "failed to write packet to output channel IMU."},
                  {2, "64 more packets could not be written to output channel IMU."}}));
    // The failed run's report is not given its name.
    EXPECT_EQ(F_readFile(earlierReport), "old");
}

TEST_F(QdfGenerator, ReportThatCannotBeSavedIsAnError)
{
    // A regular file used as a folder. Opening still succeeds; the error shows at the close, when
    // the report is saved, first as what failed and then with its cause.
    const std::string file = m_folder.F_write("plain", {1});
    ASSERT_TRUE(m_generator.F_open({}, file + "/run.qdf"));
    ASSERT_TRUE(F_route(60)); // a Haldor telegram: the run has something to report
    m_generator.P_close(E_decodingResult::succeeded);
    EXPECT_TRUE(m_generator.F_hasOutputFailed());
    EXPECT_EQ(m_notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{
                  {2, "failed to save the report file " + file + "/run.log.xml."},
                  {2, "failed to write the output file " + file + "/run.log.xml: Not a directory."}}));
}

// A run whose INS telegrams never identified the INS decoded none of its data: it fails and writes
// nothing. A run with no telegram at all writes nothing either, not even its report.
TEST_F(QdfGenerator, ARunWithoutInsDataFailsAndARunWithoutTelegramsWritesNothing)
{
    const std::string folder = m_folder.F_folder().string();
    const std::string earlierReport = m_folder.F_write("run.log.xml", "old");
    CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
    ASSERT_TRUE(generator.F_open({}, folder + "/run.qdf"));
    ASSERT_TRUE(F_parse(generator, F_imuV10(1, 100)));
    generator.P_close(E_decodingResult::succeeded);
    EXPECT_TRUE(generator.F_hasOutputFailed());
    // False although no file was left: this flag marks the run without telegrams, and here the
    // failure flag speaks instead.
    EXPECT_FALSE(generator.F_hasWrittenNothing());
    ASSERT_FALSE(m_notifier.m_messages.empty());
    EXPECT_EQ(m_notifier.m_messages.back(),
              (std::pair<int, std::string>{2, "no data of the INS was decoded: its IMU telegrams were never "
                                              "identified; the output files of " +
                                                  folder + "/run.qdf were not written."}));
    EXPECT_FALSE(std::filesystem::exists(folder + "/run-ins.qdf"));
    EXPECT_EQ(F_readFile(earlierReport), "old");

    CQdfGenerator empty(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
    ASSERT_TRUE(empty.F_open({}, folder + "/run.qdf"));
    empty.P_close(E_decodingResult::succeeded);
    EXPECT_FALSE(empty.F_hasOutputFailed());
    EXPECT_TRUE(empty.F_hasWrittenNothing());
    EXPECT_EQ(F_readFile(earlierReport), "old");
}

TEST(QdfGeneratorFrame, FamilyHandlerThatCannotBeBuiltFailsTheTelegram)
{
    CCapturingNotifier notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    CQdfGenerator generator(settings, notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
    // Opening does not fail on the missing folder: the data file is created with the first
    // telegram of its family, so the failure appears in F_parse.
    ASSERT_TRUE(generator.F_open({}, "/nonexistent-folder/run.qdf"));
    EXPECT_FALSE(generator.F_parse(F_imuV10(1, 100).data(), 43, 0, 0));
    EXPECT_EQ(notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{
                  {2, "failed to create the output file /nonexistent-folder/run-ins.qdf: No such file or "
                      "directory."},
                  {1, "an error occurs during the initialization of the INS data file, INS data will not be "
                      "available."}}));
}
