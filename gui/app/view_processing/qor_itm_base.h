#pragma once

#include "business/project/qdf_data_source.h"
#include "business/rules/numerical_input.h"
#include "business/rules/rule_violation.h"
#include "business/time/processing_time.h"
#include "foundation/date_time.h"
#include "gui/framework/grid/hierarchical_grid.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
class CDateTimeAdaptor;
} // namespace Business_UserInterface_Text
namespace Business_Processing
{
class CQdfDataFile;
class CUserProcessingPeriod;
} // namespace Business_Processing
namespace Business_Processing_Ins
{
class CAidingSensorParameters;
}
namespace Tools_Application
{
class CUserAction;
}

// The rows of the processing-parameter view. Every row is a grid item; a business item is a row
// (usually a section) that shows one business object, turns an edit of one of its rows into a change
// action handed to the document, re-shows its rows when the object changed and colours the rows the
// project check's violations concern. Items are owned by the grid's tree; none owns a business object.
namespace Application_CormalIns_View_Processing
{
class CQorViewProcessing;

using Tools_Controls_HierarchicalGrid::CHGItem;

// Shows the violations of the project check that concern a row or its descendants.
class IQorItmRuleViolationDisplayer
{
  public:
    virtual ~IQorItmRuleViolationDisplayer() = default;
    // True when this row or a descendant shows a violation of the list.
    virtual bool F_displayRuleViolations(const Business::TRuleViolationList& violations) = 0;
    // 0: the grid's text colour; any other flag: the violation colour of the settings.
    virtual void P_setViolationColour(int flag) = 0;
};

// Re-shows a row from its business object.
class IQorItmUpdatable
{
  public:
    virtual ~IQorItmUpdatable() = default;
    virtual void P_update() = 0;
};

// A business item whose children come and go with update hints (periods, rates, base stations, the
// parts of a sensor): the view hands it the hint and the object. Each answers true when it took the
// hint (added, or found and deleted the child of that object).
class IQorItmChildHost
{
  public:
    virtual ~IQorItmChildHost() = default;
    virtual bool F_addChildFor(int hint, const void* object) = 0;
    virtual bool F_removeChildFor(int hint, const void* object) = 0;
};

// A business item that takes a channel dropped on one of its data-source rows (a synchronized
// output, an aiding sensor, the atmospheric pressure).
class IQorItmDropTarget
{
  public:
    virtual ~IQorItmDropTarget() = default;
    // False for a read-only sensor: the drop is then taken and changes nothing.
    virtual bool F_acceptsDrop() const = 0;
    // Builds and executes the data-source change of the item's object.
    virtual void P_dropChannel(const Business_Processing::CQdfDataFile* dataFile,
                               const std::string& channel) = 0;
    // "Clear data source": whether the item's source may be cleared now, and the change that does it.
    virtual bool F_canClearSource() const = 0;
    virtual void P_clearSource() = 0;
};

// What the view's context menu and commands ask of a row.
class IQorItmCommandRow
{
  public:
    enum E_popup
    {
        E_popupNone = -1,
        E_popupDefault = 0,
        E_popupDazovRover = 1,
        E_popupDazovBaseStation = 2,
        E_popupGps = 3,
        E_popupAidingSensor = 4,
        E_popupOutputParameters = 5,
        E_popupSynchronizedOutput = 6,
        E_popupAtmosphericPressureParameters = 7
    };
    virtual ~IQorItmCommandRow() = default;
    // The popup this row opens; none lets its parent decide.
    virtual int F_getPopup() const { return E_popupNone; }
    // "&Remove" on this very row: the removal of its object, none when it is not removable.
    virtual Tools_Application::CUserAction* F_createRemoveAction() { return nullptr; }
    // An aiding-sensor row: its sensor (the periods' commands and "Connect to GNSS processing").
    virtual const void* F_getAidingSensor() const { return nullptr; }
    virtual bool F_isSensorReadOnly() const { return false; }
    // A row of an SBF file of the GNSS processing: the file (empty when none) and whether it is the
    // rover's (the rover's layouts) or a base station's.
    virtual bool F_getSbfFile(std::string& /*path*/, bool& /*rover*/) const { return false; }
};

// The base forms shared by the three bases: ask every direct child of the three kinds (even after
// one answered true), colour the row from the answer; refresh every such direct child.
bool F_displayChildrenViolations(CHGItem& item, const Business::TRuleViolationList& violations);
void P_updateChildren(CHGItem& item);
// Every edit and combo row below the item (at any depth) read-only or editable again.
void P_setRowsReadOnly(CHGItem& item, bool readOnly);
// Copies, in list order, the violations whose offending object is the given one.
void F_collectViolationsOf(const Business::TRuleViolationList& violations, const void* object,
                           Business::TRuleViolationList& out);
// The text colour of a row for a violation flag: -1 (the grid's) for 0, else the setting
// viewProcessing/badParameterColor without its alpha (read at every call; dark red without settings).
int64_t F_getViolationColour(int flag);
// Colours the row when it displays violations (any row, not only the three kinds).
void P_setRowViolationColour(CHGItem* row, int flag);

// What the three bases share: the view that shows them and their entry in the view's registry.
class CQorItmLink
{
  public:
    explicit CQorItmLink(CQorViewProcessing* view) : m_view(view) {}
    virtual ~CQorItmLink();
    CQorItmLink(const CQorItmLink&) = delete;
    CQorItmLink& operator=(const CQorItmLink&) = delete;

    // None once the view is gone.
    CQorViewProcessing* F_getView() const { return m_view.data(); }

  protected:
    // Enters the item in the view's registry under its business object; the entry goes with the item.
    void P_register(const void* object, CHGItem* item);

  private:
    QPointer<CQorViewProcessing> m_view;
    std::vector<const void*> m_registered;
    CHGItem* m_item = nullptr;
};

class CQorItmSection : public Tools_Controls_HierarchicalGrid::CHGItmSection,
                       public IQorItmRuleViolationDisplayer,
                       public IQorItmUpdatable,
                       public CQorItmLink
{
  public:
    CQorItmSection(CQorViewProcessing* view, const std::string& title);

    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_setViolationColour(int flag) override;
    void P_update() override;

    // The parent chain asks before an edit of a descendant is taken; a business item refuses a
    // value its rules refuse (F_refuseChildText). The refusal is shown by the view.
    bool F_notifyFromChild(CHGItem* child, bool cancelled, const std::string& text) override;

  protected:
    // A refusal message for the text typed into the child, empty when the text may be taken.
    virtual std::string F_refuseChildText(CHGItem* /*child*/, const std::string& /*text*/) { return {}; }
    // Hands a change action to the document's executor (deleted there in every case); false when
    // there is no document or the action failed.
    bool F_execute(Tools_Application::CUserAction* action) const;
};

class CQorItmEdit : public Tools_Controls_HierarchicalGrid::CHGItmEdit,
                    public IQorItmRuleViolationDisplayer,
                    public IQorItmUpdatable,
                    public CQorItmLink
{
  public:
    // typingAllowed false: the value comes from the "..." button only.
    CQorItmEdit(CQorViewProcessing* view, const std::string& label, const std::string& value,
                bool hasButton = false, bool typingAllowed = true);

    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_setViolationColour(int flag) override;
    void P_update() override;
    // The row's own refusal first (a text its rule refuses), then the parent chain; the refusal is
    // shown by the view and the editor stays open on the typed text.
    bool F_notify(bool cancelled, const std::string& text) override;
    // The editor opens on the text as typed when the row has one (without the unit or decimals that
    // formatting adds); an edit ended without a change shows the formatted value again.
    bool F_beginEdit() override;

  protected:
    // The message of the rule the text breaks, empty when the row takes it.
    virtual std::string F_refuseText(const std::string& /*text*/) const { return {}; }
    virtual bool F_getTypedText(std::string& /*text*/) const { return false; }

  private:
    bool m_showsTypedText = false;
};

class CQorItmCombo : public Tools_Controls_HierarchicalGrid::CHGItmCombo,
                     public IQorItmRuleViolationDisplayer,
                     public IQorItmUpdatable,
                     public CQorItmLink
{
  public:
    CQorItmCombo(CQorViewProcessing* view, Tools_Controls_HierarchicalGrid::CHGStringList* list,
                 const std::string& label, int index);

    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_setViolationColour(int flag) override;
    void P_update() override;
};

// A choice list of the grid by name, created and filled with the texts when the grid has none yet.
Tools_Controls_HierarchicalGrid::CHGStringList*
F_findOrCreateList(Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid, const std::string& name,
                   const std::vector<std::string>& texts);

// A real value through an adaptor (its unit, notation and decimals).
class CQorItmNumericValueEdit : public CQorItmEdit
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;
    // One of the rules of business/rules/input_rules.h, with the code of its violation.
    using TRule = bool (*)(const TInput&, uint32_t, Business::TRuleViolationList&,
                           const Business::CBusinessObject&);

    CQorItmNumericValueEdit(CQorViewProcessing* view, const std::string& label, const TInput& input,
                            Business_UserInterface_Text::CNumericValueAdaptor* adaptor);

    // Empty when not set and not valid, the typed text when not valid, empty for a blank input,
    // else the value formatted by the adaptor.
    void P_showInput(const TInput& input);
    const TInput& F_getInput() const { return m_input; }
    // A text the adaptor reads becomes a valid input (a bare number of a unit adaptor gets the
    // current unit's symbol), any other an invalid input that keeps the typed text.
    void P_setValueText(const std::string& text) override;
    void P_update() override { P_showInput(m_input); }

  protected:
    bool F_getTypedText(std::string& text) const override
    {
        text = m_input.F_getText();
        return m_input.F_isSet() && m_input.F_isValid();
    }

  public:
    Business_UserInterface_Text::CNumericValueAdaptor* F_getAdaptor() const { return m_adaptor; }
    void P_setAdaptor(Business_UserInterface_Text::CNumericValueAdaptor* adaptor) { m_adaptor = adaptor; }
    // The rule the row holds an edit to before it is taken (the check's own rule for the value).
    void P_setRule(TRule rule, uint32_t code)
    {
        m_rule = rule;
        m_ruleCode = code;
    }
    // The input a text would give.
    TInput F_parse(const std::string& text) const;

  protected:
    std::string F_refuseText(const std::string& text) const override;

  private:
    Business_UserInterface_Text::CNumericValueAdaptor* m_adaptor;
    TInput m_input;
    TRule m_rule = nullptr;
    uint32_t m_ruleCode = 0;
};

// A date and time; its label is always "Validity date/time".
class CQorItmDateTimeValueEdit : public CQorItmEdit
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<Tools_DateTime::CDateTime>;

    CQorItmDateTimeValueEdit(CQorViewProcessing* view, const TInput& input,
                             Business_UserInterface_Text::CDateTimeAdaptor* adaptor);
    void P_showInput(const TInput& input);
    const TInput& F_getInput() const { return m_input; }
    void P_setValueText(const std::string& text) override;
    void P_update() override { P_showInput(m_input); }

  protected:
    bool F_getTypedText(std::string& text) const override
    {
        text = m_input.F_getText();
        return m_input.F_isSet() && m_input.F_isValid();
    }

  public:
  private:
    Business_UserInterface_Text::CDateTimeAdaptor* m_adaptor;
    TInput m_input;
};

// A processing time through the application's processing-time adaptor. An empty text clears the
// time (valid and undefined).
class CQorItmProcessingTimeEdit : public CQorItmEdit
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<Business_Processing::CProcessingTime>;

    CQorItmProcessingTimeEdit(CQorViewProcessing* view, const std::string& label, const TInput& input,
                              bool readOnly = false);
    void P_showInput(const TInput& input);
    const TInput& F_getInput() const { return m_input; }
    void P_setValueText(const std::string& text) override;
    void P_update() override { P_showInput(m_input); }

  protected:
    bool F_getTypedText(std::string& text) const override
    {
        text = m_input.F_getText();
        return m_input.F_isSet() && m_input.F_isValid();
    }

  public:
    // Absolute: shown as a UTC date whenever the project's time reference has a UTC origin.
    void P_setAbsolute(bool absolute)
    {
        m_absolute = absolute;
        P_showInput(m_input);
    }
    bool F_isAbsolute() const { return m_absolute; }
    TInput F_parse(const std::string& text) const;
    // The code of the violation whose message refuses a text that reads as no time (0 for none).
    void P_setRefusalCode(int64_t code) { m_refusalCode = code; }

  protected:
    std::string F_refuseText(const std::string& text) const override;

  private:
    TInput m_input;
    bool m_absolute = false;
    int64_t m_refusalCode = -1;
};

// A file path, chosen in the file dialog of the "..." button (default extension "sbf").
class CQorItmPathEdit : public CQorItmEdit
{
  public:
    CQorItmPathEdit(CQorViewProcessing* view, const std::string& label, const std::string& path,
                    const std::string& filter, bool typingAllowed = false);
    // Always true: a cancelled dialog commits the unchanged text.
    bool F_browse(std::string& text) override;
    const std::string& F_getFilter() const { return m_filter; }

  private:
    std::string m_filter;
};

// A data source (data file and channel), or the shared source of the GNSS processing. Shown, never
// typed: it changes by dropping a channel or by the view's commands.
class CQorItmQdfDataSource : public CQorItmEdit
{
  public:
    CQorItmQdfDataSource(CQorViewProcessing* view, const std::string& label,
                         const Business_Processing::CQdfDataSource* source, bool showFile,
                         bool automaticAllowed);
    ~CQorItmQdfDataSource() override;

    void P_showSource(const Business_Processing::CQdfDataSource* source);
    // Its own copy of a file source, the shared GNSS source itself, or none.
    const Business_Processing::CQdfDataSource* F_getDataSource() const;
    bool F_isShowingFile() const { return m_showFile; }
    // A channel row whose source reads that file shows it again (a relabelled channel).
    void P_onDataFileChanged(const Business_Processing::CQdfDataFile* dataFile);
    bool F_browse(std::string&) override { return false; }

  private:
    std::string F_text() const;

    std::unique_ptr<Business_Processing::CQdfDataSource> m_own;
    bool m_gnss = false;
    bool m_showFile;
    bool m_automaticAllowed;
};

// A user period: a section with its "From" and "To" rows.
class CQorItmUserProcessingPeriod : public CQorItmSection
{
  public:
    using TTimeInput = Business_UserInterface_Text::CNumericalInput<Business_Processing::CProcessingTime>;

    CQorItmUserProcessingPeriod(CQorViewProcessing* view, Business_Processing::CUserProcessingPeriod* period,
                                const std::string& label);

    Business_Processing::CUserProcessingPeriod* F_getPeriod() const { return m_period; }
    CQorItmProcessingTimeEdit* F_getFromItem() const { return m_from; }
    CQorItmProcessingTimeEdit* F_getToItem() const { return m_to; }
    // The start and end the period is to take: the edited row's input for that row, else the period's.
    TTimeInput F_getFrom(const CHGItem* changed) const;
    TTimeInput F_getTo(const CHGItem* changed) const;
    bool F_isPeriodRow(const CHGItem* row) const { return row != nullptr && (row == m_from || row == m_to); }

    void P_update() override;
    // A period of a read-only sensor: none of its rows can be edited.
    virtual void P_setReadOnly(bool readOnly) { P_setRowsReadOnly(*this, readOnly); }
    // Codes 0, 1, 2 of the period colour "From", "To" and both.
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;

  protected:
    // The colour of the period's own rows; true when one was coloured.
    bool F_displayPeriodViolations(const Business::TRuleViolationList& own);

  private:
    Business_Processing::CUserProcessingPeriod* m_period;
    CQorItmProcessingTimeEdit* m_from;
    CQorItmProcessingTimeEdit* m_to;
};

// A user period on an axis of an aiding sensor: an "Axis" row first, offering the axes the sensor has.
class CQorItmAxisUserProcessingPeriod : public CQorItmUserProcessingPeriod
{
  public:
    CQorItmAxisUserProcessingPeriod(CQorViewProcessing* view,
                                    Business_Processing::CUserProcessingPeriod* period,
                                    const Business_Processing_Ins::CAidingSensorParameters* axisOwner,
                                    const std::string& label, int32_t axis);

    CQorItmCombo* F_getAxisItem() const { return m_axisItem; }
    // The code at the selected position of the axis list; 0 when nothing is selected.
    int32_t F_getSelectedAxis() const;
    // Selects the position of the code (the first entry when the code is not offered).
    void P_selectAxis(int32_t axis);
    const std::vector<int32_t>& F_getAxisCodes() const { return m_codes; }

  private:
    Tools_Controls_HierarchicalGrid::CHGStringList m_axes;
    std::vector<int32_t> m_codes;
    CQorItmCombo* m_axisItem;
};
} // namespace Application_CormalIns_View_Processing
