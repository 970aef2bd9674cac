/*
 * Copies the accepted base stations into the open project, matched by id, and tells the views of
 * each change.
 */
#include "gui/app/load_qkv_report.h"

#include "business/processing/dazov_processing_parameters.h"
#include "business/project/qkv_report.h"
#include "business/sensors/base_station.h"

namespace Application_CormalIns_UserActions
{
bool CLoadQkvReport::F_do()
{
    Business_Project::CCormalInsProject* project = m_qorDocument->F_getCormalInsProject();
    // Without a project nothing is imported, yet the action still counts as done.
    if (project == nullptr)
        return true;
    auto& gnss = project->F_getGnssParameters();
    for (const Business_Gnss::CBaseStation* listed : m_stations)
    {
        Business_Gnss::CBaseStation* station = gnss.F_findBaseStation(listed->F_getId());
        const bool added = station == nullptr;
        if (added)
            station = gnss.F_addBaseStation();
        if (station == nullptr)
            continue;
        *station = *listed;
        m_qorDocument->P_setModified(true);
        m_qorDocument->P_setProcessingChanged(true);
        m_qorDocument->P_updateAllViews(added ? c_hintBaseStationAdded : c_hintBaseStationChanged, station);
        // The report is asked with its own station, not the project's copy. The views were updated
        // before the data file was set, hence the second hint.
        gnss.P_setBaseStationDataFile(station, m_report.F_getDataFile(listed));
        m_qorDocument->P_updateAllViews(c_hintBaseStationChanged, station);
    }
    return true;
}
} // namespace Application_CormalIns_UserActions
