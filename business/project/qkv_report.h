#pragma once

#include "business/project/owned_list.h"
#include "business/sensors/base_station.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <map>
#include <string>

namespace Business_Processing_Gnss
{

// The report of the GNSS download tool: the stations it fetched, each with its data file and the
// outcome of its download.
class CQkvReport : public Business::CBusinessObject
{
  public:
    static constexpr int32_t s_statusNotReported = 0;
    static constexpr int32_t s_statusSuccess = 1;
    static constexpr int32_t s_statusFailure = 2;

    using TBaseStations = Business::TOwnedList<Business_Gnss::CBaseStation>;

    CQkvReport() = default;
    CQkvReport(const CQkvReport&) = delete;
    CQkvReport& operator=(const CQkvReport&) = delete;

    // Appends a station with an empty data file and status 0.
    Business_Gnss::CBaseStation* F_addBaseStation();
    const TBaseStations& F_getBaseStations() const { return m_baseStations; }

    std::string F_getDataFile(const Business_Gnss::CBaseStation* station) const;
    void P_setDataFile(const Business_Gnss::CBaseStation* station, const std::string& path);
    int32_t F_getStatus(const Business_Gnss::CBaseStation* station) const;
    void P_setStatus(const Business_Gnss::CBaseStation* station, int32_t status);

    // The status of a report's "status" text: "ok", "success" or "successful" in any case give
    // success, any other text failure.
    static int32_t F_statusFromText(const std::string& text);

  private:
    std::map<const Business_Gnss::CBaseStation*, std::string> m_dataFiles;
    std::map<const Business_Gnss::CBaseStation*, int32_t> m_statuses;
    TBaseStations m_baseStations;
};

} // namespace Business_Processing_Gnss
