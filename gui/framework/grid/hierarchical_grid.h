#pragma once

#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tools_Controls_HierarchicalGrid
{
class CHierarchicalGridControl;

// The choices of combo rows, kept by the grid under a name.
class CHGStringList
{
  public:
    std::vector<std::string>& F_getStrings() { return m_strings; }
    const std::vector<std::string>& F_getStrings() const { return m_strings; }

  private:
    std::vector<std::string> m_strings;
};

// One row of the grid: a label column and a value column. Derived kinds decide what is shown and
// how the value is edited.
class CHGItem : public QTreeWidgetItem
{
  public:
    CHGItem();
    ~CHGItem() override;

    CHierarchicalGridControl* F_getGridControl() const;
    CHGItem* F_getParentItem() const;
    // The number of ancestors (0 for a top-level row).
    int F_getLevel() const;
    bool F_isDescendantOf(const CHGItem* ancestor) const;
    // Appends a child row (the item takes it over); where: the row to insert after, none for last.
    bool F_insertChild(CHGItem* child, CHGItem* after = nullptr);

    virtual bool F_hasValue() const { return false; }
    virtual bool F_isEditable() const { return false; }
    virtual bool F_isEnabled() const { return true; }
    // The in-place editor is about to open on this row; a row may put another text in it first (what
    // the user typed rather than the formatted value). False keeps the editor closed.
    virtual bool F_beginEdit() { return true; }
    void P_setBold(bool bold);
    bool F_isBold() const { return m_bold; }
    // -1 for the grid's text colour.
    void P_setTextColor(int64_t rgb);

    // An edit ended (cancelled or not) with the text; the parent rows, then the grid's owner, may
    // refuse it. True when accepted (also for a row in no grid).
    virtual bool F_notify(bool cancelled, const std::string& text);
    // A descendant's edit ended: passed up to the parent, at the top to the grid's owner.
    virtual bool F_notifyFromChild(CHGItem* child, bool cancelled, const std::string& text);
    // Tells the parent rows, then the grid's owner, that the value changed.
    virtual void P_notifyChanged();
    virtual void P_notifyChildChanged(CHGItem* child);

    uint32_t m_ownerValue = 0;

  protected:
    void P_refresh();

  private:
    bool m_bold = false;
    int64_t m_textColor = -1;
};

// A title row across both columns, bold.
class CHGItmSection : public CHGItem
{
  public:
    explicit CHGItmSection(std::string title);
    const std::string& F_getTitle() const { return m_title; }
    void P_setTitle(std::string title);

  private:
    std::string m_title;
};

// A label and a read-only value; an empty value shows the placeholder in grey.
class CHGItmStatic : public CHGItem
{
  public:
    CHGItmStatic(std::string label, std::string value);
    bool F_hasValue() const override { return true; }
    const std::string& F_getLabel() const { return m_label; }
    const std::string& F_getValueText() const { return m_value; }
    virtual void P_setValueText(const std::string& text);
    // Converts an edited text into the row's value; false (value kept) for a text it cannot take.
    virtual bool F_textToValue(const std::string& text)
    {
        P_setValueText(text);
        return true;
    }
    // Whether an edit that ends with this text leaves the row as it was: nothing is committed then.
    virtual bool F_keepsValue(const std::string& text) const { return text == m_value; }
    void P_setPlaceholder(const std::string& text);

  private:
    void P_show();

    std::string m_label;
    std::string m_value;
    std::string m_placeholder;
};

// A value edited in place in an edit box.
class CHGItmEdit : public CHGItmStatic
{
  public:
    using CHGItmStatic::CHGItmStatic;
    // A read-only row opens a read-only editor that never commits.
    bool F_isEditable() const override { return true; }
    // The "..." button of the editor: the grid's owner may replace the text; true when it did.
    virtual bool F_browse(std::string& text);
    bool m_browseButton = false;
    bool m_readOnly = false;
    bool m_typingAllowed = true;
    // At most that many characters (0: no limit): the editor takes no more, and says so with the
    // text when the user types or pastes up to the limit.
    int m_maxLength = 0;
    std::string m_maxLengthText;
};

// A value chosen from one of the grid's string lists (or typed, with free text).
class CHGItmCombo : public CHGItmStatic
{
  public:
    using CHGItmStatic::CHGItmStatic;
    bool F_isEditable() const override { return !m_readOnly && m_list != nullptr; }
    // Selects a choice by index and shows it; -1 clears the value, an index past the last choice
    // (or below -1) selects the last one. Without a list the index is kept and the value empty.
    void P_setCurSel(int index);
    int F_getCurSel() const { return m_index; }
    void P_setValueText(const std::string& text) override;

    CHGStringList* m_list = nullptr;
    bool m_freeText = false;
    bool m_readOnly = false;

  private:
    int m_index = -1;
};

// A colour shown as a swatch beside its hexadecimal value.
class CHGItmColor : public CHGItmStatic
{
  public:
    CHGItmColor(std::string label, uint32_t rgb);
    bool F_isEditable() const override { return true; }
    uint32_t F_getColor() const { return m_rgb; }
    void P_setColor(uint32_t rgb);

  private:
    uint32_t m_rgb;
};

// The tree of rows in two columns, the separator between them draggable, values edited in place.
class CHierarchicalGridControl : public QTreeWidget
{
    Q_OBJECT

  public:
    // Owner handlers: a plain function with its context, as set by the owner.
    using TNotifyHandler = bool (*)(void* context, CHGItem* item, bool cancelled, const std::string& text);
    using TChangeHandler = void (*)(void* context, CHGItem* item);
    using TBrowseHandler = bool (*)(void* context, std::string& text, CHGItem* item);

    explicit CHierarchicalGridControl(QWidget* parent = nullptr);
    ~CHierarchicalGridControl() override;

    bool F_insertItem(CHGItem* item, CHGItem* after = nullptr);
    // Unlinks a row and its subtree; the caller owns it afterwards.
    void P_removeItem(CHGItem* item);
    void P_deleteAllItems();
    void P_selectItem(CHGItem* item);
    void P_ensureVisible(CHGItem* item);
    // A cell's editor is open.
    bool F_isEditing() const { return state() == QAbstractItemView::EditingState; }
    int F_getVisibleItemCount() const;
    CHGStringList* F_addStringList(const std::string& name);
    CHGStringList* F_getStringList(const std::string& name) const;
    int F_getFirstColumnWidth() const { return columnWidth(0); }
    void P_setFirstColumnWidth(int width) { setColumnWidth(0, width); }

    CHGItem* F_getItem(const QModelIndex& index) const;
    // Long labels of the rows with a value wrap within the name column, their rows as tall as the
    // lines need; the rows without a value (headings) span both columns. Off unless set.
    void P_setWrapLabels(bool wrap);
    bool F_wrapsLabels() const { return m_wrapLabels; }
    // The room for the row's label in the name column: the column less the row's indentation.
    int F_getLabelWidth(const QTreeWidgetItem* item) const;

    virtual bool F_onItemNotify(CHGItem* item, bool cancelled, const std::string& text);
    virtual void P_onItemChanged(CHGItem* item);
    virtual bool F_onItemBrowse(std::string& text, CHGItem* item);
    // The colour dialog of a colour row (0xRRGGBB in and out); false on Cancel. Tests replace it.
    virtual bool F_chooseColor(CHGItmColor& item, uint32_t& rgb);
    // A colour row's edit: the colour dialog, then on OK the new colour and the change notification.
    void P_editColor(CHGItmColor& item);

    TNotifyHandler m_notifyHandler = nullptr;
    void* m_notifyContext = nullptr;
    TChangeHandler m_changeHandler = nullptr;
    void* m_changeContext = nullptr;
    TBrowseHandler m_browseHandler = nullptr;
    void* m_browseContext = nullptr;

    // The column separator is dragged with the left button on a row with a value column, within
    // 2 pixels of it; Escape or a lost focus during the drag puts the width back.
    bool F_isDraggingSeparator() const { return m_dragging; }
    // Whether the point (viewport coordinates) lies on the separator of a row with a value column.
    bool F_isOnSeparator(const QPoint& point) const;
    // Whether the cell's text is cut at the cell's edge (a wrapped label is not).
    bool F_isCut(const QModelIndex& index) const;

  protected:
    // The row stands for its value: an edit asked on the label opens the value's editor.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // One row per whole wheel step (120), forward for a step towards the user; a smaller turn
    // scrolls nothing.
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The lines between the rows and, on rows with a value column, the separator, in the grid's blue.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

    void rowsInserted(const QModelIndex& parent, int start, int end) override;

  private:
    bool F_onSeparatorMouse(QMouseEvent& event);
    // The row and its subtree span both columns where they are headings of wrapped labels.
    void P_spanRows(QTreeWidgetItem* item);
    void P_endSeparatorDrag(bool restoreWidth);

    std::map<std::string, std::unique_ptr<CHGStringList>> m_stringLists;
    bool m_dragging = false;
    bool m_wrapLabels = false;
    // The width when the drag began, put back when the drag is given up.
    int m_savedWidth = 0;
};
} // namespace Tools_Controls_HierarchicalGrid
