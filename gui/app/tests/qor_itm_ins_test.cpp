// The INS, installation and initial-condition rows of the processing-parameter view.
#include "gui/app/tests/qor_itm_test_support.h"

#include "business/processing/initial_conditions.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/rules/rule_codes.h"
#include "business/sensors/ins.h"
#include "gui/app/new_project_completion.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "storage_xml/project/project_storage.h"

namespace
{
using namespace Qor_Items_Test;
using namespace Application_CormalIns_View_Processing;
using TInput = CQorItmNumericValueEdit::TInput;

class QorItmInsTest : public QorItemsTest
{
  protected:
    CQorItmIns* F_showIns() { return F_show(new CQorItmIns(&m_project->F_getIns(), m_view.get(), F_grid())); }
    // The lever arm shown under the INS item is not stored in the INS: it belongs to the heave
    // calculation of the processing parameters, and tests read and write it there.
    Business_Installation::CLeverArm& F_cog()
    {
        return m_project->F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm();
    }
};

TEST_F(QorItmInsTest, ShowsTheDetectedValuesTheChoicesAndTheInstallation)
{
    // Detected values are set on the project, apart from the type chosen in the INS object. A code
    // of 0 has no name and is shown with its number, while a frequency of 0 is shown as unknown
    // without one.
    m_project->P_setInsEquipmentCode(0);
    m_project->P_setImuFrequency(0);
    m_project->P_setImuReferenceFrame(1);
    CQorItmIns* ins = F_showIns();
    EXPECT_EQ(F_childLabels(ins),
              (std::vector<std::string>{"Equipment", "IMU data frequency", "Rough misalignment",
                                        "Fine misalignment", "Vehicle center of gravity lever arm"}));
    EXPECT_EQ(F_value(ins->F_getEquipmentRow()), "Unknown type (0)");
    EXPECT_EQ(F_value(ins->F_getFrequencyRow()), "Unknown frequency");
    // The parent row shows the detected equipment, while its children hold the choices that are
    // stored in the INS.
    EXPECT_EQ(F_childLabels(ins->F_getEquipmentRow()),
              (std::vector<std::string>{"Type", "Accelerometer", "Fog"}));
    EXPECT_EQ(F_childLabels(ins->F_getFineMisalignment()),
              (std::vector<std::string>{"Heading", "Roll", "Pitch"}));
    EXPECT_EQ(F_childLabels(ins->F_getLeverArm()), (std::vector<std::string>{"XV1", "XV2", "XV3"}));
}

TEST_F(QorItmInsTest, TheSecondGenerationHasNoMisalignmentRows)
{
    m_project->P_setInsEquipmentCode(16);
    m_project->P_setImuFrequency(200);
    m_project->P_setImuReferenceFrame(2);
    CQorItmIns* ins = F_showIns();
    EXPECT_EQ(F_childLabels(ins), (std::vector<std::string>{"Equipment", "IMU data frequency",
                                                            "Vehicle center of gravity lever arm"}));
    EXPECT_EQ(F_value(ins->F_getEquipmentRow()), "TALMOR");
    EXPECT_EQ(F_value(ins->F_getFrequencyRow()), "200 Hz");
    // The getter gives null for a row that is not there, so code that reaches for a misalignment
    // row has to allow for that.
    EXPECT_EQ(ins->F_getRoughRow(1), nullptr);
}

// The connector of some housings is on their top: back and top are named by the INS's type.
TEST_F(QorItmInsTest, RoughMisalignmentSidesFollowTheEquipmentType)
{
    struct S_case
    {
        int32_t equipment;
        std::vector<std::string> sides;
    };
    // The stored misalignment is 4 in both cases, so the type alone changes the names: the
    // connector is on axis 3 for type 16 and on axis 1 for type 7, while axis 2 is the right side
    // for both.
    for (const S_case& c : {S_case{16, {"Back side", "Right side", "Connector side"}},
                            S_case{7, {"Connector side", "Right side", "Top side"}}})
    {
        m_project->F_getIns().P_setEquipment(c.equipment);
        m_project->F_getIns().P_setRoughMisalignment(4);
        CQorItmIns* ins = F_showIns();
        // Axes are numbered from 1 and the expected names from 0, hence the axis - 1.
        for (int axis = 1; axis <= 3; ++axis)
            EXPECT_EQ(F_value(ins->F_getRoughRow(axis)), c.sides[static_cast<std::size_t>(axis - 1)])
                << c.equipment << " axis " << axis;
        // Takes this case's item away before the next turn builds another for the same INS.
        delete ins;
    }
    // A code outside the table counts as 0.
    EXPECT_EQ(Ins_Tables::F_roughSide(24, 1), Ins_Tables::F_roughSide(0, 1));
}

// The combos' positions are not the stored values: the Fog list is 0, 4, 1, 5, 2, 3, 6.
TEST_F(QorItmInsTest, ChoosingAnEntryStoresItsValueAndKeepsTheOtherAttributes)
{
    Business_Inertial::CIns& insObject = m_project->F_getIns();
    // The four attributes start from different values, 7, 3, 0 and 5, so a commit that put one
    // into another's place would show.
    insObject.P_setEquipment(7);
    insObject.P_setAccelerometer(3);
    insObject.P_setGyro(0);
    insObject.P_setRoughMisalignment(5);
    CQorItmIns* ins = F_showIns();
    // Position 1 of the Fog list stands for the value 4, so storing the position itself would give
    // 1 and fail the next check.
    P_choose(ins->F_getFogRow(), 1);
    EXPECT_EQ(insObject.F_getGyro(), 4);
    EXPECT_EQ(insObject.F_getEquipment(), 7);
    EXPECT_EQ(insObject.F_getAccelerometer(), 3);
    EXPECT_EQ(insObject.F_getRoughMisalignment(), 5);
    EXPECT_TRUE(m_document->F_isModified());

    P_choose(ins->F_getTypeRow(), 16);
    EXPECT_EQ(insObject.F_getEquipment(), 16);
    EXPECT_EQ(insObject.F_getGyro(), 4);
    // The refresh goes the opposite way, from stored value to position: gyro 4 must select entry 1
    // again, while type 16 sits at position 16.
    ins->P_update();
    EXPECT_EQ(ins->F_getFogRow()->F_getCurSel(), 1);
    EXPECT_EQ(ins->F_getTypeRow()->F_getCurSel(), 16);
}

// The table has seven entries, positions 0 to 6. A stored 9 is in none of them, so it is appended
// as position 7 and selected, and the list can show the value the INS really holds.
TEST_F(QorItmInsTest, AnUnknownGyroTypeIsOfferedAfterTheTable)
{
    m_project->F_getIns().P_setGyro(9);
    CQorItmIns* ins = F_showIns();
    const auto& fog = ins->F_getFogRow()->m_list->F_getStrings();
    ASSERT_EQ(fog.size(), 8U);
    EXPECT_EQ(fog[7], "Unknown type (9)");
    EXPECT_EQ(ins->F_getFogRow()->F_getCurSel(), 7);
    // The list of values grows along with the list of texts; position 7 has to mean 9 in both, or
    // choosing an entry would store another entry's value.
    EXPECT_EQ(ins->F_getGyroValues().back(), 9);
}

// Each component reaches its own place; a text the rule refuses never reaches the project.
TEST_F(QorItmInsTest, ALeverArmEditChangesThatComponentOnlyAndRefusesAnInvalidValue)
{
    // Three different numbers, so a component written to the wrong place cannot go unnoticed.
    F_cog().P_setXv1(TInput(1.0));
    F_cog().P_setXv2(TInput(2.0));
    F_cog().P_setXv3(TInput(3.0));
    CQorItmIns* ins = F_showIns();
    CQorItmLeverArm* arm = ins->F_getLeverArm();
    // Rows count from 0, so row 1 is XV2 and row 2, used further down, is XV3.
    ASSERT_TRUE(F_edit(arm->F_getRow(1), "-0.25"));
    EXPECT_DOUBLE_EQ(F_cog().F_getXv1().F_getValue(), 1.0);
    EXPECT_DOUBLE_EQ(F_cog().F_getXv2().F_getValue(), -0.25);
    EXPECT_DOUBLE_EQ(F_cog().F_getXv3().F_getValue(), 3.0);

    // The accepted edit above has marked the document as modified. Clearing the mark lets the last
    // check speak for the refused edit alone.
    m_document->P_setModified(false);
    EXPECT_FALSE(F_edit(arm->F_getRow(2), "abc"));
    ASSERT_EQ(m_view->m_refusals.size(), 1U);
    EXPECT_EQ(m_view->m_refusals[0], "The 'xv3' member of the lever arm is invalid.");
    EXPECT_DOUBLE_EQ(F_cog().F_getXv3().F_getValue(), 3.0);
    // An input object can also hold invalid text, so the number alone is not enough: the stored
    // input must still be a valid one and not the refused "abc".
    EXPECT_TRUE(F_cog().F_getXv3().F_isValid());
    EXPECT_FALSE(m_document->F_isModified());
}

// Mode 0 shows the Mode row alone, mode 1 adds five rows for the position and its accuracies, and
// going back to 0 removes them. Attitude and speed rows do not depend on the mode.
TEST_F(QorItmInsTest, InitialPositionRowsFollowTheModeAndEachValueReachesItsPlace)
{
    auto& conditions = m_project->F_getVornaParameters().F_getInitialConditions();
    auto* item = F_show(new CQorItmInitialConditions(&conditions, m_view.get(), F_grid()));
    EXPECT_EQ(F_childLabels(item), (std::vector<std::string>{"Position", "Attitude", "Speed"}));
    EXPECT_EQ(F_childLabels(item->F_getPositionSection()), std::vector<std::string>{"Mode"});
    EXPECT_EQ(F_childLabels(item->F_getAttitudeSection()),
              (std::vector<std::string>{"Heading", "Heading accuracy", "Heading accuracy on azimuth", "Roll",
                                        "Pitch", "Roll/Pitch accuracy"}));
    EXPECT_EQ(
        F_childLabels(item->F_getSpeedSection()),
        (std::vector<std::string>{"North", "North accuracy", "East", "East accuracy", "Up", "Up accuracy"}));

    // The choice reaches the conditions at once; the rows are compared after P_update, which
    // brings the section in line with the stored mode.
    P_choose(item->F_getModeRow(), 1);
    EXPECT_EQ(conditions.F_getPositionMode(), 1);
    item->P_update();
    EXPECT_EQ(F_childLabels(item->F_getPositionSection()),
              (std::vector<std::string>{"Mode", "Latitude", "Longitude", "Horizontal accuracy", "Altitude",
                                        "Vertical accuracy"}));

    // The accuracy rows lie between the values: each must land in its own member.
    ASSERT_TRUE(F_edit(item->F_getSpeedRow(1), "0.5"));
    // Values and accuracies alternate, so row 1 is the north accuracy and row 4 the up speed.
    ASSERT_TRUE(F_edit(item->F_getSpeedRow(4), "-1"));
    TInput north, east, up;
    conditions.F_getSpeedSd(north, east, up);
    EXPECT_DOUBLE_EQ(north.F_getValue(), 0.5);
    // Fills the same three variables again, now with the speeds. North turns from the accuracy 0.5
    // into the speed 0.0, which proves that the edit of row 1 did not land in the speed.
    conditions.F_getSpeed(north, east, up);
    EXPECT_DOUBLE_EQ(up.F_getValue(), -1.0);
    EXPECT_DOUBLE_EQ(north.F_getValue(), 0.0);

    // This index skips the azimuth choice, which has its own getter: 0 is heading, 1 heading
    // accuracy, 2 roll and 3 pitch, although pitch is the fifth label of the section.
    ASSERT_TRUE(F_edit(item->F_getAttitudeRow(3), "2.5"));
    P_choose(item->F_getAzimuthRow(), 0);
    TInput heading, roll, pitch;
    conditions.F_getAttitude(heading, roll, pitch);
    EXPECT_DOUBLE_EQ(pitch.F_getValue(), 2.5);
    EXPECT_DOUBLE_EQ(roll.F_getValue(), 0.0);
    EXPECT_TRUE(conditions.F_getHeadingAccuracyOnAzimut().F_getValue());

    P_choose(item->F_getModeRow(), 0);
    item->P_update();
    EXPECT_EQ(F_childLabels(item->F_getPositionSection()), std::vector<std::string>{"Mode"});
}

// The wizard's blank attitude, saved and opened again, shows blank; a heading accuracy typed then
// leaves the angles blank rather than giving the engine a heading, roll and pitch of 0.
TEST_F(QorItmInsTest, AReopenedNewProjectShowsItsAttitudeBlankAndKeepsItBlankOnAnEdit)
{
    auto blank = Application_CormalIns::CNewProjectCompletion::F_createBlankProject();
    blank->P_setResultFile(blank->F_addDataFile((m_folder / "result.qdf").string()));
    const std::string path = (m_folder / "new.tkprjx").string();
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    // Goes through the real save and load, because blank has to survive in the stored file and
    // must not come back as 0.
    ASSERT_TRUE(Storage_Xml::F_saveProjectFile(*blank, path, Business_Project::CAdaptorLibrary(), error));
    Business_Project::CAdaptorLibrary library;
    auto reopened = Storage_Xml::F_loadProjectFile(error, library, path, ".");
    ASSERT_NE(reopened, nullptr);
    // Has to be taken before the move in the next line, which leaves reopened null. Without it
    // m_project would still point to the project used before.
    m_project = reopened.get();
    m_document->P_setProject(std::move(reopened));
    auto& conditions = m_project->F_getVornaParameters().F_getInitialConditions();
    auto* item = F_show(new CQorItmInitialConditions(&conditions, m_view.get(), F_grid()));
    // Heading, roll and pitch. Row 1 is the heading accuracy, which is edited below.
    for (const std::size_t row : {0U, 2U, 3U})
        EXPECT_EQ(F_value(item->F_getAttitudeRow(row)), "") << row;

    ASSERT_TRUE(F_edit(item->F_getAttitudeRow(1), "2"));
    TInput heading, roll, pitch;
    conditions.F_getAttitude(heading, roll, pitch);
    EXPECT_TRUE(heading.F_isBlank() && roll.F_isBlank() && pitch.F_isBlank());
    // rfind with start position 0 can match at the beginning only, so this accepts any text that
    // starts with 2, whatever decimals follow.
    EXPECT_EQ(conditions.F_getHeadingAccuracy().F_getText().rfind("2", 0), 0U);
}

TEST_F(QorItmInsTest, AnInvalidHorizontalAccuracyColoursItsRowItsSectionAndTheItem)
{
    auto& conditions = m_project->F_getVornaParameters().F_getInitialConditions();
    // Mode 1 is needed for the position rows to exist. The position itself is valid, so the
    // accuracy is the one thing wrong in it.
    conditions.P_setPositionMode(1);
    conditions.P_setPosition(TInput(45.0), TInput(5.0), TInput(10.0));
    conditions.P_setHorizontalAccuracy(TInput(std::string("x")));
    auto* item = F_show(new CQorItmInitialConditions(&conditions, m_view.get(), F_grid()));
    P_showViolations({item});
    // The position rows are counted without Mode, so row 2 is the horizontal accuracy. Its colour
    // is passed up to the section and the item, but not to neighbouring rows or sections.
    EXPECT_TRUE(F_isColoured(item->F_getPositionRow(2)));
    EXPECT_TRUE(F_isColoured(item->F_getPositionSection()));
    EXPECT_TRUE(F_isColoured(item));
    EXPECT_FALSE(F_isColoured(item->F_getPositionRow(0)));
    EXPECT_FALSE(F_isColoured(item->F_getAttitudeSection()));

    // The same items are coloured a second time after the value is repaired: a pass must also take
    // away colours left by the one before.
    conditions.P_setHorizontalAccuracy(TInput(1.0));
    P_showViolations({item});
    EXPECT_FALSE(F_isColoured(item->F_getPositionRow(2)));
    EXPECT_FALSE(F_isColoured(item));
}
// Replaces the chooser dialog with a prepared answer, so that the browse path can run without
// anybody at the screen.
class CChosenRoughRow : public CQorItmRoughMisalignment
{
  public:
    using CQorItmRoughMisalignment::CQorItmRoughMisalignment;
    bool m_ok = true;
    int32_t m_chosen = 0;
    // Starts at -1, which is none of the codes used here, so a chooser that was never called can
    // be told from one offered code 0.
    int32_t m_offered = -1;

  protected:
    // The argument works both ways: it brings in the row's current code and takes out the chosen
    // one. It is written even when the result is false, so the caller may use it only after true.
    bool F_chooseCode(int32_t& code) override
    {
        m_offered = code;
        code = m_chosen;
        return m_ok;
    }
};

// The chooser's OK shows the chosen code's side; the commit then stores it in the INS.
TEST_F(QorItmInsTest, TheRoughMisalignmentChangesThroughItsChooserOnly)
{
    Business_Inertial::CIns& insObject = m_project->F_getIns();
    insObject.P_setEquipment(7);
    // A row on its own, outside the INS item: code 3, axis 2, equipment type 7. Browsing changes
    // this row's code, and the INS is written later by a commit.
    CChosenRoughRow row(3, 2, m_view.get(), &insObject, "Vehicle XV2 (left)", 7);
    EXPECT_FALSE(row.m_typingAllowed);
    row.m_chosen = 23;
    std::string text;
    ASSERT_TRUE(row.F_browse(text));
    EXPECT_EQ(row.m_offered, 3);
    EXPECT_EQ(row.F_getCode(), 23);
    EXPECT_EQ(text, "Right side");
    row.m_ok = false;
    EXPECT_FALSE(row.F_browse(text));
    EXPECT_EQ(row.F_getCode(), 23);

    // The grid commits a chosen code that differs from the INS's, even where this axis keeps its
    // side and so its text; a stored code out of range is the 0 the row shows.
    insObject.P_setRoughMisalignment(3);
    // Looks for the first code other than 3 that names the same side on axis 2. The table must
    // contain one, since the loop has no other end.
    int32_t sameSide = 0;
    while (sameSide == 3 || Ins_Tables::F_roughSide(sameSide, 2) != Ins_Tables::F_roughSide(3, 2))
        ++sameSide;
    row.P_setCode(3);
    const std::string before = row.F_getValueText();
    EXPECT_TRUE(row.F_keepsValue(before));
    row.m_ok = true;
    row.m_chosen = sameSide;
    ASSERT_TRUE(row.F_browse(text));
    EXPECT_EQ(text, before);
    // The text is the same but the code is not. Comparing texts alone would drop the choice,
    // although the code also decides the sides of the other two axes.
    EXPECT_FALSE(row.F_keepsValue(text));
    // The row and the INS both hold 40, which counts as 0 on both sides, so leaving the row
    // untouched is not taken for a change.
    insObject.P_setRoughMisalignment(40);
    row.P_setCode(40);
    EXPECT_TRUE(row.F_keepsValue(row.F_getValueText()));

    insObject.P_setGyro(2);
    CQorItmIns* ins = F_showIns();
    // P_setCode changes the row and P_notifyChanged commits it to the INS. One code covers all
    // three axes, so a commit from the axis 3 row also changes what the axis 1 row shows after the
    // update.
    ins->F_getRoughRow(3)->P_setCode(23);
    ins->F_getRoughRow(3)->P_notifyChanged();
    EXPECT_EQ(insObject.F_getRoughMisalignment(), 23);
    EXPECT_EQ(insObject.F_getGyro(), 2);
    ins->P_update();
    EXPECT_EQ(F_value(ins->F_getRoughRow(1)), "Bottom side");
}
} // namespace
