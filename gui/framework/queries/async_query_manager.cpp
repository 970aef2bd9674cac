/*
 * Connects one loader to the GUI thread: the loader posts through CMessageWnd, Qt's event queue
 * carries the call over, and P_onMessage redeems the ticket, notifies or deletes the query and
 * then runs the listeners. Nothing arrives unless the GUI thread processes its events.
 */
#include "gui/framework/queries/async_query_manager.h"

#include <QMetaObject>

namespace Application
{

void CAsyncQueryManager::CMessageWnd::P_post(unsigned message, int firstParameter, std::uint64_t ticket)
{
    // Queued on the receiver's thread; a message still queued when the receiver goes is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, message, firstParameter, ticket] { m_manager.P_onMessage(message, firstParameter, ticket); },
        Qt::QueuedConnection);
}

CAsyncQueryManager::CAsyncQueryManager()
    : m_window(std::make_unique<CMessageWnd>(*this)),
      m_loader(std::make_unique<CAsyncQueryLoaderThread>(*m_window))
{
    m_window->setObjectName("CAsyncQueryManager::CMessageWnd");
}

CAsyncQueryManager::~CAsyncQueryManager()
{
    // The loader posts through a reference to *m_window until its thread is joined, so the window
    // has to go second.
    m_loader.reset();
    m_window.reset();
}

void CAsyncQueryManager::P_onMessage(unsigned message, int firstParameter, std::uint64_t ticket)
{
    switch (message)
    {
    case CAsyncQueryLoaderThread::MSG_PROCESSED:
        if (CAsyncQuery* query = m_loader->F_takeQuery(ticket))
            query->P_onProcessed(firstParameter != 0);
        break;
    case CAsyncQueryLoaderThread::MSG_CANCELED:
        if (CAsyncQuery* query = m_loader->F_takeQuery(ticket))
            query->P_onCanceled();
        break;
    case CAsyncQueryLoaderThread::MSG_DELETED:
        // With ticket 0 the query was already deleted by F_removeQuery; the listeners below are
        // still told.
        if (ticket != 0)
            delete m_loader->F_takeQuery(ticket);
        break;
    default:
        return;
    }
    // A copy: a listener may add or remove listeners.
    const std::vector<T_listener> listeners = m_listeners;
    for (const auto& [function, context] : listeners)
        function(context);
}

} // namespace Application
