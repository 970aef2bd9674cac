#pragma once

#include "business/rules/rule_violation.h"
#include "gui/app/qor_user_actions.h"
#include "gui/framework/grid/hierarchical_grid.h"
#include "gui/framework/queries/update_hints.h"

#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QContextMenuEvent;

namespace Application_CormalIns
{
class CQorDocument;
}
namespace Business_Project
{
class CAdaptorLibrary;
class CCormalInsProject;
} // namespace Business_Project
namespace Business_Inertial
{
class CAidingSensor;
}
namespace Business_Processing_Ins
{
class COutputParameters;
}
namespace Business_Installation
{
class CLeverArm;
class CMisalignment;
} // namespace Business_Installation
namespace Business_DataModel
{
class CDataLayer;
}
namespace Tools_Application
{
class CUserAction;
}

namespace Application_CormalIns_View_Processing
{
using Tools_Controls_HierarchicalGrid::CHGItem;

// The view of the processing parameters: the filter and GNSS parameters, the INS, every aiding
// sensor and every output as one tree of rows. It never changes the project itself: every edit is a
// user action, and the action's update hint brings the new state back to the rows. Hosted as a plain
// widget over a document (the main frame's "Processing" pane).
class CQorViewProcessing : public QWidget
{
    Q_OBJECT

  public:
    // The update hints of the processing project: the framework's and the processing edits'.
    using enum Application_Base::E_updateHint;
    using enum Application_CormalIns_UserActions::E_qorHint;
    // The sensor groups, in their order at the top level.
    enum E_group
    {
        E_groupGps,
        E_groupDvl,
        E_groupDepthSensor,
        E_groupRangeMeter,
        E_groupUsbl,
        E_groupEmLog,
        E_groupDmi,
        E_groupCount
    };

    // The view follows the document's update hints from its construction; the tree is built by
    // P_rebuildTree (OnInitialUpdate).
    CQorViewProcessing(Application_CormalIns::CQorDocument* document, QWidget* parent = nullptr);
    // Deletes every row first (the rows leave the registry), then saves the label column's width.
    ~CQorViewProcessing() override;

    void OnInitialUpdate();
    void OnUpdate(int hint, const void* object);
    // The document's settings changed: the check again, then every top-level row re-shown.
    void P_onSettingsChanged();

    void P_rebuildTree();
    // Ends an edit in place: the focus leaves the grid, which commits or cancels it.
    void P_endPendingEdit();
    void P_addAidingSensorItem(const Business_Inertial::CAidingSensor* sensor);
    void P_checkAndShowViolations();

    Application_CormalIns::CQorDocument* F_getDocument() const { return m_document; }
    Business_Project::CCormalInsProject* F_getProject() const;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* F_getGrid() const { return m_grid; }
    // The application's adaptors, or the view's own when there is no application (tests, tools).
    Business_Project::CAdaptorLibrary* F_getAdaptorLibrary() const;
    // The setting general/expertMode.
    static bool F_isExpertMode();

    // The registry: the row that shows a business object.
    void P_registerItem(const void* object, CHGItem* item);
    void P_unregisterItem(const void* object, const CHGItem* item);
    CHGItem* F_findItem(const void* object) const;
    template <class T> T* F_findItemOf(const void* object) const
    {
        return dynamic_cast<T*>(F_findItem(object));
    }

    // Hands an action to the document's executor (which takes it over); false without a document
    // or when the action failed. An action built on rows of a project the document no longer holds
    // is dropped (the tree is built again on the current one).
    bool F_execute(Tools_Application::CUserAction* action);

    // An edit refused in place: the message beside the row (the editor keeps the typed text).
    virtual void P_showRefusal(CHGItem* row, const std::string& message);
    const std::string& F_getLastRefusal() const { return m_lastRefusal; }
    // The file-open dialog of a path row; the current text when cancelled. Tests replace it.
    virtual std::string F_chooseOpenFile(const std::string& current, const std::string& filter,
                                         const std::string& defaultExtension);

    // The top-level rows the view builds; set by the builders below or by the items' own hooks.
    CHGItem* F_getFilterItem() const { return m_filterItem; }
    CHGItem* F_getGnssItem() const { return m_gnssItem; }
    CHGItem* F_getInsItem() const { return m_insItem; }
    const std::vector<CHGItem*>& F_getGroup(E_group group) const { return m_groups[group]; }
    const std::vector<CHGItem*>& F_getOutputItems() const { return m_outputItems; }
    // The group of a sensor's kind.
    static E_group F_getGroupOf(const Business_Inertial::CAidingSensor& sensor);

    // The context menu's commands.
    enum E_command
    {
        E_commandRemove = 35000,
        E_commandAddAltitudeMode = 36000,
        E_commandAddZupt = 36001,
        E_commandAddBaseStation = 36002,
        E_commandAddOutput = 36003,
        E_commandAddOutputRate = 36004,
        E_commandAddSynchronizedOutput = 36005,
        E_commandAddGps = 36006,
        E_commandAddDmi = 36012,
        E_commandAddOperatingMode = 36013,
        E_commandAddUserSd = 36014,
        E_commandAddMinimumSd = 36015,
        E_commandClearDataSource = 36016,
        E_commandConnectToGnss = 36017,
        E_commandAnalyzeSbfFile = 36018,
        E_commandAddCalibrationMode = 36022,
        E_commandSbfReportFirst = 36030,
        E_commandSbfReportLast = 36039,
        E_commandCopy = 57634,
        E_commandCut = 57635,
        E_commandPaste = 57637
    };
    // What Copy puts on the clipboard for the selected row: a numeric or time row its typed text
    // when one is set, any other row its shown value.
    std::string F_getCopyText() const;
    // The popup of the selected row: the first row from it up that names one (Default when none).
    int F_getPopupFor(CHGItem* row) const;
    // The context menu of the selected row, its entries enabled as the commands are; the caller owns it.
    QMenu* F_createContextMenu();
    bool F_isCommandEnabled(int command) const;
    // Why the SBF analyser cannot start: it is not installed (the text names it); empty when it can.
    std::string F_sbfAnalyzerUnavailable() const;
    // The grid's open line editor, or the selected row's editor opened for a clipboard command.
    QLineEdit* F_getOpenEditor() const;
    QLineEdit* F_openSelectedRowEditor();
    // Runs a command on the selected row; false for a command the view does not handle.
    bool F_onCommand(int command);
    // SBF Analyzer started on a file, or on a file with a layout into a report: the argument vector
    // (no shell reads it). False when the program could not be started. Tests replace it.
    virtual bool F_startProgram(const std::string& program, const std::vector<std::string>& arguments);
    // The PDF report's path, empty when cancelled. Tests replace it.
    virtual std::string F_chooseReportPath();
    virtual void P_warn(const std::string& text);

    // Dropping a channel of the variables view on a data-source row.
    bool F_canDrop(CHGItem* row, const Business_DataModel::CDataLayer* layer) const;
    bool F_drop(CHGItem* row, const Business_DataModel::CDataLayer* layer);

    // The builders of the top-level rows of each parameter family (qor_view_processing_builders.cpp):
    // each answers the new row, owned by nobody yet, or none when the family has no rows to show.
    static CHGItem* F_buildFilterItem(CQorViewProcessing& view);
    static CHGItem* F_buildGnssItem(CQorViewProcessing& view);
    static CHGItem* F_buildInsItem(CQorViewProcessing& view);
    static CHGItem* F_buildSensorItem(CQorViewProcessing& view,
                                      const Business_Inertial::CAidingSensor& sensor);
    static CHGItem* F_buildOutputItem(CQorViewProcessing& view,
                                      Business_Processing_Ins::COutputParameters& output);
    // The installation sections of an output (and of the INS and the sensors).
    static CHGItem* F_buildLeverArmItem(CQorViewProcessing& view, Business_Installation::CLeverArm& leverArm,
                                        const std::string& label);
    static CHGItem* F_buildMisalignmentItem(CQorViewProcessing& view,
                                            Business_Installation::CMisalignment& misalignment,
                                            const std::string& label);
    // The output a row of F_buildOutputItem shows.
    static const void* F_getOutputOf(const CHGItem* item);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The grid's viewport narrows when its scroll bar shows: the values are fitted again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void P_fitValues();
    void P_clear();
    // The tree was built on another project than the document's.
    bool F_isStale() const { return m_treeBuilt && F_getProject() != m_shownProject; }
    void P_onViewsUpdate(int hint, const void* object);
    void P_refresh(CHGItem* item);
    void P_refreshRegistered(const void* object);
    void P_refreshOutputs();
    void P_refreshPeriods();
    void P_refreshDataSourceRows(const void* dataFile, bool sensorsAndOutputs);
    void P_addOutputItem(Business_Processing_Ins::COutputParameters* output, bool select);
    void P_removeOutputItem(const void* output);
    void P_removeSensorItem(const Business_Inertial::CAidingSensor* sensor);
    // The host row of an added or removed child, found from the child's owner.
    CHGItem* F_findHostOf(int hint, const void* object) const;
    CHGItem* F_lastTopItemBefore(int group) const;
    void P_showNew(CHGItem* item);
    // The first row from the selection up that is of that kind.
    template <class T> T* F_findSelected(bool includeSelf = true) const;
    CHGItem* F_getSelectedRow() const;
    std::string F_getSbfFile(bool& rover) const;
    std::vector<std::pair<std::string, std::string>> F_getLayouts(bool rover) const;
    std::string F_getSbfAnalyzerPath() const;

    Application_CormalIns::CQorDocument* m_document;
    // The project the rows show (they point into it), once the tree was built.
    const void* m_shownProject = nullptr;
    bool m_treeBuilt = false;
    // The names' column width the settings ask for; a value that would be cut narrows it.
    int m_wantedLabelWidth = 170;
    bool m_fitting = false;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
    std::multimap<const void*, CHGItem*> m_registry;
    CHGItem* m_filterItem = nullptr;
    CHGItem* m_gnssItem = nullptr;
    CHGItem* m_insItem = nullptr;
    std::array<std::vector<CHGItem*>, E_groupCount> m_groups;
    std::vector<CHGItem*> m_outputItems;
    std::string m_lastRefusal;
    mutable std::unique_ptr<Business_Project::CAdaptorLibrary> m_ownLibrary;
};
} // namespace Application_CormalIns_View_Processing
