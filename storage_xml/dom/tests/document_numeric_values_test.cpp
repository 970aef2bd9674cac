/*
 * Checks how numeric inputs pass between XML and the form a user sees. Reading takes an attribute
 * or element text, parses it with the adaptor and swaps the file's decimal separator for the
 * display one; writing does the reverse. The input carries text and number side by side, so a text
 * that gives no number still survives both ways. The fixture parses a fresh small document for
 * each test.
 */
#include "platform/xml_document.h"
#include "storage_xml/dom/numeric_value_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Storage_Xml::TDoubleInput;

// The attributes cover a number, a text that is no number and a number with the wrong separator;
// the child v covers element text.
struct NumericValues : testing::Test
{
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a root that was
    // not loaded.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_document.F_loadText("<r good='1.5' bad='abc' comma='2,5'><v>0.25</v></r>", error));
        m_root = m_document.F_getRoot();
    }
    Platform::CXmlDocument m_document;
    Platform::CXmlElement m_root;
    Business_UserInterface_Text::CNumericValueAdaptor m_adaptor;
    const std::string m_comma = ",";
};

TEST_F(NumericValues, ReadingKeepsTheTextWithTheDisplaySeparator)
{
    TDoubleInput input;
    // ASSERT stops the test on a failed read, because input is reused and would still hold the
    // previous result.
    ASSERT_TRUE(Storage_Xml::F_getNumericalInputAttribute(m_root, "good", &m_comma, &m_adaptor, input));
    EXPECT_EQ(input.F_getText(), "1,5");
    EXPECT_EQ(input.F_getValue(), 1.5);
    EXPECT_TRUE(input.F_isSet());
    EXPECT_TRUE(input.F_isValid());

    ASSERT_TRUE(Storage_Xml::F_getNumericalInputAttribute(m_root, "bad", &m_comma, &m_adaptor, input));
    EXPECT_EQ(input.F_getText(), "abc");
    EXPECT_TRUE(input.F_isSet());
    EXPECT_FALSE(input.F_isValid());

    // The file's separator is the adaptor's: a comma in the file does not parse.
    ASSERT_TRUE(Storage_Xml::F_getNumericalInputAttribute(m_root, "comma", nullptr, &m_adaptor, input));
    EXPECT_EQ(input.F_getText(), "2,5");
    EXPECT_FALSE(input.F_isValid());

    // Without an adaptor nothing is parsed: even "1.5" stays as plain text and counts as invalid.
    ASSERT_TRUE(Storage_Xml::F_getNumericalInputAttribute(m_root, "good", nullptr, nullptr, input));
    EXPECT_EQ(input.F_getText(), "1.5");
    EXPECT_FALSE(input.F_isValid());

    // Start from a known 7 to show that a missing attribute leaves the earlier input as it was.
    const TDoubleInput before("7", 7.0);
    input = before;
    EXPECT_FALSE(Storage_Xml::F_getNumericalInputAttribute(m_root, "missing", &m_comma, &m_adaptor, input));
    EXPECT_EQ(input.F_getText(), "7");
    EXPECT_TRUE(input.F_isValid());

    ASSERT_TRUE(
        Storage_Xml::F_getNumericalInputNodeValue(m_root.F_getFirstChild("v"), &m_comma, &m_adaptor, input));
    EXPECT_EQ(input.F_getText(), "0,25");
    EXPECT_EQ(input.F_getValue(), 0.25);
    EXPECT_FALSE(
        Storage_Xml::F_getNumericalInputNodeValue(Platform::CXmlElement(), &m_comma, &m_adaptor, input));
}

TEST_F(NumericValues, WritingUsesTheTypedTextOrTheAdaptor)
{
    std::string text;
    // The last two arguments are the file's separator and then the typed one, so "2,25" is stored
    // as "2.25".
    ASSERT_TRUE(Storage_Xml::F_setNumericalInputAttribute(m_root, "a", TDoubleInput("2,25", 2.25), &m_adaptor,
                                                          ".", ","));
    ASSERT_TRUE(m_root.F_getAttribute("a", text));
    EXPECT_EQ(text, "2.25");
    ASSERT_TRUE(Storage_Xml::F_setNumericalInputAttribute(m_root, "a", TDoubleInput("2,25", 2.25), &m_adaptor,
                                                          ",", ","));
    ASSERT_TRUE(m_root.F_getAttribute("a", text));
    EXPECT_EQ(text, "2,25");
    // An invalid typed text is still the user's text.
    ASSERT_TRUE(
        Storage_Xml::F_setNumericalInputAttribute(m_root, "b", TDoubleInput("abc"), &m_adaptor, ".", ","));
    ASSERT_TRUE(m_root.F_getAttribute("b", text));
    EXPECT_EQ(text, "abc");

    // The two decimals shape only a number without typed text: 1.5 becomes "1.50" here, while the
    // typed "3,5" further down becomes "3.5", not "3.50".
    m_adaptor.P_setDecimals(2);
    ASSERT_TRUE(
        Storage_Xml::F_setNumericalInputAttribute(m_root, "c", TDoubleInput(1.5), &m_adaptor, ".", "."));
    ASSERT_TRUE(m_root.F_getAttribute("c", text));
    EXPECT_EQ(text, "1.50");

    // A valid value that was never typed needs an adaptor to be written.
    EXPECT_FALSE(
        Storage_Xml::F_setNumericalInputAttribute(m_root, "d", TDoubleInput(2.0), nullptr, ".", "."));
    // The refused write must not leave an empty attribute behind.
    EXPECT_FALSE(m_root.F_hasAttribute("d"));
    ASSERT_TRUE(Storage_Xml::F_setNumericalInputNodeValue(m_root.F_getFirstChild("v"),
                                                          TDoubleInput("3,5", 3.5), &m_adaptor, ".", ","));
    EXPECT_EQ(m_root.F_getFirstChild("v").F_getText(), "3.5");
}

} // namespace
