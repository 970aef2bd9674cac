/*
 * Shows the time offset of a data file or of one of its channels in a grid and passes typed
 * changes to the document. P_showDataFile fills the rows and remembers file and channel, which the
 * other methods then work on. A typed value comes back through the grid's change handler, is
 * parsed and checked, and goes to the document; the document's update hints lead through OnUpdate
 * to a fresh display. The file pointer is borrowed, so the hint that announces the file's removal
 * must clear it.
 */
#include "gui/views/file_time_sync_view.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "foundation/xml_config_value.h"
#include "gui/framework/base_document.h"

#include <QApplication>

#include <cmath>
#include <filesystem>

namespace Application_Base_View_FileTimeSynchro
{
using Tools_Controls_HierarchicalGrid::CHGItem;
using Tools_Controls_HierarchicalGrid::CHGItmEdit;

namespace
{
using enum Application_Base::E_updateHint;

CHGItmEdit* F_makeRow(const char* label, bool readOnly)
{
    auto* row = new CHGItmEdit(label, "");
    row->m_readOnly = readOnly;
    return row;
}

// Ticks are 100 ns. Whole seconds and remainder are converted apart, so a large tick count does
// not lose its low digits before the division. Both parts carry the sign: -15000000 ticks give -1
// - 0.5 = -1.5.
double F_toSeconds(const Tools_DateTime::CDateTimeSpan& span)
{
    const int64_t ticks = span.F_getTicks();
    return static_cast<double>(ticks / 10000000) + static_cast<double>(ticks % 10000000) / 1e7;
}
} // namespace

// The colour mask drops the top byte, so 0xFF780000 becomes 0x780000 and no configured colour can
// equal the -1 that stands for the grid's own colour.
CViewFileTimeSynchro::CViewFileTimeSynchro(Application_Base::CBaseDocument* document,
                                           const Business_Project::CAdaptorLibrary* library,
                                           Application::CXmlConfigValue* firstColumnWidth,
                                           Application::CXmlConfigValue* badParameterColor, QWidget* parent)
    : CGridPaneView(document, library, firstColumnWidth, 100, parent),
      m_badColor((badParameterColor ? badParameterColor->F_getColor() : 0xFF780000u) & 0xFFFFFFu)
{
    F_getGrid().m_changeHandler = &CViewFileTimeSynchro::P_onChanged;
    F_getGrid().m_changeContext = this;
    if (document)
        connect(document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { OnUpdate(hint, object); });
}

// Detached so that no change the grid reports while the base class is torn down reaches a view
// whose own members are already gone.
CViewFileTimeSynchro::~CViewFileTimeSynchro()
{
    F_getGrid().m_changeHandler = nullptr;
}

const Business_UserInterface_Text::CNumericValueAdaptor* CViewFileTimeSynchro::F_durationAdaptor() const
{
    return F_getLibrary().F_getAdaptor(Business_Project::CAdaptorLibrary::E_duration);
}

// The row pointers are reset together with the grid's items, since P_showDataFile takes a non-null
// pointer as a row it can reuse.
void CViewFileTimeSynchro::P_clear()
{
    F_getGrid().P_deleteAllItems();
    m_fileRow = m_folderRow = m_channelRow = m_offsetRow = nullptr;
    m_dataFile = nullptr;
    m_channel.clear();
    m_offsetColor = -1;
}

void CViewFileTimeSynchro::OnInitialUpdate()
{
    P_clear();
    update();
}

void CViewFileTimeSynchro::P_setOffsetColor(int64_t rgb)
{
    m_offsetColor = rgb;
    if (m_offsetRow)
        m_offsetRow->P_setTextColor(rgb);
}

void CViewFileTimeSynchro::P_writeFileRows()
{
    if (!m_dataFile || !m_fileRow || !m_folderRow)
        return;
    // The error code overload reports a failure instead of throwing; the path is then shown as the
    // file holds it.
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(m_dataFile->F_getPath(), error);
    if (error)
        path = m_dataFile->F_getPath();
    m_fileRow->P_setValueText(path.filename().string());
    m_folderRow->P_setValueText(path.parent_path().string());
}

// Falls back to the channel's own name when there is no document, project or layer, or when the
// layer's display name is empty.
std::string CViewFileTimeSynchro::F_channelLabel() const
{
    Business_Project::CProject* project = F_getDocument() ? F_getDocument()->F_getProject() : nullptr;
    if (project)
        if (const Business_DataModel::CDataLayer* layer =
                project->F_getDataModel().F_findLayer(m_dataFile, m_channel))
            if (!layer->F_getDisplayName().empty())
                return layer->F_getDisplayName();
    return m_channel;
}

void CViewFileTimeSynchro::P_showDataFile(Business_Processing::CQdfDataFile* dataFile,
                                          const std::string& channel)
{
    // Must come before m_dataFile and m_channel change: a change reported by the open edit then
    // still goes to the file and channel it was typed for.
    P_commitEdit();
    if (!dataFile)
        return;
    if (!m_fileRow)
    {
        m_fileRow = F_makeRow("File", true);
        F_getGrid().F_insertItem(m_fileRow);
    }
    if (!m_folderRow)
    {
        m_folderRow = F_makeRow("Folder", true);
        F_getGrid().F_insertItem(m_folderRow, m_fileRow);
    }
    m_dataFile = dataFile;
    P_writeFileRows();
    // Going from a channel to the whole file drops the channel row. P_removeItem only takes it out
    // of the grid, so it is deleted here, and the null pointer lets a later channel create a new
    // one.
    if (m_channelRow && channel.empty())
    {
        F_getGrid().P_removeItem(m_channelRow);
        delete m_channelRow;
        m_channelRow = nullptr;
    }
    m_channel = channel;
    if (!channel.empty())
    {
        if (!m_channelRow)
        {
            m_channelRow = F_makeRow("Channel", true);
            F_getGrid().F_insertItem(m_channelRow, m_folderRow);
        }
        m_channelRow->P_setValueText(F_channelLabel());
    }
    if (!m_offsetRow)
    {
        m_offsetRow = F_makeRow("Time offset", false);
        F_getGrid().F_insertItem(m_offsetRow, m_channelRow ? m_channelRow : m_folderRow);
    }
    const Tools_DateTime::CDateTimeSpan offset =
        channel.empty() ? dataFile->F_getTimeOffset() : dataFile->F_getChannelTimeOffset(channel);
    std::string text;
    const double seconds = F_toSeconds(offset);
    if (const auto* adaptor = F_durationAdaptor(); !adaptor || !adaptor->F_format(seconds, text))
        text = F_formatWithoutAdaptor(seconds);
    m_offsetRow->P_setValueText(text);
    P_setOffsetColor(-1);
    // Without a document the row stays editable, but P_onChanged then has nowhere to apply the
    // value.
    m_offsetRow->m_readOnly =
        F_getDocument() && !F_getDocument()->F_isTimeOffsetChangeable(dataFile, channel);
    update();
}

// Changes only the row's text; m_dataFile keeps its offset, and the next P_showDataFile writes
// that offset over the trial value.
void CViewFileTimeSynchro::P_showTrialOffset(double seconds)
{
    if (!m_offsetRow)
        return;
    std::string text;
    if (const auto* adaptor = F_durationAdaptor(); !adaptor || !adaptor->F_format(seconds, text))
        text = F_formatWithoutAdaptor(seconds);
    m_offsetRow->P_setValueText(text);
    P_setOffsetColor(-1);
    // Paints at once instead of queuing as update() does, so the value keeps up with the drag.
    repaint();
}

// A static function because the grid holds a plain function pointer; the context is the view set
// in the constructor. Changes in other rows, or with no file shown, are ignored.
void CViewFileTimeSynchro::P_onChanged(void* context, CHGItem* item)
{
    auto* view = static_cast<CViewFileTimeSynchro*>(context);
    if (item != view->m_offsetRow || !view->m_dataFile)
        return;
    double seconds = 0.0;
    // The limit keeps the tick count inside int64_t: 9.0e11 s times 1e7 is 9.0e18, below the
    // maximum of about 9.22e18. Without an adaptor nothing can be parsed, so any typed text is
    // refused.
    const auto* adaptor = view->F_durationAdaptor();
    if (!adaptor || !adaptor->F_parse(view->m_offsetRow->F_getValueText(), seconds) ||
        !std::isfinite(seconds) || std::fabs(seconds) > 9.0e11)
    {
        // Not applied: shown in the bad-parameter colour until a readable offset is typed.
        view->P_setOffsetColor(view->m_badColor);
        return;
    }
    view->P_setOffsetColor(-1);
    // Rounded half away from zero to 100 ns.
    const Tools_DateTime::CDateTimeSpan offset(static_cast<int64_t>(std::llround(seconds * 1e7)));
    if (view->F_getDocument())
        view->F_getDocument()->P_changeFileTimeSynchro(view->m_dataFile, view->m_channel, offset);
}

// Reads the value back from the row's own text and not from the file, so a trial offset survives.
// Text that cannot be parsed stays as typed.
void CViewFileTimeSynchro::P_refreshFormats()
{
    if (!m_offsetRow)
        return;
    double seconds = 0.0;
    std::string text;
    if (const auto* adaptor = F_durationAdaptor(); adaptor &&
                                                   adaptor->F_parse(m_offsetRow->F_getValueText(), seconds) &&
                                                   adaptor->F_format(seconds, text))
        m_offsetRow->P_setValueText(text);
    update();
}

void CViewFileTimeSynchro::OnUpdate(int hint, const void* object)
{
    switch (hint)
    {
    case 0:
        P_clear();
        break;
    case E_hintDataFileAboutToBeRemoved:
        // The hint's object is only compared by address, so hints about other files leave the view
        // alone.
        if (m_dataFile && object == m_dataFile)
        {
            P_clear();
            // The members are already cleared, so P_onChanged returns early and a late commit
            // cannot change the file that is going away.
            P_commitEdit();
            // The pane is hidden only if this view lies inside it; a view placed elsewhere is just
            // emptied.
            if (Application_Base::CBaseProjectMainFrame* frame =
                    Application_Base::CBaseProjectMainFrame::F_find())
                if (QWidget* pane = frame->F_getTimeSynchroPane(); pane && pane->isAncestorOf(this))
                    pane->hide();
        }
        break;
    case E_hintDataFileReloaded:
        if (m_channelRow)
        {
            // The reload may have changed the layer's display name, so the label is looked up
            // again and written only if it differs.
            const std::string label = F_channelLabel();
            if (label != m_channelRow->F_getValueText())
                m_channelRow->P_setValueText(label);
        }
        break;
    case E_hintDataFilePath:
        if (m_dataFile && object == m_dataFile)
            P_writeFileRows();
        break;
    case E_hintDataFileTimeOffset:
        // File and channel offsets are read separately, so this hint matters only while the whole
        // file is shown. Showing the file again also refreshes the read-only state and resets the
        // text colour.
        if (m_dataFile && object == m_dataFile && m_channel.empty())
            P_showDataFile(m_dataFile, m_channel);
        break;
    case E_hintChannelTimeOffset:
        // The hint names the file only; the shown channel's offset is shown again.
        if (m_dataFile && object == m_dataFile && !m_channel.empty())
            P_showDataFile(m_dataFile, m_channel);
        break;
    default:
        break;
    }
}

} // namespace Application_Base_View_FileTimeSynchro
