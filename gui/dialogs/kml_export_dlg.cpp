/*
 * Builds the dialog of the Google Earth export, keeps its rows in step with the choices made and
 * turns them into the converter's argument list. Values start in the constructor, are replaced by
 * the stored settings in P_initialize, fill the items in P_fillProperties and come back through
 * F_validate, which puts them in m_settings and in the settings section if there is one.
 * F_getArguments reads m_settings and so relies on a validation that passed. P_show hides rows
 * that do not apply, and F_validate passes over the point, line and height rows hidden that way.
 */
#include "gui/dialogs/kml_export_dlg.h"

#include "business/data_model/adaptor_library.h"
#include "gui/framework/base_cnf_general.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include <charconv>
#include <filesystem>

namespace Application_Base_Export
{
using Application_Base_Configuration::CBaseCnfProcess;
namespace
{

// The position of a word is cast to E_altitudeMode, is the index of its entry in the altitude box,
// and picks the word written back to the settings. The three orders must agree: "absolute", at 1
// here, has to be 1 in the enumeration and the second entry of the box.
const char* const g_altitudeModes[] = {"clampToGround", "absolute", "clampToSeaFloor", "relativeToGround",
                                       "relativeToSeaFloor"};
// Bound in the same way to E_pointColorMode and the colour mode box; "userDefined", at 1, goes
// with E_pointColorMode::fixed.
const char* const g_colorModes[] = {"default", "userDefined", "standardDeviation"};

// The index of a keyword (without regard to case) in a list, or the fallback.
template <std::size_t N>
int F_keywordIndex(const std::string& text, const char* const (&words)[N], int fallback)
{
    // Blanks around the text are dropped, so " ABSOLUTE " gives 1 in g_altitudeModes. An empty or
    // unknown text ends at the fallback, which keeps the result usable as an index.
    const QString word = QString::fromStdString(text).trimmed();
    for (std::size_t i = 0; i < N; ++i)
        if (word.compare(words[i], Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return fallback;
}

// A real number as typed, blanks and tabs around it allowed ("C" locale).
std::optional<double> F_parseReal(const QString& typed)
{
    const std::string text = typed.toStdString();
    // A text that is empty or all blanks gives nothing, so an emptied item is refused and not read
    // as zero.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    double value = 0.0;
    // from_chars stops at the first character it cannot use, and the whole text must be used up:
    // "2.5" passes, while "2,5" stops after the 2 and is refused.
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

QString F_shown(double value)
{
    return QString::fromStdString(F_fixed(value, 6));
}

std::string F_lower(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

} // namespace

CColorItem::CColorItem(std::uint32_t rgb, QWidget* parent) : QPushButton(parent)
{
    P_setColor(rgb);
    connect(this, &QPushButton::clicked, this,
            [this]
            {
                // m_rgb keeps red in the lowest byte, green in the next and blue in the third. It
                // is taken apart here and put together again below in that same order.
                const QColor chosen = QColorDialog::getColor(QColor(static_cast<int>(m_rgb & 0xFFU),
                                                                    static_cast<int>((m_rgb >> 8) & 0xFFU),
                                                                    static_cast<int>((m_rgb >> 16) & 0xFFU)),
                                                             this);
                // Cancelling the colour dialog returns an invalid colour, and the present one
                // stays.
                if (chosen.isValid())
                    P_setColor(static_cast<std::uint32_t>(chosen.red()) |
                               (static_cast<std::uint32_t>(chosen.green()) << 8) |
                               (static_cast<std::uint32_t>(chosen.blue()) << 16));
            });
}

void CColorItem::P_setColor(std::uint32_t rgb)
{
    // The mask drops the top byte, so F_color and the comparisons of bytes deal with three
    // components only. With red lowest, 0x0000FF appears as "#ff0000" and 0x800000 as "#000080".
    m_rgb = rgb & 0xFFFFFFU;
    const QColor color(static_cast<int>(m_rgb & 0xFFU), static_cast<int>((m_rgb >> 8) & 0xFFU),
                       static_cast<int>((m_rgb >> 16) & 0xFFU));
    setText(color.name());
    setStyleSheet(QString("background-color: %1").arg(color.name()));
}

CExportKmlDlg::CExportKmlDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile,
                             std::string channel, std::string latitudeField, QWidget* parent)
    : CExportChannelDlg(std::move(dataFiles), dataFile, ".kmz", parent)
{
    // The values set here stand when there is no settings section; otherwise P_initialize replaces
    // all but the channel and the latitude field.
    m_settings.channel = std::move(channel);
    m_settings.latitudeField = std::move(latitudeField);
    m_settings.pointsScale = 0.2;
    m_settings.colorMode = E_pointColorMode::fixed;
    m_settings.linesWidth = 0.2;
}

void CExportKmlDlg::P_initialize()
{
    if (auto* settings = F_settingsSection())
    {
        const auto* kml = settings->kml;
        m_settings.compress = kml->compress->F_getBool();
        m_settings.groupOutput = kml->groupBy->F_getBool();
        m_settings.outputPoints = kml->drawPoints->F_getBool();
        m_settings.pointsScale = kml->pointsScale->F_getFloat();
        // An unknown word falls back to 1, the user-defined colour; for the altitude mode below,
        // the fallback is 0, clamp to ground.
        m_settings.colorMode =
            static_cast<E_pointColorMode>(F_keywordIndex(kml->userPointsColor->F_getText(), g_colorModes, 1));
        // Both colours are kept as numbers for the colour buttons. The text form in m_settings is
        // made only in F_validate.
        m_pointsColor = F_parseKmlColor(kml->pointsColor->F_getText());
        m_settings.outputLines = kml->drawLines->F_getBool();
        m_settings.linesWidth = kml->linesWidth->F_getFloat();
        m_linesColor = F_parseKmlColor(kml->linesColor->F_getText());
        m_settings.altitudeMode =
            static_cast<E_altitudeMode>(F_keywordIndex(kml->altitudeMode->F_getText(), g_altitudeModes, 0));
        m_settings.altitudeScaleFactor = kml->altitudeScaleFactor->F_getDouble();
        m_settings.altitudeOffset = kml->altitudeOffset->F_getDouble();
        m_settings.decimate = kml->decimate->F_getBool();
        m_settings.decimationValue = kml->decimationValue->F_getUInt();
        m_settings.useSimulationTime = kml->useSimulationTime->F_getBool();
        m_settings.lowThreshold = kml->minDeviationThreshold->F_getDouble();
        m_settings.highThreshold = kml->maxDeviationThreshold->F_getDouble();
    }
    // After compress: the default target takes the matching extension.
    CExportDlg::P_initialize();
}

// The constructor hands ".kmz" to the base, so the name is brought into line with the compress
// setting here: "line.kmz" becomes "line.kml" when compression is off. Lower case is used for the
// comparison alone, so that "LINE.KMZ" is matched too.
std::string CExportKmlDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    const std::string target = CExportDlg::F_getDefaultTarget(sourcePath);
    const std::string extension = F_lower(std::filesystem::path(target).extension().string());
    if (m_settings.compress && extension == ".kml")
        return F_replaceExtension(target, ".kmz");
    if (!m_settings.compress && extension == ".kmz")
        return F_replaceExtension(target, ".kml");
    return target;
}

// Works on the text now in the target item, so a folder or name typed by the user is kept and only
// the extension changes.
void CExportKmlDlg::P_onCompressChanged(bool compress)
{
    m_settings.compress = compress;
    const std::string target = F_targetItem()->text().toStdString();
    const std::string extension = F_lower(std::filesystem::path(target).extension().string());
    // Only the two Google Earth extensions follow the choice; another one is the user's.
    if ((compress && extension == ".kml") || (!compress && extension == ".kmz"))
        F_targetItem()->setText(
            QString::fromStdString(F_replaceExtension(target, compress ? ".kmz" : ".kml")));
}

bool CExportKmlDlg::F_isShown(QWidget* item) const
{
    // Goes by what P_show recorded and not by QWidget::isVisible, which is false for every item
    // while the dialog itself is not on screen. An item never passed to P_show counts as shown, a
    // null one as hidden.
    const auto found = m_shown.find(item);
    return found != m_shown.end() ? found->second : item != nullptr;
}

void CExportKmlDlg::P_show(QFormLayout* form, QWidget* item, bool shown)
{
    // The item must be the field widget of a row in this form; hiding the row takes its label
    // along.
    form->setRowVisible(item, shown);
    m_shown[item] = shown;
}

void CExportKmlDlg::P_fillProperties()
{
    CExportDlg::P_fillProperties();
    QFormLayout* form = F_addGroup("Google Earth export", "Setting for the export to Google Earth.");
    // A placemark needs a position: a channel without one is not offered.
    P_setPositionChannelsOnly();
    P_addChannelItem(form, "Channel in the source file containing the data to be exported.",
                     m_settings.channel);
    P_addFieldItem(form, "Fields used to extract geographic informations", m_settings.latitudeField);
    m_compressItem = new QCheckBox("Yes");
    m_compressItem->setToolTip("Generate a compressed output file (.kmz) or a plain text file (.kml).");
    m_compressItem->setChecked(m_settings.compress);
    form->addRow("Compress output", m_compressItem);
    // Connected after setChecked, so that filling in the stored choice does not itself touch the
    // target.
    connect(m_compressItem, &QCheckBox::toggled, this, [this](bool on) { P_onCompressChanged(on); });
    m_timeReferenceItem = new QCheckBox("Simulation");
    m_timeReferenceItem->setToolTip(
        "Indicates if time offset applied on data file and channels should be used or not.");
    m_timeReferenceItem->setChecked(m_settings.useSimulationTime);
    form->addRow("Time reference", m_timeReferenceItem);

    m_points = F_addGroup("Points", "Points display parameters.");
    m_pointsItem = new QCheckBox("Yes");
    m_pointsItem->setToolTip("Draw points in the output file.");
    m_pointsItem->setChecked(m_settings.outputPoints);
    m_points->addRow("Output points", m_pointsItem);
    m_pointsScaleItem = new QLineEdit(F_shown(m_settings.pointsScale));
    m_pointsScaleItem->setToolTip("Size of the points.");
    m_points->addRow("Scale", m_pointsScaleItem);
    m_colorModeItem = new QComboBox;
    m_colorModeItem->setToolTip("Indicates if the color of the point is defined by the user, by standard "
                                "deviation values or use the default value.");
    m_colorModeItem->addItems({"Default", "User defined", "Standard deviation"});
    m_colorModeItem->setCurrentIndex(static_cast<int>(m_settings.colorMode));
    m_points->addRow("Color mode", m_colorModeItem);
    m_pointsColorItem = new CColorItem(m_pointsColor);
    m_pointsColorItem->setToolTip("User defined color for the points.");
    m_points->addRow("Color", m_pointsColorItem);
    // The thresholds, and the height values further down, go through F_addAdaptedItem, because
    // F_readAdapted needs the record it makes of the stored value and the text shown.
    m_lowThresholdItem =
        F_addAdaptedItem(Business_Project::CAdaptorLibrary::E_positionSd, m_settings.lowThreshold);
    m_lowThresholdItem->setToolTip("Low standard deviation threshold");
    m_points->addRow("Low SD threshold", m_lowThresholdItem);
    m_highThresholdItem =
        F_addAdaptedItem(Business_Project::CAdaptorLibrary::E_positionSd, m_settings.highThreshold);
    m_highThresholdItem->setToolTip("High standard deviation threshold");
    m_points->addRow("High SD threshold", m_highThresholdItem);
    connect(m_pointsItem, &QCheckBox::toggled, this, [this] { P_updatePoints(); });
    connect(m_colorModeItem, &QComboBox::currentIndexChanged, this, [this] { P_updatePoints(); });
    // The initial values were set before the signals were connected, so this call is needed to
    // hide the rows that do not apply. The lines, height and grouping parts below end in the same
    // way.
    P_updatePoints();

    m_lines = F_addGroup("Lines", "Lines display parameters.");
    m_linesItem = new QCheckBox("Yes");
    m_linesItem->setToolTip("Draw lines in the output file.");
    m_linesItem->setChecked(m_settings.outputLines);
    m_lines->addRow("Output lines", m_linesItem);
    m_linesWidthItem = new QLineEdit(F_shown(m_settings.linesWidth));
    m_linesWidthItem->setToolTip("Width of the lines.");
    m_lines->addRow("Width", m_linesWidthItem);
    m_linesColorItem = new CColorItem(m_linesColor);
    m_linesColorItem->setToolTip("Color of the lines.");
    m_lines->addRow("Color", m_linesColorItem);
    connect(m_linesItem, &QCheckBox::toggled, this, [this] { P_updateLines(); });
    P_updateLines();

    m_height = F_addGroup("Height", "Setting for height display.");
    m_altitudeModeItem = new QComboBox;
    m_altitudeModeItem->setToolTip("Indicates how height should be displayed.");
    m_altitudeModeItem->addItems(
        {"Clamp to ground", "Absolute", "Clamp to sea floor", "Relative to ground", "Relative to sea floor"});
    m_altitudeModeItem->setCurrentIndex(static_cast<int>(m_settings.altitudeMode));
    m_height->addRow("Altitude mode", m_altitudeModeItem);
    m_scaleFactorItem =
        F_addAdaptedItem(Business_Project::CAdaptorLibrary::E_scaleFactor, m_settings.altitudeScaleFactor);
    m_scaleFactorItem->setToolTip("Scale factor to apply on heights (%).");
    m_height->addRow("Scale factor", m_scaleFactorItem);
    m_offsetItem = F_addAdaptedItem(Business_Project::CAdaptorLibrary::E_altitude, m_settings.altitudeOffset);
    m_offsetItem->setToolTip("Offset to add to heights (m).");
    m_height->addRow("Offset", m_offsetItem);
    connect(m_altitudeModeItem, &QComboBox::currentIndexChanged, this, [this] { P_updateHeight(); });
    P_updateHeight();

    P_addDecimationGroup("Setting for decimation of the output.", m_settings.decimate,
                         m_settings.decimationValue);

    m_grouping = F_addGroup("Grouping", "Group output using values from a field in the source file.");
    // P_updateGrouping hides this whole box through the pointer, so the form has to sit directly
    // in a QGroupBox: the cast gives null for any other parent.
    m_groupingGroup = qobject_cast<QGroupBox*>(m_grouping->parentWidget());
    m_groupOutputItem = new QCheckBox("Yes");
    m_groupOutputItem->setToolTip("Enable the grouping feature.");
    m_groupOutputItem->setChecked(m_settings.groupOutput);
    m_grouping->addRow("Group output", m_groupOutputItem);
    m_groupingFieldItem = new QComboBox;
    m_groupingFieldItem->setEditable(false);
    m_groupingFieldItem->setToolTip("Field used to make a grouping.");
    m_grouping->addRow("Field", m_groupingFieldItem);
    // Passing false keeps the field the user has picked when grouping is switched off and on
    // again.
    connect(m_groupOutputItem, &QCheckBox::toggled, this, [this] { P_updateGrouping(false); });
    // Another channel has other fields, so both the position fields and the grouping fields are
    // filled afresh.
    connect(F_channelItem(), &QComboBox::currentIndexChanged, this,
            [this]
            {
                P_refillFields("");
                P_updateGrouping(true);
            });
    P_updateGrouping(true);
}

void CExportKmlDlg::P_updatePoints()
{
    // This is where the box's choice enters m_settings.colorMode; F_validate uses that member
    // without looking at the box, so the box's signal must stay connected to this method. An index
    // of -1 ends up as the fixed colour.
    const int mode = m_colorModeItem->currentIndex();
    m_settings.colorMode = mode == 0   ? E_pointColorMode::byDefault
                           : mode == 2 ? E_pointColorMode::standardDeviation
                                       : E_pointColorMode::fixed;
    const bool on = m_pointsItem->isChecked();
    P_show(m_points, m_pointsScaleItem, on);
    P_show(m_points, m_colorModeItem, on);
    P_show(m_points, m_pointsColorItem, on && m_settings.colorMode == E_pointColorMode::fixed);
    const bool thresholds = on && m_settings.colorMode == E_pointColorMode::standardDeviation;
    P_show(m_points, m_lowThresholdItem, thresholds);
    P_show(m_points, m_highThresholdItem, thresholds);
}

void CExportKmlDlg::P_updateLines()
{
    const bool on = m_linesItem->isChecked();
    P_show(m_lines, m_linesWidthItem, on);
    P_show(m_lines, m_linesColorItem, on);
}

void CExportKmlDlg::P_updateHeight()
{
    // Entry 0 is clamp to ground, where scale factor and offset have no effect on what is asked of
    // the user; no choice at all, -1, hides them too.
    const bool on = m_altitudeModeItem->currentIndex() > 0;
    P_show(m_height, m_scaleFactorItem, on);
    P_show(m_height, m_offsetItem, on);
}

QLineEdit* CExportKmlDlg::F_addAdaptedItem(int kind, double value)
{
    // The plain number is the fallback when there is no library or it has no adaptor of this kind.
    QString shown = F_shown(value);
    if (F_adaptorLibrary() != nullptr)
        if (const auto* adaptor = F_adaptorLibrary()->F_getAdaptor(kind))
        {
            std::string text;
            adaptor->F_format(value, text);
            shown = QString::fromStdString(text);
        }
    auto* item = new QLineEdit(shown);
    // The text is recorded exactly as placed in the item, because F_readAdapted compares against
    // it to tell whether the user changed anything.
    m_adapted[item] = {kind, value, shown};
    return item;
}

std::optional<double> CExportKmlDlg::F_readAdapted(QLineEdit* item) const
{
    const auto found = m_adapted.find(item);
    if (found == m_adapted.end())
        return F_parseReal(item->text());
    // An untouched item gives back the stored value itself and not its text parsed again. Digits
    // that the display rounds away would otherwise be lost a little more with each export.
    if (item->text() == found->second.shown)
        return found->second.value;
    if (F_adaptorLibrary() != nullptr)
        if (const auto* adaptor = F_adaptorLibrary()->F_getAdaptor(found->second.kind))
        {
            // The text is read by the same kind of adaptor that formatted it. A failed parse gives
            // nothing, which F_validate reports at the item.
            double value = 0.0;
            if (!adaptor->F_parse(item->text().toStdString(), value))
                return std::nullopt;
            return value;
        }
    return F_parseReal(item->text());
}

bool CExportKmlDlg::F_hasEnumeratedField() const
{
    if (const S_exportChannel* channel = F_selectedChannel())
        for (const S_exportField& field : channel->fields)
            if (field.enumerated)
                return true;
    return false;
}

void CExportKmlDlg::P_refillGroupingFields()
{
    // Box and m_groupingFields are cleared and filled together, since F_validate uses the box's
    // index to find the field's name in the list.
    m_groupingFieldItem->clear();
    m_groupingFields.clear();
    if (const S_exportChannel* channel = F_selectedChannel())
        for (const S_exportField& field : channel->fields)
            if (field.enumerated)
            {
                // The box shows the path of the field while the list keeps its name: groups "A"
                // and "B" with the label "Mode" give "A / B / Mode".
                std::string label;
                for (const std::string& group : field.groups)
                    label += group + " / ";
                m_groupingFields.push_back(field.name);
                m_groupingFieldItem->addItem(QString::fromStdString(label + field.label));
            }
    // The first field is preselected; -1 stands for an empty box, which F_validate checks for.
    m_groupingFieldItem->setCurrentIndex(m_groupingFieldItem->count() > 0 ? 0 : -1);
}

void CExportKmlDlg::P_updateGrouping(bool channelChanged)
{
    // Grouping is offered only if the selected channel has an enumerated field. With no channel
    // selected the answer is false and the whole group disappears.
    const bool available = F_hasEnumeratedField();
    m_groupingGroup->setVisible(available);
    P_show(m_grouping, m_groupOutputItem, available);
    // Refilling puts the choice back on the first field, so it is done only for a new channel.
    if (channelChanged)
        P_refillGroupingFields();
    P_show(m_grouping, m_groupingFieldItem, available && m_groupOutputItem->isChecked());
}

void CExportKmlDlg::P_onSourceChanged()
{
    // Channels go first, because both lists of fields are taken from the channel then selected.
    // The refresh is called outright here and does not count on the channel box to signal a
    // change.
    P_refillChannels("");
    P_refillFields("");
    P_updateGrouping(true);
}

bool CExportKmlDlg::F_validate()
{
    // The base's checks come first, and the first refusal ends the method, except between the two
    // thresholds. Accepted values go to m_settings and to the stored settings as they are met, so
    // a refusal further down leaves the earlier ones already stored. Without a settings section
    // kml is null and only m_settings is filled.
    if (!CExportDlg::F_validate())
        return false;
    auto* settings = F_settingsSection();
    auto* kml = settings != nullptr ? settings->kml : nullptr;
    const S_exportChannel* channel = F_validateChannel("A channel must be selected.");
    if (channel == nullptr)
        return false;
    m_settings.channel = channel->name;
    // The shifts of the channel and of its file add up: 2 and 10 give 12.
    m_settings.timeOffset = channel->timeOffset + F_dataFile()->timeOffset;
    m_settings.latitudeField = F_chosenLatitudeField();

    m_settings.compress = m_compressItem->isChecked();
    m_settings.useSimulationTime = m_timeReferenceItem->isChecked();
    if (kml != nullptr)
    {
        kml->compress->F_setBool(m_settings.compress);
        kml->useSimulationTime->F_setBool(m_settings.useSimulationTime);
    }

    // Emptied first, so that a field from an earlier start does not remain when grouping is now
    // off or not available.
    m_settings.groupingField.clear();
    if (F_isShown(m_groupOutputItem) && F_hasEnumeratedField())
    {
        m_settings.groupOutput = m_groupOutputItem->isChecked();
        if (kml != nullptr)
            kml->groupBy->F_setBool(m_settings.groupOutput);
        const int field = m_groupingFieldItem->currentIndex();
        // The index is checked against the list as well as for -1 before it picks a name.
        if (m_settings.groupOutput && field >= 0 && static_cast<std::size_t>(field) < m_groupingFields.size())
            m_settings.groupingField = m_groupingFields[static_cast<std::size_t>(field)];
    }

    m_settings.outputPoints = m_pointsItem->isChecked();
    if (kml != nullptr)
        kml->drawPoints->F_setBool(m_settings.outputPoints);
    // With points switched off their scale, colour and thresholds are not read, so a bad text left
    // in a hidden row does not stop the export.
    if (m_settings.outputPoints)
    {
        const std::optional<double> scale = F_parseReal(m_pointsScaleItem->text());
        if (!scale || *scale < 0.0)
            return F_refuse(m_pointsScaleItem, "Please enter a positive value.");
        m_settings.pointsScale = *scale;
        if (kml != nullptr)
        {
            kml->pointsScale->F_setDouble(*scale);
            // The index stays within the three words because P_updatePoints sets the mode to one
            // of its three values.
            kml->userPointsColor->F_setText(g_colorModes[static_cast<int>(m_settings.colorMode)]);
        }
        if (m_settings.colorMode == E_pointColorMode::fixed)
        {
            m_pointsColor = m_pointsColorItem->F_color();
            m_settings.pointsColor = F_kmlColorText(m_pointsColor);
            if (kml != nullptr)
                kml->pointsColor->F_setText(m_settings.pointsColor);
        }
        else if (m_settings.colorMode == E_pointColorMode::standardDeviation)
        {
            // Both are read, so a bad high value is reported with a bad low one.
            const std::optional<double> low = F_readAdapted(m_lowThresholdItem);
            // No return here: the message is shown, the high threshold is still read, and the
            // missing low value ends the method afterwards.
            if (!low)
                F_refuse(m_lowThresholdItem, "Please enter a numeric value.");
            else if (kml != nullptr)
                kml->minDeviationThreshold->F_setDouble(*low);
            const std::optional<double> high = F_readAdapted(m_highThresholdItem);
            if (!high)
                return F_refuse(m_highThresholdItem, "Please enter a numeric value.");
            if (kml != nullptr)
                kml->maxDeviationThreshold->F_setDouble(*high);
            if (!low)
                return false;
            // Equal values are refused as well, for example 0.5 and 0.5. Written as a negation,
            // the test also turns away NaN, for which any comparison with > is false.
            if (!(*high > *low))
                return F_refuse(m_lowThresholdItem,
                                "Low SD threshold should be strictly less than high SD threshold.");
            m_settings.lowThreshold = *low;
            m_settings.highThreshold = *high;
        }
    }

    m_settings.outputLines = m_linesItem->isChecked();
    if (kml != nullptr)
        kml->drawLines->F_setBool(m_settings.outputLines);
    if (m_settings.outputLines)
    {
        const std::optional<double> width = F_parseReal(m_linesWidthItem->text());
        if (!width || *width < 0.0)
            return F_refuse(m_linesWidthItem, "Please enter a positive value.");
        m_settings.linesWidth = *width;
        if (kml != nullptr)
            kml->linesWidth->F_setDouble(*width);
    }

    const int mode = m_altitudeModeItem->currentIndex();
    // Needed before the cast and the array access below, for which -1 would be out of range.
    if (mode < 0)
        return F_refuse(m_altitudeModeItem, "Please choose a value.");
    m_settings.altitudeMode = static_cast<E_altitudeMode>(mode);
    if (kml != nullptr)
        kml->altitudeMode->F_setText(g_altitudeModes[mode]);
    // Clamp to ground hides both height items, so they are not read and the values held before
    // remain.
    if (m_settings.altitudeMode != E_altitudeMode::clampToGround)
    {
        const std::optional<double> factor = F_readAdapted(m_scaleFactorItem);
        if (!factor)
            return F_refuse(m_scaleFactorItem, "Please enter a numeric value.");
        m_settings.altitudeScaleFactor = *factor;
        if (kml != nullptr)
            kml->altitudeScaleFactor->F_setDouble(*factor);
        const std::optional<double> offset = F_readAdapted(m_offsetItem);
        if (!offset)
            return F_refuse(m_offsetItem, "Please enter a numeric value.");
        m_settings.altitudeOffset = *offset;
        if (kml != nullptr)
            kml->altitudeOffset->F_setDouble(*offset);
    }

    if (m_settings.outputLines)
    {
        m_linesColor = m_linesColorItem->F_color();
        m_settings.linesColor = F_kmlColorText(m_linesColor);
        if (kml != nullptr)
            kml->linesColor->F_setText(m_settings.linesColor);
    }

    const bool valid = F_validateDecimation(m_settings.decimate, m_settings.decimationValue);
    if (kml != nullptr)
    {
        // The switch is stored even when the check failed, but the number only when it is valid
        // and in use, so that a refused or idle entry does not replace the last good one.
        kml->decimate->F_setBool(m_settings.decimate);
        if (valid && m_settings.decimate)
            kml->decimationValue->F_setUInt(m_settings.decimationValue);
    }
    return valid;
}

std::optional<std::vector<std::string>> CExportKmlDlg::F_getArguments()
{
    // The period is put into a copy, which leaves m_settings as F_validate filled it.
    S_kmlExport e = m_settings;
    const std::optional<S_period> period = F_filePeriod(&e.channel);
    // Without a period there are no arguments, and an empty result is passed on in place of a
    // command.
    if (!period)
        return std::nullopt;
    e.period = *period;
    return F_kmlArguments(F_program(&CBaseCnfProcess::earthpin), F_dataFile()->path, F_targetPath(), e);
}

} // namespace Application_Base_Export
