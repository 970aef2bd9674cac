/*
 * Checks three parts of the business layer that turn codes and typed text into something a user
 * can read. The first tests follow a violation code through P_addRuleViolation to its message,
 * with the GUI's catalogue and with an installed one. The next ones pin the text, set, value and
 * valid states of CNumericalInput through construction, copying and assignment. The last one
 * converts codes to keywords and back. Most cases sit in tables, so a new case is usually one more
 * row.
 */
#include "business/project/code_keywords.h"
#include "business/rules/gui_message_catalogue.h"
#include "business/rules/numerical_input.h"
#include "business/rules/rule_message_catalogue.h"
#include "business/rules/rule_violation.h"
#include "business/sensors/lever_arm.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Business::CRuleViolation;
using Business::TRuleViolationList;
using Business_UserInterface_Text::CNumericalInput;

TEST(RuleViolation, MessagesComeFromTheCatalogueByCode)
{
    struct _S_case
    {
        uint32_t code;
        const char* message;
    };
    // Covers the first and last named codes, the unnamed 13, and numbers beyond the list, which
    // get the general sentence. 4000000000 is above 2147483647, the largest int32_t, so it also
    // proves that the number is written as unsigned.
    const _S_case cases[] = {
        {0, "The 'from' member of the period is invalid."},
        {3, "The smoothing time for INS processing is invalid."},
        {13, "The 'from' member of the period is invalid."}, // no row of its own
        {45, "The 'channel label' member of the data source is invalid."},
        {55, "The 'elevation mask' member of the GNSS processing parameters should be in the range [-90°, "
             "+90°]."},
        {62, "The 'data file' member of the GNSS base station is required."},
        {63, "The business rule 63 is not complied with."},
        {4000000000u, "The business rule 4000000000 is not complied with."},
    };
    const Business_Installation::CLeverArm object;
    for (const _S_case& c : cases)
    {
        // A new list for each case, so that entry 0 belongs to the code under test.
        TRuleViolationList violations;
        Business::P_addRuleViolation(c.code, violations, object);
        ASSERT_EQ(violations.size(), 1u);
        EXPECT_EQ(violations[0].F_getCode(), c.code);
        EXPECT_EQ(violations[0].F_getObject(), &object);
        EXPECT_EQ(violations[0].F_getMessage(), c.message) << "code " << c.code;
    }
}

TEST(RuleViolation, StringTableHoldsOnlyTheListedIds)
{
    using Business::CGuiMessageCatalogue;
    // F_getText returns the raw text with its insert still unfilled; the number is put in only
    // when a rule message is built.
    EXPECT_EQ(CGuiMessageCatalogue::F_getText(9000), "The business rule %1!d! is not complied with.");
    EXPECT_EQ(CGuiMessageCatalogue::F_getText(9010), "The smoothing time for INS processing is invalid.");
    // An id without a text gives an empty string, not the general sentence.
    EXPECT_EQ(CGuiMessageCatalogue::F_getText(9004), "");
    EXPECT_EQ(CGuiMessageCatalogue::F_getText(9176), "");
    // Text ids do not follow the codes throughout: code 2 has 9003, yet the smoothing time text of
    // code 3 is 9010. Code 13 shares 9001 with the period's 'from' message, and 63 falls back to
    // 9000.
    EXPECT_EQ(CGuiMessageCatalogue::F_getTextId(2), 9003u);
    EXPECT_EQ(CGuiMessageCatalogue::F_getTextId(13), 9001u);
    EXPECT_EQ(CGuiMessageCatalogue::F_getTextId(63), 9000u);
}

// Its texts cannot be confused with the GUI's, so the message shows which catalogue was asked.
class CTerseCatalogue : public Business::IRuleMessageCatalogue
{
  public:
    std::string F_getRuleMessage(uint32_t code) const override { return "rule " + std::to_string(code); }
};

TEST(RuleViolation, InstalledCatalogueReplacesTheGuiTexts)
{
    const CTerseCatalogue terse;
    const Business_Installation::CLeverArm object;
    TRuleViolationList violations;
    Business::P_setRuleMessageCatalogue(&terse);
    Business::P_addRuleViolation(14, violations, object);
    // Restored before the first assertion: the catalogue is a local object, and an ASSERT that
    // left the test early would otherwise leave the global pointer dangling for later tests.
    Business::P_setRuleMessageCatalogue(nullptr);
    Business::P_addRuleViolation(14, violations, object);
    ASSERT_EQ(violations.size(), 2u);
    // Still the terse text after the GUI's catalogue is back, because the violation keeps its own
    // copy of the message.
    EXPECT_EQ(violations[0].F_getMessage(), "rule 14");
    EXPECT_EQ(violations[1].F_getMessage(), "The 'xv1' member of the lever arm is invalid.");
}

TEST(NumericalInput, ConstructionFormsGiveTheirStates)
{
    struct _S_case
    {
        const char* name;
        CNumericalInput<double> input;
        std::string text;
        bool set;
        double value;
        bool valid;
        bool blank;
    };
    // Blank and valid are independent: "  " with the value 3.0 is both. The default input is not
    // blank although its text is empty, because blank also requires that a text was set.
    const _S_case cases[] = {
        {"default", CNumericalInput<double>(), "", false, 0.0, true, false},
        {"value", CNumericalInput<double>(2.5), "", false, 2.5, true, false},
        {"unread text", CNumericalInput<double>("abc"), "abc", true, 0.0, false, false},
        {"empty text", CNumericalInput<double>(std::string()), "", true, 0.0, false, true},
        {"blanks and tabs", CNumericalInput<double>(" \t "), " \t ", true, 0.0, false, true},
        {"text and value", CNumericalInput<double>("1.5 m", 1.5), "1.5 m", true, 1.5, true, false},
        {"blank text and value", CNumericalInput<double>("  ", 3.0), "  ", true, 3.0, true, true},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CNumericalInput<double> copy(c.input);
        // Runs the same expectations on the original and on its copy, so the copy constructor must
        // carry all four members.
        for (const CNumericalInput<double>* input : {&c.input, &copy})
        {
            EXPECT_EQ(input->F_getText(), c.text);
            EXPECT_EQ(input->F_isSet(), c.set);
            EXPECT_EQ(input->F_getValue(), c.value);
            EXPECT_EQ(input->F_isValid(), c.valid);
            EXPECT_EQ(input->F_isBlank(), c.blank);
        }
    }
}

TEST(NumericalInput, TextOfABoolInputIsNeverTakenForItsValue)
{
    // Without the const char* constructor the literal would convert to bool, a standard conversion
    // that wins over building a std::string, and the input would hold true.
    const CNumericalInput<bool> typed("yes please");
    EXPECT_TRUE(typed.F_isSet());
    EXPECT_FALSE(typed.F_isValid());
    EXPECT_FALSE(typed.F_getValue());
    EXPECT_EQ(typed.F_getText(), "yes please");
}

TEST(NumericalInput, SetValueAndAssignmentReplaceTheWholeState)
{
    CNumericalInput<double> input("x");
    input.P_setValue("4", 4.0);
    EXPECT_TRUE(input.F_isSet());
    EXPECT_TRUE(input.F_isValid());
    EXPECT_EQ(input.F_getValue(), 4.0);
    // The assigned input was made from a value alone, so the old text "4" and the set flag must go
    // as well as the old value.
    input = CNumericalInput<double>(7.0);
    EXPECT_FALSE(input.F_isSet());
    EXPECT_EQ(input.F_getText(), "");
    EXPECT_EQ(input.F_getValue(), 7.0);
    const CNumericalInput<double>& self = input;
    // Takes the self-assignment branch, which must leave the value at 7.0.
    input = self;
    EXPECT_EQ(input.F_getValue(), 7.0);
}

} // namespace

namespace
{

TEST(CodeKeywords, TextFormsReadBack)
{
    using namespace Business;
    struct _S_case
    {
        TCodeKeywords table;
        int32_t code;
        const char* text;
    };
    // Code 6 of the first table is written as its decimal number and read back from it, so a code
    // without a keyword survives the round trip.
    const _S_case cases[] = {
        {Keywords::s_zuptMode, 100, "tr-zupt"},
        {Keywords::s_zuptMode, 6, "6"},
        {Keywords::s_depthSource, 2, "depth"},
        {CodeSpaces::s_saturation.m_gui, 0, "none"},
        {Keywords::s_axis, 4, "xs2"},
        {Keywords::s_alignmentMode, 1, "gyrocompas"},
        {Keywords::s_mountingLocation, 1, "gyro-stabilized-platform"},
    };
    for (const _S_case& c : cases)
    {
        EXPECT_EQ(F_codeToText(c.table, c.code), c.text);
        // A start value that no case expects, so a read that reports success without storing a
        // code is noticed.
        int32_t code = 12345;
        EXPECT_TRUE(F_textToCode(c.table, c.text, code)) << c.text;
        EXPECT_EQ(code, c.code);
    }
    int32_t code = 7;
    EXPECT_FALSE(F_textToCode(Keywords::s_axis, "ALL", code));
    EXPECT_FALSE(F_textToCode(Keywords::s_axis, "1.5", code));
    // A refused text must leave the caller's variable untouched.
    EXPECT_EQ(code, 7);
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_NE(F_findCode(Keywords::s_userSdMode, 0), nullptr);
    EXPECT_STREQ(F_findCode(Keywords::s_userSdMode, 0)->m_label, "Raw data");
    EXPECT_EQ(F_findCode(Keywords::s_calibrationMode, 5), nullptr);
}

} // namespace
