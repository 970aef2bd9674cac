#include "gui/app/program/cormal_ins_composition.h"

#include "business/adaptor_library.h"
#include "business/cormal_ins_project.h"
#include "business/pelkor_decode_log.h"
#include "business/qdf_data_file.h"
#include "business/qdf_data_source.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/dialogs/dialog_entry.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_config_file.h"
#include "gui/views/view_1d.h"
#include "gui/views/view_1d_settings.h"

#include <QDialog>

#include <filesystem>
#include <memory>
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

QWidget* F_makeTimePlotView(CQorDocument& document)
{
    CBaseApplication* application = CBaseApplication::F_getInstance();
    Application_Base_View_1D::S_view1DSettings settings;
    const Business_Project::CProcessingTimeAdaptor* timeAdaptor = nullptr;
    if (application != nullptr)
    {
        if (const Application_Base_Configuration::CBaseConfigFile* file = application->F_getSettings())
            settings = Application_Base_View_1D::F_readView1DSettings(*file->view1D, file->printing);
        if (Business_Project::CAdaptorLibrary* library = application->F_getAdaptorLibrary())
            timeAdaptor = &library->F_getProcessingTimeAdaptor();
    }
    auto* view = new Application_Base_View_1D::CView1D(&document, &document.F_getQueryManager(), settings,
                                                       timeAdaptor);
    view->setObjectName(QStringLiteral("timePlotView"));
    view->P_initialUpdate();
    return view;
}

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
    std::error_code code;
    if (const Business_Processing::CQdfDataFile* result = project->F_getResultFile();
        result != nullptr && std::filesystem::is_regular_file(result->F_getPath(), code))
        return result->F_getPath();
    const Business_Processing::CQdfDataSource* source = project->F_getInsDataSource();
    return source != nullptr && source->F_getDataFile() != nullptr ? source->F_getDataFile()->F_getPath()
                                                                   : std::string();
}
} // namespace

bool CCormalInsDocument::F_convertWaterProfile(std::string& path)
{
    const std::string produced = F_runImport(E_importDialog::waterProfile, {path}, F_getMainFrame());
    if (produced.empty())
        return false;
    path = produced;
    return true;
}

void P_installProgramHooks()
{
    Application_CormalIns::SQorProgramHooks& hooks = Application_CormalIns::F_getProgramHooks();
    hooks.timePlotView = &F_makeTimePlotView;
    // hooks.processingView stays empty until the processing-parameter view joins the program: the
    // "Processing" pane is there and shows it once set.
    hooks.printView = [](QWidget* view, QPagedPaintDevice& device)
    {
        auto* timePlot = dynamic_cast<Application_Base_View_1D::CView1D*>(view);
        if (timePlot == nullptr)
            return false;
        timePlot->P_print(device);
        return true;
    };
    hooks.decodeRawLogs = [](const std::vector<std::string>& rawLogs,
                             QWidget* parent) -> std::unique_ptr<Business_Processing::CPelkorDecodeLog>
    {
        std::unique_ptr<Application_Base_Import::CImportDlg> dialog =
            Application_Base_Dialogs::F_createImportDialog(
                Application_Base_Dialogs::F_applicationEnvironment(), E_importDialog::rawLog, rawLogs,
                parent);
        if (!dialog)
            return nullptr;
        dialog->setObjectName(QStringLiteral("importDialog"));
        if (dialog->exec() != QDialog::Accepted)
            return nullptr;
        const auto* decoding =
            dynamic_cast<const Application_Base_Import::CImportRizeVarcessingDlg*>(dialog.get());
        if (decoding == nullptr || decoding->F_getDecodeLog() == nullptr)
            return nullptr;
        return std::make_unique<Business_Processing::CPelkorDecodeLog>(*decoding->F_getDecodeLog());
    };
    hooks.importDecodedText = [](const std::string& input, QWidget* parent)
    { return F_runImport(E_importDialog::insDecoded, {input}, parent); };
    hooks.convertDataFile = [](int kind, const std::string& input, QWidget* parent) -> std::string
    {
        const std::optional<E_importDialog> dialog = Application_Base_Dialogs::F_importDialogOfFileType(kind);
        return dialog ? F_runImport(*dialog, {input}, parent) : std::string();
    };
    hooks.importGenericText = [](const std::string& definition, const std::string& input, QWidget* parent)
    { return F_runImport(E_importDialog::genericText, {input}, parent, definition); };
}

void P_addDialogCommands(Application_CormalIns::CQorProjectMainFrame& frame)
{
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
    for (const SExport& entry : c_exports)
    {
        const E_exportDialog kind = entry.kind;
        frame.F_addProgramCommand(
            QStringLiteral("E&xport"), entry.name, QString::fromLatin1(entry.label),
            [&frame, kind](CQorDocument& document)
            {
                if (document.F_getProject() == nullptr)
                    return;
                Application_Base_Dialogs::F_runExportDialog(
                    Application_Base_Dialogs::F_applicationEnvironment(), *document.F_getProject(), kind,
                    F_commandDataFile(document), {}, {}, &frame);
            },
            true);
    }
    frame.F_addProgramCommand(
        QStringLiteral("&Tools"), "differenceToolAction", QStringLiteral("Compare two channels..."),
        [&frame](CQorDocument& document)
        {
            Application_Base_Dialogs::S_toolSides sides;
            sides.leftDataFile = F_commandDataFile(document);
            Application_Base_Dialogs::F_runToolDialog(Application_Base_Dialogs::F_applicationEnvironment(),
                                                      document, E_toolDialog::difference, sides, &frame);
        },
        true);
    frame.F_addProgramCommand(
        QStringLiteral("&Tools"), "separationToolAction", QStringLiteral("Trajectory separation..."),
        [&frame](CQorDocument& document)
        {
            Application_Base_Dialogs::S_toolSides sides;
            sides.leftDataFile = F_commandDataFile(document);
            sides.projectFilePath = document.F_getPathName();
            Application_Base_Dialogs::F_runToolDialog(Application_Base_Dialogs::F_applicationEnvironment(),
                                                      document, E_toolDialog::trajectorySeparation, sides,
                                                      &frame);
        },
        true);
    frame.F_addProgramCommand(
        QStringLiteral("&Tools"), "waterProfileEditorAction",
        QStringLiteral("Water profile definition editor..."),
        [&frame](CQorDocument&)
        {
            Application_Base_Dialogs::P_runWaterProfileEditor(
                Application_Base_Dialogs::F_applicationEnvironment(), &frame);
        },
        false);
}
} // namespace Application_CormalIns_Program
