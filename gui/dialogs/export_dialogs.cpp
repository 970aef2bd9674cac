/*
 * Implements the export dialogs, which let the user choose what to export and turn the choice into
 * the command line of an exporter program. P_initialize takes over the saved settings,
 * P_fillProperties builds the widgets from them, and P_onSourceChanged refills the lists that
 * depend on the data file. F_validate reads the widgets into the members and writes the saved
 * settings, stopping at the first refusal. F_getArguments and F_outputFiles work from those
 * members and not from the widgets, so they need a successful F_validate before them. The settings
 * section may be null, in which case the dialogs work with their defaults and save nothing.
 */
#include "gui/dialogs/export_dialogs.h"

#include "business/data_model/data_layer.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/dialogs/qdf_data_file_chooser_dlg.h"
#include "gui/framework/grid/hg_field_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "storage_xml/files/export_template_file.h"

#include <algorithm>
#include <filesystem>

namespace Application_Base_Export
{
using Application_Base_Configuration::CBaseCnfProcess;

// ---- shared items

void CExportChannelDlg::P_addChannelItem(QFormLayout* form, const QString& description,
                                         const std::string& select)
{
    // The list must exist before P_refillChannels, which fills it and sets its selection.
    m_channelItem = new QComboBox;
    m_channelItem->setEditable(false);
    m_channelItem->setToolTip(description);
    form->addRow("Channel", m_channelItem);
    P_refillChannels(select);
}

// Rebuilds the list and m_channelIndexes together. Rows are not channel numbers once channels are
// skipped: if only channels 1 and 3 have a position, rows 0 and 1 map to 1 and 3.
// F_selectedChannel depends on this mapping.
void CExportChannelDlg::P_refillChannels(const std::string& select)
{
    // Clearing and filling would report index changes while the list and the mapping are half
    // built. The selection made at the end is silent as well, so a caller with a dependent list
    // must refill that list itself.
    const QSignalBlocker blocker(m_channelItem);
    m_channelItem->clear();
    m_channelIndexes.clear();
    int selected = -1;
    if (const S_exportDataFile* file = F_dataFile())
        for (std::size_t i = 0; i < file->channels.size(); ++i)
        {
            const S_exportChannel& channel = file->channels[i];
            if (m_positionChannelsOnly && !F_isPlaceable(channel.fields))
                continue;
            // The count before the item is added is the row it will get. Among channels of the
            // same name the first one wins.
            if (channel.name == select && selected < 0)
                selected = m_channelItem->count();
            m_channelItem->addItem(QString::fromStdString(channel.displayName));
            m_channelIndexes.push_back(i);
        }
    // A refill after a change of source (or a channel not offered) has no preselection: the first
    // channel is taken.
    if ((select.empty() || (m_positionChannelsOnly && selected < 0)) && m_channelItem->count() > 0)
        selected = 0;
    // Set even when it is -1, because a combo box selects its first item by itself while it is
    // filled. A wished channel that is missing from an unrestricted list thus leaves nothing
    // selected, and F_validateChannel makes the user choose.
    m_channelItem->setCurrentIndex(selected);
}

void CExportChannelDlg::P_addFieldItem(QFormLayout* form, const QString& description,
                                       const std::string& select)
{
    m_fieldItem = new QComboBox;
    m_fieldItem->setToolTip(description);
    form->addRow("Geographic field", m_fieldItem);
    P_refillFields(select);
}

// Must run after the channel list is filled, since it reads the selected channel. Row 0 is
// "Automatic" and row n stands for m_candidates[n - 1]. Without a channel, or when the wished
// field is not among the candidates, "Automatic" stays selected.
void CExportChannelDlg::P_refillFields(const std::string& select)
{
    m_fieldItem->clear();
    m_candidates.clear();
    m_fieldItem->addItem("Automatic");
    m_fieldItem->setCurrentIndex(0);
    const S_exportChannel* channel = F_selectedChannel();
    if (channel == nullptr)
        return;
    const auto& fields = channel->fields;
    const std::vector<std::size_t> candidates = F_positionCandidates(fields);
    // A single triple is what "Automatic" finds anyway.
    if (candidates.size() < 2)
        return;
    for (std::size_t candidate : candidates)
    {
        m_candidates.push_back(fields[candidate].name);
        m_fieldItem->addItem(QString::fromStdString(F_positionLabel(fields, candidate)));
        if (fields[candidate].name == select)
            m_fieldItem->setCurrentIndex(m_fieldItem->count() - 1);
    }
}

// Row 2 gives m_candidates[1]. Row 0 and no row both give an empty name, for which F_gisArguments
// sends no field.
std::string CExportChannelDlg::F_chosenLatitudeField() const
{
    const int field = m_fieldItem->currentIndex();
    return field >= 1 && static_cast<std::size_t>(field) <= m_candidates.size()
               ? m_candidates[static_cast<std::size_t>(field) - 1]
               : std::string();
}

// Goes from the row through m_channelIndexes to the channel. The pointer refers into the data
// file's own channel list, so it is for immediate use; it is null without a data file or a
// selected row.
const S_exportChannel* CExportChannelDlg::F_selectedChannel() const
{
    const S_exportDataFile* file = F_dataFile();
    const int index = m_channelItem->currentIndex();
    if (file == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_channelIndexes.size())
        return nullptr;
    return &file->channels[m_channelIndexes[static_cast<std::size_t>(index)]];
}

void CExportChannelDlg::P_addDecimationGroup(const QString& description, bool decimate, unsigned value)
{
    QFormLayout* form = F_addGroup("Decimation", description);
    m_decimateItem = new QCheckBox;
    m_decimateItem->setChecked(decimate);
    m_decimationValueItem = new QLineEdit(QString::number(value));
    form->addRow("Decimate", m_decimateItem);
    form->addRow("Value", m_decimationValueItem);
    // The first state is set by hand, because the box was ticked before the signal below was
    // connected.
    form->setRowVisible(m_decimationValueItem, decimate);
    connect(m_decimateItem, &QCheckBox::toggled, this,
            [form, this](bool on) { form->setRowVisible(m_decimationValueItem, on); });
}

// Shows the refusal at the channel list and answers null, so callers only have to stop.
const S_exportChannel* CExportChannelDlg::F_validateChannel(const QString& refusal)
{
    const S_exportChannel* channel = F_selectedChannel();
    if (channel == nullptr)
        F_refuse(m_channelItem, refusal);
    return channel;
}

// The switch is written to the caller before the value is examined, so it is valid even after a
// refusal. The value changes only when decimation is on and the text parses; otherwise the caller
// keeps its old number.
bool CExportChannelDlg::F_validateDecimation(bool& decimate, unsigned& value)
{
    decimate = m_decimateItem->isChecked();
    if (!decimate)
        return true;
    const std::optional<unsigned> parsed = F_parseDecimation(m_decimationValueItem->text().toStdString());
    if (!parsed)
        return F_refuse(m_decimationValueItem, "Please enter a positive value.");
    value = *parsed;
    return true;
}

// ---- GIS

CExportGisDlg::CExportGisDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile,
                             std::string channel, std::string latitudeField, QWidget* parent)
    : CExportChannelDlg(std::move(dataFiles), dataFile, ".shp", parent),
      m_formats(Application_Base::F_getAvailableGisOutputFormats())
{
    // These two only preselect the lists. The format, the decimation and the time reference come
    // from the saved settings in P_initialize.
    m_settings.channel = std::move(channel);
    m_settings.latitudeField = std::move(latitudeField);
}

void CExportGisDlg::P_initialize()
{
    if (auto* settings = F_settingsSection())
    {
        m_settings.format = settings->gis->format->F_getText();
        m_settings.decimate = settings->gis->decimate->F_getBool();
        m_settings.decimationValue = settings->gis->decimationValue->F_getUInt();
        m_settings.useSimulationTime = settings->gis->useSimulationTime->F_getBool();
    }
    // After the format: the default target takes its extension.
    CExportDlg::P_initialize();
}

// Until the format list exists, the format in m_settings decides the extension; afterwards the
// selected row does, even before F_validate has stored it. If no format is found, the base class's
// target stands unchanged.
std::string CExportGisDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    const std::string target = CExportDlg::F_getDefaultTarget(sourcePath);
    // The target that follows a new source takes the format chosen in the list.
    const int chosen = m_formatItem != nullptr ? m_formatItem->currentIndex() : -1;
    const Application_Base::SGisOutputFormat* format =
        chosen >= 0 && static_cast<std::size_t>(chosen) < m_formats.size()
            ? &m_formats[static_cast<std::size_t>(chosen)]
            : Application_Base::F_findGisOutputFormat(m_formats, m_settings.format);
    return format != nullptr ? F_replaceExtension(target, format->extension) : target;
}

void CExportGisDlg::P_fillProperties()
{
    // A format the library does not write (or a setting that names none) gives the first offered.
    const Application_Base::SGisOutputFormat* chosen =
        Application_Base::F_findGisOutputFormat(m_formats, m_settings.format);
    // Points into m_formats, because the loop below recognises the chosen entry by its address.
    if (chosen == nullptr && !m_formats.empty())
        chosen = &m_formats.front();
    // Settled before the list is made, since F_getDefaultTarget falls back on this name as long as
    // m_formatItem is null.
    m_settings.format = chosen != nullptr ? chosen->driver : "";
    CExportDlg::P_fillProperties();
    QFormLayout* form = F_addGroup("Geographic Information System export", "Setting for the export to GIS.");
    m_formatItem = new QComboBox;
    m_formatItem->setToolTip("Format of the output file.");
    for (const Application_Base::SGisOutputFormat& format : m_formats)
    {
        m_formatItem->addItem(format.description);
        if (&format == chosen)
            m_formatItem->setCurrentIndex(m_formatItem->count() - 1);
    }
    form->addRow("Format", m_formatItem);
    // Connected after the list is filled, so that the initial selection does not touch the target.
    // Later changes replace only the extension, and a folder or name typed by the user survives.
    connect(m_formatItem, &QComboBox::currentIndexChanged, this,
            [this](int index)
            {
                if (index >= 0)
                    F_targetItem()->setText(QString::fromStdString(
                        F_replaceExtension(F_targetItem()->text().toStdString(),
                                           m_formats[static_cast<std::size_t>(index)].extension)));
            });
    // A GIS feature needs a position: a channel without one is not offered.
    P_setPositionChannelsOnly();
    // The restriction has to be set before this call, which fills the list at once.
    P_addChannelItem(form, "Channel in the source file containing the data to be exported.",
                     m_settings.channel);
    // Comes after the channel list, whose selection determines the candidates, and before the
    // connection below, whose handler needs the field list to exist.
    P_addFieldItem(form, "Fields used to extract geographic information", m_settings.latitudeField);
    connect(F_channelItem(), &QComboBox::currentIndexChanged, this, [this] { P_refillFields(""); });
    m_timeReferenceItem = new QCheckBox("Simulation");
    m_timeReferenceItem->setToolTip(
        "Indicates if time offset applied on data file and channels should be used or not.");
    m_timeReferenceItem->setChecked(m_settings.useSimulationTime);
    form->addRow("Time reference", m_timeReferenceItem);
    P_addDecimationGroup("Settings for decimation of the output.", m_settings.decimate,
                         m_settings.decimationValue);
}

// The order matters, as the fields belong to the newly selected channel. The second call is needed
// because P_refillChannels blocks the signal that would otherwise trigger it.
void CExportGisDlg::P_onSourceChanged()
{
    P_refillChannels("");
    P_refillFields("");
}

// Settings are saved item by item on the way down, so a refusal further on leaves the earlier ones
// already stored.
bool CExportGisDlg::F_validate()
{
    if (!CExportDlg::F_validate())
        return false;
    const int format = m_formatItem->currentIndex();
    if (format < 0)
        return F_refuse(m_formatItem, "Please choose a value.");
    // The rows were added in the order of m_formats, so the row number is also the index there.
    m_settings.format = m_formats[static_cast<std::size_t>(format)].driver;
    auto* settings = F_settingsSection();
    if (settings != nullptr)
        settings->gis->format->F_setText(m_settings.format);
    const S_exportChannel* channel = F_validateChannel("A channel must be selected.");
    if (channel == nullptr)
        return false;
    m_settings.channel = channel->name;
    // The two offsets add up to a single one: a channel at 1.5 s in a file at 2 s is exported with
    // "/toffset 3.500000". Whether it is sent is decided by the time reference.
    m_settings.timeOffset = channel->timeOffset + F_dataFile()->timeOffset;
    m_settings.latitudeField = F_chosenLatitudeField();
    m_settings.useSimulationTime = m_timeReferenceItem->isChecked();
    if (settings != nullptr)
        settings->gis->useSimulationTime->F_setBool(m_settings.useSimulationTime);
    // The answer is kept instead of returned at once, so that the state of the switch is saved
    // even when the value is refused.
    const bool valid = F_validateDecimation(m_settings.decimate, m_settings.decimationValue);
    if (settings != nullptr)
    {
        settings->gis->decimate->F_setBool(m_settings.decimate);
        // A refused or unused value does not overwrite the saved one, which comes back when the
        // dialog is opened again.
        if (valid && m_settings.decimate)
            settings->gis->decimationValue->F_setUInt(m_settings.decimationValue);
    }
    return valid;
}

// Works on a copy, so the period goes into this command and m_settings stays as F_validate left
// it. No period means no command.
std::optional<std::vector<std::string>> CExportGisDlg::F_getArguments()
{
    S_gisExport e = m_settings;
    const std::optional<S_period> period = F_filePeriod(&e.channel);
    if (!period)
        return std::nullopt;
    e.period = *period;
    return F_gisArguments(F_program(&CBaseCnfProcess::mapwright), F_dataFile()->path, F_targetPath(), e);
}

std::vector<std::string> CExportGisDlg::F_outputFiles(const std::string& target)
{
    // The format decides which companion files belong to the target, so it must be the one
    // F_validate stored.
    return F_gisOutputFiles(target, m_settings.format);
}

// ---- SBET

CExportSbetDlg::CExportSbetDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile,
                               std::string channel, QWidget* parent)
    : CExportChannelDlg(std::move(dataFiles), dataFile, ".out", parent)
{
    m_settings.channel = std::move(channel);
    // The item was already made by the base class's constructor; this export starts with it
    // unticked.
    F_openAtEndItem()->setChecked(false);
}

// Answers null when there is no settings section, so callers must test the result.
Application_Base_Configuration::CXmlConfigValue* CExportSbetDlg::F_openAtEndSetting() const
{
    return F_settingsSection() != nullptr ? F_settingsSection()->sbet->openAtEnd : nullptr;
}

void CExportSbetDlg::P_initialize()
{
    CExportDlg::P_initialize();
    if (auto* settings = F_settingsSection())
    {
        m_settings.decimate = settings->sbet->decimate->F_getBool();
        m_settings.decimationValue = settings->sbet->decimationValue->F_getUInt();
        m_settings.outputAccuracyFile = settings->sbet->outputAccuracyFile->F_getBool();
        // The saved flag stands for the two naming conventions: true is the prefix, false the
        // suffix.
        m_settings.accuracyNaming = settings->sbet->pospacConvention->F_getBool()
                                        ? E_accuracyNaming::smrmsgPrefix
                                        : E_accuracyNaming::accuracySuffix;
        const QString reference = QString::fromStdString(settings->sbet->timestampingReference->F_getText());
        // Letter case is ignored, and a text other than "daySeconds", an empty one included, means
        // seconds of the week.
        m_settings.timestampingReference = reference.compare("daySeconds", Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
}

void CExportSbetDlg::P_fillProperties()
{
    CExportDlg::P_fillProperties();
    QFormLayout* form = F_addGroup("Sbet export", "Setting for the export to Sbet format.");
    P_addChannelItem(form, "Channel in the source file containing the data to be exported.",
                     m_settings.channel);
    m_timestampingItem = new QComboBox;
    // The row numbers are the values of timestampingReference, 0 for the week and 1 for the day,
    // and F_validate stores the row directly. New entries would have to keep these places.
    m_timestampingItem->addItems({"Week seconds", "Day seconds"});
    m_timestampingItem->setCurrentIndex(m_settings.timestampingReference == 1 ? 1 : 0);
    form->addRow("Timestamping reference", m_timestampingItem);
    m_accuracyItem = new QCheckBox;
    m_accuracyItem->setChecked(m_settings.outputAccuracyFile);
    form->addRow("Output accuracy file", m_accuracyItem);
    m_conventionItem = new QComboBox;
    // Row 0 must remain the prefix convention, since F_validate tells the two apart by that row
    // alone.
    m_conventionItem->addItems({"smrmsg_xxxx.out", "xxxx-accuracy.out"});
    m_conventionItem->setCurrentIndex(m_settings.accuracyNaming == E_accuracyNaming::smrmsgPrefix ? 0 : 1);
    form->addRow("Accuracy file name convention", m_conventionItem);
    P_addDecimationGroup("Setting for decimation of the output.", m_settings.decimate,
                         m_settings.decimationValue);
}

void CExportSbetDlg::P_onSourceChanged()
{
    // This dialog has no field list, so the channels are all that follows the source. The empty
    // name makes the first channel the selection.
    P_refillChannels("");
}

bool CExportSbetDlg::F_validate()
{
    if (!CExportDlg::F_validate())
        return false;
    const S_exportChannel* channel = F_validateChannel("A channel must be selected.");
    if (channel == nullptr)
        return false;
    m_settings.channel = channel->name;
    m_settings.outputAccuracyFile = m_accuracyItem->isChecked();
    // The convention is stored even when no accuracy file is wanted, so the user's choice is kept
    // for a later export.
    m_settings.accuracyNaming = m_conventionItem->currentIndex() == 0 ? E_accuracyNaming::smrmsgPrefix
                                                                      : E_accuracyNaming::accuracySuffix;
    auto* settings = F_settingsSection();
    if (settings != nullptr)
    {
        settings->sbet->outputAccuracyFile->F_setBool(m_settings.outputAccuracyFile);
        settings->sbet->pospacConvention->F_setBool(m_settings.accuracyNaming ==
                                                    E_accuracyNaming::smrmsgPrefix);
    }
    if (m_timestampingItem->currentIndex() < 0)
        return F_refuse(m_timestampingItem, "Please choose a value.");
    m_settings.timestampingReference = m_timestampingItem->currentIndex();
    // Saved as a word, not as the row number; P_initialize reads the same word back.
    if (settings != nullptr)
        settings->sbet->timestampingReference->F_setText(
            m_settings.timestampingReference == 1 ? "daySeconds" : "weekSeconds");
    // As in the GIS dialog, the answer waits until the switch has been saved.
    const bool valid = F_validateDecimation(m_settings.decimate, m_settings.decimationValue);
    if (settings != nullptr)
    {
        settings->sbet->decimate->F_setBool(m_settings.decimate);
        if (valid && m_settings.decimate)
            settings->sbet->decimationValue->F_setUInt(m_settings.decimationValue);
    }
    return valid;
}

std::optional<std::vector<std::string>> CExportSbetDlg::F_getArguments()
{
    S_sbetExport e = m_settings;
    const std::optional<S_period> period = F_filePeriod(&e.channel);
    if (!period)
        return std::nullopt;
    e.period = *period;
    return F_sbetArguments(F_program(&CBaseCnfProcess::trajex), F_dataFile()->path, F_targetPath(), e);
}

std::vector<std::string> CExportSbetDlg::F_outputFiles(const std::string& target)
{
    // Uses the same settings as F_getArguments, so the accuracy file named here matches the
    // convention passed to the exporter.
    return F_sbetOutputFiles(target, m_settings);
}

// ---- text

CExportTxtDlg::CExportTxtDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile,
                             std::string channel, QWidget* parent)
    : CExportDlg(std::move(dataFiles), dataFile, ".txt", parent)
{
    // A dialog opened on a channel exports only that one; without a channel it starts with all of
    // them. P_initialize does not touch this choice, as only the header switch is restored.
    m_settings.method = channel.empty() ? E_channelSelection::all : E_channelSelection::only;
    m_settings.channel = std::move(channel);
}

void CExportTxtDlg::P_initialize()
{
    CExportDlg::P_initialize();
    if (auto* settings = F_settingsSection())
        m_settings.printHeader = settings->text->printHeader->F_getBool();
}

void CExportTxtDlg::P_fillProperties()
{
    CExportDlg::P_fillProperties();
    QFormLayout* form = F_addGroup("Text export", "Setting for the text export.");
    m_headerItem = new QCheckBox;
    m_headerItem->setChecked(m_settings.printHeader);
    form->addRow("Print header", m_headerItem);
    m_selection = F_addGroup("Channel selection", "Restrict output to a specified channel.");
    m_methodItem = new QComboBox;
    // The rows follow the values of E_channelSelection (0 all, 1 all but, 2 only); the index is
    // cast in both directions.
    m_methodItem->addItems({"All", "All but", "Only"});
    m_methodItem->setCurrentIndex(static_cast<int>(m_settings.method));
    m_selection->addRow("Method", m_methodItem);
    connect(m_methodItem, &QComboBox::currentIndexChanged, this, &CExportTxtDlg::P_onMethodChanged);
    // Called once by hand because the row was selected before the signal was connected. This
    // creates the channel list when the dialog starts with "Only".
    P_onMethodChanged();
}

// Keeps the channel row in step with the method: the row exists exactly while the method needs a
// channel, and m_channelItem is null otherwise. The other methods use that null as their test.
void CExportTxtDlg::P_onMethodChanged()
{
    if (m_methodItem->currentIndex() >= 0)
        m_settings.method = static_cast<E_channelSelection>(m_methodItem->currentIndex());
    if (m_settings.method == E_channelSelection::all)
    {
        if (m_channelItem != nullptr)
            m_selection->removeRow(m_channelItem);
        m_channelItem = nullptr;
        return;
    }
    // Going between "All but" and "Only" keeps the existing list and its selection.
    if (m_channelItem != nullptr)
        return;
    m_channelItem = new QComboBox;
    m_channelItem->setEditable(false);
    m_channelItem->setToolTip("The specified channel to output data from.");
    m_selection->addRow("Channel", m_channelItem);
    // Filled before the connection below is made; P_refillChannels stores the resulting channel in
    // m_settings itself.
    P_refillChannels(m_settings.channel);
    connect(m_channelItem, &QComboBox::currentIndexChanged, this,
            [this](int index)
            {
                // The list shows the channels without leaving any out, so here the row is directly
                // the channel's index.
                const S_exportDataFile* file = F_dataFile();
                if (file != nullptr && index >= 0 && static_cast<std::size_t>(index) < file->channels.size())
                    m_settings.channel = file->channels[static_cast<std::size_t>(index)].name;
            });
}

void CExportTxtDlg::P_refillChannels(const std::string& select)
{
    const QSignalBlocker blocker(m_channelItem);
    m_channelItem->clear();
    int selected = -1;
    if (const S_exportDataFile* file = F_dataFile())
        for (const S_exportChannel& channel : file->channels)
        {
            if (channel.name == select && selected < 0)
                selected = m_channelItem->count();
            m_channelItem->addItem(QString::fromStdString(channel.displayName));
        }
    // A name that the data file lacks gives way to the first channel, so the selection is empty
    // only when there are no channels.
    if (selected < 0 && m_channelItem->count() > 0)
        selected = 0;
    m_channelItem->setCurrentIndex(selected);
    const S_exportDataFile* file = F_dataFile();
    // The blocked signal cannot report the new selection, so the name is stored here. A selected
    // row implies a data file, which is why the pointer needs no test.
    m_settings.channel = selected < 0 ? "" : file->channels[static_cast<std::size_t>(selected)].name;
}

void CExportTxtDlg::P_onSourceChanged()
{
    // The channel of the same name is kept when the new data file has one.
    if (m_channelItem != nullptr)
        P_refillChannels(m_settings.channel);
}

bool CExportTxtDlg::F_validate()
{
    if (!CExportDlg::F_validate())
        return false;
    m_settings.printHeader = m_headerItem->isChecked();
    if (auto* settings = F_settingsSection())
        settings->text->printHeader->F_setBool(m_settings.printHeader);
    // With "All" there is no channel list, so the checks below must not be reached.
    if (m_settings.method == E_channelSelection::all)
        return true;
    const S_exportDataFile* file = F_dataFile();
    const int index = m_channelItem->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= file->channels.size())
        return F_refuse(m_channelItem, "A channel must be selected.");
    m_settings.channel = file->channels[static_cast<std::size_t>(index)].name;
    return true;
}

std::optional<std::vector<std::string>> CExportTxtDlg::F_getArguments()
{
    S_textExport e = m_settings;
    // With "All", or without a channel name, F_filePeriod gets null instead of a channel.
    const bool byChannel = e.method != E_channelSelection::all && !e.channel.empty();
    const std::optional<S_period> period = F_filePeriod(byChannel ? &e.channel : nullptr);
    if (!period)
        return std::nullopt;
    e.period = *period;
    return F_textArguments(F_program(&CBaseCnfProcess::scribant), F_dataFile()->path, F_targetPath(), e);
}

// ---- template

struct CExportUdtDlg::S_template
{
    // Null as long as no valid template is loaded; the dialog tests this pointer before it uses
    // the template.
    std::unique_ptr<Business_DataIO::CUdtUserDefinedTemplate> loaded;
};

namespace
{
std::unique_ptr<Business_DataIO::CUdtUserDefinedTemplate> F_loadTemplate(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // Filled by the loader and dropped here; callers judge only by whether a template came back.
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    return Storage_Xml::F_loadExportTemplate(path, exception);
}
} // namespace

CExportUdtDlg::CExportUdtDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile,
                             std::string channel, QWidget* parent)
    : CExportDlg(std::move(dataFiles), dataFile, ".txt", parent), m_firstChannel(std::move(channel)),
      m_template(std::make_unique<S_template>())
{
}

// Defined in this file because S_template is complete only here, which the destruction of
// m_template needs.
CExportUdtDlg::~CExportUdtDlg()
{
    // The Template item loses the focus while the widgets go; its signal must not reach this part.
    if (m_templateItem != nullptr)
        disconnect(m_templateItem, nullptr, this, nullptr);
}

void CExportUdtDlg::P_initialize()
{
    // Runs before the base class's part, because F_getDefaultTarget needs the template to know its
    // recommended extension.
    if (auto* settings = F_settingsSection())
        m_templatePath = settings->udt->templateFileName->F_getText();
    m_template->loaded = F_loadTemplate(m_templatePath);
    // Path and template are kept in step: a saved path that no longer loads is forgotten, and the
    // dialog opens without a template.
    if (!m_template->loaded)
        m_templatePath.clear();
    CExportDlg::P_initialize();
}

// Brings the template's extension into one form, so "csv" and ".csv" both give ".csv". An empty
// answer means there is no recommendation, and callers then leave the target alone.
std::string CExportUdtDlg::F_recommendedExtension() const
{
    if (!m_template->loaded)
        return "";
    std::string extension = m_template->loaded->F_getRecommendedExtension();
    if (!extension.empty() && extension.front() != '.')
        extension.insert(extension.begin(), '.');
    return extension;
}

std::string CExportUdtDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    const std::string target = CExportDlg::F_getDefaultTarget(sourcePath);
    const std::string extension = F_recommendedExtension();
    return extension.empty() ? target : F_replaceExtension(target, extension);
}

void CExportUdtDlg::P_fillProperties()
{
    CExportDlg::P_fillProperties();
    QFormLayout* form =
        F_addGroup("User defined export", "Setting for the export using a template defined by the user.");
    auto* templateRow = new QWidget;
    auto* templateLayout = new QHBoxLayout(templateRow);
    templateLayout->setContentsMargins(0, 0, 0, 0);
    m_templateItem = new QLineEdit(QString::fromStdString(m_templatePath));
    m_templateItem->setToolTip("Location of the user defined template file.");
    m_browseItem = new QToolButton;
    m_browseItem->setText("...");
    m_browseItem->setToolTip("Choose the user defined template file.");
    templateLayout->addWidget(m_templateItem, 1);
    templateLayout->addWidget(m_browseItem);
    form->addRow("Template", templateRow);
    connect(m_templateItem, &QLineEdit::editingFinished, this, &CExportUdtDlg::P_onTemplateChanged);
    connect(m_browseItem, &QToolButton::clicked, this, &CExportUdtDlg::P_browseTemplate);
    m_templateItems = new QWidget;
    // The layout is not stored because the widget given to its constructor owns it;
    // P_buildTemplateItems gets it back through layout().
    new QVBoxLayout(m_templateItems);
    form->addRow(m_templateItems);
    // Needs both the container and its layout, so it comes last.
    P_buildTemplateItems();
}

void CExportUdtDlg::P_onTemplateChanged()
{
    const std::string path = m_templateItem->text().trimmed().toStdString();
    // editingFinished also arrives when the item merely loses the focus. Without this return an
    // unchanged path would rebuild the items and discard the chosen channels and typed parameters.
    if (path == m_templatePath && m_template->loaded)
        return;
    m_template->loaded = F_loadTemplate(path);
    if (m_template->loaded)
        m_templatePath = path;
    else
    {
        m_templateItem->clear();
        m_templatePath.clear();
        P_warn("This file is not a valid user defined template.");
    }
    // Runs after a failed load as well, so that the items of the previous template disappear.
    P_buildTemplateItems();
    const std::string extension = F_recommendedExtension();
    if (!extension.empty())
        F_targetItem()->setText(
            QString::fromStdString(F_replaceExtension(F_targetItem()->text().toStdString(), extension)));
}

void CExportUdtDlg::P_browseTemplate()
{
    // From the current template's folder, else from the samples installed with the program.
    const std::filesystem::path current(m_templateItem->text().trimmed().toStdString());
    std::error_code error;
    std::string folder =
        current.has_parent_path() && std::filesystem::is_directory(current.parent_path(), error)
            ? current.parent_path().string()
            : F_sampleTemplateFolder(F_guiFolder());
    QFileDialog dialog(this, "User defined template", QString::fromStdString(folder),
                       "User defined template (*.tkpudt);;Xml files (*.xml);;All files (*)");
    dialog.setObjectName("templateFileDialog");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Keeps the user from changing folders and files from within the dialog.
    dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_templateItem->setText(dialog.selectedFiles().front());
    // Setting the text from code does not emit editingFinished, so the handler is called directly.
    P_onTemplateChanged();
}

// Replaces the offered channels by those of the file and selects one by name. The control must be
// built around a CMFCPropertyGridPropertyDataLayer, as P_buildTemplateItems does. Without a file,
// or with an index out of range, the list stays empty.
void CExportUdtDlg::P_fillChannels(Tools_Controls_HierarchicalGrid::CHGFieldControl* channels,
                                   std::optional<std::size_t> file, const std::vector<std::string>& select)
{
    auto* item =
        dynamic_cast<Application_Base::CMFCPropertyGridPropertyDataLayer*>(channels->F_getFieldItem());
    item->P_removeAllLayers();
    const auto& files = F_dataFiles();
    if (file && *file < files.size())
        for (const S_exportChannel& channel : files[*file].channels)
            item->F_addLayer(channel.layer);
    // The first of the wished channels that the file holds.
    int selected = -1;
    // The order of the names is their priority: with the opened channel and the template's label
    // given, the label counts only if the file lacks the first. Empty names are passed over, and
    // without a match the selection is -1.
    for (const std::string& name : select)
    {
        const auto& layers = item->F_getLayers();
        const auto found = std::find_if(layers.begin(), layers.end(),
                                        [&](const Business_DataModel::CDataLayer* layer)
                                        { return !name.empty() && layer->F_getName() == name; });
        if (found != layers.end())
        {
            selected = static_cast<int>(found - layers.begin());
            break;
        }
    }
    item->F_setCurSel(selected);
    channels->P_reopenEditor();
}

// Makes the items of the loaded template from scratch. Called again for each new template, it
// leaves the container empty when there is none.
void CExportUdtDlg::P_buildTemplateItems()
{
    QLayout* layout = m_templateItems->layout();
    // takeAt hands over the layout item but does not delete the widget in it, so both are deleted
    // here.
    while (QLayoutItem* item = layout->takeAt(0))
    {
        delete item->widget();
        delete item;
    }
    // The controls these lists point to were deleted with their groups, so the lists must be
    // emptied before anything reads them.
    m_sourceItems.clear();
    m_parameterItems.clear();
    if (!m_template->loaded)
        return;
    const auto& files = F_dataFiles();
    const std::size_t source = F_dataFileIndex();
    bool first = true;
    for (const auto& dataSource : m_template->loaded->F_getDataSources())
    {
        auto* group =
            new QGroupBox(QString("Data source '%1'").arg(QString::fromStdString(dataSource->F_getId())));
        auto* form = new QFormLayout(group);
        const std::string label = dataSource->F_getDefaultLabel();
        Tools_Controls_HierarchicalGrid::CHGFieldControl* file =
            F_addDataFileRow(form, "File", "", files, source, {});
        auto* channel = new Tools_Controls_HierarchicalGrid::CHGFieldControl(
            new Application_Base::CMFCPropertyGridPropertyDataLayer("Channel"));
        form->addRow("Channel", channel);
        // Another file offers its own channels, the template's default one selected.
        connect(file, &Tools_Controls_HierarchicalGrid::CHGFieldControl::valueChanged, this,
                [this, file, channel, label]
                { P_fillChannels(channel, F_chosenDataFile(file, F_dataFiles()), {label}); });
        layout->addWidget(group);
        // The first data source takes the channel the dialog was opened on, or else, as every other
        // one, the template's default channel.
        P_fillChannels(channel, source,
                       first ? std::vector<std::string>{m_firstChannel, label}
                             : std::vector<std::string>{label});
        first = false;
        // Added in the order of the template's data sources; F_validate pairs the two lists by
        // position.
        m_sourceItems.emplace_back(file, channel);
    }
    QFormLayout* parameters = nullptr;
    for (const auto& parameter : m_template->loaded->F_getParameters())
    {
        // The group is made with the first parameter, so a template without parameters shows no
        // empty box.
        if (parameters == nullptr)
        {
            auto* group = new QGroupBox("Parameters");
            group->setToolTip("Parameters to be set to perform the export.");
            parameters = new QFormLayout(group);
            layout->addWidget(group);
        }
        auto* item = new QLineEdit;
        item->setToolTip(QString::fromStdString(parameter->F_getDescription()));
        parameters->addRow(QString::fromStdString(parameter->F_getName()), item);
        // The position is again the link to the template's parameter in F_validate.
        m_parameterItems.push_back(item);
    }
}

bool CExportUdtDlg::F_validate()
{
    if (!CExportDlg::F_validate())
        return false;
    // Validation may run several times, so bindings from an earlier attempt must not pile up.
    m_bindings.clear();
    const auto& files = F_dataFiles();
    if (m_template->loaded)
    {
        const auto& dataSources = m_template->loaded->F_getDataSources();
        for (std::size_t i = 0; i < m_sourceItems.size() && i < dataSources.size(); ++i)
        {
            const std::optional<std::size_t> file = F_chosenDataFile(m_sourceItems[i].first, files);
            const auto* channels = dynamic_cast<const Application_Base::CMFCPropertyGridPropertyDataLayer*>(
                m_sourceItems[i].second->F_getFieldItem());
            const Business_DataModel::CDataLayer* layer = channels->F_getSelectedLayer();
            const S_exportChannel* chosen = nullptr;
            // Compares the layer itself and not its name, so channels of the same name stay
            // distinct. Testing the file first keeps it from being dereferenced when none is
            // chosen, and the refusal below covers that case as well.
            for (std::size_t c = 0; file && layer != nullptr && c < files[*file].channels.size(); ++c)
                if (files[*file].channels[c].layer == layer)
                    chosen = &files[*file].channels[c];
            if (chosen == nullptr)
                return F_refuse(m_sourceItems[i].second, "You must select a channel for each data source.");
            // The index counts in the dialog's list of data files; F_getArguments later converts
            // it to the order of the command.
            m_bindings.push_back({dataSources[i]->F_getId(), *file, chosen->name, chosen->timeOffset});
        }
        m_parameters.clear();
        const auto& parameters = m_template->loaded->F_getParameters();
        for (std::size_t i = 0; i < m_parameterItems.size() && i < parameters.size(); ++i)
        {
            const std::string text = m_parameterItems[i]->text().toStdString();
            if (!F_fitsParameterType(Business_DataIO::CUdtVariable::F_typeName(parameters[i]->F_getType()),
                                     text))
                return F_refuse(m_parameterItems[i], "Invalid parameter value.");
            // Stored as typed, blanks included; the check only looks past them.
            m_parameters.emplace_back(parameters[i]->F_getName(), text);
        }
    }
    const std::string path = m_templateItem->text().trimmed().toStdString();
    std::error_code error;
    // Checked again at this point because the file can disappear after it was loaded, and the
    // exporter is given its path, not the loaded template.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return F_refuse(m_templateItem, "The user defined template file must exist.");
    m_templatePath = path;
    if (auto* settings = F_settingsSection())
        settings->udt->templateFileName->F_setText(path);
    return true;
}

std::optional<std::vector<std::string>> CExportUdtDlg::F_getArguments()
{
    // The source first ("main"); the bindings' file indexes follow it.
    const auto& dataFiles = F_dataFiles();
    const std::size_t source = F_dataFileIndex();
    auto F_file = [](const S_exportDataFile& file) {
        return S_udtFile{file.path, file.utcOrigin, file.timeOffset};
    };
    std::vector<S_udtFile> files{F_file(dataFiles[source])};
    // Remembers which dialog index stands at each place of the command's list. With three files
    // and source 1 it becomes 1, 0, 2, so a binding on file 0 is renumbered to 1 and one on file 2
    // stays 2.
    std::vector<std::size_t> order{source};
    for (std::size_t i = 0; i < dataFiles.size(); ++i)
        if (i != source)
        {
            files.push_back(F_file(dataFiles[i]));
            order.push_back(i);
        }
    // A copy, so that m_bindings keeps the dialog's indexes and a second call does not renumber
    // them twice.
    std::vector<S_udtBinding> bindings = m_bindings;
    for (S_udtBinding& binding : bindings)
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == binding.file)
            {
                binding.file = i;
                // Needed for correctness, not only for speed: with the order 1, 0, 2 a binding on
                // file 1 becomes 0, and going on would match the next entry and turn it into 1.
                break;
            }
    // No channel is named here, as the bindings may use several.
    const std::optional<S_period> period = F_filePeriod(nullptr);
    if (!period)
        return std::nullopt;
    return F_udtArguments(F_program(&CBaseCnfProcess::templex), m_templatePath, files, bindings, m_parameters,
                          F_targetPath(), *period);
}

// ---- QA/QC report

CTrackscanDlg::CTrackscanDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile, QWidget* parent)
    : CExportDlg(std::move(dataFiles), dataFile, ".txt", parent)
{
    setWindowTitle("QA/QC report");
}

std::optional<std::vector<std::string>> CTrackscanDlg::F_getArguments()
{
    // The report covers the data file as a whole, so the period is asked for without a channel; it
    // is the only option this command has.
    const std::optional<S_period> period = F_filePeriod(nullptr);
    if (!period)
        return std::nullopt;
    return F_reportArguments(F_program(&CBaseCnfProcess::trackscan), F_dataFile()->path, F_targetPath(),
                             *period);
}

} // namespace Application_Base_Export
