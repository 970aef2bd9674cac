#pragma once

#include "business/text_formats/nmea_sentence.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "foundation/process_interfaces.h"
#include "foundation/thread.h"
#include "foundation/time_of_day.h"
#include "importers/sentrel/nmea_sentence_gprmc.h"
#include "importers/sentrel/sentrel_config_file.h"
#include "importers/sentrel/sentrel_messages.h"
#include "platform/event.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Application_Sentrel
{

using TBeaconSet = std::set<uint16_t>;

// How the last conversion of a worker ended.
enum class E_runResult
{
    none,      // no conversion has ended
    succeeded, // the whole input was read and the output written
    failed,    // an error ended it (the input, the output, the header or a packet write)
    stopped,   // a stop request ended it between two lines
    empty,     // the whole input was read and not one line was accepted
    incomplete // the output was written, but input was lost (cut while read, sentences left out)
};

// The thread that converts one NMEA text file into one QDF file: a scan of the first lines for the
// sentence kinds present, the output's definitions, channels and header, then one pass over the
// lines, each sentence written by the writer of its kind. At the end it reports progress 100 and
// ends the program's command loop, whatever happened.
class CSentrelWorkerThread : public Tools::CThread
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;

    // Channels of an output file; a listed USBL beacon b has the channel c_beaconChannelBase + b,
    // past the fixed channels.
    enum E_channel : uint16_t
    {
        c_channelUtc = 0,
        c_channelPksel = 1,
        c_channelGprmc = 2,
        c_channelPkeonEchoAtt = 3,
        c_channelPkeonEchoPos = 4,
        c_channelPkeonEchoSpd = 5,
        c_channelPkeonPpcDetec = 6,
        c_channelPkeonDbgPtlbl = 7,
        c_channelPtsag = 8,
        c_channelStartOfRecurrence = 10,
        c_channelTravelTime = 11,
        c_channelExternalPosition = 12,
        c_channelExternalDepth = 13,
        c_channelExternalSpeed = 14,
        c_channelSoundVelocity = 15,
        c_beaconChannelBase = 16,
    };

    explicit CSentrelWorkerThread(TNotification& notifier);
    ~CSentrelWorkerThread() override;

    // Loads the settings; a missing or unreadable file leaves the defaults. Always true, so that
    // every start ends with the end steps of Run.
    bool InitInstance() override;
    // The conversion and its end steps; answers 0.
    int Run() override;
    // Starts a conversion unless one runs (false then).
    bool F_start() override;
    // Sets the stop event; true when the thread has ended (it is joined then).
    bool F_stop() override;

    void P_setRunInputs(const std::string& inputPath, const std::string& outputPath,
                        const TBeaconSet& beacons, bool verifyChecksum);
    E_runResult F_getRunResult() const { return m_runResult.load(); }

    // The settings file of the running program.
    static std::string F_getSettingsPath();

  protected:
    void P_requestStop() override { m_stopEvent.P_set(); }

  private:
    // The state of one conversion.
    struct _S_run;

    void P_convert(_S_run& run);
    bool F_openInput(_S_run& run);
    bool F_scanSentenceTags(_S_run& run, std::vector<std::string>& tags);
    bool F_createOutput(_S_run& run, const std::vector<std::string>& tags);
    bool F_declareDefinitionsAndChannels(_S_run& run, const std::vector<std::string>& tags);
    void P_convertLines(_S_run& run);
    // Accepted (1), rejected (0, m_rejection says why), unrecognised (-1) or passed over (2).
    int F_convertLine(_S_run& run, const std::string& line);
    // A rejected line: the first ones are reported with their number and reason, the others counted.
    void P_reportRejection(_S_run& run, const std::string& reason);
    void P_endSteps(_S_run& run);
    void P_send(int level, uint32_t id, const TMessageInserts& inserts = {});

    // Writes the packet unless it is dated before the last packet of its channel (message 117).
    bool F_writeChronologicalPacket(const Storage_Qdf::CQdfFixedSizePacket& packet, uint16_t channelId);
    // The packet date of a sentence with a full UTC date: 0 for the first one of the run, which
    // also writes the run's UTC packet, the distance to it for the others.
    bool F_dateOnTimeBase(const Tools_DateTime::CDateTime& date, Tools_DateTime::CDateTimeSpan& ticks);
    // The packet date of a $PKSEL time of day.
    bool F_dateOfTimeOfDay(const Tools_DateTime::CTime& timeOfDay, Tools_DateTime::CDateTimeSpan& ticks);
    bool F_hasChannel(uint16_t channelId) const;

    using TSentence = Communication_Protocol_Nmea::CNmeaSentence;
    bool F_writePkselPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeGprmcPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writePkeonEchoAttPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writePkeonEchoPosPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writePkeonEchoSpdPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writePkeonPpcDetecPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writePkeonDbgPtlblPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writePtsagPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeUsblBeaconPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeStartOfRecurrencePacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeTravelTimePacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeExternalPositionPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeExternalDepthPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeExternalSpeedPacket(const TSentence& sentence, uint16_t channelId);
    bool F_writeSoundVelocityPacket(const TSentence& sentence, uint16_t channelId);

    // Builds a packet of the class on its channel's definition, dates it and has fill set the
    // other fields, then writes it.
    template <class TPacket, class TFill>
    bool F_writeDatedPacket(uint16_t channelId, const Tools_DateTime::CDateTime& date, TFill fill);

    TNotification& m_notifier;
    Platform::CEvent m_stopEvent{true, false};
    std::string m_inputPath;
    std::string m_outputPath;
    TBeaconSet m_beacons;
    bool m_verifyChecksum = true;
    int32_t m_framesToDetect = 1000;
    float m_northingSd = 10.0F;
    float m_eastingSd = 10.0F;
    float m_depthSd = 10.0F;
    std::unique_ptr<Application_Sentrel_Configuration::CSentrelConfigFile> m_settings;

    // Time state of a conversion.
    Tools_DateTime::CTime m_lastTimeOfDay;
    Tools_DateTime::CDateTime m_timeOfDayOrigin;
    Tools_DateTime::CDateTime m_timeOfDayCurrentDate;
    Tools_DateTime::CDateTime m_dateOrigin;
    std::map<uint16_t, int64_t> m_lastWrittenDates;
    // The output of the conversion under way, and whether a packet write failed on it.
    Storage_Qdf::CQdfFile* m_output = nullptr;
    int m_writeError = 0;
    bool m_writeFailed = false;
    // The RMC sentence of the line under conversion, kept from line to line with its storage (the
    // receivers' most frequent sentence).
    Communication_Protocol_Nmea::CNmeaSentenceGPRMC m_rmc;
    // Why the line under conversion was rejected, when a writer knows.
    std::string m_rejection;
    // Set by a writer whose line is a good one that gives nothing to import (a void fix).
    bool m_passedOver = false;
    // Of the conversion: RMC fixes written without a speed or a course, void fixes passed over.
    uint64_t m_fixesWithoutSpeed = 0;
    uint64_t m_fixesWithoutCourse = 0;
    uint64_t m_voidFixes = 0;

    std::atomic<E_runResult> m_runResult{E_runResult::none};
};

// Ends the program's command loop; the worker calls it as the last step of every conversion.
void P_wakeConsoleInput();

} // namespace Application_Sentrel
