// The rows the processing-parameter items are built from: what they show, what an edit stores,
// which texts they refuse in place and how they take the violation colour.
#include "gui/app/view_processing/qor_itm_base.h"

#include "business/data_model/adaptor_library.h"
#include "business/processing/aiding_sensor_parameters.h"
#include "business/project/qdf_data_file.h"
#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "business/time/processing_time_reference.h"
#include "business/time/user_processing_period.h"
#include "foundation/physical_value_adaptor.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "gui/framework/gui_application.h"

#include <gtest/gtest.h>

namespace
{
using namespace Application_CormalIns_View_Processing;
using Business_Processing::CProcessingTime;
using TInput = CQorItmNumericValueEdit::TInput;
using TTimeInput = CQorItmProcessingTimeEdit::TInput;

// Member order is part of the set-up: the argument array comes before the application that
// receives it, and the application before the view, because Qt needs an application object before
// any widget. Destruction runs the other way round, so the view goes first.
class QorItmBaseTest : public ::testing::Test
{
  protected:
    // With a single unit, "m" is the current one, and a bare number typed into a numeric row gets
    // it appended.
    QorItmBaseTest() { m_metres.F_addUnit("m", 1.0, 1.0, 0.0, "metre"); }

    // Rows live in the view's grid, as they do in the program.
    template <class T> T* P_add(T* item)
    {
        // The row comes back with its own type, so a test can call the members of T without a
        // cast.
        m_view.F_getGrid()->F_insertItem(item);
        return item;
    }

    int m_argc = 1;
    // A writable array, since argv takes char* and not const char*. The name's 13 characters and
    // the terminator fit into 16.
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    Application::CGuiApplication m_application{m_argc, m_argv};
    CQorViewProcessing m_view{nullptr};
    Business_UserInterface_Text::CPhysicalValueAdaptor m_metres;
};

TEST_F(QorItmBaseTest, NumericRowShowsAndStoresInputs)
{
    auto* row = P_add(new CQorItmNumericValueEdit(&m_view, "Value", TInput(" ", 0.0), &m_metres));
    // A blank input is shown empty, not as its value.
    EXPECT_EQ(row->F_getValueText(), "");

    // A bare number takes the current unit with it; the value is shown formatted.
    row->P_setValueText("1.5");
    EXPECT_TRUE(row->F_getInput().F_isSet());
    EXPECT_TRUE(row->F_getInput().F_isValid());
    // The stored text keeps the digits as typed, "1.5 m", while the row shows the formatted "1.500
    // m". Comparing the stored text with the shown one would therefore fail even for an unedited
    // value.
    EXPECT_EQ(row->F_getInput().F_getText(), "1.5 m");
    EXPECT_DOUBLE_EQ(row->F_getInput().F_getValue(), 1.5);
    EXPECT_EQ(row->F_getValueText(), "1.500 m");

    // A text that does not read is kept as typed and marked invalid.
    row->P_setValueText("abc");
    EXPECT_TRUE(row->F_getInput().F_isSet());
    EXPECT_FALSE(row->F_getInput().F_isValid());
    EXPECT_EQ(row->F_getValueText(), "abc");

    // Not set and not valid: nothing to show.
    row->P_showInput(TInput(std::string()));
    EXPECT_EQ(row->F_getValueText(), "");
}

TEST_F(QorItmBaseTest, RowWithARuleRefusesWhatTheRuleRefuses)
{
    auto* row = P_add(new CQorItmNumericValueEdit(&m_view, "Value", TInput(2.0), &m_metres));
    // The function decides whether an input passes, and the code selects the refusal text the view
    // keeps. "-1" and "0" read as numbers but are not positive; "abc" does not read at all. All
    // three give the same text.
    row->P_setRule(&Business::F_checkPositiveInput, Business::RuleCode::minimumSdInvalid);
    for (const char* refused : {"-1", "0", "abc"})
    {
        SCOPED_TRACE(refused);
        // The first argument says whether the edit is being cancelled. A false result refuses the
        // text while the editor is still open, before anything is stored.
        EXPECT_FALSE(row->F_notify(false, refused));
        EXPECT_EQ(m_view.F_getLastRefusal(), "The 'value' member of the minimum sd is invalid.");
    }
    EXPECT_TRUE(row->F_notify(false, "0.5"));
    // Cancelling is never refused, and a row without a rule keeps the invalid text for the check.
    EXPECT_TRUE(row->F_notify(true, "abc"));
    auto* free = P_add(new CQorItmNumericValueEdit(&m_view, "Value", TInput(2.0), &m_metres));
    EXPECT_TRUE(free->F_notify(false, "abc"));
}

TEST_F(QorItmBaseTest, ProcessingTimeRow)
{
    auto* row = P_add(new CQorItmProcessingTimeEdit(&m_view, "From", TTimeInput(CProcessingTime())));
    // No rule function is set here, only a code: what gets refused is a text that cannot be read
    // as a time, and the code supplies the message.
    row->P_setRefusalCode(Business::RuleCode::periodFromInvalid);

    // An empty text clears the time: valid, undefined, shown empty.
    row->P_setValueText("");
    EXPECT_TRUE(row->F_getInput().F_isValid());
    EXPECT_TRUE(row->F_getInput().F_getValue().F_isUndefined());
    EXPECT_EQ(row->F_getValueText(), "");

    row->P_setValueText("90");
    EXPECT_TRUE(row->F_getInput().F_isValid());
    // A plain number is read as elapsed seconds, so "90" is a minute and a half and not a time of
    // day.
    EXPECT_DOUBLE_EQ(row->F_getInput().F_getValue().F_getElapsedTime().F_getSeconds(), 90.0);
    EXPECT_FALSE(row->F_getValueText().empty());

    EXPECT_FALSE(row->F_notify(false, "soon"));
    EXPECT_EQ(m_view.F_getLastRefusal(), "The 'from' member of the period is invalid.");
    // Empty passes although "soon" does not, because clearing the time is a valid input.
    EXPECT_TRUE(row->F_notify(false, ""));
    // P_setValueText does not go through the refusal above, so the unreadable text is stored as
    // typed and marked invalid.
    row->P_setValueText("soon");
    EXPECT_FALSE(row->F_getInput().F_isValid());
    EXPECT_EQ(row->F_getValueText(), "soon");
}

TEST_F(QorItmBaseTest, DataSourceRowTexts)
{
    const Business_Processing::CProcessingTimeReference reference;
    const Business_Processing::CQdfDataFile dataFile("/data/run/main.qdf", Tools_DateTime::CDateTimeSpan(),
                                                     reference);
    // Built on the address of dataFile, which is declared first and so lives longer than the
    // source.
    const Business_Processing::CQdfDataSource source(&dataFile, "GPS.1");
    struct SCase
    {
        const Business_Processing::CQdfDataSource* source;
        // Chooses between the two names of a file source: with true "/data/run/main.qdf" shows as
        // "main.qdf", with false the channel "GPS.1" is shown.
        bool showFile;
        // Matters when there is no source: the row then reads "Automatic" instead of "Null".
        bool automatic;
        const char* text;
    } cases[] = {
        {nullptr, false, true, "Automatic"},
        {nullptr, true, false, "Null"},
        {&Business_Processing::CQdfDataSource::F_getGnssEngineDataSource(), false, false, "GNSS processing"},
        {&source, true, false, "main.qdf"},
        // Without a project the channel shows its own name.
        {&source, false, false, "GPS.1"},
    };
    for (const SCase& test : cases)
    {
        auto* row =
            P_add(new CQorItmQdfDataSource(&m_view, "Channel", test.source, test.showFile, test.automatic));
        EXPECT_EQ(row->F_getValueText(), test.text);
        // The row keeps its own copy of a file source, the shared GNSS source itself.
        if (test.source != nullptr && test.source->F_isGnssEngineDataSource())
        {
            EXPECT_EQ(row->F_getDataSource(), test.source);
        }
        else if (test.source != nullptr)
        {
            // The copy means that the address of a file source cannot be used to recognise it in
            // the row; only the GNSS engine source can be compared that way.
            EXPECT_NE(row->F_getDataSource(), test.source);
        }
        std::string text = "x";
        // No case offers a file dialog, not even the ones that show a file name.
        EXPECT_FALSE(row->F_browse(text));
    }
}

TEST_F(QorItmBaseTest, PeriodColoursTheRowsItsViolationsName)
{
    Business_Processing::CUserProcessingPeriod period;
    auto* item = P_add(new CQorItmUserProcessingPeriod(&m_view, &period, "Period"));
    const int64_t red = F_getViolationColour(1);
    // Read as RRGGBB this is red 120, green 0, blue 0, the form QColor::fromRgb takes below.
    EXPECT_EQ(red, 0x780000);
    // Gives the colours of the period row, its From row and its To row, in that order. An invalid
    // QVariant means the row has no colour of its own and is drawn normally.
    const auto P_colours = [item]
    {
        return std::vector<QVariant>{item->data(0, Qt::ForegroundRole),
                                     item->F_getFromItem()->data(0, Qt::ForegroundRole),
                                     item->F_getToItem()->data(0, Qt::ForegroundRole)};
    };
    const QColor violation = QColor::fromRgb(static_cast<QRgb>(red));

    Business::TRuleViolationList violations;
    const Business_Processing::CUserProcessingPeriod other;
    violations.emplace_back(Business::RuleCode::periodToInvalid, &period, "to");
    // The code would fit the From row, but the violation names another period. Rows must match on
    // the object as well as on the code, so From stays uncoloured.
    violations.emplace_back(Business::RuleCode::periodFromInvalid, &other, "not this one");
    // True because at least one violation concerned this period; the empty list further down gives
    // false.
    EXPECT_TRUE(item->F_displayRuleViolations(violations));
    auto colours = P_colours();
    EXPECT_EQ(colours[0].value<QBrush>().color(), violation);
    EXPECT_FALSE(colours[1].isValid());
    EXPECT_EQ(colours[2].value<QBrush>().color(), violation);

    // A From later than To involves both bounds, so the From row, plain after the first list, is
    // coloured now.
    violations = {Business::CRuleViolation(Business::RuleCode::periodFromAfterTo, &period, "both")};
    EXPECT_TRUE(item->F_displayRuleViolations(violations));
    colours = P_colours();
    EXPECT_EQ(colours[1].value<QBrush>().color(), violation);

    // The next check without violations gives every row its normal colour back.
    EXPECT_FALSE(item->F_displayRuleViolations({}));
    for (const QVariant& colour : P_colours())
        EXPECT_FALSE(colour.isValid());
}

TEST_F(QorItmBaseTest, PeriodEditGoesUpToTheBusinessItem)
{
    // A business item sees its rows' edits through P_notifyChildChanged.
    struct CItem : CQorItmUserProcessingPeriod
    {
        using CQorItmUserProcessingPeriod::CQorItmUserProcessingPeriod;
        void P_notifyChildChanged(CHGItem* child) override
        {
            // Both bounds are asked for with the row that changed: the edited one gives its new
            // input and the other comes through as it was. With To edited from "20" to "30", From
            // still reads "10" and To is 30 seconds.
            from = F_getFrom(child);
            to = F_getTo(child);
        }
        TTimeInput from, to;
    };
    Business_Processing::CUserProcessingPeriod period(TTimeInput("10", CProcessingTime()),
                                                      TTimeInput("20", CProcessingTime()));
    auto* item = P_add(new CItem(&m_view, &period, "Period"));
    item->F_getToItem()->P_setValueText("30");
    // Setting the text stores the input in the row, and this call passes the edit up to the item,
    // which reads the bounds in its override.
    item->F_getToItem()->P_notifyChanged();
    EXPECT_EQ(item->from.F_getText(), "10");
    EXPECT_DOUBLE_EQ(item->to.F_getValue().F_getElapsedTime().F_getSeconds(), 30.0);
}

TEST_F(QorItmBaseTest, AxisRowOffersTheSensorsAxes)
{
    struct CParameters : Business_Processing_Ins::CAidingSensorParameters
    {
        CParameters() : CAidingSensorParameters(nullptr) {}
        // Allows axes 1 and 2 only, so the list holds two entries. List position and axis number
        // differ by one here: position 0 is axis 1, "Horizontal", and position 1 is axis 2,
        // "Vertical".
        bool F_isAxisAllowed(int32_t axis) const override { return axis == 1 || axis == 2; }
    } parameters;
    Business_Processing::CUserProcessingPeriod period;
    auto* item = P_add(new CQorItmAxisUserProcessingPeriod(&m_view, &period, &parameters, "Mode", 2));
    ASSERT_EQ(item->child(0), item->F_getAxisItem());
    EXPECT_EQ(item->F_getAxisItem()->m_list->F_getStrings(),
              (std::vector<std::string>{"Horizontal", "Vertical"}));
    EXPECT_EQ(item->F_getAxisItem()->F_getValueText(), "Vertical");
    EXPECT_EQ(item->F_getSelectedAxis(), 2);
    // An axis the sensor lacks selects the first one offered.
    item->P_selectAxis(5);
    EXPECT_EQ(item->F_getSelectedAxis(), 1);
    // -1 clears the list's selection. The axis is then 0, which no entry stands for, and not the
    // first one offered as after P_selectAxis(5).
    item->F_getAxisItem()->P_setCurSel(-1);
    EXPECT_EQ(item->F_getSelectedAxis(), 0);

    // A read-only sensor's period: no row of it edits.
    item->P_setReadOnly(true);
    EXPECT_TRUE(item->F_getAxisItem()->m_readOnly);
    EXPECT_TRUE(item->F_getFromItem()->m_readOnly);
    EXPECT_FALSE(item->F_getAxisItem()->F_isEditable());
    item->P_setReadOnly(false);
    EXPECT_FALSE(item->F_getToItem()->m_readOnly);
}

TEST_F(QorItmBaseTest, RegistryFollowsTheRows)
{
    struct CItem : CQorItmSection
    {
        // The object's address serves only as a key, so a plain int will do for it in this test.
        CItem(CQorViewProcessing* view, const void* object) : CQorItmSection(view, "Item")
        {
            P_register(object, this);
        }
    };
    int object = 0;
    auto* item = P_add(new CItem(&m_view, &object));
    EXPECT_EQ(m_view.F_findItem(&object), item);
    // Taking the row out of the grid does not delete it; that is left to the caller. Once it is
    // gone the view must find nothing under the key, or it would hand out a pointer to a deleted
    // row.
    m_view.F_getGrid()->P_removeItem(item);
    delete item;
    EXPECT_EQ(m_view.F_findItem(&object), nullptr);
}
} // namespace
