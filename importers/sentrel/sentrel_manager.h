#pragma once

#include "foundation/process_interfaces.h"
#include "importers/sentrel/sentrel_worker_thread.h"

#include <string>

namespace Application_Sentrel
{

// Starts and stops the conversion on behalf of the command handler ("start", "stop").
class CSentrelManager : public Communication_Interface::IImporter
{
  public:
    explicit CSentrelManager(Communication_Interface::IImporterNotification& notifier);
    // Stops a conversion still under way and waits for its end.
    ~CSentrelManager() override;
    CSentrelManager(const CSentrelManager&) = delete;
    CSentrelManager& operator=(const CSentrelManager&) = delete;

    // Starts a conversion unless one runs; 0. A thread that cannot be created is reported and ends
    // the command loop, as a conversion would.
    int F_start() override;
    // Asks a running conversion to stop between two lines; 0.
    int F_stop() override;
    // Stops a running conversion and waits until its thread has ended.
    void P_stopAndWait();

    void P_setRunInputs(const std::string& inputPath, const std::string& outputPath,
                        const TBeaconSet& beacons, bool verifyChecksum);
    E_runResult F_getRunResult() const;

  private:
    Communication_Interface::IImporterNotification& m_notifier;
    CSentrelWorkerThread m_worker;
    bool m_startFailed = false;
    std::string m_inputPath;
    std::string m_outputPath;
    TBeaconSet m_beacons;
    bool m_verifyChecksum = true;
};

} // namespace Application_Sentrel
