#pragma once

#include "business/rules/input_rules.h"
#include "gui/app/view_processing/qor_itm_base.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Business_Inertial
{
class CIns;
class CSpeedBias;
} // namespace Business_Inertial
namespace Business_Installation
{
class CLeverArm;
class CMisalignment;
class CThreeAxisValues;
} // namespace Business_Installation
namespace Business_Processing_Ins
{
class CInitialConditions;
}
namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}
namespace Business_Project
{
class CCormalInsProject;
}
namespace Application_CormalIns
{
class CQorDocument;
}

namespace Application_CormalIns_View_Processing
{
// Tables and helpers that every item family of the view shares.
namespace Qor_Items
{
// One entry of a choice list: its text and the value it stands for.
struct S_choice
{
    const char* text;
    int32_t value;
};

// The texts of the choices, in order.
std::vector<std::string> F_texts(const std::vector<S_choice>& choices);
// The position of the value among the values, -1 when absent.
int F_positionOf(const std::vector<int32_t>& values, int32_t value);
// "Unknown type (N)".
std::string F_unknownType(int32_t value);

// The adaptor of the view's adaptor library by its data name; none without a view.
Business_UserInterface_Text::CNumericValueAdaptor* F_findAdaptor(const CQorViewProcessing* view,
                                                                 const std::string& dataName);
Business_UserInterface_Text::CNumericValueAdaptor* F_latitudeAdaptor(const CQorViewProcessing* view);
Business_UserInterface_Text::CNumericValueAdaptor* F_longitudeAdaptor(const CQorViewProcessing* view);

// The document and project of an item's view; none once the view is gone.
Application_CormalIns::CQorDocument* F_getDocument(const CQorItmLink& item);
Business_Project::CCormalInsProject* F_getProject(const CQorItmLink& item);
// Runs the action through the document's executor (which takes it over); false without a document
// or when the action failed.
bool F_execute(const CQorItmLink& item, std::unique_ptr<Tools_Application::CUserAction> action);

// A numeric row on the input through the adaptor of that data name, refusing in place a text that
// breaks the rule (none: every text is taken).
CQorItmNumericValueEdit* F_newNumericRow(CQorViewProcessing* view, const std::string& label,
                                         const CQorItmNumericValueEdit::TInput& input,
                                         Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                         CQorItmNumericValueEdit::TRule rule = nullptr, uint32_t code = 0);
// The row's input when it is the changed row, else the given one.
CQorItmNumericValueEdit::TInput F_inputOf(const CQorItmNumericValueEdit* row, const CHGItem* changed,
                                          const CQorItmNumericValueEdit::TInput& current);
// A row that starts collapsed. Qt keeps the expanded state only of rows in a tree, and the grid opens
// every row it takes in: P_applyCollapsed closes the marked rows of a subtree once it is in the grid.
void P_collapse(CHGItem* row);
// A row that stays open (the mark is cleared).
void P_expand(CHGItem* row);
void P_applyCollapsed(CHGItem* top);
// Removes and deletes a row of the grid's tree; the pointer is cleared.
template <class T> void P_deleteRow(T*& row)
{
    if (row == nullptr)
        return;
    if (auto* parent = row->F_getParentItem())
        parent->removeChild(row);
    delete row;
    row = nullptr;
}
// Inserts a row under the parent after the given row (none: first).
void P_insertAfter(CHGItem& parent, CHGItem* row, CHGItem* after);
// The rows of one kind of period lie side by side between the first and the last.
struct S_periodRange
{
    CHGItem* first = nullptr;
    CHGItem* last = nullptr;
};
// Inserts a period row after the first anchor that exists (none: as the parent's last row) and
// widens the range to it.
void P_insertPeriodRow(CHGItem& parent, CHGItem* row, S_periodRange& range,
                       const std::vector<CHGItem*>& anchors);
// Removes and deletes the row of the range that shows the period; false when none does.
bool F_removePeriodRow(CHGItem& parent, const void* period, S_periodRange& range);
// Colours the rows of the violations of the object whose codes the table names; true when one was.
struct S_codeRow
{
    uint32_t code;
    CHGItem* row;
};
bool F_colourRows(const Business::TRuleViolationList& violations, const void* object,
                  const std::vector<S_codeRow>& table);
} // namespace Qor_Items

// Tables of the INS rows.
namespace Ins_Tables
{
inline constexpr std::size_t c_equipmentCount = 32;
extern const std::array<const char*, c_equipmentCount> c_equipmentTypes;
// "Default" (0) to "VEXO750 HP1" (10).
extern const std::vector<Qor_Items::S_choice> c_accelerometerTypes;
// In the order shown: "Default" (0), "FOG 50" (4), "FOG 90" (1), ...
extern const std::vector<Qor_Items::S_choice> c_gyroTypes;

// The side of the INS housing along the vehicle axis (1 XV1 front, 2 XV2 left, 3 XV3 up) for a
// rough misalignment code; a code outside 0..23 counts as 0, another axis as 1.
// Sides: 0 front, 1 back, 2 left, 3 right, 4 top, 5 bottom.
int32_t F_roughSide(int32_t code, int32_t axis);
// The side's text; back and top name the connector side by the INS's equipment type.
std::string F_sideText(int32_t side, int32_t equipmentType);
// The "Equipment" row: the detected type's text for 1..31, else "Unknown type (N)".
std::string F_detectedEquipmentText(int32_t detected);
// "N Hz", or "Unknown frequency" for 0.
std::string F_frequencyText(uint32_t frequency);
// The equipment texts in value order, then the unknown entries the values below add.
std::vector<std::string> F_equipmentTexts(int32_t insType, int32_t detectedType);
// The value of each equipment choice: 0..31, the INS's type above 31, the detected type above 31
// when different.
std::vector<int32_t> F_equipmentValues(int32_t insType, int32_t detectedType);
std::vector<int32_t> F_accelerometerValues(int32_t insType);
std::vector<int32_t> F_gyroValues(int32_t insType);
} // namespace Ins_Tables

// A section of three numeric rows on one installation object (lever arm, misalignment, speed bias);
// an edit of a row becomes one change action with the three inputs.
class CQorItmThreeAxisValues : public CQorItmSection
{
  public:
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_update() override;
    void P_notifyChildChanged(CHGItem* child) override;
    virtual void P_setReadOnly(bool readOnly);

    CQorItmNumericValueEdit* F_getRow(std::size_t index) const { return m_rows.at(index); }
    Business_Installation::CThreeAxisValues* F_getObject() const { return m_object; }

  protected:
    CQorItmThreeAxisValues(CQorViewProcessing* view, const std::string& label,
                           Business_Installation::CThreeAxisValues* object,
                           const std::array<const char*, 3>& rowLabels, const char* adaptorName,
                           const std::array<uint32_t, 3>& codes,
                           CQorItmNumericValueEdit::TRule rule = &Business::F_checkValidInput);
    using TInput = CQorItmNumericValueEdit::TInput;
    virtual std::unique_ptr<Tools_Application::CUserAction>
    F_makeAction(const TInput& first, const TInput& second, const TInput& third) const = 0;

  private:
    Business_Installation::CThreeAxisValues* m_object;
    std::array<CQorItmNumericValueEdit*, 3> m_rows{};
    std::array<uint32_t, 3> m_codes;
};

class CQorItmLeverArm : public CQorItmThreeAxisValues
{
  public:
    CQorItmLeverArm(CQorViewProcessing* view, const std::string& label,
                    Business_Installation::CLeverArm* leverArm);

  protected:
    std::unique_ptr<Tools_Application::CUserAction> F_makeAction(const TInput& xv1, const TInput& xv2,
                                                                 const TInput& xv3) const override;
};

class CQorItmMisalignment : public CQorItmThreeAxisValues
{
  public:
    CQorItmMisalignment(CQorViewProcessing* view, const std::string& label,
                        Business_Installation::CMisalignment* misalignment);

  protected:
    std::unique_ptr<Tools_Application::CUserAction> F_makeAction(const TInput& heading, const TInput& roll,
                                                                 const TInput& pitch) const override;
};

// Always labelled "Bias".
class CQorItmSpeedBias : public CQorItmThreeAxisValues
{
  public:
    CQorItmSpeedBias(CQorViewProcessing* view, Business_Inertial::CSpeedBias* speedBias);

  protected:
    std::unique_ptr<Tools_Application::CUserAction> F_makeAction(const TInput& xs1, const TInput& xs2,
                                                                 const TInput& xs3) const override;
};

// The side of the INS housing that lies along one vehicle axis; changed only through the rough
// misalignment chooser of its "..." button.
class CQorItmRoughMisalignment : public CQorItmEdit
{
  public:
    CQorItmRoughMisalignment(int32_t code, int32_t axis, CQorViewProcessing* view,
                             const Business_Inertial::CIns* ins, const std::string& label,
                             int32_t detectedEquipment);

    // A code outside 0..23 becomes 0.
    void P_setCode(int32_t code);
    int32_t F_getCode() const { return m_code; }
    int32_t F_getAxis() const { return m_axis; }
    bool F_browse(std::string& text) override;
    // The chooser's code is a change even where this axis keeps its side (and so its text).
    bool F_keepsValue(const std::string& text) const override;

  protected:
    // Runs the chooser on the current code; false on Cancel. Tests replace it.
    virtual bool F_chooseCode(int32_t& code);

  private:
    const Business_Inertial::CIns* m_ins;
    int32_t m_code = 0;
    int32_t m_axis;
    int32_t m_detectedEquipment;
};

class CQorItmIns : public CQorItmSection
{
  public:
    CQorItmIns(Business_Inertial::CIns* ins, CQorViewProcessing* view,
               Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);

    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;

    CQorItmEdit* F_getEquipmentRow() const { return m_equipment; }
    CQorItmEdit* F_getFrequencyRow() const { return m_frequency; }
    CQorItmCombo* F_getTypeRow() const { return m_type; }
    CQorItmCombo* F_getAccelerometerRow() const { return m_accelerometer; }
    CQorItmCombo* F_getFogRow() const { return m_fog; }
    // None when the INS's generation shows no misalignment.
    CQorItmRoughMisalignment* F_getRoughRow(int axis) const
    {
        return m_rough.at(static_cast<std::size_t>(axis - 1));
    }
    CQorItmMisalignment* F_getFineMisalignment() const { return m_fineMisalignment; }
    CQorItmLeverArm* F_getLeverArm() const { return m_leverArm; }
    const std::vector<int32_t>& F_getEquipmentValues() const { return m_equipmentValues; }
    const std::vector<int32_t>& F_getAccelerometerValues() const { return m_accelerometerValues; }
    const std::vector<int32_t>& F_getGyroValues() const { return m_gyroValues; }

  private:
    Business_Inertial::CIns* m_ins;
    CQorItmEdit* m_equipment = nullptr;
    CQorItmEdit* m_frequency = nullptr;
    CQorItmCombo* m_type = nullptr;
    CQorItmCombo* m_accelerometer = nullptr;
    CQorItmCombo* m_fog = nullptr;
    Tools_Controls_HierarchicalGrid::CHGItmSection* m_roughSection = nullptr;
    std::array<CQorItmRoughMisalignment*, 3> m_rough{};
    CQorItmMisalignment* m_fineMisalignment = nullptr;
    CQorItmLeverArm* m_leverArm = nullptr;
    std::vector<int32_t> m_equipmentValues;
    std::vector<int32_t> m_accelerometerValues;
    std::vector<int32_t> m_gyroValues;
};

class CQorItmInitialConditions : public CQorItmSection
{
  public:
    CQorItmInitialConditions(Business_Processing_Ins::CInitialConditions* conditions,
                             CQorViewProcessing* view,
                             Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);

    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;

    CQorItmSection* F_getPositionSection() const { return m_position; }
    CQorItmSection* F_getAttitudeSection() const { return m_attitude; }
    CQorItmSection* F_getSpeedSection() const { return m_speed; }
    CQorItmCombo* F_getModeRow() const { return m_mode; }
    // Latitude, longitude, horizontal accuracy, altitude, vertical accuracy; none in automatic mode.
    CQorItmNumericValueEdit* F_getPositionRow(std::size_t index) const { return m_positionRows.at(index); }
    // Heading, heading accuracy, roll, pitch, roll/pitch accuracy.
    CQorItmNumericValueEdit* F_getAttitudeRow(std::size_t index) const { return m_attitudeRows.at(index); }
    CQorItmCombo* F_getAzimuthRow() const { return m_azimuth; }
    // North, north accuracy, east, east accuracy, up, up accuracy.
    CQorItmNumericValueEdit* F_getSpeedRow(std::size_t index) const { return m_speedRows.at(index); }

  private:
    void P_createPositionRows();
    void P_showValues();
    bool F_isIn(const CHGItem* row, const CQorItmSection* section) const;

    Business_Processing_Ins::CInitialConditions* m_conditions;
    CQorItmSection* m_position = nullptr;
    CQorItmSection* m_attitude = nullptr;
    CQorItmSection* m_speed = nullptr;
    CQorItmCombo* m_mode = nullptr;
    CQorItmCombo* m_azimuth = nullptr;
    std::array<CQorItmNumericValueEdit*, 5> m_positionRows{};
    std::array<CQorItmNumericValueEdit*, 5> m_attitudeRows{};
    std::array<CQorItmNumericValueEdit*, 6> m_speedRows{};
    Tools_Controls_HierarchicalGrid::CHGStringList* m_modeList = nullptr;
    Tools_Controls_HierarchicalGrid::CHGStringList* m_yesNoList = nullptr;
};

// The rows the view's builders hand over: the INS section (none without a project), and the
// installation sections of the outputs.
CHGItem* F_newInsItem(CQorViewProcessing& view);
CHGItem* F_newLeverArmItem(CQorViewProcessing& view, Business_Installation::CLeverArm& leverArm,
                           const std::string& label);
CHGItem* F_newMisalignmentItem(CQorViewProcessing& view, Business_Installation::CMisalignment& misalignment,
                               const std::string& label);
} // namespace Application_CormalIns_View_Processing
