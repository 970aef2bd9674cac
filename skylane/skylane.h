/*
 * Declares an engine that serves the IGnssEngine interface through a kit object it owns, together
 * with the record it keeps for a loaded base station. Loaded data is referred to by stream number:
 * the engine holds one for the rover and one for the PVT output, and each base-station record
 * carries its own. The kit reaches back through a static callback, which gets its context as an
 * untyped pointer. Two members are mutable, so even const operations may write shared state.
 */
#pragma once

#include "business/gnss_engine/gnss_engine.h"
#include "skylane/rtklib_kit.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Business_Processing_Gnss
{

// One loaded base-station file.
struct _S_baseStation
{
    uint32_t stream = 0;
    // Zero is a possible coordinate or offset, so an absent value needs the kit's own mark. Test
    // for that mark before doing arithmetic with these fields.
    double X = Kit::c_missing, Y = Kit::c_missing, Z = Kit::c_missing;
    double east = Kit::c_missing, north = Kit::c_missing, up = Kit::c_missing;
    std::string path;
    std::string label;
    std::string antennaType;
};

// The GNSS engine over the RTKLIB kit.
class CSkylane : public IGnssEngine
{
  public:
    CSkylane();
    // With the kit's programs named (tests give stand-ins or missing names).
    explicit CSkylane(const Kit::CRtklibKit::_S_programs& programs);
    // Deleting the copies also suppresses the implicit moves. An engine therefore keeps one
    // address for life, and a pointer to it used as a callback context holds until destruction.
    CSkylane(const CSkylane&) = delete;
    CSkylane& operator=(const CSkylane&) = delete;

    _GnssEngineResults F_init() override;
    _GnssEngineResults F_setParameters(bool sigilOn, _ReceiverDynamicsMode dynamicsMode) override;
    bool F_deInit() override;
    bool F_getVersion(unsigned& major, unsigned& minor, unsigned& build) const override;
    bool F_gnssEngineIsAvailable() const override;
    bool F_loadRoverFile(const std::string& path, bool offsetGiven, double east, double north, double up,
                         const std::string& antennaType) override;
    bool F_loadBaseStationFile(const std::string& path, const std::string& label, bool positionGiven,
                               bool antennaGiven, double latitude, double longitude, double altitude,
                               double east, double north, double up, const std::string& antennaType) override;
    bool F_fetchBaseStationFile(const std::string& path, bool wantPosition, bool wantOffsets,
                                double& latitude, double& longitude, double& altitude, double& east,
                                double& north, double& up) override;
    bool F_loadEphemerisFile(const std::string& path) override;
    bool F_loadClockFile(const std::string& path) override;
    bool F_unloadFiles() override;
    bool F_setElevationMask(int32_t degrees) override;
    bool F_setRoverAntennaOffset(const std::string& antennaType, double east, double north,
                                 double up) override;
    bool F_sendSpecificCommands(const std::string& command, std::string& reply, bool force) const override;
    bool F_registerAsyncCallback(TAsyncCallback callback) override;
    bool F_unregisterAsyncCallback() override;
    bool F_startRizeVarcessing(bool backward) override;
    bool F_stopRizeVarcessing() override;
    _GnssEngineResults F_mergeReferencesFiles(bool stopAtFirstFailure) override;
    bool F_stopMerge() override;
    bool F_saveMergedFile(const std::string& path) override;
    bool F_setEpochInterval(uint32_t milliseconds) override;
    bool F_setSigilFrequency(uint32_t hertz) override;
    bool F_checkRoverFileOrigin() const override;
    uint32_t F_getGnssEngineTechError(std::string& text) const override;
    bool F_getPvtCalculationResult(std::string& text) override;
    bool F_getRoverTimeLimit(Tools_DateTime::CDateTime& first, Tools_DateTime::CDateTime& last,
                             uint32_t& leapSeconds) const override;
    bool F_setProcessingPeriod(const Tools_DateTime::CDateTime& start, const Tools_DateTime::CDateTime& end,
                               bool storeOnly) override;
    bool F_getAntennaNames(std::list<std::string>& names) const override;
    ~CSkylane() override;
    // Virtual, so a derived class can put its own behaviour in place of this signal.
    virtual bool F_signalComputedSigilDataAvailability() const;

    // The kit's PVT callback, reachable for tests that hand it solutions of their own.
    static int calculatePVTCallback(void* context, const Kit::_S_validSolution* solution, int direction,
                                    Kit::_S_sigilFeedback* feedback, int recordCount);

    uint32_t F_getSigilCapacity() const { return m_sigilCapacity; }
    // Null while no buffer is held. The engine keeps ownership, so the pointer must not be freed
    // or used after the buffer is replaced.
    const Kit::_S_sigilFeedback* F_getKitSigilBuffer() const { return m_kitSigilBuffer.get(); }
    Kit::CRtklibKit& F_getKit() { return *m_kit; }
    // Refers to the live list: adding or removing a station can invalidate iterators and element
    // pointers taken from it.
    const std::vector<_S_baseStation>& F_getBaseStations() const { return m_baseStations; }
    uint32_t F_getRoverStream() const { return m_roverStream; }

  private:
    _GnssEngineResults F_convert2EngineResults(int32_t code) const;
    // Can be const and still operate the kit, because a const unique_ptr gives access to a
    // non-const object.
    bool F_sendCommand(const std::string& command, std::string& reply) const;
    bool F_sendInitCommands(bool sigilOn, _ReceiverDynamicsMode dynamicsMode);
    bool F_getAntennaInfos(uint32_t stream, _S_antennaInfo& info) const;
    // Takes the stream number by reference, so it can change the number where the caller keeps it.
    bool F_unloadSBFFile(uint32_t& stream);
    bool F_allocateSigilBuffer();
    void P_deallocateSigilBuffer();
    bool F_exportGnssAntennas(const std::string& path) const;
    void P_reportRunAntennas() const;
    // The run's choices (forward runs) and its command line, to the log.
    void P_reportRun(bool backward) const;
    static void printProgressSbfStream(uint32_t kind, float percent);
    static void P_message(const std::string& text, E_messageType type = E_info);

    // Members are destroyed in reverse order, so the kit outlives the buffer and the temporary
    // database declared below it. Moving this line changes that order.
    std::unique_ptr<Kit::CRtklibKit> m_kit;
    bool m_kitOpen = false;
    bool m_engineOpen = false;
    uint32_t m_roverStream = 0;
    std::vector<_S_baseStation> m_baseStations;
    uint32_t m_pvtOutputStream = 0;
    bool m_initialised = false;
    // The array pointer does not know its length, so m_sigilCapacity has to change together with
    // it.
    std::unique_ptr<Kit::_S_sigilFeedback[]> m_kitSigilBuffer;
    uint32_t m_sigilCapacity = 0;
    uint32_t m_sigilFrequency = 0;
    uint32_t m_epochInterval = 0;
    // Atomic, so that one thread can ask for a stop while another runs the merge, without a data
    // race.
    std::atomic<bool> m_mergeStop{false};
    // Mutable, so that const operations can record an error too.
    mutable uint32_t m_lastKitError = 0;
    int32_t m_lastPvtCalculationResult = 0;
    Platform::CTemporaryFile m_temporaryDatabase;
    // The leap seconds of a rover file without its own count are reported once per rover file.
    mutable bool m_leapSecondsReported = false;
};

} // namespace Business_Processing_Gnss
