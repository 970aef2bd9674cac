#pragma once

#include "gui/dialogs/export_dialogs.h"

#include <QPushButton>

#include <cstdint>
#include <map>

class QGroupBox;

namespace Application_Base_Export
{

// A colour choice: the button shows the colour and asks for another when pressed.
class CColorItem : public QPushButton
{
    Q_OBJECT

  public:
    explicit CColorItem(std::uint32_t rgb, QWidget* parent = nullptr);
    // Red in the low byte.
    std::uint32_t F_color() const { return m_rgb; }
    void P_setColor(std::uint32_t rgb);

  private:
    std::uint32_t m_rgb = 0;
};

// Runs Earthpin on one channel, writing a Google Earth file (.kml, or .kmz compressed). The items
// that matter for one choice only are shown with that choice.
class CExportKmlDlg : public CExportChannelDlg
{
    Q_OBJECT

  public:
    CExportKmlDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, std::string channel,
                  std::string latitudeField, QWidget* parent = nullptr);

    S_kmlExport& F_settings() { return m_settings; }
    std::uint32_t F_pointsColor() const { return m_pointsColor; }
    std::uint32_t F_linesColor() const { return m_linesColor; }

    QCheckBox* F_compressItem() const { return m_compressItem; }
    QCheckBox* F_timeReferenceItem() const { return m_timeReferenceItem; }
    QGroupBox* F_groupingGroup() const { return m_groupingGroup; }
    QCheckBox* F_groupOutputItem() const { return m_groupOutputItem; }
    QComboBox* F_groupingFieldItem() const { return m_groupingFieldItem; }
    QCheckBox* F_pointsItem() const { return m_pointsItem; }
    QLineEdit* F_pointsScaleItem() const { return m_pointsScaleItem; }
    QComboBox* F_colorModeItem() const { return m_colorModeItem; }
    CColorItem* F_pointsColorItem() const { return m_pointsColorItem; }
    QLineEdit* F_lowThresholdItem() const { return m_lowThresholdItem; }
    QLineEdit* F_highThresholdItem() const { return m_highThresholdItem; }
    QCheckBox* F_linesItem() const { return m_linesItem; }
    QLineEdit* F_linesWidthItem() const { return m_linesWidthItem; }
    CColorItem* F_linesColorItem() const { return m_linesColorItem; }
    QComboBox* F_altitudeModeItem() const { return m_altitudeModeItem; }
    QLineEdit* F_scaleFactorItem() const { return m_scaleFactorItem; }
    QLineEdit* F_offsetItem() const { return m_offsetItem; }
    // Whether an item is shown in its group (hidden items are not read).
    bool F_isShown(QWidget* item) const;

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    std::string F_getDefaultTarget(const std::string& sourcePath) override;
    void P_onSourceChanged() override;

  private:
    void P_updateGrouping(bool channelChanged);
    void P_updatePoints();
    void P_updateLines();
    void P_updateHeight();
    void P_refillGroupingFields();
    bool F_hasEnumeratedField() const;
    void P_onCompressChanged(bool compress);
    void P_show(QFormLayout* form, QWidget* item, bool shown);
    // A text item of a value typed in the display unit of an adaptor kind of the library.
    QLineEdit* F_addAdaptedItem(int kind, double value);
    // The item's value in its stored unit; nothing when the text does not parse. A text left as it
    // was shown gives the value back unchanged (the shown decimals would round it).
    std::optional<double> F_readAdapted(QLineEdit* item) const;

    S_kmlExport m_settings;
    std::uint32_t m_pointsColor = 0x55AAFFU;
    std::uint32_t m_linesColor = 0x55AAFFU;
    std::vector<std::string> m_groupingFields;
    // Whether each optional item is shown; the hidden ones stand for items that do not apply.
    std::map<QWidget*, bool> m_shown;
    struct S_adaptedValue
    {
        int kind = 0;
        double value = 0.0;
        QString shown;
    };
    std::map<const QLineEdit*, S_adaptedValue> m_adapted;

    QCheckBox* m_compressItem = nullptr;
    QCheckBox* m_timeReferenceItem = nullptr;
    QGroupBox* m_groupingGroup = nullptr;
    QFormLayout* m_grouping = nullptr;
    QCheckBox* m_groupOutputItem = nullptr;
    QComboBox* m_groupingFieldItem = nullptr;
    QFormLayout* m_points = nullptr;
    QCheckBox* m_pointsItem = nullptr;
    QLineEdit* m_pointsScaleItem = nullptr;
    QComboBox* m_colorModeItem = nullptr;
    CColorItem* m_pointsColorItem = nullptr;
    QLineEdit* m_lowThresholdItem = nullptr;
    QLineEdit* m_highThresholdItem = nullptr;
    QFormLayout* m_lines = nullptr;
    QCheckBox* m_linesItem = nullptr;
    QLineEdit* m_linesWidthItem = nullptr;
    CColorItem* m_linesColorItem = nullptr;
    QFormLayout* m_height = nullptr;
    QComboBox* m_altitudeModeItem = nullptr;
    QLineEdit* m_scaleFactorItem = nullptr;
    QLineEdit* m_offsetItem = nullptr;
};

} // namespace Application_Base_Export
