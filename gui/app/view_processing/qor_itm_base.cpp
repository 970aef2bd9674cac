/*
 * Implements the rows of the processing-parameter grid: the section, edit and combo bases, and the
 * rows for numbers, dates, processing times, paths, data sources and periods built on them.
 * Committed text is first tested by the row's own refusal, then passed up through its parent
 * sections, which may also refuse it. Value rows keep an input (typed text, value and validity)
 * and derive the shown text from it, so a refresh formats that input again. Rule violations travel
 * down the tree to the rows they concern, and the answers come back up to colour the enclosing
 * rows. Rows reach adaptors, registry and document through their view and must cope with its
 * absence.
 */
#include "gui/app/view_processing/qor_itm_base.h"

#include "business/data_model/adaptor_library.h"
#include "business/processing/aiding_sensor_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/rules/rule_message_catalogue.h"
#include "business/sensors/sensor_axis.h"
#include "business/time/user_processing_period.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/physical_value_adaptor.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "gui/framework/user_action.h"

#include <algorithm>
#include <filesystem>

namespace Application_CormalIns_View_Processing
{
using Business::TRuleViolationList;
using Tools_Controls_HierarchicalGrid::CHGStringList;

namespace
{
// Opaque dark red; the alpha byte is masked off before the colour reaches a row.
constexpr uint32_t c_defaultViolationColour = 0xFF780000u;

// A null item gives null, because dynamic_cast passes null through; P_setRowViolationColour relies
// on this.
IQorItmRuleViolationDisplayer* F_displayer(QTreeWidgetItem* item)
{
    // Only the three bases (and their derived rows) take part; other rows are skipped.
    if (auto* section = dynamic_cast<CQorItmSection*>(item))
        return section;
    if (auto* edit = dynamic_cast<CQorItmEdit*>(item))
        return edit;
    if (auto* combo = dynamic_cast<CQorItmCombo*>(item))
        return combo;
    return nullptr;
}

// Tests the same three classes as F_displayer. A new base class for rows has to be added to both,
// or its rows would be coloured but not refreshed, or the reverse.
IQorItmUpdatable* F_updatable(QTreeWidgetItem* item)
{
    if (auto* section = dynamic_cast<CQorItmSection*>(item))
        return section;
    if (auto* edit = dynamic_cast<CQorItmEdit*>(item))
        return edit;
    if (auto* combo = dynamic_cast<CQorItmCombo*>(item))
        return combo;
    return nullptr;
}

// Gives null without a view; the processing-time rows then show an empty text and treat a
// non-empty text as unreadable.
Business_Project::CAdaptorLibrary* F_library(const CQorViewProcessing* view)
{
    return view != nullptr ? view->F_getAdaptorLibrary() : nullptr;
}

std::string F_ruleMessage(uint32_t code)
{
    return Business::F_getRuleMessageCatalogue().F_getRuleMessage(code);
}
} // namespace

bool F_displayChildrenViolations(CHGItem& item, const TRuleViolationList& violations)
{
    bool shown = false;
    for (int index = 0; index < item.childCount(); ++index)
    {
        // The call must stay on the left of the ||. With "shown || child->..." the first hit would
        // stop the later children from being asked, and they would keep colours from an earlier
        // check.
        if (IQorItmRuleViolationDisplayer* child = F_displayer(item.child(index)))
            shown = child->F_displayRuleViolations(violations) || shown;
    }
    return shown;
}

void P_updateChildren(CHGItem& item)
{
    // A child's refresh may add or remove rows of its own, never siblings: the count is read each time.
    for (int index = 0; index < item.childCount(); ++index)
    {
        if (IQorItmUpdatable* child = F_updatable(item.child(index)))
            child->P_update();
    }
}

// The item itself is left unchanged; only rows below it are switched. Read-only edit rows also
// skip their own refusal test in CQorItmEdit::F_notify.
void P_setRowsReadOnly(CHGItem& item, bool readOnly)
{
    for (int index = 0; index < item.childCount(); ++index)
    {
        QTreeWidgetItem* row = item.child(index);
        if (auto* edit = dynamic_cast<Tools_Controls_HierarchicalGrid::CHGItmEdit*>(row))
            edit->m_readOnly = readOnly;
        else if (auto* combo = dynamic_cast<Tools_Controls_HierarchicalGrid::CHGItmCombo*>(row))
            combo->m_readOnly = readOnly;
        // Recursion is separate from the switch above because edit and combo rows can have
        // children too, and sections are passed through only to reach their rows.
        if (auto* child = dynamic_cast<CHGItem*>(row))
            P_setRowsReadOnly(*child, readOnly);
    }
}

// Matches by address only, so the caller must pass the same address that F_getObject yields.
// Matches are appended and out is not cleared, so a reused list keeps its earlier entries.
void F_collectViolationsOf(const TRuleViolationList& violations, const void* object, TRuleViolationList& out)
{
    for (const Business::CRuleViolation& violation : violations)
    {
        if (static_cast<const void*>(violation.F_getObject()) == object)
            out.push_back(violation);
    }
}

// The signed 64-bit result keeps -1 apart from every colour, which lies between 0 and 0xFFFFFF.
// The default 0xFF780000, for example, becomes 0x780000.
int64_t F_getViolationColour(int flag)
{
    if (flag == 0)
        return -1;
    uint32_t colour = c_defaultViolationColour;
    const auto* application = dynamic_cast<const Application_CormalIns::CCormalInsApplication*>(
        Application_Base::CBaseApplication::F_getInstance());
    if (application != nullptr && application->F_getCormalInsSettings() != nullptr)
        colour = application->F_getCormalInsSettings()->viewProcessing->badParameterColor->F_getColor();
    return static_cast<int64_t>(colour & 0xFFFFFFu);
}

// Rows of the three bases go through their virtual method, so an override takes effect; any other
// row gets the text colour directly. A null row is ignored.
void P_setRowViolationColour(CHGItem* row, int flag)
{
    if (IQorItmRuleViolationDisplayer* displayer = F_displayer(row))
        displayer->P_setViolationColour(flag);
    else if (row != nullptr)
        row->P_setTextColor(F_getViolationColour(flag));
}

CHGStringList* F_findOrCreateList(Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid,
                                  const std::string& name, const std::vector<std::string>& texts)
{
    if (grid == nullptr)
        return nullptr;
    // An existing list is returned as it stands and the texts are ignored, so callers that share a
    // name must agree on its texts and their order.
    if (CHGStringList* list = grid->F_getStringList(name))
        return list;
    CHGStringList* list = grid->F_addStringList(name);
    list->F_getStrings() = texts;
    return list;
}

// The link is the last base of the three row classes, so it is destroyed before their grid-item
// part: m_item still points to a live grid item here, but the more derived parts of the row are
// already gone. If the view went first, the QPointer is null and nothing is left to unregister.
CQorItmLink::~CQorItmLink()
{
    if (CQorViewProcessing* view = m_view.data())
    {
        for (const void* object : m_registered)
            view->P_unregisterItem(object, m_item);
    }
}

// May be called for several objects, but with the same item each time: the destructor unregisters
// all of them with the last item stored. Without a view or object nothing is recorded, so each
// recorded entry matches one registration.
void CQorItmLink::P_register(const void* object, CHGItem* item)
{
    CQorViewProcessing* view = m_view.data();
    if (view == nullptr || object == nullptr)
        return;
    m_item = item;
    m_registered.push_back(object);
    view->P_registerItem(object, item);
}

// ---- the three bases

CQorItmSection::CQorItmSection(CQorViewProcessing* view, const std::string& title)
    : CHGItmSection(title), CQorItmLink(view)
{
}

// The section takes the violation colour when at least one child shows a violation, and returns to
// the normal colour when none does. Passing an empty list therefore clears earlier marks.
bool CQorItmSection::F_displayRuleViolations(const TRuleViolationList& violations)
{
    const bool shown = F_displayChildrenViolations(*this, violations);
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

void CQorItmSection::P_setViolationColour(int flag)
{
    P_setTextColor(F_getViolationColour(flag));
}

void CQorItmSection::P_update()
{
    P_updateChildren(*this);
}

// Runs for each section the notification climbs through. A refusal stops the climb, so sections
// further up are not asked; a cancelled edit has no text to judge and goes straight on.
bool CQorItmSection::F_notifyFromChild(CHGItem* child, bool cancelled, const std::string& text)
{
    if (!cancelled)
    {
        const std::string refusal = F_refuseChildText(child, text);
        if (!refusal.empty())
        {
            if (CQorViewProcessing* view = F_getView())
                view->P_showRefusal(child, refusal);
            return false;
        }
    }
    return CHGItmSection::F_notifyFromChild(child, cancelled, text);
}

// Takes over the action in every case, so the caller must not use or delete it afterwards. Without
// a view there is no executor to hand it to, and it is deleted here.
bool CQorItmSection::F_execute(Tools_Application::CUserAction* action) const
{
    CQorViewProcessing* view = F_getView();
    if (view == nullptr)
    {
        delete action;
        return false;
    }
    return view->F_execute(action);
}

CQorItmEdit::CQorItmEdit(CQorViewProcessing* view, const std::string& label, const std::string& value,
                         bool hasButton, bool typingAllowed)
    : CHGItmEdit(label, value), CQorItmLink(view)
{
    m_browseButton = hasButton;
    m_typingAllowed = typingAllowed;
}

// The row's own colour depends on its children alone. A row without children therefore resets
// itself to the normal colour, and a parent that wants it marked must do so after this call.
bool CQorItmEdit::F_displayRuleViolations(const TRuleViolationList& violations)
{
    const bool shown = F_displayChildrenViolations(*this, violations);
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

void CQorItmEdit::P_setViolationColour(int flag)
{
    P_setTextColor(F_getViolationColour(flag));
}

void CQorItmEdit::P_update()
{
    P_updateChildren(*this);
}

// The row's own refusal is tested before the parent chain, so a parent does not see a text the row
// rejects. Cancelled edits and read-only rows skip that test.
bool CQorItmEdit::F_notify(bool cancelled, const std::string& text)
{
    if (!cancelled && !m_readOnly)
    {
        const std::string refusal = F_refuseText(text);
        if (!refusal.empty())
        {
            if (CQorViewProcessing* view = F_getView())
                view->P_showRefusal(this, refusal);
            return false;
        }
    }
    const bool accepted = CHGItmEdit::F_notify(cancelled, text);
    // After a refusal the flag stays set, so a later cancel can still bring back the formatted
    // value. On an accepted commit only the flag is cleared; on a cancel P_update rebuilds the
    // text from the unchanged input.
    if (accepted && m_showsTypedText)
    {
        m_showsTypedText = false;
        if (cancelled)
            P_update();
    }
    return accepted;
}

bool CQorItmEdit::F_beginEdit()
{
    std::string typed;
    m_showsTypedText = F_getTypedText(typed);
    // The base version is called by name to change only the visible text. The virtual one would
    // parse the text again and replace the stored input before the user has edited anything.
    if (m_showsTypedText)
        CHGItmEdit::P_setValueText(typed);
    return CHGItmEdit::F_beginEdit();
}

CQorItmCombo::CQorItmCombo(CQorViewProcessing* view, CHGStringList* list, const std::string& label, int index)
    : CHGItmCombo(label, std::string()), CQorItmLink(view)
{
    // The list is attached before the selection is made, so the index refers to the entries of
    // this list. The combo keeps only a pointer, and the list must outlive its use by the row.
    m_list = list;
    P_setCurSel(index);
}

bool CQorItmCombo::F_displayRuleViolations(const TRuleViolationList& violations)
{
    const bool shown = F_displayChildrenViolations(*this, violations);
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

void CQorItmCombo::P_setViolationColour(int flag)
{
    P_setTextColor(F_getViolationColour(flag));
}

void CQorItmCombo::P_update()
{
    P_updateChildren(*this);
}

// ---- numeric values

CQorItmNumericValueEdit::CQorItmNumericValueEdit(CQorViewProcessing* view, const std::string& label,
                                                 const TInput& input,
                                                 Business_UserInterface_Text::CNumericValueAdaptor* adaptor)
    : CQorItmEdit(view, label, std::string()), m_adaptor(adaptor), m_input(input)
{
    P_showInput(input);
}

// Shows the input and makes it the row's stored one.
void CQorItmNumericValueEdit::P_showInput(const TInput& input)
{
    // P_update passes m_input itself; the address test spares that pointless self-assignment.
    if (&input != &m_input)
        m_input = input;
    std::string text;
    if (!m_input.F_isValid())
        text = m_input.F_isSet() ? m_input.F_getText() : std::string();
    else if (!m_input.F_isBlank() && m_adaptor != nullptr)
        m_adaptor->F_format(m_input.F_getValue(), text);
    // Must name the base version: the override in this class parses the text and calls P_showInput
    // again, which would never end.
    CHGItmEdit::P_setValueText(text);
}

// Changes nothing in the row, so F_refuseText can try a text before it is committed. Without an
// adaptor every text gives an invalid input.
CQorItmNumericValueEdit::TInput CQorItmNumericValueEdit::F_parse(const std::string& text) const
{
    double value = 0.0;
    if (m_adaptor == nullptr || !m_adaptor->F_parse(text, value))
        return TInput(text);
    // A number typed without its unit is read in the current unit; the unit is kept with the text.
    const auto* physical = dynamic_cast<const Business_UserInterface_Text::CPhysicalValueAdaptor*>(m_adaptor);
    return TInput(physical != nullptr ? physical->F_completeWithUnit(text) : text, value);
}

void CQorItmNumericValueEdit::P_setValueText(const std::string& text)
{
    P_showInput(F_parse(text));
}

// Runs the rule on the input the text would give, before the row takes it. A refusal needs both a
// false result and at least one violation, and only the first message is shown.
std::string CQorItmNumericValueEdit::F_refuseText(const std::string& text) const
{
    if (m_rule == nullptr)
        return {};
    TRuleViolationList violations;
    // The rule needs an object to attach its violation to. An empty local one will do, since only
    // the message text leaves this method.
    const Business::CBusinessObject probe;
    if (m_rule(F_parse(text), m_ruleCode, violations, probe) || violations.empty())
        return {};
    return violations.front().F_getMessage();
}

// ---- date-times

CQorItmDateTimeValueEdit::CQorItmDateTimeValueEdit(CQorViewProcessing* view, const TInput& input,
                                                   Business_UserInterface_Text::CDateTimeAdaptor* adaptor)
    : CQorItmEdit(view, "Validity date/time", std::string()), m_adaptor(adaptor), m_input(input)
{
    P_showInput(input);
}

// Works as the numeric row does, but the number of decimals is read from the adaptor at each
// display, so a refresh picks up a changed setting.
void CQorItmDateTimeValueEdit::P_showInput(const TInput& input)
{
    if (&input != &m_input)
        m_input = input;
    std::string text;
    if (!m_input.F_isValid())
        text = m_input.F_isSet() ? m_input.F_getText() : std::string();
    else if (!m_input.F_isBlank() && m_adaptor != nullptr)
        m_adaptor->F_format(m_input.F_getValue(), text, m_adaptor->F_getDecimals());
    CHGItmEdit::P_setValueText(text);
}

// This row has no refusal of its own: an unreadable text is kept as an invalid input and shown as
// typed, for the parent sections or the project check to judge.
void CQorItmDateTimeValueEdit::P_setValueText(const std::string& text)
{
    Tools_DateTime::CDateTime date;
    if (m_adaptor != nullptr && m_adaptor->F_parse(text, date))
        P_showInput(TInput(text, date));
    else
        P_showInput(TInput(text));
}

// ---- processing times

CQorItmProcessingTimeEdit::CQorItmProcessingTimeEdit(CQorViewProcessing* view, const std::string& label,
                                                     const TInput& input, bool readOnly)
    : CQorItmEdit(view, label, std::string()), m_input(input)
{
    m_readOnly = readOnly;
    P_showInput(input);
}

// A valid time is shown only when it is defined and the view supplies an adaptor library;
// otherwise the text is empty. The adaptor is fetched at each call, so a refresh follows a changed
// time mode.
void CQorItmProcessingTimeEdit::P_showInput(const TInput& input)
{
    if (&input != &m_input)
        m_input = input;
    std::string text;
    const Business_Project::CAdaptorLibrary* library = F_library(F_getView());
    if (!m_input.F_isValid())
        text = m_input.F_isSet() ? m_input.F_getText() : std::string();
    else if (!m_input.F_getValue().F_isUndefined() && library != nullptr)
    {
        const Business_Project::CProcessingTimeAdaptor& adaptor = library->F_getProcessingTimeAdaptor();
        // The absolute flag matters only in elapsed-time mode with a known UTC origin: the time is
        // then written with the date adaptor's decimals. In other modes, or without an origin, the
        // adaptor's normal format is used.
        if (m_absolute && adaptor.F_getMode() == Business_Project::E_elapsedTime && adaptor.F_hasUtcOrigin())
            adaptor.P_formatWithPrecision(adaptor.F_getDateAdaptor().F_getDecimals(), m_input.F_getValue(),
                                          text);
        else
            adaptor.P_format(m_input.F_getValue(), text);
    }
    CHGItmEdit::P_setValueText(text);
}

CQorItmProcessingTimeEdit::TInput CQorItmProcessingTimeEdit::F_parse(const std::string& text) const
{
    // Handled before the library is looked up, so a time can be cleared even without a view. The
    // result is valid, and F_refuseText therefore lets an empty text through.
    if (text.empty())
    {
        TInput cleared(std::string(), Business_Processing::CProcessingTime(
                                          Business_Processing::CProcessingTime::E_undefined));
        return cleared;
    }
    const Business_Project::CAdaptorLibrary* library = F_library(F_getView());
    Business_Processing::CProcessingTime time;
    if (library == nullptr || !library->F_getProcessingTimeAdaptor().F_parse(text, time))
        return TInput(text);
    // The stored text is the normalized form, not necessarily the typed one, and it is what the
    // editor opens on next time.
    return TInput(library->F_getProcessingTimeAdaptor().F_normalizeElapsedText(text), time);
}

void CQorItmProcessingTimeEdit::P_setValueText(const std::string& text)
{
    P_showInput(F_parse(text));
}

std::string CQorItmProcessingTimeEdit::F_refuseText(const std::string& text) const
{
    // A negative code, the initial state, turns refusal off. It has to be tested before the cast,
    // which would turn -1 into the largest 32-bit code.
    if (m_refusalCode < 0 || F_parse(text).F_isValid())
        return {};
    return F_ruleMessage(static_cast<uint32_t>(m_refusalCode));
}

// ---- paths

CQorItmPathEdit::CQorItmPathEdit(CQorViewProcessing* view, const std::string& label, const std::string& path,
                                 const std::string& filter, bool typingAllowed)
    : CQorItmEdit(view, label, path, true, typingAllowed), m_filter(filter)
{
}

// The current path is handed to the dialog and replaced by its answer. Without a view the text
// stays as it was and is still committed.
bool CQorItmPathEdit::F_browse(std::string& text)
{
    if (CQorViewProcessing* view = F_getView())
        text = view->F_chooseOpenFile(text, m_filter, "sbf");
    return true;
}

// ---- data sources

CQorItmQdfDataSource::CQorItmQdfDataSource(CQorViewProcessing* view, const std::string& label,
                                           const Business_Processing::CQdfDataSource* source, bool showFile,
                                           bool automaticAllowed)
    : CQorItmEdit(view, label, std::string(), false, false), m_showFile(showFile),
      m_automaticAllowed(automaticAllowed)
{
    P_showSource(source);
}

CQorItmQdfDataSource::~CQorItmQdfDataSource() = default;

void CQorItmQdfDataSource::P_showSource(const Business_Processing::CQdfDataSource* source)
{
    if (source != m_own.get())
    {
        m_gnss = source != nullptr && source->F_isGnssEngineDataSource();
        // The shared GNSS source is only flagged, so F_getDataSource can return that very object.
        // A file source is copied, which frees the row from the lifetime of the caller's object.
        if (source == nullptr || m_gnss)
            m_own.reset();
        else
            m_own = std::make_unique<Business_Processing::CQdfDataSource>(*source);
    }
    CHGItmEdit::P_setValueText(F_text());
}

// The row owns the copy it returns, so the pointer is good only until another source is shown or
// the row is deleted. Test for null when no source is set.
const Business_Processing::CQdfDataSource* CQorItmQdfDataSource::F_getDataSource() const
{
    if (m_gnss)
        return &Business_Processing::CQdfDataSource::F_getGnssEngineDataSource();
    return m_own.get();
}

// The GNSS flag is tested first because m_own is empty in that case too and would otherwise read
// as "Automatic" or "Null". A file row shows only the last part of the path, so "data/run1.qdf"
// gives "run1.qdf".
std::string CQorItmQdfDataSource::F_text() const
{
    if (m_gnss)
        return "GNSS processing";
    if (!m_own)
        return m_automaticAllowed ? "Automatic" : "Null";
    const Business_Processing::CQdfDataFile* dataFile = m_own->F_getDataFile();
    if (m_showFile)
        return dataFile != nullptr ? std::filesystem::path(dataFile->F_getPath()).filename().string()
                                   : std::string();
    const CQorViewProcessing* view = F_getView();
    const Business_Project::CCormalInsProject* project = view != nullptr ? view->F_getProject() : nullptr;
    if (project != nullptr && dataFile != nullptr)
    {
        // The label the project's channel catalogue gives the channel, else its own name.
        if (const Business_DataModel::CDataLayer* layer =
                project->F_getDataModel().F_findLayer(dataFile, m_own->F_getChannelLabel()))
            return layer->F_getDisplayName();
    }
    return m_own->F_getChannelLabel();
}

// Files are compared by address. File rows are skipped because their text does not use the channel
// label, and GNSS rows because they hold no copy.
void CQorItmQdfDataSource::P_onDataFileChanged(const Business_Processing::CQdfDataFile* dataFile)
{
    if (!m_showFile && m_own && m_own->F_getDataFile() == dataFile)
        CHGItmEdit::P_setValueText(F_text());
}

// ---- periods

CQorItmUserProcessingPeriod::CQorItmUserProcessingPeriod(CQorViewProcessing* view,
                                                         Business_Processing::CUserProcessingPeriod* period,
                                                         const std::string& label)
    : CQorItmSection(view, label), m_period(period),
      m_from(new CQorItmProcessingTimeEdit(view, "From", period->F_getFrom())),
      m_to(new CQorItmProcessingTimeEdit(view, "To", period->F_getTo()))
{
    m_from->P_setRefusalCode(Business::RuleCode::periodFromInvalid);
    m_to->P_setRefusalCode(Business::RuleCode::periodToInvalid);
    F_insertChild(m_from);
    F_insertChild(m_to);
}

// Lets a change action be built from one edited row: if "From" was edited, this gives the row's
// new input while F_getTo still gives the period's stored end. The row must already hold the
// edited input.
CQorItmUserProcessingPeriod::TTimeInput CQorItmUserProcessingPeriod::F_getFrom(const CHGItem* changed) const
{
    return changed == m_from ? m_from->F_getInput() : m_period->F_getFrom();
}

CQorItmUserProcessingPeriod::TTimeInput CQorItmUserProcessingPeriod::F_getTo(const CHGItem* changed) const
{
    return changed == m_to ? m_to->F_getInput() : m_period->F_getTo();
}

// The base call redraws all child rows from their stored inputs, then the two times are loaded
// from the period. An axis selection in a derived section is not reloaded here; P_selectAxis does
// that.
void CQorItmUserProcessingPeriod::P_update()
{
    CQorItmSection::P_update();
    m_from->P_showInput(m_period->F_getFrom());
    m_to->P_showInput(m_period->F_getTo());
}

// Only adds colour and never removes it, so the rows must have been reset beforehand. A start
// after the end passes both tests and marks both rows.
bool CQorItmUserProcessingPeriod::F_displayPeriodViolations(const TRuleViolationList& own)
{
    bool shown = false;
    for (const Business::CRuleViolation& violation : own)
    {
        const uint32_t code = violation.F_getCode();
        if (code == Business::RuleCode::periodFromInvalid || code == Business::RuleCode::periodFromAfterTo)
        {
            m_from->P_setViolationColour(1);
            shown = true;
        }
        if (code == Business::RuleCode::periodToInvalid || code == Business::RuleCode::periodFromAfterTo)
        {
            m_to->P_setViolationColour(1);
            shown = true;
        }
    }
    return shown;
}

bool CQorItmUserProcessingPeriod::F_displayRuleViolations(const TRuleViolationList& violations)
{
    // Must come before the period's own violations: "From" and "To" have no children of their own
    // here, so this call resets them to the normal colour. In the reverse order it would wipe the
    // marks just set.
    bool shown = F_displayChildrenViolations(*this, violations);
    TRuleViolationList own;
    F_collectViolationsOf(violations, m_period, own);
    shown = F_displayPeriodViolations(own) || shown;
    P_setViolationColour(shown ? 1 : 0);
    return shown;
}

CQorItmAxisUserProcessingPeriod::CQorItmAxisUserProcessingPeriod(
    CQorViewProcessing* view, Business_Processing::CUserProcessingPeriod* period,
    const Business_Processing_Ins::CAidingSensorParameters* axisOwner, const std::string& label, int32_t axis)
    : CQorItmUserProcessingPeriod(view, period, label), m_axisItem(nullptr)
{
    namespace Axis = Business_Processing_Ins::SensorAxis;
    static const std::pair<int32_t, const char*> axes[] = {
        {Axis::all, "All"},           {Axis::horizontal, "Horizontal"},
        {Axis::vertical, "Vertical"}, {Axis::xs1, "XS1"},
        {Axis::xs2, "XS2"},           {Axis::xs3, "XS3"}};
    for (const auto& [code, text] : axes)
    {
        // Texts and codes are added in step, so a position in the combo is also the index in
        // m_codes. If only "All" and "Vertical" are allowed, position 1 means Axis::vertical.
        // Without an owner all six are offered.
        if (axisOwner == nullptr || axisOwner->F_isAxisAllowed(code))
        {
            m_axes.F_getStrings().push_back(text);
            m_codes.push_back(code);
        }
    }
    // Created only now because the combo selects its first entry while being built and needs the
    // filled list. It points to m_axes, a member of this section.
    m_axisItem = new CQorItmCombo(view, &m_axes, "Axis", 0);
    // The base constructor has already added "From" and "To"; position 0 puts the axis row above
    // them.
    insertChild(0, m_axisItem);
    P_selectAxis(axis);
}

// The bounds test also covers a sensor that allows no axis, where m_codes is empty.
int32_t CQorItmAxisUserProcessingPeriod::F_getSelectedAxis() const
{
    const int index = m_axisItem->F_getCurSel();
    return index >= 0 && index < static_cast<int>(m_codes.size()) ? m_codes[static_cast<std::size_t>(index)]
                                                                  : 0;
}

// An axis that is not offered falls back to position 0, so F_getSelectedAxis then returns the
// first offered code and not the one asked for.
void CQorItmAxisUserProcessingPeriod::P_selectAxis(int32_t axis)
{
    const auto found = std::find(m_codes.begin(), m_codes.end(), axis);
    m_axisItem->P_setCurSel(found == m_codes.end() ? 0 : static_cast<int>(found - m_codes.begin()));
}

} // namespace Application_CormalIns_View_Processing
