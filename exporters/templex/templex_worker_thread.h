#pragma once

#include "business/data_io/udt_data_engine.h"
#include "business/data_io/udt_input_files.h"
#include "business/templates/udt_user_defined_template.h"
#include "exporters/templex/templex_config_file.h"
#include "exporters/templex/templex_coordinate_systems.h"
#include "exporters/templex/templex_messages.h"
#include "exporters/templex/templex_run_parameters.h"
#include "foundation/process_interfaces.h"
#include "foundation/thread.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

namespace Application_Templex
{

// The thread of one export: settings, the template's validation and loading, the input files with
// their time offsets and UTC origins, the binding of the template's record to the data engine, the
// parameter values, the coordinate transformations and the output file. Whatever happens, the end
// of the run reports progress 100 and ends the program's command loop.
class CTemplexWorkerThread : public Tools::CThread
{
  public:
    explicit CTemplexWorkerThread(Communication_Interface::IExporterNotification& notifier);
    ~CTemplexWorkerThread() override;

    // Creates and loads the settings (the program path with ".conf.xml" added). Always true.
    bool InitInstance() override;
    // The export; answers 0.
    int Run() override;

    void P_setRunParameters(const _S_runParameters& parameters) { m_run = parameters; }
    // True when the last export ended on a failure (a stopped one has not failed).
    bool F_hasFailed() const { return m_failed.load(); }
    // True when a stop ended the last export before its output was complete: no output was
    // written (warned).
    bool F_wasStopped() const { return m_stopped.load(); }
    // True when the last export lost input data: an input file cut short, damage passed (warned).
    bool F_isIncomplete() const { return m_incomplete.load(); }

    // The settings file of the running program and the folder of the program.
    static std::string F_getProgramPath();
    static std::string F_getProgramFolder();

    // The header and footer with every line feed not preceded by a carriage return made a pair.
    static std::string F_toCrLfText(const std::string& text);

  protected:
    // Reports an exception that ended the run, marks it failed and ends the command loop.
    void P_onException(const std::string& text) override;

  private:
    // The state of one export.
    struct _S_export;

    bool F_runSteps(_S_export& run);
    bool F_checkDataSourceBindings();
    // The template schema of the settings, absolute; empty when none is used.
    std::string F_getSchemaPath() const;
    bool F_validateTemplate(const std::string& templatePath);
    bool F_loadTemplate(_S_export& run);
    bool F_checkOutputAgainstInputs(const _S_export& run);
    // The data file and channel label of a template data source.
    void P_resolve(const Business_DataIO::CUdtDataSource& dataSource, std::string& fileIdentifier,
                   std::string& label) const;
    Storage_Qdf::CQdfChannel* F_getReader(_S_export& run, const Business_DataIO::CUdtDataSource& dataSource,
                                          std::string& fileIdentifier, std::string& label);
    bool F_bindRecord(_S_export& run, const Business_DataIO::CUdtRecord& record);
    bool F_checkSourceField(_S_export& run, const Storage_Qdf::CQdfChannel& channel,
                            const std::string& fileIdentifier, const std::string& label,
                            const std::string& field);
    bool F_checkCoordinateField(_S_export& run, const Storage_Qdf::CQdfChannel& channel,
                                const std::string& fileIdentifier, const std::string& label,
                                const std::string& field);
    bool F_checkFilterField(_S_export& run, const Storage_Qdf::CQdfChannel& channel,
                            const std::string& fileIdentifier, const std::string& label,
                            const std::string& field, const Business_DataIO::CUdtParameter& parameter);
    bool F_bindParameters(_S_export& run);
    bool F_createCoordinateTransformations(_S_export& run, const Business_DataIO::CUdtRecord& record);
    bool F_writeOutput(_S_export& run);
    // False when a value of the current line is damaged: not a number, or a latitude beyond 90 degrees.
    static bool F_isLineSound(const _S_export& run);
    void P_reportInputLosses(_S_export& run);
    bool F_applyFilters(_S_export& run, const Business_DataIO::CUdtRecord& record, bool& skip);
    // Damaged is set when a source value is damaged (not a number, a latitude beyond 90 degrees): the
    // record is left out, which is no failure.
    bool F_applyCoordinateTransformations(_S_export& run, const Business_DataIO::CUdtRecord& record,
                                          bool& damaged);

    void P_send(int level, uint32_t id, const TMessageInserts& inserts = {});
    void P_finish();

    Communication_Interface::IExporterNotification& m_notifier;
    std::unique_ptr<Application_Templex_Configuration::CTemplexConfigFile> m_settings;
    _S_runParameters m_run;
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_incomplete{false};
    std::atomic<bool> m_stopped{false};
    // No record was left to write (an empty window, a filter that kept none, every record damaged):
    // nothing was written, which is no failure.
    bool m_windowEmpty = false;
};

} // namespace Application_Templex
