#pragma once

#include "gui/framework/process_objects.h"

#include "gui/dialogs/export_dlg.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QToolButton;

namespace Application_Base_Export
{

// The channel choice and decimation group that several export kinds share.
class CExportChannelDlg : public CExportDlg
{
    Q_OBJECT

  public:
    using CExportDlg::CExportDlg;

    QComboBox* F_channelItem() const { return m_channelItem; }
    QCheckBox* F_decimateItem() const { return m_decimateItem; }
    QLineEdit* F_decimationValueItem() const { return m_decimationValueItem; }
    QComboBox* F_fieldItem() const { return m_fieldItem; }

  protected:
    // The channel choice over the source's channels, selecting the named one when listed.
    void P_addChannelItem(QFormLayout* form, const QString& description, const std::string& select);
    void P_refillChannels(const std::string& select);
    // Only the channels that hold a position are offered (before the channel item is added).
    void P_setPositionChannelsOnly() { m_positionChannelsOnly = true; }
    // The geographic-field choice: "Automatic", then the position triples of the chosen channel when
    // it has more than one, selecting the one of the named latitude field.
    void P_addFieldItem(QFormLayout* form, const QString& description, const std::string& select);
    void P_refillFields(const std::string& select);
    // The latitude field of the chosen triple; empty for automatic.
    std::string F_chosenLatitudeField() const;
    // The chosen channel, or nothing.
    const S_exportChannel* F_selectedChannel() const;
    void P_addDecimationGroup(const QString& description, bool decimate, unsigned value);
    // The chosen channel, or nothing with the refusal shown.
    const S_exportChannel* F_validateChannel(const QString& refusal);
    // The decimation value when Decimate is on; false with the refusal shown when it does not parse.
    bool F_validateDecimation(bool& decimate, unsigned& value);

  private:
    QComboBox* m_channelItem = nullptr;
    QCheckBox* m_decimateItem = nullptr;
    QLineEdit* m_decimationValueItem = nullptr;
    QComboBox* m_fieldItem = nullptr;
    std::vector<std::string> m_candidates;
    bool m_positionChannelsOnly = false;
    // The source's channel of each entry of the channel item.
    std::vector<std::size_t> m_channelIndexes;
};

// Runs Mapwright on one channel, writing a vector file in one of the GIS formats.
class CExportGisDlg : public CExportChannelDlg
{
    Q_OBJECT

  public:
    CExportGisDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, std::string channel,
                  std::string latitudeField, QWidget* parent = nullptr);

    S_gisExport& F_settings() { return m_settings; }
    QComboBox* F_formatItem() const { return m_formatItem; }
    QCheckBox* F_timeReferenceItem() const { return m_timeReferenceItem; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    std::string F_getDefaultTarget(const std::string& sourcePath) override;
    void P_onSourceChanged() override;
    std::vector<std::string> F_outputFiles(const std::string& target) override;
    // Mapwright replaces the files of its data set only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }

  private:
    S_gisExport m_settings;
    // The formats the installed GIS library writes, in the list's order.
    std::vector<Application_Base::SGisOutputFormat> m_formats;
    QComboBox* m_formatItem = nullptr;
    QCheckBox* m_timeReferenceItem = nullptr;
};

// Runs Trajex on one channel, writing an SBET file and, when asked, its accuracy file.
class CExportSbetDlg : public CExportChannelDlg
{
    Q_OBJECT

  public:
    CExportSbetDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, std::string channel,
                   QWidget* parent = nullptr);

    S_sbetExport& F_settings() { return m_settings; }
    QComboBox* F_timestampingItem() const { return m_timestampingItem; }
    QCheckBox* F_accuracyItem() const { return m_accuracyItem; }
    QComboBox* F_conventionItem() const { return m_conventionItem; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    void P_onSourceChanged() override;
    std::vector<std::string> F_outputFiles(const std::string& target) override;
    Application_Base_Configuration::CXmlConfigValue* F_openAtEndSetting() const override;
    // Trajex replaces its files only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }

  private:
    S_sbetExport m_settings;
    QComboBox* m_timestampingItem = nullptr;
    QCheckBox* m_accuracyItem = nullptr;
    QComboBox* m_conventionItem = nullptr;
};

// Runs Scribant on a data file: all channels, all but one, or one only.
class CExportTxtDlg : public CExportDlg
{
    Q_OBJECT

  public:
    CExportTxtDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, std::string channel,
                  QWidget* parent = nullptr);

    S_textExport& F_settings() { return m_settings; }
    QCheckBox* F_headerItem() const { return m_headerItem; }
    QComboBox* F_methodItem() const { return m_methodItem; }
    QComboBox* F_channelItem() const { return m_channelItem; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    void P_onSourceChanged() override;

  private:
    void P_onMethodChanged();
    void P_refillChannels(const std::string& select);

    S_textExport m_settings;
    QFormLayout* m_selection = nullptr;
    QCheckBox* m_headerItem = nullptr;
    QComboBox* m_methodItem = nullptr;
    QComboBox* m_channelItem = nullptr;
};

// Runs Templex with a template of the user's: every data source of the template is bound to a
// channel of a data file, and every parameter gets a value.
class CExportUdtDlg : public CExportDlg
{
    Q_OBJECT

  public:
    CExportUdtDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, std::string channel,
                  QWidget* parent = nullptr);
    ~CExportUdtDlg() override;

    QLineEdit* F_templateItem() const { return m_templateItem; }
    // Opens a file dialog on the template's folder, or on the program's sample templates.
    QToolButton* F_browseItem() const { return m_browseItem; }
    // Per data source, in template order: its File and Channel items.
    using T_sourceItems = std::pair<Tools_Controls_HierarchicalGrid::CHGFieldControl*,
                                    Tools_Controls_HierarchicalGrid::CHGFieldControl*>;
    const std::vector<T_sourceItems>& F_sourceItems() const { return m_sourceItems; }
    const std::vector<QLineEdit*>& F_parameterItems() const { return m_parameterItems; }
    // Reads the template the Template item names and rebuilds the items.
    void P_onTemplateChanged();

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    std::string F_getDefaultTarget(const std::string& sourcePath) override;
    // Templex replaces its output only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }

  private:
    struct S_template;
    void P_buildTemplateItems();
    void P_browseTemplate();
    // Lists the file's channels and selects the first of the named ones that is listed.
    void P_fillChannels(Tools_Controls_HierarchicalGrid::CHGFieldControl* channels,
                        std::optional<std::size_t> file, const std::vector<std::string>& select);
    std::string F_recommendedExtension() const;

    std::string m_firstChannel;
    std::string m_templatePath;
    std::unique_ptr<S_template> m_template;
    QLineEdit* m_templateItem = nullptr;
    QToolButton* m_browseItem = nullptr;
    QWidget* m_templateItems = nullptr;
    std::vector<T_sourceItems> m_sourceItems;
    std::vector<QLineEdit*> m_parameterItems;
    std::vector<S_udtBinding> m_bindings;
    std::vector<std::pair<std::string, std::string>> m_parameters;
};

// Runs the analyser Trackscan on a data file; its HTML report is the target.
class CTrackscanDlg : public CExportDlg
{
    Q_OBJECT

  public:
    CTrackscanDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, QWidget* parent = nullptr);

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    // Beside the source, whatever the target folder.
    std::string F_getDefaultTarget(const std::string& sourcePath) override
    {
        return F_defaultTarget(sourcePath, "", ".html");
    }
    const char* F_runName() const override { return "report"; }
    // Trackscan replaces its report only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }
};

// The report command is not offered for the results of a trajectory separation.
inline bool F_offersReport(const std::string& dataFilePath)
{
    return dataFilePath.find("-diff") == std::string::npos;
}

} // namespace Application_Base_Export
