/*
 * Lets the user pick one INS entry from a decoder log. The constructor turns the log's entries
 * into rows and keeps OK disabled while nothing is selected; accept() then translates the selected
 * row back into an entry index. The log is read only during construction, so the dialog keeps no
 * reference to it afterwards.
 */
#include "gui/app/qor_ins_segment_data_chooser_dlg.h"

#include "business/project/pelkor_decode_log.h"
#include "foundation/date_time_adaptor.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace Application_CormalIns
{
namespace
{
constexpr int32_t c_decimals = 3;
}

CQorInsSegmentDataChooserDlg::CQorInsSegmentDataChooserDlg(const Business_Processing::CPelkorDecodeLog& log,
                                                           QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("insSegmentChooser"));
    setWindowTitle(QStringLiteral("Select an INS data file"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows must stay in the order they were appended: accept() uses the row number as the entry's
    // index in the log, and a sorted list would return another entry.
    m_list->setSortingEnabled(false);
    m_list->setHeaderLabels({QStringLiteral("Data file"), QStringLiteral("From"), QStringLiteral("To")});
    m_list->header()->setSectionsClickable(false);
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 150);
    m_list->setColumnWidth(2, 150);
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(c_decimals);
    for (const auto& entry : log.F_getInsEntries())
    {
        std::string from;
        std::string to;
        adaptor.F_format(entry.m_from, from, c_decimals);
        adaptor.F_format(entry.m_to, to, c_decimals);
        // The list owns the new row. Only the file name is shown, so entries of the same name in
        // different folders differ by their times alone.
        new QTreeWidgetItem(
            m_list, {QString::fromStdString(std::filesystem::path(entry.m_dataFile).filename().string()),
                     QString::fromStdString(from), QString::fromStdString(to)});
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    // accept() is virtual, so this ends in the override below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_ok->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { accept(); });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    buttons->setOrientation(Qt::Vertical);
    layout->addWidget(buttons);
    resize(620, 240);
}

void CQorInsSegmentDataChooserDlg::accept()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // Needed although OK is disabled without a selection, since accept() can also be reached by
    // activating a row.
    if (selected.isEmpty())
        return;
    m_chosen = static_cast<std::size_t>(m_list->indexOfTopLevelItem(selected.front()));
    QDialog::accept();
}
} // namespace Application_CormalIns
