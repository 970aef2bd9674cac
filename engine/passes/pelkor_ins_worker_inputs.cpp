// The worker's parameter check, its input data files and the water density profiles.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "parameters/parameter_review.h"
#include "qdf/gnss_processed_file.h"
#include "qdf/qdf_ins_packets.h"
#include "storage_xml/dom/element_readers.h"
#include "vorna/vorna.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Application_PelkorIns
{

namespace
{

// The identifier of the input that stands for the GNSS engine's computed positions.
constexpr const char* c_internalFile = "internal";
constexpr double c_radiansPerDegree = 0.0174532925199433;
constexpr double c_earthRadiusKm = 6371.0;
// Starting bound of the search by position: a profile must lie nearer than this to be chosen. The
// largest distance on the sphere used here is pi * 6371, about 20015 km.
constexpr double c_farthestProfileKm = 20000.0;

// The pseudo file through which the readers of the GNSS engine's positions are bound: never on
// disk, one GPS channel "gnssEngine".
std::unique_ptr<Storage_Qdf::CQdfFile> F_createGnssEngineFile()
{
    auto file = std::make_unique<Storage_Qdf_Gnss::CGnssProcessedFile>();
    // The packet definition is created first because the channel refers to it by its identifier.
    if (!Storage_Qdf_Ins::CQdfGpsPacketV3::F_createPacketDef(*file) ||
        !file->F_addChannel(0, Business_Processing::CQdfDataSource::s_gnssEngineChannel,
                            "post processed Endgine", Storage_Qdf_Ins::CQdfGpsPacketV3::kPacketDefId))
        return nullptr;
    return file;
}

// Great-circle distance in kilometres; the cosine is held in [-1, 1] so that rounding cannot turn
// two coincident points into no distance at all.
double F_distanceKm(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // Spherical law of cosines, with all four angles in radians; callers convert degrees
    // beforehand.
    double cosine = std::sin(latitude1) * std::sin(latitude2) +
                    std::cos(latitude1) * std::cos(latitude2) * std::cos(longitude2 - longitude1);
    cosine = std::fmax(-1.0, std::fmin(1.0, cosine));
    return c_earthRadiusKm * std::acos(cosine);
}

std::string F_secondsText(const Business_Processing::CProcessingTime& time)
{
    char text[64];
    // Four decimals show the time to 0.1 ms: 12.5 s is written "12.5000".
    std::snprintf(text, sizeof text, "%.4f", time.F_getElapsedTime().F_getSeconds());
    return text;
}

std::string F_systemReason(int error)
{
    // Zero means that no system error was recorded; strerror would then describe a success in the
    // middle of a failure message.
    return error != 0 ? std::strerror(error) : "unknown reason";
}

// Closes the database whatever happened.
struct _S_database
{
    sqlite3* handle = nullptr;
    // SQLite may hand out a handle even when opening fails, and that one must be closed too;
    // closing a null handle does nothing. Statements have to be finalized before this runs, so
    // they are declared after the database and destroyed before it.
    ~_S_database() { sqlite3_close(handle); }
};

struct _S_statement
{
    sqlite3_stmt* handle = nullptr;
    ~_S_statement() { sqlite3_finalize(handle); }
};

} // namespace

// Runs the general check first, then the checks that need the worker's messages. An unsupported
// navigation mode or a negative deviation ends the check at the first one found, while bad output
// rates are all reported before the result is returned. Calibration periods only cause warnings.
bool CPelkorInsWorkerThread::F_checkParameters(TParameters& parameters)
{
    if (!PelkorIns::F_checkParameters(parameters, m_notifier))
        return false;
    const auto& filter = parameters.F_getFilterParameters();
    // The job's files name a mode the filter has not (Travel lock): refused here, before anything
    // is written, rather than by the filter once the pass reaches its period.
    using TNavigationMode = ::Business_Processing_Ins::CNavigationMode;
    // The test relies on the supported modes lying between s_modeNone and s_modeAero, both
    // included; a mode added outside that range would be refused here.
    for (const auto& navigation : filter.F_getNavigationModes())
        if (navigation->F_getMode() < TNavigationMode::s_modeNone ||
            navigation->F_getMode() > TNavigationMode::s_modeAero)
        {
            P_sendMessage(E_error, MessageId::navigationModeUnsupported,
                          {Business::F_codeToText(Storage_Xml::ReaderKeywords::s_navigationMode,
                                                  navigation->F_getMode())});
            return false;
        }
    P_checkCalibrationPeriods(parameters);
    // A negative standard deviation would reach the filter, which refuses it only when it is fed.
    for (const auto& held : parameters.F_getAidingSensors())
    {
        const ::Business_Inertial::CAidingSensor& sensor = held->F_getSensor();
        const auto* sensorParameters = filter.F_getAidingSensorParameters(&sensor);
        // Only sensors enabled in the filter parameters are judged, so a negative deviation left
        // in a disabled one does not stop the job.
        if (!sensorParameters || !sensorParameters->F_isEnabled())
            continue;
        // Reports the value and yields false, so that a caller can return its result directly.
        const auto refuse = [&](const char* item, double value)
        {
            P_sendMessage(E_error, MessageId::negativeSensorSd,
                          {sensor.F_getLabel(), sensor.F_getTypeName(), item, F_numberText(value)});
            return false;
        };
        using TUserSd = ::Business_Processing_Ins::CUserSd;
        for (const auto& userSd : sensorParameters->F_getUserSds())
        {
            // A raw data entry is passed over whatever its value. In the other modes the value is
            // a deviation or a factor on one, and zero is accepted for both.
            const auto& value = userSd->F_getValue();
            if (userSd->F_getMode() == TUserSd::s_modeRawData || !value.F_isValid() ||
                !(value.F_getValue() < 0.0))
                continue;
            return refuse(userSd->F_getMode() == TUserSd::s_modeFixed ? "userSd value" : "userSd factor",
                          value.F_getValue());
        }
        for (const auto& minimumSd : sensorParameters->F_getMinimumSds())
            if (minimumSd->F_isEnabled() && minimumSd->F_getValue().F_isValid() &&
                minimumSd->F_getValue().F_getValue() < 0.0)
                return refuse("minimumSd value", minimumSd->F_getValue().F_getValue());
    }
    // A rate is the time between two navigation packets of its output; one that rounds to no time
    // at all (the output times count tenths of a microsecond) would give none.
    bool ratesPositive = true;
    for (const auto& output : parameters.F_getOutputs())
        for (const auto& rate : output->F_getOutputRates())
        {
            const auto& value = rate->F_getValue();
            // Written as the condition to accept, so a value that is not a number is refused along
            // with zero and negative ones. With ten million ticks a second, 0.00000005 s is half a
            // tick and passes, while 0.00000004 s is 0.4 tick and is refused.
            if (!value.F_isValid() ||
                value.F_getValue() * static_cast<double>(Tools_DateTime::c_ticksPerSecond) >= 0.5)
                continue;
            P_sendMessage(E_error, MessageId::outputRateNotPositive,
                          {output->F_getLabel(), F_numberText(value.F_getValue())});
            ratesPositive = false;
        }
    return ratesPositive;
}

// Warns for each calibration period of a job in which no enabled sensor can be calibrated. It
// changes no parameter and does not stop the run.
void CPelkorInsWorkerThread::P_checkCalibrationPeriods(const TParameters& parameters)
{
    using TCalibration = ::Business_Processing_Ins::CCalibrationMode;
    const auto& filter = parameters.F_getFilterParameters();
    // The filter calibrates the first bottom-track DVL, or else the odometer; the other speed sensors
    // are named.
    bool bottomTrack = false;
    std::string others;
    for (const auto& held : parameters.F_getAidingSensors())
    {
        const ::Business_Inertial::CAidingSensor& sensor = held->F_getSensor();
        const auto* sensorParameters = filter.F_getAidingSensorParameters(&sensor);
        if (!sensorParameters || !sensorParameters->F_isEnabled() ||
            !dynamic_cast<const ::Business_Inertial::CSpeedSensor*>(&sensor))
            continue;
        const auto* dvl = dynamic_cast<const ::Business_Inertial::CDvl*>(&sensor);
        // A DVL counts unless it tracks the water, and an odometer counts whatever its settings. A
        // water-track DVL therefore ends up in the list of other sensors named in the warning.
        if ((dvl && dvl->F_getTrack() != ::Business_Inertial::CDvl::s_trackWater) ||
            dynamic_cast<const ::Business_Inertial::CDmi*>(&sensor))
            bottomTrack = true;
        else
            others +=
                (others.empty() ? "" : ", ") + sensor.F_getTypeName() + " '" + sensor.F_getLabel() + "'";
    }
    if (bottomTrack)
        return;
    const auto seconds = [](const auto& bound)
    {
        // An unset bound is shown as a question mark rather than read as a time.
        return bound.F_isValid() ? F_numberText(bound.F_getValue().F_getElapsedTime().F_getSeconds())
                                 : std::string("?");
    };
    for (const auto& period :
         filter.::Business_Processing_Ins::CVornaProcessingParameters::F_getCalibrationModes())
    {
        const std::int32_t mode = period->F_getMode();
        // These two modes calibrate nothing that would need a bottom-track speed, so their periods
        // give no warning.
        if (mode == TCalibration::s_modeNone || mode == TCalibration::s_modeCheck)
            continue;
        P_sendMessage(E_warning, MessageId::calibrationWithoutDvl,
                      {seconds(period->F_getFrom()), seconds(period->F_getTo()),
                       Business::F_codeToText(Storage_Xml::ReaderKeywords::s_calibrationMode, mode),
                       others.empty() ? std::string("no other sensor") : others});
    }
}

// Refuses an output whose time between two packets is longer than the processing period. A value
// equal to the period passes: over 3600 s, 3600 is accepted and 3601 is not. The loop goes on
// after a refusal so that one run names every such output.
bool CPelkorInsWorkerThread::F_checkRatesWithinPeriod(const TParameters& parameters,
                                                      const Business_Processing::CProcessingTime& start,
                                                      const Business_Processing::CProcessingTime& end)
{
    const double period =
        static_cast<double>(end.F_getElapsedTime().F_getTicks() - start.F_getElapsedTime().F_getTicks()) /
        static_cast<double>(Tools_DateTime::c_ticksPerSecond);
    bool within = true;
    for (const auto& output : parameters.F_getOutputs())
        for (const auto& rate : output->F_getOutputRates())
        {
            const auto& value = rate->F_getValue();
            if (!value.F_isValid() || !(value.F_getValue() > period))
                continue;
            P_sendMessage(E_error, MessageId::outputRateBeyondPeriod,
                          {output->F_getLabel(), F_numberText(value.F_getValue()), F_numberText(period)});
            within = false;
        }
    return within;
}

// Makes a path absolute for messages, so that the user sees which directory a relative one was
// taken from. The clean-up works on the text alone: "/data/run/../a.qdf" becomes "/data/a.qdf",
// the file need not exist and symbolic links are not followed. If the current directory cannot be
// had, the path is returned as given.
std::string CPelkorInsWorkerThread::F_getResolvedPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Opens the inputs in the job's order and keeps them in m_inputFiles, which owns them. A stop
// request also returns false, without a message, so false alone does not mean that a file was bad.
// Files opened before a failure stay in the map.
bool CPelkorInsWorkerThread::F_openInputFiles(TParameters& parameters)
{
    for (const std::string& identifier : parameters.F_getInputFileOrder())
    {
        if (F_isStopSignalled())
            return false;
        const Business_Processing::CQdfDataFile* dataFile = parameters.F_findInputFile(identifier);
        if (!dataFile)
            continue;
        // This input has no file on disk, so it gets the pseudo file and skips the opening and the
        // header reading below.
        if (identifier == c_internalFile)
        {
            std::unique_ptr<Storage_Qdf::CQdfFile> file = F_createGnssEngineFile();
            if (!file)
                return false;
            m_inputFiles[dataFile] = std::move(file);
            continue;
        }
        auto file =
            std::make_unique<Storage_Qdf::CQdfFile>(m_settings->m_general.m_fileFlushInterval.F_getUInt());
        // Cleared so that a value left by an earlier call is not reported as the reason when the
        // opening fails without setting one.
        errno = 0;
        if (!file->F_open(dataFile->F_getPath(), 0))
        {
            // Copied at once, because building the message calls the file system and may overwrite
            // errno.
            const int error = errno;
            P_sendMessage(E_error, MessageId::inputFileOpenFailed,
                          {F_getResolvedPath(dataFile->F_getPath()) + ": " + F_systemReason(error)});
            return false;
        }
        if (!file->F_readHeader())
        {
            P_sendMessage(E_error, MessageId::inputFileHeaderFailed,
                          {F_getResolvedPath(dataFile->F_getPath())});
            return false;
        }
        // Stored only once the header has been read, so F_findOpenInputFile does not return a file
        // that failed halfway.
        m_inputFiles[dataFile] = std::move(file);
    }
    return true;
}

// The key is the address of the data file object, not its path, so the lookup needs the same
// object that F_openInputFiles used. The map keeps ownership of the returned file; null means that
// it was not opened.
Storage_Qdf::CQdfFile*
CPelkorInsWorkerThread::F_findOpenInputFile(const Business_Processing::CQdfDataFile* dataFile) const
{
    const auto found = m_inputFiles.find(dataFile);
    return found == m_inputFiles.end() ? nullptr : found->second.get();
}

// Fills records from the single profile of a database. On failure records is left empty, and the
// cause is written to reason when the caller passes one.
bool CPelkorInsWorkerThread::F_readWaterRecords(const std::string& databasePath,
                                                std::vector<_S_waterRecord>& records, std::string* reason)
{
    records.clear();
    const auto fail = [&](const char* why, sqlite3* database = nullptr)
    {
        if (reason)
        {
            // The system's reason when the database could not be opened, else the database's.
            const int system = database ? sqlite3_system_errno(database) : 0;
            *reason = why != nullptr ? why : system != 0 ? F_systemReason(system) : sqlite3_errmsg(database);
        }
        return false;
    };
    // SQLite takes an empty name as a request for a temporary database, so the failure would show
    // up later as a missing table.
    if (databasePath.empty())
        return fail("no path given");
    // Read-only: a mistyped path must not leave an empty database behind.
    _S_database database;
    // The handle is null only when SQLite could not allocate it, and then there is no database to
    // ask for a message.
    if (sqlite3_open_v2(databasePath.c_str(), &database.handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return database.handle ? fail(nullptr, database.handle) : fail("out of memory");

    // A water-profile database holds one profile; its records are those of its identifier.
    _S_statement profile;
    if (sqlite3_prepare_v2(database.handle, "SELECT WATER_PROFILE_ID FROM WATER_PROFILE", -1, &profile.handle,
                           nullptr) != SQLITE_OK)
        return fail(nullptr, database.handle);
    if (sqlite3_step(profile.handle) != SQLITE_ROW)
        return fail("it holds no water profile");
    // Copied out before the next step, which leaves the row whose columns are read here.
    const sqlite3_int64 identifier = sqlite3_column_int64(profile.handle, 0);
    // The second step has to report the end of the rows; another row would make it unclear which
    // profile is meant.
    if (sqlite3_step(profile.handle) != SQLITE_DONE)
        return fail("it holds more than one water profile");

    _S_statement rows;
    // The order is stated because SQL promises none otherwise, and the levels go to the filter in
    // the order they are read. Bound parameters count from 1, while result columns count from 0.
    if (sqlite3_prepare_v2(
            database.handle,
            "SELECT SALINITY, TEMPERATURE, PRESSURE FROM WATER_RECORD WHERE WATER_PROFILE_ID = ?1 "
            "ORDER BY rowid",
            -1, &rows.handle, nullptr) != SQLITE_OK ||
        sqlite3_bind_int64(rows.handle, 1, identifier) != SQLITE_OK)
        return fail(nullptr, database.handle);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.handle)) == SQLITE_ROW)
        records.push_back({sqlite3_column_double(rows.handle, 0), sqlite3_column_double(rows.handle, 1),
                           sqlite3_column_double(rows.handle, 2)});
    // The loop also ends on an error. The rows read so far are then dropped, so that a part of a
    // profile is not taken for the whole.
    if (step != SQLITE_DONE)
    {
        records.clear();
        return fail(nullptr, database.handle);
    }
    return !records.empty() || fail("its water profile holds no record");
}

// Gives the filter's current position, in the radians that F_distanceKm takes. The result must be
// tested before use: latitude and longitude are also written when they are not finite.
bool CPelkorInsWorkerThread::F_getInertialPosition(double& latitude, double& longitude)
{
    VORNA_InertialNavData data{};
    if (VORNA_GetInertialNavData(&data) != VORNA_STATUS_OK)
        return false;
    latitude = data.latitude;
    longitude = data.longitude;
    return std::isfinite(latitude) && std::isfinite(longitude);
}

// Reads a profile and hands it to the filter. index must be a valid position in the profile list.
// slot is not passed to the filter: it only selects which field of m_densityProfiles records the
// load, so callers must load slot 0 before slot 1.
bool CPelkorInsWorkerThread::F_loadProfile(TParameters& parameters, int32_t index, int slot,
                                           const Business_Processing::CProcessingTime& time)
{
    const auto& profiles = parameters.F_getFilterParameters().F_getWaterDensityProfiles();
    const Business_Processing_Ins::CWaterDensityProfile& profile = *profiles[static_cast<std::size_t>(index)];
    std::vector<_S_waterRecord> records;
    std::string reason;
    if (!F_readWaterRecords(profile.F_getDatabasePath(), records, &reason))
    {
        P_sendMessage(E_error, MessageId::densityProfileUnreadable,
                      {F_getResolvedPath(profile.F_getDatabasePath()), reason});
        return false;
    }
    std::vector<double> levels;
    // Each record becomes three consecutive numbers, salinity, temperature and pressure, so 2
    // records give 6. The count passed to the filter is that of records, not of numbers, and
    // levels must outlive the call because only its address is handed over.
    levels.reserve(records.size() * 3);
    for (const _S_waterRecord& record : records)
    {
        levels.push_back(record.salinity);
        levels.push_back(record.temperature);
        levels.push_back(record.pressure);
    }
    const VORNA_DensityProfileRecord record{profile.F_getProcessingTime().F_getElapsedTime().F_getSeconds(),
                                            levels.data()};
    const VORNA_Status status = VORNA_LoadDensityProfile(static_cast<int32_t>(records.size()), &record);
    if (status != VORNA_STATUS_OK)
    {
        // The slot is still unchanged here, so the state does not claim a profile that the filter
        // refused.
        P_sendMessage(E_error, MessageId::densityProfileLoadFailed,
                      {profile.F_getDatabasePath(), F_getVornaStatusText(status)});
        return false;
    }
    (slot == 0 ? m_densityProfiles.m_slot0 : m_densityProfiles.m_slot1) = index;
    P_sendMessage(E_info, MessageId::densityProfileLoaded,
                  {profile.F_getDatabasePath(), slot == 0 ? "0" : "1", F_secondsText(time)});
    return true;
}

// Loads again the profiles that the state says were loaded, without choosing new ones: m_current
// and m_neighbour stay as they are.
bool CPelkorInsWorkerThread::F_reloadDensityProfiles(TParameters& parameters,
                                                     const Business_Processing::CProcessingTime& time)
{
    const int32_t slot0 = m_densityProfiles.m_slot0;
    const int32_t slot1 = m_densityProfiles.m_slot1;
    // Marked empty first, so that a failed load leaves its slot at -1. If slot 0 fails, slot 1 is
    // not tried and both stay empty.
    m_densityProfiles.m_slot0 = -1;
    m_densityProfiles.m_slot1 = -1;
    return (slot0 < 0 || F_loadProfile(parameters, slot0, 0, time)) &&
           (slot1 < 0 || F_loadProfile(parameters, slot1, 1, time));
}

// Works in three steps: choose the current profile by position or by time, choose the neighbour to
// interpolate towards, then bring the filter's two slots in line. The choice by time moves by at
// most one profile a call once a first one is set, and needs the profiles sorted by ascending
// time. The state carries over between calls.
bool CPelkorInsWorkerThread::F_loadDensityProfile(TParameters& parameters,
                                                  const _S_densityProfileChoice& choice,
                                                  const Business_Processing::CProcessingTime& time,
                                                  const Business_Processing::CProcessingTime& start,
                                                  const Business_Processing::CProcessingTime& end,
                                                  bool backward)
{
    const auto& profiles = parameters.F_getFilterParameters().F_getWaterDensityProfiles();
    const auto count = static_cast<int32_t>(profiles.size());
    if (count == 0)
        return true;
    auto timeOf = [&](int32_t index) -> const Business_Processing::CProcessingTime&
    { return profiles[static_cast<std::size_t>(index)]->F_getProcessingTime(); };
    _S_densityProfileState& state = m_densityProfiles;
    bool interpolate = choice.m_interpolate;
    bool changed = false;

    if (choice.m_selection == _S_densityProfileChoice::s_byPosition)
    {
        double latitude = 0.0;
        double longitude = 0.0;
        // Without a usable position the former choice stays, and nothing is reloaded.
        if (F_getInertialPosition(latitude, longitude))
        {
            int32_t nearest = -1;
            double nearestDistance = c_farthestProfileKm;
            for (int32_t i = 0; i < count; ++i)
            {
                const auto& profile = *profiles[static_cast<std::size_t>(i)];
                // A profile read without a position (latitude 360) is never the nearest.
                if (!(std::fabs(profile.F_getLatitude()) <= 90.0))
                    continue;
                const double distance =
                    F_distanceKm(profile.F_getLatitude() * c_radiansPerDegree,
                                 profile.F_getLongitude() * c_radiansPerDegree, latitude, longitude);
                // The comparison is strict, so of two profiles equally far away the first in the
                // list wins.
                if (distance < nearestDistance)
                {
                    nearest = i;
                    nearestDistance = distance;
                }
            }
            if (nearest >= 0 && nearest != state.m_current)
            {
                state.m_current = nearest;
                changed = true;
            }
        }
        // Interpolation in time means nothing for a choice by position.
        interpolate = false;
    }
    else if (!backward)
    {
        if (state.m_current < 0)
        {
            // Keeps the last profile dated before time. With profiles at 100, 200 and 300 s, a
            // start at 250 s gives index 1. A start at 50 s finds none, so index 0 is used with
            // m_beforeFirst set.
            for (int32_t i = 0; i < count; ++i)
                if (timeOf(i) < time)
                    state.m_current = i;
            state.m_beforeFirst = state.m_current < 0;
            if (state.m_current < 0)
                state.m_current = 0;
            changed = true;
        }
        else
        {
            // While m_beforeFirst is set the candidate is the profile already in use: passing its
            // time clears the flag and counts as a change, so that its neighbour can be loaded.
            const int32_t candidate = state.m_beforeFirst ? state.m_current : state.m_current + 1;
            if (candidate < count && timeOf(candidate) < time)
            {
                state.m_current = candidate;
                state.m_beforeFirst = false;
                changed = true;
            }
        }
    }
    else if (state.m_current < 0)
    {
        // A backward pass that starts with no profile: the earliest profile at or after time, else
        // the last one before it.
        int32_t chosen = count - 1;
        // The downward loop keeps overwriting chosen, which leaves the smallest index that fits.
        // With profiles at 100, 200 and 300 s, 150 s gives index 1, and 400 s keeps the starting
        // value 2.
        for (int32_t i = count - 1; i >= 0; --i)
            if (timeOf(i) >= time)
                chosen = i;
        state.m_current = chosen;
        state.m_beforeFirst = false;
        changed = true;
    }
    else if (state.m_current > 0)
    {
        const int32_t c = state.m_current;
        if (interpolate)
        {
            // With interpolation the current profile is kept until time comes down to the one
            // before it, since the filter works between the two. With profiles at 200 and 300 s,
            // the later one stays current at 250 s and the earlier one takes over at 200 s.
            const int32_t candidate = state.m_beforeFirst ? c : c - 1;
            if (timeOf(candidate) >= time)
            {
                state.m_current = candidate;
                state.m_beforeFirst = false;
                changed = true;
            }
        }
        else if (timeOf(c) >= time)
        {
            state.m_current = c - 1;
            state.m_beforeFirst = false;
            changed = true;
        }
    }

    // The neighbour that the filter interpolates towards.
    const int32_t formerNeighbour = state.m_neighbour;
    // Worked out afresh on each call; the former value is kept apart because the unloading below
    // depends on it.
    state.m_neighbour = -1;
    if (interpolate && !state.m_beforeFirst && state.m_current >= 0)
    {
        const int32_t c = state.m_current;
        if (!backward)
        {
            // A neighbour is wanted only if the current profile is dated before the end of the
            // period. The last profile has none after it, so interpolation is switched off there.
            if (c < count - 1 && timeOf(c) < end)
                state.m_neighbour = c + 1;
            else if (c == count - 1)
                interpolate = false;
        }
        else
        {
            // Mirror of the forward case: the neighbour is the earlier profile, wanted only while
            // the current one is dated after the start.
            if (c > 0 && timeOf(c) > start)
                state.m_neighbour = c - 1;
            else if (c == 0)
                interpolate = false;
        }
    }
    // Unloading can be skipped only when a neighbour joins and there was none before: slot 1 is
    // then free, and slot 0 may already hold the current profile.
    const bool unloadNeeded = state.m_neighbour < 0 || formerNeighbour >= 0;
    if (!changed)
        return true;

    if (unloadNeeded)
    {
        VORNA_UnloadDensityProfile();
        // With interpolation the former neighbour moves from slot 1 to slot 0. Going forward from
        // profiles 0 and 1, the state becomes slot 0 = 1 and slot 1 empty, so only profile 2 is
        // read below. Without interpolation both slots are marked empty and the current profile is
        // loaded again.
        if (interpolate && state.m_slot0 >= 0 && state.m_slot1 >= 0)
        {
            P_sendMessage(E_info, MessageId::densityProfileLoaded,
                          {profiles[static_cast<std::size_t>(state.m_slot1)]->F_getDatabasePath(), "0",
                           F_secondsText(time)});
        }
        state.m_slot0 = interpolate ? state.m_slot1 : -1;
        state.m_slot1 = -1;
    }
    // The current profile goes before its neighbour, as the slots are told apart only by the order
    // of loading. A profile already in its slot is not read again.
    if (state.m_current >= 0 && state.m_current != state.m_slot0 &&
        !F_loadProfile(parameters, state.m_current, 0, time))
        return false;
    if (state.m_neighbour >= 0 && state.m_neighbour != state.m_slot1 &&
        !F_loadProfile(parameters, state.m_neighbour, 1, time))
        return false;
    return true;
}

} // namespace Application_PelkorIns
