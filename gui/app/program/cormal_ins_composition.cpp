#include "gui/app/program/cormal_ins_composition.h"

#include "business/adaptor_library.h"
#include "business/data_files/data_file_type.h"
#include "business/pelkor_decode_log.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/dialogs/water_profile_editor_dlg.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_config_file.h"
#include "gui/views/view_1d.h"
#include "gui/views/view_1d_settings.h"

#include <functional>
#include <memory>

namespace Application_CormalIns_Program
{
namespace
{
using Application_Base::CBaseApplication;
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

// The import dialogs run modally over the wizard with the application's settings; without them
// (no application) nothing is converted.
template <typename T_dialog, typename T_input>
std::unique_ptr<T_dialog> F_runImport(T_input input, QWidget* parent,
                                      const std::function<void(T_dialog&)>& prepare = {})
{
    CBaseApplication* application = CBaseApplication::F_getInstance();
    if (application == nullptr || application->F_getSettings() == nullptr)
        return nullptr;
    auto dialog = std::make_unique<T_dialog>(std::move(input), *application->F_getSettings(), parent);
    dialog->setObjectName(QStringLiteral("importDialog"));
    dialog->P_setGuiFolder(application->F_getProgramFolder());
    if (prepare)
        prepare(*dialog);
    dialog->P_open();
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    return dialog;
}
} // namespace

void P_installProgramHooks()
{
    Application_CormalIns::SQorProgramHooks& hooks = Application_CormalIns::F_getProgramHooks();
    hooks.timePlotView = &F_makeTimePlotView;
    // hooks.processingView stays empty until the processing-parameter view joins the program: the
    // "Processing" pane is there and shows it once set.
    hooks.decodeRawLogs = [](const std::vector<std::string>& rawLogs,
                             QWidget* parent) -> std::unique_ptr<Business_Processing::CPelkorDecodeLog>
    {
        auto dialog = F_runImport<Application_Base_Import::CImportRizeVarcessingDlg>(rawLogs, parent);
        if (!dialog || dialog->F_getDecodeLog() == nullptr)
            return nullptr;
        return std::make_unique<Business_Processing::CPelkorDecodeLog>(*dialog->F_getDecodeLog());
    };
    hooks.importDecodedText = [](const std::string& input, QWidget* parent) -> std::string
    {
        auto dialog = F_runImport<Application_Base_Import::CImportInsDecodedDlg>(input, parent);
        return dialog ? dialog->F_targetPath() : std::string();
    };
    hooks.convertDataFile = [](int kind, const std::string& input, QWidget* parent) -> std::string
    {
        using namespace Application_Base_Import;
        std::unique_ptr<CImportDlg> dialog;
        switch (kind)
        {
        case Storage::E_gpsNmeaFile:
            dialog = F_runImport<CImportGpsNmeaDlg>(input, parent);
            break;
        case Storage::E_usblNmeaFile:
            dialog = F_runImport<CImportUsblPtsagDlg>(input, parent);
            break;
        case Storage::E_gnssProcessedFile:
            dialog = F_runImport<CImportGrafnavDlg>(input, parent);
            break;
        case Storage::E_rdiPd6File:
            dialog = F_runImport<CImportPd6RdiDlg>(input, parent);
            break;
        default:
            break;
        }
        return dialog ? dialog->F_targetPath() : std::string();
    };
    hooks.importGenericText = [](const std::string& definition, const std::string& input,
                                 QWidget* parent) -> std::string
    {
        auto dialog = F_runImport<Application_Base_Import::CImportGenericTextDlg>(
            input, parent,
            [&definition](Application_Base_Import::CImportGenericTextDlg& opened)
            { opened.P_setDefinitionPath(definition); });
        return dialog ? dialog->F_targetPath() : std::string();
    };
}

void P_addDialogCommands(Application_CormalIns::CQorProjectMainFrame& frame)
{
    frame.F_addProgramCommand(
        QStringLiteral("&Tools"), "waterProfileEditorAction",
        QStringLiteral("Water profile definition editor..."),
        [&frame](CQorDocument&)
        {
            CBaseApplication* application = CBaseApplication::F_getInstance();
            if (application == nullptr || application->F_getSettings() == nullptr)
                return;
            auto* dialog = new Application_Base_Import::CWaterProfileDefinitionEditorDlg(
                *application->F_getSettings(), &frame, application->F_getAdaptorLibrary());
            dialog->setObjectName(QStringLiteral("waterProfileEditor"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->P_open();
            dialog->open();
        },
        false);
}
} // namespace Application_CormalIns_Program
