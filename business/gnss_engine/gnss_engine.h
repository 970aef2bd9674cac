/*
 * Defines the interface of a GNSS post-processing engine, the records exchanged with it and the
 * shared record where both sides meet. An adapter derives from IGnssEngine and is created through
 * F_new or the C entry point named at the end, while the static methods work on the one
 * CGnssEngineGlobalData without needing an engine object. In a pass, one side signals that a PVT
 * or sigil result is ready and the other blocks in the matching wait, which also ends on the end
 * of the calculation or on the caller's exit event. The order of the virtual methods is part of
 * the contract between separately built libraries.
 */
#pragma once

#include "business/time/processing_time.h"
#include "foundation/date_time.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace Platform
{
class CEvent;
}

namespace Business_Processing_Gnss
{

// The numbers are fixed one by one and leave out 1 to 3 and 5, so give a new result its own number
// and keep the existing ones.
enum _GnssEngineResults : int32_t
{
    E_success = 0,
    E_failure = 4,
    E_outOfMemory = 6,
    E_closeFileError = 7,
    E_openFileError = 8,
    E_seekFileError = 9,
    E_writeFileError = 10,
    E_fileReadOnly = 11,
    E_invalidHandle = 12,
    E_invalidSbfBlock = 13,
    E_invalidSbfFile = 14,
    E_noReferencePosition = 15,
    E_notEnoughDataForPvt = 16,
    E_notEnoughDataForCorrections = 17,
    E_notAllBaseStationsInserted = 18,
    E_initCommandsFailed = 19,
    E_mergeStopped = 20,
};

enum _ReceiverDynamicsMode : int32_t
{
    E_dynamicsNone = 0,
    E_dynamicsLow = 1,
    E_dynamicsModerate = 2,
    E_dynamicsHigh = 3,
    E_dynamicsMax = 4,
};

enum E_messageType : int32_t
{
    E_info = 0,
    E_warning = 1,
    E_error = 2,
};

enum _waitEventResults : int32_t
{
    // Only the awaited event gives zero, and the other outcomes are negative, so a caller can test
    // the sign before it touches any data.
    E_waitAwaitedEvent = 0,
    E_waitEndOfPvtCalculation = -1,
    E_waitExitEvent = -2,
    E_waitFailed = -255,
};

// One GNSS solution handed to the processing engine.
struct _S_pvtData
{
    double latitude = 0.0;  // radians
    double longitude = 0.0; // radians
    double altitude = 0.0;  // metres above the geoid
    double latitudeSd = 0.0;
    double longitudeSd = 0.0;
    double altitudeSd = 0.0;
    double northEastCovariance = 0.0;
    float geoidalSeparation = 0.0f;
    uint8_t valid = 0;
    uint8_t pvtAvailable = 0;
    uint8_t gnssMode = 0;
    Tools_DateTime::CDateTime date;
};

// One inertial aiding record filled by the processing engine (distances in metres, speeds in m/s).
struct _S_sigilData
{
    int32_t engineWords[2] = {0, 0};
    int32_t step = 0; // milliseconds between two records
    double X = 0.0, Y = 0.0, Z = 0.0;
    double Vx = 0.0, Vy = 0.0, Vz = 0.0;
    double DeltaX = 0.0, DeltaY = 0.0, DeltaZ = 0.0;
    double Sigma_xx = 0.0, Sigma_yy = 0.0, Sigma_zz = 0.0;
    double Rho_xy = 0.0, Rho_xz = 0.0, Rho_yz = 0.0;
    double Sigma_VxVx = 0.0, Sigma_VyVy = 0.0, Sigma_VzVz = 0.0;
    double Rho_VxVy = 0.0, Rho_VxVz = 0.0, Rho_VyVz = 0.0;
    double Sigma_DeltaXDeltaX = 0.0, Sigma_DeltaYDeltaY = 0.0, Sigma_DeltaZDeltaZ = 0.0;
    double Rho_DeltaXDeltaY = 0.0, Rho_DeltaXDeltaZ = 0.0, Rho_DeltaYDeltaZ = 0.0;
    uint16_t positionStatus = 0;
    uint16_t covarianceStatus = 0;
    double positionTimeOffset = 0.0;   // seconds
    double covarianceTimeOffset = 0.0; // seconds
};

// The antenna a receiver recorded in its file.
struct _S_antennaInfo
{
    // Room for 20 characters and the closing zero; a longer name has to be cut before it is copied
    // in.
    char antennaType[21] = {};
    float up = 0.0f;
    float east = 0.0f;
    float north = 0.0f;
};

using TMergeProgressCallback = void (*)(double percent);
using TMessageCallback = void (*)(E_messageType type, const std::string& text);
using TAsyncCallback = int (*)(_S_pvtData* pvt, _S_sigilData* sigilBuffer, int capacity);

// The process-wide record through which the processing engine and the per-epoch callback meet.
class CGnssEngineGlobalData
{
  public:
    CGnssEngineGlobalData() = default;
    // The record is shared by address. A copy would have its own flags and lock, and a signal set
    // in one would never wake a waiter on the other.
    CGnssEngineGlobalData(const CGnssEngineGlobalData&) = delete;
    CGnssEngineGlobalData& operator=(const CGnssEngineGlobalData&) = delete;

    // The three hand-over events, auto-reset. They share one lock so that a wait sees them (and the
    // caller's exit event) in their order of priority.
    enum E_handOverEvent
    {
        // These values index m_events, so they must stay consecutive from 0, and a fourth event
        // needs a larger array as well.
        E_endOfPvtCalculation = 0,
        E_computedPvtAvailable = 1,
        E_computedSigilAvailable = 2,
    };
    void P_setEvent(E_handOverEvent event);
    void P_resetEvent(E_handOverEvent event);
    // Looks at the flag without clearing it, so a later wait still receives the event.
    bool F_isEventSet(E_handOverEvent event) const;
    // Blocks until one of three things happens and returns a value of _waitEventResults. It
    // consumes only the event it reports: when the exit event ends the wait, the hand-over flags
    // keep their state.
    int32_t F_waitEvent(E_handOverEvent event);

    // The atomic members are read and written without the event lock. Each is consistent by
    // itself, but two of them read one after the other may come from different updates.
    std::atomic<TMergeProgressCallback> m_mergeProgressCallback{nullptr};
    std::atomic<TMessageCallback> m_messageCallback{nullptr};
    std::atomic<Platform::CEvent*> m_exitEvent{nullptr};
    // The record owns the array, and other code gets a bare pointer to it. Replacing the array
    // ends the life of the old one, so no thread may still be using a pointer from
    // F_getSigilBuffer.
    std::unique_ptr<_S_sigilData[]> m_sigilBuffer;
    // Counts records, not bytes, and has to be updated together with the array, because
    // F_getSigilBuffer returns the two as a pair.
    std::atomic<uint32_t> m_sigilBufferCapacity{0};
    std::atomic<int32_t> m_sigilDataCount{0};
    std::atomic<bool> m_pvtComputationEnabled{false};
    // Starts as undefined, so a reader can meet a date that nobody has set yet. It is not atomic:
    // write it while no other thread reads it.
    Business_Processing::CProcessingTime m_sigilCalculationStartDate{
        Business_Processing::CProcessingTime::E_undefined};
    std::atomic<bool> m_sigilStop{false};
    // Both ends are written only after F_setUTCProcessingPeriod has accepted them as a pair, with
    // the start strictly before the end.
    Tools_DateTime::CDateTime m_utcPeriodStart;
    Tools_DateTime::CDateTime m_utcPeriodEnd;
    // Starts true, unlike the two flags above, and P_resetEngineEvents does not touch it.
    std::atomic<bool> m_sigilMode{true};

  private:
    // Mutable because F_isEventSet is const and still has to take the lock.
    mutable std::mutex m_eventMutex;
    std::condition_variable m_eventCondition;
    bool m_events[3] = {false, false, false};
};

// A GNSS post-processing engine seen from the INS processing engine.
class IGnssEngine
{
  public:
    IGnssEngine() = default;
    IGnssEngine(const IGnssEngine&) = delete;
    IGnssEngine& operator=(const IGnssEngine&) = delete;

    // Calls from the processing engine reach these methods by their position in the virtual table.
    // Inserting, removing or reordering one shifts those after it, so the library and its user
    // must be built from the same declaration.
    virtual _GnssEngineResults F_init() = 0;
    virtual _GnssEngineResults F_setParameters(bool sigilOn, _ReceiverDynamicsMode dynamicsMode) = 0;
    virtual bool F_deInit() = 0;
    virtual bool F_getVersion(unsigned& major, unsigned& minor, unsigned& build) const = 0;
    virtual bool F_gnssEngineIsAvailable() const = 0;
    virtual bool F_loadRoverFile(const std::string& path, bool offsetGiven, double east, double north,
                                 double up, const std::string& antennaType) = 0;
    virtual bool F_loadBaseStationFile(const std::string& path, const std::string& label, bool positionGiven,
                                       bool antennaGiven, double latitude, double longitude, double altitude,
                                       double east, double north, double up,
                                       const std::string& antennaType) = 0;
    virtual bool F_fetchBaseStationFile(const std::string& path, bool wantPosition, bool wantOffsets,
                                        double& latitude, double& longitude, double& altitude, double& east,
                                        double& north, double& up) = 0;
    virtual bool F_loadEphemerisFile(const std::string& path) = 0;
    virtual bool F_loadClockFile(const std::string& path) = 0;
    virtual bool F_unloadFiles() = 0;
    virtual bool F_setElevationMask(int32_t degrees) = 0;
    virtual bool F_setRoverAntennaOffset(const std::string& antennaType, double east, double north,
                                         double up) = 0;
    virtual bool F_sendSpecificCommands(const std::string& command, std::string& reply, bool force) const = 0;
    virtual bool F_registerAsyncCallback(TAsyncCallback callback) = 0;
    virtual bool F_unregisterAsyncCallback() = 0;
    virtual bool F_startRizeVarcessing(bool backward) = 0;
    virtual bool F_stopRizeVarcessing() = 0;
    virtual _GnssEngineResults F_mergeReferencesFiles(bool stopAtFirstFailure) = 0;
    virtual bool F_stopMerge() = 0;
    virtual bool F_saveMergedFile(const std::string& path) = 0;
    virtual void P_setOutputFileName(const std::string& path) { m_outputFileName = path; }
    // Points into this object and is never null here; it stays valid only as long as the engine
    // lives, and the text changes with the next P_setOutputFileName.
    virtual const std::string* F_getOutputFileName() const { return &m_outputFileName; }
    virtual bool F_setEpochInterval(uint32_t milliseconds) = 0;
    virtual bool F_setSigilFrequency(uint32_t hertz) = 0;
    virtual bool F_checkRoverFileOrigin() const = 0;
    virtual uint32_t F_getGnssEngineTechError(std::string& text) const = 0;
    virtual bool F_getPvtCalculationResult(std::string& text) = 0;
    virtual bool F_getRoverTimeLimit(Tools_DateTime::CDateTime& first, Tools_DateTime::CDateTime& last,
                                     uint32_t& leapSeconds) const = 0;
    // This default ignores storeOnly and just records the period, returning false if a date is
    // invalid or the start is not before the end. An engine that must act on the period overrides
    // it.
    virtual bool F_setProcessingPeriod(const Tools_DateTime::CDateTime& start,
                                       const Tools_DateTime::CDateTime& end, bool storeOnly)
    {
        (void)storeOnly;
        return F_setUTCProcessingPeriod(start, end);
    }
    virtual bool F_getAntennaNames(std::list<std::string>& names) const = 0;

    // Virtual, in the slot after the operations: F_new hands out a CSkylane as an IGnssEngine, and
    // deleting it through that pointer must reach the adapter's destructor.
    virtual ~IGnssEngine() = default;

    static IGnssEngine* F_new();
    static void P_setPrintMergeProgressCallback(TMergeProgressCallback callback);
    static void P_setPrintMessageCallback(TMessageCallback callback);
    static void P_setExitEvent(Platform::CEvent* exitEvent);
    static void P_signalPVTEndOfCalculation();
    // At a pass's start: no hand-over event or stop is left from the pass before.
    static void P_resetEngineEvents();
    // The buffer stays owned by the record, so the caller must not delete it. Before one is
    // installed the result is null and the capacity 0.
    static _S_sigilData* F_getSigilBuffer(uint32_t& capacity);
    // Stored as given, without a comparison with the buffer's capacity; the caller keeps the count
    // within it.
    static void P_setSigilDataCount(int32_t count);
    static int32_t F_getSigilDataCount();
    static void P_enablePVTcomputation(bool enabled);
    static bool F_pvtComputationIsEnabled();
    static void P_setSigilCalculationStartDate(const Business_Processing::CProcessingTime& date);
    // Gives the address of the shared date, not a copy, so a later P_setSigilCalculationStartDate
    // changes what the caller sees.
    static const Business_Processing::CProcessingTime* F_getSigilCalculationStartDate();
    // Success takes the event, so one signal releases one wait. Signals do not add up: two sent
    // before a wait count as one.
    static int32_t F_waitForAvailableComputedPvtData();
    static void P_signalComputedPvtDataAvailability();
    static int32_t F_waitForAvailableComputedSigilData();
    static void P_signalComputedSigilDataAvailability(bool stop);

  protected:
    static bool F_setUTCProcessingPeriod(const Tools_DateTime::CDateTime& start,
                                         const Tools_DateTime::CDateTime& end);
    static const CGnssEngineGlobalData& GetGnssEngineGlobalData();
    // For adapters that have to write the record, for instance to install the sigil buffer; the
    // const version above serves those that only read.
    static CGnssEngineGlobalData& GetGnssEngineGlobalDataForUpdate();

  private:
    std::string m_outputFileName;
};

// The C entry point by which a GNSS engine library hands out its engine: the processing engine loads
// the library at run time and looks this name up, so it never links an adapter.
using TNewGnssEngine = IGnssEngine* (*)();
// Must match the exported function's name letter for letter, and that function needs C linkage. A
// mismatch shows only when the name is looked up at run time.
inline constexpr const char* s_newGnssEngineSymbol = "GNSS_NewEngine";

} // namespace Business_Processing_Gnss
