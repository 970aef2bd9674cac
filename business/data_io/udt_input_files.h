#pragma once

#include "business/data_io/udt_data_engine.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{

// The input files of one run of the template exporter or of the analyser: the data files by file
// identifier ("main" is the input file), their open QDF files, their time offsets and UTC origins,
// and the channel readers of the template data engine on them. The run's time reference takes the
// main file's UTC origin; every data file's times count from it.
//
// Each tool reports the findings in its own catalogue, so they reach the caller as kinds with their
// inserts. One thread uses the object; the stop test is polled before each file's UTC search and
// before each packet head it reads.
class CUdtInputFiles
{
  public:
    static constexpr const char* c_mainIdentifier = "main";

    enum class E_finding
    {
        unknownOffsetFile, // (file identifier) a time offset for no data file: not applied
        unknownOriginFile, // (file identifier) a UTC origin for no data file: not applied
        openFailed,        // (path, the system's reason)
        headerFailed,      // (path)
        utcSearchFailed,   // (path) the packets could not be read
        utcOriginDiffers,  // (path) the file's origin differs from the given one, which is kept
        utcOriginMissing,  // (path) no origin found nor given: today 00:00:00
        channelMissing,    // (label, path)
        channelNotFixed,   // (label, path)
        firstFieldNotDate, // (label, path)
        // The UTC packets the search passed over, in the order of Storage_Qdf_Common::E_utcLossWarning
        // with its inserts: the file's dates rest on what is left of them, or on none.
        utcPacketsDamaged,
        utcPacketsDisagreeing,
        utcPacketsBeyondReach,
    };
    using TReport = std::function<void(E_finding finding, const std::vector<std::string>& inserts)>;
    using TStopTest = std::function<bool()>;
    // Key of a time offset: a file identifier, or identifier "." channel label.
    using TTimeOffsets = std::map<std::string, Tools_DateTime::CDateTimeSpan>;
    using TUtcOrigins = std::map<std::string, Tools_DateTime::CDateTime>;
    using TPaths = std::map<std::string, std::string>;

    CUdtInputFiles(TReport report, TStopTest stopTest);
    ~CUdtInputFiles();
    CUdtInputFiles(const CUdtInputFiles&) = delete;
    CUdtInputFiles& operator=(const CUdtInputFiles&) = delete;

    // The data files: the input under "main" and the additional files under their identifiers, each
    // path made absolute (a relative one from the current folder); then the time offsets and the UTC
    // origins given by identifier (unknown identifiers are reported and skipped).
    void P_createDataFiles(const std::string& inputPath, const TPaths& additionalFiles,
                           const TTimeOffsets& timeOffsets, const TUtcOrigins& utcOrigins);
    // Opens every data file and reads its header, in identifier order; false at the first failure.
    bool F_openDataFiles();
    // The UTC origin of every file from its first UTC packet (or the given one, or today), then the
    // time reference's from the main file. False when a file's packets cannot be read or the stop
    // test answered true.
    bool F_synchronizeUtc(uint32_t maxPacketCount);
    // The engine's reader of that channel of the data file, opened when the engine has none, with
    // the shift of the file's time zero for that label; none after a report.
    Storage_Qdf::CQdfChannel* F_getChannelReader(CUdtDataEngine& engine, const std::string& fileIdentifier,
                                                 const std::string& label);

    // The warnings on what the engine's channel readings lost since its start, file after file in
    // identifier order (Storage_Qdf::F_describeLosses): files cut short, damage passed.
    std::vector<Storage_Qdf::_S_qdfLossWarning> F_describeLosses(const CUdtDataEngine& engine) const;

    Business_Processing::CQdfDataFile* F_findDataFile(const std::string& identifier) const;
    Storage_Qdf::CQdfFile* F_findOpenFile(const std::string& identifier) const;
    const std::map<std::string, std::unique_ptr<Business_Processing::CQdfDataFile>>& F_getDataFiles() const
    {
        return m_dataFiles;
    }
    const Business_Processing::CProcessingTimeReference& F_getTimeReference() const
    {
        return m_timeReference;
    }

    // The path absolute: a relative one joined to the current folder, then made canonical as far as
    // it exists.
    static std::string F_absolutePath(const std::string& path);

  private:
    void P_report(E_finding finding, const std::vector<std::string>& inserts) const;

    TReport m_report;
    TStopTest m_stopTest;
    Business_Processing::CProcessingTimeReference m_timeReference;
    // Declared after the time reference they point to.
    std::map<std::string, std::unique_ptr<Business_Processing::CQdfDataFile>> m_dataFiles;
    std::map<std::string, std::unique_ptr<Storage_Qdf::CQdfFile>> m_openFiles;
};

} // namespace Business_DataIO
