#pragma once

#include "gui/app/qor_document.h"
#include "gui/framework/user_action.h"

#include <vector>

namespace Business_Gnss
{
class CBaseStation;
}
namespace Business_Processing_Gnss
{
class CQkvReport;
}

namespace Application_CormalIns_UserActions
{
// Imports the base stations the user accepted from a download tool's report: a station the
// project already has from a report is updated, any other is added, and each takes the report's
// data file.
class CLoadQkvReport : public Tools_Application::CUserAction
{
  public:
    // The hints of the views: a station added, a station changed.
    static constexpr int c_hintBaseStationAdded = 62;
    static constexpr int c_hintBaseStationChanged = 63;

    CLoadQkvReport(Application_CormalIns::CQorDocument* document,
                   const Business_Processing_Gnss::CQkvReport& report,
                   std::vector<const Business_Gnss::CBaseStation*> stations)
        : CUserAction(document), m_qorDocument(document), m_report(report), m_stations(std::move(stations))
    {
    }
    bool F_do() override;

  private:
    Application_CormalIns::CQorDocument* m_qorDocument;
    const Business_Processing_Gnss::CQkvReport& m_report;
    std::vector<const Business_Gnss::CBaseStation*> m_stations;
};
} // namespace Application_CormalIns_UserActions
