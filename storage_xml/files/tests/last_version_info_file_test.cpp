// The last-version document: its three attributes, the date forms accepted, and the failures.

#include "storage_xml/files/last_version_info_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Storage_Xml::CLastVersionInfoFile;
using Storage_Xml::CStorageXmlException;
using Tools_DateTime::CDateTime;

// Builds one-element last-version documents and checks what the loader takes from their three
// attributes. F_document makes the text, with a replaceable root name for the wrong-root cases;
// most tests pass it straight to F_loadText, while F_load is tried with a real path and a missing
// one. Results come back through output arguments next to a bool, and a failure also fills the
// exception.
std::string F_document(const std::string& attributes, const std::string& root = "last-version")
{
    return "<?xml version=\"1.0\"?><" + root + " " + attributes + "/>";
}

TEST(LastVersionInfoFile, FileGivesProductVersionAndDateAtMidnight)
{
    const fs::path path = fs::temp_directory_path() / ("last_version_" + std::to_string(::getpid()) + ".xml");
    // The temporary stream closes at the end of the statement, so the document is complete on disk
    // before F_load opens it.
    std::ofstream(path) << F_document("product=\"Cormal INS\" version=\"3.2.1\" date=\"2021-03-09\"");
    std::unique_ptr<CStorageXmlException> exception;
    std::string product, version;
    CDateTime date;
    ASSERT_TRUE(CLastVersionInfoFile::F_load(path.string(), exception, product, version, date));
    fs::remove(path);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(product, "Cormal INS");
    EXPECT_EQ(version, "3.2.1");
    ASSERT_TRUE(date.F_isValid());
    EXPECT_EQ(date.F_getYear(), 2021);
    EXPECT_EQ(date.F_getMonth(), 3);
    EXPECT_EQ(date.F_getDay(), 9);
    // The attribute carries no time of day, so the date must stand at 00:00 instead of keeping
    // some current time.
    EXPECT_EQ(date.F_getHour(), 0);
    EXPECT_EQ(date.F_getMinute(), 0);
}

TEST(LastVersionInfoFile, DateFormsAcceptedGiveTheSameDay)
{
    // Month and day may lack their leading zero, slashes may replace dashes, and blanks or tabs
    // around the date are ignored. A two-digit year is completed, so 21 gives 2021.
    for (const char* text : {"2021-3-9", "21-03-09", "2021/03/09", " \t2021-03-09 \t"})
    {
        SCOPED_TRACE(text);
        std::unique_ptr<CStorageXmlException> exception;
        std::string product, version;
        CDateTime date;
        ASSERT_TRUE(CLastVersionInfoFile::F_loadText(
            F_document("product=\"p\" version=\"v\" date=\"" + std::string(text) + "\""), exception, product,
            version, date));
        EXPECT_EQ(date.F_getYear(), 2021);
        EXPECT_EQ(date.F_getMonth(), 3);
        EXPECT_EQ(date.F_getDay(), 9);
    }
}

// The root name is matched with its case, so Last-Version counts as missing. A date must exist in
// the calendar, which rules out 30 February, and must not carry a time. An absent date and an
// empty one give different messages: the attribute cannot be accessed, or its value is bad.
TEST(LastVersionInfoFile, FailuresGiveTheirMessagesAndLeaveTheDateUntouched)
{
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {F_document("product=\"p\" version=\"v\" date=\"2021-03-09\"", "Last-Version"),
         "element 'last-version' is missing"},
        {F_document("product=\"p\" version=\"v\" date=\"2021-03-09\"", "other"),
         "element 'last-version' is missing"},
        {F_document("product=\"p\" date=\"2021-03-09\""),
         "cannot access to attribute 'version' on element 'last-version'"},
        {F_document("version=\"v\" date=\"2021-03-09\""),
         "cannot access to attribute 'product' on element 'last-version'"},
        {F_document("product=\"p\" version=\"v\""),
         "cannot access to attribute 'date' on element 'last-version'"},
        {F_document("product=\"p\" version=\"v\" date=\"2021-02-30\""),
         "bad attribute value ('date') on element 'last-version'"},
        {F_document("product=\"p\" version=\"v\" date=\"2021-03-09T10:00:00\""),
         "bad attribute value ('date') on element 'last-version'"},
        {F_document("product=\"p\" version=\"v\" date=\"\""),
         "bad attribute value ('date') on element 'last-version'"},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.text);
        std::unique_ptr<CStorageXmlException> exception;
        std::string product, version;
        // A recognisable start value: if the loader wrote to the date before it failed, the tick
        // count would no longer be 12345.
        CDateTime date(12345);
        EXPECT_FALSE(CLastVersionInfoFile::F_loadText(item.text, exception, product, version, date));
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(exception->F_getMessage(), item.message);
        EXPECT_EQ(date.F_getTicks(), 12345u);
    }
}

// Malformed XML is only required to give some text, since the wording may come from the parser. A
// missing file has a fixed message that names its path.
TEST(LastVersionInfoFile, UnparsableOrMissingDocumentGivesAReason)
{
    std::unique_ptr<CStorageXmlException> exception;
    std::string product, version;
    CDateTime date;
    EXPECT_FALSE(
        CLastVersionInfoFile::F_loadText("<last-version product=", exception, product, version, date));
    ASSERT_NE(exception, nullptr);
    EXPECT_FALSE(exception->F_getMessage().empty());

    // The exception still holds the parse error from the load above, so the exact message checked
    // below also shows that a new failure replaces an old one.
    EXPECT_FALSE(
        CLastVersionInfoFile::F_load("/nonexistent/last-version.xml", exception, product, version, date));
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->F_getMessage(), "File '/nonexistent/last-version.xml' not found");
}

// The product attribute refers to an entity whose content would be a local file. That content must
// not reach the product.
TEST(LastVersionInfoFile, ExternalEntityIsNotExpanded)
{
    const std::string text =
        "<?xml version=\"1.0\"?><!DOCTYPE last-version [<!ENTITY e SYSTEM \"/etc/hostname\">]>"
        "<last-version product=\"&e;\" version=\"v\" date=\"2021-03-09\"/>";
    std::unique_ptr<CStorageXmlException> exception;
    std::string product, version;
    CDateTime date;
    // The returned bool is left unchecked: the test constrains the product and does not say
    // whether such a document loads or is refused.
    CLastVersionInfoFile::F_loadText(text, exception, product, version, date);
    EXPECT_TRUE(product.empty());
}

} // namespace
