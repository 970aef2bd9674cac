/*
 * Connects the main window and its documents to the concrete views and dialogs.
 * P_installProgramHooks fills a shared table of functions, through which views are created, linked
 * to each other, sent commands and printed, and import dialogs are run. The factories give a view
 * its callbacks before its first update; P_connectViews then links views that depend on one
 * another, with the variables view as the centre for dropping variables. Callbacks hold the
 * document or the frame by reference, so these must outlive the views that use them.
 * P_addDialogCommands adds the export and tool menu entries, which open the same dialogs as the
 * variables view's commands.
 */
#include "gui/app/program/cormal_ins_composition.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/pelkor_decode_log.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "gui/dialogs/dialog_entry.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/dialogs/statistics_collector.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/base_qdf_data_file_psheet.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/dialogs/base_compute_statistics_dlg.h"
#include "gui/framework/grid/hierarchical_grid.h"
#include "gui/framework/panel_frames.h"
#include "gui/views/file_time_sync_view.h"
#include "gui/views/instant_values_view.h"
#include "gui/views/plan_layer_panel.h"
#include "gui/views/plan_view.h"
#include "gui/views/statistics_view.h"
#include "gui/views/variables_view.h"
#include "gui/views/vertical_scale_dlg.h"
#include "gui/views/view_1d.h"
#include "gui/views/view_1d_settings.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace Application_CormalIns_Program
{
namespace
{
using Application_Base::CBaseApplication;
using Application_Base_Dialogs::E_exportDialog;
using Application_Base_Dialogs::E_importDialog;
using Application_Base_Dialogs::E_toolDialog;
using Application_CormalIns::CQorDocument;

const Business_Project::CAdaptorLibrary* F_getLibrary()
{
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    // Null both without an application object and when the application has no library, so callers
    // that use the library themselves have to test it.
    return application != nullptr ? application->F_getAdaptorLibrary() : nullptr;
}

// The time plots' settings as the settings file holds them now.
Application_Base_View_1D::S_view1DSettings F_timePlotSettings()
{
    // The settings are looked up anew on each call, so a refresh picks up edits made since a plot
    // was opened. Without an application or a settings file the plot gets default-constructed
    // settings.
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    const Application_Base_Configuration::CBaseConfigFile* file =
        application != nullptr ? application->F_getSettings() : nullptr;
    return file != nullptr ? Application_Base_View_1D::F_readView1DSettings(*file->view1D, file->printing)
                           : Application_Base_View_1D::S_view1DSettings();
}

// Creates the plot, then fills in its callbacks, and runs the first update last so that the
// callbacks are there when it happens. The signal connections name the view as their context
// object, so Qt drops them when the view is destroyed.
QWidget* F_makeTimePlotView(CQorDocument& document)
{
    CBaseApplication* application = CBaseApplication::F_getInstance();
    const Business_Project::CProcessingTimeAdaptor* timeAdaptor = nullptr;
    if (application != nullptr)
    {
        // The time adaptor is a part of the library, so the plot holds a pointer into it; it stays
        // null when there is no library.
        if (Business_Project::CAdaptorLibrary* library = application->F_getAdaptorLibrary())
            timeAdaptor = &library->F_getProcessingTimeAdaptor();
    }
    auto* view = new Application_Base_View_1D::CView1D(&document, &document.F_getQueryManager(),
                                                       F_timePlotSettings(), timeAdaptor);
    view->setObjectName(QStringLiteral("timePlotView"));
    // The settings dialog's edits and the document's echo toggle reach every open plot.
    QObject::connect(&document, &Application_Base::CBaseDocument::viewsRefreshRequested, view,
                     [view] { view->P_onSettingsChanged(F_timePlotSettings()); });
    QObject::connect(&document, &Application_Base::CBaseDocument::echoInstantValuesChanged, view,
                     [view](bool visible) { view->P_setEchoInstantValues(visible); });
    view->m_verticalScaleDialog =
        [view](double& minimum, double& maximum, Presentation_Graphics::C1DGraphicMeasurePortlet& frame)
    {
        Application_Base_View_1D::CVerticalScaleDlg dialog(frame, view);
        dialog.setObjectName(QStringLiteral("verticalScaleDialog"));
        // The limits are written back on acceptance alone, so a cancelled dialog leaves the
        // caller's values as they were.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        minimum = dialog.F_getMinimum();
        maximum = dialog.F_getMaximum();
        return true;
    };
    // The colour commands take the colour of the main window's ribbon button of that command.
    view->m_ribbonColour = [&document](int command, uint32_t& colour)
    {
        // The frame is asked for at the time of the command, since the document may have no main
        // window. False means that no colour was provided, as for a command outside the three
        // below.
        const Application_CormalIns::CQorProjectMainFrame* frame = document.F_getMainFrame();
        if (frame == nullptr)
            return false;
        switch (command)
        {
        case Application_Base_View_1D::CView1D::E_cmdLineColour:
            return frame->F_getLineColor(colour);
        case Application_Base_View_1D::CView1D::E_cmdMarkerLineColour:
            return frame->F_getMarkerLineColor(colour);
        case Application_Base_View_1D::CView1D::E_cmdMarkerFillColour:
            return frame->F_getMarkerFillColor(colour);
        default:
            return false;
        }
    };
    // The statistics tool's band: the user names the statistics and may change the period, then they
    // join the project.
    view->m_statisticsDialog =
        [&document, view](Application_Base_View_1D::CView1D::S_statisticsRequest& request)
    {
        Business_Project::CProject* project = document.F_getProject();
        const Business_Project::CAdaptorLibrary* library = F_getLibrary();
        // The request's file is looked up again by path to get the project's own object, which the
        // user action needs. A file that is no longer in the project gives null and ends the
        // request.
        Business_Processing::CQdfDataFile* dataFile =
            project != nullptr && request.dataFile != nullptr
                ? project->F_findDataFile(request.dataFile->F_getPath())
                : nullptr;
        if (dataFile == nullptr || library == nullptr)
            return false;
        // The user sees the file's label in the project, or its path when the label is empty.
        std::string fileText = project->F_getDataFileLabel(dataFile);
        if (fileText.empty())
            fileText = dataFile->F_getPath();
        Application_Base::CBaseComputeStatisticsDlg dialog(
            library->F_getProcessingTimeAdaptor(), request.label, fileText, request.channel, request.field,
            request.groupingField, request.groupingValue, view);
        dialog.setObjectName(QStringLiteral("computeStatisticsDialog"));
        // The dialog starts with the period dragged in the plot, and its fields are read back
        // after acceptance.
        dialog.m_from = request.period.F_getStart();
        dialog.m_to = request.period.F_getEnd();
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        // The request is updated with the user's name and period so that the plot sees what was
        // chosen. The statistics themselves are added by a user action, and its success is what
        // the plot gets back.
        request.label = dialog.m_label;
        request.period.P_setStart(dialog.m_from);
        request.period.P_setEnd(dialog.m_to);
        return document.F_doUserAction(std::make_unique<Application_Base_UserActions::CAddStatistics>(
            dialog.m_label, dialog.m_from, dialog.m_to, &document, dataFile, request.channel, request.field,
            request.groupingField, request.groupingValue));
    };
    view->P_initialUpdate();
    return view;
}

using Application_Base_View_Variables::CViewVariables;
using Application_Base_View_Variables::IViewVariablesDropTarget;

// A view that takes variables in its own terms, made a drop target of the variables view. It lives
// as the view's child and leaves the registry when the view goes.
class CDropTargetAdapter : public QObject, public IViewVariablesDropTarget
{
  public:
    // Being a QObject child of the view, the adapter is deleted along with it and needs no other
    // owner.
    explicit CDropTargetAdapter(QWidget* view) : QObject(view), m_view(view)
    {
        setObjectName(QStringLiteral("variablesDropTarget"));
    }
    ~CDropTargetAdapter() override
    {
        // The registry holds this object's plain address, so it has to be taken out before the
        // object goes. If the variables view was destroyed first, the QPointer is null and there
        // is nothing to leave.
        if (!m_variables.isNull())
            m_variables->P_removeDropTarget(this);
    }
    void P_setVariablesView(CViewVariables* variables)
    {
        // Linking the same variables view again does nothing, so repeated runs of P_connectViews
        // do not register the target twice.
        if (m_variables == variables)
            return;
        // The old registry is left before the new one is joined, so the target is in one registry
        // at most. A null view just unregisters it.
        if (!m_variables.isNull())
            m_variables->P_removeDropTarget(this);
        m_variables = variables;
        if (variables != nullptr)
            variables->P_addDropTarget(this);
    }
    QWidget* F_getWnd() override { return m_view; }

  private:
    QWidget* m_view;
    // A QPointer becomes null by itself when the variables view is destroyed, which the destructor
    // and P_setVariablesView rely on.
    QPointer<CViewVariables> m_variables;
};

// The adapter a view holds (the adapters are no meta-objects: findChild does not know them).
template <class T> T* F_findAdapter(const QObject* view)
{
    // Looks at the direct children alone and returns the first that casts to T. Adapters are
    // created with the view as parent, so they are found at this level.
    for (QObject* child : view->children())
    {
        if (auto* adapter = dynamic_cast<T*>(child))
            return adapter;
    }
    return nullptr;
}

// The processing view takes a channel on the data-source row under the point.
class CProcessingDropTarget : public CDropTargetAdapter
{
  public:
    explicit CProcessingDropTarget(Application_CormalIns_View_Processing::CQorViewProcessing* view)
        : CDropTargetAdapter(view), m_processing(view)
    {
    }
    // Just data layers can be dropped here, and just on a grid row: another kind of object, or a
    // point beside the rows, is refused before the view is asked.
    bool F_canDrop(const QPoint& point, const Business::CBusinessObject* object) override
    {
        const auto* layer = dynamic_cast<const Business_DataModel::CDataLayer*>(object);
        Tools_Controls_HierarchicalGrid::CHGItem* row = F_rowAt(point);
        return layer != nullptr && row != nullptr && m_processing->F_canDrop(row, layer);
    }
    void P_dragOver(const QPoint&, const Business::CBusinessObject*) override {}
    void P_dragLeave() override {}
    // Repeats the tests of F_canDrop, because the row is worked out anew from the drop point and
    // may be null even if an earlier point was accepted.
    bool F_drop(const QPoint& point, const Business::CBusinessObject* object) override
    {
        const auto* layer = dynamic_cast<const Business_DataModel::CDataLayer*>(object);
        Tools_Controls_HierarchicalGrid::CHGItem* row = F_rowAt(point);
        return layer != nullptr && row != nullptr && m_processing->F_drop(row, layer);
    }

  private:
    Tools_Controls_HierarchicalGrid::CHGItem* F_rowAt(const QPoint& point) const
    {
        Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid = m_processing->F_getGrid();
        if (grid == nullptr)
            return nullptr;
        // The point comes in the processing view's coordinates, while itemAt expects those of the
        // grid's viewport. mapFrom needs the processing view to be an ancestor of that viewport.
        // An empty area gives null, and so does an item that is not a CHGItem.
        return dynamic_cast<Tools_Controls_HierarchicalGrid::CHGItem*>(
            grid->itemAt(grid->viewport()->mapFrom(m_processing, point)));
    }

    Application_CormalIns_View_Processing::CQorViewProcessing* m_processing;
};

// The variables view's dialogs: exports, comparison tools, properties, a data file to add.
void P_openVariablesDialog(CQorDocument& document, int command, const CViewVariables::S_commandTarget& target)
{
    // The main window is the parent of the dialogs opened here.
    QWidget* parent = document.F_getMainFrame();
    const Business_Project::CProject* project = document.F_getProject();
    if (project == nullptr)
        return;
    const Application_Base_Dialogs::S_dialogEnvironment environment =
        Application_Base_Dialogs::F_applicationEnvironment();
    // Parts of the target that are not selected become empty texts, so the dialogs can also open
    // with nothing chosen.
    const std::string path = target.dataFile != nullptr ? target.dataFile->F_getPath() : std::string();
    const std::string channel = target.layer != nullptr ? target.layer->F_getName() : std::string();
    // Shared by the six export commands, which differ in the kind alone. It captures by reference,
    // which holds because it is called just within this function.
    const auto exportTo = [&](E_exportDialog kind)
    {
        // The selected field's packet name is handed over as the latitude field; without a
        // selected field it is empty.
        const std::string latitude =
            target.field != nullptr ? target.field->F_getPacketFieldName() : std::string();
        Application_Base_Dialogs::F_runExportDialog(environment, *project, kind, path, channel, latitude,
                                                    parent);
    };
    switch (command)
    {
    case CViewVariables::E_cmdAddDataFile:
    {
        // The dialog opens in the project's folder, where its data usually lie.
        const QStringList paths = QFileDialog::getOpenFileNames(
            parent, QStringLiteral("Add data file"), QString::fromStdString(document.F_getProjectFolder()),
            QStringLiteral("Input data file (*.qdf *.nmea *.txt *.pd6 *.sbf *.??_);;Qdf data file (*.qdf);;"
                           "NMEA file (*.nmea *.txt);;RDI PD6 file (*.pd6);;Septentrio binary file (*.sbf "
                           "*.??_);;All files (*)"));
        // A cancelled file dialog returns an empty list, so nothing is added. Several chosen files
        // are added one by one in the order of the list.
        for (const QString& file : paths)
            document.P_addDataFile(file.toStdString(), {});
        break;
    }
    case CViewVariables::E_cmdExportText:
        exportTo(E_exportDialog::text);
        break;
    case CViewVariables::E_cmdExportKml:
        exportTo(E_exportDialog::kml);
        break;
    case CViewVariables::E_cmdExportGis:
        exportTo(E_exportDialog::gis);
        break;
    case CViewVariables::E_cmdExportSbet:
        exportTo(E_exportDialog::sbet);
        break;
    case CViewVariables::E_cmdExportTemplate:
        exportTo(E_exportDialog::userTemplate);
        break;
    case CViewVariables::E_cmdQaQcReport:
        exportTo(E_exportDialog::report);
        break;
    case CViewVariables::E_cmdQdfDifferences:
    case CViewVariables::E_cmdTrajectorySeparation:
    {
        // The two comparison tools share this setup. The selected item is the left side, and the
        // right side is filled as far as a second item was chosen.
        Application_Base_Dialogs::S_toolSides sides;
        sides.leftDataFile = path;
        sides.leftChannel = channel;
        if (target.rightDataFile != nullptr)
            sides.rightDataFile = target.rightDataFile->F_getPath();
        if (target.rightLayer != nullptr)
            sides.rightChannel = target.rightLayer->F_getName();
        // Just the trajectory separation is given the project's path; for the difference tool it
        // stays empty.
        if (command == CViewVariables::E_cmdTrajectorySeparation)
            sides.projectFilePath = document.F_getPathName();
        Application_Base_Dialogs::F_runToolDialog(environment, document,
                                                  command == CViewVariables::E_cmdQdfDifferences
                                                      ? E_toolDialog::difference
                                                      : E_toolDialog::trajectorySeparation,
                                                  sides, parent);
        break;
    }
    case CViewVariables::E_cmdTimeSynchronization:
        // Needs both a main window to show the pane and a file to show in it; if either is absent
        // the command does nothing.
        if (Application_CormalIns::CQorProjectMainFrame* frame = document.F_getMainFrame();
            frame != nullptr && target.dataFile != nullptr)
            frame->P_showFileTimeSynchronization(target.dataFile, channel);
        break;
    case CViewVariables::E_cmdProperties:
        // The sheet takes the data file by reference, so a command without a file has to stop
        // here. exec() blocks until the sheet is closed, which lets it live on the stack.
        if (target.dataFile != nullptr)
        {
            Application_Base::CBaseQdfDataFilePSheet sheet(document, *target.dataFile, parent);
            sheet.exec();
        }
        break;
    default:
        break;
    }
}

// The variables view's commands that start a tool program: why one cannot run (its program is
// missing), empty when it can.
std::string F_unavailableVariablesCommand(int command)
{
    // Stays unset for commands that start no tool program. These then get the empty text, which
    // callers read as "can run".
    std::optional<Application_Base_Export::T_programKey> key;
    switch (command)
    {
    case CViewVariables::E_cmdExportText:
        key = Application_Base_Dialogs::F_programKey(E_exportDialog::text);
        break;
    case CViewVariables::E_cmdExportKml:
        key = Application_Base_Dialogs::F_programKey(E_exportDialog::kml);
        break;
    case CViewVariables::E_cmdExportGis:
        key = Application_Base_Dialogs::F_programKey(E_exportDialog::gis);
        break;
    case CViewVariables::E_cmdExportSbet:
        key = Application_Base_Dialogs::F_programKey(E_exportDialog::sbet);
        break;
    case CViewVariables::E_cmdExportTemplate:
        key = Application_Base_Dialogs::F_programKey(E_exportDialog::userTemplate);
        break;
    case CViewVariables::E_cmdQaQcReport:
        key = Application_Base_Dialogs::F_programKey(E_exportDialog::report);
        break;
    case CViewVariables::E_cmdTrajectorySeparation:
        key = Application_Base_Dialogs::F_programKey(E_toolDialog::trajectorySeparation);
        break;
    case CViewVariables::E_cmdQdfDifferences:
        key = Application_Base_Dialogs::F_programKey(E_toolDialog::difference);
        break;
    default:
        break;
    }
    // The check runs on each call against the current environment, so the answer is not remembered
    // from an earlier one.
    return key ? Application_Base_Dialogs::F_unavailableText(
                     Application_Base_Dialogs::F_applicationEnvironment(), *key)
               : std::string();
}

// The time plots of the main window.
std::vector<Application_Base_View_1D::CView1D*>
F_timePlots(const Application_CormalIns::CQorProjectMainFrame& frame)
{
    // The list is built anew on each call, since plots open and close. Sheet frames that hold
    // another kind of view are passed over.
    std::vector<Application_Base_View_1D::CView1D*> views;
    for (Application_Base::CBaseSheetChildFrame* sheetFrame : frame.F_getSheetFrames())
    {
        if (auto* view = dynamic_cast<Application_Base_View_1D::CView1D*>(sheetFrame->widget()))
            views.push_back(view);
    }
    return views;
}

// Creates the view for one pane, with callbacks set before OnInitialUpdate for the views that have
// them. Links to other views are not made here but in P_connectViews, when the other views can be
// looked up.
QWidget* F_makePaneView(CQorDocument& document, Application_CormalIns::E_paneView pane)
{
    using Application_CormalIns::E_paneView;
    switch (pane)
    {
    case E_paneView::variables:
    {
        auto* view = new CViewVariables(&document);
        view->setObjectName(QStringLiteral("variablesView"));
        // The view hands over the command and its selection, and the dialogs are run from here
        // with the document it was built for.
        view->m_openDialog = [&document](int command, const CViewVariables::S_commandTarget& target)
        { P_openVariablesDialog(document, command, target); };
        view->m_projectPath = [&document] { return document.F_getPathName(); };
        view->m_openFile = [](const std::string& path)
        { QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))); };
        // The same function is asked by F_viewCommand, so the view's own commands and those from
        // the main window give the same reason for a missing program.
        view->m_unavailable = &F_unavailableVariablesCommand;
        view->OnInitialUpdate();
        return view;
    }
    case E_paneView::instantValues:
    {
        auto* view = new Application_Base_View_InstantValues::CViewInstantValues(
            &document, &document.F_getQueryManager(), F_getLibrary());
        view->setObjectName(QStringLiteral("instantValuesView"));
        view->OnInitialUpdate();
        return view;
    }
    case E_paneView::statistics:
    {
        auto* view = new Application_Base_View_Statistics::CViewStatistics(&document, F_getLibrary());
        view->setObjectName(QStringLiteral("statisticsView"));
        // An edit goes through the document's user actions and not straight into the statistics
        // object; the result tells the view whether it was done.
        view->m_updateStatistics =
            [](Application_Base::CBaseDocument& owner, Business_Project::CStatistics& item)
        {
            return owner.F_doUserAction(
                std::make_unique<Application_Base_UserActions::CUpdateStatistics>(&owner, &item));
        };
        view->OnInitialUpdate();
        return view;
    }
    case E_paneView::planManager:
    {
        // This panel is built without a document. The plan views attach themselves to it through
        // P_setLayerPanel.
        auto* view = new Application_Base_View_Plan::CBasePanelViewPlanMgr();
        view->setObjectName(QStringLiteral("planManagerView"));
        return view;
    }
    case E_paneView::fileTimeSync:
    {
        auto* view =
            new Application_Base_View_FileTimeSynchro::CViewFileTimeSynchro(&document, F_getLibrary());
        view->setObjectName(QStringLiteral("fileTimeSyncView"));
        view->OnInitialUpdate();
        return view;
    }
    }
    // Reached just for a pane value that has no case above; the caller then gets no view.
    return nullptr;
}

// Ties a new plan view to the settings refresh and, if there is a main window, to the layer panel
// before the first update.
QWidget* F_makePlanView(CQorDocument& document)
{
    auto* view = new Application_Base_View_Plan::CBaseViewPlan(&document);
    view->setObjectName(QStringLiteral("planView"));
    QObject::connect(&document, &Application_Base::CBaseDocument::viewsRefreshRequested, view,
                     [view] { view->P_onSettingsChanged(); });
    // The panel may not exist at this point, in which case the cast gives null. P_connectViews
    // sets the link again for the plan frames that are open by then.
    if (Application_CormalIns::CQorProjectMainFrame* frame = document.F_getMainFrame())
        view->P_setLayerPanel(dynamic_cast<Application_Base_View_Plan::CBasePanelViewPlanMgr*>(
            frame->F_getPaneView(Application_CormalIns::E_paneView::planManager)));
    view->P_initialUpdate();
    return view;
}

// Links the views that exist at the time of the call, so it has to run again for views opened
// later. A repeated run is harmless to the links: callbacks are assigned over the old ones and the
// drop adapter is reused.
void P_connectViews(Application_CormalIns::CQorProjectMainFrame& frame)
{
    using Application_CormalIns::E_paneView;
    // Null when the pane is absent or holds something else; the views below are then given null as
    // their variables view.
    auto* variables = dynamic_cast<CViewVariables*>(frame.F_getVariablesView());
    for (Application_Base_View_1D::CView1D* plot : F_timePlots(frame))
    {
        plot->P_setVariablesView(variables);
        // A time-synchronisation drag moves the file chosen in the time-synchronisation pane, whose
        // view shows the trial offset while the drag lasts.
        plot->m_timeSynchroTarget =
            [&frame](const Business_Processing::CQdfDataFile*& dataFile, std::string& channel)
        {
            // The call fills in the channel and returns the file, so both come from the same
            // selection. With no file chosen it returns false and the plot has no target to drag.
            dataFile = frame.F_getFileTimeSynchroSelection(channel);
            return dataFile != nullptr;
        };
        plot->m_showTimeSynchroOffset = [&frame](const Tools_DateTime::CDateTimeSpan& offset)
        {
            // The pane is looked up for each offset and not captured, because it can be closed or
            // replaced while the plot stays open.
            if (auto* view = dynamic_cast<Application_Base_View_FileTimeSynchro::CViewFileTimeSynchro*>(
                    frame.F_getPaneView(E_paneView::fileTimeSync)))
                view->P_showTrialOffset(offset.F_getSeconds());
        };
    }
    auto* layerPanel = dynamic_cast<Application_Base_View_Plan::CBasePanelViewPlanMgr*>(
        frame.F_getPaneView(E_paneView::planManager));
    // All open plan frames share the one layer panel; frames whose widget is not a plan view are
    // skipped.
    for (Application_Base::CBaseSheetChildFrame* planFrame : frame.F_getPlanFrames())
    {
        auto* plan = dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(planFrame->widget());
        if (plan == nullptr)
            continue;
        plan->P_setLayerPanel(layerPanel);
        plan->P_setVariablesView(variables);
    }
    if (auto* instant = dynamic_cast<Application_Base_View_InstantValues::CViewInstantValues*>(
            frame.F_getPaneView(E_paneView::instantValues)))
    {
        instant->P_setVariablesView(variables);
        instant->m_echo = [&frame](const Business_Processing::CQdfDataFile* dataFile,
                                   const std::string& channel, const std::string& field,
                                   const Tools_DateTime::CDateTimeSpan& time, double value)
        {
            // The plots are collected when a value is echoed, so plots opened after this link was
            // made receive it too. Each plot gets the file, channel and field and decides by
            // itself what to do with them.
            for (Application_Base_View_1D::CView1D* plot : F_timePlots(frame))
                plot->P_echoInstantValue(dataFile, channel, field, time, value);
        };
    }
    if (auto* processing = dynamic_cast<Application_CormalIns_View_Processing::CQorViewProcessing*>(
            frame.F_getProcessingPane()->F_getCurrentView()))
    {
        // An adapter made by an earlier run is reused. A new one each time would stay alive as a
        // child of the view and leave several drop targets registered for the same grid.
        auto* target = F_findAdapter<CProcessingDropTarget>(processing);
        if (target == nullptr)
            target = new CProcessingDropTarget(processing);
        target->P_setVariablesView(variables);
    }
}

// A view's command: handled when the view knows it (the variables and grid views by their lists,
// the others by enabling it).
bool F_viewCommand(QWidget* view, int command, bool* enabled, bool* checked)
{
    // One helper serves both ways of calling. With a non-null enabled pointer it is a query: both
    // flags are written, so checked must be valid as well, and nothing runs. With a null pointer
    // the command is carried out if it is enabled. It returns true in either case, which means the
    // view claims the command even when it is disabled.
    const auto answer = [&](bool isEnabled, bool isChecked, const std::function<void()>& run)
    {
        if (enabled != nullptr)
        {
            *enabled = isEnabled;
            *checked = isChecked;
        }
        else if (isEnabled)
            run();
        return true;
    };
    static constexpr int c_variablesCommands[] = {35060, 35061, 35062, 35063, 35064, 35065, 35066,
                                                  35067, 35068, 35069, 35090, 35091, 35092, 35630};
    const bool variablesCommand = std::find(std::begin(c_variablesCommands), std::end(c_variablesCommands),
                                            command) != std::end(c_variablesCommands);
    if (auto* variables = dynamic_cast<CViewVariables*>(view))
    {
        // A command outside the list is left unclaimed by the variables view, so it is not
        // reported as disabled.
        if (!variablesCommand)
            return false;
        // Two conditions must hold: the view allows the command, and its tool program is present.
        // An export on a valid selection whose program is missing is thus claimed but disabled,
        // and running it does nothing. Adding a file needs no selection, so there the presence of
        // the dialog callback is tested.
        const bool on =
            (command == CViewVariables::E_cmdAddDataFile ? static_cast<bool>(variables->m_openDialog)
                                                         : variables->F_isCommandEnabled(command)) &&
            F_unavailableVariablesCommand(command).empty();
        // "Add data file" is the document's (it asks for the files): the view hands it to its host.
        return answer(on, false,
                      [&]
                      {
                          // An empty target is enough here, since P_openVariablesDialog does not
                          // read the target for this command.
                          if (command == CViewVariables::E_cmdAddDataFile)
                              variables->m_openDialog(command, CViewVariables::S_commandTarget());
                          else
                              variables->P_onCommand(command);
                      });
    }
    if (auto* grid = dynamic_cast<Application_Base_View_Statistics::CGridPaneView*>(view))
    {
        // The view's own menu decides what it claims. A listed command that is disabled is still
        // claimed, whereas the plot and plan views below leave a disabled command unclaimed.
        const std::vector<int> commands = grid->F_getMenuCommands();
        if (std::find(commands.begin(), commands.end(), command) == commands.end())
            return false;
        return answer(grid->F_isCommandEnabled(command), false, [&] { grid->P_onCommand(command); });
    }
    // The Data menu's commands are the Variables pane's whatever view is active: the time plots and
    // the plan views take every command they do not know as theirs.
    // The document's commands (the echo toggle, the new views) are its own, not the views'.
    if (variablesCommand || Application_Base::CBaseDocument::F_hasCommand(command))
        return false;
    if (auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(view))
    {
        // The marker-style gallery's update puts the selected curve's colours into the ribbon's
        // colour buttons, which the colour commands then read.
        if (enabled != nullptr && command == Application_Base_View_1D::CView1D::E_cmdMarkerStyleCurrent)
            plot->F_updateRibbonMarkerStyle();
        // A disabled command is left unclaimed, so the answer that follows can always pass true
        // for enabled.
        if (!plot->F_isCommandEnabled(command))
            return false;
        return answer(true, plot->F_isCommandChecked(command), [&] { plot->P_onCommand(command); });
    }
    if (auto* plan = dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(view))
    {
        // Plan views follow the same rule as time plots: enabled means known, anything else is
        // left unclaimed.
        if (!plan->F_isCommandEnabled(command))
            return false;
        return answer(true, plan->F_isCommandChecked(command), [&] { plan->P_onCommand(command); });
    }
    if (auto* layers = dynamic_cast<Application_Base_View_Plan::CBasePanelViewPlanMgr*>(view))
    {
        if (!layers->F_isCommandEnabled(command))
            return false;
        return answer(true, layers->F_isCommandChecked(command), [&] { layers->P_onCommand(command); });
    }
    if (auto* processing = dynamic_cast<Application_CormalIns_View_Processing::CQorViewProcessing*>(view))
    {
        // The processing view has no checkable commands here, so checked is reported as false.
        if (!processing->F_isCommandEnabled(command))
            return false;
        return answer(true, false, [&] { processing->F_onCommand(command); });
    }
    // A null view ends here as well, because the casts above all give null for it.
    return false;
}

// Turns the dialog's optional result into a plain path: an empty text means that nothing was
// produced. The callers below test for that or pass it on.
std::string F_runImport(E_importDialog kind, const std::vector<std::string>& inputs, QWidget* parent,
                        const std::string& definition = {})
{
    return Application_Base_Dialogs::F_runImportDialog(Application_Base_Dialogs::F_applicationEnvironment(),
                                                       kind, inputs, parent, definition)
        .value_or(std::string());
}

// The data file the project-wide commands work on: the processing's result once it exists, else
// the INS data's file.
std::string F_commandDataFile(const CQorDocument& document)
{
    const Business_Project::CCormalInsProject* project = document.F_getCormalInsProject();
    if (project == nullptr)
        return {};
    // With an error code the file test returns false for a path that cannot be examined, where the
    // other overload would throw.
    std::error_code code;
    // A result file is listed in the project before the first run has written it, so being
    // registered is not enough. Until "run-replay.qdf" exists on disk, the commands work on the
    // INS data's file.
    if (const Business_Processing::CQdfDataFile* result = project->F_getResultFile();
        result != nullptr && std::filesystem::is_regular_file(result->F_getPath(), code))
        return result->F_getPath();
    const Business_Processing::CQdfDataSource* source = project->F_getInsDataSource();
    // Empty when the project has neither a result on disk nor an INS source with a file.
    return source != nullptr && source->F_getDataFile() != nullptr ? source->F_getDataFile()->F_getPath()
                                                                   : std::string();
}
} // namespace

// The path serves as input and output: it is replaced by the converted file on success and left as
// it was when the import produced nothing.
bool CCormalInsDocument::F_convertWaterProfile(std::string& path)
{
    const std::string produced = F_runImport(E_importDialog::waterProfile, {path}, F_getMainFrame());
    if (produced.empty())
        return false;
    path = produced;
    return true;
}

// Writes into the shared hook table in place. The functions stored capture nothing and receive the
// document, view or parent as arguments, so they depend on no object that could go away. A second
// call just assigns the same functions again.
void P_installProgramHooks()
{
    Application_CormalIns::SQorProgramHooks& hooks = Application_CormalIns::F_getProgramHooks();
    hooks.timePlotView = &F_makeTimePlotView;
    hooks.processingView = [](CQorDocument& document) -> QWidget*
    {
        // The processing view gets its drop target later, in P_connectViews, because that needs
        // the variables view.
        auto* view = new Application_CormalIns_View_Processing::CQorViewProcessing(&document);
        view->setObjectName(QStringLiteral("processingView"));
        // The check (its expert mode) and the rows' formats and colours follow the settings.
        QObject::connect(&document, &Application_Base::CBaseDocument::viewsRefreshRequested, view,
                         [view] { view->P_onSettingsChanged(); });
        view->OnInitialUpdate();
        return view;
    };
    hooks.paneView = &F_makePaneView;
    hooks.planView = &F_makePlanView;
    hooks.connectViews = &P_connectViews;
    hooks.viewCommand = &F_viewCommand;
    hooks.viewActivated = [](QWidget* view, bool active)
    {
        // Plan views alone are told about activation; for the other views the call has no effect.
        if (auto* plan = dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(view))
            plan->P_onActivateView(active);
    };
    hooks.timeSynchroPaneClosed = [](QWidget* view)
    {
        // Closing the pane takes away the file a time-synchronisation drag works on, so such a
        // drag is aborted. The interactor test leaves a plot alone when another tool is current.
        auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(view);
        if (plot != nullptr && plot->F_getCurrentInteractor() == &plot->F_getTimeSynchroInteractor())
            plot->P_abortDrag();
    };
    hooks.printView = [](QWidget* view, QPagedPaintDevice& device)
    {
        // Time plots are the one kind printed here; false tells the caller that the view did not
        // print.
        auto* timePlot = dynamic_cast<Application_Base_View_1D::CView1D*>(view);
        if (timePlot == nullptr)
            return false;
        timePlot->P_print(device);
        return true;
    };
    hooks.decodeRawLogs = [](const std::vector<std::string>& rawLogs,
                             QWidget* parent) -> std::unique_ptr<Business_Processing::CPelkorDecodeLog>
    {
        // Null here means that no dialog could be created, and the caller gets null, as it does
        // after a cancel.
        std::unique_ptr<Application_Base_Import::CImportDlg> dialog =
            Application_Base_Dialogs::F_createImportDialog(
                Application_Base_Dialogs::F_applicationEnvironment(), E_importDialog::rawLog, rawLogs,
                parent);
        if (!dialog)
            return nullptr;
        dialog->setObjectName(QStringLiteral("importDialog"));
        if (dialog->exec() != QDialog::Accepted)
            return nullptr;
        // The decode log belongs to this particular dialog type, so a different dialog or a
        // missing log gives null.
        const auto* decoding =
            dynamic_cast<const Application_Base_Import::CImportRizeVarcessingDlg*>(dialog.get());
        if (decoding == nullptr || decoding->F_getDecodeLog() == nullptr)
            return nullptr;
        // The log is copied because the dialog that holds it is destroyed on return.
        return std::make_unique<Business_Processing::CPelkorDecodeLog>(*decoding->F_getDecodeLog());
    };
    hooks.importDecodedText = [](const std::string& input, QWidget* parent)
    { return F_runImport(E_importDialog::insDecoded, {input}, parent); };
    hooks.convertDataFile = [](int kind, const std::string& input, QWidget* parent) -> std::string
    {
        // A file type without an import dialog gives an empty path, the same answer as an import
        // that produced nothing.
        const std::optional<E_importDialog> dialog = Application_Base_Dialogs::F_importDialogOfFileType(kind);
        return dialog ? F_runImport(*dialog, {input}, parent) : std::string();
    };
    hooks.importGenericText = [](const std::string& definition, const std::string& input, QWidget* parent)
    { return F_runImport(E_importDialog::genericText, {input}, parent, definition); };
}

// Adds the menu entries that work on the whole project and not on a selection in the variables
// view. Their actions capture the frame by reference, so the frame must outlive them, and they
// receive the document when they are triggered.
void P_addDialogCommands(Application_CormalIns::CQorProjectMainFrame& frame)
{
    // Ties an action's object name and menu text to the export it runs, so one loop can add them
    // all.
    struct SExport
    {
        const char* name;
        const char* label;
        E_exportDialog kind;
    };
    static constexpr SExport c_exports[] = {
        {"exportGisAction", "GIS file...", E_exportDialog::gis},
        {"exportKmlAction", "KML file...", E_exportDialog::kml},
        {"exportSbetAction", "SBET file...", E_exportDialog::sbet},
        {"exportTextAction", "Text file...", E_exportDialog::text},
        {"exportUserTemplateAction", "User template...", E_exportDialog::userTemplate},
        {"exportReportAction", "QA/QC report...", E_exportDialog::report},
    };
    // A command whose program is not installed is disabled, its tooltip naming the program.
    const auto unavailable = [](Application_Base_Export::T_programKey key)
    {
        // Returns a function and not a text, so the installed programs are checked when the frame
        // asks and not once while the menu is built. The key is captured by value because it is a
        // parameter that is gone by then.
        return [key]
        {
            return Application_Base_Dialogs::F_unavailableText(
                Application_Base_Dialogs::F_applicationEnvironment(), key);
        };
    };
    for (const SExport& entry : c_exports)
    {
        // A copy of the kind is captured, so the action keeps its own value after the loop has
        // moved on to the next entry.
        const E_exportDialog kind = entry.kind;
        frame.F_addProgramCommand(
            QStringLiteral("E&xport"), entry.name, QString::fromLatin1(entry.label),
            [&frame, kind](CQorDocument& document)
            {
                // The export dialog takes the project by reference, so a document without one must
                // stop here.
                if (document.F_getProject() == nullptr)
                    return;
                // The channel and the latitude field are left empty, as there is no selection to
                // take them from; the file comes from F_commandDataFile.
                Application_Base_Dialogs::F_runExportDialog(
                    Application_Base_Dialogs::F_applicationEnvironment(), *document.F_getProject(), kind,
                    F_commandDataFile(document), {}, {}, &frame);
            },
            true, unavailable(Application_Base_Dialogs::F_programKey(kind)));
    }
    frame.F_addProgramCommand(
        QStringLiteral("&Tools"), "differenceToolAction", QStringLiteral("Compare two channels..."),
        [&frame](CQorDocument& document)
        {
            // Just the left side is filled, with the project's current data file; the right side
            // stays empty when the dialog opens.
            Application_Base_Dialogs::S_toolSides sides;
            sides.leftDataFile = F_commandDataFile(document);
            Application_Base_Dialogs::F_runToolDialog(Application_Base_Dialogs::F_applicationEnvironment(),
                                                      document, E_toolDialog::difference, sides, &frame);
        },
        true, unavailable(Application_Base_Dialogs::F_programKey(E_toolDialog::difference)));
    frame.F_addProgramCommand(
        QStringLiteral("&Tools"), "separationToolAction", QStringLiteral("Trajectory separation..."),
        [&frame](CQorDocument& document)
        {
            // Like the difference tool, but with the project's path as well, as
            // P_openVariablesDialog also does for this tool.
            Application_Base_Dialogs::S_toolSides sides;
            sides.leftDataFile = F_commandDataFile(document);
            sides.projectFilePath = document.F_getPathName();
            Application_Base_Dialogs::F_runToolDialog(Application_Base_Dialogs::F_applicationEnvironment(),
                                                      document, E_toolDialog::trajectorySeparation, sides,
                                                      &frame);
        },
        true, unavailable(Application_Base_Dialogs::F_programKey(E_toolDialog::trajectorySeparation)));
    frame.F_addProgramCommand(
        QStringLiteral("&Tools"), "waterProfileEditorAction",
        QStringLiteral("Water profile definition editor..."),
        [&frame](CQorDocument&)
        {
            // The editor works without the document, so the action ignores it, and no availability
            // function is passed for this entry.
            Application_Base_Dialogs::P_runWaterProfileEditor(
                Application_Base_Dialogs::F_applicationEnvironment(), &frame);
        },
        false);
}
} // namespace Application_CormalIns_Program
