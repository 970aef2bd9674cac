#pragma once

#include "decoder/output_generator.h"
#include "decoder/pelkor_decode_config_file.h"
#include "decoder/qdf_handler.h"
#include "decoder/qdf_report.h"
#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"
#include "platform/output_file_set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// The QDF back-end: routes each telegram by its id (0 to 49 INS, 50 to 99 Haldor, 100 to 149 USBL)
// to the family handler, which it creates with the family's first telegram, and at the end closes
// the handlers and saves the decoding report (the output path without its extension, ".log.xml").
// Every file is written under a temporary name; the set takes its final names together at the end
// of a run that went to its end, so that a failed, stopped or killed run leaves the earlier set
// whole.
//
// A handler that cannot be built has reported why; the telegram that asked for it is answered
// false, which ends the decoding. A handler whose packets could not be written to its file ends
// the decoding the same way, and the report's result is then "failed".
class CQdfGenerator : public COutputGenerator
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;
    using TSettings = Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile;

    enum class E_family
    {
        ins,
        haldor,
        usbl
    };

    // maxMissingImuFrames: 65535 when /maxMissed was not given; compensation: 0 auto, 1 no, 2 yes.
    CQdfGenerator(const TSettings& settings, TNotification& notifier,
                  const Tools_DateTime::CDateTime& utcStartDate, uint16_t maxMissingImuFrames,
                  int32_t clockDriftCompensation, bool syntheticClock, bool imu5msOffset);
    // Deletes the USBL, the Haldor and the INS handler, in this order, then the report.
    ~CQdfGenerator() override;

    // The router. A frame of at most 2 bytes or with an id from 150 goes to F_onUnknownTelegram.
    bool F_onUnhandledTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                               std::uint32_t positionHigh) override;
    // Routed like any frame, to its handler's F_parseWithheld.
    bool F_parseWithheld(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                         std::uint32_t positionHigh) override;

    // Keeps the output path, creates the report and lists the inputs in it; true.
    bool F_open(const std::vector<std::string>& inputs, const std::string& output) override;
    // The report, and the data file, configuration log and page of each family, unnumbered, with
    // the numbered names that an input has.
    std::vector<std::string> F_getOutputPaths(const std::string& output,
                                              const std::vector<std::string>& inputs) const override;
    // Closes the USBL, the Haldor and the INS handler (those that exist); unless the run or a
    // handler's file failed, writes the result and saves the report (a report that cannot be saved
    // gives message 82, then message 133 with the system's reason, both errors) and the files take
    // their final names (a failure gives message 133). A failed run gives up its files, the
    // report's too; a stopped one writes nothing more and gives them up. Once only.
    void P_close(E_decodingResult result) override;
    void P_setSkippedSpans(const TSkippedSpans& spans) override;
    // Written to the report's log with the type "decoder".
    void P_addRunMessage(int level, const std::string& text) override;
    // The report's result of a run that went to its end is then "incomplete", as it is when a
    // handler left out telegrams or packets.
    void P_setIncomplete(bool incomplete) override { m_incomplete = incomplete; }
    bool F_hasLeftOutRecords() const override;
    // A handler's packet could not be written, the report could not be saved, or the INS's
    // telegrams came and none of its data could be decoded (message 121).
    bool F_hasOutputFailed() const override;
    // A run that went to its end with no telegram of any family: nothing was written, not even
    // the report, so that the earlier set stays whole.
    bool F_hasWrittenNothing() const override { return m_wroteNothing; }

    const std::string& F_getOutputPath() const { return m_outputPath; }
    std::string F_getReportPath() const;
    CQdfReport* F_getReport() const { return m_report.get(); }
    CQdfHandler* F_getHandler(E_family family) const;

    const TSettings& F_getSettings() const { return m_settings; }
    TNotification& F_getNotifier() const { return m_notifier; }
    const Tools_DateTime::CDateTime& F_getUtcStartDate() const { return m_utcStartDate; }
    uint16_t F_getMaxMissingImuFrames() const { return m_maxMissingImuFrames; }
    int32_t F_getClockDriftCompensation() const { return m_clockDriftCompensation; }
    bool F_isSyntheticClock() const { return m_syntheticClock; }
    bool F_isImu5msOffset() const { return m_imu5msOffset; }

  protected:
    // Builds the family's handler on the generator's settings, output path, notifier and report
    // (the INS handler with the five INS options too); none when it could not be built, after it
    // has reported why. The INS handler is built here; the others report message 111.
    virtual std::unique_ptr<CQdfHandler> F_createHandler(E_family family);

  private:
    std::unique_ptr<CQdfHandler>& F_slot(E_family family);

    const TSettings& m_settings;
    TNotification& m_notifier;
    std::string m_outputPath;
    std::unique_ptr<CQdfReport> m_report;
    std::unique_ptr<CQdfHandler> m_usblHandler;
    std::unique_ptr<CQdfHandler> m_haldorHandler;
    std::unique_ptr<CQdfHandler> m_insHandler;
    Tools_DateTime::CDateTime m_utcStartDate;
    uint16_t m_maxMissingImuFrames;
    int32_t m_clockDriftCompensation;
    bool m_syntheticClock;
    bool m_imu5msOffset;
    bool m_closed = false;
    bool m_reportSaveFailed = false;
    bool m_noData = false;
    bool m_wroteNothing = false;
    bool m_withheld = false;
    bool m_incomplete = false;
    Platform::COutputFileSet m_outputFiles;
};

} // namespace Application_PelkorDecode
