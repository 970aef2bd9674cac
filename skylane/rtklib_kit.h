#pragma once

#include "platform/temporary_file.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_Processing_Gnss
{

// The GNSS post-processing kit that the adapter drives: receiver-file streams, reference insertion,
// the receiver command channel and the PVT computation, over RTKLIB's programs convbin (receiver
// files to RINEX), rnx2rtkp (kinematic post-processing) and pos2kml (the geoid separation of each
// solution epoch, from RTKLIB's internal geoid model), run as child processes with argument vectors
// and an options file that the kit writes.
//
// Result codes are 32-bit: the low 7 bits are the kind (0 success), a negative code is an error and
// a non-negative one with non-zero low bits a notice.
namespace Kit
{
constexpr int32_t c_ok = 0;
constexpr int32_t c_timeOutsideStream = 7;
constexpr int32_t c_internalError = 10;
constexpr int32_t c_allocation = 18;
constexpr int32_t c_invalidHandle = 26;
constexpr int32_t c_openFile = 29;
constexpr int32_t c_closeFile = 30;
constexpr int32_t c_writeFile = 32;
constexpr int32_t c_invalidFile = 40;
constexpr int32_t c_notEnoughPvtData = 49;
constexpr int32_t c_noReferencePosition = 56;
constexpr int32_t c_programMissing = 60;
constexpr int32_t c_programFailed = 61;
constexpr int32_t c_invalidArgument = 62;
constexpr int32_t c_noData = 63;
constexpr int32_t c_stopped = 64;
constexpr int32_t c_featureUnavailable = 65;
constexpr int32_t c_noVersion = 66;

constexpr int32_t F_error(int32_t kind)
{
    return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(kind));
}
constexpr bool F_succeeded(int32_t code)
{
    return (code & 0x7F) == 0;
}
constexpr int32_t F_kind(int32_t code)
{
    return code & 0x7F;
}

// The kit marks a missing value with this number.
constexpr double c_missing = -2e10;

// PVT modes of a solution (low 4 bits of the mode byte).
enum E_pvtMode : uint8_t
{
    E_noPvt = 0,
    E_standAlone = 1,
    E_differential = 2,
    E_fixedLocation = 3,
    E_rtkFixed = 4,
    E_rtkFloat = 5,
    E_sbas = 6,
    E_ppp = 10,
};

// One epoch's solution handed to the PVT callback.
struct _S_validSolution
{
    uint8_t valid = 0;
    uint8_t pvtAvailable = 0;
    int8_t years = 0; // since 2000, UTC
    int8_t month = 0;
    int8_t day = 0;
    int8_t hour = 0;
    int8_t minute = 0;
    int8_t second = 0;
    uint8_t pvtMode = 0;
    double latitude = 0.0;  // radians
    double longitude = 0.0; // radians
    double height = 0.0;    // ellipsoidal, metres
    float undulation = 0.0f;
    int32_t towMs = 0; // GPS time of week
    uint16_t week = 0;
    float latitudeVariance = 0.0f; // m²
    float longitudeVariance = 0.0f;
    float heightVariance = 0.0f;
    float latitudeLongitudeCovariance = 0.0f;
};

// The two inertial aiding messages of one feedback record, as the kit's feedback array holds them.
struct _S_sigilPositionMessage
{
    uint8_t valid = 0;
    uint8_t Preamble = 0;
    uint8_t Reserved = 0;
    uint16_t Message_Length = 0;
    uint16_t Message_Number = 0;
    uint8_t SSN_ID = 0;
    int64_t TOW = 0;
    uint16_t WNc = 0;
    uint16_t Status = 0;
    uint8_t Bit_0 = 0, Bit_1 = 0, Bit_2 = 0, Bit_14 = 0, Bit_15 = 0;
    int64_t X = 0, Y = 0, Z = 0;
    uint8_t Datum = 0;
    int32_t Vx = 0, Vy = 0, Vz = 0;
    uint16_t DTOW = 0;
    int32_t DeltaX = 0, DeltaY = 0, DeltaZ = 0;
};

struct _S_sigilCovarianceMessage
{
    uint8_t valid = 0;
    uint8_t Preamble = 0;
    uint8_t Reserved = 0;
    uint16_t Message_Length = 0;
    uint16_t Message_Number = 0;
    uint8_t SSN_ID = 0;
    int64_t TOW = 0;
    uint16_t WNc = 0;
    uint16_t Status = 0;
    uint8_t Bit_0 = 0, Bit_1 = 0, Bit_2 = 0;
    uint32_t Sigma_xx = 0, Sigma_yy = 0, Sigma_zz = 0;
    int32_t Rho_xy = 0, Rho_xz = 0, Rho_yz = 0;
    uint32_t Sigma_VxVx = 0, Sigma_VyVy = 0, Sigma_VzVz = 0;
    int32_t Rho_VxVy = 0, Rho_VxVz = 0, Rho_VyVz = 0;
    uint32_t Sigma_DeltaXDeltaX = 0, Sigma_DeltaYDeltaY = 0, Sigma_DeltaZDeltaZ = 0;
    int32_t Rho_DeltaXDeltaY = 0, Rho_DeltaXDeltaZ = 0, Rho_DeltaYDeltaZ = 0;
};

struct _S_sigilFeedback
{
    _S_sigilPositionMessage positionMessage;
    _S_sigilCovarianceMessage covarianceMessage;
};

// Answer: positive, feedback records filled; 0 none this epoch; negative, stop the computation.
using TPvtCallback = int (*)(void* context, const _S_validSolution* solution, int direction,
                             _S_sigilFeedback* feedback, int recordCount);
using TProgressCallback = void (*)(uint32_t kind, float percent);

// What the kit knows of one loaded receiver file.
struct _S_receiverFile
{
    std::string path;            // the file as it was given
    bool sbf = false;            // an SBF file, turned into RINEX by convbin
    std::string observationPath; // RINEX observations (the file itself, or convbin's output)
    std::vector<std::string> navigationPaths;
    std::string receiverName;
    std::string antennaType;
    double deltaH = 0.0, deltaE = 0.0, deltaN = 0.0; // recorded antenna offsets, metres
    bool hasPosition = false;
    double X = 0.0, Y = 0.0, Z = 0.0; // recorded position, earth-centred earth-fixed
    bool hasLeapSeconds = false;
    int32_t leapSeconds = 0;                   // GPS time minus UTC
    std::vector<double> epochs;                // GPS seconds since 1980-01-06 of every observation epoch
    double interval = 0.0;                     // the usual step between epochs, seconds; 0 when unknown
    bool dualFrequency = false;                // carrier phase on a second frequency
    bool dopplerL1 = false, dopplerL2 = false; // Doppler observations of GPS on L1 and L2
    bool glonass = false;                      // observations of a GLONASS satellite in an epoch
};

// A reference station inserted into a rover stream.
struct _S_reference
{
    _S_receiverFile file;
    double X = c_missing, Y = c_missing, Z = c_missing;
    std::string antennaType;
    double east = 0.0, north = 0.0, up = 0.0;
};

struct _S_stream
{
    bool loaded = false;
    _S_receiverFile file;
    // Set on a station stream before its insertion.
    double referenceX = c_missing, referenceY = c_missing, referenceZ = c_missing;
    std::string referenceAntenna;
    double referenceEast = c_missing, referenceNorth = c_missing, referenceUp = c_missing;
    // Rover only: the inserted stations and the crop window (GPS seconds; 0 when not cropped).
    std::vector<_S_reference> references;
    double cropStart = 0.0, cropEnd = 0.0;
    // Output stream only: the solution text of the last computation.
    std::string solutionText;
    TProgressCallback progressCallback = nullptr;
};

class CRtklibKit
{
  public:
    struct _S_programs
    {
        std::string convbin = "convbin";
        std::string rnx2rtkp = "rnx2rtkp";
        std::string pos2kml = "pos2kml";
    };

    CRtklibKit();
    explicit CRtklibKit(const _S_programs& programs);
    ~CRtklibKit();
    CRtklibKit(const CRtklibKit&) = delete;
    CRtklibKit& operator=(const CRtklibKit&) = delete;

    // The path a program name resolves to (through PATH when it has no slash), or "" when there is
    // no executable file of that name.
    static std::string F_findProgram(const std::string& name);
    // Whether every program is found; the first one that is not is named by the message of
    // c_programMissing, with where it was looked for.
    bool F_programsAvailable(std::string* missing = nullptr) const;
    const _S_programs& F_getPrograms() const { return m_programs; }

    // The version of rnx2rtkp, from the program line of the header of a one-epoch solution that it
    // is asked for ("RTKLIB ver.2.4.3"; "2.4.3 b34" and the demo5 fork's "demo5 b34i" are read
    // too). Without one the message of c_noVersion names the program and quotes its answer.
    int32_t F_readVersion(unsigned& major, unsigned& minor, unsigned& build);

    // Instance: checks the programs and makes the kit's working folder.
    int32_t F_open();
    int32_t F_close();
    bool F_isOpen() const { return !m_workFolder.empty(); }
    int32_t F_setDatabaseName(const std::string& path);
    int32_t F_setInputInterval(uint32_t milliseconds);
    std::string F_getMessage(int32_t code) const;

    // One receiver command; the reply is the kit's answer ("$R? " at its head for a refused one).
    int32_t F_sendAsciiCommand(const std::string& command, std::string& reply);
    bool F_sigilFeedbackRequested() const { return m_sigilRequested; }

    // Streams: handle 0 is never open.
    int32_t F_openStream(uint32_t& handle);
    int32_t F_closeStream(uint32_t handle);
    int32_t F_loadFile(uint32_t handle, const std::string& path);
    const _S_stream* F_getStream(uint32_t handle) const;
    int32_t F_setProgressCallback(uint32_t handle, TProgressCallback callback);
    int32_t F_writeToFile(uint32_t handle, const std::string& path);
    int32_t F_cropGnss(uint32_t handle, double startSeconds, double endSeconds);
    int32_t F_setReferencePosition(uint32_t handle, double x, double y, double z);
    int32_t F_setReferenceAntenna(uint32_t handle, const std::string& antennaType);
    int32_t F_setReferenceAntennaOffset(uint32_t handle, double east, double north, double up);
    int32_t F_getReferenceAntennaOffset(uint32_t handle, double& east, double& north, double& up) const;
    void P_setEscapePointer(const std::atomic<bool>* escape) { m_escape = escape; }
    int32_t F_insertReferenceStream(uint32_t rover, uint32_t station);

    // PVT computation: the callback gets every epoch of the solution, in time order for a forward
    // run and in reverse for a backward one. The abort check is polled while RTKLIB computes.
    void P_setPvtCallback(TPvtCallback callback, _S_sigilFeedback* feedback, int recordCount);
    void P_setAbortCheck(std::function<bool()> abortCheck) { m_abortCheck = std::move(abortCheck); }
    int32_t F_calculatePvt(uint32_t rover, bool backward, uint32_t output);

    // The argument vector and the options text of a computation, for the rover stream as it stands.
    std::vector<std::string> F_buildArguments(const _S_stream& rover, bool backward,
                                              const std::string& optionsPath,
                                              const std::string& solutionPath) const;
    std::string F_buildOptions(const _S_stream& rover, bool backward) const;

    // Where the next computations keep their options file and their solution; in the kit's
    // working folder when empty. Outside it, the command line of a computation can be run again
    // by hand once the kit is closed.
    void P_setRunFiles(const std::string& optionsPath, const std::string& solutionPath);
    const std::string& F_getRunOptionsPath() const { return m_runOptionsPath; }
    const std::string& F_getRunSolutionPath() const { return m_runSolutionPath; }

    // What a computation of the rover stream does that the job may not expect, and why: receiver
    // dynamics without Doppler, GLONASS ambiguity resolution, interpolated base observations, the
    // antenna models. One line each, warnings marked.
    struct _S_runNote
    {
        bool warning = false;
        std::string text;
    };
    std::vector<_S_runNote> F_describeRun(const _S_stream& rover) const;
    // The antenna file (ANTEX) that the "setAntennaFile" command gave, or "".
    const std::string& F_getAntennaFile() const { return m_antennaFile; }

    // The epochs of a solution file written by rnx2rtkp (GPS week and time of week, latitude,
    // longitude and ellipsoidal height, quality and standard deviations), as the callback gets them;
    // their undulation is missing until F_takeGeoidHeights gives it.
    // An epoch's date is its time taken to the nearest multiple of the resolution (seconds; 0 keeps
    // the time as written), then to the whole second: a receiver clock a millisecond behind gives
    // 519659.999 for the epoch of 519660.
    static bool F_parseSolution(const std::string& text, int32_t leapSeconds,
                                std::vector<_S_validSolution>& epochs, std::string& error,
                                double resolution = 0.0);

    // The undulation of every epoch of a solution file from RTKLIB's internal geoid model, as pos2kml
    // gives it for the epoch's latitude and longitude. An epoch it gives none for fails the whole.
    int32_t F_takeGeoidHeights(const std::string& solutionPath, std::vector<_S_validSolution>& epochs);

    // Reads a RINEX observation file (2.x or 3.x): header values and the epoch times. A refusal
    // says why and at which line.
    static int32_t F_readRinexObservation(const std::string& path, _S_receiverFile& file,
                                          std::string* refusal = nullptr);

    // Further RINEX navigation files given by the caller, used by every computation.
    int32_t F_addNavigationFile(const std::string& path);
    void P_clearNavigationFiles();

    const std::string& F_getWorkFolder() const { return m_workFolder; }

  private:
    // The receiver commands that F_sendAsciiCommand takes, one handler to a command word: each
    // returns the reply to the command line, which it is given with its comma-separated fields.
    using TCommandHandler = std::string (CRtklibKit::*)(const std::string& line,
                                                        const std::vector<std::string>& fields);
    std::string F_onSetDiffCorrMaxAge(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onSetSatelliteUsage(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onSetReceiverDynamics(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onSetPvtMode(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onSetElevationMask(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onGetElevationMask(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onSetAntennaOffset(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onSetAntennaFile(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onGetAntennaOffset(const std::string& line, const std::vector<std::string>& fields);
    std::string F_onListAntennaInfo(const std::string& line, const std::vector<std::string>& fields);

    // The choices a computation makes from the receiver files and the settings.
    struct _S_runChoices
    {
        bool relative = false;
        bool dualFrequency = false;
        bool dynamicsWanted = false;
        bool dynamics = false;
        bool glonass = false; // both files observe GLONASS and the computation uses it
        bool glonassAmbiguities = false;
        std::string roverMake, baseMake;
        bool timeInterpolation = false;
        std::string roverAntennaModel, baseAntennaModel;
    };
    _S_runChoices F_runChoices(const _S_stream& rover) const;
    int32_t F_runProgram(const std::vector<std::string>& arguments, std::string& errorText);
    _S_stream* F_stream(uint32_t handle);

    _S_programs m_programs;
    std::string m_workFolder;
    // The work folder's ownership: it goes with the kit's close.
    Platform::CTemporaryFile m_work;
    std::string m_databaseName;
    uint32_t m_nextHandle = 1;
    std::map<uint32_t, std::unique_ptr<_S_stream>> m_streams;
    uint32_t m_converted = 0;
    uint32_t m_runs = 0;
    std::vector<std::string> m_extraNavigation;
    mutable std::string m_lastMissingProgram;
    std::string m_lastProgramError;
    std::string m_lastFileError; // which receiver file was refused, and why
    std::string m_lastReference; // the reference file inserted last
    std::string m_lastVersionError;

    // Settings that the commands change.
    int32_t m_elevationMask = 15;
    double m_maxAge = 30.0;
    uint32_t m_navigationSystems = 1; // RTKLIB's bits: 1 GPS, 4 GLONASS, 8 Galileo, 32 BeiDou
    std::string m_dynamics = "Moderate";
    bool m_rtkFixed = true, m_rtkFloat = true, m_differential = true;
    bool m_sigilRequested = false;
    std::string m_roverAntenna;
    double m_roverEast = 0.0, m_roverNorth = 0.0, m_roverUp = 0.0;
    uint32_t m_inputIntervalMs = 0;
    std::string m_antennaFile;
    std::string m_runOptionsPath, m_runSolutionPath;

    const std::atomic<bool>* m_escape = nullptr;
    TPvtCallback m_pvtCallback = nullptr;
    _S_sigilFeedback* m_feedback = nullptr;
    int m_feedbackCount = 0;
    std::function<bool()> m_abortCheck;
};

// Whether a text may stand as an antenna type in a command: 1 to 20 printable characters without
// a double quote or a comma.
bool F_isSafeAntennaType(const std::string& text);

// The maker's part of a receiver type as RINEX headers give it ("TRIMBLE NETR9", "SEPT POLARX5",
// "SSRC5"): the letters that open its first word, in capitals; "" when there are none.
std::string F_receiverMake(const std::string& receiverType);

// An argument as a POSIX shell reads it back: as it is when it holds only safe characters, else in
// single quotes.
std::string F_shellQuote(const std::string& argument);

// The GPS minus UTC leap seconds in force at a GPS time (seconds since 1980-01-06), from the table
// of announced leap seconds.
int32_t F_leapSecondsAt(double gpsSeconds);

} // namespace Kit
} // namespace Business_Processing_Gnss
