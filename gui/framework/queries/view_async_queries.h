#pragma once

#include <QTreeWidget>

namespace Application
{
class CAsyncQueryManager;
}

namespace Application_Base_View_AsyncQueries
{

// Diagnostic list of the queries of the active document's manager: the queued ones in queue
// order, then the one being loaded. It only reads.
class CViewAsyncQueries : public QTreeWidget
{
  public:
    explicit CViewAsyncQueries(QWidget* parent = nullptr);

    // The manager of the view's document, or none.
    void P_setManager(Application::CAsyncQueryManager* manager);
    void OnInitialUpdate() { P_refresh(); }
    // Refreshes for hint 0 (everything), 39 (the query manager) and 42 (time origin).
    void OnUpdate(long hint);
    void P_refresh();

  private:
    Application::CAsyncQueryManager* m_manager = nullptr;
};

} // namespace Application_Base_View_AsyncQueries
