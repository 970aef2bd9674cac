#pragma once

#include "gui/framework/base_project_main_frame.h"
#include "gui/views/statistics_view.h"

#include <cstdint>
#include <string>

namespace Application_Base_View_FileTimeSynchro
{

// The time offset of one data file, or of one channel of it, read and typed in a small grid:
// "File", "Folder", "Channel" (for a channel only) and "Time offset" in the duration adaptor's unit.
class CViewFileTimeSynchro : public Application_Base_View_Statistics::CGridPaneView,
                             public Application_Base::ITimeSynchroView
{
    Q_OBJECT

  public:
    // badParameterColor may be none: 0xFF780000 (dark red) is used.
    CViewFileTimeSynchro(Application_Base::CBaseDocument* document,
                         const Business_Project::CAdaptorLibrary* library,
                         Application::CXmlConfigValue* firstColumnWidth = nullptr,
                         Application::CXmlConfigValue* badParameterColor = nullptr,
                         QWidget* parent = nullptr);
    ~CViewFileTimeSynchro() override;

    // Shows the file and the channel (empty: the whole file).
    void P_showDataFile(Business_Processing::CQdfDataFile* dataFile, const std::string& channel);
    // A trial offset of the time-synchronisation drag, shown without touching the file.
    void P_showTrialOffset(double seconds);
    void P_refreshFormats();
    void OnInitialUpdate();
    void OnUpdate(int hint, const void* object);

    // ITimeSynchroView
    void P_setDataFile(Business_Processing::CQdfDataFile* dataFile,
                       const std::string& dataSourceName) override
    {
        P_showDataFile(dataFile, dataSourceName);
    }
    Business_Processing::CQdfDataFile* F_getDataFile(std::string& dataSourceName) const override
    {
        dataSourceName = m_channel;
        return m_dataFile;
    }

    Tools_Controls_HierarchicalGrid::CHGItmEdit* F_getFileRow() const { return m_fileRow; }
    Tools_Controls_HierarchicalGrid::CHGItmEdit* F_getFolderRow() const { return m_folderRow; }
    Tools_Controls_HierarchicalGrid::CHGItmEdit* F_getChannelRow() const { return m_channelRow; }
    Tools_Controls_HierarchicalGrid::CHGItmEdit* F_getOffsetRow() const { return m_offsetRow; }
    // The text colour of the offset row (0xRRGGBB), or -1 for the grid's.
    int64_t F_getOffsetColor() const { return m_offsetColor; }

  private:
    static void P_onChanged(void* context, Tools_Controls_HierarchicalGrid::CHGItem* item);
    void P_clear();
    void P_writeFileRows();
    std::string F_channelLabel() const;
    void P_setOffsetColor(int64_t rgb);
    const Business_UserInterface_Text::CNumericValueAdaptor* F_durationAdaptor() const;

    Business_Processing::CQdfDataFile* m_dataFile = nullptr;
    std::string m_channel;
    Tools_Controls_HierarchicalGrid::CHGItmEdit* m_fileRow = nullptr;
    Tools_Controls_HierarchicalGrid::CHGItmEdit* m_folderRow = nullptr;
    Tools_Controls_HierarchicalGrid::CHGItmEdit* m_channelRow = nullptr;
    Tools_Controls_HierarchicalGrid::CHGItmEdit* m_offsetRow = nullptr;
    uint32_t m_badColor;
    int64_t m_offsetColor = -1;
};

} // namespace Application_Base_View_FileTimeSynchro
