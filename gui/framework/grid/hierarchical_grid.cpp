/*
 * Shows rows as a tree of names and values in two columns and lets the user edit the values in
 * place. CHGItemDelegate opens an editor by the row's kind and passes its text to P_commit, which
 * asks the row's F_notify, stores the text and then calls P_notifyChanged. Both calls climb the
 * parent rows to the grid, which hands them to its owner's handlers. A colour row gets a dialog
 * from the grid instead of an editor. The grid also takes the mouse on the line between the
 * columns, where m_dragging decides whether an event moves that line or reaches the rows.
 */
#include "gui/framework/grid/hierarchical_grid.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace Tools_Controls_HierarchicalGrid
{
namespace
{
constexpr int c_labelColumn = 0;
constexpr int c_valueColumn = 1;
// The editor's property that holds the row it edits.
constexpr const char* c_rowProperty = "hierarchicalGridRow";
// The separator answers the mouse this close to it, and is kept this far from either edge.
constexpr int c_separatorReach = 2;
// Both limits are exclusive: in a viewport 300 pixels wide the line can be dragged from x = 11 to
// x = 289.
constexpr int c_separatorMargin = 10;
const QColor c_linePen(0, 0, 255);

// The std::string texts are read as UTF-8, and toStdString gives UTF-8 back, so a text survives
// the way into an editor and out again.
QString F_qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// The edit box of an edit row, with the "..." button at its right when the row asks for one: the
// button browses for the value and ends the edit (committed when the browse gave a text).
class CHGItmEditCtrl : public QLineEdit
{
  public:
    // A read-only row gets no button even when it asks for one. m_button then stays null, which
    // resizeEvent checks before it lays anything out.
    CHGItmEditCtrl(CHGItmEdit& item, QWidget* parent) : QLineEdit(parent), m_item(item)
    {
        if (item.m_maxLength > 0)
        {
            setMaxLength(item.m_maxLength);
            // P_sayWhenFull shows this same text when the limit is reached, so it has to be set
            // here.
            setToolTip(QString::fromStdString(item.m_maxLengthText));
            // textEdited tells of the user's edits only, not of setText, so filling the box with a
            // value already at the limit shows no tip.
            connect(this, &QLineEdit::textEdited, this, [this] { P_sayWhenFull(); });
        }
        if (!item.m_browseButton || item.m_readOnly)
            return;
        m_button = new QToolButton(this);
        m_button->setObjectName(QStringLiteral("browseButton"));
        m_button->setText(QStringLiteral("..."));
        m_button->setCursor(Qt::ArrowCursor);
        // Without this a click on the button would take the focus from the box, and the delegate
        // would close the edit before the browse starts.
        m_button->setFocusPolicy(Qt::NoFocus);
        connect(m_button, &QToolButton::clicked, this, [this] { P_browse(); });
    }
    QToolButton* F_getButton() const { return m_button; }
    // Told the browse's answer and text; the editor is null when it did not live through the browse.
    using TEnd = std::function<void(CHGItmEditCtrl* editor, bool commit, const std::string& text)>;
    void P_setEnd(TEnd end) { m_end = std::move(end); }
    // While the browse's dialog runs, the focus it takes does not end the edit.
    bool F_isBrowsing() const { return m_browsing; }

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base goes first, so that the check below sees the text with the new character in it.
        QLineEdit::keyPressEvent(event);
        // A character refused at the limit changes nothing, so no edit signal tells of it.
        if (!event->text().isEmpty() && event->text().front().isPrint())
            P_sayWhenFull();
    }
    // With a scroll bar extent of 16, a box of 100 by 20 gets its button at x = 84 and a right
    // text margin of 16, so the text does not run under the button. A box of 20 by 20 is not wider
    // than tall: the button gets width 0 and is hidden, and the text has the whole box.
    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        if (m_button == nullptr)
            return;
        // The button takes a scroll bar's width at the right, when the box is wider than tall.
        const int buttonWidth = width() > height() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        m_button->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
        m_button->setVisible(buttonWidth > 0);
        setTextMargins(0, 0, buttonWidth, 0);
    }

  private:
    // Shows the limit's text below the box once the text is as long as allowed. With a limit of 10
    // the tip comes with the tenth character, and again for each printable key refused after it.
    void P_sayWhenFull()
    {
        if (m_item.m_maxLength > 0 && text().length() >= m_item.m_maxLength && !isReadOnly())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
    }
    // Runs the browse and then ends the edit through m_end. The browse may run a dialog with its
    // own event loop, in which the grid can close and delete this box, so what is needed
    // afterwards is copied to locals first.
    void P_browse()
    {
        const QPointer<CHGItmEditCtrl> self(this);
        const TEnd end = m_end;
        std::string text = this->text().toStdString();
        // Set before the dialog can take the focus: the delegate's eventFilter reads it to keep
        // the edit open on that FocusOut.
        m_browsing = true;
        const bool browsed = m_item.F_browse(text);
        // The box was deleted during the browse. Only the locals may be used from here on, as this
        // and its members are gone.
        if (self == nullptr)
        {
            if (end)
                end(nullptr, browsed, text);
            return;
        }
        // From here on a lost focus ends the edit again, as for any editor.
        m_browsing = false;
        if (browsed)
            setText(QString::fromStdString(text));
        // The focus returns to the box before the end callback runs, since the callback closes the
        // box.
        setFocus();
        if (end)
            end(this, browsed, text);
    }

    // Held by reference: the row has to live as long as the box handles keys and browses.
    CHGItmEdit& m_item;
    TEnd m_end;
    bool m_browsing = false;
    QToolButton* m_button = nullptr;
};

// The in-place editors of the value column: an edit box or a combo box, by the row's kind. A value
// the grid's owner refuses is not stored.
class CHGItemDelegate : public QStyledItemDelegate
{
  public:
    // The grid becomes the delegate's parent and deletes it, so m_grid stays valid for the
    // delegate's whole life.
    explicit CHGItemDelegate(CHierarchicalGridControl& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        // The tests run in order, so F_beginEdit is asked last, and only for the value cell of a
        // row that is editable and enabled. Returning null means that no editor opens.
        CHGItem* item = m_grid.F_getItem(index);
        if (item == nullptr || index.column() != c_valueColumn || !item->F_isEditable() ||
            !item->F_isEnabled() || !item->F_beginEdit())
            return nullptr;
        if (dynamic_cast<CHGItmColor*>(item) != nullptr)
        {
            // The colour dialog runs once the view has finished starting the edit; the row is found
            // again then, as it may have gone in between.
            QTimer::singleShot(0, &m_grid,
                               [grid = &m_grid, row = QPersistentModelIndex(index)]
                               {
                                   if (auto* colour = dynamic_cast<CHGItmColor*>(grid->F_getItem(row)))
                                       grid->P_editColor(*colour);
                               });
            return nullptr;
        }
        if (auto* combo = dynamic_cast<CHGItmCombo*>(item))
        {
            auto* editor = new QComboBox(parent);
            // The persistent index follows the row when others are inserted or removed, and turns
            // invalid when the row goes. eventFilter, which gets only the widget, finds the row
            // through it.
            editor->setProperty(c_rowProperty, QVariant::fromValue(QPersistentModelIndex(index)));
            editor->setEditable(combo->m_freeText);
            for (const std::string& choice : combo->m_list->F_getStrings())
                editor->addItem(F_qt(choice));
            return editor;
        }
        if (auto* edit = dynamic_cast<CHGItmEdit*>(item))
        {
            auto* editor = new CHGItmEditCtrl(*edit, parent);
            editor->setProperty(c_rowProperty, QVariant::fromValue(QPersistentModelIndex(index)));
            // The browse ends the edit as Enter (commit) or Escape (cancel) would.
            // Without its editor, the browse's text is committed to the row, when it is still there.
            auto* delegate = const_cast<CHGItemDelegate*>(this);
            // The callback keeps the row's persistent index and not its pointer, because the row
            // may be deleted while the browse runs. F_getItem then gives null and nothing is
            // committed.
            editor->P_setEnd(
                [delegate, row = QPersistentModelIndex(index)](CHGItmEditCtrl* open, bool commit,
                                                               const std::string& text)
                {
                    if (open == nullptr)
                    {
                        auto* item = dynamic_cast<CHGItmStatic*>(delegate->m_grid.F_getItem(row));
                        if (commit && item != nullptr)
                            delegate->P_commit(item, text, false);
                        // The editor is already gone, so no destroyEditor is left to clear the
                        // mark that P_commit may have set.
                        delegate->m_committedItem = nullptr;
                        return;
                    }
                    // The commit has to come before closeEditor, as setModelData reads the text
                    // from the open box.
                    if (commit)
                        emit delegate->commitData(open);
                    emit delegate->closeEditor(open, commit ? QAbstractItemDelegate::NoHint
                                                            : QAbstractItemDelegate::RevertModelCache);
                });
            // A row that is not read-only but forbids typing still has its browse button, so its
            // value can be changed by browsing alone.
            editor->setReadOnly(edit->m_readOnly || !edit->m_typingAllowed);
            editor->setFrame(false);
            return editor;
        }
        return nullptr;
    }

    // Fills the editor from the row. The cast to a combo row below relies on createEditor, which
    // makes a combo box for no other kind of row.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* item = dynamic_cast<CHGItmStatic*>(m_grid.F_getItem(index));
        if (item == nullptr)
            return;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
        {
            const int current = static_cast<CHGItmCombo*>(item)->F_getCurSel();
            combo->setCurrentIndex(current);
            // The value is not among the choices. The text can be shown only where the combo box
            // is editable; in a fixed list setEditText does nothing.
            if (current < 0)
                combo->setEditText(F_qt(item->F_getValueText()));
        }
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
        {
            line->setText(F_qt(item->F_getValueText()));
        }
    }

    // Takes the text to the row itself and leaves the model argument alone; the row sets its own
    // cell texts.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* item = dynamic_cast<CHGItmStatic*>(m_grid.F_getItem(index));
        if (item == nullptr)
            return;
        // An approval holds for one row and one text. If the text has changed since Enter was
        // pressed, the owner is asked again.
        const std::string text = F_editorText(editor);
        // Asked already when Enter was pressed.
        const bool approved = m_approvedItem == item && m_approvedText == text;
        // Used up here whether it matched or not, so that it cannot pass a later edit.
        m_approvedItem = nullptr;
        P_commit(item, text, approved);
    }

    // The edit's text becomes the row's value, unless it leaves the value as it was or the owner
    // refuses it.
    void P_commit(CHGItmStatic* item, const std::string& text, bool approved) const
    {
        if (auto* edit = dynamic_cast<CHGItmEdit*>(item); edit != nullptr && edit->m_readOnly)
            return;
        // The order matters: an unchanged text ends here without the owner being asked, and
        // F_textToValue, which changes the row, runs only after the owner has agreed. It can still
        // refuse the text itself, and then no change is reported.
        if (item->F_keepsValue(text) || (!approved && !item->F_notify(false, text)) ||
            !item->F_textToValue(text))
            return;
        // Marked before the change is reported, so that if the owner's handler closes the editor,
        // destroyEditor already sees the edit as taken.
        m_committedItem = item;
        item->P_notifyChanged();
    }

    // An edit that ends without a change (Escape, or the text left as it was) is a cancelled one:
    // the row may show its formatted value again.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        auto* item = dynamic_cast<CHGItmStatic*>(m_grid.F_getItem(index));
        // The answer is ignored, since a cancelled edit has nothing left to refuse. A row that is
        // gone gives null and is not told.
        if (item != nullptr && item != m_committedItem)
            item->F_notify(true, F_editorText(editor));
        // Cleared after each closing, so that the next edit of the same row counts as cancelled
        // unless it is committed too.
        m_committedItem = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // Enter on a text the owner refuses keeps the editor open with that text.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::FocusOut)
        {
            // Passed to the editor without closing it.
            if (auto* edit = dynamic_cast<CHGItmEditCtrl*>(object); edit != nullptr && edit->F_isBrowsing())
                return false;
        }
        if (editor != nullptr && event->type() == QEvent::KeyPress)
        {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* item = dynamic_cast<CHGItmStatic*>(
                m_grid.F_getItem(editor->property(c_rowProperty).value<QPersistentModelIndex>()));
            // Null for a combo row, which therefore passes the read-only test below. In a
            // read-only edit row Enter goes on to the base filter without the owner being asked.
            auto* edit = dynamic_cast<CHGItmEdit*>(item);
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && item != nullptr &&
                (edit == nullptr || !edit->m_readOnly))
            {
                const std::string text = F_editorText(editor);
                if (!item->F_keepsValue(text))
                {
                    if (!item->F_notify(false, text))
                    {
                        // The owner's handler may have moved the focus, for example to a message
                        // of its own; the user is to go on in the refused text.
                        editor->setFocus();
                        return true;
                    }
                    // Remembered for setModelData, which the base filter brings about next.
                    // Without it the owner would be asked twice about one Enter.
                    m_approvedItem = item;
                    m_approvedText = text;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // With wrapped labels, a row's label wraps within the name column, less the row's indentation,
    // and the row grows to show all its lines; nothing else wraps.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!F_wraps(index))
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem wrapped = option;
        // Only the width counts for the wrapping. It is kept at 1 or more, because a deeply
        // indented row in a narrow name column could give zero or less.
        wrapped.rect = QRect(0, 0, std::max(1, m_grid.F_getLabelWidth(m_grid.F_getItem(index))), 1);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown = option;
        // A row given a colour of its own (a refused value, a broken rule) keeps it when selected, where
        // the selection's text colour would hide it.
        if ((option.state & QStyle::State_Selected) != 0)
        {
            const QVariant foreground = index.data(Qt::ForegroundRole);
            if (foreground.canConvert<QBrush>())
                shown.palette.setBrush(QPalette::HighlightedText, foreground.value<QBrush>());
        }
        if (F_wraps(index))
            shown.features |= QStyleOptionViewItem::WrapText;
        QStyledItemDelegate::paint(painter, shown, index);
    }

  private:
    // True for the label cell of a row with a value while the grid wraps labels. sizeHint and
    // paint both ask here, so a row's height is measured by the same rule its text is drawn by.
    bool F_wraps(const QModelIndex& index) const
    {
        const CHGItem* item = m_grid.F_getItem(index);
        return m_grid.F_wrapsLabels() && index.column() == c_labelColumn && item != nullptr &&
               item->F_hasValue();
    }

    // For a combo box this is the text on show, so typed text counts as well as a chosen entry. An
    // editor of another kind gives an empty text.
    static std::string F_editorText(QWidget* editor)
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->currentText().toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            return line->text().toStdString();
        return {};
    }

    CHierarchicalGridControl& m_grid;
    // Mutable because the delegate functions that clear or set these marks are const in Qt's
    // interface.
    mutable CHGItmStatic* m_approvedItem = nullptr;
    mutable std::string m_approvedText;
    // The row whose edit was taken, compared only (it may be gone when its editor closes).
    mutable const CHGItmStatic* m_committedItem = nullptr;
};
} // namespace

CHGItem::CHGItem()
{
    // The delegate decides by the row's kind whether an editor opens.
    setFlags(flags() | Qt::ItemIsEditable);
}

CHGItem::~CHGItem() = default;

// Null while the row, or the tree its topmost ancestor stands in, is not in a
// CHierarchicalGridControl.
CHierarchicalGridControl* CHGItem::F_getGridControl() const
{
    return qobject_cast<CHierarchicalGridControl*>(treeWidget());
}

CHGItem* CHGItem::F_getParentItem() const
{
    return dynamic_cast<CHGItem*>(parent());
}

// Counts the ancestors: a top-level row is at level 0, its child at 1.
int CHGItem::F_getLevel() const
{
    int level = 0;
    for (const QTreeWidgetItem* ancestor = parent(); ancestor != nullptr; ancestor = ancestor->parent())
        ++level;
    return level;
}

// Starts at the parent, so a row is not its own descendant. A null ancestor gives false.
bool CHGItem::F_isDescendantOf(const CHGItem* ancestor) const
{
    for (const QTreeWidgetItem* item = parent(); item != nullptr; item = item->parent())
    {
        if (item == ancestor)
            return true;
    }
    return false;
}

// Takes only a row that stands nowhere yet, as a tree row can have one owner. On success this row
// owns the child; on false the caller still does. With after at position 1 the child goes to 2; a
// null after, or one that is not a direct child, puts it at the end.
bool CHGItem::F_insertChild(CHGItem* child, CHGItem* after)
{
    if (child == nullptr || child->parent() != nullptr || child->treeWidget() != nullptr)
        return false;
    const int position = after != nullptr && after->parent() == this ? indexOfChild(after) + 1 : childCount();
    insertChild(position, child);
    return true;
}

void CHGItem::P_setBold(bool bold)
{
    m_bold = bold;
    P_refresh();
}

// A negative value means no colour of its own: P_refresh then removes the foreground and the row
// takes the view's text colour. The signed 64-bit type keeps such values apart from every 32-bit
// colour.
void CHGItem::P_setTextColor(int64_t rgb)
{
    m_textColor = rgb;
    P_refresh();
}

void CHGItem::P_refresh()
{
    for (int column = 0; column < 2; ++column)
    {
        // Starts from the column's present font, so that only the weight changes.
        QFont font = this->font(column);
        font.setBold(m_bold);
        setFont(column, font);
        if (m_textColor >= 0)
            setForeground(column, QColor::fromRgb(static_cast<QRgb>(m_textColor)));
        else
            setData(column, Qt::ForegroundRole, QVariant());
    }
}

// Asks the owner about a new text, or tells it of a cancelled edit. The question climbs through
// the parents' F_notifyFromChild to the top row, which hands the grid the row that was edited and
// not itself. A row outside a grid has nobody to ask and accepts.
bool CHGItem::F_notify(bool cancelled, const std::string& text)
{
    if (CHGItem* parentItem = F_getParentItem())
        return parentItem->F_notifyFromChild(this, cancelled, text);
    CHierarchicalGridControl* grid = F_getGridControl();
    return grid == nullptr || grid->F_onItemNotify(this, cancelled, text);
}

bool CHGItem::F_notifyFromChild(CHGItem* child, bool cancelled, const std::string& text)
{
    if (CHGItem* parentItem = F_getParentItem())
        return parentItem->F_notifyFromChild(child, cancelled, text);
    CHierarchicalGridControl* grid = F_getGridControl();
    return grid == nullptr || grid->F_onItemNotify(child, cancelled, text);
}

// Reports a stored change by the same climb as F_notify, but with no answer. Call it after the
// value is set, since handlers may read the row. Outside a grid nothing happens.
void CHGItem::P_notifyChanged()
{
    if (CHGItem* parentItem = F_getParentItem())
        parentItem->P_notifyChildChanged(this);
    else if (CHierarchicalGridControl* grid = F_getGridControl())
        grid->P_onItemChanged(this);
}

void CHGItem::P_notifyChildChanged(CHGItem* child)
{
    if (CHGItem* parentItem = F_getParentItem())
        parentItem->P_notifyChildChanged(child);
    else if (CHierarchicalGridControl* grid = F_getGridControl())
        grid->P_onItemChanged(child);
}

// Without a grid the answer is false, which the edit box treats as a cancelled browse.
bool CHGItmEdit::F_browse(std::string& text)
{
    CHierarchicalGridControl* grid = F_getGridControl();
    return grid != nullptr && grid->F_onItemBrowse(text, this);
}

// Only the label cell gets a text. The empty value cell is one of the things P_spanRows asks for
// before it lets a title run across both columns.
CHGItmSection::CHGItmSection(std::string title) : m_title(std::move(title))
{
    setText(c_labelColumn, F_qt(m_title));
    P_setBold(true);
}

void CHGItmSection::P_setTitle(std::string title)
{
    m_title = std::move(title);
    setText(c_labelColumn, F_qt(m_title));
}

CHGItmStatic::CHGItmStatic(std::string label, std::string value)
    : m_label(std::move(label)), m_value(std::move(value))
{
    setText(c_labelColumn, F_qt(m_label));
    P_show();
}

void CHGItmStatic::P_setValueText(const std::string& text)
{
    m_value = text;
    P_show();
}

void CHGItmStatic::P_setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    P_show();
}

// Puts the value, or a grey placeholder for an empty value, into the value cell. The placeholder
// is display only: m_value stays empty.
void CHGItmStatic::P_show()
{
    if (m_value.empty() && !m_placeholder.empty())
    {
        setText(c_valueColumn, F_qt(m_placeholder));
        setForeground(c_valueColumn, QColor(Qt::gray));
        return;
    }
    setText(c_valueColumn, F_qt(m_value));
    // Removes the grey that a placeholder may have left behind.
    setData(c_valueColumn, Qt::ForegroundRole, QVariant());
}

// Selects by position and takes the text from the list. With three strings, 1 stays 1, -1 means no
// choice and an empty text, and both 7 and -5 become 2, the last one. With an empty list the
// result is -1.
void CHGItmCombo::P_setCurSel(int index)
{
    if (m_list == nullptr)
    {
        // Without a list there is nothing to check the index against, so it is kept as given and
        // the text is empty.
        m_index = index;
        CHGItmStatic::P_setValueText(std::string());
        return;
    }
    const int count = static_cast<int>(m_list->F_getStrings().size());
    m_index = index < -1 || index >= count ? count - 1 : index;
    // Calls the base version on purpose: this class's own P_setValueText would search the list
    // again and could change m_index when two choices have the same text.
    CHGItmStatic::P_setValueText(m_index >= 0 ? m_list->F_getStrings()[static_cast<std::size_t>(m_index)]
                                              : std::string());
}

// Selects by text. The search does not stop at the first match, so in a list of "a", "b", "a" the
// text "a" gives index 2. A text that is not in the list is kept as the value with index -1.
void CHGItmCombo::P_setValueText(const std::string& text)
{
    m_index = -1;
    if (m_list != nullptr)
    {
        const auto& strings = m_list->F_getStrings();
        for (std::size_t index = 0; index < strings.size(); ++index)
        {
            if (strings[index] == text)
                m_index = static_cast<int>(index);
        }
    }
    CHGItmStatic::P_setValueText(text);
}

CHGItmColor::CHGItmColor(std::string label, uint32_t rgb)
    : CHGItmStatic(std::move(label), std::string()), m_rgb(0)
{
    P_setColor(rgb);
}

// Drops the top byte, so 0xFF12AB00 is kept as 0x12AB00 and shown as "12AB00". Leading zeros are
// shown too: 0xFF gives "0000FF".
void CHGItmColor::P_setColor(uint32_t rgb)
{
    m_rgb = rgb & 0xFFFFFFu;
    char text[16];
    std::snprintf(text, sizeof(text), "%06X", m_rgb);
    CHGItmStatic::P_setValueText(text);
    QPixmap swatch(12, 12);
    swatch.fill(QColor::fromRgb(m_rgb));
    setIcon(c_valueColumn, QIcon(swatch));
}

CHierarchicalGridControl::CHierarchicalGridControl(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setColumnWidth(c_labelColumn, 120);
    // The value column fills what the name column leaves, so a drag of the line has to set only
    // the name column's width.
    header()->setStretchLastSection(true);
    // The separator may come as close as 11 pixels to the left edge.
    header()->setMinimumSectionSize(1);
    setIndentation(18);
    // Lets the view measure one row for all of them. P_setWrapLabels turns it off, because wrapped
    // rows differ in height.
    setUniformRowHeights(true);
    // Scrolling moves by whole rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a selected row starts its editor with the typed character.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    // The view does not own a delegate set this way; the delegate's constructor makes the grid its
    // parent, which deletes it.
    setItemDelegate(new CHGItemDelegate(*this));
    // The cursor shows the separator when the mouse passes over it.
    viewport()->setMouseTracking(true);
    // Wrapped labels take as many lines as the name column's new width needs.
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int section)
            {
                if (m_wrapLabels && section == c_labelColumn)
                    scheduleDelayedItemsLayout();
            });
    // A row that collapses over the selected row takes the selection.
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index)
            {
                CHGItem* collapsed = F_getItem(index);
                const auto* selected = dynamic_cast<const CHGItem*>(currentItem());
                if (collapsed != nullptr && selected != nullptr && selected->F_isDescendantOf(collapsed))
                    P_selectItem(collapsed);
            });
}

void CHierarchicalGridControl::P_setWrapLabels(bool wrap)
{
    if (wrap == m_wrapLabels)
        return;
    m_wrapLabels = wrap;
    setUniformRowHeights(!wrap);
    // Covers the rows already in the tree; rowsInserted sees to those that come later.
    for (int i = 0; i < topLevelItemCount(); ++i)
        P_spanRows(topLevelItem(i));
    scheduleDelayedItemsLayout();
}

// The width left for a label after its indentation. With a name column of 120, an indentation of
// 18 and a decorated root, a top-level row has 120 - 18 = 102 pixels and its child 120 - 36 = 84.
// A null item counts as a top-level row.
int CHierarchicalGridControl::F_getLabelWidth(const QTreeWidgetItem* item) const
{
    int depth = rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem* parent = item != nullptr ? item->parent() : nullptr; parent != nullptr;
         parent = parent->parent())
        ++depth;
    return columnWidth(c_labelColumn) - depth * indentation();
}

void CHierarchicalGridControl::P_spanRows(QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<const CHGItem*>(item);
    // Also sets false, which takes back an earlier span when wrapping is switched off.
    item->setFirstColumnSpanned(m_wrapLabels && row != nullptr && !row->F_hasValue() &&
                                item->text(c_valueColumn).isEmpty());
    for (int i = 0; i < item->childCount(); ++i)
        P_spanRows(item->child(i));
}

void CHierarchicalGridControl::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // The base goes first, so that the view has taken in the new rows before their spans are set.
    // A row that arrives with children is handled whole, as P_spanRows goes down the subtree.
    QTreeWidget::rowsInserted(parent, start, end);
    if (!m_wrapLabels)
        return;
    for (int row = start; row <= end; ++row)
        if (QTreeWidgetItem* item = itemFromIndex(model()->index(row, c_labelColumn, parent)))
            P_spanRows(item);
}

// An edit started on a row's label goes to its value cell. The delegate opens editors in the value
// column only, so without this a key typed while the label cell is current would open nothing.
bool CHierarchicalGridControl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const CHGItem* item = F_getItem(index);
    if (item != nullptr && index.column() == c_labelColumn && item->F_hasValue())
        return QTreeWidget::edit(index.siblingAtColumn(c_valueColumn), trigger, event);
    return QTreeWidget::edit(index, trigger, event);
}

CHierarchicalGridControl::~CHierarchicalGridControl() = default;

// Null for an invalid index, which includes the persistent index of a removed row, and for a tree
// row that is not a CHGItem.
CHGItem* CHierarchicalGridControl::F_getItem(const QModelIndex& index) const
{
    return dynamic_cast<CHGItem*>(itemFromIndex(index));
}

// Takes only a row that stands in no tree and under no parent; on false the caller still owns it.
// A null after, or one that is not a top-level row of this grid, puts the row at the end.
bool CHierarchicalGridControl::F_insertItem(CHGItem* item, CHGItem* after)
{
    if (item == nullptr || item->treeWidget() != nullptr || item->parent() != nullptr)
        return false;
    const int position = after != nullptr && after->treeWidget() == this && after->parent() == nullptr
                             ? indexOfTopLevelItem(after) + 1
                             : topLevelItemCount();
    insertTopLevelItem(position, item);
    // Rows start expanded; Qt applies the flag only once the row is in a tree.
    for (QTreeWidgetItemIterator it(item);
         *it && (*it == item || static_cast<CHGItem*>(*it)->F_isDescendantOf(item)); ++it)
    {
        (*it)->setExpanded(true);
    }
    return true;
}

// Takes the row out without deleting it: the caller owns it, with its children, afterwards. A row
// of another grid is left alone.
void CHierarchicalGridControl::P_removeItem(CHGItem* item)
{
    if (item == nullptr || item->treeWidget() != this)
        return;
    CHGItem* selected = dynamic_cast<CHGItem*>(currentItem());
    // The selection moves while the row is still in the tree, as its neighbours are found by its
    // position. It goes to the next sibling, else to the parent, else to nothing: with top-level
    // rows A, B and C, removing a selected B selects C, and removing a selected C selects nothing.
    if (selected == item || (selected != nullptr && selected->F_isDescendantOf(item)))
    {
        QTreeWidgetItem* parentItem = item->parent();
        const int position = parentItem ? parentItem->indexOfChild(item) : indexOfTopLevelItem(item);
        QTreeWidgetItem* next = parentItem ? parentItem->child(position + 1) : topLevelItem(position + 1);
        P_selectItem(dynamic_cast<CHGItem*>(next != nullptr ? next : parentItem));
    }
    if (QTreeWidgetItem* parentItem = item->parent())
        parentItem->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
}

void CHierarchicalGridControl::P_deleteAllItems()
{
    // Unlike P_removeItem this deletes the rows, so pointers to them must not be used afterwards.
    clear();
}

void CHierarchicalGridControl::P_selectItem(CHGItem* item)
{
    setCurrentItem(item);
    if (item == nullptr)
        clearSelection();
}

void CHierarchicalGridControl::P_ensureVisible(CHGItem* item)
{
    if (item == nullptr)
        return;
    // The ancestors are opened first, since a row under a collapsed one has no place to scroll to.
    for (QTreeWidgetItem* ancestor = item->parent(); ancestor != nullptr; ancestor = ancestor->parent())
        ancestor->setExpanded(true);
    scrollToItem(item);
}

// Counts the rows whose ancestors are all expanded, whether or not they are scrolled into view. A
// section with three rows counts 4 when open and 1 when collapsed.
int CHierarchicalGridControl::F_getVisibleItemCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<CHierarchicalGridControl*>(this)); *it; ++it)
    {
        bool shown = true;
        for (QTreeWidgetItem* ancestor = (*it)->parent(); ancestor != nullptr; ancestor = ancestor->parent())
            shown = shown && ancestor->isExpanded();
        count += shown ? 1 : 0;
    }
    return count;
}

CHGStringList* CHierarchicalGridControl::F_addStringList(const std::string& name)
{
    // The lookup makes an empty slot for a new name, so a filled one means that the name is taken.
    // The caller then gets null and not the existing list, which F_getStringList gives.
    auto& list = m_stringLists[name];
    if (list)
        return nullptr;
    list = std::make_unique<CHGStringList>();
    return list.get();
}

CHGStringList* CHierarchicalGridControl::F_getStringList(const std::string& name) const
{
    const auto found = m_stringLists.find(name);
    return found == m_stringLists.end() ? nullptr : found->second.get();
}

// Without a handler each value is accepted, whereas F_onItemBrowse without one answers false, as
// if the browse was cancelled.
bool CHierarchicalGridControl::F_onItemNotify(CHGItem* item, bool cancelled, const std::string& text)
{
    return m_notifyHandler == nullptr || m_notifyHandler(m_notifyContext, item, cancelled, text);
}

void CHierarchicalGridControl::P_onItemChanged(CHGItem* item)
{
    if (m_changeHandler != nullptr)
        m_changeHandler(m_changeContext, item);
}

// rgb brings in the colour the dialog starts with and takes out the chosen one, without its alpha
// byte. When the dialog is cancelled it stays as it was.
bool CHierarchicalGridControl::F_chooseColor(CHGItmColor&, uint32_t& rgb)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(rgb), this);
    if (!chosen.isValid())
        return false;
    rgb = chosen.rgb() & 0xFFFFFFu;
    return true;
}

void CHierarchicalGridControl::P_editColor(CHGItmColor& item)
{
    // Checked again because the delegate calls this from a timer, after its own test in
    // createEditor.
    if (!item.F_isEnabled())
        return;
    uint32_t rgb = item.F_getColor();
    if (!F_chooseColor(item, rgb))
        return;
    item.P_setColor(rgb);
    item.P_notifyChanged();
}

bool CHierarchicalGridControl::F_onItemBrowse(std::string& text, CHGItem* item)
{
    return m_browseHandler != nullptr && m_browseHandler(m_browseContext, text, item);
}

// True only over a row with a value, as the line is drawn only there. With the value column at x =
// 120 the reach covers 119, 120 and 121.
bool CHierarchicalGridControl::F_isOnSeparator(const QPoint& point) const
{
    const CHGItem* item = dynamic_cast<const CHGItem*>(itemAt(point));
    return item != nullptr && item->F_hasValue() &&
           std::abs(point.x() - columnViewportPosition(c_valueColumn)) < c_separatorReach;
}

bool CHierarchicalGridControl::viewportEvent(QEvent* event)
{
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // The line has the first say. What it takes does not reach the rows, so pressing it
        // neither selects a row nor starts an edit.
        if (F_onSeparatorMouse(*static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::ToolTip:
    {
        // A text cut at its cell's edge shows whole in the tooltip, unless its row has its own.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && index.data(Qt::ToolTipRole).toString().isEmpty() && F_isCut(index))
        {
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                               visualRect(index));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

// Compares the width the delegate asks for with the cell's width: a text needing 150 pixels in a
// cell of 120 is cut. An empty text never is.
bool CHierarchicalGridControl::F_isCut(const QModelIndex& index) const
{
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    if (delegate == nullptr || index.data(Qt::DisplayRole).toString().isEmpty())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect cell = visualRect(index);
    option.rect = cell;
    return delegate->sizeHint(option, index).width() > cell.width();
}

// Returns true when the event belongs to the line. Outside a drag only a left press on the line
// does; a plain move just sets the cursor and goes on to the rows. During a drag each mouse event
// is taken, until P_endSeparatorDrag clears m_dragging.
bool CHierarchicalGridControl::F_onSeparatorMouse(QMouseEvent& event)
{
    const QPoint point = event.position().toPoint();
    if (!m_dragging)
    {
        const bool onSeparator = F_isOnSeparator(point);
        if (event.type() == QEvent::MouseMove && event.buttons() == Qt::NoButton)
        {
            if (onSeparator)
                viewport()->setCursor(Qt::SplitHCursor);
            else
                viewport()->unsetCursor();
            return false;
        }
        if (event.type() != QEvent::MouseButtonPress || event.button() != Qt::LeftButton || !onSeparator)
            return false;
        // The grid needs the focus during the drag: Escape then reaches keyPressEvent, and losing
        // the focus gives the drag up.
        setFocus(Qt::MouseFocusReason);
        m_savedWidth = columnWidth(c_labelColumn);
        // The rows keep the mouse until the button goes up, as for any press.
        m_dragging = true;
        return true;
    }
    switch (event.type())
    {
    case QEvent::MouseMove:
        if (!(event.buttons() & Qt::LeftButton))
        {
            // The button went up where the grid did not see it: the drag ends where it was.
            P_endSeparatorDrag(false);
            return true;
        }
        // Beyond the margins the width stays at its last value, while the drag goes on.
        if (point.x() > c_separatorMargin && point.x() < viewport()->width() - c_separatorMargin)
        {
            // The mouse position counts from the viewport's edge and the width from the content's,
            // so the scrolled part is added: x = 100 with an offset of 30 gives a width of 130.
            setColumnWidth(c_labelColumn, point.x() + horizontalOffset());
            viewport()->update();
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::LeftButton)
            P_endSeparatorDrag(false);
        return true;
    default:
        return true;
    }
}

// Ends the drag with the present width, or with the one from before the press. Releasing the
// button keeps the new width; Escape and a lost focus restore the old one. Without a drag it does
// nothing, so focusOutEvent can call it each time.
void CHierarchicalGridControl::P_endSeparatorDrag(bool restoreWidth)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (restoreWidth)
        setColumnWidth(c_labelColumn, m_savedWidth);
    m_savedWidth = 0;
    viewport()->update();
}

void CHierarchicalGridControl::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken only during a drag; otherwise it goes to the view like any other key.
    if (m_dragging && event->key() == Qt::Key_Escape)
    {
        P_endSeparatorDrag(true);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CHierarchicalGridControl::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120, and with scrolling by item one scroll bar step is one row, so a
    // delta of 240 moves up two rows. A delta smaller than 120 in size gives 0 steps.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
    // Accepted even when nothing moved, so that the wheel does not scroll a widget around the
    // grid. CHGFieldControl overrides this to do the opposite.
    event->accept();
}

void CHierarchicalGridControl::focusOutEvent(QFocusEvent* event)
{
    // Another window took the mouse and keyboard: the drag is given up.
    P_endSeparatorDrag(true);
    QTreeWidget::focusOutEvent(event);
}

void CHierarchicalGridControl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    // The base paints first, so that the lines lie over the cells' backgrounds.
    QTreeWidget::drawRow(painter, option, index);
    const QRect row = option.rect;
    painter->save();
    painter->setPen(c_linePen);
    // One line between two rows: each row draws its bottom one.
    painter->drawLine(0, row.bottom(), viewport()->width(), row.bottom());
    const CHGItem* item = F_getItem(index);
    if (item != nullptr && item->F_hasValue())
    {
        // The x is the one F_isOnSeparator measures from, so the line is drawn where the mouse
        // finds it, also when the view is scrolled sideways.
        const int x = columnViewportPosition(c_valueColumn);
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->restore();
}
} // namespace Tools_Controls_HierarchicalGrid
