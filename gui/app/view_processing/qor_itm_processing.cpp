/*
 * Builds the grid rows that show the processing periods and outputs of a project, and turns edits
 * of them into user actions instead of writing to the model. An item keeps a pointer to its model
 * object, fills its child rows from it and calls P_register at the end of its constructor. When a
 * child row changes, P_notifyChildChanged gathers the edited value together with the stored ones,
 * calls P_update to show the stored state again, then passes an action to F_execute. That order
 * matters, because P_update overwrites the rows the input came from. F_displayRuleViolations
 * colours the rows that broken rules point to, and F_createRemoveAction supplies the action that
 * removes the object.
 */
#include "gui/app/view_processing/qor_itm_processing.h"

#include "business/data_model/adaptor_library.h"
#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/minimum_sd.h"
#include "business/processing/operating_mode.h"
#include "business/processing/output_parameters.h"
#include "business/processing/output_rate.h"
#include "business/processing/synchronized_output.h"
#include "business/processing/user_sd.h"
#include "business/processing/zupt.h"
#include "business/project/cormal_ins_project.h"
#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "foundation/physical_value_adaptor.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_view_processing.h"

#include <algorithm>
#include <array>
#include <map>

namespace Application_CormalIns_View_Processing
{
using Business_Project::CAdaptorLibrary;
using Tools_Controls_HierarchicalGrid::CHGStringList;
namespace Actions = Application_CormalIns_UserActions;

namespace ProcessingCodes
{
namespace
{
// Position in this table is the combo index, so it must stay in step with the nine "zuptMode"
// texts below. The codes have gaps: 7 sits at index 7 but 5 at index 6, and 100 at index 8, so no
// fixed offset would do.
constexpr std::array<int32_t, 9> c_zuptModes = {-1, 0, 1, 2, 3, 4, 5, 7, 100};
}

int F_operatingModeIndex(int32_t mode)
{
    // Mode codes start at -1 while list positions start at 0: -1 gives index 0 ("Live") and 2
    // gives index 3 ("Off"). F_operatingModeOf is the exact inverse.
    return mode + 1;
}

int32_t F_operatingModeOf(int index)
{
    return index - 1;
}

int F_zuptIndex(int32_t mode)
{
    // Searches the table for the code and returns its position, for example 100 gives 8 ("Tr
    // ZUPT"). A code that is not in the table, such as 6, gives -1 and so matches no list entry.
    const auto found = std::find(c_zuptModes.begin(), c_zuptModes.end(), mode);
    return found == c_zuptModes.end() ? -1 : static_cast<int>(found - c_zuptModes.begin());
}

int32_t F_zuptModeOf(int index)
{
    // An index outside the table, including the -1 that F_zuptIndex gives for an unknown code,
    // yields mode -1, the same code as entry 0. The trip from code to index and back therefore
    // does not preserve unknown codes.
    return index >= 0 && index < static_cast<int>(c_zuptModes.size())
               ? c_zuptModes[static_cast<std::size_t>(index)]
               : -1;
}
} // namespace ProcessingCodes

CHGStringList* F_getProcessingList(CQorViewProcessing* view, const std::string& name)
{
    // Built once, on the first call. The order of the texts is part of the contract: for user SD
    // mode, altitude reference and rate source the position is itself the stored code, for "yesNo"
    // position 0 is read back as true, and the two other mode lists go through the conversions
    // above. Inserting or reordering a text changes what a selection means.
    static const std::map<std::string, std::vector<std::string>> lists = {
        {"operatingMode", {"Live", "On", "Forced", "Off"}},
        {"userSdMode", {"Raw data", "Fixed", "Scaled"}},
        {"zuptMode",
         {"Live", "None", "10 m/s", "0.1 m/s", "0.01 m/s auto", "No rotation", "Car model", "Position",
          "Tr ZUPT"}},
        {"yesNo", {"Yes", "No"}},
        {"altitudeReference", {"Geoid", "Ellipsoid"}},
        {"outputRateSource", {"UTC", "IMU"}},
    };
    const auto found = lists.find(name);
    // Without a view there is no grid to hold the list, and an unknown name has no texts; both
    // give a null list to the combo.
    if (view == nullptr || found == lists.end())
        return nullptr;
    // The list is looked up in the grid by name before it is created, so combos that ask for the
    // same name in one grid share it.
    return F_findOrCreateList(view->F_getGrid(), name, found->second);
}

namespace
{
Application_CormalIns::CQorDocument* F_document(const CQorItmLink& item)
{
    // Gives null for an item without a view, and the actions then receive that null document.
    return item.F_getView() != nullptr ? item.F_getView()->F_getDocument() : nullptr;
}

Business_UserInterface_Text::CNumericValueAdaptor* F_adaptor(CQorViewProcessing* view, int32_t kind)
{
    // Null is a possible result, either without a view or without a library, so a caller that
    // dereferences the adaptor has to test it first.
    CAdaptorLibrary* library = view != nullptr ? view->F_getAdaptorLibrary() : nullptr;
    return library != nullptr ? library->F_getAdaptor(kind) : nullptr;
}

Actions::_S_periodInput F_bounds(const CQorItmUserProcessingPeriod& item, const CHGItem* changed)
{
    // Both ends of the period go into the action whichever row was edited, so a change of mode or
    // value also carries the bounds.
    return Actions::_S_periodInput{item.F_getFrom(changed), item.F_getTo(changed)};
}

// Colours the rows the item's own codes name; true when one was coloured.
bool F_colourOwnCodes(const Business::TRuleViolationList& violations, const void* object,
                      const std::vector<std::pair<uint32_t, std::vector<CHGItem*>>>& rows)
{
    // Narrows the full list to violations of this one object, so that another period with the same
    // rule code does not colour rows here.
    Business::TRuleViolationList own;
    F_collectViolationsOf(violations, object, own);
    bool shown = false;
    for (const Business::CRuleViolation& violation : own)
    {
        // A code may name several rows, as the synchronized source does with file and channel, and
        // one row may stand under several codes, as the output label does.
        for (const auto& [code, targets] : rows)
        {
            if (code != violation.F_getCode())
                continue;
            for (CHGItem* row : targets)
            {
                // Optional rows are passed in as they are, null included: a user SD in raw data
                // mode has no value row. A violation whose rows are all null leaves the result
                // false.
                if (row != nullptr)
                {
                    P_setRowViolationColour(row, 1);
                    shown = true;
                }
            }
        }
    }
    return shown;
}
} // namespace

// The typed value of a user SD read by the adaptor of its new mode. The unit the former reading
// added to the text is not the new one's: the number alone is read then, in the new current unit.
static Business_UserInterface_Text::CNumericalInput<double>
F_readAgain(const std::string& text, const Business_UserInterface_Text::CNumericValueAdaptor& adaptor)
{
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;
    double number = 0.0;
    // The whole text is tried first, so a text the new adaptor accepts keeps its wording and its
    // unit.
    if (adaptor.F_parse(text, number))
        return TInput(text, number);
    std::size_t end = 0;
    // The qualified call bypasses any override in the adaptor's own class and uses the plain
    // number reading, with end marking where the number stops. For "0.5 m" that leaves "0.5" once
    // the rest is cut off and blanks are trimmed. Text with no readable number is kept as typed,
    // without a number.
    if (!adaptor.Business_UserInterface_Text::CNumericValueAdaptor::F_parse(text, number, &end))
        return TInput(text);
    const std::string bare =
        Business_UserInterface_Text::CNumericValueAdaptor::F_trimBlanks(text.substr(0, end));
    const auto* physical = dynamic_cast<const Business_UserInterface_Text::CPhysicalValueAdaptor*>(&adaptor);
    // The bare number goes through the new adaptor once more, because the plain reading above
    // knows nothing of that adaptor's unit. This call replaces the value in number.
    if (!adaptor.F_parse(bare, number))
        return TInput(text);
    // A physical adaptor gets its unit added to the text, so that text and number agree; a plain
    // one, with no unit to add, keeps the bare number.
    return TInput(physical != nullptr ? physical->F_completeWithUnit(bare) : bare, number);
}

// ---- operating modes

CQorItmOperatingMode::CQorItmOperatingMode(CQorViewProcessing* view,
                                           Business_Processing_Ins::COperatingMode* period,
                                           const Business_Processing_Ins::CAidingSensorParameters* parameters)
    : CQorItmAxisUserProcessingPeriod(view, period, parameters, "Operating Mode", period->F_getAxis()),
      m_period(period), m_mode(new CQorItmCombo(view, F_getProcessingList(view, "operatingMode"), "Mode",
                                                ProcessingCodes::F_operatingModeIndex(period->F_getMode())))
{
    // Index 0 puts the mode above the rows the base class has already added.
    insertChild(0, m_mode);
    P_register(period, this);
}

void CQorItmOperatingMode::P_notifyChildChanged(CHGItem* child)
{
    // Rows this class does not know go to the base class. The mode, the axis and the period bounds
    // are handled here together, because one action carries them all.
    if (child != m_mode && child != F_getAxisItem() && !F_isPeriodRow(child))
        return CQorItmAxisUserProcessingPeriod::P_notifyChildChanged(child);
    // Mode, axis and bounds are copied out before P_update, which sets the combo and the axis back
    // to what the period stores. Read afterwards, they would be the old values and the edit would
    // be lost.
    const int32_t mode = ProcessingCodes::F_operatingModeOf(m_mode->F_getCurSel());
    const int32_t axis = F_getSelectedAxis();
    const Actions::_S_periodInput bounds = F_bounds(*this, child);
    P_update();
    F_execute(new Actions::CChangeOperatingModeAttributes(F_document(*this), m_period, mode, axis, bounds));
}

void CQorItmOperatingMode::P_update()
{
    CQorItmAxisUserProcessingPeriod::P_update();
    // The base class has refreshed its rows by now; the mode and the selected axis are this
    // class's share, both read from the period and not from the rows.
    m_mode->P_setCurSel(ProcessingCodes::F_operatingModeIndex(m_period->F_getMode()));
    P_selectAxis(m_period->F_getAxis());
}

// ---- user standard deviations

CQorItmUserSd::CQorItmUserSd(CQorViewProcessing* view, Business_Processing_Ins::CUserSd* period,
                             const Business_Processing_Ins::CAidingSensorParameters* parameters,
                             Business_UserInterface_Text::CNumericValueAdaptor* adaptor)
    : CQorItmAxisUserProcessingPeriod(view, period, parameters, "User sd", period->F_getAxis()),
      m_period(period), m_adaptor(adaptor),
      m_mode(new CQorItmCombo(view, F_getProcessingList(view, "userSdMode"), "Mode", period->F_getMode()))
{
    insertChild(0, m_mode);
    // Creates the value row if the period is not in raw data mode, and sets its adaptor and rule.
    // It needs m_mode inserted first, since the new row copies the read-only flag of that row and
    // takes its place below the axis.
    P_update();
    P_register(period, this);
}

Business_UserInterface_Text::CNumericValueAdaptor* CQorItmUserSd::F_adaptorFor(int32_t mode) const
{
    // A scaled deviation is a factor, so it is read with the scale factor adaptor of the view's
    // library. The other modes use the adaptor given at construction, which suits the sensor
    // quantity.
    return mode == Business_Processing_Ins::CUserSd::s_modeScaled
               ? F_adaptor(F_getView(), CAdaptorLibrary::E_scaleFactor)
               : m_adaptor;
}

void CQorItmUserSd::P_setValueRule(int32_t mode)
{
    // The rule of the check for that mode: a fixed deviation must be positive, a scale valid.
    if (mode == Business_Processing_Ins::CUserSd::s_modeFixed)
        m_value->P_setRule(&Business::F_checkPositiveInput, Business::RuleCode::userSdInvalid);
    else
        m_value->P_setRule(&Business::F_checkValidInput, Business::RuleCode::userSdInvalid);
}

void CQorItmUserSd::P_notifyChildChanged(CHGItem* child)
{
    if (child != m_mode && child != F_getAxisItem() && child != m_value && !F_isPeriodRow(child))
        return CQorItmAxisUserProcessingPeriod::P_notifyChildChanged(child);
    // Starts from the stored mode and value and replaces only what the edited row changed, so an
    // edit of the axis or of a bound passes the other two through untouched.
    int32_t mode = m_period->F_getMode();
    Business_UserInterface_Text::CNumericalInput<double> value = m_period->F_getValue();
    if (child == m_value)
        value = m_value->F_getInput();
    if (child == m_mode)
    {
        // The list position is the mode code here: 0 raw data, 1 fixed, 2 scaled.
        mode = m_mode->F_getCurSel();
        // A typed value is read again as the new mode reads it (a deviation or a scale factor).
        Business_UserInterface_Text::CNumericValueAdaptor* adaptor = F_adaptorFor(mode);
        // Going to raw data keeps the stored input as it is, although its row will disappear. An
        // input that was never set has no text to read again, and without an adaptor the old
        // reading stays.
        if ((mode == 1 || mode == 2) && value.F_isSet() && adaptor != nullptr)
        {
            // Example: a fixed "0.5 m" switched to scaled is offered to the scale factor adaptor;
            // if that refuses the unit, "0.5" is read alone and becomes the factor.
            value = F_readAgain(value.F_getText(), *adaptor);
        }
    }
    const int32_t axis = F_getSelectedAxis();
    const Actions::_S_periodInput bounds = F_bounds(*this, child);
    // The period still has its old mode at this point, so this call only puts the rows back. The
    // value row is added or dropped by a P_update that runs after the stored mode has changed.
    P_update();
    F_execute(new Actions::CChangeUserSdAttributes(F_document(*this), m_period, mode, axis, value, bounds));
}

void CQorItmUserSd::P_update()
{
    CQorItmAxisUserProcessingPeriod::P_update();
    const int32_t mode = m_period->F_getMode();
    Business_UserInterface_Text::CNumericValueAdaptor* adaptor = F_adaptorFor(mode);
    // Keeps the rule that the value row exists exactly when the mode is not raw data. Going
    // between fixed and scaled keeps the same row.
    if (mode != Business_Processing_Ins::CUserSd::s_modeRawData && m_value == nullptr)
    {
        m_value = new CQorItmNumericValueEdit(F_getView(), "Value", m_period->F_getValue(), adaptor);
        // This row may be created long after its siblings, so it takes its read-only state from
        // the mode row; otherwise it could be editable in a locked item.
        m_value->m_readOnly = m_mode->m_readOnly;
        insertChild(indexOfChild(F_getAxisItem()) + 1, m_value);
    }
    else if (mode == Business_Processing_Ins::CUserSd::s_modeRawData && m_value != nullptr)
    {
        // The row is detached before it is deleted, and the pointer is cleared because P_update,
        // the colouring and the child comparison all go by it.
        removeChild(m_value);
        delete m_value;
        m_value = nullptr;
    }
    m_mode->P_setCurSel(mode);
    P_selectAxis(m_period->F_getAxis());
    if (m_value != nullptr)
    {
        // Adaptor and rule are set on each update, since a row kept through a switch between fixed
        // and scaled would still hold those of the former mode. The input is shown last, when both
        // match the stored mode.
        m_value->P_setAdaptor(adaptor);
        P_setValueRule(mode);
        m_value->P_showInput(m_period->F_getValue());
    }
}

bool CQorItmUserSd::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    bool shown = CQorItmAxisUserProcessingPeriod::F_displayRuleViolations(violations);
    // The colouring call stands before the "or" on purpose: with shown first, a violation already
    // found by the base class would skip it and the value row would stay uncoloured.
    shown = F_colourOwnCodes(violations, m_period, {{Business::RuleCode::userSdInvalid, {m_value}}}) || shown;
    // The item's own row follows its children, so a violation can be seen while the item is
    // collapsed. Passing 0 resets the colour when nothing is shown any more.
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

// ---- minimum standard deviations

CQorItmMinimumSd::CQorItmMinimumSd(CQorViewProcessing* view, Business_Processing_Ins::CMinimumSd* period,
                                   const Business_Processing_Ins::CAidingSensorParameters* parameters,
                                   Business_UserInterface_Text::CNumericValueAdaptor* adaptor)
    : CQorItmAxisUserProcessingPeriod(view, period, parameters, "Minimum sd", period->F_getAxis()),
      m_period(period), m_value(new CQorItmNumericValueEdit(view, "Value", period->F_getValue(), adaptor))
{
    // A minimum deviation has no modes, so its rule is set once here, unlike that of the user SD.
    m_value->P_setRule(&Business::F_checkPositiveInput, Business::RuleCode::minimumSdInvalid);
    insertChild(indexOfChild(F_getAxisItem()) + 1, m_value);
    P_register(period, this);
}

void CQorItmMinimumSd::P_notifyChildChanged(CHGItem* child)
{
    if (child != F_getAxisItem() && child != m_value && !F_isPeriodRow(child))
        return CQorItmAxisUserProcessingPeriod::P_notifyChildChanged(child);
    // The typed input is taken only if the value row itself changed; otherwise the period's stored
    // input goes into the action, with its original text.
    const auto value = child == m_value ? m_value->F_getInput() : m_period->F_getValue();
    const int32_t axis = F_getSelectedAxis();
    const Actions::_S_periodInput bounds = F_bounds(*this, child);
    P_update();
    F_execute(new Actions::CChangeMinimumSdAttributes(F_document(*this), m_period, axis, value, bounds));
}

void CQorItmMinimumSd::P_update()
{
    CQorItmAxisUserProcessingPeriod::P_update();
    P_selectAxis(m_period->F_getAxis());
    // Shows the stored input, which also puts back the old text while an edit is still on its way
    // through its action.
    m_value->P_showInput(m_period->F_getValue());
}

bool CQorItmMinimumSd::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    bool shown = CQorItmAxisUserProcessingPeriod::F_displayRuleViolations(violations);
    // Called before the "or" so that the value row is coloured even if the base class has already
    // found something.
    shown =
        F_colourOwnCodes(violations, m_period, {{Business::RuleCode::minimumSdInvalid, {m_value}}}) || shown;
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

// ---- ZUPT periods

CQorItmZupt::CQorItmZupt(CQorViewProcessing* view, Business_Processing_Ins::CZupt* period)
    : CQorItmUserProcessingPeriod(view, period, "ZUPT"), m_period(period),
      m_mode(new CQorItmCombo(view, F_getProcessingList(view, "zuptMode"), "Mode",
                              ProcessingCodes::F_zuptIndex(period->F_getMode())))
{
    // There is no axis row in this item: its base is the plain user period, and the mode is the
    // only row it adds.
    insertChild(0, m_mode);
    P_register(period, this);
}

void CQorItmZupt::P_notifyChildChanged(CHGItem* child)
{
    if (child != m_mode && !F_isPeriodRow(child))
        return CQorItmUserProcessingPeriod::P_notifyChildChanged(child);
    // The combo is read only when it was the row edited. A stored code missing from the table
    // shows as index -1 and would read back as mode -1, so changing a bound must take the mode
    // from the period to preserve it.
    const int32_t mode =
        child == m_mode ? ProcessingCodes::F_zuptModeOf(m_mode->F_getCurSel()) : m_period->F_getMode();
    const Actions::_S_periodInput bounds = F_bounds(*this, child);
    P_update();
    F_execute(new Actions::CChangeZuptAttributes(F_document(*this), m_period, mode, bounds));
}

void CQorItmZupt::P_update()
{
    CQorItmUserProcessingPeriod::P_update();
    // Uses the same table as the constructor, so a stored 7 selects index 7 ("Position").
    m_mode->P_setCurSel(ProcessingCodes::F_zuptIndex(m_period->F_getMode()));
}

// ---- output rates

CQorItmOutputRate::CQorItmOutputRate(CQorViewProcessing* view, Business_Processing_Ins::COutputRate* period)
    : CQorItmUserProcessingPeriod(view, period, "Rate"), m_period(period),
      m_value(new CQorItmNumericValueEdit(view, "Value", period->F_getValue(),
                                          F_adaptor(view, CAdaptorLibrary::E_duration)))
{
    // The input has to be valid but, unlike a minimum deviation, is not put through the positive
    // check here.
    m_value->P_setRule(&Business::F_checkValidInput, Business::RuleCode::outputRateInvalid);
    F_insertChild(m_value);
    // The source is offered as the expert mode was when the row was built.
    if (CQorViewProcessing::F_isExpertMode())
    {
        // Outside expert mode m_source stays null for the life of the row. Nothing later adds or
        // drops it, so switching the expert mode shows only once the item is built again.
        m_source = new CQorItmCombo(view, F_getProcessingList(view, "outputRateSource"), "Source",
                                    period->F_getSource());
        F_insertChild(m_source);
    }
    P_register(period, this);
}

void CQorItmOutputRate::P_notifyChildChanged(CHGItem* child)
{
    // The null test keeps a null child from passing for the source row when that row does not
    // exist.
    if (child != m_value && (child != m_source || m_source == nullptr) && !F_isPeriodRow(child))
        return CQorItmUserProcessingPeriod::P_notifyChildChanged(child);
    const auto value = child == m_value ? m_value->F_getInput() : m_period->F_getValue();
    // Without a source row the stored source is passed on, so an edit outside expert mode does not
    // reset a source chosen earlier.
    const int32_t source =
        child == m_source && m_source != nullptr ? m_source->F_getCurSel() : m_period->F_getSource();
    const Actions::_S_periodInput bounds = F_bounds(*this, child);
    P_update();
    F_execute(new Actions::CChangeOutputRateAttributes(F_document(*this), m_period, value, source, bounds));
}

void CQorItmOutputRate::P_update()
{
    CQorItmUserProcessingPeriod::P_update();
    m_value->P_showInput(m_period->F_getValue());
    if (m_source != nullptr)
        m_source->P_setCurSel(m_period->F_getSource());
}

bool CQorItmOutputRate::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    bool shown = CQorItmUserProcessingPeriod::F_displayRuleViolations(violations);
    // As with the deviations, the colouring runs first so that the result of the base class cannot
    // skip it.
    shown =
        F_colourOwnCodes(violations, m_period, {{Business::RuleCode::outputRateInvalid, {m_value}}}) || shown;
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

// ---- synchronized outputs

CQorItmSynchronizedOutput::CQorItmSynchronizedOutput(CQorViewProcessing* view,
                                                     Business_Processing_Ins::CSynchronizedOutput* period)
    : CQorItmUserProcessingPeriod(view, period, "Synchronized"), m_period(period),
      m_dataFile(new CQorItmQdfDataSource(view, "Data file", period->F_getDataSource(), true, false)),
      m_channel(new CQorItmQdfDataSource(view, "Channel", period->F_getDataSource(), false, false)),
      m_label(new CQorItmEdit(view, "User label", period->F_getUserLabel()))
{
    // File and channel are two views of the same data source, which is why both are built from it
    // and both are refreshed together in P_update.
    F_insertChild(m_dataFile);
    F_insertChild(m_channel);
    F_insertChild(m_label);
    P_register(period, this);
}

void CQorItmSynchronizedOutput::P_notifyChildChanged(CHGItem* child)
{
    if (child != m_dataFile && child != m_channel && child != m_label && !F_isPeriodRow(child))
        return CQorItmUserProcessingPeriod::P_notifyChildChanged(child);
    // The period may have no source yet; file and channel then start as null and empty, and an
    // edit of the label or a bound sends them on like that.
    const Business_Processing::CQdfDataSource* current = m_period->F_getDataSource();
    const Business_Processing::CQdfDataFile* dataFile =
        current != nullptr ? current->F_getDataFile() : nullptr;
    std::string channel = current != nullptr ? current->F_getChannelLabel() : std::string();
    // File and channel are replaced as a pair from the edited row, so a channel of the former file
    // is never sent with a new file.
    if (child == m_dataFile || child == m_channel)
    {
        // The edited row's own source decides; the shared GNSS source is no file source.
        const Business_Processing::CQdfDataSource* source =
            static_cast<CQorItmQdfDataSource*>(child)->F_getDataSource();
        // With no source, the GNSS engine's source or a source without a file, the pair becomes
        // null and empty, which is the same input P_clearSource sends.
        const bool fileSource =
            source != nullptr && !source->F_isGnssEngineDataSource() && source->F_getDataFile();
        dataFile = fileSource ? source->F_getDataFile() : nullptr;
        channel = fileSource ? source->F_getChannelLabel() : std::string();
    }
    const std::string label = child == m_label ? m_label->F_getValueText() : m_period->F_getUserLabel();
    const Actions::_S_periodInput bounds = F_bounds(*this, child);
    // Both source rows are reset here, so only the file pointer and copies of the channel and
    // label texts are used after this call.
    P_update();
    F_execute(new Actions::CChangeSynchronizedOutputAttributes(F_document(*this), m_period, dataFile, channel,
                                                               label, bounds));
}

void CQorItmSynchronizedOutput::P_dropChannel(const Business_Processing::CQdfDataFile* dataFile,
                                              const std::string& channel)
{
    // Uses the narrower action that takes only file and channel: a drop says nothing about the
    // label or the bounds, so neither is sent.
    F_execute(
        new Actions::CChangeSynchronizedOutputDataSource(F_document(*this), m_period, dataFile, channel));
}

void CQorItmSynchronizedOutput::P_update()
{
    CQorItmUserProcessingPeriod::P_update();
    m_dataFile->P_showSource(m_period->F_getDataSource());
    m_channel->P_showSource(m_period->F_getDataSource());
    m_label->P_setValueText(m_period->F_getUserLabel());
}

bool CQorItmSynchronizedOutput::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    bool shown = CQorItmUserProcessingPeriod::F_displayRuleViolations(violations);
    // A bad source colours both file and channel, since the code does not tell which of the two is
    // at fault; a bad label colours only its own row.
    shown = F_colourOwnCodes(violations, m_period,
                             {{Business::RuleCode::synchronizedOutputSourceInvalid, {m_dataFile, m_channel}},
                              {Business::RuleCode::synchronizedOutputLabelInvalid, {m_label}}}) ||
            shown;
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

// ---- outputs

CQorItmOutputParameters::CQorItmOutputParameters(CQorViewProcessing* view,
                                                 Business_Processing_Ins::COutputParameters* output)
    : CQorItmSection(view, "Output"), m_output(output),
      m_label(new CQorItmEdit(view, "Label", output->F_getLabel())),
      m_heave(new CQorItmCombo(view, F_getProcessingList(view, "yesNo"), "Heave",
                               ProcessingCodes::F_yesNoIndex(output->F_isHeave()))),
      m_userSpeed(new CQorItmCombo(view, F_getProcessingList(view, "yesNo"), "User speed",
                                   ProcessingCodes::F_yesNoIndex(output->F_isUserSpeed()))),
      m_altitudeReference(new CQorItmCombo(view, F_getProcessingList(view, "altitudeReference"),
                                           "Altitude reference", output->F_getAltitudeReference()))
{
    // Replaces the plain "Output" title given to the base class by one that includes the label.
    P_showTitle();
    F_insertChild(m_label);
    if (view != nullptr)
    {
        // These two rows are built by the view, so without one they stay null. The loop below and
        // P_collapse test for that.
        m_leverArm = CQorViewProcessing::F_buildLeverArmItem(*view, output->F_getLeverArm(), "Lever arm");
        m_misalignment =
            CQorViewProcessing::F_buildMisalignmentItem(*view, output->F_getMisalignment(), "Misalignment");
    }
    for (CHGItem* installation : {m_leverArm, m_misalignment})
    {
        if (installation != nullptr)
            F_insertChild(installation);
    }
    F_insertChild(m_heave);
    F_insertChild(m_userSpeed);
    F_insertChild(m_altitudeReference);
    // Must come after the fixed rows, because the optional ones are placed relative to the user
    // speed row.
    P_followProject();
    // Rates go in before synchronized outputs, and the placing in P_addRate and P_addSynchronized
    // keeps the two groups in that order for later additions as well.
    for (const auto& rate : output->F_getOutputRates())
        P_addRate(rate.get());
    for (const auto& synchronized : output->F_getSynchronizedOutputs())
        P_addSynchronized(synchronized.get());
    P_register(output, this);
}

void CQorItmOutputParameters::P_collapse()
{
    // The cast gives the list one element type. Only the output itself and its two installation
    // rows are collapsed; the rates and synchronized outputs keep their state.
    for (CHGItem* item : {static_cast<CHGItem*>(this), m_leverArm, m_misalignment})
    {
        if (item != nullptr)
            item->setExpanded(false);
    }
}

bool CQorItmOutputParameters::F_wantsIntermediateRow() const
{
    const CQorViewProcessing* view = F_getView();
    const auto* project = view != nullptr ? view->F_getProject() : nullptr;
    // The row depends on the project's algorithm and not on this output, so it appears or
    // disappears for the outputs of a project alike.
    return project != nullptr && project->F_getVornaParameters().F_getAlgorithm() == 1;
}

bool CQorItmOutputParameters::F_wantsGnssPvtRow() const
{
    const CQorViewProcessing* view = F_getView();
    const auto* project = view != nullptr ? view->F_getProject() : nullptr;
    // With GNSS enabled, an algorithm other than 1 is enough. With algorithm 1 an intermediate
    // trajectory must also be requested: enabled, 1 and not requested gives no row.
    return project != nullptr && project->F_getGnssParameters().F_isEnabled() &&
           (project->F_getVornaParameters().F_getAlgorithm() != 1 ||
            project->F_isIntermediateTrajectoryRequested());
}

void CQorItmOutputParameters::P_followProject()
{
    // The rows that exist only while the project asks for them.
    if (F_wantsIntermediateRow() && m_intermediate == nullptr)
    {
        m_intermediate = new CQorItmCombo(
            F_getView(), F_getProcessingList(F_getView(), "yesNo"), "Intermediate trajectory",
            ProcessingCodes::F_yesNoIndex(m_output->F_isIntermediateTrajectory()));
        // Placed directly after user speed, which also puts it ahead of a GNSS PVT row that
        // already exists.
        F_insertChild(m_intermediate, m_userSpeed);
    }
    else if (!F_wantsIntermediateRow() && m_intermediate != nullptr)
    {
        removeChild(m_intermediate);
        delete m_intermediate;
        m_intermediate = nullptr;
    }
    const CQorViewProcessing* view = F_getView();
    const auto* project = view != nullptr ? view->F_getProject() : nullptr;
    // The project pointer can be used below without a test, because F_wantsGnssPvtRow is true only
    // when there is a project.
    if (F_wantsGnssPvtRow() && m_gnssPvt == nullptr)
    {
        m_gnssPvt = new CQorItmCombo(
            F_getView(), F_getProcessingList(F_getView(), "yesNo"), "GNSS PVT",
            ProcessingCodes::F_yesNoIndex(project->F_getGnssParameters().F_isOutputGnssPvt()));
        // The intermediate row was settled just above, so it is either valid or null here. The
        // order is thus always user speed, intermediate trajectory, GNSS PVT, with absent rows
        // left out.
        F_insertChild(m_gnssPvt, m_intermediate != nullptr ? m_intermediate : m_userSpeed);
    }
    else if (!F_wantsGnssPvtRow() && m_gnssPvt != nullptr)
    {
        removeChild(m_gnssPvt);
        delete m_gnssPvt;
        m_gnssPvt = nullptr;
    }
}

CQorItmOutputRate* CQorItmOutputParameters::P_addRate(Business_Processing_Ins::COutputRate* rate)
{
    auto* item = new CQorItmOutputRate(F_getView(), rate);
    // The first rate goes below the altitude reference and later ones below the last rate. With
    // two rates present a third lands after the second, still above any synchronized output.
    // m_rates keeps the same order as the rows.
    F_insertChild(item, !m_rates.empty() ? static_cast<CHGItem*>(m_rates.back()) : m_altitudeReference);
    m_rates.push_back(item);
    return item;
}

CQorItmSynchronizedOutput*
CQorItmOutputParameters::P_addSynchronized(Business_Processing_Ins::CSynchronizedOutput* synchronized)
{
    auto* item = new CQorItmSynchronizedOutput(F_getView(), synchronized);
    // Falls back step by step: after the last synchronized output, else after the last rate, else
    // after the altitude reference.
    CHGItem* after = !m_synchronized.empty() ? static_cast<CHGItem*>(m_synchronized.back())
                     : !m_rates.empty()      ? static_cast<CHGItem*>(m_rates.back())
                                             : m_altitudeReference;
    F_insertChild(item, after);
    m_synchronized.push_back(item);
    return item;
}

bool CQorItmOutputParameters::F_addChildFor(int hint, const void* object)
{
    if (hint == CQorViewProcessing::E_hintOutputRateAdded)
    {
        // The object is found by address in this output's own list, so it must already have been
        // added to the model when the hint arrives. An object of another output matches nothing,
        // and false is returned.
        for (const auto& rate : m_output->F_getOutputRates())
        {
            if (rate.get() == object)
                return P_addRate(rate.get()) != nullptr;
        }
    }
    if (hint == CQorViewProcessing::E_hintSynchronizedOutputAdded)
    {
        for (const auto& synchronized : m_output->F_getSynchronizedOutputs())
        {
            if (synchronized.get() == object)
                return P_addSynchronized(synchronized.get()) != nullptr;
        }
    }
    return false;
}

bool CQorItmOutputParameters::F_removeChildFor(int hint, const void* object)
{
    // One routine serves both kinds of row; the matcher compares addresses and reads nothing
    // through the object pointer.
    const auto P_remove = [this](auto& items, const auto& matches)
    {
        for (auto it = items.begin(); it != items.end(); ++it)
        {
            if (matches(*it))
            {
                // The pointer is taken out before the erase, which invalidates the iterator. The
                // loop is left right after the removal, so that iterator is not used again.
                CHGItem* item = *it;
                items.erase(it);
                // A row shown in a grid is taken out through the grid, and one not attached to any
                // is detached from this item. Both paths only unlink it, and the delete follows
                // once nothing here refers to it.
                if (auto* grid = item->F_getGridControl())
                    grid->P_removeItem(item);
                else
                    removeChild(item);
                delete item;
                return true;
            }
        }
        return false;
    };
    if (hint == CQorViewProcessing::E_hintOutputRateRemoved)
        return P_remove(m_rates,
                        [object](const CQorItmOutputRate* item) { return item->F_getRate() == object; });
    if (hint == CQorViewProcessing::E_hintSynchronizedOutputRemoved)
        return P_remove(m_synchronized, [object](const CQorItmSynchronizedOutput* item)
                        { return item->F_getSynchronizedOutput() == object; });
    return false;
}

void CQorItmOutputParameters::P_notifyChildChanged(CHGItem* child)
{
    const CQorViewProcessing* view = F_getView();
    auto* project = view != nullptr ? view->F_getProject() : nullptr;
    // This row shows a setting of the project's GNSS parameters and not of the output, so it has
    // its own action, and the change applies to the whole project.
    if (child == m_gnssPvt && m_gnssPvt != nullptr)
    {
        if (project == nullptr)
            return;
        // The action takes the full set of attributes, so the ones not edited are copied from the
        // project; left at their defaults, they would be sent as changes.
        const auto& gnss = project->F_getGnssParameters();
        Actions::_S_dazovAttributes attributes;
        attributes.enabled = gnss.F_isEnabled();
        attributes.roverDataFile = gnss.F_getRoverDataFile();
        // Position 0 of the "yesNo" list is "Yes", so a selection of 0 means true, here and for
        // the other yes/no rows below.
        attributes.outputGnssPvt = m_gnssPvt->F_getCurSel() == 0;
        attributes.elevationMask = gnss.F_getElevationMask();
        attributes.commands = gnss.F_getCommands();
        P_update();
        F_execute(new Actions::CChangeDazovProcessingParametersAttributes(F_document(*this), attributes));
        return;
    }
    // The intermediate row counts only if it exists, so a null child cannot match its null
    // pointer.
    if (child != m_label && child != m_heave && child != m_userSpeed && child != m_altitudeReference &&
        (child != m_intermediate || m_intermediate == nullptr))
        return CQorItmSection::P_notifyChildChanged(child);
    // Again a full set: the edited row supplies one attribute and the output the others, as
    // P_update has not reset the rows yet.
    Actions::_S_outputAttributes attributes;
    attributes.label = child == m_label ? m_label->F_getValueText() : m_output->F_getLabel();
    attributes.heave = child == m_heave ? m_heave->F_getCurSel() == 0 : m_output->F_isHeave();
    attributes.userSpeed = child == m_userSpeed ? m_userSpeed->F_getCurSel() == 0 : m_output->F_isUserSpeed();
    attributes.intermediateTrajectory = child == m_intermediate && m_intermediate != nullptr
                                            ? m_intermediate->F_getCurSel() == 0
                                            : m_output->F_isIntermediateTrajectory();
    attributes.altitudeReference = child == m_altitudeReference ? m_altitudeReference->F_getCurSel()
                                                                : m_output->F_getAltitudeReference();
    P_update();
    F_execute(new Actions::CChangeOutputParametersAttributes(F_document(*this), m_output, attributes));
}

void CQorItmOutputParameters::P_showTitle()
{
    // Each output is told apart by its label, and from the Output pane of the window.
    const std::string& label = m_output->F_getLabel();
    // A label "A" gives "Output: A", an empty one just "Output".
    P_setTitle(label.empty() ? std::string("Output") : "Output: " + label);
}

void CQorItmOutputParameters::P_update()
{
    CQorItmSection::P_update();
    m_label->P_setValueText(m_output->F_getLabel());
    P_showTitle();
    m_heave->P_setCurSel(ProcessingCodes::F_yesNoIndex(m_output->F_isHeave()));
    m_userSpeed->P_setCurSel(ProcessingCodes::F_yesNoIndex(m_output->F_isUserSpeed()));
    m_altitudeReference->P_setCurSel(m_output->F_getAltitudeReference());
    // Runs before the optional rows are filled, because it may create or delete them. After it, a
    // non-null pointer means a row that the project currently asks for.
    P_followProject();
    if (m_intermediate != nullptr)
        m_intermediate->P_setCurSel(ProcessingCodes::F_yesNoIndex(m_output->F_isIntermediateTrajectory()));
    const CQorViewProcessing* view = F_getView();
    const auto* project = view != nullptr ? view->F_getProject() : nullptr;
    if (m_gnssPvt != nullptr && project != nullptr)
        m_gnssPvt->P_setCurSel(
            ProcessingCodes::F_yesNoIndex(project->F_getGnssParameters().F_isOutputGnssPvt()));
}

bool CQorItmOutputParameters::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    bool shown = CQorItmSection::F_displayRuleViolations(violations);
    // An invalid label and a duplicate one have separate codes but colour the same row. The call
    // comes before the "or" so that it runs whatever the base class found.
    shown = F_colourOwnCodes(violations, m_output,
                             {{Business::RuleCode::outputLabelInvalid, {m_label}},
                              {Business::RuleCode::outputLabelNotUnique, {m_label}}}) ||
            shown;
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

// ---- removals ("&Remove" on the row itself)

Tools_Application::CUserAction* CQorItmOperatingMode::F_createRemoveAction()
{
    // Only creates the action; the period and this row stay until the caller executes it. The
    // other F_createRemoveAction methods below work the same way.
    return new Actions::CRemoveOperatingMode(F_document(*this), m_period);
}

Tools_Application::CUserAction* CQorItmUserSd::F_createRemoveAction()
{
    return new Actions::CRemoveUserSd(F_document(*this), m_period);
}

Tools_Application::CUserAction* CQorItmMinimumSd::F_createRemoveAction()
{
    return new Actions::CRemoveMinimumSd(F_document(*this), m_period);
}

Tools_Application::CUserAction* CQorItmZupt::F_createRemoveAction()
{
    return new Actions::CRemoveZupt(F_document(*this), m_period);
}

Tools_Application::CUserAction* CQorItmOutputRate::F_createRemoveAction()
{
    return new Actions::CRemoveOutputRate(F_document(*this), m_period);
}

Tools_Application::CUserAction* CQorItmSynchronizedOutput::F_createRemoveAction()
{
    return new Actions::CRemoveSynchronizedOutput(F_document(*this), m_period);
}

Tools_Application::CUserAction* CQorItmOutputParameters::F_createRemoveAction()
{
    return new Actions::CRemoveOutputParameters(F_document(*this), m_output);
}

bool CQorItmSynchronizedOutput::F_canClearSource() const
{
    // True only for a source that has a data file. A source without one counts as already clear,
    // as it does when a source row is edited.
    return m_period->F_getDataSource() != nullptr && m_period->F_getDataSource()->F_getDataFile() != nullptr;
}

void CQorItmSynchronizedOutput::P_clearSource()
{
    // A null file with an empty channel stands for no source. The label and the bounds are not
    // part of this action and are not sent.
    F_execute(new Actions::CChangeSynchronizedOutputDataSource(F_document(*this), m_period, nullptr,
                                                               std::string()));
}
} // namespace Application_CormalIns_View_Processing
