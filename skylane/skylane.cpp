/*
 * Runs an RTKLIB-based kit behind the engine interface: it loads one rover file and a list of base
 * stations, merges them and computes positions forward or backward. F_init comes first, a rover
 * must be loaded before cropping, merging or computing, and the callback is registered before the
 * run. During a run the kit hands solutions to calculatePVTCallback, which converts them for the
 * registered callback and turns the returned aiding records into kit feedback. That callback, the
 * last epoch's date and the last covariance are statics, and the period, buffers and stop flags
 * sit in the global data, so engine objects of one process share them.
 */
#include "skylane/skylane.h"

#include "platform/event.h"
#include "platform/format_message.h"
#include "platform/temporary_file.h"
#include "skylane/geodesy.h"
#include "skylane/number_text.h"
#include "skylane/sbf_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace Business_Processing_Gnss
{

namespace
{
constexpr double c_degreesPerRadian = 57.29577951308231;
constexpr double c_radiansPerDegree = 0.0174532925199433;
constexpr int32_t c_successWithoutSecondPart = 0;

// Compared whole with the receiver name of an SBF rover file in F_checkRoverFileOrigin; a RINEX
// rover is not held against this list.
const char* const c_acceptedReceivers[] = {"SSRC1", "SSRC2", "SSRC3", "SSRC5", "SSRC7", "SSRC10"};

std::atomic<TAsyncCallback> s_asyncCallback{nullptr};
// The date of the last solution the callback saw. A run resets it at its start: otherwise a
// backward run beginning on the very epoch where the forward run ended would take its first
// solution for a repeat.
Tools_DateTime::CDateTime s_lastEpochDate;
// The covariance sent last, kept between batches because the leading records of the next batch
// repeat it. F_init and F_setParameters reset it, so a new set-up does not repeat a covariance of
// an earlier job.
Kit::_S_sigilCovarianceMessage s_rememberedCovariance;

// The rover file's offsets pass through this one format for both the antenna command and the log,
// so the log shows the digits the kit was given.
std::string F_fixed(double value)
{
    return F_formatFixed(value, 6, 2);
}

std::string F_format(const char* pattern, const std::vector<Platform::CMessageArg>& args)
{
    return Platform::F_formatMessage(pattern, args);
}

// Nearest integer, halves away from zero, clamped to the target's range.
template <typename T> T F_nearest(double value)
{
    // NaN has no place in a range and cannot be converted to an integer; infinities give 0 as
    // well, not the end of the range.
    if (!std::isfinite(value))
        return 0;
    // Rounding comes before clamping, and an unsigned target turns negatives into 0: 2.5 gives 3,
    // -2.5 gives -3 as int32_t and 0 as uint32_t.
    const double rounded = std::round(value);
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    return static_cast<T>(std::clamp(rounded, low, high));
}

// The start of GPS time. Seconds counted from it become dates in F_getRoverTimeLimit, and dates
// become such seconds again in F_setProcessingPeriod.
Tools_DateTime::CDateTime F_gpsEpoch()
{
    Tools_DateTime::CDateTime epoch;
    epoch.P_setDateTime(1980, 1, 6, 0, 0, 0);
    return epoch;
}

// The kit's aiding records, every message of them marked not valid.
void P_clearFeedback(Kit::_S_sigilFeedback* feedback, int count)
{
    // With a count of 0 the array is never touched, which lets calculatePVTCallback pass a null
    // one.
    for (int i = 0; i < count; ++i)
    {
        feedback[i].positionMessage.valid = 0;
        feedback[i].covarianceMessage.valid = 0;
    }
}

// The solution's UTC date; an invalid date when a field of it is out of range.
Tools_DateTime::CDateTime F_solutionDate(const Kit::_S_validSolution& solution)
{
    Tools_DateTime::CDateTime date;
    // The years count from 2000, so 24 becomes 2024. They are not tested here because
    // calculatePVTCallback has already turned away solutions whose years are 0 or less.
    if (solution.month > 0 && solution.day > 0 && solution.hour >= 0 && solution.minute >= 0 &&
        solution.second >= 0)
        date.P_setDateTime(static_cast<uint16_t>(2000 + solution.years),
                           static_cast<uint16_t>(solution.month), static_cast<uint16_t>(solution.day),
                           static_cast<uint16_t>(solution.hour), static_cast<uint16_t>(solution.minute),
                           static_cast<uint16_t>(solution.second));
    return date;
}

// The callback's answer to a date outside the processing period: 0 (skipped) before it in the run's
// direction, -1 (the end) past it; none inside. A solution is dated on its epoch's nominal second,
// which for an epoch stamped x.999 is the next one; rnx2rtkp kept only the epochs up to the period's
// end, so the end is taken up to its next whole second.
std::optional<int> F_outsidePeriodAnswer(const Tools_DateTime::CDateTime& date, bool forward,
                                         const CGnssEngineGlobalData& global)
{
    const int64_t perSecond = Tools_DateTime::CDateTime::TICKS_PER_SECOND;
    // The GPS epoch lies on a whole second, so this remainder is the end's fraction of a second.
    // An end of 11:59:59.999 leaves 0.999 s, the missing 0.001 s is added and the limit becomes
    // 12:00:00; an end on a whole second stays as it is.
    const int64_t beyond = global.m_utcPeriodEnd.F_difference(F_gpsEpoch()).F_getTicks() % perSecond;
    const Tools_DateTime::CDateTime end =
        beyond > 0 ? global.m_utcPeriodEnd + Tools_DateTime::CDateTimeSpan(perSecond - beyond)
                   : global.m_utcPeriodEnd;
    if (forward)
    {
        if (date < global.m_utcPeriodStart)
            return 0;
        if (date > end)
            return -1;
    }
    else
    {
        // For a period of 10:00 to 11:00, a backward run answers 0 to a solution of 11:05, which
        // is still ahead of the period, and -1 to one of 09:59:59.
        if (date > end)
            return 0;
        if (date < global.m_utcPeriodStart)
            return -1;
    }
    return std::nullopt;
}

// The engine's PVT of a solution: a missing variance or undulation leaves it not valid.
_S_pvtData F_pvtData(const Kit::_S_validSolution& solution, const Tools_DateTime::CDateTime& date)
{
    _S_pvtData pvt;
    pvt.latitude = solution.latitude;
    pvt.longitude = solution.longitude;
    pvt.valid = solution.valid;
    pvt.pvtAvailable = solution.pvtAvailable;
    // The marker has to be recognised before the square root is taken, or it would pass for a real
    // variance. A real one of 0.0004 gives a deviation of 0.02, and a slightly negative one counts
    // as 0 so that the root does not become NaN.
    const auto missing = [](float value) { return static_cast<double>(value) == Kit::c_missing; };
    if (!missing(solution.latitudeVariance))
        pvt.latitudeSd = static_cast<float>(std::sqrt(std::max(0.0f, solution.latitudeVariance)));
    else
        pvt.valid = 0;
    if (!missing(solution.longitudeVariance))
        pvt.longitudeSd = static_cast<float>(std::sqrt(std::max(0.0f, solution.longitudeVariance)));
    else
        pvt.valid = 0;
    if (!missing(solution.heightVariance))
        pvt.altitudeSd = static_cast<float>(std::sqrt(std::max(0.0f, solution.heightVariance)));
    else
        pvt.valid = 0;
    if (!missing(solution.undulation))
    {
        // Height above the ellipsoid less the undulation gives the altitude above the geoid: 150.0
        // with an undulation of 48.0 gives 102.0, and the 48.0 is passed on as the separation.
        pvt.altitude = solution.height - solution.undulation;
        pvt.geoidalSeparation = solution.undulation;
    }
    else
        pvt.valid = 0;
    pvt.northEastCovariance = solution.latitudeLongitudeCovariance;
    // The mask keeps the index inside the sixteen entries and drops the higher bits of the mode:
    // 0x47 selects entry 7, which is 4.
    static const uint8_t gnssModes[16] = {0, 1, 2, 1, 4, 5, 2, 4, 5, 4, 5, 0, 0, 0, 0, 0};
    pvt.gnssMode = gnssModes[solution.pvtMode & 0x0F];
    pvt.date = date;
    return pvt;
}

// One aiding record's position message, tagged from the solution's time of week.
void P_fillSigilPosition(Kit::_S_sigilPositionMessage& position, const _S_sigilData& in,
                         const Kit::_S_validSolution& solution, int64_t tagBase)
{
    // Starting from a fresh message keeps values of the previous batch, left in the kit's array,
    // from showing through in fields not set below.
    position = Kit::_S_sigilPositionMessage();
    // Any of the three lowest status bits makes the position valid: a status of 0x0002 does, a
    // status with bit 14 alone does not.
    position.valid = (in.positionStatus & 0x7) != 0 ? 1 : 0;
    position.Preamble = 0xD3;
    position.Message_Length = 53;
    position.Message_Number = 4089;
    position.SSN_ID = 1;
    // The offset is in seconds and the tag in milliseconds: a base of 345600100 with an offset of
    // 0.02 gives 345600120.
    position.TOW = tagBase + F_nearest<int64_t>(in.positionTimeOffset * 1000.0);
    position.WNc = solution.week;
    position.Status = in.positionStatus;
    position.Bit_0 = in.positionStatus & 1;
    position.Bit_1 = (in.positionStatus >> 1) & 1;
    position.Bit_2 = (in.positionStatus >> 2) & 1;
    position.Bit_14 = (in.positionStatus >> 14) & 1;
    position.Bit_15 = (in.positionStatus >> 15) & 1;
    // Coordinates, velocities and deltas travel as integers in steps of 0.0001, so 1.23456 is sent
    // as 12346.
    position.X = F_nearest<int64_t>(in.X * 10000.0);
    position.Y = F_nearest<int64_t>(in.Y * 10000.0);
    position.Z = F_nearest<int64_t>(in.Z * 10000.0);
    position.Vx = F_nearest<int32_t>(in.Vx * 10000.0);
    position.Vy = F_nearest<int32_t>(in.Vy * 10000.0);
    position.Vz = F_nearest<int32_t>(in.Vz * 10000.0);
    // The same step by which P_fillSigilFeedback moves the tag from record to record, narrowed to
    // 16 bits.
    position.DTOW = static_cast<uint16_t>(in.step);
    position.DeltaX = F_nearest<int32_t>(in.DeltaX * 10000.0);
    position.DeltaY = F_nearest<int32_t>(in.DeltaY * 10000.0);
    position.DeltaZ = F_nearest<int32_t>(in.DeltaZ * 10000.0);
}

// The covariance message of an aiding record (the last one of a batch carries it).
Kit::_S_sigilCovarianceMessage F_sigilCovariance(const _S_sigilData& in,
                                                 const Kit::_S_validSolution& solution, int64_t tagBase)
{
    Kit::_S_sigilCovarianceMessage covariance;
    // Any status bit makes the covariance valid, unlike the position message, where just the
    // lowest three count.
    covariance.valid = in.covarianceStatus != 0 ? 1 : 0;
    covariance.Preamble = 0xD3;
    covariance.Message_Length = 65;
    covariance.Message_Number = 4089;
    // Both messages carry the number 4089; this field, 1 for the position and 2 for the
    // covariance, tells them apart.
    covariance.SSN_ID = 2;
    covariance.TOW = tagBase + F_nearest<int64_t>(in.covarianceTimeOffset * 1000.0);
    covariance.WNc = solution.week;
    covariance.Status = in.covarianceStatus;
    covariance.Bit_0 = in.covarianceStatus & 1;
    covariance.Bit_1 = (in.covarianceStatus >> 1) & 1;
    covariance.Bit_2 = (in.covarianceStatus >> 2) & 1;
    // The Sigma values are unsigned with a factor of 10000, so a negative one is sent as 0. The
    // Rho values are signed with a factor of 1000000: 0.25 becomes 250000 and -0.5 becomes
    // -500000.
    covariance.Sigma_xx = F_nearest<uint32_t>(in.Sigma_xx * 10000.0);
    covariance.Sigma_yy = F_nearest<uint32_t>(in.Sigma_yy * 10000.0);
    covariance.Sigma_zz = F_nearest<uint32_t>(in.Sigma_zz * 10000.0);
    covariance.Rho_xy = F_nearest<int32_t>(in.Rho_xy * 1000000.0);
    covariance.Rho_xz = F_nearest<int32_t>(in.Rho_xz * 1000000.0);
    covariance.Rho_yz = F_nearest<int32_t>(in.Rho_yz * 1000000.0);
    covariance.Sigma_VxVx = F_nearest<uint32_t>(in.Sigma_VxVx * 10000.0);
    covariance.Sigma_VyVy = F_nearest<uint32_t>(in.Sigma_VyVy * 10000.0);
    covariance.Sigma_VzVz = F_nearest<uint32_t>(in.Sigma_VzVz * 10000.0);
    covariance.Rho_VxVy = F_nearest<int32_t>(in.Rho_VxVy * 1000000.0);
    covariance.Rho_VxVz = F_nearest<int32_t>(in.Rho_VxVz * 1000000.0);
    covariance.Rho_VyVz = F_nearest<int32_t>(in.Rho_VyVz * 1000000.0);
    covariance.Sigma_DeltaXDeltaX = F_nearest<uint32_t>(in.Sigma_DeltaXDeltaX * 10000.0);
    covariance.Sigma_DeltaYDeltaY = F_nearest<uint32_t>(in.Sigma_DeltaYDeltaY * 10000.0);
    covariance.Sigma_DeltaZDeltaZ = F_nearest<uint32_t>(in.Sigma_DeltaZDeltaZ * 10000.0);
    covariance.Rho_DeltaXDeltaY = F_nearest<int32_t>(in.Rho_DeltaXDeltaY * 1000000.0);
    covariance.Rho_DeltaXDeltaZ = F_nearest<int32_t>(in.Rho_DeltaXDeltaZ * 1000000.0);
    covariance.Rho_DeltaYDeltaZ = F_nearest<int32_t>(in.Rho_DeltaYDeltaZ * 1000000.0);
    return covariance;
}

// The engine's aiding records into the kit's feedback, each tagged a step further in the run's
// direction. Only the last record carries a new covariance; the others repeat the one sent before.
void P_fillSigilFeedback(const _S_sigilData* engine, int records, const Kit::_S_validSolution& solution,
                         bool forward, Kit::_S_sigilFeedback* feedback)
{
    // What the previous batch sent last. In a batch of three, records 0 and 1 repeat it, while
    // record 2 brings the new covariance, which is then remembered for the next batch.
    const Kit::_S_sigilCovarianceMessage before = s_rememberedCovariance;
    const int64_t sign = forward ? 1 : -1;
    // A negative count, which the caller passes when the engine ends the run, or a missing engine
    // buffer fills nothing and leaves the remembered covariance as it was.
    for (int i = 0; i < records && engine != nullptr; ++i)
    {
        const _S_sigilData& in = engine[i];
        // The factor i + 1 puts the first record one step away from the solution. With a time of
        // week of 100000 and a step of 20, the tags are 100020, 100040, 100060 forward and 99980,
        // 99960, 99940 backward.
        const int64_t tagBase =
            static_cast<int64_t>(solution.towMs) + static_cast<int64_t>(in.step) * (i + 1) * sign;
        P_fillSigilPosition(feedback[i].positionMessage, in, solution, tagBase);
        if (i == records - 1)
        {
            const Kit::_S_sigilCovarianceMessage covariance = F_sigilCovariance(in, solution, tagBase);
            feedback[i].covarianceMessage = covariance;
            s_rememberedCovariance = covariance;
        }
        else
            feedback[i].covarianceMessage = before;
    }
}

} // namespace

CSkylane::CSkylane() : m_kit(std::make_unique<Kit::CRtklibKit>()) {}

CSkylane::CSkylane(const Kit::CRtklibKit::_S_programs& programs)
    : m_kit(std::make_unique<Kit::CRtklibKit>(programs))
{
}

// The aiding arrays are not tied to an open kit and F_deInit leaves them alone, so they are
// released here in any case, the engine's array in the global data included.
CSkylane::~CSkylane()
{
    P_deallocateSigilBuffer();
    // The kit's working folder and temporary database do not outlive the object, even when the
    // owner forgot F_deInit.
    if (m_kitOpen)
        F_deInit();
}

// The callback is loaded once into a local, so that a change between the test and the call cannot
// lead to a call through null. It comes from the global data because the static
// calculatePVTCallback reports through here too.
void CSkylane::P_message(const std::string& text, E_messageType type)
{
    const TMessageCallback callback = GetGnssEngineGlobalData().m_messageCallback.load();
    if (callback != nullptr)
        callback(type, text);
}

// Besides translating, it stores the raw code, successes included, for F_getGnssEngineTechError.
// Several callers drop the returned value and call it for that record alone.
_GnssEngineResults CSkylane::F_convert2EngineResults(int32_t code) const
{
    m_lastKitError = static_cast<uint32_t>(code);
    switch (Kit::F_kind(code))
    {
    case Kit::c_ok:
        return E_success;
    case Kit::c_allocation:
        return E_outOfMemory;
    case Kit::c_invalidHandle:
        return E_invalidHandle;
    case Kit::c_openFile:
        return E_openFileError;
    case Kit::c_closeFile:
        return E_closeFileError;
    case Kit::c_writeFile:
        return E_writeFileError;
    case 33:
        return E_seekFileError;
    case 35:
        return E_fileReadOnly;
    case Kit::c_invalidFile:
        return E_invalidSbfFile;
    case 45:
        return E_invalidSbfBlock;
    case Kit::c_notEnoughPvtData:
        return E_notEnoughDataForPvt;
    case 50:
        return E_notEnoughDataForCorrections;
    case Kit::c_noReferencePosition:
        return E_noReferencePosition;
    // Kinds without a case of their own become a plain failure; the stored raw code still leads to
    // the kit's own text.
    default:
        return E_failure;
    }
}

bool CSkylane::F_gnssEngineIsAvailable() const
{
    if (m_kit->F_programsAvailable())
        return true;
    // The kit's text names the program and where it was looked for (F_getGnssEngineTechError).
    m_lastKitError = static_cast<uint32_t>(Kit::F_error(Kit::c_programMissing));
    return false;
}

bool CSkylane::F_getVersion(unsigned& major, unsigned& minor, unsigned& build) const
{
    // The processing engine asks before the kit is open and reports the kit's message of a failure.
    const int32_t code = m_kit->F_readVersion(major, minor, build);
    if (Kit::F_succeeded(code))
        return true;
    F_convert2EngineResults(code);
    return false;
}

_GnssEngineResults CSkylane::F_init()
{
    // An engine that is already running has to go through F_deInit before it can be initialised
    // again.
    if (m_initialised)
        return E_failure;
    // A kit left open by a set-up that failed is released before a new one opens.
    if (m_kitOpen)
        F_deInit();
    // These two are shared by the whole process, so what an earlier engine object left in them
    // must not reach this one.
    s_rememberedCovariance = Kit::_S_sigilCovarianceMessage();
    GetGnssEngineGlobalDataForUpdate().m_sigilMode = false;
    const TMergeProgressCallback progress = GetGnssEngineGlobalData().m_mergeProgressCallback.load();
    if (progress != nullptr)
        progress(0.0);
    const int32_t code = m_kit->F_open();
    if (!Kit::F_succeeded(code))
        return F_convert2EngineResults(code);
    // Set as soon as the kit is open, since F_deInit and the destructor go by it. When opening
    // fails, both flags stay false and F_init may be called again.
    m_kitOpen = true;
    if (progress != nullptr)
        progress(50.0);
    m_engineOpen = true;
    if (progress != nullptr)
        progress(100.0);
    m_initialised = true;
    return E_success;
}

// Sends the set-up as text commands one by one and gives up at the first refusal; F_setParameters
// then closes the kit, so a half-configured one is not used.
bool CSkylane::F_sendInitCommands(bool sigilOn, _ReceiverDynamicsMode dynamicsMode)
{
    std::string reply;
    if (!F_sendSpecificCommands("setDiffCorrMaxAge,,30.0,,", reply, true))
        return false;
    if (!F_sendSpecificCommands("ssu,GPS+GLONASS", reply, true))
        return false;
    // Indexed by the mode's value, so the entries must keep the order of the enum. The first entry
    // has no command and leaves the kit's dynamics untouched.
    static const char* const dynamics[] = {nullptr, "srd, Low", "srd, Moderate", "srd, High", "srd, Max"};
    // Keeps a value outside the enum from reading past the table below.
    if (dynamicsMode < E_dynamicsNone || dynamicsMode > E_dynamicsMax)
        return false;
    if (dynamics[dynamicsMode] != nullptr && !F_sendSpecificCommands(dynamics[dynamicsMode], reply, true))
        return false;
    const char* positioning = sigilOn ? "spm, Rover, RTKFixed+RTKFloat+SBAS+DGPS+StandAlone,, SIGIL"
                                      : "spm, Rover, RTKFixed+RTKFloat+SBAS+DGPS+StandAlone,,";
    if (!F_sendSpecificCommands(positioning, reply, true))
        return false;
    if (sigilOn && m_kit->F_sigilFeedbackRequested())
        P_message("SIGIL feedback is not available with RTKLIB: the GNSS positions are computed without "
                  "inertial aiding (loose coupling).",
                  E_warning);
    return true;
}

// Needs F_init before it. A failure after that check closes the kit, so the caller starts over
// with F_init instead of repeating this call.
_GnssEngineResults CSkylane::F_setParameters(bool sigilOn, _ReceiverDynamicsMode dynamicsMode)
{
    if (!m_initialised)
        return E_failure;
    s_rememberedCovariance = Kit::_S_sigilCovarianceMessage();
    GetGnssEngineGlobalDataForUpdate().m_sigilMode = sigilOn;
    if (!F_sendInitCommands(sigilOn, dynamicsMode))
    {
        // A failed set-up releases what F_init opened: the caller does not de-initialise an engine
        // that never started.
        F_deInit();
        return E_initCommandsFailed;
    }
    // A temporary of the process: a killed engine's is removed by its next run.
    m_temporaryDatabase.P_remove();
    std::string error;
    const bool made = m_temporaryDatabase.F_createIn(Platform::F_getTemporaryFolder(), "db_", error);
    // The kit is given the path only when the temporary file was really made; either failure ends
    // the set-up.
    if (!made || !Kit::F_succeeded(m_kit->F_setDatabaseName(m_temporaryDatabase.F_getPath())))
    {
        F_deInit();
        return E_failure;
    }
    return E_success;
}

bool CSkylane::F_deInit()
{
    if (!m_kitOpen)
        return true;
    // The streams are closed while the kit is still open, because it is the kit that closes them,
    // and the database goes only after the kit has let go of it. A stream that fails to close does
    // not hold up the rest.
    F_unloadFiles();
    m_engineOpen = false;
    m_kit->F_close();
    m_kitOpen = false;
    m_temporaryDatabase.P_remove();
    m_initialised = false;
    return true;
}

bool CSkylane::F_sendCommand(const std::string& command, std::string& reply) const
{
    std::string answer;
    const int32_t code = m_kit->F_sendAsciiCommand(command, answer);
    // An empty answer counts as a failure even with a successful code. On failure the reply holds
    // the kit's message, so a filled reply alone does not mean that the command worked.
    if (!Kit::F_succeeded(code) || answer.empty())
    {
        reply = m_kit->F_getMessage(code);
        return false;
    }
    reply = answer;
    return true;
}

// With force the command goes out whether or not F_init has completed; without it, an engine not
// initialised refuses before the kit is asked and leaves the reply untouched.
bool CSkylane::F_sendSpecificCommands(const std::string& command, std::string& reply, bool force) const
{
    if (!m_initialised && !force)
        return false;
    if (!F_sendCommand(command, reply))
        return false;
    // The kit can accept a command and still answer with this mark of refusal. The reply keeps its
    // text for the caller.
    return reply.find("$R?") == std::string::npos;
}

// Asks for the current mask first and sends a new one just when it differs, so asking for the
// value already set succeeds without a command.
bool CSkylane::F_setElevationMask(int32_t degrees)
{
    std::string reply;
    F_sendSpecificCommands("gem", reply, false);
    if (reply.empty())
        return false;
    // Stays at -1 when no line of the reply can be read, so that a mask of 0 or more is then sent
    // in any case.
    int32_t current = -1;
    bool answer = false;
    size_t start = 0;
    while (start < reply.size() && !answer)
    {
        size_t end = reply.find('\n', start);
        if (end == std::string::npos)
            end = reply.size();
        std::string line = reply.substr(start, end - start);
        // When the last line has no line break, end is the reply's size and this step ends the
        // loop.
        start = end + 1;
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        line = F_trim(line);
        const std::string head = "ElevationMask, PVT, ";
        int32_t value = 0;
        if (line.compare(0, head.size(), head) == 0 && F_readInt(line.substr(head.size()), value))
        {
            current = value;
            answer = true;
        }
    }
    // With a current mask of 10, asking for 10 keeps the answer found above, while asking for 15
    // sends the command and takes its outcome instead.
    if (degrees != current)
        answer = F_sendSpecificCommands(F_format("sem, PVT, %1!d!", {degrees}), reply, false);
    return answer;
}

bool CSkylane::F_setRoverAntennaOffset(const std::string& antennaType, double east, double north, double up)
{
    // The type stands inside the command's quotes: a quote, comma or line break would change it.
    if (!antennaType.empty() && !Kit::F_isSafeAntennaType(antennaType))
    {
        P_message("the rover antenna type '" + antennaType +
                      "' is refused: at most 20 printable characters without '\"' or ','",
                  E_error);
        return false;
    }
    // An empty type passes the check above and goes out as empty quotes. F_loadRoverFile sends the
    // same command with the file's values, so this call belongs after it when the job's offset is
    // to stand.
    const std::string command = "sao,Main," + F_fixed(east) + "," + F_fixed(north) + "," + F_fixed(up) +
                                ",\"" + antennaType + "\",0,0\n";
    std::string reply;
    return F_sendSpecificCommands(command, reply, true);
}

bool CSkylane::F_setEpochInterval(uint32_t milliseconds)
{
    if (!m_initialised)
        return false;
    static const uint32_t accepted[] = {10,   20,   50,   100,  200,   500,   1000,  2000,
                                        3000, 4000, 5000, 6000, 10000, 15000, 20000, 30000};
    // Intervals between the listed ones are refused, not rounded: 250 fails although 200 and 500
    // are accepted.
    if (std::find(std::begin(accepted), std::end(accepted), milliseconds) == std::end(accepted))
        return false;
    if (!Kit::F_succeeded(m_kit->F_setInputInterval(milliseconds)))
        return false;
    // Kept only once the kit has taken the interval, because F_allocateSigilBuffer sizes its
    // arrays from it and both must agree.
    m_epochInterval = milliseconds;
    return true;
}

bool CSkylane::F_setSigilFrequency(uint32_t hertz)
{
    // A frequency of zero would give F_allocateSigilBuffer a capacity of zero.
    if (hertz == 0)
        return false;
    m_sigilFrequency = hertz;
    return true;
}

bool CSkylane::F_getAntennaNames(std::list<std::string>& names) const
{
    if (!m_initialised)
        return false;
    std::string reply;
    F_sendSpecificCommands("lai,Overview", reply, false);
    const std::string marker = "Antenna ID=";
    size_t at = reply.find(marker);
    while (at != std::string::npos)
    {
        // The marker has 11 characters and the twelfth is the opening quote; the length below
        // leaves out the closing one. Antenna ID="ABC"/> thus gives ABC.
        const size_t begin = at + 12;
        const size_t close = reply.find("/>", begin);
        // An entry cut off before its end stops the search; the names found before it stay in the
        // list.
        if (close == std::string::npos || close < begin + 1)
            break;
        names.push_back(reply.substr(begin, close - 1 - begin));
        at = reply.find(marker, close);
    }
    return !names.empty();
}

bool CSkylane::F_exportGnssAntennas(const std::string& path) const
{
    std::list<std::string> names;
    // The outcome is not looked at: without names the file is still created, and stays empty.
    F_getAntennaNames(names);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool written = true;
    for (const std::string& name : names)
    {
        std::string reply;
        F_sendSpecificCommands("lai,\"" + name + "\"", reply, false);
        double values[3] = {0.0, 0.0, 0.0};
        const char* keys[3] = {"<offset north=\"", " east=\"", " up=\""};
        size_t at = 0;
        // Each key is sought after the value before it, so the attributes must come in the order
        // north, east, up. A missing one ends the search and leaves itself and those after it at
        // 0.
        for (int i = 0; i < 3; ++i)
        {
            at = reply.find(keys[i], at);
            if (at == std::string::npos)
                break;
            at += std::strlen(keys[i]);
            const size_t end = reply.find('"', at);
            if (end == std::string::npos || !F_readDouble(reply.substr(at, end - at), values[i]))
                break;
        }
        // The line has east before north, the reverse of the reply, and the values are divided by
        // 1000: north 1.5, east 0.5 and up 90 are written as 0.0005, 0.0015 and 0.09.
        const std::string line = name + ";" + F_formatFixed(values[1] / 1000.0, 0, 6) + ";" +
                                 F_formatFixed(values[0] / 1000.0, 0, 6) + ";" +
                                 F_formatFixed(values[2] / 1000.0, 0, 6) + ";\r\n";
        // After a failed or short write nothing more is written, but the loop runs on to its end.
        written = written && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    // The file is closed whatever happened before, and the close counts too, since a write error
    // may show up only there.
    return ::close(fd) == 0 && written;
}

// Describes the code stored last by F_convert2EngineResults or F_gnssEngineIsAvailable. A failure
// that went through neither leaves the older code in place.
uint32_t CSkylane::F_getGnssEngineTechError(std::string& text) const
{
    text = m_kit->F_getMessage(static_cast<int32_t>(m_lastKitError));
    return m_lastKitError;
}

bool CSkylane::F_signalComputedSigilDataAvailability() const
{
    return m_initialised;
}

bool CSkylane::F_getAntennaInfos(uint32_t stream, _S_antennaInfo& info) const
{
    // When the stream is unknown or holds no file, info keeps what the caller had in it.
    const Kit::_S_stream* loaded = m_kit->F_getStream(stream);
    if (loaded == nullptr || !loaded->loaded)
        return false;
    const std::string& type = loaded->file.antennaType;
    // At most 20 characters are taken, so the terminator lands at index 20 at the latest.
    const size_t length = std::min<size_t>(type.size(), 20);
    std::memcpy(info.antennaType, type.data(), length);
    info.antennaType[length] = '\0';
    info.up = static_cast<float>(loaded->file.deltaH);
    info.east = static_cast<float>(loaded->file.deltaE);
    info.north = static_cast<float>(loaded->file.deltaN);
    return false;
}

bool CSkylane::F_unloadSBFFile(uint32_t& stream)
{
    // A handle of 0 stands for no stream, so unloading twice does no harm. After a failed close
    // the handle is kept, and the caller can try again.
    if (stream == 0)
        return true;
    if (!Kit::F_succeeded(m_kit->F_closeStream(stream)))
        return false;
    stream = 0;
    return true;
}

void CSkylane::printProgressSbfStream(uint32_t kind, float percent)
{
    (void)kind;
    const TMergeProgressCallback progress = GetGnssEngineGlobalData().m_mergeProgressCallback.load();
    if (progress != nullptr)
        progress(static_cast<double>(percent));
}

bool CSkylane::F_loadRoverFile(const std::string& path, bool offsetGiven, double east, double north,
                               double up, const std::string& antennaType)
{
    (void)offsetGiven, (void)east, (void)north, (void)up, (void)antennaType;
    if (path.empty() || !m_kitOpen)
        return false;
    // The new stream stays local until its file has loaded, so a file that cannot be read leaves
    // the rover loaded before in place.
    uint32_t stream = 0;
    if (!Kit::F_succeeded(m_kit->F_openStream(stream)))
        return false;
    m_kit->F_setProgressCallback(stream, &CSkylane::printProgressSbfStream);
    const int32_t code = m_kit->F_loadFile(stream, path);
    if (!Kit::F_succeeded(code))
    {
        F_convert2EngineResults(code);
        P_message(m_kit->F_getMessage(code), E_error);
        m_kit->F_closeStream(stream);
        return false;
    }
    // A new file may again lack its leap seconds, and F_getRoverTimeLimit then warns once for it.
    m_leapSecondsReported = false;
    // A second rover file replaces the first, whose stream is closed rather than left behind.
    if (m_roverStream != 0)
        F_unloadSBFFile(m_roverStream);
    m_roverStream = stream;
    // The antenna command is built from what the file records; F_setRoverAntennaOffset is the way
    // to give the job's own values.
    _S_antennaInfo info;
    F_getAntennaInfos(stream, info);
    std::string type = info.antennaType;
    if (!type.empty() && !Kit::F_isSafeAntennaType(type))
    {
        P_message(
            "the antenna type recorded in the rover file is not used: it holds characters a command cannot "
            "carry",
            E_warning);
        // Just the type is dropped: the command still goes out with the file's offsets and empty
        // quotes.
        type.clear();
    }
    const std::string command = "sao,Main," + F_fixed(info.east) + "," + F_fixed(info.north) + "," +
                                F_fixed(info.up) + ",\"" + type + "\",0,0\n";
    std::string reply;
    F_sendSpecificCommands(command, reply, true);
    P_message(F_format("RT Rover antenna:               '%1' (offset E:%2; N:%3; U:%4)",
                       {type, F_fixed(info.east), F_fixed(info.north), F_fixed(info.up)}));
    return true;
}

bool CSkylane::F_fetchBaseStationFile(const std::string& path, bool wantPosition, bool wantOffsets,
                                      double& latitude, double& longitude, double& altitude, double& east,
                                      double& north, double& up)
{
    // F_isSbfFile answers whether the file could be opened and sets the flag only on a match, so
    // the flag has to start as false and both must be tested.
    bool sbf = false;
    if (path.empty() || !m_kitOpen || !(F_isRinexFile(path, 'O') || (F_isSbfFile(path, sbf) && sbf)))
        return false;
    // The file is loaded into a stream of its own just to be read, and that stream is closed again
    // before returning, also when something fails.
    uint32_t stream = 0;
    if (!Kit::F_succeeded(m_kit->F_openStream(stream)))
        return false;
    bool answer = Kit::F_succeeded(m_kit->F_loadFile(stream, path));
    if (answer && wantPosition)
    {
        const Kit::_S_stream* loaded = m_kit->F_getStream(stream);
        double lat = 0.0, lon = 0.0, alt = 0.0;
        answer = loaded->file.hasPosition &&
                 F_ecefToLla(loaded->file.X, loaded->file.Y, loaded->file.Z, lat, lon, alt);
        // The caller's variables are written only after a successful conversion;
        // F_loadBaseStationFile relies on this to keep its missing marks. When the offsets fail
        // afterwards, the answer is false although the position has already been written.
        if (answer)
        {
            latitude = lat * c_degreesPerRadian;
            longitude = lon * c_degreesPerRadian;
            altitude = alt;
        }
    }
    if (answer && wantOffsets)
    {
        double e = 0.0, n = 0.0, u = 0.0;
        answer = Kit::F_succeeded(m_kit->F_getReferenceAntennaOffset(stream, e, n, u));
        if (answer)
        {
            east = e;
            north = n;
            up = u;
        }
    }
    m_kit->F_closeStream(stream);
    return answer;
}

bool CSkylane::F_loadBaseStationFile(const std::string& path, const std::string& label, bool positionGiven,
                                     bool antennaGiven, double latitude, double longitude, double altitude,
                                     double east, double north, double up, const std::string& antennaType)
{
    _S_baseStation station;
    if (path.empty() || !m_kitOpen)
        return false;
    // These stay marked as missing when the file gives no position, and the log then shows the
    // marker unless the job gives one.
    double fileLatitude = Kit::c_missing, fileLongitude = Kit::c_missing, fileAltitude = Kit::c_missing;
    double unused[3] = {};
    if (F_fetchBaseStationFile(path, true, false, fileLatitude, fileLongitude, fileAltitude, unused[0],
                               unused[1], unused[2]))
        F_llaToEcef(fileLatitude * c_radiansPerDegree, fileLongitude * c_radiansPerDegree, fileAltitude,
                    station.X, station.Y, station.Z);
    // This second stream is the one that stays open for the merge; the one used above to read the
    // position is already closed.
    if (!Kit::F_succeeded(m_kit->F_openStream(station.stream)))
        return false;
    const int32_t code = m_kit->F_loadFile(station.stream, path);
    if (!Kit::F_succeeded(code))
    {
        F_convert2EngineResults(code);
        P_message(m_kit->F_getMessage(code), E_error);
        m_kit->F_closeStream(station.stream);
        return false;
    }
    // The position the merge gives the station, the job's in place of the file's when it gives one:
    // the log shows that one alone.
    double usedLatitude = fileLatitude, usedLongitude = fileLongitude, usedAltitude = fileAltitude;
    // The job's position replaces the file's, both for the merge and in the log. Angles arrive in
    // degrees and are converted to radians for the Earth-centred coordinates.
    if (positionGiven)
    {
        F_llaToEcef(latitude * c_radiansPerDegree, longitude * c_radiansPerDegree, altitude, station.X,
                    station.Y, station.Z);
        usedLatitude = latitude;
        usedLongitude = longitude;
        usedAltitude = altitude;
    }
    _S_antennaInfo info;
    F_getAntennaInfos(station.stream, info);
    P_message(F_format("RT base station antenna '%1': '%2' (offset E:%3; N:%4; U:%5)",
                       {label, info.antennaType, F_fixed(info.east), F_fixed(info.north), F_fixed(info.up)}));
    P_message(F_format("RT base station position '%1': Lat:%2 Long:%3 Alt:%4",
                       {label, F_formatFixed(usedLatitude, 6, 6), F_formatFixed(usedLongitude, 6, 6),
                        F_fixed(usedAltitude)}));
    if (antennaGiven)
    {
        station.east = east;
        station.north = north;
        station.up = up;
    }
    else
    {
        station.east = info.east;
        station.north = info.north;
        station.up = info.up;
    }
    // A job may give offsets without a type, and the file's type is then used with the job's
    // offsets.
    station.antennaType = antennaGiven && !antennaType.empty() ? antennaType : std::string(info.antennaType);
    station.path = path;
    station.label = label;
    // Added at the very end, so a file that fails to load leaves the list unchanged. The order of
    // loading is the order in which the merge inserts the stations.
    m_baseStations.push_back(std::move(station));
    return true;
}

bool CSkylane::F_loadEphemerisFile(const std::string& path)
{
    // RTKLIB computes from broadcast ephemerides: a RINEX navigation file given here joins those
    // found beside the receiver files.
    if (!m_kitOpen)
        return false;
    const int32_t code = m_kit->F_addNavigationFile(path);
    if (!Kit::F_succeeded(code))
    {
        F_convert2EngineResults(code);
        return false;
    }
    return true;
}

// The path is not read and the answer is true, so a job that names a clock file is not stopped by
// it.
bool CSkylane::F_loadClockFile(const std::string& path)
{
    (void)path;
    return true;
}

bool CSkylane::F_unloadFiles()
{
    bool answer = F_unloadSBFFile(m_roverStream);
    // The unloading stands before the && so that every station's stream is closed even after an
    // earlier one has failed.
    for (_S_baseStation& station : m_baseStations)
        answer = F_unloadSBFFile(station.stream) && answer;
    m_baseStations.clear();
    m_kit->P_clearNavigationFiles();
    if (!F_unloadSBFFile(m_pvtOutputStream))
        return false;
    return answer;
}

bool CSkylane::F_checkRoverFileOrigin() const
{
    const Kit::_S_stream* rover = m_kit->F_getStream(m_roverStream);
    if (m_roverStream == 0 || rover == nullptr || !rover->loaded)
        return false;
    // The receivers listed are those whose SBF files are accepted; RTKLIB computes a RINEX file of
    // any receiver.
    if (!rover->file.sbf)
        return true;
    // The whole name has to match, so SSRC10 is not accepted on the strength of SSRC1.
    for (const char* name : c_acceptedReceivers)
        if (rover->file.receiverName == name)
            return true;
    return false;
}

bool CSkylane::F_getRoverTimeLimit(Tools_DateTime::CDateTime& first, Tools_DateTime::CDateTime& last,
                                   uint32_t& leapSeconds) const
{
    // Zero tells the caller that no count was found. F_setProcessingPeriod does not look at the
    // answer and goes by this value.
    leapSeconds = 0;
    const Kit::_S_stream* rover = m_kit->F_getStream(m_roverStream);
    if (m_roverStream == 0 || rover == nullptr || !rover->loaded)
        return false;
    const std::vector<double>& epochs = rover->file.epochs;
    // Limits need a first and a last epoch, so a file with a single one gives none.
    if (epochs.size() < 2)
        return false;
    if (rover->file.hasLeapSeconds)
        leapSeconds = static_cast<uint32_t>(rover->file.leapSeconds);
    else
    {
        // Many converters leave the record out; the table gives the count of the file's dates,
        // and the log says which count was used.
        leapSeconds = static_cast<uint32_t>(Kit::F_leapSecondsAt(epochs.front()));
        if (!m_leapSecondsReported)
        {
            m_leapSecondsReported = true;
            P_message(
                F_format("the rover file gives no leap seconds (no LEAP SECONDS record): UTC is taken "
                         "as GPS time less %1!u! s, the count of the table of leap seconds at its first "
                         "epoch",
                         {leapSeconds}),
                E_warning);
        }
    }
    // A count of zero is refused, whether it came from the file or from the table.
    if (leapSeconds == 0)
        return false;
    const Tools_DateTime::CDateTime epoch = F_gpsEpoch();
    // The epochs' dates to the tick: cut to the whole second, a last epoch stamped x.999 fell outside
    // the period these limits give.
    const auto toDate = [&](double gps)
    {
        // With 18 leap seconds, 1400000000.999 becomes 1399999982.999. The whole seconds are
        // multiplied as integers and just the fraction as a double, which keeps the large product
        // exact.
        const double utc = gps - static_cast<double>(leapSeconds);
        const double whole = std::floor(utc);
        const int64_t perSecond = Tools_DateTime::CDateTime::TICKS_PER_SECOND;
        return epoch +
               Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(whole) * perSecond +
                                             std::llround((utc - whole) * static_cast<double>(perSecond)));
    };
    first = toDate(epochs.front());
    last = toDate(epochs.back());
    return true;
}

// Stores the period in UTC for calculatePVTCallback and, unless storeOnly is set, also crops the
// rover stream to it in GPS time. Cropping needs a loaded rover.
bool CSkylane::F_setProcessingPeriod(const Tools_DateTime::CDateTime& start,
                                     const Tools_DateTime::CDateTime& end, bool storeOnly)
{
    const bool stored = F_setUTCProcessingPeriod(start, end);
    if (!stored || storeOnly)
        return stored;
    Tools_DateTime::CDateTime first, last;
    uint32_t leap = 0;
    // Without the receiver's count the time limits take the table's, so that the crop window is
    // not off by the whole GPS-UTC offset.
    F_getRoverTimeLimit(first, last, leap);
    const Kit::_S_stream* rover = m_kit->F_getStream(m_roverStream);
    if (rover == nullptr || !rover->loaded)
        return false;
    // Still zero when the limits could not be computed, as for a file of one epoch; the table is
    // then asked directly.
    if (leap == 0)
        leap = static_cast<uint32_t>(Kit::F_leapSecondsAt(rover->file.epochs.front()));
    const Tools_DateTime::CDateTime epoch = F_gpsEpoch();
    const auto toSeconds = [&](const Tools_DateTime::CDateTime& date)
    {
        // The reverse of the conversion in F_getRoverTimeLimit: the leap seconds are added back,
        // so a date 100 s after the GPS epoch becomes 118 with a count of 18.
        const int64_t ticks = date.F_difference(epoch).F_getTicks() +
                              static_cast<int64_t>(leap) * Tools_DateTime::CDateTime::TICKS_PER_SECOND;
        // With its fraction: cut to the whole second, an end of x.999 left out the epoch there.
        const int64_t perSecond = Tools_DateTime::CDateTime::TICKS_PER_SECOND;
        return static_cast<double>(ticks / perSecond) +
               static_cast<double>(ticks % perSecond) / static_cast<double>(perSecond);
    };
    const int32_t code = m_kit->F_cropGnss(m_roverStream, toSeconds(start), toSeconds(end));
    // A period that the kit finds outside the stream is not a failure of this call.
    return Kit::F_kind(code) == 0 || Kit::F_kind(code) == Kit::c_timeOutsideStream;
}

// Hands each station's position, antenna type and offset to the kit before inserting its stream
// into the rover's. A failed insertion is passed over unless stopAtFirstFailure is set.
_GnssEngineResults CSkylane::F_mergeReferencesFiles(bool stopAtFirstFailure)
{
    int32_t result = E_success;
    size_t remaining = m_baseStations.size();
    bool first = true;
    if (m_roverStream != 0 && !m_mergeStop)
    {
        // The kit gets the address of the stop flag, so F_stopMerge can reach a kit call in
        // progress as well as this loop. It is withdrawn after the loop, so the kit keeps no
        // pointer into this object.
        m_kit->P_setEscapePointer(&m_mergeStop);
        for (size_t index = 0; index < m_baseStations.size() && result == E_success && !m_mergeStop; ++index)
        {
            const _S_baseStation& station = m_baseStations[index];
            // All three coordinates are needed; with one missing nothing is sent and the stream
            // keeps what its file gave.
            if (station.X != Kit::c_missing && station.Y != Kit::c_missing && station.Z != Kit::c_missing)
            {
                result = F_convert2EngineResults(
                    m_kit->F_setReferencePosition(station.stream, station.X, station.Y, station.Z));
                // A refused setting ends the loop whatever stopAtFirstFailure says.
                if (result != E_success)
                    break;
            }
            if (!station.antennaType.empty())
            {
                result = F_convert2EngineResults(
                    m_kit->F_setReferenceAntenna(station.stream, station.antennaType));
                if (result != E_success)
                    break;
            }
            if (station.east != Kit::c_missing && station.north != Kit::c_missing &&
                station.up != Kit::c_missing)
            {
                result = F_convert2EngineResults(m_kit->F_setReferenceAntennaOffset(
                    station.stream, station.east, station.north, station.up));
                if (result != E_success)
                    break;
            }
            P_message(F_format("processing file %1.", {station.path}));
            if (!m_mergeStop)
            {
                result =
                    F_convert2EngineResults(m_kit->F_insertReferenceStream(m_roverStream, station.stream));
                if (!first && result == E_success)
                    P_message("RTKLIB positions against one reference station: '" +
                                  m_baseStations.front().label + "' is used, '" + station.label +
                                  "' is kept in reserve",
                              E_warning);
            }
            first = false;
            // Of three stations with the second failing to insert, one remains: the result is
            // E_notAllBaseStationsInserted when failures are passed over, and the second station's
            // own error when they are not.
            if (result == E_success)
                --remaining;
            else if (!stopAtFirstFailure)
                result = E_success;
        }
        m_kit->P_setEscapePointer(nullptr);
    }
    // A requested stop outranks any other result, even when stations were inserted before it.
    if (m_mergeStop)
        return E_mergeStopped;
    if (!stopAtFirstFailure && remaining > 0)
        return E_notAllBaseStationsInserted;
    return static_cast<_GnssEngineResults>(result);
}

bool CSkylane::F_stopMerge()
{
    // Just raises the flag; the merge ends when its loop or the kit next looks at it.
    m_mergeStop = true;
    return true;
}

bool CSkylane::F_saveMergedFile(const std::string& path)
{
    if (path.empty() || m_roverStream == 0)
        return false;
    const int32_t code = m_kit->F_writeToFile(m_roverStream, path);
    if (!Kit::F_succeeded(code))
    {
        F_convert2EngineResults(code);
        return false;
    }
    return true;
}

bool CSkylane::F_allocateSigilBuffer()
{
    // The records that fit into one epoch: 1000 ms at 50 Hz gives 50. The division rounds down, so
    // 10 ms at 50 Hz gives 0 and no arrays are made.
    const uint32_t capacity = m_epochInterval * m_sigilFrequency / 1000;
    // Arrays that already have the right size are kept, so the pointer given to the kit stays the
    // same.
    if (capacity == m_sigilCapacity && m_kitSigilBuffer)
        return false;
    P_deallocateSigilBuffer();
    m_sigilCapacity = capacity;
    if (capacity == 0)
        return false;
    // The kit's array and the engine's are made with one capacity, because P_fillSigilFeedback
    // copies record i of one into record i of the other.
    m_kitSigilBuffer = std::make_unique<Kit::_S_sigilFeedback[]>(capacity);
    GetGnssEngineGlobalDataForUpdate().m_sigilBuffer = std::make_unique<_S_sigilData[]>(capacity);
    return false;
}

void CSkylane::P_deallocateSigilBuffer()
{
    // The two arrays are made together, so the kit's stands for both here.
    if (m_kitSigilBuffer)
    {
        m_kitSigilBuffer.reset();
        GetGnssEngineGlobalDataForUpdate().m_sigilBuffer.reset();
    }
    m_sigilCapacity = 0;
}

bool CSkylane::F_registerAsyncCallback(TAsyncCallback callback)
{
    if (!m_initialised)
        return false;
    // The arrays must exist before the kit is given the raw pointer and its size, and this object
    // keeps owning them. The epoch interval and the frequency are therefore set earlier; a later
    // change has no effect on the buffer until the next registration.
    F_allocateSigilBuffer();
    s_asyncCallback = callback;
    m_kit->P_setPvtCallback(&CSkylane::calculatePVTCallback, m_kitSigilBuffer.get(),
                            static_cast<int>(m_sigilCapacity));
    return true;
}

bool CSkylane::F_unregisterAsyncCallback()
{
    // The kit still holds calculatePVTCallback, which finds no callback from here on and answers 1
    // without using the solution.
    s_asyncCallback = nullptr;
    return false;
}

bool CSkylane::F_stopRizeVarcessing()
{
    // Stops nothing by itself: a running computation ends through the exit event, which
    // F_startRizeVarcessing lets the kit check.
    return false;
}

void CSkylane::P_reportRunAntennas() const
{
    // Without a receiver for the messages the kit need not be asked at all.
    if (GetGnssEngineGlobalData().m_messageCallback.load() == nullptr)
        return;
    std::string reply;
    F_sendSpecificCommands("gao,Main", reply, false);
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= reply.size())
    {
        size_t end = reply.find(',', start);
        if (end == std::string::npos)
            end = reply.size();
        // The reply puts a blank after each comma; it is no part of the values.
        if (end > start)
            fields.push_back(F_trim(reply.substr(start, end - start)));
        start = end + 1;
    }
    // Empty fields were dropped above, so the positions count filled ones: 3 to 5 are the offsets
    // and 6 is the type, still in its quotes. A shorter reply gives empty texts instead of reading
    // past the end.
    std::string type = fields.size() > 6 ? fields[6] : std::string();
    type.erase(std::remove(type.begin(), type.end(), '"'), type.end());
    const auto field = [&fields](size_t index)
    { return fields.size() > index ? fields[index] : std::string(); };
    P_message(F_format("    PP Rover antenna:              '%1' (offset E:%2; N:%3; U:%4)",
                       {type, field(3), field(4), field(5)}));
    for (const _S_baseStation& station : m_baseStations)
    {
        P_message(F_format("    PP base station antenna '%1': '%2' (offset E:%3; N:%4; U:%5)",
                           {station.label, station.antennaType, F_fixed(station.east), F_fixed(station.north),
                            F_fixed(station.up)}));
    }
}

void CSkylane::P_reportRun(bool backward) const
{
    const Kit::_S_stream* rover = m_kit->F_getStream(m_roverStream);
    if (rover == nullptr || !rover->loaded)
        return;
    // The notes on the run are logged with the forward run alone, the command line with both
    // directions.
    if (!backward)
        for (const Kit::CRtklibKit::_S_runNote& note : m_kit->F_describeRun(*rover))
            P_message(note.text, note.warning ? E_warning : E_info);
    // Without an output file no run files are named, and there is no command that could be
    // repeated.
    if (m_kit->F_getRunOptionsPath().empty())
        return;
    // The run's files are written under temporary names that take their final ones with the
    // processing's results: the command names those.
    std::string command;
    for (const std::string& argument : m_kit->F_buildArguments(
             *rover, backward, Platform::CTemporaryFile::F_finalPathOf(m_kit->F_getRunOptionsPath()),
             Platform::CTemporaryFile::F_finalPathOf(m_kit->F_getRunSolutionPath())))
        command += (command.empty() ? "" : " ") + Kit::F_shellQuote(argument);
    P_message("    PP " + std::string(backward ? "backward" : "forward") + " run: " + command);
}

// Computes one direction from start to end, writes the solution and closes its stream. The outcome
// is kept in m_lastPvtCalculationResult, which F_getPvtCalculationResult turns into text.
bool CSkylane::F_startRizeVarcessing(bool backward)
{
    if (!backward)
        P_reportRunAntennas();
    // The options and the solution of the run stay beside its output, so that the logged command
    // line can be run again by hand.
    const std::string* outputName = F_getOutputFileName();
    // An output named day1.pos puts the options into day1.conf beside it. Without an output name
    // both paths are cleared, so those of an earlier run are not used again.
    if (!outputName->empty())
    {
        std::filesystem::path options(*outputName);
        options.replace_extension(".conf");
        m_kit->P_setRunFiles(options.string(), *outputName);
    }
    else
        m_kit->P_setRunFiles(std::string(), std::string());
    // Comes after P_setRunFiles because it reads the two paths back from the kit to build the
    // logged command.
    P_reportRun(backward);
    if (!Kit::F_succeeded(m_kit->F_openStream(m_pvtOutputStream)))
    {
        m_pvtOutputStream = 0;
        return false;
    }
    CGnssEngineGlobalData& global = GetGnssEngineGlobalDataForUpdate();
    // The event may still be set from the previous run, and a waiter would then take this one for
    // finished.
    global.P_resetEvent(CGnssEngineGlobalData::E_endOfPvtCalculation);
    s_lastEpochDate = Tools_DateTime::CDateTime();
    // A stop of the processing ends RTKLIB's computation too, not only the waits on the engine.
    m_kit->P_setAbortCheck(
        [&global]()
        {
            Platform::CEvent* exitEvent = global.m_exitEvent.load();
            return exitEvent != nullptr && exitEvent->F_isSet();
        });
    const int32_t code = m_kit->F_calculatePvt(m_roverStream, backward, m_pvtOutputStream);
    // Removed right after the computation, so that the check applies to this run alone.
    m_kit->P_setAbortCheck(nullptr);
    bool answer = true;
    if (Kit::F_succeeded(code))
        m_lastPvtCalculationResult = code;
    else if (code >= 0)
        m_lastPvtCalculationResult = c_successWithoutSecondPart;
    else
    {
        m_lastPvtCalculationResult = code;
        answer = false;
    }
    // The solution is written even after a failed computation, so what was computed is not lost.
    if (!outputName->empty())
    {
        const int32_t written = m_kit->F_writeToFile(m_pvtOutputStream, *outputName);
        if (!Kit::F_succeeded(written))
        {
            P_message("the GNSS solution could not be written to '" + *outputName +
                          "': " + m_kit->F_getMessage(written),
                      E_error);
            // A write error becomes the result only when the computation itself went well;
            // otherwise the earlier and more telling error is kept.
            if (answer)
                m_lastPvtCalculationResult = written;
            answer = false;
        }
    }
    // Closing also sets the handle back to 0, so that F_unloadFiles does not close the stream a
    // second time.
    if (!F_unloadSBFFile(m_pvtOutputStream))
    {
        P_message("the GNSS solution stream could not be closed", E_error);
        answer = false;
    }
    return answer;
}

bool CSkylane::F_getPvtCalculationResult(std::string& text)
{
    if (Kit::F_succeeded(m_lastPvtCalculationResult))
        return true;
    // Called to store the code, so that F_getGnssEngineTechError reports this same error
    // afterwards.
    F_convert2EngineResults(m_lastPvtCalculationResult);
    text = m_kit->F_getMessage(m_lastPvtCalculationResult);
    if (Kit::F_kind(m_lastPvtCalculationResult) == Kit::c_internalError)
        text += " Please contact Morvane support team";
    return false;
}

// The kit calls this with a solution of the run. An answer of 0 goes on without aiding, -1 ends
// the run, and a positive one from the aiding path is the number of records filled in feedback.
int CSkylane::calculatePVTCallback(void* context, const Kit::_S_validSolution* solution, int direction,
                                   Kit::_S_sigilFeedback* feedback, int recordCount)
{
    (void)context;
    const TAsyncCallback callback = s_asyncCallback.load();
    if (callback == nullptr)
        return 1;
    // A missing array or a negative count becomes 0, so nothing below writes to the array.
    const int count = feedback != nullptr ? std::max(recordCount, 0) : 0;
    if (solution == nullptr || solution->pvtAvailable == 0 || solution->years <= 0)
    {
        P_clearFeedback(feedback, count);
        return 0;
    }
    const Tools_DateTime::CDateTime date = F_solutionDate(*solution);
    // Two solutions of one date count as a repeat. An invalid date on either side is treated as
    // new, because it cannot show that the epochs are the same.
    const bool isNew = !(date.F_isValid() && s_lastEpochDate.F_isValid() && date == s_lastEpochDate);
    if (isNew)
        s_lastEpochDate = date;
    CGnssEngineGlobalData& global = GetGnssEngineGlobalDataForUpdate();
    const bool forward = direction > 0;
    if (const std::optional<int> outside = F_outsidePeriodAnswer(date, forward, global))
        return *outside;
    // Tested after the period, so a repeated solution past the end still ends the run, while one
    // inside it is skipped and not handed to the engine twice.
    if (!isNew)
        return 0;

    _S_pvtData pvt = F_pvtData(*solution, date);
    // The capacity is published only while the engine's callback runs and goes back to 0 below, so
    // outside a call the shared buffer shows no room.
    global.m_sigilBufferCapacity = static_cast<uint32_t>(count);
    int answer = callback(&pvt, global.m_sigilBuffer.get(), count);
    if (global.m_sigilMode)
    {
        // Read after the callback, so a stop raised during it takes effect at once. The -1 also
        // makes the fill below copy no records.
        answer = global.m_sigilStop ? -1 : answer;
        // The engine never fills more than the capacity it was given; a larger answer would write
        // past the kit's array.
        P_fillSigilFeedback(global.m_sigilBuffer.get(), std::min(answer, count), *solution, forward,
                            feedback);
        // An answer of 60 for a buffer of 50 fills 50 records, logs the warning and returns 50, so
        // the kit does not read beyond its array.
        if (answer > count)
        {
            P_message(F_format("the processing engine answered %1!d! aiding records for a buffer of %2!d!; "
                               "%2!d! are used",
                               {answer, count}),
                      E_warning);
            answer = count;
        }
    }
    else
    {
        P_clearFeedback(feedback, count);
        // Without aiding a positive answer carries no records and becomes 0, while a negative one
        // passes through: 5 gives 0, -1 stays -1.
        answer = global.m_sigilStop ? -1 : (answer < 0 ? answer : 0);
    }
    global.m_sigilBufferCapacity = 0;
    return answer;
}

// The interface's factory lives with its only implementation.
IGnssEngine* IGnssEngine::F_new()
{
    // The caller owns the object and has to delete it.
    return new CSkylane();
}

} // namespace Business_Processing_Gnss

// The entry point the processing engine looks up after loading this library.
extern "C" __attribute__((visibility("default"))) Business_Processing_Gnss::IGnssEngine* GNSS_NewEngine()
{
    // An exception must not cross the C entry point. When constructing the engine or its kit
    // throws, for instance for lack of memory, the caller gets null and has to test for it.
    try
    {
        return Business_Processing_Gnss::IGnssEngine::F_new();
    }
    catch (...)
    {
        return nullptr;
    }
}
