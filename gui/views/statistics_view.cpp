/*
 * Shows the statistics of a project as rows of a hierarchical grid, each with five read-only
 * figures below an editable label. A general grid pane supplies the column width, the clipboard
 * commands and the number formats, and the statistics view builds on it. Removals and renames go
 * to the document, and the rows follow when its hints reach OnUpdate. Rows and property sheets are
 * found by the address of their statistics object, so both must be dropped before that object
 * goes.
 */
#include "gui/views/statistics_view.h"

#include "business/data_model/adaptor_library.h"
#include "business/project/project.h"
#include "business/views/statistics.h"
#include "foundation/numeric_value_adaptor.h"
#include "foundation/physical_value_adaptor.h"
#include "foundation/xml_config_value.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_statistics_psheet.h"
#include "gui/framework/view_user_actions.h"
#include "qdf/qdf_field_def.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Application_Base_View_Statistics
{
using Tools_Controls_HierarchicalGrid::CHGItem;
using Tools_Controls_HierarchicalGrid::CHGItmEdit;
using Tools_Controls_HierarchicalGrid::CHGItmStatic;

namespace
{
// Looks at the focus of the whole application, not just of this grid. The result is null when
// nothing has the focus or when the focused widget is not a line edit.
QLineEdit* F_focusedEdit()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}
} // namespace

// Without a library the pane creates and owns a default one, so m_library can be used without a
// test from here on. The width setting is kept as a plain pointer and written in the destructor,
// so it must outlive the pane; it may be null, as may the document.
CGridPaneView::CGridPaneView(Application_Base::CBaseDocument* document,
                             const Business_Project::CAdaptorLibrary* library,
                             Application::CXmlConfigValue* firstColumnWidth, int defaultWidth,
                             QWidget* parent)
    : QWidget(parent), m_document(document), m_library(library), m_firstColumnWidth(firstColumnWidth),
      m_grid(new Tools_Controls_HierarchicalGrid::CHierarchicalGridControl(this))
{
    if (!m_library)
    {
        m_ownLibrary = std::make_unique<Business_Project::CAdaptorLibrary>();
        m_library = m_ownLibrary.get();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    int width = defaultWidth;
    // A stored width of 0 or less counts as not set and leaves the default in place.
    if (m_firstColumnWidth && m_firstColumnWidth->F_getInt() > 0)
        width = m_firstColumnWidth->F_getInt();
    m_grid->P_setFirstColumnWidth(width);
    connect(m_grid->header(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size)
            {
                // Only a resize that the pane did not cause itself changes the share. A negative
                // share means that none has been taken yet, and then resizeEvent or showEvent
                // takes the first one.
                if (section == 0 && !m_sizingLabel && m_labelShare >= 0.0 && this->width() > 0)
                    m_labelShare = static_cast<double>(size) / this->width();
            });
    // The grid's viewport is filtered so that a context menu request over the rows opens the menu
    // of the pane, through eventFilter.
    m_grid->viewport()->installEventFilter(this);
    m_grid->setContextMenuPolicy(Qt::NoContextMenu);
    if (document)
        connect(document, &Application_Base::CBaseDocument::pendingEditsCommitRequested, this,
                &CGridPaneView::P_commitEdit);
}

// Moves the focus from the cell editor to the pane and relies on the editor to finish when it
// loses the focus; no value is written here. When the focus is outside the grid, it stays where it
// is.
void CGridPaneView::P_commitEdit()
{
    if (m_grid->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

// Keeps the first column at the same fraction of the pane. If it is 170 wide in a pane of 340, the
// share is 0.5, and a pane of 500 then gives it 250. Sizes that arrive while the pane is hidden
// are ignored, as they may not be the ones it is shown at.
void CGridPaneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = event->size().width();
    if (w <= 0 || !isVisible())
        return;
    // The width the pane first shows at keeps the stored column width; later sizes keep its share.
    if (m_labelShare < 0.0)
    {
        m_labelShare = static_cast<double>(m_grid->F_getFirstColumnWidth()) / w;
        return;
    }
    // The flag keeps the sectionResized handler from storing the rounded or limited width as a new
    // share. With a share of 0.5 and a pane of 30, the column is held at 20, which would otherwise
    // turn the share into 0.67 for good.
    m_sizingLabel = true;
    m_grid->P_setFirstColumnWidth(std::max(20, static_cast<int>(m_labelShare * w + 0.5)));
    m_sizingLabel = false;
}

// Takes the share when the pane got its size before it became visible, since resizeEvent skips
// that case. A share that already exists is kept when the pane is hidden and shown again.
void CGridPaneView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_labelShare < 0.0 && width() > 0)
        m_labelShare = static_cast<double>(m_grid->F_getFirstColumnWidth()) / width();
}

// The grid is a child widget and is destroyed only after this body, in the QWidget destructor, so
// its column width can still be read. The width is stored in pixels, not as a share.
CGridPaneView::~CGridPaneView()
{
    if (m_firstColumnWidth)
        m_firstColumnWidth->F_setInt(m_grid->F_getFirstColumnWidth());
}

CHGItem* CGridPaneView::F_getSelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = m_grid->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<CHGItem*>(selected.front());
}

// Returns false and leaves the text untouched when nothing is selected or the selected row is of a
// kind that holds no value text.
bool CGridPaneView::F_getSelectedValueText(std::string& text) const
{
    const auto* row = dynamic_cast<const CHGItmStatic*>(F_getSelectedItem());
    if (!row)
        return false;
    text = row->F_getValueText();
    return true;
}

bool CGridPaneView::F_isCommandEnabled(int command) const
{
    QLineEdit* edit = F_focusedEdit();
    switch (command)
    {
    case E_cmdCopy:
    case E_cmdCut:
        if (edit)
            return edit->hasSelectedText();
        return F_getSelectedItem() != nullptr;
    case E_cmdPaste:
        // Pasting needs a writable line edit with the focus; a selected row is not enough. The
        // clipboard's data can be null, so it is tested before it is asked for text.
        return edit && !edit->isReadOnly() && QApplication::clipboard()->mimeData() &&
               QApplication::clipboard()->mimeData()->hasText();
    default:
        return false;
    }
}

void CGridPaneView::P_onCommand(int command)
{
    QLineEdit* edit = F_focusedEdit();
    switch (command)
    {
    case E_cmdCopy:
        // A focused line edit comes first, because its selection may be just a part of the cell.
        // Otherwise the whole value text of the selected row is copied, and without such a row the
        // clipboard keeps its content.
        if (edit)
            edit->copy();
        else if (std::string text; F_getSelectedValueText(text))
            QApplication::clipboard()->setText(QString::fromStdString(text));
        break;
    case E_cmdCut:
        if (edit)
            edit->cut();
        break;
    case E_cmdPaste:
        if (edit)
            edit->paste();
        break;
    default:
        break;
    }
}

std::string CGridPaneView::F_formatWithoutAdaptor(double value) const
{
    // Written in the "C" locale, then given the library's separator: the same text as "%f" with the
    // locale's point replaced, whatever locale the process runs in.
    const std::string text = Business_UserInterface_Text::CNumericValueAdaptor::F_toFixedText(value, 6);
    return Business_UserInterface_Text::CNumericValueAdaptor::F_replaceDecimalPoint(
        text, m_library->F_getDecimalSeparator());
}

// Applies the multiplier before anything else, so the adaptor and the fallback see the same
// number. NaN and infinity give an empty text. When there is no adaptor or it declines, six
// decimals are written: 10 with a multiplier of 3.6 becomes 36.000000 with a point as separator.
std::string CGridPaneView::F_formatValue(const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                         double multiplier, double value) const
{
    const double shown = value * multiplier;
    if (!std::isfinite(shown))
        return {};
    std::string text;
    if (adaptor && adaptor->F_format(shown, text))
        return text;
    return F_formatWithoutAdaptor(shown);
}

// Picks the number of decimals that gives the wanted significant digits. For 0.01234 and 4 digits
// the magnitude is -2, so 4 - 1 + 2 = 5 decimals are used. For 1234.5 the sum is 0, and the
// adaptor's own decimals are the lower limit.
std::string
CGridPaneView::F_formatSignificant(const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                   double multiplier, double value, int digits) const
{
    const double shown = value * multiplier;
    // Zero has no logarithm, so it takes the plain format, like values that are not finite or have
    // no adaptor.
    if (!adaptor || !std::isfinite(shown) || shown == 0.0)
        return F_formatValue(adaptor, multiplier, value);
    // The decimals are counted on the number as the unit writes it.
    double written = shown;
    if (const auto* physical =
            dynamic_cast<const Business_UserInterface_Text::CPhysicalValueAdaptor*>(adaptor))
        written =
            Business_UserInterface_Text::CPhysicalValueAdaptor::F_toUnit(shown, physical->F_getCurrentUnit());
    const int magnitude = std::isfinite(written) && written != 0.0
                              ? static_cast<int>(std::floor(std::log10(std::fabs(written))))
                              : 0;
    // std::clamp requires the lower limit not to exceed the upper one, so an adaptor used here
    // must not have more than 12 decimals.
    const int decimals = std::clamp(digits - 1 - magnitude, adaptor->F_getDecimals(), 12);
    std::string text;
    // The adaptor gets the number before the unit conversion; the converted one served only to
    // count the decimals.
    adaptor->F_formatWithPrecision(shown, text, decimals);
    return text;
}

// A command without a text here shows its number, so a derived view that adds commands has to name
// them in its override.
std::string CGridPaneView::F_getCommandText(int command) const
{
    switch (command)
    {
    case E_cmdCopy:
        return "&Copy";
    case E_cmdCut:
        return "Cu&t";
    case E_cmdPaste:
        return "&Paste";
    default:
        return std::to_string(command);
    }
}

void CGridPaneView::mousePressEvent(QMouseEvent* event)
{
    // A press that reaches the pane takes the focus, which also takes it from an open cell editor.
    // In a window that is not active the focus is left alone.
    if (window()->isActiveWindow())
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// The event type is tested before the cast, which is valid for context menu events only. Returning
// true stops the event, so the grid does not handle it as well.
bool CGridPaneView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::ContextMenu)
    {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the menu anew at each request, so the enabled states match the selection and focus of
// that moment. A command of 0 stands for a separator, and an empty list opens no menu. The menu
// can live on the stack because exec returns only once it has closed.
void CGridPaneView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::vector<int> commands = F_getMenuCommands();
    if (commands.empty())
        return;
    QMenu menu(this);
    for (int command : commands)
    {
        if (command == 0)
        {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(F_getCommandText(command)));
        action->setEnabled(F_isCommandEnabled(command));
        connect(action, &QAction::triggered, this, [this, command] { P_onCommand(command); });
    }
    menu.exec(event->globalPos());
}

// No rows are created here; they come with a call of P_rebuild or the document's hint 0. The grid
// reports edits through a plain function pointer, so the view is handed over as its context.
CViewStatistics::CViewStatistics(Application_Base::CBaseDocument* document,
                                 const Business_Project::CAdaptorLibrary* library,
                                 Application::CXmlConfigValue* firstColumnWidth, QWidget* parent)
    : CGridPaneView(document, library, firstColumnWidth, 170, parent)
{
    F_getGrid().m_changeHandler = &CViewStatistics::P_onChanged;
    F_getGrid().m_changeContext = this;
    if (document)
        connect(document, &Application_Base::CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { OnUpdate(hint, object); });
}

CViewStatistics::~CViewStatistics()
{
    // The grid outlives this body as a child of the base widget, so it must not keep a callback
    // into a view that is already gone.
    F_getGrid().m_changeHandler = nullptr;
    m_sheets.clear();
}

std::vector<int> CViewStatistics::F_getMenuCommands() const
{
    return {E_cmdRefresh, E_cmdRemove, 0, E_cmdProperties};
}

std::string CViewStatistics::F_getCommandText(int command) const
{
    switch (command)
    {
    case E_cmdRefresh:
        return "&Refresh";
    case E_cmdRemove:
        return "&Remove";
    case E_cmdProperties:
        return "&Properties";
    default:
        return CGridPaneView::F_getCommandText(command);
    }
}

// Climbs to the top-level row first, because only those are in the map; with "Mean" selected, a
// command thus acts on the statistics above it. The map is keyed by the statistics, so the row is
// found by a linear search. A null row gives null.
Business_Project::CStatistics* CViewStatistics::F_statisticsOf(const CHGItem* row) const
{
    while (row && row->F_getParentItem())
        row = row->F_getParentItem();
    for (const auto& [item, itemRow] : m_rows)
        if (itemRow == row)
            return const_cast<Business_Project::CStatistics*>(item);
    return nullptr;
}

Business_Project::CStatistics* CViewStatistics::F_getSelectedStatistics() const
{
    return F_statisticsOf(F_getSelectedItem());
}

CHGItmEdit* CViewStatistics::F_getItemRow(const Business_Project::CStatistics* item) const
{
    const auto found = m_rows.find(item);
    return found == m_rows.end() ? nullptr : found->second;
}

Application_Base::CBaseStatisticsPSheet*
CViewStatistics::F_getPropertySheet(const Business_Project::CStatistics* item) const
{
    const auto found = m_sheets.find(item);
    return found == m_sheets.end() ? nullptr : found->second.get();
}

bool CViewStatistics::F_isCommandEnabled(int command) const
{
    switch (command)
    {
    case E_cmdRefresh:
        // Refreshing is left to a callback that may not be set, so the command needs both a
        // selection and the callback.
        return F_getSelectedStatistics() != nullptr && static_cast<bool>(m_updateStatistics);
    case E_cmdRemove:
    case E_cmdProperties:
        return F_getSelectedStatistics() != nullptr;
    default:
        return CGridPaneView::F_isCommandEnabled(command);
    }
}

void CViewStatistics::P_onCommand(int command)
{
    Application_Base::CBaseDocument* document = F_getDocument();
    Business_Project::CStatistics* item = F_getSelectedStatistics();
    switch (command)
    {
    case E_cmdRefresh:
        if (item && document && m_updateStatistics)
            m_updateStatistics(*document, *item);
        break;
    case E_cmdRemove:
        // The row is not touched here. It goes in OnUpdate, when the hint about the removal
        // arrives.
        if (item && document)
            document->F_doUserAction(
                std::make_unique<Application_Base_UserActions::CRemoveStatistics>(document, item));
        break;
    case E_cmdProperties:
        if (item && document)
        {
            // The reference points into the map, so a new sheet is stored at once and the next
            // call for the same statistics brings it back to the front instead of opening a second
            // one.
            std::unique_ptr<Application_Base::CBaseStatisticsPSheet>& sheet = m_sheets[item];
            if (!sheet)
                sheet = std::make_unique<Application_Base::CBaseStatisticsPSheet>(*item, *document, this);
            sheet->showNormal();
            sheet->raise();
            QApplication::alert(sheet.get());
        }
        break;
    default:
        CGridPaneView::P_onCommand(command);
        break;
    }
}

void CViewStatistics::P_rebuild()
{
    // The map is emptied before the grid deletes its items, so it holds no pointer to a deleted
    // row at any time.
    m_rows.clear();
    F_getGrid().P_deleteAllItems();
    Application_Base::CBaseDocument* document = F_getDocument();
    Business_Project::CProject* project = document ? document->F_getProject() : nullptr;
    if (project)
        for (const auto& item : project->F_getStatistics())
            P_addRows(item.get(), false);
    update();
}

// Statistics that already have rows are skipped, so a repeated hint adds nothing twice. The
// selection is moved only on request, which keeps a rebuild from scrolling through each new row.
void CViewStatistics::P_addRows(Business_Project::CStatistics* item, bool select)
{
    if (!item || m_rows.count(item))
        return;
    auto* row = new CHGItmEdit("Label", item->F_getLabel());
    F_getGrid().F_insertItem(row);
    // The row must be in the map before P_writeValues is called, as that method looks it up there.
    m_rows[item] = row;
    // The order of these labels has to match the order of the values in P_writeValues, which pairs
    // them by index.
    for (const char* label : {"Minimum", "Maximum", "Mean", "Median", "Standard deviation"})
    {
        auto* child = new CHGItmEdit(label, "");
        child->m_readOnly = true;
        row->F_insertChild(child);
    }
    row->setExpanded(true);
    P_writeValues(item);
    if (select)
    {
        F_getGrid().P_selectItem(row);
        F_getGrid().P_ensureVisible(row);
    }
}

// Rewrites the label and the figures in the existing rows, so expansion and selection are not
// rebuilt. An item without a row is left before it is dereferenced, which also covers null.
// Without a document there is no adaptor and the multiplier stays 1, so the figures appear with
// six decimals.
void CViewStatistics::P_writeValues(const Business_Project::CStatistics* item)
{
    CHGItmEdit* row = F_getItemRow(item);
    if (!row)
        return;
    double multiplier = 1.0;
    const Business_UserInterface_Text::CNumericValueAdaptor* adaptor =
        F_getDocument() ? F_getDocument()->F_getValueAdaptor(
                              Storage_Qdf::CQdfFieldDef::F_getNatureName(item->F_getNature()), multiplier)
                        : nullptr;
    row->P_setValueText(item->F_getLabel());
    const double values[] = {item->F_getMin(), item->F_getMax(), item->F_getMean(), item->F_getMedian(),
                             item->F_getSd()};
    for (int index = 0; index < 5 && index < row->childCount(); ++index)
        if (auto* child = dynamic_cast<CHGItmStatic*>(row->child(index)))
            child->P_setValueText(F_formatValue(adaptor, multiplier, values[index]));
}

// The entry leaves the map first, then the row leaves the grid, and only then is it deleted, so
// neither still refers to it. The result tells the caller whether a repaint is needed.
bool CViewStatistics::F_removeRows(const Business_Project::CStatistics* item)
{
    CHGItmEdit* row = F_getItemRow(item);
    if (!row)
        return false;
    m_rows.erase(item);
    F_getGrid().P_removeItem(row);
    delete row;
    return true;
}

// Erasing the entry destroys the sheet; without an entry nothing happens.
void CViewStatistics::P_closeSheet(const Business_Project::CStatistics* item)
{
    m_sheets.erase(item);
}

void CViewStatistics::P_refreshFormats()
{
    for (const auto& [item, row] : m_rows)
        P_writeValues(item);
    update();
}

// Handles an edit that the grid reports. Only a top-level row carries a label that can be renamed,
// so changes to the figures below it are ignored.
void CViewStatistics::P_onChanged(void* context, CHGItem* item)
{
    auto* view = static_cast<CViewStatistics*>(context);
    auto* row = dynamic_cast<CHGItmEdit*>(item);
    if (!row || row->F_getParentItem())
        return;
    Business_Project::CStatistics* statistics = view->F_statisticsOf(row);
    if (!statistics || !view->F_getDocument())
        return;
    // The row shows the current label again; the rename reaches it through the document's hint.
    const std::string typed = row->F_getValueText();
    // The typed text was copied beforehand because this call overwrites it in the row.
    row->P_setValueText(statistics->F_getLabel());
    view->F_getDocument()->P_changeStatistics(statistics, typed);
}

// The hint decides what the object points to: a data file for its removal, a statistics object for
// the other named hints here. Hint 0 ignores the object and rebuilds all rows.
void CViewStatistics::OnUpdate(int hint, const void* object)
{
    switch (hint)
    {
    case 0:
        P_rebuild();
        break;
    case Application_Base::E_hintDataFileAboutToBeRemoved:
    {
        // The affected statistics are collected first, because F_removeRows erases from the map
        // and would invalidate the iterator of a loop over it. The data file is compared by
        // address only.
        std::vector<const Business_Project::CStatistics*> removed;
        for (const auto& [item, row] : m_rows)
            if (item->F_getDataFile() == object)
                removed.push_back(item);
        for (const Business_Project::CStatistics* item : removed)
        {
            F_removeRows(item);
            P_closeSheet(item);
        }
        update();
        break;
    }
    case Application_Base::E_hintStatisticsAdded:
        P_addRows(const_cast<Business_Project::CStatistics*>(
                      static_cast<const Business_Project::CStatistics*>(object)),
                  true);
        update();
        break;
    case Application_Base::E_hintStatisticsChanged:
    {
        const auto* item = static_cast<const Business_Project::CStatistics*>(object);
        P_writeValues(item);
        // A sheet exists only after its properties were opened, so there may be none to update.
        if (Application_Base::CBaseStatisticsPSheet* sheet = F_getPropertySheet(item))
            sheet->P_updateTitle();
        update();
        break;
    }
    case Application_Base::E_hintStatisticsAboutToBeRemoved:
    {
        const auto* item = static_cast<const Business_Project::CStatistics*>(object);
        // The sheet was built on the statistics object, so it is destroyed while that object still
        // exists. This happens even when the item has no row.
        P_closeSheet(item);
        if (F_removeRows(item))
            update();
        break;
    }
    default:
        break;
    }
}

} // namespace Application_Base_View_Statistics
