/*
 * Shows the channels of a QDF file and, for the chosen one, its description and a row for each
 * field of its packet definition. P_fill reads the channel names and P_showChannel the details,
 * each opening the file anew, so the page holds no open file. When a read fails, the channel
 * controls give way to the missing note. The constructor reads nothing; P_fill must be called
 * first.
 */
#include "gui/framework/dialogs/base_qdf_data_file_pp_contents.h"

#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <charconv>

namespace Application_Base
{

// The comparison is strict, so a size of exactly one unit falls to the next smaller one: 1024
// gives "1024 bytes", 1536 gives "1.50 KB (1536 bytes)" and 1048576 gives "1024.00 KB (1048576
// bytes)".
std::string F_qdfDataFileSizeText(std::uint64_t size)
{
    const std::string bytes = std::to_string(size) + " bytes";
    // Must run from the largest unit to the smallest, since the first one that the size exceeds is
    // taken.
    const struct
    {
        double unit;
        const char* name;
    } units[] = {{1073741824.0, "GB"}, {1048576.0, "MB"}, {1024.0, "KB"}};
    for (const auto& unit : units)
    {
        const double value = static_cast<double>(size) / unit.unit;
        if (value > 1.0)
        {
            char text[64];
            // to_chars writes a decimal point whatever the locale and adds no terminating zero, so
            // the string is built up to result.ptr. The largest 64-bit size needs only 14
            // characters here.
            const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
            return std::string(text, result.ptr) + " " + unit.name + " (" + bytes + ")";
        }
    }
    return bytes;
}

CBaseQdfDataFilePPContents::CBaseQdfDataFilePPContents(std::string path, QWidget* parent)
    : QWidget(parent), m_path(std::move(path))
{
    auto* layout = new QGridLayout(this);
    m_missing = new QLabel("The file is missing", this);
    layout->addWidget(m_missing, 0, 0, 1, 3);
    auto* channelLabel = new QLabel("Channel:", this);
    m_channels = new QComboBox(this);
    auto* descriptionLabel = new QLabel("Description:", this);
    m_description = new QLineEdit(this);
    m_description->setReadOnly(true);
    auto* refresh = new QPushButton("Refresh", this);
    m_fields = new QTreeWidget(this);
    m_fields->setRootIsDecorated(false);
    m_fields->setHeaderLabels({"Label", "Type", "Size", "Nature", "Display label", "Description"});
    const int widths[] = {100, 45, 40, 80, 120, 200};
    for (int column = 0; column < 6; ++column)
        m_fields->setColumnWidth(column, widths[column]);
    layout->addWidget(channelLabel, 1, 0);
    layout->addWidget(m_channels, 1, 1);
    layout->addWidget(refresh, 1, 2);
    layout->addWidget(descriptionLabel, 2, 0);
    layout->addWidget(m_description, 2, 1, 1, 2);
    layout->addWidget(m_fields, 3, 0, 1, 3);
    // Everything that P_showMissing swaps against the note. A control added to the page must be
    // listed here too, or it stays visible beside the note.
    m_channelControls = {channelLabel, m_channels, descriptionLabel, m_description, refresh, m_fields};
    connect(refresh, &QPushButton::clicked, this, [this] { P_fill(); });
    connect(m_channels, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { P_showChannel(name.toStdString()); });
}

void CBaseQdfDataFilePPContents::P_showMissing(bool missing)
{
    m_missing->setVisible(missing);
    for (QWidget* control : m_channelControls)
        control->setVisible(!missing);
}

// isHidden looks at the label's own state. isVisible would also be false whenever the page itself
// is not on screen.
bool CBaseQdfDataFilePPContents::F_isMissingShown() const
{
    return !m_missing->isHidden();
}

void CBaseQdfDataFilePPContents::P_fill()
{
    m_description->clear();
    m_fields->clear();
    // Clearing and refilling the box would emit currentTextChanged and read a channel in the
    // middle of the refill. With the signals blocked, the first channel has to be shown by the
    // explicit call at the end.
    const QSignalBlocker blocker(m_channels);
    m_channels->clear();
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (file.F_open(m_path, 0) && file.F_readHeader())
        for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
            m_channels->addItem(QString::fromStdString(channel->F_getName()));
    // A file that does not open, one whose header does not read and one without channels all end
    // here.
    if (m_channels->count() == 0)
    {
        P_showMissing(true);
        return;
    }
    m_channels->setCurrentIndex(0);
    P_showChannel(m_channels->itemText(0).toStdString());
}

// The rows are emptied before anything can fail, whereas the description is written only once the
// channel is found. Everything is copied into strings, so the results stay usable after the local
// file object is gone.
bool CBaseQdfDataFilePPContents::F_readChannel(const std::string& path, const std::string& channelName,
                                               std::string& description, std::vector<S_fieldRow>& rows)
{
    rows.clear();
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return false;
    const Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(channelName);
    if (!channel)
        return false;
    description = channel->F_getDescription();
    const Storage_Qdf::CQdfPacketDef& def = channel->F_getPacketDef();
    for (std::uint16_t i = 0; i < def.F_getFieldCount(); ++i)
    {
        const Storage_Qdf::CQdfFieldDef* field = def.F_getFieldDef(i);
        if (!field)
            continue;
        // A count of -1 marks a field of variable length; a count of 4 shows as "4". The display
        // label is left empty for P_showChannel to fill, as this static method has no access to
        // the callback. The last column takes the field's unit.
        rows.push_back({field->F_getName(), Storage_Qdf::CQdfFieldDef::F_getTypeName(field->F_getType()),
                        field->F_getCount() == -1 ? "Variable" : std::to_string(field->F_getCount()),
                        Storage_Qdf::CQdfFieldDef::F_getNatureName(field->F_getNature()), std::string(),
                        field->F_getUnit()});
    }
    return true;
}

void CBaseQdfDataFilePPContents::P_showChannel(const std::string& channel)
{
    // An empty name selects nothing, so the page keeps what it shows.
    if (channel.empty())
        return;
    m_fields->clear();
    std::string description;
    std::vector<S_fieldRow> rows;
    const bool read = F_readChannel(m_path, channel, description, rows);
    if (m_displayLabel)
    {
        for (S_fieldRow& row : rows)
            row.displayLabel = m_displayLabel(channel, row.label);
    }
    m_description->setText(QString::fromStdString(description));
    // Each item is owned by the tree it is created in, and the clear above deletes the previous
    // ones.
    for (const S_fieldRow& row : rows)
        new QTreeWidgetItem(m_fields, {QString::fromStdString(row.label), QString::fromStdString(row.type),
                                       QString::fromStdString(row.size), QString::fromStdString(row.nature),
                                       QString::fromStdString(row.displayLabel),
                                       QString::fromStdString(row.description)});
    // Also brings the controls back after an earlier failure, once a channel reads again.
    P_showMissing(!read);
}

} // namespace Application_Base
