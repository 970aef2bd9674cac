#pragma once

#include "console/run_summary.h"
#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"
#include "foundation/thread.h"
#include "importers/tabulon/tabulon_config_file.h"
#include "importers/tabulon/tabulon_messages.h"
#include "platform/event.h"
#include "platform/temporary_file.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{
class CGenericTextDefinition;
}
namespace Storage_GenericText
{
class CGenericTextFile;
}
namespace Storage_Qdf
{
class CQdfFile;
}

namespace Application_Tabulon
{

class CTabulonManager;
class CTabulonRecordProcessor;

// How the last import ended; none before the first.
enum class E_runResult
{
    none,
    succeeded,
    failed,
    stopped,
    empty,     // the whole input was read and no line accepted
    incomplete // the output was written, but the input was cut while it was read
};

// The conversion of one text file into a QDF file under a generic-text definition, on its own
// thread. Every run ends with progress 100 and ends the program's command loop.
class CTabulonWorkerThread : public Tools::CThread
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;

    CTabulonWorkerThread(TNotification& notifier, CTabulonManager* manager);
    ~CTabulonWorkerThread() override;

    void P_setPaths(const std::string& definitionPath, const std::string& inputPath,
                    const std::string& outputPath);

    bool F_start() override;
    // Sets the stop event and yields once; true when the thread no longer runs.
    bool F_stop() override;
    bool InitInstance() override;
    int Run() override;

    E_runResult F_getRunResult() const { return m_runResult.load(); }

    // True when the definition may be loaded: valid against the schema of the settings, or no schema
    // set. Reports every error of the validation.
    // The definition schema of the settings; empty when none is used.
    std::string F_getSchemaPath() const;
    bool F_validateDefinition(const std::string& definitionPath);
    // The open output file with the definition's channels, or none after a message; a file that
    // could not be completed is deleted.
    std::unique_ptr<Storage_Qdf::CQdfFile>
    F_createOutputFile(const Business_DataIO::CGenericTextDefinition& definition);
    // Notes the input's length as it is opened, before its first line is read.
    void P_noteInputLength(const Storage_GenericText::CGenericTextFile& input);
    // The line loop; false when a failure stopped the import.
    bool F_importLines(Storage_GenericText::CGenericTextFile& input, Storage_Qdf::CQdfFile& output,
                       const Business_DataIO::CGenericTextDefinition& definition);
    // The UTC packet of the reference date; false when the import must stop.
    bool F_writeUtcSynchronisation(Storage_Qdf::CQdfFile& output,
                                   const Tools_DateTime::CDateTime& referenceDate);

  protected:
    void P_requestStop() override { m_stopEvent.P_set(); }
    // An exception that escaped the run: reported, the run failed, the command loop ended.
    void P_onException(const std::string& text) override;

  private:
    struct _S_recordProcessors;

    void P_send(int level, uint32_t id, const TMessageInserts& inserts = {});
    void P_endRun();
    // The processor of a line's record (made at its first line), or none with the rejection; false
    // when the import must stop.
    bool F_findProcessor(_S_recordProcessors& processors, const std::vector<std::string>& columns,
                         const Business_DataIO::CGenericTextDefinition& definition,
                         CTabulonRecordProcessor*& processor, std::string& rejection);
    // The end of the line loop: the input's failure or cut, the rejections not reported one by one
    // and what the import kept; false when a failure stopped the import.
    bool F_endImport(const Storage_GenericText::CGenericTextFile& input, uint64_t counted, uint64_t accepted,
                     uint64_t reported);

    TNotification& m_notifier;
    CTabulonManager* m_manager;
    Platform::CEvent m_stopEvent{false, false};
    std::unique_ptr<Application_Tabulon_Configuration::CTabulonConfigFile> m_settings;
    std::string m_definitionPath;
    std::string m_inputPath;
    std::string m_outputPath;
    // The output is written here and takes its final name once complete.
    Platform::CTemporaryFile m_temporary;
    std::atomic<E_runResult> m_runResult{E_runResult::none};
    bool m_stopped = false;
    bool m_empty = false;
    bool m_inputCut = false;
    // The messages that sum the import up, said once its output is in place.
    Application::CRunSummary<Communication_Interface::E_jobKind::importer> m_summary;
    // The input's length when it was opened: a shorter file at the end was cut while it was read.
    uint64_t m_inputLength = 0;
};

} // namespace Application_Tabulon
