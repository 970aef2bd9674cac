#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace Application_Base
{

// The size of a file as the general page of the QDF property sheet shows it: bytes, or KB, MB or
// GB with two decimals when the size is above one of them, followed by the exact byte count.
std::string F_qdfDataFileSizeText(std::uint64_t size);

// The contents page of the QDF property sheet: the file's channels and the fields of each one's
// packet definition, or "The file is missing".
class CBaseQdfDataFilePPContents : public QWidget
{
  public:
    struct S_fieldRow
    {
        std::string label;
        std::string type;
        std::string size;
        std::string nature;
        std::string displayLabel;
        std::string description;
    };

    explicit CBaseQdfDataFilePPContents(std::string path, QWidget* parent = nullptr);

    // Reads the channel names again and shows the first channel ("Refresh" does the same).
    void P_fill();
    void P_showChannel(const std::string& channel);

    // The channel's description and field rows; false when the file does not read or has no such
    // channel.
    static bool F_readChannel(const std::string& path, const std::string& channel, std::string& description,
                              std::vector<S_fieldRow>& rows);

    bool F_isMissingShown() const;
    // The "Display label" column: the label the project's data model gives to a field of a channel
    // of this file (empty for none); no column text without it.
    std::function<std::string(const std::string& channel, const std::string& field)> m_displayLabel;
    QComboBox* F_getChannelList() const { return m_channels; }
    QLineEdit* F_getDescription() const { return m_description; }
    QTreeWidget* F_getFieldList() const { return m_fields; }

  private:
    void P_showMissing(bool missing);

    std::string m_path;
    QLabel* m_missing;
    QComboBox* m_channels;
    QLineEdit* m_description;
    QTreeWidget* m_fields;
    std::vector<QWidget*> m_channelControls;
};

} // namespace Application_Base
