#pragma once

#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace Tools_Controls_HierarchicalGrid
{
class CHierarchicalGridControl;
class CHGItem;
} // namespace Tools_Controls_HierarchicalGrid

namespace Business_Project
{
class CAdaptorLibrary;
}

namespace Application_Base
{
class IHiddenMessageList;
}

namespace Application_Base_Settings
{

// The settings values the dialog shows and writes back, named after their section and key of the
// GUI settings file; the caller copies them from and to the settings sections.
struct S_preferences
{
    bool expertMode = false;                                 // general/expertMode
    bool outOfStraightness = false;                          // general/outOfStraightness
    bool newVersionCheck = true;                             // general/newVersionChecking/check
    std::int32_t newVersionFrequency = 7;                    // general/newVersionChecking/frequency
    std::string newVersionAddress;                           // general/newVersionChecking/address
    bool autoRefresh = true;                                 // view1D/autoRefresh
    std::uint32_t chronogramColor = 0xFF0000FF;              // view1D/chronogram/color (ARGB)
    double chronogramWidth = 1.0;                            // view1D/chronogram/width
    std::uint32_t chronogramUndefinedDataColor = 0xFFC0C0C0; // view1D/chronogram/undefinedDataColor
    std::uint32_t planBackgroundColor = 0xFFFFFFFF;          // viewPlan/backgroundColor
    std::uint32_t planTimeCursorColor = 0xFFFF0000;          // viewPlan/timeCursor/color
    // adaptors/...
    std::string decimalSeparator = ".";
    std::string processingTimeMode = "elapsedTime";
    std::string absoluteNotation = "dayMonthYear";
    std::int32_t absolutePrecision = 3;
    std::string elapsedNotation = "dayHourMinuteSecond";
    std::int32_t elapsedPrecision = 3;
    std::string elapsedActive;
    std::string geographicNotation = "degrees";
    bool useMathematicalSign = true;
    std::int32_t geographicPrecision = 6;
};

// The user-preferences dialog: the preferences as rows of a grid, checked, then written to the
// settings values and to the application's adaptor library (which applies them at once).
class CBaseSettingsDlg : public QDialog
{
  public:
    struct S_row
    {
        enum E_kind
        {
            section,
            choice,
            edit,
            colour,
        };
        std::string caption;
        E_kind kind = section;
        std::vector<std::string> options; // a choice's entries
        int index = -1;                   // a choice's selected entry
        std::string text;                 // an edit's text
        std::uint32_t rgb = 0;            // a colour's red, green and blue
        S_row* parent = nullptr;
        std::vector<std::unique_ptr<S_row>> children;
        QTreeWidgetItem* item = nullptr;
        bool rejected = false;
        // Why the value was refused, as the refusal says it ("the value must be ...").
        std::string reason;
        // A section shown closed: its rows are a click away.
        bool collapsed = false;
    };
    static constexpr std::uint32_t c_rejectedColour = 0x780000; // RGB(120, 0, 0)

    CBaseSettingsDlg(S_preferences& preferences, Business_Project::CAdaptorLibrary& library,
                     Application_Base::IHiddenMessageList& hidden, QWidget* parent = nullptr);
    ~CBaseSettingsDlg() override;

    // The rows of the grid, built before any is shown, so that a derived dialog's rows take their
    // places among the base rows.
    virtual void F_buildGrid();
    virtual bool F_validate();
    // True when the application must restart for the changes to apply.
    virtual bool F_apply();

    void OnInitDialog();
    int DoModal();
    // The size the grid's names, values and rows need, within the screen.
    void P_fitToContents();
    void OnOK();
    void P_onRestoreMessages();

    // The row under the captions joined by "/" ("Value display/Absolute time/Precision").
    S_row* F_findRow(const std::string& path) const;
    QTreeWidget* F_getGrid() const;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* F_getHierarchicalGrid() const
    {
        return m_grid;
    }

    // Warnings and information go to the sink; the question is answered by the asker (both empty:
    // the standard message boxes).
    Tools_UserInterface::CDataExchange::T_messageSink m_messageSink;
    std::function<bool(const std::string& question)> m_asker;

  protected:
    S_row& P_addSection(const std::string& caption, S_row* parent = nullptr);
    S_row& P_addChoice(S_row& parent, const std::string& caption, std::vector<std::string> options,
                       int index);
    S_row& P_addEdit(S_row& parent, const std::string& caption, std::string text);
    S_row& P_addColour(S_row& parent, const std::string& caption, std::uint32_t argb);
    // Moves the row to just after its sibling of that caption, or first when there is none.
    void P_placeAfter(S_row& row, const std::string& sibling);
    // A refused value: the row and its sections turn to the refused colour, and the refusal names it
    // with the reason.
    void P_markRejected(S_row& row, std::string reason);

    S_preferences& m_preferences;
    Business_Project::CAdaptorLibrary& m_library;

  private:
    void P_showRows();
    void P_show(S_row& row, Tools_Controls_HierarchicalGrid::CHGItem* parentItem);
    // The grid's change handler: the row takes the value its item now shows.
    static void P_onItemChanged(void* dialog, Tools_Controls_HierarchicalGrid::CHGItem* item);
    void P_message(const std::string& text) const;
    // "Some parameter values are not correct", then each refused row with its reason.
    std::string F_refusalText() const;
    // The first refused row is selected and shown.
    void P_showFirstRejected();

    Application_Base::IHiddenMessageList& m_hidden;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
    std::vector<std::unique_ptr<S_row>> m_top;
    bool m_expertModeAtBuild = false;
    bool m_built = false;
};

} // namespace Application_Base_Settings
