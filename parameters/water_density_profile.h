/*
 * Holds the plain data of one profile: a database path, a date, that date as a processing time,
 * and a position in degrees. The setters work on their own field and derive nothing, so whoever
 * changes the date also has to bring the processing time up to date.
 */
#pragma once

#include "business/time/processing_time.h"
#include "foundation/date_time.h"

#include <string>

namespace PelkorIns::Business_Processing_Ins
{

// A water-density profile of a database, used from its date on.
class CWaterDensityProfile
{
  public:
    CWaterDensityProfile() = default;
    // Leaves the processing time undefined: it is not worked out from the date here, and
    // P_setProcessingTime has to supply it.
    CWaterDensityProfile(const std::string& databasePath, const Tools_DateTime::CDateTime& date,
                         double latitude, double longitude)
        : m_databasePath(databasePath), m_date(date), m_latitude(latitude), m_longitude(longitude)
    {
    }
    virtual ~CWaterDensityProfile() = default;

    // The getters that answer a reference point into this object, so a kept reference sees later
    // set calls and ends with the object.
    const std::string& F_getDatabasePath() const { return m_databasePath; }
    void P_setDatabasePath(const std::string& path) { m_databasePath = path; }
    const Tools_DateTime::CDateTime& F_getDate() const { return m_date; }
    void P_setDate(const Tools_DateTime::CDateTime& date) { m_date = date; }
    // The date as a processing time; undefined until the profile times are updated.
    const ::Business_Processing::CProcessingTime& F_getProcessingTime() const { return m_processingTime; }
    void P_setProcessingTime(const ::Business_Processing::CProcessingTime& time) { m_processingTime = time; }
    // Degrees.
    double F_getLatitude() const { return m_latitude; }
    void P_setLatitude(double latitude) { m_latitude = latitude; }
    double F_getLongitude() const { return m_longitude; }
    void P_setLongitude(double longitude) { m_longitude = longitude; }

  private:
    std::string m_databasePath;
    Tools_DateTime::CDateTime m_date;
    ::Business_Processing::CProcessingTime m_processingTime{
        ::Business_Processing::CProcessingTime::E_undefined};
    double m_latitude = 0.0;
    double m_longitude = 0.0;
};

} // namespace PelkorIns::Business_Processing_Ins

namespace Business_Processing_Ins
{
using PelkorIns::Business_Processing_Ins::CWaterDensityProfile;
}
