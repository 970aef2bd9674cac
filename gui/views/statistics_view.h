#pragma once

#include "gui/framework/grid/hierarchical_grid.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Application
{
class CXmlConfigValue;
}
namespace Application_Base
{
class CBaseDocument;
class CBaseStatisticsPSheet;
} // namespace Application_Base
namespace Business_Project
{
class CAdaptorLibrary;
class CStatistics;
} // namespace Business_Project
namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}

namespace Application_Base_View_Statistics
{

// What the three grid panes (statistics, file time synchronisation, instant values) share: a grid
// filling the pane, its label column width kept in a setting, the keyboard focus on a click, the
// clipboard commands and a context menu of the pane's commands.
class CGridPaneView : public QWidget
{
    Q_OBJECT

  public:
    enum E_clipboardCommand
    {
        E_cmdCopy = 57634,
        E_cmdCut = 57635,
        E_cmdPaste = 57637
    };

    // firstColumnWidth may be none: the default width is used and nothing is saved.
    CGridPaneView(Application_Base::CBaseDocument* document, const Business_Project::CAdaptorLibrary* library,
                  Application::CXmlConfigValue* firstColumnWidth, int defaultWidth, QWidget* parent);
    // Writes the label column width back to its setting.
    ~CGridPaneView() override;

    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl& F_getGrid() const { return *m_grid; }
    // Ends a pending in-place edit of the grid (the document asks before it changes the project).
    Q_INVOKABLE void P_commitEdit();
    Application_Base::CBaseDocument* F_getDocument() const { return m_document; }

    // The pane's own commands and the clipboard's.
    virtual bool F_isCommandEnabled(int command) const;
    virtual void P_onCommand(int command);
    // The context menu's commands in order; 0 stands for a separator.
    virtual std::vector<int> F_getMenuCommands() const { return {}; }
    // The value text of the selected row; false when no row with a value is selected.
    bool F_getSelectedValueText(std::string& text) const;
    Tools_Controls_HierarchicalGrid::CHGItem* F_getSelectedItem() const;

    // "%f" of a value, its decimal point made the library's separator: the text of a value whose
    // nature has no adaptor.
    std::string F_formatWithoutAdaptor(double value) const;
    // The value times the multiplier through the adaptor, or without one as above; empty for a
    // value not given (not a finite number), which has no digits to show.
    std::string F_formatValue(const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                              double multiplier, double value) const;
    // The same with at least that many significant digits (more decimals than the adaptor's when
    // the value is small), so that 0.000123 rad does not read 0.0001 rad.
    std::string F_formatSignificant(const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                    double multiplier, double value, int digits) const;
    const Business_Project::CAdaptorLibrary& F_getLibrary() const { return *m_library; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The label column keeps its share of the pane's width as the pane widens or narrows.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The text of a command in the context menu.
    virtual std::string F_getCommandText(int command) const;

  private:
    // The label column's share of the width, from the first width shown and from the user's drags
    // of the column's edge; below 0 until the pane is first shown.
    double m_labelShare = -1.0;
    bool m_sizingLabel = false;
    Application_Base::CBaseDocument* m_document;
    std::unique_ptr<Business_Project::CAdaptorLibrary> m_ownLibrary;
    const Business_Project::CAdaptorLibrary* m_library;
    Application::CXmlConfigValue* m_firstColumnWidth;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
};

// The project's statistics in a grid: one item row (its label, editable) with the minimum,
// maximum, mean, median and standard deviation below it.
class CViewStatistics : public CGridPaneView
{
    Q_OBJECT

  public:
    enum E_command
    {
        E_cmdRemove = 35000,
        E_cmdProperties = 35630,
        E_cmdRefresh = 35640
    };

    CViewStatistics(Application_Base::CBaseDocument* document,
                    const Business_Project::CAdaptorLibrary* library,
                    Application::CXmlConfigValue* firstColumnWidth = nullptr, QWidget* parent = nullptr);
    ~CViewStatistics() override;

    void OnInitialUpdate() { P_rebuild(); }
    void OnUpdate(int hint, const void* object);
    // Writes every value again with the current adaptors.
    void P_refreshFormats();

    bool F_isCommandEnabled(int command) const override;
    void P_onCommand(int command) override;
    std::vector<int> F_getMenuCommands() const override;

    // The item row of a statistic, or none.
    Tools_Controls_HierarchicalGrid::CHGItmEdit*
    F_getItemRow(const Business_Project::CStatistics* item) const;
    Application_Base::CBaseStatisticsPSheet*
    F_getPropertySheet(const Business_Project::CStatistics* item) const;
    // The selected row's statistic, or none.
    Business_Project::CStatistics* F_getSelectedStatistics() const;

    // "Refresh" (35640) recomputes a statistic from its file through the user action that the host
    // supplies (the collector lives beside the dialogs); without it the command is disabled.
    std::function<bool(Application_Base::CBaseDocument&, Business_Project::CStatistics&)> m_updateStatistics;

  protected:
    std::string F_getCommandText(int command) const override;

  private:
    static void P_onChanged(void* context, Tools_Controls_HierarchicalGrid::CHGItem* item);
    void P_rebuild();
    void P_addRows(Business_Project::CStatistics* item, bool select);
    void P_writeValues(const Business_Project::CStatistics* item);
    bool F_removeRows(const Business_Project::CStatistics* item);
    void P_closeSheet(const Business_Project::CStatistics* item);
    Business_Project::CStatistics* F_statisticsOf(const Tools_Controls_HierarchicalGrid::CHGItem* row) const;

    std::map<const Business_Project::CStatistics*, Tools_Controls_HierarchicalGrid::CHGItmEdit*> m_rows;
    std::map<const Business_Project::CStatistics*, std::unique_ptr<Application_Base::CBaseStatisticsPSheet>>
        m_sheets;
};

} // namespace Application_Base_View_Statistics
