/*
 * Fills a flat tree with the rows that the manager's loader thread reports, one item for each
 * query. Nothing is carried over between refreshes: the tree is cleared and the rows are asked for
 * again. Setting a manager does not redraw, so the change shows with the next refresh.
 */
#include "gui/framework/queries/view_async_queries.h"

#include "gui/framework/queries/async_query_manager.h"
#include "gui/framework/queries/update_hints.h"

#include <QHeaderView>

namespace Application_Base_View_AsyncQueries
{

CViewAsyncQueries::CViewAsyncQueries(QWidget* parent) : QTreeWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    setHeaderLabels({"Class", "State", "File", "Channel", "From", "To"});
    // One width for each header label; the labels, this array and the loop bound change together.
    const int widths[] = {100, 75, 75, 20, 40, 40};
    for (int column = 0; column < 6; ++column)
        setColumnWidth(column, widths[column]);
    header()->setSectionsClickable(false);
    header()->setDefaultAlignment(Qt::AlignLeft);
}

void CViewAsyncQueries::P_setManager(Application::CAsyncQueryManager* manager)
{
    // The pointer is not owned, and P_refresh dereferences it unless it is null.
    m_manager = manager;
}

void CViewAsyncQueries::OnUpdate(long hint)
{
    using namespace Application_Base;
    if (hint == E_hintRebuild || hint == E_hintQueryManager || hint == E_hintTimeReference)
        P_refresh();
}

void CViewAsyncQueries::P_refresh()
{
    // Cleared before the manager is tested, so a view without one ends up empty.
    clear();
    if (!m_manager)
        return;
    std::vector<Application::S_asyncQueryRow> rows;
    m_manager->F_getLoaderThread().P_getQueryRows(rows);
    for (const Application::S_asyncQueryRow& row : rows)
    {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, QString::fromStdString(row.className));
        item->setText(1, QString::fromLatin1(Application::CAsyncQuery::F_getStateLabel(row.state)));
        item->setText(2, QString::fromStdString(row.file));
        item->setText(3, QString::fromStdString(row.channel));
        item->setText(4, QString::fromStdString(row.from));
        item->setText(5, QString::fromStdString(row.to));
    }
}

} // namespace Application_Base_View_AsyncQueries
