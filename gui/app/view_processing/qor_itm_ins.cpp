#include "gui/app/view_processing/qor_itm_ins.h"

#include "business/data_model/adaptor_library.h"
#include "business/processing/initial_conditions.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "business/sensors/ins.h"
#include "business/sensors/lever_arm.h"
#include "business/sensors/misalignment.h"
#include "business/sensors/speed_bias.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_rough_misalignment_chooser.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "parameters/pelkor_ins_rules.h"

#include <QApplication>
#include <QDialog>

namespace Application_CormalIns_View_Processing
{
using Tools_Controls_HierarchicalGrid::CHGItmSection;
using Tools_Controls_HierarchicalGrid::CHierarchicalGridControl;
using TInput = CQorItmNumericValueEdit::TInput;
namespace Actions = Application_CormalIns_UserActions;
namespace Code = Business::RuleCode;

namespace Qor_Items
{
std::vector<std::string> F_texts(const std::vector<S_choice>& choices)
{
    std::vector<std::string> texts;
    texts.reserve(choices.size());
    for (const auto& choice : choices)
        texts.emplace_back(choice.text);
    return texts;
}

int F_positionOf(const std::vector<int32_t>& values, int32_t value)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return static_cast<int>(i);
    return -1;
}

std::string F_unknownType(int32_t value)
{
    return "Unknown type (" + std::to_string(value) + ")";
}

Business_UserInterface_Text::CNumericValueAdaptor* F_findAdaptor(const CQorViewProcessing* view,
                                                                 const std::string& dataName)
{
    Business_Project::CAdaptorLibrary* library = view != nullptr ? view->F_getAdaptorLibrary() : nullptr;
    return library != nullptr ? library->F_findAdaptor(dataName) : nullptr;
}

Business_UserInterface_Text::CNumericValueAdaptor* F_latitudeAdaptor(const CQorViewProcessing* view)
{
    Business_Project::CAdaptorLibrary* library = view != nullptr ? view->F_getAdaptorLibrary() : nullptr;
    return library != nullptr ? &library->F_getGeographicPositionAdaptor().F_getLatitudeAdaptor() : nullptr;
}

Business_UserInterface_Text::CNumericValueAdaptor* F_longitudeAdaptor(const CQorViewProcessing* view)
{
    Business_Project::CAdaptorLibrary* library = view != nullptr ? view->F_getAdaptorLibrary() : nullptr;
    return library != nullptr ? &library->F_getGeographicPositionAdaptor().F_getLongitudeAdaptor() : nullptr;
}

Application_CormalIns::CQorDocument* F_getDocument(const CQorItmLink& item)
{
    CQorViewProcessing* view = item.F_getView();
    return view != nullptr ? view->F_getDocument() : nullptr;
}

Business_Project::CCormalInsProject* F_getProject(const CQorItmLink& item)
{
    CQorViewProcessing* view = item.F_getView();
    return view != nullptr ? view->F_getProject() : nullptr;
}

bool F_execute(const CQorItmLink& item, std::unique_ptr<Tools_Application::CUserAction> action)
{
    CQorViewProcessing* view = item.F_getView();
    if (view == nullptr || action == nullptr)
        return false;
    return view->F_execute(action.release());
}

CQorItmNumericValueEdit* F_newNumericRow(CQorViewProcessing* view, const std::string& label,
                                         const TInput& input,
                                         Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                         CQorItmNumericValueEdit::TRule rule, uint32_t code)
{
    auto* row = new CQorItmNumericValueEdit(view, label, input, adaptor);
    if (rule != nullptr)
        row->P_setRule(rule, code);
    return row;
}

namespace
{
// The mark of a row that starts collapsed.
constexpr int c_collapsedRole = Qt::UserRole + 0x51;
} // namespace

void P_collapse(CHGItem* row)
{
    row->setData(0, c_collapsedRole, true);
    row->setExpanded(false);
}

void P_expand(CHGItem* row)
{
    row->setData(0, c_collapsedRole, QVariant());
    row->setExpanded(true);
}

void P_applyCollapsed(CHGItem* top)
{
    if (top == nullptr)
        return;
    if (top->data(0, c_collapsedRole).toBool())
        top->setExpanded(false);
    for (int index = 0; index < top->childCount(); ++index)
        P_applyCollapsed(static_cast<CHGItem*>(top->child(index)));
}

TInput F_inputOf(const CQorItmNumericValueEdit* row, const CHGItem* changed, const TInput& current)
{
    return row != nullptr && row == changed ? row->F_getInput() : current;
}

void P_insertAfter(CHGItem& parent, CHGItem* row, CHGItem* after)
{
    if (after == nullptr)
        parent.insertChild(0, row);
    else
        parent.insertChild(parent.indexOfChild(after) + 1, row);
}

void P_insertPeriodRow(CHGItem& parent, CHGItem* row, S_periodRange& range,
                       const std::vector<CHGItem*>& anchors)
{
    CHGItem* after = nullptr;
    for (CHGItem* anchor : anchors)
        if (anchor != nullptr)
        {
            after = anchor;
            break;
        }
    if (after != nullptr)
        P_insertAfter(parent, row, after);
    else
        parent.F_insertChild(row);
    range.last = row;
    if (range.first == nullptr)
        range.first = row;
}

bool F_removePeriodRow(CHGItem& parent, const void* period, S_periodRange& range)
{
    if (range.first == nullptr)
        return false;
    const int first = parent.indexOfChild(range.first);
    const int last = parent.indexOfChild(range.last);
    for (int index = first; index >= 0 && index <= last; ++index)
    {
        auto* row = dynamic_cast<CQorItmUserProcessingPeriod*>(parent.child(index));
        if (row == nullptr || row->F_getPeriod() != period)
            continue;
        if (range.first == range.last)
            range = S_periodRange{};
        else if (row == range.first)
            range.first = static_cast<CHGItem*>(parent.child(index + 1));
        else if (row == range.last)
            range.last = static_cast<CHGItem*>(parent.child(index - 1));
        parent.removeChild(row);
        delete row;
        return true;
    }
    return false;
}

bool F_colourRows(const Business::TRuleViolationList& violations, const void* object,
                  const std::vector<S_codeRow>& table)
{
    Business::TRuleViolationList own;
    F_collectViolationsOf(violations, object, own);
    bool found = false;
    for (const auto& violation : own)
        for (const auto& entry : table)
            if (entry.row != nullptr && violation.F_getCode() == entry.code)
            {
                P_setRowViolationColour(entry.row, 1);
                found = true;
            }
    return found;
}
} // namespace Qor_Items

namespace Ins_Tables
{
const std::array<const char*, c_equipmentCount> c_equipmentTypes = {
    "Default",       "FENWIX 90",        "FENWIX 120",
    "INS NERIS",     "IMU 90",           "IMU 120",
    "DURAK BKA",     "SELVIN",           "ORVIK 3 IO",
    "ORVIK 7 IO",    "INS WYNDALS",      "ORVIK SUBSEA",
    "SELVIN SUBSEA", "VESKER",           "SKOVAL",
    "VESKER NG",     "TALMOR",           "KASPO",
    "BREXA",         "GORLAN",           "DURAK EXPORT 1",
    "MIRTEL DENK",   "MIRTEL PRAX",      "AHRS 120 G3",
    "DURAK BKB",     "TALMOR NANO",      "SELVIN NANO",
    "MELAK",         "ORVIK COMPACT C3", "ORVIK COMPACT C7",
    "MIRTEL TOLM",   "ORVIK COMPACT C5"};

const std::vector<Qor_Items::S_choice> c_accelerometerTypes = {
    {"Default", 0}, {"QA 750", 1},  {"QA 2000", 2}, {"QA 3000", 3}, {"FELSA", 4},       {"MS 9002", 5},
    {"MS 9005", 6}, {"MS 9010", 7}, {"RS 9010", 8}, {"VEXO750", 9}, {"VEXO750 HP1", 10}};

const std::vector<Qor_Items::S_choice> c_gyroTypes = {{"Default", 0},      {"FOG 50", 4},  {"FOG 90", 1},
                                                      {"FOG 90 ADP", 5},   {"FOG 120", 2}, {"FOG 200", 3},
                                                      {"FOG 200 4800m", 6}};

namespace
{
// The sides along XV1, XV2 and XV3 for each rough misalignment code.
constexpr int32_t c_sides[24][3] = {{0, 2, 4}, {0, 4, 3}, {0, 3, 5}, {0, 5, 2}, {1, 3, 4}, {1, 4, 2},
                                    {1, 2, 5}, {1, 5, 3}, {2, 1, 4}, {2, 4, 0}, {2, 0, 5}, {2, 5, 1},
                                    {3, 0, 4}, {3, 4, 1}, {3, 1, 5}, {3, 5, 0}, {4, 0, 2}, {4, 2, 1},
                                    {4, 1, 3}, {4, 3, 0}, {5, 1, 2}, {5, 2, 0}, {5, 0, 3}, {5, 3, 1}};

// The housings whose connector is on their top: their back is a plain side.
bool F_hasTopConnector(int32_t equipmentType)
{
    return equipmentType == 11 || equipmentType == 12 || equipmentType == 16 || equipmentType == 25 ||
           equipmentType == 26;
}
} // namespace

int32_t F_roughSide(int32_t code, int32_t axis)
{
    if (code < 0 || code > 23)
        code = 0;
    if (axis < 1 || axis > 3)
        axis = 1;
    return c_sides[code][axis - 1];
}

std::string F_sideText(int32_t side, int32_t equipmentType)
{
    switch (side)
    {
    case 0:
        return "Front side";
    case 1:
        return F_hasTopConnector(equipmentType) ? "Back side" : "Connector side";
    case 2:
        return "Left side";
    case 3:
        return "Right side";
    case 4:
        return F_hasTopConnector(equipmentType) ? "Connector side" : "Top side";
    default:
        return "Bottom side";
    }
}

std::string F_detectedEquipmentText(int32_t detected)
{
    if (detected >= 1 && detected < static_cast<int32_t>(c_equipmentCount))
        return c_equipmentTypes[static_cast<std::size_t>(detected)];
    return Qor_Items::F_unknownType(detected);
}

std::string F_frequencyText(uint32_t frequency)
{
    return frequency == 0 ? std::string("Unknown frequency") : std::to_string(frequency) + " Hz";
}

std::vector<std::string> F_equipmentTexts(int32_t insType, int32_t detectedType)
{
    std::vector<std::string> texts(c_equipmentTypes.begin(), c_equipmentTypes.end());
    const std::vector<int32_t> values = F_equipmentValues(insType, detectedType);
    for (std::size_t i = c_equipmentCount; i < values.size(); ++i)
        texts.push_back(Qor_Items::F_unknownType(values[i]));
    return texts;
}

std::vector<int32_t> F_equipmentValues(int32_t insType, int32_t detectedType)
{
    std::vector<int32_t> values;
    for (int32_t value = 0; value < static_cast<int32_t>(c_equipmentCount); ++value)
        values.push_back(value);
    const int32_t last = static_cast<int32_t>(c_equipmentCount) - 1;
    if (insType > last)
        values.push_back(insType);
    if (detectedType > last && detectedType != insType)
        values.push_back(detectedType);
    return values;
}

std::vector<int32_t> F_accelerometerValues(int32_t insType)
{
    std::vector<int32_t> values;
    for (const auto& choice : c_accelerometerTypes)
        values.push_back(choice.value);
    if (insType > 10)
        values.push_back(insType);
    return values;
}

std::vector<int32_t> F_gyroValues(int32_t insType)
{
    std::vector<int32_t> values;
    for (const auto& choice : c_gyroTypes)
        values.push_back(choice.value);
    if (insType > 6)
        values.push_back(insType);
    return values;
}
} // namespace Ins_Tables

namespace
{
// A list of the grid by name; built from the texts (and the extra entries) only when the grid has
// none. Answers whether it was built now.
Tools_Controls_HierarchicalGrid::CHGStringList* F_listWithExtra(CHierarchicalGridControl* grid,
                                                                const std::string& name,
                                                                std::vector<std::string> texts,
                                                                const std::vector<std::string>& extra)
{
    if (grid == nullptr)
        return nullptr;
    if (auto* list = grid->F_getStringList(name))
        return list;
    texts.insert(texts.end(), extra.begin(), extra.end());
    return F_findOrCreateList(grid, name, texts);
}
} // namespace

// ---------------------------------------------------------------------------------------------------
CQorItmThreeAxisValues::CQorItmThreeAxisValues(CQorViewProcessing* view, const std::string& label,
                                               Business_Installation::CThreeAxisValues* object,
                                               const std::array<const char*, 3>& rowLabels,
                                               const char* adaptorName, const std::array<uint32_t, 3>& codes,
                                               CQorItmNumericValueEdit::TRule rule)
    : CQorItmSection(view, label), m_object(object), m_codes(codes)
{
    auto* adaptor = Qor_Items::F_findAdaptor(view, adaptorName);
    for (std::size_t i = 0; i < 3; ++i)
    {
        m_rows[i] =
            Qor_Items::F_newNumericRow(view, rowLabels[i], m_object->F_getValue(i), adaptor, rule, codes[i]);
        F_insertChild(m_rows[i]);
    }
    P_register(m_object, this);
}

bool CQorItmThreeAxisValues::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    const bool children = CQorItmSection::F_displayRuleViolations(violations);
    const bool own = Qor_Items::F_colourRows(
        violations, m_object, {{m_codes[0], m_rows[0]}, {m_codes[1], m_rows[1]}, {m_codes[2], m_rows[2]}});
    if (own)
        P_setViolationColour(1);
    return children || own;
}

void CQorItmThreeAxisValues::P_update()
{
    CQorItmSection::P_update();
    for (std::size_t i = 0; i < 3; ++i)
        m_rows[i]->P_showInput(m_object->F_getValue(i));
}

void CQorItmThreeAxisValues::P_notifyChildChanged(CHGItem* child)
{
    std::array<TInput, 3> values;
    bool mine = false;
    for (std::size_t i = 0; i < 3; ++i)
    {
        values[i] = Qor_Items::F_inputOf(m_rows[i], child, m_object->F_getValue(i));
        mine = mine || m_rows[i] == child;
    }
    if (!mine)
    {
        CQorItmSection::P_notifyChildChanged(child);
        return;
    }
    P_update();
    Qor_Items::F_execute(*this, F_makeAction(values[0], values[1], values[2]));
}

void CQorItmThreeAxisValues::P_setReadOnly(bool readOnly)
{
    for (auto* row : m_rows)
        row->m_readOnly = readOnly;
}

namespace
{
// A member typed is refused when invalid, and when beyond the range the engine takes.
bool F_checkLeverArmInput(const TInput& input, uint32_t code, Business::TRuleViolationList& violations,
                          const Business::CBusinessObject& object)
{
    if (!Business::F_checkValidInput(input, code, violations, object))
        return false;
    const char* name = code == Code::leverArmXv1Invalid   ? "XV1"
                       : code == Code::leverArmXv2Invalid ? "XV2"
                                                          : "XV3";
    return PelkorIns::F_checkLeverArmMemberRange(input.F_getValue(), name, code, object, violations);
}
} // namespace

CQorItmLeverArm::CQorItmLeverArm(CQorViewProcessing* view, const std::string& label,
                                 Business_Installation::CLeverArm* leverArm)
    : CQorItmThreeAxisValues(view, label, leverArm, {"XV1", "XV2", "XV3"}, "lever-arm",
                             {Code::leverArmXv1Invalid, Code::leverArmXv2Invalid, Code::leverArmXv3Invalid},
                             &F_checkLeverArmInput)
{
}

std::unique_ptr<Tools_Application::CUserAction>
CQorItmLeverArm::F_makeAction(const TInput& xv1, const TInput& xv2, const TInput& xv3) const
{
    return std::make_unique<Actions::CChangeLeverArmAttributes>(
        Qor_Items::F_getDocument(*this), static_cast<Business_Installation::CLeverArm*>(F_getObject()), xv1,
        xv2, xv3);
}

CQorItmMisalignment::CQorItmMisalignment(CQorViewProcessing* view, const std::string& label,
                                         Business_Installation::CMisalignment* misalignment)
    : CQorItmThreeAxisValues(
          view, label, misalignment, {"Heading", "Roll", "Pitch"}, "misalignment",
          {Code::misalignmentHeadingInvalid, Code::misalignmentRollInvalid, Code::misalignmentPitchInvalid})
{
}

std::unique_ptr<Tools_Application::CUserAction>
CQorItmMisalignment::F_makeAction(const TInput& heading, const TInput& roll, const TInput& pitch) const
{
    return std::make_unique<Actions::CChangeMisalignmentAttributes>(
        Qor_Items::F_getDocument(*this), static_cast<Business_Installation::CMisalignment*>(F_getObject()),
        heading, roll, pitch);
}

CQorItmSpeedBias::CQorItmSpeedBias(CQorViewProcessing* view, Business_Inertial::CSpeedBias* speedBias)
    : CQorItmThreeAxisValues(
          view, "Bias", speedBias, {"XS1", "XS2", "XS3"}, "speed-bias",
          {Code::speedBiasXs1Invalid, Code::speedBiasXs2Invalid, Code::speedBiasXs3Invalid})
{
}

std::unique_ptr<Tools_Application::CUserAction>
CQorItmSpeedBias::F_makeAction(const TInput& xs1, const TInput& xs2, const TInput& xs3) const
{
    return std::make_unique<Actions::CChangeSpeedBiasAttributes>(
        Qor_Items::F_getDocument(*this), static_cast<Business_Inertial::CSpeedBias*>(F_getObject()), xs1, xs2,
        xs3);
}

// ---------------------------------------------------------------------------------------------------
CQorItmRoughMisalignment::CQorItmRoughMisalignment(int32_t code, int32_t axis, CQorViewProcessing* view,
                                                   const Business_Inertial::CIns* ins,
                                                   const std::string& label, int32_t detectedEquipment)
    : CQorItmEdit(view, label, std::string(), true, false), m_ins(ins),
      m_axis(axis >= 1 && axis <= 3 ? axis : 1), m_detectedEquipment(detectedEquipment)
{
    P_setCode(code);
}

void CQorItmRoughMisalignment::P_setCode(int32_t code)
{
    m_code = code < 0 || code > 23 ? 0 : code;
    const int32_t equipment = m_ins != nullptr ? m_ins->F_getEquipment() : 0;
    P_setValueText(Ins_Tables::F_sideText(Ins_Tables::F_roughSide(m_code, m_axis), equipment));
}

bool CQorItmRoughMisalignment::F_browse(std::string& text)
{
    int32_t code = m_code;
    if (!F_chooseCode(code))
        return false;
    P_setCode(code);
    text = F_getValueText();
    return true;
}

bool CQorItmRoughMisalignment::F_keepsValue(const std::string& text) const
{
    if (m_ins == nullptr)
        return CQorItmEdit::F_keepsValue(text);
    // A stored code outside 0..23 is shown as 0: the row as it opened changes nothing.
    const int32_t stored = m_ins->F_getRoughMisalignment();
    return m_code == (stored < 0 || stored > 23 ? 0 : stored);
}

bool CQorItmRoughMisalignment::F_chooseCode(int32_t& code)
{
    const Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(*this);
    const int32_t survey = project != nullptr ? project->F_getVornaParameters().F_getSystem() : 0;
    QWidget* owner = QApplication::activeWindow();
    Application_CormalIns::CRoughMisalignmentChooser chooser(owner);
    chooser.P_configure(m_detectedEquipment, survey, code);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    code = chooser.F_getIndex();
    return true;
}

// ---------------------------------------------------------------------------------------------------
CQorItmIns::CQorItmIns(Business_Inertial::CIns* ins, CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmSection(view, "INS"), m_ins(ins)
{
    Business_Project::CCormalInsProject* project = Qor_Items::F_getProject(*this);
    const int32_t detected = project != nullptr ? project->F_getInsEquipmentCode() : 0;
    const uint32_t frequency = project != nullptr ? project->F_getImuFrequency() : 0;
    const int32_t generation = project != nullptr ? project->F_getImuReferenceFrame() : 0;

    // The extra entries belong to the list only when this item builds it.
    auto* equipmentList = F_listWithExtra(
        grid, "equipmentTypeList",
        std::vector<std::string>(Ins_Tables::c_equipmentTypes.begin(), Ins_Tables::c_equipmentTypes.end()),
        [&]
        {
            auto texts = Ins_Tables::F_equipmentTexts(m_ins->F_getEquipment(), detected);
            return std::vector<std::string>(texts.begin() + Ins_Tables::c_equipmentCount, texts.end());
        }());
    m_equipmentValues = Ins_Tables::F_equipmentValues(m_ins->F_getEquipment(), detected);
    std::vector<std::string> accelerometerExtra;
    if (m_ins->F_getAccelerometer() > 10)
        accelerometerExtra.push_back(Qor_Items::F_unknownType(m_ins->F_getAccelerometer()));
    auto* accelerometerList = F_listWithExtra(
        grid, "accTypeList", Qor_Items::F_texts(Ins_Tables::c_accelerometerTypes), accelerometerExtra);
    m_accelerometerValues = Ins_Tables::F_accelerometerValues(m_ins->F_getAccelerometer());
    std::vector<std::string> gyroExtra;
    if (m_ins->F_getGyro() > 6)
        gyroExtra.push_back(Qor_Items::F_unknownType(m_ins->F_getGyro()));
    auto* gyroList =
        F_listWithExtra(grid, "fogTypeList", Qor_Items::F_texts(Ins_Tables::c_gyroTypes), gyroExtra);
    m_gyroValues = Ins_Tables::F_gyroValues(m_ins->F_getGyro());

    m_equipment = new CQorItmEdit(view, "Equipment", Ins_Tables::F_detectedEquipmentText(detected));
    m_equipment->m_readOnly = true;
    m_frequency = new CQorItmEdit(view, "IMU data frequency", Ins_Tables::F_frequencyText(frequency));
    m_frequency->m_readOnly = true;
    m_type = new CQorItmCombo(view, equipmentList, "Type",
                              Qor_Items::F_positionOf(m_equipmentValues, m_ins->F_getEquipment()));
    m_accelerometer =
        new CQorItmCombo(view, accelerometerList, "Accelerometer",
                         Qor_Items::F_positionOf(m_accelerometerValues, m_ins->F_getAccelerometer()));
    m_fog =
        new CQorItmCombo(view, gyroList, "Fog", Qor_Items::F_positionOf(m_gyroValues, m_ins->F_getGyro()));
    F_insertChild(m_equipment);
    F_insertChild(m_frequency);
    m_equipment->F_insertChild(m_type);
    m_equipment->F_insertChild(m_accelerometer);
    m_equipment->F_insertChild(m_fog);

    // The second generation of INS has no misalignment to choose.
    if (generation != 2)
    {
        m_roughSection = new CHGItmSection("Rough misalignment");
        F_insertChild(m_roughSection);
        static constexpr const char* c_axisLabels[3] = {"Vehicle XV1 (front)", "Vehicle XV2 (left)",
                                                        "Vehicle XV3 (up)"};
        for (int32_t axis = 1; axis <= 3; ++axis)
        {
            auto* row = new CQorItmRoughMisalignment(m_ins->F_getRoughMisalignment(), axis, view, m_ins,
                                                     c_axisLabels[axis - 1], detected);
            m_rough[static_cast<std::size_t>(axis - 1)] = row;
            m_roughSection->F_insertChild(row);
        }
        Qor_Items::P_collapse(m_roughSection);
        m_fineMisalignment =
            new CQorItmMisalignment(view, "Fine misalignment", &m_ins->F_getFineMisalignment());
        F_insertChild(m_fineMisalignment);
        Qor_Items::P_collapse(m_fineMisalignment);
    }
    Business_Installation::CLeverArm* cog =
        project != nullptr ? &project->F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm()
                           : nullptr;
    if (cog != nullptr)
    {
        m_leverArm = new CQorItmLeverArm(view, "Vehicle center of gravity lever arm", cog);
        F_insertChild(m_leverArm);
        Qor_Items::P_collapse(m_leverArm);
    }
    P_register(m_ins, this);
}

void CQorItmIns::P_notifyChildChanged(CHGItem* child)
{
    const bool rough =
        child != nullptr && (child == m_rough[0] || child == m_rough[1] || child == m_rough[2]);
    if (!rough && child != m_type && child != m_accelerometer && child != m_fog)
    {
        CQorItmSection::P_notifyChildChanged(child);
        return;
    }
    int32_t code = m_ins->F_getRoughMisalignment();
    int32_t equipment = m_ins->F_getEquipment();
    int32_t accelerometer = m_ins->F_getAccelerometer();
    int32_t gyro = m_ins->F_getGyro();
    // The value at the selected position of the item's own value list (never the position itself).
    const auto valueAt = [](const std::vector<int32_t>& values, const CQorItmCombo* combo, int32_t current)
    {
        const int index = combo->F_getCurSel();
        return index >= 0 && static_cast<std::size_t>(index) < values.size()
                   ? values[static_cast<std::size_t>(index)]
                   : current;
    };
    if (rough)
        code = static_cast<CQorItmRoughMisalignment*>(child)->F_getCode();
    else if (child == m_type)
        equipment = valueAt(m_equipmentValues, m_type, equipment);
    else if (child == m_accelerometer)
        accelerometer = valueAt(m_accelerometerValues, m_accelerometer, accelerometer);
    else
        gyro = valueAt(m_gyroValues, m_fog, gyro);
    P_update();
    Actions::_S_insAttributes attributes;
    attributes.roughMisalignment = code;
    attributes.equipment = equipment;
    attributes.accelerometer = accelerometer;
    attributes.gyro = gyro;
    Qor_Items::F_execute(
        *this, std::make_unique<Actions::CChangeInsAttributes>(Qor_Items::F_getDocument(*this), attributes));
}

void CQorItmIns::P_update()
{
    CQorItmSection::P_update();
    for (auto* row : m_rough)
        if (row != nullptr)
            row->P_setCode(m_ins->F_getRoughMisalignment());
    m_type->P_setCurSel(Qor_Items::F_positionOf(m_equipmentValues, m_ins->F_getEquipment()));
    m_accelerometer->P_setCurSel(Qor_Items::F_positionOf(m_accelerometerValues, m_ins->F_getAccelerometer()));
    m_fog->P_setCurSel(Qor_Items::F_positionOf(m_gyroValues, m_ins->F_getGyro()));
}

// ---------------------------------------------------------------------------------------------------
namespace
{
constexpr const char* c_positionLabels[5] = {"Latitude", "Longitude", "Horizontal accuracy", "Altitude",
                                             "Vertical accuracy"};
constexpr const char* c_attitudeLabels[5] = {"Heading", "Heading accuracy", "Roll", "Pitch",
                                             "Roll/Pitch accuracy"};
constexpr const char* c_speedLabels[6] = {"North", "North accuracy", "East", "East accuracy",
                                          "Up",    "Up accuracy"};

struct S_position
{
    int32_t mode;
    std::array<TInput, 5> values; // latitude, longitude, horizontal accuracy, altitude, vertical accuracy
};
struct S_attitude
{
    std::array<TInput, 5> values; // heading, heading accuracy, roll, pitch, roll/pitch accuracy
    bool onAzimuth;
};

S_position F_position(const Business_Processing_Ins::CInitialConditions& conditions)
{
    S_position position{conditions.F_getPositionMode(), {}};
    conditions.F_getPosition(position.values[0], position.values[1], position.values[3]);
    position.values[2] = conditions.F_getHorizontalAccuracy();
    position.values[4] = conditions.F_getVerticalAccuracy();
    return position;
}

S_attitude F_attitude(const Business_Processing_Ins::CInitialConditions& conditions)
{
    S_attitude attitude{{}, false};
    conditions.F_getAttitude(attitude.values[0], attitude.values[2], attitude.values[3]);
    attitude.values[1] = conditions.F_getHeadingAccuracy();
    attitude.values[4] = conditions.F_getRollPitchAccuracy();
    const auto& flag = conditions.F_getHeadingAccuracyOnAzimut();
    attitude.onAzimuth = flag.F_isValid() && flag.F_getValue();
    return attitude;
}

// North, north accuracy, east, east accuracy, up, up accuracy.
std::array<TInput, 6> F_speed(const Business_Processing_Ins::CInitialConditions& conditions)
{
    std::array<TInput, 6> speed;
    conditions.F_getSpeed(speed[0], speed[2], speed[4]);
    conditions.F_getSpeedSd(speed[1], speed[3], speed[5]);
    return speed;
}

const char* F_positionAdaptorName(std::size_t index)
{
    return index == 3 ? "altitude" : "position-sd";
}
} // namespace

CQorItmInitialConditions::CQorItmInitialConditions(Business_Processing_Ins::CInitialConditions* conditions,
                                                   CQorViewProcessing* view, CHierarchicalGridControl* grid)
    : CQorItmSection(view, "Initial conditions"), m_conditions(conditions)
{
    m_modeList = F_findOrCreateList(grid, "initialPositionMode", {"Automatic", "User defined"});
    m_yesNoList = F_findOrCreateList(grid, "yesNo", {"Yes", "No"});

    m_position = new CQorItmSection(view, "Position");
    F_insertChild(m_position);
    m_mode = new CQorItmCombo(view, m_modeList, "Mode", m_conditions->F_getPositionMode());
    m_position->F_insertChild(m_mode);
    if (m_conditions->F_getPositionMode() ==
        Business_Processing_Ins::CInitialConditions::s_positionUserDefined)
        P_createPositionRows();

    m_attitude = new CQorItmSection(view, "Attitude");
    F_insertChild(m_attitude);
    const S_attitude attitude = F_attitude(*m_conditions);
    using Business::F_checkOptionalPositiveInput;
    using Business::F_checkValidInput;
    const std::array<uint32_t, 5> attitudeCodes = {
        Code::initialHeadingInvalid, Code::initialHeadingAccuracyInvalid, Code::initialRollInvalid,
        Code::initialPitchInvalid, Code::initialRollPitchAccuracyInvalid};
    for (std::size_t i = 0; i < 5; ++i)
    {
        const bool accuracy = i == 1 || i == 4;
        m_attitudeRows[i] = Qor_Items::F_newNumericRow(
            view, c_attitudeLabels[i], attitude.values[i],
            Qor_Items::F_findAdaptor(view, accuracy ? "attitude-sd" : "attitude"),
            accuracy ? &F_checkOptionalPositiveInput : &F_checkValidInput, attitudeCodes[i]);
    }
    m_azimuth =
        new CQorItmCombo(view, m_yesNoList, "Heading accuracy on azimuth", attitude.onAzimuth ? 0 : 1);
    m_attitude->F_insertChild(m_attitudeRows[0]);
    m_attitude->F_insertChild(m_attitudeRows[1]);
    m_attitude->F_insertChild(m_azimuth);
    m_attitude->F_insertChild(m_attitudeRows[2]);
    m_attitude->F_insertChild(m_attitudeRows[3]);
    m_attitude->F_insertChild(m_attitudeRows[4]);

    m_speed = new CQorItmSection(view, "Speed");
    F_insertChild(m_speed);
    const auto speed = F_speed(*m_conditions);
    const std::array<uint32_t, 6> speedCodes = {Code::initialNorthInvalid, Code::initialNorthAccuracyInvalid,
                                                Code::initialEastInvalid,  Code::initialEastAccuracyInvalid,
                                                Code::initialUpInvalid,    Code::initialUpAccuracyInvalid};
    for (std::size_t i = 0; i < 6; ++i)
    {
        const bool accuracy = i % 2 == 1;
        m_speedRows[i] = Qor_Items::F_newNumericRow(
            view, c_speedLabels[i], speed[i],
            Qor_Items::F_findAdaptor(view, accuracy ? "linear-speed-sd" : "linear-speed"),
            accuracy ? &Business::F_checkPositiveInput : &F_checkValidInput, speedCodes[i]);
        m_speed->F_insertChild(m_speedRows[i]);
    }
    P_register(m_conditions, this);
}

void CQorItmInitialConditions::P_createPositionRows()
{
    const S_position position = F_position(*m_conditions);
    const std::array<uint32_t, 5> codes = {
        Code::initialLatitudeInvalid, Code::initialLongitudeInvalid, Code::initialHorizontalAccuracyInvalid,
        Code::initialAltitudeInvalid, Code::initialVerticalAccuracyInvalid};
    CQorViewProcessing* view = F_getView();
    for (std::size_t i = 0; i < 5; ++i)
    {
        Business_UserInterface_Text::CNumericValueAdaptor* adaptor =
            i == 0 ? Qor_Items::F_latitudeAdaptor(view)
                   : (i == 1 ? Qor_Items::F_longitudeAdaptor(view)
                             : Qor_Items::F_findAdaptor(view, F_positionAdaptorName(i)));
        const bool accuracy = i == 2 || i == 4;
        m_positionRows[i] = Qor_Items::F_newNumericRow(
            view, c_positionLabels[i], position.values[i], adaptor,
            accuracy ? &Business::F_checkOptionalPositiveInput : &Business::F_checkValidInput, codes[i]);
        m_position->F_insertChild(m_positionRows[i]);
    }
}

bool CQorItmInitialConditions::F_isIn(const CHGItem* row, const CQorItmSection* section) const
{
    return row != nullptr && row->F_getParentItem() == section;
}

void CQorItmInitialConditions::P_notifyChildChanged(CHGItem* child)
{
    Application_CormalIns::CQorDocument* document = Qor_Items::F_getDocument(*this);
    if (F_isIn(child, m_position))
    {
        S_position position = F_position(*m_conditions);
        if (child == m_mode)
            position.mode = m_mode->F_getCurSel();
        for (std::size_t i = 0; i < 5; ++i)
            position.values[i] = Qor_Items::F_inputOf(m_positionRows[i], child, position.values[i]);
        P_update();
        Actions::_S_initialPosition payload;
        payload.mode = position.mode;
        payload.latitude = position.values[0];
        payload.longitude = position.values[1];
        payload.horizontalAccuracy = position.values[2];
        payload.altitude = position.values[3];
        payload.verticalAccuracy = position.values[4];
        Qor_Items::F_execute(*this,
                             std::make_unique<Actions::CChangeInitialPositionAttributes>(document, payload));
        return;
    }
    if (F_isIn(child, m_attitude))
    {
        S_attitude attitude = F_attitude(*m_conditions);
        if (child == m_azimuth)
            attitude.onAzimuth = m_azimuth->F_getCurSel() == 0;
        for (std::size_t i = 0; i < 5; ++i)
            attitude.values[i] = Qor_Items::F_inputOf(m_attitudeRows[i], child, attitude.values[i]);
        P_update();
        Actions::_S_initialAttitude payload;
        payload.heading = attitude.values[0];
        payload.headingAccuracy = attitude.values[1];
        payload.headingAccuracyOnAzimuth = attitude.onAzimuth;
        payload.roll = attitude.values[2];
        payload.pitch = attitude.values[3];
        payload.rollPitchAccuracy = attitude.values[4];
        Qor_Items::F_execute(*this,
                             std::make_unique<Actions::CChangeInitialAttitudeAttributes>(document, payload));
        return;
    }
    if (F_isIn(child, m_speed))
    {
        auto speed = F_speed(*m_conditions);
        for (std::size_t i = 0; i < 6; ++i)
            speed[i] = Qor_Items::F_inputOf(m_speedRows[i], child, speed[i]);
        P_update();
        Actions::_S_initialSpeed payload;
        payload.north = speed[0];
        payload.northAccuracy = speed[1];
        payload.east = speed[2];
        payload.eastAccuracy = speed[3];
        payload.up = speed[4];
        payload.upAccuracy = speed[5];
        Qor_Items::F_execute(*this,
                             std::make_unique<Actions::CChangeInitialSpeedAttributes>(document, payload));
        return;
    }
    CQorItmSection::P_notifyChildChanged(child);
}

void CQorItmInitialConditions::P_update()
{
    CQorItmSection::P_update();
    const int32_t mode = m_conditions->F_getPositionMode();
    if (mode == Business_Processing_Ins::CInitialConditions::s_positionAutomatic &&
        m_positionRows[0] != nullptr)
        for (auto*& row : m_positionRows)
            Qor_Items::P_deleteRow(row);
    else if (mode == Business_Processing_Ins::CInitialConditions::s_positionUserDefined &&
             m_positionRows[0] == nullptr)
        P_createPositionRows();
    P_showValues();
}

void CQorItmInitialConditions::P_showValues()
{
    m_mode->P_setCurSel(m_conditions->F_getPositionMode());
    const S_position position = F_position(*m_conditions);
    for (std::size_t i = 0; i < 5; ++i)
        if (m_positionRows[i] != nullptr)
            m_positionRows[i]->P_showInput(position.values[i]);
    const S_attitude attitude = F_attitude(*m_conditions);
    for (std::size_t i = 0; i < 5; ++i)
        m_attitudeRows[i]->P_showInput(attitude.values[i]);
    m_azimuth->P_setCurSel(attitude.onAzimuth ? 0 : 1);
    const auto speed = F_speed(*m_conditions);
    for (std::size_t i = 0; i < 6; ++i)
        m_speedRows[i]->P_showInput(speed[i]);
}

bool CQorItmInitialConditions::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    const bool children = CQorItmSection::F_displayRuleViolations(violations);
    const auto& p = m_positionRows;
    const auto& a = m_attitudeRows;
    const auto& s = m_speedRows;
    const bool position = Qor_Items::F_colourRows(violations, m_conditions,
                                                  {{Code::initialLatitudeInvalid, p[0]},
                                                   {Code::initialLongitudeInvalid, p[1]},
                                                   {Code::initialHorizontalAccuracyInvalid, p[2]},
                                                   {Code::initialAltitudeInvalid, p[3]},
                                                   {Code::initialVerticalAccuracyInvalid, p[4]}});
    const bool attitude = Qor_Items::F_colourRows(violations, m_conditions,
                                                  {{Code::initialHeadingInvalid, a[0]},
                                                   {Code::initialHeadingAccuracyInvalid, a[1]},
                                                   {Code::initialRollInvalid, a[2]},
                                                   {Code::initialPitchInvalid, a[3]},
                                                   {Code::initialRollPitchAccuracyInvalid, a[4]}});
    const bool speed = Qor_Items::F_colourRows(violations, m_conditions,
                                               {{Code::initialNorthInvalid, s[0]},
                                                {Code::initialNorthAccuracyInvalid, s[1]},
                                                {Code::initialEastInvalid, s[2]},
                                                {Code::initialEastAccuracyInvalid, s[3]},
                                                {Code::initialUpInvalid, s[4]},
                                                {Code::initialUpAccuracyInvalid, s[5]}});
    if (position)
        m_position->P_setViolationColour(1);
    if (attitude)
        m_attitude->P_setViolationColour(1);
    if (speed)
        m_speed->P_setViolationColour(1);
    const bool any = children || position || attitude || speed;
    if (any)
        P_setViolationColour(1);
    return any;
}

CHGItem* F_newInsItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmIns(&project->F_getIns(), &view, view.F_getGrid()) : nullptr;
}

CHGItem* F_newLeverArmItem(CQorViewProcessing& view, Business_Installation::CLeverArm& leverArm,
                           const std::string& label)
{
    return new CQorItmLeverArm(&view, label, &leverArm);
}

CHGItem* F_newMisalignmentItem(CQorViewProcessing& view, Business_Installation::CMisalignment& misalignment,
                               const std::string& label)
{
    return new CQorItmMisalignment(&view, label, &misalignment);
}
} // namespace Application_CormalIns_View_Processing
