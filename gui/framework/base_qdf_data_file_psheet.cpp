/*
 * Builds the property dialog of one data file of a document: a general page and, in expert mode, a
 * contents page. The pages reach the document through callbacks set here, which look up labels,
 * rename the file or relocate it. News comes back the other way by the document's update signal,
 * which refreshes the general page once the file has been analysed. The callbacks hold plain
 * pointers, so the document and the data file must outlive the dialog.
 */
#include "gui/framework/base_qdf_data_file_psheet.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_document.h"
#include "gui/framework/dialogs/base_qdf_data_file_pp_contents.h"
#include "gui/framework/dialogs/base_qdf_data_file_pp_general.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace Application_Base
{
namespace
{
// The times are written by the application's adaptor, or by a default one without an application.
const Business_Project::CProcessingTimeAdaptor& F_timeAdaptor()
{
    // Static because a reference into it is returned and must stay valid after the call.
    static const Business_Project::CAdaptorLibrary fallback;
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    // The fallback serves in two cases: there is no application object, or it has no adaptor
    // library.
    const Business_Project::CAdaptorLibrary* library =
        application != nullptr && application->F_getAdaptorLibrary() != nullptr
            ? application->F_getAdaptorLibrary()
            : &fallback;
    return library->F_getProcessingTimeAdaptor();
}
} // namespace

// A given expertMode overrides the settings; it is read during construction only, so it need not
// live longer.
CBaseQdfDataFilePSheet::CBaseQdfDataFilePSheet(CBaseDocument& document,
                                               Business_Processing::CQdfDataFile& dataFile, QWidget* parent,
                                               const bool* expertMode)
    : QDialog(parent), m_pages(new QTabWidget(this))
{
    setWindowTitle("Qdf data file");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    CBaseDocument* owner = &document;
    Business_Processing::CQdfDataFile* file = &dataFile;
    m_general = new CBaseQdfDataFilePPGeneral(
        dataFile,
        [owner, file]
        {
            // The project is fetched at each call instead of being captured, so a document without
            // one gives an empty label.
            const Business_Project::CProject* project = owner->F_getProject();
            return project != nullptr ? project->F_getDataFileLabel(file) : std::string();
        },
        F_timeAdaptor(), m_pages);
    m_general->m_apply = [owner, file](const std::string& label)
    { owner->P_changeDataFileLabel(file, label); };
    m_general->m_locate = [this, owner, file]
    {
        const std::filesystem::path former(file->F_getPath());
        // With an error code, is_directory reports failure as false instead of throwing; a
        // vanished folder thus leaves the start folder empty.
        std::error_code code;
        const std::filesystem::path folder = std::filesystem::is_directory(former.parent_path(), code)
                                                 ? former.parent_path()
                                                 : std::filesystem::path();
        // The extension includes its dot: "run.qdf" gives the filter "Data file (*.qdf)" followed
        // by "All files (*)", while "run" gives the latter alone.
        const QString extension = QString::fromStdString(former.extension().string());
        const QString filter = extension.isEmpty()
                                   ? QStringLiteral("All files (*)")
                                   : QStringLiteral("Data file (*%1);;All files (*)").arg(extension);
        const QString chosen =
            F_askNewPlace(QStringLiteral("Locate %1").arg(QString::fromStdString(former.filename().string())),
                          QString::fromStdString(folder.string()), filter);
        // A cancelled file dialog returns an empty string, and the data file then keeps its place.
        if (!chosen.isEmpty())
            owner->F_relocateDataFile(*file, chosen.toStdString());
    };
    m_pages->addTab(m_general, "General");
    // A located file is analysed in the background: its times are shown when that ends.
    connect(owner, &CBaseDocument::viewsUpdateRequested, this,
            [this, file](int hint, const void* object)
            {
                // The signal also carries other hints and objects, so both are compared; the
                // object serves as an address only and is not dereferenced.
                if (hint == E_hintDataFileAnalysed && object == file)
                    m_general->P_onAnalysed();
            });

    // Stays false when neither the caller nor the application's settings decide.
    bool expert = false;
    if (expertMode != nullptr)
        expert = *expertMode;
    else if (const CBaseApplication* application = CBaseApplication::F_getInstance();
             application != nullptr && application->F_getSettings() != nullptr)
        expert = application->F_getSettings()->general->expertMode->F_getBool();
    if (expert)
    {
        m_contents = new CBaseQdfDataFilePPContents(dataFile.F_getPath(), m_pages);
        // Set before P_fill, so that the labels can already be looked up while the page is filled.
        m_contents->m_displayLabel = [owner, file](const std::string& channel, const std::string& field)
        {
            const Business_Project::CProject* project = owner->F_getProject();
            const Business_DataModel::CDataMeasureDef* measure =
                project != nullptr ? project->F_getDataModel().F_findMeasure(file, channel, field) : nullptr;
            // An empty string tells the page that the project has no measure for this channel and
            // field.
            return measure != nullptr ? measure->F_getDisplayLabel() : std::string();
        };
        m_contents->P_fill();
        m_pages->addTab(m_contents, "Contents");
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Goes through OnOK, not straight to accept, so that the general page is applied first.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CBaseQdfDataFilePSheet::~CBaseQdfDataFilePSheet() = default;

// Blocks until the user picks an existing file or cancels, which gives an empty string.
QString CBaseQdfDataFilePSheet::F_askNewPlace(const QString& title, const QString& folder,
                                              const QString& filter)
{
    return QFileDialog::getOpenFileName(this, title, folder, filter);
}

// When OnApply returns false the dialog stays open with its entries.
void CBaseQdfDataFilePSheet::OnOK()
{
    if (m_general->OnApply())
        accept();
}
} // namespace Application_Base
