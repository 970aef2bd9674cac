/*
 * Checks how numbers are written as element text and how a child element is looked up or created.
 * Every test works on the root of a new document, and writing again replaces the root's previous
 * text. Calls on a null element must raise a DOM exception with the invalid pointer code.
 */
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_number_text.h"

#include "platform/xml_document.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

using namespace Storage_Xml;

namespace
{

// A precision of 0 or more is the number of decimals. The negative values differ: -1 gives six
// decimals, while -2 and -5 give a compact form.
struct _S_floatCase
{
    float m_value;
    int32_t m_precision;
    const char* m_text;
};

class XmlNumberText : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(m_document.F_createNew("configurationLog")); }
    Platform::CXmlElement F_root() const { return m_document.F_getRoot(); }

    Platform::CXmlDocument m_document;
};

} // namespace

TEST_F(XmlNumberText, FloatTextTakesThePrecisionOrTheShortestForm)
{
    // With precision 0, -2.25 becomes "-2". The compact form keeps six significant digits, so
    // 123456789 turns into "1.23457e+08" and loses its last digits.
    const _S_floatCase cases[] = {{1.5F, 3, "1.500"}, {1.5F, -2, "1.5"}, {1.5F, -1, "1.500000"},
                                  {0.1F, -5, "0.1"},  {-2.25F, 0, "-2"}, {123456789.0F, -2, "1.23457e+08"},
                                  {0.0F, 2, "0.00"}};
    // A comma-decimal locale changes nothing.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const _S_floatCase& test : cases)
    {
        P_setFloatText(F_root(), test.m_value, test.m_precision);
        EXPECT_EQ(F_root().F_getText(), test.m_text) << test.m_value << " " << test.m_precision;
    }
    // setlocale returns the name of the locale just set, or null if it is not installed and
    // nothing changed. That is why the reset names "C", the locale a program starts in, and does
    // not use the returned string.
    if (previous != nullptr)
        std::setlocale(LC_NUMERIC, "C");
}

TEST_F(XmlNumberText, WordAndIntTextsAndTheirLimits)
{
    P_setWordText(F_root(), 65535);
    EXPECT_EQ(F_root().F_getText(), "65535");
    P_setIntText(F_root(), INT32_MIN);
    EXPECT_EQ(F_root().F_getText(), "-2147483648");
    // A short number after a long one shows that nothing of the old text remains.
    P_setIntText(F_root(), 42);
    EXPECT_EQ(F_root().F_getText(), "42");
}

TEST_F(XmlNumberText, NullElementRaisesInvalidPointer)
{
    const Platform::CXmlElement none;
    // The plus sign turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the list could not be deduced.
    for (auto write : {+[](const Platform::CXmlElement& e) { P_setFloatText(e, 1.0F, 2); },
                       +[](const Platform::CXmlElement& e) { P_setWordText(e, 1); },
                       +[](const Platform::CXmlElement& e) { P_setIntText(e, 1); },
                       +[](const Platform::CXmlElement& e) { F_getChildElement(e, "a"); }})
    {
        try
        {
            write(none);
            // Reached only when the call returned normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no exception";
        }
        catch (const CDomException& exception)
        {
            EXPECT_EQ(exception.F_getCode(), CDomException::s_invalidPointer);
        }
    }
}

TEST_F(XmlNumberText, ChildElementIsFoundOrAppended)
{
    // Starts as true so that the false expected next must have been written by the call.
    bool existed = true;
    const Platform::CXmlElement first = F_getChildElement(F_root(), "beacon", &existed);
    EXPECT_FALSE(existed);
    F_root().F_appendChild("other");
    const Platform::CXmlElement again = F_getChildElement(F_root(), "beacon", &existed);
    EXPECT_TRUE(existed);
    EXPECT_TRUE(again == first);
    // Only "beacon" and "other" exist: the second lookup returned the first node and appended
    // nothing.
    EXPECT_EQ(F_root().F_getChildren().size(), 2u);
}
