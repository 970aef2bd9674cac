#pragma once

#include "gui/framework/queries/async_query_loader_thread.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace Application
{

// One loader thread and the hidden receiver of its messages on the GUI thread. Construct it on the
// GUI thread; the notifications and the listeners run there.
class CAsyncQueryManager
{
  public:
    using T_listener = std::pair<void (*)(void*), void*>;

    // Receives the loader's posted messages; never shown.
    class CMessageWnd : public QObject, public IAsyncQueryPoster
    {
      public:
        explicit CMessageWnd(CAsyncQueryManager& manager) : m_manager(manager) {}
        void P_post(unsigned message, int firstParameter, std::uint64_t ticket) override;

      private:
        CAsyncQueryManager& m_manager;
    };

    CAsyncQueryManager();
    CAsyncQueryManager(const CAsyncQueryManager&) = delete;
    CAsyncQueryManager& operator=(const CAsyncQueryManager&) = delete;
    // Stops and joins the loader first, so that no load outlives the manager (nor the file cache
    // of the document that owns it).
    ~CAsyncQueryManager();

    CAsyncQueryLoaderThread& F_getLoaderThread() { return *m_loader; }
    const CAsyncQueryLoaderThread& F_getLoaderThread() const { return *m_loader; }

    // Called in order after every message.
    std::vector<T_listener> m_listeners;

    // The handler of one message, on the GUI thread.
    void P_onMessage(unsigned message, int firstParameter, std::uint64_t ticket);

  private:
    std::unique_ptr<CMessageWnd> m_window;
    std::unique_ptr<CAsyncQueryLoaderThread> m_loader;
};

} // namespace Application
