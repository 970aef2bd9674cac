#include "gui/framework/queries/async_query.h"

#include "gui/framework/queries/async_query_loader_thread.h"

namespace Application
{

CAsyncQuery::~CAsyncQuery()
{
    // A processed query may be deleted before its notification arrives: the loader forgets it, so
    // that the notification finds nothing instead of a freed object.
    if (CAsyncQueryLoaderThread* loader = m_loader.load())
        loader->P_forget(this);
}

int CAsyncQuery::F_getState() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_state;
}

void CAsyncQuery::P_setState(int state)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state = state;
}

const char* CAsyncQuery::F_getStateLabel(int state)
{
    switch (state)
    {
    case unmanaged:
        return "unmanaged";
    case pending:
        return "pending";
    case processing:
        return "processing";
    case killing:
        return "killing";
    case processed:
        return "processed";
    case canceled:
        return "canceled";
    default:
        return "????";
    }
}

} // namespace Application
