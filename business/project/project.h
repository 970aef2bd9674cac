#pragma once

#include "business/data_model/data_model.h"
#include "business/project/owned_list.h"
#include "business/project/qdf_data_file.h"
#include "business/project/spatial_reference.h"
#include "business/time/processing_period.h"
#include "business/time/processing_time_reference.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/iv_settings.h"
#include "business/views/plan_sheet.h"
#include "business/views/sheet.h"
#include "business/views/statistics.h"
#include "foundation/business_object.h"
#include "foundation/date_time.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataModel
{
class CDataGroup;
}

namespace Business_Project
{

// What any project kind has: the data files and their labels, their display model, the views
// (time and plan sheets), the instant values, the statistics, the time reference that turns data
// times into processing times, and the spatial reference of the plan views. Used on the GUI thread
// only; failures are reported by the results alone.
class CProject : public Business::CBusinessObject
{
  public:
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;
    // Deletes the statistics, time sheets, plan sheets, instant values, data model, data files and
    // spatial reference, in that order.
    ~CProject() override;

    // Whether the data file may leave the project.
    virtual bool F_canRemoveDataFile(const Business_Processing::CQdfDataFile* dataFile) const = 0;
    // Deletes the statistic; false when it is not in the project.
    virtual bool F_removeStatistics(const CStatistics* statistics);
    // Takes the file out of every statistic, view, instant value and data-model layer, then deletes
    // it; false, changing nothing, when F_canRemoveDataFile refuses or the file is not in the project.
    virtual bool F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile);
    // Whether a QDF file overlaps the project's INS data; false (flag untouched) at this level.
    virtual bool F_isCoveredByInsData(const std::string& path, bool& covered) const;
    // The union of the data files' periods.
    virtual Business_Processing::CProcessingPeriod F_getProcessingPeriod() const;
    // The IMU logging frequency in Hz; 0 at this level.
    virtual uint32_t F_getImuFrequency() const { return 0; }

    // Data files. Paths are compared after resolution (a relative path joined to the current
    // directory, dot segments resolved); file names compare with case, as on the file system.
    const Business::TOwnedList<Business_Processing::CQdfDataFile>& F_getDataFiles() const
    {
        return m_dataFiles;
    }
    bool F_hasDataFile(const std::string& path) const;
    Business_Processing::CQdfDataFile* F_findDataFile(const std::string& path) const;
    // A new data file on the resolved path, bound to the time reference, with its data-model
    // layers; none, changing nothing, when the path is already in the project. The file stays even
    // when its layers cannot be read.
    Business_Processing::CQdfDataFile* F_addDataFile(const std::string& path);
    std::string F_getDataFileLabel(const Business_Processing::CQdfDataFile* dataFile) const;
    // Ignored for a file that is not in the project.
    void P_setDataFileLabel(const Business_Processing::CQdfDataFile* dataFile, const std::string& label);
    bool F_isProjectDataFile(const Business_Processing::CQdfDataFile* dataFile) const;

    Business_DataModel::CDataModel& F_getDataModel() { return *m_dataModel; }
    const Business_DataModel::CDataModel& F_getDataModel() const { return *m_dataModel; }
    Business_Processing::CProcessingTimeReference& F_getTimeReference() { return m_timeReference; }
    const Business_Processing::CProcessingTimeReference& F_getTimeReference() const
    {
        return m_timeReference;
    }

    // Every sheet, time and plan, in creation order.
    const std::vector<CSheet*>& F_getSheets() const { return m_sheets; }
    const Business::TOwnedList<Business_Graphics::C1DGraphicSheet>& F_getGraphicSheets() const
    {
        return m_timeSheets;
    }
    const Business::TOwnedList<Business_Plan::CPlanSheet>& F_getPlanSheets() const { return m_planSheets; }
    // A time sheet over the project's processing period when that is defined and lasts at least
    // 1 s, else over 0 s to 3600 s.
    Business_Graphics::C1DGraphicSheet* F_addGraphicSheet();
    bool F_removeGraphicSheet(const Business_Graphics::C1DGraphicSheet* sheet);
    // Deletes the graphic from the first time sheet that holds it.
    bool F_removeGraphic(const Business_Graphics::C1DGraphic* graphic);
    Business_Plan::CPlanSheet* F_addPlanSheet();
    bool F_removePlanSheet(const Business_Plan::CPlanSheet* sheet);

    Business_InstantValues::CIVSettings& F_getInstantValues() { return *m_instantValues; }
    const Business_InstantValues::CIVSettings& F_getInstantValues() const { return *m_instantValues; }
    // Adds the group's measures and enumerations, nested groups depth first.
    void P_addGroupToInstantValues(const Business_DataModel::CDataGroup& group);

    const Business::TOwnedList<CStatistics>& F_getStatistics() const { return m_statistics; }
    CStatistics* F_addStatistics(const Business_Processing::CProcessingTime& from,
                                 const Business_Processing::CProcessingTime& to, const std::string& label,
                                 const Business_Processing::CQdfDataFile* dataFile,
                                 const std::string& channel, const std::string& field,
                                 const std::string& groupingField, int32_t groupingValue);
    CStatistics* F_findStatistics(const std::string& name) const;

    // None until one is set.
    const Business_Positioning::CSpatialReference* F_getSpatialReference() const
    {
        return m_spatialReference.get();
    }
    void P_setSpatialReference(const std::string& name, int32_t syntax, const std::string& definition);
    void P_removeSpatialReference() { m_spatialReference.reset(); }

    // The UTC times of the first and last date-tagged packets of a QDF file, from its UTC channel.
    // Every packet's frame is checked before its payload is read, so a damaged file fails at once.
    static bool F_getQdfFileUtcRange(const std::string& path, Tools_DateTime::CDateTime& firstUtc,
                                     Tools_DateTime::CDateTime& lastUtc);

  protected:
    CProject();

  private:
    Business::TOwnedList<Business_Processing::CQdfDataFile> m_dataFiles;
    std::map<const Business_Processing::CQdfDataFile*, std::string> m_dataFileLabels;
    std::unique_ptr<Business_DataModel::CDataModel> m_dataModel;
    std::vector<CSheet*> m_sheets;
    Business_Processing::CProcessingTimeReference m_timeReference;
    Business::TOwnedList<Business_Graphics::C1DGraphicSheet> m_timeSheets;
    Business::TOwnedList<Business_Plan::CPlanSheet> m_planSheets;
    std::unique_ptr<Business_InstantValues::CIVSettings> m_instantValues;
    Business::TOwnedList<CStatistics> m_statistics;
    std::unique_ptr<Business_Positioning::CSpatialReference> m_spatialReference;
};

} // namespace Business_Project
