/*
 * Checks delimited text from raw bytes up to the choice of a definition. CGenericTextFile cuts a
 * file into records and a record into columns; CGenericTextFileDetector then judges whether a
 * file's lines fit a CGenericTextDefinition, and finally searches a list of definition files for
 * the first that fits. Definitions are built in memory, and the detector gets them through a
 * reader callback, so no definition file is needed on disk.
 */
#include "business/data_files/generic_text_file.h"
#include "business/data_files/generic_text_file_detector.h"
#include "business/text_formats/generic_text_definition.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using Business_DataIO::CGenericTextDefinition;
using Business_DataIO::CValue;
using Storage::CGenericTextFileDetector;
using Storage_GenericText::CGenericTextFile;

class GenericText : public ::testing::Test
{
  protected:
    void SetUp() override { m_dir = m_temporary.F_folder(); }

    // With the default name each call overwrites the previous file of the same test, so a content
    // must be read before the next one is written.
    std::string F_write(const std::string& content, const std::string& name = "file.txt")
    {
        const std::filesystem::path path = m_dir / name;
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path.string();
    }

    std::vector<std::string> F_readAll(const std::string& content, const std::string& recordSeparator)
    {
        CGenericTextFile file(",", recordSeparator);
        EXPECT_TRUE(file.Open(F_write(content), Platform::CFile::modeRead));
        std::vector<std::string> lines;
        std::string line;
        // The loop ends at the first false, so an empty record in the middle of a file must still
        // return true, or the records after it would be lost.
        while (file.F_readLine(line))
            lines.push_back(line);
        return lines;
    }

    Test_Support::CTemporaryFolder m_temporary{"generic_text"};
    std::filesystem::path m_dir;
};

TEST_F(GenericText, ReadsRecords)
{
    using V = std::vector<std::string>;
    // The first CR is followed by another CR, not LF, so it stays in the record and matching has
    // to start afresh at the second one.
    EXPECT_EQ(F_readAll("a\r\r\nb", "\r\n"), (V{"a\r", "b"}));
    // A lone LF is ordinary content here, and a separator at the very end does not add an empty
    // record.
    EXPECT_EQ(F_readAll("a\nb\r\nc\r\n", "\r\n"), (V{"a\nb", "c"}));
    // The leftmost match wins: the first three of the four bars separate, and the fourth opens the
    // next record.
    EXPECT_EQ(F_readAll("x||||y|||z", "|||"), (V{"x", "|y", "z"}));
    // A partial match must not swallow the start of the real one. "aba" fits, the next 'b' does
    // not, and the separator actually begins at offset 2, leaving "ab".
    EXPECT_EQ(F_readAll("ababac", "abac"), (V{"ab"}));
    EXPECT_EQ(F_readAll("\r\n\r\nend\r", "\r\n"), (V{"", "", "end\r"}));
    EXPECT_EQ(F_readAll("", "\r\n"), V{});
    EXPECT_EQ(F_readAll("abc", ""), V{}); // an empty separator reads nothing
    // A spreadsheet's CR LF with the separator LF: the CR belongs to the line end, also at the end of
    // the file; other separators keep it.
    EXPECT_EQ(F_readAll("tag\r\na;b\r\n\r\nc\r", "\n"), (V{"tag", "a;b", "", "c"}));
    EXPECT_EQ(F_readAll("a\r\rb\n", "\n"), (V{"a\r\rb"}));
    EXPECT_EQ(F_readAll("a\r|b\r|", "|"), (V{"a\r", "b\r"}));
    const std::string longLine(1000, 'q');
    EXPECT_EQ(F_readAll(longLine + "\r\n" + longLine, "\r\n"), (V{longLine, longLine}));
    // A separator across the file's reads of 4096 bytes, and one that only looks like starting there.
    const std::string first(4095, 'q');
    // The CR is byte 4095, the last of the first read, and the LF is the first byte of the second.
    EXPECT_EQ(F_readAll(first + "\r\nb", "\r\n"), (V{first, "b"}));
    // Here 'a' is the last byte of the first read and "b|" opens the second. The later '|' has no
    // 'b' before it, so it stays in the record.
    EXPECT_EQ(F_readAll(first + "ab|c|", "b|"), (V{first + "a", "c|"}));

    CGenericTextFile file(",", "\r\n");
    ASSERT_TRUE(file.Open(F_write("ab\r\ncd\r\nef"), Platform::CFile::modeRead));
    std::string line;
    ASSERT_TRUE(file.F_readLine(line));
    // The position is that of the next record, 2 characters plus 2 separator bytes, not how far
    // the file has been read ahead.
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(file.GetLength(), 10u);
    // 10 - 2 = 8 is the start of "ef". The next read must start there and not continue with "cd".
    EXPECT_EQ(file.Seek(-2, Platform::CFile::end), 8u);
    ASSERT_TRUE(file.F_readLine(line));
    EXPECT_EQ(line, "ef");
    EXPECT_FALSE(file.F_readLine(line));
    // Seeking back after the end was reached makes reading possible again.
    EXPECT_EQ(file.Seek(4, Platform::CFile::begin), 4u);
    ASSERT_TRUE(file.F_readLine(line));
    EXPECT_EQ(line, "cd");

    // Both separators are 12 bytes long and are cut to 10.
    CGenericTextFile cut("0123456789AB", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(cut.F_getColumnSeparator(), "0123456789");
    EXPECT_EQ(cut.F_getRecordSeparator().size(), 10u); // five whole characters
}

TEST_F(GenericText, SplitsColumns)
{
    using V = std::vector<std::string>;
    // The old entry must vanish: splitting replaces the vector's content and does not append to
    // it.
    std::vector<std::string> columns{"stale"};
    // Each character of the string separates on its own, so "a;b,c;" splits at both kinds.
    CGenericTextFile file(",;", "\r\n");
    file.F_splitLine("a,,b", columns);
    EXPECT_EQ(columns, (V{"a", "", "b"}));
    file.F_splitLine("a;b,c;", columns);
    EXPECT_EQ(columns, (V{"a", "b", "c", ""}));
    // An empty line yields one empty column, not zero columns.
    file.F_splitLine("", columns);
    EXPECT_EQ(columns, (V{""}));
    CGenericTextFile accented("\xC2\xA7",
                              "\n"); // a section sign separates, the bytes of other letters do not
    // The first letter is C3 A7 and the separator C2 A7. Comparing single bytes would cut the
    // letter at the shared A7.
    accented.F_splitLine("\xC3\xA7\xC2\xA7x", columns);
    EXPECT_EQ(columns, (V{"\xC3\xA7", "x"}));
}

// A definition with one untagged record of columns x and y, comma separated, LF records.
std::unique_ptr<CGenericTextDefinition> F_xyDefinition(const std::vector<std::string>& names = {"x", "y"})
{
    auto definition = std::make_unique<CGenericTextDefinition>();
    definition->P_setColumnSeparator(",");
    definition->P_setRecordSeparator("\n");
    const auto* channel = definition->F_addChannel("DEPTH", "", "depth", 1);
    auto* record = definition->F_addRecord(*channel);
    for (const std::string& name : names)
        record->F_addColumn(name, CValue::E_double);
    return definition;
}

TEST_F(GenericText, ColumnTestWithoutTimeColumns)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool match;
    };
    // Of 20 lines, 4 bad ones are a share of 0.2 and fail, while 3 are 0.15 and pass. A bad line
    // lacks the leading time and has two columns instead of three.
    std::string bad4, bad3;
    for (int i = 0; i < 20; ++i)
    {
        bad4 += (i < 4 ? "1,2\n" : "12.5,1,2\n");
        bad3 += (i < 3 ? "1,2\n" : "12.5,1,2\n");
    }
    // The definition has no time columns, so a line must carry the time in front: one number,
    // making three columns, or a date and a time, making four. Blank lines and comments, even
    // indented ones, do not count, and a file with nothing else does not match. In the last case
    // the five extra lines would raise the share to 8 of 25.
    const Case cases[] = {
        {"number first", "# header\n\n  # note\n1.5,1,2\n2.5,3,4\n", true},
        {"date and time first", "2024/03/01,12:00:00.5,1,2\n2024-03-01,12:00:01,1,2\n", true},
        {"two columns", "1,2\n3,4\n", false},
        {"time not a number", "abc,1,2\n", false},
        {"not a date", "2024/13/01,12:00:00,1,2\n", false},
        {"comments only", "# a\n#b\n\n", false},
        {"four bad of twenty", bad4, false},
        {"three bad of twenty", bad3, true},
        // Only 20 counted lines are examined: later garbage does not count.
        {"garbage after twenty", bad3 + "x\nx\nx\nx\nx\n", true},
    };
    // The temporary definition lives until the end of the full expression, so the reference passed
    // stays valid during the call.
    for (const Case& c : cases)
        EXPECT_EQ(CGenericTextFileDetector::F_matchesDefinition(*F_xyDefinition(), F_write(c.content)),
                  c.match)
            << c.name;

    // A record with its own time columns expects exactly its columns.
    EXPECT_TRUE(CGenericTextFileDetector::F_matchesDefinition(*F_xyDefinition({"elapsedTime", "x"}),
                                                              F_write("abc,1\n2,3\n")));
    EXPECT_FALSE(CGenericTextFileDetector::F_matchesDefinition(*F_xyDefinition({"elapsedTime", "x"}),
                                                               F_write("1,2,3\n")));
    EXPECT_TRUE(CGenericTextFileDetector::F_matchesDefinition(*F_xyDefinition({"date", "time", "v"}),
                                                              F_write("a,b,c\n")));
    EXPECT_FALSE(
        CGenericTextFileDetector::F_matchesDefinition(*F_xyDefinition(), m_dir.string() + "/none.txt"));
}

TEST_F(GenericText, TaggedRecordsAndTagLines)
{
    auto definition = std::make_unique<CGenericTextDefinition>();
    definition->P_setColumnSeparator("\t");
    const auto* channel = definition->F_addChannel("C", "", "depth", 1);
    // This record has no time column of its own, so its lines hold the tag, a time and the depth:
    // three fields. The POS record brings date and time itself, so the tag and its three columns
    // make four.
    definition->F_addRecord("DPT", *channel)->F_addColumn("depth", CValue::E_float);
    auto* position = definition->F_addRecord("POS", *channel);
    position->F_addColumn("date", CValue::E_string);
    position->F_addColumn("time", CValue::E_string);
    position->F_addColumn("lat", CValue::E_double);

    EXPECT_TRUE(CGenericTextFileDetector::F_matchesDefinition(
        *definition, F_write("DPT\t1.5\t12.0\r\nPOS\td\tt\t48.5\r\nDPT\t2.5\t13.0\r\nPOS\td\tt\t48.6\r\n")));
    // Five lines, one with an unknown tag: share 0.2 fails.
    EXPECT_FALSE(CGenericTextFileDetector::F_matchesDefinition(
        *definition, F_write("DPT\t1.5\t12.0\r\nPOS\td\tt\t48.5\r\nXXX\t1\r\nDPT\t2\t1\r\nDPT\t3\t1\r\n")));

    // With a tag line set, the first line decides. "anything" fits no record and is accepted all
    // the same, but the comparison is case-sensitive.
    definition->P_setTagLine("CTD export v2");
    EXPECT_TRUE(
        CGenericTextFileDetector::F_matchesDefinition(*definition, F_write("CTD export v2\r\nanything\r\n")));
    EXPECT_FALSE(CGenericTextFileDetector::F_matchesDefinition(*definition, F_write("ctd export v2\r\n")));
    EXPECT_FALSE(CGenericTextFileDetector::F_matchesDefinition(*definition, F_write("")));
}

TEST_F(GenericText, DetectorTriesTheDefinitionsInOrder)
{
    const std::string file = F_write("1.5,1,2\n2.5,3,4\n");
    CGenericTextFileDetector detector(
        [](const std::string& path) -> std::unique_ptr<CGenericTextDefinition>
        {
            if (path == "xy.def")
                return F_xyDefinition();
            if (path == "x.def")
                return F_xyDefinition({"x"});
            return nullptr;
        });
    // The search has to get past two entries: the reader returns null for the first, and the
    // second expects one value after the time, while the file has two.
    detector.P_addDefinitionFile("unreadable.def");
    detector.P_addDefinitionFile("x.def");
    detector.P_addDefinitionFile("xy.def");
    std::string found;
    ASSERT_TRUE(detector.F_findDefinition(file, found));
    EXPECT_EQ(found, "xy.def");
    EXPECT_FALSE(detector.F_matchesDefinition("unreadable.def", file));
    // The same names match with a reader, so the missing callback alone makes this false.
    EXPECT_FALSE(CGenericTextFileDetector().F_matchesDefinition("xy.def", file)); // no reader
}

} // namespace
