/*
 * Passes start and stop requests to one worker and remembers whether a thread of it is still to be
 * joined. The run inputs are stored first and copied to the worker at each start. A process-wide
 * atomic pointer lets the console control handler find the manager.
 */
#include "engine/shell/pelkor_ins_manager.h"

#include <atomic>
#include <thread>

namespace Application_PelkorIns
{

namespace
{

std::atomic<CPelkorInsManager*> s_registeredManager{nullptr};

} // namespace

CPelkorInsManager::CPelkorInsManager(TNotification& notifier, const TWorkerFactory& factory)
    : m_notifier(notifier)
{
    m_worker = factory ? factory(notifier, this) : std::make_unique<CPelkorInsWorkerThread>(notifier, this);
    CPelkorInsManager* none = nullptr;
    // Takes the place only if it is empty, so a second manager leaves the first one registered.
    s_registeredManager.compare_exchange_strong(none, this);
}

CPelkorInsManager::~CPelkorInsManager()
{
    // The console control handler must never reach a destroyed manager.
    CPelkorInsManager* self = this;
    // Clears the pointer only if it names this manager.
    s_registeredManager.compare_exchange_strong(self, nullptr);
    F_stop();
    F_stop();
}

CPelkorInsManager* CPelkorInsManager::F_getRegistered()
{
    return s_registeredManager.load();
}

void CPelkorInsManager::P_setRunInputs(const std::string& parametersFile, const TPathOverrides& fileOverrides,
                                       const TPathOverrides& baseStationOverrides,
                                       const std::string& roverPath)
{
    m_parametersFile = parametersFile;
    m_fileOverrides = fileOverrides;
    m_baseStationOverrides = baseStationOverrides;
    m_roverPath = roverPath;
}

int CPelkorInsManager::F_start()
{
    if (m_hasThread && m_worker->F_isRunning())
        return 0;
    // Cleared first, so a failed start leaves no thread recorded.
    m_hasThread = false;
    m_worker->P_setRunInputs(m_parametersFile, m_fileOverrides, m_baseStationOverrides, m_roverPath);
    m_hasThread = m_worker->F_start();
    return 0;
}

int CPelkorInsManager::F_stop()
{
    if (!m_hasThread)
        return 0;
    if (m_worker->F_isRunning())
    {
        // The flag stays set here; a later call finds the thread ended and clears it.
        m_worker->F_stop();
        std::this_thread::yield();
        return 0;
    }
    // The thread has ended: joined and forgotten.
    m_worker->F_stop();
    m_hasThread = false;
    return 0;
}

} // namespace Application_PelkorIns
