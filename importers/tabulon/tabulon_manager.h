#pragma once

#include "foundation/process_interfaces.h"
#include "importers/tabulon/tabulon_worker_thread.h"

#include <string>

namespace Application_Tabulon
{

// Starts and stops the worker on behalf of the command handler ("start", "stop").
class CTabulonManager : public Communication_Interface::IImporter
{
  public:
    explicit CTabulonManager(CTabulonWorkerThread::TNotification& notifier);
    // A worker still running is asked to stop; its destruction waits for its end.
    ~CTabulonManager() override;
    CTabulonManager(const CTabulonManager&) = delete;
    CTabulonManager& operator=(const CTabulonManager&) = delete;

    // Copies the paths into the worker and starts it, unless it still runs; 0.
    int F_start() override;
    // Asks a running worker to stop, without waiting; 0.
    int F_stop() override;

    void P_setPaths(const std::string& definitionPath, const std::string& inputPath,
                    const std::string& outputPath);
    // Stops a running worker, waits for its end and answers how its last run ended.
    E_runResult F_finish();

  private:
    CTabulonWorkerThread m_worker;
    std::string m_definitionPath;
    std::string m_inputPath;
    std::string m_outputPath;
};

} // namespace Application_Tabulon
