#include "gui/framework/grid/hg_field_control.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace Tools_Controls_HierarchicalGrid
{
namespace
{
constexpr int c_labelColumn = 0;
constexpr int c_valueColumn = 1;
} // namespace

CHGFieldControl::CHGFieldControl(CHGItmStatic* item, QWidget* parent)
    : CHierarchicalGridControl(parent), m_item(item)
{
    setColumnHidden(c_labelColumn, true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The editor is always open: nothing opens another one.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // A combo box draws its own frame; an edit row looks like an edit box.
    if (dynamic_cast<CHGItmCombo*>(item) != nullptr)
        setFrameShape(QFrame::NoFrame);
    F_insertItem(item);
    item->setSizeHint(c_valueColumn, QSize(0, F_rowHeight()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    P_openEditor();
}

int CHGFieldControl::F_rowHeight() const
{
    // As tall as the editor wants to be.
    if (dynamic_cast<CHGItmCombo*>(m_item) != nullptr)
    {
        QComboBox combo;
        return combo.sizeHint().height();
    }
    QLineEdit edit;
    edit.setFrame(false);
    return edit.sizeHint().height();
}

QWidget* CHGFieldControl::F_getEditor() const
{
    return indexWidget(indexFromItem(m_item, c_valueColumn));
}

void CHGFieldControl::P_openEditor()
{
    const QModelIndex index = indexFromItem(m_item, c_valueColumn);
    openPersistentEditor(m_item, c_valueColumn);
    // The field takes the focus as its editor (a refused value puts the focus on the field).
    setFocusProxy(indexWidget(index));
    auto* combo = qobject_cast<QComboBox*>(indexWidget(index));
    auto* choice = dynamic_cast<CHGItmCombo*>(m_item);
    if (combo == nullptr || choice == nullptr)
        return;
    // A choice is taken when it is made, as the grid takes it when its editor closes.
    connect(combo, &QComboBox::activated, this,
            [this, combo, choice](int chosen)
            {
                if (chosen == choice->F_getCurSel())
                    return;
                if (!choice->F_notify(false, combo->itemText(chosen).toStdString()))
                {
                    combo->setCurrentIndex(choice->F_getCurSel());
                    return;
                }
                choice->P_setCurSel(chosen);
                choice->P_notifyChanged();
            });
}

void CHGFieldControl::P_reopenEditor()
{
    closePersistentEditor(m_item, c_valueColumn);
    P_openEditor();
}

QSize CHGFieldControl::sizeHint() const
{
    const int frame = 2 * frameWidth();
    int width = 0;
    if (const QWidget* editor = F_getEditor())
        width = editor->sizeHint().width();
    // An edit row shows its whole value, beside its browse button.
    if (dynamic_cast<const CHGItmEdit*>(m_item) != nullptr)
        width = std::max(width, fontMetrics().horizontalAdvance(m_item->text(c_valueColumn)) +
                                    style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
    return {width + frame, F_rowHeight() + frame};
}

QSize CHGFieldControl::minimumSizeHint() const
{
    return {std::min(sizeHint().width(), 80), sizeHint().height()};
}

void CHGFieldControl::P_onItemChanged(CHGItem* item)
{
    CHierarchicalGridControl::P_onItemChanged(item);
    emit valueChanged();
}

void CHGFieldControl::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void CHGFieldControl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
}
} // namespace Tools_Controls_HierarchicalGrid
