#pragma once

#include "gui/framework/grid/hierarchical_grid.h"

namespace Tools_Controls_HierarchicalGrid
{
// One row of the grid standing as a field of a form: the value column alone, its in-place editor
// always open, so that a dialog laid out as a form edits that row as the grid does (an edit row's
// browse button, a choice row's list). The row's changes reach the owner through the grid's change
// handler and the valueChanged signal.
class CHGFieldControl : public CHierarchicalGridControl
{
    Q_OBJECT

  public:
    // Takes the row over.
    explicit CHGFieldControl(CHGItmStatic* item, QWidget* parent = nullptr);

    CHGItmStatic* F_getFieldItem() const { return m_item; }
    // The open editor: an edit box, or a combo box for a choice row.
    QWidget* F_getEditor() const;
    // The editor again, on the row's current options (a choice row's editor lists the options it
    // had when it opened).
    void P_reopenEditor();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The change handler, then the signal.
    void P_onItemChanged(CHGItem* item) override;

  signals:
    // The row's value changed by the user's edit (a choice, a browse).
    void valueChanged();

  protected:
    // The wheel scrolls the form the field stands in, not the row.
    void wheelEvent(QWheelEvent* event) override;
    // A field has no lines between rows.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

  private:
    void P_openEditor();
    int F_rowHeight() const;

    CHGItmStatic* m_item;
};
} // namespace Tools_Controls_HierarchicalGrid
